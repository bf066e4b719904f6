// The data area definition document.
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"

#include "docdata/progspec/QVXProgText.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

// Writes one block per data area: the header table, the comment and the item table, with a page
// separator between blocks. One row array serves both tables and is emptied after each. The first
// failing table, row or separator ends the output with 0.
CQVXSpcDocDataAreaDef::CQVXSpcDocDataAreaDef() = default;
CQVXSpcDocDataAreaDef::~CQVXSpcDocDataAreaDef() = default;

void CQVXSpcDocDataAreaDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializePart(ar);
    QVXSerializeBaseLevel<CQVXSpcDocDataArea>(ar, *this);
}

int CQVXSpcDocDataAreaDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    CQVXStringDataArray rows;
    for (size_t i = 0; i < AreaList.size(); ++i) {
        const CQVXDataAreaDef& area = *AreaList[i];
        if (!QVXAddRow(rows, AreaHeaderRow(area, view, useComment, convertJP)) ||
            !writer->WriteTable(3, rows))
            return 0;
        rows.RemoveAll();
        // The comment belongs to the document and not to the area, so it is repeated in every
        // block.
        if (useComment) writer->WriteFlexCommentTable(&FlexComment);
        if (!SetRecStringData(area.ItemList, rows, view) || !writer->WriteTable(7, rows)) return 0;
        rows.RemoveAll();
        // Separates blocks only: three areas give two separators, one area gives none.
        if (i + 1 < AreaList.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}

int CQVXSpcDocDataAreaDef::SetRecStringData(const QVXObjectList<CQVXDataItem>& items,
                                            CQVXStringDataArray& rows, CQVXRefOption* view) {
    return QVXAddAreaItemRows(rows, items, view, false) ? 1 : 0;
}
