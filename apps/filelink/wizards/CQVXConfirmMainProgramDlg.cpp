// The main-program confirmation dialog.
#include "apps/filelink/wizards/CQVXConfirmMainProgramDlg.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::ToQString;

// Shows the programs of two list files named after the selected database and lets the user check
// which count as main programs. DoModal forces the set-up first, so OnInitDialog can decide
// against showing anything: it then sets m_bClosed, and DoModal answers IDCANCEL without running
// the dialog. Otherwise ReadListFile adds the rows, keeping origin and raw list line in each
// item's user data, and the check buttons work on those rows through SetAllChecks. OnOK turns the
// checked rows back into paths in the application's output record.
CQVXConfirmMainProgramDlg::CQVXConfirmMainProgramDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {}
CQVXConfirmMainProgramDlg::~CQVXConfirmMainProgramDlg() = default;

int CQVXConfirmMainProgramDlg::DoModal() {
    EnsureInitialised();
    if (m_bClosed) return platform::ui::IDCANCEL;
    return platform::ui::Dialog::DoModal();
}

bool CQVXConfirmMainProgramDlg::OnInitDialog() {
    setWindowTitle(ToQString(sjis("主プログラム確認・選択")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        ToQString(sjis("一覧上チェックＯＮの資産をドキュメント出力対象の主プログラムとみなします。")), this));
    m_pList = platform::ui::MakeControl<QTreeWidget>(this, IDC_LIST);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({ToQString(sjis("資産ファイル名")), ToQString(sjis("格納パス"))});
    m_pList->setColumnWidth(0, 130);
    m_pList->setColumnWidth(1, 278);
    m_pList->setRootIsDecorated(false);
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    // The handler is captured by value because this function's locals are gone by the time a
    // button is clicked.
    auto button = [&](int id, const char* text, void (CQVXConfirmMainProgramDlg::*handler)()) {
        auto* b = platform::ui::MakeControl<QPushButton>(this, id, ToQString(sjis(text)));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
    };
    button(IDC_CHECK_ALL, "全選択(&A)", &CQVXConfirmMainProgramDlg::OnCheckAll);
    button(IDC_UNCHECK_ALL, "全解除(&C)", &CQVXConfirmMainProgramDlg::OnUncheckAll);
    button(IDC_INITIAL, "初期化(&I)", &CQVXConfirmMainProgramDlg::OnInitialChecks);
    button(platform::ui::IDOK, "OK", &CQVXConfirmMainProgramDlg::OnOK);
    button(platform::ui::IDCANCEL, "キャンセル", &CQVXConfirmMainProgramDlg::OnCancel);
    button(IDC_HELP, "ヘルプ(&H)", &CQVXConfirmMainProgramDlg::OnHelp);
    layout->addLayout(buttons);

    // Common exit of the set-up steps that fail. EndDialog is called here before the modal loop
    // has started, so m_bClosed is what carries the outcome to DoModal.
    auto close = [this] {
        m_bClosed = true;
        EndDialog(platform::ui::IDCANCEL);
        return false;
    };
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    CQVXSysManage* sys = app ? app->m_OutInfo.m_pSysManage : nullptr;
    if (!sys) return close();
    const std::string id = sys->GetSystemId();
    if (id.empty() || platform::text::EqualsNoCase(id, "Default")) return close();
    CQVXDatabase* db = sys->GetSelectDb();
    if (!db) return close();
    const std::string path = db->GetDatabase();
    // A system with the id ABC needs a database path ending in ABC_QVHOME.dbm, in any case. The
    // length test comes first because a shorter path would make the start position of substr wrap
    // around.
    const std::string tail = id + "_QVHOME.dbm";
    if (path.size() < tail.size() ||
        !platform::text::EqualsNoCase(path.substr(path.size() - tail.size()), tail))
        return close();
    // The main programs (1, .mpr) are read before the programs (0, .prg). ReadListFile skips a
    // line it already has, so a program in both files keeps its main-program row; the reverse
    // order would show it unchecked.
    for (int main : {1, 0}) {
        std::string list;
        if (!ReplaceExtension(path, main ? ".mpr" : ".prg", list) || !QVXListFileUsable(path, list)) {
            if (app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow("MS_TOP_ERR_0780");
            return close();
        }
        if (!ReadListFile(list, main)) return close();
    }
    return true;
}

bool CQVXConfirmMainProgramDlg::ReadListFile(const std::string& path, int mainPrograms) {
    std::vector<std::string> lines;
    if (!QVXReadTextFileLines(path, lines)) return false;
    for (const std::string& line : lines) {
        bool seen = false;
        // Duplicates are found by the raw bytes of the list line, not by the displayed texts,
        // which have been split and converted.
        for (int i = 0; i < m_pList->topLevelItemCount() && !seen; ++i)
            seen = m_pList->topLevelItem(i)->data(0, Qt::UserRole + 1).toByteArray().toStdString() == line;
        if (seen) continue;
        std::string name, folder;
        GetFilename(line, name);
        GetPathname(line, folder);
        // Only the root keeps its separator: a relative folder of three
        // characters ("src/") is no drive.
        if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
        auto* item = new QTreeWidgetItem(m_pList, {ToQString(name), ToQString(folder)});
        // The origin stays with the row, so that SetAllChecks(2) can restore the first state after
        // the user has changed the checks.
        item->setData(0, Qt::UserRole, mainPrograms);
        item->setData(0, Qt::UserRole + 1, QByteArray::fromStdString(line));
        item->setCheckState(0, mainPrograms ? Qt::Checked : Qt::Unchecked);
        if (mainPrograms)
            for (int c = 0; c < 2; ++c) item->setForeground(c, QBrush(QColor(0, 0, 255)));
    }
    return true;
}

// Mode 1 checks the rows and mode 0 unchecks them. Mode 2 goes back to the stored origin: rows
// from the main-program list are checked, the others unchecked.
void CQVXConfirmMainProgramDlg::SetAllChecks(int mode) {
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const bool on = mode == 2 ? item->data(0, Qt::UserRole).toInt() == 1 : mode == 1;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

void CQVXConfirmMainProgramDlg::OnCheckAll() {
    SetAllChecks(1);
}
void CQVXConfirmMainProgramDlg::OnUncheckAll() {
    SetAllChecks(0);
}
void CQVXConfirmMainProgramDlg::OnInitialChecks() {
    SetAllChecks(2);
}

void CQVXConfirmMainProgramDlg::OnHelp() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow("HP_TOP_5010");
}

void CQVXConfirmMainProgramDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXConfirmMainProgramDlg::OnOK() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    CQVXOutInfomation& info = app->m_OutInfo;
    // The list is rebuilt from the rows at each confirmation, so a second OK after the warning
    // below does not add to older entries.
    info.m_MainProgramsChosen.clear();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        // The path helper joins with the one separator of the paths here,
        // whatever the column's folder is (the root, relative, none).
        const std::string path = platform::fs::Join(FromQString(item->text(1)), FromQString(item->text(0)));
        // Two different list lines can still join to the same path, so a path already present is
        // not added again.
        if (info.m_MainProgramsChosen.Find(path) < 0) info.m_MainProgramsChosen.Add(path);
    }
    // With nothing checked the dialog warns and stays open, because EndDialog is not reached.
    if (info.m_MainProgramsChosen.empty()) {
        if (app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow("MS_TOP_WAR_0790");
        return;
    }
    // The record points at its own array rather than at anything in this dialog, so the pointer
    // remains valid after the dialog is destroyed.
    info.m_pMainProgramList = &info.m_MainProgramsChosen;
    EndDialog(platform::ui::IDOK);
}
