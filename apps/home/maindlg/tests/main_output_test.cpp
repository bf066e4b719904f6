// The output run of the main window against a stand-in for the document
// work program: the destination checks, the ends of the run for each result
// of the database build and of the document output (messages, the log's
// result, the clean-up and the update-time file), the destination dialogs
// and the output settings frame.
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "apps/home/confirm/CQVXLastConfirmDlg.h"
#include "apps/home/docsets/CQVXMakeDocSetDlg.h"
#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/maindlg/tests/sample_road.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/testsupport/real_run.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/shell_open.h"
#include "writers/tests/docx_reader.h"

namespace hometest {
namespace {

namespace ui = platform::ui;

// The fixture puts a scripted test child in the product folder under the name the window starts,
// qvfilelink. Tests steer that child through QVHOME_CHILD_* environment variables (exit codes, log
// text, a file to remove) and read what it received from the file named in QVHOME_CHILD_RECORD.
// Sources and output go to a temporary folder of each test's own.
class OutputRunTest : public MainWindowTest {
protected:
    OutputRunTest() {
        // A link rather than a copy: EndsOfTheRun deletes this entry to make the program go
        // missing, and the built binary must outlive that.
        fs::create_symlink(qvtest::BuildBinDir() + "/qvhome_test_child", product.file("qvfilelink"));
        fs::create_directories(platform::fs::NativePath(work.path() / "src"));
        fs::create_directories(platform::fs::NativePath(work.path() / "out"));
        // The sources only need to exist under these names; SetTargets lists the same two paths.
        for (const char* name : {"PAYMAIN.cob", "PAYCALC.cob"})
            qvtest::WriteFile(work.file(std::string("src/") + name), "");
        // The hook takes the place of the real shell, so pressing Yes to the log question launches
        // nothing. It returns true as if the opening had worked and keeps the targets in order, to
        // be compared with LogPath().
        ui::SetShellOpenHook([this](const std::string& target, const std::string&) {
            opened.push_back(target);
            return true;
        });
    }
    // The hook captures this fixture and is held outside it, so it has to be taken away here; a
    // later opening would otherwise write to a destroyed vector.
    ~OutputRunTest() override { ui::SetShellOpenHook({}); }

    // Both targets listed, the first one chosen.
    void SetTargets(CQVHOMEDlg& d, const char* first = "1") {
        // The three lists run in parallel: entry i of each belongs to the same target, so they
        // must keep the same length. PAYCALC always has the mark "0", so a default call chooses
        // one target and SetTargets(d, "0") chooses none.
        d.m_KnownPaths = {work.file("src/PAYMAIN.cob"), work.file("src/PAYCALC.cob")};
        d.m_KnownTimes = {CQVXResourceManegementFile::kNeverOutput, CQVXResourceManegementFile::kNeverOutput};
        d.m_KnownMarks = {first, "0"};
    }
    static void SetDestination(CQVHOMEDlg& d, const std::string& text) {
        // The text goes into the edit box, as if typed, and not into m_strOutputFolder, so the
        // code under test has to fetch it from the control itself.
        d.GetDlgItemAs<QLineEdit>(CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(text));
    }
    // The kind shown with one document of it ticked.
    static void Choose(CQVHOMEDlg& d, int kind) {
        // Kind 2 picks index 1, kind 3 index 2 and any other value index 0. Choose(d, 3) thus
        // shows 調査用資料 and ticks データ項目対プログラム, and Choose(d, 1) shows 設計書 and ticks モジュール定義.
        const char* kinds[] = {"設計書", "一覧表", "調査用資料"};
        ChooseKind(d, kinds[kind == 2 ? 1 : kind == 3 ? 2 : 0]);
        QTreeWidgetItem* item = kind == 2 ? Item(d, {"プログラム関連", "プログラム一覧"})
                                : kind == 3
                                    ? Item(d, {"調査用資料[プログラム]関連", "データ項目対プログラム"})
                                    : Item(d, {"プログラム関連", "モジュール定義"});
        // A press toggles the box. Tables of cases choose the same kind several times in one
        // window, and an unconditional press would untick the document on the second call.
        if (!CQVHOMEDlg::IsChecked(item)) Do(d, item, Press::checkBox);
    }

    // The output button pressed with OK to the confirmation and to every
    // message, Yes to the last one when it asks; the messages shown are
    // those of the ids.
    void PressOutput(CQVHOMEDlg& d, const std::vector<const char*>& shown, bool question) {
        // Messages collect over the whole test, so the count before the press marks where this
        // run's own messages begin.
        const size_t from = Shown().size();
        // Answers are used up in the order they are queued: the confirmation's comes first, then
        // one for each message. For two messages with a question the queue is OK, OK, Yes. The
        // confirmation is a dialog of its own and does not appear among the messages compared
        // below.
        dialogs.Answer(ui::IDOK);
        for (size_t i = 0; i < shown.size(); ++i)
            dialogs.Answer(question && i + 1 == shown.size() ? ui::IDYES : ui::IDOK);
        // A fatal assertion leaves only this helper, not the test that called it; callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        std::vector<std::string> expected;
        for (const char* id : shown) expected.push_back(Said(id));
        EXPECT_EQ(ShownSince(from), expected);
    }

    std::string Msg(const std::string& id) const { return HomeTest::Text(id); }
    // What a message box of the run shows: the final questions name the log.
    std::string Said(const std::string& id) const {
        // Only these two ids carry the log's path on a second line. The log itself keeps the bare
        // message as its result, so LastResult() is compared with Msg() and message boxes with
        // Said().
        if (id != "MS_TOP_ERR_0540" && id != "MS_TOP_WAR_0550") return Msg(id);
        return Msg(id) + "\n" + sjis("実行ログ：") + LogPath();
    }
    std::string LogPath() const { return OwnTemp("QV-MIRVEL_LOG(PAY).TXT"); }
    std::string UpdateTimeFile() const { return system.file("PAY_P.RMF"); }
    // The text between the two rule lines of the log's last result.
    std::string LastResult() const {
        // The search goes backwards, so with several results in one log the newest is taken. With
        // rules of 73 bytes at 100 and 193, the text begins at 173 and is 193 - 100 - 73 - 1 = 19
        // bytes long; the last 1 drops the line end before the closing rule.
        const std::string log = LinesOf(qvtest::ReadFile(LogPath()));
        const std::string rule = std::string(72, '-') + "\n";
        const size_t end = log.rfind(rule);
        // The test for 0 is needed as well as the one for npos: end - 1 would wrap round to the
        // largest size_t, and the next search would find the same rule again instead of an earlier
        // one.
        if (end == std::string::npos || end == 0) return "<none>";
        const size_t begin = log.rfind(rule, end - 1);
        if (begin == std::string::npos) return "<none>";
        return log.substr(begin + rule.size(), end - begin - rule.size() - 1);
    }

    qvtest::TempDir work;
    std::vector<std::string> opened;
};

// The check is called directly and not through the output button, so passing cases neither ask for
// the confirmation nor start a child. All cases share one window and one output folder, and
// folders created by earlier cases stay for later ones.
TEST_P(OutputRunTest, Destinations) {
    const std::string out = work.str() + "/out";
    // This plain file blocks a folder of the same name. It is used both as the destination itself
    // (kind 1) and as the parent of a list file (kind 2), and both give MS_TOP_WAR_0880.
    qvtest::WriteFile(out + "/notes", "a file, not a folder");
    struct Case {
        int kind;
        int office;
        std::string destination;
        int answer;  // to the creation question, 0 when none is asked
        bool passes;
        std::vector<const char*> messages;
        std::string created;
    };
    // Kind 1 wants a folder, kind 2 a file ending in .xls for office 0 or .xlsx for office 1, and
    // kind 3 a .csv file for either office. The case of the extension does not matter: list.XLS
    // passes with office 0, while list.xlsx there gives MS_TOP_ERR_0200 and list.xls with office 1
    // gives MS_TOP_ERR_0201. For kinds 2 and 3 the folder to create is the file's parent.
    const Case cases[] = {
        {1, 0, "", 0, false, {"MS_TOP_WAR_0160"}, ""},
        {1, 0, "out/design", 0, false, {"MS_TOP_WAR_0165"}, ""},
        {1, 0, out, 0, true, {}, ""},
        {1, 0, out + "/report.DOCX", 0, false, {"MS_TOP_ERR_0190"}, ""},
        {1, 0, out + "/book.xls", 0, false, {"MS_TOP_ERR_0190"}, ""},
        {1, 0, out + "/notes", 0, false, {"MS_TOP_WAR_0880"}, ""},
        {1, 0, out + "/new/design", ui::IDYES, true, {"MS_TOP_0001"}, out + "/new/design"},
        {1, 0, out + "/none", ui::IDNO, false, {"MS_TOP_0001"}, ""},
        {2, 0, out, 0, false, {"MS_TOP_ERR_0200"}, ""},
        {2, 0, out + "/", 0, false, {"MS_TOP_ERR_0200"}, ""},
        {2, 0, out + "/list.XLS", 0, true, {}, ""},
        {2, 0, out + "/list.xlsx", 0, false, {"MS_TOP_ERR_0200"}, ""},
        {2, 1, out + "/list.xls", 0, false, {"MS_TOP_ERR_0201"}, ""},
        {2, 1, out + "/list.Xlsx", 0, true, {}, ""},
        {2, 0, out + "/notes/list.xls", 0, false, {"MS_TOP_WAR_0880"}, ""},
        {2, 0, out + "/lists/list.xls", ui::IDYES, true, {"MS_TOP_0001"}, out + "/lists"},
        {2, 1, out + "/nolists/list.xlsx", ui::IDNO, false, {"MS_TOP_0001"}, ""},
        {3, 0, out + "/impact.csv", 0, true, {}, ""},
        {3, 1, out + "/impact.CsV", 0, true, {}, ""},
        {3, 0, out + "/impact.txt", 0, false, {"MS_TOP_ERR_0200"}, ""},
        {3, 1, out + "/impact.txt", 0, false, {"MS_TOP_ERR_0201"}, ""},
        {3, 0, "impact.csv", 0, false, {"MS_TOP_WAR_0165"}, ""},
        {3, 0, out + "/csv/impact.csv", ui::IDYES, true, {"MS_TOP_0001"}, out + "/csv"},
    };
    Run([&](CQVHOMEDlg& d) {
        // The working folder belongs to the whole process. If one try left it changed, relative
        // paths would mean something else for everything that runs afterwards, so it is compared
        // after all cases.
        const fs::path before = fs::current_path();
        SetTargets(d);
        for (const Case& c : cases) {
            Choose(d, c.kind);
            // The format is written straight into the run's settings here; the next test sends it
            // through the system's options instead.
            Info().OfficeType = static_cast<uint8_t>(c.office);
            SetDestination(d, c.destination);
            if (c.answer) dialogs.Answer(c.answer);
            const size_t from = Shown().size();
            EXPECT_EQ(d.CheckOutputFileNames(), c.passes) << c.kind << " " << c.destination;
            std::vector<std::string> expected;
            for (const char* id : c.messages) expected.push_back(Msg(id));
            EXPECT_EQ(ShownSince(from), expected) << c.kind << " " << c.destination;
            if (!c.created.empty()) {
                EXPECT_TRUE(fs::is_directory(platform::fs::NativePath(c.created))) << c.created;
            }
        }
        // Answering No to the creation question must leave nothing behind, neither the folder
        // named for a design document nor the parent folder of a list.
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(out + "/none")));
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(out + "/nolists")));
        EXPECT_EQ(fs::current_path(), before) << "every try comes back";

        // Nothing chosen to output from, then nothing ticked.
        Choose(d, 1);
        SetDestination(d, out);
        SetTargets(d, "0");
        size_t from = Shown().size();
        EXPECT_FALSE(d.CheckOutputFileNames());
        EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_WAR_0140"}));
        SetTargets(d);
        // Unticking from the root clears every kind's ticks. The targets were chosen again just
        // before, so the missing document is the only reason left for the refusal.
        d.SetCheckRecursive(d.GetRootItem(), false);
        from = Shown().size();
        EXPECT_FALSE(d.CheckOutputFileNames());
        EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_WAR_0150"}));
    });
}

// A list with a folder as its destination, as a user types it after a
// design run: the message says that a file name with the list's extension
// is wanted, for either Office format, and names no extension that was not
// typed as the cause.
TEST_P(OutputRunTest, AListToAFolderAsksForAFileNameWithTheListsExtension) {
    const std::string out = work.str() + "/out";
    for (int office : {1, 0}) {
        SCOPED_TRACE(office);
        // The format the common options give the system.
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(
            static_cast<uint8_t>(office));
        // The option was changed in memory only; the system is registered again before Run opens
        // the window that is to use it.
        RegisterSystem("PAY");
        std::string message, supplement;
        // The handler reads the two text fields while the box is open. They are joined later, so
        // the test does not depend on which of them carries which part of the wording.
        dialogs.OnDialog(CQVXDLGMessageBox::IDD, [&](ui::Dialog& box) {
            message = LinesOf(ui::FromQString(
                box.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText()));
            supplement = LinesOf(ui::FromQString(
                box.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_SUPPLY)->toPlainText()));
        });
        Run([&](CQVHOMEDlg& d) {
            SetTargets(d);
            Choose(d, 2);
            SetDestination(d, out);
            const size_t from = Shown().size();
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
            // One message and no more: the run stops at the destination check and brings up no
            // second box after it.
            EXPECT_EQ(ShownSince(from).size(), 1u);
        });
        // The handler holds references to strings of this loop round, so an empty one replaces it
        // before they go out of scope.
        dialogs.OnDialog(CQVXDLGMessageBox::IDD, [](ui::Dialog&) {});
        // The window's texts are converted to UTF-8 here because the literals they are searched
        // for are UTF-8. Elsewhere the tests go the other way and convert the literal with sjis().
        const std::string said = platform::text::ToUtf8(message + "\n" + supplement);
        EXPECT_NE(said.find("拡張子"), std::string::npos) << said;
        EXPECT_NE(said.find(office == 1 ? "拡張子が.xlsxのファイル名" : ".xls"), std::string::npos) << said;
        EXPECT_EQ(said.find("できません"), std::string::npos) << said;
        EXPECT_EQ(said.find("拡張子を.xlsxにしてください"), std::string::npos) << said;
    }
}

// One run of design documents to a folder, ended by the scripted codes of
// the two children.
TEST_P(OutputRunTest, EndsOfTheRun) {
    struct Case {
        int build;   // exit of the database build; -999: the program is missing
        int output;  // exit of the document output; -999: missing by then
        std::vector<const char*> shown;
        const char* result;  // the message id the log's result shows
        bool updateTimes;
        bool question;  // the final message asks to open the log
        int runs;
    };
    // Only a build code of 0 lets the document output start, which is why runs is 2 or, with the
    // program gone by then, 1. Codes 1 and 2 show a message when they come from the build but none
    // when they come from the output; the log gets the same result either way. Output code 3 ends
    // with a warning, yet still writes the update-time file, which otherwise only a full success
    // does.
    const Case cases[] = {
        {0, 0, {"MS_TOP_INF_0530"}, "MS_TOP_INF_0530", true, false, 2},
        {1, 0, {"MS_TOP_INF_0570"}, "MS_TOP_INF_0570", false, false, 1},
        {2, 0, {"MS_TOP_INF_0560"}, "MS_TOP_INF_0560", false, false, 1},
        {3, 0, {"MS_TOP_ERR_0490", "MS_TOP_ERR_0540"}, "MS_TOP_ERR_0540", false, true, 1},
        {9, 0, {"MS_TOP_ERR_0490", "MS_TOP_ERR_0540"}, "MS_TOP_ERR_0540", false, true, 1},
        {-999,
         0,
         {"MS_TOP_ERR_0315", "MS_TOP_ERR_0490", "MS_TOP_ERR_0540"},
         "MS_TOP_ERR_0540",
         false,
         true,
         0},
        {0, 1, {}, "MS_TOP_INF_0570", false, false, 2},
        {0, 2, {}, "MS_TOP_INF_0560", false, false, 2},
        {0, 3, {"MS_TOP_WAR_0550"}, "MS_TOP_WAR_0550", true, true, 2},
        {0, 9, {"MS_TOP_ERR_0540"}, "MS_TOP_ERR_0540", false, true, 2},
        {0, 4, {"MS_TOP_ERR_0540"}, "MS_TOP_ERR_0540", false, true, 2},
        {0, -999, {"MS_TOP_ERR_0325", "MS_TOP_ERR_0540"}, "MS_TOP_ERR_0540", false, true, 1},
    };
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    // The bar in this text appears as a line end in the log, as the expected entries below show.
    qvtest::ScopedEnv childLog("QVHOME_CHILD_LOG", "child says hello|");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.build) + " then " + std::to_string(c.output));
        // Every case starts without the files of the one before, so whatever exists afterwards was
        // written by this run.
        fs::remove(platform::fs::NativePath(record));
        fs::remove(platform::fs::NativePath(UpdateTimeFile()));
        fs::remove(platform::fs::NativePath(LogPath()));
        opened.clear();
        // Two kinds of case remove the link, one before the run and one in the middle of it, so it
        // is put back here. symlink_status looks at the link itself and not at its target;
        // creating a link that is still there would throw.
        if (!fs::exists(fs::symlink_status(product.file("qvfilelink"))))
            fs::create_symlink(qvtest::BuildBinDir() + "/qvhome_test_child", product.file("qvfilelink"));
        if (c.build == -999) fs::remove(platform::fs::NativePath(product.file("qvfilelink")));
        // The ending of the variable's name selects the child: MDp for the database build, MOs for
        // the output of design documents. The variables last until the end of this loop round.
        qvtest::ScopedEnv build("QVHOME_CHILD_EXIT_MDp", std::to_string(c.build));
        qvtest::ScopedEnv output("QVHOME_CHILD_EXIT_MOs", std::to_string(c.output));
        // The build child removes the program's link while it runs. The program is therefore
        // present for the first start and missing for the second, which gives MS_TOP_ERR_0325
        // where a missing program at the first start gives MS_TOP_ERR_0315.
        qvtest::ScopedEnv remove("QVHOME_CHILD_REMOVE_MDp",
                                 c.output == -999 ? product.file("qvfilelink") : "");
        Run([&](CQVHOMEDlg& d) {
            SetTargets(d);
            Choose(d, 1);
            SetDestination(d, work.str() + "/out");
            ASSERT_NO_FATAL_FAILURE(PressOutput(d, c.shown, c.question));
            // The window has to be usable again after every end of the run, failed starts
            // included, because the user may correct something and press the button once more.
            EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
            EXPECT_TRUE(d.isEnabled());
        });
        EXPECT_EQ(LastResult(), Msg(c.result));
        const std::string log = LinesOf(qvtest::ReadFile(LogPath()));
        if (c.build == -999) {
            EXPECT_NE(log.find(Msg("MS_TOP_ERR_0315") + "\n" + Msg("MS_TOP_ERR_0490") + "\n"),
                      std::string::npos);
            EXPECT_EQ(log.find("child says hello"), std::string::npos);
        } else {
            EXPECT_NE(log.find(Msg("MS_TOP_INF_0460") + "\nchild says hello\n"), std::string::npos)
                << "the child's log follows the start entry";
        }
        if (c.output == -999) {
            EXPECT_NE(log.find(Msg("MS_TOP_ERR_0325") + "\n"), std::string::npos);
        }
        // These are the cases in which the output child really ran. Its start entry follows the
        // build's closing entry directly, its own log comes next, and MS_TOP_INF_0580 closes it
        // whatever its exit code was.
        if (c.build == 0 && c.output != -999) {
            EXPECT_NE(log.find(Msg("MS_TOP_INF_0480") + "\n" + Msg("MS_TOP_INF_0460") +
                               "\nchild says hello\n" + Msg("MS_TOP_INF_0580") + "\n"),
                      std::string::npos);
        }
        // find gives the first occurrence, and its position counts bytes of the log's own
        // encoding, hence the converted search text.
        EXPECT_EQ(log.find(sjis("ドキュメント出力開始")), 24u) << "one start banner";
        EXPECT_EQ(fs::exists(platform::fs::NativePath(UpdateTimeFile())), c.updateTimes);
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))))
            << "the temporary database's folder is gone";
        EXPECT_EQ(opened, c.question ? std::vector<std::string>{LogPath()} : std::vector<std::string>{});
        EXPECT_EQ(QVXReadTopDlg(), 0u);
        std::string runs =
            fs::exists(platform::fs::NativePath(record)) ? qvtest::ReadFile(record) : std::string();
        int count = 0;
        // A run counts only where "run" fills a line from its start. In "run\narg=-MOs\nrun\n" the
        // matches are at 0 and 13, and the byte before 13 is a line end, so the count is 2. The
        // step of 4 is the length of the text searched for.
        for (size_t at = 0; (at = runs.find("run\n", at)) != std::string::npos; at += 4)
            if (at == 0 || runs[at - 1] == '\n') ++count;
        EXPECT_EQ(count, c.runs);
        if (c.runs == 2) {
            EXPECT_NE(runs.find("arg=-MOs\n"), std::string::npos);
            EXPECT_NE(runs.find("OutputFolder=" + work.str() + "/out\n"), std::string::npos);
        }
        // The destination is remembered for every end in the table, failures included. Only giving
        // up the confirmation leaves the old value, as ConfirmationGivenUpWritesNothing shows.
        EXPECT_EQ(CQVHOMEApp::GetProfileString("OutputFolder"), work.str() + "/out");
    }
}

// The final message of a run that failed or left documents out asks
// whether to open the log, names it, and opens it on Yes; the log and the
// temporary database lie in the user's own folder, which no other user
// can enter.
TEST_P(OutputRunTest, TheFinalQuestionNamesTheLogAndOpensItOnYes) {
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    // Only the output's exit code is scripted. The build must succeed without one, since the
    // expected message is the only one of the run and comes from the output's end.
    for (const auto& [exit, id] : {std::pair{"3", "MS_TOP_WAR_0550"}, std::pair{"9", "MS_TOP_ERR_0540"}}) {
        for (int answer : {ui::IDYES, ui::IDNO}) {
            SCOPED_TRACE(std::string(exit) + " " + std::to_string(answer));
            qvtest::ScopedEnv output("QVHOME_CHILD_EXIT_MOs", exit);
            opened.clear();
            fs::remove(platform::fs::NativePath(record));
            std::vector<std::string> buttons;
            std::string supplement;
            dialogs.OnDialog(CQVXDLGMessageBox::IDD, [&](ui::Dialog& box) {
                // The handler runs for each message box, so clearing first leaves the buttons of
                // the last one. isHidden() asks whether a button was hidden on purpose;
                // isVisible() would also be false for all of them as long as the box itself is not
                // on screen.
                buttons.clear();
                for (int button : {CQVXDLGMessageBox::IDC_BUTTON_LEFT, CQVXDLGMessageBox::IDC_BUTTON_MIDDLE,
                                   CQVXDLGMessageBox::IDC_BUTTON_RIGHT})
                    if (auto* b = box.GetDlgItemAs<QPushButton>(button); b && !b->isHidden())
                        buttons.push_back(b->text().toStdString());
                supplement = ui::FromQString(
                    box.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_SUPPLY)->toPlainText());
            });
            Run([&](CQVHOMEDlg& d) {
                SetTargets(d);
                Choose(d, 1);
                SetDestination(d, work.str() + "/out");
                const size_t from = Shown().size();
                dialogs.Answer(ui::IDOK);  // the confirmation
                dialogs.Answer(answer);
                ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
                const std::vector<std::string> said = ShownSince(from);
                // Fatal, because the next line reads said[0].
                ASSERT_EQ(said.size(), 1u);
                EXPECT_EQ(said[0], Msg(id) + "\n" + sjis("実行ログ：") + LogPath());
            });
            dialogs.OnDialog(CQVXDLGMessageBox::IDD, [](ui::Dialog&) {});
            EXPECT_EQ(buttons, (std::vector<std::string>{"はい", "いいえ"}));
            EXPECT_NE(supplement.find(sjis("「はい」を押すと実行ログを開きます")), std::string::npos)
                << platform::text::ToUtf8(supplement);
            EXPECT_EQ(opened,
                      answer == ui::IDYES ? std::vector<std::string>{LogPath()} : std::vector<std::string>{});
            // The log stays after either answer; No only means that it is not opened now.
            EXPECT_TRUE(fs::exists(platform::fs::NativePath(LogPath())));
        }
    }
    // lstat does not follow links, so a link to a directory would fail the S_ISDIR check. Mode
    // 0700 and the effective user as owner together mean that other ordinary users can neither
    // list nor enter the folder.
    struct stat own {};
    ASSERT_EQ(::lstat(OwnTemp().c_str(), &own), 0);
    EXPECT_TRUE(S_ISDIR(own.st_mode));
    EXPECT_EQ(own.st_mode & 0777, 0700u);
    EXPECT_EQ(own.st_uid, ::geteuid());
    // The path is taken from what the build child received, which shows where the database was
    // really to be built. The checks below make sure that nothing was put directly into the shared
    // folder beside the user's own.
    EXPECT_NE(qvtest::ReadFile(record).find("DatabaseName=" + OwnTemp("QVHOME_DBM/PAY_QVHOME.dbm") + "\n"),
              std::string::npos)
        << qvtest::ReadFile(record);
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(temp.file("QVHOME_DBM"))));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(temp.file("QV-MIRVEL_LOG(PAY).TXT"))));
}

// A user's folder in the shared temporary folder that someone else made (a
// link to elsewhere in its place): the run neither writes its log nor
// builds its database there, and says that the log cannot be opened.
TEST_P(OutputRunTest, ARunRefusesAUserFolderThatIsNotItsOwn) {
    qvtest::TempDir elsewhere;
    // The link is made before the run and leads to an existing folder this user can write to.
    // Following it would therefore work and leave files there, so an empty folder at the end shows
    // that the run refused the link itself.
    fs::create_directory_symlink(elsewhere.path(), OwnTemp());
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    Run([&](CQVHOMEDlg& d) {
        SetTargets(d);
        Choose(d, 1);
        SetDestination(d, work.str() + "/out");
        ASSERT_NO_FATAL_FAILURE(PressOutput(d, {"MS_TOP_ERR_0360"}, false));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
    });
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(record))) << "no child was started";
}

// Comment output on: the extraction comes between the two children for
// design documents, never for investigation documents.
TEST_P(OutputRunTest, CommentExtraction) {
    fs::create_directories(platform::fs::NativePath(system.path() / "template"));
    qvtest::WriteFile(system.file("template/body.ini"), "[rule]\n");
    sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder(system.file("template"));
    // The template folder and this rule file are what turn comment output on for the system. The
    // assertion on OutputComment below confirms it, since the run would otherwise skip the
    // extraction and prove nothing about it.
    sys.GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles(system.file("template/body.ini").c_str(), "");
    RegisterSystem("PAY");
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    // A file of an earlier extraction is not this run's to delete.
    const std::string earlier = temp.file("earlier.cai");
    qvtest::WriteFile(earlier, "");
    // The list is filled as if an earlier extraction had left an entry. The run has to empty the
    // list at its start without deleting the file, and then delete only what it added itself; the
    // two checks after the run look at both halves.
    app->m_TempFiles = {earlier};
    Run([&](CQVHOMEDlg& d) {
        SetTargets(d);
        Choose(d, 1);
        ASSERT_EQ(Info().OutputComment, 1);
        // The comment files, of fixed names, go to the user's own folder.
        EXPECT_EQ(Info().CommentWorkFolder, OwnTemp() + "/");
        SetDestination(d, work.str() + "/out");
        const size_t from = Shown().size();
        // The child built no database, so the extraction finds none.
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        // The failure shows up three times: the extraction's own message, the run's message for
        // that step, and the final question, which names the log.
        EXPECT_EQ(ShownSince(from), (std::vector<std::string>{Msg("MS_TOP_ERR_0350"), Msg("MS_TOP_ERR_0510"),
                                                              Said("MS_TOP_ERR_0540")}));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
    });
    EXPECT_TRUE(app->m_TempFiles.empty());
    EXPECT_TRUE(fs::exists(platform::fs::NativePath(earlier)));
    EXPECT_EQ(LastResult(), Msg("MS_TOP_ERR_0540"));
    const std::string log = LinesOf(qvtest::ReadFile(LogPath()));
    EXPECT_NE(log.find(Msg("MS_TOP_INF_0480") + "\n" + Msg("MS_TOP_ERR_0510") + "\n"), std::string::npos);
    // A failed extraction ends the run before the second child, so only the build appears in the
    // record.
    EXPECT_EQ(qvtest::ReadFile(record).find("arg=-MOs"), std::string::npos) << "no document output";
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(UpdateTimeFile())));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))));

    // Investigation documents go on without comments.
    fs::remove(platform::fs::NativePath(record));
    fs::remove(platform::fs::NativePath(LogPath()));
    Run([&](CQVHOMEDlg& d) {
        SetTargets(d);
        Choose(d, 3);
        SetDestination(d, work.str() + "/out/impact.csv");
        const size_t from = Shown().size();
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_INF_0530"}));
    });
    // Investigation documents start the child with -MOe where design documents use -MOs.
    // MS_TOP_INF_0500 is the entry that follows a successful extraction, so its absence shows that
    // none took place.
    EXPECT_NE(qvtest::ReadFile(record).find("arg=-MOe"), std::string::npos);
    EXPECT_EQ(LinesOf(qvtest::ReadFile(LogPath())).find(Msg("MS_TOP_INF_0500")), std::string::npos);
}

// A main window whose comment extraction leaves a comment file and answers
// as scripted.
class ScriptedExtractionWindow : public CQVHOMEDlg {
public:
    // What the extraction reports: 0 lets the document output follow, 1 and 2 end the run without
    // a message, and other values, negative ones too, count as errors.
    int result = 0;
    std::string commentFile;
    int calls = 0;
    // The file is written and entered in the application's list before the result is returned, so
    // even a failing extraction leaves something for the run to clean up. The document passed in
    // is not used.
    int ExtractComments(CQVXOutputDocument&) override {
        ++calls;
        qvtest::WriteFile(commentFile, "comments");
        CQVHOMEApp::GetApp()->m_TempFiles.push_back(commentFile);
        return result;
    }
};

// Each result of the comment extraction between the two children: the
// messages, the log's result, the clean-up of the comment files and of the
// database, and the update-time file.
TEST_P(OutputRunTest, EndsOfTheCommentExtraction) {
    fs::create_directories(platform::fs::NativePath(system.path() / "template"));
    qvtest::WriteFile(system.file("template/body.ini"), "[rule]\n");
    sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder(system.file("template"));
    sys.GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles(system.file("template/body.ini").c_str(), "");
    RegisterSystem("PAY");
    struct Case {
        int extracted;
        std::vector<const char*> shown;
        const char* result;  // the message id the log's result shows
        bool documents;      // the document output ran
        bool updateTimes;
        bool question;
    };
    // Results 1 and 2 leave only an entry in the log, like the same codes from the output child in
    // EndsOfTheRun. 9 and -1 end alike, so the sign of an error code makes no difference.
    const Case cases[] = {
        {0, {"MS_TOP_INF_0530"}, "MS_TOP_INF_0530", true, true, false},
        {1, {}, "MS_TOP_INF_0570", false, false, false},
        {2, {}, "MS_TOP_INF_0560", false, false, false},
        {9, {"MS_TOP_ERR_0510", "MS_TOP_ERR_0540"}, "MS_TOP_ERR_0540", false, false, true},
        {-1, {"MS_TOP_ERR_0510", "MS_TOP_ERR_0540"}, "MS_TOP_ERR_0540", false, false, true},
    };
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extracted);
        fs::remove(platform::fs::NativePath(record));
        fs::remove(platform::fs::NativePath(UpdateTimeFile()));
        fs::remove(platform::fs::NativePath(LogPath()));
        opened.clear();
        const std::string commentFile = temp.file("PAYMAIN.cai");
        int calls = 0;
        // The test opens its own window class and so sets the main window's handler itself instead
        // of calling Run. The cast holds because the only main window opened while this handler is
        // set is the ScriptedExtractionWindow below.
        dialogs.OnDialog(CQVHOMEDlg::IDD, [&](ui::Dialog& dialog) {
            CQVXSplashWnd::DestroyCurrent();
            auto& d = static_cast<ScriptedExtractionWindow&>(dialog);
            d.result = c.extracted;
            d.commentFile = commentFile;
            SetTargets(d);
            Choose(d, 1);
            ASSERT_EQ(Info().OutputComment, 1);
            SetDestination(d, work.str() + "/out");
            ASSERT_NO_FATAL_FAILURE(PressOutput(d, c.shown, c.question));
            EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
            // The count is copied out because the window no longer exists when it is checked.
            calls = d.calls;
        });
        {
            // The inner block destroys the window before the files and the log are looked at, so
            // whatever it does on closing is included in the checks.
            ScriptedExtractionWindow window;
            window.DoModal();
        }
        dialogs.OnDialog(CQVHOMEDlg::IDD, [](ui::Dialog&) {});
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(LastResult(), Msg(c.result));
        const std::string log = LinesOf(qvtest::ReadFile(LogPath()));
        // If the entry is not in the log, find returns npos and substr would throw. Limiting the
        // start to the log's length gives an empty text instead, and the expectations below fail
        // with the log printed.
        const std::string after = log.substr(std::min(log.find(Msg("MS_TOP_INF_0480")), log.size()));
        if (c.extracted == 0) {
            EXPECT_EQ(after.find(Msg("MS_TOP_INF_0480") + "\n" + Msg("MS_TOP_INF_0500") + "\n" +
                                 Msg("MS_TOP_INF_0460") + "\n"),
                      0u)
                << platform::text::ToUtf8(log);
            EXPECT_NE(after.find(Msg("MS_TOP_INF_0600") + "\n" + Msg("MS_TOP_INF_0580") + "\n"),
                      std::string::npos)
                << platform::text::ToUtf8(log);
        } else {
            // Nothing between the extraction's start and the result.
            const std::string rule = std::string(72, '-') + "\n";
            // For the results 1 and 2 the closing rule follows the build's last entry directly;
            // for errors one line with MS_TOP_ERR_0510 stands between them. An empty list of shown
            // messages tells the two apart.
            const std::string expected = Msg("MS_TOP_INF_0480") + "\n" +
                                         (c.shown.empty() ? std::string() : Msg("MS_TOP_ERR_0510") + "\n") +
                                         rule;
            EXPECT_EQ(after.substr(0, expected.size()), expected) << platform::text::ToUtf8(log);
        }
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(commentFile)))
            << "the comment files go in every end";
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))));
        EXPECT_EQ(fs::exists(platform::fs::NativePath(UpdateTimeFile())), c.updateTimes);
        EXPECT_EQ(qvtest::ReadFile(record).find("arg=-MOs") != std::string::npos, c.documents);
        EXPECT_EQ(opened, c.question ? std::vector<std::string>{LogPath()} : std::vector<std::string>{});
        EXPECT_EQ(QVXReadTopDlg(), 0u);
    }
}

// The design documents of the program group proper (its two lists need
// list options of their own).
const char* const kDesigns[] = {"モジュール構造図", "モジュール定義", "セクション構造図",
                                "インタフェース定義"};

// The main road: the payroll sample compiled, its system registered by its
// own program or made by the system picker from the shipped default system
// with no setting touched, the targets chosen in the selection dialog and
// the program group's design documents ticked; the real document work
// program builds the temporary database and writes the documents, which a
// reader then opens.
TEST_P(OutputRunTest, DesignDocumentsOfTheSampleSystem) {
    // A missing reader fails the test instead of skipping it, since a skipped run would look as if
    // the documents had been read.
    if (!wordtest::HasPythonDocx()) GTEST_FAIL() << "python3-docx is not installed";
    const std::vector<std::string> sais = PrepareSampleSystem(product, work, GetParam());
    ASSERT_FALSE(sais.empty());
    // The application object is made anew once the sample system is in place, so the window works
    // with SAMPLE and not with the PAY system of the other tests.
    NewApp();
    const std::string out = work.file("documents");
    const std::string rmf = work.file("system/SAMPLE_P.RMF");
    std::string shownLog;
    std::map<std::string, std::string> before;
    Run([&](CQVHOMEDlg& d) {
        ChooseTargetsInDialog(dialogs, d, work.file("src"), sais);
        // The times are noted after the targets were chosen and before the run, so
        // ExpectUpdateTimes compares against the state the run itself started from.
        before = UpdateTimes(rmf);
        ChooseKind(d, "設計書");
        for (const char* document : kDesigns) Do(d, Item(d, {"プログラム関連", document}), Press::checkBox);
        // Four documents were pressed, yet six entries are ticked: their group and the root take a
        // tick along with them.
        EXPECT_EQ(Ticks(d), (std::vector<std::string>{
                                "root", "プログラム関連", "プログラム関連/モジュール構造図",
                                "プログラム関連/モジュール定義", "プログラム関連/セクション構造図",
                                "プログラム関連/インタフェース定義"}));
        SetDestination(d, out);
        const size_t from = Shown().size();
        // The destination is checked before the confirmation is shown, so the answer for the
        // folder has to be queued first.
        dialogs.Answer(ui::IDYES);  // to the creation of the folder
        dialogs.Answer(ui::IDOK);   // to the confirmation
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        // The log is read right after the run and before the messages are compared, so a wrong
        // message prints it as the explanation.
        shownLog = LinesOf(qvtest::ReadFile(OwnTemp("QV-MIRVEL_LOG(SAMPLE).TXT")));
        EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_0001", "MS_TOP_INF_0530"}))
            << platform::text::ToUtf8(shownLog);
    });
    // Each document for each program of the sample (the class has none),
    // opened as a reader opens it: its heading table names the program and
    // its source file.
    qvtest::TempDir media;
    const auto documents = wordtest::ReadDocx(out, media.str());
    std::vector<std::string> expected, written;
    // Four documents for six programs make 24 files, named like モジュール定義(SAMPLE-SALCOB10).docx.
    // expected holds the names in UTF-8 for the reader's result, while written holds the full
    // paths in the program's encoding for the check of the log.
    for (const char* document : kDesigns)
        for (const char* program : {"SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21", "SALCOB30", "SALCOB40"}) {
            const std::string name = std::string(document) + "(SAMPLE-" + program + ").docx";
            expected.push_back(name);
            written.push_back(out + "/" + sjis(name.c_str()));
            const auto found = documents.find(name);
            // A missing document is passed over here, because the comparison of all names below
            // reports it together with any surplus one.
            if (found == documents.end()) continue;
            std::string cells;
            for (const wordtest::Table& table : found->second.tables)
                for (const auto& row : table)
                    for (const std::string& cell : row) cells += cell + "|";
            // Position 0 means that the first table of the document opens with these four cells;
            // the same text further down would not do.
            EXPECT_EQ(cells.find(std::string("プログラム名|") + program + "|ファイル名|" + program + ".cob|"),
                      0u)
                << name << ": " << cells;
        }
    std::vector<std::string> names;
    for (const auto& entry : documents) names.push_back(entry.first);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << platform::text::ToUtf8(shownLog);
    // SALCOB10's interface is the return code of its USING phrase, PIC 9
    // at level 01; each module definition carries its picture.
    const auto interface = documents.find("インタフェース定義(SAMPLE-SALCOB10).docx");
    // Fatal, because the iterator is dereferenced just below.
    ASSERT_NE(interface, documents.end());
    bool argument = false;
    for (const wordtest::Table& table : interface->second.tables)
        for (const auto& row : table)
            argument = argument || (row.size() >= 5 && row[1] == "01" && row[2] == "FUKKI-CODE10" &&
                                    row[3] == "9(01)" && row[4] == "DISPLAY");
    EXPECT_TRUE(argument);
    for (const auto& [name, content] : documents) {
        // rfind with position 0 can only match at the very start, which makes this a test for a
        // prefix. モジュール構造図 begins with the same word but does not match.
        if (name.rfind("モジュール定義", 0) == 0) {
            EXPECT_EQ(content.pictures.size(), 1u) << name;
        }
    }

    ExpectSampleRunLog(
        shownLog, [this](const char* id) { return Msg(id); }, written);
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))));
    ExpectUpdateTimes(before, rmf, sais);
}

TEST_P(OutputRunTest, UpdateTimesOfTheChosenTargets) {
    Run([&](CQVHOMEDlg& d) {
        SetTargets(d);
        Choose(d, 1);
        SetDestination(d, work.str() + "/out");
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        EXPECT_NE(d.m_KnownTimes[0], CQVXResourceManegementFile::kNeverOutput)
            << "the chosen one has its time";
        EXPECT_EQ(d.m_KnownTimes[1], CQVXResourceManegementFile::kNeverOutput);
    });
    // The file is read back after the window has closed. It keeps both targets in their listed
    // order, so index 0 is the chosen PAYMAIN in the file as it is in memory.
    CQVXResourceManegementFile file;
    std::vector<std::string> lines, paths, times, flags;
    ASSERT_TRUE(file.Read(1, lines));
    ASSERT_TRUE(file.ParseLines(lines, paths, times, flags));
    EXPECT_EQ(paths, (std::vector<std::string>{work.file("src/PAYMAIN.cob"), work.file("src/PAYCALC.cob")}));
    EXPECT_EQ(flags, (std::vector<std::string>{"0", "0"})) << "the file keeps no choice";
    EXPECT_NE(times[0], CQVXResourceManegementFile::kNeverOutput);
    EXPECT_EQ(times[1], CQVXResourceManegementFile::kNeverOutput);
}

// A run with a document set in use whose choices changed after it was
// chosen offers to register it again; the answer decides.
TEST_P(OutputRunTest, ARunWithAChangedSetOffersToRegisterItAgain) {
    const struct {
        bool change;
        int answer;
        bool rewritten;
    } cases[] = {{false, ui::IDYES, false}, {true, ui::IDNO, false}, {true, ui::IDYES, true}};
    // Without a change nothing is asked, so the first case's Yes stays unused and the set file
    // keeps its bytes. With a change, No leaves the file alone and only Yes rewrites it.
    const std::string setFile = system.file("PAY_MONTHLY.DSF");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.change) + " " + std::to_string(c.answer));
        // The set registered in the previous round is removed, so each round registers MONTHLY as
        // a new set.
        fs::remove(platform::fs::NativePath(setFile));
        Run([&](CQVHOMEDlg& d) {
            SetTargets(d);
            Choose(d, 1);
            SetDestination(d, work.str() + "/out");
            // The handler is set before the command because the dialog is modal: the name is typed
            // and OK pressed while TriggerCommand is still running.
            dialogs.OnDialog(CQVXMakeDocSetDlg::IDD, [](ui::Dialog& dialog) {
                dialog.GetDlgItemAs<QLineEdit>(CQVXMakeDocSetDlg::IDC_EDIT_NAME)->setText("MONTHLY");
                ui::ClickControl(&dialog, ui::IDOK);
            });
            ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_REGISTER_DOCUMENT_SET));
            ASSERT_EQ(d.m_strDocumentSetName, "MONTHLY");
            // The content is kept before the tick is changed. Comparing it with the file after the
            // run shows whether the set was written again.
            const std::string registered = qvtest::ReadFile(setFile);
            // モジュール定義 (210010) was ticked; モジュール構造図 (210040) joins it.
            if (c.change) Do(d, Item(d, {"プログラム関連", "モジュール構造図"}), Press::checkBox);
            const size_t from = Shown().size();
            dialogs.Answer(ui::IDOK);  // the confirmation
            dialogs.Answer(ui::IDOK);  // the run's end
            dialogs.Answer(c.answer);
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
            std::vector<std::string> expected = {Msg("MS_TOP_INF_0530")};
            if (c.change) expected.push_back(Msg("MS_TOP_INF_0180"));
            EXPECT_EQ(ShownSince(from), expected) << "registering again asks nothing more";
            const std::string now = qvtest::ReadFile(setFile);
            EXPECT_EQ(now != registered, c.rewritten);
            // The new document's number appears only after registering again, while the one ticked
            // from the beginning has to stay in every case.
            EXPECT_EQ(now.find("210040:") != std::string::npos, c.rewritten);
            EXPECT_NE(now.find("210010:"), std::string::npos);
        });
    }
}

TEST_P(OutputRunTest, ConfirmationGivenUpWritesNothing) {
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    // A known earlier value makes it visible if the cancelled run stored its destination after
    // all.
    CQVHOMEApp::WriteProfileString("OutputFolder", "/before");
    std::vector<std::string> targets;
    // The targets are copied while the confirmation is open, since the dialog is gone by the time
    // they are compared.
    dialogs.OnDialog(CQVXLastConfirmDlg::IDD,
                     [&](ui::Dialog& d) { targets = static_cast<CQVXLastConfirmDlg&>(d).m_Targets; });
    Run([&](CQVHOMEDlg& d) {
        SetTargets(d);
        // Both targets are marked here so that the confirmation has to list both, in the order of
        // the known paths.
        d.m_KnownMarks = {"1", "1"};
        Choose(d, 1);
        SetDestination(d, work.str() + "/out");
        dialogs.Answer(ui::IDCANCEL);
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
    });
    EXPECT_EQ(targets,
              (std::vector<std::string>{work.file("src/PAYMAIN.cob"), work.file("src/PAYCALC.cob")}));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(record)));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(LogPath())));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(UpdateTimeFile())));
    EXPECT_EQ(CQVHOMEApp::GetProfileString("OutputFolder"), "/before");
    // Giving up is silent. The confirmation itself does not count, since Shown() holds message
    // boxes and not this dialog.
    EXPECT_TRUE(Shown().empty());
}

// An analysis database takes at most 30 inputs: more chosen targets are
// refused when the output is asked for, before the final confirmation, in
// one message with the limit and their number; 30 go on to the
// confirmation, as do targets that are not chosen and project files, whose
// members only the run counts.
TEST_P(OutputRunTest, MoreThanThirtyChosenInputsAreRefusedBeforeTheConfirmation) {
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    int confirmations = 0;
    dialogs.OnDialog(CQVXLastConfirmDlg::IDD, [&](ui::Dialog&) { ++confirmations; });
    const struct {
        int chosen, notChosen, projects;
        // 30 inputs with 2 project files pass although 32 targets are chosen, since project files
        // stay out of this count; 31 is the first number refused. The 40 shows that the message
        // gives the number chosen and not the excess over the limit.
        bool refused;
    } cases[] = {{30, 1, 0, false}, {31, 0, 0, true}, {30, 0, 2, false}, {40, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chosen) + " chosen");
        confirmations = 0;
        Run([&](CQVHOMEDlg& d) {
            d.m_KnownPaths.clear();
            d.m_KnownTimes.clear();
            d.m_KnownMarks.clear();
            // All three parallel lists grow together. The named files are not created, because the
            // count works on the list alone.
            const auto add = [&](const std::string& name, const char* mark) {
                d.m_KnownPaths.push_back(work.file("src/" + name));
                d.m_KnownTimes.push_back(CQVXResourceManegementFile::kNeverOutput);
                d.m_KnownMarks.push_back(mark);
            };
            for (int i = 0; i < c.chosen; ++i) add("P" + std::to_string(i) + ".sai", "1");
            for (int i = 0; i < c.notChosen; ++i) add("N" + std::to_string(i) + ".sai", "0");
            for (int i = 0; i < c.projects; ++i) add("J" + std::to_string(i) + ".prj", "1");
            Choose(d, 1);
            SetDestination(d, work.str() + "/out");
            // A refused round never reaches the confirmation and leaves its answer unused;
            // clearing keeps it from being given in this round.
            dialogs.Clear();
            // Cancelling ends the accepted rounds at the confirmation, so no round starts a child
            // or writes a log, as the checks after the loop expect.
            dialogs.Answer(ui::IDCANCEL);
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
            EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
        });
        std::string refusal = Msg("MS_DBM_ERR_0414");
        // The limit is already part of the message text, and only the number is filled in. For 31
        // chosen targets the two characters %s become 31.
        refusal.replace(refusal.find("%s"), 2, std::to_string(c.chosen));
        EXPECT_EQ(Shown(), c.refused ? std::vector<std::string>{refusal} : std::vector<std::string>{});
        EXPECT_EQ(confirmations, c.refused ? 0 : 1);
    }
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(record)));
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(LogPath())));
}

TEST_P(OutputRunTest, SubschemaDocumentRunsWithSourceNames) {
    const std::string record = temp.file("record.txt");
    qvtest::ScopedEnv recordEnv("QVHOME_CHILD_RECORD", record);
    Run([&](CQVHOMEDlg& d) {
        SetTargets(d);
        ChooseKind(d, "調査用資料");
        // Its name type is never chosen in a wizard: the run fixes it.
        Info().SourceNameType = 2;
        QTreeWidgetItem* subschema = Item(d, {"調査用資料[プログラム]関連", "サブスキーマ対プログラム"});
        Do(d, subschema, Press::checkBox);
        SetDestination(d, work.str() + "/out/sub.csv");
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
    });
    // The settings are read from what the child received and not from Info(), so the check covers
    // what the run really handed over.
    const std::string runs = qvtest::ReadFile(record);
    EXPECT_NE(runs.find("arg=-MOe\n"), std::string::npos);
    EXPECT_NE(runs.find("SourceNameType=SOURCE\n"), std::string::npos);
}

TEST_P(OutputRunTest, BrowsingTheDestination) {
    std::vector<ui::FileDialogRequest> requests;
    std::vector<std::string> prompts;
    Run([&](CQVHOMEDlg& d) {
        // The start folder is set directly so that the folder dialog's request can be checked
        // against it; prompt and folder are joined with a bar to compare both at once.
        d.m_strOutputFolder = "/start";
        // Design documents: a folder.
        ui::PushFolderBrowseScript([&](const ui::FolderBrowseRequest& r) -> std::optional<std::string> {
            prompts.push_back(r.prompt + "|" + r.startFolder);
            return std::string("/chosen/folder");
        });
        d.OnBrowseOutput();
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_OUTPUT_FOLDER), "/chosen/folder");
        EXPECT_EQ(d.m_strOutputFolder, "/chosen/folder");

        // Lists: a file named after the document and the system.
        ChooseKind(d, "一覧表");
        Do(d, Item(d, {"プログラム関連", "プログラム一覧"}), Press::checkBox);
        // The first round starts in /chosen/folder, left by the folder choice. Its result moves
        // the start to /lists/here, where the second round then begins.
        for (int office : {0, 1}) {
            Info().OfficeType = static_cast<uint8_t>(office);
            ui::PushFileDialogScript(
                [&](const ui::FileDialogRequest& r) -> std::optional<std::vector<std::string>> {
                    requests.push_back(r);
                    return std::vector<std::string>{"/lists/here/book.xls"};
                });
            d.OnBrowseOutput();
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_OUTPUT_FOLDER), "/lists/here/book.xls");
            // For a file the box shows the full path while the remembered folder is only its
            // parent. For design documents both hold the same text.
            EXPECT_EQ(d.m_strOutputFolder, "/lists/here");
        }
        // Investigation documents; a cancelled choice keeps what was shown.
        ChooseKind(d, "調査用資料");
        Do(d, Item(d, {"調査用資料[プログラム]関連", "データ項目対プログラム"}), Press::checkBox);
        ui::PushFileDialogScript(
            [&](const ui::FileDialogRequest& r) -> std::optional<std::vector<std::string>> {
                requests.push_back(r);
                return std::nullopt;
            });
        d.OnBrowseOutput();
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_OUTPUT_FOLDER), "/lists/here/book.xls");
    });
    EXPECT_EQ(prompts, (std::vector<std::string>{sjis("ドキュメント出力先フォルダ選択") + "|/start"}));
    // Fatal, because the requests are read by index below: two for the lists and one for the
    // investigation document.
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) {
        // A false openDialog marks a dialog for saving, so a file that does not exist yet can be
        // named.
        EXPECT_FALSE(r.openDialog);
        EXPECT_EQ(r.title, sjis("出力ドキュメントファイル名の指定"));
    }
    EXPECT_EQ(requests[0].fileName, sjis("プログラム一覧(PAY).xls"));
    // The filter is written as pairs of a description and a pattern separated by bars, with a
    // double bar at the end.
    EXPECT_EQ(requests[0].filter, sjis("Excelファイル (*.xls)|*.xls||"));
    EXPECT_EQ(requests[0].initialFolder, "/chosen/folder");
    EXPECT_EQ(requests[1].fileName, sjis("プログラム一覧(PAY).xlsx"));
    EXPECT_EQ(requests[1].filter, sjis("Excelファイル (*.xlsx)|*.xlsx||"));
    EXPECT_EQ(requests[1].initialFolder, "/lists/here");
    // The office format is still 1 from the loop above, yet the name ends in .csv: investigation
    // documents do not follow it.
    EXPECT_EQ(requests[2].fileName, sjis("データ項目対プログラム(PAY).csv"));
    EXPECT_EQ(requests[2].filter, sjis("CSVファイル (*.csv)|*.csv||"));
}

// A main window whose wizard changes the settings and ends as scripted.
class WizardWindow : public CQVHOMEDlg {
public:
    int ending = 0;
    std::vector<std::pair<int, int>> runs;
    // Three settings of different types are changed before the result is returned, a number, a
    // list and a text, so undoing a cancelled wizard has to restore each of them.
    int RunOutputWizard(int kind, int caption) override {
        runs.emplace_back(kind, caption);
        CQVXOutInfomation& info = CQVHOMEApp::GetApp()->m_OutInfo;
        info.TitleShadow = 7;
        info.SourceConditions = {"CHANGED"};
        info.OutputFolder = "/wizard";
        return ending;
    }
};

TEST_P(OutputRunTest, OutputSettingsUndoneUnlessFinished) {
    std::vector<std::pair<int, int>> runs;
    dialogs.OnDialog(CQVHOMEDlg::IDD, [&](ui::Dialog& dialog) {
        CQVXSplashWnd::DestroyCurrent();
        auto& d = static_cast<WizardWindow&>(dialog);
        const int kinds[] = {1, 2, 3};
        for (int kind : kinds) {
            Choose(d, kind);
            // The settings are gathered before they are noted, so the comparison after the
            // cancelled wizard starts from filled values. The system is released again before
            // OnOutputSettings is called.
            d.GatherOutputSettings();
            Info().ReleaseSystem();
            const uint8_t shadow = static_cast<uint8_t>(Info().TitleShadow);
            const std::vector<std::string> conditions = Info().SourceConditions;
            const std::string folder = Info().OutputFolder;
            d.ending = ui::IDCANCEL;
            d.OnOutputSettings();
            EXPECT_EQ(Info().TitleShadow, shadow) << kind;
            EXPECT_EQ(Info().SourceConditions, conditions) << kind;
            EXPECT_EQ(Info().OutputFolder, folder) << kind;
            EXPECT_EQ(Info().SmfAccess, nullptr) << "the system file is closed";
            d.ending = ui::ID_WIZFINISH;
            d.OnOutputSettings();
            // Finishing keeps the change that the cancelled pass just before had to undo, although
            // the wizard did exactly the same both times.
            EXPECT_EQ(Info().SourceConditions, std::vector<std::string>{"CHANGED"}) << kind;
        }
        // The runs are copied before the list is cleared for the last part, which has to show that
        // no wizard opens.
        runs = d.runs;
        // Investigation documents of copy libraries open no wizard.
        d.runs.clear();
        Choose(d, 1);
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY));
        // The kind is set in the field and not through the controls, so OnOutputSettings meets
        // investigation documents together with copy libraries directly.
        d.m_nDocumentKind = 3;
        const size_t from = Shown().size();
        d.OnOutputSettings();
        EXPECT_TRUE(d.runs.empty());
        EXPECT_EQ(ShownSince(from), Messages({"MS_WRK_ERR_0205"}));
    });
    WizardWindow window;
    window.DoModal();
    // Each kind appears twice, once cancelled and once finished, and the caption passed with it is
    // 172 plus the kind, such as 173 for design documents.
    EXPECT_EQ(runs,
              (std::vector<std::pair<int, int>>{{1, 173}, {1, 173}, {2, 174}, {2, 174}, {3, 175}, {3, 175}}));
}

// The tests are parameterised, so without this line none of them would run. The parameter is the
// way the system is set up, which DesignDocumentsOfTheSampleSystem also passes on through
// GetParam().
HOME_TEST_ON_STARTING_SYSTEMS(OutputRunTest);

}  // namespace
}  // namespace hometest
