// System structure node list: lookup and archive layout.
#include "request/CQVXOOpOutSystemStructArray.h"

#include "platform/text/sjis.h"

// Appends in order and returns where the first new node lands. The other list is copied first, so
// a list appended to itself doubles once instead of growing under its own loop: two nodes become
// four, and the result is 2.
int CQVXOOpOutSystemStructArray::Append(const CQVXOOpOutSystemStructArray& other) {
    int before = GetSize();
    CQVXOOpOutSystemStructArray source(other);
    for (int i = 0; i < source.GetSize(); ++i) Add(source.GetAt(i));
    return before;
}

int CQVXOOpOutSystemStructArray::Find(const std::string& name) const {
    for (int i = 0; i < GetSize(); ++i)
        if (platform::text::EqualsNoCase(GetAt(i).GetName(), name)) return i;
    return -1;
}

// Order counts: the same nodes in another sequence compare unequal.
bool CQVXOOpOutSystemStructArray::operator==(const CQVXOOpOutSystemStructArray& other) const {
    if (GetSize() != other.GetSize()) return false;
    for (int i = 0; i < GetSize(); ++i)
        if (!(GetAt(i) == other.GetAt(i))) return false;
    return true;
}

void CQVXOOpOutSystemStructArray::Serialize(platform::archive::Archive& ar) {
    m_items.SerializeWithSchema(ar, 1);
}
