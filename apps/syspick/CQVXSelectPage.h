// The list page (dialog 1006): the registered systems, to select one as the
// active system, to choose one for a change, or to delete one.
#pragma once

#include <cstdint>
#include <string>

#include "apps/listctrl/CListCtrlEx.h"
#include "apps/syspick/CQVXPickPage.h"

class CQVXSelectPage : public CQVXPickPage {
public:
    explicit CQVXSelectPage(CQVXSystemSheet* sheet);
    ~CQVXSelectPage() override;

    // The row chosen for a change and the password its file holds (the
    // stored form).
    std::string m_strSystemId;
    std::string m_strFilePassWord;
    CListCtrlEx m_SystemList;
    // The menu choice: 3 select, 4 change, 5 delete.
    uint8_t m_byMode = 0;
    // The row chosen for a change; -1 when none.
    int32_t m_nSelectedRow = -1;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;

    // The list's item-changed notification.
    void OnItemChanged();

private:
    std::string SelectedId() const;
    bool FinishDelete(const std::string& id);
    bool FinishSelect(const std::string& id);
    // Removes the registry entry; false after MS_PIK_ERR_0215.
    bool RemoveEntry(const std::string& id);
    bool FillList();
};
