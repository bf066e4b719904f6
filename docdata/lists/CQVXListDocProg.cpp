// The program list.
#include "docdata/lists/CQVXListDocProg.h"

#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"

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
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        CheckListVersion(ar, QVXReadVersion(ar));
    QVXSerializeRows(ar, m_Rows.Rows(), QVXSerializeProgRow);
}

int CQVXListDocProg::IsFind(const std::string& name) const {
    if (name.empty()) return 0;
    for (const tagListProgData& row : m_Rows.Rows())
        if (!row.BaseName.empty() && row.BaseName == name) return 1;
    return 0;
}

int CQVXListDocProg::AddData() {
    return m_Rows.Add();
}

void CQVXListDocProg::SetBaseName(const std::string& s) {
    if (tagListProgData* row = m_Rows.Last()) row->BaseName = s;
}

void CQVXListDocProg::SetFileName(const std::string& s) {
    if (tagListProgData* row = m_Rows.Last()) row->FileName = s;
}

void CQVXListDocProg::SetFixComment(const std::string& s) {
    SetJpn(s);
}

void CQVXListDocProg::AddCommentData(const std::string& name, const std::string& text) {
    if (tagListProgData* row = m_Rows.Last()) {
        row->CommentNames.push_back(name);
        row->CommentTexts.push_back(text);
    }
}

void CQVXListDocProg::SetJpn(const std::string& s) {
    if (tagListProgData* row = m_Rows.Last()) row->Jpn = s;
}

int CQVXListDocProg::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    CQVXFmtStringDataArray table;
    int number = 0;
    for (const tagListProgData& row : m_Rows.Rows()) {
        CQVXFmtStringMap line;
        line.AddString(QVX_KW_NUMBER, std::to_string(++number));
        line.AddString(50, NameWithExplanation(row.BaseName, row.Jpn));  // PROGRAM-ID
        line.AddString(53, FilePathText(*view, row.FileName));           // PROGRAM-FILE-NAME
        AddCommentCells(line, row.CommentNames, row.CommentTexts);
        table.AddString(line);
    }
    WriteSortedTable(writer, *view, GetDocumentNum(), GetDocumentNum(), table, 50);
    return 1;
}
