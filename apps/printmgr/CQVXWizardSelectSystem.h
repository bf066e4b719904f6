// Step 3 (dialog 10514): the systems whose print control files lie in the
// folder, and the one to print.
#pragma once

#include <string>
#include <vector>

#include "apps/printmgr/CQVXWizardPage.h"

class QListWidget;

class CQVXWizardSelectSystem : public CQVXWizardPage {
public:
    explicit CQVXWizardSelectSystem(CQVXWizardSheet* sheet);
    ~CQVXWizardSelectSystem() override;

    // The system name of a print control file name: what follows the first
    // "(" (the whole name without one) up to its last ")" (empty without).
    static std::string SystemNameOf(const std::string& fileName);

    // The list's entries in their order, each with its file name.
    struct Entry {
        std::string system;
        std::string fileName;
    };
    std::vector<Entry> GetEntries() const;
    // Selects the entry at index, as the user's click does.
    void SelectEntry(int index);

    std::string m_strFileName;
    // The folder the choice was made for.
    std::string m_strFolder;
    std::vector<std::string> m_FileNames;
    // Bound to edit 10507.
    std::string m_strSystemName;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void OnSelChange();
    void AddSorted(const std::string& system, const std::string& fileName);

    QListWidget* m_pList = nullptr;
};
