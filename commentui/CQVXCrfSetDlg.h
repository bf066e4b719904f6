// Assignment of a grammar file to a system, group, subgroup or database.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

class CQVXCrfListCtrl;

class CQVXCrfSetDlg : public CQVXCmtDialog {
public:
    CQVXCrfSetDlg(QWidget* parent = nullptr);
    // From the block: kind, target name, applied file, default and user folder.
    void Init(int targetKind, const std::string& targetName, const std::string& appliedPath,
              const std::string& defaultFolder, const std::string& userFolder);
    std::string GetResultPath() const { return m_strResultPath; }
    int GetAppliedRow() const { return m_nAppliedRow; }
    CQVXCrfListCtrl* List() const { return m_pList; }

    enum {
        IDC_TARGET_CAPTION = 1006,
        IDC_TARGET_NAME = 1008,
        IDC_APPLIED = 1007,
        IDC_LIST = 1009,
        IDC_REGISTER = 1012,
        IDC_RELEASE = 1013
    };

protected:
    bool OnInitDialog() override;

private:
    void OnRegister();
    void OnRelease();
    void OnOK();
    void UpdateStatics();

    CQVXCrfListCtrl* m_pList = nullptr;
    std::string m_strTargetCaption;
    std::string m_strTargetName;
    std::string m_strAppliedName;
    std::string m_strDefaultFolder;
    std::string m_strUserFolder;
    int m_nTargetKind = 0;
    std::string m_strResultPath;
    int m_nAppliedRow = -1;
};
