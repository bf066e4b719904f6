// The editor's start-up: the command line, the catalogues, and what the
// window shows after opening the grammar or the source file.
#include "apps/grammar/CFlxPrmAnalyze.h"
#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/registry/registry.h"

namespace grammartest {
namespace {

// Checks start-up from the parsed arguments to the opened window. The parser is tested alone
// first; the other tests go through Start(), then compare the messages, the tree and the files on
// disk. Shown() hands over the messages collected so far and empties the list, so each check sees
// only what came since the last one. Several tests compare file contents to prove that a failed
// load never leads to a save.
TEST(CommandLine, ParametersAreCountedAndAssigned) {
    // The first argument is the grammar file, even when empty; later ones fill the source file
    // while it is still empty. So "a.crf", "", "c.crf" gives the source c.crf, but with b.crf in
    // second place c.crf is ignored. Empty arguments still count and a leading dash is dropped.
    // Valid means a grammar name and at most two arguments.
    const struct {
        std::vector<std::string> args;
        int count;
        std::string grammar, source;
        bool valid;
    } cases[] = {
        {{"a.crf", "b.crf", "c.crf"}, 3, "a.crf", "b.crf", false},
        {{}, 0, "", "", false},
        {{"", "b.crf"}, 2, "", "b.crf", false},
        {{"-x"}, 1, "x", "", true},
        {{"/data/x.crf", "-y"}, 2, "/data/x.crf", "y", true},
        {{"a.crf", ""}, 2, "a.crf", "", true},
        {{"a.crf", "", "c.crf"}, 3, "a.crf", "c.crf", false},
    };
    for (const auto& c : cases) {
        CFlxPrmAnalyze info;
        info.ParseCommandLine(c.args);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(info.m_nParamCount, c.count) << what;
        EXPECT_EQ(info.m_strGrammarFile, c.grammar) << what;
        EXPECT_EQ(info.m_strSourceFile, c.source) << what;
        EXPECT_EQ(info.IsValid(), c.valid) << what;
    }
}

class AppTest : public GrammarTest {};

TEST_F(AppTest, AnInvalidCommandLineShowsItsMessageAndNoWindow) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a.crf", "b.crf", "c.crf"}, std::vector<std::string>{},
          std::vector<std::string>{"", "b.crf"}}) {
        EXPECT_FALSE(Start(args));
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0001"});
        EXPECT_EQ(app.GetFrame(), nullptr);
    }
}

TEST_F(AppTest, TheCataloguesAreFoundInTheProductFolderWhenNotBesideTheProgram) {
    qvtest::TempDir product, empty;
    // The copies have upper-case names while kMessageFileName and kHelpFileName are lower case, so
    // the lookup must also cope with the other case.
    fs::copy_file(program.file("msgfile.csv"), product.file("MSGFILE.CSV"));
    fs::copy_file(program.file("helpfile.csv"), product.file("HELPFILE.CSV"));
    std::string reg = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
    reg += CQVXRegAccess::kProductKey;
    reg += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
    reg += "\"ProductType\"=hex:01\n";
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegText(reg, &error), 0) << error;
    // An empty program folder leaves the registry's Product_Directory as the place to find the
    // catalogues.
    app.m_strProgramFolder = empty.str();
    ASSERT_EQ(app.LoadCatalogues(), 1);
    EXPECT_EQ(app.m_pMessageMap->GetMessage("MS_GRM_ERR_0001"), "MS_GRM_ERR_0001");
}

TEST_F(AppTest, AMissingGrammarFileLeavesTheEditorOpenWithAnEmptyTree) {
    const std::string missing = dir.file("new.crf");
    // A missing file is reported but does not fail the start, and the title still carries its
    // name.
    ASSERT_TRUE(Start({missing}));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0027 " + missing});
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(Enabled(1000));
    EXPECT_EQ(FromQString(app.GetFrame()->windowTitle()),
              "new.crf - " + FromQString(QString::fromUtf8("BALDORE/コメント文法定義エディタ")));
}

// The README's "qvgrammar GRAMMARFILE [SOURCEFILE]" read as a COBOL source:
// the second argument is a grammar to start from, and a file of any other
// kind is refused. Nothing was loaded, so nothing is saved over the grammar
// the first argument names, whichever way the editor is left.
class CobolSourceTest : public AppTest {
protected:
    void StartOnCobolSource() {
        // A valid grammar is put in place first, so that any later write over it would show up in
        // the comparison.
        WriteFixtureGrammar(grammar);
        qvtest::WriteFile(cobol,
                          "       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. PAYCALC.\r\n"
                          "       PROCEDURE DIVISION.\r\n           STOP RUN.\r\n");
        ASSERT_TRUE(Start({grammar, cobol}));
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0026 " + cobol});
        EXPECT_EQ(Tree()->topLevelItemCount(), 0);
        EXPECT_FALSE(Enabled(32771)) << "保存して終了 has nothing to save";
        EXPECT_FALSE(Enabled(57604)) << "名前を付けて保存 has nothing to save";
        EXPECT_TRUE(Enabled(57602));
        // If a save question did appear it would be answered with yes and the grammar would be
        // overwritten, which ExpectClosedAndUntouched() would notice.
        answers = {"yes"};
    }
    void ExpectClosedAndUntouched() {
        EXPECT_TRUE(Shown().empty()) << "no question to save an empty grammar";
        EXPECT_TRUE(Doc()->IsClosed());
        EXPECT_FALSE(app.GetFrame()->isVisible());
        EXPECT_EQ(qvtest::ReadFile(grammar), FixtureGrammarText());
    }
    // dir belongs to the base fixture and is built before these members, so they can use it here.
    const std::string grammar = dir.file("sales.crf");
    const std::string cobol = dir.file("PAYCALC.cob");
};

TEST_F(CobolSourceTest, TheCloseBoxEndsWithoutAskingOrSaving) {
    StartOnCobolSource();
    app.GetFrame()->close();
    ExpectClosedAndUntouched();
}

TEST_F(CobolSourceTest, CancelEndsWithoutAskingOrSaving) {
    StartOnCobolSource();
    Click(57602);
    ExpectClosedAndUntouched();
}

// A grammar file that cannot be loaded is not overwritten by save and exit
// either, even when it is reached from code.
TEST_F(AppTest, AGrammarThatFailedToLoadIsNeverSavedOver) {
    const std::string grammar = dir.file("broken.crf");
    // The empty DocType makes the load fail, and the extra section would be lost if the file were
    // written anew from an empty tree.
    const std::string text = "[_Environment]\r\nDocType=\r\n[kept]\r\nkey=value\r\n";
    qvtest::WriteFile(grammar, text);
    ASSERT_TRUE(Start({grammar}));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0002"});
    Doc()->SaveAndClose();
    EXPECT_FALSE(Doc()->IsClosed());
    EXPECT_EQ(qvtest::ReadFile(grammar), text);
}

TEST_F(AppTest, ContentFromTheSourceFileIsSavedToTheGrammarFile) {
    const std::string source = dir.file("base.CRF");
    const std::string target = dir.file("made.crf");
    WriteFixtureGrammar(source);
    ASSERT_TRUE(Start({target, source}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Doc()->m_strGrammarPath, target);
    EXPECT_EQ(Doc()->m_strSourcePath, source);
    EXPECT_EQ(Doc()->GetTitle(), "made.crf");
    // The root is named after the target, made, and not after base.CRF, from which the content
    // came.
    EXPECT_EQ(TreeDump(), "made{PROGRAM{機能 作成者 履歴{日付 内容}} DATA{項目説明}}");
    EXPECT_EQ(SelectedText(), "made");
    Click(32771);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Doc()->IsClosed());
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(qvtest::ReadFile(source), FixtureGrammarText()) << "the source stays as it was";
}

TEST_F(AppTest, AnEmptySecondArgumentActsLikeTheGrammarFileAlone) {
    const std::string file = dir.file("g.ini");
    WriteFixtureGrammar(file);
    ASSERT_TRUE(Start({file, ""}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能 作成者 履歴{日付 内容}} DATA{項目説明}}");
    EXPECT_EQ(Text(1056), sjis("販売管理の文法"));
}

}  // namespace
}  // namespace grammartest
