// The picker's wizard: menu, creation, list and change pages, the system
// file they share, the operation code and help.
#pragma once

#include <cstdint>
#include <string>

#include "apps/syspick/CQVXCreatePage.h"
#include "apps/syspick/CQVXDivergePage.h"
#include "apps/syspick/CQVXInputPage.h"
#include "apps/syspick/CQVXSelectPage.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXSmfAccess.h"

class CQVSYSPICKApp;

class CQVXSystemSheet : public platform::ui::PropertySheet {
public:
    CQVXSystemSheet(CQVSYSPICKApp* app, const std::string& caption, QWidget* parent = nullptr);
    ~CQVXSystemSheet() override;

    CQVSYSPICKApp* GetApp() const { return m_pApp; }

    // The help entry of the current operation code (none for other codes).
    void ShowOperationHelp();
    static const char* HelpTopic(uint8_t operation);

    // Ends the wizard with the result once control is back in its loop.
    void EndLater(int result);

    CQVXDivergePage m_DivergePage;
    CQVXCreatePage m_CreatePage;
    CQVXSelectPage m_SelectPage;
    CQVXInputPage m_InputPage;
    // The system file a page opened stays open here until it is closed.
    CQVXSmfAccess m_SmfAccess;
    // The system read for a change; owned by m_SmfAccess.
    CQVXSysManage* m_pSysManage = nullptr;
    uint8_t m_byOperation = 0;
    uint32_t m_bListNotFilled = 1;
    std::string m_strTitles[4];

protected:
    // Cancel on any page gives the main program its window back.
    void OnCancel() override;

private:
    CQVSYSPICKApp* m_pApp;
};
