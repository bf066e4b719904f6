// Copy and comparison of the document header record.
#include "writers/CQVXHeaderInfo.h"

#include "platform/text/sjis.h"

// Copies and compares the header record field by field, leaving the document number out of both.
// The copy constructor and the assignment share CopyFields, so a new field has to be added there
// and in operator==, or copies would silently lose it. Two headers with different document numbers
// can therefore be equal.
void CQVXHeaderInfo::CopyFields(const CQVXHeaderInfo& o) {
    m_strDocumentName = o.m_strDocumentName;
    m_strToolName = o.m_strToolName;
    m_strVersionLevel = o.m_strVersionLevel;
    m_strDBFileName = o.m_strDBFileName;
    m_byDBLinkKind = o.m_byDBLinkKind;
    m_strSystemName = o.m_strSystemName;
    m_strSystemID = o.m_strSystemID;
    m_strSubSystemName = o.m_strSubSystemName;
    m_strSubSystemID = o.m_strSubSystemID;
    // Whole lists are assigned, so the target drops the conditions it had.
    m_ConditionCrs1 = o.m_ConditionCrs1;
    m_ConditionCrs2 = o.m_ConditionCrs2;
}

bool CQVXHeaderInfo::operator==(const CQVXHeaderInfo& o) const {
    using platform::text::EqualsNoCase;
    return EqualsNoCase(m_strDocumentName, o.m_strDocumentName) &&
           EqualsNoCase(m_strToolName, o.m_strToolName) &&
           EqualsNoCase(m_strVersionLevel, o.m_strVersionLevel) &&
           EqualsNoCase(m_strDBFileName, o.m_strDBFileName) && m_byDBLinkKind == o.m_byDBLinkKind &&
           EqualsNoCase(m_strSystemName, o.m_strSystemName) && EqualsNoCase(m_strSystemID, o.m_strSystemID) &&
           EqualsNoCase(m_strSubSystemName, o.m_strSubSystemName) &&
           EqualsNoCase(m_strSubSystemID, o.m_strSubSystemID) &&
           m_ConditionCrs1.CompareNoCase(o.m_ConditionCrs1) &&
           m_ConditionCrs2.CompareNoCase(o.m_ConditionCrs2);
}
