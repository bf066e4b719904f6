// The design option sheet run from the main window on the payroll sample,
// then design documents written by the real document work program.
#include <QLineEdit>
#include <algorithm>
#include <map>
#include <set>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/maindlg/tests/sample_road.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "reclayout/tests/emf_probe.h"
#include "writers/tests/docx_reader.h"

namespace hometest {
namespace {

namespace ui = platform::ui;

class RoadOptionsTest : public MainWindowTest {
protected:
    // The design option sheet from the main window's menu: the cover
    // switch on the first page, the clause rows' button on the data layout
    // page, then OK; then design documents of every program in the single
    // format to the folder: module definitions and file layouts.
    void WriteDocuments(const std::vector<std::string>& targets, bool cover, int clauseButton,
                        const std::string& out) {
        SetCoverAndClauseRows(dialogs, cover, clauseButton);
        Run([&](CQVHOMEDlg& d) {
            ASSERT_TRUE(ui::TriggerCommand(&d, CQVHOMEDlg::ID_DESIGN_OPTIONS));
            d.m_KnownPaths = targets;
            d.m_KnownTimes.assign(targets.size(), CQVXResourceManegementFile::kNeverOutput);
            d.m_KnownMarks.assign(targets.size(), "1");
            for (auto path : {std::initializer_list<const char*>{"プログラム関連", "モジュール定義"},
                              std::initializer_list<const char*>{"ファイル関連", "ファイルレイアウト"}}) {
                QTreeWidgetItem* item = Item(d, path);
                if (item && !CQVHOMEDlg::IsChecked(item)) Do(d, item, Press::checkBox);
            }
            d.GetDlgItemAs<QLineEdit>(CQVHOMEDlg::IDC_OUTPUT_FOLDER)->setText(ui::ToQString(out));
            const size_t from = Shown().size();
            dialogs.Answer(ui::IDYES);  // to the creation of the folder
            dialogs.Answer(ui::IDOK);   // to the confirmation
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT));
            EXPECT_EQ(ShownSince(from), Messages({"MS_TOP_0001", "MS_TOP_INF_0530"}))
                << platform::text::ToUtf8(qvtest::ReadFile(OwnTemp("QV-MIRVEL_LOG(SAMPLE).TXT")));
        });
        dialogs.OnDialog(0, [](ui::Dialog&) {});
    }

    qvtest::TempDir work;
};

// A run after turning the cover off and the clause rows to "last level",
// against runs with the cover on and the other two ways: the redefining
// items of the file record are drawn after the row they redefine, after
// the record's last row, or not at all; no run writes a cover.
TEST_P(RoadOptionsTest, TheCoverAndTheClauseRowsOfTheSheetReachTheDocuments) {
    std::vector<std::string> targets = PrepareSampleSystem(product, work, GetParam());
    ASSERT_FALSE(targets.empty());
    const std::string history = AddDatedHistory(work);
    ASSERT_FALSE(history.empty());
    targets.push_back(history);
    NewApp();

    enum class Where { afterTheDatesRow, afterTheLastRow, nowhere };
    const struct {
        bool cover;
        int button;  // 1170 next level, 1171 last level, 1172 none
        Where redefinition;
    } cases[] = {
        {true, 1170, Where::afterTheDatesRow},
        {true, 1172, Where::nowhere},
        {false, 1171, Where::afterTheLastRow},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cover) + " " + std::to_string(c.button));
        const std::string out = work.file("documents" + std::to_string(++run));
        WriteDocuments(targets, c.cover, c.button, out);
        const auto docs = wordtest::ReadDocx(out, out + "-media");
        // Single-format documents: a module definition per program and a
        // file layout per file, never a cover, whatever the switch says.
        std::vector<std::string> names;
        for (const auto& [name, doc] : docs) names.push_back(name.substr(0, name.find('(')));
        EXPECT_EQ(std::count(names.begin(), names.end(), "モジュール定義"), 7);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  (std::set<std::string>{"ファイルレイアウト", "モジュール定義"}));
        probe::Page layout;
        layout.texts = DrawnTexts(docs, "ファイルレイアウト(SAMPLE-HIST-FILE)");
        const probe::Text* date = layout.Find("HIST-DATE");
        const probe::Text* code = layout.Find("HIST-CODE");
        ASSERT_NE(date, nullptr);
        ASSERT_NE(code, nullptr);
        // HIST-CODE starts the second row: it is drawn below the date.
        EXPECT_GT(code->y, date->y);
        const probe::Text* year = layout.Find("HIST-YYYY");
        const probe::Text* monthDay = layout.Find("HIST-MMDD");
        if (c.redefinition == Where::nowhere) {
            EXPECT_EQ(year, nullptr);
            EXPECT_EQ(monthDay, nullptr);
        } else {
            ASSERT_NE(year, nullptr);
            ASSERT_NE(monthDay, nullptr);
            EXPECT_EQ(year->y, monthDay->y);
            EXPECT_GT(year->y, date->y);
            if (c.redefinition == Where::afterTheDatesRow)
                EXPECT_LT(year->y, code->y);
            else
                EXPECT_GT(year->y, code->y);
        }
    }
}

HOME_TEST_ON_STARTING_SYSTEMS(RoadOptionsTest);

}  // namespace
}  // namespace hometest
