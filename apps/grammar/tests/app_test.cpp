// The editor's start-up: the command line, the catalogues, and what the
// window shows after opening the grammar or the source file.
#include "apps/grammar/CFlxPrmAnalyze.h"
#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/registry/registry.h"

namespace grammartest {
namespace {

TEST(CommandLine, ParametersAreCountedAndAssigned) {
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
    fs::copy_file(program.file("msgfile.csv"), product.file("MSGFILE.CSV"));
    fs::copy_file(program.file("helpfile.csv"), product.file("HELPFILE.CSV"));
    std::string reg = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
    reg += CQVXRegAccess::kProductKey;
    reg += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
    reg += "\"ProductType\"=hex:01\n";
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegText(reg, &error), 0) << error;
    app.m_strProgramFolder = empty.str();
    ASSERT_EQ(app.LoadCatalogues(), 1);
    EXPECT_EQ(app.m_pMessageMap->GetMessage("MS_GRM_ERR_0001"), "MS_GRM_ERR_0001");
}

TEST_F(AppTest, AMissingGrammarFileLeavesTheEditorOpenWithAnEmptyTree) {
    const std::string missing = dir.file("new.crf");
    ASSERT_TRUE(Start({missing}));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0027 " + missing});
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(Enabled(1000));
    EXPECT_EQ(FromQString(app.GetFrame()->windowTitle()),
              "new.crf - " + FromQString(QString::fromUtf8("BALDORE/コメント文法定義エディタ")));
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
