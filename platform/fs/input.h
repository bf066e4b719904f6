// Outside files a reader loads (sources, .sai, .cai, grammars, archives):
// only a regular file of a size its format allows is read, so a FIFO cannot
// block a reader and a device such as /dev/zero cannot fill memory.
#pragma once

#include <cstdint>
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

}  // namespace platform::fs
