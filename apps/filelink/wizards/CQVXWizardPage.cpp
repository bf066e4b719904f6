// Shared helpers of the wizard pages.
#include "apps/filelink/wizards/CQVXWizardPage.h"

#include <QAbstractButton>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXListSheet.h"
#include "platform/ui/property_sheet.h"

CQVXWizardPage::CQVXWizardPage(int templateId, const std::string& title) : PropertyPage(templateId, title) {
    SetHelpButton(true);
}

CQVFILELINKApp& CQVXWizardPage::App() const {
    return *CQVFILELINKApp::GetApp();
}

CQVXOutInfomation& CQVXWizardPage::Info() const {
    return App().m_OutInfo;
}

int CQVXWizardPage::Message(const std::string& id) const {
    return App().m_pMessageMap ? App().m_pMessageMap->ShowMessageWindow(id) : 0;
}

int CQVXWizardPage::Message(const std::string& id, const std::string& text) const {
    return App().m_pMessageMap ? App().m_pMessageMap->ShowMessageWindow(id, text) : 0;
}

void CQVXWizardPage::SetButtons(unsigned flags) {
    if (GetSheet()) GetSheet()->SetWizardButtons(flags);
}

void CQVXWizardPage::SetHelpNumber(int design, int list, int examine) {
    // Each sheet keeps its own number.
    if (Info().m_nDocFamily == 1) {
        if (auto* sheet = dynamic_cast<CQVXDocumentSheet*>(GetSheet())) sheet->m_nCurrentPage = design;
    } else if (Info().m_nDocFamily == 2) {
        if (auto* sheet = dynamic_cast<CQVXListSheet*>(GetSheet())) sheet->m_nCurrentPage = list;
    } else if (Info().m_nDocFamily == 3) {
        if (auto* sheet = dynamic_cast<CQVXExamineSheet*>(GetSheet())) sheet->m_nCurrentPage = examine;
    }
}

bool CQVXWizardPage::ForwardHelp(unsigned families) {
    if (!(families & (1u << Info().m_nDocFamily))) return false;
    if (auto* sheet = dynamic_cast<CQVXDocumentSheet*>(GetSheet())) return sheet->OnCommandHelp() != 0;
    if (auto* sheet = dynamic_cast<CQVXExamineSheet*>(GetSheet())) return sheet->OnCommandHelp() != 0;
    if (auto* sheet = dynamic_cast<CQVXListSheet*>(GetSheet())) return sheet->OnCommandHelp() != 0;
    return false;
}

void CQVXWizardPage::Check(int id, bool on) {
    if (auto* b = GetDlgItemAs<QAbstractButton>(id)) {
        // Radios of one group would refuse to clear otherwise.
        const bool exclusive = b->autoExclusive();
        if (!on) b->setAutoExclusive(false);
        b->setChecked(on);
        b->setAutoExclusive(exclusive);
    }
}

bool CQVXWizardPage::IsChecked(int id) const {
    auto* b = GetDlgItemAs<QAbstractButton>(id);
    return b && b->isChecked();
}

void CQVXWizardPage::Enable(int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

bool CQVXWizardPage::IsEnabled(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

void CQVXWizardPage::Show(int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(on);
}
