// The system page: the print control files of the folder by system name.
#include "apps/printmgr/CQVXWizardSelectSystem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "apps/printmgr/CQVXWizardSheet.h"
#include "apps/printmgr/QVPrintMgrResource.h"
#include "foundation/common/CFileFindEx.h"
#include "platform/ui/qt_text.h"

using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Each list entry keeps its file name, since the list is sorted.
constexpr int kFileNameRole = Qt::UserRole;
}  // namespace

// Lists the systems found in the chosen folder and keeps the one to print. OnSetActive searches
// the folder again on each entry and fills the list through AddSorted; a change of row reaches
// OnSelChange, which records system name, file name and folder together. The recorded folder is
// compared on the next entry to decide whether the choice still holds. OnInitDialog must have made
// the list before the page is activated.
CQVXWizardSelectSystem::CQVXWizardSelectSystem(CQVXWizardSheet* sheet)
    : CQVXWizardPage(sheet, IDD_WIZARD_SELECT, IDS_TITLE_SELECT, 3) {}

CQVXWizardSelectSystem::~CQVXWizardSelectSystem() = default;

std::string CQVXWizardSelectSystem::SystemNameOf(const std::string& fileName) {
    // "(" and ")" are never trail bytes, so a byte search is exact.
    const size_t open = fileName.find('(');
    // PRTCTRL(ABC).PMF leaves "ABC).PMF" here and gives ABC. As the last ")" ends the name,
    // PRTCTRL(A(1)).PMF gives A(1).
    const std::string after = open == std::string::npos ? fileName : fileName.substr(open + 1);
    const size_t close = after.rfind(')');
    return close == std::string::npos ? std::string() : after.substr(0, close);
}

bool CQVXWizardSelectSystem::OnInitDialog() {
    auto* guide = new QLabel(QString::fromUtf8("指定されたフォルダには、以下のシステムが存在します。\n"
                                               "印刷するシステムを選択してください。"),
                             this);
    guide->setWordWrap(true);
    auto* chosenLabel = new QLabel(QString::fromUtf8("選択システム："), this);
    auto* chosen = MakeControl<QLineEdit>(this, IDC_EDIT_SYSTEM);
    chosen->setReadOnly(true);
    chosen->setEnabled(false);
    auto* listLabel = new QLabel(QString::fromUtf8("選択システム一覧(&L)："), this);
    m_pList = MakeControl<QListWidget>(this, IDC_LIST_SYSTEM);
    listLabel->setBuddy(m_pList);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int) { OnSelChange(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(guide, 0, 0, 1, 2);
    layout->addWidget(chosenLabel, 1, 0);
    layout->addWidget(chosen, 1, 1);
    layout->addWidget(listLabel, 2, 0, 1, 2);
    layout->addWidget(m_pList, 3, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    return true;
}

bool CQVXWizardSelectSystem::OnSetActive() {
    CQVXWizardPage::OnSetActive();
    {
        // Keeps the emptying of the list from reaching OnSelChange.
        const QSignalBlocker quiet(m_pList);
        m_pList->clear();
    }
    const std::string& folder = m_pSheet->m_FolderPage.m_strFolder;
    // A choice belongs to its folder. For another folder the name is cleared, which makes
    // OnWizardNext refuse until a row is picked; for the same folder it stays, although the
    // refilled list has no row selected.
    if (folder != m_strFolder) {
        m_strFolder.clear();
        m_strSystemName.clear();
        SetItemText(IDC_EDIT_SYSTEM, m_strSystemName);
    }
    m_FileNames.clear();
    CFileFindEx finder;
    bool more = finder.FindFile(folder + QVPrintMgrLoadString(IDS_PRTCTRL_PATTERN));
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        const std::string name = finder.GetFileName();
        // Kept in the order of the search, while the list is sorted, so a list row is no index
        // into m_FileNames.
        m_FileNames.push_back(name);
        AddSorted(SystemNameOf(name), name);
    }
    return true;
}

// Inserts before the first entry that is greater: with A and C listed, B goes to row 1. Equal
// names are passed over, so two files of the same system stay in the order they were found, told
// apart by the file name stored in the item.
void CQVXWizardSelectSystem::AddSorted(const std::string& system, const std::string& fileName) {
    // Sorted by the CP932 bytes, as the suite sorts names.
    int row = 0;
    while (row < m_pList->count() && FromQString(m_pList->item(row)->text()) <= system) ++row;
    auto* item = new QListWidgetItem(ToQString(system));
    item->setData(kFileNameRole, ToQString(fileName));
    // Filling the list must not count as a choice: the signals stay blocked while the item goes in
    // and the current row is taken away again.
    const QSignalBlocker quiet(m_pList);
    m_pList->insertItem(row, item);
    m_pList->setCurrentRow(-1);
}

// Gives an empty result before OnInitDialog has made the list.
std::vector<CQVXWizardSelectSystem::Entry> CQVXWizardSelectSystem::GetEntries() const {
    std::vector<Entry> entries;
    if (!m_pList) return entries;
    for (int i = 0; i < m_pList->count(); ++i)
        entries.push_back({FromQString(m_pList->item(i)->text()),
                           FromQString(m_pList->item(i)->data(kFileNameRole).toString())});
    return entries;
}

void CQVXWizardSelectSystem::SelectEntry(int index) {
    // Moving the current row emits the list's signal and so runs OnSelChange. An index outside the
    // list leaves no current item, and the recorded choice stays as it is.
    if (m_pList) m_pList->setCurrentRow(index);
}

void CQVXWizardSelectSystem::OnSelChange() {
    QListWidgetItem* item = m_pList->currentItem();
    if (!item) return;
    m_strSystemName = FromQString(item->text());
    SetItemText(IDC_EDIT_SYSTEM, m_strSystemName);
    m_strFileName = FromQString(item->data(kFileNameRole).toString());
    // Remembers which folder the choice was made in, for the comparison in OnSetActive.
    m_strFolder = m_pSheet->m_FolderPage.m_strFolder;
}

int CQVXWizardSelectSystem::OnWizardNext() {
    // Tests the recorded name and not the list's row, so a choice kept from an earlier visit is
    // enough to go on.
    if (m_strSystemName.empty()) {
        Message("MS_HCP_0003");
        return GetTemplateId();
    }
    return 0;
}
