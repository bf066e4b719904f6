// The asset selection dialog: its checked run, the rows each mode reads
// from the list beside the database, the choice and the help topics.
#include <QGroupBox>
#include <QTest>

#include "apps/sysadmin/dialogs/CQVXSmst4ADlg.h"
#include "apps/sysadmin/dialogs/tests/struct_fixture.h"

using namespace structtest;
using D = CQVXSmst4ADlg;

namespace {

// Gives each test a temporary folder with a database file and lets it write list files of the same
// base name beside it. The extension of a list decides which mode reads it, and its file time
// decides whether it is accepted. The tests call Execute, which checks the files before it shows
// the dialog, rather than DoModal. A script then picks rows, and the test looks at the answer, the
// result vector and what the host recorded.
class Smst4ATest : public ::testing::Test {
protected:
    Smst4ATest() {
        database = dir.file("PAYDB.dbm");
        qvtest::WriteFile(database, "db");
    }

    // The list file of the extension, written after the database.
    std::string WriteList(const std::string& extension, const std::string& text) {
        const std::string path = dir.file("PAYDB" + extension);
        qvtest::WriteFile(path, text);
        // The time is set ten seconds past the database's because two files written in quick
        // succession can get equal times. Without this, a test could depend on the clock's
        // resolution when the dialog compares the two.
        fs::last_write_time(path, fs::last_write_time(database) + std::chrono::seconds(10));
        return path;
    }

    qvtest::TempDir dir;
    std::string database;
    RecordingHost host;
};

TEST_F(Smst4ATest, CheckedRunRefusesUnusableLists) {
    // One refused run: prepare sets up the files, then Execute is called with databasePath and has
    // to report message.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string databasePath;
        const char* message;
    };
    const std::string missing = dir.file("NONE.dbm");
    // The order matters, as the cases share one folder: "list missing" has to run before the last
    // case, which leaves PAYDB.prg behind.
    const Case cases[] = {
        {"no database named", [] {}, "", "MS_ADM_ERR_0232"},
        {"database missing", [] {}, missing, "MS_ADM_ERR_0232"},
        {"list missing", [] {}, database, "MS_ADM_ERR_0231"},
        {"list older than the database",
         [&] {
             const std::string list = WriteList(".prg", "/src/A.cbl\r\n");
             // WriteList has just put the list ten seconds after the database; this moves it to
             // ten seconds before, so that it counts as outdated.
             fs::last_write_time(list, fs::last_write_time(database) - std::chrono::seconds(10));
         },
         database, "MS_ADM_ERR_0231"},
    };
    for (const Case& c : cases) {
        // The host outlives each case, so its messages are cleared to let the comparison below see
        // one case alone.
        host.Clear();
        c.prepare();
        D d(&host);
        d.SetMode(D::modeAsset);
        d.SetDatabaseFile(c.databasePath);
        // The entry put in beforehand shows that a refused run neither clears nor extends the
        // caller's vector.
        std::vector<std::string> result{"kept"};
        d.SetResult(&result);
        platform::ui::ClearDialogScripts();
        bool shown = false;
        // This script should not run. If a dialog did appear, the flag would be set; otherwise the
        // script is dropped from the queue after Execute.
        platform::ui::PushDialogScript([&](platform::ui::Dialog&) { shown = true; });
        EXPECT_EQ(d.Execute(), platform::ui::IDCANCEL) << c.name;
        platform::ui::ClearDialogScripts();
        EXPECT_FALSE(shown) << c.name;
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(result, std::vector<std::string>{"kept"}) << c.name;
    }
}

// What one mode is expected to show. Headings and widths are read with the same index, so the two
// vectors need the same length.
struct ModeCase {
    int mode;
    const char* extension;
    const char* caption;
    const char* group;
    std::vector<std::string> headings;
    std::vector<int> widths;
    const char* help;  // "" for none
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure output
// in place of a dump of the struct's bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.mode;
}

// Adds the parameter to the existing fixture, so the mode tests share its folder, database and
// WriteList.
class Smst4AModeTest : public Smst4ATest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Smst4AModeTest, CaptionColumnsAndHelpOfTheMode) {
    const ModeCase& c = GetParam();
    // No list but the one with this mode's extension exists. A mode that looked for another
    // extension would be refused before its dialog appeared.
    WriteList(c.extension, "/src/A.cbl\r\n");
    D d(&host);
    d.SetMode(c.mode);
    d.SetDatabaseFile(database);
    platform::ui::ClearDialogScripts();
    // The value -1 differs from any row count, so it tells a script that did not run from an empty
    // list.
    int rows = -1;
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        EXPECT_EQ(platform::ui::FromQString(dlg.windowTitle()), sjis(c.caption));
        EXPECT_EQ(platform::ui::FromQString(dlg.GetDlgItemAs<QGroupBox>(D::IDC_GROUP)->title()),
                  sjis(c.group));
        auto* list = ListOf(dlg, D::IDC_LIST);
        ASSERT_EQ(list->GetColumnCount(), static_cast<int>(c.headings.size()));
        for (size_t i = 0; i < c.headings.size(); ++i) {
            EXPECT_EQ(platform::ui::FromQString(list->headerItem()->text(static_cast<int>(i))),
                      sjis(c.headings[i].c_str()));
            EXPECT_EQ(list->GetColumnWidth(static_cast<int>(i)), c.widths[i]);
        }
        rows = list->GetItemCount();
        platform::ui::ClickControl(&dlg, D::IDC_HELP);
        QTest::keyClick(&dlg, Qt::Key_F1);
    });
    EXPECT_EQ(d.Execute(), platform::ui::IDCANCEL);
    platform::ui::ClearDialogScripts();
    EXPECT_EQ(rows, 1) << "the list of the mode's extension is read";
    EXPECT_TRUE(host.messages.empty());
    // For a mode without a topic, neither the button nor F1 may ask the host for help.
    if (std::string(c.help).empty())
        EXPECT_TRUE(host.help.empty());
    else
        EXPECT_EQ(host.help, (std::vector<std::string>{c.help, c.help}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Smst4AModeTest,
    ::testing::Values(
        ModeCase{0, ".prg", "資産選択", "資産一覧(&L)", {"資産名", "格納先"}, {100, 200}, "HP_ADM_0463"},
        ModeCase{1, ".pps", "格納パス選択", "格納パス一覧(&L)", {"格納パス"}, {300}, "HP_ADM_0464"},
        ModeCase{2, ".cps", "格納パス選択", "格納パス一覧(&L)", {"格納パス"}, {300}, "HP_ADM_0464"},
        ModeCase{
            3, ".mpr", "主プログラム選択", "主プログラム一覧(&L)", {"資産名", "格納先"}, {100, 200}, ""}));

TEST_F(Smst4ATest, AssetRowsShowNameAndFolderOnceEach) {
    // Five lines give three rows: the blank line is skipped, the second PAY01 is dropped, and
    // PAY03 is read although no line end follows it.
    WriteList(".prg", "/src/pay/PAY01.cbl\r\n\r\n/src/pay/PAY02.cob\r\n/src/pay/PAY01.cbl\r\n/src/PAY03.cbl");
    D d(&host);
    d.SetMode(D::modeAsset);
    d.SetDatabaseFile(database);
    std::vector<std::string> result{"/before"};
    d.SetResult(&result);
    const int answer = [&] {
        platform::ui::ClearDialogScripts();
        platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
            auto* list = ListOf(dlg, D::IDC_LIST);
            // The name column has neither folder nor extension, so PAY01.cbl and PAY02.cob appear
            // as PAY01 and PAY02; the folder goes to the second column.
            EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"PAY01", "PAY02", "PAY03"}));
            EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"/src/pay", "/src/pay", "/src"}));
            // Row 2 is selected before row 0, so the result shows that the order of selection does
            // not matter. The entries are full paths and not the shortened names of the rows.
            SelectRows(list, {2, 0});
            platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        });
        const int r = d.Execute();
        platform::ui::ClearDialogScripts();
        return r;
    }();
    EXPECT_EQ(answer, platform::ui::IDOK);
    // Appended in list order.
    EXPECT_EQ(result, (std::vector<std::string>{"/before", "/src/pay/PAY01.cbl", "/src/PAY03.cbl"}));
}

TEST_F(Smst4ATest, StoragePathsLoseTheirTrailingSeparator) {
    // The first two lines differ only in the trailing separator and become one row, so it has to
    // be removed before duplicates are compared. The last line ends in a bare line feed, which is
    // accepted beside CR LF.
    WriteList(".pps", "/lib/mod/\r\n/lib/mod\r\n/lib/other\n");
    D d(&host);
    d.SetMode(D::modeModulePath);
    d.SetDatabaseFile(database);
    std::vector<std::string> result;
    d.SetResult(&result);
    platform::ui::ClearDialogScripts();
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        auto* list = ListOf(dlg, D::IDC_LIST);
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"/lib/mod", "/lib/other"}));
        SelectRows(list, {0, 1});
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    EXPECT_EQ(d.Execute(), platform::ui::IDOK);
    platform::ui::ClearDialogScripts();
    EXPECT_EQ(result, (std::vector<std::string>{"/lib/mod", "/lib/other"}));
}

TEST_F(Smst4ATest, MainProgramsChosenBeforeComeFirst) {
    WriteList(".mpr", "/src/MAIN2.cbl\r\n/src/MAIN1.cbl\r\n");
    D d(&host);
    d.SetMode(D::modeMainProgram);
    d.SetDatabaseFile(database);
    // MAIN1 is named twice and is also in the list, yet gets one row. MAIN0 is not in the list and
    // still gets a row. MAIN2, known from the list alone, comes after them.
    d.SetMainPrograms({"/src/MAIN1.cbl", "/old/MAIN0.cbl", "/src/MAIN1.cbl"});
    std::vector<std::string> result;
    d.SetResult(&result);
    platform::ui::ClearDialogScripts();
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        auto* list = ListOf(dlg, D::IDC_LIST);
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"MAIN1", "MAIN0", "MAIN2"}));
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"/src", "/old", "/src"}));
        SelectRows(list, {1});
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    EXPECT_EQ(d.Execute(), platform::ui::IDOK);
    platform::ui::ClearDialogScripts();
    // Row 1 is MAIN0, so an earlier program that the list does not name can be chosen again with
    // its full path.
    EXPECT_EQ(result, std::vector<std::string>{"/old/MAIN0.cbl"});
}

TEST_F(Smst4ATest, OkWithoutSelectionIsRefusedAndCancelAddsNothing) {
    WriteList(".cps", "/lib/area\r\n");
    D d(&host);
    d.SetMode(D::modeAreaPath);
    d.SetDatabaseFile(database);
    std::vector<std::string> result;
    d.SetResult(&result);
    platform::ui::ClearDialogScripts();
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
        // With a row now selected, OK would have been accepted; Cancel still has to leave the
        // result empty.
        SelectRows(ListOf(dlg, D::IDC_LIST), {0});
        platform::ui::ClickControl(&dlg, platform::ui::IDCANCEL);
    });
    EXPECT_EQ(d.Execute(), platform::ui::IDCANCEL);
    platform::ui::ClearDialogScripts();
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_ERR_0229"});
    EXPECT_TRUE(result.empty());
}

TEST_F(Smst4ATest, SelectionForThePagesPassesTheChosenEntries) {
    WriteList(".pps", "/lib/mod\r\n");
    QVXResourceSelection select = QVXMakeSmst4ASelection(&host);
    std::vector<std::string> chosen;
    platform::ui::ClearDialogScripts();
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        EXPECT_EQ(dlg.GetTemplateId(), D::IDD);
        SelectRows(ListOf(dlg, D::IDC_LIST), {0});
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    // The 1 is the mode that reads .pps, the extension written above. The chosen path arrives in
    // the caller's vector.
    EXPECT_EQ(select(nullptr, database, 1, chosen), platform::ui::IDOK);
    platform::ui::ClearDialogScripts();
    EXPECT_EQ(chosen, std::vector<std::string>{"/lib/mod"});
}

}  // namespace
