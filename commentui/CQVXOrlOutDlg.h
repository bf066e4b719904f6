// Export of an item dictionary to a conversion CSV file.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

// Asks for a CSV path and exports one dictionary to it through a library connection opened
// elsewhere. Init supplies the data before the dialog runs.
class CQVXOrlOutDlg : public CQVXCmtDialog {
public:
    CQVXOrlOutDlg(QWidget* parent = nullptr);
    void Init(const std::string& fallbackA, const std::string& fallbackB, void* module, void* connection,
              const std::string& dictionary);
    // Empty until OnOK accepts a path; then trimmed and with ".csv" added where it was absent.
    std::string GetCsvPath() const { return m_strCsvPath; }

    enum { IDC_NAME = 620, IDC_CSV = 619, IDC_BROWSE = 621 };

protected:
    bool OnInitDialog() override;

private:
    void OnBrowse();
    void OnOK();

    std::string m_strCsvPath;
    std::string m_strFallbackA;
    std::string m_strFallbackB;
    std::string m_strDictionary;
    void* m_hModule = nullptr;
    // Must stay open while the dialog runs.
    void* m_hConnection = nullptr;
};
