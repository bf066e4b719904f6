// The class list.
#include "docdata/lists/CQVXListDocClass.h"

#include "docdata/base/QVXDocStrings.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

// Stores the class list and writes it as a table with one line per class, sorted on the class name
// column. The rows are built up in m_Rows through the setters, and Serialize and OutputIt both
// work on that same container. OutputIt turns each row into cells and leaves numbering, sorting
// and writing to WriteRows in the base.
constexpr uint32_t kClassList = 620010;

// The same sequence serves loading and storing, so the order of the fields is the stored format.
// Moving or inserting one breaks lists already saved under version 1.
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
    SerializeList(ar, *this, m_Rows.Rows(), SerializeRow);
}

// Appends to both vectors in one call, even when the file is empty, because OutputIt pairs names
// and files by index.
void CQVXListDocClass::AddSuperClass(const std::string& name, const std::string& file) {
    m_Rows.Append(&tagListClassData::SuperClassNames, name);
    m_Rows.Append(&tagListClassData::SuperClassFileNames, file);
}

int CQVXListDocClass::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool rootClass = view->IsOutputKRBASE(kClassList) != 0;
    const std::string& root = QVXDocString(QVX_IDS_KRBASE);
    return WriteRows(writer, *view, kClassList, GetDocumentNum(), 60, m_Rows.Rows(),
                     [&](CQVXFmtStringMap& line, const tagListClassData& row) {
                         line.AddString(60, NameWithExplanation(row.BaseName, row.Jpn));  // CLASS-ID
                         line.AddString(64, FilePathText(*view, row.FileName));           // CLASS-FILE-NAME
                         std::vector<std::string> names, files;
                         for (size_t i = 0; i < row.SuperClassNames.size(); ++i) {
                             const std::string& name = row.SuperClassNames[i];
                             // The root class is compared without regard to case. Skipping it
                             // drops its name and its file together, so with super classes {root,
                             // B} both columns start at B.
                             if (!rootClass && platform::text::EqualsNoCase(name, root)) continue;
                             const std::string file =
                                 i < row.SuperClassFileNames.size() ? row.SuperClassFileNames[i] : "";
                             names.push_back(name);
                             // An unknown file still takes an entry, which JoinedText shows as a
                             // blank line. Without it, the files after it would move up beside the
                             // wrong super class.
                             files.push_back(file.empty() ? std::string() : FilePathText(*view, file));
                         }
                         line.AddString(61, JoinedText(names));  // SUPER-CLASS-ID
                         line.AddString(65, JoinedText(files));  // SUPER-CLASS-FILE-NAME
                         AddCommentCells(line, row.CommentNames, row.CommentTexts);
                     });
}
