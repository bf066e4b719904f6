// The module definition document.
#include "docdata/progspec/CQVXSpcDocModDef.h"

#include "docdata/progspec/QVXProgPages.h"
#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

using platform::text::Format;

// Stores the module definitions of one source and writes their pages. OutputIt leaves the walk
// over ModuleDefList to QVXWriteProgramPages and passes it a callback into OutputModule, which
// writes the relation figure and then the tables of common areas, files and subschemas. The three
// tables are filled through one row buffer that is emptied in between, and a failed step returns 0
// to the page writer.
CQVXSpcDocModDef::CQVXSpcDocModDef() = default;

CQVXSpcDocModDef::~CQVXSpcDocModDef() {
    Keywords.RemoveAll();
}

void CQVXSpcDocModDef::Serialize(platform::archive::Archive& ar) {
    // Loading and storing run through the same calls, so their order is the archive format and has
    // to stay as it is.
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strSourceName);
    Keywords.Serialize(ar);
    QVXSerializeList(ar, ModuleDefList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}

int CQVXSpcDocModDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    const int fileNameOp = view->GetOutFileNameOpSpc();
    return QVXWriteProgramPages(writer, view, Keywords, m_strSourceName, ModuleDefList,
                                [&](CQVXModuleDef& def, bool useComment, bool convertJP) {
                                    return OutputModule(def, writer, view, useComment, convertJP, fileNameOp);
                                });
}

int CQVXSpcDocModDef::OutputModule(CQVXModuleDef& def, CQVXOutputProc* writer, CQVXRefOption* view,
                                   bool useComment, bool convertJP, int fileNameOp) {
    // The figure is supplied as a callback: the helper provides the path and the font, and the
    // definition draws its image with them.
    if (!QVXWriteRelationFigure(
            writer, view, GetDocumentNum(), QVX_META_MOD,
            [&](const char* path, platform::gdi::Font* font) { return def.CreateImage(path, font); }))
        return 0;

    CQVXStringDataArray rows;
    long n = 0;
    for (const std::string& area : def.CommonAreaList)
        if (!QVXAddRow(rows, {Format("%ld", ++n), area, ""})) return 0;
    // Written even when the program has no common areas; the table then gets no rows.
    if (!writer->WriteTable(8, rows)) return 0;
    rows.RemoveAll();

    // Sorting has to come before the loop, since the row numbers are given out in the order the
    // array then has. It works on the definition itself, which is why def is not const.
    if (!def.FileInfoArray.IsEmpty()) def.FileDataSort();
    for (int i = 0; i < def.FileInfoArray.GetSize(); ++i) {
        const CQVXModuleDefFile& f = *def.FileInfoArray.GetAt(i);
        if (!QVXAddRow(rows, {Format("%d", i + 1),
                              QVXNameWithComment(f.GetFileName(), f.GetFileNameJpn(), useComment, convertJP),
                              f.GetAssign(), QVXFileTypeText(f.GetFileType()), QVXFileOrgText(f.GetFileOrg()),
                              QVXCopyFilesText(f.GetCopyFiles(), fileNameOp), ""}))
            return 0;
    }
    if (!writer->WriteTable(80, rows)) return 0;
    rows.RemoveAll();

    if (!def.SubSchemaInfoArray.IsEmpty()) def.SubSchemaDataSort();
    for (int i = 0; i < def.SubSchemaInfoArray.GetSize(); ++i) {
        const CQVXModuleDefSubSchema& s = *def.SubSchemaInfoArray.GetAt(i);
        // Records named KCOM in upper or lower case are left out of the cell. For example CUST,
        // kcom and ORDER leave CUST and ORDER, joined by the separator text; if nothing else is
        // listed, the cell gets the join of an empty list.
        std::vector<std::string> records;
        for (const std::string& r : s.GetRecordNames())
            if (!platform::text::EqualsNoCase(r, "KCOM")) records.push_back(r);
        if (!QVXAddRow(rows, {Format("%d", i + 1),
                              QVXNameWithComment(s.GetSubSchemaName(), s.GetCommentSubSchemaName(),
                                                 useComment, false),
                              QVXJoin(records, QVXProgString(QVX_IDS_PROG_SEPARATOR)), ""}))
            return 0;
    }
    return writer->WriteTable(82, rows) ? 1 : 0;
}
