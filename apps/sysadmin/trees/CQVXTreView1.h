// The database tree, upper pane of the main frame: one item per analysis
// database of the open system with its properties as children, the
// database commands (select, regenerate, change, delete, move, export) and
// the comment and Japanese-name commands. The changes go to the in-memory
// system, which the frame writes at its end.
#pragma once

#include <QTreeWidget>
#include <string>

class QMenu;
class CQVXDatabase;
class CQVXMainFrame;
class CQVXSysManage;
class CQVXTreView2;

class CQVXTreView1 : public QTreeWidget {
public:
    // Images of the items (bitmaps 132 to 136).
    enum Image {
        IMG_CLOSED = 0,
        IMG_OPEN = 1,
        IMG_SELECTED_CLOSED = 2,
        IMG_SELECTED_OPEN = 3,
        IMG_PROPERTY = 4,
    };
    // Kinds of the property children.
    enum Kind {
        KIND_TYPE = 1,
        KIND_SOURCES = 2,
        KIND_CREATED = 3,
        KIND_COMMENT = 4,
        KIND_EXTRACTED = 5,
        KIND_GRAMMAR = 6,
        KIND_EXTRACT_STATE = 7,
        KIND_COMMENT_FOLDER = 8,
        KIND_DICTIONARY = 9,
    };
    // Item data: the database of a top-level item, the kind of a child, the
    // image of every item.
    static constexpr int kDataRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

    explicit CQVXTreView1(QWidget* parent = nullptr);
    ~CQVXTreView1() override;

    void SetSysManage(CQVXSysManage* sys) { m_pSysManage = sys; }
    void SetTreView2(CQVXTreView2* tree) { m_pTreView2 = tree; }
    // The frame whose numbered commands this tree carries and enables.
    void SetMainFrame(CQVXMainFrame* frame);

    // The first update of the view: fills the tree and probes the outside
    // item-dictionary library.
    void OnInitialUpdate();

    // Runs one of this tree's commands (the frame's actions come here).
    void OnCommand(int id);
    // The enabling rule of one of this tree's commands.
    bool IsCommandAllowed(int id) const;
    // Puts the enabling rules into the frame's commands.
    void UpdateCommandStates();

    // The context menu for the current state (submenu 0 of menu 102, or of
    // menu 105 for product type 4); the caller owns it.
    QMenu* BuildContextMenu();

    // The text of a child of the database: its caption and its value.
    static std::string ChildText(int kind, CQVXDatabase& db);
    // Whether the database shows the comment children (6, 5, 7, 8, 9).
    static bool ShowsCommentChildren(const CQVXDatabase& db, int productType);
    static int ItemImage(const QTreeWidgetItem* item);

    CQVXDatabase* GetCurrentDatabase() const { return m_pCurrentDb; }
    QTreeWidgetItem* GetCurrentTreeItem() const { return m_pCurrentItem; }
    const std::string& GetSelectedPath() const { return m_strSelectPath; }
    int GetDatabaseCount() const { return m_nDbCount; }

    // Commands of the tree.
    void OnDbSelect();
    void OnDbRebuild();
    void OnDbChange();
    void OnDbDelete();
    void OnDbMove();
    void OnDbExport();
    // Comment and Japanese-name commands (CQVXTreView1Comment.cpp); mode 1
    // extracts every source again.
    void OnCommentExtract(int mode);
    void OnCommentRuleFileEdit();
    void OnCommentRuleFileSet();
    void OnItemDicEnvironment();
    void OnItemDicFile();
    void OnItemDicSet();
    void OnItemDicConvertRule();

protected:
    // The dialogs of the database commands: IDOK when the user confirmed.
    // The change dialog gives the new comment; the move dialog the folder
    // and file name the database now has; the export dialog has already
    // added the database to the other system when it answers IDOK.
    virtual int RunChangeDialog(const std::string& fileName, const std::string& folder,
                                const std::string& comment, std::string& newComment);
    virtual int RunDeleteDialog(const std::string& fileName, const std::string& folder);
    virtual int RunMoveDialog(const std::string& fileName, const std::string& folder,
                              const std::string& comment, CQVXSysManage* sys, CQVXDatabase* db,
                              std::string& newFolder, std::string& newFileName);
    virtual int RunExportDialog(const std::string& fileName, CQVXSysManage* sys, CQVXDatabase* db);
    // The structure tree's links to a database: dropped, or given its new path.
    virtual void DropStructureLinks(const std::string& path);
    virtual void ReplaceStructureLinks(const std::string& oldPath, const std::string& newPath);

    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The database of the current top-level item's path, null when the
    // system has none.
    CQVXDatabase* KnownCurrentDatabase() const;
    bool IsCommentCommandAllowed(int id) const;
    // The outside product cannot be used: said in the plain box.
    bool OutsideDictionaryMissing();

private:
    int ProductType() const;
    void AddChild(QTreeWidgetItem* top, int kind, CQVXDatabase& db);
    void AddChildren(QTreeWidgetItem* top, CQVXDatabase& db);
    void Relabel(QTreeWidgetItem* top, int kind);
    static QTreeWidgetItem* FindChild(QTreeWidgetItem* top, int kind);
    void SetImage(QTreeWidgetItem* item, int image);
    void UpdateImages();
    void ProbeDictionary();
    // The current item as a database item: its path, file name and folder
    // become the current ones; null when a database item is not current.
    CQVXDatabase* TakeCurrentDatabase();
    // Removes the database from the system and its item from the tree.
    void RemoveDatabaseItem(QTreeWidgetItem* item, const std::string& path);
    void OnCurrentChanged(QTreeWidgetItem* item);
    void OnExpansion(QTreeWidgetItem* item, bool expanded);
    int ConfirmWithPath(const char* id, const std::string& path);

    CQVXSysManage* m_pSysManage = nullptr;
    CQVXTreView2* m_pTreView2 = nullptr;
    CQVXMainFrame* m_pMainFrame = nullptr;
    CQVXDatabase* m_pCurrentDb = nullptr;
    int m_nDbCount = 0;
    std::string m_strSelectPath;
    std::string m_strCurrentPath;
    std::string m_strCurrentFile;
    std::string m_strCurrentFolder;
    QTreeWidgetItem* m_pCurrentItem = nullptr;
    bool m_bFilled = false;
};
