// Copy-library options: preset from the output settings, stored on OK.
#include "apps/home/wizards/CQVXSettingExamCopyDlg.h"

#include <QVBoxLayout>

#include "apps/home/wizards/CQVXOutInfomation.h"

// Connects the shared copy-library form to the output settings: opening the dialog loads the four
// stored choices, and OK writes them back once the form accepts them. Without an application the
// form is not loaded and nothing is stored, but an accepted OK still closes the dialog.
CQVXSettingExamCopyDlg::CQVXSettingExamCopyDlg(QWidget* parent)
    : CQVXSettingExamDialog(parent, IDD, "オプション（登録集）", "HP_WRK_0706"),
      m_Form(*this, {IDC_COPY_COBOL, IDC_COPY_FILE, IDC_COPY_SCREEN, IDC_COPY_FORM}, true) {}

bool CQVXSettingExamCopyDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    if (const CQVXOutInfomation* info = Holder())
        m_Form.Load({info->CopyCobol, info->CopyFileDefinition, info->CopyScreenDefinition,
                     info->CopyFormDefinition});
    return true;
}

void CQVXSettingExamCopyDlg::OnOK() {
    CQVXExamCopyForm::Values values;
    // A refusal returns before EndDialog, so the dialog stays open and the settings are untouched.
    if (!m_Form.Accept(values)) return;
    if (CQVXOutInfomation* info = Holder()) {
        info->CopyCobol = values.cobol;
        info->CopyFileDefinition = values.file;
        info->CopyScreenDefinition = values.screen;
        info->CopyFormDefinition = values.form;
    }
    EndDialog(platform::ui::IDOK);
}
