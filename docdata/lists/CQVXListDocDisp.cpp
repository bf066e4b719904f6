// The screen definition list.
#include "docdata/lists/CQVXListDocDisp.h"

#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXFmtStringDataArray.h"

namespace {

using platform::text::sjis;

constexpr uint32_t kScreenList = 320010;

void SerializeRow(platform::archive::Archive& ar, tagListDispData& row) {
    QVXSerializeField(ar, row.BaseName);
    QVXSerializeField(ar, row.FileName);
    QVXSerializeField(ar, row.DefName);
    QVXSerializeField(ar, row.DefType);
    QVXSerializeField(ar, row.SizeFirst);
    QVXSerializeField(ar, row.SizeSecond);
    QVXSerializeField(ar, row.Alias);
}

std::string FormatText(uint8_t type) {
    switch (type) {
        case 0: return sjis("自由形式");
        case 64: return sjis("伝票形式");
        default: return {};
    }
}

unsigned SizeValue(uint16_t size) {
    return size == 0xFFFF ? 0 : size;
}

}  // namespace

CQVXListDocDisp::CQVXListDocDisp() = default;
CQVXListDocDisp::~CQVXListDocDisp() = default;

void CQVXListDocDisp::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        CheckListVersion(ar, QVXReadVersion(ar));
    QVXSerializeRows(ar, m_Rows.Rows(), SerializeRow);
}

int CQVXListDocDisp::IsFind(const std::string& key) const {
    if (key.empty()) return 0;
    for (const tagListDispData& row : m_Rows.Rows())
        if (!row.BaseName.empty() && row.BaseName == key) return 1;
    return 0;
}

int CQVXListDocDisp::AddData() {
    return m_Rows.Add();
}

void CQVXListDocDisp::SetBaseName(const std::string& s) {
    if (tagListDispData* row = m_Rows.Last()) row->BaseName = s;
}

void CQVXListDocDisp::SetFileName(const std::string& s) {
    if (tagListDispData* row = m_Rows.Last()) row->FileName = s;
}

void CQVXListDocDisp::SetDefName(const std::string& s) {
    if (tagListDispData* row = m_Rows.Last()) row->DefName = s;
}

void CQVXListDocDisp::SetDefType(uint8_t type) {
    if (tagListDispData* row = m_Rows.Last()) row->DefType = type;
}

void CQVXListDocDisp::SetSize(uint16_t first, uint16_t second) {
    if (tagListDispData* row = m_Rows.Last()) {
        row->SizeFirst = first;
        row->SizeSecond = second;
    }
}

void CQVXListDocDisp::SetAlias(const std::string& s) {
    if (tagListDispData* row = m_Rows.Last()) row->Alias = s;
}

int CQVXListDocDisp::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    const bool byName = view->GetOutCopyNameOpLst() == 1;
    CQVXFmtStringDataArray table;
    int number = 0;
    for (const tagListDispData& row : m_Rows.Rows()) {
        CQVXFmtStringMap line;
        line.AddString(QVX_KW_NUMBER, std::to_string(++number));
        const std::string name = byName ? GetBaseFilename(row.FileName) : FilePathText(*view, row.FileName);
        line.AddString(90, NameWithExplanation(name, row.Alias));  // DESCRIPTOR-NAME
        line.AddString(91, row.DefName);                           // SCREEN-NAME
        line.AddString(92, FormatText(row.DefType));               // SCREEN-TYPE
        line.AddString(94, platform::text::Format("%u/%u", SizeValue(row.SizeFirst),
                                                  SizeValue(row.SizeSecond)));  // SCREEN-SIZE
        line.AddString(QVX_KW_NOTE, "");
        table.AddString(line);
    }
    WriteSortedTable(writer, *view, kScreenList, GetDocumentNum(), table, 90);
    return 1;
}
