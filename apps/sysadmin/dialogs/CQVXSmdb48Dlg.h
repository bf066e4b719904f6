// The export dialog of a maintenance database: the other registered system
// that takes the entry. Its OK checks the target and writes the entry into
// the target's management file; the database files stay where they are.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVXDatabase;
class CQVXSmfAccess;
class CQVXSysManage;
class QLabel;
class QListWidget;

class CQVXSmdb48Dlg : public platform::ui::Dialog {
public:
    enum { IDD = 1006, IDC_PROMPT = 1150, IDC_LIST_LABEL = 1151, IDC_SYSTEMS = 1128 };

    CQVXSmdb48Dlg(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

    // On IDOK the management file of the system that took the entry.
    const std::string& GetTargetPath() const { return m_strTargetPath; }

    // Command "export" of the database tree: IDOK once the target system
    // holds the entry; the caller then drops it from this system.
    static int Execute(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

    void OnOK();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens the target with the lock; 0, else the message was shown.
    static int OpenTarget(CQVXSmfAccess& access, const std::string& path, unsigned mode);

    CQVXSysManage* m_pSysManage;
    CQVXDatabase* m_pDatabase;
    std::string m_strFileName;
    std::string m_strTargetPath;
    QListWidget* m_pList = nullptr;
};
