// The design option sheet's cover switch and clause rows, then a design
// output in delivery format: the main window writes a batch option file and
// the document work program's batch mode writes the documents.
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <map>

#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/maindlg/tests/sample_road.h"
#include "platform/fs/native_name.h"
#include "reclayout/tests/emf_probe.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXOutputOption.h"
#include "writers/tests/docx_reader.h"

namespace hometest {
namespace {

namespace ui = platform::ui;

// The sample system's name, which its cover shows.
const char kSystemName[] = "給与計算システム";

class RoadDeliveryTest : public MainWindowTest {
protected:
    void SetUp() override {
        targets = PrepareSampleSystem(product, work, GetParam(), platform::text::sjis(kSystemName));
        ASSERT_FALSE(targets.empty());
        const std::string history = AddDatedHistory(work);
        ASSERT_FALSE(history.empty());
        targets.push_back(history);
        fs::create_directories(platform::fs::NativePath(work.path() / "batch"));
        NewApp();
    }
    ~RoadDeliveryTest() override {
        std::error_code ec;
        fs::current_path(startFolder, ec);
    }

    // The design option sheet from the main window's menu: the cover switch
    // on the first page and the clause rows' button on the data layout page,
    // then OK; then the kind in delivery format with the module definitions
    // and file layouts ticked, and the batch option file made through its
    // dialog; the file's text (UTF-8).
    std::string CreateOptionFile(bool cover, int clauseButton, const std::string& out) {
        SetCoverAndClauseRows(dialogs, cover, clauseButton);
        fs::create_directories(platform::fs::NativePath(out));
        qvtest::WriteFile(OptionFile(), "");
        fs::remove(platform::fs::NativePath(OptionFile()));
        Run([&](CQVHOMEDlg& d) {
            ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_DESIGN_OPTIONS));
            dialogs.OnDialog(0, [](ui::Dialog&) {});
            app->m_TargetPaths = targets;
            app->m_TargetFlags.assign(targets.size(), "1");
            ChooseKind(d, "設計書");
            // Delivery format ticks everything: the root's box clears it again.
            ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);
            // The covers come with the cover switch, not with a tick: the
            // tree shows no cover group.
            QTreeWidgetItem* root = d.GetRootItem();
            ASSERT_NE(root, nullptr);
            ASSERT_GT(root->childCount(), 0);
            EXPECT_EQ(root->child(0)->text(0), QString::fromUtf8("プログラム関連"));
            for (int g = 0; g < root->childCount(); ++g)
                EXPECT_NE(root->child(g)->text(0), QString::fromUtf8("表紙関連"));
            // Word documents rather than HTML pages.
            ui::CheckControl(&d, CQVHOMEDlg::IDC_HTML, false);
            Do(d, d.GetRootItem(), Press::checkBox);
            Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
            Do(d, Item(d, {"ファイル関連", "ファイルレイアウト"}), Press::checkBox);
            ui::FindControlAs<QLineEdit>(&d, CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(out));
            dialogs.Clear();
            dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [&](ui::Dialog& s) {
                s.GetDlgItemAs<QLineEdit>(CQVXSaiInfoDlg::IDC_EDIT_SAIFOLDER)
                    ->setText(ui::ToQString(work.file("src")));
                FinishBatchOptionDialog(s, work.file("batch"), OptionFile());
            });
            ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
            dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [](ui::Dialog&) {});
        });
        EXPECT_EQ(Shown(), Messages({"MS_OPT_INF_0950"}));
        return platform::text::ToUtf8(qvtest::ReadFile(OptionFile()));
    }
    std::string OptionFile() const { return work.file("batch/SAMPLE.opt"); }

    // The batch run as a child; its log.
    std::string RunBatch() {
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvfilelink", "-Bp", OptionFile()});
        std::string logs;
        for (const auto& entry : fs::recursive_directory_iterator(work.path() / "batch"))
            if (entry.path().extension() == ".LOG") {
                logs += platform::text::ToUtf8(LinesOf(qvtest::ReadFile(entry.path().string())));
                fs::remove(entry.path());
            }
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err << logs;
        return logs;
    }

    fs::path startFolder = fs::current_path();
    qvtest::TempDir work;
    std::vector<std::string> targets;
};

// The cover switch reaches the option file and the batch run that reads it,
// which writes the system's cover with the system's name when it is on and
// no cover when it is off (the system is linked to no sub-system: no
// sub-system cover either); the clause rows at "last level" draw the redefining items of the file
// record after the record's last row, at "next level" after their own row.
TEST_P(RoadDeliveryTest, TheCoverSwitchReachesTheBatchRunAndTheClauseRowsTheDeliveredLayout) {
    const struct {
        bool cover;
        int button;  // 1170 next level, 1171 last level
        bool redefinitionLast;
    } cases[] = {
        {true, 1170, false},
        {false, 1171, true},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cover) + " " + std::to_string(c.button));
        const std::string out = work.file("documents" + std::to_string(++run));
        const std::string file = CreateOptionFile(c.cover, c.button, out);
        EXPECT_NE(file.find("設計書＿出力方法=1\r\n"), std::string::npos) << file;
        EXPECT_NE(file.find(std::string("設計書＿表紙出力=") + (c.cover ? "ON" : "OFF") + "\r\n"),
                  std::string::npos)
            << file;
        const std::string log = RunBatch();
        EXPECT_NE(
            log.find(std::string("出力形式：納品形式\n表紙出力：") + (c.cover ? "あり" : "なし") + "\n"),
            std::string::npos)
            << log;
        const auto docs = wordtest::ReadDocx(out, out + "-media");
        std::vector<std::string> names;
        for (const auto& [name, doc] : docs) names.push_back(name.substr(name.rfind('/') + 1));
        std::vector<const wordtest::DocxContent*> covers;
        for (const auto& [name, doc] : docs)
            if (name.substr(name.rfind('/') + 1).rfind("表紙", 0) == 0) covers.push_back(&doc);
        if (c.cover) {
            ASSERT_EQ(covers.size(), 1u) << ::testing::PrintToString(names);
            EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                    [](const std::string& n) { return n.rfind("表紙(システム用)", 0) == 0; }),
                      1)
                << ::testing::PrintToString(names);
            const std::vector<std::string>& lines = covers[0]->paragraphs;
            // A new system of the picker has no name yet.
            if (GetParam() == StartingSystem::sample) {
                EXPECT_NE(std::find(lines.begin(), lines.end(), kSystemName), lines.end())
                    << ::testing::PrintToString(lines);
            }
            EXPECT_NE(std::find(lines.begin(), lines.end(), "システムID：SAMPLE"), lines.end())
                << ::testing::PrintToString(lines);
            for (const std::string& line : lines) {
                EXPECT_EQ(line.find("&&"), std::string::npos) << line;
                EXPECT_EQ(line.find("##"), std::string::npos) << line;
            }
        } else {
            EXPECT_TRUE(covers.empty()) << ::testing::PrintToString(names);
        }
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return n.rfind("モジュール定義(", 0) == 0; }),
                  7)
            << ::testing::PrintToString(names);
        EXPECT_NE(std::find(names.begin(), names.end(), "ファイルレイアウト(SAMPLE-HIST-FILE).docx"),
                  names.end())
            << ::testing::PrintToString(names);
        probe::Page layout;
        layout.texts = DrawnTexts(docs, "ファイルレイアウト(SAMPLE-HIST-FILE)");
        const probe::Text* date = layout.Find("HIST-DATE");
        const probe::Text* code = layout.Find("HIST-CODE");
        const probe::Text* year = layout.Find("HIST-YYYY");
        ASSERT_NE(date, nullptr);
        ASSERT_NE(code, nullptr);
        ASSERT_NE(year, nullptr);
        EXPECT_GT(year->y, date->y);
        if (c.redefinitionLast)
            EXPECT_GT(year->y, code->y);
        else
            EXPECT_LT(year->y, code->y);
    }
}

// A delivery set holds its lists in the system's Office format, as the
// main program's own run writes them ("プログラム一覧(SAMPLE).xlsx" with the
// newer formats, ".xls" with the older): the batch run of the option file
// the main program writes for that choice writes the same file.
TEST_P(RoadDeliveryTest, TheBatchRunWritesTheDeliveredListsInTheSystemsOfficeFormat) {
    const struct {
        int office;
        const char* list;
    } cases[] = {
        {1, "プログラム関連/プログラム一覧(SAMPLE).xlsx"},
        {0, "プログラム関連/プログラム一覧(SAMPLE).xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        CQVXSysManage sys = ReadSmf(work.file("system/SAMPLE.SMF"));
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(
            static_cast<uint8_t>(c.office));
        WriteSmf(work.file("system/SAMPLE.SMF"), sys);
        const std::string out = work.file("documents" + std::to_string(c.office));
        fs::create_directories(platform::fs::NativePath(out));
        Run([&](CQVHOMEDlg& d) {
            app->m_TargetPaths = targets;
            app->m_TargetFlags.assign(targets.size(), "1");
            ChooseKind(d, "設計書");
            ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY);
            ui::CheckControl(&d, CQVHOMEDlg::IDC_HTML, false);
            Do(d, d.GetRootItem(), Press::checkBox);
            Do(d, Item(d, {"プログラム関連", "モジュール定義"}), Press::checkBox);
            Do(d, Item(d, {"プログラム関連", "プログラム一覧"}), Press::checkBox);
            ui::FindControlAs<QLineEdit>(&d, CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(out));
            dialogs.Clear();
            dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [&](ui::Dialog& s) {
                s.GetDlgItemAs<QLineEdit>(CQVXSaiInfoDlg::IDC_EDIT_SAIFOLDER)
                    ->setText(ui::ToQString(work.file("src")));
                FinishBatchOptionDialog(s, work.file("batch"), OptionFile());
            });
            ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_CREATE_BATCH_OPTION_FILE));
            dialogs.OnDialog(CQVXSaiInfoDlg::IDD, [](ui::Dialog&) {});
        });
        const std::string log = RunBatch();
        std::vector<std::string> lists;
        const fs::path top = platform::fs::NativePath(out);
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const std::string name = fs::relative(entry.path(), top).string();
            if (name.find("一覧") != std::string::npos) lists.push_back(name);
        }
        EXPECT_EQ(lists, std::vector<std::string>{c.list}) << log;
    }
}

HOME_TEST_ON_STARTING_SYSTEMS(RoadDeliveryTest);

}  // namespace
}  // namespace hometest
