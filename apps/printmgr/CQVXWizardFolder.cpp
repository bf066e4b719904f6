// The folder page: the folder and its print control files.
#include "apps/printmgr/CQVXWizardFolder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "apps/printmgr/CQVXWizardSheet.h"
#include "apps/printmgr/QVPrintMgrResource.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/CFileFindEx.h"
#include "platform/fs/path.h"

using platform::ui::MakeControl;

// Asks for the folder and lets Next through only when it holds at least one print control file.
// The edit is the working value: OnBrowse changes nothing but the edit, and OnWizardNext copies it
// to m_strFolder, which the system and finish pages read from here.
CQVXWizardFolder::CQVXWizardFolder(CQVXWizardSheet* sheet)
    : CQVXWizardPage(sheet, IDD_WIZARD_FOLDER, IDS_TITLE_FOLDER, 2) {}

CQVXWizardFolder::~CQVXWizardFolder() = default;

bool CQVXWizardFolder::OnInitDialog() {
    auto* guide =
        new QLabel(QString::fromUtf8("設計書を納品形式で出力したフォルダを指定してください。"), this);
    guide->setWordWrap(true);
    auto* label = new QLabel(QString::fromUtf8("フォルダ："), this);
    auto* edit = MakeControl<QLineEdit>(this, IDC_EDIT_FOLDER);
    label->setBuddy(edit);
    auto* browse = MakeControl<QPushButton>(this, IDC_BUTTON_SELECT, QString::fromUtf8("参照(&F)..."));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(guide, 0, 0, 1, 3);
    layout->addWidget(label, 1, 0);
    layout->addWidget(edit, 1, 1);
    layout->addWidget(browse, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    SetItemText(IDC_EDIT_FOLDER, m_strFolder);
    return true;
}

void CQVXWizardFolder::OnBrowse() {
    std::string start = GetItemText(IDC_EDIT_FOLDER);
    if (start.empty()) {
        std::string personal;
        if (App() && App()->GetPersonalFolder(personal) && !personal.empty()) start = personal;
    }
    if (start.empty()) start = platform::fs::CurrentFolder();
    CQVXSelFolder browser(this, start);
    // A result other than 1 leaves the edit as it was.
    if (browser.Browse() == 1) SetItemText(IDC_EDIT_FOLDER, browser.m_strFolder);
}

int CQVXWizardFolder::OnWizardNext() {
    // Stored before the checks, so m_strFolder takes the edit's text even when Next is then
    // refused.
    m_strFolder = GetItemText(IDC_EDIT_FOLDER);
    if (m_strFolder.empty()) {
        Message("MS_HCP_0001");
        // Returning 0 lets the wizard go on; the page's own template id keeps it here.
        return GetTemplateId();
    }
    int found = 0;
    CFileFindEx finder;
    // The pattern brings its own slash: /data/out becomes /data/out/PRTCTRL*.PMF.
    bool more = finder.FindFile(m_strFolder + QVPrintMgrLoadString(IDS_PRTCTRL_PATTERN));
    while (more) {
        // Steps to a match and tells whether another follows, so it must come before the look at
        // the entry. With a single match it returns false, and that match is still counted.
        more = finder.FindNextFile();
        if (!finder.IsDots()) ++found;
    }
    if (found == 0) {
        Message("MS_HCP_0002");
        return GetTemplateId();
    }
    return 0;
}
