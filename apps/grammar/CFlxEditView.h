// The grammar editor's form view (form 101): the keyword tree with its
// operations on the left, the node pages of the selected keyword on the
// right, the commit protocol of the checked edit fields, and the commands.
#pragma once

#include <QWidget>
#include <string>

#include "apps/grammar/FlxSearchRoutines.h"

class CFlxEditDoc;
class FlxPattern;
class FlxPatternNode;
class FlxTreeItem;
class FlxTree;
class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QAbstractButton;
class QSpinBox;

class CFlxEditView : public QWidget {
public:
    enum { IDD = 101 };
    // The ten edit fields checked when they lose the focus.
    enum Field {
        kKeyword,        // 1005
        kDescription,    // 1056
        kStart1,         // 1042
        kStart2,         // 1044
        kEnd1,           // 1045
        kEnd2,           // 1046
        kRepeatPattern,  // 1034
        kRepeatCount,    // 1027
        kFieldPattern,   // 1038
        kFieldKeyword,   // 1053
        kFieldCount
    };
    static int FieldControlId(int field);

    CFlxEditView(CFlxEditDoc* doc, QWidget* parent);
    ~CFlxEditView() override;

    void OnInitialUpdate();
    QWidget* Control(int id) const;
    QTreeWidget* GetTreeControl() const { return m_pTree; }

    // Tree items carry their FlxTreeItem; the top item carries none.
    static QTreeWidgetItem* NewTreeItem(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& text,
                                        const QIcon& icon, FlxTreeItem* data);
    static FlxTreeItem* ItemData(const QTreeWidgetItem* item);
    // Removes every tree item without committing anything.
    void DeleteAllTreeItems();
    // After an open: focus the tree, select the top item and expand it.
    void AfterOpen();
    QTreeWidgetItem* GetSelectedItem() const { return m_pSelItem; }

    void SetDescription(const std::string& text);
    std::string GetDescription() const;

    // Keyword operations and commands.
    void OnAddKeyword();
    void OnDeleteKeyword();
    void OnMoveUp();
    void OnMoveDown();
    void OnLevelUp();
    void OnLevelDown();
    void OnPreview();
    void OnSaveAndExit();
    void OnSaveAs();
    void OnExitWithoutSaving();
    void OnHelp();
    void CloseFromFrame();
    void OnDeletePattern();

    FlxPattern* FindPatternOfItem(QTreeWidgetItem* item) const;
    static bool CheckKeywordName(const std::string& name, std::string& messageId);
    std::string MakeUniqueName(FlxPattern* pattern, const std::string& candidate);

    // Node pages.
    void ShowNode();
    void StoreNode();
    FlxPatternNode* MakeNode(const std::string& mode, const std::string& kind, const std::string& name = "");
    void ClearNodeControls();
    void EnableNodeControls(bool on);
    void ShowCommentBoxes();
    void ClearCommentBoxes();
    void PrepareSearchStrings();
    // Save and exit, and save as: only while a grammar is in hand.
    void EnableSaving(bool on);

    // The commit protocol of one field when it loses the focus.
    void OnFieldKillFocus(int field);
    // The field whose check a selection change or the close box runs.
    int FocusField() const { return m_nFocusField; }
    bool HasErrorFlag() const;

    FlxPattern* m_pCurPattern = nullptr;
    FlxPatternNode* m_pCurNode = nullptr;
    std::string m_strKeyword;
    std::string m_strDescription;
    int m_nNewNameCounter = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QWidget* BuildLeftHalf();
    QWidget* BuildRightHalf();
    void Connect();

    void OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnSelChanging();
    void OnSelChanged(QTreeWidgetItem* item);
    void Select(QTreeWidgetItem* item);
    void RefreshForm();
    void SetText(int id, const std::string& text);
    std::string Text(int id) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool on);
    void Enable(int id, bool on);
    void ShowFailure(const qvgrammar::CheckFailure& failure) const;

    // Checks of the fields; false with the message to show.
    bool RunCheck(int field, qvgrammar::CheckFailure& failure);
    bool CheckRename(qvgrammar::CheckFailure& failure);
    bool CheckDescription(qvgrammar::CheckFailure& failure);
    bool CheckPatternField(int id, bool start, qvgrammar::CheckFailure& failure);
    bool CheckRepeatPattern(qvgrammar::CheckFailure& failure);
    bool CheckRepeatCount(qvgrammar::CheckFailure& failure);
    bool CheckFieldPattern(qvgrammar::CheckFailure& failure);
    bool CheckFieldKeywordRename(qvgrammar::CheckFailure& failure);

    // Tree helpers.
    QTreeWidgetItem* TopItem() const;
    bool IsTopItem(QTreeWidgetItem* item) const;
    bool IsElementRoot(QTreeWidgetItem* item) const;
    FlxPatternNode* NodeOf(QTreeWidgetItem* item) const;
    bool NameUsedInKind(FlxPattern* pattern, const std::string& name, FlxTreeItem* except) const;
    int LevelBelowRoot(QTreeWidgetItem* item) const;
    QIcon KeywordIcon(FlxPatternNode* node) const;
    void CopyChildren(QTreeWidgetItem* to, FlxTreeItem* toFlx, FlxTreeItem* from, FlxTree* tree);
    void MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, FlxTreeItem* flxParent,
                  FlxTreeItem* sibling, bool after);
    bool DeleteKeywordItem(QTreeWidgetItem* item);
    bool PrepareMove(QTreeWidgetItem*& item);

    // Node page rules.
    void OnRangeRadio();
    void OnStartRadio();
    void OnEndRadio();
    void OnFieldTypeRadio();
    void OnRepeatBox();
    void OnRepeatBreakRadio(int id);
    void OnFieldSplit();
    void OnTabChanged();
    void OnFieldKeywordAdd();
    void OnFieldKeywordDelete();
    void OnFieldListSelChanged();
    void OnSelectPattern(int editId);
    void ApplyPageRules();
    void FillFieldList(QTreeWidgetItem* item);
    void SetRadio(std::initializer_list<int> ids, int checkedId);

    CFlxEditDoc* m_pDoc;
    QTreeWidget* m_pTree = nullptr;
    QTabWidget* m_pTab = nullptr;
    QListWidget* m_pFieldList = nullptr;
    QSpinBox* m_pSpin = nullptr;
    QTreeWidgetItem* m_pSelItem = nullptr;

    bool m_bError[kFieldCount] = {};
    bool m_bSkipOnce[kFieldCount] = {};
    bool m_bSuppress = false;
    bool m_bClosing = false;
    bool m_bSelecting = false;  // a selection made by the view itself
    int m_nFocusField = -1;
    bool m_bInitialUpdateDone = false;
};
