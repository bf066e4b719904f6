// The base of the list documents: rows filled by the engine, stored after
// the list-base version and written as one sorted formatted table whose
// columns the document's keyword list chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/base/CQVXDocData.h"
#include "writers/CQVXFmtStringDataArray.h"

// Keyword codes of the columns that every list writes.
enum : int {
    QVX_KW_NUMBER = 40,
    QVX_KW_NOTE = 123,
};

class CQVXListDocData : public CQVXDocData {
    QVX_DECLARE_SERIAL(CQVXListDocData, CQVXDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXListDocData();
    CQVXListDocData(const CQVXListDocData& other);
    CQVXListDocData& operator=(const CQVXListDocData& other);
    ~CQVXListDocData() override;

    // The base part, then this level's version.
    void Serialize(platform::archive::Archive& ar) override;

    // One cell text of the items, one per line: each line but the last ends
    // in a comma, an empty item shows as a blank and no comma follows it.
    virtual void CopyArrayToString(const std::vector<std::string>& items, std::string& out) const;
    // The text with its line breaks (CR, LF, CR LF, blank lines) as single line feeds.
    virtual void CutCRCode(const std::string& in, std::string& out) const;

protected:
    // Column texts shared by the lists.
    // The name, then on a new line its explanation when there is one.
    std::string NameWithExplanation(const std::string& name, const std::string& explanation) const;
    // The path as stored when the list's file-name option is 1, else its file name.
    std::string FilePathText(CQVXRefOption& view, const std::string& path) const;
    std::string JoinedText(const std::vector<std::string>& items) const;
    std::string CutCRText(const std::string& in) const;
    // The comment entries of a row (names as keyword identifiers), then the
    // empty NOTE column.
    void AddCommentCells(CQVXFmtStringMap& line, const std::vector<std::string>& names,
                         const std::vector<std::string>& texts) const;
    // Hands the table to the writer with the document's keyword list (an
    // empty list when the view holds none for the number).
    int WriteTable(CQVXOutputProc* writer, CQVXRefOption& view, uint32_t keywordNumber, uint32_t tableNumber,
                   const CQVXFmtStringDataArray& table) const;
    // Sorts the table on one column first.
    int WriteSortedTable(CQVXOutputProc* writer, CQVXRefOption& view, uint32_t keywordNumber,
                         uint32_t tableNumber, CQVXFmtStringDataArray& table, uint32_t sortCode) const;
    // Checks the version of a concrete list after reading it.
    void CheckListVersion(platform::archive::Archive& ar, uint32_t version) const;

    // The level of a concrete list, doc being the list itself (its own
    // version operations): the version, checked by CheckListVersion on
    // reading, then the rows.
    template <class Doc, class Row, class Fn>
    void SerializeList(platform::archive::Archive& ar, const Doc& doc, std::vector<Row>& rows,
                       Fn serializeRow) const {
        if (ar.IsStoring())
            doc.QVXWriteVersion(ar);
        else
            CheckListVersion(ar, doc.QVXReadVersion(ar));
        QVXSerializeRows(ar, rows, serializeRow);
    }

    // Every row that keep accepts as a line numbered from 1 with the cells
    // that fill(line, row) adds, the table sorted on one column and handed
    // to the writer; the writer's result (a table it could not write fails
    // the document, so that the engine does not deliver it).
    struct AllRows {
        template <class Row>
        bool operator()(const Row&) const {
            return true;
        }
    };
    template <class Row, class Fill, class Keep = AllRows>
    int WriteRows(CQVXOutputProc* writer, CQVXRefOption& view, uint32_t keywordNumber, uint32_t tableNumber,
                  uint32_t sortCode, const std::vector<Row>& rows, Fill fill, Keep keep = {}) const {
        CQVXFmtStringDataArray table;
        int number = 0;
        for (const Row& row : rows) {
            if (!keep(row)) continue;
            CQVXFmtStringMap line;
            line.AddString(QVX_KW_NUMBER, std::to_string(++number));
            fill(line, row);
            table.AddString(line);
        }
        return WriteSortedTable(writer, view, keywordNumber, tableNumber, table, sortCode);
    }
};
