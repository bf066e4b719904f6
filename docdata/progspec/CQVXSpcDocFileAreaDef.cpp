// The file area definition document.
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"

#include "docdata/progspec/QVXProgText.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

namespace {
// Writes the attribute table and comment of a file once, then a copy name table and an item table
// for each record, with a page separator between records. The row array is emptied after each
// table, and a failing table, row or separator ends the output with 0.
constexpr uint32_t kFileAreaDef = 510010;
}

CQVXSpcDocFileAreaDef::CQVXSpcDocFileAreaDef() = default;
CQVXSpcDocFileAreaDef::~CQVXSpcDocFileAreaDef() = default;

void CQVXSpcDocFileAreaDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializePart(ar);
    QVXSerializeBaseLevel<CQVXSpcDocFileArea>(ar, *this);
}

int CQVXSpcDocFileAreaDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    // Leaving out a device file is a normal result, so it returns 1. The header and footer have
    // been edited by then, but no table is written.
    if (!view->IsOutputAllFiles(kFileAreaDef) && IsDeviceFile()) return 1;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    CQVXStringDataArray rows;
    if (!QVXAddRow(rows, FileHeaderRow(view, useComment, convertJP)) || !writer->WriteTable(9, rows))
        return 0;
    rows.RemoveAll();
    if (useComment) writer->WriteFlexCommentTable(&FlexComment);
    for (size_t i = 0; i < RecordList.size(); ++i) {
        const CQVXFileAreaDef& record = *RecordList[i];
        if (!QVXAddRow(rows, {RecordCopyName(record, view)}) || !writer->WriteTable(2, rows)) return 0;
        rows.RemoveAll();
        if (!SetRecStringData(record.ItemList, rows, view) || !writer->WriteTable(10, rows)) return 0;
        rows.RemoveAll();
        if (i + 1 < RecordList.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}

int CQVXSpcDocFileAreaDef::SetRecStringData(const QVXObjectList<CQVXDataItem>& items,
                                            CQVXStringDataArray& rows, CQVXRefOption* view) {
    // Shares the row builder with the data area document, which passes false as the last argument.
    return QVXAddAreaItemRows(rows, items, view, true) ? 1 : 0;
}
