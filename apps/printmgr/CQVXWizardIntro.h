// Step 1 (dialog 10510): what the wizard does.
#pragma once

#include "apps/printmgr/CQVXWizardPage.h"

class CQVXWizardIntro : public CQVXWizardPage {
public:
    explicit CQVXWizardIntro(CQVXWizardSheet* sheet);
    ~CQVXWizardIntro() override;

protected:
    bool OnInitDialog() override;
};
