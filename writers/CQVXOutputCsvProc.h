// The CSV writer of the cross-reference documents: a header block, a title
// line and the rows of one cross table in one of three forms, split into
// numbered part files when a line limit is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "writers/CQVXOutputProc.h"

class CQVXCsvItemStringData;
class CQVXCsvResultStringData;
class CQVXCsvToCopyStringData;

class CQVXOutputCsvProc : public CQVXOutputProc {
    QVX_DECLARE_DYNCREATE(CQVXOutputCsvProc, CQVXOutputProc)

public:
    // Table forms.
    enum { formNormal = 1, formOneToOne = 2, formOneToMany = 3 };
    // Line-number option that leaves the places out.
    enum { lineNumberNone = 3 };

    CQVXOutputCsvProc();
    ~CQVXOutputCsvProc() override;

    using CQVXOutputProc::SetOption;
    // Lines per file -1: no limit, below 1: 1; columns per line -1: no limit.
    void SetOption(uint8_t tableForm, uint8_t lineNumberOption, int linesPerFile, int columnsPerLine);

    // A new document: its header lines, line count and parts start afresh.
    int Create(const std::string& path, const std::string& templatePath) override;
    int EditHeader(const CQVXHeaderInfo& header) override;
    int WriteCrossTable(int kind, const CQVXCsvItemStringDataArray& rows) override;
    int WriteCrossTable(int kind, const CQVXCsvToCopyStringDataArray& rows) override;

protected:
    int WriteLineTitle(int kind);
    int WriteHeaderText();
    // Closes the current file and goes on in the document's next part file.
    int SaveAndCreate(int kind);

    // Fields quoted and joined by commas; empty for a kind of another row class.
    std::string GetItemString(int kind, const CQVXCsvItemStringData& row) const;
    std::string GetItemString(int kind, const CQVXCsvToCopyStringData& row) const;
    std::string GetResultFixedString(int kind, const CQVXCsvResultStringData& result) const;
    // The same fields unquoted, one value each.
    CQVXStringArray GetResultFixedStrings(int kind, const CQVXCsvResultStringData& result) const;
    // Columns of the item fields, No included.
    int GetItemCount(int kind) const;
    // Columns of a first line in the normal form, by the line-number option.
    int GetFixedCount(int kind) const;
    // The commas that put a continuation line's places under the first line's.
    void GetDefaultString(int kind, std::string& buffer) const;
    // Title of condition list 1 or 2 of a document.
    std::string GetItem(int which, uint32_t documentNo) const;

    int WriteCrossTableNormal(int kind, const CQVXCsvItemStringDataArray& rows);
    int WriteCrossTableOneToOne(int kind, const CQVXCsvItemStringDataArray& rows);
    int WriteCrossTableOneToMany(int kind, const CQVXCsvItemStringDataArray& rows);
    int WriteCrossTableNormal(int kind, const CQVXCsvToCopyStringDataArray& rows);
    int WriteCrossTableOneToOne(int kind, const CQVXCsvToCopyStringDataArray& rows);
    int WriteCrossTableOneToMany(int kind, const CQVXCsvToCopyStringDataArray& rows);

    int32_t m_nLinesPerFile = 2147483647;
    int32_t m_nColumnsPerLine = 2147483647;
    int32_t m_nLineCount = 0;
    int32_t m_nPartNumber = 0;
    CQVXStringArray m_HeaderLines;
    std::string m_strFirstPath;
    uint8_t m_byTableForm = formNormal;
    uint8_t m_byLineNumberOption = 2;

private:
    // Title line, then the rows in the table form; error code 5 for a
    // failure without a code of its own.
    template <class Rows>
    int WriteTableOf(int kind, const Rows& rows);
    bool WritesPlaces() const { return m_byLineNumberOption != lineNumberNone; }
    // One data line of the normal form, in the next part when the file is full.
    int WriteDataLine(int kind, const std::string& line);
    // The lines of one record together, in the next part when they do not fit.
    int WriteRecord(int kind, const std::vector<std::string>& lines);
    // A record of the one-to-one and one-to-many forms: written when it has
    // lines, taking the next record number. 0 when writing fails.
    int WriteNumberedRecord(int kind, int& number, const std::vector<std::string>& lines);
    // write(row, fields, number) for every row with the row's item fields and
    // the record number counted from 1; 0 when a row has no item fields or
    // write fails.
    template <class Rows, class Write>
    int WriteEachRow(int kind, const Rows& rows, Write write) {
        int number = 1;
        for (int i = 0; i < rows.GetSize(); ++i) {
            const auto& row = rows.GetAt(i);
            const std::string fields = GetItemString(kind, row);
            if (fields.empty() || !write(row, fields, number)) return 0;
        }
        return 1;
    }
    // Breaks a record into lines: the first begins with lead, whose columns
    // the counter starts from; each further line begins with next and counts
    // from restart. A value goes bare into a line's first column.
    void BreakValues(const std::string& lead, int count, const std::string& next, int restart,
                     const CQVXStringArray& values, std::vector<std::string>& lines) const;
};
