// The common-resource folder dialog: the folders of the system's common
// modules and common areas, confirmed before a run ordered by the main
// program and written back into the system's common-source settings.
#pragma once

#include <string>
#include <vector>

#include "apps/filelink/wizards/CQVXSelComResFolderDlg.h"
#include "foundation/check/QVXFolderList.h"
#include "platform/ui/dialog.h"

class CQVXInputComResFolderDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 1651,
        IDC_ADD_MODULE = 1655,
        IDC_ADD_AREA = 1656,
        IDC_AREA_LIST = 1657,
        IDC_MODULE_LIST = 1658,
        IDC_MODULE_GROUP = 1659,
        IDC_AREA_GROUP = 1660,
        IDC_DEL_MODULE = 1661,
        IDC_DEL_AREA = 1662,
        IDC_HELP = 9,
    };

    explicit CQVXInputComResFolderDlg(QWidget* parent = nullptr);
    ~CQVXInputComResFolderDlg() override;

    void SetBaseFile(const std::string& path) { m_strBaseFile = path; }
    // Folders of a system whose names ignore case (platform 0): they keep
    // their spelling, so that they still name the folders on disk, and are
    // told apart without case.
    void SetUpperCase(int upper) { m_bUpperCase = upper; }
    // IDOK when the system's settings were updated.
    int DoModal();

    // One folder bare, several each in double quotes back to back.
    static void JoinFolders(const std::vector<std::string>& folders, std::string& text) {
        ::JoinFolders(folders, text);
    }
    // The non-empty pieces between double quotes (a text without quotes is
    // one piece), as spelled; their number.
    int SplitFolders(const std::string& text, std::vector<std::string>& folders) const {
        return ::SplitFolders(text, folders);
    }

    void OnAddModule();
    void OnAddArea();
    void OnDeleteModule();
    void OnDeleteArea();
    void OnOK();
    void OnHelp();

    std::string m_strModuleFolders;
    std::string m_strAreaFolders;
    std::vector<std::string> m_ModuleFolders;
    std::vector<std::string> m_AreaFolders;
    std::string m_strBaseFile;
    int m_bUpperCase = 0;
    int m_bModuleInUse = 0;
    int m_bAreaInUse = 0;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddFolders(int module);
    void Cancel();

    CQVXFolderListBox* m_pModuleList = nullptr;
    CQVXFolderListBox* m_pAreaList = nullptr;
    bool m_bClosed = false;
};
