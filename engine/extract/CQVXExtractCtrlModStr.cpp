// The module structure document: the tree of the programs that one
// outermost program calls, with how each callee was found.
#include <memory>
#include <vector>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/progspec/CQVXModuleData.h"
#include "docdata/progspec/CQVXSpcDocModStr.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "engine/extract/QVXHeldLists.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/CQVXStringArray.h"
#include "request/CQVXRefOption.h"

namespace {

using qvextract::Text;

// Marks the first other node of the same program name, and says so.
int SearchDupModule(CQVXSpcDocModStr* doc, CQVXModuleData* node) {
    // The node is already in the list when this is called, so it has to skip itself by address;
    // comparing names alone would make each node its own duplicate.
    for (auto& other : doc->ModuleList) {
        if (other.get() == node) continue;
        if (other->GetProgName() == node->GetProgName()) {
            other->SetDupMark(1);
            return 1;
        }
    }
    return 0;
}

}  // namespace

// Puts the second name, if there is one, on a line of its own: "A" with second name "B" becomes
// "A\nB". The program may be null.
std::string CQVXExtractCtrl::DisplayName(const tagKTAPROGRAMINFO* program) {
    std::string name = Text(program ? program->pszName : nullptr);
    if (program && program->pszSecondName) name += std::string("\n") + program->pszSecondName;
    return name;
}

// Builds the root node at level 0 and lets AddModStrCalls append the callees from level 1 on. The
// list is flat: its order together with the levels forms the tree.
int CQVXExtractCtrl::ExtractModStr(CQVXCobolAPI* api, CQVXSpcDocModStr* doc, tagKTAMODULENAMEINFO* module,
                                   tagKTAPROGRAMINFO* program) {
    if (!doc || !module || !program) return 0;
    const std::string name = DisplayName(program);
    doc->SetProgName(name.c_str());
    doc->SetSourceName(module->pszName);
    auto root = std::make_unique<CQVXModuleData>();
    root->SetLevel(0);
    root->SetSymbol(0);
    root->SetProgName(name);
    root->SetLinkType(0);
    int result = 1;
    if (m_bConvertJP) {
        std::string japanese;
        ConvertJapaneseName(0x1, program->pszName, japanese);
        root->SetCommentName(japanese);
    } else if (m_bElementComment && m_pElementAnalyzer) {
        std::string comment;
        // Nothing is analysed here: the comment comes from the shared analyzer, which
        // AnalyzeProgramComments must have filled for this same program beforehand.
        if (m_pElementAnalyzer->GetFixComment(comment)) {
            root->SetCommentName(comment);
        } else {
            // GetFixComment hands back no error details, so a zeroed block is recorded.
            tagQCRERRORINFO error{};
            result = RecordCommentError(error);
        }
    }
    if (m_bKeywordComment) result = SetDocKeywords(doc, 210040);
    if (!result) return 0;
    // The root has to be in the list before the walk starts, since SearchDupModule looks there to
    // recognise a call that leads back to it.
    doc->ModuleList.push_back(std::move(root));
    return AddModStrCalls(api, doc, module, program, 1);
}

// Searches the program modules of the database by name. Suppose M1 and M2 both hold SUB: with
// lastMatch false the search stops at the one in M1, with lastMatch true it goes on and returns
// the one in M2. A null result with ok at 1 means not found; with ok at 0 a query failed. The
// record is valid only as long as held keeps its list.
tagKTAPROGRAMINFO* CQVXExtractCtrl::FindProgramByName(const std::string& name, bool lastMatch,
                                                      bool deliveryOnly, QVXHeldLists& held, int& ok) {
    ok = 1;
    tagKTAMODULENAMEINFO* modules = nullptr;
    if (!m_pCobolAPI->KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules)) {
        ok = 0;
        return nullptr;
    }
    tagKTAPROGRAMINFO* found = nullptr;
    for (tagKTAMODULENAMEINFO* m = modules; m && !(found && !lastMatch); m = m->pNext) {
        // With deliveryOnly set, a module missing from the delivery list is passed over before its
        // programs are read.
        if (deliveryOnly && m_NohinMainList.Find(Text(m->pszName)) < 0) continue;
        tagKTAPROGRAMINFO* programs = nullptr;
        if (!m_pCobolAPI->KTAGetProgInModule(m, &programs)) {
            // A break, so that the module list is still released. A match found earlier is
            // discarded at the return because ok is 0.
            ok = 0;
            break;
        }
        // The found record stays in use after this loop: its list is held.
        held.Hold(KTA_KIND_PROGRAM, programs);
        for (tagKTAPROGRAMINFO* p = programs; p; p = p->pNext) {
            if (name != Text(p->pszName)) continue;
            found = p;
            if (!lastMatch) break;
        }
    }
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, modules);
    return ok ? found : nullptr;
}

// Appends one node per distinct callee of each caller, directly followed by the nodes of what that
// callee calls. The first failing query clears ok, and the loop then only closes the frames still
// open.
int CQVXExtractCtrl::AddModStrCalls(CQVXCobolAPI* api, CQVXSpcDocModStr* doc, tagKTAMODULENAMEINFO* module,
                                    tagKTAPROGRAMINFO* caller, int level) {
    // A callee shown with what it calls opens a frame of its own below the
    // one that calls it; a call chain of any depth is walked without
    // recursion. When a frame ends, the call that opened it is finished in
    // the frame above, and that frame goes on with its next call.
    struct Frame {
        tagKTAMODULENAMEINFO* module = nullptr;
        tagKTAPROGRAMINFO* caller = nullptr;
        int level = 0;
        tagKTACALLNAMEINFO* calls = nullptr;
        tagKTACALLNAMEINFO* call = nullptr;
        // Names already listed under this caller. Repeated calls to one program give a single node
        // here, while another caller gets a node of its own for it.
        CQVXStringArray seen;
        // The current call: the lists it holds, its node and what it found.
        std::unique_ptr<QVXHeldLists> held;
        // Points into ModuleList, which owns the nodes through unique_ptr: growth of the list
        // moves the pointers and not the nodes, so this stays valid while the callees below are
        // added.
        CQVXModuleData* node = nullptr;
        // This and mainEntry are released only in endCall, because the frame below works with them
        // as its module and its caller.
        tagKTAMODULENAMEINFO* calleeModule = nullptr;
        tagKTAPROGRAMINFO* mainEntry = nullptr;
    };
    std::vector<Frame> frames;
    int ok = 1;
    auto open = [&](tagKTAMODULENAMEINFO* frameModule, tagKTAPROGRAMINFO* frameCaller, int frameLevel) {
        Frame f;
        f.module = frameModule;
        f.caller = frameCaller;
        f.level = frameLevel;
        // The frame is pushed even if this query fails. The loop then sees ok at 0, releases the
        // list and ends the opening call in the usual place.
        ok = api->KTAGetCallInfo(frameModule, frameCaller, KTA_KIND_PROGRAM, &f.calls);
        f.call = f.calls;
        frames.push_back(std::move(f));
    };
    // The end of a call: what it found is given back, its comment is set.
    auto endCall = [&](Frame& f) {
        if (f.mainEntry) api->KTADeleteInterface(KTA_KIND_PROGRAM, f.mainEntry);
        if (f.calleeModule) api->KTADeleteInterface(KTA_KIND_MODULE, f.calleeModule);
        // Runs after everything below the callee has been added. The result of the comment call is
        // not used, so a comment problem here does not stop the walk.
        if (f.node && m_bElementComment && ok) {
            tagKTASEARCHINFO search;
            MakeSearchInfo(&search, f.module, f.caller, nullptr, nullptr);
            SetModStrCallComment(&search, f.node, f.call);
        }
        f.node = nullptr;
        f.mainEntry = nullptr;
        f.calleeModule = nullptr;
        f.held.reset();
        f.call = f.call->pNext;
    };
    open(module, caller, level);
    while (!frames.empty()) {
        Frame& f = frames.back();
        // Both a finished call list and a failure end the frame here. After a failure this branch
        // is taken for each remaining frame, so every level gives back what it holds.
        if (!f.call || !ok) {
            api->KTADeleteInterface(KTA_KIND_CALL, f.calls);
            frames.pop_back();
            if (!frames.empty()) endCall(frames.back());
            continue;
        }
        tagKTACALLNAMEINFO* call = f.call;
        std::string calledName = Text(call->pszName);
        uint8_t callKind = call->byCallKind;
        tagKTAPROGRAMINFO* called = call->pProgram;
        f.held = std::make_unique<QVXHeldLists>(api);
        // The reference options can name the real program behind a variable in a CALL. If they do,
        // the call takes over that name before the duplicate test, so a variable standing for SUB1
        // adds no second node after a direct call of SUB1.
        if (callKind == KTA_CALL_IDENTIFIER) {
            const std::string sub = m_pRefOption->GetSubPrgName(Text(f.caller->pszName), calledName);
            if (!sub.empty()) {
                callKind = 2;
                calledName = sub;
                called = FindProgramByName(sub, false, false, *f.held, ok);
                if (!ok) {
                    f.held.reset();
                    continue;
                }
            }
        }
        if (f.seen.Find(calledName) >= 0) {
            // No node exists yet for this call, so it is skipped directly and not through endCall.
            f.held.reset();
            f.call = call->pNext;
            continue;
        }
        f.seen.Add(calledName);

        doc->ModuleList.push_back(std::make_unique<CQVXModuleData>());
        CQVXModuleData* node = doc->ModuleList.back().get();
        node->SetLevel(f.level);
        node->SetProgName(calledName);
        // A variable without a known program is shown under its own name with symbol 5. f.node is
        // still null here, so such a node gets no call comment.
        if (callKind == KTA_CALL_IDENTIFIER) {
            node->SetSymbol(5);
            node->SetLinkType(0);
            f.held.reset();
            f.call = call->pNext;
            continue;
        }
        f.node = node;
        // The name is known but there is no program record for it: symbol 4, with nothing to walk
        // below it. endCall still gives the node its call comment.
        if (!called) {
            node->SetSymbol(4);
            node->SetLinkType(0);
            endCall(f);
            continue;
        }
        ok = api->KTAGetModuleOfSourceUnit(called, KTA_KIND_PROGRAM, &f.calleeModule);
        if (!ok) {
            endCall(f);
            continue;
        }
        // called is the unit that the node shows, target the program whose calls are listed below
        // it. They differ only for an ENTRY, whose calls are those of its main entry.
        tagKTAPROGRAMINFO* target = called;
        int commentKind = 1;
        // A substituted program is not in the call record itself, so a local copy of the record is
        // completed for the test and the original stays unchanged.
        tagKTACALLNAMEINFO probe = *call;
        probe.pProgram = called;
        // Tested before the level, so a common unit gets symbol 6 even if it is nested or an
        // ENTRY.
        if (IsCommonModuleUnit(&probe, nullptr)) {
            node->SetSymbol(6);
            node->SetLinkType(call->byLinkType);
        } else if (called->byLevel == KTA_PROG_NESTED) {
            node->SetSymbol(2);
            node->SetLinkType(0);
            commentKind = 2;
        } else if (called->byLevel == KTA_PROG_ENTRY) {
            commentKind = 23;
            // A query that succeeds without giving a main entry also counts as a failure, since
            // target would have nothing to point to.
            ok = api->KTAGetMainEntry(f.calleeModule, called, &f.mainEntry) && f.mainEntry;
            if (ok) {
                node->SetSymbol(3);
                node->SetMainEntName(
                    Text(f.mainEntry->pszSecondName ? f.mainEntry->pszSecondName : f.mainEntry->pszName));
                node->SetLinkType(0);
                target = f.mainEntry;
            }
        } else {
            node->SetSymbol(1);
            node->SetLinkType(call->byLinkType);
        }
        if (ok) {
            if (m_bConvertJP) {
                std::string japanese;
                ConvertJapaneseName(0x1, called->pszName, japanese);
                node->SetProgNameJpn(japanese);
            } else if (m_bElementComment) {
                tagKTASEARCHINFO search;
                // The search block names the target, but the comment below is read for called: an
                // ENTRY is looked up within its owner and still shows its own comment.
                MakeSearchInfo(&search, f.calleeModule, target, nullptr, nullptr);
                std::string comment;
                ok = GetModuleCommentName(api, &search, called, commentKind, &comment);
                if (ok) node->SetCommentName(comment);
            }
        }
        if (ok) {
            // A name already in the document is marked on both nodes and not opened again, which
            // is what ends call cycles. If A calls B and B calls A, the nodes are A at 0, B at 1
            // and A at 2; the last matches the root and the walk stops there.
            if (SearchDupModule(doc, node)) {
                node->SetDupMark(1);
            } else {
                node->SetDupMark(0);
                // The frame below ends this call (f is not used after the push).
                open(f.calleeModule, target, f.level + 1);
                continue;
            }
        }
        endCall(f);
    }
    return ok;
}

// An ENTRY, comment kind 23, is analysed with rule set 6 and other programs with rule set 1.
// Without comment text the result is 1 and *name is left as it was.
int CQVXExtractCtrl::GetModuleCommentName(CQVXCobolAPI* api, tagKTASEARCHINFO* search,
                                          tagKTAPROGRAMINFO* program, int commentKind, std::string* name) {
    CQVXCommentRule* rule = LoadCommentRules(commentKind == 23 ? 6 : 1, 1);
    std::string text;
    if (!ReadCaiComments(api, search, program, KTA_KIND_PROGRAM, commentKind, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    std::string value;
    if (!analyzer.Analyze(&error, rule, text.c_str()) || !analyzer.GetFixComment(value))
        return RecordCommentError(error);
    *name = value;
    analyzer.Clear(&error);
    return 1;
}

// Fills flex with the comment of one call, under the heading given by head. If there is no comment
// text it returns 1 and leaves flex untouched.
int CQVXExtractCtrl::SetFlexCallComment(tagKTASEARCHINFO* search, tagKTACALLNAMEINFO* call,
                                        CQVXFlexComment& flex, const std::string& head,
                                        CQVXCommentAnalyzer& analyzer) {
    CQVXCommentRule* rule = LoadCommentRules(4, 1);
    std::string text;
    if (!ReadCaiComments(m_pCobolAPI.get(), search, call, KTA_KIND_CALL, 22, nullptr, rule, text)) return 1;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    if (!analyzer.GetFlexComment(&flex, QVXEngineString(IDS_QVX_CALL_NAME).c_str(), head.c_str(), 1))
        return RecordCommentError(error);
    // A call without a comment keeps an empty flexible comment.
    if (flex.GetLineList().size() == 1) flex.Free();
    analyzer.Clear(&error);
    return 1;
}

// Uses an analyzer of its own, so the shared element analyzer keeps the comments of the program
// being documented.
int CQVXExtractCtrl::SetModStrCallComment(tagKTASEARCHINFO* search, CQVXModuleData* node,
                                          tagKTACALLNAMEINFO* call) {
    CQVXCommentAnalyzer analyzer;
    return SetFlexCallComment(search, call, node->FlexComment, node->GetProgName(), analyzer);
}
