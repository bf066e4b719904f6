// The registration program: the entries it writes and deletes, from any
// current folder, against a private registry and data folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <filesystem>

#include "apps/shellreg/CQVSHELLREGApp.h"
#include "apps/shellreg/CQVSHELLREGDlg.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/qt_environment.h"
#include "platform/ui/testing/shell_open_recorder.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
using platform::text::sjis;

// Drives the registration dialog through its real controls and checks what ends up in a temporary
// registry. The fixture redirects the data and configuration folders, points the dialog at a
// temporary program folder, and offers PressOK to run an action and collect its message box. Set,
// Query and Dump then prepare or inspect keys without using the dialog's own code. Message boxes
// and modal dialogs are answered by scripts, which have to be pushed before the step that opens
// them.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvshellreg_test");

// Written out instead of taken from kClassId, so that a changed class id makes these tests fail.
constexpr char kClass[] = "{C4553FE9-CEAD-4CD0-A750-E8021F61A905}";

// The current folder for the test's span.
class InFolder {
public:
    // The old folder is saved in the initializer list, before the body changes it.
    explicit InFolder(const std::string& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
    // Runs on early returns too, so a failed ASSERT does not leave later tests in the wrong
    // folder.
    ~InFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

// Gives each test its own folders, registry and dialog, so no test sees the entries of another.
class ShellRegTest : public ::testing::Test {
protected:
    ShellRegTest() : m_data("XDG_DATA_HOME", data.str()), m_config("XDG_CONFIG_HOME", config.str()) {
        // Scripts left over from an earlier test would otherwise answer this test's boxes.
        platform::ui::ClearMessageBoxScripts();
        // Replaces the folder of the test executable, so the expected library path lies below the
        // temporary installation.
        dialog.m_strProgramFolder = install.file("bin");
        fs::create_directories(install.file("bin"));
    }
    ~ShellRegTest() override { platform::ui::ClearMessageBoxScripts(); }

    // Presses OK with the radio button checked; the box it shows (text,
    // caption) is recorded.
    std::vector<std::string> PressOK(int radio) {
        std::vector<std::string> shown;
        platform::ui::PushMessageBoxScript([&](const platform::ui::MessageBoxRequest& r) {
            // Caption and text are joined with a bar, the form in which kSetUp and the other
            // expected messages are written.
            shown.push_back(r.caption + "|" + r.text);
            return platform::ui::IDOK;
        });
        // A test may press OK several times; the dialog is created on the first press and reused
        // while it stays visible.
        if (!dialog.isVisible()) {
            dialog.Create();
            QApplication::processEvents();
        }
        EXPECT_TRUE(platform::ui::ClickControl(&dialog, radio));
        EXPECT_TRUE(platform::ui::ClickControl(&dialog, platform::ui::IDOK));
        EXPECT_TRUE(dialog.isVisible()) << "OK does not close the dialog";
        return shown;
    }

    // Exports the whole hive, so a comparison also notices keys that should not be there.
    static std::string Dump(reg::HKEY root) {
        std::string text;
        EXPECT_EQ(reg::ExportRegText(root, text), reg::ERROR_SUCCESS);
        return text;
    }
    // Returns the stored bytes unchanged, terminating NUL included, so callers can check the
    // length as well. A missing key and a missing value give different markers.
    static std::string Query(reg::HKEY root, const std::string& key, const char* name) {
        reg::HKEY k = nullptr;
        if (reg::RegOpenKeyEx(root, key.c_str(), 0, reg::KEY_READ, &k) != reg::ERROR_SUCCESS)
            return "(no key)";
        // Values longer than 1024 bytes do not fit, and the failed query would be reported as "(no
        // value)".
        char buf[1024] = {};
        reg::DWORD size = sizeof buf, type = 0;
        const reg::LONG rc =
            reg::RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(buf), &size);
        reg::RegCloseKey(k);
        return rc == reg::ERROR_SUCCESS ? std::string(buf, size) : "(no value)";
    }
    // Writes a text value directly, creating the key when needed. The ASSERT leaves only this
    // helper and not the calling test.
    static void Set(reg::HKEY root, const std::string& key, const char* name, const std::string& text) {
        reg::HKEY k = nullptr;
        ASSERT_EQ(
            reg::RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, reg::KEY_ALL_ACCESS, nullptr, &k, nullptr),
            reg::ERROR_SUCCESS);
        reg::RegSetValueEx(k, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(text.c_str()),
                           static_cast<reg::DWORD>(text.size() + 1));
        reg::RegCloseKey(k);
    }
    // Builds the expected path with std::filesystem instead of calling ServerPath, so the two
    // calculations check each other.
    std::string Library() const {
        return (fs::path(install.file("bin")) / QVSHELLREG_LIB_FROM_BIN / "libqvshellext.so")
            .lexically_normal();
    }

    qvtest::TempDir install, elsewhere, data, config;
    qvtest::TempRegistry registry;
    CQVSHELLREGDlg dialog;

private:
    // Declared after the temporary folders: their paths exist when the variables are set, and the
    // variables are destroyed before the folders are.
    qvtest::ScopedEnv m_data, m_config;
};

const std::string kSetUp = sjis("メッセージ|環境を設定しました。\nエクスプローラ連携をご利用になれます。");
const std::string kSetUpFailed = sjis("メッセージ|環境の設定に失敗しました。");
const std::string kRemoved = sjis("メッセージ|環境を削除しました。");
const std::string kRemoveFailed = sjis("メッセージ|環境の削除に失敗しました。");

TEST_F(ShellRegTest, TheDialogOpensOnSetUp) {
    dialog.Create();
    // The title is converted back from Qt's text, so both sides of the comparison are in the
    // program's own encoding.
    EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()),
              sjis("BALDORE QV-MIRVEL V50 環境設定(エクスプローラ連携用)"));
    auto* setUp = dialog.GetDlgItemAs<QAbstractButton>(CQVSHELLREGDlg::IDC_RADIO_SETUP);
    auto* remove = dialog.GetDlgItemAs<QAbstractButton>(CQVSHELLREGDlg::IDC_RADIO_REMOVE);
    ASSERT_TRUE(setUp && remove);
    EXPECT_TRUE(setUp->isChecked());
    EXPECT_FALSE(remove->isChecked());
    EXPECT_EQ(platform::ui::FromQString(setUp->text()), sjis("環境設定をする(&S)。"));
    EXPECT_EQ(platform::ui::FromQString(remove->text()), sjis("環境設定を削除する(&D)。"));
    // Cancel ends the program.
    ASSERT_TRUE(platform::ui::ClickControl(&dialog, platform::ui::IDCANCEL));
    EXPECT_FALSE(dialog.isVisible());
    // Invisible alone could mean any kind of closing; the result shows that it was Cancel.
    EXPECT_EQ(dialog.result(), platform::ui::IDCANCEL);
}

// Alt+S and Alt+D choose the action, as the underlined letters say.
TEST_F(ShellRegTest, TheAccessKeysChooseTheAction) {
    dialog.Create();
    // Access keys reach the radio buttons only in a window that is shown and active, hence the
    // wait and the activation before the first key.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    auto* setUp = dialog.GetDlgItemAs<QAbstractButton>(CQVSHELLREGDlg::IDC_RADIO_SETUP);
    auto* remove = dialog.GetDlgItemAs<QAbstractButton>(CQVSHELLREGDlg::IDC_RADIO_REMOVE);
    QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
    // Lets Qt deliver the shortcut and the focus change before they are checked.
    QTest::qWait(200);
    EXPECT_TRUE(remove->isChecked());
    // The access key must move the focus as well as the check mark.
    EXPECT_EQ(QApplication::focusWidget(), remove);
    QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_TRUE(setUp->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), setUp);
}

// F1 opens the program's page of the installed help, through the help
// catalogue of the product folder; without one it says that there is no
// page instead of doing nothing.
TEST_F(ShellRegTest, F1OpensTheProgramsHelpPage) {
    // Stands in for an installed product folder, filled with the catalogues and built help pages
    // that F1 needs.
    const qvtest::TempDir product;
    fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "HELPFILE.CSV",
                  product.path() / "HELPFILE.CSV");
    fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "MSGFILE.CSV", product.path() / "MSGFILE.CSV");
    fs::copy(fs::path(qvtest::BuildBinDir()) / ".." / "product" / "help", product.path() / "help");
    std::vector<std::string> boxes;
    // Two scripts are pushed although one box is expected: an unwanted second box would then be
    // answered, recorded and caught by the size check at the end.
    for (int i = 0; i < 2; ++i)
        platform::ui::PushMessageBoxScript([&](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return platform::ui::IDOK;
        });
    dialog.Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    {
        // First press: the registry does not name a product folder yet, so nothing may be opened
        // and a message must appear. The block ends this recorder before the second one starts.
        platform::ui::testing::ShellOpenRecorder opened;
        QTest::keyClick(&dialog, Qt::Key_F1);
        EXPECT_EQ(opened.targets(), std::vector<std::string>{});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(sjis("のページがありません")), std::string::npos) << boxes[0];
    }
    // The installation's machine settings, naming the product folder.
    std::string seed = qvtest::ReadFile(qvtest::SourceDir() + "/product/registry/HKLM.reg.in");
    // Fills in the placeholders of the template. The search resumes behind the inserted text, so a
    // replacement that itself contained the placeholder could not cause an endless loop.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"@PRODUCT_DIR@", product.str()},
                                   {"@LIB_DIR@", qvtest::BuildLibDir()}})
        for (size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
            seed.replace(at, from.size(), to);
    std::string error;
    ASSERT_EQ(reg::ImportRegText(seed, &error), 0) << error;
    platform::ui::testing::ShellOpenRecorder opened;
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(opened.targets(), std::vector<std::string>{"help/hp_shl_0000.html"});
    // Still the single box from the first press, so the second press opened the page without a
    // message.
    EXPECT_EQ(boxes.size(), 1u) << platform::text::ToUtf8(boxes.back());
    const std::string page = qvtest::ReadFile(product.file("help/hp_shl_0000.html"));
    EXPECT_NE(page.find("<h1>エクスプローラ連携の環境設定</h1>"), std::string::npos);
    EXPECT_NE(page.find("環境設定を削除する(D)。"), std::string::npos);
}

TEST_F(ShellRegTest, SetUpWritesTheFiveEntriesNamingTheProgramsLibraryFolder) {
    // Runs from an unrelated folder, to show that neither the entries nor the library path depend
    // on the current one.
    InFolder cwd(elsewhere.str());
    // Needs a fresh dialog, because the fixture has overwritten the folder in its own.
    EXPECT_EQ(CQVSHELLREGDlg().m_strProgramFolder, platform::fs::ExecutableFolder())
        << "not the current folder";
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_SETUP), std::vector<std::string>{kSetUp});
    // Written from the table by hand: three handler and class keys, the
    // server with its threading model, and the unload flag.
    const std::string hkcr =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CLASSES_ROOT\\*]\n\n"
        "[HKEY_CLASSES_ROOT\\*\\shellex]\n\n"
        "[HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers]\n\n"
        "[HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers\\QVSHELLEXT]\n"
        "@=\"{C4553FE9-CEAD-4CD0-A750-E8021F61A905}\"\n\n"
        "[HKEY_CLASSES_ROOT\\CLSID]\n\n"
        "[HKEY_CLASSES_ROOT\\CLSID\\{C4553FE9-CEAD-4CD0-A750-E8021F61A905}]\n"
        "@=\"BALDORE/QV-MIRVELエクスプローラ連携\"\n\n"
        "[HKEY_CLASSES_ROOT\\CLSID\\{C4553FE9-CEAD-4CD0-A750-E8021F61A905}\\InProcServer32]\n"
        "@=\"" +
        Library() +
        "\"\n"
        "\"ThreadingModel\"=\"Apartment\"\n\n"
        "[HKEY_CLASSES_ROOT\\Folder]\n\n"
        "[HKEY_CLASSES_ROOT\\Folder\\shellex]\n\n"
        "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers]\n\n"
        "[HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\QVSHELLEXT]\n"
        "@=\"{C4553FE9-CEAD-4CD0-A750-E8021F61A905}\"\n\n";
    EXPECT_EQ(Dump(reg::HKEY_CLASSES_ROOT), hkcr);
    // The unload flag lies in the machine hive, outside the dump above. std::string("1", 2) takes
    // two bytes of the literal: the digit and its NUL.
    EXPECT_EQ(Query(reg::HKEY_LOCAL_MACHINE,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AlwaysUnloadDLL", nullptr),
              std::string("1", 2))
        << "the stored length counts the NUL";
    // Nothing outside the registry: no desktop entry, no default handler.
    EXPECT_TRUE(fs::is_empty(data.str()));
    EXPECT_TRUE(fs::is_empty(config.str()));
    EXPECT_TRUE(fs::is_empty(elsewhere.str()));

    // A second set-up changes nothing and succeeds.
    const std::string before = Dump(reg::HKEY_CLASSES_ROOT);
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_SETUP), std::vector<std::string>{kSetUp});
    EXPECT_EQ(Dump(reg::HKEY_CLASSES_ROOT), before);
}

TEST_F(ShellRegTest, ADifferingValueIsCorrected) {
    const std::string server = std::string("CLSID\\") + kClass + "\\InProcServer32";
    // Three ways to be out of date: a wrong library path here, another class id in the folder
    // handler, and a file handler that exists without its default value.
    Set(reg::HKEY_CLASSES_ROOT, server, nullptr, "/old/place/QVSHELLEXT.dll");
    Set(reg::HKEY_CLASSES_ROOT, "Folder\\shellex\\ContextMenuHandlers\\QVSHELLEXT", nullptr, "{other}");
    Set(reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\QVSHELLEXT", "Extra", "kept");
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_SETUP), std::vector<std::string>{kSetUp});
    // Query keeps the stored NUL, so the expected text needs one too.
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, server, nullptr), Library() + '\0');
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, server, "ThreadingModel"), std::string("Apartment") + '\0');
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, "Folder\\shellex\\ContextMenuHandlers\\QVSHELLEXT", nullptr),
              std::string(kClass) + '\0');
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\QVSHELLEXT", nullptr),
              std::string(kClass) + '\0');
    // Only the values in the set-up table are rewritten, so an additional one in the same key
    // survives.
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\QVSHELLEXT", "Extra"),
              std::string("kept") + '\0');
}

TEST_F(ShellRegTest, ASetUpThatStopsSaysSo) {
    // The machine hive cannot be read: the unload flag cannot be written.
    qvtest::WriteFile(registry.dir() + "/HKLM.reg", "not a hive\n[unclosed");
    // The machine entry is the last of the five, so the four under HKEY_CLASSES_ROOT are already
    // written when the set-up stops.
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_SETUP), std::vector<std::string>{kSetUpFailed});
    // The keys before it stay written.
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, "Folder\\shellex\\ContextMenuHandlers\\QVSHELLEXT", nullptr),
              std::string(kClass) + '\0');
}

TEST_F(ShellRegTest, RemovalDeletesTheClassAndHandlersAndKeepsTheUnloadFlag) {
    // Nothing registered: success.
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_REMOVE), std::vector<std::string>{kRemoved});
    PressOK(CQVSHELLREGDlg::IDC_RADIO_SETUP);
    // A second class beside the extension's own: removal must delete one subkey of CLSID and not
    // the whole branch.
    Set(reg::HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}", nullptr, "neighbour");
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_REMOVE), std::vector<std::string>{kRemoved});
    const std::string hkcr = Dump(reg::HKEY_CLASSES_ROOT);
    EXPECT_EQ(hkcr.find("QVSHELLEXT"), std::string::npos) << hkcr;
    EXPECT_EQ(hkcr.find(kClass), std::string::npos) << hkcr;
    EXPECT_NE(hkcr.find("{00000000-0000-0000-0000-000000000001}"), std::string::npos) << hkcr;
    // Remove has no delete for this key, so the value written by the set-up is still there.
    EXPECT_EQ(Query(reg::HKEY_LOCAL_MACHINE,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AlwaysUnloadDLL", nullptr),
              std::string("1", 2));
    // Removed first, set up again from the right folder: the class is back.
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_SETUP), std::vector<std::string>{kSetUp});
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, std::string("CLSID\\") + kClass + "\\InProcServer32", nullptr),
              Library() + '\0');
}

TEST_F(ShellRegTest, AHandlerThatCannotBeDeletedFailsTheRemoval) {
    // A key with a subkey of its own cannot be deleted; the folder handler
    // is not there at all.
    Set(reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\QVSHELLEXT\\Inner", nullptr, "x");
    // Here only the first delete fails. The class and folder handler are absent, which counts as
    // removed, so the failure can come from nowhere else.
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_REMOVE), std::vector<std::string>{kRemoveFailed});
    // The other deletes still ran.
    PressOK(CQVSHELLREGDlg::IDC_RADIO_SETUP);
    reg::HKEY k = nullptr;
    ASSERT_EQ(reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\QVSHELLEXT", 0,
                                reg::KEY_ALL_ACCESS, &k),
              reg::ERROR_SUCCESS);
    // Without its inner key the file handler can be deleted again; the next lines move the
    // obstacle to the folder handler, which Remove deletes last.
    reg::RegDeleteKey(k, "Inner");
    reg::RegCloseKey(k);
    Set(reg::HKEY_CLASSES_ROOT, "Folder\\shellex\\ContextMenuHandlers\\QVSHELLEXT\\Inner", nullptr, "x");
    EXPECT_EQ(PressOK(CQVSHELLREGDlg::IDC_RADIO_REMOVE), std::vector<std::string>{kRemoveFailed});
    // The file handler and the class are gone although the removal reported failure, so one
    // blocked key does not hold back the others.
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\QVSHELLEXT", nullptr),
              "(no key)");
    EXPECT_EQ(Query(reg::HKEY_CLASSES_ROOT, std::string("CLSID\\") + kClass, nullptr), "(no key)");
}

TEST_F(ShellRegTest, TheProgramRunsItsDialogAndEnds) {
    // Pushed before InitInstance, which would otherwise wait in the modal dialog; the script
    // cancels it so that the call returns.
    platform::ui::PushDialogScript([](platform::ui::Dialog& d) {
        EXPECT_EQ(d.GetTemplateId(), CQVSHELLREGDlg::IDD);
        platform::ui::ClickControl(&d, platform::ui::IDCANCEL);
    });
    CQVSHELLREGApp app;
    EXPECT_FALSE(app.InitInstance());
    // No script may be left over: that shows the dialog really ran, which the false result alone
    // would not.
    EXPECT_EQ(platform::ui::PendingDialogScripts(), 0u);
}

}  // namespace
