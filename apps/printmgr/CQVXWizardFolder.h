// Step 2 (dialog 10512): the folder the documents were delivered into.
#pragma once

#include <string>

#include "apps/printmgr/CQVXWizardPage.h"

class CQVXWizardFolder : public CQVXWizardPage {
public:
    explicit CQVXWizardFolder(CQVXWizardSheet* sheet);
    ~CQVXWizardFolder() override;

    // Taken from edit 10505 when Next is pressed.
    std::string m_strFolder;

    // Button 10508: the folder browser, starting at the edit's folder, else
    // the documents folder, else the current folder.
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    int OnWizardNext() override;
};
