// The GUI-COBOL form list.
#include "docdata/lists/CQVXListDocHvnForm.h"

#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using platform::text::sjis;

// Archives the form rows and writes one output line for each. Rows arrive complete: SetHvnForm in
// the header gathers names and counts into a local row, and AppendRow stores it, so no setters
// work on a half-filled row here. Loading accepts rows of the current version only. OutputIt
// derives the procedure count from two stored counters, depending on the request.
constexpr uint32_t kHvnFormList = 1020010;

// Fields are stored in this order, so a change here needs a new version number for the check in
// Serialize to turn older rows away.
void SerializeRow(platform::archive::Archive& ar, tagListHvnFormData& row) {
    QVXSerializeField(ar, row.FormName);
    QVXSerializeField(ar, row.Caption);
    QVXSerializeField(ar, row.StartForm);
    QVXSerializeField(ar, row.ProcedureCount);
    QVXSerializeField(ar, row.PBProcedureCount);
    QVXSerializeField(ar, row.EventCount);
    QVXSerializeField(ar, row.ControlCount);
    QVXSerializeField(ar, row.ModuleName);
    QVXSerializeField(ar, row.ModuleType);
    QVXSerializeField(ar, row.MajorVersion);
    QVXSerializeField(ar, row.MinorVersion);
    QVXSerializeField(ar, row.Description);
    QVXSerializeField(ar, row.ProjectName);
    QVXSerializeField(ar, row.Title);
    QVXSerializeField(ar, row.Subject);
    QVXSerializeField(ar, row.Author);
    QVXSerializeField(ar, row.CompanyName);
}

}  // namespace

CQVXListDocHvnForm::CQVXListDocHvnForm() = default;
CQVXListDocHvnForm::~CQVXListDocHvnForm() = default;

void CQVXListDocHvnForm::Serialize(platform::archive::Archive& ar) {
    CQVXListDocData::Serialize(ar);
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
    } else if (QVXReadVersion(ar) != QVXGetVersion()) {
        // Clearing first means a list that held rows before the load ends up empty instead of
        // keeping them. The return skips the row reader, which knows only the current layout.
        m_Rows.Rows().clear();
        return;
    }
    QVXSerializeRows(ar, m_Rows.Rows(), SerializeRow);
}

// Replacing the whole row sets its counters to 0, which SetComScriptCount relies on because it
// only increments them.
void CQVXListDocHvnForm::InitializeData(tagListHvnFormData* row) {
    *row = tagListHvnFormData();
}

void CQVXListDocHvnForm::AppendRow(const tagListHvnFormData& row) {
    // Add either creates a row or throws, so Last() cannot be null in the assignment that follows.
    m_Rows.Add();
    *m_Rows.Last() = row;
}

// The request plays no part, so a null view is accepted; one row is enough.
int CQVXListDocHvnForm::IsOutput(CQVXRefOption*) const {
    return m_Rows.IsEmpty() ? 0 : 1;
}

int CQVXListDocHvnForm::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    // Only the result 1 counts every procedure; otherwise those with the PB flag are left out.
    const bool allProcedures = view->IsOutHvnOrZent(kHvnFormList) == 1;
    return WriteRows(
        writer, *view, kHvnFormList, kHvnFormList, 130, m_Rows.Rows(),
        [&](CQVXFmtStringMap& line, const tagListHvnFormData& row) {
            line.AddString(130, row.FormName);                                    // HLV-FORM-ID
            line.AddString(131, row.Caption);                                     // HLV-FORM-CAPTION
            // The mark appears for the value 1 alone; any other StartForm value leaves the cell
            // empty.
            line.AddString(132, row.StartForm == 1 ? sjis("○") : std::string());  // HLV-START-FORM
            // With 7 procedures of which 2 carry the PB flag, the cell shows 7 when all are
            // requested and 5 otherwise. The difference cannot go negative for rows from
            // SetHvnForm, as each flagged entry is counted in both fields.
            const int procedures =
                allProcedures ? row.ProcedureCount : row.ProcedureCount - row.PBProcedureCount;
            line.AddString(133, std::to_string(procedures));        // HLV-COM-PROCEDURE-NO
            line.AddString(134, std::to_string(row.EventCount));    // HLV-EVENT-PROCEDURE-NO
            line.AddString(135, std::to_string(row.ControlCount));  // HLV-CONTROL-NO
            line.AddString(136, row.ModuleName);                    // HLV-FILE-NAME
            line.AddString(137, row.ModuleType == 0   ? std::string("EXE")
                                : row.ModuleType == 1 ? std::string("DLL")
                                                      : std::string());  // HLV-FILE-TYPE
            // Major version 2 and minor version 5 give "2/5".
            line.AddString(138, std::to_string(row.MajorVersion) + "/" + std::to_string(row.MinorVersion));
            line.AddString(139, row.Description);                       // HLV-FILE-DESCRIPTION
            line.AddString(140, FilePathText(*view, row.ProjectName));  // HLV-NAME
            line.AddString(141, row.Title);
            line.AddString(142, row.Subject);
            line.AddString(143, row.Author);
            line.AddString(144, row.CompanyName);
            line.AddString(QVX_KW_NOTE, "");
        });
}
