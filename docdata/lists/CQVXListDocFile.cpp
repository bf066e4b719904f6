// The file list.
#include "docdata/lists/CQVXListDocFile.h"

#include <unordered_map>

#include "foundation/common/CQVXStringArray.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/CQVXOutputProc.h"

namespace {

using platform::text::sjis;

// Stores the file list, decides whether it is written, and formats it with the record names and
// copy libraries of each file. Rows are filled in steps: a row first, then its record names, each
// followed by its copy library if there is one. Print, display and report files stay in the rows
// but are skipped on output unless the request asks for all files. OutputIt builds its table
// itself instead of using WriteRows, because each row also carries an extra text that must follow
// its line through the sort.
constexpr uint32_t kFileList = 520010;

// One routine loads and stores, so the order of these fields is the stored format and must stay as
// it is for version 1.
void SerializeRow(platform::archive::Archive& ar, tagListFileData& row) {
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.Assign);
    QVXSerializeField(ar, row.FileType);
    QVXSerializeField(ar, row.RecordType);
    QVXSerializeField(ar, row.FileOrg);
    QVXSerializeField(ar, row.RecordLength);
    QVXSerializeField(ar, row.BlockLength);
    QVXSerializeField(ar, row.RecordNames);
    QVXSerializeField(ar, row.CopyNames);
    QVXSerializeField(ar, row.CopyFileNames);
    QVXSerializeField(ar, row.Jpn);
    QVXSerializeField(ar, row.CommentNames);
    QVXSerializeField(ar, row.CommentTexts);
    QVXSerializeField(ar, row.ExtInfo);
}

// Print, display and report files are listed only when all files are requested.
bool IsDeviceFile(uint16_t type) {
    return type == CQVXListDocFile::typePrint || type == CQVXListDocFile::typeDisplay ||
           type == CQVXListDocFile::typeReport;
}

// An unknown code shows a visible marker instead of an empty cell; the two functions below do the
// same.
std::string FileTypeText(uint16_t type) {
    switch (type) {
        case 1: return sjis("COBOLファイル");
        case 2: return sjis("Btrieveファイル");
        case 3: return sjis("TQXファイル");
        case 4: return sjis("印刷ファイル");
        case 5: return sjis("表示ファイル");
        case 6: return sjis("報告書ファイル");
        default: return "**Undefine**";
    }
}

std::string RecordTypeText(uint8_t type) {
    switch (type) {
        case 1: return sjis("固定長");
        case 2: return sjis("可変長");
        case 3: return sjis("Ｕ形式");
        case 4: return sjis("Ｓ形式");
        default: return "**Undefine**";
    }
}

std::string OrganizationText(uint16_t org) {
    switch (org) {
        case 1: return sjis("印刷");
        case 2: return sjis("相対編成");
        case 3: return sjis("直接編成");
        case 4: return sjis("インデックス付き編成");
        case 5: return sjis("順");
        case 6: return sjis("相対");
        case 7: return sjis("索引");
        case 8: return sjis("表示");
        case 9: return sjis("FORMAT付き印刷");
        case 10: return sjis("行順");
        case 11: return sjis("整列併合");
        default: return "**Undefine**";
    }
}

// The whole line as one text: equal lines, and only they, give equal keys.
std::string LineKey(const CQVXFmtStringMap& line) {
    std::string key;
    for (const auto& [id, text] : line.GetCells()) {
        // Each part is preceded by its length, so the borders between parts stay clear. The cells
        // ab/c and a/bc would both run together as "abc", but give "2:ab1:c" and "1:a2:bc".
        key += std::to_string(id.size()) + ':' + id;
        key += std::to_string(text.size()) + ':' + text;
    }
    return key;
}

}  // namespace

CQVXListDocFile::CQVXListDocFile() = default;
CQVXListDocFile::~CQVXListDocFile() = default;

void CQVXListDocFile::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    SerializeList(ar, *this, m_Rows.Rows(), SerializeRow);
}

// A file counts as present only when name, organization and type all agree, so one name can have
// several rows. The name is compared exactly, while CreateExtInfo ignores case. An empty name
// never matches.
int CQVXListDocFile::IsFind(const std::string& name, uint16_t org, uint16_t type) const {
    if (name.empty()) return 0;
    for (const tagListFileData& row : m_Rows.Rows())
        if (!row.BaseName.empty() && row.BaseName == name && row.FileOrg == org && row.FileType == type)
            return 1;
    return 0;
}

// Adds an empty copy entry along with the record name, which keeps the three vectors equally long.
// SetCopy fills that entry later; a record without a copy library keeps it empty.
int CQVXListDocFile::AddRecordName(const std::string& name) {
    if (tagListFileData* row = m_Rows.Last()) {
        row->RecordNames.push_back(name);
        row->CopyNames.emplace_back();
        row->CopyFileNames.emplace_back();
    }
    return 1;
}

// Applies to the record name added last, so it must follow AddRecordName. Calling it twice for one
// record replaces the first copy library.
void CQVXListDocFile::SetCopy(const std::string& copy, const std::string& file) {
    tagListFileData* row = m_Rows.Last();
    // Calling back() on an empty vector is undefined, so a missing row or record name is reported
    // as an exception.
    if (!row || row->CopyNames.empty() || row->CopyFileNames.empty()) throw platform::InvalidArgException();
    row->CopyNames.back() = copy;
    row->CopyFileNames.back() = file;
}

int CQVXListDocFile::IsOutput(CQVXRefOption* view) const {
    if (m_Rows.IsEmpty() || !view) return 0;
    // With all files requested, any row is enough. Otherwise at least one row must survive the
    // device-file filter of OutputIt, so that no empty table is written.
    if (view->IsOutputAllFiles(kFileList)) return 1;
    for (const tagListFileData& row : m_Rows.Rows())
        if (!IsDeviceFile(row.FileType)) return 1;
    return 0;
}

std::string CQVXListDocFile::CreateExtInfo(const std::string& name, CQVXRefOption* view,
                                           uint32_t number) const {
    // A null view is allowed and counts as not asking for all files.
    const bool allFiles = view && view->IsOutputAllFiles(number);
    int count = 0;
    for (const tagListFileData& row : m_Rows.Rows()) {
        // Skips the same rows as OutputIt, so the number reflects only files that are listed.
        if (IsDeviceFile(row.FileType) && !allFiles) continue;
        if (platform::text::EqualsNoCase(row.BaseName, name)) ++count;
    }
    // The new file is one more than those already listed under the name: none gives an empty text,
    // one gives "(02)", two give "(03)". The width of two is a minimum, so 99 matches give
    // "(100)".
    return count > 0 ? platform::text::Format("(%02d)", count + 1) : std::string();
}

int CQVXListDocFile::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool allFiles = view->IsOutputAllFiles(kFileList) != 0;
    const bool byName = view->GetOutCopyNameOpLst() == 1;
    CQVXFmtStringDataArray table;
    std::vector<std::string> extInfos;
    int number = 0;
    for (const tagListFileData& row : m_Rows.Rows()) {
        // Skipping before the count goes up keeps the numbers free of gaps. For a COBOL file, a
        // print file and another COBOL file, the lines written are numbered 1 and 2.
        if (IsDeviceFile(row.FileType) && !allFiles) continue;
        CQVXFmtStringMap line;
        line.AddString(QVX_KW_NUMBER, std::to_string(++number));
        line.AddString(110, NameWithExplanation(row.BaseName, row.Jpn));  // FILE-ID
        line.AddString(119, row.Assign);                                  // FILE-ASSIGN
        line.AddString(112, JoinedText(row.RecordNames));                 // FILE-RECORD-NAME
        std::vector<std::string> copies;
        // Runs over the record names, not the copies, so that each copy library stands on the same
        // line of its cell as its record.
        for (size_t i = 0; i < row.RecordNames.size(); ++i) {
            if (byName)
                copies.push_back(i < row.CopyNames.size() ? row.CopyNames[i] : std::string());
            else
                copies.push_back(i < row.CopyFileNames.size() ? FilePathText(*view, row.CopyFileNames[i])
                                                              : std::string());
        }
        line.AddString(113, JoinedText(copies));                // FILE-COPY-NAME
        line.AddString(124, FileTypeText(row.FileType));        // FILE-TYPE
        line.AddString(114, RecordTypeText(row.RecordType));    // FILE-RECORD-TYPE
        line.AddString(115, OrganizationText(row.FileOrg));     // FILE-ORGANIZATION
        line.AddString(116, std::to_string(row.RecordLength));  // FILE-RECORD-SIZE
        line.AddString(117, std::to_string(row.BlockLength));   // FILE-BLOCK-SIZE
        AddCommentCells(line, row.CommentNames, row.CommentTexts);
        table.AddString(line);
        // Added only for rows that became a line, so index i here is also line i of the table
        // before the sort.
        extInfos.push_back(row.ExtInfo);
    }
    // This copy must be made before the sort, because it is the only link between a line's content
    // and its place in extInfos.
    const CQVXFmtStringDataArray unsorted(table);
    table.ListDataSort({110});

    // The k-th extra text belongs to the k-th line of the sorted table: the
    // one of the first line before the sort that equals it.
    std::unordered_map<std::string, int> firstOf;
    // emplace doesn't overwrite an existing key, so when lines are equal the index of the first
    // one stays.
    for (int i = 0; i < unsorted.GetSize(); ++i) firstOf.emplace(LineKey(unsorted.GetAt(i)), i);
    CQVXStringArray aligned;
    for (int k = 0; k < table.GetSize(); ++k) {
        auto it = firstOf.find(LineKey(table.GetAt(k)));
        // A line without a match gets an empty text instead of being left out, so later texts
        // don't move to the wrong line.
        aligned.Add(it == firstOf.end() ? std::string() : extInfos[it->second]);
    }
    writer->SetExtInfo(aligned);
    // The table is already sorted, so this goes straight to WriteTable. A second sort could part
    // the lines from the texts just handed to the writer.
    return WriteTable(writer, *view, kFileList, GetDocumentNum(), table);
}
