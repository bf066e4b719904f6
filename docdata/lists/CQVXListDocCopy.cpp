// The copy-library list.
#include "docdata/lists/CQVXListDocCopy.h"

#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"

namespace {

constexpr uint32_t kCopyList = 820010;
constexpr uint32_t kCommonAreaList = 920010;

}  // namespace

CQVXListDocCopy::CQVXListDocCopy() = default;
CQVXListDocCopy::~CQVXListDocCopy() = default;

void CQVXListDocCopy::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        CheckListVersion(ar, QVXReadVersion(ar));
    QVXSerializeRows(ar, m_Rows.Rows(), QVXSerializeProgRow);
}

int CQVXListDocCopy::IsFind(const std::string& file) const {
    if (file.empty()) return 0;
    for (const tagListProgData& row : m_Rows.Rows())
        if (!row.FileName.empty() && row.FileName == file) return 1;
    return 0;
}

int CQVXListDocCopy::AddData() {
    return m_Rows.Add();
}

void CQVXListDocCopy::SetBaseName(const std::string& s) {
    if (tagListProgData* row = m_Rows.Last()) row->BaseName = s;
}

void CQVXListDocCopy::SetFileName(const std::string& s) {
    if (tagListProgData* row = m_Rows.Last()) row->FileName = s;
}

void CQVXListDocCopy::SetFixComment(const std::string& s) {
    SetJpn(s);
}

void CQVXListDocCopy::AddCommentData(const std::string& name, const std::string& text) {
    if (tagListProgData* row = m_Rows.Last()) {
        row->CommentNames.push_back(name);
        row->CommentTexts.push_back(text);
    }
}

void CQVXListDocCopy::SetJpn(const std::string& s) {
    if (tagListProgData* row = m_Rows.Last()) row->Jpn = s;
}

int CQVXListDocCopy::IsOutput(CQVXRefOption* view) const {
    if (m_Rows.IsEmpty() || !view) return 0;
    if (GetDocumentNum() == kCopyList || view->IsOutputCommonArea(kCommonAreaList)) return 1;
    for (const tagListProgData& row : m_Rows.Rows())
        if (!view->IsCpyCommonFolder(row.FileName) && !view->IsCommonCopy(row.BaseName)) return 1;
    return 0;
}

int CQVXListDocCopy::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool byName = view->GetOutCopyNameOpLst() == 1;
    CQVXFmtStringDataArray table;
    int number = 0;
    for (const tagListProgData& row : m_Rows.Rows()) {
        CQVXFmtStringMap line;
        line.AddString(QVX_KW_NUMBER, std::to_string(++number));
        const std::string name = byName ? row.BaseName : FilePathText(*view, row.FileName);
        line.AddString(121, NameWithExplanation(name, row.Jpn));  // LIBRARY-NAME
        AddCommentCells(line, row.CommentNames, row.CommentTexts);
        table.AddString(line);
    }
    WriteSortedTable(writer, *view, GetDocumentNum(), GetDocumentNum(), table, 121);
    return 1;
}
