// Creation page: checks of every field, the new system's file made from the
// default system's, the reference to an existing file, and the registry
// entry that becomes the active system.
#include "apps/syspick/CQVXCreatePage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/syspick/CQVSYSPICKApp.h"
#include "apps/syspick/CQVXEnableTopDlg.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "foundation/check/CQVXCreateSystem.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

namespace {

// Letters typed into the id are made upper case as they come.
void MakeUpperCaseEdit(QLineEdit* edit) {
    // textEdited fires for the user's edits but not for setText, so the setText below does not
    // call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        QString upper = text;
        for (QChar& c : upper)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
        if (upper == text) return;
        // setText moves the cursor to the end, so the position is saved and put back. Typing b
        // into "AC" gives "AbC" with the cursor at 2; it becomes "ABC" with the cursor still at 2,
        // as the length never changes.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

// The machine-wide "Linux" value: one byte equal to 1.
bool LinuxOffered() {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, CQVXRegAccess::kProductKey, 0, reg::KEY_READ, &key) !=
        reg::ERROR_SUCCESS)
        return false;
    reg::BYTE data[8] = {};
    // Goes in as the buffer's capacity and comes back as the length of the value. A four-byte
    // number 1 therefore returns 4 and does not count as offered.
    reg::DWORD size = sizeof data;
    reg::DWORD type = 0;
    const reg::LONG rc = reg::RegQueryValueEx(key, "Linux", nullptr, &type, data, &size);
    reg::RegCloseKey(key);
    return rc == reg::ERROR_SUCCESS && size == 1 && data[0] == 1;
}

}  // namespace

CQVXCreatePage::CQVXCreatePage(CQVXSystemSheet* sheet) : CQVXPickPage(sheet, IDD_CREATE, IDS_TITLE_CREATE) {}

CQVXCreatePage::~CQVXCreatePage() = default;

bool CQVXCreatePage::OnInitDialog() {
    auto* grid = new QGridLayout;
    auto label = [&](int row, const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        // The buddy gives the label's & letter its effect: it moves the focus to the field.
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0);
    };
    auto* id = MakeControl<QLineEdit>(this, IDC_EDIT_SYSTEMID);
    id->setMaxLength(30);
    MakeUpperCaseEdit(id);
    auto* password = MakeControl<QLineEdit>(this, IDC_EDIT_PASSWORD);
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(14);
    auto* password2 = MakeControl<QLineEdit>(this, IDC_EDIT_PASSWORD2);
    password2->setEchoMode(QLineEdit::Password);
    password2->setMaxLength(14);
    auto* folder = MakeControl<QLineEdit>(this, IDC_EDIT_FOLDER);
    folder->setMaxLength(256);
    auto* browse = MakeControl<QPushButton>(this, IDC_BUTTON_BROWSE, QString::fromUtf8("参照(&R)..."));
    // Without this, Enter in a field of the dialog could press the browse button.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });

    label(0, "システムＩＤ(&S)：", id);
    grid->addWidget(id, 0, 1);
    label(1, "パスワード(&P)：", password);
    grid->addWidget(password, 1, 1);
    label(2, "再入力(&C)：", password2);
    grid->addWidget(password2, 2, 1);
    label(3, "格納フォルダ(&F)：", folder);
    grid->addWidget(folder, 3, 1);
    grid->addWidget(browse, 3, 2);

    auto* platformLabel =
        MakeControl<QLabel>(this, IDC_STATIC_PLATFORM, QString::fromUtf8("プラットフォーム："));
    auto* radios = new QHBoxLayout;
    radios->addWidget(platformLabel);
    for (const auto& [rid, caption] : {std::pair<int, const char*>{IDC_RADIO_WINDOWS, "Windows(&W)"},
                                       {IDC_RADIO_SOLARIS, "Solaris(&U)"},
                                       {IDC_RADIO_LINUX, "Linux(&L)"}})
        radios->addWidget(MakeControl<QRadioButton>(this, rid, QString::fromUtf8(caption)));
    radios->addStretch(1);
    // Stays hidden until OnSetActive finds the registry value.
    ShowItem(IDC_RADIO_LINUX, false);

    auto* note1 = new QLabel(QString::fromUtf8("システムＩＤとパスワードは英数字で指定してください。"), this);
    auto* note2 = new QLabel(
        QString::fromUtf8("参照作成では、システム管理ファイルのある格納フォルダを指定してください。"), this);
    note1->setWordWrap(true);
    note2->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note1);
    layout->addLayout(grid);
    layout->addLayout(radios);
    layout->addWidget(note2);
    layout->addStretch(1);

    // Key events go to the focused child widget, so the filter sits on the application and
    // eventFilter narrows them down to this page.
    qApp->installEventFilter(this);
    return true;
}

bool CQVXCreatePage::IsNew() const {
    // Read afresh from the previous page at each use; a choice other than 1 means a reference to
    // an existing file.
    return m_pSystemSheet->m_DivergePage.m_byChoice == 1;
}

bool CQVXCreatePage::OnSetActive() {
    m_pSystemSheet->SetWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH);
    const bool isNew = IsNew();
    // Set at every activation, because the user may go back and choose differently. FinalMessage
    // maps 2 to MS_PIK_0004 and 3 to MS_PIK_0005.
    m_pSystemSheet->m_byOperation = isNew ? 2 : 3;

    // Going back and returning starts with empty fields, so no password typed for one choice is
    // carried into the other.
    for (int id : {IDC_EDIT_SYSTEMID, IDC_EDIT_PASSWORD, IDC_EDIT_PASSWORD2, IDC_EDIT_FOLDER})
        SetItemText(id, {});
    m_nPlatForm = 0;
    CheckItem(IDC_RADIO_WINDOWS, true);

    // Once shown, the button stays for the life of the page and the registry is not asked again.
    if (!m_bLinuxShown && LinuxOffered()) {
        m_bLinuxShown = true;
        ShowItem(IDC_RADIO_LINUX, true);
    }

    // A reference takes its platform from the file in FinishReference, so the radio buttons are
    // enabled only for a new system, and not for product type 4. If the settings cannot be read,
    // they stay enabled.
    bool platformChoice = isNew;
    if (isNew) {
        CQVXRegAccess access;
        CQVXLocalMachine* machine = access.ReadLocalMachine();
        if (machine && machine->GetProductType() == 4) platformChoice = false;
    }
    for (int id : {IDC_STATIC_PLATFORM, IDC_RADIO_WINDOWS, IDC_RADIO_SOLARIS, IDC_RADIO_LINUX})
        EnableItem(id, platformChoice);
    return true;
}

int CQVXCreatePage::OnWizardBack() {
    return IDD_DIVERGE;
}

bool CQVXCreatePage::PreTranslateMessage(QKeyEvent* event) const {
    // Alt+L is the Linux button's mnemonic; it is swallowed while that button is hidden.
    return !m_bLinuxShown && event->key() == Qt::Key_L && (event->modifiers() & Qt::AltModifier);
}

bool CQVXCreatePage::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride before the key press itself, so both have to be caught. Events for
    // widgets outside this page pass through unchanged.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    if (!PreTranslateMessage(static_cast<QKeyEvent*>(event))) return false;
    // An accepted override keeps the key from every shortcut.
    event->accept();
    return true;
}

void CQVXCreatePage::OnBrowseFolder() {
    std::string start;
    if (!App() || !App()->GetSpecialFolderPath(start)) start = platform::fs::CurrentFolder();
    CQVXSelFolder browser(this, start);
    if (!browser.Browse()) return;
    // Accepts up to 256 bytes, the limit UpdateData applies to the folder. A longer choice leaves
    // the field as it was.
    if (browser.m_strFolder.size() < 257)
        SetItemText(IDC_EDIT_FOLDER, browser.m_strFolder);
    else
        Message("MS_COM_0104");
}

bool CQVXCreatePage::UpdateData() {
    const std::pair<int, size_t> limits[] = {
        {IDC_EDIT_SYSTEMID, 30}, {IDC_EDIT_PASSWORD, 14}, {IDC_EDIT_PASSWORD2, 14}, {IDC_EDIT_FOLDER, 256}};
    for (const auto& [id, limit] : limits) {
        // size() counts bytes while setMaxLength counts characters, so text outside ASCII may fit
        // the field and still be refused here.
        if (GetItemText(id).size() <= limit) continue;
        platform::ui::MessageBox(
            this,
            platform::text::Format(platform::text::sjis("%d 文字以下で入力してください。").c_str(),
                                   static_cast<int>(limit)),
            m_pSystemSheet->GetTitle(), platform::ui::MB_ICONEXCLAMATION);
        FocusItem(id);
        return false;
    }
    // The codes 0, 1 and 2 are what SetPlatForm receives later, for the file as well as for the
    // registry entry.
    if (IsChecked(IDC_RADIO_SOLARIS))
        m_nPlatForm = 1;
    else if (IsChecked(IDC_RADIO_LINUX))
        m_nPlatForm = 2;
    else
        m_nPlatForm = 0;
    return true;
}

// Callers pass the Refuse call as the argument, so it runs before the file is removed. The file
// has to be closed by then.
bool CQVXCreatePage::DropCopy(const std::string& path, bool result) {
    platform::fs::RemoveFile(path);
    return result;
}

bool CQVXCreatePage::FinishNew(const std::string& path, const std::string& stored) {
    CQVXSmfAccess& smf = m_pSystemSheet->m_SmfAccess;
    // OpenSmf returns 0 on success, and here success is the bad case: a file of this system is
    // already there. Only the "not found" error lets the creation go on; any other error ends it
    // before a copy is made.
    if (smf.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1) == 0) {
        if (smf.CloseSmf()) return Refuse("MS_COM_ERR_0304", IDC_EDIT_SYSTEMID);
        return Refuse("MS_PIK_0104", IDC_EDIT_SYSTEMID);
    }
    if (smf.GetErrorCode() != QVX_SMF_ERR_NOT_FOUND_FILE) return Refuse("MS_COM_ERR_0305", IDC_EDIT_SYSTEMID);

    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    // A missing list gives an empty path, which is refused below together with a failed copy.
    const std::string defaultPath = list ? list->GetDefaultSystemPath() : std::string();
    if (defaultPath.empty() ||
        !platform::fs::CopyFile(platform::fs::ResolveCaseInsensitive(defaultPath), path, true))
        return Refuse("MS_COM_ERR_0303", IDC_EDIT_SYSTEMID);

    // From here on the copy is removed again when anything fails.
    if (smf.OpenSmf(path.c_str(), CQVXSmfAccess::modeReadWrite, 1))
        return DropCopy(path, Refuse("MS_COM_ERR_0305", IDC_EDIT_SYSTEMID));
    CQVXSysManage* sys = smf.ReadSmf(nullptr);
    if (!sys) {
        smf.CloseSmf();
        return DropCopy(path, Refuse("MS_COM_ERR_0306", IDC_EDIT_SYSTEMID));
    }
    sys->SetSmfType(2);
    // The copy still carries the default system's data, so the id, the password and the platform
    // are replaced; the root structure further down gets the same id.
    sys->SetSystemId(m_strSystemId);
    sys->SetPassWord(stored);
    if (m_nPlatForm >= 0 && m_nPlatForm <= 2) sys->SetPlatForm(static_cast<uint8_t>(m_nPlatForm));
    if (CQVXOutputOption* out = sys->GetOutOption())
        if (CQVXOutOpCommon* common = out->GetOutOpCommon())
            if (CQVXOutOpOfficeType* office = common->GetOutOpOfficeType()) office->SetOfficeType(1);
    if (CQVXSysStruct* root = sys->GetSysStruct()) root->SetId(m_strSystemId);
    if (smf.WriteSmf(sys)) {
        smf.CloseSmf();
        return DropCopy(path, Refuse("MS_COM_ERR_0303", IDC_EDIT_SYSTEMID));
    }
    // A failing close counts as a failed creation too, and the copy is removed.
    if (smf.CloseSmf()) return DropCopy(path, Refuse("MS_COM_ERR_0304", IDC_EDIT_SYSTEMID));
    return true;
}

// Opens the file for reading only and hands its password back in stored. Each exit after a
// successful open closes the file first, because m_SmfAccess is shared through the sheet.
bool CQVXCreatePage::FinishReference(const std::string& path, std::string& stored) {
    CQVXSmfAccess& smf = m_pSystemSheet->m_SmfAccess;
    if (smf.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1)) {
        switch (smf.GetErrorCode()) {
            case QVX_SMF_ERR_NOT_FOUND_FILE: return Refuse("MS_PIK_ERR_0206", IDC_EDIT_SYSTEMID);
            case QVX_SMF_ERR_SHARING: return Refuse("MS_COM_0109", IDC_EDIT_SYSTEMID);
            default: return Refuse("MS_COM_ERR_0305", IDC_EDIT_SYSTEMID);
        }
    }
    CQVXSysManage* sys = smf.ReadSmf(nullptr);
    if (!sys) {
        smf.CloseSmf();
        return Refuse("MS_COM_ERR_0306", IDC_EDIT_SYSTEMID);
    }
    const std::string filePassword = sys->GetPassWord();
    if (!m_strPassWord.empty()) {
        // The typed password is checked against the file's stored form. A mismatch clears both
        // fields, so the user types the pair again.
        if (!CQVXOperateString().VerifyPassword(m_strPassWord, filePassword)) {
            smf.CloseSmf();
            Message("MS_PIK_ERR_0213");
            SetItemText(IDC_EDIT_PASSWORD, {});
            SetItemText(IDC_EDIT_PASSWORD2, {});
            FocusItem(IDC_EDIT_PASSWORD);
            return false;
        }
    } else if (!filePassword.empty()) {
        // Only a file without a password is registered without one.
        smf.CloseSmf();
        return Refuse("MS_PIK_0111", IDC_EDIT_PASSWORD);
    }
    // The file's platform replaces the one UpdateData took from the radio buttons; a value above 2
    // leaves that one in place.
    if (sys->GetPlatForm() <= 2) m_nPlatForm = sys->GetPlatForm();
    // The entry keeps the file's own stored form, so the two compare equal.
    stored = filePassword;
    smf.CloseSmf();
    return true;
}

// Runs the checks that touch nothing first, then creates a missing folder if the user agrees, and
// leaves the file and the registry to FinishEntry. Returning false keeps the wizard open with the
// focus on the field at fault.
bool CQVXCreatePage::OnWizardFinish() {
    m_strSystemId = GetItemText(IDC_EDIT_SYSTEMID);
    m_strPassWord = GetItemText(IDC_EDIT_PASSWORD);
    m_strPassWord2 = GetItemText(IDC_EDIT_PASSWORD2);
    m_strFolder = GetItemText(IDC_EDIT_FOLDER);
    const bool isNew = IsNew();

    if (m_strSystemId.empty()) return Refuse("MS_PIK_ERR_0214", IDC_EDIT_SYSTEMID);
    // A reference may leave the password empty; FinishReference then accepts only a file that has
    // none.
    if (isNew && m_strPassWord.empty()) return Refuse("MS_PIK_ERR_0210", IDC_EDIT_PASSWORD);
    if (isNew && m_strPassWord2.empty()) return Refuse("MS_PIK_ERR_0211", IDC_EDIT_PASSWORD2);
    if (m_strFolder.empty()) return Refuse("MS_COM_0101", IDC_EDIT_FOLDER);
    CQVXNameCheck check;
    if (!check.CheckStrSysID(m_strSystemId)) return Refuse("MS_PIK_ERR_0209", IDC_EDIT_SYSTEMID);
    // The upper-case form is used from here on for the duplicate test, the file path and the
    // entry.
    m_strSystemId = platform::text::ToUpperAscii(m_strSystemId);
    if (isNew && !check.CheckStrAlnum(m_strPassWord)) return Refuse("MS_COM_ERR_0501", IDC_EDIT_PASSWORD);

    std::string folder;
    TrimLastSeparator(m_strFolder, folder);
    CQVXDataInput().DeleteFrontRearSpace(folder);
    // The trimmed folder replaces the typed one, so the length test, the path and the entry all
    // use the same text.
    m_strFolder = folder;
    std::string createdTop;
    if (!IsFolderExist(m_strFolder)) {
        if (!isNew) return Refuse("MS_COM_0102", IDC_EDIT_FOLDER);
        if (Message("MS_COM_0003") != platform::ui::IDYES) {
            FocusItem(IDC_EDIT_FOLDER);
            return false;
        }
        createdTop = m_strFolder;
        // Finds the highest missing level, so that a later refusal can take back just what was
        // created. For /a/b/c with only /a present, createdTop goes from /a/b/c to /a/b and stops
        // there, since /a exists. The comparison with createdTop ends the loop where DirName no
        // longer gets shorter.
        for (std::string up = platform::fs::DirName(createdTop);
             !up.empty() && up != createdTop && !IsFolderExist(up); up = platform::fs::DirName(up))
            createdTop = up;
        if (!CreateFolder(m_strFolder)) {
            RemoveCreatedFolders(createdTop);
            return Refuse("MS_COM_ERR_0309", IDC_EDIT_FOLDER);
        }
    }
    // A creation that is refused from here on leaves no folder of its own.
    if (FinishEntry(isNew)) return true;
    if (!createdTop.empty()) RemoveCreatedFolders(createdTop);
    return false;
}

void CQVXCreatePage::RemoveCreatedFolders(const std::string& top) const {
    // Only empty levels go: a folder something else wrote into stays.
    for (std::string level = m_strFolder;; level = platform::fs::DirName(level)) {
        if (!IsFolderExist(level) || !platform::fs::RemoveFolder(level)) return;
        if (level == top || level.size() <= top.size()) return;
    }
}

// Does the part that writes: the file first, then the registry list, so that no entry is added for
// a file that could not be made or read. The duplicate and length tests come before both.
bool CQVXCreatePage::FinishEntry(bool isNew) {
    // Applies to references as well, where two empty passwords count as equal.
    if (m_strPassWord != m_strPassWord2) {
        Message("MS_PIK_ERR_0211");
        SetItemText(IDC_EDIT_PASSWORD, {});
        SetItemText(IDC_EDIT_PASSWORD2, {});
        FocusItem(IDC_EDIT_PASSWORD);
        return false;
    }

    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) return Refuse("MS_COM_ERR_0301", IDC_EDIT_SYSTEMID);
    if (list->GetEntrySystem(m_strSystemId)) return Refuse("MS_PIK_0104", IDC_EDIT_SYSTEMID);
    // The full path may have 256 bytes at most: a folder of 240 and an id of 11 give 256 and pass,
    // an id of 12 gives 257 and is refused.
    if (m_strFolder.size() + m_strSystemId.size() + 5 > 256) return Refuse("MS_COM_0105", IDC_EDIT_FOLDER);
    // Needed before the file steps, since it sets m_nPlatForm, which FinishNew writes and
    // FinishReference may replace.
    if (!UpdateData()) return false;

    const std::unique_ptr<char[]> buffer = CQVXCreateSystem().CreateFilePath(m_strFolder, m_strSystemId);
    const std::string path = buffer.get();
    std::string stored;
    if (isNew) {
        stored = m_strPassWord;
        // Converts the password in place, and the file and the entry then receive the same stored
        // form.
        CQVXOperateString().StringToPassword(stored);
        if (!FinishNew(path, stored)) return false;
    } else if (!FinishReference(path, stored)) {
        return false;
    }

    CQVXEntrySystem entry;
    entry.SetEntryType(isNew ? 1 : 2);
    if (m_nPlatForm >= 0 && m_nPlatForm <= 2) entry.SetPlatForm(static_cast<uint8_t>(m_nPlatForm));
    entry.SetFolder(m_strFolder);
    entry.SetPassWord(stored);
    entry.SetSystemId(m_strSystemId);
    // Undoes a new system's file when the list cannot be updated. A reference's file existed
    // before and is left alone.
    auto failed = [&] {
        Refuse("MS_PIK_ERR_0215", IDC_EDIT_SYSTEMID);
        return isNew ? DropCopy(path, false) : false;
    };
    // Both list calls report failure with a nonzero result.
    if (list->AddEntrySystem(&entry)) return failed();
    // Set before the write, so one WriteSystemList call covers both the new entry and the active
    // system.
    list->SetActiveSystem(m_strSystemId);
    if (access.WriteSystemList(list)) return failed();

    // Counterpart of the EnableTopWindow(0) call in InitInstance, reached only once the list has
    // been written.
    CQVXEnableTopDlg().EnableTopWindow(1);
    return true;
}
