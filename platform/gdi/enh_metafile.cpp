// Enhanced-metafile handles over EMF bytes in memory.
#include "platform/gdi/enh_metafile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/gdi/emf_records.h"

namespace platform::gdi {

namespace {

// Holds a whole EMF as a byte vector behind a handle, and takes bytes from memory or from a file
// only after the header check. Copies duplicate the vector, so each handle owns its bytes and
// needs its own DeleteEnhMetaFile. The fields are read with memcpy, which works at unaligned
// offsets and uses the host's byte order; the caller must ensure that four bytes exist at the
// offset.
uint32_t U32At(const uint8_t* data, size_t off) {
    uint32_t v;
    std::memcpy(&v, data + off, 4);
    return v;
}

}  // namespace

bool IsEnhMetaFileBits(const uint8_t* data, size_t size) {
    // The header record: type, size, bounds, frame, signature, version, bytes.
    if (data == nullptr || size < 88) return false;
    if (U32At(data, 0) != emf::EMR_HEADER || U32At(data, 40) != emf::kSignature) return false;
    uint32_t headerSize = U32At(data, 4);
    // The stored total must equal the size exactly, so both truncated data and data with trailing
    // bytes are refused.
    return headerSize >= 88 && headerSize <= size && U32At(data, 48) == size;
}

HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data) {
    if (!IsEnhMetaFileBits(data, size)) return nullptr;
    return new (std::nothrow) EnhMetaFile(std::vector<uint8_t>(data, data + size));
}

HENHMETAFILE GetEnhMetaFile(const std::string& path) {
    std::FILE* f = std::fopen(platform::fs::NativePath(path).c_str(), "rb");
    if (f == nullptr) return nullptr;
    std::vector<uint8_t> bits;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bits.insert(bits.end(), buffer, buffer + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before the stream is closed.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok || !IsEnhMetaFileBits(bits.data(), bits.size())) return nullptr;
    return new (std::nothrow) EnhMetaFile(std::move(bits));
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE src, const char* path) {
    if (src == nullptr) return nullptr;
    const std::vector<uint8_t>& bits = src->Bits();
    if (path != nullptr && *path != '\0') {
        std::FILE* f = platform::fs::OpenOutputStream(path);
        if (f == nullptr) return nullptr;
        bool ok = std::fwrite(bits.data(), 1, bits.size(), f) == bits.size();
        // Closing flushes buffered bytes, so a full disk may show up only here. fclose stands
        // first in the expression so that it also runs after a short write.
        ok = (std::fclose(f) == 0) && ok;
        if (!ok) {
            std::remove(platform::fs::NativePath(path).c_str());
            return nullptr;
        }
    }
    return new (std::nothrow) EnhMetaFile(bits);
}

// A null buffer asks for the size alone, whatever size is passed. A buffer that is too small gets
// nothing written and the result is 0.
uint32_t GetEnhMetaFileBits(HENHMETAFILE handle, uint32_t size, uint8_t* data) {
    if (handle == nullptr) return 0;
    const std::vector<uint8_t>& bits = handle->Bits();
    if (data == nullptr) return static_cast<uint32_t>(bits.size());
    if (size < bits.size()) return 0;
    std::memcpy(data, bits.data(), bits.size());
    return static_cast<uint32_t>(bits.size());
}

bool DeleteEnhMetaFile(HENHMETAFILE handle) {
    if (handle == nullptr) return false;
    delete handle;
    return true;
}

}  // namespace platform::gdi
