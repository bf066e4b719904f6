// One controller thread: started on a parameter block, waited for in steps,
// joined before it goes so that the block outlives the thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/control/CQVXOutCtrl.h"

class QVXControllerThread {
public:
    QVXControllerThread() = default;
    // Waits for a thread that is still running.
    ~QVXControllerThread();
    QVXControllerThread(const QVXControllerThread&) = delete;
    QVXControllerThread& operator=(const QVXControllerThread&) = delete;

    // False when no thread can be made.
    bool Start(QVXOutCtrlThreadProc proc, void* param);
    // True once the thread has ended; waits at most timeoutMs for it.
    bool Wait(int timeoutMs);
    // The procedure's exit code once the thread has ended.
    unsigned int GetExitCode() const { return m_nExitCode; }

private:
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_bEnded = false;
    unsigned int m_nExitCode = 1;
};
