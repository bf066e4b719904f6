// The candidate folders of common modules (".pps") or common areas (".cps")
// kept beside the analysis database, of which the user picks some; and the
// folder list box that both common-resource folder dialogs use.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

// A sorted list box of folders: each entry keeps the folder's bytes as the
// file system spells them, entries sort by those bytes, and the horizontal
// scroll range follows the extent set by SetListExtent.
class CQVXFolderListBox : public QListWidget {
public:
    explicit CQVXFolderListBox(QWidget* parent = nullptr);

    void AddFolder(const std::string& folder);
    std::string Folder(int row) const;
    std::vector<std::string> Folders() const;
    // Row of an entry of that folder (without case when noCase), -1 for none.
    int FindFolder(const std::string& folder, bool noCase) const;

    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const { return m_nExtent; }

protected:
    void updateGeometries() override;

private:
    int m_nExtent = 0;
};

// The width of the widest entry in the list's font plus 10 pixels becomes
// the list's horizontal extent; used after every change of a list.
void SetListExtent(CQVXFolderListBox* list);

class CQVXSelComResFolderDlg : public platform::ui::Dialog {
public:
    enum { IDD = 160, IDC_LIST = 1661, IDC_HELP = 9 };

    explicit CQVXSelComResFolderDlg(QWidget* parent = nullptr);
    ~CQVXSelComResFolderDlg() override;

    void SetModule() { m_bModule = 1; }
    void SetArea() { m_bModule = 0; }
    void SetBaseFile(const std::string& path) { m_strBaseFile = path; }
    int DoModal();
    // Empties out, then copies the chosen folders into it.
    void GetSelected(std::vector<std::string>& out) const { out = m_Selected; }

    void OnOK();
    void OnHelp();

    int m_bModule = 0;
    std::string m_strBaseFile;
    std::vector<std::string> m_Selected;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Cancel();

    CQVXFolderListBox* m_pList = nullptr;
    bool m_bClosed = false;
};
