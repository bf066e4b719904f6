// Set-up and removal of the extension's registry entries.
#include "apps/shellreg/CQVSHELLREGDlg.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "foundation/message/CQVXMessageInformation.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace reg = platform::registry;
using platform::text::sjis;
using platform::ui::MakeControl;

// Maintains the registry entries that attach the context-menu extension to files and folders. OnOK
// reads the checked radio button, runs SetUp or Remove, and reports the outcome in a message box.
// SetUp passes a table of entries to EnsureEntry, which compares before it writes; Remove deletes
// keys one at a time through DeleteSubKey. The two actions must agree on key names and registry
// view, or removal would miss what set-up wrote. F1 takes a separate path, through the product
// folder's help catalogue.
const char* const CQVSHELLREGDlg::kClassId = "{C4553FE9-CEAD-4CD0-A750-E8021F61A905}";
const char* const CQVSHELLREGDlg::kHelpId = "HP_SHL_0000";

namespace {

// The data is held without its terminating NUL, which is the form ReadText returns, so the two can
// be compared directly.
struct Value {
    const char* name;  // null: the default value
    std::string data;
};

// One key and the values it must hold. With view64 set the key is opened or created in the 64-bit
// registry view; otherwise no view is requested.
struct Entry {
    reg::HKEY root;
    std::string key;
    bool view64;
    std::vector<Value> values;
};

std::string ClassKey() {
    return std::string("CLSID\\") + CQVSHELLREGDlg::kClassId;
}

// The text value as stored; nothing when it is missing or not a text.
bool ReadText(reg::HKEY key, const char* name, std::string& text) {
    // The first query passes no buffer and only learns the type and size, so the second can read
    // into a string of the right length.
    reg::DWORD type = 0, size = 0;
    if (reg::RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != reg::ERROR_SUCCESS) return false;
    if (type != reg::REG_SZ) return false;
    std::string data(size, '\0');
    if (reg::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(data.data()), &size) !=
        reg::ERROR_SUCCESS)
        return false;
    // The size now tells how many bytes were really delivered. Stored text normally includes its
    // NUL: "1" arrives as two bytes and is trimmed to one, so that it equals the "1" of the table.
    data.resize(size);
    while (!data.empty() && data.back() == '\0') data.pop_back();
    text = data;
    return true;
}

// Stops at the first value that fails; those written before it stay. Values of the key that are
// not listed are left untouched.
bool WriteValues(reg::HKEY key, const std::vector<Value>& values) {
    for (const Value& v : values) {
        // The length counts the terminating NUL.
        if (reg::RegSetValueEx(key, v.name, 0, reg::REG_SZ,
                               reinterpret_cast<const reg::BYTE*>(v.data.c_str()),
                               static_cast<reg::DWORD>(v.data.size() + 1)) != reg::ERROR_SUCCESS)
            return false;
    }
    return true;
}

// The key with its values: created when missing, its values rewritten
// when one differs, left alone otherwise.
bool EnsureEntry(const Entry& e) {
    // The same view flag goes into the read, the reopen and the create; otherwise the check and
    // the write could concern different keys.
    const reg::REGSAM view = e.view64 ? reg::KEY_WOW64_64KEY : 0;
    reg::HKEY key = nullptr;
    // Opened for reading first, so an entry that is already right needs no write access.
    if (reg::RegOpenKeyEx(e.root, e.key.c_str(), 0, reg::KEY_READ | view, &key) == reg::ERROR_SUCCESS) {
        // One missing, non-text or differing value is enough to have all the listed values written
        // again.
        bool same = true;
        for (const Value& v : e.values) {
            std::string text;
            if (!ReadText(key, v.name, text) || text != v.data) same = false;
        }
        reg::RegCloseKey(key);
        if (same) return true;
        key = nullptr;
        // The first handle was read-only and is closed by now, so writing needs a new one with
        // wider access.
        if (reg::RegOpenKeyEx(e.root, e.key.c_str(), 0, reg::KEY_ALL_ACCESS | view, &key) !=
            reg::ERROR_SUCCESS)
            return false;
    } else if (reg::RegCreateKeyEx(e.root, e.key.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE,
                                   reg::KEY_WRITE | view, nullptr, &key, nullptr) != reg::ERROR_SUCCESS) {
        return false;
    }
    // The result is kept until the handle is closed, so a failed write does not leak the key.
    const bool written = WriteValues(key, e.values);
    reg::RegCloseKey(key);
    return written;
}

// A key that was never there counts as removed, which lets Remove succeed on a machine with
// nothing registered.
bool Gone(reg::LONG rc) {
    return rc == reg::ERROR_SUCCESS || rc == reg::ERROR_FILE_NOT_FOUND;
}

// Deletes the subkey of the parent key; nothing to delete when the parent
// cannot be opened. False when the delete failed otherwise.
bool DeleteSubKey(reg::HKEY root, const std::string& parent, const char* subKey, bool view64) {
    reg::HKEY key = nullptr;
    const reg::REGSAM sam = reg::KEY_ALL_ACCESS | (view64 ? reg::KEY_WOW64_64KEY : 0);
    if (reg::RegOpenKeyEx(root, parent.c_str(), 0, sam, &key) != reg::ERROR_SUCCESS) return true;
    // RegDeleteKey refuses a key that still has subkeys, so callers must delete from the innermost
    // key outwards.
    const reg::LONG rc = reg::RegDeleteKey(key, subKey);
    reg::RegCloseKey(key);
    return Gone(rc);
}

// Drawn in code, so no image file is needed: a 26 by 19 body with an 11 by 4 tab resting on its
// top edge at y = 9, and a disc over it.
QIcon ProgramIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.setPen(QColor(0x8a, 0x64, 0x12));
    p.drawRect(3, 9, 26, 19);
    p.drawRect(3, 5, 11, 4);
    p.setBrush(QColor(0x2a, 0x5d, 0x8f));
    p.drawEllipse(15, 14, 10, 10);
    return QIcon(picture);
}

}  // namespace

// The folder comes from the executable, so the registered library path does not depend on the
// current folder.
CQVSHELLREGDlg::CQVSHELLREGDlg(QWidget* parent)
    : Dialog(parent, IDD), m_strProgramFolder(platform::fs::ExecutableFolder()) {
    setWindowTitle(QString::fromUtf8("BALDORE QV-MIRVEL V50 環境設定(エクスプローラ連携用)"));
    setWindowIcon(ProgramIcon());
}

CQVSHELLREGDlg::~CQVSHELLREGDlg() = default;

bool CQVSHELLREGDlg::OnInitDialog() {
    // The texts with the access keys of the choices.
    auto* setUp = MakeControl<QRadioButton>(this, IDC_RADIO_SETUP, QString::fromUtf8("環境設定をする(&S)。"));
    auto* remove =
        MakeControl<QRadioButton>(this, IDC_RADIO_REMOVE, QString::fromUtf8("環境設定を削除する(&D)。"));
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QStringLiteral("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, QString::fromUtf8("キャンセル"));
    ok->setDefault(true);
    // OK goes to OnOK and not to Qt's accept, which is why the dialog stays open after an action.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* radios = new QVBoxLayout;
    radios->addWidget(setUp);
    radios->addWidget(remove);
    radios->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    // Constructed on the dialog, this layout is owned by it, and it takes over the two inner
    // layouts when they are added; nothing here needs deleting.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(radios, 1);
    layout->addLayout(buttons);
    setUp->setChecked(true);
    return true;
}

// Normalizing removes the relative steps. If QVSHELLREG_LIB_FROM_BIN were "../lib", the folder
// /opt/q/bin would give /opt/q/lib/libqvshellext.so.
std::string CQVSHELLREGDlg::ServerPath() const {
    return platform::fs::Normalize(platform::fs::Join(
        platform::fs::Join(m_strProgramFolder, QVSHELLREG_LIB_FROM_BIN), "libqvshellext.so"));
}

bool CQVSHELLREGDlg::SetUp() {
    const std::string clsid = kClassId;
    // The handler keys hold the class id as their default value, the class key of that id holds a
    // description, and its InProcServer32 subkey names the library to load.
    const Entry entries[] = {
        {reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\QVSHELLEXT", false, {{nullptr, clsid}}},
        {reg::HKEY_CLASSES_ROOT, ClassKey(), true, {{nullptr, sjis("BALDORE/QV-MIRVELエクスプローラ連携")}}},
        {reg::HKEY_CLASSES_ROOT,
         ClassKey() + "\\InProcServer32",
         true,
         {{nullptr, ServerPath()}, {"ThreadingModel", "Apartment"}}},
        {reg::HKEY_CLASSES_ROOT,
         "Folder\\shellex\\ContextMenuHandlers\\QVSHELLEXT",
         false,
         {{nullptr, clsid}}},
        {reg::HKEY_LOCAL_MACHINE,
         "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AlwaysUnloadDLL",
         true,
         {{nullptr, "1"}}},
    };
    // The first failure ends the set-up without undoing earlier entries. Running it again is
    // enough to complete them, since right entries are skipped.
    for (const Entry& e : entries)
        if (!EnsureEntry(e)) return false;
    return true;
}

// Each of the four deletes is tried even after one has failed; a failure is only remembered for
// the result. The AlwaysUnloadDLL key is not touched.
bool CQVSHELLREGDlg::Remove() {
    bool removed =
        DeleteSubKey(reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers", "QVSHELLEXT", false);
    if (!DeleteSubKey(reg::HKEY_CLASSES_ROOT, ClassKey(), "InProcServer32", true)) removed = false;
    // Must follow the InProcServer32 delete, because the class key can only go once it has no
    // subkey.
    if (!DeleteSubKey(reg::HKEY_CLASSES_ROOT, "CLSID", kClassId, true)) removed = false;
    if (!DeleteSubKey(reg::HKEY_CLASSES_ROOT, "Folder\\shellex\\ContextMenuHandlers", "QVSHELLEXT", false))
        removed = false;
    return removed;
}

// Without machine settings the product folder stays empty, and the missing-page notice is then
// given an empty catalogue path.
void CQVSHELLREGDlg::OnHelp() {
    std::string product;
    CQVXRegAccess access;
    if (CQVXLocalMachine* machine = access.ReadLocalMachine()) product = machine->GetProductDir();
    product = QVXTrimHelpFolder(product);
    const QVXCatalogueSearch search = QVXProductCatalogueSearch(product);
    QVXCatalogues catalogues = QVXLoadCatalogues(search);
    if (catalogues.help && catalogues.help->GetCount() > 0)
        catalogues.help->ShowHelpWindow(kHelpId);
    else
        QVXShowHelpMissing(kHelpId, product.empty() ? std::string() : product + "/HELPFILE.CSV");
}

// Only F1 without modifiers opens help; Shift+F1, for example, goes on to the base dialog like
// other keys.
void CQVSHELLREGDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    Dialog::keyPressEvent(event);
}

void CQVSHELLREGDlg::OnOK() {
    auto* setUp = GetDlgItemAs<QAbstractButton>(IDC_RADIO_SETUP);
    const std::string caption = sjis("メッセージ");
    if (setUp && setUp->isChecked()) {
        // A set-up that stops says so instead of leaving the user guessing.
        platform::ui::MessageBox(this,
                                 SetUp()
                                     ? sjis("環境を設定しました。\nエクスプローラ連携をご利用になれます。")
                                     : sjis("環境の設定に失敗しました。"),
                                 caption, platform::ui::MB_OK);
        return;
    }
    // Remove runs while the arguments are being evaluated, so the box appears only after the
    // deletes are done.
    platform::ui::MessageBox(this,
                             Remove() ? sjis("環境を削除しました。") : sjis("環境の削除に失敗しました。"),
                             caption, platform::ui::MB_OK);
}
