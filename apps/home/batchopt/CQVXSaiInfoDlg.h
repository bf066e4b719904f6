// The batch option file dialog: where the source-analysis files lie, the
// target range, the update-time and result folders, the split unit and the
// option file; the create button checks every field, stores it in the
// batch option settings and writes the file.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CQVXSaiInfoDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 236,
        IDC_EDIT_SAIFOLDER = 1277,
        IDC_BROWSE_SAIFOLDER = 1258,
        IDC_CHECK_SUBFOLDER = 1278,
        IDC_COMBO_RANGE = 1261,
        IDC_EDIT_UPDATEFOLDER = 1263,
        IDC_BROWSE_UPDATEFOLDER = 1264,
        IDC_EDIT_SPLITUNIT = 1262,
        IDC_SPIN_SPLITUNIT = 1272,
        IDC_CHECK_RESULT = 1270,
        IDC_EDIT_RESULTFOLDER = 1268,
        IDC_BROWSE_RESULTFOLDER = 1266,
        IDC_EDIT_OPTIONFILE = 1275,
        IDC_BROWSE_OPTIONFILE = 1257,
        IDC_HELP = 9,
    };

    explicit CQVXSaiInfoDlg(QWidget* parent = nullptr);
    ~CQVXSaiInfoDlg() override;

    void OnCreateOptionFile();
    void OnBrowseSaiFolder();
    void OnBrowseUpdateTimeFolder();
    void OnBrowseResultFolder();
    void OnBrowseOptionFile();
    void OnResultFileCheck();
    void OnHelpButton();

    // The folder part of every component followed by a separator, in order;
    // the number of components.
    static int SplitPathComponents(const std::string& path, std::vector<std::string>& parts);
    // The folder the selected targets share, and whether their subfolders
    // are to be searched.
    static void ProposeSaiFolder(const std::vector<std::string>& paths, const std::vector<std::string>& flags,
                                 std::string& folder, bool& subfolders);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Each field in turn, stored once it passes; false at the first failure.
    bool ValidateAndStore();
    bool CheckSaiFolder(const std::string& folder);
    bool CheckUpdateTimeFolder(const std::string& folder);
    bool CheckResultFolder(const std::string& folder);
    bool CheckOptionFileName(const std::string& path);
    void SetDefaultSaiFolder();
    void FocusEdit(int id);
    void BrowseInto(int editId);

    QLineEdit* m_pSaiFolder = nullptr;
    QCheckBox* m_pSubfolder = nullptr;
    QComboBox* m_pRange = nullptr;
    QLineEdit* m_pUpdateFolder = nullptr;
    QLineEdit* m_pSplitUnit = nullptr;
    QSpinBox* m_pSpin = nullptr;
    QCheckBox* m_pResult = nullptr;
    QLineEdit* m_pResultFolder = nullptr;
    QPushButton* m_pResultBrowse = nullptr;
    QLineEdit* m_pOptionFile = nullptr;
};
