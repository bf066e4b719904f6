// One database entry of a program definition: kept with the program, shown
// by no document.
#pragma once

#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXModuleDefDatabase : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXModuleDefDatabase, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXModuleDefDatabase();
    CQVXModuleDefDatabase(const CQVXModuleDefDatabase& other);
    CQVXModuleDefDatabase& operator=(const CQVXModuleDefDatabase& other);
    ~CQVXModuleDefDatabase() override;

    // All four texts exactly.
    bool operator==(const CQVXModuleDefDatabase& other) const;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetSchemaName() const { return m_strSchemaName; }
    void SetSchemaName(const std::string& s) { m_strSchemaName = s; }
    std::string GetTableName() const { return m_strTableName; }
    void SetTableName(const std::string& s) { m_strTableName = s; }
    std::string GetCursorName() const { return m_strCursorName; }
    void SetCursorName(const std::string& s) { m_strCursorName = s; }
    std::string GetDBInfo() const { return m_strDBInfo; }
    void SetDBInfo(const std::string& s) { m_strDBInfo = s; }

private:
    void CopyItem(const CQVXModuleDefDatabase& other);

    std::string m_strSchemaName;
    std::string m_strTableName;
    std::string m_strCursorName;
    std::string m_strDBInfo;
};
