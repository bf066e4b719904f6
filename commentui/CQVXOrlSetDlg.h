// Choice of the item dictionary applied to a system, group, subgroup or database.
#pragma once

#include <string>

#include "commentui/CQVXOrlListCtrl.h"

// Keeps a pending choice of dictionary for one target and hands it out as a path after OK. Init
// comes before the run, GetResultPath after it.
class CQVXOrlSetDlg : public CQVXCmtDialog {
public:
    CQVXOrlSetDlg(QWidget* parent = nullptr);
    void Init(int targetKind, const std::string& targetName, const std::string& appliedPath,
              const std::string& defaultFolder, const std::string& userFolder, void* module);
    // Empty before OK, and after OK when no dictionary is applied.
    std::string GetResultPath() const { return m_strResultPath; }
    CQVXOrlListCtrl* List() const { return m_pList; }

    enum {
        IDC_TARGET_CAPTION = 1019,
        IDC_TARGET_NAME = 1014,
        IDC_APPLIED = 1018,
        IDC_LIST = 1017,
        IDC_REGISTER = 1015,
        IDC_RELEASE = 1016
    };

protected:
    bool OnInitDialog() override;

private:
    void UpdateStatics();

    CQVXOrlListCtrl* m_pList = nullptr;
    std::string m_strTargetCaption;
    std::string m_strTargetName;
    std::string m_strAppliedName;
    std::string m_strDefaultFolder;
    std::string m_strUserFolder;
    int m_nTargetKind = 0;
    std::string m_strResultPath;
    // Index into the sorted list, -1 for none. It holds only while no rows are added or removed,
    // and has to change together with m_strAppliedName.
    int m_nAppliedRow = -1;
    QVXOrlModulePair m_Pair;
};
