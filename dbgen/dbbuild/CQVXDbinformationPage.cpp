// Start and final pages: the kind of database, its sources and its name.
#include "dbgen/dbbuild/CQVXDbinformationPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <ctime>

#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "platform/ui/qt_text.h"

using platform::ui::ToQString;

// Serves as both the opening and the closing page of the wizard, chosen by the start flag, and
// shows read-only text about the database being made. OnInitDialog finds the database record and
// OnSetActive redraws the texts at each visit, so they follow changes made on other pages.
// m_pDatabase only borrows the record from an interface the sheet holds; the text builders accept
// null and fall back to defaults. Finishing from the closing page stamps the record with the time
// and its creation flags.
CQVXDbinformationPage::CQVXDbinformationPage(CQVXDbPropSheet* sheet, int startFlag)
    : PropertyPage(IDD), m_nStartFlag(startFlag), m_pSheet(sheet) {}

CQVXDbinformationPage::~CQVXDbinformationPage() = default;

void CQVXDbinformationPage::PrepareRemakeInterface() {
    // The release below empties m_pEditCopy, so a second call ends here and keeps the interface
    // made by the first.
    if (!m_pSheet->m_pEditCopy) return;
    // The interface takes the page's entry (the sheet's copy) as its own.
    auto* ent = new CQVXEntInterface(m_pSheet->m_pEditCopy.release(), 0);
    // The previous interface is deleted unless it is also the expanded one, which the sheet still
    // points to.
    if (m_pSheet->m_pOwnInterface && m_pSheet->m_pOwnInterface != m_pSheet->m_pExpInterface)
        delete m_pSheet->m_pOwnInterface;
    m_pSheet->m_pOwnInterface = ent;
    m_pSheet->m_pWorkInterface = ent;
    ent->SetSysManageExt(m_pSysManage);
    // Points into the new interface, since a pointer into the deleted one would dangle.
    m_pDatabase = ent->m_pDatabase.get();
}

bool CQVXDbinformationPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* heading = platform::ui::MakeControl<QLabel>(this, IDC_HEADING);
    heading->setWordWrap(true);
    auto* text = platform::ui::MakeControl<QPlainTextEdit>(this, IDC_TEXT);
    text->setReadOnly(true);
    layout->addWidget(heading);
    layout->addWidget(text, 1);

    if (m_nStartFlag) {
        if (m_pSheet->m_bExistingEntry) {
            // No text is drawn in this branch; OnSetActive does it once the page is shown.
            PrepareRemakeInterface();
        } else {
            m_pSysManage = m_pSheet->m_pSysManage;
            if (m_pSheet->m_pWorkInterface) m_pDatabase = m_pSheet->m_pWorkInterface->m_pDatabase.get();
            ShowTexts(StartHeading(), ShowStartText());
        }
    } else {
        m_pSysManage = m_pSheet->m_pSysManage;
        if (m_pSheet->m_pExpInterface) m_pDatabase = m_pSheet->m_pExpInterface->m_pDatabase.get();
    }
    return true;
}

void CQVXDbinformationPage::ShowTexts(const std::string& heading, const std::string& text) {
    if (auto* h = GetDlgItemAs<QLabel>(IDC_HEADING)) h->setText(ToQString(heading));
    if (auto* t = GetDlgItemAs<QPlainTextEdit>(IDC_TEXT)) t->setPlainText(ToQString(text));
}

bool CQVXDbinformationPage::OnSetActive() {
    platform::ui::PropertySheet* sheet = GetSheet();
    if (m_nStartFlag) {
        if (sheet) sheet->SetWizardButtons(platform::ui::PSWIZB_NEXT);
        ShowTexts(StartHeading(), ShowStartText());
    } else {
        // Fetched again because the expanded interface may have been made or replaced since
        // OnInitDialog ran.
        if (m_pSheet->m_pExpInterface) m_pDatabase = m_pSheet->m_pExpInterface->m_pDatabase.get();
        if (sheet) sheet->SetWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH);
        // The acquired sources stay: the name page records them afresh on
        // every Next, and the generation records them with the entry.
        ShowTexts(QVXDbString(IDS_DBB_START_COPY), ShowSummary());
    }
    return true;
}

std::string CQVXDbinformationPage::StartHeading() const {
    // Without a database both values are 0 and the general heading is used. Bit 1 is tested first,
    // and only there does the type matter: flags 5 with type 3 give the team heading, flags 6 give
    // the copy heading whatever the type.
    const uint8_t create = m_pDatabase ? m_pDatabase->GetCreate() : 0;
    const uint8_t type = m_pDatabase ? m_pDatabase->GetCreateType() : 0;
    if (create & 1) {
        switch (type) {
            case 2: return QVXDbString(IDS_DBB_START_PROJECT);
            case 3: return QVXDbString(IDS_DBB_START_TEAM);
            case 4: return QVXDbString(IDS_DBB_START_HLV);
            default: return QVXDbString(IDS_DBB_START_OTHER);
        }
    }
    if (create & 2) return QVXDbString(IDS_DBB_START_COPY);
    return QVXDbString(IDS_DBB_START_OTHER);
}

std::string CQVXDbinformationPage::TypeText() const {
    // Follows the same decisions as StartHeading, so a new type has to be added to both; here the
    // fallback is the ordinary type.
    const uint8_t create = m_pDatabase ? m_pDatabase->GetCreate() : 0;
    const uint8_t type = m_pDatabase ? m_pDatabase->GetCreateType() : 0;
    if (create & 1) {
        switch (type) {
            case 2: return QVXDbString(IDS_DBB_TYPE_PROJECT);
            case 3: return QVXDbString(IDS_DBB_TYPE_TEAM);
            case 4: return QVXDbString(IDS_DBB_TYPE_HLV);
            default: return QVXDbString(IDS_DBB_TYPE_ORDINARY);
        }
    }
    if (create & 2) return QVXDbString(IDS_DBB_TYPE_COPY);
    return QVXDbString(IDS_DBB_TYPE_ORDINARY);
}

std::string CQVXDbinformationPage::SystemLine() const {
    CQVXSysStruct* structure = m_pSysManage ? m_pSysManage->GetSysStruct() : nullptr;
    // An empty result tells ShowStartText that there is no system block to set apart.
    if (!structure) return {};
    return QVXDbString(IDS_DBB_LABEL_SYSTEM) + "\r\n  " + structure->GetId() + "\r\n";
}

std::string CQVXDbinformationPage::ShowStartText() const {
    std::string text = SystemLine();
    // The blank line is added only after a system line, so the text does not open with an empty
    // one.
    if (!text.empty()) text += "\r\n";
    return text + QVXDbString(IDS_DBB_LABEL_TYPE) + "\r\n  " + TypeText() + "\r\n";
}

std::string CQVXDbinformationPage::ShowSummary() const {
    std::string text = SystemLine();
    text += "\r\n" + QVXDbString(IDS_DBB_LABEL_TYPE) + "\r\n  " + TypeText() + "\r\n";
    text += "\r\n" + QVXDbString(IDS_DBB_LABEL_SOURCES) + "\r\n";
    if (m_pDatabase)
        for (const auto& s : *m_pDatabase->GetAllDisplay()) text += "  +" + s->GetSource() + "\r\n";
    text += "\r\n" + QVXDbString(IDS_DBB_LABEL_DATABASE) + "\r\n  " +
            (m_pDatabase ? m_pDatabase->GetDatabase() : std::string()) + "\r\n";
    const std::string comment = m_pDatabase ? m_pDatabase->GetComment() : std::string();
    // A comment gets its own line end here. Without one, the break that opens the next block ends
    // the indented line instead, so no extra blank line appears.
    text +=
        "\r\n" + QVXDbString(IDS_DBB_LABEL_COMMENT) + "\r\n  " + comment + (comment.empty() ? "" : "\r\n");
    const uint8_t sub = m_pDatabase ? m_pDatabase->GetSubFolder() : 0;
    // 0 reads as off, which is also what a missing database shows; a value other than 0 or 1
    // leaves the setting blank.
    const std::string flag = sub == 1   ? QVXDbString(IDS_DBB_SUBFOLDER_ON)
                             : sub == 0 ? QVXDbString(IDS_DBB_SUBFOLDER_OFF)
                                        : std::string();
    text += "\r\n" + QVXDbString(IDS_DBB_LABEL_OPTION) + "\r\n  " + QVXDbString(IDS_DBB_LABEL_SUBFOLDER) +
            " : " + flag + "\r\n";
    return text;
}

bool CQVXDbinformationPage::OnWizardFinish() {
    // Only the closing page writes to the record; the start page just lets the wizard end.
    if (!m_nStartFlag && m_pSheet->m_pExpInterface && m_pSheet->m_pExpInterface->m_pDatabase) {
        CQVXDatabase& db = *m_pSheet->m_pExpInterface->m_pDatabase;
        db.SetUpdate(static_cast<int64_t>(std::time(nullptr)));
        // Replaces the whole flag value, 2 for a copy database and 1 otherwise, so a bit 4 set
        // earlier is dropped. DBCreate adds it again when it builds from projects alone.
        db.SetCreate(m_pSheet->m_nDbKind == 1 ? 2 : 1);
    }
    return true;
}

bool CQVXDbinformationPage::OnCommandHelp() {
    // Each kind of database has its own pair of help topics, one for the start page and one for
    // the closing page.
    const bool copy = m_pSheet->m_nDbKind == 1;
    const char* id =
        m_nStartFlag ? (copy ? "HP_WRK_0301" : "HP_WRK_0201") : (copy ? "HP_WRK_0306" : "HP_WRK_0204");
    if (m_pSheet->m_pHelpMap) m_pSheet->m_pHelpMap->ShowHelpWindow(id);
    return true;
}
