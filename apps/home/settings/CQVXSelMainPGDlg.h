// Resource selection dialog: entries of one of the lists kept beside an
// analysis database (resources, module or area storage paths, main
// programs) offered for choice. It refuses to open when the database is
// missing or the list is missing or older than the database.
#pragma once

#include <string>
#include <vector>

#include "apps/home/settings/QVXResourceSelection.h"
#include "platform/ui/dialog.h"

class CListCtrlEx;
class CQVXSettingsHost;
class QGroupBox;

class CQVXSelMainPGDlg : public platform::ui::Dialog {
public:
    enum { IDD = 147, IDC_GROUP = 1112, IDC_LIST = 1113, IDC_HELP = 1115 };

    explicit CQVXSelMainPGDlg(CQVXSettingsHost* host, QWidget* parent = nullptr);
    ~CQVXSelMainPGDlg() override;

    void SetMode(int mode) { m_nMode = mode; }
    void SetDatabaseFile(const std::string& path) { m_strDatabase = path; }
    // Shown before the list's entries in mode 3.
    void SetPresetList(const std::vector<std::string>& paths) { m_Preset = paths; }

    // The checks, then the modal run; IDCANCEL without showing the dialog
    // when a check fails.
    int Execute();
    std::vector<std::string> GetSelectedItems() const { return m_Result; }

    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The list beside the database for the mode; false when it has no name.
    bool CompanionPath(std::string& path) const;
    bool ReadCompanion(const std::string& path, std::vector<std::string>& known);
    void AddFileRow(const std::string& line, std::vector<std::string>& known);
    void ClearRows();

    CQVXSettingsHost* m_pHost;
    int m_nMode = 0;
    std::string m_strDatabase;
    std::vector<std::string> m_Preset;
    std::vector<std::string> m_Result;
    // Each row's text, in row order.
    std::vector<std::string> m_RowStrings;
    QGroupBox* m_pGroup = nullptr;
    CListCtrlEx* m_pList = nullptr;
};

// The selection the system option pages are given: the dialog run in the
// page's mode over its database.
QVXResourceSelection QVXMakeResourceSelection(CQVXSettingsHost* host);
