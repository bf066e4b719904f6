// CRC-32 of the zlib polynomial, the check of each section of a .sai.
#pragma once

#include <cstddef>
#include <cstdint>

namespace outside::kcobolc {

// The CRC register after n more bytes; Crc32 starts it with all ones and
// inverts it at the end.
uint32_t Crc32Update(uint32_t reg, const char* p, size_t n);
uint32_t Crc32(const char* p, size_t n);

// The same eight bytes a step from tables, on any processor (for tests).
uint32_t Crc32UpdateByTables(uint32_t reg, const char* p, size_t n);

}  // namespace outside::kcobolc
