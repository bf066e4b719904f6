// The common-resource folder dialogs as windows, driven by script through
// their control ids: folder strings, candidate lists and their age, the
// folder browser, duplicates, the checks on OK, list extents and help.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <chrono>
#include <optional>

#include "apps/filelink/wizards/CQVXInputComResFolderDlg.h"
#include "apps/filelink/wizards/CQVXSelComResFolderDlg.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "platform/fs/path.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/shell_open.h"

namespace filelinktest {
namespace {

namespace ui = platform::ui;
using Folders = std::vector<std::string>;

// Runs the folder input dialog and the candidate dialog with scripts queued before DoModal, and
// checks what they show, store and report. Each dialog that opens takes the next script, so
// scripts are pushed in opening order: the outer dialog's first, then those for the dialogs its
// clicks bring up. The folder browser has a separate queue of answers. Scripts copy what they see
// into locals or fixture members, which are compared after the dialog has returned. ListOf gives
// null when the control is not a folder list.
CQVXFolderListBox* ListOf(ui::Dialog& d, int id) {
    return dynamic_cast<CQVXFolderListBox*>(d.GetDlgItem(id));
}

TEST(ComResFolderStrings, SplitTable) {
    struct Case {
        const char* text;
        Folders folders;
    };
    // Text that does not start with a quote is one folder, blanks included. Quoted folders may
    // stand side by side, with a blank or an empty pair of quotes between them; an empty pair
    // gives no folder, and a last quote that is never closed drops its folder.
    const Case cases[] = {
        {"", {}},
        {"/src/one", {"/src/one"}},
        {"/src/with blank", {"/src/with blank"}},
        {"\"/a\"\"/b\"", {"/a", "/b"}},
        {"\"/a\" \"/b\"", {"/a", "/b"}},
        {"\"/a\"\"\"\"/b\"", {"/a", "/b"}},
        {"\"/only\"", {"/only"}},
        {"\"\"", {}},
        {"\"/a\"\"/unclosed", {"/a"}},
        {"\"/Mixed/Case\"\"/lower\"", {"/Mixed/Case", "/lower"}},
    };
    CQVXInputComResFolderDlg dialog;
    // The same results are expected for both settings: the upper-case flag must not change how a
    // folder is spelled.
    for (int upper : {0, 1}) {
        dialog.SetUpperCase(upper);
        for (const Case& c : cases) {
            // Filled beforehand to show that SplitFolders replaces the contents and does not
            // append.
            Folders folders{"left over"};
            EXPECT_EQ(dialog.SplitFolders(c.text, folders), static_cast<int>(c.folders.size())) << c.text;
            EXPECT_EQ(folders, c.folders) << c.text << " upper " << upper;
        }
    }
}

// One folder is written bare; from two on, each is quoted and nothing stands between them.
// Splitting the joined text must give the list back, including the blank inside "/b b".
TEST(ComResFolderStrings, JoinTableAndRoundTrip) {
    struct Case {
        Folders folders;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/src/one"}, "/src/one"},
        {{"/a", "/b"}, "\"/a\"\"/b\""},
        {{"/a", "/b b", "/c"}, "\"/a\"\"/b b\"\"/c\""},
    };
    CQVXInputComResFolderDlg dialog;
    for (const Case& c : cases) {
        std::string text = "left over";
        CQVXInputComResFolderDlg::JoinFolders(c.folders, text);
        EXPECT_EQ(text, c.text);
        Folders back;
        dialog.SplitFolders(text, back);
        EXPECT_EQ(back, c.folders) << c.text;
    }
}

// Gives each test a database file, two module folders and one area folder in the system's
// settings, and members in which the scripts record what was shown, asked and offered.
class ComResDialogTest : public RequestTest {
protected:
    ComResDialogTest() {
        db = dbs.file("PAY.dbm");
        // The file has to exist, because the age of a candidate list is judged against its time.
        qvtest::WriteFile(db, "db");
        common = sys.GetSysOption()->GetSysOpCommonSource();
        // Stored out of byte order on purpose, so that the sorting of the dialog's list can be
        // seen.
        Use(common->GetComModuleSource(), "\"/src/mods\"\"/src/Old\"");
        Use(common->GetComAreaSource(), "/src/areas");
        app->m_pHelpMap =
            std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("HELPFILE.CSV"));
        // A script left over from another test would be taken by the first dialog of this one.
        ui::ClearDialogScripts();
        ui::ClearFolderBrowseScripts();
    }
    ~ComResDialogTest() override {
        ui::ClearFolderBrowseScripts();
        // The hook set by the help test refers to that test's local variables, so it must not
        // outlive the test.
        ui::SetShellOpenHook({});
    }

    // A half is in use only with both flags at 1, which is why these are the defaults; the test of
    // the half not in use passes other pairs.
    static void Use(CQVXSysOpComSourceSet* set, const std::string& folders, int setFlag = 1, int howto = 1) {
        set->SetSetFlag(setFlag);
        set->SetHowtoFlag(howto);
        set->SetFolder(folders);
    }
    // A candidate list beside the database, not older than it.
    void Candidates(const char* ext, const std::string& text) {
        const std::string path = platform::fs::ReplaceExtension(db, ext);
        qvtest::WriteFile(path, text);
        // The time is set one second ahead explicitly, so the result does not depend on how
        // quickly the two files were written or how finely the file system keeps time.
        fs::last_write_time(path, fs::last_write_time(db) + std::chrono::seconds(1));
    }
    // A script that records the message of a catalogue dialog and closes it.
    void ExpectMessageBox() {
        ui::PushDialogScript([this](ui::Dialog& d) {
            std::string text;
            // Any other dialog that takes this script leaves an empty text in shown, so the
            // comparison with the expected message fails instead of the script reaching for a
            // control that is not there.
            if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                text = ui::FromQString(
                    d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText());
            shown.push_back(text);
            d.EndDialog(ui::IDOK);
        });
    }
    // The candidate dialog: its caption, its entries, then the rows selected and OK.
    void PickCandidates(std::vector<int> rows) {
        // The rows are captured by value because the script runs after this function has returned.
        ui::PushDialogScript([this, rows](ui::Dialog& d) {
            caption = ui::FromQString(d.windowTitle());
            auto* list = ListOf(d, CQVXSelComResFolderDlg::IDC_LIST);
            offered = list->Folders();
            for (int row : rows) list->item(row)->setSelected(true);
            ui::ClickControl(&d, ui::IDOK);
        });
    }
    // The browser answers folder (nothing for Cancel) and records its prompt.
    void Browse(std::optional<std::string> folder) {
        // The answer is copied into the script for the same reason; an empty optional is returned
        // as the user's cancel.
        ui::PushFolderBrowseScript([this, folder](const ui::FolderBrowseRequest& r) {
            prompts.push_back(r.prompt);
            starts.push_back(r.startFolder);
            return folder;
        });
    }
    static Folders Entries(ui::Dialog& d, int id) { return ListOf(d, id)->Folders(); }
    // The dialog is given only the base file and the case flag. It finds the folder settings by
    // itself through the current record, which the test that clears m_pSysManage relies on.
    int Run(int upper = 0) {
        CQVXInputComResFolderDlg dialog;
        dialog.SetBaseFile(db);
        dialog.SetUpperCase(upper);
        return dialog.DoModal();
    }
    std::string Modules() const { return common->GetComModuleSource()->GetFolder(); }
    std::string Areas() const { return common->GetComAreaSource()->GetFolder(); }

    std::string db;
    CQVXSysOpCommonSource* common = nullptr;
    std::vector<std::string> shown, prompts, starts;
    std::string caption;
    Folders offered;
};

TEST_F(ComResDialogTest, ShowsTheStoredFoldersAsSpelledAndStoresThemBack) {
    // The upper-case flag affects neither the spelling shown nor the spelling stored, so both
    // passes expect the same values.
    for (int upper : {0, 1}) {
        SCOPED_TRACE(upper);
        Folders modules, areas;
        std::string title;
        ui::PushDialogScript([&](ui::Dialog& d) {
            // A picture of the dialog when asked for (QV_WIZARD_SHOTS names a folder).
            if (const char* folder = std::getenv("QV_WIZARD_SHOTS"))
                d.grab().save(QString::fromStdString(std::string(folder) + "/comres.png"));
            title = ui::FromQString(d.windowTitle());
            modules = Entries(d, CQVXInputComResFolderDlg::IDC_MODULE_LIST);
            areas = Entries(d, CQVXInputComResFolderDlg::IDC_AREA_LIST);
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_EQ(Run(upper), ui::IDOK);
        EXPECT_EQ(title, sjis("共通資産格納フォルダ指定"));
        // Sorted by bytes: upper case before lower case.
        EXPECT_EQ(modules, (Folders{"/src/Old", "/src/mods"}));
        EXPECT_EQ(areas, (Folders{"/src/areas"}));
        // OK writes the list back in its sorted order, so the stored string differs from the one
        // set up even though nothing was edited.
        EXPECT_EQ(Modules(), "\"/src/Old\"\"/src/mods\"");
        EXPECT_EQ(Areas(), "/src/areas");
        // Puts the unsorted string back, so the second pass also starts from folders that need
        // sorting.
        Use(common->GetComModuleSource(), "\"/src/mods\"\"/src/Old\"");
    }
}

// The folders are stored in the reverse of the expected order, so a list that was not sorted at
// all would fail as well.
TEST_F(ComResDialogTest, EntriesSortByTheirShiftJisBytes) {
    // Full-width "Ａ" (0x82 0x60) comes before "亜" (0x88 0x9F) in CP932,
    // after it in UTF-16.
    Use(common->GetComModuleSource(), "\"/src/" + sjis("亜") + "\"\"/src/" + sjis("Ａ") + "\"");
    Folders modules;
    ui::PushDialogScript([&](ui::Dialog& d) {
        modules = Entries(d, CQVXInputComResFolderDlg::IDC_MODULE_LIST);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(Run(), ui::IDCANCEL);
    EXPECT_EQ(modules, (Folders{"/src/" + sjis("Ａ"), "/src/" + sjis("亜")}));
    // Cancel leaves the settings alone.
    EXPECT_EQ(Modules(), "\"/src/" + sjis("亜") + "\"\"/src/" + sjis("Ａ") + "\"");
}

TEST_F(ComResDialogTest, CandidatesOfTheListAreAddedOnceEach) {
    // Repeated and empty lines of the list are offered once; a folder
    // already listed is not added again, one in another case is.
    Candidates(".pps", "/src/new\r\n\r\n/src/mods\r\n/src/new\r\n/SRC/MODS\r\n");
    Folders modules;
    ui::PushDialogScript([&](ui::Dialog& d) {
        // The click returns only after the candidate dialog has been ended by its own script, so
        // the entries read next already include the additions.
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_MODULE);
        modules = Entries(d, CQVXInputComResFolderDlg::IDC_MODULE_LIST);
        ui::ClickControl(&d, ui::IDOK);
    });
    PickCandidates({0, 1, 2});
    EXPECT_EQ(Run(0), ui::IDOK);
    EXPECT_EQ(caption, sjis("共通資産格納フォルダ選択(共通モジュール)"));
    // Five lines leave three candidates: the empty line and the second /src/new are gone, and the
    // two spellings of mods count as different.
    EXPECT_EQ(offered, (Folders{"/SRC/MODS", "/src/mods", "/src/new"}));
    // Of the three chosen candidates /src/mods is already listed, so the two stored folders grow
    // to four and not five.
    EXPECT_EQ(modules, (Folders{"/SRC/MODS", "/src/Old", "/src/mods", "/src/new"}));
    EXPECT_EQ(Modules(), "\"/SRC/MODS\"\"/src/Old\"\"/src/mods\"\"/src/new\"");
    EXPECT_EQ(Areas(), "/src/areas");
    EXPECT_EQ(ui::PendingFolderBrowseScripts(), 0u);
}

// The counterpart of the test before, run with the upper-case flag at 1, where duplicates are
// compared without regard to case.
TEST_F(ComResDialogTest, OnPlatformZeroFoldersInAnotherCaseAreTheSame) {
    Candidates(".cps", "/SRC/AREAS\r\n/src/Areas2\r\n");
    Folders areas;
    ui::PushDialogScript([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_AREA);
        areas = Entries(d, CQVXInputComResFolderDlg::IDC_AREA_LIST);
        ui::ClickControl(&d, ui::IDOK);
    });
    PickCandidates({0, 1});
    EXPECT_EQ(Run(1), ui::IDOK);
    EXPECT_EQ(caption, sjis("共通資産格納フォルダ選択(共通領域)"));
    // /SRC/AREAS matches the stored /src/areas and is dropped, and the entry already listed keeps
    // its spelling. /src/Areas2 is new and sorts first because "A" comes before "a" in bytes.
    EXPECT_EQ(areas, (Folders{"/src/Areas2", "/src/areas"}));
    EXPECT_EQ(Areas(), "\"/src/Areas2\"\"/src/areas\"");
}

TEST_F(ComResDialogTest, AnOutdatedCandidateListGivesItsMessageAndAddsNothing) {
    Candidates(".pps", "/src/new\r\n");
    // Moves the list an hour behind the database, which undoes the later time Candidates gave it.
    fs::last_write_time(platform::fs::ReplaceExtension(db, ".pps"),
                        fs::last_write_time(db) - std::chrono::hours(1));
    Folders modules;
    ui::PushDialogScript([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_MODULE);
        modules = Entries(d, CQVXInputComResFolderDlg::IDC_MODULE_LIST);
        ui::ClickControl(&d, ui::IDOK);
    });
    ExpectMessageBox();  // the candidate dialog's message; it never shows
    // This answer is meant to stay unused; the count at the end shows that the browser was not
    // opened.
    Browse("/src/browsed");
    EXPECT_EQ(Run(), ui::IDOK);
    EXPECT_EQ(shown, Messages({"MS_TOP_ERR_0780"}));
    EXPECT_EQ(modules, (Folders{"/src/Old", "/src/mods"}));
    // The browser is only for a list that cannot be read or is empty.
    EXPECT_EQ(ui::PendingFolderBrowseScripts(), 1u);
}

// Opens the candidate dialog without the input dialog, so the message and the IDCANCEL result are
// its own.
TEST_F(ComResDialogTest, TheCandidateDialogAloneChecksItsList) {
    struct Case {
        const char* name;
        // Puts the list files in the state of the case, after the loop has removed the module list
        // of the case before.
        std::function<void()> arrange;
        int module;
    };
    const std::string pps = platform::fs::ReplaceExtension(db, ".pps");
    const Case cases[] = {
        {"missing", [] {}, 1},
        {"older than the database",
         [&] {
             qvtest::WriteFile(pps, "/x\r\n");
             fs::last_write_time(pps, fs::last_write_time(db) - std::chrono::seconds(5));
         },
         1},
        // The area list is another file.
        {"area list missing", [&] { Candidates(".pps", "/x\r\n"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(pps);
        c.arrange();
        shown.clear();
        // A message script that the previous case did not use would otherwise answer in this one
        // and hide the failure.
        ui::ClearDialogScripts();
        // The only script in the queue. If the candidate dialog itself were shown, it would take
        // the script and record an empty text instead of the message.
        ExpectMessageBox();
        CQVXSelComResFolderDlg dialog;
        if (c.module)
            dialog.SetModule();
        else
            dialog.SetArea();
        dialog.SetBaseFile(db);
        EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(shown, Messages({"MS_TOP_ERR_0780"}));
    }
    // A base file without an extension to replace.
    shown.clear();
    ui::ClearDialogScripts();
    ExpectMessageBox();
    // No base file is set, so there is no path from which the name of the list could be made.
    CQVXSelComResFolderDlg bare;
    bare.SetModule();
    EXPECT_EQ(bare.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(shown, Messages({"MS_TOP_ERR_0780"}));
}

TEST_F(ComResDialogTest, NothingChosenAmongTheCandidatesStaysOpen) {
    Candidates(".pps", "/src/a\r\n/src/b\r\n");
    std::vector<std::string> chosen;
    ui::PushDialogScript([&](ui::Dialog& d) {
        // The warning is a dialog of its own, opened inside this click; it takes the next script
        // in the queue, the one pushed by ExpectMessageBox after this one.
        ui::ClickControl(&d, ui::IDOK);  // nothing selected: the warning
        EXPECT_TRUE(d.isVisible());
        auto* list = ListOf(d, CQVXSelComResFolderDlg::IDC_LIST);
        // Several at once.
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The second row is selected before the first, yet GetSelected is expected to give them in
        // list order.
        list->item(1)->setSelected(true);
        list->item(0)->setSelected(true);
        ui::ClickControl(&d, ui::IDOK);
    });
    ExpectMessageBox();
    CQVXSelComResFolderDlg dialog;
    dialog.SetModule();
    dialog.SetBaseFile(db);
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(shown, Messages({"MS_TOP_WAR_0810"}));
    // Filled with a stray entry to show that GetSelected replaces what the caller's list held.
    chosen = {"left over"};
    dialog.GetSelected(chosen);
    EXPECT_EQ(chosen, (Folders{"/src/a", "/src/b"}));
}

TEST_F(ComResDialogTest, AMissingOrEmptyListOpensTheBrowser) {
    // The module list holds only empty lines; there is no area list.
    Candidates(".pps", "\r\n\r\n");
    Folders modules, areas;
    ui::PushDialogScript([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_MODULE);
        // The browser opens a second time and gives the same folder, which must not be listed
        // twice.
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_MODULE);  // the same again
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_AREA);    // cancelled
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_AREA);
        modules = Entries(d, CQVXInputComResFolderDlg::IDC_MODULE_LIST);
        areas = Entries(d, CQVXInputComResFolderDlg::IDC_AREA_LIST);
        ui::ClickControl(&d, ui::IDOK);
    });
    // Four answers for four clicks, in the order of the clicks: the module folder twice, a cancel,
    // and the area folder.
    Browse("/home/Work/Common Mods");
    Browse("/home/Work/Common Mods");
    Browse(std::nullopt);
    Browse("/home/Work/Areas");
    EXPECT_EQ(Run(), ui::IDOK);
    const std::string mod = sjis("共通モジュール格納フォルダを選択して下さい。");
    const std::string area = sjis("共通領域格納フォルダを選択して下さい。");
    // The cancelled request counts too, so the area prompt is recorded twice although only one
    // folder was added.
    EXPECT_EQ(prompts, (std::vector<std::string>{mod, mod, area, area}));
    // The browser is given no start folder, not even after a folder has been chosen before.
    EXPECT_EQ(starts, (std::vector<std::string>(4, "")));
    // A browsed folder keeps its spelling: it names the folder on disk.
    EXPECT_EQ(modules, (Folders{"/home/Work/Common Mods", "/src/Old", "/src/mods"}));
    EXPECT_EQ(areas, (Folders{"/home/Work/Areas", "/src/areas"}));
    EXPECT_EQ(Areas(), "\"/home/Work/Areas\"\"/src/areas\"");
}

// Empties first the module list and then the area list, pressing OK after each. There is no
// candidate file here, so the add button in between goes to the browser.
TEST_F(ComResDialogTest, AnEmptyListOnOkGivesItsWarningAndStaysOpen) {
    Use(common->GetComModuleSource(), "/src/mods");
    Use(common->GetComAreaSource(), "/src/areas");
    bool openAfterModules = false, openAfterAreas = false;
    std::string modulesMeanwhile;
    ui::PushDialogScript([&](ui::Dialog& d) {
        auto* modules = ListOf(d, CQVXInputComResFolderDlg::IDC_MODULE_LIST);
        auto* areas = ListOf(d, CQVXInputComResFolderDlg::IDC_AREA_LIST);
        // Delete without a selection does nothing.
        modules->clearSelection();
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_DEL_MODULE);
        // The count must still be 1, since the selection was cleared before the delete button was
        // pressed.
        EXPECT_EQ(modules->count(), 1);
        modules->item(0)->setSelected(true);
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_DEL_MODULE);
        ui::ClickControl(&d, ui::IDOK);
        openAfterModules = d.isVisible();
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_MODULE);
        areas->item(0)->setSelected(true);
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_DEL_AREA);
        // The modules now pass their check and are stored; the empty area list then stops the
        // dialog from closing.
        ui::ClickControl(&d, ui::IDOK);
        openAfterAreas = d.isVisible();
        // The module folders were stored before the area check.
        modulesMeanwhile = Modules();
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    ExpectMessageBox();
    // The browser has its own queue, so this line's place between the two message scripts is only
    // for reading along.
    Browse("/src/other");
    ExpectMessageBox();
    EXPECT_EQ(Run(), ui::IDCANCEL);
    EXPECT_EQ(shown, Messages({"MS_TOP_WAR_0800", "MS_TOP_WAR_0800"}));
    EXPECT_TRUE(openAfterModules);
    EXPECT_TRUE(openAfterAreas);
    // Cancel does not take back what the failed OK had already stored, so the new module folder is
    // in the settings while the area setting is untouched.
    EXPECT_EQ(modulesMeanwhile, "/src/other");
    EXPECT_EQ(Areas(), "/src/areas");
}

TEST_F(ComResDialogTest, AHalfNotInUseIsDisabledAndLeftAlone) {
    struct Case {
        int setFlag, howto;
    };
    // Each pair departs from 1/1 in one flag only, so each flag is shown to switch the half off by
    // itself.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.setFlag << "/" << c.howto);
        Use(common->GetComAreaSource(), "\"/keep/a\"\"/keep/b\"", c.setFlag, c.howto);
        std::vector<bool> enabled;
        int areaEntries = -1;
        ui::PushDialogScript([&](ui::Dialog& d) {
            // The last id belongs to the module half, which stays in use; its true result shows
            // that only the area controls are disabled.
            for (int id : {CQVXInputComResFolderDlg::IDC_AREA_GROUP, CQVXInputComResFolderDlg::IDC_AREA_LIST,
                           CQVXInputComResFolderDlg::IDC_ADD_AREA, CQVXInputComResFolderDlg::IDC_DEL_AREA,
                           CQVXInputComResFolderDlg::IDC_ADD_MODULE})
                enabled.push_back(d.GetDlgItem(id)->isEnabled());
            areaEntries = ListOf(d, CQVXInputComResFolderDlg::IDC_AREA_LIST)->count();
            // Empty but not in use: no warning.
            ui::ClickControl(&d, ui::IDOK);
        });
        // Queued in case a warning appears wrongly: the test then fails on shown instead of
        // waiting at an unanswered dialog.
        ExpectMessageBox();
        EXPECT_EQ(Run(), ui::IDOK);
        // The unused message script has to go, or it would be taken by the input dialog of the
        // next pass ahead of that pass's own script.
        ui::ClearDialogScripts();
        EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true}));
        EXPECT_EQ(areaEntries, 0);
        // The list on screen was empty, so storing it on OK would have wiped these folders.
        EXPECT_EQ(Areas(), "\"/keep/a\"\"/keep/b\"");
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(ComResDialogTest, WithoutTheSystemsSettingsTheDialogEndsCancelled) {
    Info().m_pSysManage = nullptr;
    // Any dialog that opened would take this script, so finding it still queued at the end proves
    // that none did.
    ExpectMessageBox();
    EXPECT_EQ(Run(), ui::IDCANCEL);
    // Never shown, and no message.
    EXPECT_EQ(ui::PendingDialogScripts(), 1u);
}

TEST_F(ComResDialogTest, ListExtentsFollowTheWidestEntry) {
    const std::string wide = "/src/a/much/longer/folder/name/than/the/others";
    Use(common->GetComModuleSource(), "\"/src/a\"\"" + wide + "\"");
    // Starting at -1, which no measurement gives, makes the test fail if the script never ran.
    int extent = -1, afterDelete = -1, expected = -1, expectedAfter = -1, range = -1, width = -1;
    ui::PushDialogScript([&](ui::Dialog& d) {
        auto* list = ListOf(d, CQVXInputComResFolderDlg::IDC_MODULE_LIST);
        const QFontMetrics metrics(list->font());
        // The extent is the width of the widest entry in the list's font plus 10 pixels.
        expected = metrics.horizontalAdvance(QString::fromStdString(wide)) + 10;
        expectedAfter = metrics.horizontalAdvance(QStringLiteral("/src/a")) + 10;
        extent = list->GetHorizontalExtent();
        // Made narrow so that the entry may need scrolling; the pending events have to be
        // processed before the viewport width and the scroll range are read.
        list->resize(120, 80);
        QCoreApplication::processEvents();
        width = list->viewport()->width();
        range = list->horizontalScrollBar()->maximum();
        // Row 1 is the wide folder, because "/src/a" is the beginning of its name and so sorts
        // before it.
        list->item(1)->setSelected(true);
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_DEL_MODULE);
        afterDelete = list->GetHorizontalExtent();
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    Run();
    EXPECT_EQ(extent, expected);
    // The scroll bar covers the part of the extent that does not fit in the viewport, and nothing
    // when all of it fits.
    EXPECT_EQ(range, std::max(0, expected - width));
    EXPECT_EQ(afterDelete, expectedAfter);
}

TEST_F(ComResDialogTest, HelpButtonAndF1ShowTheDialogsTopics) {
    std::vector<std::string> opened;
    // Takes the place of opening the help page: it records the target and reports success.
    ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(target);
        return true;
    });
    // The list must be current and not empty, or the add button would bring up a message or the
    // browser and not the candidate dialog.
    Candidates(".pps", "/src/new\r\n");
    // The key press is sent straight to the dialog, so the check does not depend on which control
    // has the focus.
    const auto f1 = [](ui::Dialog& d) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &press);
    };
    bool stillOpen = false;
    ui::PushDialogScript([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_HELP);
        f1(d);
        stillOpen = d.isVisible();
        ui::ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_MODULE);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    ui::PushDialogScript([&](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXSelComResFolderDlg::IDC_HELP);
        f1(d);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    Run();
    EXPECT_TRUE(stillOpen);
    const std::string mine = "help/hp_top_5020.html", candidates = "help/hp_top_5021.html";
    // Each dialog opens its topic twice, once by the button and once by F1. The input dialog's
    // pair comes first because its script asks for help before it opens the candidates.
    EXPECT_EQ(opened, (std::vector<std::string>{mine, mine, candidates, candidates}));
}

}  // namespace
}  // namespace filelinktest
