// Tests of comment rules and the comment analyser over fixture grammar files.
#include "comment/flexcomment/CQVXCommentRule.h"

#include <gtest/gtest.h>

#include <string>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXFlexComment.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::FromUtf8;
using platform::text::sjis;

// Checks rule loading, comment analysis and error mapping against a small grammar written to a
// temporary file. Keyword builds one section, Grammar joins the sections for kinds 1 and 10, and
// the fixture writes the result before each of its tests. Literals are converted with FromUtf8 or
// sjis before they are compared, because rules and results hold CP932 bytes. The tests that need
// no grammar do without the fixture.
std::string Keyword(const char* section, const char* start, const char* extra = "") {
    // The end pattern reaches the file as the four characters of an escaped CR LF, not as a real
    // line break. The extra text comes last, so it still belongs to this section.
    return std::string("[") + section +
           "]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nStartPattern1=\"" + start +
           "\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\nEndPattern1=\"\\r\\n\"\r\n"
           "EndPatternIncluded=YES\r\n" +
           extra;
}

// Names the pattern types but gives no pattern text; both root sections share it.
const char* const kWhole = "ElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n";

// A grammar with a program section (kind 1) and a data item section (kind 10).
std::string Grammar(const char* pre = "YES", const char* post = "NO") {
    // Only the third keyword is given Repeat=YES, which makes it the one without a single value
    // and the one laid out as a numbered table.
    std::string g = std::string("[プログラム注記]\r\nContent=プログラム名,概要,履歴\r\n") + kWhole +
                    "[プログラム注記._DocType]\r\nPreComment=" + pre + "\r\nPostComment=" + post + "\r\n" +
                    Keyword("プログラム注記.プログラム名", "名前:") +
                    Keyword("プログラム注記.概要", "概要:") +
                    Keyword("プログラム注記.履歴", "履歴:", "Repeat=YES\r\n") +
                    "[データ項目注記]\r\nContent=説明\r\n" + kWhole + Keyword("データ項目注記.説明", "説明:");
    return FromUtf8(g);
}

struct Fixture : ::testing::Test {
    // Must be declared before path, whose initializer calls it.
    qvtest::TempDir dir;
    std::string path = dir.file("rule.crf");
    void SetUp() override { qvtest::WriteFile(path, Grammar()); }
};

using RuleTest = Fixture;
using AnalyzerTest = Fixture;

TEST_F(RuleTest, LoadPatternErrors) {
    // The first case has two faults and expects 101, which pins the order of the checks: path
    // before kind. The "x" cases fail on the kind before any file is looked for.
    struct Case {
        const char* path;
        int kind;
        int code, detail;
    } cases[] = {
        {nullptr, 0, 100, 101}, {"x", 0, 100, 102},       {"x", 12, 100, 102},
        {"", 1, 300, 302},      {"missing", 1, 300, 302},
    };
    for (const Case& c : cases) {
        CQVXCommentRule rule;
        // Starting from 9/9 shows that the record is really written.
        tagQCRERRORINFO err{9, 9};
        // A path beginning with m is a marker for a file in the temporary directory that is never
        // created; the empty path is passed as it stands.
        const std::string p = c.path && *c.path == 'm' ? dir.file("none.crf") : (c.path ? c.path : "");
        EXPECT_EQ(rule.LoadPattern(&err, c.path ? p.c_str() : nullptr, c.kind, 1), 0);
        EXPECT_EQ(err.nCode, c.code) << c.kind;
        EXPECT_EQ(err.nDetail, c.detail) << c.kind;
    }
}

TEST_F(RuleTest, CommentFlagsFollowTheDocTypeExactly) {
    // Lower-case "yes" expects 0, since only the exact text YES sets a flag.
    struct Case {
        const char *pre, *post;
        int hasPre, hasPost;
    } cases[] = {
        {"YES", "NO", 1, 0}, {"yes", "YES", 0, 1}, {"YES", "YES", 1, 1}, {"NO", "NOTAVAILABLE", 0, 0}};
    for (const Case& c : cases) {
        // Replaces the grammar that SetUp wrote, once for each case.
        qvtest::WriteFile(path, Grammar(c.pre, c.post));
        CQVXCommentRule rule;
        tagQCRERRORINFO err{};
        ASSERT_EQ(rule.LoadPattern(&err, path.c_str(), 1, 1), 1);
        EXPECT_EQ(rule.HasPreComment(), c.hasPre) << c.pre;
        EXPECT_EQ(rule.HasPostComment(), c.hasPost) << c.post;
        EXPECT_EQ(rule.HasFlexComment(), 0);
        EXPECT_EQ(rule.Unload(&err), 1);
    }
}

TEST_F(RuleTest, FixKeywordPerKind) {
    tagQCRERRORINFO err{};
    CQVXCommentRule program;
    ASSERT_EQ(program.LoadPattern(&err, path.c_str(), 1, 1), 1);
    EXPECT_EQ(program.HasFixComment(), 1);
    EXPECT_EQ(program.GetFixCommentKeyword(), sjis("プログラム名"));

    // Needs a rule of its own: kind 10 sets no name keyword, so reusing the first rule would show
    // that rule's keyword instead of an empty one.
    CQVXCommentRule item;
    ASSERT_EQ(item.LoadPattern(&err, path.c_str(), 10, 1), 1);
    EXPECT_EQ(item.HasFixComment(), 0);
    EXPECT_EQ(item.GetFixCommentKeyword(), "");

    // Kind 4 has no name keyword of its own and keeps the one loaded before.
    program.Unload(&err);
    // The result is not checked, as the fixture grammar has no section for kind 4; the name
    // keyword is expected to stay whatever the load returns.
    program.LoadPattern(&err, path.c_str(), 4, 1);
    EXPECT_EQ(program.GetFixCommentKeyword(), sjis("プログラム名"));
}

TEST_F(RuleTest, ExportKeywordListHoldsLeavesInOrder) {
    CQVXCommentRule rule;
    tagQCRERRORINFO err{};
    // Before a pattern is loaded the tree has no root, so there is no list to free.
    EXPECT_EQ(rule.GetExportKeywordList(), nullptr);
    ASSERT_EQ(rule.LoadPattern(&err, path.c_str(), 1, 1), 1);
    char** list = rule.GetExportKeywordList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(list[0]), sjis("プログラム名"));
    EXPECT_EQ(std::string(list[1]), sjis("概要"));
    EXPECT_EQ(std::string(list[2]), sjis("履歴"));
    // Three leaves take entries 0 to 2, and the null in entry 3 closes the list.
    EXPECT_EQ(list[3], nullptr);
    EXPECT_EQ(CQVXCommentRule::DeleteKeywordList(list), 1);
    EXPECT_EQ(CQVXCommentRule::DeleteKeywordList(nullptr), 0);
}

TEST_F(RuleTest, DescriptionStates) {
    // Only the added section is converted here, because Grammar already returns converted text.
    qvtest::WriteFile(path, FromUtf8("[_Environment]\r\nDescription=説明\r\n") + Grammar());
    CQVXCommentRule rule;
    tagQCRERRORINFO err{};
    EXPECT_EQ(rule.UnloadFile(&err), 0);
    EXPECT_EQ(err.nCode, 500);
    EXPECT_EQ(rule.SaveFile(&err), 0);
    EXPECT_EQ(err.nDetail, 501);
    // A failed load keeps its description attached until it is unloaded.
    EXPECT_EQ(rule.LoadFile(&err, dir.file("none.crf").c_str()), 0);
    EXPECT_EQ(err.nDetail, 302);
    // The path is valid this time, so 501 instead of 302 shows that the attached description
    // blocks the load, not the file.
    EXPECT_EQ(rule.LoadFile(&err, path.c_str()), 0);
    EXPECT_EQ(err.nDetail, 501);
    EXPECT_EQ(rule.UnloadFile(&err), 1);
    EXPECT_EQ(rule.LoadFile(&err, path.c_str()), 1);
    EXPECT_EQ(err.nCode, 0);
    char buffer[64] = {};
    rule.GetDescription(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), sjis("説明"));
}

TEST_F(AnalyzerTest, ValuesFixCommentAndStates) {
    CQVXCommentRule rule;
    tagQCRERRORINFO err{};
    ASSERT_EQ(rule.LoadPattern(&err, path.c_str(), 1, 1), 1);
    CQVXCommentAnalyzer an;
    std::string out = "old";
    // Clears out although it fails, so "old" is gone from here on.
    EXPECT_EQ(an.GetValue(out, sjis("概要")), 0);
    EXPECT_EQ(an.GetFixComment(out), 0);
    const std::string text = FromUtf8("名前:PGM1\r\n概要:給与計算\r\n履歴:v1\r\n");
    ASSERT_EQ(an.Analyze(&err, &rule, text.c_str()), 1);
    EXPECT_EQ(an.IsAnalyzed(), 1);

    EXPECT_EQ(an.GetValue(out, sjis("概要")), 1);
    // The end pattern is included in the match, yet the value comes back without CR LF because
    // GetValue strips it.
    EXPECT_EQ(out, FromUtf8("給与計算"));
    EXPECT_EQ(an.GetFixComment(out), 1);
    EXPECT_EQ(out, "PGM1");
    EXPECT_EQ(an.GetValue(out, sjis("履歴")), 0);  // repeated keywords have no single value
    EXPECT_EQ(out, "");
    // An unknown keyword succeeds with empty text, unlike the repeated one above, which returns 0.
    EXPECT_EQ(an.GetValue(out, "absent"), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(an.GetValue(sjis("プログラム名")), "PGM1");

    // A second analysis without Clear keeps the first result.
    EXPECT_EQ(an.Analyze(&err, &rule, "x"), 0);
    EXPECT_EQ(err.nCode, 500);
    EXPECT_EQ(err.nDetail, 501);
    EXPECT_EQ(an.GetValue(sjis("プログラム名")), "PGM1");

    CQVXFlexComment flex;
    EXPECT_EQ(an.GetFlexComment(&flex, sjis("プログラム名").c_str(), "PGM1", 1), 1);
    const auto& lines = flex.GetLineList();
    // The five are the added head line, one SIMPLE line for each of the two plain keywords, then
    // the header and row 1 for the single repeated entry.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]->GetKind(), CQVXFlexCommentLine::SIMPLE);
    EXPECT_EQ(lines[0]->GetColumnList()[1]->GetString(), "PGM1");
    EXPECT_EQ(lines[1]->GetKind(), CQVXFlexCommentLine::SIMPLE);
    EXPECT_EQ(lines[2]->GetColumnList()[1]->GetString(), FromUtf8("給与計算"));
    EXPECT_EQ(lines[3]->GetKind(), CQVXFlexCommentLine::TITLEWITHNUM);
    // Column 0 of a numbered row holds its number, so the value is in column 1.
    EXPECT_EQ(lines[4]->GetColumnList()[1]->GetString(), "v1");

    EXPECT_EQ(an.Clear(&err), 1);
    EXPECT_EQ(an.IsAnalyzed(), 0);
    // Clearing an object that holds nothing is a success too.
    EXPECT_EQ(an.Clear(&err), 1);
    EXPECT_EQ(an.GetFlexComment(&flex, 1), 0);
    rule.Unload(&err);
}

TEST_F(AnalyzerTest, NoFixKeywordLeavesTheOutputUntouched) {
    CQVXCommentRule rule;
    tagQCRERRORINFO err{};
    ASSERT_EQ(rule.LoadPattern(&err, path.c_str(), 10, 1), 1);
    CQVXCommentAnalyzer an;
    ASSERT_EQ(an.Analyze(&err, &rule, FromUtf8("説明:社員番号\r\n").c_str()), 1);
    // A preset text tells an untouched output from a cleared one.
    std::string out = "keep";
    EXPECT_EQ(an.GetFixComment(out), 1);
    EXPECT_EQ(out, "keep");
    EXPECT_EQ(an.GetValue(sjis("説明")), FromUtf8("社員番号"));
    EXPECT_EQ(an.Analyze(&err, nullptr, "x"), 0);  // still analysed
}

TEST(AnalyzerNoRule, NullRuleIsAnArgumentError) {
    CQVXCommentAnalyzer an;
    tagQCRERRORINFO err{};
    // With no result held, the call gets past the state check and fails on the rule itself, giving
    // 100 instead of 500.
    EXPECT_EQ(an.Analyze(&err, nullptr, "x"), 0);
    EXPECT_EQ(err.nCode, 100);
    EXPECT_EQ(an.IsAnalyzed(), 0);
}

TEST(ErrorMapping, GrammarCodes) {
    // The cases sit on the edges of the ranges: 1004 lies just past the file codes, 2011 and 2012
    // on either side of the end of a syntax range, and 7 below all of them.
    struct Case {
        int flx, code, detail;
    } cases[] = {{1000, 300, 301}, {1001, 300, 302}, {1002, 300, 303}, {1003, 300, 304}, {1004, 500, 501},
                 {1006, 500, 501}, {2000, 300, 305}, {2011, 300, 305}, {2012, 500, 501}, {3002, 300, 305},
                 {4000, 200, 201}, {5000, 400, 401}, {5001, 400, 402}, {5002, 400, 403}, {7, 500, 501}};
    for (const Case& c : cases) {
        tagQCRERRORINFO err{};
        QCRMapFlxError(&err, c.flx);
        EXPECT_EQ(err.nCode, c.code) << c.flx;
        EXPECT_EQ(err.nDetail, c.detail) << c.flx;
    }
}

}  // namespace
