// Every page of the picker, and the messages it shows, on a 1366x768
// screen: nothing lies outside its window and every caption fits.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "apps/syspick/tests/syspick_fixture.h"
#include "platform/ui/testing/layout_check.h"

namespace syspicktest {
namespace {

using platform::ui::testing::LayoutFaults;
using platform::ui::testing::ShownLayoutFaults;

class FitTest : public SysPickTest {
protected:
    // The faults of every dialog the action shows, each answered with OK.
    std::vector<std::string> DialogFaults(const std::function<void()>& action) {
        auto faults = std::make_shared<std::vector<std::string>>();
        platform::ui::ClearDialogScripts();
        for (int i = 0; i < 10; ++i)
            platform::ui::PushDialogScript([faults](platform::ui::Dialog& dialog) {
                for (const std::string& f : ShownLayoutFaults(&dialog)) faults->push_back(f);
                for (QPushButton* b : dialog.findChildren<QPushButton*>())
                    if (!b->isHidden() && b->text() == "OK") {
                        b->click();
                        return;
                    }
                dialog.EndDialog(platform::ui::IDCANCEL);
            });
        action();
        platform::ui::ClearDialogScripts();
        return *faults;
    }
};

TEST_F(FitTest, TheScreenIsTheSmallOne) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.width(), 1366);
    EXPECT_EQ(area.height(), 768);
}

TEST_F(FitTest, EveryPageFits) {
    for (int radio :
         {IDC_RADIO_NEW, IDC_RADIO_REFERENCE, IDC_RADIO_SELECT, IDC_RADIO_CHANGE, IDC_RADIO_DELETE}) {
        auto sheet = OpenSheet();
        EXPECT_EQ(ShownLayoutFaults(sheet.get()), std::vector<std::string>{}) << "start page";
        Choose(*sheet, radio);
        EXPECT_EQ(ShownLayoutFaults(sheet.get()), std::vector<std::string>{}) << radio;
        if (radio == IDC_RADIO_CHANGE && PickRow(*sheet, "Default")) {
            sheet->PressButton(platform::ui::PSBTN_NEXT);
            EXPECT_EQ(ShownLayoutFaults(sheet.get()), std::vector<std::string>{}) << "change input";
        }
    }
}

// Under the font of a Japanese desktop the picker keeps one size whichever
// operation's pages it goes through.
TEST_F(FitTest, EveryOperationKeepsOneSize) {
    platform::ui::testing::JapaneseDesktopFont font;
    const auto shown = [](QWidget& w) {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return std::to_string(w.width()) + "x" + std::to_string(w.height());
    };
    MakeSystem(systems.file("kyuyo"), "KYUYO", "Pay1");
    for (int radio :
         {IDC_RADIO_NEW, IDC_RADIO_REFERENCE, IDC_RADIO_SELECT, IDC_RADIO_CHANGE, IDC_RADIO_DELETE}) {
        auto sheet = OpenSheet();
        const std::string first = shown(*sheet);
        Choose(*sheet, radio);
        EXPECT_EQ(shown(*sheet), first) << radio;
        if (radio == IDC_RADIO_CHANGE) {
            ASSERT_TRUE(PickRow(*sheet, "KYUYO"));
            sheet->PressButton(platform::ui::PSBTN_NEXT);
            EXPECT_EQ(sheet->GetActivePage(), &sheet->m_InputPage);
            EXPECT_EQ(shown(*sheet), first) << "change input";
        }
    }
}

TEST_F(FitTest, TheMessagesFit) {
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    // A creation without an id and one with passwords that differ.
    EXPECT_EQ(DialogFaults([&] { Finish(*sheet); }), std::vector<std::string>{});
    FillCreate(*sheet, "X", "a", "b", systems.file("x"));
    EXPECT_EQ(DialogFaults([&] { Finish(*sheet); }), std::vector<std::string>{});
}

}  // namespace
}  // namespace syspicktest
