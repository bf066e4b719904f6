// The document settings dialog.
#include "apps/home/settings/CQVXDocNameSettingDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSelectKeywordDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSmFolder.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Edits a document's name and the ordered list of its output items. OnInitDialog builds the
// controls and fills the list from the children of m_pDocNode; adding, deleting and moving then
// change that node and the list together, at once and not on OK. The name is different: it reaches
// m_strNewName only when OnOK has passed every check. List rows and child nodes must keep the same
// order, because the moves address both by the same index. The setters have to be called before
// the dialog is shown.
CQVXDocNameSettingDlg::CQVXDocNameSettingDlg(CQVXSettingsHost* host, QWidget* parent, const QVXComOptIds& ids)
    : Dialog(parent, ids.nDocDlg), m_pHost(host), m_ids(ids) {
    setWindowTitle(ToQString(sjis("ドキュメント設定")));
}

bool CQVXDocNameSettingDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* nameGroup = new QGroupBox(ToQString(sjis("ドキュメント名称の変更指定")), this);
    auto* grid = new QGridLayout(nameGroup);
    grid->addWidget(new QLabel(ToQString(sjis("現在のドキュメント名：")), nameGroup), 0, 0);
    grid->addWidget(MakeControl<QLabel>(nameGroup, m_ids.nDocCurrent, ToQString(m_strCurrentName)), 0, 1);
    auto* label = new QLabel(ToQString(sjis("変更ドキュメント名(&N)：")), nameGroup);
    m_pNewName = MakeControl<QLineEdit>(nameGroup, m_ids.nDocNewName, ToQString(m_strNewName));
    // The limit counts bytes, not characters, so a name of double-byte characters reaches it with
    // fewer characters.
    QVXLimitEditBytes(m_pNewName, kMaxName);
    label->setBuddy(m_pNewName);
    grid->addWidget(label, 1, 0);
    grid->addWidget(m_pNewName, 1, 1);
    layout->addWidget(nameGroup);

    auto* itemGroup = new QGroupBox(ToQString(sjis("出力項目一覧(&T)")), this);
    auto* items = new QHBoxLayout(itemGroup);
    m_pList = MakeControl<CListCtrlEx>(itemGroup, m_ids.nDocItems);
    items->addWidget(m_pList, 1);
    auto* side = new QVBoxLayout;
    const struct {
        int id;
        const char* text;
    } buttons[] = {{m_ids.nDocAdd, "追加(&A)..."},
                   {m_ids.nDocDelete, "削除(&D)..."},
                   {m_ids.nDocUp, "上へ移動(&U)"},
                   {m_ids.nDocDown, "下へ移動(&L)"}};
    // The buttons must exist before the connect calls below, which look them up by these ids.
    for (const auto& b : buttons)
        side->addWidget(MakeControl<QPushButton>(itemGroup, b.id, ToQString(sjis(b.text))));
    side->addStretch();
    items->addLayout(side);
    layout->addWidget(itemGroup);

    auto* row = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, m_ids.nDocHelp, ToQString(sjis("ヘルプ")));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.nDocAdd), &QPushButton::clicked, this, [this] { OnAddItem(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.nDocDelete), &QPushButton::clicked, this,
            [this] { OnDeleteItem(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.nDocUp), &QPushButton::clicked, this, [this] { OnMoveUp(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.nDocDown), &QPushButton::clicked, this, [this] { OnMoveDown(); });

    // Locked needs all three conditions: a node, a user value other than 8, and change mode 1.
    // OnItemChanged then returns at once, so m_nSelected stays -1 and the move buttons have no
    // effect.
    m_bItemsLocked = m_pDocNode && m_pDocNode->GetUser() != 8 && m_nChangeMode == 1 ? 1 : 0;
    QVXKeywordList::SetUp(m_pList, m_ids.bFullRowSelect);
    if (m_pDocNode && m_pDataMap)
        for (auto& child : *m_pDocNode->GetAllLow())
            if (child)
                QVXKeywordList::AddRow(m_pList, m_pList->GetItemCount(),
                                       m_pDataMap->GetDocKeyword(child->GetKey()), false,
                                       m_ids.szTypeFourSource);
    // Connected only after the list is filled, so that adding the first rows does not run
    // OnItemChanged.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });
    // Comes before row 0 is selected, because OnItemChanged then sets the Delete button again to
    // suit that item.
    EnableItemButtons();
    if (m_pList->GetItemCount() > 0)
        m_pList->SetItemState(0, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
    return true;
}

void CQVXDocNameSettingDlg::EnableItemButtons() {
    for (int id : {m_ids.nDocAdd, m_ids.nDocDelete, m_ids.nDocUp, m_ids.nDocDown})
        if (QWidget* w = GetDlgItem(id)) w->setEnabled(m_bItemsEditable == 1);
}

// Compares keys one by one; without a document node nothing counts as an item.
bool CQVXDocNameSettingDlg::IsItem(const std::string& id) const {
    if (!m_pDocNode) return false;
    for (auto& child : *m_pDocNode->GetAllLow())
        if (child && child->GetKey() == id) return true;
    return false;
}

void CQVXDocNameSettingDlg::OnItemChanged() {
    if (m_bItemsLocked == 1) return;
    const int row = m_pList->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
    if (row < 0) return;
    // Read before the row test below, so the keyword is refreshed even when another item now has
    // the same row number.
    m_pSelected = reinterpret_cast<CQVXDocKeyword*>(m_pList->GetItemData(row));
    if (row == m_nSelected) return;
    m_nSelected = row;
    if (!m_pSelected || !m_pDocNode) return;
    // Only an item whose param is 0 can be deleted. OnAddItem gives new items that value.
    if (CQVXDataLink* child = m_pDocNode->GetLow(m_pSelected->GetKeywordId()))
        if (QWidget* del = GetDlgItem(m_ids.nDocDelete)) del->setEnabled(child->GetParam() == 0);
}

// Gathers candidates in two passes: first the children of m_pItemNode, whatever their type, then
// the keywords of the data map whose type suits this document. Keywords that are already items are
// left out of both.
void CQVXDocNameSettingDlg::CollectCandidateKeywords(CQVXDataMap& container) {
    if (!m_pDataMap) return;
    if (m_pItemNode)
        for (auto& child : *m_pItemNode->GetAllLow())
            if (child && !IsItem(child->GetKey()))
                if (CQVXDocKeyword* keyword = m_pDataMap->GetDocKeyword(child->GetKey()))
                    container.AddDocKeyword(keyword);
    // Without a node the number is 0, which matches no case below but type 0.
    const uint32_t docNo = m_pDocNode ? m_pDocNode->GetKeyNo() : 0;
    // Type 0 is offered for every document, the others only for the numbers listed. Document
    // 620010, for example, gets types 0 and 6, and a type not named here is refused.
    auto allowed = [docNo](int type) {
        switch (type) {
            case 0: return true;
            case 5: return docNo == 220010 || docNo == 220020 || docNo == 720010;
            case 6: return docNo == 620010;
            case 11: return docNo == 520010;
            case 14: return docNo == 820010 || docNo == 920010;
            default: return false;
        }
    };
    for (auto& [id, keyword] : *m_pDataMap->GetAllDocKeyword()) {
        // The container test keeps a keyword found in the first pass from being added again.
        if (!keyword || IsItem(id) || container.GetAllDocKeyword()->count(id)) continue;
        if (allowed(keyword->GetGetType())) container.AddDocKeyword(keyword.get());
    }
}

void CQVXDocNameSettingDlg::OnAddItem() {
    // With 250 rows the limit is already reached, so the message appears before any selection
    // dialog opens; with 249 one more can be added.
    if (m_pList->GetItemCount() >= kMaxItems) {
        if (m_pHost)
            m_pHost->ShowMessage("MS_COM_ERR_0509", m_pHost->FormatMessage("MS_COM_ERR_0509", kMaxItems));
        return;
    }
    CQVXDataMap candidates;
    CollectCandidateKeywords(candidates);
    std::string chosen;
    // A supplied selection function replaces the built-in dialog. Either way, a result other than
    // IDOK leaves node and list untouched.
    if (m_fnSelect) {
        if (m_fnSelect(this, &candidates, chosen) != platform::ui::IDOK) return;
    } else {
        CQVXSelectKeywordDlg dlg(m_pHost, this);
        dlg.SetKeywordMap(&candidates);
        if (dlg.DoModal() != platform::ui::IDOK) return;
        chosen = dlg.GetSelectedKeywordId();
    }
    if (!m_pDocNode) return;
    CQVXDataLink child;
    child.SetKey(chosen);
    child.SetParam(0);
    child.SetUser(8);
    m_pDocNode->AddLow(&child);
    // The keyword is looked up in m_pDataMap and not in candidates, since the rows keep keyword
    // pointers and candidates ends with this call.
    QVXKeywordList::AddRow(m_pList, m_pList->GetItemCount(),
                           m_pDataMap ? m_pDataMap->GetDocKeyword(chosen) : nullptr, false,
                           m_ids.szTypeFourSource);
}

void CQVXDocNameSettingDlg::OnDeleteItem() {
    // Only the answer 1 goes on; without a host there is no way to ask, so nothing is deleted.
    if (!m_pHost || m_pHost->ShowMessage("MS_ADM_0004") != 1) return;
    const int row = m_pList->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
    if (row < 0) return;
    // The child is found by the text of column 0, which must therefore hold the keyword id, and it
    // has to be read before the row is removed.
    if (m_pDocNode) m_pDocNode->DelLow(m_pList->GetItemText(row, 0));
    m_pList->DeleteItem(row);
    // With -1 the selection of row 0 below counts as a change in OnItemChanged, even if the
    // deleted row was row 0 itself.
    m_nSelected = -1;
    m_pSelected = nullptr;
    if (m_pList->GetItemCount() > 0)
        m_pList->SetItemState(0, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
}

// Swaps the selected row with the one above by removing both and adding them again. With rows A,
// B, C and index 2, C and B are removed, B is added at 1, then C at 1, which pushes B down: A, C,
// B.
void CQVXDocNameSettingDlg::OnMoveUp() {
    const int index = m_nSelected;
    if (index < 1 || !m_pDocNode || index >= m_pList->GetItemCount()) return;
    m_pDocNode->ShiftUpLow(index);
    // Both pointers must be taken before the rows that hold them are deleted.
    auto* moved = reinterpret_cast<CQVXDocKeyword*>(m_pList->GetItemData(index));
    auto* other = reinterpret_cast<CQVXDocKeyword*>(m_pList->GetItemData(index - 1));
    // The lower row goes first, so that the index of the upper one stays valid.
    m_pList->DeleteItem(index);
    m_pList->DeleteItem(index - 1);
    // Set after the deletes, since a change of selection during them can run OnItemChanged and
    // overwrite m_nSelected.
    m_nSelected = index - 1;
    QVXKeywordList::AddRow(m_pList, index - 1, other, false, m_ids.szTypeFourSource);
    QVXKeywordList::AddRow(m_pList, index - 1, moved, true, m_ids.szTypeFourSource);
}

// Mirror of OnMoveUp, refused for the last row. With rows A, B, C and index 0, B and A are
// removed, then B is added at 0 and A at 1: B, A, C.
void CQVXDocNameSettingDlg::OnMoveDown() {
    const int index = m_nSelected;
    if (index < 0 || !m_pDocNode || index + 1 >= m_pList->GetItemCount()) return;
    m_pDocNode->ShiftDownLow(index);
    auto* moved = reinterpret_cast<CQVXDocKeyword*>(m_pList->GetItemData(index));
    auto* other = reinterpret_cast<CQVXDocKeyword*>(m_pList->GetItemData(index + 1));
    m_pList->DeleteItem(index + 1);
    m_pList->DeleteItem(index);
    m_nSelected = index + 1;
    QVXKeywordList::AddRow(m_pList, index, other, false, m_ids.szTypeFourSource);
    QVXKeywordList::AddRow(m_pList, index + 1, moved, true, m_ids.szTypeFourSource);
}

// Walks the family's categories and the documents below them. A missing data map or family root
// means there is nothing to clash with, so the name passes.
bool CQVXDocNameSettingDlg::IsNameUnique(const std::string& name, unsigned char family) {
    if (m_nChangeMode == 1 && name == m_strCurrentName) return true;
    if (!m_pDataMap) return true;
    CQVXDataLink* root = m_pDataMap->GetDocTypeLink(family);
    if (!root) return true;
    for (auto& category : *root->GetAllLow()) {
        if (!category) continue;
        for (auto& node : *category->GetAllLow()) {
            if (!node) continue;
            CQVXDocument* doc = m_pDataMap->GetDocument(node->GetKey());
            if (!doc) continue;
            // Only the name now shown counts: if document A was renamed to B, then A is free again
            // and B is taken.
            const std::string shown = doc->GetNewDoc().empty() ? doc->GetDoc() : doc->GetNewDoc();
            if (shown == name) return false;
        }
    }
    return true;
}

// Leaves the dialog open with the focus in the name field, so the user can correct the name.
void CQVXDocNameSettingDlg::Refuse(const char* id) {
    if (m_pHost) m_pHost->ShowMessage(id, m_pHost->FormatMessage(id, sjis("ドキュメント名")));
    m_pNewName->setFocus();
}

void CQVXDocNameSettingDlg::OnOK() {
    const std::string name = platform::ui::FromQString(m_pNewName->text());
    if (name.empty()) return Refuse("MS_COM_0115");
    // Both families are searched, so a name used in one can't be used in the other.
    if (!IsNameUnique(name, 1) || !IsNameUnique(name, 2)) return Refuse("MS_COM_0114");
    CQVXSmFolder check(m_pHost);
    if (!check.CanCreateFile(name)) return Refuse("MS_COM_0111");
    // Stored only after all checks, so a refused or cancelled dialog keeps the name the caller
    // set.
    m_strNewName = QVXCutToBytes(name, kMaxName);
    EndDialog(platform::ui::IDOK);
}

void CQVXDocNameSettingDlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0425");
}

// F1 is handled here and not passed on; other keys go to the base dialog.
void CQVXDocNameSettingDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
