// The delete confirmation of a maintenance database: its file name and
// folder.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVXDatabase;
class CQVXSysManage;

class CQVXSmdb43Dlg : public platform::ui::Dialog {
public:
    enum { IDD = 129, IDC_FILENAME = 593, IDC_FOLDER = 594 };

    CQVXSmdb43Dlg(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

    // Command "delete" of the database tree: the confirmation, then the
    // database files and its module lists (".mpr", ".prg", ".pps", ".cps").
    // True when they are gone; the caller then drops the entry.
    static bool Execute(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string m_strFileName;
    std::string m_strFolder;
};
