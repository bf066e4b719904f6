// The print-form definition list.
#include "docdata/lists/CQVXListDocForms.h"

#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using platform::text::sjis;

// Keeps the form list's rows in an archive and turns them into output lines. AddData opens a row
// and stamps its kind, the header's setters then fill that same last row, and OutputIt hands the
// rows to WriteRows with a callback that builds the cells of one line. The stored kind decides
// which meaning the numeric format and paper codes have.
constexpr uint32_t kFormList = 420010;

// The order of these calls is the stored layout of a row, so moving, adding or dropping one breaks
// the reading of lists already archived.
void SerializeRow(platform::archive::Archive& ar, tagListFormsData& row) {
    QVXSerializeField(ar, row.FormKind);
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.DefName);
    QVXSerializeField(ar, row.Overlays);
    QVXSerializeField(ar, row.DefType);
    QVXSerializeField(ar, row.PaperSize);
    QVXSerializeField(ar, row.Alias);
}

// The same code means different things for the two kinds: 0 is 自由形式 for a print form but
// 自由パーティション形式 for the other. A code missing from the chosen table gives an empty cell.
std::string FormatText(bool printForm, uint8_t type) {
    if (printForm) {
        switch (type) {
            case 0: return sjis("自由形式");
            case 32: return sjis("自由パーティション形式");
            case 64: return sjis("伝票形式");
            case 160: return sjis("集計表パーティション形式");
            default: return {};
        }
    }
    switch (type) {
        case 0: return sjis("自由パーティション形式");
        case 1: return sjis("ページ形式");
        case 3: return sjis("段組み伝票形式");
        case 4: return sjis("タックシール形式");
        case 5: return sjis("集計表形式");
        default: return {};
    }
}

// Codes 0 to 4 depend on the kind, those from 163 up do not. Code 3, for example, is "Legal" for a
// design product form and empty for a print form.
std::string PaperText(bool printForm, uint8_t size) {
    switch (size) {
        case 0: return printForm ? sjis("指定なし") : std::string();
        case 1: return printForm ? sjis("自由") : std::string();
        case 2: return printForm ? sjis("レター") : std::string("Letter");
        case 3: return printForm ? std::string() : std::string("Legal");
        case 4: return printForm ? std::string() : sjis("任意");
        case 163: return "A3";
        case 164: return "A4";
        case 165: return "A5";
        case 166: return "A6";
        case 180: return "B4";
        case 181: return "B5";
        default: return {};
    }
}

}  // namespace

CQVXListDocForms::CQVXListDocForms() = default;
CQVXListDocForms::~CQVXListDocForms() = default;

void CQVXListDocForms::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    SerializeList(ar, *this, m_Rows.Rows(), SerializeRow);
}

int CQVXListDocForms::AddData(int kind) {
    // The row has to exist before the kind is set, because Set writes into the last row: the other
    // way round it would change the previous form, or do nothing in an empty list.
    int result = m_Rows.Add();
    m_Rows.Set(&tagListFormsData::FormKind, kind);
    return result;
}

int CQVXListDocForms::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    // Only the value 1 shortens the path to its base file name; any other value leaves the form of
    // the path to FilePathText and the request.
    const bool byName = view->GetOutCopyNameOpLst() == 1;
    return WriteRows(writer, *view, kFormList, GetDocumentNum(), 90, m_Rows.Rows(),
                     [&](CQVXFmtStringMap& line, const tagListFormsData& row) {
                         // Any kind other than 2, the default 0 included, is read through the
                         // second set of tables.
                         const bool printForm = row.FormKind == kindPrintForm;
                         const std::string name =
                             byName ? GetBaseFilename(row.FileName) : FilePathText(*view, row.FileName);
                         line.AddString(90, NameWithExplanation(name, row.Alias));  // DESCRIPTOR-NAME
                         line.AddString(95, row.DefName);                           // FORMS-NAME
                         line.AddString(96, JoinedText(row.Overlays));              // FORMS-ORVERLAY-ID
                         line.AddString(97, FormatText(printForm, row.DefType));    // FORMS-TYPE
                         line.AddString(99, PaperText(printForm, row.PaperSize));   // FORMS-FORM-SIZE
                         line.AddString(QVX_KW_NOTE, "");
                     });
}
