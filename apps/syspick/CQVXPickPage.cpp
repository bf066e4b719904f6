// Shared behaviour of the picker's pages.
#include "apps/syspick/CQVXPickPage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "apps/syspick/CQVSYSPICKApp.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "platform/ui/qt_text.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

// The page keeps the sheet's pointer without owning it. App, the messages and the help all go
// through it, so the sheet has to outlive its pages.
CQVXPickPage::CQVXPickPage(CQVXSystemSheet* sheet, int templateId, int titleId)
    : PropertyPage(templateId, QVSysPickLoadString(titleId)), m_pSystemSheet(sheet) {
    SetHelpButton(true);
}

CQVXPickPage::~CQVXPickPage() = default;

CQVSYSPICKApp* CQVXPickPage::App() const {
    return m_pSystemSheet->GetApp();
}

// Without an application object the answer is 0, which a caller asking for IDYES takes as no
// consent.
int CQVXPickPage::Message(const char* id) const {
    return App() ? App()->ShowMessageWindow(id) : 0;
}

// The fixed result lets a finish step show the message, place the focus and return its failure in
// one statement.
bool CQVXPickPage::Refuse(const char* id, int focusId) {
    Message(id);
    FocusItem(focusId);
    return false;
}

bool CQVXPickPage::OnCommandHelp() {
    m_pSystemSheet->ShowOperationHelp();
    return true;
}

// Tries edit, label and button in turn. An unknown id gives an empty text, which callers cannot
// tell from an empty edit.
std::string CQVXPickPage::GetItemText(int id) const {
    if (auto* edit = GetDlgItemAs<QLineEdit>(id)) return FromQString(edit->text());
    if (auto* label = GetDlgItemAs<QLabel>(id)) return FromQString(label->text());
    if (auto* button = GetDlgItemAs<QAbstractButton>(id)) return FromQString(button->text());
    return {};
}

// Only edits and labels are written; for a button or an unknown id nothing happens, so button
// captions cannot be changed this way.
void CQVXPickPage::SetItemText(int id, const std::string& text) {
    if (auto* edit = GetDlgItemAs<QLineEdit>(id))
        edit->setText(ToQString(text));
    else if (auto* label = GetDlgItemAs<QLabel>(id))
        label->setText(ToQString(text));
}

void CQVXPickPage::EnableItem(int id, bool enable) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

void CQVXPickPage::ShowItem(int id, bool show) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(show);
}

// A missing control, or one that is no button, counts as not checked.
bool CQVXPickPage::IsChecked(int id) const {
    auto* button = GetDlgItemAs<QAbstractButton>(id);
    return button && button->isChecked();
}

void CQVXPickPage::CheckItem(int id, bool check) {
    platform::ui::CheckControl(this, id, check);
}

void CQVXPickPage::FocusItem(int id) {
    if (QWidget* w = GetDlgItem(id)) w->setFocus();
}
