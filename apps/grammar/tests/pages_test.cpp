// The node pages: escapes, character sets, the checks of the page fields,
// field split and field keywords, and the preparation of search strings.
#include <QListWidget>
#include <QTabWidget>

#include "apps/grammar/FlxSearchRoutines.h"
#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "comment/grammar/FlxPattern.h"

namespace grammartest {
namespace {

using qvgrammar::DecodeEscapes;
using qvgrammar::NormaliseCharset;

// An unknown escape such as \x and a lone backslash at the end stay as they are. The cases with 表
// (bytes 0x95 0x5C) show why decoding goes by character: in 表 followed by t, a bytewise reader
// would take 0x5C and t for a tab and destroy the character.
TEST(SearchRoutines, EscapesAreDecodedCharacterByCharacter) {
    const std::string hyo = sjis("表");  // trail byte 0x5C
    // Confirms that the sample really holds a backslash byte; without it the 表 cases would prove
    // nothing.
    ASSERT_EQ(hyo[1], '\\');
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\\tb", "a\tb"},         {"a\\\\b", "a\\b"},
        {"\\r\\n", "\r\n"},        {"\\x", "\\x"},
        {"end\\", "end\\"},        {hyo + "t", hyo + "t"},
        {hyo + "\\t", hyo + "\t"}, {hyo + "n" + hyo, hyo + "n" + hyo},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeEscapes(c.in), c.out) << c.in;
}

// Inside brackets a ] is literal only in first place and a - only in last place, so "-:]" is
// reordered to "]:-". A set that already fits is returned unchanged. A ^ is refused wherever it
// stands, and the key decides which message is reported.
TEST(SearchRoutines, CharacterSetsAreMadeFitForBrackets) {
    const struct {
        std::string set, key, out, id;
    } cases[] = {
        {"-:]", "FieldDelimiter", "]:-", ""},
        {",;", "FieldDelimiter", ",;", ""},
        {sjis("、") + "-", "DeletePattern", sjis("、") + "-", ""},
        {"a^b", "FieldDelimiter", "", "MS_GRM_ERR_0041"},
        {"^", "DeletePattern", "", "MS_GRM_ERR_0042"},
    };
    for (const auto& c : cases) {
        std::string out, id;
        EXPECT_EQ(NormaliseCharset(c.set, c.key, out, id), c.id.empty()) << c.set;
        EXPECT_EQ(id, c.id) << c.set;
        if (c.id.empty()) {
            EXPECT_EQ(out, c.out) << c.set;
        }
    }
}

// The second argument selects the kind of search: with 1 the unclosed "[abc" is refused as a
// regular expression, with 0 a lone "[" is ordinary text. An empty string passes even as an
// expression. A refusal fills both the message id and its argument.
TEST(SearchRoutines, CheckSearchStringAcceptsAndRefuses) {
    qvgrammar::CheckFailure f;
    EXPECT_TRUE(qvgrammar::CheckSearchString("^[0-9]+", 1, f));
    EXPECT_TRUE(qvgrammar::CheckSearchString("[", 0, f)) << "plain text";
    EXPECT_TRUE(qvgrammar::CheckSearchString("", 1, f));
    EXPECT_FALSE(qvgrammar::CheckSearchString("[abc", 1, f));
    EXPECT_EQ(f.id, "MS_GRM_ERR_0045");
    EXPECT_FALSE(f.arg.empty());
    // Many checks in a row take no search slot for good.
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(qvgrammar::CheckSearchString("a+", 1, f)) << i;
}

class PagesTest : public GrammarTest {
protected:
    void SetUp() override {
        path = dir.file("g.crf");
        WriteFixtureGrammar(path);
        ASSERT_TRUE(Start({path}));
        // Shown() also empties the record, so each later check sees only the messages caused since
        // the one before it.
        ASSERT_TRUE(Shown().empty());
    }
    // Gives null for an item without data. The cast is unchecked, so the item must be one whose
    // Data is a pattern node.
    FlxPatternNode* Node(QTreeWidgetItem* item) const {
        FlxTreeItem* flx = CFlxEditView::ItemData(item);
        return flx ? static_cast<FlxPatternNode*>(flx->Data) : nullptr;
    }
    QListWidget* List() const { return Ctl<QListWidget>(1001); }
    std::string path;
};

TEST_F(PagesTest, PatternLengthsAndStringEscapes) {
    Select(Item({0, 0}));
    Click(1013);
    TypeAndLeave(1042, std::string(250, 'a'));
    EXPECT_TRUE(Shown().empty());
    // 250 characters pass and 251 are refused, which pins the limit from both sides.
    TypeAndLeave(1042, std::string(251, 'a'));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0046"});
    Select(Item({0, 0}));
    Click(1012);
    TypeAndLeave(1042, "a\\tb");
    EXPECT_TRUE(Shown().empty());
    TypeAndLeave(1044, "");
    EXPECT_TRUE(Shown().empty());
    // The node is read after the selection has moved to another element, so the check covers what
    // remains once the page is left.
    Select(Item({0, 2}));
    FlxPatternNode* n = Node(Item({0, 0}));
    EXPECT_EQ(n->StartPattern[0], "a\\tb") << "stored as typed";
    EXPECT_EQ(n->StartPatternType, "STRING");
}

TEST_F(PagesTest, RepeatCount) {
    Select(Item({0, 0}));
    Click(1025);
    // An emptied count is no error but turns into 0. At the upper end 999 is accepted and 1000
    // refused.
    TypeAndLeave(1027, "");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Text(1027), "0");
    TypeAndLeave(1027, "1000");
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0017"});
    TypeAndLeave(1027, "999");
    EXPECT_TRUE(Shown().empty());
    Click(1031);  // stop at a pattern while the pattern is empty
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0016"});
    // A fixed keyword does not repeat.
    Select(Item({0, 1}));
    // 作成者 is the fixture's FixedName=YES keyword. The refusal must also take back the check mark
    // that the click has set.
    Click(1025);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0010"});
    EXPECT_FALSE(Checked(1025));
}

TEST_F(PagesTest, FieldPatternChecks) {
    Select(Item({0, 2}));
    EXPECT_TRUE(Checked(1036));
    EXPECT_TRUE(Checked(1040));
    EXPECT_EQ(List()->count(), 2);
    EXPECT_EQ(Text(1053), sjis("日付"));
    // The fixture's delimiter is of type CHARSET, so the bracket rules apply: "-:]" can be
    // reordered and passes, while "^" is refused. Length and emptiness have messages of their own.
    TypeAndLeave(1038, "-:]");
    EXPECT_TRUE(Shown().empty());
    TypeAndLeave(1038, "^");
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0041"});
    TypeAndLeave(1038, std::string(129, ','));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0047"});
    TypeAndLeave(1038, "");
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0016"});
}

TEST_F(PagesTest, FieldSplitOnAndOff) {
    // A keyword whose child has its own child cannot split fields.
    Select(Item({0, 0}));
    // Two clicks give 機能 a child and a grandchild, the depth at which a field split is refused.
    Click(1049);
    Click(1049);
    Select(Item({0, 0}));
    Ctl<QTabWidget>(1004)->setCurrentIndex(3);
    Click(1036);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0015"});
    EXPECT_FALSE(Checked(1036));

    // Off: every field keyword becomes a range keyword with default settings.
    Select(Item({0, 2}));
    Click(1036);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Checked(1036));
    EXPECT_TRUE(Enabled(1049));
    EXPECT_EQ(List()->count(), 0);
    // Switching the split off keeps both children in the tree and changes only their kind and
    // settings.
    for (int i = 0; i < 2; ++i) {
        FlxPatternNode* n = Node(Item({0, 2, i}));
        EXPECT_EQ(n->ElementType, "STARTEND");
        EXPECT_EQ(n->StartPatternType, "STRING");
        EXPECT_EQ(n->FieldSpaces, FlxDefaultFieldSpaces());
    }
    // On again: field keywords, listed.
    Click(1036);
    EXPECT_TRUE(Checked(1036));
    EXPECT_FALSE(Enabled(1049));
    EXPECT_EQ(Node(Item({0, 2, 1}))->ElementType, "FIELDITEM");
    EXPECT_EQ(List()->count(), 2);
    // Leaving an empty delimiter is refused with MS_GRM_ERR_0016, so one is typed before the
    // selection moves on.
    TypeAndLeave(1038, ",");
    Select(Item({0, 2, 0}));
    EXPECT_FALSE(Enabled(1004)) << "a field keyword has no pages";
    EXPECT_FALSE(Enabled(1005));
    Select(Item({0, 2}));
    EXPECT_EQ(Node(Item({0, 2}))->Field, "PARENT");
    // The stored count matches the two field keywords, as in the fixture's FieldChild=2.
    EXPECT_EQ(Node(Item({0, 2}))->FieldChild, 2);
}

TEST_F(PagesTest, FieldKeywordsAddRenameDelete) {
    Select(Item({0, 2}));
    Click(1055);
    EXPECT_EQ(List()->count(), 3);
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能 作成者 履歴{日付 内容 新しいコメントキーワード}} DATA{項目説明}}");
    EXPECT_EQ(Node(Item({0, 2, 2}))->ElementType, "FIELDITEM");
    // The new keyword goes to the end of the list, but the page still shows the parent 履歴, so
    // further field keywords can be edited from here.
    EXPECT_EQ(Text(1005), sjis("履歴"));
    List()->setCurrentRow(2);
    TypeAndLeave(1053, sjis("担当者"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能 作成者 履歴{日付 内容 担当者}} DATA{項目説明}}");
    List()->setCurrentRow(0);
    // The clash is with a keyword one level up and not with a sibling, so uniqueness reaches
    // beyond the field list. The refused name is replaced by the old one.
    TypeAndLeave(1053, sjis("機能"));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0009"});
    EXPECT_EQ(Text(1053), sjis("日付"));
    List()->setCurrentRow(1);
    // The answer has to be queued before the click, because the confirmation runs inside it;
    // without one the box's middle button would be pressed.
    answers = {"yes"};
    Click(1054);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_0001"});
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能 作成者 履歴{日付 担当者}} DATA{項目説明}}");
    EXPECT_EQ(List()->count(), 2);
    // After row 1 is deleted, the name box shows row 0.
    EXPECT_EQ(Text(1053), sjis("日付"));
}

TEST_F(PagesTest, ControlRules) {
    Select(Item({0, 0}));
    Ctl<QTabWidget>(1004)->setCurrentIndex(1);
    EXPECT_FALSE(Enabled(1062));
    Click(1013);
    EXPECT_TRUE(Enabled(1062));
    EXPECT_TRUE(Enabled(1060));
    Click(1008);  // itself: no end pattern
    // The same six controls are tested after both clicks, so a control that is switched off but
    // not back on is caught.
    for (int id : {1019, 1020, 1021, 1045, 1046, 1014}) EXPECT_FALSE(Enabled(id)) << id;
    Click(1007);
    for (int id : {1019, 1020, 1021, 1045, 1046, 1014}) EXPECT_TRUE(Enabled(id)) << id;
    Ctl<QTabWidget>(1004)->setCurrentIndex(2);
    EXPECT_FALSE(Enabled(1027));
    Click(1025);
    EXPECT_TRUE(Enabled(1027));
    EXPECT_TRUE(Enabled(1034));
}

TEST_F(PagesTest, PreparedSearchStringsFindWhatTheAnalysisNeeds) {
    Select(Item({0, 0}));
    TypeAndLeave(1042, "a\\tb");
    // This field is typed into but not left, so the preparation also runs after an edit without a
    // focus-out event from the test.
    Type(1044, "");
    Select(Item({0, 2}));
    View()->PrepareSearchStrings();
    FlxPatternNode* n = Node(Item({0, 0}));
    tagZELFINDINFO* r = &n->StartFind[0];
    ASSERT_EQ(r->nErrorCode, 0);
    r->nStartPos = 0;
    EXPECT_EQ(zelFindExec(r, "xxa\tb"), 1);
    // Offset 2 is the place after "xx": the search string now holds a real tab, although the node
    // stores the escape as typed.
    EXPECT_EQ(r->nFoundPos, 2);
    EXPECT_EQ(zelFindExec(r, "a\\tb"), 0) << "the escape was decoded";
    EXPECT_EQ(n->StartFind[1].nErrorCode, 0) << "an empty pattern sets nothing";
}

}  // namespace
}  // namespace grammartest
