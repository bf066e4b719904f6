// The copy-library list.
#include "docdata/lists/CQVXListDocCopy.h"

#include "request/CQVXRefOption.h"

namespace {

// Stores and writes the copy-library list, and decides whether the document is worth writing. The
// document number tells the plain copy list from the list of common areas, and one class serves
// both. IsOutput makes that decision from the rows and the request, while OutputIt only formats
// rows and doesn't repeat the check.
constexpr uint32_t kCopyList = 820010;
constexpr uint32_t kCommonAreaList = 920010;

}  // namespace

CQVXListDocCopy::CQVXListDocCopy() = default;
CQVXListDocCopy::~CQVXListDocCopy() = default;

void CQVXListDocCopy::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    SerializeList(ar, *this, m_Rows.Rows(), QVXSerializeProgRow);
}

int CQVXListDocCopy::IsOutput(CQVXRefOption* view) const {
    if (m_Rows.IsEmpty() || !view) return 0;
    // The plain copy list needs no more than one row. Only the other list asks the request about
    // common areas and, failing that, looks for a row that is neither in a common folder nor a
    // common copy library.
    if (GetDocumentNum() == kCopyList || view->IsOutputCommonArea(kCommonAreaList)) return 1;
    for (const tagListProgData& row : m_Rows.Rows())
        if (!view->IsCpyCommonFolder(row.FileName) && !view->IsCommonCopy(row.BaseName)) return 1;
    return 0;
}

int CQVXListDocCopy::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool byName = view->GetOutCopyNameOpLst() == 1;
    // The document number picks both the keyword list and the table, so each of the two lists gets
    // its own columns.
    return WriteRows(writer, *view, GetDocumentNum(), GetDocumentNum(), 121, m_Rows.Rows(),
                     [&](CQVXFmtStringMap& line, const tagListProgData& row) {
                         const std::string name = byName ? row.BaseName : FilePathText(*view, row.FileName);
                         line.AddString(121, NameWithExplanation(name, row.Jpn));  // LIBRARY-NAME
                         AddCommentCells(line, row.CommentNames, row.CommentTexts);
                     });
}
