// The design sheet's module structure page.
#include "apps/home/settings/CQVXSpcOptP3Module.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXOutOpCommon.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Edits a table of program, identifier and subprogram names that belongs to a shared settings
// object. SetOutOpCommon copies the names into m_Entries, and OnInitDialog fills the list from
// there, so it must be called first. Adding and deleting change only the list. OnKillActive copies
// the list back to m_Entries, and OnApply replaces the shared object's identifiers with them, so
// it writes what the last OnKillActive took.
CQVXSpcOptP3Module::CQVXSpcOptP3Module(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("モジュール構造図"), "HP_ADM_0431"), m_ids(ids) {}

void CQVXSpcOptP3Module::SetOutOpCommon(CQVXOutOpCommon* common) {
    // The pointer is kept for OnApply, so the object must live until then. With null the table
    // starts empty and OnApply writes no identifiers.
    m_pOutOpCommon = common;
    m_Entries.clear();
    if (!common) return;
    for (auto& [key, entry] : *common->GetAllIdentifer()) {
        if (!entry) continue;
        CListViewData row;
        row.m_strColumn1 = entry->GetProgramName();
        row.m_strColumn2 = entry->GetIdentName();
        row.m_strColumn3 = entry->GetSubPrgName();
        m_Entries.push_back(row);
    }
}

bool CQVXSpcOptP3Module::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        MakeControl<QCheckBox>(this, m_ids.output, ToQString(sjis("共通モジュールを対象とする(&C)"))));
    auto* group = new QGroupBox(ToQString(sjis("一意名呼出しの解決指定(&L)")), this);
    auto* inner = new QHBoxLayout(group);
    m_pList = MakeControl<CListCtrlEx>(group, m_ids.list);
    m_pList->setMinimumWidth(400);
    inner->addWidget(m_pList, 1);
    auto* side = new QVBoxLayout;
    auto* add = MakeControl<QPushButton>(group, m_ids.add, ToQString(sjis("追加(&A)...")));
    auto* del = MakeControl<QPushButton>(group, m_ids.remove, ToQString(sjis("削除(&D)")));
    side->addWidget(add);
    side->addWidget(del);
    side->addStretch();
    inner->addLayout(side);
    layout->addWidget(group, 1);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    Check(m_ids.output, m_nOutputFlag != 0);

    // The columns share the width 3:4:3. The floor of 400 covers a list that has not been laid out
    // yet and gives 120, 160 and 120.
    const int tenth = std::max(m_pList->width(), 400) / 10;
    m_pList->InsertColumn(0, sjis("プログラム名"), CListCtrlEx::LVCFMT_LEFT, tenth * 3);
    m_pList->InsertColumn(1, sjis("一意名"), CListCtrlEx::LVCFMT_LEFT, tenth * 4);
    m_pList->InsertColumn(2, sjis("副プログラム名"), CListCtrlEx::LVCFMT_LEFT, tenth * 3);
    for (const CListViewData& entry : m_Entries)
        AppendRow(entry.m_strColumn1, entry.m_strColumn2, entry.m_strColumn3);
    if (!m_Entries.empty()) SortRows();
    // Connected after the rows are in, so filling and sorting them does not call the handler.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });
    Enable(m_ids.remove, m_pList->GetSelectedCount() > 0);
    return true;
}

void CQVXSpcOptP3Module::AppendRow(const std::string& program, const std::string& ident,
                                   const std::string& sub) {
    auto record = std::make_unique<CListViewData>();
    record->m_strColumn1 = program;
    record->m_strColumn2 = ident;
    record->m_strColumn3 = sub;
    const int row = m_pList->InsertItem(m_pList->GetItemCount(), program);
    m_pList->SetItemText(row, 1, ident);
    m_pList->SetItemText(row, 2, sub);
    // The list holds a plain pointer while m_Rows owns the record. Moving the unique_ptr or
    // growing the vector does not move the record itself, so the pointer stays valid for SortRows.
    m_pList->SetItemData(row, reinterpret_cast<uintptr_t>(record.get()));
    m_Rows.push_back(std::move(record));
}

void CQVXSpcOptP3Module::SortRows() {
    std::vector<CListViewData*> rows;
    // Rows are rebuilt from their records, not from the cell texts, so code that changes a cell
    // must change its record too or the next sort undoes it.
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        rows.push_back(reinterpret_cast<CListViewData*>(m_pList->GetItemData(i)));
    // By identifier, then stably by program: program order, identifiers
    // within a program.
    std::stable_sort(rows.begin(), rows.end(), [](CListViewData* a, CListViewData* b) {
        return platform::text::CompareNoCase(a->m_strColumn2, b->m_strColumn2) < 0;
    });
    // The second sort must be the stable one by program. For example (B,x), (a,y), (A,b) becomes
    // (A,b), (B,x), (a,y) by identifier and then (A,b), (a,y), (B,x).
    std::stable_sort(rows.begin(), rows.end(), [](CListViewData* a, CListViewData* b) {
        return platform::text::CompareNoCase(a->m_strColumn1, b->m_strColumn1) < 0;
    });
    // The pointers were gathered above because clearing the list drops its item data.
    m_pList->DeleteAllItems();
    for (CListViewData* record : rows) {
        const int row = m_pList->InsertItem(m_pList->GetItemCount(), record->m_strColumn1);
        m_pList->SetItemText(row, 1, record->m_strColumn2);
        m_pList->SetItemText(row, 2, record->m_strColumn3);
        m_pList->SetItemData(row, reinterpret_cast<uintptr_t>(record));
    }
}

void CQVXSpcOptP3Module::OnAdd() {
    CQVXCallSolutionDlg dlg(GetHost(), nullptr, m_ids.dialog);
    if (dlg.DoModal() == platform::ui::IDOK) {
        bool known = false;
        // A duplicate is the same program and identifier without regard to case. The subprogram is
        // not compared, so a known pair with another subprogram is refused as well.
        for (int i = 0; i < m_pList->GetItemCount() && !known; ++i)
            known = platform::text::EqualsNoCase(m_pList->GetItemText(i, 0), dlg.GetProgramName()) &&
                    platform::text::EqualsNoCase(m_pList->GetItemText(i, 1), dlg.GetIdentName());
        // The flag in the ids only chooses how the refusal is told; the row is left out either
        // way.
        if (known && m_ids.plainDuplicateBox)
            platform::ui::MessageBox(this,
                                     sjis("プログラムＩＤ、一意名の組み合わせが既に設定済みです。\n"
                                          "指定内容は追加されません。"),
                                     "BALDORE QV-MIRVEL", platform::ui::MB_OK);
        else if (known)
            Message("MS_TOP_ERR_0310");
        else
            AppendRow(dlg.GetProgramName(), dlg.GetIdentName(), dlg.GetSubPrgName());
    }
    // This runs after a cancel too. Sorting builds new rows, so the selection has to be counted
    // again for the delete button.
    SortRows();
    Enable(m_ids.remove, m_pList->GetSelectedCount() > 0);
}

void CQVXSpcOptP3Module::OnDelete() {
    std::vector<int> selected;
    for (int i = m_pList->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED); i >= 0;
         i = m_pList->GetNextItem(i, CListCtrlEx::LVNI_SELECTED))
        selected.push_back(i);
    // Deleting from the bottom up keeps the remaining indexes right. With rows 1 and 3 selected,
    // removing 1 first would turn 3 into 2. The records stay in m_Rows, but sorting and TakeRows
    // walk the list and no longer meet them.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_pList->DeleteItem(*it);
    Enable(m_ids.remove, false);
}

void CQVXSpcOptP3Module::OnItemChanged() {
    Enable(m_ids.remove, m_pList->GetSelectedCount() > 0);
}

void CQVXSpcOptP3Module::TakeRows() {
    // Starting from empty lets deleted rows disappear from m_Entries and keeps a second call from
    // doubling them.
    m_Entries.clear();
    for (int i = 0; i < m_pList->GetItemCount(); ++i) {
        CListViewData entry;
        entry.m_strColumn1 = m_pList->GetItemText(i, 0);
        entry.m_strColumn2 = m_pList->GetItemText(i, 1);
        entry.m_strColumn3 = m_pList->GetItemText(i, 2);
        m_Entries.push_back(entry);
    }
}

bool CQVXSpcOptP3Module::OnKillActive() {
    TakeRows();
    m_nOutputFlag = IsChecked(m_ids.output) ? 1 : 0;
    return true;
}

bool CQVXSpcOptP3Module::OnApply() {
    if (m_pOutOpCommon) {
        // The old identifiers go first, so rows deleted on the page vanish from the shared object
        // as well.
        m_pOutOpCommon->DelAllIdentifer();
        for (const CListViewData& entry : m_Entries) {
            CQVXIdentiferOutOp op;
            // The key is built from the same pair that OnAdd keeps from being entered twice.
            op.SetKeyName(entry.m_strColumn1, entry.m_strColumn2);
            op.SetProgramName(entry.m_strColumn1);
            op.SetIdentName(entry.m_strColumn2);
            op.SetSubPrgName(entry.m_strColumn3);
            m_pOutOpCommon->AddIdentifer(&op);
        }
    }
    return CQVXSettingsPage::OnApply();
}
