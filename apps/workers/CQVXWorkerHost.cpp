// The workers' host: the default answers and the installed host.
#include "apps/workers/CQVXWorkerHost.h"

#include <QApplication>
#include <QWidget>

#include "apps/workers/QVXWorkerStrings.h"

namespace {

// The process's one host, installed and removed by the program's
// application object on the user-interface thread.
CQVXWorkerHost* g_pHost = nullptr;

}  // namespace

QWidget* CQVXWorkerHost::GetProgressOwner() const {
    return QApplication::activeWindow();
}

std::string CQVXWorkerHost::GetDependStopEventName() const {
    return QVXWorkerString(IDS_WRK_DEPEND_TERMINATE);
}

void CQVXWorkerHost::PumpWaitingMessages() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

CQVXWorkerHost& QVXGetWorkerHost() {
    static CQVXWorkerHost fallback;
    return g_pHost ? *g_pHost : fallback;
}

void QVXSetWorkerHost(CQVXWorkerHost* host) {
    g_pHost = host;
}
