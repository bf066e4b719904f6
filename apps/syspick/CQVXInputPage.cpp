// Change page: password change in the system file and the registry, a
// folder change of the registry entry, and the move of the system's files.
#include "apps/syspick/CQVXInputPage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/syspick/CQVXEnableTopDlg.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "apps/syspick/QVXSystemFiles.h"
#include "foundation/check/CQVXCreateSystem.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/move_file.h"
#include "platform/fs/path.h"

using platform::ui::MakeControl;

// The mask has eight characters whatever the password, so not even the length of the real one
// shows.
const char* const CQVXInputPage::kPasswordMask = "********";

CQVXInputPage::CQVXInputPage(CQVXSystemSheet* sheet) : CQVXPickPage(sheet, IDD_INPUT, IDS_TITLE_CHANGE) {}

CQVXInputPage::~CQVXInputPage() = default;

// Builds the controls only. The values and the enabled states depend on the system chosen on the
// select page, so OnSetActive fills them in each time the page is entered.
bool CQVXInputPage::OnInitDialog() {
    auto* info = new QGridLayout;
    int row = 0;
    // Adds one read-only row. The label uses the current row and the edit then advances it, so the
    // label has to be added first.
    auto shown = [&](int id, const char* caption, bool password) {
        auto* edit = MakeControl<QLineEdit>(this, id);
        edit->setEnabled(false);
        if (password) edit->setEchoMode(QLineEdit::Password);
        info->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        info->addWidget(edit, row++, 1);
    };
    shown(IDC_EDIT_CHANGE_ID, "システムＩＤ：", false);
    shown(IDC_EDIT_CHANGE_PASSWORD, "パスワード：", true);
    shown(IDC_EDIT_CHANGE_FOLDER, "格納フォルダ：", false);

    auto* kind = MakeControl<QGroupBox>(this, IDC_GROUP_CHANGE, QString::fromUtf8("変更情報"));
    auto* kindLayout = new QHBoxLayout(kind);
    auto* password =
        MakeControl<QRadioButton>(kind, IDC_RADIO_PASSWORD, QString::fromUtf8("パスワード変更(&P)"));
    auto* folder = MakeControl<QRadioButton>(kind, IDC_RADIO_FOLDER, QString::fromUtf8("フォルダ変更(&C)"));
    auto* move = MakeControl<QRadioButton>(kind, IDC_RADIO_MOVE, QString::fromUtf8("ファイル移動(&M)"));
    for (QRadioButton* r : {password, folder, move}) kindLayout->addWidget(r);
    connect(password, &QRadioButton::clicked, this, [this] { OnPasswordChange(); });
    connect(folder, &QRadioButton::clicked, this, [this] { OnFolderChange(); });
    // Folder change and file move take the same input and share one handler; OnWizardFinish tells
    // them apart by asking whether the move button is checked.
    connect(move, &QRadioButton::clicked, this, [this] { OnFolderChange(); });

    auto* passwords = MakeControl<QGroupBox>(this, IDC_GROUP_PASSWORD, QString::fromUtf8("パスワード変更"));
    auto* passwordLayout = new QGridLayout(passwords);
    auto* newPassword = MakeControl<QLineEdit>(passwords, IDC_EDIT_NEWPASSWORD);
    auto* newPassword2 = MakeControl<QLineEdit>(passwords, IDC_EDIT_NEWPASSWORD2);
    for (QLineEdit* e : {newPassword, newPassword2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(14);
    }
    auto* newLabel = new QLabel(QString::fromUtf8("新パスワード(&N)："), passwords);
    newLabel->setBuddy(newPassword);
    passwordLayout->addWidget(newLabel, 0, 0);
    passwordLayout->addWidget(newPassword, 0, 1);
    passwordLayout->addWidget(new QLabel(QString::fromUtf8("再入力："), passwords), 1, 0);
    passwordLayout->addWidget(newPassword2, 1, 1);

    auto* folders =
        MakeControl<QGroupBox>(this, IDC_GROUP_FOLDER, QString::fromUtf8("フォルダ変更／ファイル移動"));
    auto* folderLayout = new QHBoxLayout(folders);
    auto* newFolder = MakeControl<QLineEdit>(folders, IDC_EDIT_NEWFOLDER);
    // This limit counts characters while the paths are handled as bytes, and Japanese characters
    // take two bytes in CP932, so FinishFolder checks the length again.
    newFolder->setMaxLength(256);
    auto* folderLabel = new QLabel(QString::fromUtf8("フォルダ名(&F)："), folders);
    folderLabel->setBuddy(newFolder);
    auto* browse =
        MakeControl<QPushButton>(folders, IDC_BUTTON_CHANGE_BROWSE, QString::fromUtf8("参照(&R)..."));
    // Without this, Enter in the dialog could press the browse button instead of the wizard's
    // default button.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
    folderLayout->addWidget(folderLabel);
    folderLayout->addWidget(newFolder, 1);
    folderLayout->addWidget(browse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addWidget(kind);
    layout->addWidget(passwords);
    layout->addWidget(folders);
    layout->addStretch(1);
    return true;
}

// Relies on the select page having gone through OnWizardNext: the system's id, the password from
// its file and the open file all come from there. The folder and the registered password are read
// from the registry here, and the two passwords decide which changes are offered.
bool CQVXInputPage::OnSetActive() {
    m_pSystemSheet->SetWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH);
    m_strSystemId = m_pSystemSheet->m_SelectPage.m_strSystemId;
    const std::string filePassword = m_pSystemSheet->m_SelectPage.m_strFilePassWord;

    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) {
        Message("MS_COM_ERR_0201");
        return false;
    }
    CQVXEntrySystem* entry = list->GetEntrySystem(m_strSystemId);
    if (!entry) {
        Message("MS_COM_ERR_0301");
        return false;
    }
    m_strSmfPath = entry->GetFolderPath();
    m_strFolder = entry->GetFolder();
    SetItemText(IDC_EDIT_CHANGE_ID, m_strSystemId);
    // The mask follows the password in the system file, not the one in the registry entry; a
    // system without a password shows an empty edit.
    SetItemText(IDC_EDIT_CHANGE_PASSWORD, filePassword.empty() ? std::string() : std::string(kPasswordMask));
    SetItemText(IDC_EDIT_CHANGE_FOLDER, m_strFolder);

    // Compares the registered password with the one in the file. When they agree the page starts
    // on password change with the move available too; when they differ only the folder change is
    // left, and the folder edit is enabled from the start.
    const bool passwordsAgree = entry->GetPassWord() == filePassword;
    for (int id : {IDC_RADIO_PASSWORD, IDC_RADIO_FOLDER, IDC_RADIO_MOVE}) CheckItem(id, false);
    CheckItem(passwordsAgree ? IDC_RADIO_PASSWORD : IDC_RADIO_FOLDER, true);
    EnableItem(IDC_RADIO_PASSWORD, passwordsAgree);
    EnableItem(IDC_RADIO_FOLDER, true);
    EnableItem(IDC_RADIO_MOVE, passwordsAgree);
    EnableItem(IDC_EDIT_NEWPASSWORD, passwordsAgree);
    EnableItem(IDC_EDIT_NEWPASSWORD2, passwordsAgree);
    EnableItem(IDC_EDIT_NEWFOLDER, !passwordsAgree);
    EnableItem(IDC_BUTTON_CHANGE_BROWSE, !passwordsAgree);

    for (int id : {IDC_EDIT_NEWPASSWORD, IDC_EDIT_NEWPASSWORD2, IDC_EDIT_NEWFOLDER}) SetItemText(id, {});
    // The default system keeps its place, so its move button is disabled. This has to follow the
    // general enabling above, which would otherwise switch the button on again.
    if (m_strSystemId == list->GetDefaultSystem()) EnableItem(IDC_RADIO_MOVE, false);
    m_pSystemSheet->m_byOperation = 7;
    return true;
}

// Empties the folder edit before disabling it, so that text from the choice just left does not
// stay visible. The browse button goes with it, since it writes into that edit.
void CQVXInputPage::OnPasswordChange() {
    SetItemText(IDC_EDIT_NEWFOLDER, {});
    EnableItem(IDC_EDIT_NEWPASSWORD, true);
    EnableItem(IDC_EDIT_NEWPASSWORD2, true);
    EnableItem(IDC_EDIT_NEWFOLDER, false);
    EnableItem(IDC_BUTTON_CHANGE_BROWSE, false);
}

// Counterpart of OnPasswordChange: both new passwords are dropped and only the folder input stays
// open.
void CQVXInputPage::OnFolderChange() {
    SetItemText(IDC_EDIT_NEWPASSWORD, {});
    SetItemText(IDC_EDIT_NEWPASSWORD2, {});
    EnableItem(IDC_EDIT_NEWPASSWORD, false);
    EnableItem(IDC_EDIT_NEWPASSWORD2, false);
    EnableItem(IDC_EDIT_NEWFOLDER, true);
    EnableItem(IDC_BUTTON_CHANGE_BROWSE, true);
}

void CQVXInputPage::OnBrowseFolder() {
    // Browsing starts in the current folder from the open system's options. If a link in that
    // chain is null or the folder is empty, it starts in the folder of the registry entry.
    std::string start;
    if (CQVXSysManage* sys = m_pSystemSheet->m_pSysManage)
        if (CQVXSysOption* option = sys->GetSysOption())
            if (CQVXSysOpEnvironment* env = option->GetSysOpEnvironment()) start = env->GetCurrentFolder();
    if (start.empty()) start = m_strFolder;
    CQVXSelFolder browser(this, start);
    if (!browser.Browse()) return;
    // Up to 256 bytes are accepted; a longer path brings a message and leaves the edit as it was.
    if (browser.m_strFolder.size() < 257)
        SetItemText(IDC_EDIT_NEWFOLDER, browser.m_strFolder);
    else
        Message("MS_COM_0104");
}

// Going back gives up the file that the select page opened and locked. The pointer to its contents
// is cleared together with the close, so that nothing goes on using it.
int CQVXInputPage::OnWizardBack() {
    m_pSystemSheet->m_SmfAccess.CloseSmf();
    m_pSystemSheet->m_pSysManage = nullptr;
    return IDD_SELECT;
}

// Checks the two entries, then writes the password into the system file that is still open. The
// stored form is handed back so that OnWizardFinish can put the identical string into the registry
// entry; OnSetActive compares these two values on the next visit.
bool CQVXInputPage::FinishPassword(std::string& stored) {
    m_strNewPassWord = GetItemText(IDC_EDIT_NEWPASSWORD);
    m_strNewPassWord2 = GetItemText(IDC_EDIT_NEWPASSWORD2);
    if (m_strNewPassWord.empty()) return Refuse("MS_PIK_ERR_0210", IDC_EDIT_NEWPASSWORD);
    if (m_strNewPassWord2.empty()) return Refuse("MS_PIK_ERR_0211", IDC_EDIT_NEWPASSWORD2);
    if (!CQVXNameCheck().CheckStrAlnum(m_strNewPassWord))
        return Refuse("MS_COM_ERR_0501", IDC_EDIT_NEWPASSWORD);
    // The edits hide what was typed, so the user cannot see which one is wrong; both are emptied
    // and entry starts again at the first.
    if (m_strNewPassWord != m_strNewPassWord2) {
        Message("MS_PIK_ERR_0211");
        SetItemText(IDC_EDIT_NEWPASSWORD, {});
        SetItemText(IDC_EDIT_NEWPASSWORD2, {});
        FocusItem(IDC_EDIT_NEWPASSWORD);
        return false;
    }
    stored = m_strNewPassWord;
    // Converts the string in place. The checks above need the plain text, so they have to come
    // before this.
    CQVXOperateString().StringToPassword(stored);
    CQVXSmfAccess& smf = m_pSystemSheet->m_SmfAccess;
    CQVXSysManage* sys = m_pSystemSheet->m_pSysManage;
    if (!sys) return Refuse("MS_COM_ERR_0303", IDC_EDIT_NEWPASSWORD);
    sys->SetPassWord(stored);
    // A nonzero result means the write failed. The file is then left open, so the user can press
    // Finish again or go back.
    if (smf.WriteSmf(sys)) return Refuse("MS_COM_ERR_0303", IDC_EDIT_NEWPASSWORD);
    smf.CloseSmf();
    m_pSystemSheet->m_pSysManage = nullptr;
    return true;
}

// Works in an order that can be undone: copy the system file, move the companion files, and remove
// the old system file last. Each step leaves a record in the members, from which UndoMove restores
// the old folder. The registry entry is not touched here.
bool CQVXInputPage::MoveSystem() {
    m_moved.clear();
    const std::unique_ptr<char[]> buffer = CQVXCreateSystem().CreateFilePath(m_strNewFolder, m_strSystemId);
    m_strMovedSmf = buffer.get();
    m_strOldSmf = platform::fs::ResolveCaseInsensitive(m_strSmfPath);
    m_bOldSmfRemoved = false;
    if (!platform::fs::CopyFile(m_strOldSmf, m_strMovedSmf, true)) {
        // An empty name tells UndoMove that there is no copy of ours, so it will not remove a file
        // in the new folder that this move did not make.
        m_strMovedSmf.clear();
        return Refuse("MS_COM_ERR_0303", IDC_EDIT_NEWFOLDER);
    }
    // The main program's companion files belong beside the system file.
    for (const std::string& file : FindSystemFiles(m_strSmfPath)) {
        const std::string to = platform::fs::Join(m_strNewFolder, platform::fs::FileName(file));
        if (!platform::fs::MoveFileTo(file, to)) {
            UndoMove();
            return Refuse("MS_COM_ERR_0302", IDC_EDIT_NEWFOLDER);
        }
        // Recorded only after the file has really moved, so UndoMove brings back exactly those
        // files and no others.
        m_moved.emplace_back(file, to);
    }
    // Until this succeeds the original still exists, and undoing the system file's part only means
    // deleting the copy.
    if (!platform::fs::RemoveFile(m_strOldSmf)) {
        UndoMove();
        return Refuse("MS_COM_ERR_0302", IDC_EDIT_NEWFOLDER);
    }
    m_bOldSmfRemoved = true;
    return true;
}

// Restores the old folder from the record, whether MoveSystem stopped halfway or the registry
// write failed after it. The record is emptied at the end, so a second call does nothing.
void CQVXInputPage::UndoMove() {
    if (!m_strMovedSmf.empty()) {
        // Once the original is gone the copy is the only system file left and must be moved back;
        // deleting it would lose the system.
        if (m_bOldSmfRemoved)
            platform::fs::MoveFileTo(m_strMovedSmf, m_strOldSmf);
        else
            platform::fs::RemoveFile(m_strMovedSmf);
    }
    // Companion files return in the reverse of the order in which they were moved.
    for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it)
        platform::fs::MoveFileTo(it->second, it->first);
    m_moved.clear();
    m_strMovedSmf.clear();
    m_bOldSmfRemoved = false;
}

// The two uses need opposite things from the folder. A folder change needs an existing folder with
// a readable system file in it; a move needs a folder without one, and may create the folder.
bool CQVXInputPage::FinishFolder(bool move) {
    m_strNewFolder = GetItemText(IDC_EDIT_NEWFOLDER);
    if (m_strNewFolder.empty()) return Refuse("MS_COM_0101", IDC_EDIT_NEWFOLDER);
    // Example: with an id of 8 bytes a folder of 243 bytes just passes, as 8 + 243 + 5 = 256, and
    // one of 244 is refused. The text is measured as entered, before the trimming below.
    if (m_strSystemId.size() + m_strNewFolder.size() + 5 > 256)
        return Refuse("MS_COM_0105", IDC_EDIT_NEWFOLDER);
    std::string folder;
    TrimLastSeparator(m_strNewFolder, folder);
    CQVXDataInput().DeleteFrontRearSpace(folder);
    m_strNewFolder = folder;
    if (!IsFolderExist(m_strNewFolder)) {
        if (!move) return Refuse("MS_COM_0102", IDC_EDIT_NEWFOLDER);
        // Only a move may create the folder, and only after a clear yes; with any other answer
        // nothing has been changed and the page stays.
        if (Message("MS_COM_0003") != platform::ui::IDYES) {
            FocusItem(IDC_EDIT_NEWFOLDER);
            return false;
        }
        if (!CreateFolder(m_strNewFolder)) return Refuse("MS_COM_ERR_0309", IDC_EDIT_NEWFOLDER);
    }
    const std::unique_ptr<char[]> buffer = CQVXCreateSystem().CreateFilePath(m_strNewFolder, m_strSystemId);
    const std::string path = buffer.get();
    // A separate access object is used for the test, so the system file held open by the sheet
    // stays as it is if the folder is refused.
    CQVXSmfAccess probe;
    const bool opened = probe.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1) == 0;
    if (!move) {
        if (!opened) {
            switch (probe.GetErrorCode()) {
                case QVX_SMF_ERR_NOT_FOUND_FILE: return Refuse("MS_PIK_ERR_0208", IDC_EDIT_NEWFOLDER);
                case QVX_SMF_ERR_SHARING: return Refuse("MS_COM_0109", IDC_EDIT_NEWFOLDER);
                default: return Refuse("MS_COM_ERR_0305", IDC_EDIT_NEWFOLDER);
            }
        }
        // The contents are not used; reading them shows that the file really is a system file
        // before the registry entry is pointed at it.
        if (!probe.ReadSmf(nullptr)) {
            probe.CloseSmf();
            return Refuse("MS_COM_ERR_0306", IDC_EDIT_NEWFOLDER);
        }
        probe.CloseSmf();
        return true;
    }
    // Only "not found" lets the move go on. A file that opens, is in use or fails in some other
    // way means that the place may be taken.
    if (opened || probe.GetErrorCode() != QVX_SMF_ERR_NOT_FOUND_FILE) {
        probe.CloseSmf();
        return Refuse("MS_PIK_0104", IDC_EDIT_NEWFOLDER);
    }
    // The old file has been held open and locked since the select page and must be released before
    // it is copied and removed. This waits until the last check has passed, so a refusal leaves
    // the file open.
    m_pSystemSheet->m_SmfAccess.CloseSmf();
    m_pSystemSheet->m_pSysManage = nullptr;
    return MoveSystem();
}

// The files are changed first and the registry entry last, so the entry never names a new folder
// before the system file is there. If the entry cannot be written, a move is taken back; the page
// closes only when both parts succeeded.
bool CQVXInputPage::OnWizardFinish() {
    const bool passwordChange = IsChecked(IDC_RADIO_PASSWORD);
    const bool move = IsChecked(IDC_RADIO_MOVE);
    std::string stored;
    if (passwordChange) {
        if (!FinishPassword(stored)) return false;
    } else if (!FinishFolder(move)) {
        return false;
    }

    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    CQVXEntrySystem* entry = list ? list->GetEntrySystem(m_strSystemId) : nullptr;
    bool written = false;
    if (!list) {
        Message("MS_COM_ERR_0201");
    } else if (!entry) {
        Message("MS_COM_ERR_0301");
    } else {
        if (passwordChange)
            entry->SetPassWord(stored);
        else
            entry->SetFolder(m_strNewFolder);
        // Both calls return 0 on success. The list is written to the registry only if it has
        // accepted the changed entry.
        written = list->SetEntrySystem(entry) == 0 && access.WriteSystemList(list) == 0;
        if (!written) Message("MS_PIK_ERR_0215");
    }
    if (!written) {
        // A moved system goes back to the folder its entry still names.
        if (move) UndoMove();
        return false;
    }
    // The entry now names the new folder, so the undo record is dropped; a later UndoMove working
    // from it would pull the files away from their registered place.
    m_moved.clear();
    m_strMovedSmf.clear();
    m_bOldSmfRemoved = false;
    CQVXEnableTopDlg().EnableTopWindow(1);
    return true;
}
