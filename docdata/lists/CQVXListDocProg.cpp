// The program list.
#include "docdata/lists/CQVXListDocProg.h"

#include "request/CQVXRefOption.h"

// Archives program rows and writes one line for each with the explained name, source path and
// comment cells. The row function has external linkage because copy-library rows share it, so its
// field order is the stored layout of both lists.
void QVXSerializeProgRow(platform::archive::Archive& ar, tagListProgData& row) {
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.Jpn);
    QVXSerializeField(ar, row.CommentNames);
    QVXSerializeField(ar, row.CommentTexts);
}

CQVXListDocProg::CQVXListDocProg() = default;
CQVXListDocProg::~CQVXListDocProg() = default;

void CQVXListDocProg::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    SerializeList(ar, *this, m_Rows.Rows(), QVXSerializeProgRow);
}

int CQVXListDocProg::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    // The document's own number is passed in both places, not a constant as in the module list,
    // because this class serves more than one list number.
    return WriteRows(writer, *view, GetDocumentNum(), GetDocumentNum(), 50, m_Rows.Rows(),
                     [&](CQVXFmtStringMap& line, const tagListProgData& row) {
                         line.AddString(50, NameWithExplanation(row.BaseName, row.Jpn));  // PROGRAM-ID
                         line.AddString(53, FilePathText(*view, row.FileName));           // PROGRAM-FILE-NAME
                         AddCommentCells(line, row.CommentNames, row.CommentTexts);
                     });
}
