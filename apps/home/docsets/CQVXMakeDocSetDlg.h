// The document set registration dialog: the set's name, checked and, when
// the file exists, confirmed before the set is written.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class QLineEdit;

class CQVXMakeDocSetDlg : public platform::ui::Dialog {
public:
    enum { IDD = 130, IDC_EDIT_NAME = 1012, IDC_HELP = 9 };

    explicit CQVXMakeDocSetDlg(QWidget* parent = nullptr);
    ~CQVXMakeDocSetDlg() override;

    void OnOK();
    void OnHelp();

    int m_bAskOverwrite = 1;
    int m_nSubject = 1;
    std::vector<std::string> m_saValues;
    std::vector<std::string> m_saKeys;
    std::vector<std::string> m_saDocuments;
    std::string m_strName;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_pName = nullptr;
    bool m_bOpenedWithName = false;
};
