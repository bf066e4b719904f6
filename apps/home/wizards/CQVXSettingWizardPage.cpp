// Base of the output wizards' pages.
#include "apps/home/wizards/CQVXSettingWizardPage.h"

#include <QAbstractButton>

#include "CQVXDods541Dlg.h"
#include "apps/home/app/CQVHOMEApp.h"

// Gives wizard pages access to the output settings and to their controls by id. A missing control
// is tolerated: setters do nothing, and IsChecked and IsEnabled answer false, so a wrong id goes
// unnoticed. The file-name dialog works on its own copies, and the caller's two values change only
// after OK. Holder points into the application object, so callers must not delete it.
bool CQVXSettingWizardPage::AskFileNameMethod(const std::string& caption, int maskStatus, uint8_t& pathForm,
                                              uint8_t& nameType) {
    CQVXDods541Dlg dlg(nullptr);
    dlg.Set_Caption(caption);
    dlg.Set_Button(pathForm, nameType);
    dlg.Set_MuskStatus(maskStatus);
    if (dlg.DoModal() != platform::ui::IDOK) return false;
    pathForm = dlg.Get_fpout();
    nameType = dlg.Get_entry();
    return true;
}

CQVXOutInfomation* CQVXSettingWizardPage::Holder() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app ? &app->m_OutInfo : nullptr;
}

void CQVXSettingWizardPage::Check(int id, bool on) {
    if (auto* b = GetDlgItemAs<QAbstractButton>(id)) b->setChecked(on);
}

bool CQVXSettingWizardPage::IsChecked(int id) const {
    auto* b = GetDlgItemAs<QAbstractButton>(id);
    return b && b->isChecked();
}

void CQVXSettingWizardPage::Enable(int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

bool CQVXSettingWizardPage::IsEnabled(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

void CQVXSettingWizardPage::Hide(int id) {
    if (QWidget* w = GetDlgItem(id)) w->hide();
}
