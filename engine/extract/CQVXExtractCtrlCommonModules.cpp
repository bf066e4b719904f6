// The common-module category: the common modules that the selected sources
// call, or every common module of the database, with their list rows and
// program documents.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "engine/extract/QVXHeldLists.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using qvextract::Text;

using qvextract::kModuleKinds;
using qvextract::ModuleKind;

}  // namespace

// The comment analysis, the list row and the documents of one common module.
static int AddCommonModule(CQVXExtractCtrl& self, tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                           const std::function<int()>& analyze, const std::function<void()>& clear) {
    // Each step runs only if the one before it succeeded, but clear() follows in either case, so
    // the analyzers are cleared before the next program is analyzed.
    int ok = analyze();
    if (ok) ok = self.AddListRow(720010, module, program, nullptr);
    if (ok) ok = self.CreateProgramSpecDocuments(module, program, 7);
    clear();
    return ok;
}

// Goes from the modules of the language to the call names in each source, resolves each call to a
// program and adds those that are common. Within the loops, continue skips a candidate, while
// result 0 ends every level and becomes the return value, for an API failure as well as a cancel.
int CQVXExtractCtrl::ExtractCalledCommonModules(int languageCode) {
    std::unique_ptr<CQVXCommentAnalyzer> element, keyword;
    if (m_bElementComment) element = std::make_unique<CQVXCommentAnalyzer>();
    if (m_bKeywordComment) keyword = std::make_unique<CQVXCommentAnalyzer>();
    // The members only borrow the local analyzers for the length of this run; a comment type that
    // is switched off leaves its pointer null.
    m_pElementAnalyzer = element.get();
    m_pKeywordAnalyzer = keyword.get();
    CQVXCobolAPI* api = m_pCobolAPI.get();

    int result = 1;
    // Several entries of the table may carry the same language, so each matching module kind gets
    // its own pass with its own module list.
    for (const ModuleKind& mk : kModuleKinds) {
        if (!result) break;
        if (mk.language != languageCode) continue;
        tagKTAMODULENAMEINFO* modules = nullptr;
        result = api->KTAGetModuleInDB(mk.kind, &modules);
        for (tagKTAMODULENAMEINFO* module = result ? modules : nullptr; module && result;
             module = module->pNext) {
            const std::string path = Text(module->pszName);
            // In output style 1 a calling module counts only if it is in m_NohinMainList, where a
            // negative index means not found, unless the option asks for all common modules.
            if (m_byOutputStyle == 1 && !m_pRefOption->IsModCommonOutputAll() &&
                m_NohinMainList.Find(path) < 0)
                continue;
            if (m_byOutputStyle == 3 && !IsTargetResource(path)) continue;
            tagKTASRCCALLNAMEINFO* sources = nullptr;
            result = api->KTAGetCallNameInfoInSource(module, languageCode, &sources);
            for (tagKTASRCCALLNAMEINFO* source = result ? sources : nullptr; source && result;
                 source = source->pNext)
                for (tagKTACALLNAMEINFO* call = source->pCall; call && result; call = call->pNext) {
                    // Cancel is tested once per call name. Setting result to 0 lets the outer
                    // loops end by their own conditions, so the lists fetched there are still
                    // deleted.
                    if (CheckCancel()) {
                        result = 0;
                        break;
                    }
                    // Lists fetched for this call are handed to held instead of being deleted one
                    // by one, because the body leaves by break or continue in several places and
                    // callee may point into one of them until its row is added.
                    QVXHeldLists held(api);
                    tagKTAPROGRAMINFO* callee = nullptr;
                    // A call that is not made through an identifier and already has its program
                    // linked needs no search by name.
                    if (call->byCallKind != KTA_CALL_IDENTIFIER && call->pProgram) {
                        callee = call->pProgram;
                    } else {
                        // The called-name list does not say which program of
                        // the source made the CALL: the first that names one.
                        std::string sub;
                        tagKTAPROGRAMINFO* own = nullptr;
                        result = api->KTAGetProgInModule(module, &own);
                        held.Hold(KTA_KIND_PROGRAM, own);
                        for (tagKTAPROGRAMINFO* p = result ? own : nullptr; p && sub.empty(); p = p->pNext)
                            sub = m_pRefOption->GetSubPrgName(Text(p->pszName), Text(call->pszName));
                        if (!result) break;
                        // A call whose name cannot be resolved is no error; the walk goes on with
                        // the next one.
                        if (sub.empty()) continue;
                        // Searches all modules of the current kind, ignoring case. The loops do
                        // not stop at a match, so if two programs share the name, the one met last
                        // is used.
                        for (tagKTAMODULENAMEINFO* m = modules; m && result; m = m->pNext) {
                            tagKTAPROGRAMINFO* programs = nullptr;
                            result = api->KTAGetProgInModule(m, &programs);
                            held.Hold(KTA_KIND_PROGRAM, programs);
                            for (tagKTAPROGRAMINFO* p = result ? programs : nullptr; p; p = p->pNext)
                                if (platform::text::EqualsNoCase(Text(p->pszName), sub)) callee = p;
                        }
                        if (!result) break;
                        if (!callee) continue;
                    }
                    // Only outermost programs of common modules pass. The same program can be
                    // called from many sources, so one already in the program list under its
                    // display name is skipped.
                    if (callee->byLevel != KTA_PROG_OUTERMOST || !IsCommonModuleUnit(nullptr, callee) ||
                        m_pListDocProg->IsFind(DisplayName(callee)))
                        continue;
                    tagKTAMODULENAMEINFO* calleeModule = nullptr;
                    // The row needs the module that holds the callee, which may differ from the
                    // calling module. Finding none counts as a failure and ends the run.
                    result = api->KTAGetModuleOfSourceUnit(callee, KTA_KIND_PROGRAM, &calleeModule);
                    held.Hold(KTA_KIND_MODULE, calleeModule);
                    if (result && calleeModule)
                        result = AddCommonModule(
                            *this, calleeModule, callee,
                            [&] { return AnalyzeProgramComments(calleeModule, callee); },
                            [this] { ClearAnalyzers(); });
                    else
                        result = 0;
                }
            // Deleted only after the call loop, since the call entries, and the programs they link
            // to, are reached through this list.
            api->KTADeleteInterface(KTA_KIND_SRCCALLNAME, sources);
        }
        api->KTADeleteInterface(KTA_KIND_MODULE, modules);
    }
    // The analyzers are destroyed on return, so the members must not keep pointing at them.
    m_pElementAnalyzer = m_pKeywordAnalyzer = nullptr;
    return result;
}

// Takes the programs straight from the database instead of following calls, so common programs
// that nobody calls are included. There is no language filter; only modules of kind
// KTA_MODULE_PROGRAM are read.
int CQVXExtractCtrl::ExtractAllCommonModules() {
    std::unique_ptr<CQVXCommentAnalyzer> element, keyword;
    if (m_bElementComment) element = std::make_unique<CQVXCommentAnalyzer>();
    if (m_bKeywordComment) keyword = std::make_unique<CQVXCommentAnalyzer>();
    m_pElementAnalyzer = element.get();
    m_pKeywordAnalyzer = keyword.get();
    CQVXCobolAPI* api = m_pCobolAPI.get();

    tagKTAMODULENAMEINFO* modules = nullptr;
    int result = api->KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules);
    for (tagKTAMODULENAMEINFO* module = result ? modules : nullptr; module && result;
         module = module->pNext) {
        const std::string path = Text(module->pszName);
        if (m_byOutputStyle == 1 && !m_pRefOption->IsModCommonOutputAll() && m_NohinMainList.Find(path) < 0)
            continue;
        if (m_byOutputStyle == 3 && !IsTargetResource(path)) continue;
        tagKTAPROGRAMINFO* programs = nullptr;
        result = api->KTAGetProgInModule(module, &programs);
        // Depends on the module path alone, so one test serves all programs of the module.
        const bool commonFolder = IsModCommonFolder(path);
        for (tagKTAPROGRAMINFO* program = result ? programs : nullptr; program && result;
             program = program->pNext) {
            if (CheckCancel()) {
                result = 0;
                break;
            }
            // One of three conditions is enough: the folder, the program name or the second name,
            // which may be null and is checked first. Unlike the walk over calls, the program
            // level plays no part here.
            const bool common = commonFolder || IsCommonProgram(Text(program->pszName)) ||
                                (program->pszSecondName && IsCommonProgram(program->pszSecondName));
            if (!common || m_pListDocProg->IsFind(DisplayName(program))) continue;
            result = AddCommonModule(
                *this, module, program, [&] { return AnalyzeProgramComments(module, program); },
                [this] { ClearAnalyzers(); });
        }
        // The programs of a module are given back before the next module is read, and the module
        // list last, because the loop still needs its pNext.
        api->KTADeleteInterface(KTA_KIND_PROGRAM, programs);
    }
    api->KTADeleteInterface(KTA_KIND_MODULE, modules);
    m_pElementAnalyzer = m_pKeywordAnalyzer = nullptr;
    return result;
}
