// Property page base: title, help flag, modified state and lazy creation of
// the controls.
#include "platform/ui/property_page.h"

#include "platform/ui/mnemonic.h"
#include "platform/ui/property_sheet.h"

namespace platform::ui {

// Holds the page's own state and passes each change on to the sheet, if the page is in one.
PropertyPage::PropertyPage(int templateId, const std::string& title)
    : QWidget(nullptr), m_templateId(templateId), m_title(title) {}

// The sheet holds a plain pointer to the page, which has to leave its list here.
PropertyPage::~PropertyPage() {
    if (m_sheet) m_sheet->PageDeleted(this);
}

void PropertyPage::SetTitle(const std::string& title) {
    m_title = title;
    if (m_sheet) m_sheet->PageRetitled(this);
}

void PropertyPage::SetHelpButton(bool hasHelp) {
    m_hasHelp = hasHelp;
    if (m_sheet) m_sheet->PageRetitled(this);
}

void PropertyPage::SetModified(bool changed) {
    m_modified = changed;
    if (m_sheet) m_sheet->PageChanged(this);
}

void PropertyPage::EnsureInitialised() {
    if (m_initialised) return;
    // Set before the hook runs, so that a nested call does not build the controls twice.
    m_initialised = true;
    OnInitDialog();
    // Both helpers search the existing children, so they follow OnInitDialog.
    BindMnemonicLabels(this);
    KeepWrappedLabelsWhole(this);
}

bool PropertyPage::OnApply() {
    OnOK();
    m_modified = false;
    return true;
}

}  // namespace platform::ui
