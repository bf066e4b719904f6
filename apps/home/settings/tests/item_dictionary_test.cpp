// The built-in item-dictionary dialogs on real dictionary files in a
// temporary folder: the list, creation with its name checks, CSV import with
// the error file, export, deletion, registering and releasing, the function
// choice and the conversion rule.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <deque>
#include <filesystem>

#include "apps/home/settings/CQVXGenerateItemDicDlg.h"
#include "apps/home/settings/CQVXItemDicSelectDlg.h"
#include "apps/home/settings/CQVXJPNConvRuleDlg.h"
#include "apps/home/settings/CQVXSetItemDicDlg.h"
#include "apps/home/settings/CQVXUpdateItemDicDlg.h"
#include "apps/home/settings/QVXItemDicList.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysStruct.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

// Records the plain message boxes and answers them as queued (OK or Yes
// when nothing is queued).
class Boxes {
public:
    // Queues one script for each of up to 32 boxes. Every script captures this object, so a Boxes
    // must stay where it was built and must live until the dialogs under test have closed.
    Boxes() {
        for (int i = 0; i < 32; ++i)
            platform::ui::PushMessageBoxScript([this](const platform::ui::MessageBoxRequest& r) {
                texts.push_back(r.text);
                flags.push_back(r.flags);
                // A queued answer is returned as it stands, whatever buttons the box has, so a
                // test must queue its answers in the order the boxes appear.
                if (!answers.empty()) {
                    const int a = answers.front();
                    answers.pop_front();
                    return a;
                }
                // The low four bits of the flags hold the button set, and masking them drops the
                // icon bits. MB_OK with MB_ICONHAND therefore answers IDOK, and a yes/no question
                // with an icon still answers IDYES.
                return static_cast<int>((r.flags & 0xF) == platform::ui::MB_YESNO ? IDYES : IDOK);
            });
    }
    // Scripts that no box used still point at this object, so they have to go before its members
    // do.
    ~Boxes() { platform::ui::ClearMessageBoxScripts(); }
    std::vector<std::string> texts;
    std::vector<unsigned> flags;
    std::deque<int> answers;
};

// ASSERT_EQ returns from this helper alone: the caller goes on after a failed store, though the
// test is already marked as failed.
void MakeDictionary(const std::string& path, const std::string& title) {
    CQVXOriginalDic dic;
    dic.SetTitle(title);
    ASSERT_EQ(dic.StoreDic(path), 1);
}

// Loads the file afresh, so the tests compare what was stored on disk and not what a dialog shows.
// The function returns a value, which rules out ASSERT_EQ; after a failed load it still returns
// whatever title the object holds.
std::string Title(const std::string& path) {
    CQVXOriginalDic dic;
    EXPECT_EQ(dic.LoadDic(path), 1) << path;
    return dic.GetTitle();
}

// Turns the list into {name, title} pairs from columns 0 and 1, so that contents and row order are
// compared in one step.
std::vector<std::vector<std::string>> Rows(const CListCtrlEx* list) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list->GetItemCount(); ++r)
        rows.push_back({list->GetItemText(r, 0), list->GetItemText(r, 1)});
    return rows;
}

// Starting at -1 makes the search include row 0. The result is -1 when no row is selected.
int SelectedRow(const CListCtrlEx* list) {
    return list->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
}

// Clears the old selection first, so that one row at most is selected afterwards. A negative row
// leaves the list without a selection, as the registering test needs.
void Choose(CListCtrlEx* list, int row) {
    list->clearSelection();
    if (row >= 0) list->SetItemState(row, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
}

// Answers the next file dialog with the path (nothing: Cancel); the request.
void AnswerFile(std::optional<std::string> path, platform::ui::FileDialogRequest* seen = nullptr) {
    // The path is copied into the script because the dialog opens after this function has
    // returned. The pointer is copied too, so the request it points to must still exist when the
    // dialog opens.
    platform::ui::PushFileDialogScript(
        [path, seen](const platform::ui::FileDialogRequest& r) -> std::optional<std::vector<std::string>> {
            if (seen) *seen = r;
            if (!path) return std::nullopt;
            return std::vector<std::string>{*path};
        });
}

// Answers the creation dialog: the name and title typed, then OK (and
// Cancel when OK left it open).
void AnswerCreate(const std::string& name, const std::string& title, bool* stayed = nullptr) {
    // Everything is captured by value, since the script runs when the creation dialog opens, long
    // after the arguments are gone. The flag behind stayed belongs to the caller and must outlive
    // that dialog.
    platform::ui::PushDialogScript([=](Dialog& d) {
        EXPECT_EQ(d.GetTemplateId(), CQVXGenerateItemDicDlg::IDD);
        // The name field has to start with the pattern "*.ord". The refusal test types the same
        // pattern in capitals and expects it to count as no name.
        EXPECT_EQ(
            platform::ui::FromQString(d.GetDlgItemAs<QLineEdit>(CQVXGenerateItemDicDlg::IDC_NAME)->text()),
            "*.ord");
        d.GetDlgItemAs<QLineEdit>(CQVXGenerateItemDicDlg::IDC_NAME)->setText(platform::ui::ToQString(name));
        d.GetDlgItemAs<QLineEdit>(CQVXGenerateItemDicDlg::IDC_TITLE)->setText(platform::ui::ToQString(title));
        // The cast to a reference throws when another dialog took this script, so a wrong order of
        // scripts cannot pass unnoticed.
        auto& create = dynamic_cast<CQVXGenerateItemDicDlg&>(d);
        create.OnOK();
        // An empty path after OnOK is the sign that the input was refused and the dialog is still
        // open. It is then cancelled, because the modal call would otherwise have nothing to end
        // it.
        if (create.GetDictionaryPath().empty()) {
            if (stayed) *stayed = true;
            d.EndDialog(IDCANCEL);
        }
    });
}

class ItemDictionaryDialogs : public ::testing::Test {
protected:
    // Lays out what the folder search has to tell apart: two real dictionaries whose extensions
    // differ in letter case, a .ord file with unreadable contents, a file of another type and a
    // folder with a .ord name. Sorted by name the list rows are 0 BROKEN, 1 PAY and 2 STOCK, and
    // the tests choose rows by these numbers.
    ItemDictionaryDialogs() {
        MakeDictionary(dir.file("PAY.ord"), sjis("給与"));
        MakeDictionary(dir.file("STOCK.ORD"), sjis("在庫"));
        qvtest::WriteFile(dir.file("BROKEN.ord"), "not a dictionary");
        qvtest::WriteFile(dir.file("notes.txt"), "x");
        fs::create_directories(dir.path() / "folder.ord");
    }
    // Drops answers that a test queued but no dialog took, so they cannot reach a dialog of the
    // next test. The message box scripts are left to Boxes.
    ~ItemDictionaryDialogs() override {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFileDialogScripts();
    }

    // Runs the list dialog with the script acting on it, then closes it.
    void RunList(const std::string& folder, std::function<void(CQVXUpdateItemDicDlg&)> script,
                 const std::string& errorFile = {}) {
        // The script must be queued before DoModal, which runs it. Answers for dialogs opened from
        // the list are queued inside the script, when the list dialog has already taken its own;
        // queued earlier, they would go to the list dialog instead.
        platform::ui::PushDialogScript([script](Dialog& d) {
            auto& dlg = dynamic_cast<CQVXUpdateItemDicDlg&>(d);
            script(dlg);
            platform::ui::ClickControl(&d, IDOK);
        });
        CQVXUpdateItemDicDlg dialog(&host);
        // The folder and the error file are handed over before DoModal, so the list is already
        // filled when the script starts.
        dialog.SetDictionaryFolder(folder);
        dialog.SetErrorFile(errorFile);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }

    // Both members exist before the constructor body runs, which is why it can already write files
    // into the folder. Each test gets a fresh folder and an empty record of help calls.
    qvtest::TempDir dir;
    RecordingHost host;
};

TEST_F(ItemDictionaryDialogs, FindsTheOrdFilesOnly) {
    EXPECT_EQ(FindItemDictionaryFiles(dir.str()),
              (std::vector<std::string>{dir.file("BROKEN.ord"), dir.file("PAY.ord"), dir.file("STOCK.ORD")}));
    // A closing slash on the folder must not show up as a doubled slash in the paths. An empty
    // folder and a bare "/" both count as no folder, so the root directory is not searched.
    EXPECT_EQ(FindItemDictionaryFiles(dir.str() + "/"), FindItemDictionaryFiles(dir.str()));
    EXPECT_TRUE(FindItemDictionaryFiles("").empty());
    EXPECT_TRUE(FindItemDictionaryFiles("/").empty());
}

// An unreadable dictionary still gets a row, with an empty title, so that it can be seen and
// deleted. Row 0 is selected from the start.
TEST_F(ItemDictionaryDialogs, ListShowsNamesAndTitlesAndHelp) {
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        EXPECT_EQ(platform::ui::FromQString(d.windowTitle()), sjis("項目ディクショナリ更新(QV-MIRVEL)"));
        EXPECT_EQ(Rows(d.GetList()), (std::vector<std::vector<std::string>>{
                                         {"BROKEN", ""}, {"PAY", sjis("給与")}, {"STOCK", sjis("在庫")}}));
        EXPECT_EQ(SelectedRow(d.GetList()), 0);
        platform::ui::ClickControl(&d, CQVXUpdateItemDicDlg::IDC_HELP);
    });
    EXPECT_EQ(host.help, std::vector<std::string>{"HP_ADM_0601"});
}

// The name is typed without an extension and the file becomes ORDER.ord. The new row has to be
// found through the selection, which shows that the list was refilled and the selection moved to
// the new dictionary.
TEST_F(ItemDictionaryDialogs, CreatesAnEmptyDictionaryWithItsTitle) {
    Boxes boxes;
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        AnswerCreate("ORDER", sjis("受注"));
        d.OnNew();
        EXPECT_EQ(d.GetList()->GetItemText(SelectedRow(d.GetList()), 0), "ORDER");
        EXPECT_EQ(d.GetList()->GetItemText(SelectedRow(d.GetList()), 1), sjis("受注"));
    });
    EXPECT_EQ(Title(dir.file("ORDER.ord")), sjis("受注"));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{
                               sjis("項目ディクショナリを作成しました。"
                                    "この項目ディクショナリを利用するためには移入処理を行ってください。")});
}

// The name PAY leads to the existing PAY.ord, so the overwrite question appears. No leaves both
// the file and the creation dialog as they were, and the helper reports this through stayed before
// it cancels.
TEST_F(ItemDictionaryDialogs, OverwriteIsAskedAndNoKeepsTheDialogOpen) {
    Boxes boxes;
    boxes.answers = {IDNO};
    bool stayed = false;
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        AnswerCreate("PAY", "NEW", &stayed);
        d.OnNew();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{sjis("上書きしますか？")});
    EXPECT_EQ(Title(dir.file("PAY.ord")), sjis("給与"));

    // Yes replaces it with an empty dictionary carrying the new title.
    CQVXOriginalDic filled;
    // The dictionary gets an entry first, so that the second round can tell an emptied file from
    // one whose title alone was replaced. No answer is queued any more, so Boxes says Yes to the
    // question.
    ASSERT_EQ(filled.AddElement("P", "IT", "A", sjis("社員")), CQVXOriginalDic::DIC_ADDED);
    filled.SetTitle("OLD");
    ASSERT_EQ(filled.StoreDic(dir.file("PAY.ord")), 1);
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        AnswerCreate("PAY", "NEW");
        d.OnNew();
    });
    EXPECT_EQ(Title(dir.file("PAY.ord")), "NEW");
    CQVXOriginalDic read;
    ASSERT_EQ(read.LoadDic(dir.file("PAY.ord")), 1);
    // The same kind of call finds EMP-NO in the import test; the empty result here shows that the
    // entry for A went with the overwrite.
    EXPECT_EQ(read.Convert(5, "A", 1), "");
}

// A typed extension is kept instead of getting .ord added. The file is created, but the folder
// search does not return it: the list stays at its three rows and no row can be selected for it.
TEST_F(ItemDictionaryDialogs, AnotherExtensionIsKeptAndNotListed) {
    Boxes boxes;
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        AnswerCreate("EXTRA.dic", "T");
        d.OnNew();
        EXPECT_EQ(SelectedRow(d.GetList()), -1);
        EXPECT_EQ(d.GetList()->GetItemCount(), 3);
    });
    EXPECT_EQ(Title(dir.file("EXTRA.dic")), "T");
}

// The first two cases count as a missing name. The others hold a slash, a backslash or "..", which
// could lead out of the dictionary folder, and are refused with a different message.
TEST_F(ItemDictionaryDialogs, MissingAndEscapingNamesAreRefused) {
    const struct {
        std::string name;
        const char* message;
    } cases[] = {{"", "項目ディクショナリ名が指定されていません。"},
                 {"*.ORD", "項目ディクショナリ名が指定されていません。"},
                 {"../OUT", "項目ディクショナリ名に使用できない文字が含まれています。"},
                 {"sub/IN", "項目ディクショナリ名に使用できない文字が含まれています。"},
                 {"..\\OUT", "項目ディクショナリ名に使用できない文字が含まれています。"},
                 {"..", "項目ディクショナリ名に使用できない文字が含まれています。"}};
    // An empty folder of its own makes any file created by mistake visible, which the three
    // dictionaries of the fixture folder would complicate.
    qvtest::TempDir inner;
    for (const auto& c : cases) {
        // A new recorder for each case keeps the comparison to exactly one message, without texts
        // from the case before.
        Boxes boxes;
        bool stayed = false;
        RunList(inner.str(), [&](CQVXUpdateItemDicDlg& d) {
            AnswerCreate(c.name, "T", &stayed);
            d.OnNew();
        });
        EXPECT_TRUE(stayed) << c.name;
        EXPECT_EQ(boxes.texts, std::vector<std::string>{sjis(c.message)}) << c.name;
    }
    EXPECT_TRUE(fs::is_empty(inner.path()));
    // The name "../OUT" would end up one level above the folder, where the check for an empty
    // folder does not look.
    EXPECT_FALSE(fs::exists(inner.path().parent_path() / "OUT.ord"));
}

// Runs a full round: the CSV goes into PAY, is stored, and comes out again through the export. The
// messages of both steps are compared together, so an extra box in between would also fail the
// test.
TEST_F(ItemDictionaryDialogs, ImportTakesAGoodFileAndExportWritesIt) {
    Boxes boxes;
    const std::string csv = dir.file("in.csv");
    qvtest::WriteFile(
        csv, "P,IT,EMP-NO," + sjis("社員番号") + "\r\nS,FL,EMPFILE," + sjis("社員ファイル") + "\r\n");
    platform::ui::FileDialogRequest request;
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        Choose(d.GetList(), 1);
        // The answer must be waiting before OnImport, since the file dialog opens inside that
        // call. The request of this first dialog is kept for the checks below; the export's answer
        // passes no pointer and so does not overwrite it.
        AnswerFile(csv, &request);
        d.OnImport();
        AnswerFile(dir.file("out.csv"));
        d.OnExport();
    });
    EXPECT_TRUE(request.openDialog);
    EXPECT_EQ(request.defaultExtension, "csv");
    EXPECT_EQ(request.filter, sjis("CSVファイル(*.csv)|*.csv||"));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{sjis("移入処理を完了しました。"),
                                                     sjis("項目ディクショナリの移出が完了しました")}));
    CQVXOriginalDic read;
    ASSERT_EQ(read.LoadDic(dir.file("PAY.ord")), 1);
    EXPECT_EQ(read.Convert(5, "EMP-NO", 1), sjis("社員番号"));
    // The CSV carries no title, so the import has to keep the one the dictionary had.
    EXPECT_EQ(read.GetTitle(), sjis("給与"));
    const std::string out = qvtest::ReadFile(dir.file("out.csv"));
    // Searching for each line, rather than comparing the whole file, leaves the order of the lines
    // and any further lines open.
    EXPECT_NE(out.find("P,IT,EMP-NO," + sjis("社員番号") + "\r\n"), std::string::npos);
    EXPECT_NE(out.find("S,FL,EMPFILE," + sjis("社員ファイル") + "\r\n"), std::string::npos);
}

// One good line and one with the unknown kind XX: a single rejected line is enough to refuse the
// whole import, so the good EMP-NO line must not be stored either.
TEST_F(ItemDictionaryDialogs, ImportWithARejectedLineLeavesTheDictionaryAndWritesTheErrorFile) {
    Boxes boxes;
    // The raw bytes are kept, because a title or entry check could miss a file that was merely
    // rewritten.
    const std::string before = qvtest::ReadFile(dir.file("PAY.ord"));
    const std::string csv = dir.file("bad.csv");
    qvtest::WriteFile(csv, "P,IT,EMP-NO," + sjis("社員番号") + "\r\nP,XX,BAD," + sjis("不正") + "\r\n");
    RunList(
        dir.str(),
        [&](CQVXUpdateItemDicDlg& d) {
            Choose(d.GetList(), 1);
            AnswerFile(csv);
            d.OnImport();
        },
        dir.file("import.err"));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{sjis("日本語辞書の内容に誤りがあります。")});
    // The flags are compared whole, icon included, so the message has to appear as an error and
    // not as a plain notice.
    EXPECT_EQ(boxes.flags, std::vector<unsigned>{platform::ui::MB_OK | platform::ui::MB_ICONHAND});
    EXPECT_EQ(qvtest::ReadFile(dir.file("PAY.ord")), before);
    const std::string errors = qvtest::ReadFile(dir.file("import.err"));
    // The error file names the rejected line and leaves out the good one, so the user finds in it
    // just what has to be corrected.
    EXPECT_NE(errors.find("BAD"), std::string::npos);
    EXPECT_EQ(errors.find("EMP-NO"), std::string::npos);
}

// The CSV itself is good here; what fails is reading the chosen dictionary, and the message is a
// different one from that for a rejected line. The export of the same row ends without a message
// and without creating a file.
TEST_F(ItemDictionaryDialogs, ImportOfAnUnreadableDictionarySaysSo) {
    Boxes boxes;
    qvtest::WriteFile(dir.file("in.csv"), "P,IT,A," + sjis("社員") + "\r\n");
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        Choose(d.GetList(), 0);  // BROKEN
        AnswerFile(dir.file("in.csv"));
        d.OnImport();
        // An export of it shows nothing.
        AnswerFile(dir.file("x.csv"));
        d.OnExport();
    });
    EXPECT_EQ(boxes.texts, std::vector<std::string>{sjis("日本語辞書の読込みに失敗しました。")});
    EXPECT_FALSE(fs::exists(dir.file("x.csv")));
}

// The two queued answers go to the two questions. The closing notice is a third box with no answer
// queued, so it gets OK by default.
TEST_F(ItemDictionaryDialogs, DeleteAsksFirst) {
    Boxes boxes;
    boxes.answers = {IDNO, IDYES};
    RunList(dir.str(), [&](CQVXUpdateItemDicDlg& d) {
        Choose(d.GetList(), 1);
        d.OnDelete();
        EXPECT_TRUE(fs::exists(dir.file("PAY.ord")));
        Choose(d.GetList(), 1);
        d.OnDelete();
        EXPECT_EQ(Rows(d.GetList()),
                  (std::vector<std::vector<std::string>>{{"BROKEN", ""}, {"STOCK", sjis("在庫")}}));
        // PAY was row 1; after its deletion the refilled list selects row 0 again, so the next
        // command has a row to work on.
        EXPECT_EQ(SelectedRow(d.GetList()), 0);
    });
    EXPECT_FALSE(fs::exists(dir.file("PAY.ord")));
    const std::string question = sjis("項目ディクショナリ「PAY」を削除してよろしいですか？");
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{question, question, sjis("削除処理を完了しました。")}));
}

// With no folder the list is empty, and import, export and delete have no row to act on. They must
// return quietly, without a question or an error box.
TEST_F(ItemDictionaryDialogs, WithoutAFolderNothingIsListedOrDone) {
    Boxes boxes;
    for (const std::string folder : {"", "/"}) {
        RunList(folder, [&](CQVXUpdateItemDicDlg& d) {
            EXPECT_EQ(d.GetList()->GetItemCount(), 0);
            d.OnImport();
            d.OnExport();
            d.OnDelete();
        });
    }
    EXPECT_EQ(platform::ui::PendingFileDialogScripts(), 0u);
    EXPECT_TRUE(boxes.texts.empty());
}

// ---- application dialog ----

struct SetRun {
    // The fields are taken at different moments: label and name before the script acts, display
    // after it but before the closing button, and result and applied once DoModal has returned.
    int result = 0;
    std::string applied;
    std::string label, name, display;
};

// Opens the dialog with the given dictionary applied, lets the script act and closes it with the
// control in end. A system value of 0 gives the label for a database and 1 the one for the system.
SetRun RunSet(RecordingHost& host, const std::string& folder, const std::string& applied, uint8_t system,
              std::function<void(CQVXSetItemDicDlg&)> script, int end) {
    SetRun run;
    // Capturing run by reference works because DoModal runs the script before this function
    // returns.
    platform::ui::PushDialogScript([&, script, end](Dialog& d) {
        auto text = [&](int id) { return platform::ui::FromQString(d.GetDlgItemAs<QLabel>(id)->text()); };
        run.label = text(CQVXSetItemDicDlg::IDC_TARGET_LABEL);
        run.name = text(CQVXSetItemDicDlg::IDC_TARGET_NAME);
        script(dynamic_cast<CQVXSetItemDicDlg&>(d));
        run.display = text(CQVXSetItemDicDlg::IDC_APPLIED);
        platform::ui::ClickControl(&d, end);
    });
    CQVXSetItemDicDlg dialog(&host);
    dialog.SetSystemTarget(system);
    dialog.SetAppliedDictionary(applied);
    dialog.SetDictionaryFolder(folder);
    dialog.SetTargetName("TARGET");
    run.result = dialog.DoModal();
    run.applied = dialog.GetAppliedDictionary();
    return run;
}

// Row 2 is STOCK.ORD. The dialog displays the bare name but hands back the full path, with the
// extension in the letter case it has on disk.
TEST_F(ItemDictionaryDialogs, RegisterGivesTheRowsPath) {
    const SetRun run = RunSet(
        host, dir.str(), "", 0,
        [](CQVXSetItemDicDlg& d) {
            EXPECT_EQ(Rows(d.GetList()).size(), 3u);
            Choose(d.GetList(), 2);
            platform::ui::ClickControl(&d, CQVXSetItemDicDlg::IDC_REGISTER);
            platform::ui::ClickControl(&d, CQVXSetItemDicDlg::IDC_HELP);
        },
        IDOK);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.applied, dir.file("STOCK.ORD"));
    EXPECT_EQ(run.display, "STOCK");
    EXPECT_EQ(run.label, sjis("データベース"));
    EXPECT_EQ(run.name, "TARGET");
    EXPECT_EQ(host.help, std::vector<std::string>{"HP_ADM_0605"});
}

// Starts with PAY applied, shown by name although a full path was set. Releasing clears the
// display, and OK then returns an empty path, which stands for no dictionary.
TEST_F(ItemDictionaryDialogs, ReleaseThenOkGivesNone) {
    const SetRun run = RunSet(
        host, dir.str(), dir.file("PAY.ord"), 1,
        [](CQVXSetItemDicDlg& d) {
            EXPECT_EQ(
                platform::ui::FromQString(d.GetDlgItemAs<QLabel>(CQVXSetItemDicDlg::IDC_APPLIED)->text()),
                "PAY");
            platform::ui::ClickControl(&d, CQVXSetItemDicDlg::IDC_RELEASE);
        },
        IDOK);
    EXPECT_EQ(run.label, sjis("システム"));
    EXPECT_EQ(run.applied, "");
    EXPECT_EQ(run.display, "");
}

// With no row selected, registering has nothing to take, so the display must still say PAY. The
// dialog is then left with Cancel.
TEST_F(ItemDictionaryDialogs, RegisterWithoutSelectionAndCancelChangeNothing) {
    const SetRun run = RunSet(
        host, dir.str(), dir.file("PAY.ord"), 0,
        [](CQVXSetItemDicDlg& d) {
            Choose(d.GetList(), -1);
            platform::ui::ClickControl(&d, CQVXSetItemDicDlg::IDC_REGISTER);
        },
        IDCANCEL);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.display, "PAY");
}

// ---- function choice ----

class FunctionChoice : public ::testing::Test {
protected:
    // Dictionaries are applied in two places, the system's own structure and one database, so that
    // the tests can see whether a release reaches both. The function in force is 2, which the
    // dialog shows as the outside choice.
    FunctionChoice() {
        sys.GetSysStruct()->SetDicType(2);
        sys.GetSysStruct()->SetDicFilename("/dic/SYS.orl");
        CQVXDatabase db;
        db.SetDatabase("/db/A.dbm");
        db.SetDicType(2);
        db.SetDicFilename("/dic/A.orl");
        sys.AddDb(&db);
        sys.SetApplyDicType(2);
    }
    ~FunctionChoice() override { platform::ui::ClearDialogScripts(); }

    // Gives the dialog a pair of callbacks for opening and closing the system and counts the
    // calls. The viewer value decides whether the outside choice is enabled: it is disabled for 0
    // and enabled for 1.
    int Run(int viewer, std::function<void(Dialog&)> script) {
        platform::ui::PushDialogScript(std::move(script));
        CQVXItemDicSelectDlg dialog(
            [this]() -> CQVXSysManage* {
                // The count goes up before the outcome is known, so a failed opening is counted as
                // well.
                ++opened;
                return openable ? &sys : nullptr;
            },
            [this](CQVXSysManage*) { ++closed; }, viewer);
        return dialog.DoModal();
    }
    bool Checked(Dialog& d, int id) { return d.GetDlgItemAs<QRadioButton>(id)->isChecked(); }

    CQVXSysManage sys;
    bool openable = true;
    int opened = 0, closed = 0;
};

// Moves from function 2 to 1 and answers the question with the default Yes. Every type must then
// be 0 and every file name empty, in the system structure and in the database alike.
TEST_F(FunctionChoice, ChangingTheFunctionReleasesEveryDictionary) {
    Boxes boxes;
    const int result = Run(0, [&](Dialog& d) {
        EXPECT_TRUE(Checked(d, CQVXItemDicSelectDlg::IDC_OUTSIDE));
        EXPECT_FALSE(Checked(d, CQVXItemDicSelectDlg::IDC_BUILTIN));
        // With viewer 0 the outside button is checked, because it is in force, but disabled: the
        // user can leave this function but cannot choose it.
        EXPECT_FALSE(d.GetDlgItem(CQVXItemDicSelectDlg::IDC_OUTSIDE)->isEnabled());
        d.GetDlgItemAs<QRadioButton>(CQVXItemDicSelectDlg::IDC_BUILTIN)->setChecked(true);
        dynamic_cast<CQVXItemDicSelectDlg&>(d).OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(boxes.texts,
              std::vector<std::string>{
                  sjis("選択機能を変更するためには適用済の項目ディクショナリを全て解除する必要があります。"
                       "項目ディクショナリの解除を行ってもよろしいですか？")});
    EXPECT_EQ(sys.GetApplyDicType(), 1);
    EXPECT_EQ(sys.GetSysStruct()->GetDicType(), 0);
    EXPECT_EQ(sys.GetSysStruct()->GetDicFilename(), "");
    EXPECT_EQ(sys.GetAllDb()->front()->GetDicType(), 0);
    EXPECT_EQ(sys.GetAllDb()->front()->GetDicFilename(), "");
    // Openings and closings must match, or the system would stay open after the dialog has gone.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 2);
}

// After No, OnOK returns with the dialog still open, so the script has to end it itself. The
// function and the file names stay as they were, and the system is closed as often as in the Yes
// case.
TEST_F(FunctionChoice, NoKeepsEverythingAndTheDialogOpen) {
    Boxes boxes;
    boxes.answers = {IDNO};
    const int result = Run(1, [&](Dialog& d) {
        EXPECT_TRUE(d.GetDlgItem(CQVXItemDicSelectDlg::IDC_OUTSIDE)->isEnabled());
        d.GetDlgItemAs<QRadioButton>(CQVXItemDicSelectDlg::IDC_BUILTIN)->setChecked(true);
        dynamic_cast<CQVXItemDicSelectDlg&>(d).OnOK();
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(sys.GetApplyDicType(), 2);
    EXPECT_EQ(sys.GetAllDb()->front()->GetDicFilename(), "/dic/A.orl");
    EXPECT_EQ(closed, 2);
}

// OK on an unchanged choice must not release anything, so the question is left out and the
// dictionary names survive.
TEST_F(FunctionChoice, TheSameFunctionAsksNothing) {
    Boxes boxes;
    Run(1, [&](Dialog& d) { dynamic_cast<CQVXItemDicSelectDlg&>(d).OnOK(); });
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(sys.GetApplyDicType(), 2);
    EXPECT_EQ(sys.GetSysStruct()->GetDicFilename(), "/dic/SYS.orl");
}

// The system is opened before the dialog shows itself. When that fails, DoModal gives IDCANCEL and
// the script does not run, which shown proves.
TEST_F(FunctionChoice, ASystemThatCannotBeOpenedEndsTheDialog) {
    openable = false;
    bool shown = false;
    EXPECT_EQ(Run(1,
                  [&](Dialog& d) {
                      shown = true;
                      d.EndDialog(IDOK);
                  }),
              IDCANCEL);
    EXPECT_FALSE(shown);
    // The unused script is still queued and refers to the local shown, so it is dropped before
    // that variable goes away.
    platform::ui::ClearDialogScripts();
}

// ---- conversion rule ----

struct RuleCase {
    // One row of the table: the flags and type put in, the check boxes they should show, and the
    // flags that OK builds from those boxes.
    uint32_t flags;
    uint8_t comType;
    std::vector<bool> checks;  // shown
    uint32_t stored;           // after OK without changes
};

// The first six rows follow bits 0 to 5. The last row is shown for 0x80 and stored as 0xC0, so
// 0x80 alone comes back as 0xC0. Bits without a row are dropped: 0x813F shows six checks and
// returns 0x3F.
TEST(ConversionRule, ShowsTheFlagsAndRebuildsThemOnOk) {
    const RuleCase cases[] = {
        {0x80, 1, {false, false, false, false, false, false, true}, 0xC0},
        {0x13F | 0x8000, 2, {true, true, true, true, true, true, false}, 0x3F},
        {0xFF, 1, {true, true, true, true, true, true, true}, 0xFF},
        {0, 2, {false, false, false, false, false, false, false}, 0},
    };
    for (const RuleCase& c : cases) {
        // A new host for each case, so that the help record holds exactly one call when it is
        // compared.
        RecordingHost host;
        std::vector<bool> checks;
        bool common = false;
        std::vector<std::string> texts;
        platform::ui::PushDialogScript([&](Dialog& d) {
            auto* list = d.GetDlgItemAs<QListWidget>(CQVXJPNConvRuleDlg::IDC_TARGETS);
            for (int i = 0; i < list->count(); ++i) {
                // The states are read before OK is pressed, so they show what the flags were
                // turned into and not what was stored afterwards.
                checks.push_back(list->item(i)->checkState() == Qt::Checked);
                texts.push_back(platform::ui::FromQString(list->item(i)->text()));
            }
            common = d.GetDlgItemAs<QCheckBox>(CQVXJPNConvRuleDlg::IDC_COMMON_TYPE)->isChecked();
            EXPECT_FALSE(d.GetDlgItem(1052)->isEnabled());
            platform::ui::ClickControl(&d, CQVXJPNConvRuleDlg::IDC_HELP);
            platform::ui::ClickControl(&d, IDOK);
        });
        CQVXJPNConvRuleDlg dialog(&host);
        dialog.SetItemConv(c.flags);
        dialog.SetComType(c.comType);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(checks, c.checks) << c.flags;
        // A common type of 2 shows the box checked and 1 shows it clear. OK without a change must
        // return the same value.
        EXPECT_EQ(common, c.comType == 2);
        EXPECT_EQ(dialog.GetItemConv(), c.stored) << c.flags;
        EXPECT_EQ(dialog.GetComType(), c.comType);
        EXPECT_EQ(host.help, std::vector<std::string>{"HP_ADM_0604"});
        EXPECT_EQ(texts,
                  (std::vector<std::string>{sjis("プログラム名"), sjis("COBOL登録集名"), sjis("ファイル名"),
                                            sjis("レコード名"), sjis("データ項目名"), sjis("セクション名"),
                                            sjis("画面帳票定義体名")}));
    }
}

// Starts from 0x03, rows 0 and 1 checked. Clearing row 0 leaves 0x02 and checking row 4 adds 0x10,
// which gives 0x12. The check box takes the common type from 1 to 2.
TEST(ConversionRule, ChecksChangedByTheUser) {
    RecordingHost host;
    platform::ui::PushDialogScript([](Dialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(CQVXJPNConvRuleDlg::IDC_TARGETS);
        list->item(0)->setCheckState(Qt::Unchecked);
        list->item(4)->setCheckState(Qt::Checked);
        d.GetDlgItemAs<QCheckBox>(CQVXJPNConvRuleDlg::IDC_COMMON_TYPE)->setChecked(true);
        platform::ui::ClickControl(&d, IDOK);
    });
    CQVXJPNConvRuleDlg dialog(&host);
    dialog.SetItemConv(0x03);
    dialog.SetComType(1);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetItemConv(), 0x12u);
    EXPECT_EQ(dialog.GetComType(), 2);
}

}  // namespace
}  // namespace settingstest
