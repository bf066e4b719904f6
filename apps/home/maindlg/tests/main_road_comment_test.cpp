// The main road with comments on the payroll sample: a grammar file chosen on
// the comment page of the system sheet, then a design run through the real
// document work program, whose Word documents carry the Japanese program
// names of the sources' heading comments.
#include <QLineEdit>
#include <algorithm>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/maindlg/tests/sample_road.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/CRMCRFComboBox.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/native_name.h"
#include "platform/sync/named_event.h"
#include "platform/ui/property_sheet.h"
#include "writers/tests/docx_reader.h"

namespace hometest {
namespace {

namespace ui = platform::ui;

// A grammar that takes a program's name from its heading comment line
// "日本語名　　：<name>".
const char kGrammar[] =
    "[_Environment]\r\nDescription=給与計算サンプル\r\n"
    "[プログラム注記]\r\nContent=プログラム名\r\nElementType=STARTEND\r\n"
    "StartPatternType=STRING\r\nEndPatternType=STRING\r\n"
    "[プログラム注記._DocType]\r\nPreComment=YES\r\nPostComment=NO\r\n"
    "[プログラム注記.プログラム名]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\n"
    "StartPattern1=\"日本語名　　：\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\n"
    "EndPattern1=\"\\r\\n\"\r\nEndPatternIncluded=YES\r\n";

class RoadCommentTest : public MainWindowTest {
protected:
    std::string SampleSmf() const { return work.file("system/SAMPLE.smf"); }

    // The registered sample as a system of the given platform byte.
    void SetSamplePlatform(uint8_t platformByte) {
        CQVXSysManage sample = ReadSmf(SampleSmf());
        sample.SetPlatForm(platformByte);
        WriteSmf(SampleSmf(), sample);
        CQVXRegAccess reg;
        CQVXSystemList* read = reg.ReadSystemList();
        ASSERT_NE(read, nullptr);
        CQVXSystemList list(*read);
        ASSERT_NE(list.GetEntrySystem("SAMPLE"), nullptr);
        list.GetEntrySystem("SAMPLE")->SetPlatForm(platformByte);
        ASSERT_EQ(reg.WriteSystemList(&list), 0);
    }

    // The design kind with the module definitions ticked, every target
    // chosen in the selection dialog.
    void ChooseModuleDefinitions(CQVHOMEDlg& d, const std::vector<std::string>& sais) {
        ChooseTargetsInDialog(dialogs, d, work.file("src"), sais);
        ChooseKind(d, "設計書");
        QTreeWidgetItem* item = Item(d, {"プログラム関連", "モジュール定義"});
        if (item && !CQVHOMEDlg::IsChecked(item)) Do(d, item, Press::checkBox);
    }

    // The grammar file in the product's templates, the sample a Windows
    // system, and the system sheet's next run choosing the grammar on its
    // comment page.
    std::string PrepareGrammar() {
        SetSamplePlatform(0);
        const std::string grammar = product.file("Template/PAYROLL.CRF");
        fs::create_directories(platform::fs::NativePath(product.path() / "Template"));
        qvtest::WriteFile(grammar, platform::text::sjis(kGrammar));
        return grammar;
    }
    void ChooseGrammarNext(const std::string& grammar) {
        dialogs.OnDialog(0, [grammar](ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page6));
            CRMCRFComboBox* body = sheet.m_Page6.GetBodyBox();
            ASSERT_NE(body, nullptr);
            for (int i = 0; i < body->count(); ++i)
                if (const CRMCRFComboBox::Record* record = body->GetRecord(i);
                    record && record->strPath == grammar)
                    body->setCurrentIndex(i);
            EXPECT_EQ(body->GetSelectedRuleFile(), grammar);
            EXPECT_TRUE(sheet.PressButton(ui::PSBTN_OK));
        });
    }

    // Runs the output into the folder; the run's log.
    std::string Output(CQVHOMEDlg& d, const std::string& out) {
        d.GetDlgItemAs<QLineEdit>(CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(out));
        dialogs.Answer(ui::IDYES);  // to the creation of the folder
        dialogs.Answer(ui::IDOK);   // to the confirmation
        EXPECT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
        return LinesOf(qvtest::ReadFile(OwnTemp("QV-MIRVEL_LOG(SAMPLE).TXT")));
    }

    // Every cell text of each document, by the program its name ends with.
    static std::map<std::string, std::string> CellsByProgram(const std::string& out,
                                                             const std::string& media) {
        std::map<std::string, std::string> cells;
        for (const auto& [name, content] : wordtest::ReadDocx(out, media)) {
            const size_t open = name.rfind("(SAMPLE-");
            const std::string program = open == std::string::npos ? name : name.substr(open + 8, 8);
            for (const wordtest::Table& table : content.tables)
                for (const auto& row : table)
                    for (const std::string& cell : row) cells[program] += cell + "|";
        }
        return cells;
    }

    qvtest::TempDir work;
    qvtest::TempDir media;
};

// The sample is registered as a Linux system: its system sheet has no comment
// page, and no run writes comments.
TEST_P(RoadCommentTest, TheRegisteredSampleIsALinuxSystemWithoutComments) {
    ASSERT_FALSE(PrepareSampleSystem(product, work, GetParam()).empty());
    NewApp();
    int removed = -1;
    dialogs.OnDialog(0, [&](ui::Dialog& dialog) {
        auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
        removed = sheet.IsCommentPageRemoved();
        EXPECT_FALSE(sheet.SetActivePage(&sheet.m_Page6));
        sheet.PressButton(ui::PSBTN_OK);
    });
    Run([&](CQVHOMEDlg& d) {
        ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
        ChooseKind(d, "設計書");
        EXPECT_EQ(Info().OutputComment, 0);
    });
    EXPECT_EQ(removed, 1);
}

// The sample as a Windows system: the grammar chosen on the comment page,
// the comments extracted between the two children, the names of the heading
// comments in the module definitions.
TEST_P(RoadCommentTest, AGrammarChosenInTheSystemSheetNamesTheProgramsInTheDocuments) {
    if (!wordtest::HasPythonDocx()) GTEST_FAIL() << "python3-docx is not installed";
    const std::vector<std::string> sais = PrepareSampleSystem(product, work, GetParam());
    ASSERT_FALSE(sais.empty());
    const std::string grammar = PrepareGrammar();
    NewApp();
    const std::string out = work.file("documents");
    std::string log;
    ChooseGrammarNext(grammar);
    Run([&](CQVHOMEDlg& d) {
        ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
        EXPECT_EQ(Info().OutputComment, 1);
        ChooseModuleDefinitions(d, sais);
        EXPECT_EQ(Info().OutputComment, 1);
        EXPECT_EQ(Info().BodyRuleFile, grammar);
        const size_t from = Shown().size();
        log = Output(d, out);
        EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_0001", "MS_TOP_INF_0530"}))
            << platform::text::ToUtf8(log);
    });
    CQVXSysManage stored = ReadSmf(SampleSmf());
    EXPECT_EQ(stored.GetSysOption()->GetSysOpCommentOpt()->GetBodyRuleFile(), grammar);
    // The run's log says comments were on.
    EXPECT_NE(log.find(sjis("コメント出力 = 指定あり\n")), std::string::npos) << platform::text::ToUtf8(log);

    // The comments were extracted after the database was built and before
    // the documents' child ran.
    const size_t built = log.find(HomeTest::Text("MS_TOP_INF_0480"));
    const size_t extracted = log.find(HomeTest::Text("MS_TOP_INF_0500"));
    const size_t documents = log.rfind(HomeTest::Text("MS_TOP_INF_0460"));
    ASSERT_NE(extracted, std::string::npos) << platform::text::ToUtf8(log);
    EXPECT_LT(built, extracted);
    EXPECT_LT(extracted, documents);

    // The Japanese name each source's heading comment gives.
    const std::map<std::string, std::string> names = {
        {"SALCOB00", "給与計算サンプル　メインメニュー"},
        {"SALCOB10", "従業員登録"},
        {"SALCOB20", "従業員修正・削除（従業員番号入力）"},
        {"SALCOB21", "従業員修正・削除（明細）"},
        {"SALCOB30", "残業時間入力"},
        {"SALCOB40", "給与明細書印刷"},
    };
    const std::map<std::string, std::string> cells = CellsByProgram(out, media.str());
    ASSERT_EQ(cells.size(), names.size()) << platform::text::ToUtf8(log);
    for (const auto& [program, name] : names) {
        ASSERT_TRUE(cells.count(program)) << program;
        EXPECT_NE(cells.at(program).find(name), std::string::npos) << program << ": " << cells.at(program);
    }
    // The comment files of the run are gone with its database.
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))));
}

// The comment extraction stopped by its user (the main program's event that
// stops the dependency collection is set, as the progress window's stop
// button sets it): the run ends quietly after the collection's message,
// its log records the stop, and nothing of the run is left, not even
// documents or new update times.
TEST_P(RoadCommentTest, AStoppedCommentExtractionEndsTheRunAndLeavesNothing) {
    const std::vector<std::string> sais = PrepareSampleSystem(product, work, GetParam());
    ASSERT_FALSE(sais.empty());
    const std::string grammar = PrepareGrammar();
    NewApp();
    ChooseGrammarNext(grammar);
    platform::sync::NamedEvent stop;
    stop.Create("QVX_TOP_GETDEPEND_TERMINATE", false);
    ASSERT_TRUE(stop.Set());
    const std::string out = work.file("documents");
    const std::string rmf = work.file("system/SAMPLE_P.RMF");
    std::map<std::string, std::string> before;
    std::string log;
    Run([&](CQVHOMEDlg& d) {
        ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
        ChooseModuleDefinitions(d, sais);
        ASSERT_EQ(Info().OutputComment, 1);
        before = UpdateTimes(rmf);
        const size_t from = Shown().size();
        log = Output(d, out);
        EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_0001", "MS_ADM_ERR_0223"}))
            << platform::text::ToUtf8(log);
        EXPECT_TRUE(Enabled(d, CQVHOMEDlg::IDC_OUTPUT));
    });
    stop.Reset();
    const std::string rule = std::string(72, '-') + "\n";
    EXPECT_NE(log.find(HomeTest::Text("MS_TOP_INF_0480") + "\n" + rule + HomeTest::Text("MS_TOP_INF_0560") +
                       "\n" + rule),
              std::string::npos)
        << platform::text::ToUtf8(log);
    EXPECT_EQ(log.find(HomeTest::Text("MS_TOP_INF_0500")), std::string::npos);
    EXPECT_TRUE(app->m_TempFiles.empty()) << "no comment file was made";
    EXPECT_FALSE(fs::exists(platform::fs::NativePath(OwnTemp("QVHOME_DBM"))));
    EXPECT_TRUE(!fs::exists(platform::fs::NativePath(out)) || fs::is_empty(platform::fs::NativePath(out)));
    EXPECT_EQ(UpdateTimes(rmf), before) << "no target has a new time";
}

HOME_TEST_ON_STARTING_SYSTEMS(RoadCommentTest);

}  // namespace
}  // namespace hometest
