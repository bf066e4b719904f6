// The keyword selection dialog and the keyword list rows it shares with the
// document settings dialog.
#include "apps/home/settings/CQVXSelectKeywordDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace QVXKeywordList {

// Fills a four-column keyword list and lets the user pick one entry from it. SetUp prepares the
// columns and AddRow adds a keyword, storing its pointer in the row; the dialog uses both in
// OnInitDialog. OnItemChanged then remembers the id and pointer of the selected row, and OnOK ends
// the dialog only once an id is known. The rows do not own the keywords, so the candidate map must
// stay alive while the dialog uses them.
void SetUp(CListCtrlEx* list, bool fullRowSelect) {
    list->ModifyStyle(
        0, CListCtrlEx::LVS_SINGLESEL | CListCtrlEx::LVS_SHOWSELALWAYS | CListCtrlEx::LVS_NOSORTHEADER);
    list->setMinimumWidth(480);
    list->SetExtendSelection(fullRowSelect);
    // The four columns share the width equally, counting at least 480: a narrower list gives 120
    // each, one of 800 gives 200.
    const int width = std::max(list->width(), 480) / 4;
    const char* titles[] = {"キーワードＩＤ", "キーワード名", "エイリアス名", "取得元"};
    for (int i = 0; i < 4; ++i) list->InsertColumn(i, sjis(titles[i]), CListCtrlEx::LVCFMT_LEFT, width);
}

// Type 4 has no fixed wording, so the caller supplies it; it is returned without conversion and
// must not be null. Numbers without a case, such as 7 or 12, give an empty text.
std::string SourceText(int type, const char* typeFourSource) {
    switch (type) {
        case 0: return sjis("なし");
        case 1: return sjis("システム");
        case 2: return sjis("利用者");
        case 3: return sjis("コメント");
        case 4: return typeFourSource;
        case 5: return sjis("コメント（プログラム注記）");
        case 6: return sjis("コメント（クラス注記）");
        case 10: return sjis("コメント（二次入口点注記）");
        case 11: return sjis("コメント（ファイル注記）");
        case 14: return sjis("コメント（登録集注記）");
        default: return {};
    }
}

// Returns the new row's index, or -1 with nothing added when there is no keyword.
int AddRow(CListCtrlEx* list, int index, CQVXDocKeyword* keyword, bool select, const char* typeFourSource) {
    if (!keyword) return -1;
    const int row = list->InsertItem(index, keyword->GetKeywordId());
    list->SetItemText(row, 1, keyword->GetKeyword());
    list->SetItemText(row, 2, keyword->GetAlias());
    list->SetItemText(row, 3, SourceText(keyword->GetGetType(), typeFourSource));
    // Stored as a plain number for OnItemChanged to cast back. It is a borrowed pointer and is
    // valid only as long as the keyword exists.
    list->SetItemData(row, reinterpret_cast<uintptr_t>(keyword));
    if (select) list->SetItemState(row, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
    return row;
}

}  // namespace QVXKeywordList

CQVXSelectKeywordDlg::CQVXSelectKeywordDlg(CQVXSettingsHost* host, QWidget* parent)
    : Dialog(parent, IDD), m_pHost(host) {
    setWindowTitle(ToQString(sjis("キーワード選択")));
}

// Builds the controls, fills the list and only then starts listening for selection changes.
// Without candidates the list stays empty, and OnOK has nothing to accept unless an id was already
// set.
bool CQVXSelectKeywordDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(ToQString(sjis("キーワード一覧(&L)：")), this);
    m_pList = MakeControl<CListCtrlEx>(this, IDC_KEYWORD_LIST);
    label->setBuddy(m_pList);
    layout->addWidget(label);
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ")));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });

    QVXKeywordList::SetUp(m_pList);
    if (m_pCandidates) {
        // Rows stand in ascending order of the keyword id.
        std::vector<CQVXDocKeyword*> keywords;
        // Empty entries are dropped before sorting because the comparison dereferences both
        // pointers. The map keeps ownership.
        for (auto& [id, keyword] : *m_pCandidates->GetAllDocKeyword())
            if (keyword) keywords.push_back(keyword.get());
        // Ids are compared as text, so "K10" comes before "K2".
        std::stable_sort(keywords.begin(), keywords.end(), [](CQVXDocKeyword* a, CQVXDocKeyword* b) {
            return a->GetKeywordId() < b->GetKeywordId();
        });
        for (CQVXDocKeyword* keyword : keywords)
            QVXKeywordList::AddRow(m_pList, m_pList->GetItemCount(), keyword, false);
    }
    // Connected after the rows are in, so filling the list cannot record a choice the user did not
    // make.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });
    return true;
}

void CQVXSelectKeywordDlg::OnItemChanged() {
    const int row = m_pList->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
    // Losing the selection keeps the last choice, so OK still accepts it.
    if (row < 0) return;
    const std::string id = m_pList->GetItemText(row, 0);
    if (!id.empty()) m_strSelectedId = id;
    m_pSelected = reinterpret_cast<CQVXDocKeyword*>(m_pList->GetItemData(row));
}

// Tests the remembered id, not the current selection; with none the dialog stays open after the
// message.
void CQVXSelectKeywordDlg::OnOK() {
    if (m_strSelectedId.empty()) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_0110");
        return;
    }
    EndDialog(platform::ui::IDOK);
}

void CQVXSelectKeywordDlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0417");
}

// F1 opens the same help topic as the button and goes no further; the base class gets the
// remaining keys.
void CQVXSelectKeywordDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
