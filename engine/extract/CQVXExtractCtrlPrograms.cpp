// The program category: which programs are documented and in which order,
// their list rows, and the call walk of the delivery format.
#include <memory>
#include <vector>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "engine/extract/QVXHeldLists.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "request/CQVXRefOption.h"

namespace {

using qvextract::Text;

// Puts a fresh element-comment analyser in place for one level of a walk
// and the caller's back at its end.
class AnalyzerSwap {
public:
    // The saved pointer is read from the slot before the body overwrites it. Swaps on one slot
    // have to end in reverse order, or the slot would be left pointing at an analyzer that no
    // longer exists.
    explicit AnalyzerSwap(CQVXCommentAnalyzer*& slot) : m_slot(slot), m_saved(slot) { m_slot = &m_own; }
    ~AnalyzerSwap() { m_slot = m_saved; }
    // Not copyable: the slot holds the address of m_own, and a second object would restore the
    // slot a second time.
    AnalyzerSwap(const AnalyzerSwap&) = delete;
    AnalyzerSwap& operator=(const AnalyzerSwap&) = delete;

private:
    CQVXCommentAnalyzer*& m_slot;
    CQVXCommentAnalyzer* m_saved;
    CQVXCommentAnalyzer m_own;
};

}  // namespace

// A program is main by its own kind or because the path of its module is in the configured list,
// compared without regard to case. module may be null, program may not.
bool CQVXExtractCtrl::IsMainProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) const {
    return program->byKind == KTA_PROG_MAIN ||
           m_MainProgram.FindNoCase(Text(module ? module->pszName : nullptr)) >= 0;
}

// Leaves the analysed comments in the analyzer for later readers. Unlike GetModuleCommentName, it
// returns 0 when the comments cannot be read, so callers stop there.
int CQVXExtractCtrl::AnalyzeOne(CQVXCommentAnalyzer* analyzer, tagKTASEARCHINFO* search,
                                tagKTAPROGRAMINFO* program, int elementKind, int selector, int commentKind) {
    CQVXCommentRule* rule = LoadCommentRules(elementKind, selector);
    std::string text;
    if (!ReadCaiComments(m_pCobolAPI.get(), search, program, KTA_KIND_PROGRAM, commentKind, nullptr, rule,
                         text))
        return 0;
    tagQCRERRORINFO error{};
    if (!analyzer->Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    return 1;
}

// Reads the same comments of an outermost program for both analyzers; only the rule selector
// differs, 1 for element comments and 2 for keywords. Has to run before the documents that take
// their comments from these analyzers, and is paired with ClearAnalyzers.
int CQVXExtractCtrl::AnalyzeProgramComments(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, program, nullptr, nullptr);
    int ok = 1;
    if (m_bElementComment && m_pElementAnalyzer)
        ok = AnalyzeOne(m_pElementAnalyzer, &search, program, 1, 1, 1);
    if (ok && m_bKeywordComment && m_pKeywordAnalyzer)
        ok = AnalyzeOne(m_pKeywordAnalyzer, &search, program, 1, 2, 1);
    return ok;
}

void CQVXExtractCtrl::ClearAnalyzers() {
    tagQCRERRORINFO error{};
    if (m_bElementComment && m_pElementAnalyzer) m_pElementAnalyzer->Clear(&error);
    if (m_bKeywordComment && m_pKeywordAnalyzer) m_pKeywordAnalyzer->Clear(&error);
}

// Goes through the program modules and documents their outermost programs, with one module list
// per module. The first failure or a cancel ends both loops, and the list being built is then
// dropped.
int CQVXExtractCtrl::ExtractProgramDocuments() {
    std::unique_ptr<CQVXCommentAnalyzer> element, keyword;
    if (m_bElementComment) element = std::make_unique<CQVXCommentAnalyzer>();
    if (m_bKeywordComment) keyword = std::make_unique<CQVXCommentAnalyzer>();
    // The members only borrow these analyzers, which the locals own. They are set back to null
    // before the function returns.
    m_pElementAnalyzer = element.get();
    m_pKeywordAnalyzer = keyword.get();

    tagKTAMODULENAMEINFO* modules = nullptr;
    int result = m_pCobolAPI->KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules);
    for (tagKTAMODULENAMEINFO* module = result ? modules : nullptr; module && result;
         module = module->pNext) {
        const std::string path = Text(module->pszName);
        // Output style 1 keeps only modules on the delivery list and style 3 only target
        // resources; any other style takes every module.
        if (m_byOutputStyle == 1 && m_NohinMainList.Find(path) < 0) continue;
        if (m_byOutputStyle == 3 && !IsTargetResource(path)) continue;
        tagKTAPROGRAMINFO* programs = nullptr;
        result = m_pCobolAPI->KTAGetProgInModule(module, &programs);
        // A list that is still present is stored before the new one replaces it.
        if (result && m_pListDocMod) result = StoreModuleList();
        if (result) {
            m_pListDocMod = std::make_unique<CQVXListDocMod>();
            // The set belongs to the list just created. Carried over, it would stop the walk at a
            // callee shared with an earlier module, and what that callee calls would be missing
            // from the new list.
            m_WalkedPrograms.clear();
        }
        for (tagKTAPROGRAMINFO* program = programs; program && result; program = program->pNext) {
            if (CheckCancel()) {
                // A cancel is treated like a failure, and the break still lets the program list be
                // released.
                result = 0;
                break;
            }
            // Nested programs and ENTRY points are not started from here; they are reached from
            // their outermost program or from a call.
            if (program->byLevel != KTA_PROG_OUTERMOST) continue;
            result =
                m_byOutputStyle == 1 ? ExtractMainProgram(module, program) : ExtractProgram(module, program);
        }
        m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, programs);
        if (result) result = StoreModuleList();
    }
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, modules);
    // A module list left by a failure is not stored.
    if (!result) m_pListDocMod.reset();
    m_pElementAnalyzer = m_pKeywordAnalyzer = nullptr;
    return result;
}

// Handles one program of the delivery format. A program that is not main is skipped with 1, so the
// loop over the module goes on. Its own rows and documents come first, then those of the programs
// it calls.
int CQVXExtractCtrl::ExtractMainProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    if (!IsMainProgram(module, program)) return 1;
    m_strMainProgram = m_strTargetName = Text(program->pszName);
    m_strCurrFilename = Text(module->pszName);
    int ok = AnalyzeProgramComments(module, program);
    if (ok) ok = AddListRow(220010, module, program, nullptr);
    if (ok) ok = CreateSpecDocuments(2, 210040, module, program, nullptr);
    if (ok) ok = AddListRow(220020, module, program, nullptr);
    if (ok) ok = CreateProgramSpecDocuments(module, program, 2);
    if (ok) {
        // Keeps this program on the call path while its callees are walked, so a chain that calls
        // back to it is not descended into again. The step ends with this block.
        platform::WalkPath<int32_t>::Step step(m_CallPath, program->nId);
        ok = ExtractCalledPrograms(module, program);
    }
    ClearAnalyzers();
    return ok;
}

// Handles one outermost program for the other output styles: calls are not followed, but the
// programs nested in it get list rows.
int CQVXExtractCtrl::ExtractProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    m_strMainProgram.clear();
    m_strTargetName = Text(program->pszName);
    m_strCurrFilename = Text(module->pszName);
    int ok = AnalyzeProgramComments(module, program);
    if (ok) {
        // The restriction counts only if document 220010 is registered. It then withholds just
        // this one row from a program that is not main; the other rows and documents are still
        // made.
        const bool onlyMain =
            m_pRefOption->IsRegistDocument(2, 220010) && m_pRefOption->IsOutputOnlyMainProg(220010);
        if (IsMainProgram(module, program) || !onlyMain) ok = AddListRow(220010, module, program, nullptr);
    }
    if (ok) ok = AddListRow(220020, module, program, nullptr);
    // The walk uses analyzers of its own and restores the shared one, so the documents created
    // next still find the comments of this program.
    if (ok) ok = ExtractNestedPrograms(module, program);
    if (ok) ok = CreateSpecDocuments(2, 210040, module, program, nullptr);
    if (ok) ok = CreateProgramSpecDocuments(module, program, 2);
    ClearAnalyzers();
    return ok;
}

// Walks the call tree below a main program. Each callee gets a row and documents the first time it
// is met for the current module list, and then its own calls are followed.
int CQVXExtractCtrl::ExtractCalledPrograms(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* caller) {
    // A callee walked for what it calls opens a frame of its own, with its
    // own comment analyzer and its step on the call path, below the frame
    // that calls it: a call chain of any depth is walked without recursion.
    // When a frame ends, the call that opened it ends in the frame above.
    struct Frame {
        // The step of the target on the call path; null in the first frame, because
        // ExtractMainProgram has already entered that program.
        std::unique_ptr<platform::WalkPath<int32_t>::Step> step;
        // Held through a pointer because frames move when the vector grows, while the analyzer
        // inside must keep its address: m_pElementAnalyzer refers to it.
        std::unique_ptr<AnalyzerSwap> swap;
        tagKTAPROGRAMINFO* caller = nullptr;
        tagKTACALLNAMEINFO* calls = nullptr;
        tagKTACALLNAMEINFO* call = nullptr;
        // The current call: the lists it holds and the owner of its entry.
        std::unique_ptr<QVXHeldLists> held;
        // The main entry found for an ENTRY. The frame below uses it as its caller, so it is
        // released only when the call ends.
        tagKTAPROGRAMINFO* owner = nullptr;
    };
    std::vector<Frame> frames;
    // Frames left by an exception end in the order they were opened in reverse.
    struct Unwind {
        // The destructor of std::vector does not promise this order. Frames destroyed front first
        // would set m_pElementAnalyzer back to an analyzer that is already gone.
        std::vector<Frame>& frames;
        ~Unwind() {
            while (!frames.empty()) frames.pop_back();
        }
    } unwind{frames};
    int ok = 1;
    auto open = [&](tagKTAMODULENAMEINFO* frameModule, tagKTAPROGRAMINFO* frameCaller,
                    std::unique_ptr<platform::WalkPath<int32_t>::Step> step) {
        Frame f;
        f.step = std::move(step);
        // The callees are analysed into this fresh analyzer, so the comments held by the level
        // above survive the walk.
        f.swap = std::make_unique<AnalyzerSwap>(m_pElementAnalyzer);
        f.caller = frameCaller;
        ok = m_pCobolAPI->KTAGetCallInfo(frameModule, frameCaller, KTA_KIND_PROGRAM, &f.calls);
        f.call = ok ? f.calls : nullptr;
        frames.push_back(std::move(f));
    };
    auto endCall = [&](Frame& f) {
        if (f.owner) m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, f.owner);
        f.owner = nullptr;
        f.held.reset();
        f.call = f.call->pNext;
    };
    open(module, caller, nullptr);
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (!f.call || !ok) {
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_CALL, f.calls);
            // Entered only once all calls of the program are done without failure. It must happen
            // before the pop and endCall below, because endCall may release the record that caller
            // points to.
            if (ok) m_WalkedPrograms.insert(f.caller->nId);
            frames.pop_back();
            if (!frames.empty()) endCall(frames.back());
            continue;
        }
        if (CheckCancel()) {
            ok = 0;
            continue;
        }
        tagKTACALLNAMEINFO* call = f.call;
        f.held = std::make_unique<QVXHeldLists>(m_pCobolAPI.get());
        // The record of the call is used only for a literal call that has a program. In every
        // other case the reference options are asked for a substitute.
        tagKTAPROGRAMINFO* callee = call->byCallKind == KTA_CALL_LITERAL ? call->pProgram : nullptr;
        if (!callee) {
            const std::string sub = m_pRefOption->GetSubPrgName(Text(f.caller->pszName), Text(call->pszName));
            // Takes the last match, where the module structure document takes the first, and in
            // output style 1 looks only in modules on the delivery list.
            if (!sub.empty()) callee = FindProgramByName(sub, true, m_byOutputStyle == 1, *f.held, ok);
            if (!ok) {
                f.held.reset();
                continue;
            }
            // Without a known program there is nothing to list or to follow, and this is not an
            // error.
            if (!callee) {
                endCall(f);
                continue;
            }
        }
        tagKTAPROGRAMINFO* target = callee;
        tagKTAMODULENAMEINFO* calleeModule = nullptr;
        if (callee->byLevel == KTA_PROG_ENTRY) {
            // The entry's owner lies in the module of the entry itself.
            tagKTAMODULENAMEINFO* entryModule = nullptr;
            ok = m_pCobolAPI->KTAGetModuleOfSourceUnit(callee, KTA_KIND_PROGRAM, &entryModule);
            if (ok) ok = m_pCobolAPI->KTAGetMainEntry(entryModule, callee, &f.owner) && f.owner;
            // The module was needed only to find the main entry. The module of the target is
            // queried separately below.
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, entryModule);
            if (ok) target = f.owner;
        }
        if (ok)
            ok = m_pCobolAPI->KTAGetModuleOfSourceUnit(target, KTA_KIND_PROGRAM, &calleeModule) &&
                 calleeModule;
        if (ok) {
            const std::string calleeName = DisplayName(callee);
            // A nested program is identified together with its caller, so the same one called from
            // two programs gives two rows. Other callees have an empty caller text and are told
            // apart by name and module.
            const std::string callerText =
                callee->byLevel == KTA_PROG_NESTED ? DisplayName(f.caller) : std::string();
            if (!m_pListDocMod->IsFind(calleeName, callerText, Text(calleeModule->pszName))) {
                if (m_bElementComment) {
                    tagKTASEARCHINFO search;
                    MakeSearchInfo(&search, calleeModule, target, nullptr, nullptr);
                    const bool entry = callee->byLevel == KTA_PROG_ENTRY;
                    // The pairs of rule set and comment kind are 6 and 23 for an ENTRY, 1 and 2
                    // for a nested program, 1 and 1 for an outermost one.
                    ok = AnalyzeOne(m_pElementAnalyzer, &search, callee, entry ? 6 : 1, 1,
                                    entry                                ? 23
                                    : callee->byLevel == KTA_PROG_NESTED ? 2
                                                                         : 1);
                }
                if (ok) ok = AddListRow(220020, calleeModule, callee, f.caller);
                // ENTRY points and common programs are listed but get no documents of their own.
                if (ok && callee->byLevel != KTA_PROG_ENTRY && !IsCommonCallee(calleeModule, callee))
                    ok = CreateProgramSpecDocuments(calleeModule, callee, 2);
                // Emptied after failures as well, so the next callee of this frame does not start
                // with these comments.
                if (m_bElementComment) {
                    tagQCRERRORINFO error{};
                    m_pElementAnalyzer->Clear(&error);
                }
            }
        }
        m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, calleeModule);
        // Descend into the target unless it is on the current walk path (a
        // recursive CALL or a call cycle) or has been walked in full already
        // for this module list (a shared callee: walking it again finds only
        // rows that exist). The frame below ends this call.
        if (ok && !m_CallPath.Contains(target->nId) && !m_WalkedPrograms.count(target->nId)) {
            // No module is passed, since calleeModule has already been released above.
            open(nullptr, target,
                 std::make_unique<platform::WalkPath<int32_t>::Step>(m_CallPath, target->nId));
            continue;
        }
        endCall(f);
    }
    return ok;
}

// The folder of the module, the name or the second name is enough on its own; the second name is
// tried only where there is one.
bool CQVXExtractCtrl::IsCommonCallee(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    return IsModCommonFolder(Text(module->pszName)) || IsCommonProgram(Text(program->pszName)) ||
           (program->pszSecondName && IsCommonProgram(program->pszSecondName));
}

// Adds a list row for each program nested in the given one, a parent before its children. The
// given program itself gets no row here.
int CQVXExtractCtrl::ExtractNestedPrograms(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    // Each program with programs nested in it has a frame of its own (its
    // step on the nesting path and its own comment analyzer): nesting of
    // any depth is walked without recursion.
    struct Frame {
        std::unique_ptr<platform::WalkPath<int32_t>::Step> step;
        std::unique_ptr<AnalyzerSwap> swap;
        tagKTAPROGRAMINFO* nested = nullptr;
        tagKTAPROGRAMINFO* current = nullptr;
    };
    std::vector<Frame> frames;
    struct Unwind {
        std::vector<Frame>& frames;
        ~Unwind() {
            while (!frames.empty()) frames.pop_back();
        }
    } unwind{frames};
    int ok = 1;
    auto open = [&](tagKTAPROGRAMINFO* parent) {
        auto step = std::make_unique<platform::WalkPath<int32_t>::Step>(m_NestedPath, parent->nId);
        // Entered is false if the program is already on the nesting path. No frame is pushed then,
        // which the caller of open has to notice.
        if (!step->Entered()) {
            ok = NestedCycle();
            return;
        }
        Frame f;
        f.step = std::move(step);
        f.swap = std::make_unique<AnalyzerSwap>(m_pElementAnalyzer);
        ok = m_pCobolAPI->KTAGetInternalProg(module, parent, &f.nested);
        f.current = ok ? f.nested : nullptr;
        frames.push_back(std::move(f));
    };
    // After a nested program and those nested in it.
    auto next = [&](Frame& f) {
        if (m_bElementComment) {
            tagQCRERRORINFO error{};
            m_pElementAnalyzer->Clear(&error);
        }
        f.current = f.current->pNext;
    };
    open(program);
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (!f.current || !ok) {
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, f.nested);
            frames.pop_back();
            if (!frames.empty()) next(frames.back());
            continue;
        }
        tagKTAPROGRAMINFO* p = f.current;
        if (m_bElementComment) {
            tagKTASEARCHINFO search;
            MakeSearchInfo(&search, module, p, nullptr, nullptr);
            ok = AnalyzeOne(m_pElementAnalyzer, &search, p, 1, 1, 2);
        }
        if (ok) ok = AddListRow(220020, module, p, nullptr);
        if (ok) {
            // The size shows whether open pushed a frame. If it did, the loop goes on with that
            // frame and next follows when it ends; after a nesting cycle it did not, and next is
            // called at once.
            const size_t depth = frames.size();
            open(p);
            if (frames.size() > depth) continue;
        }
        next(frames.back());
    }
    return ok;
}

// Calls visit for each program nested in the given one, at any depth, but not for that program
// itself. If P holds Q and S, and Q holds R, the order is Q, R, S. A visitor that returns 0, a
// failed query or a nesting cycle ends the walk with 0.
int CQVXExtractCtrl::WalkNestedPrograms(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module,
                                        tagKTAPROGRAMINFO* program,
                                        const std::function<int(tagKTAPROGRAMINFO*)>& visit) {
    struct Frame {
        std::unique_ptr<platform::WalkPath<int32_t>::Step> step;
        tagKTAPROGRAMINFO* nested = nullptr;
        tagKTAPROGRAMINFO* current = nullptr;
    };
    std::vector<Frame> frames;
    int ok = 1;
    auto open = [&](tagKTAPROGRAMINFO* parent) {
        auto step = std::make_unique<platform::WalkPath<int32_t>::Step>(m_NestedPath, parent->nId);
        if (!step->Entered()) {
            ok = NestedCycle();
            return;
        }
        Frame f;
        f.step = std::move(step);
        ok = api->KTAGetInternalProg(module, parent, &f.nested);
        // Taken over without testing ok, because the loop checks ok before it uses current.
        f.current = f.nested;
        frames.push_back(std::move(f));
    };
    open(program);
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (!f.current || !ok) {
            api->KTADeleteInterface(KTA_KIND_PROGRAM, f.nested);
            frames.pop_back();
            // The frame above still stands on the program whose nested list has just ended, so its
            // current is not null here and can be advanced.
            if (!frames.empty()) frames.back().current = frames.back().current->pNext;
            continue;
        }
        tagKTAPROGRAMINFO* p = f.current;
        ok = visit(p);
        // Each visited program is opened, even one with nothing nested in it; its empty frame is
        // closed in the next round. f may be invalid after this call because the vector can grow.
        if (ok) open(p);
    }
    return ok;
}

// Records the error and returns 0, so that the walks can assign the result straight to ok and
// unwind.
int CQVXExtractCtrl::NestedCycle() {
    // Programs nested in themselves: the database is damaged.
    SetError('h', 0x70000, 0x70001, 0);
    return 0;
}
