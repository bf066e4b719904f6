// Test fixture of the system picker: a private registry naming a product
// folder with a test catalogue (each message's text is its id, so that the
// dialog shows which message it is), the default system's file, system
// folders, and helpers that drive the wizard through its control ids.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/syspick/CQVSYSPICKApp.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "sysstore/CQVXSmfAccess.h"

namespace syspicktest {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::FindControlAs;
using platform::ui::FromQString;
using platform::ui::ToQString;

// Every message id the picker shows.
inline const char* const kMessageIds[] = {
    "MS_COM_0003",     "MS_COM_0101",     "MS_COM_0102",     "MS_COM_0104",     "MS_COM_0105",
    "MS_COM_0107",     "MS_COM_0108",     "MS_COM_0109",     "MS_COM_0120",     "MS_COM_ERR_0201",
    "MS_COM_ERR_0202", "MS_COM_ERR_0301", "MS_COM_ERR_0302", "MS_COM_ERR_0303", "MS_COM_ERR_0304",
    "MS_COM_ERR_0305", "MS_COM_ERR_0306", "MS_COM_ERR_0309", "MS_COM_ERR_0501", "MS_PIK_0002",
    "MS_PIK_0003",     "MS_PIK_0004",     "MS_PIK_0005",     "MS_PIK_0006",     "MS_PIK_0007",
    "MS_PIK_0008",     "MS_PIK_0102",     "MS_PIK_0104",     "MS_PIK_0106",     "MS_PIK_0108",
    "MS_PIK_0109",     "MS_PIK_0110",     "MS_PIK_0111",     "MS_PIK_ERR_0202", "MS_PIK_ERR_0203",
    "MS_PIK_ERR_0206", "MS_PIK_ERR_0208", "MS_PIK_ERR_0209", "MS_PIK_ERR_0210", "MS_PIK_ERR_0211",
    "MS_PIK_ERR_0213", "MS_PIK_ERR_0214", "MS_PIK_ERR_0215",
};

using Messages = std::vector<std::string>;

// Builds a private installation for each test and drives the picker's wizard on it. The
// constructor lays down catalogues, product key and default system file before the application
// object loads its messages. Tests then add systems with MakeSystem, open a sheet, go from page to
// page with Choose and FillCreate, and wrap an action that may show messages in Act, which answers
// them from a script. Results are read back from the registry and the system files, not from state
// kept here. Dialog scripts and the shell hook live outside the object, so they are cleared at
// both ends of a test.
class SysPickTest : public ::testing::Test {
protected:
    // The checks written here are EXPECT because gtest's fatal assertions cannot be used in a
    // constructor. The helpers called here do use ASSERT, but a failure there leaves only the
    // helper, and construction goes on with the next step.
    SysPickTest() {
        WriteCatalogues(product.str());
        fs::create_directories(product.path() / "Default");
        SeedMachine(1, true);
        CQVXSysManage def;
        def.SetSystemId("Default");
        def.SetPassWord("");
        // The Default folder made above must exist by now, as WriteSmfFile does not create
        // folders.
        WriteSmfFile(DefaultSmf(), def);
        // The first read of the list creates it with the default system.
        CQVXRegAccess access;
        EXPECT_NE(access.ReadSystemList(), nullptr);
        // Nothing in the fixture writes to this folder, so LoadCatalogues on the next line cannot
        // succeed through files lying in the program folder.
        app.m_strProgramFolder = nowhere.str();
        EXPECT_TRUE(app.LoadCatalogues());
        ClearScripts();
        // Shell opens are recorded and reported as successful, so a test looks in opened for the
        // target and no browser starts.
        platform::ui::SetShellOpenHook([this](const std::string& target, const std::string&) {
            opened.push_back(target);
            return true;
        });
    }
    ~SysPickTest() override {
        ClearScripts();
        // The hook captured this; left in place, a later shell open would push into a vector that
        // no longer exists.
        platform::ui::SetShellOpenHook({});
    }

    // Drops scripts of all three kinds. A script left by an earlier test would otherwise answer a
    // dialog of the next one.
    static void ClearScripts() {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearMessageBoxScripts();
        platform::ui::ClearFolderBrowseScripts();
    }

    // The extension is lower case here, while MakeSystem writes ".SMF"; on a case-sensitive file
    // system the two spellings name different files.
    std::string DefaultSmf() const { return product.file("Default/Default.smf"); }

    // The product key: folder, version level, product type and, when asked,
    // the Linux platform choice.
    void SeedMachine(int productType, bool linux) {
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        // The folder is stored with a trailing slash and goes into the quoted value unescaped, so
        // it must hold no backslash or quote.
        text += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
        // Written as a one-byte binary value with two hex digits: 1 becomes hex:01 and 16 becomes
        // hex:10, so the type has to lie between 0 and 255.
        text += platform::text::Format("\"ProductType\"=hex:%02x\n", productType);
        if (linux) text += "\"Linux\"=hex:01\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
        // An import adds or replaces values but does not remove those the text leaves out. The
        // constructor has already seeded "Linux", so a later call with linux false has to delete
        // it.
        if (!linux) {
            platform::registry::HKEY key = nullptr;
            ASSERT_EQ(platform::registry::RegOpenKeyEx(platform::registry::HKEY_LOCAL_MACHINE,
                                                       CQVXRegAccess::kProductKey, 0,
                                                       platform::registry::KEY_ALL_ACCESS, &key),
                      platform::registry::ERROR_SUCCESS);
            // The result is not checked, because a value that was already absent leaves the key as
            // wanted.
            platform::registry::RegDeleteValue(key, "Linux");
            platform::registry::RegCloseKey(key);
        }
    }

    // A catalogue whose texts are the ids, with the real catalogue's styles
    // (every id must be in the real catalogue), and the real help catalogue.
    static void WriteCatalogues(const std::string& folder) {
        const std::string real = qvtest::SourceDir() + "/product/";
        CQVXMessageInformationMap messages(real, real + "MSGFILE.CSV");
        std::string csv =
            sjis("メッセージID,種別,メッセージ,補足,スタイル,ヘルプ種別,ヘルプアドレス") + "\r\n";
        // Each row has the header's seven columns. An id X with type T and style 1 gives
        // "X,T,X,,1,0,": the id doubles as the text, while the supplement and the help address
        // stay empty.
        for (const char* id : kMessageIds) {
            const CQVXMessageInformation* e = messages.Lookup(id);
            EXPECT_NE(e, nullptr) << id << " is missing from the catalogue";
            // An id that is not found fails the test but still gets a row with style 0, so the
            // remaining ids are checked in the same run.
            const int style = e ? e->GetMessageStyle() : 0;
            csv += std::string(id) + "," + (e ? e->GetMessageType() : "") + "," + id + ",," +
                   std::to_string(style) + ",0,\r\n";
        }
        qvtest::WriteFile(folder + "/MSGFILE.CSV", csv);
        fs::copy_file(real + "HELPFILE.CSV", folder + "/HELPFILE.CSV", fs::copy_options::overwrite_existing);
        // The help pages the build writes, as the installation has them.
        fs::copy(qvtest::BuildBinDir() + "/../product/help", folder + "/help",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    static void WriteSmfFile(const std::string& path, const CQVXSysManage& tree) {
        // WriteSmf takes a non-const pointer, so it gets a copy and the caller's tree can stay
        // const.
        CQVXSysManage copy(tree);
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 0), 0) << path;
        ASSERT_EQ(access.WriteSmf(&copy), 0);
        access.CloseSmf();
    }

    static std::string Stored(const std::string& password) {
        // StringToPassword changes its argument in place, hence the copy.
        std::string stored = password;
        CQVXOperateString().StringToPassword(stored);
        return stored;
    }

    // A system management file "<folder>/<id>.SMF" and, when registered,
    // its entry; the stored password form both keep.
    std::string MakeSystem(const std::string& folder, const std::string& id, const std::string& password,
                           uint8_t platform = 0, int databases = 0, bool registered = true) {
        fs::create_directories(folder);
        CQVXSysManage sys;
        sys.SetSystemId(id);
        sys.SetPlatForm(platform);
        // Converted once and used for both the file and the registry entry, so the two passwords
        // agree.
        const std::string stored = Stored(password);
        sys.SetPassWord(stored);
        // Only paths are recorded: with databases 2 the tree names DB0.dbm and DB1.dbm in the
        // folder, but no such files are created.
        for (int i = 0; i < databases; ++i) {
            CQVXDatabase db;
            db.SetDatabase(folder + "/DB" + std::to_string(i) + ".dbm");
            sys.AddDb(&db);
        }
        const std::string path = folder + "/" + id + ".SMF";
        WriteSmfFile(path, sys);
        // With registered false the file exists but the list does not get an entry for it. The
        // entry type is fixed at 1 here; a test that needs another calls Register itself.
        if (registered) Register(id, folder, stored, 1, platform);
        return path;
    }

    void Register(const std::string& id, const std::string& folder, const std::string& stored, uint8_t type,
                  uint8_t platform) {
        CQVXRegAccess access;
        // The whole list is read, extended and written back, so entries made earlier stay. Until
        // WriteSystemList runs, the addition is only in memory.
        CQVXSystemList* list = access.ReadSystemList();
        ASSERT_NE(list, nullptr);
        CQVXEntrySystem entry;
        entry.SetSystemId(id);
        entry.SetFolder(folder);
        entry.SetPassWord(stored);
        entry.SetEntryType(type);
        entry.SetPlatForm(platform);
        ASSERT_EQ(list->AddEntrySystem(&entry), 0);
        ASSERT_EQ(access.WriteSystemList(list), 0);
    }

    // Works on the stored list as Register does. The id is not compared with the entries here, so
    // a test can try to set one that has none.
    void SetActive(const std::string& id) {
        CQVXRegAccess access;
        CQVXSystemList* list = access.ReadSystemList();
        ASSERT_NE(list, nullptr);
        list->SetActiveSystem(id);
        ASSERT_EQ(access.WriteSystemList(list), 0);
    }

    // The registry entry as it is now (a copy); null when there is none.
    std::unique_ptr<CQVXEntrySystem> Entry(const std::string& id) {
        CQVXRegAccess access;
        CQVXSystemList* list = access.ReadSystemList();
        CQVXEntrySystem* entry = list ? list->GetEntrySystem(id) : nullptr;
        // Copied while access is still alive, so the result does not depend on the lifetime of
        // access or its list. Later registry changes do not show in it; call again to see them.
        return entry ? std::make_unique<CQVXEntrySystem>(*entry) : nullptr;
    }
    std::string ActiveSystem() {
        CQVXRegAccess access;
        CQVXSystemList* list = access.ReadSystemList();
        // An unreadable list gives an empty string, just as a list with an empty active id does.
        return list ? list->GetActiveSystem() : std::string();
    }

    // The tree a system file holds now.
    static std::unique_ptr<CQVXSysManage> ReadSystem(const std::string& path) {
        CQVXSmfAccess access;
        // OpenSmf answers 0 on success, so any other value means there is no tree to return.
        if (access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0)) return nullptr;
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        // The copy is made before CloseSmf, so the caller's tree is independent of the access
        // object. A failed read gives null too, but only after the file is closed.
        auto copy = tree ? std::make_unique<CQVXSysManage>(*tree) : nullptr;
        access.CloseSmf();
        return copy;
    }

    // True when another program could open the file exclusively now.
    static bool IsFree(const std::string& path) {
        CQVXSmfAccess access;
        // Tests by really opening the file, with 1 as third argument where ReadSystem and
        // WriteSmfFile pass 0. Any failure counts as not free, whatever its cause. The close that
        // follows keeps the probe from holding the file itself.
        const bool free = access.OpenSmf(path.c_str(), CQVXSmfAccess::modeReadWrite, 1) == 0;
        access.CloseSmf();
        return free;
    }

    // ---- Driving the wizard ----

    std::unique_ptr<CQVXSystemSheet> OpenSheet() {
        // The sheet keeps company with app by pointer, so it must be gone before the fixture is; a
        // local variable in the test body is.
        auto sheet = std::make_unique<CQVXSystemSheet>(&app, QVSysPickLoadString(IDS_SHEET_CAPTION));
        sheet->Create();
        QApplication::setActiveWindow(sheet.get());
        // Lets events queued by creation and activation run before the test touches a control.
        QApplication::processEvents();
        return sheet;
    }

    // Runs an action; every message dialog it shows is recorded and
    // answered with the next answer (the button's caption, UTF-8), OK when
    // none is left.
    Messages Act(const std::function<void()>& action, std::vector<std::string> answers = {}) {
        auto shown = std::make_shared<Messages>();
        // The record and the answers are shared by all the queued scripts, so it does not matter
        // which copy serves which dialog.
        auto queue = std::make_shared<std::vector<std::string>>(std::move(answers));
        // This also drops dialog scripts the test pushed itself, so they cannot be combined with
        // Act.
        platform::ui::ClearDialogScripts();
        // Ten scripts are queued, which bounds the number of dialogs one action can have answered.
        for (int i = 0; i < 10; ++i)
            platform::ui::PushDialogScript([shown, queue](platform::ui::Dialog& dialog) {
                auto* text = FindControlAs<QPlainTextEdit>(&dialog, CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
                shown->push_back(text ? FromQString(text->toPlainText()) : "(not a message)");
                std::string answer = "OK";
                // Answers are used up in order, one per dialog, including a dialog recorded as
                // "(not a message)". With one answer and two dialogs, the second gets OK.
                if (!queue->empty()) {
                    answer = queue->front();
                    queue->erase(queue->begin());
                }
                // isHidden is true for buttons hidden on purpose, but not for those merely waiting
                // for their parent to be shown. The whole caption is compared, so a mnemonic "&"
                // belongs in the answer. Without a match nothing is clicked.
                for (QPushButton* b : dialog.findChildren<QPushButton*>())
                    if (!b->isHidden() && b->text() == QString::fromUtf8(answer.c_str())) {
                        b->click();
                        return;
                    }
            });
        action();
        platform::ui::ClearDialogScripts();
        return *shown;
    }

    static void SetText(QWidget* page, int id, const std::string& text) {
        auto* edit = FindControlAs<QLineEdit>(page, id);
        ASSERT_NE(edit, nullptr) << id;
        // Setting text from code emits textChanged but not textEdited, so only handlers of the
        // former run.
        edit->setText(ToQString(text));
    }
    static std::string Text(QWidget* page, int id) {
        auto* edit = FindControlAs<QLineEdit>(page, id);
        // The marker makes a missing control differ from an empty field in a comparison.
        return edit ? FromQString(edit->text()) : std::string("(no edit)");
    }
    static bool Enabled(QWidget* page, int id) {
        QWidget* w = platform::ui::FindControl(page, id);
        // False also for an id the page does not have, and for a control whose parent is disabled.
        return w && w->isEnabled();
    }
    static bool Checked(QWidget* page, int id) {
        auto* b = FindControlAs<QAbstractButton>(page, id);
        return b && b->isChecked();
    }

    // From the menu to the page of a choice (1100 ... 1106).
    static void Choose(CQVXSystemSheet& sheet, int radio) {
        // The choice has to be made before Next is pressed, since Next acts on the radio button
        // selected at that moment.
        ASSERT_TRUE(platform::ui::ClickControl(&sheet.m_DivergePage, radio)) << radio;
        ASSERT_TRUE(sheet.PressButton(platform::ui::PSBTN_NEXT));
    }

    // The creation page filled in.
    static void FillCreate(CQVXSystemSheet& sheet, const std::string& id, const std::string& password,
                           const std::string& again, const std::string& folder) {
        // Only fills the fields; the caller presses the button. The password and its repetition
        // are separate so that a mismatch can be entered.
        SetText(&sheet.m_CreatePage, IDC_EDIT_SYSTEMID, id);
        SetText(&sheet.m_CreatePage, IDC_EDIT_PASSWORD, password);
        SetText(&sheet.m_CreatePage, IDC_EDIT_PASSWORD2, again);
        SetText(&sheet.m_CreatePage, IDC_EDIT_FOLDER, folder);
    }

    // Returns PressButton's answer; whether the wizard has really closed is for Ended to tell.
    static bool Finish(CQVXSystemSheet& sheet) { return sheet.PressButton(platform::ui::PSBTN_FINISH); }
    static bool Ended(CQVXSystemSheet& sheet) {
        // A hidden sheet alone could also have been cancelled, so the result code is checked as
        // well.
        return !sheet.isVisible() && sheet.result() == platform::ui::ID_WIZFINISH;
    }

    // Picks a row of the list page by its id; false when there is none.
    static bool PickRow(CQVXSystemSheet& sheet, const std::string& id) {
        CListCtrlEx& list = sheet.m_SelectPage.m_SystemList;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == id) {
                // State and mask name the same two bits, so the row's other state bits are left
                // alone. The first row with the id is taken.
                list.SetItemState(i, CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED,
                                  CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED);
                return true;
            }
        return false;
    }

    qvtest::TempDir product;
    qvtest::TempDir systems;
    qvtest::TempDir nowhere;
    // Declared before app, so the private registry is in place when app is constructed and remains
    // until app is destroyed.
    qvtest::TempRegistry registry;
    CQVSYSPICKApp app;
    std::vector<std::string> opened;
};

}  // namespace syspicktest
