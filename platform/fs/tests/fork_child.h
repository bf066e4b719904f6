// Test helper: runs a function in a forked child that can hold something
// (a lock, a file) while the parent checks, with a pipe each way.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace qvtest {

class ForkChild {
public:
    // body runs in the child; its result is the child's exit code.
    explicit ForkChild(const std::function<int(ForkChild&)>& body) {
        if (::pipe(m_up) != 0 || ::pipe(m_down) != 0) throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid < 0) throw std::runtime_error("fork");
        if (m_pid == 0) {
            ::close(m_up[0]);
            ::close(m_down[1]);
            int code = 99;
            try {
                code = body(*this);
            } catch (...) {
                code = 98;
            }
            ::_exit(code);
        }
        ::close(m_up[1]);
        ::close(m_down[0]);
    }
    ~ForkChild() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Join();
        }
        ::close(m_up[0]);
        ::close(m_down[1]);
    }
    ForkChild(const ForkChild&) = delete;
    ForkChild& operator=(const ForkChild&) = delete;

    // Child side: tells the parent a byte, and waits for the parent's word
    // (or its end).
    void Tell(char c = 'r') { (void)!::write(m_up[1], &c, 1); }
    char Await() {
        char c = 0;
        return ::read(m_down[0], &c, 1) == 1 ? c : 0;
    }

    // Parent side.
    char Hear() {
        char c = 0;
        return ::read(m_up[0], &c, 1) == 1 ? c : 0;
    }
    void Say(char c = 'g') { (void)!::write(m_down[1], &c, 1); }
    // Exit code of the child (128 + signal when killed).
    int Join() {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0) {
            if (errno != EINTR) return -1;
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void Kill() { ::kill(m_pid, SIGKILL); }

private:
    pid_t m_pid = -1;
    int m_up[2] = {-1, -1};
    int m_down[2] = {-1, -1};
};

}  // namespace qvtest
