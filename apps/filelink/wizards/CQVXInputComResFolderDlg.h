// The common-resource folder dialog: the folders of the system's common
// modules and common areas, confirmed before a run ordered by the main
// program and written back into the system's common-source settings.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class QListWidget;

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
    void SetUpperCase(int upper) { m_bUpperCase = upper; }
    // IDOK when the system's settings were updated.
    int DoModal();

    // One folder bare, several each in double quotes back to back.
    static void JoinFolders(const std::vector<std::string>& folders, std::string& text);
    // The non-empty pieces between double quotes (a text without quotes is
    // one piece), upper-cased when m_bUpperCase is set; their number.
    int SplitFolders(const std::string& text, std::vector<std::string>& folders) const;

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

private:
    void AddFolders(int module);
    void Cancel();

    QListWidget* m_pModuleList = nullptr;
    QListWidget* m_pAreaList = nullptr;
    bool m_bClosed = false;
};

// The candidate folders kept beside the analysis database (".pps" common
// modules, ".cps" common areas), of which the user picks some.
class CQVXSelComResFolderDlg : public platform::ui::Dialog {
public:
    enum { IDD = 160, IDC_LIST = 1661, IDC_HELP = 9 };

    explicit CQVXSelComResFolderDlg(QWidget* parent = nullptr);
    ~CQVXSelComResFolderDlg() override;

    void SetModule() { m_bModule = 1; }
    void SetArea() { m_bModule = 0; }
    void SetBaseFile(const std::string& path) { m_strBaseFile = path; }
    int DoModal();
    void GetSelected(std::vector<std::string>& out) const { out = m_Selected; }

    void OnOK();

    int m_bModule = 0;
    std::string m_strBaseFile;
    std::vector<std::string> m_Selected;

protected:
    bool OnInitDialog() override;

private:
    QListWidget* m_pList = nullptr;
    bool m_bClosed = false;
};
