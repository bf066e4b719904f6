// Item dictionary dialogs over dictionary sets in temporary folders, with the
// dictionary library and the viewer of the build.
#include <QCheckBox>
#include <filesystem>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXOrlCreateDlg.h"
#include "commentui/CQVXOrlEnvironmentDlg.h"
#include "commentui/CQVXOrlFileDlg.h"
#include "commentui/CQVXOrlListCtrl.h"
#include "commentui/CQVXOrlOutDlg.h"
#include "commentui/CQVXOrlSetDlg.h"
#include "outside/qvdictlib/include/qvdictlib.h"
#include "platform/text/sjis.h"
#include "platform/ui/folder_dialog.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;
namespace fs = std::filesystem;
using platform::text::sjis;

namespace {

// Prepares a folder with one complete dictionary set, pay, titled Payroll, and passes the library
// handle on as the entries expect it. The file and set dialogs both find the folder through
// szPathA.
struct Dictionaries : Host {
    // Can use dir because the Host base, which owns the temporary folder, is constructed before
    // this member.
    std::string folder = dir.file("dics");
    void* module = nullptr;
    void SetUp() override {
        Host::SetUp();
        module = DictModule();
        fs::create_directories(folder);
        MakeSet("pay", "Payroll");
        Put(block.szPathA, folder);
    }
    // Opens a library connection of its own and closes it again, so the dialogs under test do not
    // share one with the setup. Only the .orl path is given; the listing tests rely on the call
    // making the complete set of .orl, .qfl and .qfp.
    void MakeSet(const std::string& base, const std::string& title) {
        void* lib = nullptr;
        ASSERT_EQ(InitializeORL(&lib), 0);
        QVXDICINFO info{};
        std::snprintf(info.szTitle, sizeof info.szTitle, "%s", title.c_str());
        ASSERT_EQ(CreateEmptyDictionary(lib, (folder + "/" + base + ".orl").c_str(), &info), 0);
        QuitORL(lib);
    }
    int RunFileDialog(std::function<void(ui::Dialog&)> script) {
        ui::PushDialogScript(std::move(script));
        return Entry<ModuleEntry>("QVXItemdicFile")(&block, &module, HelpProc, MessageProc);
    }
};

TEST_F(Dictionaries, ListedOnlyWithAllThreeFilesAndOnceForOneFolder) {
    // The set half has no .qfp file, so it must not appear in the list.
    qvtest::WriteFile(folder + "/half.orl", "QVXITEMDIC\t1\r\n");
    qvtest::WriteFile(folder + "/half.qfl", "");
    QVXOrlModulePair pair{module, nullptr};
    CQVXOrlListCtrl list;
    // The same folder is passed twice, the second time with a trailing slash. It has to be
    // recognised as one folder, or pay would be listed twice.
    list.Init(&pair, folder, folder + "/");
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "pay");
    EXPECT_EQ(list.GetItemText(0, 1), "Payroll");
    // The pair went in with a null connection, so the list itself opened one through the module
    // handle and stored it there.
    EXPECT_NE(pair.hConnection, nullptr);
    EXPECT_EQ(list.GetItemPath(0), folder + "/pay.orl");
}

TEST_F(Dictionaries, WithoutTheLibraryTheListIsEmpty) {
    // Both handles are null here. The list reports 453 and stays empty although the folder holds a
    // complete set.
    QVXOrlModulePair pair{};
    CQVXOrlListCtrl list;
    list.Init(&pair, folder, "");
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_TRUE(WasShown(453));
}

TEST_F(Dictionaries, CreateNamesAndTitle) {
    // Each case gives the typed name, the file it should produce and the message it should cause.
    // An existing .orl ending is kept and another ending is extended, so x.txt becomes x.txt.orl.
    struct Case {
        const char* name;
        std::string file;  // empty: refused
        int shown;
    } cases[] = {
        {"x.orl", "x.orl", 455}, {"x.txt", "x.txt.orl", 455}, {"sub/x", "", 458}, {"", "", 415},
        {"a|b", "", 312},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because WasShown would otherwise also find a message left by an
        // earlier one.
        g_messages.clear();
        void* lib = nullptr;
        ASSERT_EQ(InitializeORL(&lib), 0);
        CQVXOrlCreateDlg dialog;
        dialog.SetFolder(folder, module, lib);
        // Sixteen double-byte characters: only what the record holds is kept.
        const std::string title = sjis("項目項目項目項目項目項目項目項目");
        ui::PushDialogScript([&](ui::Dialog& d) {
            Type(d, CQVXOrlCreateDlg::IDC_NAME, c.name);
            Type(d, CQVXOrlCreateDlg::IDC_TITLE, title);
            ui::ClickControl(&d, ui::IDOK);
        });
        const int result = dialog.RunModal();
        // A refused name does not close the dialog. The script has no further step then, and the
        // run ends as IDCANCEL.
        EXPECT_EQ(result, c.file.empty() ? ui::IDCANCEL : ui::IDOK) << c.name;
        // Messages 458 and 312 quote the rejected name, so the expected text needs it filled in;
        // 455 and 415 are compared without an argument.
        EXPECT_TRUE(WasShown(c.shown, c.shown == 458 ? c.name : c.shown == 312 ? "a|b" : nullptr)) << c.name;
        if (!c.file.empty()) {
            EXPECT_EQ(dialog.GetResultPath(), folder + "/" + c.file);
            QVXDICINFO info{};
            ASSERT_EQ(GetDictionaryInfo(lib, (folder + "/" + c.file).c_str(), &info), 0);
            // The title is 16 characters of two bytes, 32 bytes in all. The first 18 bytes come
            // back, which is nine whole characters.
            EXPECT_EQ(std::string(info.szTitle), title.substr(0, 18)) << c.name;
            EXPECT_EQ(g_messages.back().kind, 1);
        }
        QuitORL(lib);
    }
}

TEST_F(Dictionaries, CreateFromTheFileDialogListsTheNewSet) {
    int rows = 0;
    EXPECT_EQ(RunFileDialog([&](ui::Dialog& d) {
                  // The inner script is queued from within the outer one, just before the click
                  // that opens the create dialog, so that the new dialog picks it up.
                  ui::PushDialogScript([](ui::Dialog& c) {
                      Type(c, CQVXOrlCreateDlg::IDC_NAME, "new");
                      ui::ClickControl(&c, ui::IDOK);
                  });
                  ui::ClickControl(&d, CQVXOrlFileDlg::IDC_CREATE);
                  rows = ListOf(d, CQVXOrlFileDlg::IDC_LIST)->GetItemCount();
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    // The list is refreshed while the file dialog is still open: pay from the setup and new make
    // two rows.
    EXPECT_EQ(rows, 2);
}

TEST_F(Dictionaries, ExportWritesTheCsvFile) {
    const std::string out = dir.file("out");
    fs::create_directories(out);
    // The first export uses IDOK for its closing message and the second uses IDYES for the missing
    // folder. The closing message of the second export finds the queue empty and gets the default
    // IDOK.
    g_answers = {ui::IDOK, ui::IDYES};  // 457, then "create the folder?"
    EXPECT_EQ(RunFileDialog([&](ui::Dialog& d) {
                  SelectRow(d, CQVXOrlFileDlg::IDC_LIST, 0);
                  ui::PushDialogScript([&](ui::Dialog& o) {
                      EXPECT_EQ(GetDlgItemText(&o, CQVXOrlOutDlg::IDC_NAME), "pay");
                      // An extension is added unless the name already ends in .csv, so report
                      // becomes report.csv and report.txt becomes report.txt.csv.
                      Type(o, CQVXOrlOutDlg::IDC_CSV, out + "/report");
                      ui::ClickControl(&o, ui::IDOK);
                  });
                  ui::ClickControl(&d, CQVXOrlFileDlg::IDC_EXPORT);
                  ui::PushDialogScript([&](ui::Dialog& o) {
                      Type(o, CQVXOrlOutDlg::IDC_CSV, out + "/new/report.txt");
                      ui::ClickControl(&o, ui::IDOK);
                  });
                  ui::ClickControl(&d, CQVXOrlFileDlg::IDC_EXPORT);
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    EXPECT_TRUE(fs::exists(out + "/report.csv"));
    EXPECT_TRUE(fs::exists(out + "/new/report.txt.csv"));
    EXPECT_TRUE(WasShown(457));
    EXPECT_TRUE(WasShown(451));
}

TEST_F(Dictionaries, ImportThroughTheViewerWithAndWithoutErrorOutput) {
    // One good line and one bad line: the good one has to reach the dictionary, and the bad one
    // has to appear in the error file with its line number, 2.
    qvtest::WriteFile(folder + "/pay.import.csv", "1,PAYMAIN,X\r\nbad line\r\n");
    const std::string err = dir.file("imp.err");
    block.bErrorOutput = 1;
    Put(block.szErrorFile, err);
    // Shared by all three runs, which differ only in the block and in the files present.
    auto import = [](ui::Dialog& d) {
        SelectRow(d, CQVXOrlFileDlg::IDC_LIST, 0);
        ui::ClickControl(&d, CQVXOrlFileDlg::IDC_IMPORT);
        ui::ClickControl(&d, ui::IDOK);
    };
    EXPECT_EQ(RunFileDialog(import), 0);
    EXPECT_TRUE(WasShown(446));
    EXPECT_EQ(qvtest::ReadFile(err), "2: bad line\r\n");
    EXPECT_NE(qvtest::ReadFile(folder + "/pay.orl").find("PAYMAIN"), std::string::npos);

    g_messages.clear();
    // The error file of the first run is removed, so its absence afterwards shows that the run
    // without error output did not write one.
    fs::remove(err);
    block.bErrorOutput = 0;
    EXPECT_EQ(RunFileDialog(import), 0);
    EXPECT_TRUE(WasShown(446));
    EXPECT_FALSE(fs::exists(err));

    // A failing viewer run shows nothing.
    g_messages.clear();
    // Without its input file the viewer run fails. The entry still returns 0, so the missing
    // message is the only sign a caller gets.
    fs::remove(folder + "/pay.import.csv");
    EXPECT_EQ(RunFileDialog(import), 0);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Dictionaries, ImportIntoAVanishedDictionaryStops) {
    EXPECT_EQ(RunFileDialog([&](ui::Dialog& d) {
                  SelectRow(d, CQVXOrlFileDlg::IDC_LIST, 0);
                  // The file goes after the list was filled, so the row is still there and the
                  // check has to happen when the import starts.
                  fs::remove(folder + "/pay.orl");
                  ui::ClickControl(&d, CQVXOrlFileDlg::IDC_IMPORT);
                  ui::ClickControl(&d, ui::IDOK);
              }),
              0);
    // Exactly one message may appear: 461 with the full path. Message 416 must not follow it.
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].text, Text(461, (folder + "/pay.orl").c_str()));
    EXPECT_FALSE(WasShown(416));
}

TEST_F(Dictionaries, DeleteRemovesAllThreeFiles) {
    // One answer is enough, for the confirmation 306. The second Delete click finds the list empty
    // and shows 425, which takes the default answer.
    g_answers = {ui::IDYES};
    EXPECT_EQ(RunFileDialog([&](ui::Dialog& d) {
                  SelectRow(d, CQVXOrlFileDlg::IDC_LIST, 0);
                  ui::ClickControl(&d, CQVXOrlFileDlg::IDC_DELETE);
                  EXPECT_EQ(ListOf(d, CQVXOrlFileDlg::IDC_LIST)->GetItemCount(), 0);
                  ui::ClickControl(&d, CQVXOrlFileDlg::IDC_DELETE);
                  ui::CloseWindow(&d);
              }),
              0);
    for (const char* ext : {".orl", ".qfl", ".qfp"}) EXPECT_FALSE(fs::exists(folder + "/pay" + ext)) << ext;
    EXPECT_TRUE(WasShown(306, "pay"));
    EXPECT_TRUE(WasShown(425));
}

// No script is queued, because neither dialog gets as far as waiting for input. The file entry
// ignores the dialog's result and returns 0, while the set entry passes the early end on as -2.
TEST_F(Dictionaries, NoDefaultFolderEndsTheDialogsAtOnce) {
    Put(block.szPathA, "");
    EXPECT_EQ(Entry<ModuleEntry>("QVXItemdicFile")(&block, &module, HelpProc, MessageProc), 0);
    EXPECT_EQ(Entry<ModuleEntry>("QVXItemdicSet")(&block, &module, HelpProc, MessageProc), -2);
    EXPECT_TRUE(WasShown(414));
}

TEST_F(Dictionaries, SetWritesTheAppliedDictionaryToPathB) {
    // A second set gives the list two rows, so picking row 0 is a real choice and replaces the
    // path of zeta with that of pay.
    MakeSet("zeta", "Z");
    // Target kind 1 is a system, which decides the caption checked below.
    block.nTargetKind = 1;
    Put(block.szPathB, "/old/zeta.orl");
    std::string caption;
    ui::PushDialogScript([&](ui::Dialog& d) {
        caption = GetDlgItemText(&d, CQVXOrlSetDlg::IDC_TARGET_CAPTION);
        SelectRow(d, CQVXOrlSetDlg::IDC_LIST, 0);
        ui::ClickControl(&d, CQVXOrlSetDlg::IDC_REGISTER);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(Entry<ModuleEntry>("QVXItemdicSet")(&block, &module, HelpProc, MessageProc), 0);
    EXPECT_EQ(caption, sjis("対応システム名"));
    EXPECT_EQ(std::string(block.szPathB), folder + "/pay.orl");
    // The second run starts with the path the first one stored. Releasing it and pressing OK
    // succeeds with 0 and leaves szPathB empty, so an empty path means that no dictionary is
    // applied.
    ui::PushDialogScript([](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXOrlSetDlg::IDC_RELEASE);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(Entry<ModuleEntry>("QVXItemdicSet")(&block, &module, HelpProc, MessageProc), 0);
    EXPECT_EQ(std::string(block.szPathB), "");
}

TEST_F(Dictionaries, EnvironmentChecksAndWritesTheBlock) {
    const std::string errors = dir.file("errs");
    fs::create_directories(errors);
    Put(block.szUserFolder, folder);
    Put(block.szCurrentFolder, dir.path().string());
    std::string started;
    // Records where the browse began and answers with another folder. It should begin at the
    // folder shown in the dialog, which came from szUserFolder.
    ui::PushFolderBrowseScript([&](const ui::FolderBrowseRequest& r) -> std::optional<std::string> {
        started = r.startFolder;
        return errors;
    });
    ui::PushDialogScript([&](ui::Dialog& d) {
        // The block was zeroed, so error output starts off and the file name cannot be edited
        // until the box is ticked.
        EXPECT_FALSE(d.GetDlgItem(CQVXOrlEnvironmentDlg::IDC_ERROR_FILE)->isEnabled());
        ui::ClickControl(&d, CQVXOrlEnvironmentDlg::IDC_ERROR_CHECK);
        EXPECT_TRUE(d.GetDlgItem(CQVXOrlEnvironmentDlg::IDC_ERROR_FILE)->isEnabled());
        ui::ClickControl(&d, CQVXOrlEnvironmentDlg::IDC_BROWSE_FOLDER);
        // Each of the four names is refused for its own reason and the dialog stays open: an empty
        // name with 440, a wrong extension with 459, a forbidden character with 312 and a missing
        // folder with 442.
        for (const char* bad : {"", "x.txt", "a|b.err", "/no/where/x.err"}) {
            Type(d, CQVXOrlEnvironmentDlg::IDC_ERROR_FILE, bad);
            ui::ClickControl(&d, ui::IDOK);
        }
        // Blanks around the whole path and in front of the file name are removed, so the block
        // receives the folder followed by /run.err.
        Type(d, CQVXOrlEnvironmentDlg::IDC_ERROR_FILE, " " + errors + "/ run.err ");
        ui::ClickControl(&d, ui::IDOK);
    });
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(Entry<BlockEntry>("QVXItemdicEnviroment")(&block, HelpProc, MessageProc), 0);
    EXPECT_EQ(fs::current_path().string(), cwd);  // the browse leaves the process's folder
    EXPECT_EQ(started, folder);
    EXPECT_EQ(std::string(block.szUserFolder), errors);
    EXPECT_EQ(block.bErrorOutput, 1);
    EXPECT_EQ(std::string(block.szErrorFile), errors + "/run.err");
    EXPECT_TRUE(WasShown(440));
    EXPECT_TRUE(WasShown(459, ".err"));
    EXPECT_TRUE(WasShown(312, "a|b"));
    EXPECT_TRUE(WasShown(442));

    // A folder that does not exist is refused; Cancel gives -3.
    ui::PushDialogScript([](ui::Dialog& d) {
        // The refusal with 441 keeps the dialog open, so the Cancel that follows is what ends the
        // run and gives -3.
        Type(d, CQVXOrlEnvironmentDlg::IDC_FOLDER, "/no/such/folder");
        ui::ClickControl(&d, ui::IDOK);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(Entry<BlockEntry>("QVXItemdicEnviroment")(&block, HelpProc, MessageProc), -3);
    EXPECT_TRUE(WasShown(441));
    EXPECT_EQ(g_messages.back().style, 304u);
}

}  // namespace
