// The move dialog of a maintenance database: the folder it goes to. Its OK
// checks the destination, moves the module lists and the database files and
// only then closes; the caller records the new place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog.h"

class CQVXDatabase;
class CQVXSysManage;
class QLineEdit;

class CQVXSmdb47Dlg : public platform::ui::Dialog {
public:
    enum { IDD = 147, IDC_FILENAME = 620, IDC_FOLDER = 619, IDC_COMMENT = 618, IDC_BROWSE = 621 };
    // Folder, separator and file name together stay below this many bytes.
    static constexpr size_t kMaxPath = 256;

    CQVXSmdb47Dlg(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

    const std::string& GetFileName() const { return m_strFileName; }
    // On IDOK the folder the database now lies in.
    const std::string& GetFolder() const { return m_strFolder; }
    std::string GetNewPath() const;

    // Command "move" of the database tree: shows the dialog; on IDOK the
    // files are moved and the entry names its new path. The result.
    static int Execute(QWidget* parent, CQVXSysManage* sys, CQVXDatabase* db);

    void OnOK();
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts moved module lists back at their old place.
    static void MoveBack(const std::vector<std::pair<std::string, std::string>>& moved);

    CQVXSysManage* m_pSysManage;
    CQVXDatabase* m_pDatabase;
    std::string m_strFileName;
    std::string m_strFolder;
    std::string m_strComment;
    QLineEdit* m_pFolder = nullptr;
};
