// The fields and texts shared by the data area documents.
#include "docdata/progspec/QVXCopyDocPart.h"

#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

// Supplies what the data area documents of a copy library have in common: archiving the names,
// comment and keywords, and building the header row of an area.
QVXCopyDocPart::QVXCopyDocPart() = default;

QVXCopyDocPart::~QVXCopyDocPart() {
    Keywords.RemoveAll();
    FlexComment.Free();
}

void QVXCopyDocPart::SerializePart(platform::archive::Archive& ar) {
    if (ar.IsStoring())
        ar << m_strCopyName << m_strCopyFileName << m_strCommentCopyName;
    else
        ar >> m_strCopyName >> m_strCopyFileName >> m_strCommentCopyName;
    // Comment and keywords follow the three names in both directions; this order is part of the
    // stored format.
    FlexComment.Serialize(ar);
    Keywords.Serialize(ar);
}

std::vector<std::string> QVXCopyDocPart::AreaHeaderRow(const CQVXDataAreaDef& area, CQVXRefOption* view,
                                                       bool useComment, bool convertJP) const {
    // Only option value 1 shows the library name; any other value shows the file name in the form
    // the file name option asks for.
    const std::string copy = view->GetOutCopyNameOpSpc() == 1
                                 ? m_strCopyName
                                 : QVXFileNameDisplay(m_strCopyFileName, view->GetOutFileNameOpSpc());
    // The two bits are tested separately, so an area with both shows both words, joined by a
    // space.
    std::vector<std::string> kinds;
    if (area.GetAreaType() & CQVXDataAreaDef::areaGlobal) kinds.push_back(QVXProgString(QVX_IDS_AREA_GLOBAL));
    if (area.GetAreaType() & CQVXDataAreaDef::areaExternal)
        kinds.push_back(QVXProgString(QVX_IDS_AREA_EXTERNAL));
    std::string length;
    // The length stays blank for an empty area or when the first item has a level other than 1 or
    // 77, for example 5.
    if (!area.ItemList.empty()) {
        const CQVXDataItem& first = *area.ItemList.front();
        if (first.GetLevelNum() == 1 || first.GetLevelNum() == 77)
            length = platform::text::Format("%u", first.GetLength());
    }
    return {QVXNameWithComment(copy, m_strCommentCopyName, useComment, convertJP), QVXJoin(kinds, " "),
            length};
}
