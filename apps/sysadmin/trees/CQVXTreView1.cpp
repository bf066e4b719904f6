// The database tree: its items, their images and texts, the database
// commands and their enabling, the context menu and the probe of the
// outside item-dictionary library at the first update.
#include "apps/sysadmin/trees/CQVXTreView1.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <ctime>
#include <iterator>

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/frame/CQVXMainFrame.h"
#include "apps/sysadmin/trees/QVXDbTreeGlyphs.h"
#include "apps/sysadmin/trees/QVXDbTreeStrings.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "foundation/apiload/QVXAnalysisDbVersion.h"
#include "foundation/apiload/QVXDictionaryProbe.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/ui/command_id.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// The commands of this tree, in the order of the menus.
const int kCommands[] = {ID_DB_SELECT,
                         ID_DB_REBUILD,
                         ID_DB_MOVE,
                         ID_DB_CHANGE,
                         ID_DB_DELETE,
                         ID_DB_EXPORT,
                         ID_COMMENT_EXTRACT,
                         ID_COMMENT_REEXTRACT,
                         ID_COMMENT_GRAMMAR_MAKE,
                         ID_COMMENT_GRAMMAR_APPLY,
                         ID_DIC_ENVIRONMENT,
                         ID_DIC_CREATE,
                         ID_DIC_APPLY_DB,
                         ID_DIC_RULE};

// Children in their order; the comment kinds only where comments are used.
const int kChildOrder[] = {
    CQVXTreView1::KIND_TYPE,           CQVXTreView1::KIND_SOURCES,    CQVXTreView1::KIND_CREATED,
    CQVXTreView1::KIND_GRAMMAR,        CQVXTreView1::KIND_EXTRACTED,  CQVXTreView1::KIND_EXTRACT_STATE,
    CQVXTreView1::KIND_COMMENT_FOLDER, CQVXTreView1::KIND_DICTIONARY, CQVXTreView1::KIND_COMMENT};

// KIND_COMMENT is left out on purpose of this test: it is the database's own remark, shown whether
// or not comments are used.
bool IsCommentKind(int kind) {
    return kind == CQVXTreView1::KIND_GRAMMAR || kind == CQVXTreView1::KIND_EXTRACTED ||
           kind == CQVXTreView1::KIND_EXTRACT_STATE || kind == CQVXTreView1::KIND_COMMENT_FOLDER ||
           kind == CQVXTreView1::KIND_DICTIONARY;
}

// Takes seconds since the epoch; 0 in a UTC zone gives "1970/01/01 00:00". A value that cannot be
// converted gives an empty text, so the item shows its caption alone.
std::string LocalTime(int64_t value) {
    const std::time_t t = static_cast<std::time_t>(value);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return std::string(text, n);
}

// Top items and their children use the same data role for different things: a top item holds the
// address of its database, a child its kind number. The parent check keeps a kind from being read
// as an address. The pointer is borrowed from the system's database list.
CQVXDatabase* DatabaseOf(const QTreeWidgetItem* item) {
    if (!item || item->parent()) return nullptr;
    return reinterpret_cast<CQVXDatabase*>(item->data(0, CQVXTreView1::kDataRole).value<quintptr>());
}

// Meaningful for child items only, since a top item holds an address under this role. Null gives
// 0.
int KindOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, CQVXTreView1::kDataRole).toInt() : 0;
}

}  // namespace

CQVXTreView1::CQVXTreView1(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setFocusPolicy(Qt::StrongFocus);
    // With this policy Qt calls contextMenuEvent, where the menu is built.
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Qt reports changes of the current item made by code as well as by the user, so
    // setCurrentItem and the deletion of an item also end in OnCurrentChanged.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OnCurrentChanged(item); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnExpansion(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnExpansion(item, false); });
}

CQVXTreView1::~CQVXTreView1() = default;

// Ties the frame's actions to OnCommand; an action the frame lacks is skipped. Each call adds
// connections, so a second call with the same frame would run every command twice.
void CQVXTreView1::SetMainFrame(CQVXMainFrame* frame) {
    m_pMainFrame = frame;
    if (!frame) return;
    for (int id : kCommands) {
        if (QAction* action = platform::ui::FindCommand(frame, id))
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    UpdateCommandStates();
}

int CQVXTreView1::ProductType() const {
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    return app ? app->m_nProductType : 0;
}

// Bit 4 of the creation flags marks a database without comment information. Flags 1 give the
// comment children, flags 5 (1 and 4) do not, and product type 4 never has them.
bool CQVXTreView1::ShowsCommentChildren(const CQVXDatabase& db, int productType) {
    return productType != 4 && (db.GetCreate() & 4) == 0;
}

int CQVXTreView1::ItemImage(const QTreeWidgetItem* item) {
    return item ? item->data(0, kImageRole).toInt() : -1;
}

// Builds caption plus value from the database as it is now, so Relabel can call it again after a
// change. A missing value leaves the caption alone; an unknown kind gives an empty text.
std::string CQVXTreView1::ChildText(int kind, CQVXDatabase& db) {
    std::string value;
    int caption = 0;
    switch (kind) {
        case KIND_TYPE:
            caption = IDS_DBT_TYPE;
            // Bit 1 is tested first, so flags with both bits set, such as 3, read as a program
            // database.
            if (db.GetCreate() & 1)
                value = QVXDbTreeString(IDS_DBT_PROGRAM);
            else if (db.GetCreate() & 2)
                value = QVXDbTreeString(IDS_DBT_COPYLIB);
            break;
        case KIND_SOURCES: {
            caption = IDS_DBT_SOURCES;
            const auto& sources = *db.GetAllDisplay();
            // One source is shown bare. Several are each put between quote strings with nothing
            // else separating them, and an empty list adds nothing to the caption.
            if (sources.size() == 1) {
                value = sources.front()->GetSource();
            } else {
                const std::string quote = QVXDbTreeString(IDS_DBT_QUOTE);
                for (const auto& source : sources) value += quote + source->GetSource() + quote;
            }
            break;
        }
        case KIND_CREATED:
            caption = IDS_DBT_CREATED;
            value = LocalTime(db.GetUpdate());
            break;
        case KIND_GRAMMAR:
            caption = IDS_DBT_GRAMMAR;
            value = db.GetRuleFilename();
            break;
        case KIND_EXTRACTED:
            caption = IDS_DBT_EXTRACTED;
            if (db.IsExtractedComment()) value = LocalTime(db.GetCommentExtractDate());
            break;
        case KIND_EXTRACT_STATE:
            caption = IDS_DBT_EXTRACT_STATE;
            // Compared as a whole value and not bit by bit: 3, for example, matches no case and
            // leaves the state blank.
            switch (db.GetCommentExtractFlag()) {
                case 1: value = QVXDbTreeString(IDS_DBT_NOT_EXTRACTED); break;
                case 2: value = QVXDbTreeString(IDS_DBT_PARTLY_EXTRACTED); break;
                case 4: value = QVXDbTreeString(IDS_DBT_EXTRACTED_ALL); break;
                case 8: value = QVXDbTreeString(IDS_DBT_EXTRACT_STOPPED); break;
                default: break;
            }
            break;
        case KIND_COMMENT_FOLDER:
            caption = IDS_DBT_COMMENT_FOLDER;
            value = db.GetCommentFolder();
            break;
        case KIND_DICTIONARY:
            caption = IDS_DBT_DICTIONARY;
            value = db.GetDicFilename();
            break;
        case KIND_COMMENT:
            caption = IDS_DBT_COMMENT;
            value = db.GetComment();
            break;
        default: return {};
    }
    return QVXDbTreeString(caption) + value;
}

void CQVXTreView1::SetImage(QTreeWidgetItem* item, int image) {
    // The number is kept beside the icon, because ItemImage could not get it back from the icon.
    item->setData(0, kImageRole, image);
    item->setIcon(0, QVXDbTreeGlyph(image));
}

void CQVXTreView1::AddChild(QTreeWidgetItem* top, int kind, CQVXDatabase& db) {
    // The item belongs to its parent from here on and is deleted along with it.
    auto* child = new QTreeWidgetItem(top);
    child->setText(0, ToQString(ChildText(kind, db)));
    child->setData(0, kDataRole, kind);
    SetImage(child, IMG_PROPERTY);
}

void CQVXTreView1::AddChildren(QTreeWidgetItem* top, CQVXDatabase& db) {
    const bool comments = ShowsCommentChildren(db, ProductType());
    for (int kind : kChildOrder)
        if (comments || !IsCommentKind(kind)) AddChild(top, kind, db);
}

QTreeWidgetItem* CQVXTreView1::FindChild(QTreeWidgetItem* top, int kind) {
    // A null top ends the loop at once, so callers may pass one and get null back.
    for (int i = 0; top && i < top->childCount(); ++i)
        if (KindOf(top->child(i)) == kind) return top->child(i);
    return nullptr;
}

// Does nothing when the child is not there, as with the comment kinds of a database that has no
// comments.
void CQVXTreView1::Relabel(QTreeWidgetItem* top, int kind) {
    CQVXDatabase* db = DatabaseOf(top);
    QTreeWidgetItem* child = FindChild(top, kind);
    if (db && child) child->setText(0, ToQString(ChildText(kind, *db)));
}

void CQVXTreView1::OnInitialUpdate() {
    // The tree is filled once. After that the commands change single items, and a second fill
    // would add every database again.
    if (m_bFilled) return;
    m_bFilled = true;
    // A system without databases has no database list; the dictionary
    // commands do not depend on one, so the library is probed all the same.
    if (!m_pSysManage || !m_pSysManage->GetAllDb() || m_pSysManage->GetAllDb()->empty()) {
        if (m_pSysManage && ProductType() != 4) ProbeDictionary();
        UpdateCommandStates();
        return;
    }
    setRootIsDecorated(true);

    CQVXDatabase* first = m_pSysManage->GetAllDb()->front().get();
    // A selected database becomes both current and selected. Without one, the first in the list
    // becomes current just so the commands have a target, and m_strSelectPath is left as it was.
    if (CQVXDatabase* selected = m_pSysManage->GetSelectDb()) {
        m_pCurrentDb = selected;
        m_strCurrentPath = selected->GetDatabase();
        m_strSelectPath = m_strCurrentPath;
    } else {
        m_pCurrentDb = first;
        m_strCurrentPath = first->GetDatabase();
    }
    // Held in locals because setCurrentItem runs OnCurrentChanged, which overwrites m_pCurrentDb.
    // The values are put back after the loop.
    CQVXDatabase* current = m_pCurrentDb;
    const std::string currentPath = m_strCurrentPath;

    QTreeWidgetItem* toSelect = nullptr;
    for (const auto& entry : *m_pSysManage->GetAllDb()) {
        CQVXDatabase& db = *entry;
        auto* top = new QTreeWidgetItem(this);
        top->setText(0, ToQString(db.GetDatabase()));
        // The address stays good as long as the system keeps this database object, so a database
        // has to leave the system and the tree together; RemoveDatabaseItem does both.
        top->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(&db)));
        // A new item starts collapsed, hence the closed images; OnExpansion changes them later.
        SetImage(top, db.GetDatabase() == m_strSelectPath ? IMG_SELECTED_CLOSED : IMG_CLOSED);
        if (!toSelect && db.GetDatabase() == currentPath) toSelect = top;
        AddChildren(top, db);
        // IsCommandAllowed refuses the database commands while this count is 0, so it has to
        // follow each item added or removed.
        ++m_nDbCount;
    }
    if (toSelect) setCurrentItem(toSelect);
    m_pCurrentDb = current;
    m_strCurrentPath = currentPath;
    m_strCurrentFile = CQVXDbPropSheet::SplitDbPath(currentPath, 0);
    m_strCurrentFolder = CQVXDbPropSheet::SplitDbPath(currentPath, 1);

    if (ProductType() != 4) ProbeDictionary();
    UpdateCommandStates();
}

// The result stays in the application object, where BuildContextMenu reads it to enable or disable
// the dictionary submenu. A library reported as not usable is noted silently; one that is
// unavailable also shows a message.
void CQVXTreView1::ProbeDictionary() {
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    if (!app) return;
    switch (QVXProbeDictionary(app->m_strProgramFolder)) {
        case QVXDictionaryProbe::usable: app->m_bOutsideDicUsable = 1; break;
        case QVXDictionaryProbe::notUsable: app->m_bOutsideDicUsable = 0; break;
        case QVXDictionaryProbe::unavailable:
            app->ShowMessageWindow("MS_COM_ERR_0325");
            // The menu is found by its position, so this is limited to the frame template whose
            // menu bar has that order.
            if (m_pMainFrame && m_pMainFrame->GetTemplateId() == IDR_MAINFRAME)
                if (QMenu* names = m_pMainFrame->GetTopMenu(5)) names->menuAction()->setEnabled(false);
            app->m_bOutsideDicUsable = 0;
            break;
    }
}

void CQVXTreView1::OnCurrentChanged(QTreeWidgetItem* item) {
    m_pCurrentItem = item;
    // Only a database item carries a database.
    m_pCurrentDb = DatabaseOf(item);
    UpdateCommandStates();
}

// Compares with the selected path and not with the current item, because any database can be
// opened or closed while another one is selected. Child items keep their image.
void CQVXTreView1::OnExpansion(QTreeWidgetItem* item, bool expanded) {
    if (!item || item->parent()) return;
    const bool selected = FromQString(item->text(0)) == m_strSelectPath;
    SetImage(item, selected ? (expanded ? IMG_SELECTED_OPEN : IMG_SELECTED_CLOSED)
                            : (expanded ? IMG_OPEN : IMG_CLOSED));
}

// Marks the current item as the selected one, whatever m_strSelectPath says. It therefore fits
// only the moment when the current database is being selected.
void CQVXTreView1::UpdateImages() {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        const bool selected = top == m_pCurrentItem;
        SetImage(top, top->isExpanded() ? (selected ? IMG_SELECTED_OPEN : IMG_OPEN)
                                        : (selected ? IMG_SELECTED_CLOSED : IMG_CLOSED));
    }
}

bool CQVXTreView1::IsCommandAllowed(int id) const {
    // A child item can be current, but it has a parent and leaves m_pCurrentDb null, so the
    // database commands stay disabled there.
    const bool current = m_nDbCount > 0 && m_pCurrentItem && !m_pCurrentItem->parent() && m_pCurrentDb;
    switch (id) {
        case ID_DB_SELECT:
        case ID_DB_REBUILD:
        case ID_DB_CHANGE:
        case ID_DB_DELETE:
        case ID_DB_EXPORT: return current;
        // Moving also needs bit 2 clear: flags 1 allow it, flags 2 and 3 do not. m_pCurrentDb is
        // read only after current has shown that it is not null.
        case ID_DB_MOVE: return current && (m_pCurrentDb->GetCreate() & 2) == 0;
        default: return IsCommentCommandAllowed(id);
    }
}

void CQVXTreView1::UpdateCommandStates() {
    if (!m_pMainFrame) return;
    for (int id : kCommands) platform::ui::EnableCommand(m_pMainFrame, id, IsCommandAllowed(id));
}

void CQVXTreView1::OnCommand(int id) {
    // Checked again here, because a command can arrive while the shown state is out of date, for
    // instance from a context menu without a main frame.
    if (!IsCommandAllowed(id)) return;
    switch (id) {
        case ID_DB_SELECT: OnDbSelect(); break;
        case ID_DB_REBUILD: OnDbRebuild(); break;
        case ID_DB_CHANGE: OnDbChange(); break;
        case ID_DB_DELETE: OnDbDelete(); break;
        case ID_DB_MOVE: OnDbMove(); break;
        case ID_DB_EXPORT: OnDbExport(); break;
        case ID_COMMENT_EXTRACT: OnCommentExtract(0); break;
        case ID_COMMENT_REEXTRACT: OnCommentExtract(1); break;
        case ID_COMMENT_GRAMMAR_MAKE: OnCommentRuleFileEdit(); break;
        case ID_COMMENT_GRAMMAR_APPLY: OnCommentRuleFileSet(); break;
        case ID_DIC_ENVIRONMENT: OnItemDicEnvironment(); break;
        case ID_DIC_CREATE: OnItemDicFile(); break;
        case ID_DIC_APPLY_DB: OnItemDicSet(); break;
        case ID_DIC_RULE: OnItemDicConvertRule(); break;
        default: break;
    }
    // The handler may have removed the item, changed the database's flags or moved the selection,
    // and all of these decide what is enabled next.
    UpdateCommandStates();
}

// The handlers start here. It sets the current database, path, file name and folder to the item
// the user is on, and the code after it relies on these members agreeing. Null means that a child
// item is current or no system is set, and the handler has to stop.
CQVXDatabase* CQVXTreView1::TakeCurrentDatabase() {
    CQVXDatabase* db = DatabaseOf(m_pCurrentItem);
    if (!db || !m_pSysManage) return nullptr;
    m_pCurrentDb = db;
    // The item that is current now is the one the command works on.
    m_strCurrentPath = FromQString(m_pCurrentItem->text(0));
    m_strCurrentFile = CQVXDbPropSheet::SplitDbPath(m_strCurrentPath, 0);
    m_strCurrentFolder = CQVXDbPropSheet::SplitDbPath(m_strCurrentPath, 1);
    return db;
}

int CQVXTreView1::ConfirmWithPath(const char* id, const std::string& path) {
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    // The 0 is not IDOK, so the callers treat a message that could not be shown as a refusal.
    if (!app || !app->m_pMessageMap) return 0;
    const std::string text = QVXFormatCatalogueText(app->m_pMessageMap->GetMessage(id), {path});
    return app->m_pMessageMap->ShowMessageWindow(id, text);
}

void CQVXTreView1::OnDbSelect() {
    if (!TakeCurrentDatabase()) return;
    if (ConfirmWithPath("MS_ADM_0011", m_strCurrentPath) != platform::ui::IDOK) return;
    // Works from the current item and not from m_strSelectPath, so it may run before the path is
    // changed.
    UpdateImages();
    m_strSelectPath = m_strCurrentPath;
    m_pSysManage->SetSelectDb(m_strSelectPath);
}

void CQVXTreView1::OnDbRebuild() {
    CQVXDatabase* db = TakeCurrentDatabase();
    if (!db) return;
    if (ConfirmWithPath("MS_ADM_0012", m_strCurrentPath) != platform::ui::IDOK) return;
    // Kept from before the dialog, so the items refreshed below are those of the database being
    // rebuilt.
    QTreeWidgetItem* top = m_pCurrentItem;
    {
        CQVXDbPropSheet sheet(this);
        // Bit 1 gives kind 0, bit 2 alone gives kind 1, and neither gives 0: flags 5 become 0 and
        // flags 2 become 1.
        sheet.m_nDbKind = (db->GetCreate() & 1) ? 0 : (db->GetCreate() & 2) ? 1 : 0;
        sheet.m_byPlatform = m_pSysManage->GetPlatForm();
        sheet.m_byProductType = static_cast<uint8_t>(ProductType());
        sheet.SetRemakeMode(m_pSysManage, db);
        const int answer = sheet.DoModal();
        if (answer == platform::ui::IDCANCEL || answer <= 0) return;
        // Read before CreateDbase, because the rebuild can change the flags. Flags going from 5 to
        // 1 mean that comments were gained, from 1 to 5 that they were lost.
        const bool lackedComments = (db->GetCreate() & 4) != 0;
        if (sheet.CreateDbase() == 0) return;
        const bool lacksComments = (db->GetCreate() & 4) != 0;
        const bool gained = lackedComments && !lacksComments;
        if (lacksComments && !lackedComments) {
            // With the comments gone, the old grammar name no longer applies, and state 1 is the
            // one ChildText shows as not extracted.
            db->SetRuleFilename("");
            db->SetCommentExtractFlag(1);
        }
        // Runs backwards, because taking a child out moves the later ones down and a forward loop
        // would skip the next.
        for (int i = top->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* child = top->child(i);
            const int kind = KindOf(child);
            // The remark is normally just relabelled. When comments were gained it is removed
            // instead and added again below, so that it stays behind the new comment items.
            if (kind == KIND_SOURCES || kind == KIND_CREATED || (kind == KIND_COMMENT && !gained)) {
                Relabel(top, kind);
            } else if (kind == KIND_COMMENT || (IsCommentKind(kind) && (gained || lacksComments))) {
                delete top->takeChild(i);
            }
        }
        // The type, source and creation items were left in place, so adding the rest in
        // kChildOrder gives the same sequence as AddChildren. For product type 4 the remark is the
        // only one added.
        if (gained) {
            // Re-added after the others, in their order; the comment last.
            const bool comments = ShowsCommentChildren(*db, ProductType());
            for (int kind : kChildOrder)
                if (kind != KIND_TYPE && kind != KIND_SOURCES && kind != KIND_CREATED &&
                    (comments || !IsCommentKind(kind)))
                    AddChild(top, kind, *db);
        }
    }
}

void CQVXTreView1::OnDbChange() {
    CQVXDatabase* db = TakeCurrentDatabase();
    if (!db) return;
    // Passed in with the present comment and filled by the dialog; the database keeps its old text
    // unless the answer is OK.
    std::string comment = db->GetComment();
    if (RunChangeDialog(m_strCurrentFile, m_strCurrentFolder, db->GetComment(), comment) !=
        platform::ui::IDOK)
        return;
    db->SetComment(comment);
    Relabel(m_pCurrentItem, KIND_COMMENT);
}

// Takes the database out of the system first and its item out of the tree second. Between the two
// the item still holds the address of the removed database, so nothing may use it. The item is
// deleted here, and callers must not touch it afterwards.
void CQVXTreView1::RemoveDatabaseItem(QTreeWidgetItem* item, const std::string& path) {
    m_pSysManage->DelDb(path);
    --m_nDbCount;
    // Cleared before the deletion, so that neither member points at something already gone while
    // Qt reports the change.
    m_pCurrentDb = nullptr;
    m_pCurrentItem = nullptr;
    // The next current item (Qt's choice) becomes current through the
    // selection change.
    delete item;
    OnCurrentChanged(currentItem());
}

void CQVXTreView1::OnDbDelete() {
    CQVXDatabase* db = TakeCurrentDatabase();
    if (!db) return;
    if (RunDeleteDialog(m_strCurrentFile, m_strCurrentFolder) != platform::ui::IDOK) return;
    {
        CQVXDbPropSheet sheet(this);
        // Any result but 0 ends the command with the system, the links and the tree unchanged.
        if (sheet.DelDatabase(m_pSysManage, db) != 0) return;
    }
    // A copy, because the selection and the current item change below while the path is still
    // needed for the side files.
    const std::string path = m_strCurrentPath;
    // Clears the selection in the tree and in the system if either names this database, so no
    // selection outlives it.
    if (path == m_strSelectPath || path == m_pSysManage->GetSelectDbName()) {
        m_pSysManage->SetSelectDb("");
        m_strSelectPath.clear();
    }
    DropStructureLinks(path);
    QTreeWidgetItem* item = m_pCurrentItem;
    RemoveDatabaseItem(item, path);
    // For a path ending in PAY.dbm these are PAY.mpr, PAY.prg, PAY.pps and PAY.cps next to it.
    // Those that do not exist are passed over.
    for (const char* ext : {".mpr", ".prg", ".pps", ".cps"}) {
        const std::string side = platform::fs::ReplaceExtension(path, ext);
        if (platform::fs::Exists(side)) platform::fs::RemoveFile(side);
    }
}

void CQVXTreView1::OnDbMove() {
    CQVXDatabase* db = TakeCurrentDatabase();
    if (!db) return;
    const std::string oldPath = m_strCurrentPath;
    CQVXDatabase* known = m_pSysManage->GetDb(oldPath);
    // Only a database with comment information, bit 4 clear, is checked. Any result but 0 stops
    // the move before the dialog opens.
    if (known && (known->GetCreate() & 4) == 0 && CheckAnalysisDbVersion(oldPath, known->GetCreate()) != 0) {
        if (CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp()) app->ShowMessageWindow("MS_ADM_ERR_0225");
        return;
    }
    // Start as the present location and come back from the dialog as the chosen one; the members
    // stay unchanged until the move is confirmed.
    std::string folder = m_strCurrentFolder;
    std::string fileName = m_strCurrentFile;
    if (RunMoveDialog(m_strCurrentFile, m_strCurrentFolder, db->GetComment(), m_pSysManage, db, folder,
                      fileName) != platform::ui::IDOK)
        return;
    const std::string newPath = folder + "/" + fileName;
    // The structure refers to databases by path, so its links have to follow from the old path to
    // the new one.
    ReplaceStructureLinks(oldPath, newPath);
    if (m_pSysManage->GetSelectDbName() == oldPath) {
        m_strSelectPath = newPath;
        m_pSysManage->SetSelectDb(newPath);
    }
    db->SetDatabase(newPath);
    // The database object stays the same, so the address in the item remains right. The text has
    // to change, because TakeCurrentDatabase and OnExpansion read the path from it.
    m_pCurrentItem->setText(0, ToQString(newPath));
    m_strCurrentPath = newPath;
    m_strCurrentFile = fileName;
    m_strCurrentFolder = folder;
}

void CQVXTreView1::OnDbExport() {
    CQVXDatabase* db = TakeCurrentDatabase();
    if (!db) return;
    if (RunExportDialog(m_strCurrentFile, m_pSysManage, db) != platform::ui::IDOK) return;
    // Once exported, the database leaves the system much as a deleted one does: selection,
    // structure links, entry and item. Unlike OnDbDelete, this handler removes no side files
    // itself.
    const std::string path = m_strCurrentPath;
    if (m_pSysManage->GetSelectDbName() == path) {
        m_pSysManage->SetSelectDb("");
        m_strSelectPath.clear();
    }
    DropStructureLinks(path);
    RemoveDatabaseItem(m_pCurrentItem, path);
}

// Builds a new menu each time, with the enabling of that moment. The caller has to delete it;
// otherwise it stays a child of the tree.
QMenu* CQVXTreView1::BuildContextMenu() {
    auto* menu = new QMenu(this);
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    const bool trellis = ProductType() == 4;
    auto add = [this](QMenu* into, int id, const char* utf8) {
        QAction* action = into->addAction(QString::fromUtf8(utf8));
        platform::ui::SetCommandId(action, id);
        const bool mine = std::find(std::begin(kCommands), std::end(kCommands), id) != std::end(kCommands);
        // With a main frame its own command states are used, so both menus agree. Without one,
        // only the commands of this tree can be enabled, by the tree's own rule.
        action->setEnabled(m_pMainFrame ? platform::ui::IsCommandEnabled(m_pMainFrame, id)
                                        : mine && IsCommandAllowed(id));
        // The commands go to the main frame, as the menu's would.
        connect(action, &QAction::triggered, this, [this, id] {
            if (m_pMainFrame)
                platform::ui::TriggerCommand(m_pMainFrame, id);
            else
                OnCommand(id);
        });
    };
    add(menu, ID_DB_SELECT, "選択(&S)...");
    menu->addSeparator();
    add(menu, ID_DB_REBUILD, "再生成(&R)...");
    add(menu, ID_DB_MOVE, "移動(&M)...");
    add(menu, ID_DB_CHANGE, "変更(&C)...");
    add(menu, ID_DB_DELETE, "削除(&D)...");
    menu->addSeparator();
    add(menu, ID_DB_EXPORT, "移出(&O)...");
    if (!trellis) {
        menu->addSeparator();
        QMenu* comment = menu->addMenu(QString::fromUtf8("コメント利用(&T)"));
        QMenu* extract = comment->addMenu(QString::fromUtf8("コメント情報の抽出(&A)"));
        add(extract, ID_COMMENT_EXTRACT, "抽出(&A)");
        add(extract, ID_COMMENT_REEXTRACT, "再抽出(&R)");
        comment->addSeparator();
        add(comment, ID_COMMENT_GRAMMAR_MAKE, "コメント文法の作成(&N)...");
        add(comment, ID_COMMENT_GRAMMAR_APPLY, "コメント文法の適用(&R)...");
        QMenu* names = menu->addMenu(QString::fromUtf8("日本語名標の利用(&J)"));
        add(names, ID_DIC_ENVIRONMENT, "環境設定(&E)...");
        names->addSeparator();
        add(names, ID_DIC_CREATE, "項目ディクショナリの作成(&C)...");
        add(names, ID_DIC_APPLY_DB, "項目ディクショナリの適用(&A)...");
        add(names, ID_DIC_RULE, "変換規則(&R)...");
        // Disables the whole submenu whatever its entries say, unless the probe at the first
        // update found the library usable.
        if (!app || app->m_bOutsideDicUsable == 0) names->menuAction()->setEnabled(false);
        const uint8_t platform = m_pSysManage ? m_pSysManage->GetPlatForm() : 0;
        // Platforms 1 and 2 get no comment commands. Without a system the platform counts as 0 and
        // the submenu stays enabled.
        if (platform == 1 || platform == 2) comment->menuAction()->setEnabled(false);
    }
    return menu;
}

void CQVXTreView1::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at;
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The item under the pointer becomes current before the menu is built, so the enabling and
        // the commands apply to it. A click beside the items leaves the current one as it is.
        if (QTreeWidgetItem* item = itemAt(viewport()->mapFrom(this, event->pos()))) setCurrentItem(item);
        at = event->globalPos();
    } else {
        // Opened from the keyboard there is no pointer position to use, so the menu appears near
        // the tree's top left corner.
        at = mapToGlobal(QPoint(5, 5));
    }
    QMenu* menu = BuildContextMenu();
    menu->exec(at);
    // exec returns once the menu has closed; the deletion then waits for the event loop.
    menu->deleteLater();
}
