// Helpers shared by the fs sources; not part of the public interface.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs::detail {

// Creates folder + "/" + prefix + 8 random hex digits + suffix with O_EXCL and
// the given mode; returns the descriptor (O_CLOEXEC) and the path, or -1 with
// errno set.
int CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix,
                     unsigned mode, std::string& path);

// The hidden temporary name beside a target that is replaced atomically.
std::string TempPrefixFor(const std::string& target);

// fsync of a folder, so that a rename in it survives a crash. Errors ignored:
// some file systems cannot sync folders.
void SyncFolder(const std::string& folder);

// Whether a commit made withRun into the folder leaves its syncs to the run:
// true while a RunSync is open, the folder's file system being noted for
// SyncRunOutput; false when the commit must sync itself.
bool DeferToRun(const std::string& folder);

// A temporary file being written by a live program carries a lock on one
// byte past the share markers; the kernel drops it when the program ends,
// however it ends. False when the file system cannot lock.
bool MarkLive(int fd);
bool IsMarkedLive(int fd);

// Whether QVX_FAULT_KILL_AT asks for fault points (see FaultPoint).
bool FaultsEnabled();

}  // namespace platform::fs::detail
