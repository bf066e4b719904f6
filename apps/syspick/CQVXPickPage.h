// Base of the picker's wizard pages: the sheet they belong to, catalogue
// messages, help through the sheet, and access to numbered controls.
#pragma once

#include <string>

#include "platform/ui/property_page.h"

class CQVSYSPICKApp;
class CQVXSystemSheet;

class CQVXPickPage : public platform::ui::PropertyPage {
public:
    CQVXPickPage(CQVXSystemSheet* sheet, int templateId, int titleId);
    ~CQVXPickPage() override;

    CQVXSystemSheet* GetSystemSheet() const { return m_pSystemSheet; }

protected:
    CQVSYSPICKApp* App() const;
    // Shows the catalogue message; the button pressed.
    int Message(const char* id) const;
    // Shows a refusal and puts the focus on the control; always false.
    bool Refuse(const char* id, int focusId);
    // A help request shows the help of the sheet's operation.
    bool OnCommandHelp() override;

    // Numbered controls: texts (CP932), states.
    std::string GetItemText(int id) const;
    void SetItemText(int id, const std::string& text);
    void EnableItem(int id, bool enable);
    void ShowItem(int id, bool show);
    bool IsChecked(int id) const;
    void CheckItem(int id, bool check);
    void FocusItem(int id);

    CQVXSystemSheet* m_pSystemSheet;
};
