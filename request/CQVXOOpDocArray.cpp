// Document number list: lookup, set-like comparison and archive layout.
#include "request/CQVXOOpDocArray.h"

#include "platform/archive/collections.h"

// Searches the list linearly, builds equality on that search, and archives the numbers with a
// trailing marker.
int CQVXOOpDocArray::Find(uint32_t number) const {
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] == number) return static_cast<int>(i);
    return -1;
}

bool CQVXOOpDocArray::operator==(const CQVXOOpDocArray& other) const {
    if (size() != other.size()) return false;
    for (uint32_t n : other)
        if (Find(n) < 0) return false;
    return true;
}

void CQVXOOpDocArray::Serialize(platform::archive::Archive& ar) {
    // The array comes first in both directions. The trailing DWORD must be consumed on reading, or
    // whatever follows in the archive would be read from the wrong place.
    platform::archive::SerializeDWordArray(ar, *this);
    if (ar.IsStoring())
        ar << uint32_t{1};
    else
        ar.ReadDWord();
}
