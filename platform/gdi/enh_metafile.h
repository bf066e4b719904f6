// Enhanced-metafile handles: a complete EMF held in memory, as the system's
// metafile handles are, read from and copied to files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdi {

class EnhMetaFile {
public:
    explicit EnhMetaFile(std::vector<uint8_t> bits) : m_bits(std::move(bits)) {}
    const std::vector<uint8_t>& Bits() const { return m_bits; }

private:
    std::vector<uint8_t> m_bits;
};

using HENHMETAFILE = EnhMetaFile*;

// True for bytes that start with an EMF header record whose size fields
// agree with the data.
bool IsEnhMetaFileBits(const uint8_t* data, size_t size);

// A handle over a copy of the bytes; null when they are no EMF.
HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data);
// A handle over the file's EMF; null when it cannot be read or is no EMF.
HENHMETAFILE GetEnhMetaFile(const std::string& path);
// A copy of the metafile, held in memory when path is null or empty, else
// also written to that file (replaced when it exists). Null when the source
// is null or the file cannot be written; no partial file is left behind.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE src, const char* path);
// The size of the EMF; with a buffer of at least that size also its bytes.
uint32_t GetEnhMetaFileBits(HENHMETAFILE handle, uint32_t size, uint8_t* data);
// Frees the handle (never the file it was read from or written to).
bool DeleteEnhMetaFile(HENHMETAFILE handle);

}  // namespace platform::gdi
