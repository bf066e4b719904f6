// The system option sheet on a 1366x768 screen: every page, with long
// folders and lists, lies inside the sheet and every caption fits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <string>

#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/fs/native_name.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/testing/layout_check.h"
#include "sysstore/CQVXDataMap.h"

namespace settingstest {
namespace {

using platform::text::sjis;
using platform::ui::testing::ShownLayoutFaults;

// The other tests in this suite rely on this screen size: on a larger one, a page too big for
// 1366x768 could still pass. A failure here points to the test setup and not to a page.
TEST(SystemSheetFit, TheScreenIsTheSmallOne) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.width(), 1366);
    EXPECT_EQ(area.height(), 768);
}

TEST(SystemSheetFit, EveryPageFits) {
    qvtest::TempDir root;
    // Folders are checked when a page is left: this one exists.
    const std::string deep =
        root.file(std::string(60, 'a') + "/" + sjis("給与計算システム") + "/" + std::string(80, 'b'));
    // Creating the copy folder creates deep and the levels above it as well, so both folders named
    // in the Page4 list exist.
    std::filesystem::create_directories(platform::fs::NativePath(deep + "/copy"));
    // The comment page lists the product's grammar files with descriptions.
    ProductFolder product;
    // The grammar file has to be in the template folder before a sheet is created, so that the
    // long description is there when the pages are filled.
    qvtest::WriteFile(product.Template() + "KYUYO.CRF",
                      sjis("[_Environment]\r\nDescription="
                           "給与計算システムの注記規則（プログラム、セクション、ファイル）\r\n"));
    // The main program's build, and the system management program's with
    // its main-program page shown.
    for (const QVXSysOptIds* ids : {&kHomeSysOptIds, &kAdminSysOptIds})
        for (int platform : {0, 2}) {
            // A fresh host for each pairing of sheet ids and platform keeps the messages printed
            // on failure to those of this sheet.
            RecordingHost host;
            host.platform = platform;
            CQVXSysOptSheet sheet(&host, nullptr, *ids);
            sheet.m_Page1.SetCurrentFolder(deep);
            sheet.m_Page1.SetWorkFolder(deep);
            sheet.m_Page1.SetTemplateFolder(deep);
            sheet.m_Page1.SetVkadFolder(deep);
            sheet.m_Page2.SetPrintDefExt("\"pmd\"\"smd\" UTF32 \"pmu\"\"smu\"");
            // The value is two quoted folders with nothing between them, the list form the folder
            // pages use.
            sheet.m_Page4.SetFolder("\"" + deep + "\"\"" + deep + "/copy\"");
            sheet.m_Page4.SetWildCard("\"COM*.cob\"\"SUB*.cob\"");
            // The long values are set on the page objects first, so that the controls are measured
            // holding them.
            sheet.Create();
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                // A refused change of page would leave another page showing, and the check below
                // would then measure the wrong one. The host's messages are printed because they
                // may tell why the page was not left.
                ASSERT_TRUE(sheet.SetActivePage(i)) << i << " " << testing::PrintToString(host.messages);
                EXPECT_EQ(ShownLayoutFaults(&sheet), std::vector<std::string>{})
                    << ids->nFolderPage << " " << platform << " " << i;
            }
            sheet.close();

            // This page is also shown alone in a plain property sheet. It is declared before that
            // sheet, so it is destroyed after it and the pointer given to AddPage stays valid for
            // the sheet's whole life.
            CQVXSysOptP3ExMain main(&host);
            main.SetMainSources({deep + "/MAIN1.cob", deep + "/" + sjis("給与メイン") + ".cob"});
            platform::ui::PropertySheet other;
            other.AddPage(&main);
            other.Create();
            ASSERT_TRUE(other.SetActivePage(0));
            EXPECT_EQ(ShownLayoutFaults(&other), std::vector<std::string>{}) << platform;
            other.close();
        }
}

// Under the font of a Japanese desktop each option sheet has the size of
// its largest page as soon as it is shown, and keeps it from tab to tab.
TEST(SystemSheetFit, EverySheetKeepsOneSizeFromPageToPage) {
    // Declared before the sheets, so the font object is still alive when the last of them is
    // destroyed.
    platform::ui::testing::JapaneseDesktopFont font;
    ProductFolder product;
    CQVXDataMap map;
    // Shows the sheet, visits the pages in order and returns one "width x height" text for each.
    // The checks inside are EXPECT because an ASSERT expands to a plain return, which does not
    // compile in a lambda that returns a value.
    const auto sizes = [](platform::ui::PropertySheet& sheet) {
        std::vector<std::string> out;
        sheet.Create();
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            EXPECT_TRUE(sheet.SetActivePage(i)) << i << " " << sheet.GetActivePage()->GetTitle();
            // Handling one event can post another, as when a new layout leads to a resize. Several
            // rounds let the size settle before it is read.
            for (int n = 0; n < 3; ++n) QApplication::processEvents();
            out.push_back(std::to_string(sheet.width()) + "x" + std::to_string(sheet.height()));
            // The screen limit applies to the window with its frame, while the text above records
            // the size without it.
            EXPECT_LE(sheet.frameGeometry().width(), 1366) << i;
            EXPECT_LE(sheet.frameGeometry().height(), 768) << i;
        }
        sheet.close();
        return out;
    };
    // Compares the sizes with a list of the same length that repeats the first one: 800x600,
    // 800x600, 810x600 fails against three times 800x600. The emptiness check comes first because
    // front() on an empty vector is undefined; ASSERT is allowed here as the lambda returns
    // nothing.
    const auto same = [](const std::vector<std::string>& shown, const char* what) {
        ASSERT_FALSE(shown.empty()) << what;
        EXPECT_EQ(shown, std::vector<std::string>(shown.size(), shown.front())) << what;
    };
    qvtest::TempDir folder;
    for (const QVXSysOptIds* ids : {&kHomeSysOptIds, &kAdminSysOptIds}) {
        RecordingHost host;
        CQVXSysOptSheet sheet(&host, nullptr, *ids);
        // The folder page is left only with folders that exist.
        sheet.m_Page1.SetCurrentFolder(folder.str());
        sheet.m_Page1.SetWorkFolder(folder.str());
        sheet.m_Page1.SetTemplateFolder(folder.str());
        sheet.m_Page1.SetVkadFolder(folder.str());
        // The extension fields get one quoted item each, apart from the print definitions, which
        // also carry a UTF32 part. With the folders above, this gives the pages content they can
        // be left with.
        sheet.m_Page2.SetCobolFileExt("\"cob\"");
        sheet.m_Page2.SetClassFileExt("\"cls\"");
        sheet.m_Page2.SetMethodFileExt("\"mtd\"");
        sheet.m_Page2.SetCobolCopyExt("\"cbl\"");
        sheet.m_Page2.SetFileDefExt("\"fdd\"");
        sheet.m_Page2.SetDisplayDefExt("\"smd\"");
        sheet.m_Page2.SetPrintDefExt("\"pmd\" UTF32 \"pmu\"");
        sheet.m_Page4.SetFolder("\"" + folder.str() + "\"");
        sheet.m_Page4.SetWildCard("\"COM*.cob\"");
        same(sizes(sheet), "system options");
        // Walking through all the pages must not have raised a message, so the sizes compared
        // above were not taken after a refusal.
        EXPECT_EQ(host.messages, std::vector<std::string>{});
    }
    for (const QVXComOptIds* ids : {&kHomeComOptIds, &kAdminComOptIds}) {
        RecordingHost host;
        CQVXComOptSheet sheet(&host, nullptr, *ids);
        // The sheet gets the map by address before it is created. The map is declared outside the
        // loop, so it outlives both sheets that use it.
        sheet.SetDataMap(&map);
        same(sizes(sheet), "common output options");
    }
    for (const CQVXSpcOptSheetIds* ids : {&kHomeSpcOptIds, &kAdminSpcOptIds}) {
        RecordingHost host;
        CQVXSpcOptSheet sheet(&host, nullptr, *ids);
        same(sizes(sheet), "design document options");
    }
}

}  // namespace
}  // namespace settingstest
