// The module definition document.
#include "docdata/progspec/CQVXSpcDocModDef.h"

#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

using platform::text::Format;

CQVXSpcDocModDef::CQVXSpcDocModDef() = default;

CQVXSpcDocModDef::~CQVXSpcDocModDef() {
    Keywords.RemoveAll();
}

void CQVXSpcDocModDef::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strSourceName;
    } else {
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
        ar >> m_strSourceName;
    }
    Keywords.Serialize(ar);
    QVXSerializeList(ar, ModuleDefList);
    QVXSerializeClassRef(ar, &CQVXSpcDocData::GetThisClass());
    CQVXSpcDocData::Serialize(ar);
}

int CQVXSpcDocModDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    const int fileNameOp = view->GetOutFileNameOpSpc();
    const std::string source = QVXFileNameDisplay(m_strSourceName, fileNameOp);
    for (size_t i = 0; i < ModuleDefList.size(); ++i) {
        CQVXModuleDef& def = *ModuleDefList[i];
        const std::string name =
            QVXNameWithComment(def.GetProgName(), def.GetProgNameJpn(), useComment, convertJP);
        if (!QVXWriteHeading(writer, i == 0, name, source)) return 0;
        if (useComment) writer->WriteFlexCommentTable(&def.FlexComment);
        if (!OutputModule(def, writer, view, useComment, convertJP, fileNameOp)) return 0;
        if (i + 1 < ModuleDefList.size() && !writer->WritePageSeparate()) return 0;
    }
    return 1;
}

int CQVXSpcDocModDef::OutputModule(CQVXModuleDef& def, CQVXOutputProc* writer, CQVXRefOption* view,
                                   bool useComment, bool convertJP, int fileNameOp) {
    {
        // The writer holds no reason when the figure cannot be made, so the
        // request's error record tells it.
        platform::gdi::Font font;
        if (!view->GetImageFont(&font)) {
            QVXSetDrawError(view, QVX_DRAWERR_FONT, GetDocumentNum());
            return 0;
        }
        std::string picture;
        if (!GetMetaFilename(view->GetMetaFileFolder(), QVX_META_MOD, picture)) {
            QVXSetDrawError(view, QVX_DRAWERR_NAME, GetDocumentNum());
            return 0;
        }
        if (!def.CreateImage(picture.c_str(), &font)) {
            QVXSetDrawError(view, QVX_DRAWERR_FILE, GetDocumentNum());
            return 0;
        }
        if (!writer->WriteImage(CQVXOutputProc::captionIOChart, picture, QVX_META_MOD, 1)) return 0;
    }

    CQVXStringDataArray rows;
    long n = 0;
    for (const std::string& area : def.CommonAreaList)
        if (!QVXAddRow(rows, {Format("%ld", ++n), area, ""})) return 0;
    if (!writer->WriteTable(8, rows)) return 0;
    rows.RemoveAll();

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
