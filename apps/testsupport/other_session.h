// Another program of the suite in a session of its own on the tests'
// registry (its runtime folder, where its mutexes are, is not this one's),
// holding the suite's lock until it is stopped.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"

namespace qvapptest {

class OtherSessionHoldingTheSuiteLock {
public:
    // Starts the holder and waits until it holds the lock.
    OtherSessionHoldingTheSuiteLock() {
        platform::process::SpawnOptions session;
        session.environment = {{"XDG_RUNTIME_DIR", m_runtime.str()}};
        m_started = m_process.Start({qvtest::BuildBinDir() + "/qvtest_suite_lock_holder", m_ready}, session);
        for (int i = 0; m_started && i < 3000 && !Holding() && m_process.IsRunning(); ++i) ::usleep(10000);
    }
    ~OtherSessionHoldingTheSuiteLock() { Stop(); }
    OtherSessionHoldingTheSuiteLock(const OtherSessionHoldingTheSuiteLock&) = delete;
    OtherSessionHoldingTheSuiteLock& operator=(const OtherSessionHoldingTheSuiteLock&) = delete;

    bool Started() const { return m_started; }
    // Whether the holder said it holds the lock.
    bool Holding() const { return std::filesystem::exists(m_ready); }

    // Ends the holder, and with it its lock.
    void Stop() {
        if (!m_started) return;
        m_process.Kill();
        m_process.Wait();
        m_started = false;
    }

private:
    qvtest::TempDir m_runtime;
    std::string m_ready = m_runtime.file("ready");
    platform::process::Process m_process;
    bool m_started = false;
};

}  // namespace qvapptest
