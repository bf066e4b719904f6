// The target selection dialog: the target list of a subject with the update
// state of every file since its last output, files, folders, projects and
// dropped paths added to it, rows removed and ticked for the output.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CQVXSelectResourceDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 131,
        IDC_ADD_FILES = 1013,
        IDC_ADD_FOLDER = 1014,
        IDC_SUBFOLDERS = 1015,
        IDC_DELETE_ROWS = 1016,
        IDC_SELECT_ALL = 1017,
        IDC_CLEAR_ALL = 1018,
        IDC_SELECT_ADDED_UPDATED = 1019,
        IDC_TARGET_LIST = 1020,
        IDC_SELECT_HIGHLIGHTED = 1021,
        IDC_HELP = 9,
    };
    // The list's columns.
    enum {
        colCheck = 0,
        colMark = 1,
        colFileName = 2,
        colCurrentTime = 3,
        colPreviousTime = 4,
        colFolder = 5
    };

    // The previous-output text of a target never output, and the current
    // time of a file that is not there.
    static const std::string& NeverOutputText();
    static const std::string& MissingTimeText();

    explicit CQVXSelectResourceDlg(QWidget* parent = nullptr);
    ~CQVXSelectResourceDlg() override;

    void OnAddFiles();
    void OnAddFolder();
    void OnDeleteRows();
    void OnSelectAll();
    void OnClearAll();
    void OnSelectAddedUpdated();
    void OnSelectHighlighted();
    void OnOK();
    void OnHelp();
    // The paths of a drop, in order.
    void OnDropFiles(const std::vector<std::string>& paths);
    void OnColumnClick(int column);
    // A change of a row's check box by the user.
    void OnClickList(int row);

    // The folder of the file, empty when its extension does not fit the
    // resource kind.
    std::string AddResource(const std::string& path, const std::string& previousTime,
                            const std::string& flag);
    void InsertRow(const std::string& mark, const std::string& fileName, const std::string& currentTime,
                   const std::string& previousText, const std::string& folder, const std::string& flag);
    // 0 no row of that name, 1 the same file is listed, 2 the name is listed
    // from another folder (its folder and row).
    int FindSameFileName(const std::string& path, std::string& listedFolder, int& row);
    int ConfirmSameFileName(const std::string& fileName, const std::string& newFolder,
                            const std::string& listedFolder);
    void AddFolderResources(const std::string& folder);
    void RebuildTargetArrays();
    void InsertColumns();
    static int CompareRows(int data1, int data2, CQVXSelectResourceDlg* dialog);

    // The rows as the list shows them.
    int GetRowCount() const;
    std::string GetItemText(int row, int column) const;
    bool IsRowChecked(int row) const;
    int GetItemData(int row) const;
    QTreeWidget* GetList() const { return m_pList; }

    // 1 design documents, 2 lists, 3 investigation documents, 4 design
    // documents in delivery format.
    int m_nDocumentCategory = 0;
    // The same-name answer of the running add operation: 0 cancelled, 1
    // register all, 2 ask, 3 skip this one.
    int m_nAnswer = 2;
    std::vector<std::string> m_Flags;
    std::vector<std::string> m_Times;
    std::vector<std::string> m_Paths;
    int m_nSelectedCount = 0;
    // 1 programs and classes, 2 copy libraries.
    int m_nResourceKind = 0;
    std::string m_strLastFolder;
    int m_nSortColumn = 0;
    int m_nSortDirection = 1;
    QCheckBox* m_pSubfolderCheck = nullptr;
    QTreeWidget* m_pList = nullptr;
    int m_bSubfolders = 0;
    QPushButton* m_pDeleteButton = nullptr;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The extensions a target of the resource kind may have.
    const std::vector<std::string>& Extensions();
    // Adds a chosen file: a project is expanded into its members. False
    // when a project could not be expanded.
    bool AddChosenFile(const std::string& path, bool takeFolder);
    QTreeWidgetItem* Row(int row) const;
    void SetRowChecked(int row, bool checked);
    void RenumberRows();
    void ReadSubfolderCheck();

    std::vector<std::string> m_Extensions;
    bool m_bExtensionsRead = false;
    bool m_bFilling = false;
};
