// Keyword list: lookups, the replacing add and the archive layout.
#include "request/CQVXOOpKeywordArray.h"

#include "platform/text/sjis.h"

// Maintains a keyword list in which the identifier can serve as a key. With replace, Add looks the
// identifier up ignoring case and overwrites the first hit; Append applies this to each element of
// another list. The two finds differ only in the case flag they give FindField, and the
// comparisons go position by position.
int CQVXOOpKeywordArray::Add(const CQVXOOpKeyword& keyword, bool replace) {
    // The -1 stands for no match, so without replace equal identifiers can pile up.
    int i = replace ? FindNoCase(keyword.GetKeywordID(), 0, fieldID) : -1;
    if (i >= 0) {
        // Overwrites the whole keyword, identifier spelling and both bytes included. With
        // identifiers A, b, B, adding B replaces index 1 and leaves index 2 alone.
        m_items.At(i) = keyword;
        return i;
    }
    return m_items.Add(keyword);
}

int CQVXOOpKeywordArray::Append(const CQVXOOpKeywordArray& other) {
    if (other.GetSize() == 0) return GetSize();
    // A copy first: other may be this list.
    CQVXOOpKeywordArray source(other);
    // Ends as the last element's index, not a count: appending X and a to a list holding only A
    // adds X, replaces A and returns 0.
    int last = 0;
    for (int i = 0; i < source.GetSize(); ++i) last = Add(source.GetAt(i), true);
    return last;
}

int CQVXOOpKeywordArray::FindField(const std::string& text, int start, int field, bool noCase) const {
    if (start < 0) throw platform::InvalidArgException();
    for (int i = start; i < GetSize(); ++i) {
        const CQVXOOpKeyword& k = GetAt(i);
        std::string value;
        switch (field) {
            case fieldID: value = k.GetKeywordID(); break;
            case fieldName: value = k.GetKeywordName(); break;
            case fieldAlias: value = k.GetKeywordAlias(); break;
            case fieldValue: value = k.GetKeywordValue(); break;
            default: return -1;
        }
        // The whole field must equal text; a partial match does not count.
        if (noCase ? platform::text::EqualsNoCase(value, text) : value == text) return i;
    }
    return -1;
}

int CQVXOOpKeywordArray::Find(const std::string& text, int start, int field) const {
    return FindField(text, start, field, false);
}

int CQVXOOpKeywordArray::FindNoCase(const std::string& text, int start, int field) const {
    return FindField(text, start, field, true);
}

bool CQVXOOpKeywordArray::Compare(const CQVXOOpKeywordArray& other) const {
    if (GetSize() != other.GetSize()) return false;
    for (int i = 0; i < GetSize(); ++i)
        if (!GetAt(i).Compare(other.GetAt(i))) return false;
    return true;
}

bool CQVXOOpKeywordArray::CompareNoCase(const CQVXOOpKeywordArray& other) const {
    if (GetSize() != other.GetSize()) return false;
    for (int i = 0; i < GetSize(); ++i)
        if (!GetAt(i).CompareNoCase(other.GetAt(i))) return false;
    return true;
}

void CQVXOOpKeywordArray::Serialize(platform::archive::Archive& ar) {
    // This 1 is the list's own number, separate from the schema 2 each keyword writes for itself.
    m_items.SerializeWithSchema(ar, 1);
}
