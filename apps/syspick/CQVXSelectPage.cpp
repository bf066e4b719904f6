// List page: the registered systems; selection of the active system, the
// choice of a system to change, and deletion with the system's files.
#include "apps/syspick/CQVXSelectPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "apps/syspick/CQVXEnableTopDlg.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "apps/syspick/QVXSystemFiles.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"

using platform::ui::MakeControl;

namespace {

// A value outside 0 to 2 gives an empty text, so the list shows a blank cell.
const char* PlatformName(uint8_t platform) {
    switch (platform) {
        case 0: return "Windows";
        case 1: return "Solaris";
        case 2: return "Linux";
        default: return "";
    }
}

// The message of a failed open: not found, in use, or any other error.
const char* OpenFailure(const CQVXSmfAccess& smf, const char* notFound, const char* inUse) {
    switch (smf.GetErrorCode()) {
        case QVX_SMF_ERR_NOT_FOUND_FILE: return notFound;
        case QVX_SMF_ERR_SHARING: return inUse;
        default: return "MS_COM_ERR_0305";
    }
}

}  // namespace

CQVXSelectPage::CQVXSelectPage(CQVXSystemSheet* sheet) : CQVXPickPage(sheet, IDD_SELECT, IDS_TITLE_SELECT) {}

CQVXSelectPage::~CQVXSelectPage() = default;

bool CQVXSelectPage::OnInitDialog() {
    auto* guide = MakeControl<QLabel>(this, IDC_STATIC_GUIDE);
    guide->setWordWrap(true);
    auto* selected = MakeControl<QLineEdit>(this, IDC_EDIT_SELECTED);
    selected->setEnabled(false);
    // The list is a member of the page, not a heap object. Giving it a parent is still sound,
    // because members are destroyed before the QWidget base, and the list leaves its parent's
    // children at that point.
    m_SystemList.setParent(this);
    platform::ui::SetControlId(&m_SystemList, IDC_LIST_SYSTEM);
    m_SystemList.ModifyStyle(
        0, CListCtrlEx::LVS_SINGLESEL | CListCtrlEx::LVS_SHOWSELALWAYS | CListCtrlEx::LVS_NOSORTHEADER);
    // The handler is connected for all modes; OnItemChanged itself returns at once unless a system
    // is being selected as the active one.
    connect(&m_SystemList, &QTreeWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });

    auto* selectedLabel = new QLabel(QString::fromUtf8("選択システムＩＤ："), this);
    auto* listLabel = new QLabel(QString::fromUtf8("システムＩＤ一覧(&L)："), this);
    listLabel->setBuddy(&m_SystemList);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(guide);
    layout->addWidget(selectedLabel);
    layout->addWidget(selected);
    layout->addWidget(listLabel);
    layout->addWidget(&m_SystemList, 1);
    return true;
}

bool CQVXSelectPage::FillList() {
    // Both column widths come from the list's width in tenths.
    if (QLayout* sheetLayout = m_pSystemSheet->layout()) sheetLayout->activate();
    // The layouts are activated first, because the viewport has its real width only after that. At
    // 405 pixels a tenth is 40, so the columns get 240 and 160 and 5 pixels stay free.
    if (layout()) layout()->activate();
    const int tenth = m_SystemList.viewport()->width() / 10;
    m_SystemList.InsertColumn(0, platform::text::sjis("システムID"), CListCtrlEx::LVCFMT_LEFT, tenth * 6);
    m_SystemList.InsertColumn(1, platform::text::sjis("プラットフォーム"), CListCtrlEx::LVCFMT_LEFT,
                              tenth * 4);

    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) {
        Message("MS_COM_ERR_0201");
        return false;
    }
    SetItemText(IDC_EDIT_SELECTED, list->GetActiveSystem());
    // Filling the list selects nothing, so no system file is probed.
    const QSignalBlocker quiet(&m_SystemList);
    int row = 0;
    for (const auto& entry : *list->GetAllSystem()) {
        // Empty entries are skipped without advancing the row, so the rows stay consecutive.
        if (!entry) continue;
        const std::string id = entry->GetSystemId();
        m_SystemList.InsertItem(row, id);
        if (!platform::text::EqualsNoCase(id, "Default"))
            m_SystemList.SetItemText(row, 1, PlatformName(entry->GetPlatForm()));
        ++row;
    }
    // Cleared only after a complete fill. If reading the list failed, the flag stays set and the
    // next activation tries again; otherwise the filled list is kept.
    m_pSystemSheet->m_bListNotFilled = 0;
    return true;
}

// One page serves selecting (3), changing (4) and deleting (5). The mode is read from the menu
// page on each activation, since the user can go back and choose differently, and it decides the
// buttons, the guide text and the help number.
bool CQVXSelectPage::OnSetActive() {
    m_byMode = m_pSystemSheet->m_DivergePage.m_byChoice;
    m_pSystemSheet->SetWizardButtons(
        platform::ui::PSWIZB_BACK |
        (m_byMode == 4 ? platform::ui::PSWIZB_NEXT : platform::ui::PSWIZB_FINISH));
    if (m_pSystemSheet->m_bListNotFilled && !FillList()) return false;
    // Brings back the row remembered by OnWizardNext when the user returns from the change page.
    // The range test also covers -1, which stands for no remembered row.
    if (m_nSelectedRow >= 0 && m_nSelectedRow < m_SystemList.GetItemCount())
        m_SystemList.SetItemState(m_nSelectedRow, CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED,
                                  CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED);
    const int guide = m_byMode == 4 ? IDS_GUIDE_CHANGE : m_byMode == 5 ? IDS_GUIDE_DELETE : IDS_GUIDE_SELECT;
    SetItemText(IDC_STATIC_GUIDE, QVSysPickLoadString(guide));
    m_pSystemSheet->m_byOperation = m_byMode == 4 ? 5 : m_byMode == 5 ? 6 : 4;
    return true;
}

std::string CQVXSelectPage::SelectedId() const {
    const int row = m_SystemList.GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
    return row < 0 ? std::string() : m_SystemList.GetItemText(row, 0);
}

// Acts only while the active system is being selected. The id goes into the edit only after its
// system file could be opened, so on a failure the edit keeps the previous id although the row
// stays highlighted.
void CQVXSelectPage::OnItemChanged() {
    if (m_byMode != 3) return;
    const std::string id = SelectedId();
    if (id.empty()) return;
    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) {
        Message("MS_COM_ERR_0201");
        return;
    }
    CQVXEntrySystem* entry = list->GetEntrySystem(id);
    if (!entry) {
        Message("MS_COM_ERR_0301");
        return;
    }
    CQVXSmfAccess probe;
    // OpenSmf returns nonzero on failure. The open is only a test and is closed again at once, so
    // that browsing the list keeps no file in use.
    if (probe.OpenSmf(entry->GetFolderPath().c_str(), CQVXSmfAccess::modeRead, 1)) {
        Message(OpenFailure(probe, "MS_PIK_ERR_0203", "MS_COM_0109"));
        return;
    }
    probe.CloseSmf();
    SetItemText(IDC_EDIT_SELECTED, id);
}

int CQVXSelectPage::OnWizardBack() {
    // Forgets the row, so that a new start from the menu, perhaps in another mode, does not select
    // it again.
    m_nSelectedRow = -1;
    return IDD_DIVERGE;
}

// Used for the change mode. It returns -1 to stay on the page, and goes on to the change page only
// with the system file open for writing and its contents read.
int CQVXSelectPage::OnWizardNext() {
    const int row =
        m_SystemList.GetItemCount() > 0 ? m_SystemList.GetNextItem(-1, CListCtrlEx::LVNI_SELECTED) : -1;
    if (row < 0) {
        Message("MS_PIK_ERR_0202");
        return -1;
    }
    m_nSelectedRow = row;
    const std::string id = m_SystemList.GetItemText(row, 0);
    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) {
        Message("MS_COM_ERR_0201");
        return -1;
    }
    // The active system cannot be changed; another one has to be made active first.
    if (id == list->GetActiveSystem()) {
        Message("MS_PIK_0108");
        return -1;
    }
    CQVXEntrySystem* entry = list->GetEntrySystem(id);
    if (!entry) {
        Message("MS_COM_ERR_0301");
        return -1;
    }
    CQVXSmfAccess& smf = m_pSystemSheet->m_SmfAccess;
    // Opened through the sheet's access object rather than a local one, because the change page
    // goes on working with the same open file.
    if (smf.OpenSmf(entry->GetFolderPath().c_str(), CQVXSmfAccess::modeReadWrite, 1)) {
        Message(OpenFailure(smf, "MS_PIK_ERR_0203", "MS_COM_0109"));
        return -1;
    }
    CQVXSysManage* sys = smf.ReadSmf(nullptr);
    if (!sys) {
        // The open succeeded but the page stays, so the file is closed here; otherwise it would
        // remain in use and hinder the next attempt.
        smf.CloseSmf();
        Message("MS_COM_ERR_0306");
        return -1;
    }
    // The file stays open and locked until the change page is done with it.
    m_pSystemSheet->m_pSysManage = sys;
    // The change page reads this password and the id when it becomes active, so both must be set
    // before the return.
    m_strFilePassWord = sys->GetPassWord();
    m_strSystemId = id;
    return IDD_INPUT;
}

// Removes the registration only and leaves the files alone. The chain stops at the first failure,
// so the registry is written only after the entry has gone from the list; both calls return
// nonzero on failure.
bool CQVXSelectPage::RemoveEntry(const std::string& id) {
    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list || list->DelEntrySystem(id) || access.WriteSystemList(list)) {
        Message("MS_PIK_ERR_0215");
        return false;
    }
    return true;
}

// Refuses the active system and entries of type 0, then settles how much to delete: the
// registration alone, or the files as well. Files go only after the user's yes, with matching
// passwords and no databases left in the system.
bool CQVXSelectPage::FinishDelete(const std::string& id) {
    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) return Refuse("MS_COM_ERR_0201", IDC_LIST_SYSTEM);
    if (id == list->GetActiveSystem()) return Refuse("MS_PIK_0102", IDC_LIST_SYSTEM);
    CQVXEntrySystem* entry = list->GetEntrySystem(id);
    if (!entry) return Refuse("MS_COM_ERR_0301", IDC_LIST_SYSTEM);
    if (entry->GetEntryType() == 0) return Refuse("MS_PIK_0106", IDC_LIST_SYSTEM);

    // A system registered without a password loses only its entry, after a yes; its files stay
    // where they are.
    if (entry->GetPassWord().empty()) {
        if (Message("MS_PIK_0002") != platform::ui::IDYES) return false;
        return RemoveEntry(id);
    }
    const int answer = Message("MS_PIK_0003");
    // Three outcomes: no removes just the entry, yes goes on to the files, and any other answer
    // leaves everything unchanged.
    if (answer == platform::ui::IDNO) return RemoveEntry(id);
    if (answer != platform::ui::IDYES) return false;

    const std::string path = entry->GetFolderPath();
    CQVXSmfAccess smf;
    if (smf.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1))
        return Refuse(OpenFailure(smf, "MS_COM_ERR_0202", "MS_COM_0109"), IDC_LIST_SYSTEM);
    CQVXSysManage* sys = smf.ReadSmf(nullptr);
    // A file that opens but cannot be read gives neither password nor databases to check, so it is
    // left in place and only the entry is removed.
    if (!sys) {
        smf.CloseSmf();
        Message("MS_PIK_0110");
        return RemoveEntry(id);
    }
    // Password and database count are taken out before the close, so nothing below needs the
    // file's contents any more; the file must be closed before it is deleted.
    const std::string filePassword = sys->GetPassWord();
    const size_t databases = sys->GetAllDb()->size();
    smf.CloseSmf();
    if (entry->GetPassWord() != filePassword) return Refuse("MS_COM_0108", IDC_LIST_SYSTEM);
    if (databases > 0) return Refuse("MS_PIK_0109", IDC_LIST_SYSTEM);

    // The companion files are deleted only once the system file is gone. The entry is removed
    // after both, so if a deletion fails the system is still listed.
    if (!platform::fs::RemoveFile(platform::fs::ResolveCaseInsensitive(path)) || !DeleteSystemFiles(path))
        return Refuse("MS_COM_0108", IDC_LIST_SYSTEM);
    return RemoveEntry(id);
}

// Makes the system active after two tests: the present active system must not be in use, and the
// new one must have a file that opens. If the active id has no entry, the first test is skipped.
bool CQVXSelectPage::FinishSelect(const std::string& id) {
    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) return Refuse("MS_COM_ERR_0201", IDC_LIST_SYSTEM);
    // The current system must not be in use elsewhere.
    if (CQVXEntrySystem* active = list->GetEntrySystem(list->GetActiveSystem())) {
        CQVXSmfAccess smf;
        // Opening for writing serves as the test for use by others; nothing is written, and the
        // file is closed again at once.
        if (smf.OpenSmf(active->GetFolderPath().c_str(), CQVXSmfAccess::modeReadWrite, 1))
            return Refuse(OpenFailure(smf, "MS_PIK_ERR_0203", "MS_COM_0120"), IDC_LIST_SYSTEM);
        smf.CloseSmf();
    }
    CQVXEntrySystem* entry = list->GetEntrySystem(id);
    if (!entry) return Refuse("MS_COM_ERR_0301", IDC_LIST_SYSTEM);
    CQVXSmfAccess smf;
    if (smf.OpenSmf(entry->GetFolderPath().c_str(), CQVXSmfAccess::modeRead, 1))
        return Refuse(OpenFailure(smf, "MS_PIK_ERR_0203", "MS_COM_0109"), IDC_LIST_SYSTEM);
    smf.CloseSmf();
    // This changes only the list in memory. The new active system counts for others once the list
    // is written to the registry below.
    list->SetActiveSystem(entry->GetSystemId());
    if (access.WriteSystemList(list)) return Refuse("MS_PIK_ERR_0215", IDC_LIST_SYSTEM);
    return true;
}

// Mode 5 deletes and any other mode selects. After a refusal the wizard stays open and the main
// window is left as it is; it is enabled again only when the work is done.
bool CQVXSelectPage::OnWizardFinish() {
    const std::string id = SelectedId();
    if (id.empty()) return Refuse("MS_PIK_ERR_0202", IDC_LIST_SYSTEM);
    if (!(m_byMode == 5 ? FinishDelete(id) : FinishSelect(id))) return false;
    CQVXEnableTopDlg().EnableTopWindow(1);
    return true;
}
