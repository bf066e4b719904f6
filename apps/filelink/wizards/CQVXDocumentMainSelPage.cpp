// Output-asset selection page.
#include "apps/filelink/wizards/CQVXDocumentMainSelPage.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXDocumentFormPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectWnd.h"
#include "apps/filelink/wizards/CQVXMainProgramSelectDlg.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXSysManage.h"

using platform::ui::MakeControl;

// Lets the user choose between all assets of the database and a list of main programs, and records
// the choice in Info(). The radio buttons write m_bDeliveryAllAssets as soon as they are clicked,
// while the listed paths reach m_MainProgramsChosen only when Next is pressed. Each row owns a
// heap string with the full path, held as a raw pointer in its item data. AddRow allocates it;
// OnDeleteMainProgram or the destructor frees it, and GetRowPaths hands out copies.
CQVXDocumentMainSelPage::CQVXDocumentMainSelPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

// The list control knows nothing of what its item data points to, so the strings are freed by
// hand. This body runs before Qt destroys the child widgets, so the list can still be read.
// Nothing is freed when m_bKeepSystemFile is set, or when OnInitDialog has not run and there is no
// list.
CQVXDocumentMainSelPage::~CQVXDocumentMainSelPage() {
    if (m_bKeepSystemFile || !m_pProgramList) return;
    for (int i = 0; i < m_pProgramList->GetItemCount(); ++i)
        delete reinterpret_cast<std::string*>(m_pProgramList->GetItemData(i));
    m_pProgramList->DeleteAllItems();
}

bool CQVXDocumentMainSelPage::OnInitDialog() {
    auto* all = MakeControl<QRadioButton>(this, IDC_ALL, QString::fromUtf8("全資産(&A)"));
    auto* select = MakeControl<QRadioButton>(this, IDC_SELECT, QString::fromUtf8("資産選択(&S)"));
    auto* radios = new QButtonGroup(this);
    radios->addButton(all);
    radios->addButton(select);
    auto* group = new QGroupBox(QString::fromUtf8("主プログラム一覧(&L)"), this);
    m_pProgramList = MakeControl<CListCtrlEx>(group, IDC_LIST);
    m_pProgramList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* add = MakeControl<QPushButton>(group, IDC_ADD, QString::fromUtf8("追加(&C)..."));
    auto* remove = MakeControl<QPushButton>(group, IDC_DELETE, QString::fromUtf8("削除(&D)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(m_pProgramList, 1);
    inner->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(all);
    layout->addWidget(new QLabel(QString::fromUtf8("-データベース内の全ての資産を出力対象とします。"), this));
    layout->addWidget(select);
    layout->addWidget(
        new QLabel(QString::fromUtf8("-下記の主プログラム一覧に設定した資産を出力対象とします。"), this));
    layout->addWidget(group, 1);
    // The clicked signal comes from user action and not from a state set in code, so the first
    // state has to be applied by a direct call at the end of this method.
    connect(all, &QRadioButton::clicked, this, [this] { OnAllAssets(); });
    connect(select, &QRadioButton::clicked, this, [this] { OnSelectAssets(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddMainProgram(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteMainProgram(); });

    m_pProgramList->InsertColumn(0, platform::text::sjis("資産名"), CListCtrlEx::LVCFMT_LEFT, 100);
    m_pProgramList->InsertColumn(1, platform::text::sjis("格納先"), CListCtrlEx::LVCFMT_LEFT, 290);
    Check(IDC_ALL, true);
    // Brings the controls and Info() in line with the checked button. The page therefore starts
    // with m_bDeliveryAllAssets at 1, whatever it held before.
    OnAllAssets();
    return true;
}

// The rows stay in the disabled list, so switching back to selection finds them again.
void CQVXDocumentMainSelPage::OnAllAssets() {
    Enable(IDC_LIST, false);
    Enable(IDC_ADD, false);
    Enable(IDC_DELETE, false);
    Info().m_bDeliveryAllAssets = 1;
}

void CQVXDocumentMainSelPage::OnSelectAssets() {
    Enable(IDC_LIST, true);
    Enable(IDC_ADD, true);
    Enable(IDC_DELETE, true);
    Info().m_bDeliveryAllAssets = 0;
}

void CQVXDocumentMainSelPage::OnAddMainProgram() {
    CQVXOutInfomation& info = Info();
    CQVXSysManage* sys = info.m_pSysManage;
    // A database named in m_strAutoDatabase goes before the currently selected one. Without a
    // system manage object there is no database, and the dialog gets an empty base file.
    CQVXDatabase* db = !sys                              ? nullptr
                       : !info.m_strAutoDatabase.empty() ? sys->GetDb(info.m_strAutoDatabase)
                                                         : sys->GetSelectDb();
    CQVXMainProgramSelectDlg dialog;
    dialog.SetBaseFile(db ? db->GetDatabase() : std::string());
    if (dialog.Execute() != platform::ui::IDOK) return;
    for (const std::string& path : dialog.GetSelected()) {
        // The rows are read again for each path, so a path that occurs twice in the dialog's
        // answer is also added once only. The comparison is exact: paths that differ in case count
        // as different.
        const std::vector<std::string> listed = GetRowPaths();
        if (std::find(listed.begin(), listed.end(), path) == listed.end()) AddRow(path);
    }
}

// The two columns show the path in split form for reading. The full path is kept beside them, so
// no caller has to join the columns again.
void CQVXDocumentMainSelPage::AddRow(const std::string& path) {
    std::string base, folder, trimmed;
    GetBaseFilename(path, base);
    GetPathname(path, folder);
    TrimLastSeparator(folder, trimmed);
    // The row number returned by the insertion is used for both calls below, which keeps folder
    // text and path pointer on the same row.
    const int row = m_pProgramList->InsertItem(m_pProgramList->GetItemCount(), base);
    m_pProgramList->SetItemText(row, 1, trimmed);
    // From here the row owns the string. Code that removes a row has to delete it first, or the
    // pointer is lost.
    m_pProgramList->SetItemData(row, reinterpret_cast<uintptr_t>(new std::string(path)));
}

// Gives an empty result before OnInitDialog has created the list. Every row must carry a valid
// pointer, as it is followed without a test.
std::vector<std::string> CQVXDocumentMainSelPage::GetRowPaths() const {
    std::vector<std::string> out;
    if (!m_pProgramList) return out;
    for (int i = 0; i < m_pProgramList->GetItemCount(); ++i)
        out.push_back(*reinterpret_cast<const std::string*>(m_pProgramList->GetItemData(i)));
    return out;
}

void CQVXDocumentMainSelPage::OnDeleteMainProgram() {
    // Runs from the last row to the first, because deleting a row moves the later ones up. With
    // rows 1 and 2 selected, row 2 goes first and row 1 keeps its number.
    for (int i = m_pProgramList->GetItemCount() - 1; i >= 0; --i) {
        if (!m_pProgramList->GetItemState(i, CListCtrlEx::LVIS_SELECTED)) continue;
        delete reinterpret_cast<std::string*>(m_pProgramList->GetItemData(i));
        m_pProgramList->DeleteItem(i);
    }
}

bool CQVXDocumentMainSelPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(3, 0, 0);
    return true;
}

// Names the page to go to by its dialog number, rather than leaving the choice to the order of the
// sheet.
int CQVXDocumentMainSelPage::OnWizardBack() {
    return CQVXDocumentFormPage::IDD;
}

int CQVXDocumentMainSelPage::OnWizardNext() {
    CQVXOutInfomation& info = Info();
    if (info.m_bDeliveryAllAssets == 0) {
        const std::vector<std::string> rows = GetRowPaths();
        // An empty selection would leave nothing to output, so the user gets a message and -1
        // keeps the page open.
        if (rows.empty()) {
            Message("MS_WRK_ERR_0213");
            return -1;
        }
        // Rebuilt from the rows, so a program the user removed is not documented.
        info.m_MainProgramsChosen.clear();
        // A negative result from Find means the path is not there yet. When all assets are chosen
        // this block is skipped and m_MainProgramsChosen keeps its former content.
        for (const std::string& path : rows)
            if (info.m_MainProgramsChosen.Find(path) < 0) info.m_MainProgramsChosen.push_back(path);
    }
    return CQVXDocumentSelectWnd::IDD;
}
