// Syncs of written files to the disk: every one counted for tests, and those
// of the many documents of a run gathered into one sync at the run's end.
#pragma once

#include <functional>
#include <string>

namespace platform::fs {

// How a replaced file reaches the disk when it is put in place.
enum class Durability {
    // Synced with its folder at once: a file that holds a user's work and is
    // written on its own (management file, option file, dictionary).
    now,
    // One of the many documents of a run: while a RunSync is open its syncs
    // are left to SyncRunOutput; with none open, as now.
    withRun,
};

// Opened by a run that writes many documents, for as long as it writes
// them. Meanwhile commits made withRun (from any thread of the process) are
// put in place without syncs of their own; the file systems they went to are
// noted, and SyncRunOutput makes all of it durable at once before the run
// reports its result. Runs may nest; the last one to close syncs what is
// still pending, ignoring errors (a run that reports success calls
// SyncRunOutput itself first).
class RunSync {
public:
    RunSync();
    ~RunSync();
    RunSync(const RunSync&) = delete;
    RunSync& operator=(const RunSync&) = delete;
};

// Syncs (syncfs) each file system that commits made withRun wrote since the
// last call. True when that is on the disk or nothing was pending; false
// with *err set to the errno and *where to a folder of the file system
// that failed.
bool SyncRunOutput(int* err = nullptr, std::string* where = nullptr);

// Starts writing an open file's data out without waiting for it, so that
// the sync that makes it durable later finds less to do (not a sync: it
// promises nothing; errors are ignored).
void StartWriteBack(int fd);

// fsync of an open file, counted: 0 or the errno (EINVAL and EROFS, from
// files that cannot be synced, count as done).
int SyncFile(int fd, const std::string& path = {});
// fsync of a folder, so that a rename in it survives a crash. Errors are
// ignored: some file systems cannot sync folders.
void SyncFolder(const std::string& folder);

// For tests: called for every sync this layer makes (the file or folder, or
// for a whole file system a folder on it), from the thread that makes it.
// An empty function removes the observer.
enum class SyncKind { file, folder, fileSystem };
using SyncObserver = std::function<void(SyncKind kind, const std::string& path)>;
void SetSyncObserver(SyncObserver observer);

}  // namespace platform::fs
