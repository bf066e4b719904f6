// The change dialog of a maintenance database: its file name and folder,
// and the comment the user may change.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVXDatabase;
class CQVXSysManage;
class QLineEdit;

class CQVXSmdb42Dlg : public platform::ui::Dialog {
public:
    enum { IDD = 128, IDC_FILENAME = 596, IDC_FOLDER = 597, IDC_COMMENT = 595 };
    static constexpr size_t kMaxComment = 256;

    CQVXSmdb42Dlg(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

    // The database's comment; on IDOK the one the user entered.
    const std::string& GetComment() const { return m_strComment; }

    // Command "change" of the database tree: shows the dialog and on OK
    // stores the new comment in the entry; the dialog's result.
    static int Execute(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

    void OnOK();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string m_strFileName;
    std::string m_strFolder;
    std::string m_strComment;
    QLineEdit* m_pComment = nullptr;
};
