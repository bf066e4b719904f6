// The cross-reference row classes: reset, comparison and archive forms.
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvResultStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"

using platform::text::EqualsNoCase;

namespace {

// Takes the version number from the head of the record and throws badSchema unless it equals the
// version of the class. It must run before the texts are read, because the number stands in front
// of them; on a mismatch the row still has its former texts.
template <class Row>
void ReadVersion(Row& row, platform::archive::Archive& ar) {
    if (row.QVXReadVersion(ar) != row.QVXGetVersion())
        throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
}

}  // namespace

// Has to cover each member: a list left out here would carry its places over to the next user.
void CQVXCsvResultStringData::InitData() {
    m_strUserName.clear();
    m_strMethodName.clear();
    m_strPropertyName.clear();
    m_strMethodKind.clear();
    m_DefineLines.clear();
    m_UseLines.clear();
}

bool CQVXCsvResultStringData::operator==(const CQVXCsvResultStringData& o) const {
    return EqualsNoCase(m_strUserName, o.m_strUserName) && EqualsNoCase(m_strMethodName, o.m_strMethodName) &&
           EqualsNoCase(m_strPropertyName, o.m_strPropertyName) &&
           EqualsNoCase(m_strMethodKind, o.m_strMethodKind) && m_DefineLines == o.m_DefineLines &&
           m_UseLines == o.m_UseLines;
}

void CQVXCsvResultStringData::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strUserName << m_strMethodName << m_strPropertyName << m_strMethodKind;
    } else {
        ReadVersion(*this, ar);
        ar >> m_strUserName >> m_strMethodName >> m_strPropertyName >> m_strMethodKind;
    }
    // The lists work in both directions themselves, so these calls serve storing and loading
    // alike, definition places first.
    m_DefineLines.Serialize(ar);
    m_UseLines.Serialize(ar);
}

void CQVXCsvItemStringData::InitData() {
    m_strItemName.clear();
    m_strItemKind.clear();
    m_strItemDetail.clear();
    m_Results.RemoveAll();
}

// One differing result row makes two items unequal even when their three texts match.
bool CQVXCsvItemStringData::operator==(const CQVXCsvItemStringData& o) const {
    return EqualsNoCase(m_strItemName, o.m_strItemName) && EqualsNoCase(m_strItemKind, o.m_strItemKind) &&
           EqualsNoCase(m_strItemDetail, o.m_strItemDetail) && m_Results == o.m_Results;
}

void CQVXCsvItemStringData::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strItemName << m_strItemKind << m_strItemDetail;
    } else {
        ReadVersion(*this, ar);
        ar >> m_strItemName >> m_strItemKind >> m_strItemDetail;
    }
    // Comes after the texts in both directions; moving it into one branch would break the other.
    m_Results.Serialize(ar);
}

void CQVXCsvToCopyStringData::InitData() {
    m_strKind.clear();
    m_strUserName.clear();
    m_strFileName.clear();
    m_Copies.clear();
}

// Replaces but never extends: with 2 copies, i may be 0 or 1, and i = 2 throws. AddCopyname
// appends.
void CQVXCsvToCopyStringData::SetCopyname(int i, const std::string& s) {
    if (i < 0 || i >= m_Copies.GetSize()) throw platform::InvalidArgException();
    m_Copies[i] = s;
}

std::string CQVXCsvToCopyStringData::GetCopy(int i) const {
    if (i < 0 || i >= m_Copies.GetSize()) throw platform::InvalidArgException();
    return m_Copies[i];
}

// CompareNoCase serves as a truth value here: true means that the lists match.
bool CQVXCsvToCopyStringData::operator==(const CQVXCsvToCopyStringData& o) const {
    return EqualsNoCase(m_strKind, o.m_strKind) && EqualsNoCase(m_strUserName, o.m_strUserName) &&
           EqualsNoCase(m_strFileName, o.m_strFileName) && m_Copies.CompareNoCase(o.m_Copies);
}

void CQVXCsvToCopyStringData::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        // The kind goes last, unlike its place among the members. The texts are told apart by
        // position, so the reading branch has to keep this order.
        ar << m_strUserName << m_strFileName << m_strKind;
    } else {
        ReadVersion(*this, ar);
        ar >> m_strUserName >> m_strFileName >> m_strKind;
    }
    m_Copies.Serialize(ar);
}
