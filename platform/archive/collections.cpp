// The framework's string and DWORD collection forms.
#include "platform/archive/collections.h"

#include <algorithm>

namespace platform::archive {

// Moves string maps, string arrays and DWORD arrays through an archive in either direction, as
// IsStoring decides. Storing writes the size, then the elements in container order. Loading fills
// the map in place, while an array is built in a local vector and moved to the caller once
// complete, so a failed read leaves the caller's array as it was.
void SerializeStringMap(Archive& ar, std::map<std::string, std::string>& map) {
    if (ar.IsStoring()) {
        ar.WriteCount(map.size());
        for (const auto& [key, value] : map) {
            ar.WriteString(key);
            ar.WriteString(value);
        }
        return;
    }
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        // The key needs its own statement: the right side of an assignment is evaluated first, so
        // two reads in one expression would take the value before the key.
        std::string key = ar.ReadString();
        map[std::move(key)] = ar.ReadString();
    }
}

void SerializeStringArray(Archive& ar, std::vector<std::string>& array) {
    if (ar.IsStoring()) {
        ar.WriteCount(array.size());
        for (const auto& s : array) ar.WriteString(s);
        return;
    }
    std::vector<std::string> loaded;
    for (uint32_t n = ar.ReadCount(); n > 0; --n) loaded.push_back(ar.ReadString());
    array = std::move(loaded);
}

void SerializeDWordArray(Archive& ar, std::vector<uint32_t>& array) {
    if (ar.IsStoring()) {
        ar.WriteCount(array.size());
        for (uint32_t v : array) ar << v;
        return;
    }
    uint32_t n = ar.ReadCount();
    std::vector<uint32_t> loaded;
    // The reservation stops at 4096 elements, 16 KB, even for a count of 0xFFFFFFFF; longer arrays
    // grow as elements arrive.
    loaded.reserve(std::min<uint32_t>(n, 4096));
    for (; n > 0; --n) loaded.push_back(ar.ReadDWord());
    array = std::move(loaded);
}

}  // namespace platform::archive
