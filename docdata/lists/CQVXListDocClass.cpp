// The class list.
#include "docdata/lists/CQVXListDocClass.h"

#include "docdata/base/QVXDocStrings.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"

namespace {

constexpr uint32_t kClassList = 620010;

void SerializeRow(platform::archive::Archive& ar, tagListClassData& row) {
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.SuperClassNames);
    QVXSerializeField(ar, row.SuperClassFileNames);
    QVXSerializeField(ar, row.Jpn);
    QVXSerializeField(ar, row.CommentNames);
    QVXSerializeField(ar, row.CommentTexts);
}

}  // namespace

CQVXListDocClass::CQVXListDocClass() = default;
CQVXListDocClass::~CQVXListDocClass() = default;

void CQVXListDocClass::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        CheckListVersion(ar, QVXReadVersion(ar));
    QVXSerializeRows(ar, m_Rows.Rows(), SerializeRow);
}

int CQVXListDocClass::IsFind(const std::string& name) const {
    if (name.empty()) return 0;
    for (const tagListClassData& row : m_Rows.Rows())
        if (!row.BaseName.empty() && row.BaseName == name) return 1;
    return 0;
}

int CQVXListDocClass::AddData() {
    return m_Rows.Add();
}

void CQVXListDocClass::SetBaseName(const std::string& s) {
    if (tagListClassData* row = m_Rows.Last()) row->BaseName = s;
}

void CQVXListDocClass::SetFileName(const std::string& s) {
    if (tagListClassData* row = m_Rows.Last()) row->FileName = s;
}

void CQVXListDocClass::AddSuperClass(const std::string& name, const std::string& file) {
    if (tagListClassData* row = m_Rows.Last()) {
        row->SuperClassNames.push_back(name);
        row->SuperClassFileNames.push_back(file);
    }
}

void CQVXListDocClass::SetFixComment(const std::string& s) {
    SetJpn(s);
}

void CQVXListDocClass::AddCommentData(const std::string& name, const std::string& text) {
    if (tagListClassData* row = m_Rows.Last()) {
        row->CommentNames.push_back(name);
        row->CommentTexts.push_back(text);
    }
}

void CQVXListDocClass::SetJpn(const std::string& s) {
    if (tagListClassData* row = m_Rows.Last()) row->Jpn = s;
}

int CQVXListDocClass::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool rootClass = view->IsOutputKRBASE(kClassList) != 0;
    const std::string& root = QVXDocString(QVX_IDS_KRBASE);
    CQVXFmtStringDataArray table;
    int number = 0;
    for (const tagListClassData& row : m_Rows.Rows()) {
        CQVXFmtStringMap line;
        line.AddString(QVX_KW_NUMBER, std::to_string(++number));
        line.AddString(60, NameWithExplanation(row.BaseName, row.Jpn));  // CLASS-ID
        line.AddString(64, FilePathText(*view, row.FileName));           // CLASS-FILE-NAME
        std::vector<std::string> names, files;
        for (size_t i = 0; i < row.SuperClassNames.size(); ++i) {
            const std::string& name = row.SuperClassNames[i];
            if (!rootClass && platform::text::EqualsNoCase(name, root)) continue;
            const std::string file = i < row.SuperClassFileNames.size() ? row.SuperClassFileNames[i] : "";
            names.push_back(name);
            files.push_back(file.empty() ? std::string() : FilePathText(*view, file));
        }
        line.AddString(61, JoinedText(names));  // SUPER-CLASS-ID
        line.AddString(65, JoinedText(files));  // SUPER-CLASS-FILE-NAME
        AddCommentCells(line, row.CommentNames, row.CommentTexts);
        table.AddString(line);
    }
    WriteSortedTable(writer, *view, kClassList, GetDocumentNum(), table, 60);
    return 1;
}
