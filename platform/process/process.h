// Child processes of the Win32 stand-in (CreateProcess and friends): started
// from an argument vector, never through a shell.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::process {

// GetExitCodeProcess's answer for a child that is still running.
constexpr int kStillActive = 259;
// Timeout meaning "wait as long as it takes".
constexpr int kInfinite = -1;

struct SpawnOptions {
    // Folder the child starts in (absolute); empty: this process's folder.
    std::string workingFolder;
    // Variables set for the child on top of this process's environment; a
    // name given here replaces the inherited value.
    std::vector<std::pair<std::string, std::string>> environment;
    // The arguments and values are system texts (CP932) and reach the child
    // in the file system's form; false hands them over as they are, for a
    // caller that has them as a shell would give them.
    bool systemTexts = true;
};

struct RunResult {
    bool started = false;
    int error = 0;          // errno when not started
    bool timedOut = false;  // killed after timeoutMs
    int exitCode = -1;
    std::string out;  // standard output, bytes as written
    std::string err;  // standard error
};

// Runs a program to its end with standard input from /dev/null and both
// outputs captured (for tools and tests). A child still running after
// timeoutMs is killed and timedOut set.
RunResult Run(const std::vector<std::string>& argv, const SpawnOptions& options = {},
              int timeoutMs = kInfinite);

// One child. argv[0] is the program: a path when it contains "/", else looked
// up on PATH. The child inherits standard input and output and no other
// descriptor. Exit codes are the child's exit status; a child ended by a
// signal reports 128 + the signal number, as shells do.
class Process {
public:
    Process() = default;
    // A child that was never waited for is reaped in the background, so that
    // dropping the object neither stops the child nor leaves a zombie.
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // False when the program cannot be started (err: the errno, ENOENT for a
    // missing program or working folder). An object that holds a child must be
    // waited for or dropped first.
    bool Start(const std::vector<std::string>& argv, const SpawnOptions& options = {}, int* err = nullptr);

    bool IsStarted() const { return m_pid > 0; }
    int Pid() const { return m_pid; }

    // Waits until the child ends or timeoutMs passes (kInfinite: no limit);
    // true when it has ended. Immediately true once ended.
    bool Wait(int timeoutMs = kInfinite);
    bool IsRunning();
    // kStillActive while running; nothing when no child was started.
    std::optional<int> ExitCode();
    // TerminateProcess: kills the child (SIGKILL); false when it has already
    // ended or none was started. Wait afterwards to collect it.
    bool Kill();

private:
    friend RunResult Run(const std::vector<std::string>&, const SpawnOptions&, int);

    // stdio: descriptors for the child's 0, 1 and 2 (-1: inherit).
    bool Spawn(const std::vector<std::string>& argv, const SpawnOptions& options, const int stdio[3],
               int* err);
    bool Reap(bool block);
    void Release() noexcept;  // hands an unwaited child to a reaper, then Forget()
    void Forget() noexcept;

    int m_pid = -1;
    int m_pidFd = -1;  // pidfd of the child, -1 where the kernel has none
    bool m_ended = false;
    int m_exitCode = kStillActive;
};

// Shell "open" of a document or folder: starts xdg-open on it when PATH has
// one and returns at once; false when there is none or it cannot start. A
// relative name starting with "-" is passed as "./name", never as an option.
bool ShellOpen(const std::string& path);

}  // namespace platform::process
