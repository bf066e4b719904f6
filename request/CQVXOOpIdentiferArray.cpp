// Identifier list: lookups, the replacing add and the archive layout.
#include "request/CQVXOOpIdentiferArray.h"

#include "platform/text/sjis.h"

using platform::text::EqualsNoCase;

// Searches, merges, compares and archives a list of identifier entries. Both find variants share
// FindField, which scans one chosen name from a start index. Add with replace chains such searches
// to pick an entry to overwrite, and Append sends each element of another list through that path.
int CQVXOOpIdentiferArray::Add(const CQVXOOpIdentifer& item, bool replace) {
    // Without replace no search is made, so the list can hold duplicates.
    if (!replace) return m_items.Add(item);
    int i1 = FindNoCase(item.GetProgramName(), 0, fieldProgram);
    if (i1 < 0) return m_items.Add(item);
    int i2 = FindNoCase(item.GetIdentName(), i1, fieldIdent);
    if (i2 < 0 || !EqualsNoCase(GetAt(i2).GetProgramName(), item.GetProgramName())) return m_items.Add(item);
    int i3 = FindNoCase(item.GetSubPrgName(), i2, fieldSubPrg);
    if (i3 < 0) return m_items.Add(item);
    const CQVXOOpIdentifer& found = GetAt(i3);
    if (EqualsNoCase(found.GetProgramName(), item.GetProgramName()) ||
        EqualsNoCase(found.GetIdentName(), item.GetIdentName())) {
        m_items.At(i3) = item;
        return i3;
    }
    return m_items.Add(item);
}

int CQVXOOpIdentiferArray::Append(const CQVXOOpIdentiferArray& other) {
    // The result is the list's size here, but otherwise what Add returned for the last element.
    if (other.GetSize() == 0) return GetSize();
    // The loop runs over a copy because other may be this list, which Add can lengthen along the
    // way.
    CQVXOOpIdentiferArray source(other);
    int last = 0;
    for (int i = 0; i < source.GetSize(); ++i) last = Add(source.GetAt(i), true);
    return last;
}

int CQVXOOpIdentiferArray::FindField(const std::string& text, int start, int field, bool noCase) const {
    if (start < 0) throw platform::InvalidArgException();
    // A start at or past the end skips the loop and gives -1; with three entries, start 3 finds
    // nothing.
    for (int i = start; i < GetSize(); ++i) {
        const CQVXOOpIdentifer& k = GetAt(i);
        std::string value;
        switch (field) {
            case fieldProgram: value = k.GetProgramName(); break;
            case fieldIdent: value = k.GetIdentName(); break;
            case fieldSubPrg: value = k.GetSubPrgName(); break;
            // An unknown selector gives the same -1 as a failed search, but only once an entry is
            // visited.
            default: return -1;
        }
        if (noCase ? EqualsNoCase(value, text) : value == text) return i;
    }
    return -1;
}

int CQVXOOpIdentiferArray::Find(const std::string& text, int start, int field) const {
    return FindField(text, start, field, false);
}

int CQVXOOpIdentiferArray::FindNoCase(const std::string& text, int start, int field) const {
    return FindField(text, start, field, true);
}

bool CQVXOOpIdentiferArray::Compare(const CQVXOOpIdentiferArray& other) const {
    if (GetSize() != other.GetSize()) return false;
    // Entries are paired by position, so the same entries in another order compare as unequal.
    for (int i = 0; i < GetSize(); ++i)
        if (!GetAt(i).Compare(other.GetAt(i))) return false;
    return true;
}

bool CQVXOOpIdentiferArray::CompareNoCase(const CQVXOOpIdentiferArray& other) const {
    if (GetSize() != other.GetSize()) return false;
    for (int i = 0; i < GetSize(); ++i)
        if (!GetAt(i).CompareNoCase(other.GetAt(i))) return false;
    return true;
}

void CQVXOOpIdentiferArray::Serialize(platform::archive::Archive& ar) {
    m_items.SerializeWithSchema(ar, 5010);
}
