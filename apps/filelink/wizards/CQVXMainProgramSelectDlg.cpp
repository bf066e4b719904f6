// Main-program selection dialog.
#include "apps/filelink/wizards/CQVXMainProgramSelectDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"

using platform::ui::MakeControl;

// Lets the user pick one or more main programs from a list made of the ".mpr" file beside the base
// file and the main programs in the system's settings. Each row shows name and folder and owns a
// heap copy of the full path as its item data. OnOK copies the chosen paths into m_Selected before
// the rows are freed. The base file must be set before Execute, which refuses to open the dialog
// without a usable list file.
CQVXMainProgramSelectDlg::CQVXMainProgramSelectDlg(QWidget* parent) : Dialog(parent, IDD) {}

// Frees the rows still present when the dialog goes without OK or Cancel. After either of them the
// list is already empty and this does nothing.
CQVXMainProgramSelectDlg::~CQVXMainProgramSelectDlg() {
    FreeRows();
}

int CQVXMainProgramSelectDlg::Message(const std::string& id) const {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    return app && app->m_pMessageMap ? app->m_pMessageMap->ShowMessageWindow(id) : 0;
}

// An empty base file is ruled out before a list file name is derived from it.
bool CQVXMainProgramSelectDlg::ListFileUsable() const {
    if (m_strBaseFile.empty()) return false;
    return QVXListFileUsable(m_strBaseFile, platform::fs::ReplaceExtension(m_strBaseFile, ".mpr"));
}

// Returns 0 after the message when the list file cannot be used, otherwise the dialog's result.
int CQVXMainProgramSelectDlg::Execute() {
    if (!ListFileUsable()) {
        Message("MS_WRK_ERR_0215");
        return 0;
    }
    return DoModal();
}

bool CQVXMainProgramSelectDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("主プログラム選択"));
    auto* group = new QGroupBox(QString::fromUtf8("主プログラム一覧(&L)"), this);
    m_pList = MakeControl<CListCtrlEx>(group, IDC_LIST);
    // Extended selection allows several programs at once, which is why OnOK goes through all rows.
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(group))->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    platform::ui::SetControlId(ok, platform::ui::IDOK);
    platform::ui::SetControlId(cancel, platform::ui::IDCANCEL);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(buttons);

    m_pList->InsertColumn(0, platform::text::sjis("資産名"), CListCtrlEx::LVCFMT_LEFT, 100);
    m_pList->InsertColumn(1, platform::text::sjis("格納先"), CListCtrlEx::LVCFMT_LEFT, 200);
    if (m_strBaseFile.empty()) return true;
    // The system's programs are added only after the list file was read, so a failed read leaves
    // the list empty.
    if (LoadListFile()) AddSystemMainPrograms();
    return true;
}

bool CQVXMainProgramSelectDlg::LoadListFile() {
    if (!ListFileUsable()) {
        Message("MS_WRK_ERR_0215");
        return false;
    }
    std::vector<std::string> lines;
    if (!QVXReadTextFileLines(platform::fs::ReplaceExtension(m_strBaseFile, ".mpr"), lines)) return false;
    // Blank lines and repeated paths are dropped, so each path gets one row.
    for (const std::string& line : lines)
        if (!line.empty() && !Listed(line)) AddRow(line);
    return true;
}

void CQVXMainProgramSelectDlg::AddSystemMainPrograms() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    CQVXSysManage* sys = app ? app->m_OutInfo.m_pSysManage : nullptr;
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    CQVXSysOpMainProgram* mains = option ? option->GetSysOpMainProgram() : nullptr;
    // Any missing link on the way to the settings simply means there is nothing to add.
    if (!mains || !mains->GetMainSource()) return;
    for (const std::string& path : *mains->GetMainSource())
        if (!Listed(path)) AddRow(path);
}

// The columns hold the base name and the folder without its last separator, for display only. The
// path as given is kept in the item data, because Listed and OnOK need it unchanged.
void CQVXMainProgramSelectDlg::AddRow(const std::string& path) {
    std::string base, folder, trimmed;
    GetBaseFilename(path, base);
    GetPathname(path, folder);
    TrimLastSeparator(folder, trimmed);
    const int row = m_pList->InsertItem(m_pList->GetItemCount(), base);
    m_pList->SetItemText(row, 1, trimmed);
    // The list stores a plain integer and does not know of the string, so FreeRows has to delete
    // it.
    m_pList->SetItemData(row, reinterpret_cast<uintptr_t>(new std::string(path)));
}

// Compares the full paths exactly, including case: "A.cob" and "a.cob" in one folder give two
// rows. Every row must carry a path, as the pointer is dereferenced without a test.
bool CQVXMainProgramSelectDlg::Listed(const std::string& path) const {
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        if (*reinterpret_cast<const std::string*>(m_pList->GetItemData(i)) == path) return true;
    return false;
}

void CQVXMainProgramSelectDlg::FreeRows() {
    // The list is null if the dialog was never initialised, for example when Execute refused to
    // open it.
    if (!m_pList) return;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        delete reinterpret_cast<std::string*>(m_pList->GetItemData(i));
    // The rows go together with their strings, so no row keeps a dangling pointer and a second
    // call finds nothing to delete.
    m_pList->DeleteAllItems();
}

void CQVXMainProgramSelectDlg::OnOK() {
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        if (m_pList->GetItemState(i, CListCtrlEx::LVIS_SELECTED))
            m_Selected.push_back(*reinterpret_cast<const std::string*>(m_pList->GetItemData(i)));
    // With nothing selected the dialog stays open, and the rows must stay intact for the next try.
    if (m_Selected.empty()) {
        Message("MS_WRK_ERR_0214");
        return;
    }
    // Only now may the strings go, since the selected paths have been copied out of them.
    FreeRows();
    EndDialog(platform::ui::IDOK);
}

void CQVXMainProgramSelectDlg::OnCancel() {
    FreeRows();
    EndDialog(platform::ui::IDCANCEL);
}
