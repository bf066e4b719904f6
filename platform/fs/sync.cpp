// Syncs of what the suite writes, counted through an observer, and the
// documents of a run made durable together by one syncfs of each file system.
#include "platform/fs/sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/fs/fs_internal.h"
#include "platform/fs/native_name.h"

namespace platform::fs {

namespace {

// The open runs of the process and the file systems their deferred commits
// wrote. One owner for the whole process: the engine writes documents on
// threads of its own while the run that reports them lives in the main one.
struct RunState {
    std::mutex lock;
    int openRuns = 0;
    struct Written {
        int fd = -1;  // a folder on the file system, open since its first document
        std::string folder;
    };
    std::map<dev_t, Written> written;
    std::set<std::string> folders;  // folders already noted, not to be opened again
};

RunState& State() {
    static RunState state;
    return state;
}

struct Observer {
    std::mutex lock;
    SyncObserver observer;
};

Observer& TheObserver() {
    static Observer observer;
    return observer;
}

void Notify(SyncKind kind, const std::string& path) {
    Observer& o = TheObserver();
    std::lock_guard<std::mutex> guard(o.lock);
    if (o.observer) o.observer(kind, path);
}

}  // namespace

namespace detail {

bool DeferToRun(const std::string& folder) {
    RunState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.openRuns == 0) return false;
    const std::string name = folder.empty() ? "." : folder;
    if (s.folders.count(name)) return true;
    // The descriptor is kept until the sync: syncfs reports the write-back
    // errors of its file system since the descriptor was opened.
    const int fd = ::open(NativePath(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    auto [it, added] = s.written.try_emplace(st.st_dev, RunState::Written{fd, name});
    if (!added) ::close(fd);
    s.folders.insert(name);
    return true;
}

void SyncFolder(const std::string& folder) {
    fs::SyncFolder(folder);
}

}  // namespace detail

RunSync::RunSync() {
    RunState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    ++s.openRuns;
}

RunSync::~RunSync() {
    {
        RunState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        if (--s.openRuns > 0) return;
    }
    SyncRunOutput();
}

bool SyncRunOutput(int* err, std::string* where) {
    std::map<dev_t, RunState::Written> written;
    {
        RunState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        written.swap(s.written);
        s.folders.clear();
    }
    bool ok = true;
    for (const auto& [device, w] : written) {
        const int rc = ::syncfs(w.fd);
        const int e = errno;
        Notify(SyncKind::fileSystem, w.folder);
        ::close(w.fd);
        if (rc != 0 && ok) {
            ok = false;
            if (err) *err = e;
            if (where) *where = w.folder;
        }
    }
    return ok;
}

void StartWriteBack(int fd) {
    if (fd >= 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int SyncFile(int fd, const std::string& path) {
    const int rc = ::fsync(fd);
    const int e = errno;
    Notify(SyncKind::file, path);
    return rc == 0 || e == EINVAL || e == EROFS ? 0 : e;
}

void SyncFolder(const std::string& folder) {
    const std::string name = folder.empty() ? "." : folder;
    const int fd = ::open(NativePath(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    Notify(SyncKind::folder, name);
    ::close(fd);
}

void SetSyncObserver(SyncObserver observer) {
    Observer& o = TheObserver();
    std::lock_guard<std::mutex> guard(o.lock);
    o.observer = std::move(observer);
}

}  // namespace platform::fs
