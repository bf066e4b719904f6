// The interface definition document.
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"

#include "docdata/progspec/QVXProgPages.h"
#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

using platform::text::Format;

// Writes the interface document, leaving the page sequence to QVXWriteProgramPages, which is given
// OutputInterface as the callback for one interface. That method writes the attribute and link
// tables, then parameters and return items, then each further entry with its own parameters. The
// rows come from SetParamStringData, and the array is emptied between tables.
CQVXSpcDocInterfaceDef::CQVXSpcDocInterfaceDef() = default;

CQVXSpcDocInterfaceDef::~CQVXSpcDocInterfaceDef() {
    Keywords.RemoveAll();
}

void CQVXSpcDocInterfaceDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strSourceName);
    Keywords.Serialize(ar);
    QVXSerializeList(ar, InterfaceList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}

int CQVXSpcDocInterfaceDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    return QVXWriteProgramPages(writer, view, Keywords, m_strSourceName, InterfaceList,
                                [&](const CQVXInterfaceDef& def, bool useComment, bool convertJP) {
                                    // The callback reports success as a bool, so the 1 or 0 of
                                    // OutputInterface is converted here.
                                    return OutputInterface(def, writer, view, useComment, convertJP) != 0;
                                });
}

int CQVXSpcDocInterfaceDef::OutputInterface(const CQVXInterfaceDef& def, CQVXOutputProc* writer,
                                            CQVXRefOption* view, bool useComment, bool convertJP) {
    CQVXStringDataArray rows;
    std::vector<std::string> attributes;
    // The attributes are separate bits: both may be set and are then joined with a space. With
    // neither set the cell is empty, but the table is still written.
    if (def.GetAttrbute() & CQVXInterfaceDef::attrInitial)
        attributes.push_back(QVXProgString(QVX_IDS_ATTR_INITIAL));
    if (def.GetAttrbute() & CQVXInterfaceDef::attrCommon)
        attributes.push_back(QVXProgString(QVX_IDS_ATTR_COMMON));
    if (!QVXAddRow(rows, {QVXJoin(attributes, " ")}) || !writer->WriteTable(4, rows)) return 0;
    rows.RemoveAll();

    std::string link;
    // Any other link type leaves the text empty, and the table gets one empty cell.
    switch (def.GetLinkType()) {
        case 1: link = QVXProgString(QVX_IDS_LINK_COBOL); break;
        case 2: link = QVXProgString(QVX_IDS_LINK_C); break;
        case 3: link = QVXProgString(QVX_IDS_LINK_PASCAL); break;
        case 4: link = QVXProgString(QVX_IDS_LINK_STDCALL); break;
        default: break;
    }
    if (!QVXAddRow(rows, {link}) || !writer->WriteTable(5, rows)) return 0;
    rows.RemoveAll();

    // The title appears if either list has entries. The two tables below are written in any case,
    // possibly without rows.
    if ((!def.ParamList.empty() || !def.ReturnList.empty()) &&
        !writer->WriteStringTitle(CQVXOutputProc::titleParameter))
        return 0;
    if (!SetParamStringData(def.ParamList, rows, view) || !writer->WriteTable(42, rows)) return 0;
    rows.RemoveAll();
    if (!SetParamStringData(def.ReturnList, rows, view) || !writer->WriteTable(41, rows)) return 0;
    rows.RemoveAll();

    for (const auto& entry : def.SubEntryList) {
        if (!QVXAddRow(rows, {QVXNameWithComment(entry->GetEntryName(), entry->GetEntryNameJpn(), useComment,
                                                 convertJP)}) ||
            !writer->WriteTable(6, rows))
            return 0;
        rows.RemoveAll();
        // The comment is that of the entry itself, and failing to write it ends the output.
        if (useComment && !writer->WriteFlexCommentTable(&entry->FlexComment)) return 0;
        // Uses the same table as the main parameters, and the numbering starts again at 1 for each
        // entry.
        if (!SetParamStringData(entry->ParamList, rows, view) || !writer->WriteTable(42, rows)) return 0;
        rows.RemoveAll();
    }
    return 1;
}

int CQVXSpcDocInterfaceDef::SetParamStringData(const QVXObjectList<CQVXDataItem>& items,
                                               CQVXStringDataArray& rows, CQVXRefOption* view) {
    const bool useComment = view->IsUseComment(1);
    const bool useLineComment = view->IsUseLineComment();
    const bool convertJP = view->IsConvertJP();
    long n = 0;
    for (const auto& p : items) {
        // Levels are padded to two digits, so 1 becomes 01 and 77 stays 77. An occurrence count or
        // encoding of 0 gives an empty cell rather than a zero, and the number of columns stays
        // the same.
        if (!QVXAddRow(
                rows,
                {Format("%ld", ++n), Format("%02d", p->GetLevelNum()),
                 QVXItemNameCell(*p, useComment, useLineComment, convertJP), p->GetPicture(),
                 p->GetUsageString(), p->GetOccurs() ? Format("%u", p->GetOccurs()) : std::string(),
                 p->GetEncoding() ? p->GetEncodeString() : std::string(), QVXDetailCell(p->DetailList)}))
            return 0;
    }
    return 1;
}
