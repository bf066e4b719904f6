// The GUI-COBOL document extractor over the projects of the database
// definition file.
#include "engine/extract/CQVXHvnExtractCtrl.h"

#include <memory>

#include "docdata/hvndocs/CQVXSpcDocHvnFormDef.h"
#include "docdata/lists/CQVXListDocHvnForm.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnListCommon.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "request/CQVXRefOption.h"

// Turns each GUI-COBOL project named by the caller into stored documents: one definition per form
// and one list gathered over all projects, each only when the options ask for it. DoIt configures
// one reader, then for each name opens the project, walks its modules and their forms, and closes
// it again. Form documents go to the store as they are built, while the list is stored only after
// the last project succeeded. A cancel or failure ends the run with 0, and IsCancelled is polled
// before each project and each form.
CQVXHvnExtractCtrl::CQVXHvnExtractCtrl() = default;
CQVXHvnExtractCtrl::~CQVXHvnExtractCtrl() = default;

void CQVXHvnExtractCtrl::SetException(uint8_t process, int code, int detail, uint16_t oleCode) {
    // The first failure is usually the cause of those that follow, so once the flag is set a later
    // call must not overwrite its record.
    if (m_bSetError) return;
    SetPhase(phaseExtract);
    SetErrorInfo(process, code, detail, oleCode);
    m_bSetError = 1;
}

int CQVXHvnExtractCtrl::IsCancelled() {
    if (CheckCancel()) return 1;
    // The linked extractor is optional. Its cancel has to become an error record of this object,
    // because this object's own CheckCancel has just reported nothing.
    if (m_pExtractCtrl && m_pExtractCtrl->CheckCancel()) {
        SetErrorInfo('h', 0x90000, 0x70002, 0);
        return 1;
    }
    return 0;
}

int CQVXHvnExtractCtrl::DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store,
                             const CQVXStringArray& projects) {
    if (!refOption) return 0;
    const std::string work = refOption->GetWorkFolder();
    const int procType = refOption->GetProcType();
    auto run = std::make_unique<CQVXHvnCommonFunc>();
    if (!run->m_bOLEInit) return 0;
    const bool wantForms = refOption->IsRegistDocument(10, 1010010);
    const bool wantList = refOption->IsRegistDocument(10, 1020010);
    run->SetEMFflg(wantForms ? 1 : 0);
    run->SetProcType(procType);
    run->SetWorkPath(work.c_str());
    run->SetImagePath(refOption->GetMetaFileFolder().c_str());

    auto list = std::make_unique<CQVXListDocHvnForm>();
    list->SetDocumentNum(1020010);
    int result = 1;
    bool open = false;
    for (const std::string& name : projects) {
        if (!result) break;
        if (IsCancelled()) {
            result = 0;
            break;
        }
        run->SetHLVName(name.c_str());
        run->SetUserHLVName(name.c_str());
        auto project = std::make_unique<CQVXHvnHLVDef>();
        if (!run->HvnExtractStart()) {
            result = 0;
            break;
        }
        open = true;
        if (!project->ExtractHvnHLV(run.get())) result = 0;
        // After a failed extraction the loop runs over an empty vector instead of leaving the
        // outer loop, so control still reaches the project release and HvnExtractEnd below.
        for (const CQVXHvnCommon* m :
             result ? QVXHvnEntries(project->m_HvnListCommon) : std::vector<const CQVXHvnCommon*>{}) {
            const auto* module = dynamic_cast<const CQVXHvnModuleDef*>(m);
            if (!module) continue;
            for (const CQVXHvnCommon* f : QVXHvnEntries(module->m_HvnListCommon)) {
                const auto* form = dynamic_cast<const CQVXHvnFormDef*>(f);
                if (!form) continue;
                if (IsCancelled()) {
                    result = 0;
                    break;
                }
                if (wantForms) {
                    SetCurrentDocumentNum(1010010);
                    auto doc = std::make_unique<CQVXSpcDocHvnFormDef>();
                    doc->SetDocumentNum(1010010);
                    doc->SetHvnFormDef(project.get(), module, form);
                    if (!store || !store->AddObjectData(1010010, doc.get())) {
                        SetException('h', 0x70000, 0x70015, 0);
                        result = 0;
                        break;
                    }
                }
                if (wantList && !list->SetHvnForm(project.get(), module, form)) {
                    result = 0;
                    break;
                }
            }
            if (!result) break;
        }
        // The project is released while the reader's session is still open, so this stays ahead of
        // HvnExtractEnd.
        project.reset();
        run->HvnExtractEnd();
        open = false;
    }
    // With no projects at all the result is still 1, so a requested list is then stored without
    // forms.
    if (result && wantList) {
        SetCurrentDocumentNum(1020010);
        if (!store || !store->AddObjectData(1020010, list.get())) {
            SetException('h', 0x70000, 0x70015, 0);
            result = 0;
        }
    }
    list.reset();
    if (open) run->HvnExtractEnd();
    run.reset();
    return result;
}
