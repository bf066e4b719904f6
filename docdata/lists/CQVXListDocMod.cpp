// The module list.
#include "docdata/lists/CQVXListDocMod.h"

#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using platform::text::sjis;

// Archives the module rows, looks them up and writes them as output lines. A module may have
// several rows, one for each caller, which is why IsFind can match on more than the name. IsOutput
// and the row filter in OutputIt apply the same rule for common modules, so the list is announced
// only if at least one row would pass.
constexpr uint32_t kModuleList = 220020;

// The default text also covers 0, the value of a row whose kind was never set.
std::string KindText(uint16_t type) {
    switch (type) {
        case CQVXListDocMod::kindMain: return sjis("外部(主)");
        case CQVXListDocMod::kindSub: return sjis("外部(副)");
        case CQVXListDocMod::kindInternal: return sjis("内部");
        case CQVXListDocMod::kindEntry: return sjis("二次入口点");
        case CQVXListDocMod::kindCommon: return sjis("共通");
        default: return "**Undefine**";
    }
}

// This order is the stored layout of a row; changing it breaks the reading of archived lists.
void SerializeRow(platform::archive::Archive& ar, tagListModData& row) {
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.Caller);
    QVXSerializeField(ar, row.ProgType);
    QVXSerializeField(ar, row.Jpn);
    QVXSerializeField(ar, row.CommentNames);
    QVXSerializeField(ar, row.CommentTexts);
}

}  // namespace

CQVXListDocMod::CQVXListDocMod() = default;
CQVXListDocMod::~CQVXListDocMod() = default;

void CQVXListDocMod::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    SerializeList(ar, *this, m_Rows.Rows(), SerializeRow);
}

// With an empty caller the name alone decides. Otherwise one row must match name, caller and file
// together: a module stored for caller A is not found for caller B, and the search goes on to
// later rows. Empty fields never match, so a caller given with an empty file always yields 0.
int CQVXListDocMod::IsFind(const std::string& name, const std::string& caller,
                           const std::string& file) const {
    if (name.empty()) return 0;
    for (const tagListModData& row : m_Rows.Rows()) {
        if (row.BaseName.empty() || row.BaseName != name) continue;
        if (caller.empty()) return 1;
        if (!row.Caller.empty() && row.Caller == caller && !row.FileName.empty() && row.FileName == file)
            return 1;
    }
    return 0;
}

// A list holding nothing but common modules yields 0 unless the request includes them; an empty
// list or a null view yields 0 as well.
int CQVXListDocMod::IsOutput(CQVXRefOption* view) const {
    if (m_Rows.IsEmpty() || !view) return 0;
    if (view->IsOutputCommonModule(kModuleList)) return 1;
    for (const tagListModData& row : m_Rows.Rows())
        if (row.ProgType != kindCommon) return 1;
    return 0;
}

int CQVXListDocMod::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool common = view->IsOutputCommonModule(kModuleList) != 0;
    return WriteRows(
        writer, *view, kModuleList, GetDocumentNum(), 50, m_Rows.Rows(),
        [&](CQVXFmtStringMap& line, const tagListModData& row) {
            line.AddString(50, NameWithExplanation(row.BaseName, row.Jpn));  // PROGRAM-ID
            line.AddString(53, FilePathText(*view, row.FileName));           // PROGRAM-FILE-NAME
            line.AddString(54, KindText(row.ProgType));                      // PROGRAM-CLASS
            // A common module is marked twice, in the class column through KindText and here;
            // other kinds leave this cell empty.
            const std::string attribute = row.ProgType == kindCommon ? sjis("共通") : std::string();
            line.AddString(55, attribute);   // PROGRAM-ATTRIBUTE
            line.AddString(57, row.Caller);  // PROGRAM-CALLED
            // This filter keeps common modules out of the output unless requested. It must stay in
            // step with IsOutput, or a list could be announced without having a line to write.
            AddCommentCells(line, row.CommentNames, row.CommentTexts);
        },
        [&](const tagListModData& row) { return common || row.ProgType != kindCommon; });
}
