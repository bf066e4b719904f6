// The print manager's wizard: the five pages, the current step for help,
// and the four texts it hands to the printing run.
#pragma once

#include <cstdint>
#include <string>

#include "apps/printmgr/CQVXWizardFinish.h"
#include "apps/printmgr/CQVXWizardFolder.h"
#include "apps/printmgr/CQVXWizardIntro.h"
#include "apps/printmgr/CQVXWizardOption.h"
#include "apps/printmgr/CQVXWizardSelectSystem.h"
#include "platform/ui/property_sheet.h"

class CQVPRINTMGRApp;

class CQVXWizardSheet : public platform::ui::PropertySheet {
public:
    explicit CQVXWizardSheet(CQVPRINTMGRApp* app, QWidget* parent = nullptr);
    ~CQVXWizardSheet() override;

    CQVPRINTMGRApp* GetApp() const { return m_pApp; }

    // The help topic of a step (none outside 1 to 5), and its showing.
    static const char* HelpTopic(uint8_t step);
    void ShowStepHelp();

    CQVXWizardIntro m_IntroPage;
    CQVXWizardFolder m_FolderPage;
    CQVXWizardSelectSystem m_SelectPage;
    CQVXWizardOption m_OptionPage;
    CQVXWizardFinish m_FinishPage;

    uint8_t m_byStep = 1;
    std::string m_strWordPrinter;
    std::string m_strExcelPrinter;
    std::string m_strFolder;
    std::string m_strFileName;

private:
    CQVPRINTMGRApp* m_pApp;
};
