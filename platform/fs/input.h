// Outside files a reader loads (sources, .sai, .cai, grammars, archives):
// only a regular file of a size its format allows is read, so a FIFO cannot
// block a reader and a device such as /dev/zero cannot fill memory. Named
// files a tool or a run writes: only a regular file is replaced, never what
// a symbolic link points to, a folder, a FIFO or a device.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace platform::fs {

// Readers without a bound of their own.
inline constexpr uint64_t kDefaultInputLimit = uint64_t{1} << 30;

// True when path names a regular file (links followed) of at most maxBytes;
// else false with the reason in words in *why ("not a regular file", ...).
// Never opens the file, so it does not block on a FIFO.
bool CheckInputFile(const std::string& path, uint64_t maxBytes = kDefaultInputLimit,
                    std::string* why = nullptr);

// Reads the whole of such a file into bytes; the checks are made on the open
// file, and a file that grows past maxBytes while read is refused as well.
bool ReadInputFile(const std::string& path, std::string& bytes, uint64_t maxBytes = kDefaultInputLimit,
                   std::string* why = nullptr);

// The same into memory of the caller's: room(n) gives n bytes that begin
// with those read so far (nullptr when it cannot, the read then fails);
// size gets the file's length.
bool ReadInputFile(const std::string& path, const std::function<char*(size_t)>& room, size_t& size,
                   uint64_t maxBytes = kDefaultInputLimit, std::string* why = nullptr);

// True when path may be written as an output: it does not exist, or it is
// a regular file itself (a symbolic link is not followed, and refused). Else
// false with the reason in words in *why ("is a symbolic link", ...). Never
// opens the file.
bool CheckOutputFile(const std::string& path, std::string* why = nullptr);

// The same check for callers that report errno values: 0 when the path may
// be written, ELOOP for a symbolic link, EISDIR for a folder, EINVAL for any
// other kind of file, or the errno of the failed look-up.
int OutputFileError(const std::string& path);

// The words for an errno of OutputFileError.
std::string OutputFileReason(int err);

// Opens path for writing from its start ("wb") only when CheckOutputFile
// allows it, checked again on the open file (a link is not followed, a FIFO
// does not block); the file is cut only then. nullptr with errno set as
// OutputFileError reports, or as the open failed.
std::FILE* OpenOutputStream(const std::string& path);

// Whether a and b name the same existing file (device and inode, links
// followed): an output that is one of the run's inputs is refused.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace platform::fs
