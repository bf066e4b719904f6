// One subschema of a program definition and its archive form.
#include "docdata/progspec/CQVXModuleDefSubSchema.h"

#include "platform/archive/collections.h"
#include "platform/text/sjis.h"

CQVXModuleDefSubSchema::CQVXModuleDefSubSchema() = default;

CQVXModuleDefSubSchema::CQVXModuleDefSubSchema(const CQVXModuleDefSubSchema& other)
    : platform::archive::Object() {
    CopyItem(other);
}

CQVXModuleDefSubSchema& CQVXModuleDefSubSchema::operator=(const CQVXModuleDefSubSchema& other) {
    if (this != &other) CopyItem(other);
    return *this;
}

CQVXModuleDefSubSchema::~CQVXModuleDefSubSchema() = default;

void CQVXModuleDefSubSchema::CopyItem(const CQVXModuleDefSubSchema& other) {
    m_strSubSchemaName = other.m_strSubSchemaName;
    m_RecordNames = other.m_RecordNames;
    m_strSubSchemaInfo = other.m_strSubSchemaInfo;
    m_strCommentSubSchemaName = other.m_strCommentSubSchemaName;
}

bool CQVXModuleDefSubSchema::operator==(const CQVXModuleDefSubSchema& other) const {
    using platform::text::EqualsNoCase;
    if (!EqualsNoCase(m_strSubSchemaName, other.m_strSubSchemaName) ||
        m_strSubSchemaInfo != other.m_strSubSchemaInfo ||
        m_strCommentSubSchemaName != other.m_strCommentSubSchemaName ||
        m_RecordNames.size() != other.m_RecordNames.size())
        return false;
    for (size_t i = 0; i < m_RecordNames.size(); ++i)
        if (!EqualsNoCase(m_RecordNames[i], other.m_RecordNames[i])) return false;
    return true;
}

void CQVXModuleDefSubSchema::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strSubSchemaName, m_strSubSchemaInfo, m_strCommentSubSchemaName);
    platform::archive::SerializeStringArray(ar, m_RecordNames);
}
