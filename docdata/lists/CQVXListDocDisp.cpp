// The screen definition list.
#include "docdata/lists/CQVXListDocDisp.h"

#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using platform::text::sjis;

// Stores the screen definition list and writes it with the format and size of each screen in
// readable form. Small helpers turn the stored codes into cell texts, so the rows keep the raw
// values and only OutputIt interprets them. WriteRows in the base numbers the lines, sorts them on
// the descriptor name and hands them to the writer.
constexpr uint32_t kScreenList = 320010;

// Fields are loaded and stored in this order and at these widths: one byte for the type, two for
// each size. Changing either makes saved lists unreadable.
void SerializeRow(platform::archive::Archive& ar, tagListDispData& row) {
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.DefName);
    QVXSerializeField(ar, row.DefType);
    QVXSerializeField(ar, row.SizeFirst);
    QVXSerializeField(ar, row.SizeSecond);
    QVXSerializeField(ar, row.Alias);
}

// Any code other than 0 and 64 gives an empty cell rather than an error.
std::string FormatText(uint8_t type) {
    switch (type) {
        case 0: return sjis("自由形式");
        case 64: return sjis("伝票形式");
        default: return {};
    }
}

// Maps the "not set" mark to 0, so sizes 24 and 0xFFFF print as "24/0" and not "24/65535".
unsigned SizeValue(uint16_t size) {
    return size == 0xFFFF ? 0 : size;
}

}  // namespace

CQVXListDocDisp::CQVXListDocDisp() = default;
CQVXListDocDisp::~CQVXListDocDisp() = default;

void CQVXListDocDisp::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    SerializeList(ar, *this, m_Rows.Rows(), SerializeRow);
}

void CQVXListDocDisp::SetSize(uint16_t first, uint16_t second) {
    m_Rows.Set(&tagListDispData::SizeFirst, first);
    m_Rows.Set(&tagListDispData::SizeSecond, second);
}

int CQVXListDocDisp::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool byName = view->GetOutCopyNameOpLst() == 1;
    return WriteRows(writer, *view, kScreenList, GetDocumentNum(), 90, m_Rows.Rows(),
                     [&](CQVXFmtStringMap& line, const tagListDispData& row) {
                         const std::string name =
                             byName ? GetBaseFilename(row.FileName) : FilePathText(*view, row.FileName);
                         line.AddString(90, NameWithExplanation(name, row.Alias));  // DESCRIPTOR-NAME
                         line.AddString(91, row.DefName);                           // SCREEN-NAME
                         line.AddString(92, FormatText(row.DefType));               // SCREEN-TYPE
                         line.AddString(94,
                                        platform::text::Format("%u/%u", SizeValue(row.SizeFirst),
                                                               SizeValue(row.SizeSecond)));  // SCREEN-SIZE
                         line.AddString(QVX_KW_NOTE, "");
                     });
}
