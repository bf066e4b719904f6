// Keyword selection dialog over the leaf keywords of a grammar file.
#include "commentui/CQVXKeywordSelectDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "comment/flexcomment/CQVXCommentRule.h"
#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXKeywordSetDlg.h"

namespace {
// Origin of the keywords of each element kind; kind 10 (data item notes) has
// none of its own and keeps that of the kind before it.
const int kKindOrigin[12] = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 14};
}  // namespace

// Offers the keywords exported by a grammar file and returns the selected ones whose IDs are not
// yet registered. OnInitDialog loads them into m_Grammar, and FillRows adds known IDs and aliases
// from m_Registered and makes the rows. Each row's item data points at its element in m_Grammar,
// so OnChange edits the element itself and OnOK reads it back. The rows must therefore be deleted
// before m_Grammar is emptied. Grammar path and registered keywords have to be set before the
// dialog runs.
CQVXKeywordSelectDlg::CQVXKeywordSelectDlg(QWidget* parent) : CQVXCmtDialog(358, parent) {
    setWindowTitle(QString::fromUtf8("追加キーワード選択"));
    auto* layout = new QVBoxLayout(this);
    m_pList = platform::ui::MakeControl<CQVXListCtrl>(this, IDC_LIST);
    m_pList->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QHBoxLayout;
    auto* change = MakeButton(this, IDC_CHANGE, "変更(&M)...");
    auto* ok = MakeButton(this, platform::ui::IDOK, "OK");
    auto* cancel = MakeButton(this, platform::ui::IDCANCEL, "キャンセル");
    buttons->addWidget(change);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AddHelpButton(this, 9));
    layout->addLayout(buttons);
    resize(640, 360);
    connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CQVXKeywordSelectDlg::OnInitDialog() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A quarter of the list's width for each of the four columns: 600 gives 150, which is also the
    // value used while the viewport has no width.
    const int width = m_pList->viewport()->width() > 0 ? m_pList->width() / 4 : 150;
    const int captions[] = {234, 235, 236, 237};
    for (int i = 0; i < 4; ++i) m_pList->InsertColumn(i, CQVCMTDLGApp::LoadString(captions[i]), width);
    const int code = LoadGrammarKeywords(m_Grammar);
    // Restored before a message can appear, so the wait cursor doesn't stay over the message box.
    QApplication::restoreOverrideCursor();
    if (code != 0) {
        // Codes 100, 400 and 500 share string 402. An unlisted code shows no message, but the
        // dialog still ends with -1.
        const int stringId = code == 100                    ? 402
                             : code == 200                  ? 400
                             : code == 300                  ? 401
                             : (code == 400 || code == 500) ? 402
                                                            : 0;
        if (stringId) QVXShowString(stringId, QVX_STYLE_OK);
        EndInInit(-1);
        return true;
    }
    FillRows();
    return true;
}

int CQVXKeywordSelectDlg::LoadGrammarKeywords(CQVXOOpKeywordArray& list) {
    list.RemoveAll();
    for (int kind = 1; kind <= 11; ++kind) {
        CQVXCommentRule rule;
        tagQCRERRORINFO err{};
        // The grammar is loaded anew for each element kind from 1 to 11. The first failure stops
        // the loop, and the list then keeps the keywords of the kinds before it.
        if (rule.LoadPattern(&err, m_strGrammarFile.c_str(), kind, 1) != 1) return err.nCode;
        if (char** names = rule.GetExportKeywordList()) {
            // The name list ends with a null pointer and must be given back through
            // DeleteKeywordList.
            for (char** name = names; *name; ++name) {
                CQVXOOpKeyword keyword(nullptr, *name, nullptr, nullptr);
                keyword.SetKeywordStatus(1);
                // The origin is what later tells equal names of different kinds apart: kind 1
                // gives 5, kind 11 gives 14, and kinds 9 and 10 both give 13.
                keyword.SetKeywordFrom(static_cast<uint8_t>(kKindOrigin[kind]));
                list.Add(keyword, false);
            }
            CQVXCommentRule::DeleteKeywordList(names);
        }
        rule.Unload(&err);
    }
    return 0;
}

void CQVXKeywordSelectDlg::FillRows() {
    m_pList->DeleteAllItems();
    for (int i = 0; i < m_Grammar.GetSize(); ++i) {
        CQVXOOpKeyword* keyword = m_Grammar.GetAtObject(i);
        // A name may be registered several times with different origins, so the search goes on
        // from the next index until the origin matches as well. Without a match, the keyword keeps
        // the values it was loaded with.
        for (int at = m_Registered.Find(keyword->GetKeywordName(), 0, CQVXOOpKeywordArray::fieldName);
             at >= 0;
             at = m_Registered.Find(keyword->GetKeywordName(), at + 1, CQVXOOpKeywordArray::fieldName)) {
            const CQVXOOpKeyword& registered = m_Registered.GetAt(at);
            if (registered.GetKeywordFrom() == keyword->GetKeywordFrom()) {
                keyword->SetKeywordID(registered.GetKeywordID());
                keyword->SetKeywordAlias(registered.GetKeywordAlias());
                break;
            }
            // Stops at the last element, so no search starts past the end.
            if (at + 1 >= m_Registered.GetSize()) break;
        }
        InsertRow(m_pList->GetItemCount(), keyword);
    }
    SelectItem(m_pList, 0);
}

int CQVXKeywordSelectDlg::InsertRow(int /*position*/, CQVXOOpKeyword* keyword) {
    // The position argument is ignored: the list control decides where the row goes, and callers
    // must use the returned index.
    const int row = m_pList->InsertItem(keyword->GetKeywordID(), reinterpret_cast<intptr_t>(keyword));
    if (row >= 0 && row < m_pList->GetItemCount()) {
        m_pList->SetItemText(row, 1, keyword->GetKeywordName());
        m_pList->SetItemText(row, 2, keyword->GetKeywordAlias());
        m_pList->SetItemText(row, 3, KeywordOriginCaption(keyword->GetKeywordFrom()));
    }
    return row;
}

void CQVXKeywordSelectDlg::OnChange() {
    std::vector<int> selected;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        if (m_pList->IsSelected(i)) selected.push_back(i);
    // The list allows multiple selection, but the setting dialog edits one keyword at a time.
    if (selected.size() != 1) {
        QVXShowString(385, QVX_STYLE_OK);
        return;
    }
    const int row = selected[0];
    auto* keyword = reinterpret_cast<CQVXOOpKeyword*>(m_pList->GetItemData(row));
    CQVXKeywordSetDlg set(this);
    set.Init(keyword, &m_Registered);
    if (set.RunModal() == platform::ui::IDOK) {
        // The ID is the row's item text, so the row is removed and inserted again to show the new
        // ID and alias. The keyword itself stays in m_Grammar, and its pointer remains valid.
        m_pList->DeleteItem(row);
        const int now = InsertRow(row, keyword);
        SelectItem(m_pList, now);
    }
}

void CQVXKeywordSelectDlg::OnOK() {
    // Cleared on each attempt, since an earlier one may have stopped halfway at a keyword without
    // an ID.
    m_Result.RemoveAll();
    std::vector<int> selected;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        if (m_pList->IsSelected(i)) selected.push_back(i);
    if (selected.empty()) {
        QVXShowString(386, QVX_STYLE_OK);
        return;
    }
    for (int row : selected) {
        auto* keyword = reinterpret_cast<CQVXOOpKeyword*>(m_pList->GetItemData(row));
        // An ID is required for each selected keyword. The first one lacking it stops the run and
        // leaves the dialog open, so the user can set it with the change button.
        if (keyword->GetKeywordID().empty()) {
            QVXShowString(384, QVX_STYLE_OK);
            m_pList->SetSelected(row, true);
            return;
        }
        // Keywords whose ID is already registered are left out without a message, so the result
        // can be empty even after IDOK.
        if (m_Registered.Find(keyword->GetKeywordID(), 0, CQVXOOpKeywordArray::fieldID) < 0)
            m_Result.Add(*keyword, true);
    }
    // Rows go first because their item data points into m_Grammar.
    m_pList->DeleteAllItems();
    m_Grammar.RemoveAll();
    EndDialog(platform::ui::IDOK);
}

// Clears rows and keywords in the same order as OnOK.
void CQVXKeywordSelectDlg::OnCancel() {
    m_pList->DeleteAllItems();
    m_Grammar.RemoveAll();
    EndDialog(platform::ui::IDCANCEL);
}
