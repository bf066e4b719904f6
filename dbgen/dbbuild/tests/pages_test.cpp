// The wizard's pages driven by scripted answers: the program database
// wizard from start to finish with its checks and help, the source page's
// additions and removals, and the copy-library expansion page's dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/dbbuild/tests/dbbuild_fixture.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"

namespace dbbuildtest {
namespace {

using platform::ui::Dialog;
using platform::ui::FromQString;
using platform::ui::PropertySheet;
using platform::ui::ToQString;

// Drives the pages without a user. Scripts are queued first and run when a dialog opens, so an
// answer has to be queued before the click that raises the message. Messages gather in shown and
// help targets in opened, where the tests compare them.
class PagesTest : public DbBuildTest {
protected:
    PagesTest() {
        // The hook records the target and reports success, so pressing help starts no viewer.
        platform::ui::SetShellOpenHook([this](const std::string& target, const std::string&) {
            opened.push_back(target);
            return true;
        });
    }
    // The hook captures this, so it must be taken out before the fixture is gone.
    ~PagesTest() override { platform::ui::SetShellOpenHook({}); }

    // Queues the answer of the next message dialog and keeps its text.
    void Answer(int answer = platform::ui::IDOK) {
        // The answer is captured by value because the script runs after Answer has returned. A
        // dialog without the message field is recorded as "?", which makes the comparison in the
        // test fail instead of reading a null pointer.
        platform::ui::PushDialogScript([this, answer](Dialog& d) {
            auto* text = d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
            shown.push_back(text ? FromQString(text->toPlainText()) : std::string("?"));
            d.EndDialog(answer);
        });
    }
    // The catalogue text of the id as the message dialog shows it.
    std::string Text(const std::string& id) {
        std::string out;
        // The catalogue holds CR LF, but QPlainTextEdit gives its text back with LF alone.
        for (char c : CatalogueText(id))
            if (c != '\r') out += c;
        return out;
    }
    // The message the last action showed, taken off the list.
    std::string Last() {
        // The marker stands for a message that never came, so the comparison fails with a readable
        // text. The whole list is cleared, not just its last element; tests that expect two
        // messages from one action therefore look at shown directly.
        if (shown.empty()) return "(none)";
        std::string last = shown.back();
        shown.clear();
        return last;
    }

    // The cast is unchecked and holds only for the wizard itself, not for a message or settings
    // dialog. The page has to be fetched again after a successful Next, as the reference stays
    // with the old page.
    static platform::ui::PropertyPage& Active(Dialog& d) {
        return *static_cast<PropertySheet&>(d).GetActivePage();
    }
    // Goes the way of the real button, so a page may refuse to be left. Tests find that out by
    // comparing the active page afterwards.
    static void Next(Dialog& d) { static_cast<PropertySheet&>(d).PressButton(platform::ui::PSBTN_NEXT); }
    static std::string EditText(platform::ui::PropertyPage& page, int id) {
        return FromQString(page.GetDlgItemAs<QLineEdit>(id)->text());
    }
    static void SetEdit(platform::ui::PropertyPage& page, int id, const std::string& text) {
        page.GetDlgItemAs<QLineEdit>(id)->setText(ToQString(text));
    }

    std::vector<std::string> shown;
    std::vector<std::string> opened;
};

TEST_F(PagesTest, ProgramDatabaseWizardFromStartToFinish) {
    const std::vector<std::string> sai = MakeProgramSai();
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_strTargetList = TargetList(sai);
    sheet->m_byProductType = 1;
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    // The content does not matter; the file only has to be there for the name page's check on
    // existing files.
    const std::string exists = Write("dbs/EXIST.dbm", "x");
    const std::string db = dbs.file("NEW/PAY.dbm");

    // The script has to be queued before DoModal, which runs it. It may capture the test's locals
    // by reference because DoModal ends before they go out of scope.
    platform::ui::PushDialogScript([&](Dialog& d) {
        auto& s = static_cast<PropertySheet&>(d);
        // Start page.
        EXPECT_EQ(FromQString(s.windowTitle()), QVXDbString(IDS_DBB_TITLE_START));
        platform::ui::PropertyPage& start = Active(d);
        EXPECT_EQ(FromQString(start.GetDlgItemAs<QLabel>(2007)->text()), QVXDbString(IDS_DBB_START_OTHER));
        EXPECT_NE(FromQString(start.GetDlgItemAs<QPlainTextEdit>(2006)->toPlainText())
                      .find(QVXDbString(IDS_DBB_TYPE_ORDINARY)),
                  std::string::npos);
        EXPECT_EQ(s.GetWizardButtons(), unsigned(platform::ui::PSWIZB_NEXT));
        // Help is pressed once on each of the four pages, so opened ends up with four targets in
        // page order, which are checked after the dialog has closed.
        platform::ui::ClickControl(&s, platform::ui::IDHELP);
        Next(d);

        // Source page: the target list's sources; a repeated file and an
        // unknown extension are refused; nothing selected cannot be deleted.
        platform::ui::PropertyPage& sources = Active(d);
        EXPECT_EQ(FromQString(s.windowTitle()), QVXDbString(IDS_DBB_TITLE_SOURCE));
        auto* list = sources.GetDlgItemAs<QListWidget>(2058);
        // A failed ASSERT in here returns from the script only; the test function itself goes on
        // after DoModal.
        ASSERT_EQ(list->count(), 2);
        EXPECT_TRUE(sources.GetDlgItemAs<QCheckBox>(2075)->isChecked());
        platform::ui::ClickControl(&s, platform::ui::IDHELP);
        // The first file returned is already in the list and the second has an unknown extension.
        // One click thus raises two messages in that order, which is why two answers are queued.
        platform::ui::PushFileDialogScript([&](const platform::ui::FileDialogRequest& r) {
            EXPECT_EQ(r.filter, QVXDbString(IDS_DBB_FILTER_PROGRAM));
            return std::vector<std::string>{sai[0], src.file("notes.txt")};
        });
        Answer();
        Answer();
        platform::ui::ClickControl(&sources, 2052);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], Text("MS_DBM_ERR_0202"));
        EXPECT_EQ(shown[1], Text("MS_DBM_ERR_0234"));
        shown.clear();
        // The delete button works on the selection, so it must be empty to get the message for
        // nothing selected.
        list->clearSelection();
        Answer();
        platform::ui::ClickControl(&sources, 2054);
        EXPECT_EQ(Last(), Text("MS_DBM_0103"));
        EXPECT_EQ(list->count(), 2);
        Next(d);

        // Name page: each check in turn, then a folder that is made.
        platform::ui::PropertyPage& name = Active(d);
        EXPECT_EQ(EditText(name, 2066), system.str() + "/*.dbm");
        EXPECT_FALSE(name.GetDlgItem(2076)->isEnabled());
        platform::ui::ClickControl(&s, platform::ui::IDHELP);
        // Each path fails one check: an empty name, a path that is not absolute, an extension
        // other than dbm, and a file that already exists. The page must stay up after each, so the
        // next row can be typed into the same field.
        const struct {
            std::string path;
            const char* id;
        } refused[] = {{"", "MS_DBM_ERR_0402"},
                       {"relative/PAY.dbm", "MS_COM_0117"},
                       {dbs.file("PAY.txt"), "MS_DBM_ERR_0235"},
                       {exists, "MS_DBM_ERR_0214"}};
        for (const auto& r : refused) {
            SetEdit(name, 2066, r.path);
            Answer();
            Next(d);
            EXPECT_EQ(Last(), Text(r.id)) << r.path;
            EXPECT_EQ(s.GetActivePage(), &name);
        }
        SetEdit(name, 2066, db);
        SetEdit(name, 2067, "comment");
        // The folder NEW does not exist yet, so Next asks whether to make it. Answering No must
        // leave the page up and make nothing, as the same question has to come again on the next
        // try.
        Answer(platform::ui::IDNO);  // the folder is not made: stay
        Next(d);
        EXPECT_EQ(Last(), Text("MS_COM_0003"));
        EXPECT_EQ(s.GetActivePage(), &name);
        Answer(platform::ui::IDYES);
        Next(d);
        EXPECT_EQ(Last(), Text("MS_COM_0003"));
        // The folder is made when the name page is left, before the wizard is finished or a
        // database is built.
        EXPECT_TRUE(fs::is_directory(dbs.file("NEW")));

        // Final page: the summary, then back and forth once more.
        platform::ui::PropertyPage& final = Active(d);
        const std::string summary = FromQString(final.GetDlgItemAs<QPlainTextEdit>(2006)->toPlainText());
        EXPECT_NE(summary.find(db), std::string::npos) << summary;
        EXPECT_NE(summary.find("comment"), std::string::npos);
        EXPECT_NE(summary.find(QVXDbString(IDS_DBB_SUBFOLDER_ON)), std::string::npos);
        EXPECT_EQ(s.GetWizardButtons(), unsigned(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH));
        platform::ui::ClickControl(&s, platform::ui::IDHELP);
        // Going back to the name page and on again runs its checks a second time. The folder
        // exists by now, so no question comes and no answer is queued. The second pass must not
        // record the sources twice, which the count of 2 at the end of the test confirms.
        s.PressButton(platform::ui::PSBTN_BACK);
        Next(d);
        s.PressButton(platform::ui::PSBTN_FINISH);
    });
    ASSERT_EQ(sheet->DoModal(), platform::ui::ID_WIZFINISH);
    // The text after << is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(shown.empty()) << shown.front();
    ASSERT_EQ(opened.size(), 4u);
    const char* helps[] = {"hp_wrk_0201", "hp_wrk_0202", "hp_wrk_0203", "hp_wrk_0204"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(platform::text::ToLowerAscii(opened[i]).find(helps[i]), std::string::npos) << opened[i];

    // The wizard only collects the settings. The database is built by CreateDbase after the dialog
    // has closed, and SaveSmf follows it, so that the entry can be found when the system is read
    // below.
    ASSERT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
    ASSERT_EQ(sheet->SaveSmf(), 1);
    // The sheet is destroyed before the system is read, so the entry is looked up without the
    // sheet's own objects around.
    sheet.reset();
    auto tree = ReadSystem();
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetComment(), "comment");
    // The acquired sources are recorded once, going back and forth.
    EXPECT_EQ(entry->GetAllDbSource()->size(), 2u);
    EXPECT_EQ(entry->GetCreate(), 1);
    EXPECT_NE(entry->GetUpdate(), 0);
}

// The name page's default "*.dbm" is a pattern to replace, no name: taken
// as it stands, or with another wildcard, it is a path that is not right,
// and no file of that name is made.
TEST_F(PagesTest, TheNamePageRefusesANameWithWildcards) {
    // Two Next presses pass the start and source pages with their defaults, which leaves the name
    // page with its untouched pattern.
    const std::vector<std::string> sai = MakeProgramSai();
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_strTargetList = TargetList(sai);
    sheet->m_byProductType = 1;
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    platform::ui::PushDialogScript([&](Dialog& d) {
        auto& s = static_cast<PropertySheet&>(d);
        Next(d);
        Next(d);
        platform::ui::PropertyPage& name = Active(d);
        ASSERT_EQ(EditText(name, 2066), system.str() + "/*.dbm");
        // Pressed as the page comes up.
        Answer();
        Next(d);
        EXPECT_EQ(Last(), Text("MS_DBM_ERR_0402"));
        EXPECT_EQ(s.GetActivePage(), &name);
        // Both paths are absolute and end in .dbm, so only the wildcard can be the reason for the
        // refusal. The message is the same one an empty name gets.
        for (const std::string& path : {dbs.file("PAY?.dbm"), dbs.file("P*Y.dbm")}) {
            SetEdit(name, 2066, path);
            Answer();
            Next(d);
            EXPECT_EQ(Last(), Text("MS_DBM_ERR_0402")) << path;
            EXPECT_EQ(s.GetActivePage(), &name) << path;
        }
        // A name goes on to the final page.
        SetEdit(name, 2066, dbs.file("PAY.dbm"));
        // No answer is queued, since a good name in an existing folder raises no message.
        Next(d);
        EXPECT_NE(s.GetActivePage(), &name);
        EXPECT_TRUE(shown.empty()) << shown.front();
        // Cancelling ends the run before a database is made, so the folders can be searched for
        // stray files.
        s.PressButton(platform::ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet->DoModal(), platform::ui::IDCANCEL);
    // The default pattern points into the system folder and the typed names into dbs, so both are
    // searched, each at its top level only.
    for (const qvtest::TempDir* folder : {&system, &dbs})
        for (const auto& entry : fs::directory_iterator(folder->path()))
            EXPECT_EQ(entry.path().filename().string().find_first_of("*?"), std::string::npos)
                << entry.path();
}

// The list starts with one source from the target list, which the user may not remove, and gets a
// folder, which the user may. The test checks that deletion tells the two apart even when both are
// selected at once.
TEST_F(PagesTest, SourcePageAddsFoldersAndRemovesOnlyWhatWasAdded) {
    const std::vector<std::string> sai = MakeProgramSai();
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_strTargetList = TargetList({sai[0]});
    ASSERT_EQ(sheet->InitialDbase(), 1);
    const std::string folder = src.file("prog");
    platform::ui::PushDialogScript([&](Dialog& d) {
        Next(d);
        platform::ui::PropertyPage& sources = Active(d);
        auto* list = sources.GetDlgItemAs<QListWidget>(2058);
        // The first round adds the folder without a message. The second picks the same folder
        // again and is refused, so only that round queues an answer and the count stays at 2.
        for (int round = 0; round < 2; ++round) {
            platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& r) {
                EXPECT_EQ(r.startFolder, system.str());
                return std::optional<std::string>(folder);
            });
            if (round == 1) Answer();
            platform::ui::ClickControl(&sources, 2060);
        }
        EXPECT_EQ(Last(), Text("MS_DBM_ERR_0203"));
        ASSERT_EQ(list->count(), 2);
        // The added row is still selected after the refused second round. Selecting row 0 as well
        // makes the next deletion cover both rows.
        EXPECT_TRUE(list->item(1)->isSelected());
        // The source of the target list is not one the user added.
        list->item(0)->setSelected(true);
        // The first answer confirms the deletion, the second closes the message that the target
        // list's source cannot be removed. The deletion is therefore partial: the folder goes and
        // row 0 stays.
        Answer(platform::ui::IDOK);
        Answer();
        platform::ui::ClickControl(&sources, 2054);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1], Text("MS_DBM_ERR_0237"));
        shown.clear();
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(FromQString(list->item(0)->text()), sai[0]);
        // Cancelling the confirmation keeps the source.
        list->item(0)->setSelected(true);
        // The row is one that could not be removed anyway, but Cancel must stop before that check:
        // the confirmation is the last message, with no refusal after it.
        Answer(platform::ui::IDCANCEL);
        platform::ui::ClickControl(&sources, 2054);
        EXPECT_EQ(Last(), Text("MS_DBM_0005"));
        EXPECT_EQ(list->count(), 1);
        static_cast<PropertySheet&>(d).PressButton(platform::ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet->DoModal(), platform::ui::IDCANCEL);
    // After the cancel the database object holds just the source of the target list, so nothing of
    // the folder added and removed is left.
    const auto& displays = *sheet->m_pOwnInterface->m_pDatabase->GetAllDisplay();
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0]->GetSource(), sai[0]);
}

// Rows appear in the order of the target list, so rows 0, 1 and 2 stand for a, b and c. The test
// relies on this later, when it removes row 1 and expects the member of b to be left out.
TEST_F(PagesTest, CopyLibraryExpansionPageDialogs) {
    const std::string a = Write("copyA/EMPREC.cpy", kEmpRec);
    const std::string b = Write("copyA/EMPADDR.cpy", kEmpAddr);
    const std::string c = Write("copyB/EMPREC.cpy", kEmpRec);  // the same name in another folder
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_nDbKind = 1;
    sheet->m_byProductType = 1;
    sheet->m_strTargetList = TargetList({a, b, c});
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    // The sheet owns the page; this pointer is good for as long as the sheet lives.
    CQVXDbentryPage* page = sheet->m_pEntryPage.get();
    platform::ui::PushDialogScript([&](Dialog& d) {
        auto& s = static_cast<PropertySheet&>(d);
        EXPECT_EQ(FromQString(s.windowTitle()), QVXDbString(IDS_DBB_TITLE_START_COPY));
        Next(d);
        Next(d);
        ASSERT_EQ(s.GetActivePage(), page);
        QTreeWidget* rows = page->m_List;
        ASSERT_EQ(rows->topLevelItemCount(), 3);
        EXPECT_EQ(rows->topLevelItem(0)->text(2), "WORKING-STORAGE SECTION.");

        // Nothing selected, then too much selected to view.
        for (int button : {2052, 2054}) {
            Answer();
            platform::ui::ClickControl(page, button);
            EXPECT_EQ(Last(), Text("MS_DBM_0104"));
        }
        Answer();
        platform::ui::ClickControl(page, 2053);
        EXPECT_EQ(Last(), Text("MS_DBM_0103"));
        // Viewing takes a single row, so two selected rows are refused. The selection is kept on
        // purpose, as the settings dialog below works on it.
        rows->topLevelItem(0)->setSelected(true);
        rows->topLevelItem(1)->setSelected(true);
        Answer();
        platform::ui::ClickControl(page, 2054);
        EXPECT_EQ(Last(), Text("MS_DBM_ERR_0238"));

        // The settings of the first selected row preload the dialog, its
        // answer goes to every selected row.
        rows->topLevelItem(0)->setText(3, "OLD-REC");
        platform::ui::PushDialogScript([](Dialog& dlg) {
            EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(2067)->text(), "OLD-REC");
            // Index 2 belongs to the section the row shows, WORKING-STORAGE. Choosing index 5
            // gives REPORT SECTION in the rows afterwards.
            EXPECT_EQ(dlg.GetDlgItemAs<QComboBox>(2055)->currentIndex(), 2);
            dlg.GetDlgItemAs<QComboBox>(2055)->setCurrentIndex(5);
            dlg.GetDlgItemAs<QLineEdit>(2067)->setText("NEW-REC");
            dlg.GetDlgItemAs<QLineEdit>(2068)->setText("==A== BY ==B==");
            platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        });
        platform::ui::ClickControl(page, 2052);
        for (int i : {0, 1}) {
            EXPECT_EQ(rows->topLevelItem(i)->text(2), "REPORT SECTION.");
            EXPECT_EQ(rows->topLevelItem(i)->text(3), "NEW-REC");
            EXPECT_EQ(rows->topLevelItem(i)->text(4), "==A== BY ==B==");
        }
        // Row 2 was not selected and must keep its empty record name.
        EXPECT_EQ(rows->topLevelItem(2)->text(3), "");

        // Encoding: the endian choice follows the Japanese encoding.
        platform::ui::PushDialogScript([](Dialog& dlg) {
            EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(1008)->isChecked());
            EXPECT_FALSE(dlg.GetDlgItem(1012)->isEnabled());
            dlg.GetDlgItemAs<QRadioButton>(1011)->click();
            EXPECT_TRUE(dlg.GetDlgItem(1013)->isEnabled());
            dlg.GetDlgItemAs<QRadioButton>(1013)->click();
            platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        });
        platform::ui::ClickControl(page, 2072);
        EXPECT_EQ(page->m_strEncodeValue, "SJIS,UTF16,BE\n");
        // The dialog opened again must show the stored value. Choosing 1010 drops the endian part
        // although 1013 was still checked, so the value has two fields instead of three.
        platform::ui::PushDialogScript([](Dialog& dlg) {
            EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(1011)->isChecked());
            EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(1013)->isChecked());
            dlg.GetDlgItemAs<QRadioButton>(1010)->click();
            platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        });
        platform::ui::ClickControl(page, 2072);
        EXPECT_EQ(page->m_strEncodeValue, "SJIS,SJIS\n");

        // The Delete key removes the selection without asking; the other
        // file of the same name keeps both entries in.
        rows->clearSelection();
        rows->topLevelItem(1)->setSelected(true);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the row is gone when the call returns.
        QCoreApplication::sendEvent(page, &del);
        EXPECT_TRUE(shown.empty());
        ASSERT_EQ(rows->topLevelItemCount(), 2);
        // A row without section keeps the page; the marks are set.
        rows->topLevelItem(0)->setText(2, "");
        Answer();
        // Two rows are left, a and c, and the first now lacks its section. Next must refuse, stay
        // on the page and select the offending row, so the user sees which one is meant.
        Next(d);
        EXPECT_EQ(Last(), Text("MS_DBM_ERR_0217"));
        EXPECT_EQ(s.GetActivePage(), page);
        EXPECT_TRUE(rows->topLevelItem(0)->isSelected());
        platform::ui::ClickControl(&s, platform::ui::IDHELP);
        s.PressButton(platform::ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet->DoModal(), platform::ui::IDCANCEL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(platform::text::ToLowerAscii(opened[0]).find("hp_wrk_0303"), std::string::npos);
    // A mark of 1 means left out. Files are told apart by full path: a and c share the name
    // EMPREC.cpy and both stay in, and only b, whose row was deleted, is marked. The marks outlast
    // the cancel.
    int marked = 0;
    for (const auto& e : sheet->m_pExpInterface->m_EntryFiles) {
        const int expected = e->m_strPath == b ? 1 : 0;  // the removed row's member is left out
        EXPECT_EQ(e->m_byMark, expected) << e->m_strPath;
        marked += e->m_byMark;
    }
    EXPECT_EQ(marked, 1);
    // Changing settings and cancelling must leave no files in the work folder.
    EXPECT_TRUE(fs::is_empty(work.path()));
}

}  // namespace
}  // namespace dbbuildtest
