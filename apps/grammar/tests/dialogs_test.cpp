// The pattern dialogs: removal rules and the regular-expression builder.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "apps/grammar/CFlxDelPtnDlg.h"
#include "apps/grammar/CFlxREGEXPDlg.h"
#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "comment/grammar/FlxPattern.h"

namespace grammartest {
namespace {

// One row of the removal-rule dialog as the user fills it: list indexes
// (-1 for none) and the pattern.
struct RuleRow {
    int place = -1, type = -1;
    std::string pattern;
};

// Fills only the rows listed, counted from 0; the others keep what the dialog loaded from the
// node. An index of -1 clears a list's choice.
void FillRows(platform::ui::Dialog& d, const std::vector<std::pair<int, RuleRow>>& rows) {
    for (const auto& [row, r] : rows) {
        d.GetDlgItemAs<QComboBox>(CFlxDelPtnDlg::kPlaceIds[row])->setCurrentIndex(r.place);
        d.GetDlgItemAs<QComboBox>(CFlxDelPtnDlg::kTypeIds[row])->setCurrentIndex(r.type);
        d.GetDlgItemAs<QLineEdit>(CFlxDelPtnDlg::kPatternIds[row])->setText(ToQString(r.pattern));
    }
}

// Opens the fixture grammar and selects a keyword that already has a rule. A test queues a driver
// before the click that opens the dialog; the driver works on the dialog and ends it, and the test
// looks at the node or the form after Click() returns.
class DialogsTest : public GrammarTest {
protected:
    void SetUp() override {
        path = dir.file("g.crf");
        WriteFixtureGrammar(path);
        ASSERT_TRUE(Start({path}));
        Select(Item({1, 0}));  // 項目説明, one rule
    }
    FlxPatternNode* Node() const { return View()->m_pCurNode; }
    // Writes the stored count, then place/type/pattern for each rule, as in "1 TAIL/CHARSET/。".
    // Null slots are skipped but the count is printed as stored, so a count that disagrees with
    // the rules shows up.
    std::string Rules() const {
        std::string s = std::to_string(Node()->DeleteInfoNumber);
        for (FlxDelete* r : Node()->DeleteRule)
            if (r)
                s += " " + r->DeleteType + "/" + r->DeletePatternType + "/" +
                     platform::text::ToUtf8(r->DeletePattern);
        return s;
    }
    std::string path;
};

TEST_F(DialogsTest, TheDialogShowsTheNodesRules) {
    std::string place, type, pattern;
    drivers.push_back([&](platform::ui::Dialog& d) {
        EXPECT_EQ(d.GetTemplateId(), CFlxDelPtnDlg::IDD);
        place = FromQString(d.GetDlgItemAs<QComboBox>(1029)->currentText());
        type = FromQString(d.GetDlgItemAs<QComboBox>(1030)->currentText());
        pattern = FromQString(d.GetDlgItemAs<QLineEdit>(1037)->text());
        // The node has a single rule, so the place list of the second row has no choice.
        EXPECT_EQ(d.GetDlgItemAs<QComboBox>(1032)->currentIndex(), -1);
        platform::ui::ClickControl(&d, platform::ui::IDCANCEL);
    });
    Click(1003);
    EXPECT_EQ(place, sjis("領域の末尾"));
    EXPECT_EQ(type, sjis("文字セット"));
    EXPECT_EQ(pattern, sjis("。"));
}

TEST_F(DialogsTest, RowsOneAndThreeMakeTwoRulesInOrder) {
    drivers.push_back([](platform::ui::Dialog& d) {
        // Place 0 is HEAD and 4 is ANYWHERE; type 0 is CHARSET and 1 is REGEXP. The middle row has
        // a place and a type but no pattern, so it makes no rule and the third row becomes the
        // second rule.
        FillRows(d, {{0, {0, 1, "\\*+"}}, {1, {2, 0, ""}}, {2, {4, 0, sjis("、") + "-"}}});
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    Click(1003);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Rules(), "2 HEAD/REGEXP/\\*+ ANYWHERE/CHARSET/、-");
}

TEST_F(DialogsTest, RefusedRowsKeepTheDialogOpenAndTheRules) {
    const std::string before = Rules();
    drivers.push_back([](platform::ui::Dialog& d) {
        // Each attempt breaks one rule and refills the same first row, so the five messages come
        // in the order of the attempts.
        FillRows(d, {{0, {-1, 0, "x"}}});
        platform::ui::ClickControl(&d, platform::ui::IDOK);  // no place
        FillRows(d, {{0, {0, -1, "x"}}});
        platform::ui::ClickControl(&d, platform::ui::IDOK);  // no type
        FillRows(d, {{0, {0, 0, "a^"}}});
        platform::ui::ClickControl(&d, platform::ui::IDOK);  // a set with ^
        FillRows(d, {{0, {4, 1, "[ab"}}});
        platform::ui::ClickControl(&d, platform::ui::IDOK);  // a bad expression
        FillRows(d, {{0, {0, 0, std::string(251, 'a')}}});
        platform::ui::ClickControl(&d, platform::ui::IDOK);
        EXPECT_TRUE(d.isVisible());
        platform::ui::ClickControl(&d, platform::ui::IDCANCEL);
    });
    Click(1003);
    Messages m = Shown();
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0], "MS_GRM_ERR_0021");
    EXPECT_EQ(m[1], "MS_GRM_ERR_0022");
    EXPECT_EQ(m[2], "MS_GRM_ERR_0042");
    // rfind() with position 0 tests for a prefix; the rest of the message is the expression
    // engine's own text and is not fixed here.
    EXPECT_EQ(m[3].rfind("MS_GRM_ERR_0045 ", 0), 0u) << m[3];
    EXPECT_GT(m[3].size(), std::string("MS_GRM_ERR_0045 ").size()) << "with the engine's text";
    EXPECT_EQ(m[4], "MS_GRM_ERR_0046");
    EXPECT_EQ(Rules(), before);
}

TEST_F(DialogsTest, CancelAfterEditingLeavesTheRules) {
    const std::string before = Rules();
    drivers.push_back([](platform::ui::Dialog& d) {
        // Both rows are complete, so it is the cancel and not a refusal that keeps the rules as
        // they were.
        FillRows(d, {{0, {0, 1, "abc"}}, {3, {1, 1, "x"}}});
        platform::ui::ClickControl(&d, platform::ui::IDCANCEL);
    });
    Click(1003);
    EXPECT_EQ(Rules(), before);
}

// Other tests pick builder rows by index, such as 28 and 33, so inserting or moving a row breaks
// them too.
TEST(RegexpBuilder, HasItsRowsInOrder) {
    const auto& rows = CFlxREGEXPDlg::Rows();
    ASSERT_EQ(rows.size(), 34u);
    EXPECT_EQ(rows[0].notation, "^");
    // The notation is the four visible characters of the escapes, not a carriage return and a line
    // feed.
    EXPECT_EQ(rows[12].notation, "\\r\\n");
    EXPECT_EQ(rows[13].notation, sjis("[ 　\\t]"));
    EXPECT_EQ(rows[25].notation, sjis("^[ 　\\t]*\\**[ 　\\t]*$"));
    EXPECT_EQ(rows[33].meaning, sjis("1.見出し"));
    EXPECT_EQ(rows[33].supplement, sjis("2桁までの数字項目"));
}

TEST_F(DialogsTest, TheBuilderAppendsToThePatternField) {
    Select(Item({0, 0}));
    Click(1013);
    Type(1042, "^");
    // Row 33 is read from the same table that fills the list, so the expected text follows the
    // table if the expression changes.
    const std::string heading = CFlxREGEXPDlg::Rows()[33].notation;
    drivers.push_back([](platform::ui::Dialog& d) {
        EXPECT_EQ(d.GetTemplateId(), CFlxREGEXPDlg::IDD);
        auto* list = d.GetDlgItemAs<QTreeWidget>(1072);
        ASSERT_EQ(list->topLevelItemCount(), 34);
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        list->setCurrentItem(list->topLevelItem(33));
        // Two clicks add the expression twice, and OK puts both behind the "^" already in the
        // field.
        platform::ui::ClickControl(&d, 1003);
        platform::ui::ClickControl(&d, 1003);
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    Click(1062);
    EXPECT_EQ(Text(1042), "^" + heading + heading);
    // With no row selected the select button adds nothing.
    drivers.push_back([](platform::ui::Dialog& d) {
        // clearSelection() leaves the current item as it is, so this checks that the button goes
        // by the selection and not by the current row.
        d.GetDlgItemAs<QTreeWidget>(1072)->clearSelection();
        platform::ui::ClickControl(&d, 1003);
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    Click(1062);
    EXPECT_EQ(Text(1042), "^" + heading + heading);
    // Cancel keeps the field's text.
    drivers.push_back([](platform::ui::Dialog& d) {
        // The row is added inside the dialog first; since cancel drops it, the field may change
        // only on OK.
        platform::ui::ClickControl(&d, 1003);
        platform::ui::ClickControl(&d, platform::ui::IDCANCEL);
    });
    Click(1062);
    EXPECT_EQ(Text(1042), "^" + heading + heading);
}

}  // namespace
}  // namespace grammartest

namespace grammartest {
namespace {

// Every label of the removal-rule dialog shows its letter underlined (no
// literal "&") and Alt+letter puts the focus on the list or field it names.
TEST(RemovalDialogKeys, EachLabelsLetterReachesItsControl) {
    CFlxDelPtnDlg dialog(nullptr, nullptr);
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Shortcuts and focusWidget() depend on the active window, so the dialog must be shown and
    // active before keys are sent.
    QApplication::setActiveWindow(&dialog);
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_O, 1029}, {Qt::Key_N, 1030}, {Qt::Key_E, 1037}, {Qt::Key_T, 1032},
        {Qt::Key_W, 1033}, {Qt::Key_P, 1034}, {Qt::Key_Y, 1041}, {Qt::Key_H, 1042},
        {Qt::Key_R, 1043}, {Qt::Key_F, 1044}, {Qt::Key_U, 1045}, {Qt::Key_Q, 1046},
    };
    // All twelve ids differ, so focus left by one key cannot satisfy the check for the next.
    for (const auto& [key, id] : keys) {
        QTest::keyClick(&dialog, key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(id)) << id;
    }
    int labelled = 0;
    // QLabel turns "&" into an underlined shortcut only when the label has a buddy. The count of
    // 12 matches the key table, so a new label with a letter needs an entry there as well.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains('&')) {
            ++labelled;
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    EXPECT_EQ(labelled, 12);
    dialog.EndDialog(platform::ui::IDCANCEL);
}

}  // namespace
}  // namespace grammartest
