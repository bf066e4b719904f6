// Asset selection: entries of one of the lists kept beside an analysis
// database (assets, storage paths of modules or areas, main programs),
// offered for choice. The checked run refuses to open when the database is
// missing or its list is missing or older than the database.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/home/settings/QVXResourceSelection.h"
#include "platform/ui/dialog.h"

class CListCtrlEx;
class CQVXSettingsHost;
class QGroupBox;

class CQVXSmst4ADlg : public platform::ui::Dialog {
public:
    enum { IDD = 159, IDC_LIST = 645, IDC_GROUP = 646, IDC_HELP = 616 };
    // 0 assets (".prg"), 1 module storage paths (".pps"), 2 area storage
    // paths (".cps"), 3 main programs (".mpr").
    enum { modeAsset = 0, modeModulePath = 1, modeAreaPath = 2, modeMainProgram = 3 };

    // host: where messages and help go (null: the program's catalogues).
    explicit CQVXSmst4ADlg(CQVXSettingsHost* host = nullptr, QWidget* parent = nullptr);
    ~CQVXSmst4ADlg() override;

    void SetMode(int mode) { m_nMode = mode; }
    void SetDatabaseFile(const std::string& path) { m_strDatabase = path; }
    // Where the chosen entries are appended (not owned).
    void SetResult(std::vector<std::string>* result) { m_pResult = result; }
    // Main programs chosen before, listed first in mode 3.
    void SetMainPrograms(const std::vector<std::string>& paths) { m_MainPrograms = paths; }

    // The checks, then the modal run; IDCANCEL after a message, without
    // showing the dialog, when the list cannot be used.
    int Execute();

    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ListPath(std::string& path) const;
    void AddRow(const std::string& value, std::vector<std::string>& listed);

    CQVXSettingsHost* m_pHost;
    std::unique_ptr<CQVXSettingsHost> m_pOwnHost;
    int m_nMode = modeAsset;
    std::string m_strDatabase;
    std::vector<std::string>* m_pResult = nullptr;
    std::vector<std::string> m_MainPrograms;
    // Each row's full text, in row order.
    std::vector<std::string> m_RowValues;
    QGroupBox* m_pGroup = nullptr;
    CListCtrlEx* m_pList = nullptr;
};

// The selection the system option pages are given: the dialog over the
// page's database in the page's mode.
QVXResourceSelection QVXMakeSmst4ASelection(CQVXSettingsHost* host);
