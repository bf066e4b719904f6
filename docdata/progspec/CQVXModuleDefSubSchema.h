// One subschema that a program uses, with the record names it reaches.
#pragma once

#include <string>
#include <vector>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXModuleDefSubSchema : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXModuleDefSubSchema, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXModuleDefSubSchema();
    CQVXModuleDefSubSchema(const CQVXModuleDefSubSchema& other);
    CQVXModuleDefSubSchema& operator=(const CQVXModuleDefSubSchema& other);
    ~CQVXModuleDefSubSchema() override;

    // Name and record names without regard to case, the other texts exactly.
    bool operator==(const CQVXModuleDefSubSchema& other) const;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetSubSchemaName() const { return m_strSubSchemaName; }
    void SetSubSchemaName(const std::string& s) { m_strSubSchemaName = s; }
    std::string GetSubSchemaInfo() const { return m_strSubSchemaInfo; }
    void SetSubSchemaInfo(const std::string& s) { m_strSubSchemaInfo = s; }
    std::string GetCommentSubSchemaName() const { return m_strCommentSubSchemaName; }
    void SetCommentSubSchemaName(const std::string& s) { m_strCommentSubSchemaName = s; }
    // Appends a record name, duplicates included.
    void SetRecordName(const std::string& name) { m_RecordNames.push_back(name); }
    const std::vector<std::string>& GetRecordNames() const { return m_RecordNames; }

private:
    void CopyItem(const CQVXModuleDefSubSchema& other);

    std::string m_strSubSchemaName;
    std::vector<std::string> m_RecordNames;
    std::string m_strSubSchemaInfo;
    std::string m_strCommentSubSchemaName;
};
