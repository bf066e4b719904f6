// Tests of comment analysis: fixture grammars over fixture texts give the
// expected result trees.
#include <gtest/gtest.h>

#include <string>

#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/testing/qvtest.h"

namespace {

// "name'value'" for items with a value, "name@offset+length" otherwise, then
// the children in braces.
std::string Dump(FlxTreeItem* item) {
    // A document without a root gives a lone dash, which the FieldItemRoot case expects.
    if (!item) return "-";
    auto* n = static_cast<FlxDocumentNode*>(item->Data);
    std::string s = item->Text;
    s += n->HasValue ? "'" + n->Value + "'"
                     : "@" + std::to_string(n->Offset) + "+" + std::to_string(n->Length);
    if (!item->Children.empty()) {
        s += "{";
        // Every child adds a trailing space, and the last one is then overwritten by the brace:
        // "{A'' B'b' " becomes "{A'' B'b'}".
        for (FlxTreeItem* c : item->Children) s += Dump(c) + " ";
        s.back() = '}';
    }
    return s;
}

// One row of the table. The name becomes part of the test name, so it must be unique and made of
// letters and digits. The code is the one expected from Analyze; loading has to give 0.
struct AnalyzeCase {
    const char* name;
    std::string grammar;
    std::string text;
    std::string tree;
    int code;
};

class Analyze : public ::testing::TestWithParam<AnalyzeCase> {};

// Load reads from a path, so each fixture grammar is first written to a temporary file with the
// extension crf. The section R is the root.
TEST_P(Analyze, GivesTree) {
    const AnalyzeCase& c = GetParam();
    qvtest::TempDir dir;
    std::string file = dir.file("g.crf");
    qvtest::WriteFile(file, c.grammar);
    FlxPattern p;
    FlxError err;
    ASSERT_EQ(p.Load(file.c_str(), "R", &err), 1);
    // Load can return 1 and still report a code, so both are checked before the analysis runs.
    ASSERT_EQ(err.Code, 0) << err.Code;
    FlxDocument* doc = p.Analyze(c.text.c_str(), &err);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(err.Code, c.code);
    EXPECT_EQ(Dump(doc->GetTree()->GetRoot()), c.tree);
    // The document keeps the text as given, even where delete rules shorten a value:
    // DeleteAnywhere has the value 'abc' but still holds "axbxxc".
    EXPECT_STREQ(doc->GetData(), c.text.c_str());
    doc->Free(&err);
    delete doc;
}

// Sets neither of the PatternIncluded keys. The cases append them, which works because [R] is the
// last open section here.
const std::string kStars =
    "[R]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n"
    "StartPattern1=\"*\"\r\nEndPattern1=\"*\"\r\n";

// Builds a child section of R that matches one fixed string. The extra keys go at the end and so
// belong to this section.
std::string Itself(const char* name, const char* pattern, const std::string& extra = "") {
    return std::string("[R.") + name +
           "]\r\nElementType=ITSELF\r\nStartPatternType=STRING\r\nStartPattern1=\"" + pattern + "\"\r\n" +
           extra;
}

// Types without patterns: such an element takes all the text it is given, as the WholeWindow case
// shows. There is no section header, so this must follow one.
const std::string kWhole = "ElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n";

// R holds P, which splits its text at commas into four field items with FieldChild=3. Keep this
// below kWhole: globals of one file are initialised in the order of their definition, and this one
// reads kWhole.
const std::string kFields =
    "[R]\r\nContent=P\r\n" + kWhole + "[R.P]\r\nContent=F1,F2,F3,F4\r\n" + kWhole +
    "Field=PARENT\r\nFieldChild=3\r\nFieldDelimiter=\",\"\r\nFieldDelimiterType=REGEXP\r\n" +
    "[R.P.F1]\r\nElementType=FIELDITEM\r\n[R.P.F2]\r\nElementType=FIELDITEM\r\n"
    "[R.P.F3]\r\nElementType=FIELDITEM\r\n[R.P.F4]\r\nElementType=FIELDITEM\r\n";

// One delete rule on a root that takes the whole text. DeleteInfoNumber has to come before the
// header of the rule section, or it would no longer belong to [R].
std::string WithRule(const char* type, const char* pattern, const char* ptype) {
    return "[R]\r\n" + kWhole + "DeleteInfoNumber=1\r\n[R._Delete.01]\r\nDeleteType=" + type +
           "\r\nDeletePattern=\"" + pattern + "\"\r\nDeletePatternType=" + ptype + "\r\n";
}

// Offsets and lengths count both characters of a line end: "a, b, c, d  \r\nz" is 10 + 2 + 2 + 1 =
// 15. In Fields the third item keeps 'c, d' whole and the fourth stays empty; without a comma no
// child appears at all. RepeatCount stops L after two hits, which leaves the third x to N.
// RepeatBreakTrue stops at the dashes, so the x behind them is not taken. EmptyRepeatEnds shows
// that a repeat with empty hits comes to an end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Analyze,
    ::testing::Values(
        AnalyzeCase{"StarsExcluded", kStars + "StartPatternIncluded=NO\r\nEndPatternIncluded=NO\r\n", "*ab*",
                    "R'ab'", 0},
        AnalyzeCase{"StarsIncluded", kStars + "StartPatternIncluded=YES\r\nEndPatternIncluded=YES\r\n",
                    "*ab*", "R'*'", 0},
        AnalyzeCase{"WholeWindow", "[R]\r\n" + kWhole, "abc\r\ndef", "R'abc\r\ndef'", 0},
        AnalyzeCase{"EmptyText", "[R]\r\n" + kWhole, "", "R''", 0},
        AnalyzeCase{"FieldItemRoot", "[R]\r\nElementType=FIELDITEM\r\n", "abc", "-", 0},
        AnalyzeCase{"NotFoundKeepsItem",
                    "[R]\r\nContent=A,B\r\n" + kWhole + Itself("A", "q") + Itself("B", "b"), "abc",
                    "R@0+3{A'' B'b'}", 0},
        AnalyzeCase{"RepeatCount",
                    "[R]\r\nContent=L,N\r\n" + kWhole +
                        Itself("L", "x", "Repeat=YES\r\nRepeatBreakCount=2\r\n") +
                        Itself("N", "x", "Order=YES\r\n"),
                    "xxx", "R@0+3{L'x' L'x' N'x'}", 0},
        AnalyzeCase{"RepeatBreakYes",
                    "[R]\r\nContent=L,N\r\n" + kWhole +
                        Itself("L", "x", "Repeat=YES\r\nRepeatBreak=YES\r\n") +
                        Itself("N", "y", "Order=YES\r\n"),
                    "xyxy", "R@0+4{L'x' N'y'}", 0},
        AnalyzeCase{"RepeatBreakTrue",
                    "[R]\r\nContent=L\r\n" + kWhole +
                        Itself("L", "x",
                               "Repeat=YES\r\nRepeatBreak=TRUE\r\n"
                               "RepeatBreakCondition=\"-+\"\r\n"),
                    "x x--x", "R@0+6{L'x' L'x'}", 0},
        AnalyzeCase{"Fields", kFields, "a, b, c, d", "R@0+10{P@0+10{F1'a' F2'b' F3'c, d' F4''}}", 0},
        AnalyzeCase{"FieldsLastToLineEnd", kFields, "a, b, c, d  \r\nz",
                    "R@0+15{P@0+15{F1'a' F2'b' F3'c, d' F4''}}", 0},
        AnalyzeCase{"FieldsWithoutDelimiter", kFields, "abcd", "R@0+4", 0},
        AnalyzeCase{"DeleteHeadOnlyAtStart", WithRule("HEAD", "x", "REGEXP"), "axb", "R'axb'", 0},
        AnalyzeCase{"DeleteHead", WithRule("HEAD", " ", "CHARSET"), "  ab ", "R'ab '", 0},
        AnalyzeCase{"DeleteAnywhere", WithRule("ANYWHERE", "x", "REGEXP"), "axbxxc", "R'abc'", 0},
        AnalyzeCase{"DeleteLineTail", WithRule("LINETAIL", " ", "CHARSET"), "ab  \r\ncd \r\ne",
                    "R'ab\r\ncd\r\ne'", 0},
        AnalyzeCase{"DeleteTail", WithRule("TAIL", " ", "CHARSET"), "ab  \r\n", "R'ab\r\n'", 0},
        AnalyzeCase{
            "EmptyRepeatEnds",
            "[R]\r\nContent=E\r\n" + kWhole +
                "[R.E]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n"
                "StartPattern1=\"a\"\r\nStartPatternIncluded=YES\r\nEndPattern1=\"a\"\r\n"
                "EndPatternIncluded=NO\r\nRepeat=YES\r\n",
            "xa", "R@0+2{E'' E''}", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither Load nor MakeRootNode has run, so the pattern tree has no root to start from.
TEST(AnalyzeFailure, NoRootGives3000) {
    FlxPattern p;
    FlxError err;
    EXPECT_EQ(p.Analyze("abc", &err), nullptr);
    EXPECT_EQ(err.Code, 3000);
}

TEST(AnalyzeFailure, FailedSearchIsAMissWith5002) {
    // A text too long for the engine: the child's search fails, counts as a
    // miss, and the document still comes back with 5002.
    qvtest::TempDir dir;
    std::string file = dir.file("g.crf");
    qvtest::WriteFile(file, "[R]\r\nContent=A\r\n" + kWhole + Itself("A", "q"));
    FlxPattern p;
    FlxError err;
    ASSERT_EQ(p.Load(file.c_str(), "R", &err), 1);
    std::string big(70000, 'x');
    FlxDocument* doc = p.Analyze(big.c_str(), &err);
    ASSERT_NE(doc, nullptr);
    // The code is what tells the two outcomes apart: a plain miss also leaves A'' in the tree, but
    // with code 0, as in NotFoundKeepsItem.
    EXPECT_EQ(err.Code, 5002);
    EXPECT_EQ(Dump(doc->GetTree()->GetChild(doc->GetTree()->GetRoot(), 0)), "A''");
    doc->Free(&err);
    delete doc;
}

TEST(ByteLengths, Conversions) {
    // Four bytes, three characters. The literal is split because a b right after \x5C would be
    // read as another hex digit.
    const std::string t =
        "a\x95\x5C"
        "b";  // a, 表, b
    // Three bytes are a and the whole double-byte character, so 2.
    EXPECT_EQ(FlxPattern::ZelByteLenToLen(t.c_str(), 3), 2);
    // The second byte is just the first half of the double-byte character, which does not count:
    // 1.
    EXPECT_EQ(FlxPattern::ZelByteLenToLen(t.c_str(), 2), 1);
    // Nine bytes are more than the four there are, which gives -1 rather than a shortened count.
    EXPECT_EQ(FlxPattern::ZelByteLenToLen(t.c_str(), 9), -1);
    // The way back: two characters take 1 + 2 = 3 bytes.
    EXPECT_EQ(FlxPattern::ZelLenToByteLen(t.c_str(), 2), 3);
    // The text has only three characters, so asking for four fails.
    EXPECT_EQ(FlxPattern::ZelLenToByteLen(t.c_str(), 4), -1);
}

}  // namespace
