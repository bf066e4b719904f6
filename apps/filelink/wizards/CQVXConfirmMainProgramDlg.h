// The main-program confirmation dialog of the runs ordered by the main
// program: the main programs and programs that the temporary database's
// generation found, the main programs checked; the confirmed ones become
// the record's chosen main programs.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class QTreeWidget;

class CQVXConfirmMainProgramDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 1650,
        IDC_LIST = 1652,
        IDC_CHECK_ALL = 1662,
        IDC_UNCHECK_ALL = 1663,
        IDC_INITIAL = 1664,
        IDC_HELP = 9,
    };

    explicit CQVXConfirmMainProgramDlg(QWidget* parent = nullptr);
    ~CQVXConfirmMainProgramDlg() override;

    // IDOK when a non-empty list was confirmed; IDCANCEL otherwise, also
    // when the dialog had nothing to confirm.
    int DoModal();

    void OnOK();
    void OnCheckAll();
    void OnUncheckAll();
    void OnInitialChecks();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    // F1 shows the help, as the Help button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Rows from one list file; false after a failure (closed).
    bool ReadListFile(const std::string& path, int mainPrograms);
    void SetAllChecks(int mode);

    QTreeWidget* m_pList = nullptr;
    bool m_bClosed = false;
};
