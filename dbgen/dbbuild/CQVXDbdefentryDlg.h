// The settings dialog of the copy-library expansion page: section, record
// name and replacing text of the selected rows.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVXDbPropSheet;
class QComboBox;

class CQVXDbdefentryDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 2025,
        IDC_SECTION = 2055,
        IDC_RECORD = 2067,
        IDC_REPLACE = 2068,
        IDC_INDEX = 2069,
        IDC_HELP = 2074,
    };

    CQVXDbdefentryDlg(CQVXDbPropSheet* sheet, QWidget* parent = nullptr);
    ~CQVXDbdefentryDlg() override;

    std::string m_strSection;
    std::string m_strRecord;
    std::string m_strReplace;
    int m_nSection = 0;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();
    void OnHelp();

    CQVXDbPropSheet* m_pSheet;
    QComboBox* m_pCombo = nullptr;
};
