// String array: lookups and the framework's string array archive form.
#include "foundation/common/CQVXStringArray.h"

#include "platform/text/sjis.h"

int CQVXStringArray::Find(const std::string& s) const {
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] == s) return static_cast<int>(i);
    return -1;
}

int CQVXStringArray::FindNoCase(const std::string& s) const {
    for (size_t i = 0; i < size(); ++i)
        if (platform::text::EqualsNoCase((*this)[i], s)) return static_cast<int>(i);
    return -1;
}

// {"A", "B"} matches {"B", "A"}. The count is tested first because the loop looks only at the
// elements of other: without it, {"A", "B"} would also match {"A"}.
bool CQVXStringArray::Compare(const CQVXStringArray& other) const {
    if (size() != other.size()) return false;
    for (const std::string& s : other)
        if (Find(s) < 0) return false;
    return true;
}

bool CQVXStringArray::CompareNoCase(const CQVXStringArray& other) const {
    if (size() != other.size()) return false;
    for (const std::string& s : other)
        if (FindNoCase(s) < 0) return false;
    return true;
}

void CQVXStringArray::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(size());
        for (const std::string& s : *this) ar.WriteString(s);
    } else {
        uint32_t n = ar.ReadCount();
        // Loading replaces the old content. The count is read first, so if that read throws, the
        // array is unchanged; a later failure leaves the strings read so far.
        clear();
        for (uint32_t i = 0; i < n; ++i) push_back(ar.ReadString());
    }
}
