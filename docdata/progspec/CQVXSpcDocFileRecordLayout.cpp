// The file record layout document.
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"

#include "docdata/progspec/QVXProgText.h"
#include "docdata/progspec/QVXRecLayoutOutput.h"
#include "foundation/common/QVXPathFunc.h"
#include "reclayout/CQVXRecLayoutControl.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

namespace {
// Writes the attribute table and comment of a file once, then a record table for each record and
// its drawn layout where there is something to draw. A single layout engine is set up before the
// tables and takes the records in turn: SetRecStringData feeds it, then QVXDrawLayout draws.
// Setup, engine and table failures all end the output with 0.
constexpr uint32_t kFileRecordLayout = 510020;
}

CQVXSpcDocFileRecordLayout::CQVXSpcDocFileRecordLayout() = default;
CQVXSpcDocFileRecordLayout::~CQVXSpcDocFileRecordLayout() = default;

void CQVXSpcDocFileRecordLayout::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    SerializePart(ar);
    QVXSerializeBaseLevel<CQVXSpcDocFileArea>(ar, *this);
}

int CQVXSpcDocFileRecordLayout::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    // A device file is skipped with 1, before the layout options are filled, so it cannot fail on
    // them.
    if (!view->IsOutputAllFiles(kFileRecordLayout) && IsDeviceFile()) return 1;
    const bool useComment = view->IsUseComment(1);
    const bool useLineComment = view->IsUseLineComment();
    const bool convertJP = view->IsConvertJP();
    CQVXRecLayoutControl engine;
    tagQVXRECLAYOUTOPTION option;
    if (!QVXFillLayoutOption(option, view, GetDocumentNum(), QVX_META_FRE)) {
        QVXSetDrawError(view, QVX_DRAWERR_START, GetDocumentNum());
        return 0;
    }
    engine.SetLayoutOptionStruct(&option);
    // Read from the filled options, so that the notes in the record table follow the same name
    // setting as the layout.
    const bool japanese = option.JapaneseName == 1;

    CQVXStringDataArray rows;
    if (!QVXAddRow(rows, FileHeaderRow(view, useComment, convertJP)) || !writer->WriteTable(9, rows))
        return 0;
    rows.RemoveAll();
    if (useComment) writer->WriteFlexCommentTable(&FlexComment);

    for (size_t i = 0; i < RecordList.size(); ++i) {
        const CQVXFileAreaDef& record = *RecordList[i];
        const CQVXDataItem* first = record.ItemList.empty() ? nullptr : record.ItemList.front().get();
        // Here only level 1 names the record; level 77 is not accepted, unlike in the data area
        // layout.
        const bool level01 = first && first->GetLevelNum() == 1;
        std::string line =
            level01 ? QVXItemNameCell(*first, useComment, useLineComment, convertJP) : std::string();
        std::string notes = first ? QVXRecordNotes(*first, japanese) : std::string();
        if (!QVXAddRow(rows, {RecordCopyName(record, view), line, notes}) || !writer->WriteTable(85, rows))
            return 0;
        rows.RemoveAll();
        // With no items, or just one of level 1, only the record table is written. A level 1 item
        // followed by a level 5 item makes two entries and is drawn.
        const bool draw = first && !(record.ItemList.size() == 1 && level01);
        if (draw) {
            if (!SetRecStringData(record.ItemList, rows, view, engine)) return 0;
            if (!QVXDrawLayout(engine, writer, view, QVX_META_FRE, i + 1 == RecordList.size(),
                               GetDocumentNum()))
                return 0;
        }
        if (i + 1 < RecordList.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}

int CQVXSpcDocFileRecordLayout::SetRecStringData(const QVXObjectList<CQVXDataItem>& items,
                                                 CQVXStringDataArray&, CQVXRefOption* view,
                                                 CQVXRecLayoutControl& engine) {
    // Items go in list order, with base and flag 0 because no parent item is put in front. The
    // first one the engine refuses is reported to the view and stops the loop.
    for (const auto& item : items) {
        const tagQVXDATAITEM record = QVXLayoutItemOf(*item, 0, 0);
        const int result = engine.CreateLayoutItemData(&record);
        if (result != QVX_RECDRAW_OK) {
            QVXSetLayoutError(view, result, GetDocumentNum());
            return 0;
        }
    }
    return 1;
}
