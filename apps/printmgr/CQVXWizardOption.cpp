// The printer page.
#include "apps/printmgr/CQVXWizardOption.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "apps/printmgr/CQVXPrintDialog.h"
#include "apps/printmgr/QVPrintMgrResource.h"
#include "platform/ui/dialog.h"

using platform::ui::MakeControl;

// Chooses the printer and keeps it in three forms: the bare name for display and two texts with
// the port. Both ways in, the default taken by OnSetActive and the dialog opened by
// OnSelectPrinter, go through SetPrinter, which keeps the three forms and the edit in step.
CQVXWizardOption::CQVXWizardOption(CQVXWizardSheet* sheet)
    : CQVXWizardPage(sheet, IDD_WIZARD_OPTION, IDS_TITLE_OPTION, 4) {}

CQVXWizardOption::~CQVXWizardOption() = default;

bool CQVXWizardOption::OnInitDialog() {
    auto* guide = new QLabel(QString::fromUtf8("印刷するプリンタを指定してください。"), this);
    guide->setWordWrap(true);
    auto* label = new QLabel(QString::fromUtf8("プリンタ："), this);
    auto* edit = MakeControl<QLineEdit>(this, IDC_EDIT_PRINTER);
    edit->setReadOnly(true);
    edit->setEnabled(false);
    auto* select =
        MakeControl<QPushButton>(this, IDC_BUTTON_SELECT, QString::fromUtf8("プリンタ選択(&P)..."));
    connect(select, &QPushButton::clicked, this, [this] { OnSelectPrinter(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(guide, 0, 0, 1, 3);
    layout->addWidget(label, 1, 0);
    layout->addWidget(edit, 1, 1);
    layout->addWidget(select, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    return true;
}

void CQVXWizardOption::SetPrinter(const std::string& device, const std::string& port) {
    m_strDeviceName = device;
    // Device LP1 on port LPT1: gives "LP1 on LPT1:" here and "LP1 - LPT1:" below.
    m_strDeviceOnPort = device + " on " + port;
    m_strDeviceDashPort = device + " - " + port;
    SetItemText(IDC_EDIT_PRINTER, m_strDeviceName);
}

bool CQVXWizardOption::OnSetActive() {
    CQVXWizardPage::OnSetActive();
    CQVXPrintDialog dialog(this);
    dialog.GetDefaults();
    // Replaces an earlier choice too: a printer picked in the dialog is lost when the user leaves
    // this page and comes back to it.
    SetPrinter(dialog.GetDeviceName(), dialog.GetPortName());
    return true;
}

void CQVXWizardOption::OnSelectPrinter() {
    CQVXPrintDialog dialog(this);
    if (dialog.DoModal() == platform::ui::IDOK) SetPrinter(dialog.GetDeviceName(), dialog.GetPortName());
}

int CQVXWizardOption::OnWizardNext() {
    // The bare name has to be tested, as the two joined texts hold their separator even when
    // device and port are both empty.
    if (m_strDeviceName.empty()) {
        Message("MS_HCP_0008");
        return GetTemplateId();
    }
    return 0;
}
