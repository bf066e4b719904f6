// The keyword selection dialog of the system management program.
#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "apps/sysadmin/dialogs/QVXStructDialogText.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Shows the document keywords of a candidate map in a four-column list and hands back the id of
// the one picked. The map is read once, when the dialog is built, so it must be set before that;
// it is borrowed, as is a host passed in, while a host made here is owned. Each selection in the
// list is noted as a pending choice, and OK turns that into the result. A caller that cancels
// therefore finds the result still empty.
CQVXSmst49Dlg::CQVXSmst49Dlg(CQVXSettingsHost* host, QWidget* parent) : Dialog(parent, IDD), m_pHost(host) {
    if (!m_pHost) {
        m_pOwnHost = QVXMakeSysAdminHost();
        m_pHost = m_pOwnHost.get();
    }
    setWindowTitle(ToQString(sjis("キーワード選択")));
}

CQVXSmst49Dlg::~CQVXSmst49Dlg() = default;

// Fills the list from the map after its columns exist, and starts listening to the selection last.
bool CQVXSmst49Dlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(ToQString(sjis("キーワード一覧(&L)：")), this);
    m_pList = MakeControl<CListCtrlEx>(this, IDC_KEYWORD_LIST);
    label->setBuddy(m_pList);
    layout->addWidget(label);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ(&H)")));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });

    // One row at a time can be selected, which fits the single id kept in m_strChoice. The
    // selection stays visible when the focus moves to a button, and the headers do not sort.
    m_pList->ModifyStyle(
        0, CListCtrlEx::LVS_SINGLESEL | CListCtrlEx::LVS_SHOWSELALWAYS | CListCtrlEx::LVS_NOSORTHEADER);
    m_pList->setMinimumSize(480, 200);
    // The four columns share the width equally. The list may not have been laid out yet, so at
    // least 480 is assumed, which gives 120 for each column.
    const int width = std::max(m_pList->width(), 480) / 4;
    const char* titles[] = {"キーワードＩＤ", "キーワード名", "エイリアス名", "取得元"};
    for (int i = 0; i < 4; ++i) m_pList->InsertColumn(i, sjis(titles[i]), CListCtrlEx::LVCFMT_LEFT, width);

    if (m_pCandidates) {
        // The list keeps its rows in ascending order of the first column.
        std::vector<CQVXDocKeyword*> keywords;
        // Empty entries are dropped here, so the comparison below can use the pointers without a
        // test. The pointers stay owned by the map.
        for (auto& [key, keyword] : *m_pCandidates->GetAllDocKeyword())
            if (keyword) keywords.push_back(keyword.get());
        std::stable_sort(keywords.begin(), keywords.end(), [](CQVXDocKeyword* a, CQVXDocKeyword* b) {
            return a->GetKeywordId() < b->GetKeywordId();
        });
        for (CQVXDocKeyword* keyword : keywords) {
            // The row number returned by the insertion is used for the other columns, so they land
            // in the same row wherever the list puts it.
            const int row = m_pList->InsertItem(m_pList->GetItemCount(), keyword->GetKeywordId());
            m_pList->SetItemText(row, 1, keyword->GetKeyword());
            m_pList->SetItemText(row, 2, keyword->GetAlias());
            m_pList->SetItemText(row, 3, QVXKeywordSourceText(keyword->GetGetType()));
        }
    }
    // Connected after the rows are in, so filling the list cannot set a choice.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });
    return true;
}

// Column 0 holds the keyword id, which is what gets remembered. When the selection is cleared
// there is no selected row and the last choice stays.
void CQVXSmst49Dlg::OnItemChanged() {
    const int row = m_pList->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
    if (row < 0) return;
    m_strChoice = m_pList->GetItemText(row, 0);
}

// Works from the remembered choice and not from the list, so the dialog stays open until a row has
// been selected once.
void CQVXSmst49Dlg::OnOK() {
    if (m_strChoice.empty()) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_0110");
        return;
    }
    m_strKeywordId = m_strChoice;
    EndDialog(platform::ui::IDOK);
}

void CQVXSmst49Dlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0417");
}

// F1 is used up here; the rest goes on to the base class.
void CQVXSmst49Dlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
