// The template page.
#include "apps/home/settings/CQVXComOptP2Template.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXDocumentRows.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "platform/fs/find.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Shows the documents of one family with their templates and lets the user assign another one or
// return to the defaults. Selecting a row fills the combo box with matching catalogue entries
// followed by files of the template folder. OnSetTemplate writes the choice straight into the
// map's document object, with a flag that tells the two sources apart: 0 for a catalogue entry, 8
// for a folder file. List rows and combo items hold raw pointers into the map, so both are rebuilt
// rather than kept when the list changes.
const char* const kLayoutTemplate = "A4L_00010000.DOT";

// These two documents share one fixed template file, so lookups for them go by kLayoutTemplate
// instead of by type and use.
bool IsLayoutDocument(const std::string& name) {
    return name == sjis("データレイアウト") || name == sjis("ファイルレイアウト");
}

// Catalogue entries carry their object in the item data; files none.
CQVXTemplate* EntryOf(QComboBox* box, int index) {
    // A null result is how the callers recognise a folder file.
    return static_cast<CQVXTemplate*>(box->itemData(index).value<void*>());
}
}  // namespace

CQVXComOptP2Template::CQVXComOptP2Template(CQVXSettingsHost* host, const QVXComOptIds& ids)
    : CQVXSettingsPage(host, ids.nTemplatePage, sjis("テンプレート設定"), "HP_ADM_0427"), m_ids(ids) {}

bool CQVXComOptP2Template::OnInitDialog() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* label = new QLabel(ToQString(sjis("ドキュメント一覧(&O):")), this);
    m_pList = MakeControl<CListCtrlEx>(this, m_ids.nTplDocList);
    label->setBuddy(m_pList);
    left->addWidget(label);
    left->addWidget(m_pList, 1);
    auto* boxLabel = new QLabel(ToQString(sjis("テンプレート指定(&T)：")), this);
    m_pBox = MakeControl<QComboBox>(this, m_ids.nTplBox);
    boxLabel->setBuddy(m_pBox);
    auto* set = MakeControl<QPushButton>(this, m_ids.nTplSet, ToQString(sjis("設定(&E)")));
    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(boxLabel);
    boxRow->addWidget(m_pBox, 1);
    boxRow->addWidget(set);
    left->addLayout(boxRow);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* group = new QGroupBox(ToQString(sjis("表示内容")), this);
    auto* radios = new QVBoxLayout(group);
    auto* design = MakeControl<QRadioButton>(group, m_ids.nTplShowDesign, ToQString(sjis("設計書(&S)")));
    auto* lists = MakeControl<QRadioButton>(group, m_ids.nTplShowLists, ToQString(sjis("一覧表(&L)")));
    radios->addWidget(design);
    radios->addWidget(lists);
    right->addWidget(group);
    auto* init = MakeControl<QPushButton>(this, m_ids.nTplInitialize, ToQString(sjis("初期化(&N)...")));
    right->addWidget(init);
    right->addStretch();
    layout->addLayout(right);

    QVXDocumentRows::SetUpList(m_pList, m_ids.bFullRowSelect, "テンプレート");

    (m_nFamilyShown == 1 ? lists : design)->setChecked(true);
    connect(design, &QRadioButton::clicked, this, [this] { OnShowDesign(); });
    connect(lists, &QRadioButton::clicked, this, [this] { OnShowLists(); });
    connect(init, &QPushButton::clicked, this, [this] { OnInitialize(); });
    connect(set, &QPushButton::clicked, this, [this] { OnSetTemplate(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });

    m_nSelected = -1;
    FillDocumentList(static_cast<unsigned char>(Kind()));
    // The controls are switched off before the first row is selected, because OnItemChanged
    // switches them on again.
    EnableTemplateControls(false);
    if (m_pList->GetItemCount() > 0) QVXDocumentRows::SelectRow(m_pList, 0);
    return true;
}

void CQVXComOptP2Template::EnableTemplateControls(bool on) {
    Enable(m_ids.nTplBox, on);
    Enable(m_ids.nTplSet, on);
}

// With a nonzero flag the stored text is a folder file's name and is shown as it is. Otherwise it
// is a catalogue file name, shown by the entry's title, or unchanged if the catalogue has no such
// entry.
std::string CQVXComOptP2Template::TemplateText(const CQVXDocument* doc) {
    if (doc->GetTemplate().empty()) return sjis("なし");
    if (doc->GetTemplateFlag() != 0) return doc->GetTemplate();
    CQVXTemplate* entry = FindTemplate(1, doc->GetTemplate());
    return entry ? entry->GetTemplateName() : doc->GetTemplate();
}

// Appends to the list, so callers empty it first. m_bFilling keeps inserting and sorting from
// changing the selected document.
void CQVXComOptP2Template::FillDocumentList(unsigned char family) {
    m_bFilling = true;
    for (CQVXDocument* doc : QVXDocumentRows::Documents(m_pDataMap, family, m_bEditionOnly)) {
        const int row =
            m_pList->InsertItem(m_pList->GetItemCount(), doc->GetUser() == 8 ? std::string() : sjis("標準"));
        m_pList->SetItemText(row, 1, doc->GetUser() == 0 ? doc->GetDoc() : doc->GetNewDoc());
        m_pList->SetItemText(row, 2, TemplateText(doc));
        m_pList->SetItemData(row, reinterpret_cast<uintptr_t>(doc));
    }
    QVXDocumentRows::Sort(m_pList);
    m_bFilling = false;
}

// Rebuilds the rows each time the page comes to the front, since names and objects may have
// changed meanwhile. Before the list exists there is nothing to do.
bool CQVXComOptP2Template::OnSetActive() {
    if (!m_pList) return true;
    const int first = QVXDocumentRows::SelectedRow(m_pList);
    // The name is remembered, not the row or pointer, since neither need survive the refill.
    const std::string remembered = first >= 0 ? m_pList->GetItemText(first, 1) : std::string();
    m_bFilling = true;
    m_pList->DeleteAllItems();
    m_bFilling = false;
    FillDocumentList(static_cast<unsigned char>(Kind()));
    if (m_pList->GetItemCount() > 0 && !remembered.empty()) {
        // Row 0 is the fallback when no document has the remembered name any more.
        int row = 0;
        for (int i = 0; i < m_pList->GetItemCount(); ++i)
            if (platform::text::EqualsNoCase(m_pList->GetItemText(i, 1), remembered)) {
                row = i;
                break;
            }
        QVXDocumentRows::SelectRow(m_pList, row);
    }
    return true;
}

void CQVXComOptP2Template::OnItemChanged() {
    if (m_bFilling) return;
    const int row = QVXDocumentRows::SelectedRow(m_pList);
    if (row < 0) return;
    // The pointer is refreshed before the row is compared: after a refill the same row number can
    // carry a different object.
    m_pSelectedDoc = reinterpret_cast<CQVXDocument*>(m_pList->GetItemData(row));
    if (row == m_nSelected) return;
    m_nSelected = row;
    EnableTemplateControls(true);
    m_pBox->clear();
    if (m_pSelectedDoc) FillTemplateCombo(Kind(), m_pSelectedDoc->GetDoc());
}

// Fills the box in two parts, catalogue entries in order of number and then folder files, and
// finally selects the document's present template. The caller clears the box first.
void CQVXComOptP2Template::FillTemplateCombo(int kind, const std::string& baseName) {
    if (!m_pDataMap) return;
    // Inserts before the first entry with a higher number: with 10 and 30 in the box, 20 goes to
    // index 1. Entries with equal numbers keep the catalogue's order.
    auto insert = [this](CQVXTemplate* entry) {
        int at = m_pBox->count();
        for (int i = 0; i < m_pBox->count(); ++i) {
            CQVXTemplate* other = EntryOf(m_pBox, i);
            if (other && other->GetTemplateNo() > entry->GetTemplateNo()) {
                at = i;
                break;
            }
        }
        m_pBox->insertItem(at, ToQString(entry->GetTemplateName()), QVariant::fromValue<void*>(entry));
    };
    auto& entries = *m_pDataMap->GetAllTemplate();
    // Entries without a document of use are offered only if none names this document. With two
    // entries for it and five general ones the box gets two; with none for it, the five.
    if (kind == 1) {
        int inserted = 0;
        for (auto& [file, entry] : entries)
            if (entry && entry->GetTemplateType() == 1 && entry->GetUseDoc() == baseName) {
                insert(entry.get());
                ++inserted;
            }
        if (inserted == 0)
            for (auto& [file, entry] : entries)
                if (entry && entry->GetTemplateType() == 1 && entry->GetUseDoc().empty()) insert(entry.get());
    } else if (!m_pSelectedDoc || m_pSelectedDoc->GetUser() != 8) {
        // Copies of lists get no catalogue entries, only the folder's files.
        for (auto& [file, entry] : entries)
            if (entry && entry->GetTemplateType() == 2 && entry->GetUseDoc() == baseName) insert(entry.get());
    }

    // The folder's files, listed by its path: the current folder stays.
    const std::string extension = kind == 1 ? ".DOT" : ".XLT";
    platform::fs::Finder finder;
    // This must follow the catalogue part: insert compares numbers only with catalogue entries and
    // would otherwise put them behind the files.
    if (!m_strTemplateFolder.empty() && finder.Open(m_strTemplateFolder, "*")) {
        int appended = 0;
        platform::fs::FindData entry;
        while (finder.Next(entry)) {
            // Names under four characters must be skipped before the substr below: for "ab", 2 - 4
            // would wrap round to a huge position and substr would throw.
            if (entry.isFolder || entry.name.size() < 4) continue;
            if (!platform::text::EqualsNoCase(entry.name.substr(entry.name.size() - 4), extension)) continue;
            // The message appears only when a further matching file turns up after kMaxFiles.
            // Those already added stay in the box.
            if (appended >= kMaxFiles) {
                if (GetHost()) Message("MS_COM_0501", GetHost()->FormatMessage("MS_COM_0501", kMaxFiles));
                break;
            }
            m_pBox->addItem(ToQString(entry.name), QVariant::fromValue<void*>(nullptr));
            ++appended;
        }
    }

    // Without a match the first item is selected, which does not change the document until the
    // user presses the set button.
    int index = 0;
    if (m_pSelectedDoc) {
        for (int i = 0; i < m_pBox->count(); ++i) {
            CQVXTemplate* entry = EntryOf(m_pBox, i);
            // A folder file is matched by its shown name, a catalogue entry by its file name,
            // because its shown text is a title.
            const bool match =
                m_pSelectedDoc->GetTemplateFlag() != 0
                    ? platform::ui::FromQString(m_pBox->itemText(i)) == m_pSelectedDoc->GetTemplate()
                    : entry && entry->GetTemplateFile() == m_pSelectedDoc->GetTemplate();
            if (match) {
                index = i;
                break;
            }
        }
    }
    if (m_pBox->count() > 0) m_pBox->setCurrentIndex(index);
}

// Mode 1 takes key as a template file name, or as the name of a layout document, which gives the
// fixed layout entry. Any other mode takes it as a document's base name and finds its default
// template. The result belongs to the map.
CQVXTemplate* CQVXComOptP2Template::FindTemplate(int mode, const std::string& key) {
    if (!m_pDataMap) return nullptr;
    const int kind = Kind();
    auto& entries = *m_pDataMap->GetAllTemplate();
    if (mode == 1) {
        for (auto& [file, entry] : entries) {
            if (!entry) continue;
            if (IsLayoutDocument(key) ? entry->GetTemplateFile() == kLayoutTemplate
                                      : entry->GetTemplateType() == kind && entry->GetTemplateFile() == key)
                return entry.get();
        }
        return nullptr;
    }
    // A default made for this very document wins over a general one.
    for (auto& [file, entry] : entries)
        if (entry && entry->GetTemplateType() == kind && entry->GetDefault() == 1 &&
            entry->GetUseDoc() == key)
            return entry.get();
    // Kind 2 has no general default, so such a document ends up without a template.
    if (kind == 2) return nullptr;
    // The search runs to the end, so of several general defaults the last in catalogue order is
    // used.
    CQVXTemplate* last = nullptr;
    for (auto& [file, entry] : entries)
        if (entry && entry->GetTemplateType() == kind && entry->GetDefault() == 1 &&
            entry->GetUseDoc().empty())
            last = entry.get();
    return last;
}

// The document is changed at once; there is no later step on this page that stores the choice.
void CQVXComOptP2Template::OnSetTemplate() {
    const int index = m_pBox->currentIndex();
    if (index < 0) {
        Message("MS_ADM_0119");
        return;
    }
    if (!m_pSelectedDoc) return;
    const std::string text = platform::ui::FromQString(m_pBox->itemText(index));
    // A catalogue entry is stored by file name although the box shows its title. FindTemplate
    // needs the file name to get back to the entry.
    if (CQVXTemplate* entry = EntryOf(m_pBox, index)) {
        m_pSelectedDoc->SetTemplate(entry->GetTemplateFile());
        m_pSelectedDoc->SetTemplateFlag(0);
    } else {
        m_pSelectedDoc->SetTemplate(text);
        m_pSelectedDoc->SetTemplateFlag(8);
    }
    if (m_nSelected >= 0) m_pList->SetItemText(m_nSelected, 2, text);
}

// Resets every listed document except copies to its default template. The flag returns to 0
// because defaults come from the catalogue; without a default the template is emptied.
void CQVXComOptP2Template::OnInitialize() {
    if (m_pList->GetItemCount() == 0) return;
    if (Message("MS_ADM_0002") != 1) return;
    for (int i = 0; i < m_pList->GetItemCount(); ++i) {
        auto* doc = reinterpret_cast<CQVXDocument*>(m_pList->GetItemData(i));
        if (!doc || doc->GetUser() == 8) continue;
        const std::string base = doc->GetDoc();
        // Layout documents need mode 1, the only one that maps their names to the fixed layout
        // file.
        CQVXTemplate* entry = IsLayoutDocument(base) ? FindTemplate(1, base) : FindTemplate(0, base);
        doc->SetTemplateFlag(0);
        doc->SetTemplate(entry ? entry->GetTemplateFile() : std::string());
        m_pList->SetItemText(i, 2, entry ? entry->GetTemplateName() : sjis("なし"));
    }
}

void CQVXComOptP2Template::ShowFamily(int family) {
    if (family == m_nFamilyShown) return;
    // Set before the fill, which goes by the family now shown.
    m_nFamilyShown = family;
    m_bFilling = true;
    m_pList->DeleteAllItems();
    m_bFilling = false;
    FillDocumentList(static_cast<unsigned char>(Kind()));
    // Must be reset before row 0 is selected. If it were still 0 from the other family,
    // OnItemChanged would take the row as unchanged and leave the box empty and disabled.
    m_nSelected = -1;
    m_pBox->clear();
    EnableTemplateControls(false);
    if (m_pList->GetItemCount() > 0) QVXDocumentRows::SelectRow(m_pList, 0);
}

void CQVXComOptP2Template::OnShowDesign() {
    ShowFamily(0);
}

void CQVXComOptP2Template::OnShowLists() {
    ShowFamily(1);
}
