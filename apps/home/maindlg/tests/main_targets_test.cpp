// The main window with what the user chose elsewhere: the targets chosen in
// the selection dialog, the system's document sets in the kind list and the
// option sheets of the menu.
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXSelMainPGDlg.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/CRMCRFComboBox.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpSourceExt.h"
#include "sysstore/CQVXSysOption.h"

namespace hometest {
namespace {

using Names = std::vector<std::string>;

// Each test starts with two known files, PAYMAIN.sai then PAYFORM.hlv, read from PAY_P.RMF. The
// mark lists in the expectations follow that order, so a file added to the constructor changes the
// expected lists of the tests.
class MainTargetsTest : public MainWindowTest {
protected:
    MainTargetsTest() {
        fs::create_directories(system.path() / "src");
        for (const char* name : {"PAYMAIN.sai", "PAYFORM.hlv"}) qvtest::WriteFile(Src(name), "x");
        // Known from an earlier run, none chosen.
        qvtest::WriteFile(system.file("PAY_P.RMF"), "PAYMAIN.sai\t" + Src("") + "\t9999/99/99 99:99:99\r\n" +
                                                        "PAYFORM.hlv\t" + Src("") +
                                                        "\t9999/99/99 99:99:99\r\n");
    }
    // Src("") gives the folder with its trailing slash, which is the form the folder column of
    // PAY_P.RMF is written in above.
    std::string Src(const std::string& name) const { return (system.path() / "src").string() + "/" + name; }

    // The selection dialog's next run ticks the rows whose file name is
    // listed, then presses OK.
    void SelectNext(Names fileNames) {
        // The handler runs only when the dialog opens, long after SelectNext has returned, so it
        // holds its own copy of the names.
        dialogs.OnDialog(CQVXSelectResourceDlg::IDD, [fileNames](platform::ui::Dialog& dialog) {
            auto& d = static_cast<CQVXSelectResourceDlg&>(dialog);
            // Clearing first makes the result exactly the listed names, whatever an earlier run
            // left ticked. With an empty list nothing is ticked and OK confirms an empty choice.
            d.OnClearAll();
            for (int row = 0; row < d.GetRowCount(); ++row)
                for (const std::string& name : fileNames)
                    if (d.GetItemText(row, CQVXSelectResourceDlg::colFileName) == name)
                        d.GetList()->topLevelItem(row)->setCheckState(CQVXSelectResourceDlg::colCheck,
                                                                      Qt::Checked);
            d.OnOK();
        });
    }
};

// The cases run one after the other in the same window, so each also shows that a new choice
// replaces the last one instead of adding to it.
TEST_P(MainTargetsTest, TheChosenTargetsComeBackWithTheirCountAndKind) {
    struct Case {
        Names chosen;
        // The text as shown, with its leading blank: one target reads " 1", not "1".
        const char* count;
        // The two kinds add up like bits: 1 for the first, 2 for the second, so one file of each
        // gives 3.
        int composition;
        // One mark for each known path, by its place in the known list and not in the order of
        // choosing: PAYFORM.hlv alone gives {"0", "1"}.
        Names marks;
    };
    // A builder project (.hlv) is of the second kind; others of the first.
    const Case cases[] = {
        {{"PAYMAIN.sai"}, " 1", 1, {"1", "0"}},
        {{"PAYFORM.hlv"}, " 1", 2, {"0", "1"}},
        {{"PAYMAIN.sai", "PAYFORM.hlv"}, " 2", 3, {"1", "1"}},
    };
    Run([&](CQVHOMEDlg& d) {
        for (const Case& c : cases) {
            SelectNext(c.chosen);
            platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SELECT_TARGETS);
            EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT).toStdString(), c.count);
            // The list of known paths stays whole whatever is chosen; a file that is not chosen
            // keeps its place and has the mark "0".
            EXPECT_EQ(d.m_KnownPaths, (Names{Src("PAYMAIN.sai"), Src("PAYFORM.hlv")}));
            EXPECT_EQ(d.m_KnownMarks, c.marks);
            EXPECT_EQ(d.m_nTargetKind, c.composition);
            EXPECT_EQ(Info().ResourceComposition, c.composition);
            // The application object holds the same paths and marks as the window, and they must
            // change together.
            EXPECT_EQ(app->m_TargetPaths, d.m_KnownPaths);
            EXPECT_EQ(app->m_TargetFlags, c.marks);
        }
        // Nothing chosen: not selected, and no kind.
        SelectNext({});
        // The last case left both files marked "1", so the zeros below can only come from this run
        // of the dialog.
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SELECT_TARGETS);
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        EXPECT_EQ(d.m_nTargetKind, 0);
        EXPECT_EQ(d.m_KnownMarks, (Names{"0", "0"}));
    });
}

TEST_P(MainTargetsTest, TargetsDroppedBySwitchingTheSubjectAreNoLongerChosen) {
    Run([&](CQVHOMEDlg& d) {
        SelectNext({"PAYMAIN.sai"});
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SELECT_TARGETS);
        // Without a target really chosen here, the zeros at the end would prove nothing, so the
        // test stops if this fails.
        ASSERT_EQ(app->m_TargetFlags, (Names{"1", "0"}));
        // Copy libraries and back: the window shows nothing selected, and
        // the proposals of the batch option dialog read the same.
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_COPY);
        // For copy libraries the application's list is empty, not merely unmarked: the known
        // programs do not belong to that subject.
        EXPECT_EQ(app->m_TargetPaths, Names{});
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SUBJECT_PROGRAM);
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        // Going back brings the known paths again but not the choice: PAYMAIN.sai went from "1" to
        // "0" on the way.
        EXPECT_EQ(app->m_TargetPaths, d.m_KnownPaths);
        EXPECT_EQ(app->m_TargetFlags, (Names{"0", "0"}));
    });
}

TEST_P(MainTargetsTest, CancelKeepsTheTargetsAndTheUpdateTimeFile) {
    const std::string before = qvtest::ReadFile(system.file("PAY_P.RMF"));
    Run([&](CQVHOMEDlg& d) {
        SelectNext({"PAYMAIN.sai"});
        // Answers are used in the order they are queued; this one ends the selection dialog, since
        // the handler below presses no button.
        dialogs.Answer(platform::ui::IDCANCEL);
        dialogs.OnDialog(CQVXSelectResourceDlg::IDD, [](platform::ui::Dialog&) {});
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SELECT_TARGETS);
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
        EXPECT_EQ(d.m_KnownMarks, (Names{"0", "0"}));
        EXPECT_EQ(d.m_nTargetKind, 0);
    });
    // Compared after Run has returned and byte for byte, so a rewrite of the file when the window
    // closes would show up as well, even one that only reorders the lines.
    EXPECT_EQ(qvtest::ReadFile(system.file("PAY_P.RMF")), before);
}

TEST_P(MainTargetsTest, TheChosenListIsThereAtTheNextStart) {
    Run([&](CQVHOMEDlg& d) {
        SelectNext({"PAYMAIN.sai"});
        // A file added in the dialog joins the list.
        qvtest::WriteFile(Src("PAYSUB.sai"), "x");
        // The file is dropped on the dialog as from a file manager and taken over with OK. It must
        // exist on disk by then, which is why it is written just before.
        dialogs.OnDialog(CQVXSelectResourceDlg::IDD, [this](platform::ui::Dialog& dialog) {
            auto& s = static_cast<CQVXSelectResourceDlg&>(dialog);
            s.OnDropFiles({Src("PAYSUB.sai")});
            s.OnOK();
        });
        platform::ui::ClickControl(&d, CQVHOMEDlg::IDC_SELECT_TARGETS);
        // Two files from the constructor and the dropped one. The second run would be pointless if
        // the list had not grown here.
        ASSERT_EQ(d.m_KnownPaths.size(), 3u);
    });
    // Takes away the dialog handlers of the first run, so the second window gets its list from
    // what was stored and not from another drop.
    dialogs.Clear();
    Run([&](CQVHOMEDlg& d) {
        // The new file stands behind the two known ones; the order of the stored list is kept from
        // one start to the next.
        EXPECT_EQ(d.m_KnownPaths, (Names{Src("PAYMAIN.sai"), Src("PAYFORM.hlv"), Src("PAYSUB.sai")}));
        // The dropped file carries the same time text as the two lines written by the constructor.
        EXPECT_EQ(d.m_KnownTimes, (Names(3, "9999/99/99 99:99:99")));
        EXPECT_EQ(Text(d, CQVHOMEDlg::IDC_TARGET_COUNT), QString::fromUtf8("未選択"));
    });
}

// A document set belongs to a system by its file name: PAY_MONTHLY.DSF is offered to PAY as
// "MONTHLY", without the prefix and the extension, while OTHER_YEARLY.DSF is left out.
TEST_P(MainTargetsTest, TheKindListOffersTheSystemsDocumentSets) {
    qvtest::WriteFile(system.file("PAY_MONTHLY.DSF"), "");
    // The file name goes to disk in Shift-JIS, yet the list must show it as readable text, so this
    // set also tests the conversion of names.
    qvtest::WriteFile(system.file(sjis("PAY_年次.DSF")), "");
    qvtest::WriteFile(system.file("OTHER_YEARLY.DSF"), "");
    Run([&](CQVHOMEDlg& d) {
        auto* combo = platform::ui::FindControlAs<QComboBox>(&d, CQVHOMEDlg::IDC_DOCUMENT_KIND);
        ASSERT_NE(combo, nullptr);
        Names items;
        for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
        // Three fixed kinds and the two sets of PAY. The check must stop the test on failure,
        // because the ranges below step three entries into the list.
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(Names(items.begin(), items.begin() + 3), (Names{"設計書", "一覧表", "調査用資料"}));
        Names sets(items.begin() + 3, items.end());
        // Only the presence of the sets is tested, not their order in the list, so they are sorted
        // before comparing. The three fixed kinds above are compared in order.
        std::sort(sets.begin(), sets.end());
        EXPECT_EQ(sets, (Names{"MONTHLY", "年次"}));
        EXPECT_EQ(combo->currentText(), QString::fromUtf8("設計書"));
    });
}

// Starts from a registered system whose Office type is 1. Tests that need other stored values
// change sys and call RegisterSystem again, since changes to sys alone are not in the file the
// window reads.
class MainOptionsTest : public MainWindowTest {
protected:
    MainOptionsTest() {
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(1);
        RegisterSystem("PAY");
    }
    // Reads the system file anew on each call, so it tells what was really written and not what
    // sys holds in memory.
    int StoredOfficeType() {
        CQVXSysManage stored = ReadSmf(SmfPath());
        return stored.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->GetOfficeType();
    }
};

TEST_P(MainOptionsTest, TheCommonOptionsGiveTheWindowTheOfficeFormat) {
    // The Office page: 1290 the newer formats, 1291 the older ones.
    for (int button : {1291, 1290}) {
        // Handlers for the option sheets are registered under id 0. The cast to a reference throws
        // std::bad_cast if another kind of dialog arrives, so a wrong sheet cannot pass unnoticed.
        dialogs.OnDialog(0, [button](platform::ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<CQVXComOptSheet&>(dialog);
            sheet.SetActivePage(3);
            platform::ui::ClickControl(sheet.GetActivePage(), button);
            sheet.PressButton(platform::ui::PSBTN_OK);
        });
        Run([&](CQVHOMEDlg& d) {
            ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_COMMON_OPTIONS));
            // The open window must take over the new type at once; the check after Run is for the
            // copy in the file.
            EXPECT_EQ(Info().OfficeType, button == 1291 ? 0 : 1);
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_EQ(StoredOfficeType(), button == 1291 ? 0 : 1);
    }
}

TEST_P(MainOptionsTest, TheDesignOptionsMakeTheNextGatheringReloadTheListDocument) {
    for (bool ok : {false, true}) {
        // In the round without OK the handler leaves the sheet untouched, and the queued Cancel
        // ends it.
        dialogs.OnDialog(0, [ok](platform::ui::Dialog& dialog) {
            if (ok) dynamic_cast<CQVXSpcOptSheet&>(dialog).PressButton(platform::ui::PSBTN_OK);
        });
        if (!ok) dialogs.Answer(platform::ui::IDCANCEL);
        Run([&](CQVHOMEDlg& d) {
            // Set by hand as if a list document had been applied. OK empties the name, so the next
            // gathering finds no document applied and loads it again; Cancel must leave the name
            // alone.
            d.m_strAppliedListName = "PROGRAM-LIST";
            ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_DESIGN_OPTIONS));
            EXPECT_EQ(d.m_strAppliedListName, ok ? "" : "PROGRAM-LIST");
        });
    }
}

TEST_P(MainOptionsTest, TheSystemOptionsMoveTheCurrentFolderAndStoreTheExtensions) {
    const std::string work = (system.path() / "work").string();
    fs::create_directories(work);
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    ext->SetCobolFileExt("cob");
    ext->SetClassFileExt("cls");
    ext->SetMethodFileExt("mth");
    ext->SetCobolCopyExt("cbl");
    ext->SetFileDefExt("fdf");
    ext->SetDisplayDefExt("smd");
    ext->SetPrintDefExt("pmd UTF32 pmu");
    RegisterSystem("PAY");
    // Cancel comes first: after an OK round the file would already hold the new folder and
    // extensions, and a Cancel that changes nothing could no longer be told from one that stores.
    for (bool ok : {false, true}) {
        dialogs.Clear();
        dialogs.OnDialog(0, [&](platform::ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
            // The folder page is the active one when the sheet opens, so its field is filled
            // before the change to the page with the extensions.
            platform::ui::FindControlAs<QLineEdit>(sheet.GetActivePage(), kHomeSysOptIds.nCurrent)
                ->setText(platform::ui::ToQString(work));
            sheet.SetActivePage(1);
            platform::ui::FindControlAs<QLineEdit>(sheet.GetActivePage(), kHomeSysOptIds.nExt[0])
                ->setText("cob cbl");
            if (ok) sheet.PressButton(platform::ui::PSBTN_OK);
        });
        if (!ok) dialogs.Answer(platform::ui::IDCANCEL);
        std::string folderAfter, windowFolder;
        Run([&](CQVHOMEDlg& d) {
            ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
            // Both folders are read while the window is still open: one is that of the process,
            // the other the one the window remembers. They are separate values and must both move.
            folderAfter = platform::fs::CurrentFolder();
            windowFolder = d.GetSystemFolder();
        });
        EXPECT_EQ(Shown(), Messages({}));
        CQVXSysManage stored = ReadSmf(SmfPath());
        CQVXSysOption* options = stored.GetSysOption();
        ASSERT_NE(options, nullptr);
        // Comparing the match with ok covers both rounds in one line: after OK the value must be
        // the new one, after Cancel it must be something else.
        EXPECT_EQ(options->GetSysOpEnvironment()->GetCurrentFolder() == work, ok);
        EXPECT_EQ(options->GetSysOpSourceExt()->GetCobolFileExt() == "cob cbl", ok);
        EXPECT_EQ(folderAfter == work, ok);
        EXPECT_EQ(windowFolder == work, ok);
    }
}

// The folder a system sheet names as the current one is the window's after
// OK even when it cannot be entered any more (another program took it away
// after the folder page had found it); the user is told which folder, and
// the process stays where it was.
TEST_P(MainOptionsTest, ACurrentFolderThatCannotBeEnteredIsTheWindowsAndIsTold) {
    const std::string work = (system.path() / "work").string();
    fs::create_directories(work);
    dialogs.OnDialog(0, [&](platform::ui::Dialog& dialog) {
        auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
        platform::ui::FindControlAs<QLineEdit>(sheet.GetActivePage(), kHomeSysOptIds.nCurrent)
            ->setText(platform::ui::ToQString(work));
        // Leaving the folder page makes it check the folder while that still exists. Only then is
        // the folder removed, so that OK gets past the page and the failure comes from entering
        // the folder.
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page5));
        fs::remove(work);
        sheet.PressButton(platform::ui::PSBTN_OK);
    });
    std::string before, after, windowFolder;
    Run([&](CQVHOMEDlg& d) {
        before = platform::fs::CurrentFolder();
        ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
        after = platform::fs::CurrentFolder();
        windowFolder = d.GetSystemFolder();
    });
    ASSERT_EQ(Shown().size(), 1u) << platform::text::ToUtf8(Shown()[0]);
    // Only the part with the folder name is looked for, so the message may have more text around
    // it. The fixed parts are converted because the shown text is in Shift-JIS.
    EXPECT_NE(Shown()[0].find(sjis("カレント用フォルダ「") + work + sjis("」に移動できませんでした")),
              std::string::npos)
        << platform::text::ToUtf8(Shown()[0]);
    EXPECT_EQ(windowFolder, work);
    EXPECT_EQ(after, before);
    // The folder is stored although it could not be entered; the failure to enter it does not undo
    // the OK.
    EXPECT_EQ(ReadSmf(SmfPath()).GetSysOption()->GetSysOpEnvironment()->GetCurrentFolder(), work);
}

// A tab change that the page being left refuses, made with the mouse on the
// tab as a user makes it: the message, and the tab bar still on the page
// that is shown, in the common sheet (the language page wants a language)
// and in the system sheet (the folder page wants a folder that exists).
TEST_P(MainOptionsTest, ARefusedTabChangeLeavesTheTabOnThePageShown) {
    const struct {
        int command;
        int page;
        // Brings the page into a state it refuses to be left in, using its own controls.
        std::function<void(platform::ui::PropertyPage&)> spoil;
        const char* message;
    } cases[] = {
        {CQVHOMEDlg::ID_COMMON_OPTIONS, 2,
         [](platform::ui::PropertyPage& page) { platform::ui::CheckControl(&page, 1130, false); },
         "MS_ADM_0121"},
        {CQVHOMEDlg::ID_SYSTEM_OPTIONS, 0,
         [this](platform::ui::PropertyPage& page) {
             platform::ui::FindControlAs<QLineEdit>(&page, kHomeSysOptIds.nCurrent)
                 ->setText(platform::ui::ToQString(system.file("no-such-folder")));
         },
         "MS_COM_0102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.Clear();
        dialogs.OnDialog(0, [&](platform::ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<platform::ui::PropertySheet&>(dialog);
            auto* tabs = sheet.findChild<QTabBar*>();
            ASSERT_NE(tabs, nullptr);
            // Clicks the tab itself instead of calling SetActivePage, because only the mouse makes
            // the tab bar move by its own doing.
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(c.page).center());
            ASSERT_EQ(sheet.GetActiveIndex(), c.page);
            platform::ui::PropertyPage& page = *sheet.GetActivePage();
            c.spoil(page);
            // The neighbour to the right: page 3 from page 2 in the common sheet, page 1 from page
            // 0 in the system sheet.
            const int other = c.page + 1;
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(other).center());
            EXPECT_EQ(sheet.GetActiveIndex(), c.page);
            // A QTabBar selects the clicked tab by itself, before the page has been asked. After a
            // refusal the sheet has to set it back, or the bar would name one page while another
            // is shown.
            EXPECT_EQ(tabs->currentIndex(), c.page);
            EXPECT_TRUE(page.isVisible());
            EXPECT_FALSE(sheet.GetPage(other)->isVisible());
        });
        // The order of the two answers follows the order of closing: the message appears while the
        // sheet is still open, so its OK must be queued before the sheet's Cancel.
        dialogs.Answer(platform::ui::IDOK);      // the page's message
        dialogs.Answer(platform::ui::IDCANCEL);  // the sheet
        Run([&](CQVHOMEDlg& d) { ASSERT_TRUE(platform::ui::TriggerCommand(&d, c.command)); });
        EXPECT_EQ(Shown(), Messages({c.message}));
    }
}

// While the window is open its sheets show the page choices of their last
// showing, however it ended: the family on the customize and template pages
// of the common sheet, and the output-target radio of the common-resource
// page, which the system's common areas leave to it.
TEST_P(MainOptionsTest, TheSheetsShowThePageChoicesOfTheirLastShowing) {
    // The stored type 2 is what the page shows as the kind nKindArea, checked in both showings of
    // the system sheet below.
    sys.GetSysOption()->GetSysOpCommonSource()->SetComType(2);
    RegisterSystem("PAY");
    // One handler serves all four showings and tells them apart by this count: 1 and 2 are the
    // common sheet, 3 and 4 the system sheet.
    int showing = 0;
    // Collects the texts of column 1. A list that is not found gives no names, so an EXPECT_FALSE
    // on the result says something only beside an EXPECT_TRUE on the same list.
    auto rows = [](platform::ui::PropertyPage* page, int id) {
        std::vector<std::string> names;
        auto* list = dynamic_cast<CListCtrlEx*>(page->GetDlgItem(id));
        for (int i = 0; list && i < list->GetItemCount(); ++i) names.push_back(list->GetItemText(i, 1));
        return names;
    };
    auto holds = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), sjis(name)) != names.end();
    };
    dialogs.OnDialog(0, [&](platform::ui::Dialog& dialog) {
        ++showing;
        SCOPED_TRACE(showing);
        if (auto* common = dynamic_cast<CQVXComOptSheet*>(&dialog)) {
            // The first showing only makes the choices, one on each page, and is then cancelled;
            // the second must find them again all the same.
            if (showing == 1) {
                platform::ui::ClickControl(&common->m_Page1, 1118);
                ASSERT_TRUE(common->SetActivePage(1));
                platform::ui::ClickControl(&common->m_Page2, 1125);
                return;
            }
            EXPECT_TRUE(platform::ui::IsControlChecked(&common->m_Page1, 1118));
            EXPECT_TRUE(holds(rows(&common->m_Page1, 1116), "プログラム一覧"));
            // The list has to follow the restored button: it is not enough that 1118 is checked if
            // the rows are still those of another family.
            EXPECT_FALSE(holds(rows(&common->m_Page1, 1116), "モジュール構造図"));
            ASSERT_TRUE(common->SetActivePage(1));
            EXPECT_TRUE(platform::ui::IsControlChecked(&common->m_Page2, 1125));
            EXPECT_TRUE(holds(rows(&common->m_Page2, 1123), "プログラム一覧"));
            return;
        }
        auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page4));
        EXPECT_TRUE(platform::ui::IsControlChecked(&sheet.m_Page4, kHomeSysOptIds.nKindArea));
        if (showing == 3) {
            EXPECT_FALSE(platform::ui::IsControlChecked(&sheet.m_Page4, kHomeSysOptIds.nTargetAll));
            // The output target is set by way of the module kind, with the set flag on and the
            // folder method chosen. Cancel drops the kind, so the fourth showing has nKindArea
            // again, but the target must stay.
            ASSERT_TRUE(platform::ui::ClickControl(&sheet.m_Page4, kHomeSysOptIds.nKindModule));
            // A click on a check box turns it over, so it is clicked only when it is off;
            // otherwise a box already set would be cleared.
            if (!platform::ui::IsControlChecked(&sheet.m_Page4, kHomeSysOptIds.nSetFlag)) {
                ASSERT_TRUE(platform::ui::ClickControl(&sheet.m_Page4, kHomeSysOptIds.nSetFlag));
            }
            ASSERT_TRUE(platform::ui::ClickControl(&sheet.m_Page4, kHomeSysOptIds.nMethodFolder));
            ASSERT_TRUE(platform::ui::ClickControl(&sheet.m_Page4, kHomeSysOptIds.nTargetAll));
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page1));
            return;
        }
        EXPECT_TRUE(platform::ui::IsControlChecked(&sheet.m_Page4, kHomeSysOptIds.nTargetAll));
        EXPECT_FALSE(platform::ui::IsControlChecked(&sheet.m_Page4, kHomeSysOptIds.nTargetCalled));
    });
    // The showings end with Cancel but the second.
    for (int answer :
         {platform::ui::IDCANCEL, platform::ui::IDOK, platform::ui::IDCANCEL, platform::ui::IDCANCEL})
        dialogs.Answer(answer);
    // All four commands run in one window, since the choices are remembered only while it is open;
    // a Run for each would start afresh.
    Run([&](CQVHOMEDlg& d) {
        for (int command : {CQVHOMEDlg::ID_COMMON_OPTIONS, CQVHOMEDlg::ID_COMMON_OPTIONS,
                            CQVHOMEDlg::ID_SYSTEM_OPTIONS, CQVHOMEDlg::ID_SYSTEM_OPTIONS})
            ASSERT_TRUE(platform::ui::TriggerCommand(&d, command));
    });
    // The checks in the handler count only if it ran; this makes sure that each command really
    // showed its sheet.
    EXPECT_EQ(showing, 4);
    EXPECT_EQ(Shown(), Messages({}));
}

// The keyword page's additions and the comment page's tab width and in-line
// comments reach the system file on OK only.
TEST_P(MainOptionsTest, TheSystemOptionsStoreTheKeywordsAndTheCommentSettings) {
    // The starting values differ from what the handler chooses, 4 against 8 and 0 against 1, so a
    // change and its absence can both be seen.
    sys.GetSysOption()->GetSysOpCommentOpt()->SetTabSize(4);
    sys.GetSysOption()->GetSysOpCommentOpt()->SetLineCommentFlag(0);
    RegisterSystem("PAY");
    for (bool ok : {false, true}) {
        dialogs.Clear();
        // This dialog opens from within the handler of the sheet, when the add button is clicked,
        // so it must be registered before the command runs. It is closed with OK in both rounds: a
        // keyword accepted here must still be dropped when the sheet is cancelled.
        dialogs.OnDialog(kHomeSysOptIds.nKeywordDlg, [](platform::ui::Dialog& d) {
            d.GetDlgItemAs<QComboBox>(1110)->setCurrentIndex(0);
            d.GetDlgItemAs<QLineEdit>(1107)->setText("CHECKER");
            d.GetDlgItemAs<QLineEdit>(1108)->setText(platform::ui::ToQString(sjis("確認者")));
            platform::ui::ClickControl(&d, platform::ui::IDOK);
        });
        dialogs.OnDialog(0, [&](platform::ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page5));
            ASSERT_TRUE(platform::ui::ClickControl(&sheet.m_Page5, kHomeSysOptIds.nKeywordAdd));
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page6));
            platform::ui::ClickControl(&sheet.m_Page6, kHomeSysOptIds.nTab8);
            platform::ui::ClickControl(&sheet.m_Page6, kHomeSysOptIds.nLineComment);
            if (ok) sheet.PressButton(platform::ui::PSBTN_OK);
        });
        if (!ok) dialogs.Answer(platform::ui::IDCANCEL);
        Run([&](CQVHOMEDlg& d) {
            ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
        });
        CQVXSysManage stored = ReadSmf(SmfPath());
        CQVXDocKeyword* added = stored.GetDataMap()->GetDocKeyword("CHECKER");
        CQVXSysOpCommentOpt* comments = stored.GetSysOption()->GetSysOpCommentOpt();
        ASSERT_NE(comments, nullptr);
        // The keyword is looked up by the name typed into 1107. After Cancel there must be no
        // entry at all, hence the test for null before its text is read.
        EXPECT_EQ(added != nullptr, ok);
        if (added) {
            EXPECT_EQ(added->GetKeyword(), sjis("確認者"));
        }
        EXPECT_EQ(comments->GetTabSize(), ok ? 8 : 4);
        EXPECT_EQ(comments->GetLineCommentFlag(), ok ? 1 : 0);
    }
}

// Comment output after the system sheet: a grammar file newly chosen on the
// comment page turns it on; no grammar file left and none usable turns it
// off; a new template folder weighs the system's grammar files in that
// folder; what is not touched leaves it as it was.
TEST_P(MainOptionsTest, TheSystemSheetDecidesCommentOutputByTheGrammarFilesAndTheTemplateFolder) {
    const std::string grammar = platform::text::sjis("[_Environment]\r\nDescription=給与\r\n");
    const std::string body = product.file("Template/PAYBODY.CRF");
    const std::string hf = product.file("Template/PAYHF.CRF");
    const std::string userFolder = (system.path() / "templates").string();
    const std::string user = userFolder + "/USER.CRF";
    const std::string otherFolder = (system.path() / "other").string();
    fs::create_directories(product.path() / "Template");
    fs::create_directories(otherFolder);
    fs::create_directories(userFolder);
    // The three files have the same contents, so the results depend only on which path is chosen
    // and in which folder it lies.
    for (const std::string& file : {body, hf, user}) qvtest::WriteFile(file, grammar);

    using Edit = std::function<void(CQVXSysOptSheet&)>;
    // The entry of a grammar file ("" the first, no file) in a box of the
    // comment page, chosen as the user does.
    const auto pick = [](CRMCRFComboBox* box, const std::string& path) {
        ASSERT_NE(box, nullptr);
        if (path.empty()) {
            box->setCurrentIndex(0);
            // Setting the index from code does not make a combo box emit activated, which Qt keeps
            // for choices of the user. Without this line the page would not learn of the choice.
            emit box->activated(0);
            return;
        }
        for (int i = 0; i < box->count(); ++i) {
            // An entry may have no record, so the pointer is tested before its path is compared.
            const CRMCRFComboBox::Record* record = box->GetRecord(i);
            if (record && platform::text::EqualsNoCase(record->strPath, path)) {
                box->setCurrentIndex(i);
                emit box->activated(i);
                return;
            }
        }
        ADD_FAILURE() << "not offered: " << path;
    };
    // The header/footer file comes first here, while SetRuleFiles further down takes the body
    // first. The inner function keeps copies of both names, as it runs only when the sheet is
    // shown.
    const auto comments = [pick](std::string hfFile, std::string bodyFile) -> Edit {
        return [=](CQVXSysOptSheet& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page6));
            pick(sheet.m_Page6.GetHFBox(), hfFile);
            pick(sheet.m_Page6.GetBodyBox(), bodyFile);
        };
    };
    // Changes the folder field alone and never opens the comment page, so any change of the
    // comment output comes from the template folder.
    const auto templates = [](std::string folder) -> Edit {
        return [=](CQVXSysOptSheet& sheet) {
            platform::ui::FindControlAs<QLineEdit>(&sheet.m_Page1, kHomeSysOptIds.nTemplate)
                ->setText(platform::ui::ToQString(folder));
        };
    };
    struct Case {
        const char* what;
        std::string storedHF, storedBody, storedTemplates, profile;
        Edit edit;
        // OutputComment before the sheet and after OK. Where a rule should act the two differ;
        // where they are equal, the case shows that the value is left alone.
        int before, after;
    };
    const Case cases[] = {
        {"a body grammar chosen", "", "", "", "", comments("", body), 0, 1},
        {"a header/footer grammar chosen", "", "", "", "", comments(hf, ""), 0, 1},
        {"another body grammar chosen", hf, user, userFolder, "", comments(hf, body), 0, 1},
        {"the stored grammars kept", hf, body, "", "", comments(hf, body), 0, 0},
        {"both grammars taken away", hf, body, "", "", comments("", ""), 1, 0},
        {"both taken away, the applied grammar still usable", hf, "", "", body, comments("", ""), 1, 1},
        {"a template folder holding the system's grammar", "", user, "", "", templates(userFolder), 0, 1},
        {"a template folder without it", "", user, userFolder, "", templates(otherFolder), 1, 0},
        {"the same template folder in other letters", "", user, userFolder, "",
         templates((system.path() / "TEMPLATES").string()), 0, 0},
    };
    // Where file names are case-sensitive this is a second folder and has to exist to be named in
    // the sheet. The window must still take it for the same folder, so the comment output stays 0.
    fs::create_directories(system.path() / "TEMPLATES");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQVXSysOpCommentOpt* stored = sys.GetSysOption()->GetSysOpCommentOpt();
        // sys is carried from case to case, so each one sets all its stored values, the empty ones
        // too, before registering.
        stored->SetRuleFiles(c.storedBody.c_str(), c.storedHF.c_str());
        sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder(c.storedTemplates);
        RegisterSystem("PAY");
        // Written even when empty, or the applied grammar of an earlier case would still be there
        // and could keep the output on.
        CQVHOMEApp::WriteProfileString("AppliedCommentRuleFile", c.profile);
        dialogs.Clear();
        dialogs.OnDialog(0, [&](platform::ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
            c.edit(sheet);
            EXPECT_TRUE(sheet.PressButton(platform::ui::PSBTN_OK));
        });
        Run([&](CQVHOMEDlg& d) {
            // Set after the window has opened, so the sheet starts from this value and not from
            // what the start of the window made of it.
            Info().OutputComment = c.before;
            ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
            EXPECT_EQ(Info().OutputComment, c.after);
        });
        EXPECT_EQ(Shown(), Messages({}));
    }
}

// On a system that is neither Windows nor Solaris nor Linux (where Browse is
// disabled), Browse of the common-resource page offers the storage paths
// listed beside the selected database; the chosen ones join the folder list
// and reach the file on OK. Without a selected database the selection is
// refused.
TEST_P(MainOptionsTest, CommonResourceBrowseOffersThePathsOfTheSelectedDatabase) {
    const std::string db = system.file("PAY_QVHOME.dbm");
    qvtest::WriteFile(db, "database");
    // One path has a trailing slash and one has not; both must be offered without it, as the
    // expected lists show.
    qvtest::WriteFile(system.file("PAY_QVHOME.pps"), "/lib/common\n/lib/area/\n");
    // Gives the list the same write time as the database, so that neither is older than the other.
    fs::last_write_time(system.file("PAY_QVHOME.pps"), fs::last_write_time(db));
    sys.SetPlatForm(3);
    CQVXDatabase entry;
    entry.SetDatabase(db);
    sys.AddDb(&entry);
    CQVXSysOpCommonSource* common = sys.GetSysOption()->GetSysOpCommonSource();
    // With type 1 and both flags of the module source set, the sheet opens with Browse enabled and
    // nothing has to be clicked first.
    common->SetComType(1);
    common->GetComModuleSource()->SetSetFlag(1);
    common->GetComModuleSource()->SetHowtoFlag(1);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "none selected");
        // The database stays registered in both rounds and only the selection is missing in the
        // first, so the refusal depends on the selection and not on an empty database list.
        sys.SetSelectDb(selected ? db : "");
        RegisterSystem("PAY");
        dialogs.Clear();
        std::vector<std::string> offered;
        dialogs.OnDialog(CQVXSelMainPGDlg::IDD, [&](platform::ui::Dialog& d) {
            auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXSelMainPGDlg::IDC_LIST));
            ASSERT_NE(list, nullptr);
            // Notes each offered path and selects its row, so everything offered should join the
            // folder list.
            for (int r = 0; r < list->GetItemCount(); ++r) {
                offered.push_back(list->GetItemText(r, 0));
                list->SetItemState(r, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
            }
            dynamic_cast<CQVXSelMainPGDlg&>(d).OnOK();
        });
        QString field;
        dialogs.OnDialog(0, [&](platform::ui::Dialog& dialog) {
            auto& sheet = dynamic_cast<CQVXSysOptSheet&>(dialog);
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_Page4));
            QWidget* browse = platform::ui::FindControl(&sheet.m_Page4, kHomeSysOptIds.nFolderBrowse);
            ASSERT_NE(browse, nullptr);
            // Expected in both rounds: a missing selection does not disable the button, it is
            // reported only after the click.
            EXPECT_TRUE(browse->isEnabled());
            platform::ui::ClickControl(&sheet.m_Page4, kHomeSysOptIds.nFolderBrowse);
            // Read before OK is pressed, to check what Browse puts into the field apart from what
            // is stored later.
            field =
                platform::ui::FindControlAs<QLineEdit>(&sheet.m_Page4, kHomeSysOptIds.nFolderList)->text();
            EXPECT_TRUE(sheet.PressButton(platform::ui::PSBTN_OK));
        });
        Run([&](CQVHOMEDlg& d) {
            ASSERT_TRUE(platform::ui::TriggerCommand(&d, CQVHOMEDlg::ID_SYSTEM_OPTIONS));
        });
        CQVXSysManage stored = ReadSmf(SmfPath());
        const std::string folders =
            stored.GetSysOption()->GetSysOpCommonSource()->GetComModuleSource()->GetFolder();
        // A platform the document sets do not know offers no categories,
        // which the window says once.
        if (selected) {
            EXPECT_EQ(Shown(), Messages({"MS_WRK_ERR_0202"}));
            EXPECT_EQ(offered, (std::vector<std::string>{"/lib/common", "/lib/area"}));
            // The folder list puts each path in quotes and joins them with nothing between, in the
            // field and in the file alike.
            EXPECT_EQ(field, QString("\"/lib/common\"\"/lib/area\""));
            EXPECT_EQ(folders, "\"/lib/common\"\"/lib/area\"");
        } else {
            // The messages are compared in order: the refusal comes from the click on Browse, the
            // one about the categories after it. OK still works, with an empty folder list.
            EXPECT_EQ(Shown(), Messages({"MS_ADM_ERR_0232", "MS_WRK_ERR_0202"}));
            EXPECT_TRUE(offered.empty());
            EXPECT_EQ(field, QString());
            EXPECT_EQ(folders, "");
        }
    }
}

// Tests written with TEST_P run only once their suite is instantiated, so a new fixture here needs
// a line of its own.
HOME_TEST_ON_STARTING_SYSTEMS(MainTargetsTest);
HOME_TEST_ON_STARTING_SYSTEMS(MainOptionsTest);

}  // namespace
}  // namespace hometest
