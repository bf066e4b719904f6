// Base of the option sheets' pages: the host that shows their messages and
// help, the page's help topic, and small helpers on numbered controls.
#pragma once

#include <string>

#include "platform/ui/property_page.h"

class CQVXSettingsHost;

class CQVXSettingsPage : public platform::ui::PropertyPage {
public:
    CQVXSettingsPage(CQVXSettingsHost* host, int templateId, const std::string& title, const char* helpId);

    CQVXSettingsHost* GetHost() const { return m_pHost; }
    const std::string& GetHelpId() const { return m_strHelpId; }

protected:
    bool OnCommandHelp() override;

    int Message(const std::string& id) const;
    int Message(const std::string& id, const std::string& text) const;

    void Check(int id, bool on);
    bool IsChecked(int id) const;
    void Enable(int id, bool on);

private:
    CQVXSettingsHost* m_pHost;
    std::string m_strHelpId;
};
