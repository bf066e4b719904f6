// The subschema list.
#include "docdata/lists/CQVXListDocSubSchema.h"

#include "docdata/base/QVXDocStrings.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"

namespace {

constexpr uint32_t kSubSchemaList = 920020;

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
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        CheckListVersion(ar, QVXReadVersion(ar));
    QVXSerializeRows(ar, m_Rows.Rows(), SerializeRow);
}

int CQVXListDocSubSchema::IsFind(const std::string& file) const {
    if (file.empty()) return 0;
    for (const tagListSubSchemaData& row : m_Rows.Rows())
        if (!row.FileName.empty() && row.FileName == file) return 1;
    return 0;
}

int CQVXListDocSubSchema::AddData() {
    return m_Rows.Add();
}

void CQVXListDocSubSchema::SetBaseName(const std::string& s) {
    if (tagListSubSchemaData* row = m_Rows.Last()) row->BaseName = s;
}

void CQVXListDocSubSchema::SetFileName(const std::string& s) {
    if (tagListSubSchemaData* row = m_Rows.Last()) row->FileName = s;
}

void CQVXListDocSubSchema::AddRecordName(const std::string& name) {
    if (tagListSubSchemaData* row = m_Rows.Last()) row->RecordNames.push_back(name);
}

int CQVXListDocSubSchema::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const std::string& common = QVXDocString(QVX_IDS_KCOM);
    CQVXFmtStringDataArray table;
    int number = 0;
    for (const tagListSubSchemaData& row : m_Rows.Rows()) {
        CQVXFmtStringMap line;
        line.AddString(QVX_KW_NUMBER, std::to_string(++number));
        line.AddString(122, row.BaseName);  // SUBSCHEMA-ID
        std::vector<std::string> records;
        for (const std::string& record : row.RecordNames)
            if (!platform::text::EqualsNoCase(record, common)) records.push_back(record);
        line.AddString(112, JoinedText(records));  // FILE-RECORD-NAME
        line.AddString(QVX_KW_NOTE, "");
        table.AddString(line);
    }
    WriteSortedTable(writer, *view, kSubSchemaList, GetDocumentNum(), table, 122);
    return 1;
}
