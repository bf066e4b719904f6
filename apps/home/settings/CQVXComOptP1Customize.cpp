// The customize page.
#include "apps/home/settings/CQVXComOptP1Customize.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXDocNameSettingDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXDocumentRows.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Lists the documents of one family of the map and lets the user rename them, copy list documents,
// delete copies and undo renames. Rows hold raw pointers to objects the map owns, and
// m_pSelectedDoc and m_nSelected mirror the selected row. An edit works on a copied node, passes
// it to the map, fetches the document again by name and then refreshes row and selection. The user
// value drives the rules: 0 is a supplied document under its own name, 1 a renamed one, 8 a copy.
CQVXComOptP1Customize::CQVXComOptP1Customize(CQVXSettingsHost* host, const QVXComOptIds& ids)
    : CQVXSettingsPage(host, ids.nCustomizePage, sjis("カスタマイズ"), "HP_ADM_0424"), m_ids(ids) {}

bool CQVXComOptP1Customize::OnInitDialog() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* label = new QLabel(ToQString(sjis("ドキュメント一覧(&O):")), this);
    m_pList = MakeControl<CListCtrlEx>(this, m_ids.nDocList);
    label->setBuddy(m_pList);
    left->addWidget(label);
    left->addWidget(m_pList, 1);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* group = new QGroupBox(ToQString(sjis("表示内容")), this);
    auto* radios = new QVBoxLayout(group);
    auto* design = MakeControl<QRadioButton>(group, m_ids.nShowDesign, ToQString(sjis("設計書(&S)")));
    auto* lists = MakeControl<QRadioButton>(group, m_ids.nShowLists, ToQString(sjis("一覧表(&L)")));
    radios->addWidget(design);
    radios->addWidget(lists);
    right->addWidget(group);
    const struct {
        int id;
        const char* text;
        // Keeping the handler in the table ties each button's number, text and action together.
        void (CQVXComOptP1Customize::*handler)();
    } buttons[] = {{m_ids.nNew, "新規(&A)...", &CQVXComOptP1Customize::OnNew},
                   {m_ids.nChange, "変更(&C)...", &CQVXComOptP1Customize::OnChange},
                   {m_ids.nDelete, "削除(&D)...", &CQVXComOptP1Customize::OnDelete},
                   {m_ids.nInitialize, "初期化(&N)...", &CQVXComOptP1Customize::OnInitialize}};
    for (const auto& b : buttons) {
        auto* button = MakeControl<QPushButton>(this, b.id, ToQString(sjis(b.text)));
        right->addWidget(button);
        // The handler is captured by value because the table is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, h = b.handler] { (this->*h)(); });
    }
    right->addStretch();
    layout->addLayout(right);

    QVXDocumentRows::SetUpList(m_pList, m_ids.bFullRowSelect, "変更元ドキュメント名");

    (m_nFamilyShown == 1 ? lists : design)->setChecked(true);
    connect(design, &QRadioButton::clicked, this, [this] { OnShowDesign(); });
    connect(lists, &QRadioButton::clicked, this, [this] { OnShowLists(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });

    // The list signal is already connected, so filling relies on m_bFilling to keep OnItemChanged
    // quiet. New is disabled before the first row is selected, because that selection may enable
    // it again.
    m_nSelected = -1;
    FillDocumentList(Family());
    Enable(m_ids.nNew, false);
    if (m_pList->GetItemCount() > 0) QVXDocumentRows::SelectRow(m_pList, 0);
    return true;
}

// For a document with GetDoc "A" and GetNewDoc "B", user 0 gives "A", while 1 and 8 give "B".
std::string CQVXComOptP1Customize::CurrentName(const CQVXDocument* doc) {
    return doc->GetUser() == 0 ? doc->GetDoc() : doc->GetNewDoc();
}

// The last column names the source document and stays blank for user 0, where it would only repeat
// the name. The item data is a bare pointer, so a row must be set again whenever the map replaces
// its object.
void CQVXComOptP1Customize::SetRow(int row, CQVXDocument* doc) {
    const bool copy = doc->GetUser() == 8;
    m_pList->SetItemText(row, 0, copy ? std::string() : sjis("標準"));
    m_pList->SetItemText(row, 1, CurrentName(doc));
    m_pList->SetItemText(row, 2, doc->GetUser() == 0 ? std::string() : doc->GetDoc());
    m_pList->SetItemData(row, reinterpret_cast<uintptr_t>(doc));
}

int CQVXComOptP1Customize::AppendRow(CQVXDocument* doc) {
    const int row = m_pList->InsertItem(m_pList->GetItemCount(), std::string());
    SetRow(row, doc);
    return row;
}

// Rows are appended, so a caller that refills the list has to empty it first.
void CQVXComOptP1Customize::FillDocumentList(unsigned char family) {
    m_bFilling = true;
    for (CQVXDocument* doc : QVXDocumentRows::Documents(m_pDataMap, family, m_bEditionOnly)) AppendRow(doc);
    QVXDocumentRows::Sort(m_pList);
    m_bFilling = false;
}

// Sorting can move rows, so the row number is looked up again by object. A null or unlisted
// document clears the selection state.
void CQVXComOptP1Customize::Reselect(CQVXDocument* doc) {
    m_bFilling = true;
    QVXDocumentRows::Sort(m_pList);
    m_bFilling = false;
    m_nSelected = QVXDocumentRows::FindRow(m_pList, doc);
    if (m_nSelected < 0) {
        m_pSelectedDoc = nullptr;
        return;
    }
    QVXDocumentRows::SelectRow(m_pList, m_nSelected);
}

void CQVXComOptP1Customize::OnItemChanged() {
    if (m_bFilling) return;
    const int row = QVXDocumentRows::SelectedRow(m_pList);
    // With no row selected the former selection is kept.
    if (row < 0) return;
    m_pSelectedDoc = reinterpret_cast<CQVXDocument*>(m_pList->GetItemData(row));
    m_nSelected = row;
    const bool copy = m_pSelectedDoc && m_pSelectedDoc->GetUser() == 8;
    Enable(m_ids.nDelete, copy);
    // Only lists that are not copies themselves can be copied.
    Enable(m_ids.nNew, !copy && m_nFamilyShown == 1);
}

// The family must change before the fill, since Family() is derived from it. No row is selected
// afterwards: m_nSelected of -1 makes New, Change and Delete refuse until the user picks one.
void CQVXComOptP1Customize::ShowFamily(int family) {
    if (family == m_nFamilyShown) return;
    m_nFamilyShown = family;
    m_bFilling = true;
    m_pList->DeleteAllItems();
    m_bFilling = false;
    FillDocumentList(Family());
    Enable(m_ids.nNew, family == 1);
    m_nSelected = -1;
}

void CQVXComOptP1Customize::OnShowDesign() {
    ShowFamily(0);
}

void CQVXComOptP1Customize::OnShowLists() {
    ShowFamily(1);
}

// Counts in family 2 whatever family is shown, because copies are made of lists only.
int CQVXComOptP1Customize::CountCopiedLists() {
    int count = 0;
    for (CQVXDataLink* node : QVXDocumentRows::Nodes(m_pDataMap, 2)) {
        CQVXDocument* doc = m_pDataMap->GetDocument(node->GetKey());
        if (doc && doc->GetUser() == 8) ++count;
    }
    return count;
}

// Searches the shown family only. The node belongs to the map, so callers that edit it copy it
// first.
CQVXDataLink* CQVXComOptP1Customize::FindDocumentNode(const std::string& name) {
    for (CQVXDataLink* node : QVXDocumentRows::Nodes(m_pDataMap, Family()))
        if (node->GetKey() == name) return node;
    return nullptr;
}

// If supplied document "A" now has the name "B", asking for "A" gives "B". Copies share the base
// name and are passed over; without a match the base name itself comes back.
std::string CQVXComOptP1Customize::FindCurrentName(const std::string& baseName) {
    for (CQVXDataLink* node : QVXDocumentRows::Nodes(m_pDataMap, Family())) {
        CQVXDocument* doc = m_pDataMap->GetDocument(node->GetKey());
        if (!doc || doc->GetDoc() != baseName) continue;
        if (doc->GetUser() == 0) return baseName;
        if (doc->GetUser() == 1) return doc->GetNewDoc();
    }
    return baseName;
}

// Family 1 is reported free without a search while design documents are shown. OnInitialize
// therefore also asks IsNameFreeInMap, which looks the name up in the whole map.
bool CQVXComOptP1Customize::IsBaseNameFree(const std::string& name, unsigned char family) {
    if (family == 1 && m_nFamilyShown == 0) return true;
    for (CQVXDataLink* node : QVXDocumentRows::Nodes(m_pDataMap, family))
        if (node->GetKey() == name) return false;
    return true;
}

bool CQVXComOptP1Customize::IsNameFreeInMap(const std::string& name, const CQVXDocument* self) {
    CQVXDocument* other = m_pDataMap->GetDocument(name);
    // Passing self lets a document keep, or return to, a name that already leads to itself.
    return !other || other == self;
}

void CQVXComOptP1Customize::TellNameInUse() {
    if (GetHost()) Message("MS_COM_0114", GetHost()->FormatMessage("MS_COM_0114", sjis("ドキュメント名")));
}

void CQVXComOptP1Customize::TellMapRefused() {
    Message("MS_ADM_ERR_0233");
}

void CQVXComOptP1Customize::OnNew() {
    if (!m_pDataMap) return;
    // At 249 copies one more can be made; at 250 the request is refused before the dialog opens.
    if (CountCopiedLists() >= kMaxCopies) {
        if (GetHost()) Message("MS_COM_ERR_0508", GetHost()->FormatMessage("MS_COM_ERR_0508", kMaxCopies));
        return;
    }
    if (m_nSelected == -1 || !m_pSelectedDoc) {
        Message("MS_ADM_0116");
        return;
    }
    const std::string current = CurrentName(m_pSelectedDoc);
    CQVXDataLink* found = FindDocumentNode(current);
    if (!found) return;
    // The dialog edits this copy, so cancelling it leaves the map's node alone.
    CQVXDataLink node(*found);
    CQVXDataLink items;
    for (auto& child : *found->GetAllLow())
        if (child) items.AddLow(child.get());
    CQVXDocNameSettingDlg dlg(GetHost(), this, m_ids);
    dlg.SetKeywordSelection(m_fnSelect);
    dlg.SetCurrentName(current);
    dlg.SetNewName({});
    dlg.SetDocumentNode(&node);
    dlg.SetItemNode(&items);
    dlg.SetDataMap(m_pDataMap);
    dlg.SetChangeMode(0);
    dlg.SetItemsEditable(1);
    if (dlg.DoModal() != platform::ui::IDOK) return;
    const std::string name = dlg.GetNewName();
    // A document of another family may hold the name: the copy would
    // replace it.
    if (!IsNameFreeInMap(name, nullptr)) return TellNameInUse();
    // The key becomes the copy's name, while the source is still identified by current in the call
    // below.
    node.SetKey(name);
    node.SetUser(8);
    if (m_pDataMap->AddDivertDoc(2, current, &node) != 0) return TellMapRefused();
    CQVXDocument* copy = m_pDataMap->GetDocument(name);
    if (!copy) return TellNameInUse();
    // An empty template makes the template page show the copy as having none.
    copy->SetTemplate({});
    AppendRow(copy);
    // The selection stays on the source document, not on the new copy.
    Reselect(m_pSelectedDoc);
}

void CQVXComOptP1Customize::OnChange() {
    if (!m_pDataMap) return;
    if (m_nSelected == -1 || !m_pSelectedDoc) {
        Message("MS_ADM_0117");
        return;
    }
    CQVXDocument* doc = m_pSelectedDoc;
    const std::string current = CurrentName(doc);
    CQVXDataLink* found = FindDocumentNode(current);
    if (!found) return;
    CQVXDataLink node(*found);
    CQVXDataLink items;
    // The items come from the supplied document the selected one is based on, under its present
    // name. For a copy "C" of "A", with "A" renamed to "B", they are read from node "B".
    if (CQVXDataLink* source = FindDocumentNode(FindCurrentName(doc->GetDoc())))
        for (auto& child : *source->GetAllLow())
            if (child) items.AddLow(child.get());
    CQVXDocNameSettingDlg dlg(GetHost(), this, m_ids);
    dlg.SetKeywordSelection(m_fnSelect);
    dlg.SetCurrentName(current);
    dlg.SetNewName(current);
    dlg.SetDocumentNode(&node);
    dlg.SetItemNode(&items);
    dlg.SetDataMap(m_pDataMap);
    dlg.SetChangeMode(1);
    // Items can be edited only in copies of lists; for other documents the dialog gets 0.
    dlg.SetItemsEditable(m_nFamilyShown == 1 && doc->GetUser() == 8 ? 1 : 0);
    if (dlg.DoModal() != platform::ui::IDOK) return;
    const std::string name = dlg.GetNewName();
    if (name != current) {
        if (!IsNameFreeInMap(name, doc)) return TellNameInUse();
        // Renaming a supplied document turns 0 into 1, and giving it back its base name turns 1
        // into 0. A copy keeps 8 under any name.
        if (doc->GetUser() == 0)
            node.SetUser(1);
        else if (doc->GetUser() == 1 && name == doc->GetDoc())
            node.SetUser(0);
        node.SetKey(name);
    }
    // This also runs when the name is unchanged, because the dialog may have altered the node in
    // other ways. Do not use doc after it.
    if (m_pDataMap->ChangeDivertDoc(Family(), current, &node) != 0) return TellMapRefused();
    // The map holds a new object for the document now.
    CQVXDocument* changed = m_pDataMap->GetDocument(name);
    m_pSelectedDoc = changed;
    if (!changed) {
        m_bFilling = true;
        // The row's pointer no longer leads to a document of the map, so the row goes too.
        m_pList->DeleteItem(m_nSelected);
        m_bFilling = false;
        m_nSelected = -1;
        return;
    }
    // The row must get the new pointer first, as Reselect finds the row by it.
    SetRow(m_nSelected, changed);
    Reselect(changed);
}

void CQVXComOptP1Customize::OnDelete() {
    if (!m_pDataMap) return;
    if (m_nSelected == -1 || !m_pSelectedDoc) {
        Message("MS_ADM_0117");
        return;
    }
    if (m_pSelectedDoc->GetUser() != 8) {
        Message("MS_ADM_0120");
        return;
    }
    // Any answer other than 1 leaves the copy in place.
    if (Message("MS_ADM_0006") != 1) return;
    // A copy is keyed by its new name; GetDoc would name its source.
    if (m_pDataMap->DelDivertDoc(Family(), m_pSelectedDoc->GetNewDoc()) != 0) return TellMapRefused();
    m_bFilling = true;
    m_pList->DeleteItem(m_nSelected);
    m_bFilling = false;
    m_nSelected = -1;
    m_pSelectedDoc = nullptr;
    Enable(m_ids.nDelete, false);
}

// Gives renamed documents of the shown family their base names back, in two passes: every base
// name is checked first, so one that is taken stops the action before anything changes. Copies are
// left alone.
void CQVXComOptP1Customize::OnInitialize() {
    if (!m_pDataMap || m_pList->GetItemCount() == 0) return;
    if (Message("MS_ADM_0001") != 1) return;
    std::vector<CQVXDocument*> renamed;
    for (int i = 0; i < m_pList->GetItemCount(); ++i) {
        auto* doc = reinterpret_cast<CQVXDocument*>(m_pList->GetItemData(i));
        if (doc && doc->GetUser() == 1) renamed.push_back(doc);
    }
    for (CQVXDocument* doc : renamed) {
        // The base name must be free in the families and as a key of the map.
        if (!IsBaseNameFree(doc->GetDoc(), 1) || !IsBaseNameFree(doc->GetDoc(), 2) ||
            !IsNameFreeInMap(doc->GetDoc(), doc)) {
            Message("MS_ADM_0118");
            return;
        }
    }
    if (renamed.empty()) return;
    // The selection follows a restored document by its base name.
    std::string selectedKey;
    if (m_pSelectedDoc)
        selectedKey = m_pSelectedDoc->GetUser() == 1 ? m_pSelectedDoc->GetDoc() : CurrentName(m_pSelectedDoc);
    for (CQVXDocument* doc : renamed) {
        // Row, name and base are taken before ChangeDivertDoc, after which doc may no longer be
        // used.
        const int row = QVXDocumentRows::FindRow(m_pList, doc);
        const std::string name = doc->GetNewDoc(), base = doc->GetDoc();
        CQVXDataLink* found = FindDocumentNode(name);
        if (!found) continue;
        CQVXDataLink node(*found);
        node.SetUser(0);
        node.SetKey(base);
        // The rest keep their names; those restored so far stay restored.
        if (m_pDataMap->ChangeDivertDoc(Family(), name, &node) != 0) {
            TellMapRefused();
            break;
        }
        CQVXDocument* restored = m_pDataMap->GetDocument(base);
        if (!restored) continue;
        restored->SetNewDoc({});
        if (row >= 0) SetRow(row, restored);
    }
    // An empty key, or one the map does not know, clears the selection.
    Reselect(selectedKey.empty() ? nullptr : m_pDataMap->GetDocument(selectedKey));
}
