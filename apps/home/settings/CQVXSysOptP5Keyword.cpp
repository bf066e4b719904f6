// The system option sheet's keyword page.
#include "apps/home/settings/CQVXSysOptP5Keyword.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "apps/home/settings/CQVXSelectKeywordDlg.h"
#include "apps/home/settings/CQVXSetKeywordDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXCommentLibrary.h"
#include "apps/home/settings/QVXDocumentRows.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "commentui/qvcmtdlg.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "request/CQVXOOpKeywordArray.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Shows the document keywords of the data map in a list and lets the user add, change, delete and
// import them. Edits go straight into the map, and keywords added here carry user 8. Each row
// holds a raw pointer to the map's own object, so a row has to be removed before its keyword is.
// IsKeywordInUse searches the system structure or the document links, and its answer drives the
// warnings and the two changed flags. Import passes origins through ImportedOrigin in both
// directions, which turns values outside 1 to 15 into 0.
uint8_t ImportedOrigin(int origin) {
    return origin >= 1 && origin <= 15 ? static_cast<uint8_t>(origin) : 0;
}

// Visits the system node, its subsystems and their processes.
bool StructUsesKeyword(CQVXSysStruct* node, const std::string& id, int depth) {
    if (!node) return false;
    for (const auto& info : *node->GetAllSysUserInfo())
        if (info && info->GetDocKeyword() == id) return true;
    // Depth 0 is the system, 1 a subsystem and 2 a process. The test follows the look at the
    // node's own entries, so processes are still searched but nothing below them is.
    if (depth >= 2) return false;
    for (const auto& low : *node->GetAllLow())
        if (StructUsesKeyword(low.get(), id, depth + 1)) return true;
    return false;
}

}  // namespace

CQVXSysOptP5Keyword::CQVXSysOptP5Keyword(CQVXSettingsHost* host, const QVXSysOptIds& ids)
    : CQVXSettingsPage(host, ids.nKeywordPage, sjis("キーワード"), "HP_ADM_0421"), m_ids(ids) {}

CQVXSysOptP5Keyword::~CQVXSysOptP5Keyword() = default;

// The page keeps a structure object of its own, built when this is called. Without a system or a
// root it holds null, and IsKeywordInUse then finds no use for a keyword of type 2.
void CQVXSysOptP5Keyword::SetSysStruct(CQVXSysManage* system) {
    CQVXSysStruct* root = system ? system->GetSysStruct() : nullptr;
    m_pSysStruct = root ? std::make_unique<CQVXSysStruct>(*root) : nullptr;
}

bool CQVXSysOptP5Keyword::OnInitDialog() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* label = new QLabel(ToQString(sjis("キーワード一覧(&L)：")), this);
    m_pList = MakeControl<CListCtrlEx>(this, m_ids.nKeywordList);
    label->setBuddy(m_pList);
    left->addWidget(label);
    left->addWidget(m_pList, 1);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* add = MakeControl<QPushButton>(this, m_ids.nKeywordAdd, ToQString(sjis("追加(&A)...")));
    auto* change = MakeControl<QPushButton>(this, m_ids.nKeywordChange, ToQString(sjis("変更(&C)...")));
    auto* del = MakeControl<QPushButton>(this, m_ids.nKeywordDelete, ToQString(sjis("削除(&D)...")));
    right->addWidget(add);
    right->addWidget(change);
    right->addWidget(del);
    auto* group = new QGroupBox(ToQString(sjis("表示(&V)")), this);
    auto* radios = new QVBoxLayout(group);
    auto* all = MakeControl<QRadioButton>(group, m_ids.nKeywordShowAll, ToQString(sjis("全て")));
    auto* added = MakeControl<QRadioButton>(group, m_ids.nKeywordShowAdded, ToQString(sjis("追加分")));
    radios->addWidget(all);
    radios->addWidget(added);
    right->addWidget(group);
    m_pImport = MakeControl<QPushButton>(this, m_ids.nKeywordImport, ToQString(sjis("取込み(&E)...")));
    right->addWidget(m_pImport);
    right->addStretch();
    layout->addLayout(right);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_pImport, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(all, &QRadioButton::clicked, this, [this] { OnShowMode(0); });
    connect(added, &QRadioButton::clicked, this, [this] { OnShowMode(1); });

    m_nUserKeywordChanged = 0;
    m_nOtherKeywordChanged = 0;
    QVXKeywordList::SetUp(m_pList, m_ids.bKeywordFullRow);
    m_nMode = 0;
    all->setChecked(true);
    FillList();
    // Connected after FillList, so that filling the list does not call OnItemChanged for rows
    // still being built.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });
    m_strProductTemplateFolder = QVXProductTemplateFolder(QVXProductFolder());
    if (m_nImportAllowed == 0) m_pImport->hide();
    // An empty list has no row 0, so -1 is passed instead.
    QVXDocumentRows::SelectRow(m_pList, m_pList->GetItemCount() > 0 ? 0 : -1);
    // Called directly as well, because an empty list gives no selection change and the delete
    // button would keep its initial state.
    OnItemChanged();
    return true;
}

// Brings the page's template folder into line with the sheet's whenever the page is activated; a
// null pointer counts as an empty folder. The folder is held with its separator, so the sheet's
// value gets one before the comparison. A difference in case alone keeps the present spelling.
bool CQVXSysOptP5Keyword::OnSetActive() {
    const std::string sheet = m_pSheetTemplateFolder ? *m_pSheetTemplateFolder : std::string();
    if (m_strUserTemplateFolder.empty()) {
        if (!sheet.empty()) m_strUserTemplateFolder = QVXWithSeparator(sheet);
    } else if (sheet.empty()) {
        m_strUserTemplateFolder.clear();
    } else if (!platform::text::EqualsNoCase(QVXWithSeparator(sheet), m_strUserTemplateFolder)) {
        m_strUserTemplateFolder = QVXWithSeparator(sheet);
    }
    return true;
}

void CQVXSysOptP5Keyword::FillList() {
    if (!m_pList || !m_pDataMap) return;
    // Mode 0 shows everything, another mode just the added keywords. Rows are inserted and none
    // removed, so a caller that refills the list has to empty it first.
    for (const auto& [id, keyword] : *m_pDataMap->GetAllDocKeyword())
        if (keyword && (m_nMode == 0 || keyword->GetUser() == 8)) InsertRow(keyword.get());
}

void CQVXSysOptP5Keyword::ShowRow(int row, CQVXDocKeyword* keyword) {
    m_pList->SetItemText(row, 0, keyword->GetKeywordId());
    m_pList->SetItemText(row, 1, keyword->GetKeyword());
    m_pList->SetItemText(row, 2, keyword->GetAlias());
    m_pList->SetItemText(row, 3, QVXKeywordOriginText(keyword->GetGetType()));
    // KeywordOf casts this value back. It is valid as long as the map keeps the object, not merely
    // one with the same id.
    m_pList->SetItemData(row, reinterpret_cast<uintptr_t>(keyword));
}

int CQVXSysOptP5Keyword::InsertRow(CQVXDocKeyword* keyword) {
    // Ascending by id, letters compared without case, as the list sorts.
    const std::string& id = keyword->GetKeywordId();
    int at = 0;
    while (at < m_pList->GetItemCount() &&
           platform::text::CompareNoCase(m_pList->GetItemText(at, 0), id) <= 0)
        ++at;
    const int row = m_pList->InsertItem(at, id);
    if (row >= 0) ShowRow(row, keyword);
    return row;
}

int CQVXSysOptP5Keyword::SelectedRow() const {
    return m_pList ? QVXDocumentRows::SelectedRow(m_pList) : -1;
}

CQVXDocKeyword* CQVXSysOptP5Keyword::KeywordOf(int row) const {
    // Turns "no selection" (-1) into null, so callers need to test the pointer alone.
    return row < 0 ? nullptr : reinterpret_cast<CQVXDocKeyword*>(m_pList->GetItemData(row));
}

int CQVXSysOptP5Keyword::CountUserKeywords() const {
    int count = 0;
    if (m_pDataMap)
        for (const auto& [id, keyword] : *m_pDataMap->GetAllDocKeyword())
            if (keyword && keyword->GetUser() == 8) ++count;
    return count;
}

void CQVXSysOptP5Keyword::OnItemChanged() {
    const CQVXDocKeyword* keyword = KeywordOf(SelectedRow());
    // OnDelete does not look at the user value itself, so this is where keywords other than added
    // ones are kept from deletion.
    Enable(m_ids.nKeywordDelete, keyword && keyword->GetUser() == 8);
}

void CQVXSysOptP5Keyword::OnShowMode(int mode) {
    if (mode == m_nMode) return;
    m_nMode = mode;
    // Emptying the list also drops the selection, which is why OnItemChanged runs after the
    // refill.
    m_pList->DeleteAllItems();
    FillList();
    OnItemChanged();
}

bool CQVXSysOptP5Keyword::IsKeywordInUse(const CQVXDocKeyword& keyword) {
    const std::string id = keyword.GetKeywordId();
    // Type 2 keywords are referred to from the system structure; the others are looked for among
    // the documents below.
    if (keyword.GetGetType() == 2) return StructUsesKeyword(m_pSysStruct.get(), id, 0);
    if (!m_pDataMap) return false;
    CQVXDataLink* root = m_pDataMap->GetDocTypeLink(2);
    if (!root) return false;
    // The links go three levels down: group, then a node whose key is a document id, then items
    // whose keys are keyword ids.
    for (const auto& group : *root->GetAllLow()) {
        if (!group) continue;
        for (const auto& node : *group->GetAllLow()) {
            if (!node) continue;
            CQVXDocument* doc = m_pDataMap->GetDocument(node->GetKey());
            // Documents whose user is not 8 are passed over, so a keyword used in those alone
            // counts as not in use.
            if (!doc || doc->GetUser() != 8) continue;
            for (const auto& item : *node->GetAllLow())
                if (item && item->GetKey() == id) return true;
        }
    }
    return false;
}

void CQVXSysOptP5Keyword::OnAdd() {
    if (!m_pDataMap) return;
    // Tested before the dialog opens, so the user does not fill it in for nothing. The last
    // keyword fits while the count is kMaxUserKeywords - 1.
    if (CountUserKeywords() >= kMaxUserKeywords) {
        if (GetHost())
            Message("MS_COM_ERR_0507", GetHost()->FormatMessage("MS_COM_ERR_0507", kMaxUserKeywords));
        return;
    }
    CQVXSetKeywordDlg dialog(GetHost(), this, m_ids);
    dialog.SetMode(0);
    dialog.SetDataMap(m_pDataMap);
    if (dialog.DoModal() != platform::ui::IDOK) return;
    CQVXDocKeyword keyword;
    keyword.SetKeywordId(dialog.GetKeywordId());
    keyword.SetKeyword(dialog.GetKeywordName());
    keyword.SetAlias(dialog.GetAlias());
    keyword.SetGetType(dialog.GetGetType());
    keyword.SetUser(8);
    m_pDataMap->AddDocKeyword(&keyword);
    // The row needs the map's object; the local keyword ends with this function and would leave a
    // dangling pointer.
    if (CQVXDocKeyword* stored = m_pDataMap->GetDocKeyword(keyword.GetKeywordId())) InsertRow(stored);
}

void CQVXSysOptP5Keyword::OnChange() {
    const int row = SelectedRow();
    CQVXDocKeyword* keyword = KeywordOf(row);
    if (!keyword || !m_pDataMap) {
        Message("MS_ADM_0110");
        return;
    }
    // Decided while the keyword still has its old id and type, since those are what existing
    // references name.
    const bool inUse = IsKeywordInUse(*keyword);
    if (inUse && Message("MS_ADM_0007") != platform::ui::IDOK) return;
    CQVXSetKeywordDlg dialog(GetHost(), this, m_ids);
    dialog.SetMode(1);
    dialog.SetDataMap(m_pDataMap);
    dialog.SetKeywordId(keyword->GetKeywordId());
    dialog.SetKeywordName(keyword->GetKeyword());
    dialog.SetAlias(keyword->GetAlias());
    dialog.SetGetType(keyword->GetGetType());
    dialog.SetUser(keyword->GetUser());
    if (dialog.DoModal() != platform::ui::IDOK) return;
    // Runs before the new values are applied, so the flag follows the type the keyword had while
    // it was in use.
    if (inUse) {
        if (keyword->GetGetType() == 2) m_nUserKeywordChanged = 1;
        if (keyword->GetGetType() == 0) m_nOtherKeywordChanged = 1;
    }
    // For a keyword not added here the alias alone is taken, whatever else the dialog returns. The
    // user value then records it: 1 with an alias, 0 once the alias is emptied.
    if (keyword->GetUser() != 8) {
        keyword->SetAlias(dialog.GetAlias());
        keyword->SetUser(dialog.GetAlias().empty() ? 0 : 1);
        ShowRow(row, keyword);
        return;
    }
    if (dialog.GetKeywordId() != keyword->GetKeywordId()) {
        // Registered under the new id in place of the old one; the row then
        // stands for the map's new object, where the id order puts it.
        CQVXDocKeyword renamed(*keyword);
        renamed.SetKeywordId(dialog.GetKeywordId());
        // Copied out because the object that holds the old id goes away with DelDocKeyword.
        const std::string oldId = keyword->GetKeywordId();
        // The row goes first, while its pointer is still good; a list event after the map deletion
        // could otherwise read a removed keyword.
        m_pList->DeleteItem(row);
        m_pDataMap->AddDocKeyword(&renamed);
        m_pDataMap->DelDocKeyword(oldId);
        // The old pointer is dead at this point, so keyword is fetched again before the remaining
        // values are set.
        keyword = m_pDataMap->GetDocKeyword(renamed.GetKeywordId());
        if (!keyword) return;
        keyword->SetKeyword(dialog.GetKeywordName());
        keyword->SetAlias(dialog.GetAlias());
        keyword->SetGetType(dialog.GetGetType());
        QVXDocumentRows::SelectRow(m_pList, InsertRow(keyword));
        return;
    }
    // With the id unchanged the object and the row's place in the order stay, so updating both in
    // place is enough.
    keyword->SetKeyword(dialog.GetKeywordName());
    keyword->SetAlias(dialog.GetAlias());
    keyword->SetGetType(dialog.GetGetType());
    ShowRow(row, keyword);
}

void CQVXSysOptP5Keyword::OnDelete() {
    const int row = SelectedRow();
    CQVXDocKeyword* keyword = KeywordOf(row);
    if (!keyword || !m_pDataMap) {
        Message("MS_ADM_0110");
        return;
    }
    const bool inUse = IsKeywordInUse(*keyword);
    if (Message(inUse ? "MS_ADM_0005" : "MS_ADM_0003") != platform::ui::IDOK) return;
    if (inUse) {
        // The type decides which kind of user is affected: 2 for the system structure, the rest
        // for documents.
        if (keyword->GetGetType() == 2)
            m_nUserKeywordChanged = 1;
        else
            m_nOtherKeywordChanged = 1;
    }
    // The id is copied and the row removed before the map entry, because both the id and the row's
    // pointer depend on that entry.
    const std::string id = keyword->GetKeywordId();
    m_pList->DeleteItem(row);
    m_pDataMap->DelDocKeyword(id);
    OnItemChanged();
}

void CQVXSysOptP5Keyword::OnImport() {
    if (!m_pDataMap) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A destructor restores the cursor, so the early returns below cannot leave the wait cursor
    // on.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;

    const std::string product = QVXProductFolder();
    CQVXDllControl table;
    if (!table.Load(product.c_str())) {
        Message("MS_COM_ERR_0320");
        return;
    }
    // The braces zero the block, so fields not filled below are passed as zero.
    tagQVXDLGPARAM block{};
    QVXPutBlockField(block.szProductFolder, product);
    QVXPutBlockField(block.szPathB, QVXProductTemplateFolder(product));
    QVXPutBlockField(block.szUserFolder, m_strUserTemplateFolder);

    CQVXOOpKeywordArray seed;
    // The library is given the whole map, supplied keywords included, whatever the list is
    // currently showing.
    for (const auto& [id, keyword] : *m_pDataMap->GetAllDocKeyword()) {
        if (!keyword) continue;
        CQVXOOpKeyword entry(keyword->GetKeywordId().c_str(), keyword->GetKeyword().c_str(),
                             keyword->GetAlias().c_str(), "");
        const int origin = keyword->GetGetType();
        entry.SetKeywordFrom(ImportedOrigin(origin));
        // Origin 1 gives status 2 and origin 8 gives status 1. An origin of 20, say, gives status
        // 0 and is itself passed on as 0.
        entry.SetKeywordStatus(origin == 1 ? 2 : origin == 8 ? 1 : 0);
        seed.Add(entry, false);
    }
    CQVXOOpKeywordArray result;
    const int rc =
        table.ExportCommentRuleFile(&block, &seed, &result, LibraryHelpCallback, LibraryMessageCallback);
    // These two codes end the import before the map is touched; with another code the result is
    // processed.
    if (rc == -1 || rc == -2) {
        Message("MS_COM_ERR_0321");
        return;
    }

    // A keyword of an id the map holds already is not taken: a supplied
    // keyword is never replaced, and no row is left on a freed object.
    std::vector<std::string> skipped;
    bool full = false;
    bool failed = false;
    bool added = false;
    int users = CountUserKeywords();
    for (int i = 0; i < result.GetSize(); ++i) {
        const CQVXOOpKeyword& entry = result.GetAt(i);
        const std::string id = entry.GetKeywordID();
        // An entry without an id stops the import, but keywords taken before it stay in the map.
        if (id.empty()) {
            failed = true;
            break;
        }
        // Earlier entries are in the map by now, so an id that comes twice in the result is taken
        // once and then skipped. Standing before the limit test, this lets known ids be passed
        // over even when the limit is reached.
        if (m_pDataMap->GetAllDocKeyword()->count(id) != 0) {
            skipped.push_back(id);
            continue;
        }
        // users is counted along with the additions, so the limit covers old and new keywords
        // together.
        if (users >= kMaxUserKeywords) {
            full = true;
            break;
        }
        CQVXDocKeyword keyword;
        keyword.SetKeywordId(id);
        keyword.SetKeyword(entry.GetKeywordName());
        keyword.SetAlias(entry.GetKeywordAlias());
        keyword.SetUser(8);
        keyword.SetGetType(ImportedOrigin(entry.GetKeywordFrom()));
        m_pDataMap->AddDocKeyword(&keyword);
        // The lookup is the test of success: an id the map does not return counts as a failed
        // addition.
        if (!m_pDataMap->GetDocKeyword(id)) {
            failed = true;
            break;
        }
        ++users;
        added = true;
    }
    // Refilled after a failure too, since part of the result may already be in the map.
    m_pList->DeleteAllItems();
    FillList();
    OnItemChanged();
    // A failure is reported alone; otherwise the skipped ids and the reached limit may both be
    // reported, in that order.
    if (failed) {
        Message("MS_COM_ERR_0322");
    } else {
        if (!skipped.empty() && GetHost()) {
            std::string ids;
            for (const std::string& id : skipped) ids += (ids.empty() ? "" : sjis("、")) + id;
            Message("MS_COM_0114", GetHost()->FormatMessage("MS_COM_0114", ids));
        }
        if (full && GetHost())
            Message("MS_COM_ERR_0507", GetHost()->FormatMessage("MS_COM_ERR_0507", kMaxUserKeywords));
    }
    // Depends on additions, not on success: an import that failed halfway has still changed the
    // map.
    if (added) SetModified();
}
