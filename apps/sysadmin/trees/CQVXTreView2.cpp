// The system structure tree: its fill from the open system, the link rules
// between nodes and databases, and the commands that edit the structure.
#include "apps/sysadmin/trees/CQVXTreView2.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <cstring>
#include <utility>

#include "apps/home/settings/QVXCommentLibrary.h"
#include "apps/home/settings/QVXItemDicRules.h"
#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/trees/QVXStructTreeImages.h"
#include "commentui/qvcmtdlg.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/message/QVXCatalogueText.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "platform/text/sjis.h"
#include "platform/ui/command_id.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"
#include "sysstore/CQVXSysOption.h"
#include "sysstore/CQVXSysStruct.h"

namespace {

using platform::text::sjis;
using P = CQVXSmLparam;

// Marks the items built as CQVXSmTreeItem. GetItemParam and FreeAllItemData test it before their
// static_cast, so an item of that class must be created with this type.
constexpr int kItemType = QTreeWidgetItem::UserType + 107;
// Holds the image number beside the icon, because a QIcon cannot be turned back into the number
// that GetItemImage returns.
constexpr int kImageRole = Qt::UserRole + 1;

// An item that owns its record.
class CQVXSmTreeItem : public QTreeWidgetItem {
public:
    explicit CQVXSmTreeItem(std::unique_ptr<CQVXSmLparam> param)
        : QTreeWidgetItem(kItemType), m_pParam(std::move(param)) {}
    // Null once FreeAllItemData has run while the item itself lives on, so readers must be ready
    // for a null record.
    std::unique_ptr<CQVXSmLparam> m_pParam;
};

// Strings 20258, 20259, 20293, 20299.
const std::string& ColonText() {
    return sjis("：");
}
const std::string& UserInfoFolderText() {
    return sjis("利用者情報フォルダ");
}
const std::string& GrammarCaption() {
    return sjis("適用コメント文法定義ファイル：");
}
const std::string& DictionaryCaption() {
    return sjis("適用項目ディクショナリ：");
}

// Images of a kind: collapsed and expanded.
std::pair<int, int> ImagesOf(int kind) {
    // The first number is for the collapsed item, the second for the expanded one. Equal numbers
    // mean the image does not depend on expansion. The user information kinds take the default.
    switch (kind) {
        case P::kSystem: return {7, 8};
        case P::kSubSystem: return {9, 10};
        case P::kProcess: return {11, 12};
        case P::kUserInfoFolder: return {13, 14};
        case P::kLinkDb: return {0, 0};
        case P::kLinkDbSource: return {6, 6};
        case P::kGrammar:
        case P::kDictionary: return {4, 4};
        default: return {5, 5};
    }
}

int UserInfoKind(uint8_t user) {
    // The user byte picks the kind: 1 is an alias, 8 a user entry, anything else a supplied one.
    // AddUserInfo stores 8 and appends a kUserInfoUser item, so a later fill gives the same kind.
    switch (user) {
        case 1: return P::kUserInfoAlias;
        case 8: return P::kUserInfoUser;
        default: return P::kUserInfoSupplied;
    }
}

uint8_t ProductType() {
    const CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    // Without an application the type is 0, which passes the "not 4" tests, so the grammar and
    // dictionary parts are shown.
    return app ? app->m_nProductType : 0;
}

std::string WithSeparator(const std::string& folder) {
    // An empty folder stays empty; adding a slash would turn it into the root directory. "C:/QV"
    // becomes "C:/QV/", while "C:/QV/" is left as it is.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

// Removes exactly this user information from the node: by its keyword id,
// unless an earlier entry of the same id would go in its place.
void RemoveUserInfo(CQVXSysStruct* node, CQVXSysUserInfo* info) {
    if (!node || !info) return;
    const std::string keyword = info->GetDocKeyword();
    // The lookup by keyword must give back this very entry before DelSysUserInfo may delete by
    // keyword. With two entries of one id the lookup may find the other one.
    if (node->GetSysUserInfo(keyword) == info) {
        node->DelSysUserInfo(keyword);
        return;
    }
    // Compares pointers, so another entry with the same id stays in the list. The caller must not
    // use info after this.
    auto* list = node->GetAllSysUserInfo();
    list->erase(std::remove_if(list->begin(), list->end(), [info](const auto& p) { return p.get() == info; }),
                list->end());
}

// The text without its last count characters (a double-byte character is
// one).
std::string WithoutLastChars(const std::string& text, int count) {
    // Steps back by whole characters, so a double-byte character is never cut in half. "ABCDEF"
    // with count 4 gives "AB"; a text shorter than count gives an empty string.
    size_t end = text.size();
    for (int i = 0; i < count && end > 0; ++i) end = platform::text::PrevChar(text, end);
    return text.substr(0, end);
}

// Actions for the link-mode table.
enum LinkAction { kAddLow, kChange };

}  // namespace

CQVXTreView2::CQVXTreView2(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    // Keeps the cached selection and the command states in step with the current item, whether the
    // user or the code moved it.
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnExpansion(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnExpansion(item, false); });
}

CQVXTreView2::~CQVXTreView2() {
    // The items go first, while the selection they report is still ours.
    disconnect(this, nullptr, this, nullptr);
    // With the signals cut off, removing the items no longer calls back into OnSelectionChanged
    // during teardown.
    clear();
}

void CQVXTreView2::SetReadOnly(bool readOnly) {
    m_bReadOnly = readOnly;
    UpdateCommands();
}

// ---------------------------------------------------------------------------
// Items

CQVXSmLparam* CQVXTreView2::GetItemParam(const QTreeWidgetItem* item) {
    // The type test makes the cast below valid. A null item, or one of another type, has no
    // record.
    if (!item || item->type() != kItemType) return nullptr;
    return static_cast<const CQVXSmTreeItem*>(item)->m_pParam.get();
}

int CQVXTreView2::GetItemImage(const QTreeWidgetItem* item) {
    return item ? item->data(0, kImageRole).toInt() : -1;
}

std::string CQVXTreView2::GetItemText(const QTreeWidgetItem* item) {
    return item ? platform::ui::FromQString(item->text(0)) : std::string();
}

void CQVXTreView2::SelectItem(QTreeWidgetItem* item) {
    setCurrentItem(item);
    // Qt emits currentItemChanged just when the current item differs. This direct call refreshes
    // the record and the commands even if item was current already.
    OnSelectionChanged();
}

QTreeWidgetItem* CQVXTreView2::AppendItem(QTreeWidgetItem* parent, int kind, CQVXSysStruct* node,
                                          CQVXSysUserInfo* info, const std::string& text, int index) {
    // The tree owns the item and the item owns its record, but the record merely points to node
    // and info. Whoever removes a node or a user information entry must therefore delete its items
    // first.
    auto* item = new CQVXSmTreeItem(std::make_unique<CQVXSmLparam>(node, info, kind));
    SetItemText(item, text);
    SetItemImage(item, ImagesOf(kind).first);
    // No parent makes a top-level item. A negative index, or one past the last child, appends;
    // otherwise the item goes in front of the child now at that index.
    if (!parent)
        addTopLevelItem(item);
    else if (index < 0 || index > parent->childCount())
        parent->addChild(item);
    else
        parent->insertChild(index, item);
    return item;
}

void CQVXTreView2::SetItemText(QTreeWidgetItem* item, const std::string& text) {
    // Accepts null, so callers can pass a FindChild result straight in and nothing happens when
    // that child does not exist.
    if (item) item->setText(0, platform::ui::ToQString(text));
}

void CQVXTreView2::SetItemImage(QTreeWidgetItem* item, int image) {
    if (!item) return;
    item->setData(0, kImageRole, image);
    item->setIcon(0, QVXStructTreeImage(image));
}

void CQVXTreView2::DeleteItem(QTreeWidgetItem* item) {
    if (!item) return;
    if (item == m_pRootItem) m_pRootItem = nullptr;
    // The cached selection may lie inside the subtree about to go. It is cleared before the
    // delete, which also destroys the children and their records, and is read afresh from the tree
    // afterwards.
    m_pSelectItem = nullptr;
    m_pSelectParam = nullptr;
    delete item;
    OnSelectionChanged();
}

void CQVXTreView2::OnExpansion(QTreeWidgetItem* item, bool expanded) {
    const CQVXSmLparam* param = GetItemParam(item);
    if (!param) return;
    const int kind = param->GetKind();
    // Link, grammar, dictionary and user information items keep one image; just nodes and the user
    // information folder change with expansion. A system item, for example, goes from 7 to 8 when
    // opened.
    if (kind != P::kUserInfoFolder && !param->IsNode()) return;
    const auto images = ImagesOf(kind);
    SetItemImage(item, expanded ? images.second : images.first);
}

void CQVXTreView2::OnSelectionChanged() {
    // The command methods work from these two members, so they must be refreshed together. With no
    // current item both become null and the commands are disabled.
    m_pSelectItem = currentItem();
    m_pSelectParam = GetItemParam(m_pSelectItem);
    UpdateCommands();
}

QTreeWidgetItem* CQVXTreView2::FindChild(QTreeWidgetItem* parent, int kind) const {
    if (!parent) return nullptr;
    // Searches direct children and returns the first of the kind. Link and folder items of a
    // subsystem are thus not found from the system item.
    for (int i = 0; i < parent->childCount(); ++i) {
        const CQVXSmLparam* param = GetItemParam(parent->child(i));
        if (param && param->GetKind() == kind) return parent->child(i);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Texts

std::string CQVXTreView2::NodeText(const CQVXSysStruct& node) {
    std::string outline = node.GetOutline();
    // Puts a multi-line outline on one line. Two spaces replace the two characters of a line
    // break, so the length stays the same and the search can go on at at + 2: "a\r\nb" becomes "a
    // b".
    for (size_t at = outline.find("\r\n"); at != std::string::npos; at = outline.find("\r\n", at + 2))
        outline.replace(at, 2, "  ");
    return node.GetId() + ColonText() + node.GetName() + ColonText() + outline;
}

std::string CQVXTreView2::DisplayKeyword(const std::string& keywordId) const {
    CQVXDataMap* map = m_pSysManage ? m_pSysManage->GetDataMap() : nullptr;
    if (map) {
        // The search compares keyword ids rather than the key of the map. The alias is preferred,
        // then the keyword itself; an id not found in the map is shown as it is.
        for (const auto& [key, keyword] : *map->GetAllDocKeyword()) {
            if (!keyword || keyword->GetKeywordId() != keywordId) continue;
            const std::string alias = keyword->GetAlias();
            return alias.empty() ? keyword->GetKeyword() : alias;
        }
    }
    return keywordId;
}

std::string CQVXTreView2::UserInfoText(const CQVXSysUserInfo& info) const {
    return DisplayKeyword(info.GetDocKeyword()) + ColonText() + info.GetValue();
}

std::string CQVXTreView2::PositionText(const QTreeWidgetItem* item) const {
    std::vector<std::string> ids;
    // Climbs from the item to the root and collects the ids of the nodes passed. Items that are
    // not nodes add nothing, so a folder has the position of its node.
    for (const QTreeWidgetItem* at = item; at; at = at->parent()) {
        const CQVXSmLparam* param = GetItemParam(at);
        if (param && param->IsNode() && param->GetSysStruct()) ids.push_back(param->GetSysStruct()->GetId());
    }
    std::string text;
    // The ids were collected from the bottom up, so they are joined in reverse: P1, A, S becomes
    // "S/A/P1".
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (!text.empty()) text += "/";
        text += *it;
    }
    return text;
}

std::string CQVXTreView2::GrammarText() const {
    CQVXSysOption* options = m_pSysManage ? m_pSysManage->GetSysOption() : nullptr;
    CQVXSysOpCommentOpt* comment = options ? options->GetSysOpCommentOpt() : nullptr;
    return GrammarCaption() + (comment ? comment->GetBodyRuleFile() : std::string());
}

std::string CQVXTreView2::DictionaryText() const {
    return DictionaryCaption() + (m_pSysStruct ? m_pSysStruct->GetDicFilename() : std::string());
}

// ---------------------------------------------------------------------------
// Fill

void CQVXTreView2::OnInitialUpdate() {
    // Fills once; later edits change the items in place instead of rebuilding them. m_pSysStruct
    // must be set before the first call, because m_bFilled is raised even when there is nothing to
    // show.
    if (m_bFilled) return;
    m_bFilled = true;
    clear();
    m_pRootItem = nullptr;
    // The link level tells where databases are linked: -1 nowhere, 0 at the system, 1 at
    // subsystems. m_nLinkCount counts the linked subsystems. LinkModeFor decides from the level
    // what a dialog may edit, so each change of a link must keep both up to date.
    m_nLinkLevel = -1;
    m_nLinkCount = 0;
    if (m_pSysStruct) {
        CQVXSysStruct* root = m_pSysStruct;
        m_pRootItem = AppendItem(nullptr, P::kSystem, root, nullptr, NodeText(*root));
        // The link item comes first under its node; SyncLinkChild relies on that place when it
        // inserts one later.
        if (!root->GetLinkDb().empty()) {
            AppendItem(m_pRootItem, P::kLinkDb, root, nullptr, root->GetLinkDb());
            m_nLinkLevel = 0;
        }
        // For product type 4 these two items do not exist. Later updates look them up with
        // FindChild and then pass null, which SetItemText ignores.
        if (ProductType() != 4) {
            AppendItem(m_pRootItem, P::kGrammar, root, nullptr, GrammarText());
            AppendItem(m_pRootItem, P::kDictionary, root, nullptr, DictionaryText());
        }
        InsertUserInfoFolder(m_pRootItem, root);
        for (const auto& low : *root->GetAllLow())
            if (low) InsertNode(m_pRootItem, low.get(), P::kSubSystem);
        setCurrentItem(m_pRootItem);
    }
    // Needed for an empty tree too, where no current item is set and the commands still have to be
    // disabled.
    OnSelectionChanged();
}

QTreeWidgetItem* CQVXTreView2::InsertNode(QTreeWidgetItem* parent, CQVXSysStruct* node, int kind) {
    QTreeWidgetItem* item = AppendItem(parent, kind, node, nullptr, NodeText(*node));
    // Processes never link databases.
    if (kind == P::kSubSystem && !node->GetLinkDb().empty()) {
        AppendItem(item, P::kLinkDb, node, nullptr, node->GetLinkDb());
        ++m_nLinkCount;
        m_nLinkLevel = 1;
    }
    if (!node->GetLinkDbSource().empty())
        AppendItem(item, P::kLinkDbSource, node, nullptr, node->GetLinkDbSource());
    InsertUserInfoFolder(item, node);
    // Just subsystems descend, and their children are inserted as processes, so the recursion ends
    // one level below a subsystem.
    if (kind == P::kSubSystem)
        for (const auto& low : *node->GetAllLow())
            if (low) InsertNode(item, low.get(), P::kProcess);
    return item;
}

void CQVXTreView2::InsertUserInfoFolder(QTreeWidgetItem* parent, CQVXSysStruct* node) {
    // The folder's record carries the node, whereas the rows below it get a null node. Adding,
    // changing and deleting user information therefore find the node through the folder.
    QTreeWidgetItem* folder = AppendItem(parent, P::kUserInfoFolder, node, nullptr, UserInfoFolderText());
    // The texts are built before the sort, since the order is that of the displayed text. Rows
    // with equal texts keep the order of the node's list.
    std::vector<std::pair<std::string, CQVXSysUserInfo*>> rows;
    for (const auto& info : *node->GetAllSysUserInfo())
        if (info) rows.emplace_back(UserInfoText(*info), info.get());
    // Byte order of the texts.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [text, info] : rows)
        AppendItem(folder, UserInfoKind(info->GetUser()), nullptr, info, text);
}

// ---------------------------------------------------------------------------
// Commands

bool CQVXTreView2::IsCommandEnabled(int id) const {
    // A null record also covers an empty selection and the state after FreeAllItemData. Past this
    // line m_pSelectParam may be used freely.
    if (m_bReadOnly || !m_pSelectParam) return false;
    const int kind = m_pSelectParam->GetKind();
    switch (id) {
        // What is added depends on the selection: user information under a folder, a subsystem
        // under the system, a process under a subsystem. A process takes no nodes below it.
        case ID_STRUCT_ADD: return kind == P::kUserInfoFolder || kind == P::kSystem || kind == P::kSubSystem;
        case ID_STRUCT_CHANGE: return m_pSelectParam->IsUserInfo() || m_pSelectParam->IsNode();
        case ID_STRUCT_DELETE:
            // The system item is left out, as it can be changed but not deleted.
            return m_pSelectParam->IsUserInfo() || kind == P::kSubSystem || kind == P::kProcess;
        case ID_DIC_APPLY_SYSTEM: return kind == P::kSystem;
        default: return false;
    }
}

void CQVXTreView2::AttachCommands(QWidget* window) {
    for (int id : {ID_STRUCT_ADD, ID_STRUCT_CHANGE, ID_STRUCT_DELETE, ID_DIC_APPLY_SYSTEM}) {
        // A command the window does not have is skipped; the remaining ones still work.
        QAction* action = platform::ui::FindCommand(window, id);
        if (!action) continue;
        m_commands[id] = action;
        // Each call adds another connection, so attaching the same window twice would run a
        // command twice per click. The state is checked again here because it may have changed
        // since the action was last enabled.
        connect(action, &QAction::triggered, this, [this, id] {
            if (!IsCommandEnabled(id)) return;
            switch (id) {
                case ID_STRUCT_ADD: OnAdd(); break;
                case ID_STRUCT_CHANGE: OnChange(); break;
                case ID_STRUCT_DELETE: OnDelete(); break;
                default: OnApplyDictionary(); break;
            }
        });
    }
    UpdateCommands();
}

void CQVXTreView2::UpdateCommands() {
    for (auto& [id, action] : m_commands)
        if (action) action->setEnabled(IsCommandEnabled(id));
}

std::unique_ptr<QMenu> CQVXTreView2::BuildContextMenu() {
    // The caller owns the menu. The tree is also its parent, but deleting the menu first takes it
    // off the parent's list, so it is not deleted twice.
    auto menu = std::make_unique<QMenu>(this);
    auto add = [&](int id, const char* utf8, void (CQVXTreView2::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(utf8));
        platform::ui::SetCommandId(action, id);
        // The state is taken when the menu is built, so the selection must be settled before
        // BuildContextMenu is called.
        action->setEnabled(IsCommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, id, handler] {
            if (IsCommandEnabled(id)) (this->*handler)();
        });
    };
    add(ID_STRUCT_ADD, "追加(&A)...", &CQVXTreView2::OnAdd);
    add(ID_STRUCT_CHANGE, "変更(&C)...", &CQVXTreView2::OnChange);
    add(ID_STRUCT_DELETE, "削除(&D)...", &CQVXTreView2::OnDelete);
    // Menu 157 of the QV-Trellis edition has no dictionary.
    if (ProductType() != 4) {
        menu->addSeparator();
        add(ID_DIC_APPLY_SYSTEM, "項目ディクショナリの適用(&I)...", &CQVXTreView2::OnApplyDictionary);
    }
    return menu;
}

void CQVXTreView2::ShowContextMenu(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    menu->exec(globalPos);
}

void CQVXTreView2::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // A menu opened by key belongs to the current item, so the selection stays and the menu
        // appears near the tree's top left corner.
        ShowContextMenu(mapToGlobal(QPoint(5, 5)));
        return;
    }
    // A mouse menu comes through the viewport, in its coordinates.
    if (QTreeWidgetItem* item = itemAt(event->pos())) SelectItem(item);
    // The clicked item has been selected by now, so the menu's states match it. A click on empty
    // space leaves the former selection, and the menu then acts on that.
    ShowContextMenu(event->globalPos());
}

int CQVXTreView2::ShowMessage(const char* id) const {
    const CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    return app ? app->ShowMessageWindow(id) : 0;
}

int CQVXTreView2::LinkModeFor(int action, QTreeWidgetItem* item) const {
    // The result tells which field the node dialog may edit: 1 the linked database, 0 the asset
    // folder, 2 neither. The rule behind it is that databases are linked either at the system or
    // at subsystems, not at both.
    const CQVXSmLparam* param = GetItemParam(item);
    if (!param) return 2;
    auto holdsLinkOrFolder = [](const CQVXSmLparam* p) {
        const CQVXSysStruct* node = p ? p->GetSysStruct() : nullptr;
        return node && (!node->GetLinkDb().empty() || !node->GetLinkDbSource().empty());
    };
    switch (param->GetKind()) {
        case P::kSystem:
            // With the system linked (level 0) a new subsystem can just have an asset folder;
            // otherwise it may link a database of its own.
            if (action == kAddLow) return m_nLinkLevel == 0 ? 0 : 1;
            // Once a subsystem is linked (level 1), the system may no longer link a database.
            return m_nLinkLevel == 1 ? 2 : 1;
        case P::kSubSystem:
            // A new process may have an asset folder just when its subsystem has a link or a
            // folder itself. Changing a process follows the same test, made on its parent item.
            if (action == kAddLow) return holdsLinkOrFolder(param) ? 0 : 2;
            return m_nLinkLevel == 0 ? 0 : 1;
        case P::kProcess: return holdsLinkOrFolder(GetItemParam(item->parent())) ? 0 : 2;
        default: return 2;
    }
}

void CQVXTreView2::SetStructLink(const std::string& path, uint8_t type) {
    // Empty paths and databases the system does not hold are passed over, so callers can hand in
    // the old and new link without testing them. Type 1 marks a database as linked, 0 as free.
    if (path.empty() || !m_pSysManage) return;
    if (CQVXDatabase* db = m_pSysManage->GetDb(path)) db->SetSysStructType(type);
}

void CQVXTreView2::LowerLinkLevel(int kind) {
    if (kind == P::kSystem) {
        m_nLinkLevel = -1;
        return;
    }
    // A subsystem that loses its link lowers the level just when it was the last one. With two
    // linked, the first call leaves count 1 and level 1; the second gives count 0 and level -1.
    if (--m_nLinkCount < 1) {
        m_nLinkCount = 0;
        m_nLinkLevel = -1;
    }
}

void CQVXTreView2::SyncLinkChild(QTreeWidgetItem* item, int kind, const std::string& oldText,
                                 const std::string& newText) {
    // Brings the child item in line with the new text: an empty text removes it, an existing child
    // is renamed, and a missing one is inserted. item must have a record, because a new child
    // takes its node from there.
    QTreeWidgetItem* child = FindChild(item, kind);
    if (newText.empty()) {
        DeleteItem(child);
        return;
    }
    if (child) {
        if (oldText != newText) SetItemText(child, newText);
        return;
    }
    // Where the fill puts it: the link first, then the asset folder.
    const int index = kind == P::kLinkDb ? 0 : (FindChild(item, P::kLinkDb) ? 1 : 0);
    AppendItem(item, kind, GetItemParam(item)->GetSysStruct(), nullptr, newText, index);
}

void CQVXTreView2::RemoveAssetFoldersBelow(QTreeWidgetItem* item) {
    if (!item) return;
    // Clears the descendants but not item's own folder. The deletion takes away grandchildren,
    // never a child of item, so the index i stays right.
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const CQVXSmLparam* param = GetItemParam(child);
        if (!param || !param->IsNode() || !param->GetSysStruct()) continue;
        param->GetSysStruct()->SetLinkDbSource("");
        DeleteItem(FindChild(child, P::kLinkDbSource));
        RemoveAssetFoldersBelow(child);
    }
}

void CQVXTreView2::AfterUserInfoRemoved(QTreeWidgetItem* folder) {
    // Once the folder has no rows left, it goes back to 13, its collapsed image in ImagesOf, even
    // if it was open.
    if (folder && folder->childCount() == 0) SetItemImage(folder, 13);
}

void CQVXTreView2::OnAdd() {
    // Besides guarding direct calls, this check makes sure that m_pSelectParam is not null below.
    // OnChange and OnDelete rely on it in the same way.
    if (!IsCommandEnabled(ID_STRUCT_ADD)) return;
    if (m_pSelectParam->GetKind() == P::kUserInfoFolder)
        AddUserInfo();
    else
        AddNode();
}

void CQVXTreView2::OnChange() {
    if (!IsCommandEnabled(ID_STRUCT_CHANGE)) return;
    if (m_pSelectParam->IsUserInfo())
        ChangeUserInfo();
    else
        ChangeNode();
}

void CQVXTreView2::OnDelete() {
    if (!IsCommandEnabled(ID_STRUCT_DELETE)) return;
    if (m_pSelectParam->IsUserInfo())
        DeleteUserInfo();
    else
        DeleteNode();
}

void CQVXTreView2::AddUserInfo() {
    QTreeWidgetItem* folder = m_pSelectItem;
    CQVXSysStruct* node = m_pSelectParam->GetSysStruct();
    if (!node) return;
    QVXSmUserInfoDlgValues values;
    values.nMode = 1;
    values.pDataMap = m_pSysManage ? m_pSysManage->GetDataMap() : nullptr;
    values.pSysStruct = node;
    values.strPosition = PositionText(folder);
    // An unset dialog hook counts as a cancel, as it does in the other edit methods.
    if (!m_UserInfoDialog || m_UserInfoDialog(this, values) != platform::ui::IDOK) return;
    CQVXSysUserInfo info;
    info.SetDocKeyword(values.strKeywordId);
    info.SetValue(values.strValue);
    info.SetUser(8);
    if (node->AddSysUserInfo(&info) != 0 || node->GetAllSysUserInfo()->empty()) return;
    // The item must point to the entry held in the node's list, since the local info ends with
    // this method. The new entry is taken from the end of that list.
    CQVXSysUserInfo* stored = node->GetAllSysUserInfo()->back().get();
    // The row goes to the end of the folder and is not sorted in; the next fill puts it in text
    // order.
    AppendItem(folder, P::kUserInfoUser, nullptr, stored, UserInfoText(*stored));
}

void CQVXTreView2::AddNode() {
    QTreeWidgetItem* item = m_pSelectItem;
    CQVXSysStruct* parent = m_pSelectParam->GetSysStruct();
    if (!parent) return;
    const bool underRoot = m_pSelectParam->GetKind() == P::kSystem;
    const int kind = underRoot ? P::kSubSystem : P::kProcess;
    // Just subsystem and process items count towards kMaxLow. The link, folder, grammar and
    // dictionary items under the same parent do not.
    int count = 0;
    for (int i = 0; i < item->childCount(); ++i) {
        const CQVXSmLparam* param = GetItemParam(item->child(i));
        if (param && (param->GetKind() == P::kSubSystem || param->GetKind() == P::kProcess)) ++count;
    }
    if (count >= kMaxLow) {
        const char* id = underRoot ? "MS_COM_ERR_0505" : "MS_COM_ERR_0506";
        if (const CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp(); app && app->m_pMessageMap)
            app->m_pMessageMap->ShowMessageWindow(
                id, QVXFormatCatalogueText(app->m_pMessageMap->GetMessage(id), {std::to_string(kMaxLow)}));
        return;
    }
    QVXSmNodeDlgValues values;
    values.nMode = 0;
    values.nKind = kind;
    // For example, with the system linked (level 0) a new subsystem gets mode 0, so below its
    // asset folder is stored and a database link is not.
    values.nLinkMode = LinkModeFor(kAddLow, item);
    values.pSysManage = m_pSysManage;
    values.pParent = parent;
    values.strPosition = PositionText(item);
    values.strCurrentFolder = m_strCurrentFolder;
    if (!m_NodeDialog || m_NodeDialog(this, values) != platform::ui::IDOK) return;
    // A node is found again by its id only.
    if (values.strId.empty()) return;

    CQVXSysStruct node;
    node.SetLevel(underRoot ? 1 : 2);
    node.SetId(values.strId);
    node.SetName(values.strName);
    node.SetOutline(values.strOutline);
    if (values.nLinkMode == 1) node.SetLinkDb(values.strLinkDb);
    if (values.nLinkMode == 0) node.SetLinkDbSource(values.strLinkDbSource);
    if (parent->AddLow(&node) != 0) return;
    // The item needs the node kept by the parent, not the local one, which ends with this method.
    // It is looked up again by its id.
    CQVXSysStruct* stored = parent->GetLow(values.strId);
    if (!stored) return;
    // The database is marked after the parent has accepted the node, so a refused node leaves the
    // database unmarked.
    if (values.nLinkMode == 1) SetStructLink(stored->GetLinkDb(), 1);
    // The item counts a linked subsystem and raises the link level.
    InsertNode(item, stored, kind);
}

void CQVXTreView2::ChangeUserInfo() {
    QTreeWidgetItem* item = m_pSelectItem;
    CQVXSysUserInfo* info = m_pSelectParam->GetSysUserInfo();
    if (!info) return;
    QVXSmUserInfoDlgValues values;
    values.nMode = 0;
    values.pDataMap = m_pSysManage ? m_pSysManage->GetDataMap() : nullptr;
    // The row's own record has no node, so it comes from the folder item above.
    const CQVXSmLparam* folder = GetItemParam(item->parent());
    values.pSysStruct = folder ? folder->GetSysStruct() : nullptr;
    values.strPosition = PositionText(item);
    values.strKeyword = DisplayKeyword(info->GetDocKeyword());
    values.strValue = info->GetValue();
    if (!m_UserInfoDialog || m_UserInfoDialog(this, values) != platform::ui::IDOK) return;
    // The keyword of an entry stays fixed and just the value changes. The row keeps its place even
    // if its new text would sort elsewhere.
    info->SetValue(values.strValue);
    SetItemText(item, UserInfoText(*info));
}

void CQVXTreView2::ChangeNode() {
    QTreeWidgetItem* item = m_pSelectItem;
    const int kind = m_pSelectParam->GetKind();
    CQVXSysStruct* node = m_pSelectParam->GetSysStruct();
    if (!node) return;
    const CQVXSmLparam* parentParam = kind == P::kSystem ? nullptr : GetItemParam(item->parent());
    QVXSmNodeDlgValues values;
    values.nMode = 1;
    values.nKind = kind;
    values.nLinkMode = LinkModeFor(kChange, item);
    values.pSysManage = m_pSysManage;
    values.pParent = parentParam ? parentParam->GetSysStruct() : nullptr;
    values.strPosition = PositionText(item);
    values.strCurrentFolder = m_strCurrentFolder;
    values.strId = node->GetId();
    values.strName = node->GetName();
    values.strOutline = node->GetOutline();
    if (values.nLinkMode == 1) values.strLinkDb = node->GetLinkDb();
    if (values.nLinkMode == 0) values.strLinkDbSource = node->GetLinkDbSource();
    // The mode is kept apart because the dialog gets values to write into. The lines below must
    // follow the mode that decided which field was filled.
    const int linkMode = values.nLinkMode;
    if (!m_NodeDialog || m_NodeDialog(this, values) != platform::ui::IDOK) return;

    node->SetId(values.strId);
    node->SetName(values.strName);
    node->SetOutline(values.strOutline);
    if (linkMode == 1) {
        // A copy is needed, because the old link is still compared after SetLinkDb has replaced
        // it.
        const std::string oldLink = node->GetLinkDb();
        const std::string& newLink = values.strLinkDb;
        // The old database is freed before the new one is marked. If the path is unchanged it goes
        // to 0 and then back to 1; in the other order a database still in use would end up as 0.
        SetStructLink(oldLink, 0);
        SetStructLink(newLink, 1);
        node->SetLinkDb(newLink);
        SyncLinkChild(item, P::kLinkDb, oldLink, newLink);
        // The level and count move just when a link appears or disappears. Going from one path to
        // another leaves them alone, because the node stays linked.
        if (oldLink.empty() && !newLink.empty()) {
            if (kind == P::kSystem) {
                m_nLinkLevel = 0;
            } else {
                ++m_nLinkCount;
                m_nLinkLevel = 1;
            }
        } else if (!oldLink.empty() && newLink.empty()) {
            // Asset folders below a node depend on its link, so they go with it, both in the nodes
            // and in the tree.
            RemoveAssetFoldersBelow(item);
            LowerLinkLevel(kind);
        }
    } else if (linkMode == 0) {
        const std::string oldFolder = node->GetLinkDbSource();
        const std::string& newFolder = values.strLinkDbSource;
        // An unchanged folder must not reach the lines below, which would clear the folders of the
        // processes.
        if (oldFolder != newFolder) {
            // The processes' folders lay inside the subsystem's old ones.
            if (kind == P::kSubSystem) RemoveAssetFoldersBelow(item);
            node->SetLinkDbSource(newFolder);
            SyncLinkChild(item, P::kLinkDbSource, oldFolder, newFolder);
            if (newFolder.empty()) RemoveAssetFoldersBelow(item);
        }
    }
    SetItemText(item, NodeText(*node));
}

void CQVXTreView2::DeleteUserInfo() {
    // The item, its folder and the entry are held in locals, because DeleteItem resets the
    // selection members and frees the item's record.
    QTreeWidgetItem* item = m_pSelectItem;
    QTreeWidgetItem* folder = item->parent();
    const CQVXSmLparam* folderParam = GetItemParam(folder);
    CQVXSysStruct* node = folderParam ? folderParam->GetSysStruct() : nullptr;
    CQVXSysUserInfo* info = m_pSelectParam->GetSysUserInfo();
    if (!node || !info) return;
    if (ShowMessage("MS_ADM_0010") != platform::ui::IDOK) return;
    // The item goes first because its record points to info, which the next line removes. The
    // folder image can be judged once the row is gone.
    DeleteItem(item);
    RemoveUserInfo(node, info);
    AfterUserInfoRemoved(folder);
}

void CQVXTreView2::DeleteNode() {
    QTreeWidgetItem* item = m_pSelectItem;
    const int kind = m_pSelectParam->GetKind();
    CQVXSysStruct* node = m_pSelectParam->GetSysStruct();
    const CQVXSmLparam* parentParam = GetItemParam(item->parent());
    CQVXSysStruct* parent = parentParam ? parentParam->GetSysStruct() : nullptr;
    // A node without a parent cannot be deleted here, since it is the parent that takes it out of
    // its list.
    if (!node || !parent) return;
    if (ShowMessage(kind == P::kSubSystem ? "MS_ADM_0008" : "MS_ADM_0009") != platform::ui::IDOK) return;
    // The database is freed and the level lowered while the node still exists and can name its
    // link. A deleted process has no effect on either.
    if (kind == P::kSubSystem && !node->GetLinkDb().empty()) {
        SetStructLink(node->GetLinkDb(), 0);
        LowerLinkLevel(kind);
    }
    // Copied, because DelLow destroys the node the id came from while it is still working with
    // that id.
    const std::string id = node->GetId();
    // The items (and their records) go before the nodes they point to.
    DeleteItem(item);
    parent->DelLow(id);
}

void CQVXTreView2::OnApplyDictionary() {
    if (!IsCommandEnabled(ID_DIC_APPLY_SYSTEM) || !m_pSysManage || !m_pSysStruct) return;
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    CQVXSysStruct* root = m_pSysStruct;
    CQVXSysOption* options = m_pSysManage->GetSysOption();
    CQVXSysOpEnvironment* environment = options ? options->GetSysOpEnvironment() : nullptr;
    const std::string product = WithSeparator(app ? app->m_strProductDir : std::string());
    const std::string templates = product + "Template/";
    const std::string envFolder = environment ? environment->GetItemDicFolder() : std::string();
    // A folder set in the environment options wins over the product's template folder. With
    // product "C:/QV/" the fallback is "C:/QV/Template/".
    const std::string dicFolder = envFolder.empty() ? templates : envFolder;
    const std::string targetName = WithoutLastChars(GetItemText(m_pRootItem), 4);
    const std::string current = root->GetDicFilename();
    QTreeWidgetItem* dictionaryItem = FindChild(m_pRootItem, P::kDictionary);

    const uint8_t type = m_pSysManage->GetApplyDicType();
    // Type 1 uses the tree's own dialog hook and type 2 the outside dictionary library. With
    // another type just the last line of the method has an effect.
    if (type == 1) {
        QVXSmDicSetDlgValues values;
        values.nSystemTarget = 1;
        values.strTargetName = targetName;
        values.strDicFolder = dicFolder;
        values.strDicFilename = current;
        // Names are compared without regard to case, so picking the same file again changes
        // neither the name nor the dictionary type.
        if (m_DicSetDialog && m_DicSetDialog(this, values) == platform::ui::IDOK &&
            !platform::text::EqualsNoCase(values.strDicFilename, current)) {
            root->SetDicFilename(values.strDicFilename);
            root->SetDicType(1);
            SetItemText(dictionaryItem, DictionaryText());
        }
    } else if (type == 2) {
        if (!app || app->m_bOutsideDicUsable != 1) {
            platform::ui::MessageBox(this, QVXOutsideDictionaryMissingText(),
                                     QVSysAdminLoadString(IDS_APP_TITLE), platform::ui::MB_OK);
        } else {
            // The braces set the whole block to zero, so fields not filled below reach the library
            // as zero.
            tagQVXDLGPARAM block{};
            block.nTargetKind = 1;
            QVXPutBlockField(block.szProductFolder, product);
            QVXPutBlockField(block.szTargetName, targetName);
            QVXPutBlockField(block.szPathA, templates);
            // This field works both ways: the current file name goes in, and after a result of 0
            // the chosen name is read from it.
            QVXPutBlockField(block.szPathB, current);
            QVXPutBlockField(block.szUserFolder, dicFolder);
            // The module handle is fetched and ItemdicSet called just after Load has returned 1.
            if (CQVXDllControl::Load(product.c_str()) != 1) {
                ShowMessage("MS_COM_ERR_0325");
            } else {
                void* module = CQVXDllControl::GetDicModule();
                const int result =
                    CQVXDllControl::ItemdicSet(&block, &module, LibraryHelpCallback, LibraryMessageCallback);
                // 0 means a choice was made, while -4, -1 and -2 lead to messages. Other results
                // pass silently and leave the dictionary as it was.
                if (result == 0) {
                    const std::string chosen = QVXGetBlockField(block.szPathB);
                    if (!platform::text::EqualsNoCase(chosen, current)) {
                        root->SetDicFilename(chosen);
                        root->SetDicType(2);
                        SetItemText(dictionaryItem, DictionaryText());
                    }
                } else if (result == -4) {
                    ShowMessage("MS_COM_ERR_0331");
                } else if (result == -1 || result == -2) {
                    ShowMessage("MS_COM_ERR_0330");
                }
            }
        }
    }
    // Reached by each path past the first check, a cancelled dialog or a failed load included.
    // Without options it gets null.
    QVXCreateDefaultConvertRules(options ? options->GetSysOpItemDicOpt() : nullptr);
}

// ---------------------------------------------------------------------------
// Operations

QTreeWidgetItem* CQVXTreView2::FindLinkedItem(const std::string& path) const {
    if (path.empty() || !m_pRootItem) return nullptr;
    auto linked = [&](QTreeWidgetItem* item) {
        const CQVXSmLparam* param = GetItemParam(item);
        return param && param->IsNode() && param->GetSysStruct() &&
               param->GetSysStruct()->GetLinkDb() == path;
    };
    // Looks at the system and its direct children, since processes never link databases. Paths
    // must match exactly, case included.
    if (linked(m_pRootItem)) return m_pRootItem;
    for (int i = 0; i < m_pRootItem->childCount(); ++i)
        if (linked(m_pRootItem->child(i))) return m_pRootItem->child(i);
    return nullptr;
}

void CQVXTreView2::DropLinkDb(const std::string& path) {
    if (m_pSysManage) {
        const CQVXDatabase* db = m_pSysManage->GetDb(path);
        // A database the system holds with type 0 is not linked, so no search is needed. If the
        // system does not hold it, the tree is still searched.
        if (db && db->GetSysStructType() == 0) return;
    }
    QTreeWidgetItem* item = FindLinkedItem(path);
    if (!item) return;
    const CQVXSmLparam* param = GetItemParam(item);
    param->GetSysStruct()->SetLinkDb("");
    // Deletes just items below item, so param stays valid for the LowerLinkLevel call further
    // down.
    RemoveAssetFoldersBelow(item);
    DeleteItem(FindChild(item, P::kLinkDb));
    LowerLinkLevel(param->GetKind());
    UpdateCommands();
}

void CQVXTreView2::ReplaceLinkDb(const std::string& oldPath, const std::string& newPath) {
    QTreeWidgetItem* item = FindLinkedItem(oldPath);
    if (!item) return;
    // The node stays linked, so the level and count need no change. newPath must not be empty;
    // removing a link is the work of DropLinkDb.
    GetItemParam(item)->GetSysStruct()->SetLinkDb(newPath);
    SetItemText(FindChild(item, P::kLinkDb), newPath);
}

void CQVXTreView2::RefreshUserInfo() {
    CQVXDataMap* map = m_pSysManage ? m_pSysManage->GetDataMap() : nullptr;
    auto known = [map](const std::string& id) {
        // Without a data map no id counts as known, so the loop below removes the rows.
        if (!map) return false;
        for (const auto& [key, keyword] : *map->GetAllDocKeyword())
            if (keyword && keyword->GetKeywordId() == id) return true;
        return false;
    };
    // The folders are gathered first and edited afterwards, so that no row is deleted while the
    // walk still holds pointers to it.
    std::vector<QTreeWidgetItem*> folders;
    std::vector<QTreeWidgetItem*> pending = {m_pRootItem};
    while (!pending.empty()) {
        QTreeWidgetItem* at = pending.back();
        pending.pop_back();
        if (!at) continue;
        const CQVXSmLparam* param = GetItemParam(at);
        if (param && param->GetKind() == P::kUserInfoFolder) folders.push_back(at);
        for (int i = 0; i < at->childCount(); ++i) pending.push_back(at->child(i));
    }
    for (QTreeWidgetItem* folder : folders) {
        CQVXSysStruct* node = GetItemParam(folder)->GetSysStruct();
        bool removed = false;
        // Runs backwards so that a deletion does not shift rows still to come: after row 2 goes,
        // rows 1 and 0 keep their numbers.
        for (int i = folder->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* child = folder->child(i);
            const CQVXSmLparam* param = GetItemParam(child);
            CQVXSysUserInfo* info = param && param->IsUserInfo() ? param->GetSysUserInfo() : nullptr;
            if (!info) continue;
            if (known(info->GetDocKeyword())) {
                // A keyword still known may have a new alias or name, so the text is built again.
                SetItemText(child, UserInfoText(*info));
            } else {
                // As in DeleteUserInfo, the item goes before the entry its record points to.
                DeleteItem(child);
                RemoveUserInfo(node, info);
                removed = true;
            }
        }
        if (removed) AfterUserInfoRemoved(folder);
    }
}

void CQVXTreView2::UpdateGrammarItem() {
    // Call it after the grammar file option has changed. It does nothing if the tree has no
    // grammar item.
    SetItemText(FindChild(m_pRootItem, P::kGrammar), GrammarText());
}

void CQVXTreView2::FreeAllItemData() {
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < topLevelItemCount(); ++i) pending.push_back(topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* at = pending.back();
        pending.pop_back();
        // Frees the record but leaves the item with its text and image. From then on GetItemParam
        // gives null for it, so selecting it enables no command.
        if (at->type() == kItemType) static_cast<CQVXSmTreeItem*>(at)->m_pParam.reset();
        for (int i = 0; i < at->childCount(); ++i) pending.push_back(at->child(i));
    }
    // The cached pointer refers to a record just freed, so it must be cleared before
    // UpdateCommands reads it.
    m_pSelectParam = nullptr;
    UpdateCommands();
}
