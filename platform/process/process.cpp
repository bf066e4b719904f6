// Child processes over posix_spawn, with pidfd waits where the kernel has
// them and polling where it does not.
#include "platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/fs/native_name.h"

// POSIX leaves the declaration of environ to the program; BuildEnvironment copies the inherited
// variables from it.
extern char** environ;

namespace platform::process {

namespace {

using Clock = std::chrono::steady_clock;

// Gives -1 both when the headers do not know the call and when the running kernel refuses it.
// Spawn stores that -1 without failing, and Wait and Kill then work from the pid alone.
int PidFdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// Maps a waitpid status to one number: "exit 7" gives 7, a child ended by SIGKILL (9) gives 128 +
// 9 = 137.
int DecodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Milliseconds left until the deadline (0 when passed), -1 for no deadline.
int Remaining(bool limited, Clock::time_point deadline) {
    if (!limited) return -1;
    // The cast drops fractions, so with 0.4 ms left the result is already 0 and the caller treats
    // the time as up.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A text handed to a child (argument, environment value) in the file
// system's character set; one that is not CP932 goes as it is.
std::string NativeText(const std::string& text) {
    std::string native;
    return platform::fs::ToNativeName(text, platform::fs::NameEncoding(), native) ? native : text;
}

// The child's environment: ours, with the additions replacing equal names.
std::vector<std::string> BuildEnvironment(const SpawnOptions& options) {
    // The strings returned here must outlive the pointer array that Spawn builds from them.
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry = *e;
        // The name ends at the first "=", so "A=b=c" has the name "A"; an entry without "=" counts
        // as a name in full.
        std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [key, value] : options.environment) replaced = replaced || key == name;
        // An inherited entry with a replaced name is left out altogether; with both present, a
        // lookup in the child could find the old one first.
        if (!replaced) env.emplace_back(entry);
    }
    for (const auto& [key, value] : options.environment)
        env.push_back(key + "=" + (options.systemTexts ? NativeText(value) : value));
    return env;
}

// Whether name is an executable regular file on PATH.
bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest = path;
    while (true) {
        size_t colon = rest.find(':');
        // For the last folder colon is npos, and substr then takes all that remains.
        std::string dir(rest.substr(0, colon));
        // Empty PATH elements, as in "/bin::/usr/bin", are skipped here and not taken as the
        // current folder.
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            struct stat st;
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

Process::~Process() {
    Release();
}

void Process::Release() noexcept {
    // Reap(false) collects a child that has already ended, so the thread is needed only for one
    // that still runs.
    if (m_pid > 0 && !m_ended && !Reap(false)) {
        // Not waited for: reap it whenever it ends so no zombie is left.
        pid_t pid = m_pid;
        try {
            // The thread gets a copy of the pid and nothing of the object, which may be gone long
            // before the child ends.
            std::thread([pid] {
                int status;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (...) {
            // No thread to spare: the child stays a zombie until we end.
        }
    }
    Forget();
}

// The members already hold their defaults here, so the Release() in the assignment finds no child
// and does nothing.
Process::Process(Process&& other) noexcept {
    *this = std::move(other);
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far must be handed off before its pid is overwritten, or nobody would
        // reap it.
        Release();
        // The source goes back to the "no child" state, so its destructor neither reaps the child
        // nor closes the pidfd that now belong here.
        m_pid = std::exchange(other.m_pid, -1);
        m_pidFd = std::exchange(other.m_pidFd, -1);
        m_ended = std::exchange(other.m_ended, false);
        m_exitCode = std::exchange(other.m_exitCode, kStillActive);
    }
    return *this;
}

void Process::Forget() noexcept {
    if (m_pidFd >= 0) ::close(m_pidFd);
    m_pid = -1;
    m_pidFd = -1;
    m_ended = false;
    m_exitCode = kStillActive;
}

bool Process::Start(const std::vector<std::string>& argv, const SpawnOptions& options, int* err) {
    const int inherit[3] = {-1, -1, -1};
    return Spawn(argv, options, inherit, err);
}

bool Process::Spawn(const std::vector<std::string>& argv, const SpawnOptions& options, const int stdio[3],
                    int* err) {
    auto fail = [&](int e) {
        if (err) *err = e;
        return false;
    };
    // A child that ended without being waited for is collected here and the object can be reused;
    // only one still running gives EBUSY.
    if (m_pid > 0 && !m_ended && !Reap(false)) return fail(EBUSY);
    Forget();
    if (argv.empty() || argv[0].empty()) return fail(EINVAL);

    // The child reads its arguments in the file system's character set, as
    // from a shell.
    std::vector<std::string> native;
    for (const auto& a : argv) native.push_back(options.systemTexts ? NativeText(a) : a);
    std::vector<char*> args;
    // The pointers lead into the strings of native, so native must be complete before this loop
    // and stay unchanged until the spawn; growing it could move the strings.
    for (auto& a : native) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> env = BuildEnvironment(options);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string workingFolder =
        options.systemTexts ? platform::fs::NativePath(options.workingFolder) : options.workingFolder;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 has no close-on-exec flag, so the pipe ends that Run opens with
    // O_CLOEXEC still reach the child as 0, 1 and 2.
    for (int fd = 0; fd < 3; ++fd)
        if (stdio[fd] >= 0) posix_spawn_file_actions_adddup2(&actions, stdio[fd], fd);
    // Descriptors opened elsewhere without close-on-exec stay with us.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The folder change takes place in the child before the program is executed, so a relative
    // argv[0] such as "./tool" is looked for in the new folder.
    if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Blocked and ignored signals survive an exec. An empty mask and default handling for all
    // signals keep this process's settings from making the child deaf to, say, SIGTERM or SIGPIPE.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    bool search = argv[0].find('/') == std::string::npos;
    // The search uses this process's PATH; one set in options.environment is seen by the child but
    // does not decide which program is started.
    int rc = search ? ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data())
                    : ::posix_spawn(&pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The spawn functions return the error number themselves, so rc and not errno is passed on.
    if (rc != 0) return fail(rc);

    m_pid = pid;
    m_pidFd = PidFdOpen(pid);
    if (err) *err = 0;
    return true;
}

// The one place where the child is collected with waitpid while the object holds it; true means it
// has ended and m_exitCode is final. With block false it returns at once.
bool Process::Reap(bool block) {
    if (m_pid <= 0) return false;
    if (m_ended) return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    // With WNOHANG, 0 means that the child exists but has not changed state.
    if (r == 0) return false;
    // Once this is set no further waitpid is made: the kernel may give the pid to another process
    // after the reap.
    m_ended = true;
    m_exitCode = r == m_pid ? DecodeStatus(status) : -1;  // -1: reaped by someone else
    if (m_pidFd >= 0) {
        ::close(m_pidFd);
        m_pidFd = -1;
    }
    return true;
}

bool Process::Wait(int timeoutMs) {
    if (m_pid <= 0) return false;
    if (m_ended || Reap(false)) return true;
    // Any negative timeout waits without limit, not only kInfinite.
    if (timeoutMs < 0) return Reap(true);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (m_pidFd >= 0) {
        pollfd pfd{m_pidFd, POLLIN, 0};
        for (;;) {
            int left = Remaining(true, deadline);
            int n = ::poll(&pfd, 1, left);
            // A pidfd becomes readable when its process ends, so the blocking reap has nothing
            // left to wait for.
            if (n > 0) return Reap(true);
            // Time is up, but the child may have ended just now; one last look decides the answer.
            if (n == 0) return Reap(false);
            if (errno != EINTR) break;
        }
    }
    // No pidfd: poll the child's state in short steps.
    while (!Reap(false)) {
        int left = Remaining(true, deadline);
        if (left == 0) return false;
        // The last step is cut to the time left: with 3 ms to go it sleeps 3 and not 5.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 5)));
    }
    return true;
}

bool Process::IsRunning() {
    return m_pid > 0 && !Reap(false);
}

std::optional<int> Process::ExitCode() {
    if (m_pid <= 0) return std::nullopt;
    // Collects the child if it has ended meanwhile, so that callers can poll this without calling
    // Wait.
    Reap(false);
    return m_ended ? m_exitCode : kStillActive;
}

bool Process::Kill() {
    // As long as the child is not reaped its pid stays reserved, so the signal below cannot hit a
    // stranger that got the same number.
    if (m_pid <= 0 || Reap(false)) return false;
#ifdef SYS_pidfd_send_signal
    if (m_pidFd >= 0) return ::syscall(SYS_pidfd_send_signal, m_pidFd, SIGKILL, nullptr, 0) == 0;
#endif
    return ::kill(m_pid, SIGKILL) == 0;
}

RunResult Run(const std::vector<std::string>& argv, const SpawnOptions& options, int timeoutMs) {
    RunResult result;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        result.error = errno;
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int stdio[3] = {devNull, outPipe[1], errPipe[1]};
    Process child;
    int e = 0;
    result.started = child.Spawn(argv, options, stdio, &e);
    result.error = e;
    // Our copies of the write ends must go before reading starts; while one is open, read would
    // never report the end of the output.
    if (devNull >= 0) ::close(devNull);
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    bool limited = timeoutMs >= 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // Counts the pipes that have not reached their end; with no child started it is 0 and the loop
    // is skipped.
    int open = result.started ? 2 : 0;
    while (open > 0) {
        int n = ::poll(fds, 2, Remaining(limited, deadline));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) {
            // Out of time; what the child's own children still hold open is dropped.
            result.timedOut = true;
            child.Kill();
            break;
        }
        // Both pipes are drained in the same loop, so a child that fills one of them cannot block
        // while we wait for the other.
        for (int i = 0; i < 2; ++i) {
            // POLLHUP alone must lead to a read too: the 0 it returns is what closes the pipe and
            // ends the loop.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[8192];
            ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll ignores entries with a negative descriptor, so the other pipe goes on
                // alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    if (result.started) {
        // The end of the output is not the end of the child, so it is collected here; after the
        // Kill above the code becomes 137.
        child.Wait();
        result.exitCode = child.ExitCode().value_or(-1);
    }
    return result;
}

bool ShellOpen(const std::string& path) {
    if (!OnPath("xdg-open")) return false;
    // When this goes out of scope, Release() passes an opener that still runs to a background
    // thread, so the call returns without waiting for it.
    Process opener;
    // A name starting with "-" would be read as an option of the opener.
    return opener.Start({"xdg-open", !path.empty() && path[0] == '-' ? "./" + path : path});
}

}  // namespace platform::process
