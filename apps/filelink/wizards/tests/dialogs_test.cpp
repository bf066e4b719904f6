// The main-program confirmation dialog and the common-resource folder
// dialogs, answered by script.
#include <QListWidget>
#include <QTreeWidget>

#include "apps/filelink/wizards/CQVXConfirmMainProgramDlg.h"
#include "apps/filelink/wizards/CQVXInputComResFolderDlg.h"
#include "apps/filelink/wizards/tests/request_fixture.h"

namespace filelinktest {
namespace {

using platform::ui::ClickControl;
using platform::ui::PushDialogScript;

// Registers PAY_QVHOME.dbm as a database of the system settings and selects it, because the dialog
// closes itself when the selected database is a different one. Its rows come from the .mpr and
// .prg files that share the database's base name, which a test writes through Lists before opening
// the dialog.
class ConfirmDialogTest : public RequestTest {
protected:
    ConfirmDialogTest() {
        tempDb = dbs.file("PAY_QVHOME.dbm");
        qvtest::WriteFile(tempDb, "db");
        CQVXDatabase db;
        db.SetDatabase(tempDb);
        sys.AddDb(&db);
        sys.SetSelectDb(tempDb);
        // The script queue is shared by the whole process, so a script left over from an earlier
        // test would otherwise answer the first dialog opened here.
        platform::ui::ClearDialogScripts();
    }
    // Programs named in mains come up ticked, and those found only in programs come up unticked.
    // Both texts use CRLF line ends.
    void Lists(const std::string& mains, const std::string& programs) {
        qvtest::WriteFile(dbs.file("PAY_QVHOME.mpr"), mains);
        qvtest::WriteFile(dbs.file("PAY_QVHOME.prg"), programs);
    }
    // Flattens the list to folder|name plus the tick, reading column 1 before column 0, so that
    // one comparison covers names, folders, row order and check states.
    static std::vector<std::pair<std::string, bool>> Rows(platform::ui::Dialog& d) {
        std::vector<std::pair<std::string, bool>> rows;
        auto* list = d.GetDlgItemAs<QTreeWidget>(CQVXConfirmMainProgramDlg::IDC_LIST);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.emplace_back(platform::ui::FromQString(list->topLevelItem(i)->text(1) + "|" +
                                                        list->topLevelItem(i)->text(0)),
                              list->topLevelItem(i)->checkState(0) == Qt::Checked);
        return rows;
    }
    std::string tempDb;
};

TEST_F(ConfirmDialogTest, RowsMarksAndTheConfirmedPaths) {
    // A.cob stands twice in the first list and once more in the second, yet one ticked row is
    // expected: duplicates collapse and the main list decides the tick. C.cob stands only in the
    // second list and so starts unticked.
    Lists("/src/A.cob\r\n/src/A.cob\r\n/B.cob\r\n", "/src/C.cob\r\n/src/A.cob\r\n");
    std::vector<std::pair<std::string, bool>> initial, restored;
    PushDialogScript([&](platform::ui::Dialog& d) {
        initial = Rows(d);
        // Clearing all ticks first is what makes the restore visible; from an untouched list the
        // second reading would match even if the button did nothing.
        ClickControl(&d, CQVXConfirmMainProgramDlg::IDC_UNCHECK_ALL);
        ClickControl(&d, CQVXConfirmMainProgramDlg::IDC_INITIAL);
        restored = Rows(d);
        // Ticks C.cob as well, which is why the confirmed paths hold three programs although only
        // two started ticked.
        ClickControl(&d, CQVXConfirmMainProgramDlg::IDC_CHECK_ALL);
        ClickControl(&d, platform::ui::IDOK);
    });
    CQVXConfirmMainProgramDlg dialog;
    EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
    // One row per program; a root folder keeps its separator.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"/src|A.cob", true}, {"/|B.cob", true}, {"/src|C.cob", false}};
    EXPECT_EQ(initial, expected);
    EXPECT_EQ(restored, expected);
    EXPECT_EQ(Info().m_MainProgramsChosen, (CQVXStringArray{"/src/A.cob", "/B.cob", "/src/C.cob"}));
    // The run gets a pointer to the array inside the same record, so that array has to stay in
    // place as long as the pointer is used.
    EXPECT_EQ(Info().m_pMainProgramList, &Info().m_MainProgramsChosen);
}

// Programs compiled from a relative path ("kcobolc src/X.cob") are listed
// by their relative folder and confirmed under the same path, whatever the
// length of the folder and the system's platform; a program without a
// folder keeps its bare name.
TEST_F(ConfirmDialogTest, RelativeFoldersAreJoinedWithTheirSeparator) {
    for (int system : {0, 2}) {
        SCOPED_TRACE(system);
        sys.SetPlatForm(static_cast<uint8_t>(system));
        // D.cob has no folder, so its row reads |D.cob, and its confirmed path must not gain a
        // leading slash, which would make it a root file like /B.cob in the test above.
        Lists("src/SALCOB00.cob\r\nab/B.cob\r\nwork/src/C.cob\r\nD.cob\r\n", "");
        std::vector<std::pair<std::string, bool>> rows;
        PushDialogScript([&](platform::ui::Dialog& d) {
            rows = Rows(d);
            ClickControl(&d, platform::ui::IDOK);
        });
        CQVXConfirmMainProgramDlg dialog;
        EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
        EXPECT_EQ(
            rows,
            (std::vector<std::pair<std::string, bool>>{
                {"src|SALCOB00.cob", true}, {"ab|B.cob", true}, {"work/src|C.cob", true}, {"|D.cob", true}}));
        EXPECT_EQ(Info().m_MainProgramsChosen,
                  (CQVXStringArray{"src/SALCOB00.cob", "ab/B.cob", "work/src/C.cob", "D.cob"}));
    }
}

TEST_F(ConfirmDialogTest, NothingCheckedStaysOpenWithItsWarning) {
    Lists("/src/A.cob\r\n", "");
    std::vector<std::string> shown;
    // Scripts are taken in the order they were pushed. This one drives the confirmation dialog,
    // and its OK click opens the warning, which takes the next script while this one is still
    // running.
    PushDialogScript([&](platform::ui::Dialog& d) {
        ClickControl(&d, CQVXConfirmMainProgramDlg::IDC_UNCHECK_ALL);
        ClickControl(&d, platform::ui::IDOK);  // the warning, then still open
        // The result IDCANCEL proves that the earlier OK did not close the dialog, since this
        // click comes after it.
        ClickControl(&d, platform::ui::IDCANCEL);
    });
    PushDialogScript([&](platform::ui::Dialog& d) {
        shown.push_back(platform::ui::FromQString(
            d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText()));
        d.EndDialog(platform::ui::IDOK);
    });
    CQVXConfirmMainProgramDlg dialog;
    EXPECT_EQ(dialog.DoModal(), platform::ui::IDCANCEL);
    EXPECT_EQ(shown, Messages({"MS_TOP_WAR_0790"}));
    EXPECT_TRUE(Info().m_MainProgramsChosen.empty());
    EXPECT_EQ(Info().m_pMainProgramList, nullptr);
}

TEST_F(ConfirmDialogTest, ClosesItselfWithoutTheRunsDatabaseOrItsLists) {
    // Not the run's temporary database: closed without a message.
    sys.SetSelectDb(dbPath);
    CQVXConfirmMainProgramDlg other;
    EXPECT_EQ(other.DoModal(), platform::ui::IDCANCEL);
    EXPECT_EQ(platform::ui::PendingDialogScripts(), 0u);
    // No list files: the message, then closed.
    sys.SetSelectDb(tempDb);
    dialogs.Clear();
    // The right database is selected again, but this test never calls Lists, so the dialog finds
    // no list files beside it.
    CQVXConfirmMainProgramDlg missing;
    EXPECT_EQ(missing.DoModal(), platform::ui::IDCANCEL);
    EXPECT_EQ(ShownMessages(), Messages({"MS_TOP_ERR_0780"}));
}

TEST(ComResFolders, JoinAndSplit) {
    std::string text;
    // One folder is stored bare. Several are each quoted and set side by side without a blank, so
    // /a and /b become "/a""/b".
    CQVXInputComResFolderDlg::JoinFolders({"/a"}, text);
    EXPECT_EQ(text, "/a");
    // The text still holds /a from the call above, so the expected result also shows that joining
    // replaces the text instead of adding to it.
    CQVXInputComResFolderDlg::JoinFolders({"/a", "/b"}, text);
    EXPECT_EQ(text, "\"/a\"\"/b\"");
    CQVXInputComResFolderDlg dialog;
    std::vector<std::string> folders;
    // Three quoted parts go in and the middle one is empty. It is dropped, so both the returned
    // count and the list come to two.
    EXPECT_EQ(dialog.SplitFolders("\"/a\"\"\"\"/b\"", folders), 2);
    EXPECT_EQ(folders, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(dialog.SplitFolders("/one", folders), 1);
    // Folders keep their spelling, so that they still name the folders on disk.
    dialog.SetUpperCase(1);
    // The vector still holds the folder of the previous call; a single entry afterwards shows that
    // splitting starts from an empty list.
    dialog.SplitFolders("/src/low", folders);
    EXPECT_EQ(folders, (std::vector<std::string>{"/src/low"}));
}

TEST_F(RequestTest, FolderDialogTakesCandidatesAndLeavesUnusedSetsAlone) {
    const std::string db = dbs.file("PAY.dbm");
    qvtest::WriteFile(db, "db");
    // Four lines give two candidates: the blank line is skipped and the second /copy/one is a
    // duplicate.
    qvtest::WriteFile(dbs.file("PAY.cps"), "/copy/one\r\n\r\n/copy/two\r\n/copy/one\r\n");
    CQVXSysOpCommonSource* common = sys.GetSysOption()->GetSysOpCommonSource();
    common->GetComAreaSource()->SetSetFlag(1);
    common->GetComAreaSource()->SetHowtoFlag(1);
    common->GetComAreaSource()->SetFolder("/copy/one");
    common->GetComModuleSource()->SetSetFlag(1);
    common->GetComModuleSource()->SetHowtoFlag(2);  // wild cards: not asked for
    common->GetComModuleSource()->SetFolder("/mods");
    platform::ui::ClearDialogScripts();
    // Both start values are the opposite of what is expected, so a script that never ran makes the
    // test fail.
    int candidates = -1;
    bool moduleEnabled = true;
    PushDialogScript([&](platform::ui::Dialog& d) {
        moduleEnabled = d.GetDlgItem(CQVXInputComResFolderDlg::IDC_ADD_MODULE)->isEnabled();
        // Opens the folder selection dialog, which the second script answers before this click
        // returns; OK then closes the outer dialog.
        ClickControl(&d, CQVXInputComResFolderDlg::IDC_ADD_AREA);
        ClickControl(&d, platform::ui::IDOK);
    });
    PushDialogScript([&](platform::ui::Dialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(CQVXSelComResFolderDlg::IDC_LIST);
        candidates = list->count();
        // Selects /copy/one too, although the area already has it. The final text names it once,
        // so a folder already present is not added twice.
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
        ClickControl(&d, platform::ui::IDOK);
    });
    CQVXInputComResFolderDlg dialog;
    // The candidates are read from the .cps file with the base file's name, so the base file has
    // to be set before the dialog is shown.
    dialog.SetBaseFile(db);
    EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
    EXPECT_FALSE(moduleEnabled);
    EXPECT_EQ(candidates, 2);
    EXPECT_EQ(common->GetComAreaSource()->GetFolder(), "\"/copy/one\"\"/copy/two\"");
    EXPECT_EQ(common->GetComModuleSource()->GetFolder(), "/mods");
}

}  // namespace
}  // namespace filelinktest
