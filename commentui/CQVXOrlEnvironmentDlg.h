// Where a system's item dictionaries are kept and where import errors go.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

class CQVXOrlEnvironmentDlg : public CQVXCmtDialog {
public:
    CQVXOrlEnvironmentDlg(QWidget* parent = nullptr);
    void Init(const std::string& folder, bool errorOutput, const std::string& errorFile,
              const std::string& fallbackA, const std::string& fallbackB);
    std::string GetResultFolder() const { return m_strResultFolder; }
    int GetResultFlag() const { return m_nResultFlag; }
    std::string GetResultErrorFile() const { return m_strResultErrorFile; }

    enum {
        IDC_FOLDER = 538,
        IDC_BROWSE_FOLDER = 542,
        IDC_ERROR_CHECK = 1011,
        IDC_ERROR_FILE = 549,
        IDC_BROWSE_FILE = 553
    };

protected:
    bool OnInitDialog() override;

private:
    void UpdateErrorControls();
    void OnBrowseFolder();
    void OnBrowseFile();
    void OnOK();

    std::string m_strFolder;
    std::string m_strErrorFile;
    bool m_bErrorOutput = false;
    std::string m_strResultFolder;
    int m_nResultFlag = 0;
    std::string m_strResultErrorFile;
    std::string m_strFallbackA;
    std::string m_strFallbackB;
};

// Start folder of a file browse from the typed path: its folder, else the
// fallbacks (blanks around each level removed first).
std::string BrowseStartFolder(const std::string& typed, const std::string& fallbackA,
                              const std::string& fallbackB);
// Save-file browse for the edit editId of dialog: the default extension, file
// name and filter are the strings firstString to firstString + 2; a chosen
// path of more than 256 characters is refused with string 409.
void BrowseSaveFile(QWidget* dialog, int editId, const std::string& fallbackA, const std::string& fallbackB,
                    int firstString);
