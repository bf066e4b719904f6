// The menu page (dialog 1004): what the wizard is to do.
#pragma once

#include <cstdint>

#include "apps/syspick/CQVXPickPage.h"

class CQVXDivergePage : public CQVXPickPage {
public:
    explicit CQVXDivergePage(CQVXSystemSheet* sheet);
    ~CQVXDivergePage() override;

    // 1 new system, 2 by reference, 3 select, 4 change, 5 delete.
    uint8_t m_byChoice = 1;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
};
