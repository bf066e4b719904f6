// Tests of the dialog layer: control numbers, modal runs answered by script,
// message boxes, file and folder dialogs, the shell opener hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/testing/qt_environment.h"

using namespace platform::ui;
using platform::text::sjis;

namespace {

// Runs while the program's globals are initialised, so the environment is requested before the
// first test starts.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvx_ui_tests");

// Two numbered buttons ending the dialog with 10 and 20; counts initialisations.
class TwoButtonDialog : public Dialog {
public:
    int inits = 0;

protected:
    bool OnInitDialog() override {
        ++inits;
        auto* layout = new QVBoxLayout(this);
        auto* a = MakeControl<QPushButton>(this, 101, QStringLiteral("A"));
        auto* b = MakeControl<QPushButton>(this, 102, QStringLiteral("B"));
        // The field is a child of the dialog but is not put in the layout. The tests need it only
        // to be found by its number and to take the focus.
        MakeControl<QLineEdit>(this, 103);
        layout->addWidget(a);
        layout->addWidget(b);
        // Passing the dialog as the context object ends the connection when the dialog is
        // destroyed, so the captured pointer is not used after that.
        connect(a, &QPushButton::clicked, this, [this] { EndDialog(10); });
        connect(b, &QPushButton::clicked, this, [this] { EndDialog(20); });
        return true;
    }
};

class UiTest : public ::testing::Test {
protected:
    // Each queue and the hook are shared by the tests of this program. Some lambdas capture locals
    // of the test body by reference, so whatever was not used must be dropped here.
    void TearDown() override {
        ClearDialogScripts();
        ClearMessageBoxScripts();
        ClearFileDialogScripts();
        ClearFolderBrowseScripts();
        SetShellOpenHook({});
    }
};

TEST_F(UiTest, ControlsAreFoundByNumber) {
    TwoButtonDialog dlg;
    PushDialogScript([](Dialog& d) {
        EXPECT_NE(d.GetDlgItemAs<QLineEdit>(103), nullptr);
        EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(101), nullptr);  // a button, not an edit
        EXPECT_EQ(ControlId(d.GetDlgItem(102)), 102);
        EXPECT_EQ(d.GetDlgItem(999), nullptr);
        // Button 102 ends the run with 20, so the result of DoModal also proves that the number
        // reached the second button.
        ClickControl(&d, 102);
    });
    EXPECT_EQ(dlg.DoModal(), 20);
}

TEST_F(UiTest, ScriptedRunsTakeScriptsInOrderAndInitialiseOnce) {
    TwoButtonDialog dlg;
    // Both scripts are queued before the first run, and each run takes one from the front: the
    // results are 10, then 20. The dialog object is the same, so its second run must not build the
    // controls again.
    PushDialogScript([](Dialog& d) { ClickControl(&d, 101); });
    PushDialogScript([](Dialog& d) { ClickControl(&d, 102); });
    EXPECT_EQ(dlg.DoModal(), 10);
    EXPECT_EQ(dlg.DoModal(), 20);
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_EQ(PendingDialogScripts(), 0u);
}

TEST_F(UiTest, EscapeCloseAndIdleScriptsGiveCancel) {
    const DialogScript scripts[] = {
        [](Dialog& d) { PressEscape(&d); }, [](Dialog& d) { CloseWindow(&d); },
        [](Dialog&) {},  // leaves the dialog open
    };
    for (const DialogScript& s : scripts) {
        // A new dialog for each script, so that no round depends on how the one before was ended.
        TwoButtonDialog dlg;
        PushDialogScript(s);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(UiTest, UnscriptedModalRunOffscreenEndsWithCancel) {
    ASSERT_TRUE(IsUnattended());
    TwoButtonDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The dialog is still initialised once although no script was there to look at it.
    EXPECT_EQ(dlg.inits, 1);
}

// A message without a parent gives the keyboard back to the window that
// had it, so that its keys work on after the answer.
TEST_F(UiTest, AModalRunGivesTheKeyboardBackToTheWindowThatHadIt) {
    TwoButtonDialog window;
    ASSERT_TRUE(window.Create());
    window.activateWindow();
    // The window system reports activation with a delay, so this waits in steps of 10 ms, at most
    // 50 of them, or about half a second. The ASSERT below then decides.
    for (int i = 0; i < 50 && QApplication::activeWindow() != &window; ++i) QTest::qWait(10);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    window.GetDlgItem(103)->setFocus();
    TwoButtonDialog message;
    PushDialogScript([](Dialog& d) { ClickControl(&d, 101); });
    EXPECT_EQ(message.DoModal(), 10);
    for (int i = 0; i < 50 && QApplication::activeWindow() != &window; ++i) QTest::qWait(10);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    // Getting the window back is not enough: the focus must also be on the same field, or typed
    // keys would go elsewhere.
    EXPECT_EQ(QApplication::focusWidget(), window.GetDlgItem(103));
}

TEST_F(UiTest, MessageBoxPassesRequestAndResult) {
    MessageBoxRequest seen;
    // The request is copied out so that it can be checked after the call has returned.
    PushMessageBoxScript([&](const MessageBoxRequest& r) {
        seen = r;
        return IDNO;
    });
    EXPECT_EQ(MessageBox(nullptr, sjis("削除しますか？"), "T", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen.text, sjis("削除しますか？"));
    EXPECT_EQ(seen.flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    // Unscripted: the close result.
    EXPECT_EQ(MessageBox(nullptr, "x", "T", MB_OK), IDOK);
    // What an unanswered box returns depends on its buttons: IDOK when OK is the only one,
    // IDCANCEL when there is a Cancel.
    EXPECT_EQ(MessageBox(nullptr, "x", "T", MB_YESNOCANCEL), IDCANCEL);
}

TEST_F(UiTest, FilterConversion) {
    // A label that already ends with its pattern is kept, as in "EXCEL(*.xlsx)". Otherwise the
    // patterns are appended with spaces for semicolons: "CSV (*.csv; *.txt)" does not match
    // "(*.csv *.txt)" literally and so gets both. The last case ends with a single bar and is
    // still read.
    struct Case {
        std::string filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {}},
        {"Text (*.txt)|*.txt||", {"Text (*.txt)"}},
        {"EXCEL(*.xlsx)|*.xlsx|CSV (*.csv; *.txt)|*.csv;*.txt||",
         {"EXCEL(*.xlsx)", "CSV (*.csv; *.txt) (*.csv *.txt)"}},
        {"DB|*.dbm|All|*.*||", {"DB (*.dbm)", "All (*.*)"}},
        {"Src|*.cbl;*.cob|", {"Src (*.cbl *.cob)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertFilter(c.filter), c.expected) << c.filter;
}

TEST_F(UiTest, FileDialogScriptedChoiceAndCancel) {
    FileDialog dlg(false, "txt", "out", OFN_OVERWRITEPROMPT, "Text|*.txt||");
    dlg.SetInitialFolder("/data");
    FileDialogRequest seen;
    PushFileDialogScript([&](const FileDialogRequest& r) {
        seen = r;
        // The scripted path has no extension, so the "txt" given to the constructor is added and
        // GetPathName yields "/data/report.txt". GetFileExt gives the extension without its dot.
        return std::vector<std::string>{"/data/report"};
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(seen.openDialog);
    EXPECT_EQ(seen.initialFolder, "/data");
    EXPECT_EQ(seen.fileName, "out");
    EXPECT_EQ(dlg.GetPathName(), "/data/report.txt");  // default extension added
    EXPECT_EQ(dlg.GetFileName(), "report.txt");
    EXPECT_EQ(dlg.GetFileExt(), "txt");
    EXPECT_EQ(dlg.GetFileTitle(), "report");

    PushFileDialogScript([](const FileDialogRequest&) { return std::nullopt; });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), "/data/report.txt");  // the last choice stays
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);                // unscripted, unattended
}

TEST_F(UiTest, FileDialogMultiSelectionKeepsOrder) {
    FileDialog dlg(true, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    PushFileDialogScript([](const FileDialogRequest&) {
        return std::vector<std::string>{"/a/b.cbl", "/a/a.cbl"};
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The paths are deliberately not in alphabetical order, so a sorted result would fail.
    EXPECT_EQ(dlg.GetSelectedPaths(), (std::vector<std::string>{"/a/b.cbl", "/a/a.cbl"}));
}

TEST_F(UiTest, FolderBrowserScripted) {
    FolderBrowseRequest seen;
    PushFolderBrowseScript([&](const FolderBrowseRequest& r) {
        seen = r;
        return std::string("/chosen");
    });
    EXPECT_EQ(BrowseForFolder(nullptr, sjis("選択"), "/start"), std::optional<std::string>("/chosen"));
    EXPECT_EQ(seen.prompt, sjis("選択"));
    EXPECT_EQ(seen.startFolder, "/start");
    // The one script was used up by the first call, so this one runs unanswered and counts as
    // cancelled.
    EXPECT_EQ(BrowseForFolder(nullptr, "p", "/start"), std::nullopt);
}

TEST_F(UiTest, ShellOpenHookSeesTargetAndFolder) {
    std::string target, folder;
    SetShellOpenHook([&](const std::string& t, const std::string& f) {
        target = t;
        folder = f;
        return true;
    });
    EXPECT_TRUE(ShellOpen("help/a.html", "/prod"));
    // The relative target arrives as it was given; it is not joined with the folder before the
    // hook sees it.
    EXPECT_EQ(target, "help/a.html");
    EXPECT_EQ(folder, "/prod");
}

TEST_F(UiTest, TextConversionRoundTrips) {
    const std::string s = sjis("メッセージ種別:");
    // Compared with a string built directly from UTF-8, because a round trip alone would also pass
    // if both conversions made matching mistakes.
    EXPECT_EQ(ToQString(s), QString::fromUtf8("メッセージ種別:"));
    EXPECT_EQ(FromQString(ToQString(s)), s);
}

}  // namespace
