// The job controller of the engine.
#include "engine/control/CQVXOutMainCtrl.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/output/CQVXOutputCtrl.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/common/QVXPathFunc.h"
#include "request/CQVXRefOption.h"

namespace {

// Both settings are owned here and shared by every job of the process.
// The end pause gave an office program of its own process time to let go
// of the pictures before they were deleted. Here the office servers run in
// this process and are done with them when the output returns, and a file
// still open can be removed all the same: no pause unless one is set.
std::atomic<int> g_nEndPauseMs{0};
std::atomic<CQVXOutMainCtrl::ExtractCtrlMaker> g_pExtractCtrlMaker{nullptr};

// Removes what a job leaves below the work folder; on the way out of an
// exception nothing more may be thrown.
void RemoveStore(std::unique_ptr<CQVXObjectFileCtrl>& store, bool quiet) {
    if (!store) return;
    if (quiet) {
        try {
            store->RemoveAllObjectFiles();
        } catch (...) {
        }
    } else {
        store->RemoveAllObjectFiles();
    }
    store.reset();
}

void RemoveMetaFolder(CQVXRefOption* refOption) {
    std::string folder = refOption->GetMetaFileFolder();
    if (!folder.empty()) DeleteWorkMetaFile(folder);
}

}  // namespace

CQVXOutMainCtrl::CQVXOutMainCtrl() {
    SetPhase(phaseJob);
    SetCurrentDocumentNum(0);
}

CQVXOutMainCtrl::~CQVXOutMainCtrl() = default;

int CQVXOutMainCtrl::SetEndPause(int milliseconds) {
    return g_nEndPauseMs.exchange(milliseconds < 0 ? 0 : milliseconds);
}

int CQVXOutMainCtrl::GetEndPause() {
    return g_nEndPauseMs.load();
}

CQVXOutMainCtrl::ExtractCtrlMaker CQVXOutMainCtrl::SetExtractCtrlMaker(ExtractCtrlMaker maker) {
    return g_pExtractCtrlMaker.exchange(maker);
}

int CQVXOutMainCtrl::DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl*, int* count1, int* count2) {
    if (!refOption) {
        SetErrorInfo('h', 0x80000, 0x80002);
        return 0;
    }
    const std::string workFolder = refOption->GetWorkFolder();
    if (workFolder.empty()) {
        SetErrorInfo('h', 0x80000, 0x80003);
        return 0;
    }
    std::unique_ptr<CQVXObjectFileCtrl> store;
    int result = 0;
    try {
        store = std::make_unique<CQVXObjectFileCtrl>();
        store->SetWorkFolder(workFolder);
        store->SetCounter(count1, count2);
        refOption->CreateMetaFileFolder(workFolder);

        result = Extract(refOption, store.get(), count1, count2);
        if (result) result = CheckCancel() ? 0 : Output(refOption, store.get(), count1, count2);

        RemoveStore(store, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(GetEndPause()));
        RemoveMetaFolder(refOption);
    } catch (...) {
        RemoveStore(store, true);
        try {
            RemoveMetaFolder(refOption);
        } catch (...) {
        }
        throw;
    }
    return result;
}

int CQVXOutMainCtrl::RunChild(CQVXOutCtrl* child, CQVXRefOption* refOption, CQVXObjectFileCtrl* store,
                              int* count1, int* count2) {
    std::unique_ptr<CQVXOutCtrl> owned(child);
    const int result = RunOnThread(child, refOption, store, count1, count2, OutCtrlThreadProc);
    if (!result && !m_ErrorInf.IsSetError() && child->GetErrorInf()->IsSetError())
        m_ErrorInf = *child->GetErrorInf();
    return result;
}

int CQVXOutMainCtrl::Extract(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2) {
    ExtractCtrlMaker maker = g_pExtractCtrlMaker.load();
    CQVXExtractCtrl* child = maker ? maker() : new CQVXExtractCtrl;
    if (!child) throw std::bad_alloc();
    return RunChild(child, refOption, store, count1, count2);
}

int CQVXOutMainCtrl::Output(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2) {
    return RunChild(new CQVXOutputCtrl, refOption, store, count1, count2);
}
