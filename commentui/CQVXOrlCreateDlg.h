// Creation of an empty item dictionary.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"

class CQVXOrlCreateDlg : public CQVXCmtDialog {
public:
    CQVXOrlCreateDlg(QWidget* parent = nullptr);
    void SetFolder(const std::string& folder, void* module, void* connection);
    std::string GetResultPath() const { return m_strResultPath; }

    // Bytes of the title the dictionary's information record holds.
    static constexpr size_t kTitleBytes = 19;
    enum { IDC_NAME = 1005, IDC_TITLE = 1110 };

protected:
    bool OnInitDialog() override;

private:
    void OnOK();

    std::string m_strTitle;
    std::string m_strName;
    std::string m_strFolder;
    std::string m_strResultPath;
    void* m_hModule = nullptr;
    void* m_hConnection = nullptr;
};
