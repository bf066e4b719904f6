// Base of the output wizards' pages: the output settings, small control
// helpers and the file-name method dialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/property_page.h"

class CQVXOutInfomation;

class CQVXSettingWizardPage : public platform::ui::PropertyPage {
public:
    using PropertyPage::PropertyPage;

    // The file-name method dialog with its caption and mask status, preset
    // with the path form and name type; after OK both take the user's
    // choice and the answer is true.
    static bool AskFileNameMethod(const std::string& caption, int maskStatus, uint8_t& pathForm,
                                  uint8_t& nameType);

protected:
    // The application's output settings; null without an application.
    static CQVXOutInfomation* Holder();

    void Check(int id, bool on);
    bool IsChecked(int id) const;
    void Enable(int id, bool on);
    bool IsEnabled(int id) const;
    void Hide(int id);
};
