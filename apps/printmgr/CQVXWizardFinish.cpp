// The last page: what will be printed, where from and on which printer.
#include "apps/printmgr/CQVXWizardFinish.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "apps/printmgr/CQVXWizardSheet.h"
#include "apps/printmgr/QVPrintMgrResource.h"

using platform::ui::MakeControl;

// Gathers the choices of the earlier pages for a last look and passes them on. OnSetActive writes
// the summary from the sheet's system, folder and printer pages; OnWizardFinish copies the four
// values for printing into this page and then into the sheet.
CQVXWizardFinish::CQVXWizardFinish(CQVXWizardSheet* sheet)
    : CQVXWizardPage(sheet, IDD_WIZARD_FINISH, IDS_TITLE_FINISH, 5) {}

CQVXWizardFinish::~CQVXWizardFinish() = default;

bool CQVXWizardFinish::OnInitDialog() {
    auto* guide = new QLabel(
        QString::fromUtf8("以下の設定で、ドキュメントの印刷を開始します。確認してください。"), this);
    guide->setWordWrap(true);
    auto* summary = MakeControl<QPlainTextEdit>(this, IDC_EDIT_SUMMARY);
    summary->setReadOnly(true);
    auto* right = new QVBoxLayout;
    right->addWidget(guide);
    right->addWidget(summary, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MakePicture(), 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    return true;
}

bool CQVXWizardFinish::OnSetActive() {
    CQVXWizardPage::OnSetActive();
    const std::string indent = QVPrintMgrLoadString(IDS_SUMMARY_INDENT);
    // Built anew on each entry, since Back lets the user change a choice. Each heading is followed
    // by its value on an indented line; SetItemText turns the CR LF breaks into plain line feeds.
    const std::string text =
        QVPrintMgrLoadString(IDS_SUMMARY_SYSTEM) + "\r\n" + indent + m_pSheet->m_SelectPage.m_strSystemName +
        "\r\n" + QVPrintMgrLoadString(IDS_SUMMARY_FOLDER) + "\r\n" + indent +
        m_pSheet->m_FolderPage.m_strFolder + "\r\n" + QVPrintMgrLoadString(IDS_SUMMARY_PRINTER) + "\r\n" +
        indent + m_pSheet->m_OptionPage.m_strDeviceName;
    SetItemText(IDC_EDIT_SUMMARY, text);
    return true;
}

// Makes no checks of its own: the folder, system and printer pages each refuse Next while their
// value is empty. Unlike the summary, which shows the bare device name, both printer texts carry
// the port.
bool CQVXWizardFinish::OnWizardFinish() {
    m_strWordPrinter = m_pSheet->m_OptionPage.m_strDeviceDashPort;
    m_strExcelPrinter = m_pSheet->m_OptionPage.m_strDeviceOnPort;
    m_strFolder = m_pSheet->m_FolderPage.m_strFolder;
    m_strFileName = m_pSheet->m_SelectPage.m_strFileName;
    m_pSheet->m_strWordPrinter = m_strWordPrinter;
    m_pSheet->m_strExcelPrinter = m_strExcelPrinter;
    m_pSheet->m_strFolder = m_strFolder;
    m_pSheet->m_strFileName = m_strFileName;
    return true;
}
