// One database entry of a program definition and its archive form.
#include "docdata/progspec/CQVXModuleDefDatabase.h"

CQVXModuleDefDatabase::CQVXModuleDefDatabase() = default;

CQVXModuleDefDatabase::CQVXModuleDefDatabase(const CQVXModuleDefDatabase& other)
    : platform::archive::Object() {
    CopyItem(other);
}

CQVXModuleDefDatabase& CQVXModuleDefDatabase::operator=(const CQVXModuleDefDatabase& other) {
    if (this != &other) CopyItem(other);
    return *this;
}

CQVXModuleDefDatabase::~CQVXModuleDefDatabase() = default;

void CQVXModuleDefDatabase::CopyItem(const CQVXModuleDefDatabase& other) {
    m_strSchemaName = other.m_strSchemaName;
    m_strTableName = other.m_strTableName;
    m_strCursorName = other.m_strCursorName;
    m_strDBInfo = other.m_strDBInfo;
}

bool CQVXModuleDefDatabase::operator==(const CQVXModuleDefDatabase& other) const {
    return m_strSchemaName == other.m_strSchemaName && m_strTableName == other.m_strTableName &&
           m_strCursorName == other.m_strCursorName && m_strDBInfo == other.m_strDBInfo;
}

void CQVXModuleDefDatabase::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strSchemaName, m_strTableName, m_strCursorName, m_strDBInfo);
}
