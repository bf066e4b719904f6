// The C entry of the extraction and output engine: runs one job on a thread
// of its own and passes on a cancel signalled through the named event.
#include "engine/control/qvextract_entry.h"

#include <memory>
#include <new>

#include "engine/control/CQVXOutMainCtrl.h"
#include "engine/control/QVXControllerThread.h"
#include "engine/control/QVXEngineStrings.h"
#include "platform/except/exceptions.h"
#include "platform/sync/named_event.h"
#include "request/CQVXOOpOption.h"
#include "request/CQVXRefOption.h"

namespace {

void SetEntryError(CQVXOOpOption* request, int code, int detail) {
    CQVXErrorInf error;
    error.SetErrorInfo(CQVXOutCtrl::phaseEntry, 'h', code, detail, 0, 0);
    request->SetErrorInf(error);
}

}  // namespace

extern "C" unsigned int QVXOutCtrlThread(void* argumentBlock) {
    void** args = static_cast<void**>(argumentBlock);
    if (!args || !args[0]) return 1;
    auto* request = static_cast<CQVXOOpOption*>(args[0]);
    int* count1 = static_cast<int*>(args[1]);
    int* count2 = static_cast<int*>(args[2]);

    try {
        platform::sync::NamedEvent cancelEvent;
        cancelEvent.Create(QVXEngineString(IDS_QVX_EVENT_CANCEL), false);
        // A cancel left from an earlier job must not stop this one.
        if (cancelEvent.IsOpen()) cancelEvent.Reset();

        auto ctrl = std::make_unique<CQVXOutMainCtrl>();
        auto view = std::make_unique<CQVXRefOption>();
        view->SetOption(request);

        tagQVXOutCtrlParam param{ctrl.get(), view.get(), nullptr, count1, count2};
        bool succeeded = false;
        {
            // Joined before the controller and the view go, on every way out.
            QVXControllerThread thread;
            if (!thread.Start(OutCtrlThreadProc, &param)) {
                cancelEvent.Close();
                SetEntryError(request, 0x70000, 0x70011);
                return 1;
            }
            while (!thread.Wait(CQVXOutCtrl::kWaitStepMs))
                if (cancelEvent.IsOpen() && cancelEvent.IsSet()) ctrl->SetCancel();
            succeeded = thread.GetExitCode() == 0;
        }
        cancelEvent.Close();
        // Every failure leaves a reason for the caller to report.
        if (!succeeded && !request->GetErrorInf().IsSetError()) SetEntryError(request, 0x70000, 0x70010);
        return succeeded ? 0 : 1;
    } catch (const platform::FileException& e) {
        if (e.m_cause != 0) SetEntryError(request, 0x30000, e.m_cause);
    } catch (const platform::ArchiveException& e) {
        if (e.m_cause != 0) SetEntryError(request, 0x40000, e.m_cause);
    } catch (...) {
    }
    return 1;
}
