// The delete confirmation of a maintenance database: its file name and
// folder. It only confirms; the database tree deletes.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVXDatabase;
class CQVXSysManage;

class CQVXSmdb43Dlg : public platform::ui::Dialog {
public:
    enum { IDD = 129, IDC_FILENAME = 593, IDC_FOLDER = 594 };

    CQVXSmdb43Dlg(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string m_strFileName;
    std::string m_strFolder;
};
