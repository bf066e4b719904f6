// The database tree's comment and Japanese-name commands on the payroll
// system: comment extraction with the real workers and scanner, the grammar
// commands through the real comment dialog library, the built-in dictionary
// dialogs on real dictionary files, the outside function when its product
// cannot be used, and the structure tree's dictionary of the system.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <chrono>
#include <optional>

#include "apps/listctrl/CListCtrlEx.h"
#include "apps/sysadmin/dialogs/CQVXItemDicCreateOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicFileOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicRuleOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicSetOrgDlg.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "apps/sysadmin/trees/tests/dbtree_fixture.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "platform/fs/files.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_box.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"
#include "sysstore/CQVXSysStruct.h"

namespace sysadmintest {
namespace {

namespace ui = platform::ui;
using Clock = std::chrono::system_clock;

// Template ids of the comment dialog library's grammar list, grammar
// assignment and dictionary environment dialogs.
constexpr int kGrammarListDlg = 278;
constexpr int kGrammarSetDlg = 357;
constexpr int kDicEnvironmentDlg = 123;

// Runs menu commands on the frame with scripted answers. A test puts its dialog handlers into the
// map, names the browser's folder with Browse, calls Run, and then compares what the scripts
// recorded in templates, messages, boxes and browsedFrom. The records add up over several runs
// until Forget empties them.
class DbCommentTest : public DbTreeTest {
protected:
    ~DbCommentTest() override {
        // The scripts capture this fixture, so unused ones are dropped here, before the members
        // they write to are destroyed.
        ui::ClearFolderBrowseScripts();
        ui::ClearMessageBoxScripts();
    }

    // Answers every dialog of the next commands: a catalogue message is
    // recorded and confirmed, another dialog goes to its handler (unended,
    // it is cancelled).
    void Respond() {
        ui::ClearDialogScripts();
        // Nested dialogs use up scripts too, so the number is far above what one command opens.
        // What is left over is cleared by the next call.
        for (int i = 0; i < 64; ++i)
            ui::PushDialogScript([this](Dialog& d) {
                // Recorded before the handler runs, so the list is in opening order even when a
                // handler opens a second dialog. Catalogue messages are listed here as well: a
                // test that expects exactly one template id therefore also proves that no message
                // came up.
                templates.push_back(d.GetTemplateId());
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD) {
                    auto* text = d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
                    messages.push_back(LinesOf(FromQString(text->toPlainText())));
                    // The message is ended here and does not reach the handlers, so a handler
                    // registered for the message template would not be called.
                    d.EndDialog(ui::IDOK);
                    return;
                }
                auto handler = handlers.find(d.GetTemplateId());
                if (handler != handlers.end()) handler->second(d);
            });
        ui::ClearMessageBoxScripts();
        for (int i = 0; i < 16; ++i)
            ui::PushMessageBoxScript([this](const ui::MessageBoxRequest& r) {
                // Caption and text are joined by a bar, so one comparison covers both.
                boxes.push_back(r.caption + "|" + r.text);
                return ui::IDOK;
            });
    }
    // Arms the dialog and message box scripts afresh, then triggers the command and returns
    // whether that worked. The folder browser is not armed here, so Browse has to come before Run
    // for a command that asks for a folder.
    bool Run(int id) {
        Respond();
        return ui::TriggerCommand(&Frame(), id);
    }
    // Empties the records between two runs of one test. The handlers stay registered and the three
    // busy flags keep their values, so a test that needs another answer has to replace the handler
    // itself.
    void Forget() {
        templates.clear();
        messages.clear();
        boxes.clear();
        browsedFrom.clear();
    }

    // The folder the browser answers (nothing: cancelled); what the program
    // allowed while the browser was up.
    void Browse(std::optional<std::string> folder) {
        // Replaces an answer that was not asked for. Without this, a command that failed before
        // the browser came up would leave its folder to the next run.
        ui::ClearFolderBrowseScripts();
        ui::PushFolderBrowseScript([this, folder](const ui::FolderBrowseRequest& r) {
            browsedFrom.push_back(r.startFolder);
            // The three probes run inside the browser call, while the command is still on the
            // stack. A frame that refuses to close returns false from close().
            exitWhileBusy = ui::IsCommandEnabled(&Frame(), ID_APP_EXIT);
            extractWhileBusy = ui::IsCommandEnabled(&Frame(), ID_COMMENT_EXTRACT);
            closedWhileBusy = Frame().close();
            return folder;
        });
    }

    // The text of the program database's child of the kind, in UTF-8.
    std::string Label(int kind, int top = 0) {
        // Searches the children by the kind stored in their data, so the result does not depend on
        // the order of the properties. A missing item or child gives "?", which equals no expected
        // label. The text is converted to UTF-8 to compare with the literals of this source.
        QTreeWidgetItem* item = Top(top);
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->data(0, CQVXTreView1::kDataRole).toInt() == kind)
                return platform::text::ToUtf8(FromQString(item->child(i)->text(0)));
        return "?";
    }
    // Looked up again on each call in the frame's system, so it sees the state after the last
    // command. It needs a started program; the fixture's own sys is a separate object.
    CQVXDatabase* Program() { return Frame().GetSysManage()->GetDb(ProgramDb()); }
    // The dependency file lies beside the database and differs in its extension: PAYROLL.dbm goes
    // with PAYROLL.cri.
    std::string Cri() const { return platform::fs::ReplaceExtension(ProgramDb(), ".cri"); }

    static std::vector<std::string> CommentFiles(const std::string& folder) {
        std::vector<std::string> out;
        // The directory iterator would throw for a folder that does not exist, so a missing folder
        // counts as one without comment files.
        if (!fs::exists(folder)) return out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".cai") out.push_back(e.path().string());
        // Directory order is unspecified; sorting makes the first entry the same file on each
        // call.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The modification time in whole seconds, the unit in which Touch sets it, so a stamp can be
    // compared exactly after it was written. A time that cannot be read gives -1.
    static int64_t Seconds(const std::string& path) {
        const auto t = platform::fs::GetModifiedTime(path);
        return t ? std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count() : -1;
    }
    static void Touch(const std::string& path, int64_t seconds) {
        // A fatal assertion in a helper leaves just the helper: the test is marked as failed but
        // carries on after the call.
        ASSERT_TRUE(platform::fs::SetModifiedTime(path, Clock::time_point(std::chrono::seconds(seconds))));
    }

    std::map<int, std::function<void(Dialog&)>> handlers;
    std::vector<int> templates;
    std::vector<std::string> messages;
    std::vector<std::string> boxes;
    std::vector<std::string> browsedFrom;
    // The flags start as true, so a false seen after a run can only have been set by the browser
    // script. A command that did not open the browser would fail those checks.
    bool exitWhileBusy = true;
    bool extractWhileBusy = true;
    bool closedWhileBusy = true;
    qvtest::TempDir comments;
};

TEST_F(DbCommentTest, ExtractionWritesTheCommentFilesAndRecordsThem) {
    ASSERT_TRUE(Start());
    // The extraction commands act on the selected database and are disabled without one, so the
    // selection comes before the run.
    Tree().setCurrentItem(Top(0));
    ASSERT_TRUE(ui::IsCommandEnabled(&Frame(), ID_COMMENT_EXTRACT));
    // Makes sure that the dependency file found after the run was produced by it.
    ASSERT_FALSE(fs::exists(Cri()));
    Browse(comments.str());
    // Taken before the command, as the lower bound for the extraction date that the database must
    // carry afterwards.
    const int64_t start = std::time(nullptr);
    ASSERT_TRUE(Run(ID_COMMENT_EXTRACT));
    // The database's own folder does not exist, so the browser starts at
    // the system's current folder.
    EXPECT_EQ(browsedFrom, std::vector<std::string>{Frame().GetCurrentFolder()});
    EXPECT_EQ(messages, Messages({"MS_ADM_0016"}));
    // One comment file per source and copy library of the database.
    const std::vector<std::string> files = CommentFiles(comments.str());
    EXPECT_GE(files.size(), 7u);
    EXPECT_TRUE(fs::exists(Cri()));
    EXPECT_TRUE(fs::exists(dbs.file("CaiList(PAYROLL).txt")));
    // Both labels are read from the tree, which shows that the command refreshed the items as well
    // as the database record.
    EXPECT_EQ(Label(CQVXTreView1::KIND_EXTRACT_STATE), "コメント抽出状況：抽出済み");
    EXPECT_EQ(Label(CQVXTreView1::KIND_COMMENT_FOLDER), "コメント抽出情報格納場所：" + comments.str());
    EXPECT_NE(Label(CQVXTreView1::KIND_EXTRACTED), "コメント抽出日時：2023/11/15 09:00");
    EXPECT_GE(Program()->GetCommentExtractDate(), start);

    // The program was busy meanwhile: no Exit, no close, no second run.
    EXPECT_FALSE(exitWhileBusy);
    EXPECT_FALSE(closedWhileBusy);
    EXPECT_FALSE(extractWhileBusy);
    // The busy state has to end with the command; otherwise Exit and a further extraction would
    // stay disabled.
    EXPECT_FALSE(app->IsBusy());
    EXPECT_TRUE(ui::IsCommandEnabled(&Frame(), ID_APP_EXIT));
    EXPECT_TRUE(ui::IsCommandEnabled(&Frame(), ID_COMMENT_EXTRACT));

    // A source that went away since: extraction again, some not extracted.
    fs::remove(src.file("SALCOB40.cob"));
    Forget();
    Browse(comments.str());
    ASSERT_TRUE(Run(ID_COMMENT_REEXTRACT));
    // The folder stored by the first run is now where the browser starts, in place of the system's
    // current folder.
    EXPECT_EQ(browsedFrom, std::vector<std::string>{comments.str()});
    EXPECT_EQ(messages, Messages({"MS_ADM_0016"}));
    EXPECT_EQ(Label(CQVXTreView1::KIND_EXTRACT_STATE), "コメント抽出状況：未抽出資産あり");

    // The record reaches the system file at Exit.
    Stop();
    // Reads the file into a separate object after the program has stopped, so the checks see what
    // was written and not what was in memory. Flag 2 is the stored form of the state with assets
    // not extracted that the label showed before.
    CQVXSysManage stored = ReadSmf(SmfPath());
    ASSERT_NE(stored.GetDb(ProgramDb()), nullptr);
    EXPECT_EQ(stored.GetDb(ProgramDb())->GetCommentFolder(), comments.str());
    EXPECT_EQ(stored.GetDb(ProgramDb())->GetCommentExtractFlag(), 2u);
}

TEST_F(DbCommentTest, DependencyInformationIsCollectedOnlyWhenStale) {
    ASSERT_TRUE(Start());
    Tree().setCurrentItem(Top(0));
    Browse(comments.str());
    ASSERT_TRUE(Run(ID_COMMENT_EXTRACT));
    ASSERT_TRUE(fs::exists(Cri()));
    const std::vector<std::string> files = CommentFiles(comments.str());
    ASSERT_FALSE(files.empty());
    const std::string probe = files.front();
    // An hour ahead of now. A comment file with this stamp is newer than its source and counts as
    // up to date, and rewriting it would bring the stamp back to the present, so a changed stamp
    // reveals an extraction.
    const int64_t later = std::time(nullptr) + 3600;

    // Comment files that are up to date are kept, unless all are extracted
    // again.
    for (int command : {ID_COMMENT_EXTRACT, ID_COMMENT_REEXTRACT}) {
        // Set again in each round, so that both commands begin with the same up-to-date file.
        Touch(probe, later);
        Forget();
        Browse(comments.str());
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(messages, Messages({"MS_ADM_0016"})) << command;
        // Compares two truths: after the plain extraction the stamp must still be the future one,
        // after the repeated extraction it must have changed.
        EXPECT_EQ(Seconds(probe) != later, command == ID_COMMENT_REEXTRACT) << command;
    }

    // A dependency file that is not later than the database is collected
    // again; a later one is read as it is, so an unreadable one fails.
    struct Case {
        const char* what;
        int64_t cri;  // the dependency file's time, 0: removed
        bool collected;
    };
    // The boundary is the time of the database, kBuilt. A file 60 seconds later is kept, while one
    // with exactly the same time already counts as stale and is collected again, like an older or
    // a missing one.
    const Case cases[] = {
        {"later than the database", kBuilt + 60, false},
        {"as old as the database", kBuilt, true},
        {"older than the database", kBuilt - 60, true},
        {"removed", 0, true},
    };
    for (const Case& c : cases) {
        // The unreadable content makes the decision visible. If the command trusts the file it
        // fails on it; if it collects again, the content is replaced and the extraction succeeds.
        // The stamp is set after writing, because writing itself changes the modification time.
        qvtest::WriteFile(Cri(), "not a resource list");
        if (c.cri)
            Touch(Cri(), c.cri);
        else
            fs::remove(Cri());
        Forget();
        Browse(comments.str());
        ASSERT_TRUE(Run(ID_COMMENT_EXTRACT)) << c.what;
        EXPECT_EQ(messages, Messages({c.collected ? "MS_ADM_0016" : "MS_ADM_ERR_0226"})) << c.what;
        // The first case starts from an extracted database and must fall back to the not extracted
        // state; the next one has to bring it back. The label thus follows the last run in both
        // directions.
        EXPECT_EQ(Label(CQVXTreView1::KIND_EXTRACT_STATE),
                  c.collected ? "コメント抽出状況：抽出済み" : "コメント抽出状況：未抽出")
            << c.what;
    }
}

TEST_F(DbCommentTest, TheCommentFolderIsCheckedBeforeItIsStored) {
    // A folder path of exactly 256 bytes, and one byte more.
    std::string folder = comments.str();
    // Each pass adds a slash and up to 60 letters, which keeps the single names well below the
    // usual limit of 255 bytes. From 20 bytes the length goes to 81, 142 and 203; then the room is
    // 256 - 203 - 1 = 52, and 203 + 1 + 52 gives 256.
    while (folder.size() < 256) {
        const size_t room = 256 - folder.size() - 1;
        folder += "/" + std::string(std::min<size_t>(room, 60), 'c');
    }
    ASSERT_EQ(folder.size(), 256u);
    // The longest accepted folder is created here, the one with a byte more is not. The later
    // check that it does not exist therefore shows that the refused command left no folder behind.
    fs::create_directories(folder);
    const std::string tooLong = folder + "x";

    ASSERT_TRUE(Start());
    Tree().setCurrentItem(Top(0));
    Browse(folder);
    ASSERT_TRUE(Run(ID_COMMENT_EXTRACT));
    EXPECT_EQ(messages, Messages({"MS_ADM_0016"}));
    EXPECT_FALSE(CommentFiles(folder).empty());
    EXPECT_EQ(Program()->GetCommentFolder(), folder);

    Forget();
    // Kept from the successful run, to show that a refused folder changes neither the extraction
    // date nor the state.
    const int64_t extracted = Program()->GetCommentExtractDate();
    const std::string stateLabel = Label(CQVXTreView1::KIND_EXTRACT_STATE);
    Browse(tooLong);
    ASSERT_TRUE(Run(ID_COMMENT_REEXTRACT));
    EXPECT_EQ(messages, Messages({"MS_COM_0105"}));
    EXPECT_FALSE(fs::exists(tooLong));
    EXPECT_EQ(Program()->GetCommentFolder(), folder) << "the refused folder is not stored";
    EXPECT_EQ(Program()->GetCommentExtractDate(), extracted);
    EXPECT_EQ(Label(CQVXTreView1::KIND_COMMENT_FOLDER), "コメント抽出情報格納場所：" + folder);
    EXPECT_EQ(Label(CQVXTreView1::KIND_EXTRACT_STATE), stateLabel);
    EXPECT_FALSE(app->IsBusy());

    // Closing the browser ends the command without a word.
    Forget();
    Browse(std::nullopt);
    ASSERT_TRUE(Run(ID_COMMENT_EXTRACT));
    EXPECT_TRUE(messages.empty());
    // The browser opened at the last accepted folder, so the refused one was not remembered as a
    // starting point either.
    EXPECT_EQ(browsedFrom, std::vector<std::string>{folder});

    Stop();
    // The refusal and the cancelled browser must not reach the stored system either.
    EXPECT_EQ(ReadSmf(SmfPath()).GetDb(ProgramDb())->GetCommentFolder(), folder);
}

TEST_F(DbCommentTest, ADatabaseThatCannotBeExtractedIsReported) {
    ASSERT_TRUE(Start());
    Tree().setCurrentItem(Top(1));
    const std::string copy = CopyDb();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
        bool browsed;
    };
    // The cases build on each other: the first removes the database file, the second writes an
    // unusable one at the same path. In both the command has to stop before it asks for a folder,
    // so nothing is recorded for the browser.
    const Case cases[] = {
        {"no database file", [&] { fs::remove(copy); }, "MS_ADM_ERR_0224", false},
        {"not an analysis database", [&] { qvtest::WriteFile(copy, "not a database"); }, "MS_ADM_ERR_0225",
         false},
    };
    for (const Case& c : cases) {
        c.make();
        Forget();
        Browse(comments.str());
        ASSERT_TRUE(Run(ID_COMMENT_EXTRACT)) << c.what;
        EXPECT_EQ(messages, Messages({c.message})) << c.what;
        EXPECT_EQ(browsedFrom.empty(), !c.browsed) << c.what;
        // A failed command must also leave the busy state, or the program could not be ended any
        // more.
        EXPECT_FALSE(app->IsBusy()) << c.what;
        EXPECT_TRUE(ui::IsCommandEnabled(&Frame(), ID_APP_EXIT)) << c.what;
    }

    // A folder where the dependency file belongs.
    Tree().setCurrentItem(Top(0));
    // Creates a directory with the name of the dependency file, so no file can be written there.
    // The command reports it and must not go on to write comment files.
    fs::create_directories(Cri());
    Forget();
    Browse(comments.str());
    ASSERT_TRUE(Run(ID_COMMENT_EXTRACT));
    EXPECT_EQ(messages, Messages({"MS_ADM_ERR_0221"}));
    EXPECT_TRUE(CommentFiles(comments.str()).empty());
}

TEST_F(DbCommentTest, EnablingOfTheCommentAndDictionaryCommands) {
    ASSERT_TRUE(Start());
    // Selecting an item is the whole setup of a row. The flag gives the state expected for the
    // four commands that work on a database; the other four must stay enabled whatever is
    // selected.
    struct Row {
        const char* what;
        std::function<void()> make;
        bool perDatabase;
    };
    const Row rows[] = {
        {"program database", [&] { Tree().setCurrentItem(Top(0)); }, true},
        {"copy-library database", [&] { Tree().setCurrentItem(Top(1)); }, true},
        {"database without comments", [&] { Tree().setCurrentItem(Top(2)); }, false},
        {"a property", [&] { Tree().setCurrentItem(Top(0)->child(1)); }, false},
    };
    for (const Row& r : rows) {
        r.make();
        for (int id : {ID_COMMENT_EXTRACT, ID_COMMENT_REEXTRACT, ID_COMMENT_GRAMMAR_APPLY, ID_DIC_APPLY_DB})
            EXPECT_EQ(ui::IsCommandEnabled(&Frame(), id), r.perDatabase) << r.what << " " << id;
        for (int id : {ID_COMMENT_GRAMMAR_MAKE, ID_DIC_ENVIRONMENT, ID_DIC_CREATE, ID_DIC_RULE})
            EXPECT_TRUE(ui::IsCommandEnabled(&Frame(), id)) << r.what << " " << id;
    }
}

// The grammar commands through the comment dialog library itself.
class GrammarCommandTest : public DbCommentTest {
protected:
    // Puts one grammar into the product's Template folder and one into the user's folder, so a
    // list that holds both names must have read both places. The system file is written again at
    // the end, because the program started later reads the template folder from there.
    GrammarCommandTest() {
        fs::create_directories(product.path() / "Template");
        qvtest::WriteFile(product.file("Template/BASE.crf"), "[_Environment]\r\nDescription=base\r\n");
        fs::create_directories(user.path());
        qvtest::WriteFile(user.file("PAY.crf"), "[_Environment]\r\nDescription=pay\r\n");
        // The same folder under a name that differs in case only.
        fs::create_directory_symlink(user.path(), upper);
        sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder(user.str());
        WriteSmf(SmfPath(), sys);
    }
    static std::vector<std::string> Rows(Dialog& d) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<QTreeWidget*>(d.GetDlgItem(1009));
        // A missing list gives no rows, and the comparison in the test then fails without a crash.
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            out.push_back(FromQString(list->topLevelItem(i)->text(0)));
        std::sort(out.begin(), out.end());
        return out;
    }
    static void Pick(Dialog& d, const char* name) {
        auto* list = dynamic_cast<QTreeWidget*>(d.GetDlgItem(1009));
        ASSERT_NE(list, nullptr);
        // The old selection is cleared first, so a name that is not in the list leaves no row
        // selected, and the button pressed next cannot act on an earlier choice.
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (FromQString(list->topLevelItem(i)->text(0)) == name) {
                list->setCurrentItem(list->topLevelItem(i));
                list->topLevelItem(i)->setSelected(true);
            }
    }

    qvtest::TempDir user;
    std::string upper = user.str() + "-UPPER";
    // Removes the link itself and not the folder behind it, which the temporary folder cleans up
    // afterwards.
    ~GrammarCommandTest() override { fs::remove(upper); }
};

TEST_F(GrammarCommandTest, CreateShowsTheGrammarsOfBothFolders) {
    ASSERT_TRUE(Start());
    std::vector<std::string> rows;
    handlers[kGrammarListDlg] = [&](Dialog& d) {
        // The rows are copied while the dialog is open, since its list cannot be read after the
        // command has returned.
        rows = Rows(d);
        ui::ClickControl(&d, ui::IDCANCEL);
    };
    ASSERT_TRUE(Run(ID_COMMENT_GRAMMAR_MAKE));
    EXPECT_EQ(templates, std::vector<int>{kGrammarListDlg});
    EXPECT_EQ(rows, (std::vector<std::string>{"BASE", "PAY"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(GrammarCommandTest, ApplyStoresTheChosenGrammarUnlessOnlyItsCaseDiffers) {
    ASSERT_TRUE(Start());
    Tree().setCurrentItem(Top(0));
    std::string target;
    // Choosing takes two steps: a row is picked and handed over with button 1012, then the dialog
    // is confirmed. The cancelled run further down makes the same choice, so there just the last
    // click decides that nothing is stored.
    handlers[kGrammarSetDlg] = [&](Dialog& d) {
        target = FromQString(d.GetDlgItemAs<QLabel>(1008)->text());
        Pick(d, "PAY");
        ui::ClickControl(&d, 1012);
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_COMMENT_GRAMMAR_APPLY));
    EXPECT_EQ(templates, std::vector<int>{kGrammarSetDlg});
    // The dialog names its target by the file name alone, without the folder.
    EXPECT_EQ(target, "PAYROLL.dbm");
    EXPECT_EQ(Program()->GetRuleFilename(), user.file("PAY.crf"));
    EXPECT_EQ(Label(CQVXTreView1::KIND_GRAMMAR), "適用コメント文法定義ファイル：" + user.file("PAY.crf"));

    // The grammar comes back the same but for the case of its folder.
    const std::string differentCase = upper + "/PAY.crf";
    Program()->SetRuleFilename(differentCase);
    Forget();
    handlers[kGrammarSetDlg] = [&](Dialog& d) { ui::ClickControl(&d, ui::IDOK); };
    ASSERT_TRUE(Run(ID_COMMENT_GRAMMAR_APPLY));
    EXPECT_EQ(templates, std::vector<int>{kGrammarSetDlg});
    EXPECT_EQ(Program()->GetRuleFilename(), differentCase) << "nothing is stored";

    // Cancelled: nothing either.
    Forget();
    handlers[kGrammarSetDlg] = [&](Dialog& d) {
        Pick(d, "BASE");
        ui::ClickControl(&d, 1012);
        ui::ClickControl(&d, ui::IDCANCEL);
    };
    ASSERT_TRUE(Run(ID_COMMENT_GRAMMAR_APPLY));
    EXPECT_EQ(Program()->GetRuleFilename(), differentCase);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GrammarCommandTest, ALibraryThatCannotLoadIsReported) {
    ASSERT_TRUE(Start());
    // A library that is already loaded would go on working whatever lies on disk. It has to be
    // unloaded first, so that the next command loads it again and meets the unusable file.
    CQVXDllControl::Unload();
    qvtest::WriteFile(product.file("libqvdictlib.so"), "not a library");
    Tree().setCurrentItem(Top(0));
    // The two grammar commands share a message, the dictionary environment has its own.
    const std::pair<int, const char*> cases[] = {{ID_COMMENT_GRAMMAR_MAKE, "MS_COM_ERR_0320"},
                                                 {ID_COMMENT_GRAMMAR_APPLY, "MS_COM_ERR_0320"},
                                                 {ID_DIC_ENVIRONMENT, "MS_COM_ERR_0325"}};
    for (const auto& [id, message] : cases) {
        Forget();
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(messages, Messages({message})) << id;
    }
    fs::remove(product.file("libqvdictlib.so"));
}

// The built-in dictionary function on real dictionary files.
class BuiltInDictionaryTest : public DbCommentTest {
protected:
    // Stores two dictionaries that differ in file name and title, chooses the built-in function
    // with type 1 and empties the conversion rules, so that a test can see the defaults being
    // made. The checks are EXPECT, because a fatal assertion needs a function returning void and
    // cannot stand in a constructor.
    BuiltInDictionaryTest() {
        CQVXOriginalDic dic;
        dic.SetTitle("PAYROLL");
        EXPECT_EQ(dic.StoreDic(dictionaries.file("PAY.ord")), 1);
        dic.SetTitle("TAX");
        EXPECT_EQ(dic.StoreDic(dictionaries.file("TAX.ord")), 1);
        sys.SetApplyDicType(1);
        sys.GetSysOption()->GetSysOpEnvironment()->SetItemDicFolder(dictionaries.str());
        sys.GetSysOption()->GetSysOpItemDicOpt()->RemoveAllConverRule();
        WriteSmf(SmfPath(), sys);
    }
    static std::vector<std::string> Rows(CListCtrlEx* list) {
        std::vector<std::string> out;
        for (int i = 0; list && i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The index is the row in the list as displayed, not in the sorted result of Rows. A name that
    // is absent, or a missing list, gives -1.
    static int RowOf(CListCtrlEx* list, const char* name) {
        for (int i = 0; list && i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == name) return i;
        return -1;
    }
    static std::string LabelText(Dialog& d, int id) {
        auto* label = d.GetDlgItemAs<QLabel>(id);
        return label ? platform::text::ToUtf8(FromQString(label->text())) : "?";
    }
    // The options of the running program. The fixture's sys does not change with the commands, as
    // it was just written to the file before the start.
    CQVXSysOpItemDicOpt* Options() { return Frame().GetSysOption()->GetSysOpItemDicOpt(); }

    qvtest::TempDir dictionaries;
};

TEST_F(BuiltInDictionaryTest, TheListCreatesADictionaryThroughItsOwnDialog) {
    ASSERT_TRUE(Start());
    std::vector<std::string> before, after;
    // The click on the new button opens the create dialog and returns when that has ended, so its
    // handler runs inside this one. The second reading of the list therefore already sees the new
    // dictionary.
    handlers[CQVXItemDicFileOrgDlg::IDD] = [&](Dialog& d) {
        auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXItemDicFileOrgDlg::IDC_LIST));
        before = Rows(list);
        for (int id : {CQVXItemDicFileOrgDlg::IDC_IMPORT, CQVXItemDicFileOrgDlg::IDC_EXPORT,
                       CQVXItemDicFileOrgDlg::IDC_DELETE})
            EXPECT_NE(d.GetDlgItemAs<QAbstractButton>(id), nullptr) << id;
        ui::ClickControl(&d, CQVXItemDicFileOrgDlg::IDC_NEW);
        after = Rows(list);
        ui::ClickControl(&d, ui::IDOK);
    };
    handlers[CQVXItemDicCreateOrgDlg::IDD] = [&](Dialog& d) {
        d.GetDlgItemAs<QLineEdit>(CQVXItemDicCreateOrgDlg::IDC_NAME)->setText("NEW");
        d.GetDlgItemAs<QLineEdit>(CQVXItemDicCreateOrgDlg::IDC_TITLE)->setText("FRESH");
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_DIC_CREATE));
    // The list opens first and the create dialog on top of it, hence 162 before 161.
    EXPECT_EQ(templates, (std::vector<int>{162, 161}));
    EXPECT_EQ(before, (std::vector<std::string>{"PAY", "TAX"}));
    EXPECT_EQ(after, (std::vector<std::string>{"NEW", "PAY", "TAX"}));
    CQVXOriginalDic made;
    // Loads the file itself, since a new row in the list would not prove that the dictionary was
    // written with its title.
    ASSERT_EQ(made.LoadDic(dictionaries.file("NEW.ord")), 1);
    EXPECT_EQ(made.GetTitle(), "FRESH");
    // The success message is a plain message box, so it lands in boxes and not in messages. The
    // text is searched for, because the entry begins with the caption.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(sjis("項目ディクショナリを作成しました。")), std::string::npos);
}

TEST_F(BuiltInDictionaryTest, ApplyingToTheDatabaseStoresTheChoiceAndMakesTheRules) {
    ASSERT_TRUE(Start());
    Tree().setCurrentItem(Top(0));
    std::string label, target, applied;
    handlers[CQVXItemDicSetOrgDlg::IDD] = [&](Dialog& d) {
        label = LabelText(d, CQVXItemDicSetOrgDlg::IDC_TARGET_LABEL);
        target = LabelText(d, CQVXItemDicSetOrgDlg::IDC_TARGET_NAME);
        applied = LabelText(d, CQVXItemDicSetOrgDlg::IDC_APPLIED);
        auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXItemDicSetOrgDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        // Takes the selection from all rows before one is selected, so the register button acts on
        // TAX alone, whatever the dialog had preselected.
        for (int i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, 0, CListCtrlEx::LVIS_SELECTED);
        list->SetItemState(RowOf(list, "TAX"), CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
        ui::ClickControl(&d, CQVXItemDicSetOrgDlg::IDC_REGISTER);
        ui::ClickControl(&d, ui::IDOK);
    };
    // The rule list must be empty before the command; the seven rules found later then come from
    // it.
    ASSERT_TRUE(Options()->GetAllOpConvertRule().empty());
    ASSERT_TRUE(Run(ID_DIC_APPLY_DB));
    EXPECT_EQ(templates, std::vector<int>{CQVXItemDicSetOrgDlg::IDD});
    EXPECT_EQ(label, "データベース");
    EXPECT_EQ(target, "PAYROLL.dbm");
    EXPECT_EQ(applied, "PAYROLL") << "the stored name without folder and extension";
    EXPECT_EQ(Program()->GetDicFilename(), dictionaries.file("TAX.ord"));
    EXPECT_EQ(Program()->GetDicType(), 1);
    EXPECT_EQ(Label(CQVXTreView1::KIND_DICTIONARY),
              "適用項目ディクショナリ：" + dictionaries.file("TAX.ord"));
    // The first use leaves the seven default rules.
    std::vector<uint32_t> kinds;
    for (const auto& rule : Options()->GetAllOpConvertRule()) kinds.push_back(rule->GetObjType());
    // Each number is a set of object type bits. The first six rules cover one bit apiece, the last
    // covers two, as 192 = 64 + 128.
    EXPECT_EQ(kinds, (std::vector<uint32_t>{1, 2, 4, 8, 16, 32, 192}));
    // The mask of converted types covers the seven rules: 1 + 2 + 4 + 8 + 16 + 32 + 192 = 255.
    EXPECT_EQ(Options()->GetItemConv(), 255u);

    // Released: the database has none; the rules stay seven.
    Forget();
    // Releasing clears the dictionary of the database but is not a reset of the options: the rules
    // made by the first use must stay, and a second use must not add seven more.
    handlers[CQVXItemDicSetOrgDlg::IDD] = [&](Dialog& d) {
        ui::ClickControl(&d, CQVXItemDicSetOrgDlg::IDC_RELEASE);
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_DIC_APPLY_DB));
    EXPECT_EQ(Program()->GetDicFilename(), "");
    EXPECT_EQ(Options()->GetAllOpConvertRule().size(), 7u);
}

TEST_F(BuiltInDictionaryTest, ConversionRulesStoreTheTargetsAndTheCommonType) {
    ASSERT_TRUE(Start());
    int entries = 0;
    // Starts as true, so the later check for false proves that the unchecked box was really read.
    bool common = true;
    handlers[CQVXItemDicRuleOrgDlg::IDD] = [&](Dialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(CQVXItemDicRuleOrgDlg::IDC_TARGETS);
        ASSERT_NE(list, nullptr);
        entries = list->count();
        auto* box = d.GetDlgItemAs<QCheckBox>(CQVXItemDicRuleOrgDlg::IDC_COMMON_TYPE);
        ASSERT_NE(box, nullptr);
        common = box->isChecked();
        // Only the program names, and the identifier for common attributes.
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
        box->setChecked(true);
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_DIC_RULE));
    EXPECT_EQ(templates, std::vector<int>{CQVXItemDicRuleOrgDlg::IDD});
    EXPECT_EQ(entries, 7);
    EXPECT_FALSE(common);
    // With the first of the seven entries checked, just the lowest bit remains of the mask.
    // Unchecking an entry does not delete its rule: there are still seven, and the mask alone says
    // which are applied.
    EXPECT_EQ(Options()->GetItemConv(), 0x01u);
    // The checked box is stored as the value 2, not as 1.
    EXPECT_EQ(Options()->GetComType(), 2);
    EXPECT_EQ(Options()->GetAllOpConvertRule().size(), 7u);
}

// The outside function chosen while its product cannot be used.
class OutsideDictionaryTest : public DbCommentTest {
protected:
    OutsideDictionaryTest() {
        // The dictionary library without its viewer beside the program.
        fs::copy_file(fs::path(qvtest::BuildBinDir()) / ".." / "lib" / "libqvdictlib.so",
                      nowhere.path() / "libqvdictlib.so");
        // Type 2 chooses the outside function. The rules are emptied, so that the test can tell
        // whether the defaults are made even when the product is unusable.
        sys.SetApplyDicType(2);
        sys.GetSysOption()->GetSysOpItemDicOpt()->RemoveAllConverRule();
        WriteSmf(SmfPath(), sys);
    }
};

TEST_F(OutsideDictionaryTest, TheBoxIsShownAndNothingIsCalled) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->m_bOutsideDicUsable, 0);
    EXPECT_TRUE(Shown().empty()) << "an unusable product is not reported at start";
    Tree().setCurrentItem(Top(0));
    const std::string box = QVSysAdminLoadString(IDS_APP_TITLE) + "|" +
                            sjis(
                                "Orrelがインストールされていないため使用できません\n"
                                "Orrelをインストールするか、QV-MIRVEL固有機能を使用してください");
    for (int id : {ID_DIC_CREATE, ID_DIC_APPLY_DB, ID_DIC_RULE}) {
        // The records are emptied for each command, so each must show the box by itself. The empty
        // template list shows that neither a dialog nor a catalogue message came along with it.
        Forget();
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(boxes, std::vector<std::string>{box}) << id;
        EXPECT_TRUE(templates.empty()) << id;
    }
    // The dictionary the database had before is still there: the refused command has not cleared
    // it.
    EXPECT_EQ(Program()->GetDicFilename(), "PAYROLL.DIC");
    // The default rules are made all the same.
    CQVXSysOpItemDicOpt* options = Frame().GetSysOption()->GetSysOpItemDicOpt();
    EXPECT_EQ(options->GetAllOpConvertRule().size(), 7u);
    EXPECT_EQ(options->GetItemConv(), 255u);

    // The environment goes to the library whatever the function.
    Forget();
    // The environment dialog comes from the library, which is present here; what is missing is the
    // viewer. That is why this command works while the other three are refused.
    handlers[kDicEnvironmentDlg] = [](Dialog& d) { ui::ClickControl(&d, ui::IDCANCEL); };
    ASSERT_TRUE(Run(ID_DIC_ENVIRONMENT));
    EXPECT_EQ(templates, std::vector<int>{kDicEnvironmentDlg});
    EXPECT_TRUE(boxes.empty());
}

// The outside function with its product usable: the entries of the comment
// dialog library itself.
class OutsideEntriesTest : public DbCommentTest {
protected:
    // The same outside type as in the unusable case, but with the product left in place. The
    // dictionary folder is set to a known path, so that the test can find it again in the
    // environment dialog.
    OutsideEntriesTest() {
        sys.SetApplyDicType(2);
        sys.GetSysOption()->GetSysOpEnvironment()->SetItemDicFolder(dictionaries.str());
        sys.GetSysOption()->GetSysOpItemDicOpt()->RemoveAllConverRule();
        WriteSmf(SmfPath(), sys);
    }
    CQVXSysOpItemDicOpt* Options() { return Frame().GetSysOption()->GetSysOpItemDicOpt(); }
    // Reads an edit field or a label by control id, so a test need not know which of the two the
    // dialog uses. Another kind of control or a missing one gives "?".
    static std::string Text(Dialog& d, int id) {
        QWidget* w = d.GetDlgItem(id);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQString(edit->text());
        if (auto* label = qobject_cast<QLabel*>(w)) return FromQString(label->text());
        return "?";
    }

    qvtest::TempDir dictionaries;
    qvtest::TempDir other;
};

TEST_F(OutsideEntriesTest, TheFourFunctionsGoThroughTheLibrary) {
    ASSERT_TRUE(Start());
    // Fatal, because with an unusable product the commands would show a box and none of the
    // dialogs handled below.
    ASSERT_EQ(app->m_bOutsideDicUsable, 1);
    Tree().setCurrentItem(Top(0));

    // Environment: the folders go in, what the user changed comes back.
    std::string shownFolder;
    handlers[kDicEnvironmentDlg] = [&](Dialog& d) {
        // Read before the field is overwritten: the old value proves the way into the dialog, the
        // new one the way back.
        shownFolder = Text(d, 538);
        d.GetDlgItemAs<QLineEdit>(538)->setText(platform::ui::ToQString(other.str()));
        d.GetDlgItemAs<QAbstractButton>(1011)->setChecked(true);
        d.GetDlgItemAs<QLineEdit>(549)->setText(platform::ui::ToQString(other.file("import.err")));
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_DIC_ENVIRONMENT));
    EXPECT_EQ(templates, std::vector<int>{kDicEnvironmentDlg});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(shownFolder, dictionaries.str());
    EXPECT_EQ(Frame().GetSysOption()->GetSysOpEnvironment()->GetItemDicFolder(), other.str());
    // The check box 1011 and the file name in field 549 come back as a flag and a path of their
    // own, so both have to be copied from the dialog into the options.
    EXPECT_EQ(Options()->GetErrflg(), 1);
    EXPECT_EQ(Options()->GetErrFile(), other.file("import.err"));

    // The dictionary files: the library's own list.
    Forget();
    handlers[360] = [](Dialog& d) { ui::ClickControl(&d, ui::IDCANCEL); };
    ASSERT_TRUE(Run(ID_DIC_CREATE));
    EXPECT_EQ(templates, std::vector<int>{360});
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(messages.empty());

    // Applied to the database: released, it is stored as the outside kind.
    Forget();
    std::string target;
    handlers[361] = [&](Dialog& d) {
        target = Text(d, 1014);
        ui::ClickControl(&d, 1016);
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_DIC_APPLY_DB));
    EXPECT_EQ(templates, std::vector<int>{361});
    EXPECT_EQ(target, "PAYROLL.dbm");
    EXPECT_EQ(Program()->GetDicFilename(), "");
    // The type is stored even though the name is now empty. The kind tells which function made the
    // last choice, not whether a dictionary is set.
    EXPECT_EQ(Program()->GetDicType(), 2);
    // With no dictionary the property item stays in the tree and shows its bare caption.
    EXPECT_EQ(Label(CQVXTreView1::KIND_DICTIONARY), "適用項目ディクショナリ：");
    EXPECT_EQ(Options()->GetAllOpConvertRule().size(), 7u);

    // Conversion rules: the seven rules go in, the search type comes back.
    Forget();
    int rules = 0;
    handlers[130] = [&](Dialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(1020);
        // A missing list is recorded as -1, which a count of zero could not be told from
        // otherwise.
        rules = list ? list->count() : -1;
        d.GetDlgItemAs<QAbstractButton>(1032)->setChecked(true);
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_DIC_RULE));
    EXPECT_EQ(templates, std::vector<int>{130});
    EXPECT_EQ(rules, 7);
    EXPECT_EQ(Options()->GetComType(), 2);
    EXPECT_EQ(Options()->GetAllOpConvertRule().size(), 7u);
    EXPECT_TRUE(messages.empty());
}

// A new system, with no database yet: the dictionary product is usable all
// the same, and its commands reach the library.
class NoDatabaseOutsideTest : public OutsideEntriesTest {
protected:
    NoDatabaseOutsideTest() {
        // The paths are copied first, because deleting a database changes the list that the loop
        // would be walking through.
        std::vector<std::string> paths;
        for (const auto& db : *sys.GetAllDb()) paths.push_back(db->GetDatabase());
        for (const std::string& path : paths) sys.DelDb(path);
        // The selected database was one of those deleted, so the selection is cleared before the
        // system is written again over the file of the base fixture.
        sys.SetSelectDb("");
        WriteSmf(SmfPath(), sys);
    }
};

TEST_F(NoDatabaseOutsideTest, TheDictionaryMenuAndCommandsAreThere) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Tree().GetDatabaseCount(), 0);
    EXPECT_TRUE(Shown().empty());
    // Usability must not depend on a database being open. The menu and the two commands below rely
    // on this flag.
    EXPECT_EQ(app->m_bOutsideDicUsable, 1);
    EXPECT_TRUE(Frame().GetTopMenu(5)->menuAction()->isEnabled()) << "日本語名標の利用 stays usable";
    handlers[360] = [](Dialog& d) { ui::ClickControl(&d, ui::IDCANCEL); };
    ASSERT_TRUE(Run(ID_DIC_CREATE));
    EXPECT_TRUE(boxes.empty()) << "no box saying the product is not installed";
    EXPECT_EQ(templates, std::vector<int>{360});
    Forget();
    // The rule dialog is cancelled, as the test just has to show that the command reaches it
    // without a database.
    handlers[130] = [](Dialog& d) { ui::ClickControl(&d, ui::IDCANCEL); };
    ASSERT_TRUE(Run(ID_DIC_RULE));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(templates, std::vector<int>{130});
}

// The structure tree applies a built-in dictionary to the system.
class SystemDictionaryTest : public BuiltInDictionaryTest {
protected:
    SystemDictionaryTest() {
        // The password set in the system and the one registered for it have to be the same text.
        sys.SetPassWord("stored");
        RegisterSystem("PAY", true, "stored", 1);
    }
};

TEST_F(SystemDictionaryTest, TheDialogNamesTheSystemAsItsTarget) {
    ASSERT_TRUE(Start());
    CQVXTreView2* structure = Frame().GetStructTree();
    // This command takes its target from the structure tree's own selection, so the root is
    // selected there and not in the database tree.
    structure->SelectItem(structure->GetRootItem());
    ASSERT_TRUE(ui::IsCommandEnabled(&Frame(), ID_DIC_APPLY_SYSTEM));
    std::string label;
    handlers[CQVXItemDicSetOrgDlg::IDD] = [&](Dialog& d) {
        label = LabelText(d, CQVXItemDicSetOrgDlg::IDC_TARGET_LABEL);
        auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXItemDicSetOrgDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, 0, CListCtrlEx::LVIS_SELECTED);
        list->SetItemState(RowOf(list, "PAY"), CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
        ui::ClickControl(&d, CQVXItemDicSetOrgDlg::IDC_REGISTER);
        ui::ClickControl(&d, ui::IDOK);
    };
    ASSERT_TRUE(Run(ID_DIC_APPLY_SYSTEM));
    EXPECT_EQ(templates, std::vector<int>{CQVXItemDicSetOrgDlg::IDD});
    // The same dialog is used for a database and for the system; its label is what tells the two
    // targets apart.
    EXPECT_EQ(label, "システム");
    CQVXSysStruct* root = Frame().GetSysManage()->GetSysStruct();
    EXPECT_EQ(root->GetDicFilename(), dictionaries.file("PAY.ord"));
    EXPECT_EQ(root->GetDicType(), 1);
    bool shown = false;
    // Looks through the children of the root for the full text, so their order does not matter.
    // GetItemText gives CP932, which is why the caption is converted before the path is appended.
    for (int i = 0; i < structure->GetRootItem()->childCount(); ++i)
        if (CQVXTreView2::GetItemText(structure->GetRootItem()->child(i)) ==
            sjis("適用項目ディクショナリ：") + dictionaries.file("PAY.ord"))
            shown = true;
    EXPECT_TRUE(shown);
    EXPECT_EQ(Options()->GetAllOpConvertRule().size(), 7u);

    Stop();
    // The edit was made in memory, so the file is read again after the stop to show that it was
    // written at the end.
    EXPECT_EQ(ReadSmf(SmfPath()).GetSysStruct()->GetDicFilename(), dictionaries.file("PAY.ord"));
}

}  // namespace
}  // namespace sysadmintest
