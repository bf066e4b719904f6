// Tests of the hand-over to document generation: the flags it passes, and
// how each failure code and error record becomes a message, a composed text,
// a run-log or batch-log entry and an exit state in each kind of run.
#include <chrono>
#include <optional>

#include "apps/filelink/app/tests/filelink_fixture.h"
#include "platform/fs/file.h"
#include "platform/fs/sync.h"
#include "request/CQVXOOpOutDocInf.h"

namespace filelinktest {
namespace {

// The three ways a run is started, as the tests tell them apart. An interactive run answers with a
// dialog, a run from the main program with a dialog and a run-log line, and a batch unit with a
// batch-log entry and no dialog. The number appears in failure output, so kind 2 there is batch.
enum Kind { interactive, fromMain, batch };

// The tests script the fixture's generator with a result, a code and perhaps an error record,
// start the hand-over on a fresh program, and then read the dialogs, the log text and the
// program's state members.
class OutputTest : public FileLinkTest {
protected:
    // Makes a program for one kind of run with a known starting state. The exit code starts at 0
    // for batch and 1 otherwise, so a failing batch unit shows as 0 becoming 1, a failing run from
    // the main program as 1 becoming 9, and an interactive failure as the 1 left alone. The file
    // block starts as pending so that a test can see which outcomes clear it.
    CQVFILELINKApp& App(Kind kind) {
        CQVFILELINKApp& a = NewApp();
        a.m_bFromMain = kind == fromMain ? 1 : 0;
        a.m_bBatch = kind == batch ? 1 : 0;
        a.m_nExitCode = kind == batch ? 0 : 1;
        a.m_bFileBlockPending = 1;
        // Several tests call this in a loop, and dialogs left from the round before would be
        // counted in the next one.
        dialogs.Clear();
        return a;
    }
    // Takes the raw cause, not the final detail: SetErrorInfo may translate it for the code it
    // comes with. The document number 0 stands for no document and leaves the title text of the
    // composed message empty.
    static CQVXErrorInf Record(uint8_t phase, uint8_t process, int code, int detail, uint32_t document = 0) {
        CQVXErrorInf e;
        e.SetErrorInfo(phase, process, code, detail, document, 0);
        return e;
    }
    // Builds the batch-log entry expected for a message. The text is separate from the id because
    // a composed text is logged with the type and supplement of MS_WRK_ERR_0401, whatever detail
    // it contains.
    std::string Block(const std::string& id, const std::string& text) const {
        return sjis("種別：") + catalogue->GetMessageType(id) + "\r\n" + sjis("内容：") + "\r\n" + text +
               "\r\n" + sjis("補足：") + catalogue->GetMessageSupply(id) + "\r\n***\r\n";
    }
    // Fills the template with the texts in the order phase, process, code, detail and document
    // titles. Callers pass all five, with an empty string where the record gives no text, so that
    // later texts keep their places.
    std::string Composed(const std::vector<std::string>& texts) const {
        return QVXFormatCatalogueText(catalogue->GetMessage("MS_WRK_ERR_0401"), texts);
    }
    std::string Cat(const char* id) const { return catalogue->GetMessage(id); }
};

// Results 1 and 2 both count as success. The exit code must stay at what App set, and no dialog or
// log line may come from the code and the record left in the generator.
TEST_F(OutputTest, SuccessReportsNothingAndPassesTheRunsFlags) {
    for (int result : {1, 2}) {
        for (Kind kind : {interactive, fromMain, batch}) {
            CQVFILELINKApp& a = App(kind);
            a.m_bQuiet = kind == batch ? 1 : 0;
            generator = {};
            generator.result = result;
            generator.code = 9;  // ignored after a success
            // With result 0 this same record gives a composed message, as the first row of the
            // error-record table shows, so silence here proves that the result is looked at first.
            generator.record = Record(4, 'h', 0x30000, 6);
            EXPECT_EQ(a.StartDocumentOutput(), 1);
            EXPECT_EQ(generator.calls, 1);
            EXPECT_EQ(generator.fromMain, kind == fromMain ? 1 : 0);
            EXPECT_EQ(generator.batch, kind == batch ? 1 : 0);
            EXPECT_EQ(generator.quiet, kind == batch ? 1 : 0);
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_TRUE(a.m_LogLines.empty());
            EXPECT_EQ(a.m_nExitCode, kind == batch ? 0 : 1);
            EXPECT_EQ(a.m_bLastOutputOk, 1);
        }
    }
}

// An interactive run's documents are on the disk before the hand-over
// returns and the run reports its result: synced together, once, and not
// one by one. A batch unit's are left to the end of the batch run.
TEST_F(OutputTest, AnInteractiveRunSyncsItsDocumentsBeforeItReturns) {
    qvtest::TempDir docs;
    for (Kind kind : {interactive, fromMain, batch}) {
        CQVFILELINKApp& a = App(kind);
        generator = {};
        // Runs inside the hand-over. The three files are written with the durability that leaves
        // syncing to the run, so a sync per file would show as extra entries in the list.
        generator.writing = [&] {
            for (const char* name : {"a.docx", "b.docx", "c.htm"})
                platform::fs::AtomicWriteFile(docs.file(name), "document", platform::fs::Durability::withRun);
        };
        std::vector<platform::fs::SyncKind> syncs;
        // The observer holds a reference to this round's list, so it has to be removed before the
        // list goes out of scope at the end of the round.
        platform::fs::SetSyncObserver(
            [&](platform::fs::SyncKind k, const std::string&) { syncs.push_back(k); });
        {
            // Plays the enclosing batch run. It exists for the batch kind alone, and its
            // destructor at the end of this block does the sync that the hand-over left undone.
            std::optional<platform::fs::RunSync> batchRun;
            if (kind == batch) batchRun.emplace();
            EXPECT_EQ(a.StartDocumentOutput(), 1);
            if (kind == batch)
                EXPECT_TRUE(syncs.empty());
            else
                EXPECT_EQ(syncs, std::vector<platform::fs::SyncKind>{platform::fs::SyncKind::fileSystem});
            // Forgets what the hand-over synced, so that the count after the block is that of the
            // enclosing run's end: 1 for batch and 0 for the others.
            syncs.clear();
        }
        // Comes after the block because the observer must still be in place when the enclosing run
        // is destroyed.
        platform::fs::SetSyncObserver({});
        // The batch run's end syncs them.
        EXPECT_EQ(syncs.size(), kind == batch ? 1u : 0u);
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

// A wizard run whose document report cannot be read knows of no document
// written: it says the report was lost and ends with the code of missing
// documents, never with success. With the report it ends with 0.
TEST_F(OutputTest, AWizardRunWhoseReportIsLostEndsWithTheMissingDocumentsCode) {
    for (bool lost : {false, true}) {
        CQVFILELINKApp& a = App(interactive);
        generator = {};
        // Losing the report does not make the hand-over itself fail: StartWizardOutput returns 1
        // in both rounds, and the loss shows in the warning and in the value of ExitInstance.
        generator.reports = !lost;
        EXPECT_EQ(a.StartWizardOutput(), 1);
        EXPECT_EQ(a.ExitInstance(), lost ? 3 : 0) << lost;
        EXPECT_EQ(ShownMessages(), lost ? Messages({"MS_TOP_WAR_0525"}) : std::vector<std::string>{}) << lost;
    }
}

// A wizard run whose report names files the generation did not write (one
// under another name, one older than the run) warns of them with the reason
// and ends with the code of missing documents; the file it wrote is not named.
TEST_F(OutputTest, AWizardRunWarnsOfReportedFilesThatAreNotThere) {
    qvtest::TempDir docs;
    const std::string written = docs.file("a.docx"), renamed = docs.file("b.docx"), old = docs.file("c.docx");
    qvtest::WriteFile(old, "earlier run");
    // The file is created by the test moments before the run, so its time is set back an hour to
    // make it plainly older. Without this it could pass for a document of this run.
    const auto earlier = fs::last_write_time(old) - std::chrono::hours(1);
    fs::last_write_time(old, earlier);
    CQVFILELINKApp& a = App(interactive);
    generator = {};
    generator.files = {written, renamed, old};
    generator.writing = [&] {
        qvtest::WriteFile(written, "document");
        // Leaves b.docx itself absent while a file with a similar name lies next to it, which must
        // not be taken for the reported one.
        qvtest::WriteFile(renamed + ".other", "document");
    };
    EXPECT_EQ(a.StartWizardOutput(), 1);
    EXPECT_EQ(a.ExitInstance(), 3);
    const std::string reason = sjis("（出力したと報告されたドキュメントのファイルがありません。）");
    // The whole message is compared, so a.docx must not appear in it. The two missing files come
    // in the order of the report, each followed by the reason, and the closing count is 2.
    EXPECT_EQ(ShownMessages(),
              std::vector<std::string>{Text("MS_TOP_WAR_0520") + "\n" + renamed + reason + "\n" + old +
                                       reason + "\n" + sjis("計 2 ドキュメント")});
}

// Failure codes without an error record: one catalogue message each.
TEST_F(OutputTest, FailureCodesGiveTheirMessageAndExitState) {
    struct Case {
        int result;
        uint32_t code;
        const char* id;
    };
    // Codes 1, 2 and 5 share one message, code 4 has its own, and the others listed fall back to
    // MS_WRK_ERR_0208. The results 0, 3 and -1 show that anything tried here besides 1 and 2 is a
    // failure.
    const Case cases[] = {
        // A failure whose code says nothing is still a failure.
        {0, 0, "MS_WRK_ERR_0208"}, {3, 0, "MS_WRK_ERR_0208"},      {0, 1, "MS_COM_ERR_0302"},
        {0, 2, "MS_COM_ERR_0302"}, {0, 5, "MS_COM_ERR_0302"},      {0, 4, "MS_COM_ERR_0201"},
        {0, 3, "MS_WRK_ERR_0208"}, {0, 6, "MS_WRK_ERR_0208"},      {0, 7, "MS_WRK_ERR_0208"},
        {0, 8, "MS_WRK_ERR_0208"}, {-1, 12345, "MS_WRK_ERR_0208"},
    };
    for (const Case& c : cases) {
        for (Kind kind : {interactive, fromMain, batch}) {
            CQVFILELINKApp& a = App(kind);
            generator = {};
            generator.result = c.result;
            generator.code = c.code;
            EXPECT_EQ(a.StartDocumentOutput(), 0);
            const std::string what = std::to_string(c.code) + " kind " + std::to_string(kind);
            if (kind == batch) {
                EXPECT_TRUE(dialogs.shown().empty()) << what;
                EXPECT_EQ(a.m_nExitCode, 1) << what;
                EXPECT_EQ(a.m_bLastOutputOk, 0) << what;
                // Searched for instead of compared as a whole, because a pending file block may
                // put lines before the heading.
                EXPECT_NE(
                    LogText().find(sjis("実行結果：異常終了\r\n*** メッセージ\r\n") + Block(c.id, Cat(c.id))),
                    std::string::npos)
                    << what;
                // Code 4 is the one in this table that clears the pending file block; after the
                // others it is still the 1 that App set.
                EXPECT_EQ(a.m_bFileBlockPending, c.code == 4 ? 0 : 1) << what;
            } else {
                EXPECT_EQ(ShownMessages(), Messages({c.id})) << what;
                EXPECT_EQ(a.m_nExitCode, kind == fromMain ? 9 : 1) << what;
                EXPECT_EQ(LogText(), kind == fromMain ? Cat(c.id) + "\n" : "") << what;
            }
        }
    }
}

// Error records: the dialog of the detail id with the composed text.
TEST_F(OutputTest, ErrorRecordIsComposedIntoTheDetailMessage) {
    // The first four members go to Record, and the last four are the texts expected in the
    // composed message. detailId is the message whose dialog carries it, which is MS_WRK_ERR_0401
    // itself where the detail has no catalogue text.
    struct Case {
        uint8_t phase, process;
        int code, detail;
        const char* detailId;
        std::string phaseText, processText, codeText, detailText;
    };
    const std::string none;
    // The phase text is 0410 plus the phase, so phase 4 gives MS_WRK_ERR_0414, and the process
    // letters 'h' to 'l' run from 0424 to 0428. Code numbers are read by letter: 0x70000 under
    // 'h', 24 under 'i' and 500 under 'j' all give MS_WRK_ERR_0437.
    const Case cases[] = {
        // A file failure's cause 6 is recorded as detail 0x30004.
        {4, 'h', 0x30000, 6, "MS_WRK_ERR_0506", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0433"), Cat("MS_WRK_ERR_0506")},
        {1, 'h', 0x10000, 100, "MS_WRK_ERR_0555", Cat("MS_WRK_ERR_0411"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0431"), Cat("MS_WRK_ERR_0555")},
        {2, 'h', 0xA0000, 112, "MS_WRK_ERR_0567", Cat("MS_WRK_ERR_0412"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0440"), Cat("MS_WRK_ERR_0567")},
        {3, 'h', 0x60000, 0x60008, "MS_WRK_ERR_0585", Cat("MS_WRK_ERR_0413"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0436"), Cat("MS_WRK_ERR_0585")},
        {5, 'h', 0x70000, 0x70027, "MS_WRK_ERR_0546", Cat("MS_WRK_ERR_0415"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0437"), Cat("MS_WRK_ERR_0546")},
        {5, 'h', 0x80000, 0x80003, "MS_WRK_ERR_0554", Cat("MS_WRK_ERR_0415"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0438"), Cat("MS_WRK_ERR_0554")},
        // Between listed ranges: no detail text.
        {4, 'h', 0x70000, 0x70008, "MS_WRK_ERR_0401", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0437"), none},
        // The stop detail with another code is not the stop.
        {4, 'h', 0x70000, 0x70002, "MS_WRK_ERR_0401", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0424"),
         Cat("MS_WRK_ERR_0437"), none},
        // Code not listed: no code text.
        {4, 'h', 0x90000, 0x70001, "MS_WRK_ERR_0528", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0424"), none,
         Cat("MS_WRK_ERR_0528")},
        {4, 'i', 24, 106, "MS_WRK_ERR_0561", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0425"),
         Cat("MS_WRK_ERR_0437"), Cat("MS_WRK_ERR_0561")},
        {4, 'i', 25, 21, "MS_WRK_ERR_0528", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0425"), none,
         Cat("MS_WRK_ERR_0528")},
        {4, 'i', 192, 206, "MS_WRK_ERR_0568", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0425"),
         Cat("MS_WRK_ERR_0441"), Cat("MS_WRK_ERR_0568")},
        {4, 'j', 500, 302, "MS_WRK_ERR_0556", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0426"),
         Cat("MS_WRK_ERR_0437"), Cat("MS_WRK_ERR_0556")},
        {4, 'j', 400, 403, "MS_WRK_ERR_0573", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0426"),
         Cat("MS_WRK_ERR_0442"), Cat("MS_WRK_ERR_0573")},
        {5, 'k', 0xB0000, 0x70054, "MS_WRK_ERR_0578", Cat("MS_WRK_ERR_0415"), Cat("MS_WRK_ERR_0427"),
         Cat("MS_WRK_ERR_0443"), Cat("MS_WRK_ERR_0578")},
        {5, 'k', 0x30000, 0x3000B, "MS_WRK_ERR_0579", Cat("MS_WRK_ERR_0415"), Cat("MS_WRK_ERR_0427"),
         Cat("MS_WRK_ERR_0433"), Cat("MS_WRK_ERR_0579")},
        {5, 'l', 0xC0000, 0x70061, "MS_WRK_ERR_0581", Cat("MS_WRK_ERR_0415"), Cat("MS_WRK_ERR_0428"),
         Cat("MS_WRK_ERR_0444"), Cat("MS_WRK_ERR_0581")},
        // Letters without tables: the numbers themselves, empty for 0.
        {4, 'e', 5, 0, "MS_WRK_ERR_0401", Cat("MS_WRK_ERR_0414"), Cat("MS_WRK_ERR_0421"), "5", none},
        {2, 'g', 0, 77, "MS_WRK_ERR_0401", Cat("MS_WRK_ERR_0412"), Cat("MS_WRK_ERR_0423"), none, "77"},
        {9, 'x', 3, 4, "MS_WRK_ERR_0401", none, none, "3", "4"},
    };
    for (const Case& c : cases) {
        const std::string texts[] = {c.phaseText, c.processText, c.codeText, c.detailText, ""};
        // Two pointers to strings select the vector's range constructor, so this copies the five
        // texts. The last one is empty because these records name no document.
        const std::string composed = Composed({texts, texts + 5});
        const std::string what =
            std::string(1, char(c.process)) + " " + std::to_string(c.code) + "/" + std::to_string(c.detail);
        for (Kind kind : {interactive, fromMain, batch}) {
            CQVFILELINKApp& a = App(kind);
            generator = {};
            generator.result = 0;
            generator.code = 9;
            generator.record = Record(c.phase, c.process, c.code, c.detail);
            EXPECT_EQ(a.StartDocumentOutput(), 0);
            if (kind == batch) {
                EXPECT_TRUE(dialogs.shown().empty()) << what;
                EXPECT_EQ(a.m_nExitCode, 1) << what;
                EXPECT_EQ(a.m_bLastOutputOk, 0) << what;
                // The batch entry takes its type and supplement from MS_WRK_ERR_0401, while the
                // dialog checked below takes them from the detail id.
                EXPECT_NE(LogText().find(Block("MS_WRK_ERR_0401", composed)), std::string::npos) << what;
                continue;
            }
            // Must stop the test on a mismatch, because the next line indexes the first dialog.
            ASSERT_EQ(dialogs.shown().size(), 1u) << what;
            const Shown& s = dialogs.shown()[0];
            EXPECT_EQ(s.message, LinesOf(composed)) << what;
            // The dialog is the detail id's: its type and supplement.
            EXPECT_EQ(s.type, Dialog(c.detailId).type) << what;
            EXPECT_EQ(s.supply, Dialog(c.detailId).supply) << what;
            EXPECT_EQ(a.m_nExitCode, kind == fromMain ? 9 : 1) << what;
            EXPECT_EQ(LogText(), kind == fromMain ? composed + "\n" : "") << what;
        }
    }
}

TEST_F(OutputTest, DocumentTitlesOfTheRecordsDocument) {
    // Three settings for the document, the first slot empty.
    CQVXOOpOutDocInfArray list;
    // Starting at 1 leaves slot 0 without a setting. It still takes its place in the joined
    // titles, which is why the expected text begins with a comma: an empty title, then the two
    // names.
    for (int i : {1, 2}) {
        CQVXOOpOutDocInf setting;
        CQVXOOpKeyword title;
        title.SetKeywordValue(sjis(i == 1 ? "モジュール定義" : "画面レイアウト"));
        setting.SetTitleKeyword(title);
        list.SetAtGrow(i, &setting);
    }
    CQVXOOpOutDocInfMap map;
    map.AddDocInf(210010, &list);
    struct Case {
        uint32_t document;
        std::string text;
    };
    const Case cases[] = {
        {210010, "," + sjis("モジュール定義") + "," + sjis("画面レイアウト")},
        {999999, ""},  // no entry
        {0, ""},
    };
    for (const Case& c : cases) {
        CQVFILELINKApp& a = App(interactive);
        CQVXOOpOutputInf output;
        output.SetDocInfMap(map);
        // Has to be set again in each round, since App hands out a new program that knows nothing
        // of the document map, and before the hand-over, which looks up the titles when it
        // composes the message.
        a.m_OutputOption.SetOutputInf(output);
        generator = {};
        generator.result = 0;
        generator.code = 9;
        // Cause 2 of a file failure: detail 0x30002.
        generator.record = Record(5, 'h', 0x30000, 2, c.document);
        a.StartDocumentOutput();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        // The titles are the fifth text. An unknown document number and the number 0 both leave it
        // empty and do not change the rest of the message.
        EXPECT_EQ(dialogs.shown()[0].message,
                  LinesOf(Composed({Cat("MS_WRK_ERR_0415"), Cat("MS_WRK_ERR_0424"), Cat("MS_WRK_ERR_0433"),
                                    Cat("MS_WRK_ERR_0504"), c.text})))
            << c.document;
    }
}

TEST_F(OutputTest, StoppedRunHasItsOwnMessageAndState) {
    for (Kind kind : {interactive, fromMain, batch}) {
        CQVFILELINKApp& a = App(kind);
        generator = {};
        generator.result = 0;
        generator.code = 9;
        // It takes both numbers to make a stop. The table above has 0x70002 with code 0x70000,
        // which gives no detail text, and 0x90000 with detail 0x70001, which is an ordinary
        // MS_WRK_ERR_0528.
        generator.record = Record(3, 'h', 0x90000, 0x70002);
        a.StartDocumentOutput();
        if (kind == batch) {
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(a.m_nExitCode, 1);
            EXPECT_EQ(a.m_bFileBlockPending, 0);
            EXPECT_EQ(a.m_bLastOutputOk, 0);
            // The stop is logged under its own id with its plain catalogue text, not as a composed
            // message under MS_WRK_ERR_0401.
            EXPECT_NE(LogText().find(Block("MS_WRK_ERR_0529", Cat("MS_WRK_ERR_0529"))), std::string::npos);
        } else {
            EXPECT_EQ(ShownMessages(), Messages({"MS_WRK_ERR_0529"}));
            // A stopped run from the main program ends with 2, so its caller can tell it from the
            // 9 of a failure.
            EXPECT_EQ(a.m_nExitCode, kind == fromMain ? 2 : 1);
            EXPECT_EQ(LogText(), kind == fromMain ? Cat("MS_WRK_ERR_0529") + "\n" : "");
        }
    }
}

TEST_F(OutputTest, BatchDetailOfTheOutputFolderGivesExitSeven) {
    CQVFILELINKApp& a = App(batch);
    generator = {};
    generator.result = 0;
    generator.code = 9;
    // Detail 102 ends the batch unit with 7, whereas the table's row with detail 100 under the
    // same code ends with 1. The log entry is composed in the usual way.
    generator.record = Record(5, 'h', 0x10000, 102);
    a.StartDocumentOutput();
    EXPECT_EQ(a.m_nExitCode, 7);
    EXPECT_NE(LogText().find(
                  Block("MS_WRK_ERR_0401", Composed({Cat("MS_WRK_ERR_0415"), Cat("MS_WRK_ERR_0424"),
                                                     Cat("MS_WRK_ERR_0431"), Cat("MS_WRK_ERR_0557"), ""}))),
              std::string::npos);
}

// Code 9 normally leads to the error record of the request. With a null request there is none to
// read, so the general output message is given and the exit state is that of any output failure.
TEST_F(OutputTest, ErrorCodeNineWithoutRequestIsAnOutputError) {
    for (Kind kind : {interactive, fromMain}) {
        CQVFILELINKApp& a = App(kind);
        EXPECT_EQ(a.ReportOutputError(9, nullptr), 1);
        EXPECT_EQ(ShownMessages(), Messages({"MS_WRK_ERR_0208"}));
        EXPECT_EQ(a.m_nExitCode, kind == fromMain ? 9 : 1);
    }
}

TEST_F(OutputTest, BatchOutcomeIsThatOfTheLastHandOver) {
    CQVFILELINKApp& a = App(batch);
    generator = {};
    generator.result = 0;
    generator.code = 1;
    a.StartDocumentOutput();
    EXPECT_EQ(a.m_bLastOutputOk, 0);
    // The same program is kept on purpose, as App would start with fresh state. The flag must go
    // from 0 back to 1 once a later hand-over succeeds.
    generator.result = 2;
    generator.code = 0;
    EXPECT_EQ(a.StartDocumentOutput(), 1);
    EXPECT_EQ(a.m_bLastOutputOk, 1);
}

TEST_F(OutputTest, WithoutCatalogueNothingIsShownButTheRunFails) {
    for (Kind kind : {fromMain, batch}) {
        CQVFILELINKApp& a = App(kind);
        // Drops the message catalogue, so no text can be found for the failure. The exit state
        // must not depend on that: it is still 1 for batch and 9 for a run from the main program.
        a.m_pMessageMap.reset();
        generator = {};
        generator.result = 0;
        generator.code = 1;
        a.StartDocumentOutput();
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(a.m_nExitCode, kind == batch ? 1 : 9);
        // The failure is noted in this flag for the batch unit; the run from the main program
        // leaves it at 1.
        EXPECT_EQ(a.m_bLastOutputOk, kind == batch ? 0 : 1);
    }
}

}  // namespace
}  // namespace filelinktest
