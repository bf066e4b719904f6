// Output destination page.
#include "apps/filelink/wizards/CQVXDocumentOutputPage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXExacsvDlg.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/message/CQVXFileDialog.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

namespace {

// Asks where the documents go and in which format, and lets the wizard move on only when the
// destination has been tested. Family 1 writes to a folder; the other families write to one file.
// OnSetActive fills the format list and proposes a path from Info(), and the browse and format
// handlers change that path. OnWizardNext takes the text of the edit, tidies it, has CheckFolder
// test the folder and, for a file, has TrialCreate try the name. Errors pass through Fail, which
// shows the message, returns the focus to the path and gives -1 to stay on the page.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Compares bytes exactly, so callers pass text that has been through Lower and a part in small
// letters.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

CQVXDocumentOutputPage::CQVXDocumentOutputPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

int CQVXDocumentOutputPage::Family() const {
    return Info().m_nDocFamily;
}

// Combines family, list position and office type into one code. Family 1 at position 0 gives 6
// with an office type and 2 without; family 2 gives 5 and 1. Any other position gives 4 for both,
// and the remaining family gives 3. OnSetActive turns the code back into a position, so the two
// must be changed together.
uint8_t CQVXDocumentOutputPage::OutputTypeOf(int family, int item, int officeType) {
    switch (family) {
        case 1: return item == 0 ? (officeType ? 6 : 2) : 4;
        case 2: return item == 0 ? (officeType ? 5 : 1) : 4;
        default: return 3;
    }
}

const char* CQVXDocumentOutputPage::TrialMessage(int cause) {
    static const char* const ids[] = {"MS_DBM_ERR_0403", "MS_DBM_ERR_0402", "MS_DBM_ERR_0404",
                                      "MS_DBM_ERR_0405", "MS_DBM_ERR_0406", "MS_DBM_ERR_0407",
                                      "MS_DBM_ERR_0408", "MS_DBM_ERR_0409", "MS_DBM_ERR_0410",
                                      "MS_DBM_ERR_0411", "MS_DBM_ERR_0412", "MS_DBM_ERR_0413"};
    // The table starts at cause 2, so cause 3 reads entry 1, which is MS_DBM_ERR_0402. Causes
    // outside 2 to 13, including the 0 of an unknown error, get the general message.
    return cause >= 2 && cause <= 13 ? ids[cause - 2] : "MS_DBM_ERR_0401";
}

// Reduces the system's error numbers to the causes TrialMessage knows; several errors may share
// one. A full disk, ENOSPC, gives 13 and so the last entry of that table. Errors not listed give
// 0.
int CQVXDocumentOutputPage::CauseOfErrno(int error) {
    switch (error) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EEXIST:
        case EISDIR: return 5;
        case EBADF: return 6;
        case EBUSY: return 7;
        case EDQUOT: return 8;
        case ESPIPE: return 9;
        case EIO: return 10;
        case ETXTBSY: return 11;
        case ENOLCK: return 12;
        case ENOSPC: return 13;
        default: return 0;
    }
}

bool CQVXDocumentOutputPage::OnInitDialog() {
    auto* formatLabel = new QLabel(QString::fromUtf8("出力形式(&K)："), this);
    auto* format = MakeControl<QComboBox>(this, IDC_FORMAT);
    formatLabel->setBuddy(format);
    auto* details = MakeControl<QPushButton>(this, IDC_DETAILS, QString::fromUtf8("出力詳細(&O)..."));
    auto* label = MakeControl<QLabel>(this, IDC_LABEL);
    auto* path = MakeControl<QLineEdit>(this, IDC_PATH);
    // The limit applies to text set from code as well as to typed text: Qt cuts off what is too
    // long.
    path->setMaxLength(256);
    label->setBuddy(path);
    auto* browse = MakeControl<QPushButton>(this, IDC_BROWSE, QString::fromUtf8("参照(&R)..."));
    auto* layout = new QGridLayout(this);
    layout->addWidget(formatLabel, 0, 0);
    layout->addWidget(format, 0, 1);
    layout->addWidget(details, 0, 2);
    layout->addWidget(label, 1, 0, 1, 3);
    layout->addWidget(path, 2, 0, 1, 2);
    layout->addWidget(browse, 2, 2);
    layout->setRowStretch(3, 1);
    // The activated signal is sent for a choice by the user only. OnSetActive can therefore refill
    // the list and set its position without starting the path change.
    connect(format, &QComboBox::activated, this, [this](int) { OnOutputTypeChange(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(details, &QPushButton::clicked, this, [this] { OnDetails(); });

    Show(IDC_DETAILS, Family() == 3);
    label->setText(platform::ui::ToQString(QVXWizardString(Family() == 1 ? 20845 : 20846)));
    return true;
}

// Gives -1 both when the control is missing and when the list has no current entry.
int CQVXDocumentOutputPage::SelectedItem() const {
    auto* format = GetDlgItemAs<QComboBox>(IDC_FORMAT);
    return format ? format->currentIndex() : -1;
}

std::string CQVXDocumentOutputPage::EditText() const {
    auto* edit = GetDlgItemAs<QLineEdit>(IDC_PATH);
    // Reading and writing the edit go through a matching pair of path conversions, so a path shown
    // and read back uses the same rules both ways.
    return edit ? platform::ui::PathFromQString(edit->text()) : std::string();
}

void CQVXDocumentOutputPage::SetEditText(const std::string& text) {
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_PATH)) edit->setText(platform::ui::PathToQString(text));
}

bool CQVXDocumentOutputPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(7, 6, 6);
    const CQVXOutInfomation& info = Info();
    const int product = App().m_nProductType;
    auto* format = GetDlgItemAs<QComboBox>(IDC_FORMAT);
    // Filled anew on each activation, because the entries depend on the output method and office
    // type.
    format->clear();
    const auto add = [&](int id) { format->addItem(platform::ui::ToQString(QVXWizardString(id))); };
    switch (Family()) {
        case 1:
            if (info.m_nOutputMethod == 1) {
                add(20803);
                add(20781);
            } else {
                add(info.m_nOfficeType ? 21037 : 20780);
                // Outside output method 1 the second entry is offered for product type 4 only, as
                // in family 2 below.
                if (product == 4) add(20781);
            }
            break;
        case 2:
            add(info.m_nOfficeType ? 21036 : 20779);
            if (product == 4) add(20781);
            break;
        default: add(20778); break;
    }
    int item = 0;
    // The reverse of OutputTypeOf: both codes for position 0 lead back to it, whichever office
    // type they were stored with.
    if (Family() == 1) item = info.m_nOutputType == 2 || info.m_nOutputType == 6 ? 0 : 1;
    if (Family() == 2) item = info.m_nOutputType == 1 || info.m_nOutputType == 5 ? 0 : 1;
    // A stored type may point to an entry that is not offered now. With one entry and position 1,
    // the result is -1 and nothing is selected.
    format->setCurrentIndex(item < format->count() ? item : -1);
    m_strPath = EditText();
    std::string path = info.m_strOutputPath;
    // An empty path is left empty. For the file families, a path without the expected extension is
    // taken as a folder and gets the default name added: "/work" becomes "/work/" plus that name.
    // Family 1 wants a folder, so its path is not changed.
    if (!path.empty()) {
        const std::string lower = Lower(path);
        if (Family() == 2) {
            // The test finds ".xls" anywhere in the path, so ".xlsx" satisfies it too.
            if (SelectedItem() == 0 && !Contains(lower, ".xls"))
                path += "/" + QVXWizardString(info.m_nOfficeType ? 21033 : 20755);
            else if (SelectedItem() == 1 && !Contains(lower, ".htm"))
                path += "/" + QVXWizardString(21000);
        } else if (Family() == 3 && !Contains(lower, ".csv")) {
            path += "/" + QVXWizardString(20752);
        }
    }
    SetEditText(path);
    return true;
}

// Starts from the path in Info(), not from the edit, so text typed since then is replaced. The new
// path is only shown here; it reaches Info() when the user presses Back or Next.
void CQVXDocumentOutputPage::OnOutputTypeChange() {
    std::string path = Info().m_strOutputPath;
    if (Family() == 2) {
        // Only the extension changes; the folders keep their case.
        const auto swap = [&path](const std::string& from, const std::string& to) {
            // Lower changes bytes in place and keeps the length, so a position found in the
            // small-letter copy is valid in the original.
            const size_t at = Lower(path).find(from);
            if (at != std::string::npos) path.replace(at, from.size(), to);
        };
        if (SelectedItem() == 0) {
            // For example, "/Out/List.HTM" becomes "/Out/List.xls". If no extension is there to
            // swap, the path is taken as a folder and the default name is added.
            swap(".htm", ".xls");
            if (!Contains(Lower(path), ".xls")) path += "/" + QVXWizardString(20755);
        } else if (SelectedItem() == 1) {
            swap(".xls", ".htm");
            if (!Contains(Lower(path), ".htm")) path += "/" + QVXWizardString(21000);
        }
    }
    SetEditText(path);
}

void CQVXDocumentOutputPage::OnBrowse() {
    CQVXOutInfomation& info = Info();
    if (Family() == 1) {
        auto browser = std::make_unique<CQVXSelFolder>(this, info.m_strOutputPath);
        if (browser->Browse()) {
            // A folder that is too long is refused before anything is stored, so both the edit and
            // Info() keep the former path.
            if (browser->m_strFolder.size() > 256) {
                Message("MS_COM_0105");
            } else {
                SetEditText(browser->m_strFolder);
                info.m_strOutputPath = browser->m_strFolder;
            }
        }
        return;
    }
    const bool html = Family() == 2 && SelectedItem() == 1;
    // These defaults serve family 3; family 2 replaces them according to its format and office
    // type.
    int pattern = 20752, extension = 20751, filter = 20753;
    if (Family() == 2 && !html) {
        pattern = info.m_nOfficeType ? 21033 : 20755;
        extension = info.m_nOfficeType ? 21032 : 20754;
        filter = info.m_nOfficeType ? 21034 : 20756;
    } else if (html) {
        pattern = 21000;
        extension = 20999;
    }
    const std::string start = ChangeToCurrentFolder(info) + "/" + QVXWizardString(pattern);
    // The HTML filter is put together here in the form the dialog takes: description, bar,
    // pattern, bar. The other filters are used as they stand in the string table.
    const std::string filterText =
        html ? QVXWizardString(21003) + " (*.htm)|*.htm|" : QVXWizardString(filter);
    CQVXFileDialog dialog(true, QVXWizardString(extension).c_str(), start.c_str(),
                          platform::ui::OFN_HIDEREADONLY | platform::ui::OFN_OVERWRITEPROMPT,
                          filterText.c_str(), nullptr);
    // Cancelling leaves the stored path and the edit as they were.
    if (dialog.DoModalEx() != platform::ui::IDOK) return;
    info.m_strOutputPath = dialog.GetPathName();
    SetEditText(info.m_strOutputPath);
    if (info.m_strOutputPath.size() > 256) Message("MS_COM_0105");
}

void CQVXDocumentOutputPage::OnDetails() {
    CQVXExacsvDlg dialog(nullptr);
    dialog.DoModal();
}

// Going back saves path and type without any test, so an unfinished entry is still there on
// return.
int CQVXDocumentOutputPage::OnWizardBack() {
    Info().m_strOutputPath = EditText();
    Info().m_nOutputType = OutputTypeOf(Family(), SelectedItem(), Info().m_nOfficeType);
    return 0;
}

// Returns -1 so that a check can report and leave in one statement.
int CQVXDocumentOutputPage::Fail(const std::string& id) {
    Message(id);
    if (QWidget* edit = GetDlgItem(IDC_PATH)) edit->setFocus();
    return -1;
}

// Puts the insert into the catalogue text before showing it. Without a message map the text handed
// on is empty and the id alone identifies the message.
int CQVXDocumentOutputPage::Fail(const std::string& id, const std::string& insert) {
    CQVFILELINKApp& app = App();
    const std::string text = app.m_pMessageMap
                                 ? QVXFormatCatalogueText(app.m_pMessageMap->GetMessage(id), {insert})
                                 : std::string();
    Message(id, text);
    if (QWidget* edit = GetDlgItem(IDC_PATH)) edit->setFocus();
    return -1;
}

// Gives 0 when the folder can be used and -1 when the page must stay open. A missing folder may be
// created on the way, after the user agrees.
int CQVXDocumentOutputPage::CheckFolder(const std::string& folder) {
    // Tested in place: the process's current folder is never changed.
    struct stat st;
    if (::stat(platform::fs::NativePath(folder).c_str(), &st) == 0) {
        // For a directory, X_OK asks for the right to enter it. A plain file of that name is
        // refused in the same way.
        if (!S_ISDIR(st.st_mode) || ::access(platform::fs::NativePath(folder).c_str(), X_OK) != 0)
            return Fail("MS_TOP_WAR_0880");
        return 0;
    }
    // Only a missing folder leads to the offer to create it. Other errors, such as a file in the
    // middle of the path, cannot be cured by creating one.
    if (errno != ENOENT) return Fail("MS_TOP_WAR_0880");
    if (Message("MS_COM_0003") != platform::ui::IDYES) {
        if (QWidget* edit = GetDlgItem(IDC_PATH)) edit->setFocus();
        return -1;
    }
    if (!CreateFolder(folder)) return Fail("MS_COM_ERR_0309");
    return 0;
}

// Tries the name without leaving a new file behind. A file that opens for reading passes at once,
// one that exists but cannot be read is tried for writing, and a missing one is created and
// removed again. Failures are turned into a message through CauseOfErrno.
int CQVXDocumentOutputPage::TrialCreate(const std::string& path) {
    // A wildcard is no character of a file name where the documents are
    // opened (the default "*.xlsx" is a pattern to replace): a bad path, as
    // the creation of such a name fails there. Neither byte is ever the
    // second byte of a double-byte character.
    const size_t slash = path.find_last_of('/');
    // Only the part after the last slash is searched, so these characters in a folder name do not
    // matter here.
    if (path.find_first_of("*?", slash == std::string::npos ? 0 : slash + 1) != std::string::npos)
        return Fail(TrialMessage(3));
    int fd = ::open(platform::fs::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    struct stat st;
    // lstat looks at the link itself, so a link to a missing target counts as existing. It is then
    // opened without O_CREAT and reported as an error, and no file is created at its target.
    if (::lstat(platform::fs::NativePath(path).c_str(), &st) == 0) {
        // An existing file is only opened for writing, never truncated.
        fd = ::open(platform::fs::NativePath(path).c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return 0;
        }
        return Fail(TrialMessage(CauseOfErrno(errno)));
    }
    // O_EXCL makes the call fail if the name has appeared in the meantime. The file removed below
    // is therefore one created here and not someone else's.
    fd = ::open(platform::fs::NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(TrialMessage(CauseOfErrno(errno)));
    ::close(fd);
    ::unlink(platform::fs::NativePath(path).c_str());
    return 0;
}

int CQVXDocumentOutputPage::OnWizardNext() {
    CQVXOutInfomation& info = Info();
    CQVXDataInput input;
    // Stored before the checks, so the entry stays in Info() even if one of them fails.
    info.m_strOutputPath = EditText();
    if (info.m_strOutputPath.empty()) return Fail("MS_COM_0115", QVXWizardString(20908));
    if (Family() == 1) {
        std::string folder;
        TrimLastSeparator(info.m_strOutputPath, folder);
        input.DeleteFrontRearSpace(folder);
        // The tidied form replaces the typed one before the test, so the folder tested is the
        // folder stored.
        info.m_strOutputPath = folder;
        // Must be asked before CheckFolder, which may create the folder. The edit is rewritten
        // only when that happened.
        const bool existed = IsFolderExist(folder);
        if (CheckFolder(folder) != 0) return -1;
        if (!existed) SetEditText(folder);
    } else {
        if (!input.DrvCheck(info.m_strOutputPath)) return Fail("MS_COM_0118");
        std::string folder, trimmed;
        GetPathname(info.m_strOutputPath, folder);
        TrimLastSeparator(folder, trimmed);
        input.DeleteFrontRearSpace(trimmed);
        // An empty folder part is taken as the root, since CheckFolder needs a path to test.
        if (trimmed.empty()) trimmed = "/";
        if (CheckFolder(trimmed) != 0) return -1;
        const size_t slash = info.m_strOutputPath.find_last_of('/');
        const std::string name =
            slash == std::string::npos ? info.m_strOutputPath : info.m_strOutputPath.substr(slash + 1);
        // Joins folder and name again after tidying. The root is handled apart to avoid a double
        // slash: "/" and "a.csv" give "/a.csv". With an empty name the folder stands alone, "/out"
        // and not "/out/", and is then caught by the folder test below.
        info.m_strOutputPath = trimmed == "/" ? "/" + name : name.empty() ? trimmed : trimmed + "/" + name;
        SetEditText(info.m_strOutputPath);
        if (IsFolderExist(info.m_strOutputPath)) return Fail("MS_WRK_ERR_0209");
        const bool html = Family() == 2 && SelectedItem() == 1;
        // The extension has to match the chosen format, so family, list position and office type
        // all take part in the choice.
        const std::string expected = Family() == 3 ? QVXWizardString(20757)
                                     : html        ? QVXWizardString(21004)
                                                   : QVXWizardString(info.m_nOfficeType ? 21035 : 20758);
        // The dot is kept in the extension. Without a dot the whole path is compared and fails. A
        // dot in a folder name does not help either: "/v1.2/list" gives ".2/list".
        const size_t dot = info.m_strOutputPath.find_last_of('.');
        const std::string extension =
            dot == std::string::npos ? info.m_strOutputPath : info.m_strOutputPath.substr(dot);
        // Capital and small letters are treated alike, and the message names the extension that
        // was expected.
        if (Lower(extension) != Lower(expected)) return Fail("MS_WRK_ERR_0210", expected);
        // Comes last because it may touch the disk; the cheaper tests of the name have passed by
        // then.
        if (TrialCreate(info.m_strOutputPath) != 0) return -1;
    }
    // Reached only after all checks have passed, so the storage folder is not changed by a failed
    // attempt. For the file families it receives the full file path.
    info.m_strStorageFolder = info.m_strOutputPath;
    info.m_nOutputType = OutputTypeOf(Family(), SelectedItem(), info.m_nOfficeType);
    return 0;
}
