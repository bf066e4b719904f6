// Name of a new comment grammar file.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

// Turns a typed name into the path of a grammar file; the folder must be set before the dialog
// runs, and the path is filled on OK.
class CQVXCrfCreateDlg : public CQVXCmtDialog {
public:
    CQVXCrfCreateDlg(QWidget* parent = nullptr);
    void SetFolder(const std::string& folder);
    std::string GetResultPath() const { return m_strResultPath; }

    enum { IDC_EDIT_NAME = 1109 };

protected:
    bool OnInitDialog() override;
    void OnOK();

private:
    std::string m_strName;
    std::string m_strFolder;
    std::string m_strResultPath;
};
