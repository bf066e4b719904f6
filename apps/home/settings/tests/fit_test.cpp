// The system option sheet on a 1366x768 screen: every page, with long
// folders and lists, lies inside the sheet and every caption fits.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <string>

#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/fs/native_name.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/testing/layout_check.h"

namespace settingstest {
namespace {

using platform::text::sjis;
using platform::ui::testing::ShownLayoutFaults;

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
    std::filesystem::create_directories(platform::fs::NativePath(deep + "/copy"));
    // The comment page lists the product's grammar files with descriptions.
    ProductFolder product;
    qvtest::WriteFile(product.Template() + "KYUYO.CRF",
                      sjis("[_Environment]\r\nDescription="
                           "給与計算システムの注記規則（プログラム、セクション、ファイル）\r\n"));
    // The main program's build, and the system management program's with
    // its main-program page shown.
    for (const QVXSysOptIds* ids : {&kHomeSysOptIds, &kAdminSysOptIds})
        for (int platform : {0, 2}) {
            RecordingHost host;
            host.platform = platform;
            CQVXSysOptSheet sheet(&host, nullptr, *ids);
            sheet.m_Page1.SetCurrentFolder(deep);
            sheet.m_Page1.SetWorkFolder(deep);
            sheet.m_Page1.SetTemplateFolder(deep);
            sheet.m_Page1.SetVkadFolder(deep);
            sheet.m_Page2.SetPrintDefExt("\"pmd\"\"smd\" UTF32 \"pmu\"\"smu\"");
            sheet.m_Page4.SetFolder("\"" + deep + "\"\"" + deep + "/copy\"");
            sheet.m_Page4.SetWildCard("\"COM*.cob\"\"SUB*.cob\"");
            sheet.Create();
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                ASSERT_TRUE(sheet.SetActivePage(i)) << i << " " << testing::PrintToString(host.messages);
                EXPECT_EQ(ShownLayoutFaults(&sheet), std::vector<std::string>{})
                    << ids->nFolderPage << " " << platform << " " << i;
            }
            sheet.close();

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

}  // namespace
}  // namespace settingstest
