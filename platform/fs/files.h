// File system queries and operations of the Win32 stand-in: existence,
// attributes, times, folders, rename, copy, temp names and the case-blind
// lookup of names the system gives in capitals.
//
// Functions that can fail return false (or an empty optional) and, when err
// is given, store the errno value there; FileException::CauseFromErrno turns it
// into the framework's cause. None of them throws.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/sync.h"

namespace platform::fs {

using FileTime = std::chrono::system_clock::time_point;

// Attribute bits with the Win32 values, so callers can test them as before.
enum Attribute : uint32_t {
    attrReadOnly = 0x01,
    attrDirectory = 0x10,
    attrNormal = 0x80,  // no other bit set
};

// Symbolic links are followed by every query.
bool Exists(const std::string& path);
// A regular file (a folder, device or socket is not a file).
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);

std::optional<uint64_t> FileSize(const std::string& path, int* err = nullptr);
std::optional<FileTime> GetModifiedTime(const std::string& path, int* err = nullptr);
bool SetModifiedTime(const std::string& path, FileTime time, int* err = nullptr);

// Win32-style attribute bits: attrReadOnly when none of the write permission
// bits is set, attrDirectory for a folder, attrNormal when neither applies.
std::optional<uint32_t> GetAttributes(const std::string& path, int* err = nullptr);
// readOnly clears every write bit; false gives the owner's write bit back.
bool SetReadOnly(const std::string& path, bool readOnly, int* err = nullptr);

// Bytes available to this user on the file system holding the path.
std::optional<uint64_t> FreeDiskSpace(const std::string& path, int* err = nullptr);

// One level; fails when the parent is missing or the path exists.
bool MakeFolder(const std::string& path, int* err = nullptr);
// Every missing level; true when the path is a folder afterwards.
bool MakeFolders(const std::string& path, int* err = nullptr);
// An empty folder.
bool RemoveFolder(const std::string& path, int* err = nullptr);
// A file (never a folder).
bool RemoveFile(const std::string& path, int* err = nullptr);
// Moves from over to; with replace false an existing target fails (EEXIST).
bool Rename(const std::string& from, const std::string& to, bool replace = true, int* err = nullptr);
// Copies the bytes, permission bits and modification time. The copy is
// written to a temporary file beside the target and renamed over it, so an
// existing target is replaced only by a complete copy. failIfExists refuses
// an existing target (EEXIST). A copy made withRun is synced by the run (see
// RunSync).
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists, int* err = nullptr,
              Durability durability = Durability::now);

// For names the system gives in a fixed spelling ("MSGFILE.CSV"): the path
// itself when it exists, else the entry of the same folder whose name differs
// only in ASCII letter case (the first in byte order when several do), else
// the path unchanged so that a create uses the spelling given. Only the last
// component is matched; trail bytes of double-byte names are never folded.
std::string ResolveCaseInsensitive(const std::string& path);

// GetTempFileName: creates (O_EXCL, O_NOFOLLOW, mode 0600 unless given; the
// umask applies) and returns folder + "/" + prefix + 8 hex digits + ".tmp",
// a name that did not exist before. Empty result on failure.
std::string CreateTempFile(const std::string& folder, std::string_view prefix, int* err = nullptr,
                           unsigned mode = 0600);
// A new folder folder + "/" + prefix + 8 hex digits (mode 0700). Empty result
// on failure.
std::string CreateTempFolder(const std::string& folder, std::string_view prefix, int* err = nullptr);

// A second name for the file at path, so that it survives its replacement:
// a hard link (a copy where the file system has none) under the hidden
// temporary name beside it that AtomicFile uses. The backup's path, or ""
// with err set (ENOENT when there is no file to keep). With liveFd, a
// descriptor is left there that keeps RemoveLeftoverTemps off the backup
// until it is closed (-1 when the file system cannot mark it).
std::string MakeBackup(const std::string& path, int* err = nullptr, int* liveFd = nullptr);

// A new empty file under the hidden temporary name beside target that
// AtomicFile uses, for a program that writes a file by its name and puts it
// in place itself. *liveFd keeps RemoveLeftoverTemps off it until closed
// (-1 when the file system cannot mark it). "" with err set on failure.
std::string CreateTempBeside(const std::string& target, int* liveFd, int* err = nullptr);

// The same file left open for a writer that puts it in place itself:
// created exclusively (O_EXCL, O_NOFOLLOW) with mode (the umask applies)
// under a name that fits NAME_MAX whatever the target's length. Its
// descriptor (read-write), which also holds the live mark where the file
// system can lock, and its path; -1 with err set on failure.
int OpenTempBeside(const std::string& target, std::string& path, unsigned mode = 0666, int* err = nullptr);

// Whether a file name is one of the hidden temporary names that AtomicFile,
// CopyFile and MakeBackup make beside a target: "." name "." 8 hex digits
// ".tmp".
bool IsLeftoverTempName(std::string_view name);

// Removes from a folder (not below it) the temporary files and backups of
// those writes that a stopped program left. A temporary file that a live
// AtomicFile is still writing is kept, and so is a file of another user.
// The names removed.
std::vector<std::string> RemoveLeftoverTemps(const std::string& folder);
// The same for the temporary files and backups beside one target only, or
// beside the targets of a folder whose names end in extension (".jpg"). For
// a leftover that was also given its target's name (a second link of the same
// file: its writer stopped between putting it in place and dropping the
// temporary name), placed is called with the target's path.
std::vector<std::string> RemoveLeftoverTempsOf(const std::string& target);
std::vector<std::string> RemoveLeftoverTempsOfKind(
    const std::string& folder, std::string_view extension,
    const std::function<void(const std::string& target)>& placed = nullptr);

}  // namespace platform::fs
