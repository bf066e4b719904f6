// Preloaded by the benchmarks into the programs they run (LD_PRELOAD), of
// any build: counts the program's calls of fsync, fdatasync, syncfs and sync
// and the time spent in them and, when it ends having made any, appends them
// as one line "fsync fdatasync syncfs sync SECONDS PROGRAM" to the file that
// QVX_BENCH_SYNC_LOG names.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<long> g_fsync{0}, g_fdatasync{0}, g_syncfs{0}, g_sync{0};
std::atomic<long long> g_nanoseconds{0};

// Adds the time from its making to its end to the syncs' time.
class Timed {
public:
    Timed() : m_start(std::chrono::steady_clock::now()) {}
    ~Timed() {
        g_nanoseconds +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start)
                .count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Report {
    ~Report() {
        const char* path = std::getenv("QVX_BENCH_SYNC_LOG");
        if (!path || !*path || g_fsync + g_fdatasync + g_syncfs + g_sync == 0) return;
        char line[128];
        const int n = std::snprintf(line, sizeof line, "%ld %ld %ld %ld %.6f %s\n", g_fsync.load(),
                                    g_fdatasync.load(), g_syncfs.load(), g_sync.load(),
                                    g_nanoseconds.load() / 1e9, program_invocation_short_name);
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        if (::write(fd, line, static_cast<size_t>(n)) != n) {
        }
        ::close(fd);
    }
} g_report;

}  // namespace

extern "C" {

int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    ++g_fsync;
    const Timed timed;
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = Next<int (*)(int)>("fdatasync");
    ++g_fdatasync;
    const Timed timed;
    return real(fd);
}

int syncfs(int fd) {
    static const auto real = Next<int (*)(int)>("syncfs");
    ++g_syncfs;
    const Timed timed;
    return real(fd);
}

void sync() {
    static const auto real = Next<void (*)()>("sync");
    ++g_sync;
    const Timed timed;
    real();
}

}  // extern "C"
