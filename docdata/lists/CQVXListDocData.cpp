// The base of the list documents and their shared column texts.
#include "docdata/lists/CQVXListDocData.h"

#include "docdata/base/QVXDocStrings.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/CQVXOutputProc.h"

// Provides what the concrete lists share: the version of the list level, the cell texts and the
// last step to the writer. A list's OutputIt builds its cells with the text helpers, and WriteRows
// passes the finished table through WriteSortedTable to WriteTable. The helpers keep no state, so
// they can be called in any order.
CQVXListDocData::CQVXListDocData() = default;
CQVXListDocData::CQVXListDocData(const CQVXListDocData& other) = default;
CQVXListDocData& CQVXListDocData::operator=(const CQVXListDocData& other) = default;
CQVXListDocData::~CQVXListDocData() = default;

void CQVXListDocData::Serialize(platform::archive::Archive& ar) {
    // The base part precedes this level's version, and loading must follow the same order.
    CQVXDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1, 4020}, ar.GetFileName());
}

// A concrete list accepts version 1 only, while the list base above also accepts 4020.
void CQVXListDocData::CheckListVersion(platform::archive::Archive& ar, uint32_t version) const {
    QVXCheckVersion(version, {1}, ar.GetFileName());
}

void CQVXListDocData::CopyArrayToString(const std::vector<std::string>& items, std::string& out) const {
    out.clear();
    if (items.empty()) return;
    const std::string& separator = QVXDocString(QVX_IDS_LIST_SEPARATOR);  // ", \n"
    // The comma of the last separator written; a comma inside an item is the
    // item's own text and stays.
    size_t comma = std::string::npos;
    out = items[0];
    for (size_t i = 1; i < items.size(); ++i) {
        // After an empty item the separator is added from its second character on, which leaves
        // out the comma. {"A", "", "B"} becomes "A, \n", a blank, " \n" and "B": three lines with
        // a comma after A only.
        if (items[i - 1].empty()) {
            out.append(separator, 1);
        } else {
            comma = out.size();
            out += separator;
        }
        out += items[i].empty() ? std::string(" ") : items[i];
    }
    // No comma is left when nothing but blanks and line feeds follows it.
    if (comma != std::string::npos && out.find_first_not_of(" \n", comma + 1) == std::string::npos)
        out[comma] = ' ';
}

// Splits at every CR and LF and keeps only pieces that aren't empty, so CR LF counts as one break.
// "a\r\n\r\nb" gives "a\nb", and breaks at either end disappear.
void CQVXListDocData::CutCRCode(const std::string& in, std::string& out) const {
    out.clear();
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = in.find_first_of("\r\n", start);
        if (end == std::string::npos) end = in.size();
        if (end > start) {
            if (!out.empty()) out += '\n';
            out.append(in, start, end - start);
        }
        // When no break is left, end is the size and start moves past it, which ends the loop.
        start = end + 1;
    }
}

std::string CQVXListDocData::JoinedText(const std::vector<std::string>& items) const {
    std::string out;
    CopyArrayToString(items, out);
    return out;
}

std::string CQVXListDocData::CutCRText(const std::string& in) const {
    std::string out;
    CutCRCode(in, out);
    return out;
}

std::string CQVXListDocData::NameWithExplanation(const std::string& name,
                                                 const std::string& explanation) const {
    // Without an explanation there is no trailing line feed, so the cell stays one line high.
    if (explanation.empty()) return name;
    return name + "\n" + CutCRText(explanation);
}

std::string CQVXListDocData::FilePathText(CQVXRefOption& view, const std::string& path) const {
    return view.GetOutFileNameOpLst() == 1 ? path : GetFilename(path);
}

void CQVXListDocData::AddCommentCells(CQVXFmtStringMap& line, const std::vector<std::string>& names,
                                      const std::vector<std::string>& texts) const {
    // The names decide how many cells are added. Surplus texts are ignored, and a name without a
    // text gets an empty cell.
    for (size_t i = 0; i < names.size(); ++i)
        line.AddString(names[i], i < texts.size() ? CutCRText(texts[i]) : std::string());
    line.AddString(QVX_KW_NOTE, "");
}

int CQVXListDocData::WriteSortedTable(CQVXOutputProc* writer, CQVXRefOption& view, uint32_t keywordNumber,
                                      uint32_t tableNumber, CQVXFmtStringDataArray& table,
                                      uint32_t sortCode) const {
    // Sorts the caller's table in place, so row positions noted earlier no longer hold.
    table.ListDataSort({sortCode});
    return WriteTable(writer, view, keywordNumber, tableNumber, table);
}

int CQVXListDocData::WriteTable(CQVXOutputProc* writer, CQVXRefOption& view, uint32_t keywordNumber,
                                uint32_t tableNumber, const CQVXFmtStringDataArray& table) const {
    // Stands in when the view has no keyword list, since the writer takes a reference. Being
    // static, it outlives the call.
    static const CQVXOOpKeywordArray kNoKeywords;
    const CQVXOOpKeywordArray* keywords = view.GetDocKeyword(keywordNumber);
    return writer->WriteFmtTable(tableNumber, keywords ? *keywords : kNoKeywords, table) ? 1 : 0;
}
