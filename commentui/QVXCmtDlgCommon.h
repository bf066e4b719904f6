// Helpers shared by the dialogs of the comment dialog library: path
// routines, file-name checks, the dialog base with help, the report list and
// the grammar editor's start.
#pragma once

#include <QTreeWidget>
#include <string>

#include "platform/ui/dialog.h"

// 1 when the name holds none of \ / : , ; * ? " < > | (read as CP932).
int IsValidFileName(const std::string& name);

// Path routines of the library (CP932 aware).
bool IsFileExist(const std::string& path);
bool IsFolderExist(const std::string& path);
bool CreateFolder(const std::string& path);
std::string AddLastSeparator(const std::string& text);
std::string TrimLastSeparator(const std::string& text);
// Name without folder and extension; the folder with its separator; the
// extension with its dot (empty when none).
std::string GetBaseFilename(const std::string& path);
std::string GetPathname(const std::string& path);
std::string GetExtension(const std::string& path);
// Blanks around each folder level removed.
std::string DeleteFrontRearSpace(const std::string& path);

// Starts the grammar editor from the folder, detached: 0 started, -1 an
// empty argument, -2 the start failed, -4 the program is missing.
int StartCommentRuleEditor(const std::string& folder, const std::string& grammarFile,
                           const std::string& sourceFile);

// Base of the library's dialogs: F1 and the Help button ask for the
// template's topic; an initialisation may end the dialog before it shows.
class CQVXCmtDialog : public platform::ui::Dialog {
public:
    CQVXCmtDialog(int templateId, QWidget* parent = nullptr);
    // DoModal that honours an end during OnInitDialog.
    int RunModal();

protected:
    void EndInInit(int result);
    void OnHelp();
    void keyPressEvent(QKeyEvent* event) override;
    // Adds a Help button with the number that calls OnHelp.
    QWidget* AddHelpButton(QWidget* parent, int id);

private:
    bool m_bEndedInInit = false;
    int m_nInitResult = 0;
};

// Report-style list with single or multiple selection whose rows stay sorted
// ascending by their first column (byte order of the CP932 text).
class CQVXListCtrl : public QTreeWidget {
public:
    explicit CQVXListCtrl(QWidget* parent = nullptr);
    void InsertColumn(int col, const std::string& caption, int width);
    // The index the row got.
    int InsertItem(const std::string& text, intptr_t data = 0);
    void SetItemText(int row, int col, const std::string& text);
    std::string GetItemText(int row, int col) const;
    void SetItemData(int row, intptr_t data);
    intptr_t GetItemData(int row) const;
    int GetItemCount() const { return topLevelItemCount(); }
    void DeleteItem(int row);
    void DeleteAllItems();
    bool IsSelected(int row) const;
    void SetSelected(int row, bool on);
    // Widens every column to its longest text (never below the width it was
    // given) and asks for room for all of them, within the screen.
    void FitColumnsToContents();
};

int GetSelectedIndex(const CQVXListCtrl* list);
void SelectItem(CQVXListCtrl* list, int row);
int FindItemByName(const CQVXListCtrl* list, const std::string& name);

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Control helpers; captions are UTF-8 literals.
QPushButton* MakeButton(QWidget* parent, int id, const char* captionUtf8);
// A label with a buddy shows its "&" as the buddy's mnemonic.
QLabel* MakeLabel(QWidget* parent, int id, const char* captionUtf8, QWidget* buddy = nullptr);
QLineEdit* MakeEdit(QWidget* parent, int id, int maxChars);
// Text of a numbered edit, label or button (CP932).
std::string GetDlgItemText(const QWidget* dialog, int id);
void SetDlgItemText(QWidget* dialog, int id, const std::string& text);
void EnableDlgItem(QWidget* dialog, int id, bool on);
void FocusDlgItem(QWidget* dialog, int id);
