// The program category: which programs are documented and in which order,
// their list rows, and the call walk of the delivery format.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXHeldLists.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "request/CQVXRefOption.h"

namespace {

const char* Text(const char* s) {
    return s ? s : "";
}

// Puts a fresh element-comment analyser in place for one level of a walk
// and the caller's back at its end.
class AnalyzerSwap {
public:
    explicit AnalyzerSwap(CQVXCommentAnalyzer*& slot) : m_slot(slot), m_saved(slot) { m_slot = &m_own; }
    ~AnalyzerSwap() { m_slot = m_saved; }
    AnalyzerSwap(const AnalyzerSwap&) = delete;
    AnalyzerSwap& operator=(const AnalyzerSwap&) = delete;

private:
    CQVXCommentAnalyzer*& m_slot;
    CQVXCommentAnalyzer* m_saved;
    CQVXCommentAnalyzer m_own;
};

}  // namespace

bool CQVXExtractCtrl::IsMainProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) const {
    return program->byKind == KTA_PROG_MAIN ||
           m_MainProgram.FindNoCase(Text(module ? module->pszName : nullptr)) >= 0;
}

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

int CQVXExtractCtrl::ExtractProgramDocuments() {
    std::unique_ptr<CQVXCommentAnalyzer> element, keyword;
    if (m_bElementComment) element = std::make_unique<CQVXCommentAnalyzer>();
    if (m_bKeywordComment) keyword = std::make_unique<CQVXCommentAnalyzer>();
    m_pElementAnalyzer = element.get();
    m_pKeywordAnalyzer = keyword.get();

    tagKTAMODULENAMEINFO* modules = nullptr;
    int result = m_pCobolAPI->KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules);
    for (tagKTAMODULENAMEINFO* module = result ? modules : nullptr; module && result;
         module = module->pNext) {
        const std::string path = Text(module->pszName);
        if (m_byOutputStyle == 1 && m_NohinMainList.Find(path) < 0) continue;
        if (m_byOutputStyle == 3 && !IsTargetResource(path)) continue;
        tagKTAPROGRAMINFO* programs = nullptr;
        result = m_pCobolAPI->KTAGetProgInModule(module, &programs);
        if (result && m_pListDocMod) result = StoreModuleList();
        if (result) {
            m_pListDocMod = std::make_unique<CQVXListDocMod>();
            m_WalkedPrograms.clear();
        }
        for (tagKTAPROGRAMINFO* program = programs; program && result; program = program->pNext) {
            if (CheckCancel()) {
                result = 0;
                break;
            }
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
        platform::WalkPath<int32_t>::Step step(m_CallPath, program->nId);
        ok = ExtractCalledPrograms(module, program);
    }
    ClearAnalyzers();
    return ok;
}

int CQVXExtractCtrl::ExtractProgram(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    m_strMainProgram.clear();
    m_strTargetName = Text(program->pszName);
    m_strCurrFilename = Text(module->pszName);
    int ok = AnalyzeProgramComments(module, program);
    if (ok) {
        const bool onlyMain =
            m_pRefOption->IsRegistDocument(2, 220010) && m_pRefOption->IsOutputOnlyMainProg(220010);
        if (IsMainProgram(module, program) || !onlyMain) ok = AddListRow(220010, module, program, nullptr);
    }
    if (ok) ok = AddListRow(220020, module, program, nullptr);
    if (ok) ok = ExtractNestedPrograms(module, program);
    if (ok) ok = CreateSpecDocuments(2, 210040, module, program, nullptr);
    if (ok) ok = CreateProgramSpecDocuments(module, program, 2);
    ClearAnalyzers();
    return ok;
}

int CQVXExtractCtrl::ExtractCalledPrograms(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* caller) {
    AnalyzerSwap swap(m_pElementAnalyzer);
    tagKTACALLNAMEINFO* calls = nullptr;
    int ok = m_pCobolAPI->KTAGetCallInfo(module, caller, KTA_KIND_PROGRAM, &calls);
    for (tagKTACALLNAMEINFO* call = ok ? calls : nullptr; call && ok; call = call->pNext) {
        if (CheckCancel()) {
            ok = 0;
            break;
        }
        QVXHeldLists held(m_pCobolAPI.get());
        tagKTAPROGRAMINFO* callee = call->byCallKind == KTA_CALL_LITERAL ? call->pProgram : nullptr;
        if (!callee) {
            const std::string sub = m_pRefOption->GetSubPrgName(Text(caller->pszName), Text(call->pszName));
            if (sub.empty()) continue;
            callee = FindProgramByName(sub, true, m_byOutputStyle == 1, held, ok);
            if (!ok) break;
            if (!callee) continue;
        }
        tagKTAPROGRAMINFO* target = callee;
        tagKTAPROGRAMINFO* owner = nullptr;
        tagKTAMODULENAMEINFO* calleeModule = nullptr;
        if (callee->byLevel == KTA_PROG_ENTRY) {
            // The entry's owner lies in the module of the entry itself.
            tagKTAMODULENAMEINFO* entryModule = nullptr;
            ok = m_pCobolAPI->KTAGetModuleOfSourceUnit(callee, KTA_KIND_PROGRAM, &entryModule);
            if (ok) ok = m_pCobolAPI->KTAGetMainEntry(entryModule, callee, &owner) && owner;
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, entryModule);
            if (ok) target = owner;
        }
        if (ok)
            ok = m_pCobolAPI->KTAGetModuleOfSourceUnit(target, KTA_KIND_PROGRAM, &calleeModule) &&
                 calleeModule;
        if (ok) {
            const std::string calleeName = DisplayName(callee);
            const std::string callerText =
                callee->byLevel == KTA_PROG_NESTED ? DisplayName(caller) : std::string();
            if (!m_pListDocMod->IsFind(calleeName, callerText, Text(calleeModule->pszName))) {
                if (m_bElementComment) {
                    tagKTASEARCHINFO search;
                    MakeSearchInfo(&search, calleeModule, target, nullptr, nullptr);
                    const bool entry = callee->byLevel == KTA_PROG_ENTRY;
                    ok = AnalyzeOne(m_pElementAnalyzer, &search, callee, entry ? 6 : 1, 1,
                                    entry                                ? 23
                                    : callee->byLevel == KTA_PROG_NESTED ? 2
                                                                         : 1);
                }
                if (ok) ok = AddListRow(220020, calleeModule, callee, caller);
                if (ok && callee->byLevel != KTA_PROG_ENTRY && !IsCommonCallee(calleeModule, callee))
                    ok = CreateProgramSpecDocuments(calleeModule, callee, 2);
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
        // rows that exist).
        if (ok && !m_CallPath.Contains(target->nId) && !m_WalkedPrograms.count(target->nId)) {
            platform::WalkPath<int32_t>::Step step(m_CallPath, target->nId);
            ok = ExtractCalledPrograms(nullptr, target);
        }
        if (owner) m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, owner);
    }
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_CALL, calls);
    if (ok) m_WalkedPrograms.insert(caller->nId);
    return ok;
}

bool CQVXExtractCtrl::IsCommonCallee(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    return IsModCommonFolder(Text(module->pszName)) || IsCommonProgram(Text(program->pszName)) ||
           (program->pszSecondName && IsCommonProgram(program->pszSecondName));
}

int CQVXExtractCtrl::ExtractNestedPrograms(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    platform::WalkPath<int32_t>::Step step(m_NestedPath, program->nId);
    if (!step.Entered()) return NestedCycle();
    AnalyzerSwap swap(m_pElementAnalyzer);
    tagKTAPROGRAMINFO* nested = nullptr;
    int ok = m_pCobolAPI->KTAGetInternalProg(module, program, &nested);
    for (tagKTAPROGRAMINFO* p = ok ? nested : nullptr; p && ok; p = p->pNext) {
        if (m_bElementComment) {
            tagKTASEARCHINFO search;
            MakeSearchInfo(&search, module, p, nullptr, nullptr);
            ok = AnalyzeOne(m_pElementAnalyzer, &search, p, 1, 1, 2);
        }
        if (ok) ok = AddListRow(220020, module, p, nullptr);
        if (ok) ok = ExtractNestedPrograms(module, p);
        if (m_bElementComment) {
            tagQCRERRORINFO error{};
            m_pElementAnalyzer->Clear(&error);
        }
    }
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, nested);
    return ok;
}

int CQVXExtractCtrl::NestedCycle() {
    // Programs nested in themselves: the database is damaged.
    SetError('h', 0x70000, 0x70001, 0);
    return 0;
}
