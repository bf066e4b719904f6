// Choice of one grammar file.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

// Declares a modal chooser that takes two folders as input and gives one path as output. Set the
// folders before running it, because the list is filled during initialisation; the path is written
// only when OK is accepted.
class CQVXCrfListCtrl;

class CQVXCrfSelectDlg : public CQVXCmtDialog {
public:
    CQVXCrfSelectDlg(QWidget* parent = nullptr);
    void SetDefaultFolder(const std::string& folder) { m_strDefaultFolder = folder; }
    void SetUserFolder(const std::string& folder) { m_strUserFolder = folder; }
    std::string GetResultPath() const { return m_strResultPath; }
    CQVXCrfListCtrl* List() const { return m_pList; }

    enum { IDC_LIST = 1009 };

protected:
    bool OnInitDialog() override;

private:
    void OnOK();

    CQVXCrfListCtrl* m_pList = nullptr;
    std::string m_strDefaultFolder;
    std::string m_strUserFolder;
    std::string m_strResultPath;
};
