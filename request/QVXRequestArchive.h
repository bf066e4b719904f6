// Inline schema numbers of the request classes: every class writes its own
// 4-byte number and checks it when reading.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/archive/archive.h"
#include "platform/except/exceptions.h"

[[noreturn]] inline void QVXThrowBadSchema(platform::archive::Archive& ar) {
    throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
}

// Reads the number and raises bad schema, after its 4 bytes, when it is not
// one of the accepted ones.
inline uint32_t QVXReadSchema(platform::archive::Archive& ar, std::initializer_list<uint32_t> accepted) {
    uint32_t n = ar.ReadDWord();
    for (uint32_t a : accepted)
        if (a == n) return n;
    QVXThrowBadSchema(ar);
}

// Bytes and flags as the request stores them.
inline uint8_t QVXReadByte(platform::archive::Archive& ar) {
    return ar.ReadByte();
}
inline int32_t QVXReadInt(platform::archive::Archive& ar) {
    return ar.ReadLong();
}

// The invalid-argument exception of the list operations.
inline void QVXCheckIndex(int i, int size) {
    if (i < 0 || i >= size) throw platform::InvalidArgException();
}
