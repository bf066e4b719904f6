// First page of the output wizards.
#include "apps/filelink/wizards/CQVXDocumentFirstPage.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXDocumentLastPage.h"
#include "apps/filelink/wizards/CQVXWizardSheet.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "apps/filelink/wizards/QVXWizardSummary.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/text/sjis.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

using platform::ui::MakeControl;

namespace {

// Lays out the opening wizard page and then fills the shared output record from the active system.
// OnInitDialog builds the controls and defers the real work to Initialise through a zero-delay
// timer. Initialise runs as a chain in which each stage needs the one before: system list, entry,
// management file, database, then options, languages and common sources. A failing stage shows its
// message and returns false, so the fields after it keep their former values. The form page reads
// its database, language and family settings from this record.
QPixmap FamilyPicture(QColor top) {
    QPixmap picture(110, 240);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, picture.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, QColor(0xee, 0xf2, 0xf7));
    p.fillRect(picture.rect(), fill);
    p.setPen(QColor(255, 255, 255, 170));
    for (int y = 30; y < picture.height(); y += 30) p.drawLine(14, y, picture.width() - 14, y);
    return picture;
}

}  // namespace

CQVXDocumentFirstPage::CQVXDocumentFirstPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

bool CQVXDocumentFirstPage::OnInitDialog() {
    auto* pictures = new QVBoxLayout;
    const std::pair<int, QColor> bitmaps[] = {{IDC_BMP_DESIGN, QColor(0x1f, 0x4e, 0x8c)},
                                              {IDC_BMP_LIST, QColor(0x2e, 0x7d, 0x32)},
                                              {IDC_BMP_EXAMINE, QColor(0x8c, 0x4a, 0x1f)}};
    // The families are numbered by their order in the table above, counting from 1. For
    // m_nDocFamily 2 the second entry, the list picture, stays visible and the other two are
    // hidden.
    int family = 0;
    for (const auto& [id, colour] : bitmaps) {
        auto* label = MakeControl<QLabel>(this, id);
        label->setPixmap(FamilyPicture(colour));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Only the family's own picture from the start: the sheet takes its
        // size from its pages when it is first shown.
        if (Info().m_nDocFamily != ++family) label->hide();
        pictures->addWidget(label);
    }
    pictures->addStretch(1);
    auto* heading = MakeControl<QLabel>(this, IDC_HEADING);
    heading->setWordWrap(true);
    auto* summary = MakeControl<QPlainTextEdit>(this, IDC_SUMMARY);
    summary->setReadOnly(true);
    // The summary lines up its lists by columns.
    summary->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addWidget(summary, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(right, 1);
    // Run once the sheet's loop runs: its messages are modal, and ending the
    // wizard is only possible from inside that loop.
    QPointer<CQVXDocumentFirstPage> self(this);
    // The guarded pointer becomes null if the page is deleted before the timer fires, so the
    // lambda tests it before touching the page.
    QTimer::singleShot(0, this, [self] {
        // A wizard that already ended initialises nothing.
        if (self && self->GetSheet() && self->GetSheet()->isVisible()) self->Initialise();
    });
    return true;
}

// A sheet of the wizard's own class ends through its EndWizard; another kind of sheet is closed as
// a plain dialog with the same result, and without a sheet nothing happens.
void CQVXDocumentFirstPage::EndWizard(int result) {
    if (auto* sheet = dynamic_cast<CQVXWizardSheet*>(GetSheet()))
        sheet->EndWizard(result);
    else if (GetSheet())
        GetSheet()->EndDialog(result);
}

bool CQVXDocumentFirstPage::Initialise() {
    CQVFILELINKApp& app = App();
    CQVXOutInfomation& info = Info();
    // 1. The family's picture.
    Show(IDC_BMP_DESIGN, info.m_nDocFamily == 1);
    Show(IDC_BMP_LIST, info.m_nDocFamily == 2);
    Show(IDC_BMP_EXAMINE, info.m_nDocFamily == 3);
    // MakeCommonInf of the last page later sends this value as the process type of the request.
    info.m_nProcType = info.m_nDocFamily;

    // 2-4. The active system.
    CQVXRegAccess reg;
    CQVXSystemList* systems = reg.ReadSystemList();
    if (!systems) return Message("MS_COM_ERR_0201"), false;
    info.m_strSystemId = systems->GetActiveSystem();
    CQVXEntrySystem* entry = systems->GetEntrySystem(info.m_strSystemId);
    if (!entry) return Message("MS_COM_ERR_0301"), false;
    info.m_strSystemFolder = entry->GetFolder();
    const std::string smfPath = entry->GetFolderPath();

    // 5, 6. Its management file, read-locked while the wizard runs.
    if (info.m_pSmfAccess) {
        // An access left from an earlier initialisation is closed and freed before the pointer is
        // replaced; otherwise the old object would be lost with its file still open.
        info.m_pSmfAccess->CloseSmf();
        delete info.m_pSmfAccess;
    }
    // The access object lives in the record and not in a local variable, since the file has to
    // stay open after this method returns.
    info.m_pSmfAccess = new CQVXSmfAccess;
    if (info.m_pSmfAccess->OpenSmf(smfPath.c_str(), CQVXSmfAccess::modeRead, 1) != 0) {
        const uint32_t code = info.m_pSmfAccess->GetErrorCode();
        // A missing file and a sharing conflict have messages of their own; any other error code
        // falls to the general one.
        Message(code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_PIK_ERR_0202"
                : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                                   : "MS_COM_ERR_0305");
        return false;
    }
    info.m_pSysManage = info.m_pSmfAccess->ReadSmf(systems->GetBaseinfoPath().c_str());
    if (!info.m_pSysManage) return Message("MS_COM_ERR_0306"), false;
    CQVXSysManage* sys = info.m_pSysManage;

    // 7, 8. The database, and the development manager's in line with it.
    const bool automatic = !info.m_strAutoDatabase.empty();
    // A database named in m_strAutoDatabase is looked up by that name; without a name the system's
    // selected database is taken.
    CQVXDatabase* db = automatic ? sys->GetDb(info.m_strAutoDatabase) : sys->GetSelectDb();
    if (!db) return Message("MS_WRK_ERR_0204"), false;
    if (CQVXDatabase* ent = app.m_pEntInterface ? app.m_pEntInterface->GetSelSources() : nullptr) {
        // The development manager's entry is replaced as a whole only when it displays nothing and
        // no database was named. In the other cases just the creation flags and the subfolder
        // setting are brought in line, so that what it displays is kept.
        if (ent->GetAllDisplay()->empty() && !automatic) {
            *ent = *db;
        } else {
            ent->SetCreate(db->GetCreate());
            ent->SetSubFolder(db->GetSubFolder());
        }
    }
    info.m_strDatabase = db->GetDatabase();

    // 9. The version the document generation needs.
    if (db->GetCreate() & 4) {
        // With bit 4 in the creation flags the version check in the other branch is not run at
        // all.
        app.m_bDbCreateFlag4 = 1;
    } else if (CQVXDocumentLastPage::CheckAnalysisDbVersion(info.m_strDatabase, db->GetCreate()) != 0) {
        Message("MS_ADM_ERR_0225");
        // This is the one failure here that also ends the wizard, with the result -1.
        EndWizard(-1);
        return false;
    }
    // 10.
    info.m_nDbCreate = db->GetCreate();
    info.m_nDbCreateType = db->GetCreateType();

    // 11. The system's output options.
    CQVXOutputOption* out = sys->GetOutOption();
    CQVXOutOpCommon* common = out ? out->GetOutOpCommon() : nullptr;
    if (common) {
        if (CQVXOutOpOfficeType* office = common->GetOutOpOfficeType())
            info.m_nOfficeType = office->GetOfficeType();
        // The map is emptied first so that identifiers from an earlier system do not remain. The
        // record then gets its own copies, and null entries are passed over.
        info.m_IdentiferMap.clear();
        for (const auto& [key, ident] : *common->GetAllIdentifer())
            if (ident) info.m_IdentiferMap[key] = std::make_unique<CQVXIdentiferOutOp>(*ident);
        if (CQVXOutOpLanguage* language = common->GetOutOpLanguage()) {
            info.m_bCobolFlag = language->GetCobolFlag();
            info.m_bOcobolFlag = language->GetOcobolFlag();
            info.m_nTargetResource = language->GetTargetFlag();
        }
    }
    // 12. Languages.
    if (info.m_bCobolFlag == 1 && info.m_bOcobolFlag == 1)
        info.m_nLanguage = 3;
    else if (info.m_bCobolFlag == 1)
        info.m_nLanguage = 1;
    else if (info.m_bOcobolFlag == 1)
        info.m_nLanguage = 2;
    // COBOL gives 1, OCOBOL 2 and both 3; this step adds 4. With both languages and m_nDbDefState
    // 3 the result is 3 | 4 = 7, while a state of exactly 2 gives 4 alone. Product type 4 skips
    // the step.
    if ((info.m_nDbDefState & 2) && app.m_nProductType != 4)
        info.m_nLanguage = info.m_nDbDefState == 2 ? 4 : static_cast<uint8_t>(info.m_nLanguage | 4);
    // 13. Common sources.
    CQVXSysOption* option = sys->GetSysOption();
    CQVXSysOpCommonSource* commonSource = option ? option->GetSysOpCommonSource() : nullptr;
    const bool modules = commonSource && commonSource->GetComModuleSource() &&
                         commonSource->GetComModuleSource()->GetSetFlag() == 1;
    const bool areas = commonSource && commonSource->GetComAreaSource() &&
                       commonSource->GetComAreaSource()->GetSetFlag() == 1;
    // Modules alone give 1, areas alone 2 and both 3. With neither set the record keeps its former
    // value.
    if (modules || areas) info.m_nCommonSource = modules && areas ? 3 : modules ? 1 : 2;

    // 14. What the run will use.
    if (auto* heading = GetDlgItemAs<QLabel>(IDC_HEADING))
        heading->setText(platform::ui::ToQString(HeadingText(info.m_nDocFamily)));
    if (auto* summary = GetDlgItemAs<QPlainTextEdit>(IDC_SUMMARY))
        summary->setPlainText(platform::ui::ToQString(BuildSummary()));
    return true;
}

std::string CQVXDocumentFirstPage::BuildSummary() {
    return QVXDatabaseSummary(CQVFILELINKApp::GetApp()->m_OutInfo);
}

// The family's own string is inserted into the format string 20770. Family 3 uses string 20761; a
// family of 0 or 4 is treated as 1 and uses 20759.
std::string CQVXDocumentFirstPage::HeadingText(int family) {
    if (family < 1 || family > 3) family = 1;
    return platform::text::Format(QVXWizardString(20770).c_str(), QVXWizardString(20758 + family).c_str());
}

bool CQVXDocumentFirstPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_NEXT);
    SetHelpNumber(1, 1, 1);
    return true;
}

// For family 3 the output method and asset kind are reset to 0, so values left in the record
// cannot carry over. The result 0 lets the wizard go on in its normal order.
int CQVXDocumentFirstPage::OnWizardNext() {
    if (Info().m_nDocFamily == 3) {
        Info().m_nOutputMethod = 0;
        Info().m_nAssetKind = 0;
    }
    return 0;
}
