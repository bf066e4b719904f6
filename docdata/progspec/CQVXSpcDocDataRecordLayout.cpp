// The data record layout document.
#include "docdata/progspec/CQVXSpcDocDataRecordLayout.h"

#include "docdata/progspec/QVXProgText.h"
#include "docdata/progspec/QVXRecLayoutOutput.h"
#include "foundation/common/QVXPathFunc.h"
#include "reclayout/CQVXRecLayoutControl.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

// Writes, for each data area, a header table, a record table and the comment, then the drawn
// layout where there is something to draw. One layout engine serves the whole document:
// SetRecStringData feeds it the items of an area, and QVXDrawLayout then draws them before the
// next area is fed. The layout options must be filled and set before the first item goes in.
CQVXSpcDocDataRecordLayout::CQVXSpcDocDataRecordLayout() = default;
CQVXSpcDocDataRecordLayout::~CQVXSpcDocDataRecordLayout() = default;

void CQVXSpcDocDataRecordLayout::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializePart(ar);
    QVXSerializeBaseLevel<CQVXSpcDocDataArea>(ar, *this);
}

int CQVXSpcDocDataRecordLayout::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool useLineComment = view->IsUseLineComment();
    const bool convertJP = view->IsConvertJP();
    CQVXRecLayoutControl engine;
    tagQVXRECLAYOUTOPTION option;
    // The reason is recorded in the view before returning, since the result 0 alone does not tell
    // it.
    if (!QVXFillLayoutOption(option, view, GetDocumentNum(), QVX_META_DRE)) {
        QVXSetDrawError(view, QVX_DRAWERR_START, GetDocumentNum());
        return 0;
    }
    engine.SetLayoutOptionStruct(&option);
    const bool japanese = option.JapaneseName == 1;

    CQVXStringDataArray rows;
    for (size_t i = 0; i < AreaList.size(); ++i) {
        const CQVXDataAreaDef& area = *AreaList[i];
        if (!QVXAddRow(rows, AreaHeaderRow(area, view, useComment, convertJP)) ||
            !writer->WriteTable(3, rows))
            return 0;
        rows.RemoveAll();

        const CQVXDataItem* first = area.ItemList.empty() ? nullptr : area.ItemList.front().get();
        // Only an item of level 1 or 77 names the record. An area starting at another level, such
        // as 5, gets an empty name cell but still has its notes.
        const bool record = first && (first->GetLevelNum() == 1 || first->GetLevelNum() == 77);
        std::string line =
            record ? QVXItemNameCell(*first, useComment, useLineComment, convertJP) : std::string();
        std::string notes = first ? QVXRecordNotes(*first, japanese) : std::string();
        if (!QVXAddRow(rows, {line, notes}) || !writer->WriteTable(84, rows)) return 0;
        rows.RemoveAll();
        if (useComment) writer->WriteFlexCommentTable(&FlexComment);

        // A lone item of level 1 or 77 has no parts to lay out, so its tables are enough. A lone
        // item of level 5 is drawn, and so is a level 1 item followed by others.
        const bool draw = first && !(area.ItemList.size() == 1 && record);
        if (draw) {
            if (!SetRecStringData(area.ItemList, rows, view, engine, area.GetParentLength())) return 0;
            // The flag tells the drawing whether this area is the last in the list.
            if (!QVXDrawLayout(engine, writer, view, QVX_META_DRE, i + 1 == AreaList.size(),
                               GetDocumentNum()))
                return 0;
        }
        rows.RemoveAll();
        if (i + 1 < AreaList.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}

int CQVXSpcDocDataRecordLayout::SetRecStringData(const QVXObjectList<CQVXDataItem>& items,
                                                 CQVXStringDataArray&, CQVXRefOption* view,
                                                 CQVXRecLayoutControl& engine, uint32_t parentLength) {
    int base = 0;
    // A nonzero parent length puts a level 1 group of that length in front, and it must reach the
    // engine before the items it encloses. The offset of the first item then becomes the base for
    // converting them all. With a length of 0 no parent is made, and base and flag stay 0.
    if (parentLength != 0) {
        tagQVXDATAITEM parent;
        parent.LevelNum = 1;
        parent.DataType = QVX_DATATYPE_GROUP;
        parent.Length = parentLength;
        const int result = engine.CreateLayoutItemData(&parent);
        if (result != QVX_RECDRAW_OK) {
            QVXSetLayoutError(view, result, GetDocumentNum());
            return 0;
        }
        if (!items.empty()) base = items.front()->GetOffset();
    }
    for (const auto& item : items) {
        const tagQVXDATAITEM record = QVXLayoutItemOf(*item, base, parentLength != 0 ? 1 : 0);
        const int result = engine.CreateLayoutItemData(&record);
        if (result != QVX_RECDRAW_OK) {
            QVXSetLayoutError(view, result, GetDocumentNum());
            return 0;
        }
    }
    return 1;
}
