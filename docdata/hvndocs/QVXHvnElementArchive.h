// The archive routine that the parameter and the common script share.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/base/QVXDocArchive.h"

namespace qvhvndoc {

// A string and two 4-byte numbers.
inline void SerializeNameAndTwo(platform::archive::Archive& ar, std::string& name, int32_t& a, int32_t& b) {
    QVXSerializeFields(ar, name, a, b);
}

}  // namespace qvhvndoc
