// The list output wizard run from the main window on the payroll sample,
// then the program list written by the real document work program into an
// Excel workbook.
#include <QLineEdit>
#include <algorithm>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/maindlg/tests/sample_road.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/wizards/CQVXSettingListProgramDlg.h"
#include "apps/home/wizards/CQVXSettingListSheet.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/ui/property_sheet.h"
#include "writers/tests/docx_reader.h"

namespace hometest {
namespace {

namespace ui = platform::ui;

// The texts of the first sheet's cells as openpyxl reads the workbook, one
// row a line, cells joined by "|".
const char kRows[] =
    "import sys, openpyxl\n"
    "sys.stdout.reconfigure(encoding='utf-8')\n"
    "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
    "for row in sheet.iter_rows(values_only=True):\n"
    "    cells = ['' if v is None else str(v) for v in row]\n"
    "    if any(cells): print('|'.join(x.strip() for x in cells).rstrip('|'))\n";

class RoadListTest : public MainWindowTest {
protected:
    // The list wizard from the main window: every program in the program
    // list's options, the file names with their full path or not through
    // the file-name dialog, Finish; then the program list of every target
    // into the workbook.
    void WriteProgramList(const std::vector<std::string>& targets, bool fullPath, const std::string& file) {
        // Each run of the window answers a good many dialogs.
        dialogs.Clear();
        dialogs.OnDialog(0, [fullPath](ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<CQVXSettingListSheet&>(dialog);
            EXPECT_TRUE(ui::ClickControl(&sheet.m_OptionPage, CQVXSettingListOption::IDC_LIST_OPTIONS));
            if (fullPath) {
                EXPECT_TRUE(
                    ui::ClickControl(&sheet.m_OptionPage, CQVXSettingListOption::IDC_NAME_SPECIFICATION));
            }
            EXPECT_TRUE(sheet.PressButton(ui::PSBTN_FINISH));
        });
        dialogs.OnDialog(CQVXSettingListProgramDlg::IDD, [](ui::Dialog& dialog) {
            ui::ClickControl(&dialog, CQVXSettingListProgramDlg::IDC_ALL);
            ui::ClickControl(&dialog, ui::IDOK);
        });
        dialogs.OnDialog(CQVXDods541Dlg::IDD, [](ui::Dialog& dialog) {
            ui::ClickControl(&dialog, CQVXDods541Dlg::IDC_RADIO_FULLPATH);
            ui::ClickControl(&dialog, ui::IDOK);
        });
        Run([&](CQVHOMEDlg& d) {
            ChooseTargetsInDialog(dialogs, d, work.file("src"), targets);
            ChooseKind(d, "一覧表");
            QTreeWidgetItem* item = Item(d, {"プログラム関連", "プログラム一覧"});
            if (item && !CQVHOMEDlg::IsChecked(item)) Do(d, item, Press::checkBox);
            // The dialogs end with OK, the wizard with Finish.
            dialogs.Answer(ui::IDOK);
            if (fullPath) dialogs.Answer(ui::IDOK);
            dialogs.Answer(ui::ID_WIZFINISH);
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT_SETTINGS));
            EXPECT_EQ(Info().ProgramScope, 0);
            EXPECT_EQ(Info().FullPathName, fullPath ? 1 : 0);
            d.GetDlgItemAs<QLineEdit>(CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(file));
            const size_t from = Shown().size();
            dialogs.Answer(ui::IDYES);  // to the creation of the folder
            dialogs.Answer(ui::IDOK);   // to the confirmation
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
            EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_0001", "MS_TOP_INF_0530"}))
                << platform::text::ToUtf8(qvtest::ReadFile(OwnTemp("QV-MIRVEL_LOG(SAMPLE).TXT")));
        });
        // The log has both children's parts and the workbook, the
        // database is gone and the targets carry their times.
        ExpectSampleRunLog(LinesOf(qvtest::ReadFile(OwnTemp("QV-MIRVEL_LOG(SAMPLE).TXT"))),
                           [this](const char* id) { return HomeTest::Text(id); }, {file});
        EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))));
        ExpectUpdateTimes(work.file("system/SAMPLE_P.RMF"), targets);
        for (int id :
             {0, static_cast<int>(CQVXSettingListProgramDlg::IDD), static_cast<int>(CQVXDods541Dlg::IDD)})
            dialogs.OnDialog(id, [](ui::Dialog&) {});
    }

    // The rows of the workbook's first sheet (UTF-8) from its header row on.
    static std::vector<std::string> Rows(const std::string& file) {
        const auto r = platform::process::Run({wordtest::Python(), "-c", kRows, file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> rows;
        size_t at = r.out.find("No.|");
        while (at != std::string::npos && at < r.out.size()) {
            const size_t end = r.out.find('\n', at);
            rows.push_back(r.out.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return rows;
    }

    qvtest::TempDir work;
};

// Every program of the sample, a row each with the file that defines it:
// by its name alone, then, after the file-name dialog, by its full path.
TEST_P(RoadListTest, TheWizardsChoicesReachTheWorkbook) {
    if (platform::process::Run({wordtest::Python(), "-c", "import openpyxl"}).exitCode != 0)
        GTEST_FAIL() << "python3-openpyxl is not installed";
    const std::vector<std::string> targets = PrepareSampleSystem(product, work, GetParam());
    ASSERT_FALSE(targets.empty());
    NewApp();
    for (const bool fullPath : {false, true}) {
        SCOPED_TRACE(fullPath ? "full path" : "file name");
        const std::string file = work.file(fullPath ? "full/programs.xlsx" : "names/programs.xlsx");
        WriteProgramList(targets, fullPath, file);
        ASSERT_TRUE(fs::exists(file));
        std::vector<std::string> expected = {"No.|プログラムID|プログラム定義ファイル名|備考"};
        int n = 0;
        for (const char* program : {"SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21", "SALCOB30", "SALCOB40"}) {
            const std::string source = std::string(program) + ".cob";
            expected.push_back(std::to_string(++n) + "|" + program + "|" +
                               (fullPath ? work.file("src/" + source) : source));
        }
        EXPECT_EQ(Rows(file), expected);
    }
}

HOME_TEST_ON_STARTING_SYSTEMS(RoadListTest);

}  // namespace
}  // namespace hometest
