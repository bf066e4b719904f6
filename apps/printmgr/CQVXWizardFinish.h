// Step 5 (dialog 10522): the summary of the choices, and Finish.
#pragma once

#include <string>

#include "apps/printmgr/CQVXWizardPage.h"

// Shows the earlier pages' choices, rebuilt on each entry. Finish copies the values for printing
// into the four strings here and into the sheet's.
class CQVXWizardFinish : public CQVXWizardPage {
public:
    explicit CQVXWizardFinish(CQVXWizardSheet* sheet);
    ~CQVXWizardFinish() override;

    std::string m_strWordPrinter;
    std::string m_strExcelPrinter;
    std::string m_strFolder;
    std::string m_strFileName;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
};
