// Requests for the tests: a request with every option class filled, and
// archive helpers.
#pragma once

#include <string>

#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "request/CQVXOOpOption.h"

namespace reqtest {

// A request in which every part and every per-document kind holds values
// other than the defaults.
CQVXOOpOption FullRequest();

// The archive bytes of an object.
template <class T>
std::string Store(T& object) {
    platform::archive::MemoryStream mem;
    platform::archive::Archive ar(mem, platform::archive::Archive::store);
    object.Serialize(ar);
    ar.Close();
    return mem.Bytes();
}

// Reads bytes into an object; the archive exceptions pass on.
template <class T>
void Load(T& object, const std::string& bytes) {
    platform::archive::MemoryStream mem(bytes);
    platform::archive::Archive ar(mem, platform::archive::Archive::load);
    object.Serialize(ar);
}

inline std::string Dword(uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

}  // namespace reqtest
