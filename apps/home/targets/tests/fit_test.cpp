// The target selection and its same-name question on a 1366x768 screen:
// nothing lies outside its window and every caption fits, with long folders.
#include <QGuiApplication>
#include <QScreen>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/targets/CQVXConfirmToChangeResDlg.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"
#include "platform/ui/testing/layout_check.h"

namespace hometest {
namespace {

using platform::ui::testing::ShownLayoutFaults;

// Fills the target selection dialog and its same-name question with long content, creates them and
// expects the layout check to return an empty fault list. The constructor calls NewApp, so the
// application is set up before a test body builds a dialog. One test pins the available screen
// area, since the layout results say something about a small screen only at that size.
class TargetsFitTest : public HomeTest {
protected:
    TargetsFitTest() { NewApp(); }
};

TEST_P(TargetsFitTest, TheScreenIsTheSmallOne) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.width(), 1366);
    EXPECT_EQ(area.height(), 768);
}

TEST_P(TargetsFitTest, BothDialogsFit) {
    const std::string deep =
        "/" + std::string(40, 'a') + "/" + sjis("給与計算システム") + "/" + std::string(60, 'b');
    for (int kind : {1, 2}) {
        CQVXSelectResourceDlg select;
        select.m_nResourceKind = kind;
        for (int i = 0; i < 40; ++i) {
            // The extension changes with the kind, as the dialog takes only files that fit its
            // resource kind.
            select.m_Paths.push_back(deep + "/PROGRAM" + std::to_string(i) + (kind == 1 ? ".sai" : ".cbl"));
            select.m_Times.push_back("9999/99/99 99:99:99");
            select.m_Flags.push_back("1");
        }
        select.Create();
        // Stops the test when rows are missing, since a list without its long paths would prove
        // little about the layout.
        ASSERT_EQ(select.GetRowCount(), 40);
        EXPECT_EQ(ShownLayoutFaults(&select), std::vector<std::string>{}) << kind;
    }
    CQVXConfirmToChangeResDlg confirm;
    confirm.m_strFileName = sjis("給与計算メインプログラム.sai");
    confirm.m_strNewFolder = deep;
    confirm.m_strListedFolder = deep + "/old";
    confirm.m_strNewTime = "2024/05/06 07:08:09";
    confirm.m_strListedTime = std::string(12, ' ') + "-";
    confirm.Create();
    EXPECT_EQ(ShownLayoutFaults(&confirm), std::vector<std::string>{});
}

HOME_TEST_ON_STARTING_SYSTEMS(TargetsFitTest);

}  // namespace
}  // namespace hometest
