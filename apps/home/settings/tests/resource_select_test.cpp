// The resource selection dialog on a database and its lists in a temporary
// folder: the refusals before it shows, the rows of each mode, the choice
// and its messages.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <filesystem>

#include "apps/home/settings/CQVXSelMainPGDlg.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// What a run of the dialog showed.
struct Seen {
    // Stays false when Execute refuses before opening the dialog, which is how the refusal tests
    // tell the two apart.
    bool shown = false;
    std::string caption;
    std::string group;
    std::vector<std::string> headings;
    // Run appends here and to the headings without clearing, so a test that compares rows should
    // show the dialog only once.
    std::vector<std::vector<std::string>> rows;
};

// Each test gets a fresh folder holding a database file but no lists, so a test writes the list
// its mode needs. Run then drives the dialog, and the results are read from seen, host and dialog.
class ResourceSelection : public ::testing::Test {
protected:
    ResourceSelection() { qvtest::WriteFile(Database(), "db"); }
    // The script queue is not part of the fixture, so a script left unused by one test could
    // otherwise run in the next.
    ~ResourceSelection() override { platform::ui::ClearDialogScripts(); }

    std::string Database() const { return dir.file("SYS01.dbm"); }
    // The list shares the database's base name and differs in the extension: ".prg" gives
    // SYS01.prg.
    std::string List(const char* ext) const { return dir.file(std::string("SYS01") + ext); }
    // A list written after the database, so it is current.
    void WriteList(const char* ext, const std::string& text) {
        qvtest::WriteFile(List(ext), text);
        // Copying the database's time makes both equal, which the dialog accepts, and keeps the
        // tests independent of how fast the files are written.
        fs::last_write_time(List(ext), fs::last_write_time(Database()));
    }

    // Runs the dialog; the script gets the dialog and its list after what
    // it shows has been noted.
    int Run(int mode, std::function<void(CQVXSelMainPGDlg&, CListCtrlEx*)> script, const std::string& db,
            const std::vector<std::string>& preset = {}) {
        // The script is captured by value, as it is called later from inside Execute.
        platform::ui::PushDialogScript([this, script](Dialog& d) {
            // The reference cast throws if some other dialog takes the script, so a wrong dialog
            // cannot pass unnoticed.
            auto& dlg = dynamic_cast<CQVXSelMainPGDlg&>(d);
            auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXSelMainPGDlg::IDC_LIST));
            seen.shown = true;
            seen.caption = platform::ui::FromQString(d.windowTitle());
            seen.group =
                platform::ui::FromQString(d.GetDlgItemAs<QGroupBox>(CQVXSelMainPGDlg::IDC_GROUP)->title());
            for (int c = 0; c < list->columnCount(); ++c)
                seen.headings.push_back(platform::ui::FromQString(list->headerItem()->text(c)));
            for (int r = 0; r < list->GetItemCount(); ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < list->columnCount(); ++c) row.push_back(list->GetItemText(r, c));
                seen.rows.push_back(row);
            }
            // Runs last because an accepted OK empties the list, and the rows must be noted before
            // that.
            script(dlg, list);
        });
        // Kept in a member so that a test can still read the selected items after Run has
        // returned. Another Run replaces it.
        dialog = std::make_unique<CQVXSelMainPGDlg>(&host);
        dialog->SetMode(mode);
        dialog->SetDatabaseFile(db);
        dialog->SetPresetList(preset);
        const int result = dialog->Execute();
        // A refused dialog leaves its script in the queue. Without this the next Run would start
        // with the stale script.
        platform::ui::ClearDialogScripts();
        return result;
    }

    qvtest::TempDir dir;
    RecordingHost host;
    Seen seen;
    // Declared after host, so it is destroyed first and its host pointer stays valid for its whole
    // life.
    std::unique_ptr<CQVXSelMainPGDlg> dialog;
};

// Replaces the current selection with the given rows. Clearing first matters because setting a
// row's state adds to what is already selected.
void Pick(CListCtrlEx* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int r : rows) list->SetItemState(r, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
}

TEST_F(ResourceSelection, MissingDatabaseIsRefusedBeforeTheDialogShows) {
    // Covers an empty path and a path to a file that does not exist. Both give the same message.
    for (const std::string& db : {std::string(), dir.file("none.dbm")}) {
        host.messages.clear();
        EXPECT_EQ(Run(
                      0, [](auto&, auto*) {}, db),
                  IDCANCEL);
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_ERR_0232"});
    }
    // One check covers both runs, since nothing resets seen between them.
    EXPECT_FALSE(seen.shown);
}

TEST_F(ResourceSelection, MissingOrOlderListIsRefused) {
    // No list has been written yet, so each of the four modes fails on its own missing file.
    for (int mode = 0; mode <= 3; ++mode) {
        host.messages.clear();
        EXPECT_EQ(Run(
                      mode, [](auto&, auto*) {}, Database()),
                  IDCANCEL)
            << mode;
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_ERR_0231"}) << mode;
    }
    // A second older than the database: refused; as old: accepted.
    qvtest::WriteFile(List(".prg"), "/src/A.cbl\n");
    fs::last_write_time(List(".prg"), fs::last_write_time(Database()) - std::chrono::seconds(1));
    host.messages.clear();
    EXPECT_EQ(Run(
                  0, [](auto&, auto*) {}, Database()),
              IDCANCEL);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_ERR_0231"});
    EXPECT_FALSE(seen.shown);
    // With equal times the same list is accepted, which fixes the limit: only a list older than
    // the database is refused.
    fs::last_write_time(List(".prg"), fs::last_write_time(Database()));
    host.messages.clear();
    EXPECT_EQ(Run(
                  0, [](CQVXSelMainPGDlg& d, auto*) { d.EndDialog(IDCANCEL); }, Database()),
              IDCANCEL);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ResourceSelection, ResourcesShowNameAndFolderOnceAndGiveTheLines) {
    // The third line repeats the first and is dropped. The fourth has the same name in another
    // folder and stays, so four lines give three rows. The CRLF endings must not reach the folder
    // column or the result.
    WriteList(
        ".prg",
        "/src/pay/PAYMAIN.cbl\r\n/src/pay/PAYCALC.cob\r\n/src/pay/PAYMAIN.cbl\r\n/src/other/PAYMAIN.cbl\r\n");
    const int result = Run(
        0,
        [](CQVXSelMainPGDlg& d, CListCtrlEx* list) {
            // Picked in reverse on purpose: the result below comes in list order, not in the order
            // of picking.
            Pick(list, {2, 0});
            d.OnOK();
        },
        Database());
    EXPECT_EQ(result, IDOK);
    // FromQString's text is compared in Shift-JIS, so the expected literal is converted before the
    // comparison.
    EXPECT_EQ(seen.caption, sjis("資産選択"));
    EXPECT_EQ(seen.group, sjis("資産一覧(&L)"));
    EXPECT_EQ(seen.headings, (std::vector<std::string>{sjis("資産名"), sjis("格納先")}));
    EXPECT_EQ(seen.rows, (std::vector<std::vector<std::string>>{
                             {"PAYMAIN", "/src/pay"}, {"PAYCALC", "/src/pay"}, {"PAYMAIN", "/src/other"}}));
    // The lines come back whole, with the extension that neither column shows, so they cannot be
    // rebuilt from the row texts.
    EXPECT_EQ(dialog->GetSelectedItems(),
              (std::vector<std::string>{"/src/pay/PAYMAIN.cbl", "/src/other/PAYMAIN.cbl"}));
}

TEST_F(ResourceSelection, StoragePathsLoseOneSeparatorAndRepeatOnlyWithIt) {
    // The line as read is compared with rows that lost their separator.
    WriteList(".cps", "/copy/a/\n/copy/a\n/copy/a/\n/copy/b\n");
    Run(
        2,
        [](CQVXSelMainPGDlg& d, CListCtrlEx* list) {
            Pick(list, {1});
            d.OnOK();
        },
        Database());
    EXPECT_EQ(seen.caption, sjis("格納パス選択"));
    EXPECT_EQ(seen.group, sjis("格納パス一覧(&L)"));
    EXPECT_EQ(seen.headings, std::vector<std::string>{sjis("格納パス")});
    EXPECT_EQ(seen.rows, (std::vector<std::vector<std::string>>{{"/copy/a"}, {"/copy/a"}, {"/copy/b"}}));
    // The path is returned as shown, without the separator it had in the file.
    EXPECT_EQ(dialog->GetSelectedItems(), std::vector<std::string>{"/copy/a"});
}

TEST_F(ResourceSelection, MainProgramsShowThePresetFirst) {
    WriteList(".mpr", "/src/MAIN1.cbl\n/src/MAIN2.cbl\n");
    // OLD is not in the list file but is shown all the same. MAIN2 is in both and appears once, at
    // its preset place, so MAIN1 moves to the end.
    Run(3, [](CQVXSelMainPGDlg& d, auto*) { d.EndDialog(IDCANCEL); }, Database(),
        {"/keep/OLD.cbl", "/src/MAIN2.cbl"});
    EXPECT_EQ(seen.caption, sjis("主プログラム選択"));
    EXPECT_EQ(seen.group, sjis("主プログラム一覧(&L)"));
    EXPECT_EQ(seen.rows, (std::vector<std::vector<std::string>>{
                             {"OLD", "/keep"}, {"MAIN2", "/src"}, {"MAIN1", "/src"}}));
}

TEST_F(ResourceSelection, OkWithNothingSelectedStays) {
    WriteList(".pps", "/mod/\n");
    // Starts at -1, a count no list can have, so a script that did not run fails the check below.
    int rowsAfter = -1;
    const int result = Run(
        1,
        [&](CQVXSelMainPGDlg& d, CListCtrlEx* list) {
            list->clearSelection();
            // The refused OK returns with the dialog still open, so the script has to end it
            // itself afterwards.
            d.OnOK();
            // A closing OK would have taken the rows away.
            rowsAfter = list->GetItemCount();
            EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_ERR_0229"});
            d.EndDialog(IDCANCEL);
        },
        Database());
    EXPECT_EQ(rowsAfter, 1);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dialog->GetSelectedItems().empty());
}

TEST_F(ResourceSelection, HelpOfEachMode) {
    // Indexed by mode, like the lists below. Modes 1 and 2 share a topic, and the null for mode 3
    // means that the help button asks for nothing.
    const char* const expected[] = {"HP_ADM_0463", "HP_ADM_0464", "HP_ADM_0464", nullptr};
    const char* const lists[] = {".prg", ".pps", ".cps", ".mpr"};
    for (int mode = 0; mode <= 3; ++mode) {
        WriteList(lists[mode], "/x/Y.cbl\n");
        host.help.clear();
        Run(
            mode,
            [](CQVXSelMainPGDlg& d, auto*) {
                platform::ui::ClickControl(&d, CQVXSelMainPGDlg::IDC_HELP);
                d.EndDialog(IDCANCEL);
            },
            Database());
        EXPECT_EQ(host.help,
                  expected[mode] ? std::vector<std::string>{expected[mode]} : std::vector<std::string>{})
            << mode;
    }
}

// No list file exists here, yet mode 7 is not refused as modes 0 to 3 are. The dialog opens with
// the caption of mode 0 and no rows.
TEST_F(ResourceSelection, AnotherModeSkipsTheListsAndShowsNothing) {
    EXPECT_EQ(Run(
                  7, [](CQVXSelMainPGDlg& d, auto*) { d.EndDialog(IDCANCEL); }, Database()),
              IDCANCEL);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, sjis("資産選択"));
    EXPECT_TRUE(seen.rows.empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ResourceSelection, ThePagesSelectionRunsTheDialog) {
    WriteList(".pps", "/mod/a/\n");
    // Queued directly rather than through Run, because the function under test creates its own
    // dialog.
    platform::ui::PushDialogScript([](Dialog& d) {
        Pick(dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXSelMainPGDlg::IDC_LIST)), {0});
        dynamic_cast<CQVXSelMainPGDlg&>(d).OnOK();
    });
    std::vector<std::string> chosen;
    // The chosen paths arrive in the last argument, and the return value is the dialog's result.
    EXPECT_EQ(QVXMakeResourceSelection(&host)(nullptr, Database(), 1, chosen), IDOK);
    EXPECT_EQ(chosen, std::vector<std::string>{"/mod/a"});
    // Without a database the page's selection is refused.
    chosen.clear();
    // No script is needed, as the empty path is refused before a dialog opens. The single message
    // below also shows that the first call reported none.
    EXPECT_EQ(QVXMakeResourceSelection(&host)(nullptr, "", 0, chosen), IDCANCEL);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_ERR_0232"});
}

}  // namespace
}  // namespace settingstest
