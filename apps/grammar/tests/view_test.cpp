// The view's left half: keyword names, adding, renaming, deleting, moving,
// the commit protocol of the checked fields and the exit commands.
#include <QTest>

#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "platform/ui/shell_open.h"

namespace grammartest {
namespace {

// Checks the keyword-name rule on its own, then drives the editor's window by control number and
// compares what the user would see: the tree, the field texts, the enabled and checked states and
// the message numbers. SetUp gives a ViewTest case a freshly written grammar file opened in the
// editor. From there a case selects an item, clicks or types, and reads the messages through
// Shown, which hands over those gathered since its last call. Its place among the steps therefore
// matters. Answers to questions must be queued before the click or close that asks them.
TEST(KeywordName, Rules) {
    const struct {
        std::string name;
        const char* id;  // empty: accepted
    } cases[] = {
        {std::string(60, 'a'), ""},
        {std::string(61, 'a'), "MS_GRM_ERR_0006"},
        {[] {
             // Thirty double-byte characters are 60 bytes in Shift-JIS, so this name sits exactly
             // at the limit that the rows above set with 60 and 61 letters.
             std::string s;
             for (int i = 0; i < 30; ++i) s += sjis("漢");
             return s;
         }(),
         ""},
        {"two words", "MS_GRM_ERR_0008"},
        {sjis("　　"), "MS_GRM_ERR_0005"},
        {"  ", "MS_GRM_ERR_0005"},
        {"", "MS_GRM_ERR_0005"},
        {"1st", "MS_GRM_ERR_0007"},
        {"a-b", "MS_GRM_ERR_0007"},
        {sjis("ｱｲ"), "MS_GRM_ERR_0007"},
        {sjis("表示"), ""},
        {sjis("項目　名"), "MS_GRM_ERR_0008"},
        {"Name2", ""},
    };
    for (const auto& c : cases) {
        std::string id;
        // An empty expected number stands for an accepted name, so the expected result is true
        // exactly then.
        EXPECT_EQ(CFlxEditView::CheckKeywordName(c.name, id), *c.id == 0) << c.name;
        // The number starts out empty, so an accepted name must also leave it empty.
        EXPECT_EQ(id, c.id) << c.name;
    }
}

class ViewTest : public GrammarTest {
protected:
    // A failed assertion here ends the case before its body runs. The messages a case counts later
    // therefore come from its own steps and not from the opening.
    void SetUp() override {
        path = dir.file("g.crf");
        WriteFixtureGrammar(path);
        ASSERT_TRUE(Start({path}));
        ASSERT_TRUE(Shown().empty());
    }
    // The numbers are child positions below the top item: {0} is PROGRAM, {1} is DATA and {0, 1}
    // is PROGRAM's second keyword. The item is looked up at each call, so no pointer is kept
    // across a change to the tree.
    QTreeWidgetItem* Program() const { return Item({0}); }
    std::string path;
};

TEST_F(ViewTest, TheTopItemDisablesTheKeywordOperations) {
    // No item has been selected yet; opening a grammar leaves the top item selected.
    EXPECT_EQ(SelectedText(), "g");
    for (int id : {1049, 1050, 1047, 1048, 1057, 1058, 1005, 1003, 1059}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(1004));
    EXPECT_FALSE(Enabled(1051));
    Select(Program());
    EXPECT_TRUE(Enabled(1049));
    EXPECT_FALSE(Enabled(1050)) << "an element root is not deleted";
    EXPECT_FALSE(Enabled(1005)) << "nor renamed";
    EXPECT_TRUE(Enabled(1004));
    EXPECT_TRUE(Enabled(1051));
    EXPECT_TRUE(Checked(1051));
    EXPECT_TRUE(Enabled(1052));
    Select(Item({1}));
    EXPECT_FALSE(Enabled(1051)) << "NOTAVAILABLE";
    EXPECT_TRUE(Checked(1052));
    Select(Item({0, 1}));  // fixed
    EXPECT_FALSE(Enabled(1005));
}

TEST_F(ViewTest, TwoAddsRightAfterOpeningMakeTwoNumberedNames) {
    Select(Program());
    Click(1049);
    EXPECT_EQ(SelectedText(), sjis("新しいコメントキーワード"));
    // The first add selected its new keyword, so this one goes below that keyword and not beside
    // it under PROGRAM.
    Click(1049);
    EXPECT_EQ(SelectedText(), sjis("新しいコメントキーワード（2）"));
    EXPECT_EQ(
        TreeDump(),
        "g{PROGRAM{機能 作成者 履歴{日付 内容} 新しいコメントキーワード{新しいコメントキーワード（2）}} "
        "DATA{項目説明}}");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Text(1005), sjis("新しいコメントキーワード（2）"));
    EXPECT_TRUE(Checked(1007)) << "a new keyword is a range keyword";
    EXPECT_TRUE(Checked(1012));
}

TEST_F(ViewTest, RenamingFollowsTheNameRules) {
    Select(Item({0, 0}));
    // 作成者 already stands under PROGRAM, so the name is refused as a duplicate.
    TypeAndLeave(1005, sjis("作成者"));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0009"});
    EXPECT_EQ(Text(1005), sjis("機能")) << "the stored name is shown again";
    // This name exists under DATA. That it is accepted shows that names need to differ only within
    // one element root.
    TypeAndLeave(1005, sjis("項目説明"));  // a keyword of the other kind
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(SelectedText(), sjis("項目説明"));
    TypeAndLeave(1005, "a b");
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0008"});
    // The refused name leaves the one accepted a step earlier, not the name the test began with.
    EXPECT_EQ(SelectedText(), sjis("項目説明"));
    // The element root keeps its name.
    Select(Program());
    // The first case shows the name field disabled for an element root, so typing and leaving it
    // must change nothing and bring no message.
    Type(1005, "OTHER");
    Leave(1005);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(SelectedText(), "PROGRAM");
}

TEST_F(ViewTest, DeletingAsksFirstAndRefusesKeywordsWithChildren) {
    Select(Item({0, 2}));  // 履歴 with two field keywords
    answers = {"yes"};
    Click(1050);
    // The question comes first and the refusal after the yes, so both numbers are expected in this
    // order.
    EXPECT_EQ(Shown(), (Messages{"MS_GRM_0001", "MS_GRM_ERR_0012"}));
    Select(Item({0, 0}));
    answers = {"no"};
    Click(1050);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_0001"});
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能 作成者 履歴{日付 内容}} DATA{項目説明}}");
    answers = {"yes"};
    Click(1050);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_0001"});
    EXPECT_EQ(TreeDump(), "g{PROGRAM{作成者 履歴{日付 内容}} DATA{項目説明}}");
    // After the delete the parent is selected, not the next sibling.
    EXPECT_EQ(SelectedText(), "PROGRAM");
    // With 機能 gone, position 0 now holds 作成者. It is refused without the question that the other
    // deletes ask.
    Select(Item({0, 0}));  // fixed
    Click(1050);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0010"});
}

TEST_F(ViewTest, MovesAndTheirRefusals) {
    Select(Item({0, 0}));
    Click(1047);  // the first child up: nothing
    Click(1057);  // a child of the root up a level: nothing
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能 作成者 履歴{日付 内容}} DATA{項目説明}}");
    // 機能 goes from position 0 to 1 and stays selected, so the clicks that follow act on it without
    // another Select.
    Click(1048);
    EXPECT_EQ(TreeDump(), "g{PROGRAM{作成者 機能 履歴{日付 内容}} DATA{項目説明}}");
    EXPECT_EQ(SelectedText(), sjis("機能"));
    Click(1058);  // into 履歴, which splits fields
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0014"});
    // The first click takes 機能 past 履歴 to the end, and the second finds no place further down.
    Click(1048);
    Click(1048);  // the last child down: nothing
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(TreeDump(), "g{PROGRAM{作成者 履歴{日付 内容} 機能} DATA{項目説明}}");
    Select(Item({0, 1, 0}));  // a field keyword
    Click(1048);
    EXPECT_EQ(TreeDump(), "g{PROGRAM{作成者 履歴{内容 日付} 機能} DATA{項目説明}}");
    // The move above put 日付 at position 1. As a field keyword it may change places within 履歴 but
    // may not leave it.
    Select(Item({0, 1, 1}));
    Click(1057);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0013"});
    // A keyword with children moves with them.
    Select(Item({0, 2}));
    Click(1049);
    // Adding selected the new child, so its parent has to be selected again before the move.
    Select(Item({0, 2}));
    Click(1047);
    EXPECT_EQ(TreeDump(), "g{PROGRAM{作成者 機能{新しいコメントキーワード} 履歴{内容 日付}} DATA{項目説明}}");
    Select(Item({0, 1, 0}));
    Click(1057);
    // Going up a level puts the keyword at the end of the new parent's children, after 履歴, and not
    // next to the parent it left.
    EXPECT_EQ(TreeDump(), "g{PROGRAM{作成者 機能 履歴{内容 日付} 新しいコメントキーワード} DATA{項目説明}}");
    Select(Item({0, 1}));
    Click(1058);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0014"});
    // 作成者 can be neither renamed nor deleted, but it can be moved; it becomes a child of its next
    // sibling.
    Select(Item({0, 0}));
    Click(1058);  // the fixed keyword into 機能
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能{作成者} 履歴{内容 日付} 新しいコメントキーワード} DATA{項目説明}}");
}

TEST_F(ViewTest, AnInvalidPatternKeepsTheOldSelectionWithoutAMessage) {
    Select(Item({0, 0}));
    Click(1013);  // regular expression
    // The text is typed without leaving the field, so the selection change below is what sets off
    // the check.
    Type(1042, "[abc");
    Select(Item({0, 2}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(SelectedText(), sjis("機能"));
    EXPECT_EQ(Text(1042), sjis("機能：")) << "the stored pattern is shown again";
    EXPECT_TRUE(Checked(1012)) << "and the stored pattern type";
    // A valid one commits and the selection moves.
    Click(1013);
    Type(1042, "^[0-9]+");
    Select(Item({0, 2}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(SelectedText(), sjis("履歴"));
    // Selecting the first keyword again fills the fields from the stored data, which shows that
    // the pattern and its type were committed.
    Select(Item({0, 0}));
    EXPECT_EQ(Text(1042), "^[0-9]+");
    EXPECT_TRUE(Checked(1013));
}

TEST_F(ViewTest, AClickOnTheTreeWithAnInvalidPatternKeepsTheSelection) {
    QWidget* frame = app.GetFrame();
    frame->activateWindow();
    // The field can take the focus only in an active window, and this case depends on a real
    // change of focus.
    QApplication::setActiveWindow(frame);
    Select(Item({0, 0}));
    Click(1013);
    auto* edit = Ctl<QLineEdit>(1042);
    edit->setFocus(Qt::TabFocusReason);
    // Without the focus in the field, the click on the tree would not take it away, and the order
    // of events under test would not arise.
    if (QApplication::focusWidget() != edit) GTEST_SKIP() << "the platform gives no focus";
    edit->setText("[abc");
    // The rectangle is in the viewport's coordinates, so the click goes to the viewport. It serves
    // the second click too, since no keyword is added or moved in between.
    const QRect rect = Tree()->visualItemRect(Item({0, 2}));
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    // Events still queued after the click are handled before the result is read.
    QApplication::processEvents();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(SelectedText(), sjis("機能"));
    // The same click with a valid pattern moves the selection.
    Click(1013);
    // The clicks since then may have moved the focus, so the field gets it back before the second
    // try.
    edit->setFocus(Qt::TabFocusReason);
    edit->setText("^a");
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(SelectedText(), sjis("履歴"));
}

TEST_F(ViewTest, AFailedCheckShowsItsMessageWhenTheFieldIsLeft) {
    Select(Item({0, 0}));
    Click(1013);
    TypeAndLeave(1042, "[abc");
    const Messages m = Shown();
    ASSERT_EQ(m.size(), 1u);
    // Searching backwards from position 0 tests for a prefix. The blank after the number shows
    // that more text follows it.
    EXPECT_EQ(m[0].rfind("MS_GRM_ERR_0045 ", 0), 0u) << m[0];
    // One field is in error at a time: another field's check waits.
    TypeAndLeave(1044, "(");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ViewTest, DescriptionChecks) {
    // The longest accepted description is 1024 bytes, and one more byte is refused.
    TypeAndLeave(1056, std::string(1024, 'x'));
    EXPECT_TRUE(Shown().empty());
    TypeAndLeave(1056, std::string(1025, 'x'));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0018"});
    // The field receives a backslash and a letter, not a tab; the two escapes are refused with
    // different numbers.
    TypeAndLeave(1056, "a\\tb");
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0019"});
    TypeAndLeave(1056, "a\\nb");
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0020"});
}

TEST_F(ViewTest, TheCloseBoxAsksAndYesSaves) {
    Select(Item({0, 0}));
    TypeAndLeave(1005, "Renamed");
    answers = {"yes"};
    app.GetFrame()->close();
    EXPECT_EQ(Shown(), Messages{"MS_GRM_0002"});
    EXPECT_TRUE(Doc()->IsClosed());
    EXPECT_FALSE(app.GetFrame()->isVisible());
    // The saved file names the keyword's section after its element root and its own name.
    EXPECT_NE(qvtest::ReadFile(path).find("[PROGRAM.Renamed]"), std::string::npos);
}

TEST_F(ViewTest, TheCloseBoxWithNoClosesWithoutSaving) {
    Select(Item({0, 0}));
    TypeAndLeave(1005, "Renamed");
    answers = {"no"};
    app.GetFrame()->close();
    EXPECT_EQ(Shown(), Messages{"MS_GRM_0002"});
    EXPECT_TRUE(Doc()->IsClosed());
    EXPECT_FALSE(app.GetFrame()->isVisible());
    // The whole text is compared, so a no must leave the file exactly as the fixture wrote it.
    EXPECT_EQ(qvtest::ReadFile(path), FixtureGrammarText());
}

TEST_F(ViewTest, TheCloseBoxWithAFieldInErrorStaysOpen) {
    Select(Item({0, 0}));
    Click(1013);
    Type(1042, "[abc");
    app.GetFrame()->close();
    const Messages m = Shown();
    ASSERT_EQ(m.size(), 1u);
    // This is the one message: the field in error stops the close before the question about saving
    // is asked.
    EXPECT_EQ(m[0].rfind("MS_GRM_ERR_0045", 0), 0u);
    EXPECT_FALSE(Doc()->IsClosed());
    EXPECT_TRUE(app.GetFrame()->isVisible());
}

TEST_F(ViewTest, HelpOpensTheEditorsTopic) {
    std::vector<std::string> opened;
    platform::ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(target);
        return true;
    });
    Click(1068);
    // The hook refers to the local list, so it is taken out before the list goes out of scope.
    platform::ui::SetShellOpenHook({});
    EXPECT_EQ(opened, std::vector<std::string>{"help/hp_grm_0000.html"});
}

TEST_F(ViewTest, SaveAsWritesTheChosenFileAndEnds) {
    const std::string other = dir.file("other.crf");
    // The script answers the file dialog in the user's place, so it must be queued before the
    // command is clicked.
    platform::ui::PushFileDialogScript([&](const platform::ui::FileDialogRequest& r) {
        EXPECT_FALSE(r.openDialog);
        EXPECT_EQ(r.defaultExtension, "crf");
        EXPECT_EQ(r.initialFolder, dir.str());
        return std::optional<std::vector<std::string>>({other});
    });
    Click(57604);
    EXPECT_TRUE(Doc()->IsClosed());
    EXPECT_FALSE(app.GetFrame()->isVisible());
    EXPECT_TRUE(fs::exists(other));
    // The document takes over the chosen path as its own.
    EXPECT_EQ(Doc()->m_strGrammarPath, other);
}

}  // namespace
}  // namespace grammartest
