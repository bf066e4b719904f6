// Tests of the file-name output method dialog: presets, the choices read on
// OK, and a cancel that leaves the caller's values as they were.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "CQVXDods541Dlg.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/testing/qt_environment.h"

using namespace platform::ui;
using platform::text::sjis;

namespace {

// Runs the dialog without a user: a script pushed before DoModal receives the open dialog, clicks
// its controls and closes it, and the test then reads the getters. One test walks a table of
// presets and clicks, one leaves by the cancel button and by Escape, and one pushes no script.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvprogdlg_test");

using Dlg = CQVXDods541Dlg;

class Dods541Test : public ::testing::Test {
protected:
    // Scripts outlive the test that pushed them, so one left over after a failure could otherwise
    // answer the next test's dialog.
    void TearDown() override { ClearDialogScripts(); }
};

// The id must belong to a radio button of the dialog, since the result is used without a null
// check.
bool Checked(Dialog& d, int id) {
    return d.GetDlgItemAs<QRadioButton>(id)->isChecked();
}

TEST_F(Dods541Test, PresetsAreShownAndOkReturnsTheNewChoices) {
    struct Case {
        uint8_t fpout, entry;      // preset
        int clickFile, clickCopy;  // radios clicked, 0 none
        uint8_t wantFpout, wantEntry;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 1, 1},
        {1, 1, Dlg::IDC_RADIO_FILEONLY, Dlg::IDC_RADIO_COPYFILE, 2, 2},
        {2, 2, Dlg::IDC_RADIO_FULLPATH, 0, 1, 2},
        {2, 1, 0, Dlg::IDC_RADIO_COPYFILE, 2, 2},
        // A preset outside the two values checks nothing and comes back as it was.
        {3, 0, 0, 0, 3, 0},
        {3, 0, Dlg::IDC_RADIO_FILEONLY, 0, 2, 0},
    };
    for (const Case& c : cases) {
        Dlg dlg;
        dlg.Set_Caption(sjis("設計書出力方法"));
        dlg.Set_Button(c.fpout, c.entry);
        dlg.Set_MuskStatus(0);
        // Declared outside the script, which fills them by reference while DoModal runs; the
        // checks follow once the dialog has closed.
        bool presets[4] = {};
        std::string caption;
        PushDialogScript([&](Dialog& d) {
            // Qt holds the title as Unicode, so it is converted back before being compared with
            // the sjis() text.
            caption = platform::text::FromUtf8(d.windowTitle().toStdString());
            presets[0] = Checked(d, Dlg::IDC_RADIO_FULLPATH);
            presets[1] = Checked(d, Dlg::IDC_RADIO_FILEONLY);
            presets[2] = Checked(d, Dlg::IDC_RADIO_SOURCENAME);
            presets[3] = Checked(d, Dlg::IDC_RADIO_COPYFILE);
            // Clicks come after the presets are recorded, since a click would change what is
            // checked. The row with preset 2/2 and a full-path click ends as 1/2.
            if (c.clickFile) d.GetDlgItemAs<QRadioButton>(c.clickFile)->click();
            if (c.clickCopy) d.GetDlgItemAs<QRadioButton>(c.clickCopy)->click();
            ClickControl(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(caption, sjis("設計書出力方法"));
        EXPECT_EQ(presets[0], c.fpout == 1);
        EXPECT_EQ(presets[1], c.fpout == 2);
        EXPECT_EQ(presets[2], c.entry == 1);
        EXPECT_EQ(presets[3], c.entry == 2);
        // The cast prints the preset as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(dlg.Get_fpout(), c.wantFpout) << int(c.fpout) << "/" << c.clickFile;
        EXPECT_EQ(dlg.Get_entry(), c.wantEntry) << int(c.entry) << "/" << c.clickCopy;
    }
}

TEST_F(Dods541Test, CancelKeepsThePresetValues) {
    for (bool escape : {false, true}) {
        Dlg dlg;
        dlg.Set_Button(1, 2);
        dlg.Set_MuskStatus(1);
        PushDialogScript([escape](Dialog& d) {
            // Both clicks move away from the preset 1/2, so choices stored despite the cancel
            // would show up as 2/1.
            d.GetDlgItemAs<QRadioButton>(Dlg::IDC_RADIO_FILEONLY)->click();
            d.GetDlgItemAs<QRadioButton>(Dlg::IDC_RADIO_SOURCENAME)->click();
            if (escape)
                PressEscape(&d);
            else
                ClickControl(&d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.Get_fpout(), 1);
        EXPECT_EQ(dlg.Get_entry(), 2);
    }
}

TEST_F(Dods541Test, UnansweredDialogEndsWithoutOk) {
    Dlg dlg;
    // 2/2 differs from the dialog's initial 1/1, so the getters show that the preset survived and
    // not just the defaults.
    dlg.Set_Button(2, 2);
    EXPECT_NE(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.Get_fpout(), 2);
    EXPECT_EQ(dlg.Get_entry(), 2);
}

}  // namespace
