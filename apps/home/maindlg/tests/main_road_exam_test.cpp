// The investigation-document wizard run from the main window on the payroll
// sample, then the document written to a CSV file by the real document work
// program.
#include <QCoreApplication>
#include <QLineEdit>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/maindlg/tests/sample_road.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/wizards/CQVXSettingExamCsvDlg.h"
#include "apps/home/wizards/CQVXSettingExamDataItemDlg.h"
#include "apps/home/wizards/CQVXSettingExamSheet.h"
#include "platform/ui/property_sheet.h"

namespace hometest {
namespace {

namespace ui = platform::ui;

class RoadExamTest : public MainWindowTest {
protected:
    qvtest::TempDir work;
};

// The return code FUKKI-CODE10 that SALCOB00 passes to SALCOB10: the wizard
// asks for that item and for referencing items only, once without and once
// with the header part. Each CSV file lists the two programs that refer to
// it (the CALL's USING and the IF of SALCOB00, the procedure division's
// USING of SALCOB10) and nothing else; without the header part the table
// starts the file.
TEST_P(RoadExamTest, TheWizardsChoicesReachTheInvestigationDocument) {
    const std::vector<std::string> sais = PrepareSampleSystem(product, work, GetParam());
    ASSERT_FALSE(sais.empty());
    NewApp();
    fs::create_directories(work.path() / "out");
    std::string shownLog;
    const auto order = [&](CQVHOMEDlg& d, bool header, const std::string& csv) {
        ui::ClearDialogScripts();
        ui::PushDialogScript([header](ui::Dialog& dialog) {
            QCoreApplication::processEvents();
            auto& s = static_cast<CQVXSettingExamSheet&>(dialog);
            s.m_Terms1Page.GetDlgItemAs<QLineEdit>(CQVXSettingExamTerms1::IDC_CONDITION)
                ->setText("FUKKI-CODE10");
            ui::PushDialogScript([](ui::Dialog& options) {
                ui::CheckControl(&options, CQVXSettingExamDataItemDlg::IDC_REFERENCE_ITEMS, true);
                ui::CheckControl(&options, CQVXSettingExamDataItemDlg::IDC_SET_ITEMS, false);
                ui::ClickControl(&options, ui::IDOK);
            });
            ui::ClickControl(&s.m_Terms1Page, CQVXSettingExamTerms1::IDC_TARGET_OPTIONS);
            EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT));
            EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT));
            ui::PushDialogScript([header](ui::Dialog& format) {
                ui::CheckControl(&format, CQVXSettingExamCsvDlg::IDC_OUTPUT_HEADER, header);
                ui::ClickControl(&format, ui::IDOK);
            });
            ui::ClickControl(&s.m_OptionPage, CQVXSettingExamOption::IDC_CSV_SETTINGS);
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT_SETTINGS));
        EXPECT_EQ(Info().SourceConditions, std::vector<std::string>{"FUKKI-CODE10"});
        EXPECT_EQ(Info().SetItems, 0);
        EXPECT_EQ(Info().OutputHeader, header ? 1 : 0);

        dialogs.Clear();
        d.GetDlgItemAs<QLineEdit>(CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(csv));
        dialogs.Answer(ui::IDOK);  // to the confirmation
        ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        shownLog = LinesOf(qvtest::ReadFile(OwnTemp("QV-MIRVEL_LOG(SAMPLE).TXT")));
        EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0530"})) << platform::text::ToUtf8(shownLog);
    };
    const std::string withHeader = work.file("out/impact-header.csv");
    const std::string without = work.file("out/impact.csv");
    std::map<std::string, std::string> before;
    Run([&](CQVHOMEDlg& d) {
        ChooseTargetsInDialog(dialogs, d, work.file("src"), sais);
        before = UpdateTimes(work.file("system/SAMPLE_P.RMF"));
        ChooseKind(d, "調査用資料");
        QTreeWidgetItem* item = Item(d, {"調査用資料[プログラム]関連", "データ項目対プログラム"});
        if (item && !CQVHOMEDlg::IsChecked(item)) Do(d, item, Press::checkBox);
        order(d, false, without);
        order(d, true, withHeader);
    });
    // The last run's log has both children's parts and the file, the
    // database is gone and the targets carry their times.
    ExpectSampleRunLog(shownLog, [this](const char* id) { return HomeTest::Text(id); }, {withHeader});
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))));
    ExpectUpdateTimes(before, work.file("system/SAMPLE_P.RMF"), sais);

    const std::string titles = sjis("\"No\",\"利用方法\",\"データ項目名\"");
    for (const std::string& csv : {without, withHeader}) {
        SCOPED_TRACE(csv);
        ASSERT_TRUE(fs::exists(csv)) << platform::text::ToUtf8(shownLog);
        const std::string text = qvtest::ReadFile(csv);
        const std::string utf8 = platform::text::ToUtf8(text);
        for (const char* row :
             {"\"参照\",\"FUKKI-CODE10\",\"\",\"SALCOB00\"", "\"参照\",\"FUKKI-CODE10\",\"\",\"SALCOB10\""})
            EXPECT_NE(text.find(sjis(row)), std::string::npos) << row << "\n" << utf8;
        EXPECT_EQ(text.find(sjis("設定")), std::string::npos) << utf8;
        for (const char* other : {"SALCOB20", "SALCOB21", "SALCOB30", "SALCOB40"})
            EXPECT_EQ(text.find(other), std::string::npos) << other << "\n" << utf8;
        const size_t at = text.find(titles);
        ASSERT_NE(at, std::string::npos) << utf8;
        if (csv == without)
            EXPECT_EQ(at, 0u) << utf8;
        else
            EXPECT_GT(at, 0u) << "the header part comes first\n" << utf8;
    }
}

HOME_TEST_ON_STARTING_SYSTEMS(RoadExamTest);

}  // namespace
}  // namespace hometest
