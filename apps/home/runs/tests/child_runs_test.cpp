// The child-program runs of an output run against a stand-in for the
// document work program: exit codes, argument vectors, the target list and
// its deletion, the run settings the child reads, and the main dialog's
// enable requests.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QTimer>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/home/runs/CQVXOutputDocument.h"
#include "foundation/registry/QVXTopDlg.h"

namespace hometest {
namespace {

// What the child recorded: per run its arguments, list and values.
struct ChildRun {
    // In the order of the command line, without the program name: the child records from argv[1]
    // on.
    std::vector<std::string> args;
    // Line ends arrive here as visible escapes, so a list of two lines reads e\r\n/src/T0.cob\r\n
    // with backslashes in the text.
    std::string list;
    // Every other name=value line of the run lands here: the settings, DatabaseName and hTopDlg. A
    // registry value the child does not find is recorded as <missing>, not left out.
    std::map<std::string, std::string> values;
};

// Each test drives a real child process through CQVXOutputDocument and then reads back what that
// process appended to the record file. The child is scripted by environment variables, which it
// inherits when it is started.
class ChildRunTest : public HomeTest {
protected:
    ChildRunTest() {
        // The document work program is looked up under the product folder by this name, so the
        // link puts the test child in its place. Removing the link later makes the start fail.
        fs::create_symlink(qvtest::BuildBinDir() + "/qvhome_test_child", product.file("qvfilelink"));
        NewApp();
    }

    // Parses the record file from the start on each call. A line "run" opens a new entry and the
    // lines after it belong to that entry, so the runs come out in the order they were made. A
    // missing file gives no runs.
    std::vector<ChildRun> Runs() const {
        std::vector<ChildRun> runs;
        std::istringstream in(qvtest::ReadFile(recordPath));
        std::string line;
        while (std::getline(in, line)) {
            if (line == "run") {
                runs.emplace_back();
                continue;
            }
            // Guards the back() calls below, which need at least one run.
            if (runs.empty()) continue;
            // Splits at the first equals sign, so a value may contain more of them: "arg=a=b"
            // gives the name arg and the value a=b.
            const size_t eq = line.find('=');
            const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
            if (name == "arg")
                runs.back().args.push_back(value);
            else if (name == "list")
                runs.back().list = value;
            else
                runs.back().values[name] = value;
        }
        return runs;
    }
    // Without a run this is an empty ChildRun, so a comparison of its fields fails normally
    // instead of reading past an empty vector.
    ChildRun LastRun() const {
        const std::vector<ChildRun> runs = Runs();
        return runs.empty() ? ChildRun() : runs.back();
    }
    // The child appends to its record, so a test that looks for no runs, or for the runs of one
    // case, has to remove the earlier ones first.
    void ClearRuns() { fs::remove(recordPath); }

    // Writes a list of kind 0 with one made-up path per mark and returns the list's path. The
    // paths are numbered by position, marks that are not taken included: {"1", "0", "1"} stands
    // for T0, T1 and T2, of which T0 and T2 reach the file.
    std::string List(std::initializer_list<const char*> marks) {
        std::vector<std::string> paths, flags;
        int n = 0;
        for (const char* mark : marks) {
            paths.push_back("/src/T" + std::to_string(n++) + ".cob");
            flags.push_back(mark);
        }
        return doc.WriteSourceListFile(0, paths, flags);
    }

    // Declared before record, which reads it: members are initialised in the order of their
    // declaration.
    std::string recordPath = temp.file("record.txt");
    // Sets the variable for as long as the fixture lives, and before the constructor's body runs,
    // so each child started by a test finds it.
    qvtest::ScopedEnv record{"QVHOME_CHILD_RECORD", recordPath};
    CQVXOutputDocument doc;
};

TEST_P(ChildRunTest, ExitCodesComeBack) {
    // The exit code must come through unchanged from both kinds of run, and the list must be gone
    // after a failing child as well as after a good one. Each run needs a new list because the one
    // before was deleted.
    for (int code : {0, 1, 2, 3, 9}) {
        qvtest::ScopedEnv exit("QVHOME_CHILD_EXIT", std::to_string(code));
        const std::string list = List({"1"});
        EXPECT_EQ(doc.BuildDatabase(1, list), code);
        EXPECT_FALSE(fs::exists(list)) << code;
        const std::string second = List({"1"});
        EXPECT_EQ(doc.OutputDocuments(2, second), code);
        EXPECT_FALSE(fs::exists(second)) << code;
    }
    // The id of the last child is still there after it has ended; a start that fails sets it back
    // to 0, as the end of this test checks.
    EXPECT_NE(app->m_nChildProcessId, 0u);

    // No program: -999 at once.
    fs::remove(product.file("qvfilelink"));
    // Drops the ten runs of the loop, so that the empty record below proves that no child was
    // started.
    ClearRuns();
    EXPECT_EQ(doc.BuildDatabase(1, List({"1"})), CQVXOutputDocument::kNotStarted);
    EXPECT_EQ(doc.OutputDocuments(1, List({"1"})), CQVXOutputDocument::kNotStarted);
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(app->m_nChildProcessId, 0u);
}

// Subject 3 and kind 5 have no mode for the child. Both calls answer kNoChildRun and leave the
// list on disk, unlike a real run, which deletes it; that is why one list serves both calls.
TEST_P(ChildRunTest, NoChildRunForAnUnknownSubjectOrKind) {
    const std::string list = List({"1"});
    EXPECT_EQ(doc.BuildDatabase(3, list), CQVXOutputDocument::kNoChildRun);
    EXPECT_TRUE(fs::exists(list)) << "the list stays";
    // The database path is written all the same.
    EXPECT_EQ(CQVHOMEApp::GetProfileString("DatabaseName"), OwnTemp("QVHOME_DBM/PAY_QVHOME.dbm"));

    // A different value beforehand shows that the call itself wrote the folder, even though no
    // child followed.
    CQVHOMEApp::WriteProfileString("OutputFolder", "before");
    app->m_OutInfo.OutputFolder = "/out/after";
    EXPECT_EQ(doc.OutputDocuments(5, list), CQVXOutputDocument::kNoChildRun);
    EXPECT_TRUE(fs::exists(list));
    EXPECT_EQ(CQVHOMEApp::GetProfileString("OutputFolder"), "/out/after") << "settings written first";
    EXPECT_TRUE(Runs().empty());
}

// With no system registered the build stops with 9 and a message before any child is started. A
// child can also exit with 9, so the empty record is what tells the two apart.
TEST_P(ChildRunTest, BuildDatabaseAnswersNineWithoutASystem) {
    RegisterSystem("");
    const std::string list = List({"1"});
    EXPECT_EQ(doc.BuildDatabase(1, list), 9);
    EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0201"}));
    EXPECT_TRUE(Runs().empty());
}

TEST_P(ChildRunTest, ArgumentVectorsAndTheList) {
    // Just the mark "1" takes a path into the list; "0" and any other text such as "x" leave it
    // out. So T0 and T2 are written and T1 and T3 are not.
    const std::string list = List({"1", "0", "1", "x"});
    ASSERT_FALSE(list.empty());
    // The list's name as the document work program accepts it.
    EXPECT_TRUE(std::regex_match(list, std::regex(temp.str() + "/~ti[0-9A-Fa-f]{1,8}\\.tmp"))) << list;
    EXPECT_EQ(qvtest::ReadFile(list), "e\r\n/src/T0.cob\r\n/src/T2.cob\r\n");
    EXPECT_EQ(doc.BuildDatabase(1, list), 0);
    ChildRun run = LastRun();
    EXPECT_EQ(run.args, (std::vector<std::string>{"-MDp", "-S", list}));
    // The child read the list while it ran, so this shows that the file was complete at the start
    // and was deleted no earlier than that.
    EXPECT_EQ(run.list, "e\\r\\n/src/T0.cob\\r\\n/src/T2.cob\\r\\n");
    EXPECT_EQ(run.values["DatabaseName"], OwnTemp("QVHOME_DBM/PAY_QVHOME.dbm"));
    EXPECT_TRUE(fs::is_directory(OwnTemp("QVHOME_DBM")));
    EXPECT_FALSE(fs::exists(list));

    // Subject 2 changes the mode from -MDp to -MDc. An empty choice still gives a list with its
    // first line, not an empty file or an empty path.
    EXPECT_EQ(doc.BuildDatabase(2, List({"0"})), 0);
    run = LastRun();
    EXPECT_EQ(run.args.at(0), "-MDc");
    EXPECT_EQ(run.list, "e\\r\\n") << "no mark 1: the single line e";

    // Kinds 1 and 4 share the mode -MOs; the other two have their own.
    const std::pair<int, const char*> kinds[] = {{1, "-MOs"}, {2, "-MOl"}, {3, "-MOe"}, {4, "-MOs"}};
    for (const auto& [kind, mode] : kinds) {
        const std::string l = List({"1"});
        EXPECT_EQ(doc.OutputDocuments(kind, l), 0);
        EXPECT_EQ(LastRun().args, (std::vector<std::string>{mode, "-S", l})) << kind;
    }
    // A list kind other than 0 and 1 gives no list.
    EXPECT_EQ(doc.WriteSourceListFile(2, {"/a.cob"}, {"1"}), "");
}

// The holder's fields set as the wizards leave them, and what the child
// reads for them.
TEST_P(ChildRunTest, TheChildReadsTheSettingsOfTheHolder) {
    using platform::text::sjis;
    // One row of the table: fill sets fields on a fresh holder and expected names the values to
    // compare. Settings that a row does not name are counted but not compared.
    struct Case {
        const char* name;
        std::function<void(CQVXOutInfomation&)> fill;
        std::map<std::string, std::string> expected;
    };
    // Adds one category with its documents in the given order. The number goes into DocumentList
    // and the names into ListDocName, so the two strings can be checked against each other.
    auto category = [](CQVXOutInfomation& info, const std::string& name, uint32_t number,
                       std::vector<std::pair<std::string, uint32_t>> documents) {
        auto c = std::make_unique<CQVXSetOutPutCat>(name, number);
        for (auto& [n, d] : documents) c->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>(n, d));
        info.OutputCategories.push_back(std::move(c));
    };
    const Case cases[] = {
        {"design documents, single output in Word",
         [&](CQVXOutInfomation& i) {
             i.OutputFolder = "/out/design";
             category(i, sjis("プログラム設計書"), 1,
                      {{sjis("モジュール定義"), 210010}, {sjis("セクション構造図"), 210020}});
             // A category without documents keeps its place in both strings: "3:|" in
             // DocumentList, and its name followed directly by \r\n in ListDocName.
             category(i, sjis("画面設計書"), 3, {});
             i.Subject = 1;
             i.SubjectSub = 3;
             i.TitleShadow = 1;
             i.FullPathName = 1;
             i.CopyNameType = 1;
             i.OutputComment = 1;
             // The codes do not share one meaning of 1 and 2: OutputJapanese 2 is ON and 1 is OFF,
             // while OutputCover and OutputPackage 1 are ON and 2 are OFF.
             i.OutputJapanese = 2;
             i.OutputFormat = 6;
             i.OutputCover = 1;
             i.OutputPackage = 2;
             i.AllResources = 1;
         },
         {{"OutputFolder", "/out/design"},
          {"DocumentList", "1:210010,210020|3:|"},
          {"ListDocName", sjis("プログラム設計書") + "\\r" + sjis("モジュール定義") + "\\t" +
                              sjis("セクション構造図") + "\\n" + sjis("画面設計書") + "\\r\\n"},
          {"SelectSubject", "PROGRAM"},
          {"SelectSubjectSub", "PROGRAM/CLASS"},
          {"TitleShadow", "ON"},
          {"LineShadow", "OFF"},
          {"DrawFrame", "OFF"},
          {"OutputFullPathName", "ON"},
          {"OutputTypeOfCopy", "SOURCE"},
          {"OutputComment", "ON"},
          {"OutputJapanese", "ON"},
          {"OutputFormat", "Word"},
          {"OutputCover", "ON"},
          {"OutputPackage", "OFF"},
          {"SelectMainProgram", "OFF"},
          {"CollectionUnit", "FILE"}}},
        {"copy library, delivery format, lists in Excel",
         [&](CQVXOutInfomation& i) {
             i.Subject = 2;
             i.SubjectSub = 48;
             i.OutputJapanese = 1;
             i.FullPathName = 2;
             i.CopyNameType = 2;
             i.OutputFormat = 5;
             i.OutputCover = 2;
             i.OutputPackage = 1;
             // Reads the other way round in the child: AllResources 0 goes with SelectMainProgram
             // ON, and 1 in the case above with OFF.
             i.AllResources = 0;
             i.ProgramScope = 1;
             i.ExternalMainProgram = 1;
             i.OutputCommonModule = 1;
             i.OutputDspPrnRepFile = 1;
             // All three results of this code are covered: left unset it gives FILE, 1 gives
             // EXTERNAL and 2 gives OFF.
             i.CollectionUnit = 1;
             i.KRBASEClassInheritance = 1;
             i.OutputCommonArea = 1;
             i.HVNZENTCommonProc = 1;
         },
         {{"DocumentList", ""},
          {"ListDocName", ""},
          {"SelectSubject", "COPY"},
          {"SelectSubjectSub", "FORM"},
          {"OutputFullPathName", "OFF"},
          {"OutputTypeOfCopy", "FILE"},
          {"OutputJapanese", "OFF"},
          {"OutputFormat", "Excel"},
          {"OutputCover", "OFF"},
          {"OutputPackage", "ON"},
          {"SelectMainProgram", "ON"},
          {"ProgramScope", "MAIN"},
          {"ExternalMainProgram", "ON"},
          {"OutputCommonModule", "ON"},
          {"OutputDspPrnRepFile", "ON"},
          {"CollectionUnit", "EXTERNAL"},
          {"KRBASEClassInheritance", "ON"},
          {"OutputCommonArea", "ON"},
          {"HVNZENTCommonProc", "ON"}}},
        {"investigation documents in CSV",
         [&](CQVXOutInfomation& i) {
             category(i, sjis("調査資料"), 10, {{sjis("データ項目対プログラム"), 10230010}});
             i.OutputFormat = 3;
             i.SubjectSub = 4;
             i.SourceConditions = {"*"};
             // Each condition is put in quotes and they are joined with nothing between, so A and
             // B become "A""B". No conditions at all give an empty string, as the next case
             // checks.
             i.DestinationConditions = {"A", "B"};
             i.SourceNameType = 1;
             i.SourcePathForm = 1;
             i.DestinationNameType = 2;
             i.DestinationPathForm = 3;
             i.ReferenceItems = 2;
             i.SetItems = 1;
             i.RecordNameCollection = 2;
             i.CopyFileDefinition = 32;
             i.SearchDspPrnRepFile = 1;
             i.FormationCollection = 2;
             i.OutputLayout = 3;
             i.LineNumber = 3;
             i.CopyExtraction = 1;
             // A limit is sent as its number while its switch is on and as OFF otherwise. Here
             // 1000 with the switch at 1 gives "1000", and 150 with the switch at 0 gives OFF; the
             // next case swaps the two.
             i.ItemLimit = 1000;
             i.ItemLimitOn = 1;
             i.DelimiterLimit = 150;
             i.DelimiterLimitOn = 0;
             i.OutputHeader = 1;
             i.CollectionUnit = 2;
         },
         {{"DocumentList", "10:10230010|"},
          {"SelectSubjectSub", "COBOL"},
          {"OutputFormat", "CSV"},
          {"CollectionUnit", "OFF"},
          {"SourceSearchString", "\"*\""},
          {"DestinationSearchString", "\"A\"\"B\""},
          {"SourceNameType", "SOURCE"},
          {"SourceFullPath", "FULL"},
          {"DestinationNameType", "FILE"},
          {"DestinationFullPath", "NONE"},
          {"OutputReferenceItem", "ON"},
          {"OutputSetItem", "ON"},
          {"RecordNameCollection", "ON"},
          {"CopyType", "FILE"},
          {"SearchItem", "ON"},
          {"FormationCollection", "ON"},
          {"OutputLayout", "ONETOMANY"},
          {"OutputLineNumber", "OFF"},
          {"CopyExtraction", "BEFORE"},
          {"ItemNumberLimit", "1000"},
          {"DelimiterNumberLimit", "OFF"},
          {"OutputHeader", "ON"}}},
        {"the other values of the codes",
         [&](CQVXOutInfomation& i) {
             i.SubjectSub = 8;
             i.OutputFormat = 4;
             i.SourcePathForm = 2;
             i.ReferenceItems = 1;
             i.SetItems = 0;
             i.RecordNameCollection = 1;
             // Four fields are joined into the one value CopyType. The order is fixed as COBOL,
             // FILE, DISPLAY, PRINT and does not follow the size of the codes 4, 32, 8, 16.
             i.CopyCobol = 4;
             i.CopyFileDefinition = 32;
             i.CopyScreenDefinition = 8;
             i.CopyFormDefinition = 16;
             i.FormationCollection = 1;
             i.OutputLayout = 1;
             i.LineNumber = 1;
             i.CopyExtraction = 2;
             i.ItemLimit = 5;
             i.ItemLimitOn = 0;
             i.DelimiterLimit = 7;
             i.DelimiterLimitOn = 1;
         },
         {{"SelectSubjectSub", "FILE"},
          {"OutputFormat", "Html"},
          {"SourceSearchString", ""},
          {"SourceFullPath", "FILE"},
          {"OutputReferenceItem", "OFF"},
          {"OutputSetItem", "OFF"},
          {"RecordNameCollection", "OFF"},
          {"CopyType", "COBOL/FILE/DISPLAY/PRINT"},
          {"FormationCollection", "OFF"},
          {"OutputLayout", "NORMAL"},
          {"OutputLineNumber", "ON"},
          {"CopyExtraction", "AFTER"},
          {"ItemNumberLimit", "OFF"},
          {"DelimiterNumberLimit", "7"}}},
        {"codes outside the table",
         [&](CQVXOutInfomation& i) {
             // A code without a text is written as an empty value. The name must still be there,
             // which the count of values in the loop below makes sure of.
             i.SubjectSub = 5;
             i.OutputFormat = 7;
             i.OutputLayout = 4;
             i.SourcePathForm = 0;
         },
         {{"SelectSubjectSub", ""}, {"OutputFormat", ""}, {"OutputLayout", ""}, {"SourceFullPath", ""}}},
    };
    for (const Case& c : cases) {
        // Starts each row from a new holder without categories, so nothing set by the row before
        // can reach the child.
        app->m_OutInfo = CQVXOutInfomation();
        app->m_OutInfo.OutputCategories.clear();
        c.fill(app->m_OutInfo);
        ClearRuns();
        ASSERT_EQ(doc.OutputDocuments(1, List({"1"})), 0) << c.name;
        ChildRun run = LastRun();
        // Has to come before the lookups: operator[] adds a missing name with an empty value,
        // which would match an expected "" and change the count.
        EXPECT_EQ(run.values.size(), 44u) << c.name << ": the 42 settings, DatabaseName and hTopDlg";
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(run.values[name], value) << c.name << ": " << name;
    }
}

// Records the enabled state each time it changes.
class EnableWatcher : public QObject {
public:
    std::vector<bool> changes;

protected:
    // Qt sends EnabledChange after the state has changed, so isEnabled() gives the new state.
    // Returning false lets the event go on to the dialog; the cast holds because the filter is
    // installed on widgets alone.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            changes.push_back(static_cast<QWidget*>(object)->isEnabled());
        return false;
    }
};

// The child asks for the dialog to be disabled, waits 900 ms and asks for it to be enabled. The
// main program has to act on both requests while it waits, so exactly the changes false, true are
// expected.
TEST_P(ChildRunTest, TheChildDisablesTheMainDialogAndEnablesItAgain) {
    CQVHOMEDlg dialog;
    app->m_pMainDlg = &dialog;
    EnableWatcher watcher;
    dialog.installEventFilter(&watcher);
    qvtest::ScopedEnv toggle("QVHOME_CHILD_TOGGLE", "1");
    EXPECT_EQ(doc.OutputDocuments(1, List({"1"})), 0);
    EXPECT_EQ(watcher.changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(LastRun().values["hTopDlg"], "set");
    EXPECT_EQ(QVXReadTopDlg(), 0u) << "cleared after the child";
    // The dialog is a local object, so the application must not keep its address beyond this test.
    app->m_pMainDlg = nullptr;
}

TEST_P(ChildRunTest, ASuccessfulBuildGivesTheDatabaseTheAppliedDictionary) {
    // The database the build made, selected in the system.
    const std::string db = system.file("PAY_QVHOME.dbm");
    qvtest::WriteFile(db, "database");
    CQVXDatabase entry;
    entry.SetDatabase(db);
    sys.AddDb(&entry);
    // The applied dictionary goes to the selected database of the system, so the entry has to be
    // both added and selected before the system is registered.
    sys.SetSelectDb(db);
    CQVHOMEApp::WriteProfileString("AppliedItemDictionaryFile", "/dic/own.qdc");
    CQVHOMEApp::WriteProfileString("AppliedItemDictionaryFileORL", "/dic/orl.dic");
    // Dictionary type, the file expected from the profile, and the type stored with the database:
    // type 1 takes AppliedItemDictionaryFile, type 2 the value ending in ORL.
    const std::tuple<uint8_t, const char*, uint8_t> cases[] = {{1, "/dic/own.qdc", 1},
                                                               {2, "/dic/orl.dic", 2}};
    for (const auto& [type, file, dicType] : cases) {
        sys.SetApplyDicType(type);
        RegisterSystem("PAY");
        EXPECT_EQ(doc.BuildDatabase(1, List({"1"})), 0);
        // Read from the system file, not from sys, because the build updates the stored system.
        CQVXSysManage stored = ReadSmf(SmfPath());
        ASSERT_NE(stored.GetDb(db), nullptr);
        EXPECT_EQ(stored.GetDb(db)->GetDicFilename(), file) << int(type);
        EXPECT_EQ(stored.GetDb(db)->GetDicType(), dicType) << int(type);
    }
    // A failed build applies nothing; a database file that is gone is told.
    sys.SetApplyDicType(1);
    // Stores the entry again without a dictionary. Otherwise the name from the loop would still be
    // there and the empty name expected after the failed build would say nothing.
    RegisterSystem("PAY");
    {
        qvtest::ScopedEnv exit("QVHOME_CHILD_EXIT", "9");
        EXPECT_EQ(doc.BuildDatabase(1, List({"1"})), 9);
        EXPECT_EQ(ReadSmf(SmfPath()).GetDb(db)->GetDicFilename(), "");
    }
    // The test child makes no database, so the file stays away. The build still returns the
    // child's 0, and the missing file shows up as a message alone.
    fs::remove(db);
    EXPECT_EQ(doc.BuildDatabase(1, List({"1"})), 0);
    EXPECT_EQ(Shown(), Messages({"MS_ADM_ERR_0224"}));
}

TEST_P(ChildRunTest, InputGivenWhileTheChildRunsHasNoEffect) {
    CQVHOMEDlg dialog;
    auto* edit = new QLineEdit(&dialog);
    app->m_pMainDlg = &dialog;
    // The key is posted, not sent, so it passes through the event queue that the waiting main
    // program works on. Qt takes ownership of a posted event.
    auto type = [edit] {
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    };
    // Outside a child run the key reaches the field.
    type();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), "x");
    edit->clear();

    qvtest::ScopedEnv sleep("QVHOME_CHILD_SLEEP", "800");
    // Fires about 100 ms into a child run of at least 800 ms, so the key is posted while the main
    // program waits.
    QTimer::singleShot(100, edit, type);
    EXPECT_EQ(doc.OutputDocuments(1, List({"1"})), 0);
    // Delivers whatever is still queued: a key that was merely held back during the run would
    // appear in the field now and fail the test.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), "") << "typed while the child ran";
    app->m_pMainDlg = nullptr;
}

HOME_TEST_ON_STARTING_SYSTEMS(ChildRunTest);

}  // namespace
}  // namespace hometest
