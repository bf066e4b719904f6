// One controller thread.
#include "engine/control/QVXControllerThread.h"

#include <chrono>
#include <system_error>

// Joining here keeps the members and the caller's parameter block in place until the thread has
// finished with them.
QVXControllerThread::~QVXControllerThread() {
    if (m_thread.joinable()) m_thread.join();
}

bool QVXControllerThread::Start(QVXOutCtrlThreadProc proc, void* param) {
    // Assigning over a joinable std::thread would terminate the program.
    if (!proc || m_thread.joinable()) return false;
    try {
        m_thread = std::thread([this, proc, param] {
            // Stays 1, a failure, if proc throws.
            unsigned int code = 1;
            try {
                code = proc(param);
            } catch (...) {
                // The procedures catch everything; a thread never ends by an exception.
            }
            std::lock_guard<std::mutex> guard(m_lock);
            m_nExitCode = code;
            m_bEnded = true;
            m_ended.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool QVXControllerThread::Wait(int timeoutMs) {
    if (!m_thread.joinable()) return true;
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate catches an end signalled before this wait began and ignores spurious wakeups.
    if (!m_ended.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return m_bEnded; }))
        return false;
    guard.unlock();
    // After the join GetExitCode can read without the lock, and further Wait calls return true at
    // once.
    m_thread.join();
    return true;
}
