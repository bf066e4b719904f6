// One item of a cross-reference table (a data item, copy library, file,
// subprogram, subschema or class) with its users.
#pragma once

#include <string>

#include "comment/flexcomment/QVXInlineVersion.h"
#include "platform/archive/archive.h"
#include "writers/CQVXCsvResultStringData.h"
#include "writers/QVXRowArrayObject.h"

// Holds one row of a cross-reference table as three texts and a list of result rows, where the
// kind of table decides what the texts mean. Several getters and setters share each text, so a
// name set through SetCopyName reads back through GetDataItemName. The CSV writer depends on this:
// it reads its item kinds through GetDataItemName, GetUseKind and GetRecordName alone. Callers
// fill the texts, add the results and hand the rows to the writer in a CQVXCsvItemStringDataArray.
// InitData empties a row so that it can be filled again.
class CQVXCsvItemStringData : public platform::archive::Object, public QVXInlineVersion<1> {
    QVX_DECLARE_SERIAL(CQVXCsvItemStringData, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXCsvItemStringData() = default;
    CQVXCsvItemStringData(const CQVXCsvItemStringData&) = default;
    CQVXCsvItemStringData& operator=(const CQVXCsvItemStringData&) = default;

    void InitData();

    // Field 1, named by cross-reference kind.
    std::string GetDataItemName() const { return m_strItemName; }
    std::string GetCopyName() const { return m_strItemName; }
    std::string GetFileName() const { return m_strItemName; }
    std::string GetSubProgName() const { return m_strItemName; }
    std::string GetSubSchemaName() const { return m_strItemName; }
    std::string GetClassNameA() const { return m_strItemName; }
    void SetDataItemName(const std::string& s) { m_strItemName = s; }
    void SetCopyName(const std::string& s) { m_strItemName = s; }
    void SetFileName(const std::string& s) { m_strItemName = s; }
    void SetSubProgName(const std::string& s) { m_strItemName = s; }
    void SetSubSchemaName(const std::string& s) { m_strItemName = s; }
    void SetClassName(const std::string& s) { m_strItemName = s; }
    // Field 2 (the definition file name for subprogram and class items).
    std::string GetUseKind() const { return m_strItemKind; }
    std::string GetCopyKind() const { return m_strItemKind; }
    std::string GetFileKind() const { return m_strItemKind; }
    std::string GetSourceName() const { return m_strItemKind; }
    void SetUseKind(const std::string& s) { m_strItemKind = s; }
    void SetCopyKind(const std::string& s) { m_strItemKind = s; }
    void SetFileKind(const std::string& s) { m_strItemKind = s; }
    void SetSourceName(const std::string& s) { m_strItemKind = s; }
    // Field 3.
    std::string GetRecordName() const { return m_strItemDetail; }
    std::string GetFileOrganization() const { return m_strItemDetail; }
    std::string GetProgramKind() const { return m_strItemDetail; }
    void SetRecordName(const std::string& s) { m_strItemDetail = s; }
    void SetFileOrganization(const std::string& s) { m_strItemDetail = s; }
    void SetProgramKind(const std::string& s) { m_strItemDetail = s; }

    // Adds to the rows already held; SetResultItem is the call that replaces them.
    void AddResultItem(const CQVXCsvResultStringData& row) { m_Results.Add(row); }
    void AddResultItem(const CQVXCsvResultStringDataArray& rows) { m_Results.Append(rows); }
    // The former rows are dropped first, so the count is 1 afterwards, whatever it was before.
    void SetResultItem(const CQVXCsvResultStringData& row) {
        m_Results.RemoveAll();
        m_Results.Add(row);
    }
    void SetResultItem(const CQVXCsvResultStringDataArray& rows) { m_Results = rows; }
    // A copy of result row i; invalid-argument exception outside the rows.
    CQVXCsvResultStringData GetResultItem(int i) const { return m_Results.GetAt(i); }
    // Refers to the item's own list, so it shows later changes and must not outlive the item.
    const CQVXCsvResultStringDataArray& GetResultItems() const { return m_Results; }
    int GetResultItemCount() const { return m_Results.GetSize(); }
    void RemoveResultItems() { m_Results.RemoveAll(); }

    // Texts without regard to case, result rows row by row.
    bool operator==(const CQVXCsvItemStringData& other) const;

    // Version, name, kind, detail, then the result rows, in the same order both ways.
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_strItemName;
    // Use kind, copy kind, file kind or source name, depending on the table.
    std::string m_strItemKind;
    // Record name, file organization or program kind.
    std::string m_strItemDetail;
    CQVXCsvResultStringDataArray m_Results;
};

// The row list for kinds 1 to 11 of WriteCrossTable; kinds 12 and 13 take
// CQVXCsvToCopyStringDataArray.
class CQVXCsvItemStringDataArray : public QVXRowArrayObject<CQVXCsvItemStringData> {
    QVX_DECLARE_SERIAL(CQVXCsvItemStringDataArray, platform::archive::Object, 1)
};
