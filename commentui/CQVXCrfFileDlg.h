// Grammar file maintenance: create from a template, edit, delete.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

// Declares a modal dialog that reports its outcome in two parts: a result code telling which
// action ended it, and paths that the caller reads afterwards.
class CQVXCrfListCtrl;

class CQVXCrfFileDlg : public CQVXCmtDialog {
public:
    CQVXCrfFileDlg(QWidget* parent = nullptr);
    void SetDefaultFolder(const std::string& folder) { m_strDefaultFolder = folder; }
    void SetUserFolder(const std::string& folder) { m_strUserFolder = folder; }
    std::string GetTemplatePath() const { return m_strTemplatePath; }
    std::string GetResultPath() const { return m_strResultPath; }
    CQVXCrfListCtrl* List() const { return m_pList; }

    enum { IDC_LIST = 1009, IDC_CREATE = 1010, IDC_EDIT = 1011, IDC_DELETE = 1014 };
    // RESULT_CREATE is 0, so callers must compare with the codes and not test for non-zero. The
    // template path belongs to RESULT_CREATE alone.
    enum { RESULT_CREATE = 0, RESULT_EDIT = 1, RESULT_CLOSE = 2 };

protected:
    bool OnInitDialog() override;
    // Cancelling gives the same code as the close button.
    void OnCancel() override { EndDialog(RESULT_CLOSE); }

private:
    void OnCreate();
    void OnEdit();
    void OnDelete();

    CQVXCrfListCtrl* m_pList = nullptr;
    std::string m_strDefaultFolder;
    std::string m_strUserFolder;
    std::string m_strTemplatePath;
    std::string m_strResultPath;
};
