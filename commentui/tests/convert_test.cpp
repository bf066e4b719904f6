// Name conversion rule dialog through its entry.
#include <QAbstractButton>
#include <QListWidget>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXOrlConvertRuleDlg.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpConvertJPInf.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;
using D = CQVXOrlConvertRuleDlg;

namespace {

using ConvertEntry = int (*)(tagQVXDLGPARAM*, CQVXOOpConvertJPInf*, QVXHelpProc, QVXMessageProc);

// Runs the conversion rule dialog on a full set of seven rules, one for each kind. Each test
// passes Run a script that plays the user, then checks what the entry wrote back into settings.
struct Convert : Host {
    CQVXOOpConvertJPInf settings;
    void SetUp() override {
        Host::SetUp();
        // The caller's rules in another order than the dialog's.
        for (uint32_t kind : {192u, 16u, 1u, 32u, 4u, 2u, 8u}) {
            CQVXOOpConvertJPRule rule;
            rule.SetTargetKind(kind);
            rule.SetSeparateFlag(1);
            // Keeps the length below 30: kind 192 gets 12 and kind 32 gets 2.
            rule.SetCommonLen(static_cast<uint8_t>(kind % 30));
            rule.SetSepLen(3);
            settings.AddRule(&rule);
        }
        // The targets are a bit mask of kinds. 1 | 16 is 17, so the dialog opens with rows 0 and 4
        // checked and the other five unchecked.
        settings.SetConvTarget(1 | 16);
        settings.SetSearchType(2);
    }
    int Run(std::function<void(ui::Dialog&)> script) {
        // The script has to be queued before the call, because the entry returns only after its
        // modal dialog has ended.
        ui::PushDialogScript(std::move(script));
        return Entry<ConvertEntry>("QVXItemdicConvertRule")(&block, &settings, HelpProc, MessageProc);
    }
    static QListWidget* List(ui::Dialog& d) { return d.GetDlgItemAs<QListWidget>(D::IDC_LIST); }
    // Rows follow the dialog's own order of kinds, 1, 2, 4, 8, 16, 32, 192, and not the order of
    // the caller's rules. Row 4 is therefore kind 16 and row 6 kind 192.
    static void Check(ui::Dialog& d, int row, bool on) {
        List(d)->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static void Click(ui::Dialog& d, int id) { d.GetDlgItemAs<QAbstractButton>(id)->click(); }
};

// The script edits row 0 only, so the rule of kind 1 changes to length 7, split flag 2 and count
// 4. Targets and search type come back as they went in.
TEST_F(Convert, RulesComeBackInTheDialogsOrder) {
    bool searchChecked = false;
    EXPECT_EQ(Run([&](ui::Dialog& d) {
                  searchChecked = d.GetDlgItemAs<QAbstractButton>(D::IDC_SEARCHTYPE)->isChecked();
                  Type(d, D::IDC_COMMON, "7");
                  Click(d, D::IDC_COUNTSPLIT);
                  Type(d, D::IDC_COUNT, "4");
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    EXPECT_TRUE(searchChecked);
    ASSERT_EQ(settings.GetRuleSize(), 7);
    const uint32_t order[] = {1, 2, 4, 8, 16, 32, 192};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(settings.GetAtRule(i)->GetTargetKind(), order[i]) << i;
    EXPECT_EQ(settings.GetAtRule(0)->GetCommonLen(), 7);
    EXPECT_EQ(settings.GetAtRule(0)->GetSeparateFlag(), 2);
    EXPECT_EQ(settings.GetAtRule(0)->GetSepLen(), 4);
    EXPECT_EQ(settings.GetConvTarget(), 17u);
    EXPECT_EQ(settings.GetSearchType(), 2);
}

// Moving to another row first checks the rule being left. A checked row with an empty separator
// refuses the move and shows 438; once the row is unchecked, the same move succeeds.
TEST_F(Convert, EmptySeparatorKeepsTheRowAndUncheckedRowsTakeAnything) {
    std::vector<int> rows;
    EXPECT_EQ(Run([&](ui::Dialog& d) {
                  Click(d, D::IDC_SEPSPLIT);
                  Type(d, D::IDC_SEPARATOR, "");
                  List(d)->setCurrentRow(1);
                  rows.push_back(List(d)->currentRow());  // still 0: message 438
                  // Taking kind 1 out of the targets turns the mask from 17 into 16, which the
                  // last check reads back.
                  Check(d, 0, false);
                  Click(d, D::IDC_NOSPLIT);
                  Type(d, D::IDC_COMMON, "99");
                  List(d)->setCurrentRow(1);
                  rows.push_back(List(d)->currentRow());
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    EXPECT_EQ(rows, (std::vector<int>{0, 1}));
    EXPECT_TRUE(WasShown(438));
    EXPECT_EQ(g_messages[0].style, 32u);
    // The length typed while the row was unchecked is still stored with its rule.
    EXPECT_EQ(settings.GetRule(1)->GetCommonLen(), 99);
    EXPECT_EQ(settings.GetConvTarget(), 16u);
}

// The first OK is refused with message 460 and the dialog stays open. The same run can then enter
// a single-byte separator and finish with the second OK, which stores split flag 3.
TEST_F(Convert, ADoubleByteSeparatorIsRefused) {
    EXPECT_EQ(Run([&](ui::Dialog& d) {
                  Click(d, D::IDC_SEPSPLIT);
                  Type(d, D::IDC_SEPARATOR, platform::text::sjis("－"));
                  ui::ClickControl(&d, ui::IDOK);
                  Type(d, D::IDC_SEPARATOR, "-");
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    EXPECT_TRUE(WasShown(460));
    EXPECT_EQ(settings.GetRule(1)->GetSepChar(), '-');
    EXPECT_EQ(settings.GetRule(1)->GetSeparateFlag(), 3);
}

TEST_F(Convert, SameRuleForAllAfterConfirmation) {
    // The queue answers the two confirmations in turn. The first OK click meets Cancel, which
    // clears the box; the script ticks it again and the second click is confirmed.
    g_answers = {ui::IDCANCEL, ui::IDOK};
    bool clearedAfterCancel = false;
    EXPECT_EQ(Run([&](ui::Dialog& d) {
                  Click(d, D::IDC_SAMERULE);
                  Type(d, D::IDC_COMMON, "5");
                  ui::ClickControl(&d, ui::IDOK);  // Cancel: box cleared, stays
                  clearedAfterCancel = !d.GetDlgItemAs<QAbstractButton>(D::IDC_SAMERULE)->isChecked();
                  Click(d, D::IDC_SAMERULE);
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    EXPECT_TRUE(clearedAfterCancel);
    EXPECT_TRUE(WasShown(433));
    EXPECT_EQ(settings.IsUseSameRule(), 1);
    // The length entered for row 0 reaches all seven rules, including the kinds that are not
    // conversion targets.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(settings.GetAtRule(i)->GetCommonLen(), 5) << i;
}

TEST_F(Convert, NoTargetsCancelAndOddSearchType) {
    // A search type of 7 opens with the box unchecked and comes back as 1, so an unknown value is
    // not preserved.
    settings.SetSearchType(7);
    bool searchChecked = true;
    EXPECT_EQ(Run([&](ui::Dialog& d) {
                  searchChecked = d.GetDlgItemAs<QAbstractButton>(D::IDC_SEARCHTYPE)->isChecked();
                  // Unchecking rows 0 and 4 removes both initial targets. OK is then refused with
                  // message 436 until row 6 is checked, which leaves the mask at 192.
                  Check(d, 0, false);
                  Check(d, 4, false);
                  ui::ClickControl(&d, ui::IDOK);
                  Check(d, 6, true);
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    EXPECT_FALSE(searchChecked);
    EXPECT_TRUE(WasShown(436));
    EXPECT_EQ(settings.GetSearchType(), 1);
    EXPECT_EQ(settings.GetConvTarget(), 192u);

    // The second run starts from the result of the first. The copy shows that an edit followed by
    // Cancel changes nothing in the caller's object.
    const CQVXOOpConvertJPInf before = settings;
    EXPECT_EQ(Run([](ui::Dialog& d) {
                  Type(d, D::IDC_COMMON, "3");
                  ui::ClickControl(&d, ui::IDCANCEL);
              }),
              -3);
    EXPECT_TRUE(settings == before);
}

TEST_F(Convert, UncheckedRowDisablesTheRuleControls) {
    EXPECT_EQ(Run([&](ui::Dialog& d) {
                  EXPECT_TRUE(d.GetDlgItem(D::IDC_COMMON)->isEnabled());
                  // The rules start with split flag 1, and the count box is not available for it;
                  // choosing the split by count stores flag 2.
                  EXPECT_FALSE(d.GetDlgItem(D::IDC_COUNT)->isEnabled());
                  List(d)->setCurrentRow(1);  // kind 2, not converted
                  EXPECT_FALSE(d.GetDlgItem(D::IDC_COMMON)->isEnabled());
                  // Checking the row enables its controls at once, without the row being selected
                  // again.
                  Check(d, 1, true);
                  EXPECT_TRUE(d.GetDlgItem(D::IDC_COMMON)->isEnabled());
                  ui::ClickControl(&d, ui::IDCANCEL);
              }),
              -3);
}

}  // namespace
