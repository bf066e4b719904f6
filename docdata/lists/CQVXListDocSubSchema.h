// The subschema list (920020): one row per database subschema with its records.
#pragma once

#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

// Collects database subschemas, each with its definition file and record names, for archiving and
// output. AddData must come first for each subschema, since the setters and AddRecordName write
// into the row added last and do nothing while the list is empty. Callers can ask IsFind
// beforehand, as AddData itself makes no duplicate test.
struct tagListSubSchemaData {
    std::string BaseName;
    std::string FileName;
    std::vector<std::string> RecordNames;
};

class CQVXListDocSubSchema : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocSubSchema, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXListDocSubSchema();
    ~CQVXListDocSubSchema() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // A row of that definition file.
    virtual int IsFind(const std::string& file) const {
        // The key is the file, not the subschema name, and an empty file name is never found.
        return m_Rows.Contains(&tagListSubSchemaData::FileName, file);
    }
    virtual int AddData() { return m_Rows.Add(); }
    virtual void SetBaseName(const std::string& s) { m_Rows.Set(&tagListSubSchemaData::BaseName, s); }
    virtual void SetFileName(const std::string& s) { m_Rows.Set(&tagListSubSchemaData::FileName, s); }
    // Names are appended in call order and repeated ones are kept.
    virtual void AddRecordName(const std::string& name) {
        m_Rows.Append(&tagListSubSchemaData::RecordNames, name);
    }
    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }

    const std::vector<tagListSubSchemaData>& GetRows() const { return m_Rows.Rows(); }

private:
    QVXListRows<tagListSubSchemaData> m_Rows;
};
