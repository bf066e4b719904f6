// The lower pane of the system management program: the open system's
// structure (the system, its subsystems and processes) with each node's user
// information, database link and asset folder, and the commands that edit
// them. Every edit changes the system in memory only; the frame writes it
// when the program ends.
#pragma once

#include <QPointer>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/sysadmin/trees/CQVXSmLparam.h"
#include "apps/sysadmin/trees/QVXStructTreeDialogs.h"

class QAction;
class QMenu;
class CQVXSysManage;
class CQVXSysStruct;
class CQVXSysUserInfo;

class CQVXTreView2 : public QTreeWidget {
public:
    // Most children a node takes (subsystems of the system, processes of a
    // subsystem).
    static constexpr int kMaxLow = 100;

    explicit CQVXTreView2(QWidget* parent = nullptr);
    ~CQVXTreView2() override;
    CQVXTreView2(const CQVXTreView2&) = delete;
    CQVXTreView2& operator=(const CQVXTreView2&) = delete;

    // Set by the frame before the first update.
    void SetSysManage(CQVXSysManage* sys) { m_pSysManage = sys; }
    void SetSysStruct(CQVXSysStruct* root) { m_pSysStruct = root; }
    void SetReadOnly(bool readOnly);
    void SetCurrentFolder(const std::string& folder) { m_strCurrentFolder = folder; }
    const std::string& GetCurrentFolder() const { return m_strCurrentFolder; }
    bool IsReadOnly() const { return m_bReadOnly; }

    // The dialogs of the commands (see QVXStructTreeDialogs.h).
    void SetNodeDialog(QVXSmNodeDialog dialog) { m_NodeDialog = std::move(dialog); }
    void SetUserInfoDialog(QVXSmUserInfoDialog dialog) { m_UserInfoDialog = std::move(dialog); }
    void SetDicSetDialog(QVXSmDicSetDialog dialog) { m_DicSetDialog = std::move(dialog); }

    // Takes over the window's numbered commands of this tree (add, change,
    // delete, the dictionary of the system): runs them and keeps their
    // enabled states in step with the selection.
    void AttachCommands(QWidget* window);

    // The first fill from the system.
    void OnInitialUpdate();

    // Commands 33005, 33006, 33007 and 33031 on the selected item.
    void OnAdd();
    void OnChange();
    void OnDelete();
    void OnApplyDictionary();
    // Enabled state of one of those commands for the selected item.
    bool IsCommandEnabled(int id) const;

    // Operations for the database tree and the frame.
    // A database is being deleted or exported: its link goes.
    void DropLinkDb(const std::string& path);
    // A database moved: its link follows it.
    void ReplaceLinkDb(const std::string& oldPath, const std::string& newPath);
    // After the system options changed the keywords.
    void RefreshUserInfo();
    // After the system options changed the comment grammar.
    void UpdateGrammarItem();
    // Before the frame closes.
    void FreeAllItemData();

    // The context menu of the selected item (menu 103, 157 for product
    // type 4), and its showing at a screen point.
    std::unique_ptr<QMenu> BuildContextMenu();
    void ShowContextMenu(const QPoint& globalPos);

    // State, for the frame and for tests.
    QTreeWidgetItem* GetRootItem() const { return m_pRootItem; }
    QTreeWidgetItem* GetSelectItem() const { return m_pSelectItem; }
    int GetLinkLevel() const { return m_nLinkLevel; }
    int GetLinkCount() const { return m_nLinkCount; }
    // The record of an item; null when the item has none (freed, or not an
    // item of this tree).
    static CQVXSmLparam* GetItemParam(const QTreeWidgetItem* item);
    static int GetItemImage(const QTreeWidgetItem* item);
    // The item's text as the system's CP932 text.
    static std::string GetItemText(const QTreeWidgetItem* item);
    void SelectItem(QTreeWidgetItem* item);

    // Texts of the items.
    static std::string NodeText(const CQVXSysStruct& node);
    std::string DisplayKeyword(const std::string& keywordId) const;
    std::string UserInfoText(const CQVXSysUserInfo& info) const;
    // The text that locates the item in the dialogs.
    std::string PositionText(const QTreeWidgetItem* item) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QTreeWidgetItem* AppendItem(QTreeWidgetItem* parent, int kind, CQVXSysStruct* node, CQVXSysUserInfo* info,
                                const std::string& text, int index = -1);
    void SetItemText(QTreeWidgetItem* item, const std::string& text);
    void SetItemImage(QTreeWidgetItem* item, int image);
    void DeleteItem(QTreeWidgetItem* item);
    void OnExpansion(QTreeWidgetItem* item, bool expanded);
    void OnSelectionChanged();
    void UpdateCommands();

    // Children of node items.
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* parent, CQVXSysStruct* node, int kind);
    void InsertUserInfoFolder(QTreeWidgetItem* parent, CQVXSysStruct* node);
    QTreeWidgetItem* FindChild(QTreeWidgetItem* parent, int kind) const;
    // Inserts, relabels or removes the child of the kind (103 or 104) after a
    // change from oldText to newText.
    void SyncLinkChild(QTreeWidgetItem* item, int kind, const std::string& oldText,
                       const std::string& newText);
    // Clears the asset folders of every node below the item.
    void RemoveAssetFoldersBelow(QTreeWidgetItem* item);
    // The node item linked to the path: the root or one of its children.
    QTreeWidgetItem* FindLinkedItem(const std::string& path) const;
    // A link of the node item went away.
    void LowerLinkLevel(int kind);
    void SetStructLink(const std::string& path, uint8_t type);
    void AfterUserInfoRemoved(QTreeWidgetItem* folder);
    int LinkModeFor(int action, QTreeWidgetItem* item) const;
    int ShowMessage(const char* id) const;
    std::string GrammarText() const;
    std::string DictionaryText() const;

    void AddUserInfo();
    void AddNode();
    void ChangeUserInfo();
    void ChangeNode();
    void DeleteUserInfo();
    void DeleteNode();

    QTreeWidgetItem* m_pRootItem = nullptr;
    CQVXSysManage* m_pSysManage = nullptr;
    CQVXSysStruct* m_pSysStruct = nullptr;
    QTreeWidgetItem* m_pSelectItem = nullptr;
    CQVXSmLparam* m_pSelectParam = nullptr;
    // -1 nowhere, 0 the system, 1 subsystems.
    int m_nLinkLevel = -1;
    int m_nLinkCount = 0;
    bool m_bReadOnly = false;
    std::string m_strCurrentFolder;
    bool m_bFilled = false;

    QVXSmNodeDialog m_NodeDialog;
    QVXSmUserInfoDialog m_UserInfoDialog;
    QVXSmDicSetDialog m_DicSetDialog;
    std::map<int, QPointer<QAction>> m_commands;
};
