// The base of the engine's controllers and the procedure of their threads.
#include "engine/control/CQVXOutCtrl.h"

#include <malloc.h>

#include <new>

#include "engine/control/QVXControllerThread.h"
#include "foundation/common/CQVXInternalException.h"
#include "platform/except/exceptions.h"
#include "request/CQVXRefOption.h"

namespace {

// The record an exception that left a controller's DoIt leaves in the request.
void SetExceptionRecord(CQVXErrorInf& error, const CQVXOutCtrl& ctrl, int code, int detail) {
    error.SetErrorInfo(ctrl.GetPhase(), 'h', code, detail, ctrl.GetCurrentDocument(), 0);
}

}  // namespace

unsigned int OutCtrlThreadProc(void* param) {
    // What the job freed stays with this thread's heap unless given back, and
    // the run goes on in other threads (a design run reads its analyses again).
    struct GiveBackFreePages {
        ~GiveBackFreePages() { malloc_trim(0); }
    } giveBack;
    auto* block = static_cast<tagQVXOutCtrlParam*>(param);
    if (!block || !block->pOutCtrl || !block->pRefOption) return 1;
    CQVXOutCtrl& ctrl = *block->pOutCtrl;
    CQVXRefOption& view = *block->pRefOption;
    CQVXErrorInf error;
    try {
        const int result = ctrl.DoIt(&view, block->pObjectFileCtrl, block->pnCount1, block->pnCount2);
        if (result == 0 && !view.GetErrorInf().IsSetError()) view.SetErrorInf(ctrl.GetErrorInf());
        return result == 1 ? 0 : 1;
    } catch (const CQVXInternalException& e) {
        if (e.m_nCode >= 1 && e.m_nCode <= 8)
            SetExceptionRecord(error, ctrl, 0x70000, 0x70020 + e.m_nCode - 1);
        else
            SetExceptionRecord(error, ctrl, 0x70000, 0x10001);
    } catch (const platform::MemoryException&) {
        SetExceptionRecord(error, ctrl, 0x20000, 0);
    } catch (const std::bad_alloc&) {
        SetExceptionRecord(error, ctrl, 0x20000, 0);
    } catch (const platform::FileException& e) {
        SetExceptionRecord(error, ctrl, 0x30000, e.m_cause);
    } catch (const platform::ArchiveException& e) {
        SetExceptionRecord(error, ctrl, 0x40000, e.m_cause);
    } catch (...) {
        // Framework exceptions and anything else: the job ends with a record
        // instead of taking the program down.
        SetExceptionRecord(error, ctrl, 0x10000, 0x10001);
    }
    try {
        view.SetErrorInf(&error);
    } catch (...) {
    }
    return 1;
}

CQVXOutCtrl::CQVXOutCtrl() = default;
CQVXOutCtrl::~CQVXOutCtrl() = default;

int CQVXOutCtrl::DoIt(CQVXRefOption*, CQVXObjectFileCtrl*, int*, int*) {
    return 1;
}

void CQVXOutCtrl::SetErrorInfo(uint8_t process, int code, int detail, uint16_t oleCode) {
    m_ErrorInf.SetErrorInfo(m_byPhase, process, code, detail, m_dwCurrentDocument, oleCode);
}

int CQVXOutCtrl::CheckCancel() {
    if (!m_bCancel.load()) return 0;
    SetErrorInfo('h', 0x90000, 0x70002, 0);
    return 1;
}

int CQVXOutCtrl::RunOnThread(CQVXOutCtrl* child, CQVXRefOption* refOption, CQVXObjectFileCtrl* store,
                             int* count1, int* count2, QVXOutCtrlThreadProc proc) {
    if (!child) return 0;
    tagQVXOutCtrlParam param{child, refOption, store, count1, count2};
    child->ResetCancel();
    QVXControllerThread thread;
    if (!thread.Start(proc, &param)) {
        // Recorded here, or the job would fail without a reason.
        if (!m_ErrorInf.IsSetError()) SetErrorInfo('h', 0x70000, 0x70011);
        return 0;
    }
    while (!thread.Wait(kWaitStepMs))
        if (CheckCancel()) child->SetCancel();
    return thread.GetExitCode() == 0 ? 1 : 0;
}
