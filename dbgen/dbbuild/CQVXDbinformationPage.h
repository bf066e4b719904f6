// The start and final pages of the database generation wizard: what kind
// of database is made from what, and the summary before it is made.
#pragma once

#include <string>

#include "platform/ui/property_page.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXSysManage.h"

class CQVXDbPropSheet;

class CQVXDbinformationPage : public platform::ui::PropertyPage {
public:
    enum { IDD = 2020, IDC_TEXT = 2006, IDC_HEADING = 2007 };

    // startFlag 1: the start page; 0: the final page.
    CQVXDbinformationPage(CQVXDbPropSheet* sheet, int startFlag);
    ~CQVXDbinformationPage() override;

    // The texts of the page, also without its controls.
    std::string StartHeading() const;
    std::string TypeText() const;
    std::string ShowStartText() const;
    std::string ShowSummary() const;
    // Start page in a regeneration: the interface made from the page's own
    // entry becomes the sheet's own and working interface.
    void PrepareRemakeInterface();

    CQVXSysManage* m_pSysManage = nullptr;
    CQVXDatabase* m_pDatabase = nullptr;
    int m_nStartFlag = 0;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
    bool OnCommandHelp() override;

private:
    std::string SystemLine() const;
    void ShowTexts(const std::string& heading, const std::string& text);

    CQVXDbPropSheet* m_pSheet;
};
