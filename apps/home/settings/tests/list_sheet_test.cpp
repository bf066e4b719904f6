// The list option sheet: the decorate code through its two boxes, the title
// box and the file-name dialog.
#include <gtest/gtest.h>

#include <QPushButton>

#include "CQVXDods541Dlg.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"

namespace settingstest {
namespace {

using platform::ui::Dialog;

// One row gives the code set before the sheet opens, the two boxes expected from it, the clicks to
// make and the code expected after OK.
struct DecorateCase {
    int code;
    bool lineShadow, drawFrame;
    int clickShadow, clickFrame;  // new states, -1 untouched
    int stored;
};

TEST(ListSheet, DecorateCodesThroughTheBoxes) {
    // The shadow box counts 1 and the frame box 2. Codes outside 0 to 3 show as 1, so 4 is stored
    // as 1 without a click, and 200 opens with shadow on, loses it, gains the frame and ends as 2.
    const DecorateCase cases[] = {
        {0, false, false, -1, -1, 0}, {1, true, false, -1, -1, 1}, {2, false, true, -1, -1, 2},
        {3, true, true, -1, -1, 3},   {4, true, false, -1, -1, 1}, {200, true, false, 0, 1, 2},
        {0, false, false, 1, 1, 3},   {3, true, true, 0, 0, 0},
    };
    for (const DecorateCase& c : cases) {
        RecordingHost host;
        CQVXLstOptSheet sheet(&host);
        sheet.m_Page1.SetDecorateFlag(static_cast<uint8_t>(c.code));
        // Queued before DoModal, because the script runs while that call is open and its OK press
        // is what lets the call return.
        platform::ui::PushDialogScript([&](Dialog&) {
            auto* page = sheet.GetActivePage();
            EXPECT_TRUE(sheet.GetButton(platform::ui::ID_APPLY_NOW)->isHidden());
            EXPECT_EQ(platform::ui::IsControlChecked(page, 1181), c.lineShadow) << c.code;
            EXPECT_EQ(platform::ui::IsControlChecked(page, 1182), c.drawFrame) << c.code;
            // A box marked -1 is left alone, so the stored code then comes from what the sheet
            // itself ticked.
            if (c.clickShadow >= 0) platform::ui::CheckControl(page, 1181, c.clickShadow == 1);
            if (c.clickFrame >= 0) platform::ui::CheckControl(page, 1182, c.clickFrame == 1);
            sheet.PressButton(platform::ui::PSBTN_OK);
        });
        EXPECT_EQ(sheet.DoModal(), platform::ui::IDOK);
        EXPECT_EQ(sheet.m_Page1.GetDecorateFlag(), c.stored) << c.code;
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_TRUE(sheet.GetButton(platform::ui::ID_APPLY_NOW)->isHidden());
    }
}

TEST(ListSheet, TitleAndFileNameMethod) {
    RecordingHost host;
    CQVXLstOptSheet sheet(&host);
    sheet.m_Page1.SetTitleFlag(1);
    // Both flags start at 1, so a 2 at the end can only come from the second, accepted file-name
    // dialog.
    sheet.m_Page1.SetFileNameFlags(1, 1);
    platform::ui::PushDialogScript([&](Dialog&) {
        auto* page = sheet.GetActivePage();
        platform::ui::CheckControl(page, 1143, false);
        // Cancelled: both flags stay.
        platform::ui::PushDialogScript([](Dialog& d) {
            platform::ui::CheckControl(&d, CQVXDods541Dlg::IDC_RADIO_FILEONLY, true);
            d.EndDialog(platform::ui::IDCANCEL);
        });
        // Opens the file-name dialog from within the sheet's own script. The inner script must be
        // queued before the click, which returns once that dialog has ended.
        platform::ui::ClickControl(page, 1144);
        EXPECT_EQ(sheet.m_Page1.GetFullPathFlag(), 1);
        platform::ui::PushDialogScript([](Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "一覧表出力方法");
            platform::ui::CheckControl(&d, CQVXDods541Dlg::IDC_RADIO_FILEONLY, true);
            platform::ui::CheckControl(&d, CQVXDods541Dlg::IDC_RADIO_COPYFILE, true);
            platform::ui::ClickControl(&d, platform::ui::IDOK);
        });
        platform::ui::ClickControl(page, 1144);
        sheet.PressButton(platform::ui::PSBTN_HELP);
        sheet.PressButton(platform::ui::PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), platform::ui::IDOK);
    EXPECT_EQ(sheet.m_Page1.GetTitleFlag(), 0);
    EXPECT_EQ(sheet.m_Page1.GetFullPathFlag(), 2);
    EXPECT_EQ(sheet.m_Page1.GetCopyNameFlag(), 2);
    // Comparing the whole vector also shows that Help was asked for once and that neither
    // file-name dialog added a topic.
    EXPECT_EQ(host.help, std::vector<std::string>{"HP_ADM_0439"});
}

}  // namespace
}  // namespace settingstest
