// The subschema list.
#include "docdata/lists/CQVXListDocSubSchema.h"

#include "docdata/base/QVXDocStrings.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

// Archives the subschema rows and writes one line for each with its name and joined record names.
// OutputIt filters the records while writing, so the stored rows keep every record they were
// given.
constexpr uint32_t kSubSchemaList = 920020;

// The order of the calls is the stored layout of a row and has to stay fixed for archived lists.
void SerializeRow(platform::archive::Archive& ar, tagListSubSchemaData& row) {
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.RecordNames);
}

}  // namespace

CQVXListDocSubSchema::CQVXListDocSubSchema() = default;
CQVXListDocSubSchema::~CQVXListDocSubSchema() = default;

void CQVXListDocSubSchema::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    SerializeList(ar, *this, m_Rows.Rows(), SerializeRow);
}

int CQVXListDocSubSchema::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    // Fetched once before the rows are walked; the callback uses it by reference.
    const std::string& common = QVXDocString(QVX_IDS_KCOM);
    return WriteRows(writer, *view, kSubSchemaList, GetDocumentNum(), 122, m_Rows.Rows(),
                     [&](CQVXFmtStringMap& line, const tagListSubSchemaData& row) {
                         line.AddString(122, row.BaseName);  // SUBSCHEMA-ID
                         std::vector<std::string> records;
                         // Names equal to the common text, whatever their case, are dropped from a
                         // local copy; the others keep their order.
                         for (const std::string& record : row.RecordNames)
                             if (!platform::text::EqualsNoCase(record, common)) records.push_back(record);
                         line.AddString(112, JoinedText(records));  // FILE-RECORD-NAME
                         line.AddString(QVX_KW_NOTE, "");
                     });
}
