// The main window's batch option file command: the checks that stop it
// before the batch option file dialog, the documents it hands on, and the
// settings it leaves for the dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <map>

#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "sysstore/CQVXDataLink.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDocument.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "writers/tests/docx_reader.h"

namespace hometest {
namespace {

using Names = std::vector<std::string>;
namespace ui = platform::ui;

// Runs the command against a work folder with an existing "out" and a "missing" that is never
// made. The handler counts the openings of the batch option dialog, so a test can tell a command
// that was stopped (0) from one that went through (1).
class MainBatchTest : public MainWindowTest {
protected:
    MainBatchTest() {
        fs::create_directories(platform::fs::NativePath(work.path() / "out"));
        fs::create_directories(platform::fs::NativePath(work.path() / "src"));
        // The handler only counts. What closes the dialog is the answer a test queues, such as
        // IDCANCEL.
        dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [this](ui::Dialog&) { ++batchDialogs; });
    }

    // The system's Office file format: 0 the older, 1 the newer formats.
    void UseOfficeFormat(int type) {
        // Both the system in memory and its file are changed. The value stays in sys, so a table
        // of cases has to set it for each row, before the window is opened.
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(static_cast<uint8_t>(type));
        WriteSmf(SmfPath(), sys);
    }
    // The kind chosen as the user does, with one document of it ticked.
    void Prepare(CQVHOMEDlg& d, const char* kind) {
        const std::string k = kind;
        // Delivery is not a kind of its own in the selection: it is reached from the design
        // documents by the delivery box.
        ChooseKind(d, k == "納品" ? "設計書" : kind);
        if (k == "納品") {
            // Delivery format ticks everything: the root's box clears it again.
            ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);
            // Without this click all documents would stay ticked, and the click on the structure
            // diagram below would clear it instead of ticking it.
            Do(d, d.GetRootItem(), Press::checkBox);
        }
        if (k == "設計書" || k == "納品")
            Do(d, Item(d, {"プログラム関連", "モジュール構造図"}), Press::checkBox);
        if (k == "一覧表") Do(d, Item(d, {"プログラム関連", "プログラム一覧"}), Press::checkBox);
        if (k == "調査用資料")
            Do(d, Item(d, {"調査用資料[プログラム]関連", "データ項目対プログラム"}), Press::checkBox);
    }
    static QLineEdit* Destination(CQVHOMEDlg& d) {
        return ui::FindControlAs<QLineEdit>(&d, CQVHOMEDlg::IDC_OUTPUT_FOLDER);
    }
    // The destination typed, the focus elsewhere, then the command.
    void Create(CQVHOMEDlg& d, const std::string& destination) {
        Destination(d)->setText(ui::ToQString(destination));
        // Selection and focus are taken away first, so if the destination is focused and selected
        // afterwards, the command has done it.
        Destination(d)->deselect();
        d.GetTree()->setFocus();
        // The handler is called directly, not through the menu, so that an empty destination also
        // reaches its checks.
        d.OnCreateBatchOptionFile();
    }
    std::string W(const std::string& relative) const { return work.file(relative); }

    qvtest::TempDir work;
    int batchDialogs = 0;
};

// Walks through the stops of the command one by one. In each row the dialog must not open, the
// row's messages and no others must appear, and the destination must be ready for retyping.
TEST_P(MainBatchTest, EachStopShowsItsMessageAndLeavesTheDestinationSelected) {
    struct Case {
        const char* kind;
        int office;
        std::string destination;
        // Queued in advance for the question whether to use a missing folder; rows that end in a
        // plain warning need none.
        std::vector<int> answers;
        Names shown;  // message ids
    };
    // One name of 300 characters is longer than the 255 bytes common Linux file systems allow. Its
    // row expects only the length message and not the question about a missing folder, so the
    // length has to be checked first.
    const std::string tooLong(300, 'a');
    // Extensions are tried in both cases of letters. For lists in the newer format a folder gives
    // MS_TOP_ERR_0200 and only a workbook of the other format MS_TOP_ERR_0201; for investigations
    // the format alone picks the message, so a folder gives 0201 there.
    const Case cases[] = {
        {"設計書", 0, "", {}, {"MS_TOP_WAR_0160"}},
        // Only absolute paths without an empty component.
        {"設計書", 0, "out", {}, {"MS_TOP_WAR_0165"}},
        {"設計書", 0, W("out").replace(0, 1, "//"), {}, {"MS_TOP_WAR_0165"}},
        {"設計書", 0, work.str() + "//out", {}, {"MS_TOP_WAR_0165"}},
        {"設計書", 0, "C:\\OUT", {}, {"MS_TOP_WAR_0165"}},
        {"設計書", 0, "\\\\SERVER\\SHARE", {}, {"MS_TOP_WAR_0165"}},
        // Design documents go into a folder.
        {"設計書", 0, W("out/PAYMAIN.DOC"), {}, {"MS_TOP_ERR_0190"}},
        {"設計書", 1, W("out/paymain.docx"), {}, {"MS_TOP_ERR_0190"}},
        {"納品", 1, W("out/LIST.xlsx"), {}, {"MS_TOP_ERR_0190"}},
        {"設計書", 0, W("missing"), {ui::IDNO}, {"MS_TOP_0002"}},
        {"設計書", 0, W("out/") + tooLong, {}, {"MS_TOP_WAR_0880"}},
        // Lists: a workbook of the system's format.
        {"一覧表", 0, W("out/LIST.XLSX"), {}, {"MS_TOP_ERR_0200"}},
        {"一覧表", 0, W("out/"), {}, {"MS_TOP_ERR_0200"}},
        {"一覧表", 1, W("out/LIST.XLS"), {}, {"MS_TOP_ERR_0201"}},
        {"一覧表", 1, W("out/"), {}, {"MS_TOP_ERR_0200"}},
        {"一覧表", 0, W("missing/LIST.xls"), {ui::IDNO}, {"MS_TOP_0002"}},
        // Investigations: a CSV file, refused with the format's message.
        {"調査用資料", 0, W("out/REF.TXT"), {}, {"MS_TOP_ERR_0200"}},
        {"調査用資料", 1, W("out/ref.txt"), {}, {"MS_TOP_ERR_0201"}},
        {"調査用資料", 1, W("out/"), {}, {"MS_TOP_ERR_0201"}},
        {"調査用資料", 0, W("missing/REF.csv"), {ui::IDNO}, {"MS_TOP_0002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.destination);
        // Before Run, because the window reads the format from the system file.
        UseOfficeFormat(c.office);
        Run([&](CQVHOMEDlg& d) {
            Prepare(d, c.kind);
            // Drops what the preparation may have shown, so that Shown() holds the messages of the
            // command alone. The answers are queued after it.
            dialogs.Clear();
            for (int a : c.answers) dialogs.Answer(a);
            Create(d, c.destination);
            std::vector<std::string> ids;
            // The rows hold message ids while Shown() gives texts, so each id is turned into its
            // text first.
            for (const std::string& id : c.shown) ids.push_back(HomeTest::Text(id));
            EXPECT_EQ(Shown(), ids);
            EXPECT_EQ(batchDialogs, 0);
            EXPECT_EQ(d.focusWidget(), Destination(d));
            EXPECT_EQ(Destination(d)->selectedText(), Destination(d)->text());
        });
        // Checked after each row: answering no must leave the disk untouched.
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(W("missing"))));
    }
}

// The counterpart of the stops: each row has to open the batch dialog exactly once, with no
// message except the question about a missing folder.
TEST_P(MainBatchTest, DestinationsThatSuitTheKindOpenTheDialog) {
    const struct {
        const char* kind;
        int office;
        std::string destination;
        std::vector<int> answers;
        Names shown;
    } cases[] = {
        {"設計書", 0, W("out"), {}, {}},
        {"設計書", 0, W("out/"), {}, {}},
        {"納品", 0, W("out"), {}, {}},
        {"一覧表", 0, W("out/LIST.xls"), {}, {}},
        {"一覧表", 1, W("out/LIST.XLSX"), {}, {}},
        {"調査用資料", 1, W("out/REF.CSV"), {}, {}},
        // The root is a folder like any other.
        {"設計書", 0, "/", {}, {}},
        {"一覧表", 0, "/LIST.XLS", {}, {}},
        // A missing folder is only asked about, never made here.
        {"設計書", 0, W("missing"), {ui::IDYES}, {"MS_TOP_0002"}},
        {"一覧表", 1, W("missing/LIST.xlsx"), {ui::IDYES}, {"MS_TOP_0002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.destination);
        UseOfficeFormat(c.office);
        Run([&](CQVHOMEDlg& d) {
            Prepare(d, c.kind);
            dialogs.Clear();
            for (int a : c.answers) dialogs.Answer(a);
            // Queued after the row's own answers, because they are used in order: for "missing"
            // IDYES goes to the question and IDCANCEL to the batch dialog.
            dialogs.Answer(ui::IDCANCEL);
            // The rows share one fixture, so the count of the row before has to be cleared.
            batchDialogs = 0;
            Create(d, c.destination);
            std::vector<std::string> ids;
            for (const std::string& id : c.shown) ids.push_back(HomeTest::Text(id));
            EXPECT_EQ(Shown(), ids);
            EXPECT_EQ(batchDialogs, 1);
            // The destination is handed on as typed: "out/" keeps its slash and "LIST.XLSX" its
            // capitals.
            EXPECT_EQ(app->m_OutInfo.OutputFolder, c.destination);
        });
        // Even after a yes the folder does not exist, so whatever runs later has to make it.
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(W("missing"))));
    }
}

TEST_P(MainBatchTest, OnlySourceAnalysisFilesCanBeChosenTargets) {
    const struct {
        // The two lists run in parallel: flag "1" at a position means that the path at the same
        // position is chosen.
        Names paths, flags;
        bool refused;
    } cases[] = {
        {{W("src/A.sai"), W("src/B.SAI")}, {"1", "1"}, false},
        {{W("src/A.sai"), W("src/B.cai")}, {"1", "1"}, true},
        {{W("src/A.cob")}, {"1"}, true},
        // A target not chosen is not looked at.
        {{W("src/A.sai"), W("src/B.cai")}, {"1", "0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paths.back() + " " + c.flags.back());
        Run([&](CQVHOMEDlg& d) {
            Prepare(d, "設計書");
            // Set after Prepare and straight before the command, so that these are the targets it
            // sees. The extension is compared without regard to case, as B.SAI in the first row
            // requires.
            app->m_TargetPaths = c.paths;
            app->m_TargetFlags = c.flags;
            dialogs.Clear();
            dialogs.Answer(ui::IDCANCEL);
            batchDialogs = 0;
            // Before any look at the destination, which is empty here.
            Create(d, c.refused ? "" : W("out"));
            // A refused row has two reasons to stop, its target and its empty destination; exactly
            // one message is expected, the one about the target.
            EXPECT_EQ(Shown(), c.refused ? Messages({"MS_BAT_WAR_0450"}) : std::vector<std::string>{});
            EXPECT_EQ(batchDialogs, c.refused ? 0 : 1);
        });
    }
}

TEST_P(MainBatchTest, TheTickedDocumentsBecomeKeysOfTheirCategory) {
    Run([&](CQVHOMEDlg& d) {
        // Cleared only once, here, so that the last check of the test covers all four commands.
        dialogs.Clear();
        ChooseKind(d, "設計書");
        Do(d, Item(d, {"画面関連", "画面レイアウト"}), Press::checkBox);
        Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::label);
        Do(d, Item(d, {"プログラム関連", "モジュール構造図"}), Press::space);
        // A key is written as kind, group and document joined by colons, in Shift_JIS.
        Create(d, W("out"));
        // In the order of the tree, whatever the order of the ticks.
        EXPECT_EQ(app->m_BatchOption.DocumentKeys, (Names{sjis("設計書:プログラム関連:モジュール構造図"),
                                                          sjis("設計書:プログラム関連:モジュール定義"),
                                                          sjis("設計書:画面関連:画面レイアウト")}));

        // A whole group ticked gives each of its documents.
        d.SetCheckRecursive(d.GetRootItem(), false);
        // Clicking the group ticks the documents below it. The group itself gives no key: one
        // click, two keys.
        Do(d, Item(d, {"ファイル関連"}), Press::checkBox);
        Create(d, W("out"));
        EXPECT_EQ(app->m_BatchOption.DocumentKeys, (Names{sjis("設計書:ファイル関連:ファイル領域定義"),
                                                          sjis("設計書:ファイル関連:ファイルレイアウト")}));

        ChooseKind(d, "一覧表");
        // Cleared first, so that the document ticked next is the only one and the expected list
        // has a single key.
        d.SetCheckRecursive(d.GetRootItem(), false);
        Do(d, Item(d, {"ファイル関連", "ファイル一覧"}), Press::checkBox);
        // The destination has to suit the kind, here a workbook of the newer format and a CSV file
        // below, or the command would show a message and the final check would fail.
        Create(d, W("out/FILES.xlsx"));
        EXPECT_EQ(app->m_BatchOption.DocumentKeys, (Names{sjis("一覧表:ファイル関連:ファイル一覧")}));

        ChooseKind(d, "調査用資料");
        d.SetCheckRecursive(d.GetRootItem(), false);
        Do(d, Item(d, {"調査用資料[登録集]関連", "プログラム対登録集"}), Press::checkBox);
        Create(d, W("out/COPY.csv"));
        EXPECT_EQ(app->m_BatchOption.DocumentKeys,
                  (Names{sjis("調査用資料:調査用資料[登録集]関連:プログラム対登録集")}));
        EXPECT_TRUE(Shown().empty());
    });
}

// Adds a design document with a number of its own and ticks it beside a known one. A single
// unknown document has to stop the whole command.
TEST_P(MainBatchTest, ADocumentTheBatchRunDoesNotKnowIsRefused) {
    // A document the user added to the system's program group.
    CQVXDataMap& map = *sys.GetDataMap();
    // Copied from a known document so that the other properties are valid; only the name and the
    // number are changed.
    CQVXDocument added(*map.GetDocument(sjis("モジュール定義")));
    added.SetDoc(sjis("処理説明書"));
    added.GetDocNo()->assign({210050});
    map.AddDocument(&added);
    CQVXDataLink node;
    node.SetKey(sjis("処理説明書"));
    // The tree node carries the same name and number as the document in the map. Both entries are
    // needed: the map holds the document, the link places it in the program group.
    node.SetKeyNo(210050);
    map.GetDocTypeLink(1)->GetLow(sjis("プログラム関連"))->AddLow(&node);
    // Written out before the window is opened, since the window takes its tree from the file.
    WriteSmf(SmfPath(), sys);
    Run([&](CQVHOMEDlg& d) {
        ChooseKind(d, "設計書");
        Do(d, Item(d, {"プログラム関連", "モジュール構造図"}), Press::checkBox);
        Do(d, Item(d, {"プログラム関連", "処理説明書"}), Press::checkBox);
        dialogs.Clear();
        Create(d, W("out"));
        EXPECT_EQ(Shown(), Messages({"MS_TOP_WAR_0890"}));
        EXPECT_EQ(batchDialogs, 0);
        // The keys stay as the command took them.
        EXPECT_EQ(app->m_BatchOption.DocumentKeys, (Names{sjis("設計書:プログラム関連:モジュール構造図"),
                                                          sjis("設計書:プログラム関連:処理説明書")}));
    });
}

// Checks what the command puts into the batch settings before the dialog opens: delivery gives
// method "1" and otherwise "2", the HTML box gives format "2" and otherwise "1".
TEST_P(MainBatchTest, TheSettingsTheDialogStartsFrom) {
    const struct {
        bool delivery, html;
        const char* method;
        const char* format;
    } cases[] = {
        {false, false, "2", "1"},
        {true, true, "1", "2"},
        {true, false, "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.format);
        Run([&](CQVHOMEDlg& d) {
            Prepare(d, c.delivery ? "納品" : "設計書");
            // Delivery format turns HTML on.
            if (c.delivery && !c.html) ui::ClickControl(&d, CQVHOMEDlg::IDC_HTML);
            dialogs.Clear();
            dialogs.Answer(ui::IDCANCEL);
            // Emptied so that the "PAY" found below must have been filled in by the command.
            app->m_BatchOption.SystemId.clear();
            // Through the menu, which the ticks and the destination enabled.
            Destination(d)->setText(ui::ToQString(W("out")));
            EXPECT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
            EXPECT_EQ(batchDialogs, 1);
            // Set back for the next row, which again expects exactly one opening.
            batchDialogs = 0;
            const QVXBatchOptionSettings& s = app->m_BatchOption;
            EXPECT_EQ(s.DesignOutputMethod, c.method);
            EXPECT_EQ(s.DesignOutputFormat, c.format);
            EXPECT_EQ(s.SystemId, "PAY");
            EXPECT_EQ(app->m_OutInfo.OutputFolder, W("out"));
        });
    }
}

}  // namespace
}  // namespace hometest

// The option file made through the main window and the dialog, run by the
// document work program's batch mode over the sample payroll application.
namespace hometest {
namespace {

namespace ui = platform::ui;
using Names = std::vector<std::string>;

// Follows the whole path: sources are compiled to analysis files, a sample system is made, the
// window and the batch dialog write an option file, a child process runs it, and the Word
// documents it leaves are read back. The helpers depend on that order.
class MainBatchRunTest : public MainWindowTest {
protected:
    // This is done in SetUp and not in the constructor, because GoogleTest's fatal failures return
    // from a void function and cannot be used in a constructor.
    void SetUp() override {
        // Fails instead of skipping, so that a machine without the package does not pass with
        // nothing tested.
        if (!wordtest::HasPythonDocx()) GTEST_FAIL() << "python3-docx is not installed";
        MakeProduct();
        // "src" takes the sources and analysis files, "documents" the results, and "batch" the
        // option file and the logs.
        for (const char* sub : {"src", "documents", "batch"})
            fs::create_directories(platform::fs::NativePath(work.path() / sub));
        CompileSources();
        Tool({Bin("qvsamplesys"), work.file("system"), "PAYROLL"});
        // Comes last, when the product folder, the registry keys and the sample system are in
        // place.
        NewApp();
    }
    ~MainBatchRunTest() override {
        std::error_code ec;
        // The current folder belongs to the whole process, so it is put back for the tests that
        // follow. This runs before the member work is destroyed, so the process is no longer
        // inside a folder about to go. The error code overload keeps a failure from throwing out
        // of the destructor.
        fs::current_path(startFolder, ec);
    }

    // The product folder as installed, its machine keys naming the build's
    // libraries.
    void MakeProduct() {
        const fs::path source = fs::path(qvtest::SourceDir()) / "product";
        fs::create_directories(platform::fs::NativePath(product.path() / "Template"));
        for (const char* name : {"JPEGSIZE.INI", "RECLAYOP.INI", "ZelEdit.ini"})
            fs::copy_file(source / name, product.path() / name);
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(source / "Default" / name, product.path() / "Default" / name);
        // Overwriting is allowed because the product folder may already hold this file; copy_file
        // would otherwise report an error.
        fs::copy_file(QV_BASEINFO_FILE, product.path() / "Default" / "baseinfo.smf",
                      fs::copy_options::overwrite_existing);
        for (const char* name : {"WORD_DEFAULT.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
            fs::copy_file(fs::path(QV_TEMPLATE_DIR) / name, product.path() / "Template" / name);
        const std::string seed = qvtest::InstalledMachineSeed(product.str());
        std::string error;
        // The import returns 0 on success; any other value ends this helper with the text in
        // error.
        ASSERT_EQ(platform::registry::ImportRegText(seed, &error), 0) << error;
    }

    // The sample's programs copied and compiled, as a user compiles them.
    void CompileSources() {
        const std::string options = work.file("payroll.cbi");
        // SAI=YES asks the compiler for the analysis files that Sai() names. The copybooks are
        // read from the source tree, so only the programs need copying.
        qvtest::WriteFile(options, std::string("SAI=YES\r\nLIB=\"") + PAYROLL_SOURCE_DIR +
                                       "/copy\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
        for (const auto& entry : fs::directory_iterator(fs::path(PAYROLL_SOURCE_DIR) / "src")) {
            if (entry.path().extension() != ".cob") continue;
            const fs::path copy = work.path() / "src" / entry.path().filename();
            // The programs are compiled from a copy, so that the outputs land in the work folder
            // and the source tree stays as it is.
            fs::copy_file(entry.path(), copy);
            Tool({Bin("kcobolc"), "-i", options, copy.string()});
            // Only the stem is kept: SALCOB20.cob gives "SALCOB20", which Sai() turns into
            // src/SALCOB20.sai.
            programs.push_back(copy.stem().string());
        }
        // A directory is listed in no fixed order; sorting makes the targets the same on each run.
        std::sort(programs.begin(), programs.end());
    }
    platform::process::RunResult Tool(const std::vector<std::string>& argv) {
        auto r = platform::process::Run(argv);
        // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a
        // value. The caller therefore goes on after a failed tool.
        EXPECT_EQ(r.exitCode, 0) << argv[0] << "\n" << r.out << r.err;
        return r;
    }
    static std::string Bin(const char* name) { return qvtest::BuildBinDir() + "/" + name; }
    std::string Sai(const std::string& program) const { return work.file("src/" + program + ".sai"); }

    // The window with the programs chosen and the program group's structure
    // diagram and module definition ticked; the batch dialog, which starts
    // from what it proposes, gets the option file, a result folder and the
    // target range, and creates the file.
    void CreateOptionFile(const char* range, std::vector<int> answers) {
        Run([&](CQVHOMEDlg& d) {
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_SYSTEM_ID).toStdString(), "PAYROLL");
            // All compiled programs are chosen anew on each call, since the test makes the option
            // file twice.
            app->m_TargetPaths.clear();
            for (const std::string& p : programs) app->m_TargetPaths.push_back(Sai(p));
            app->m_TargetFlags.assign(programs.size(), "1");
            ChooseKind(d, "設計書");
            Do(d, Item(d, {"プログラム関連", "モジュール構造図"}), Press::checkBox);
            Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
            ui::FindControlAs<QLineEdit>(&d, CQVHOMEDlg::IDC_OUTPUT_FOLDER)
                ->setText(ui::ToQString(work.file("documents")));
            dialogs.Clear();
            for (int a : answers) dialogs.Answer(a);
            // Set inside the dialog's handler and checked after the command. It stays false when
            // the dialog never opens, so the check covers that too.
            bool proposed = false;
            dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [&](ui::Dialog& s) {
                // The dialog should propose the folder the chosen analysis files lie in. This is
                // compared before anything in the dialog is changed.
                proposed = s.GetDlgItemAs<QLineEdit>(CQVXSaiInfoDlg::IDC_EDIT_SAIFOLDER)->text() ==
                           ui::ToQString(work.file("src"));
                s.GetDlgItemAs<QComboBox>(CQVXSaiInfoDlg::IDC_COMBO_RANGE)->setCurrentText(range);
                // Clicked only when it is off, because a click on a ticked box would switch the
                // results off.
                if (!s.GetDlgItemAs<QCheckBox>(CQVXSaiInfoDlg::IDC_CHECK_RESULT)->isChecked())
                    ui::ClickControl(&s, CQVXSaiInfoDlg::IDC_CHECK_RESULT);
                FinishBatchOptionDialog(s, work.file("batch"), OptionFile());
            });
            // An ASSERT inside the lambda leaves only the lambda; the test asks HasFatalFailure
            // after this helper returns.
            ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
            EXPECT_TRUE(proposed);
        });
    }
    std::string OptionFile() const { return work.file("batch/PAYROLL.opt"); }

    // The batch run as a child; its logs follow a failure.
    void RunBatch() {
        const auto r = platform::process::Run({Bin("qvfilelink"), "-Bp", OptionFile()});
        std::string logs;
        // The logs are gathered before the exit code is checked, so that a failure can print them
        // together with the option file.
        for (const auto& entry : fs::recursive_directory_iterator(work.path() / "batch"))
            if (entry.path().extension() == ".LOG")
                logs += platform::text::ToUtf8(qvtest::ReadFile(entry.path().string()));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err << logs
                                 << platform::text::ToUtf8(qvtest::ReadFile(OptionFile()));
    }
    // The documents written, by name (UTF-8), emptying the folder.
    std::map<std::string, wordtest::DocxContent> TakeDocuments() {
        auto docs = wordtest::ReadDocx(work.file("documents"), work.file("media"));
        // Emptied after reading, so that the next call returns only what the second batch run has
        // written.
        for (const auto& entry : fs::directory_iterator(work.path() / "documents"))
            fs::remove_all(entry.path());
        return docs;
    }
    // Looks for the word as a part of a table cell, so a cell with more text around it also
    // counts. Text outside tables is not searched.
    static bool Holds(const wordtest::DocxContent& doc, const std::string& word) {
        for (const wordtest::Table& table : doc.tables)
            for (const auto& row : table)
                for (const std::string& cell : row)
                    if (cell.find(word) != std::string::npos) return true;
        return false;
    }

    // Taken when the fixture is constructed, before its own code can change the current folder.
    fs::path startFolder = fs::current_path();
    qvtest::TempDir work;
    Names programs;
};

TEST_P(MainBatchRunTest, TheOptionFileDocumentsTheSampleAndThenOnlyWhatChanged) {
    CreateOptionFile("ALL", {});
    // A fatal failure in a helper returns from that helper only, so the test has to ask before it
    // goes on. The same holds after each helper below.
    if (HasFatalFailure()) return;
    EXPECT_EQ(Shown(), Messages({"MS_OPT_INF_0950"}));
    const std::string file = platform::text::ToUtf8(qvtest::ReadFile(OptionFile()));
    // The line end belongs to the searched text, so the value must end there: a third document
    // code after AA1AA2 would not match.
    EXPECT_NE(file.find("ドキュメント種別=AA1AA2\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("ドキュメント出力フォルダ=" + work.file("documents") + "\r\n"), std::string::npos)
        << file;

    RunBatch();
    if (HasFatalFailure()) return;
    // The two documents of every program the sources name in PROGRAM-ID;
    // the class is not a program of a COBOL system.
    const Names ids = {"SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21", "SALCOB30", "SALCOB40"};
    // Gives one name per kind and program, so the six ids make twelve names. They are sorted
    // because the names read back are sorted too.
    auto expected = [](const Names& programs) {
        Names names;
        for (const char* kind : {"モジュール定義", "モジュール構造図"})
            for (const std::string& p : programs)
                names.push_back(std::string(kind) + "(PAYROLL-" + p + ").docx");
        std::sort(names.begin(), names.end());
        return names;
    };
    auto docs = TakeDocuments();
    Names names;
    for (const auto& [name, doc] : docs) names.push_back(name);
    std::sort(names.begin(), names.end());
    // An ASSERT, because docs.at below would throw for a document that was not written.
    ASSERT_EQ(names, expected(ids));
    // The files each program SELECTs.
    const wordtest::DocxContent& lister = docs.at("モジュール定義(PAYROLL-SALCOB40).docx");
    EXPECT_TRUE(Holds(lister, "JUGYOIN-MST"));
    EXPECT_TRUE(Holds(lister, "LIST-FILE"));
    const wordtest::DocxContent& menu = docs.at("モジュール定義(PAYROLL-SALCOB00).docx");
    // The menu program has its display file but not the employee master, which shows that each
    // document is filled from its own program and not from the whole system.
    EXPECT_TRUE(Holds(menu, "DSP-FILE"));
    EXPECT_FALSE(Holds(menu, "JUGYOIN-MST"));

    // One program changed: NEW documents only that one.
    Tool({Bin("kcobolc"), "-i", work.file("payroll.cbi"), work.file("src/SALCOB20.cob")});
    // Moved two minutes ahead, so that the file is clearly later than anything the first run
    // wrote, however quickly the two runs follow each other.
    fs::last_write_time(platform::fs::NativePath(Sai("SALCOB20")),
                        fs::file_time_type::clock::now() + std::chrono::minutes(2));
    // The option file of the first run is still there, so the dialog asks whether to replace it;
    // IDYES answers that question.
    CreateOptionFile("NEW", {ui::IDYES});
    if (HasFatalFailure()) return;
    std::string replace = HomeTest::Text("MS_OPT_WAR_0110");
    // The message text holds a %s for the file name; it is filled in here in the same way to get
    // the text that is shown.
    replace.replace(replace.find("%s"), 2, OptionFile());
    EXPECT_EQ(Shown(), (std::vector<std::string>{replace, HomeTest::Text("MS_OPT_INF_0950")}));
    EXPECT_NE(platform::text::ToUtf8(qvtest::ReadFile(OptionFile())).find("出力資産対象区分=NEW\r\n"),
              std::string::npos);
    RunBatch();
    if (HasFatalFailure()) return;
    names.clear();
    for (const auto& [name, doc] : TakeDocuments()) names.push_back(name);
    std::sort(names.begin(), names.end());
    // One changed program gives two documents, its module definition and its structure diagram.
    // Documents of the other five would mean that NEW was not respected.
    EXPECT_EQ(names, expected({"SALCOB20"}));
}

HOME_TEST_ON_STARTING_SYSTEMS(MainBatchTest);
HOME_TEST_ON_STARTING_SYSTEMS(MainBatchRunTest);

}  // namespace
}  // namespace hometest
