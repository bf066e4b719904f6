// The design-document wizard shown: scripted runs through its pages by
// control id, the page flow and help numbers, the checks of the pages, the
// final summaries, and the request that Finish hands over.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>

#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXMainProgramSelectDlg.h"
#include "apps/filelink/wizards/QVXWizardSummary.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/ui/property_sheet.h"

namespace filelinktest {
namespace {

namespace ui = platform::ui;

// Fixture that plays the wizard by script. Its constructor writes a system file the sheet can
// open, RunSheet shows the sheet and plays a script on it, and the small helpers press buttons and
// read controls. Tests then compare the request left in the shared record with the one
// UnattendedDump builds.
class DesignWizardTest : public RequestTest {
protected:
    // The record is changed first and written afterwards, because the sheet works from the file. A
    // test that alters sys later must call WriteSmf again, or the wizard still sees these
    // settings. The value 5 is 4 + 1, so bit 4 is set and no database file has to exist.
    DesignWizardTest() {
        // Creation flag 4 needs no version check.
        sys.GetDb(dbPath)->SetCreate(5);
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        WriteSmf(SmfPath(), sys);
        // Cleared so that the fixture's own record is not already in place when the sheet starts.
        // UnattendedDump puts it back for its own build.
        app->m_OutInfo.m_pSysManage = nullptr;
        app->m_OutInfo.m_nDocFamily = 1;
    }

    using Drive = std::function<void(CQVXDocumentSheet&)>;

    // Runs the sheet modally, driven by the script; catalogue dialogs shown
    // meanwhile are recorded and answered from m_answers (OK when none).
    int RunSheet(const Drive& drive) {
        // Scripts are taken in the order they were pushed, one for each dialog shown. One left
        // over from an earlier run would be played on the sheet in place of the script below.
        ui::ClearDialogScripts();
        ui::PushDialogScript([drive](ui::Dialog& d) {
            // The first page initialises once the sheet's loop runs.
            QCoreApplication::processEvents();
            // The sheet can end itself while the first page initialises, as it does over an
            // unusable database. It is then no longer visible and the script is skipped. The cast
            // relies on the sheet being the first dialog shown.
            if (d.isVisible()) drive(static_cast<CQVXDocumentSheet&>(d));
        });
        // One recorder serves one dialog, so 32 of them cover the messages of a whole run. A test
        // that expects a different dialog midway clears them and pushes its own script, after
        // which no recorders are left for the rest of that run.
        for (int i = 0; i < 32; ++i)
            ui::PushDialogScript([this](ui::Dialog& d) {
                // Stays empty for a dialog that is not the catalogue message box, so an unexpected
                // dialog still leaves an entry in m_shown.
                std::string id;
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    id = ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText());
                m_shown.push_back(id);
                int answer = ui::IDOK;
                // Answers are used up from the front, one for each dialog. With {IDNO} the first
                // dialog gets No and the following ones get OK.
                if (!m_answers.empty()) {
                    answer = m_answers.front();
                    m_answers.erase(m_answers.begin());
                }
                d.EndDialog(answer);
            });
        // Created only after the scripts are queued and destroyed on return. Tests that look at
        // the record after RunSheet therefore also see what the sheet's destructor did, such as
        // closing the system file.
        CQVXDocumentSheet sheet(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
        return sheet.DoModal();
    }

    // The expectation covers only the button taking the press. A page that refuses to be left
    // still passes here, so tests of a refusal check Active afterwards.
    static void Next(CQVXDocumentSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT)); }
    static void Back(CQVXDocumentSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_BACK)); }
    // Gives the template id of the page, not its index in the sheet or its help number: the first
    // page is 1502, with index 0 and help number 1.
    static int Active(CQVXDocumentSheet& s) { return s.GetActivePage()->GetTemplateId(); }
    static void SetPath(CQVXDocumentSheet& s, const std::string& path) {
        s.m_OutputPage.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)
            ->setText(ui::PathToQString(path));
    }
    static std::string Summary(CQVXDocumentSheet& s) {
        return ui::FromQString(
            s.m_LastPage.GetDlgItemAs<QPlainTextEdit>(CQVXDocumentLastWnd::IDC_SUMMARY)->toPlainText());
    }
    // Setting the state makes the list emit its change signal, as a click on the box would.
    // Setting a state the row already has emits nothing, so the call must really change the mark
    // to have an effect.
    static void CheckRow(QListWidget* box, int row, bool on) {
        box->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // The request the unattended runs build from the same record: the
    // windowless selection page for the chosen documents, then the builders.
    std::string UnattendedDump(const std::vector<std::pair<const char*, std::vector<const char*>>>& choice) {
        // Drops the options left by the wizard's run so that they cannot leak into the second
        // build. The call overwrites the request, so callers must take their own Dump() of the
        // wizard's result first.
        app->m_OutputOption = CQVXOOpOption();
        Info().m_pSysManage = &sys;
        Choose(choice);
        CQVXDocumentLastPage last;
        // Called directly on a page that was never shown, which builds the request without a sheet
        // or any typed input.
        last.OnWizardFinish();
        return Dump();
    }

    // Message texts in the order the dialogs appeared, with an empty string for a dialog of
    // another kind. Tests compare it with Messages({...}).
    std::vector<std::string> m_shown;
    // Button ids still to be given, the next one in front. Once it is empty, dialogs are answered
    // with OK.
    std::vector<int> m_answers;
    qvtest::TempDir out;
};

TEST_F(DesignWizardTest, DeliveryWithAllAssetsFlowsThroughTheAssetPageToFinish) {
    std::vector<int> help, pages;
    std::string summary;
    const int result = RunSheet([&](CQVXDocumentSheet& s) {
        // Records the page and its help number at the same moment, so the two lists below match
        // entry by entry.
        const auto note = [&] {
            pages.push_back(Active(s));
            help.push_back(s.m_nCurrentPage);
        };
        note();
        Next(s);
        note();
        EXPECT_TRUE(
            s.m_FormPage.GetDlgItemAs<QAbstractButton>(CQVXDocumentFormPage::IDC_DELIVERY)->isChecked());
        Next(s);
        note();
        Next(s);
        note();
        // Back from the selection page in delivery format returns to 157.
        Back(s);
        note();
        // Goes from 157 through the selection page to 1506. The second visit to 1505 is not noted,
        // which is why it appears once in the expected list.
        Next(s);
        Next(s);
        note();
        Next(s);
        note();
        SetPath(s, out.str());
        Next(s);
        note();
        summary = Summary(s);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
    EXPECT_EQ(result, ui::ID_WIZFINISH);
    // Delivery format takes the asset page 157, help number 3, and passes over the subject page
    // 1504, which has number 4. That is why 4 is absent from the help list.
    EXPECT_EQ(pages, (std::vector<int>{1502, 1503, 157, 1505, 157, 1506, 1507, 1508}));
    EXPECT_EQ(help, (std::vector<int>{1, 2, 3, 5, 3, 6, 7, 8}));
    // front() is evaluated only when the expectation fails, and the vector then has at least one
    // entry, so the call is valid.
    EXPECT_TRUE(m_shown.empty()) << m_shown.front();
    EXPECT_EQ(Info().m_nOutputMethod, 1);
    EXPECT_EQ(Info().m_bDeliveryAllAssets, 1);
    EXPECT_EQ(Info().m_strStorageFolder, out.str());
    // The sheet closed the system file.
    EXPECT_EQ(Info().m_pSmfAccess, nullptr);
    EXPECT_NE(summary.find(sjis("+全資産対象")), std::string::npos) << summary;

    // Taken before UnattendedDump, which rebuilds the same request in place. An empty document
    // list there names the category without picking single documents.
    const std::string shown = Dump();
    EXPECT_EQ(shown, UnattendedDump({{"プログラム設計書", {}}, {"画面設計書", {}}}));
}

TEST_F(DesignWizardTest, DeliveryWithListedMainProgramsKeepsOnlyTheRowsLeft) {
    // The database's main-program list, not older than the database.
    qvtest::WriteFile(dbPath, "db");
    // Written after the database so that its time is not earlier. MAIN1 stands in it twice to show
    // that repeats are dropped: the dialog offers MAIN1 and MAIN3 from here, then MAIN2 from the
    // system.
    qvtest::WriteFile(platform::fs::ReplaceExtension(dbPath, ".mpr"),
                      "/src/pay/MAIN1.cob\r\n/src/pay/MAIN3.cob\r\n/src/pay/MAIN1.cob\r\n");
    std::vector<std::string> listed, offered;
    const int result = RunSheet([&](CQVXDocumentSheet& s) {
        Next(s);
        Next(s);
        CQVXDocumentMainSelPage& page = s.m_MainSelPage;
        // Switches from all assets to a chosen list. The flag in the record changes at once,
        // before Next is pressed.
        EXPECT_TRUE(ui::ClickControl(&page, CQVXDocumentMainSelPage::IDC_SELECT));
        EXPECT_EQ(Info().m_bDeliveryAllAssets, 0);
        // An empty list is refused.
        Next(s);
        EXPECT_EQ(Active(s), 157);
        // The dialog offers the list file's programs once each, then the system's.
        ui::ClearDialogScripts();
        // Has to replace the recorders of RunSheet. One of them would otherwise take this dialog
        // and close it with OK before any row was selected.
        ui::PushDialogScript([&](ui::Dialog& d) {
            auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXMainProgramSelectDlg::IDC_LIST));
            for (int i = 0; i < list->GetItemCount(); ++i) {
                // Column 1 holds the folder and column 0 the program name without its extension,
                // so the first row reads /src/pay/MAIN1.
                offered.push_back(list->GetItemText(i, 1) + "/" + list->GetItemText(i, 0));
                list->SetItemState(i, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
            }
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&page, CQVXDocumentMainSelPage::IDC_ADD));
        // Read before Next, so it shows what the page's list holds, while the check below shows
        // what leaving the page stored in the record.
        listed = page.GetRowPaths();
        Next(s);
        EXPECT_EQ(Info().m_MainProgramsChosen,
                  (CQVXStringArray{"/src/pay/MAIN1.cob", "/src/pay/MAIN3.cob", "/src/pay/MAIN2.cob"}));
        // A program removed from the list is not documented.
        Back(s);
        auto* list = dynamic_cast<CListCtrlEx*>(page.GetDlgItem(CQVXDocumentMainSelPage::IDC_LIST));
        // Row 1 is MAIN3, so deleting it leaves MAIN1 and MAIN2. The list kept its rows while the
        // next page was shown, otherwise there would be nothing to select here.
        list->SetItemState(1, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
        EXPECT_TRUE(ui::ClickControl(&page, CQVXDocumentMainSelPage::IDC_DELETE));
        // Three presses lead from 157 over 1505 and 1506 to the output page 1507. The stored
        // program list is written anew on leaving 157, so the deletion reaches the request.
        Next(s);
        Next(s);
        Next(s);
        SetPath(s, out.str());
        Next(s);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
    EXPECT_EQ(result, ui::ID_WIZFINISH);
    EXPECT_EQ(offered, (std::vector<std::string>{"/src/pay/MAIN1", "/src/pay/MAIN3", "/src/pay/MAIN2"}));
    EXPECT_EQ(listed,
              (std::vector<std::string>{"/src/pay/MAIN1.cob", "/src/pay/MAIN3.cob", "/src/pay/MAIN2.cob"}));
    EXPECT_EQ(Info().m_MainProgramsChosen, (CQVXStringArray{"/src/pay/MAIN1.cob", "/src/pay/MAIN2.cob"}));
    const std::string shown = Dump();
    EXPECT_EQ(shown, UnattendedDump({{"プログラム設計書", {}}, {"画面設計書", {}}}));
}

// Single format replaces the asset page by the subject page 1504 and allows one category at a
// time. The run then finishes with one document of one category.
TEST_F(DesignWizardTest, SingleFormatOverTheDatabase) {
    std::vector<int> help;
    const int result = RunSheet([&](CQVXDocumentSheet& s) {
        Next(s);
        EXPECT_TRUE(ui::ClickControl(&s.m_FormPage, CQVXDocumentFormPage::IDC_SINGLE));
        EXPECT_TRUE(
            s.m_FormPage.GetDlgItemAs<QAbstractButton>(CQVXDocumentFormPage::IDC_DATABASE)->isChecked());
        Next(s);
        EXPECT_EQ(Active(s), 1504);
        help.push_back(s.m_nCurrentPage);
        Next(s);
        EXPECT_EQ(Active(s), 1505);
        auto* categories = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
        auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
        // Nothing checked: refused.
        Next(s);
        EXPECT_EQ(Active(s), 1505);
        // Checking a document checks its category; a second category unchecks the first.
        const int program = categories->count() - 2;
        // The document list shows the current category, so the row must be made current before its
        // documents can be marked.
        categories->setCurrentRow(program);
        CheckRow(documents, 0, true);
        EXPECT_EQ(categories->item(program)->checkState(), Qt::Checked);
        // Marks move in both directions: checking the last row clears the program row, and
        // checking the program row again clears the last one.
        CheckRow(categories, program + 1, true);
        EXPECT_EQ(categories->item(program)->checkState(), Qt::Unchecked);
        CheckRow(categories, program, true);
        EXPECT_EQ(categories->item(program + 1)->checkState(), Qt::Unchecked);
        Back(s);
        EXPECT_EQ(Active(s), 1504);
        Next(s);
        // The marks survive going back without a change of subject.
        EXPECT_EQ(categories->item(program)->checkState(), Qt::Checked);
        Next(s);
        Next(s);
        SetPath(s, out.str());
        Next(s);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
    EXPECT_EQ(result, ui::ID_WIZFINISH);
    EXPECT_EQ(help, std::vector<int>{4});
    EXPECT_EQ(Info().m_nOutputMethod, 2);
    EXPECT_EQ(Info().m_nMainType, 1);
    EXPECT_EQ(Info().m_nAssetKind, 1);
    EXPECT_EQ(Info().m_nOutputType, 2);
    // Must stop the test when it fails, because the next line reads element 0.
    ASSERT_EQ(Info().m_OutputCatList->size(), 1u);
    EXPECT_EQ((*Info().m_OutputCatList)[0]->m_Documents.size(), 1u);
    const std::string shown = Dump();
    // Row 0 of the program category, the one checked above, is the document named here.
    EXPECT_EQ(shown, UnattendedDump({{"プログラム設計書", {"プログラム概要"}}}));
}

TEST_F(DesignWizardTest, SourcesOfTheDevelopmentManagerWithoutAnyStayOnTheSubjectPage) {
    // Set before the sheet is created, because the form page takes its preselected source from
    // this flag.
    Info().m_bDevMgrSources = 1;
    RunSheet([&](CQVXDocumentSheet& s) {
        Next(s);
        EXPECT_TRUE(
            s.m_FormPage.GetDlgItemAs<QAbstractButton>(CQVXDocumentFormPage::IDC_SOURCES)->isChecked());
        Next(s);
        // Leaving the form page stores method 4 for these sources; the database choice of the
        // single-format test stores 2.
        EXPECT_EQ(Info().m_nOutputMethod, 4);
        // Refused, since no source has been chosen. The message is answered with OK by a recorder
        // and the subject page stays active.
        Next(s);
        EXPECT_EQ(Active(s), 1504);
    });
    EXPECT_EQ(m_shown, Messages({"MS_WRK_0105"}));
}

TEST_F(DesignWizardTest, AnUnusableDatabaseEndsTheWizardWithMinusOne) {
    // No file behind the registered database (flags without bit 4).
    sys.GetDb(dbPath)->SetCreate(1);
    // The constructor already wrote the file with flags 5, so it has to be written again for the
    // sheet to see the new value.
    WriteSmf(SmfPath(), sys);
    // The script has nothing to do, because the sheet shows its message and ends by itself while
    // the first page initialises.
    EXPECT_EQ(RunSheet([](CQVXDocumentSheet&) {}), -1);
    EXPECT_EQ(m_shown, Messages({"MS_ADM_ERR_0225"}));
    // An empty path and a path without a file behind it both give 2. A usable database gives 0 and
    // one of the wrong version gives 1.
    EXPECT_EQ(CQVXDocumentLastPage::CheckAnalysisDbVersion("", 1), 2);
    EXPECT_EQ(CQVXDocumentLastPage::CheckAnalysisDbVersion(dbPath, 1), 2);
}

// The program started with -Os shows the wizard and hands its request over.
TEST_F(DesignWizardTest, TheProgramRunsTheWizardAndHandsTheRequestOver) {
    ui::ClearDialogScripts();
    std::vector<std::string> shots;
    // The program creates the sheet itself, so RunSheet cannot be used and the script is queued
    // before Run. No recorders follow it, as this run expects no messages.
    ui::PushDialogScript([&](ui::Dialog& d) {
        QCoreApplication::processEvents();
        auto& s = static_cast<CQVXDocumentSheet&>(d);
        const auto shot = [&](const char* name) {
            // Pictures of the pages when asked for (QV_WIZARD_SHOTS names a folder).
            if (const char* folder = std::getenv("QV_WIZARD_SHOTS"))
                s.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
            // The name is recorded whether or not a picture was saved, so the expected list does
            // not depend on the environment variable.
            shots.push_back(name);
        };
        shot("first");
        // Three presses reach the selection page by way of 1503 and 157. The next two lead to
        // 1507, where the path is needed before Next.
        Next(s);
        Next(s);
        Next(s);
        shot("selection");
        Next(s);
        Next(s);
        SetPath(s, out.str());
        Next(s);
        EXPECT_EQ(Active(s), 1508);
        shot("final");
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
    EXPECT_EQ(Run({"-Os"}), 0);
    EXPECT_EQ(shots, (std::vector<std::string>{"first", "selection", "final"}));
    // One call with the request is expected, and fromMain distinguishes this route of handing it
    // over.
    EXPECT_EQ(generator.calls, 1);
    EXPECT_EQ(generator.fromMain, 0);
    EXPECT_EQ(app->m_OutInfo.m_nDocFamily, 1);
    const std::string shown = Dump();
    // Put in place after Run and before the unattended build, with its texts read from the
    // MSGFILE.CSV of the test's product folder.
    app->m_pMessageMap =
        std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
    EXPECT_EQ(shown, UnattendedDump({{"プログラム設計書", {}}, {"画面設計書", {}}}));
}

TEST_F(DesignWizardTest, HelpTopicsFollowThePageNumbers) {
    EXPECT_EQ(CQVXDocumentSheet::HelpTopic(1), "HP_WRK_0501");
    // Page 3 is the asset page, and its topic 0510 lies outside the run of the others: 1 gives
    // 0501, 5 gives 0504 and 8 gives 0508. The topic cannot be worked out from the number alone.
    EXPECT_EQ(CQVXDocumentSheet::HelpTopic(3), "HP_WRK_0510");
    EXPECT_EQ(CQVXDocumentSheet::HelpTopic(5), "HP_WRK_0504");
    EXPECT_EQ(CQVXDocumentSheet::HelpTopic(8), "HP_WRK_0508");
    // Valid numbers run from 1 to 8. The values just outside, 0 and 9, give an empty topic.
    EXPECT_EQ(CQVXDocumentSheet::HelpTopic(0), "");
    EXPECT_EQ(CQVXDocumentSheet::HelpTopic(9), "");
    CQVXDocumentSheet sheet(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
    ASSERT_EQ(sheet.GetPageCount(), 8);
    // The asset page was added last, at index 7, although it is the third page of the delivery
    // flow. The index of a page therefore says nothing about when it is shown.
    EXPECT_EQ(sheet.GetPage(7)->GetTemplateId(), 157);
    EXPECT_EQ(sheet.GetPage(0)->GetTitle(), sjis("ドキュメント出力（設計書・開始）"));
    EXPECT_EQ(sheet.GetPage(7)->GetTitle(), sjis("ドキュメント出力（設計書・出力資産選択）"));
}

// The sheet is never run here: its construction and destruction alone decide what becomes of the
// open system file.
TEST_F(DesignWizardTest, TheKeepFlagLeavesTheSystemFileOpen) {
    auto* access = new CQVXSmfAccess;
    ASSERT_EQ(access->OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 1), 0);
    // From here the shared record holds the pointer. The test does not delete it, and the second
    // sheet below clears it from the record.
    Info().m_pSmfAccess = access;
    {
        CQVXDocumentSheet sheet(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
        // Read when the sheet is destroyed at the end of this block. With the flag set the access
        // object stays in the record; without it, as in the second sheet, the record is left with
        // null.
        sheet.m_MainSelPage.m_bKeepSystemFile = 1;
    }
    EXPECT_EQ(Info().m_pSmfAccess, access);
    { CQVXDocumentSheet sheet(IDS_FLK_DESIGN_CAPTION, nullptr, 0); }
    EXPECT_EQ(Info().m_pSmfAccess, nullptr);
}

TEST_F(DesignWizardTest, TheFileNameMethodButtonOpensTheDialog) {
    // Both values start at 1, so that the 2 expected at the end can only come from the choices
    // made in the dialog.
    Info().m_nFileNameOut = 1;
    Info().m_nCopyNameOut = 1;
    RunSheet([&](CQVXDocumentSheet& s) {
        Next(s);
        Next(s);
        Next(s);
        Next(s);
        // A failed ASSERT inside the script returns from the script only. The checks after
        // RunSheet still run.
        ASSERT_EQ(Active(s), 1506);
        // Removes the recorders, which would otherwise take the name dialog and close it before
        // the radio buttons were clicked.
        ui::ClearDialogScripts();
        std::string caption;
        ui::PushDialogScript([&](ui::Dialog& d) {
            caption = ui::FromQString(d.windowTitle());
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_FILEONLY);
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_COPYFILE);
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, CQVXDocumentOptionPage::IDC_NAME_METHOD));
        EXPECT_EQ(caption, sjis("設計書出力方法"));
        // Decoration of lists only when the delivery order holds a list.
        EXPECT_TRUE(s.m_OptionPage.GetDlgItem(CQVXDocumentOptionPage::IDC_LINE_SHADING)->isEnabled());
        EXPECT_TRUE(s.m_OptionPage.GetDlgItem(CQVXDocumentOptionPage::IDC_EXTERNAL_MAIN)->isEnabled());
    });
    EXPECT_EQ(Info().m_nFileNameOut, 2);
    EXPECT_EQ(Info().m_nCopyNameOut, 2);
}

TEST_F(DesignWizardTest, TheFileNameMethodDialogShowsTheStoredChoice) {
    struct Shown {
        bool fullPath, fileOnly, sourceName, copyFile;
    };
    std::vector<Shown> shown;
    RunSheet([&](CQVXDocumentSheet& s) {
        for (int i = 0; i < 4; ++i) Next(s);
        ASSERT_EQ(Active(s), 1506);
        // Queues a new script for each opening, because a script is used up by the dialog it was
        // played on.
        const auto open = [&] {
            ui::ClearDialogScripts();
            ui::PushDialogScript([&](ui::Dialog& d) {
                shown.push_back({ui::IsControlChecked(&d, CQVXDods541Dlg::IDC_RADIO_FULLPATH),
                                 ui::IsControlChecked(&d, CQVXDods541Dlg::IDC_RADIO_FILEONLY),
                                 ui::IsControlChecked(&d, CQVXDods541Dlg::IDC_RADIO_SOURCENAME),
                                 ui::IsControlChecked(&d, CQVXDods541Dlg::IDC_RADIO_COPYFILE)});
                // Cancelled on purpose, so that a changed value in the record cannot come from the
                // dialog's OK.
                ui::ClickControl(&d, ui::IDCANCEL);
            });
            EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, CQVXDocumentOptionPage::IDC_NAME_METHOD));
        };
        // 1 and 1 show as full path and source name. In the second round 0 and 7 both show as the
        // other choice, file only and copy file, and are stored as 2 and 2.
        Info().m_nFileNameOut = 1;
        Info().m_nCopyNameOut = 1;
        open();
        // Values the dialog has no choice for read as the request reads them.
        Info().m_nFileNameOut = 0;
        Info().m_nCopyNameOut = 7;
        open();
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].fullPath && !shown[0].fileOnly && shown[0].sourceName && !shown[0].copyFile);
    EXPECT_TRUE(!shown[1].fullPath && shown[1].fileOnly && !shown[1].sourceName && shown[1].copyFile);
    EXPECT_EQ(Info().m_nFileNameOut, 2) << "stored as shown, though the dialog was cancelled";
    EXPECT_EQ(Info().m_nCopyNameOut, 2);
}

// The output page alone in a wizard (with a page after it), for its checks.
struct Outcome {
    // Serves as both case and result. A case gives the path to type, the answers to its messages
    // and what is expected; a result has answers left empty. passed is true when Next moved on to
    // the following page.
    std::string typed;
    std::vector<int> answers;
    std::vector<std::string> messages;
    bool passed;
};

// Tests the checks made when the output page is left, without the seven other pages of the wizard.
// Several paths are tried in one modal run, so a case starts with the files the earlier ones left
// behind.
class DestinationTest : public DesignWizardTest {
protected:
    // Runs Next on the page with each typed path; what happened to each.
    std::vector<Outcome> Try(int family, const std::vector<Outcome>& cases) {
        Info().m_nDocFamily = static_cast<uint8_t>(family);
        // Family 2 is tried with output type 1, for which the page expects the extension .xls. The
        // other families get type 2 and a folder as destination.
        Info().m_nOutputType = family == 2 ? 1 : 2;
        std::vector<Outcome> got;
        ui::ClearDialogScripts();
        ui::PushDialogScript([&](ui::Dialog& d) {
            auto& sheet = static_cast<ui::PropertySheet&>(d);
            for (const Outcome& c : cases) {
                // Messages and answers start afresh for each case, so an answer nobody asked for
                // cannot reach the next path.
                m_shown.clear();
                m_answers = c.answers;
                // A passed case leaves the sheet on the second page, so the output page must be
                // brought back before the next path is typed.
                sheet.SetActivePage(0);
                page.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)
                    ->setText(ui::PathToQString(c.typed));
                sheet.PressButton(ui::PSBTN_NEXT);
                got.push_back({c.typed, {}, m_shown, sheet.GetActiveIndex() == 1});
            }
        });
        // These serve all cases of the run together. They must be pushed after the sheet's own
        // script, since the sheet is the first dialog shown.
        for (int i = 0; i < 64; ++i)
            ui::PushDialogScript([this](ui::Dialog& d) {
                // Texts pass through LinesOf here and in Formatted, so line ends do not matter in
                // the comparison.
                m_shown.push_back(LinesOf(ui::FromQString(
                    d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
                int answer = ui::IDOK;
                if (!m_answers.empty()) {
                    answer = m_answers.front();
                    m_answers.erase(m_answers.begin());
                }
                d.EndDialog(answer);
            });
        ui::PropertySheet sheet("test");
        sheet.AddPage(&page);
        sheet.AddPage(&after);
        sheet.SetWizardMode();
        sheet.DoModal();
        // The pages are members of the fixture and outlive the local sheet, so they are taken out
        // before the sheet is destroyed.
        sheet.RemovePage(&after);
        sheet.RemovePage(&page);
        return got;
    }
    // Builds the expected text of a message that carries an inserted value, such as the extension
    // .xls in MS_WRK_ERR_0210.
    std::string Formatted(const char* id, const std::string& insert) const {
        return LinesOf(QVXFormatCatalogueText(catalogue->GetMessage(id), {insert}));
    }

    CQVXDocumentOutputPage page;
    // Gives Next somewhere to go: when it becomes active, at index 1, the typed path was accepted.
    ui::PropertyPage after{9999};
};

TEST_F(DestinationTest, FileDestinations) {
    const std::string keep = out.file("old.xls");
    // Mode 0200 allows the owner to write but not to read. The path must still be accepted, so the
    // trial may ask only for write access. The mode is restored below so that the contents can be
    // compared.
    qvtest::WriteFile(keep, "keep");
    ::chmod(keep.c_str(), 0200);
    // The dot in the folder name makes sure the extension is taken from the last part of the path:
    // dir.d/list has none and is refused.
    fs::create_directories(out.path() / "dir.d");
    const std::string missing = out.file("missing");
    const std::string ext = Formatted("MS_WRK_ERR_0210", ".xls");
    // The order matters. The missing folder is first refused with No and so stays missing, and
    // only the last case creates it with Yes. NEW.XLS passes because the case of the extension is
    // ignored, while a bare list.xls is refused for having no folder.
    const std::vector<Outcome> cases = {
        {"", {}, {Formatted("MS_COM_0115", sjis("ドキュメントの出力先"))}, false},
        {"list.xls", {}, Messages({"MS_COM_0118"}), false},
        {out.file("list.txt"), {}, {ext}, false},
        {out.file("dir.d/list"), {}, {ext}, false},
        {missing + "/list.xls", {ui::IDNO}, Messages({"MS_COM_0003"}), false},
        {out.str(), {}, Messages({"MS_WRK_ERR_0209"}), false},
        {keep, {}, {}, true},
        {out.file("NEW.XLS"), {}, {}, true},
        {missing + "/list.xls", {ui::IDYES}, Messages({"MS_COM_0003"}), true},
    };
    const std::vector<Outcome> got = Try(2, cases);
    // Guards the loop, which reads both vectors by the same index.
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[i].messages, cases[i].messages) << cases[i].typed;
        EXPECT_EQ(got[i].passed, cases[i].passed) << cases[i].typed;
    }
    // The trial leaves an existing file as it was and removes only its own.
    ::chmod(keep.c_str(), 0600);
    EXPECT_EQ(qvtest::ReadFile(keep), "keep");
    EXPECT_FALSE(fs::exists(out.file("NEW.XLS")));
    // The folder created on Yes remains, while the trial file inside it is gone again.
    EXPECT_TRUE(fs::is_directory(missing));
    EXPECT_FALSE(fs::exists(missing + "/list.xls"));
    // The last accepted path is the one stored; refused paths do not replace it.
    EXPECT_EQ(Info().m_strStorageFolder, missing + "/list.xls");
    EXPECT_EQ(Info().m_nOutputType, 1);
}

TEST_F(DestinationTest, FolderDestinations) {
    // Two levels are missing here, new and docs, and one Yes has to create both.
    const std::string created = out.file("new") + "/docs";
    const std::vector<Outcome> cases = {
        {created, {ui::IDNO}, Messages({"MS_COM_0003"}), false},
        {created + "/", {ui::IDYES}, Messages({"MS_COM_0003"}), true},
        {out.str() + "/", {}, {}, true},
    };
    // The second case asks again, which shows that No created nothing. The third asks nothing, as
    // its folder exists.
    const std::vector<Outcome> got = Try(1, cases);
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[i].messages, cases[i].messages) << cases[i].typed;
        EXPECT_EQ(got[i].passed, cases[i].passed) << cases[i].typed;
    }
    EXPECT_TRUE(fs::is_directory(created));
    // Typed with a trailing slash and stored without it.
    EXPECT_EQ(Info().m_strStorageFolder, out.str());
}

// Final-page summaries of the four kinds of order.
class SummaryTest : public RequestTest {
protected:
    // Compares the text with a stored file named after the case. With QV_UPDATE_GOLDEN set it
    // writes that file and returns before comparing, so such a run passes whatever the text is.
    void ExpectText(const std::string& name, std::string text) {
        // The temporary folders differ from run to run, so their paths are replaced by fixed marks
        // before the text is written or compared.
        text = ReplaceAll(ReplaceAll(text, dbs.str(), "<DBS>"), product.str(), "<PRODUCT>");
        const std::string path = std::string(QV_WIZARD_GOLDEN_DIR) + "/summary_" + name + ".txt";
        if (std::getenv("QV_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << text;
            return;
        }
        EXPECT_EQ(text, qvtest::ReadFile(path)) << name;
    }
};

// The summary tests fill the record by hand instead of running the pages, so each field that
// should appear in the text must be set here.
TEST_F(SummaryTest, Delivery) {
    Info().m_strSystemId = "PAY";
    Info().m_nDocFamily = 1;
    Info().m_nOutputForm = 1;
    Info().m_nOutputMethod = 1;
    Info().m_nDbCreate = 1;
    // Has to be 0 for the chosen list to count; with 1 the order covers all assets.
    Info().m_bDeliveryAllAssets = 0;
    Info().m_MainProgramsChosen = {"/src/pay/MAIN1.cob", "/src/pay/MAIN2.cob"};
    Info().m_nOutputType = 4;
    Info().m_bCover = 1;
    Info().m_bLineShading = 1;
    // The two name settings get different values, so exchanging them would change the text.
    Info().m_nFileNameOut = 1;
    Info().m_nCopyNameOut = 2;
    Info().m_bExternalMainProgram = 1;
    Choose({{"プログラム設計書", {}}, {"画面設計書", {}}});
    ExpectText("delivery", QVXFinalSummary(Info(), 1));
}

TEST_F(SummaryTest, Single) {
    Info().m_strSystemId = "PAY";
    Info().m_strAutoDatabase = dbPath;
    Info().m_nDocFamily = 1;
    Info().m_nOutputForm = 2;
    Info().m_nOutputMethod = 4;
    Info().m_nMainType = 1;
    Info().m_nAssetKind = 3;
    Info().m_nDbCreate = 1;
    Info().m_nDbCreateType = 3;
    Info().m_nOutputType = 6;
    // Goes with output method 4, where the order covers listed sources and not the assets of a
    // database.
    Info().m_SelectedSources = {"/src/pay/A.cob", "/src/pay/B.cob"};
    Info().m_bCommentOutput = 1;
    Info().m_nJapaneseName = 2;
    Choose({{"画面設計書", {"画面レイアウト", "画面項目定義"}}});
    ExpectText("single", QVXFinalSummary(Info(), 1));
}

TEST_F(SummaryTest, List) {
    Info().m_strSystemId = "PAY";
    Info().m_nDocFamily = 2;
    Info().m_nOutputForm = 2;
    Info().m_nOutputMethod = 2;
    Info().m_nMainType = 2;
    // Holds two bits, 0x10 and 0x20, where the order for one copy-library kind on the subject page
    // stores the single value 4.
    Info().m_nAssetKind = 0x30;
    Info().m_nDbCreate = 2;
    Info().m_nOutputType = 5;
    Info().m_bMainProgramOnly = 1;
    Info().m_bRuledLine = 1;
    Choose({{"プログラム設計書", {"プログラム一覧"}}});
    // A file and not a folder, in line with family 2 in the destination tests.
    Info().m_strStorageFolder = "/out/list.xlsx";
    ExpectText("list", QVXFinalSummary(Info(), 4));
}

TEST_F(SummaryTest, Investigation) {
    Info().m_strSystemId = "PAY";
    Info().m_nDocFamily = 3;
    Info().m_nDbCreate = 1;
    Info().m_nOutputType = 3;
    // One condition with each wildcard character, so both have to come through into the text
    // unchanged.
    Info().m_TargetConditions = {"AMOUNT*", "TOTAL-?"};
    // 2 and 3 differ, so the target and counter settings cannot be exchanged unnoticed.
    Info().m_nTargetFileNameOut = 2;
    Info().m_nCounterFileNameOut = 3;
    Info().m_nCrossLayout = 2;
    Info().m_nCrossLineNumber = 1;
    Info().m_nCrossCopyExpand = 1;
    Info().m_bCsvLineLimit = 1;
    // The count goes together with the limit flag set just before it.
    Info().m_nCsvMaxLines = 500;
    Info().m_bCsvHeader = 1;
    Info().m_nCopyKindCobol = 1;
    Info().m_nCopyKindForm = 16;
    Choose({{"影響調査", {"データ項目対プログラム", "登録集対プログラム"}}});
    Info().m_strStorageFolder = "/out/impact.csv";
    ExpectText("investigation", QVXFinalSummary(Info(), 1));
}

}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {
TEST_F(DesignWizardTest, CancelOnTheOutputPage) {
    EXPECT_EQ(RunSheet([&](CQVXDocumentSheet& s) {
                  // Five presses pass 1503, 157, 1505 and 1506 and end on 1507. The script then
                  // returns without closing the sheet, and the run ends as a cancel.
                  for (int i = 0; i < 5; ++i) Next(s);
                  EXPECT_EQ(Active(s), 1507);
              }),
              ui::IDCANCEL);
}
}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {

// A real analysis database of version 4 passes; the same file marked as
// version 3 is refused and ends the wizard with -1.
TEST_F(DesignWizardTest, AVersion3DatabaseGivesItsMessageAndEndsTheWizard) {
    namespace reg = platform::registry;
    // Sets the product directory to the folder with the built libraries, and is imported before
    // the compiler runs and the COBOL library is loaded.
    const std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"" +
        qvtest::BuildLibDir() + "/\"\n";
    ASSERT_EQ(reg::ImportRegText(text), 0);
    qvtest::TempDir src;
    const std::string source = src.file("PAYMAIN.cob");
    // Fixed-format source: seven blanks put the headers in column 8, and eleven put the statement
    // in column 12.
    qvtest::WriteFile(source,
                      "       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. PAYMAIN.\r\n"
                      "       PROCEDURE DIVISION.\r\n           STOP RUN.\r\n");
    // The option file asks the compiler for the analysis file PAYMAIN.sai, from which the database
    // is built below.
    qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\n");
    const auto r =
        platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string sai = platform::fs::ReplaceExtension(source, ".sai");
    {
        // The block ends the life of the library object before the database is opened directly
        // through SQLite.
        CQVXCobolAPI api;
        ASSERT_EQ(api.Load(1), 1);
        // The list of input files ends with a null pointer instead of carrying a count.
        const char* list[] = {sai.c_str(), nullptr};
        api.KTACreateDB(0, dbPath.c_str(), list);
    }
    // The result of KTACreateDB is not looked at, so the existence of the file is what shows that
    // the database was made.
    ASSERT_TRUE(fs::exists(dbPath));
    EXPECT_EQ(CQVXDocumentLastPage::CheckAnalysisDbVersion(dbPath, 1), 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    // Only the version entry changes. The rest of the database is still the one that passed, so
    // the result 1 below can come from nothing but the version.
    EXPECT_EQ(
        sqlite3_exec(db, "UPDATE meta SET value = '3' WHERE key = 'version'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(CQVXDocumentLastPage::CheckAnalysisDbVersion(dbPath, 1), 1);

    // Without bit 4 the wizard checks the version of the database. With the fixture's 5 it would
    // skip the check and start normally.
    sys.GetDb(dbPath)->SetCreate(1);
    WriteSmf(SmfPath(), sys);
    EXPECT_EQ(RunSheet([](CQVXDocumentSheet&) {}), -1);
    EXPECT_EQ(m_shown, Messages({"MS_ADM_ERR_0225"}));
}

}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {

// Delivery format: a category's mark goes to all its documents; a document
// unchecked leaves the category checked while another stays; copied
// documents start unchecked.
TEST_F(DesignWizardTest, DeliveryCheckListsFollowTheCategoryMarks) {
    RunSheet([&](CQVXDocumentSheet& s) {
        Next(s);
        Next(s);
        Next(s);
        ASSERT_EQ(Active(s), 1505);
        auto* categories = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
        auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
        ASSERT_GE(categories->count(), 2);
        // As in the single-format test, the last row but one is the program design category, and
        // the last is the screen design category.
        const int program = categories->count() - 2;
        categories->setCurrentRow(program);
        ASSERT_EQ(documents->count(), 6);
        EXPECT_EQ(documents->item(3)->checkState(), Qt::Unchecked);  // user flag 8
        // Clearing the category clears all six of its documents, which gives a known state before
        // a single one is checked again.
        CheckRow(categories, program, false);
        for (int i = 0; i < documents->count(); ++i)
            EXPECT_EQ(documents->item(i)->checkState(), Qt::Unchecked);
        // Checking one document brings its category's mark back, but not those of the other
        // documents.
        CheckRow(documents, 1, true);
        EXPECT_EQ(categories->item(program)->checkState(), Qt::Checked);
        // Both categories stay checked in delivery format.
        EXPECT_EQ(categories->item(program + 1)->checkState(), Qt::Checked);
        // Leaving the page writes the marks into the record, which the checks after the run read.
        Next(s);
        ASSERT_EQ(Active(s), 1506);
    });
    // Both categories are handed over in the order of the list, so element 0 is the program
    // category, with only the document of row 1 in it.
    ASSERT_EQ(Info().m_OutputCatList->size(), 2u);
    ASSERT_EQ((*Info().m_OutputCatList)[0]->m_Documents.size(), 1u);
    EXPECT_EQ((*Info().m_OutputCatList)[0]->m_Documents[0]->m_strName, sjis("セクション構造図"));
}

}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {

// Neither COBOL nor object-oriented COBOL: both definition kinds are off and
// Next asks for one; the copy-library subject checks COBOL copy libraries.
TEST_F(DesignWizardTest, SubjectPageWithoutLanguages) {
    // Takes back the COBOL flag the constructor set. The file is written again so that the sheet
    // reads the change.
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(0);
    WriteSmf(SmfPath(), sys);
    RunSheet([&](CQVXDocumentSheet& s) {
        Next(s);
        EXPECT_TRUE(ui::ClickControl(&s.m_FormPage, CQVXDocumentFormPage::IDC_SINGLE));
        Next(s);
        ASSERT_EQ(Active(s), 1504);
        CQVXDocumentObjectPage& page = s.m_ObjectPage;
        for (int id : {CQVXDocumentObjectPage::IDC_PROGRAM_FILES, CQVXDocumentObjectPage::IDC_CLASS_FILES}) {
            EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
            EXPECT_FALSE(page.GetDlgItemAs<QAbstractButton>(id)->isChecked()) << id;
        }
        // Refused with a message, since neither definition kind can be checked and the subject is
        // therefore incomplete.
        Next(s);
        EXPECT_EQ(Active(s), 1504);
        // Choosing copy libraries gives the page a subject that needs neither language, so the
        // next press goes through.
        EXPECT_TRUE(ui::ClickControl(&page, CQVXDocumentObjectPage::IDC_COPY));
        EXPECT_TRUE(page.GetDlgItemAs<QAbstractButton>(CQVXDocumentObjectPage::IDC_COBOL_COPY)->isChecked());
        Next(s);
        EXPECT_EQ(Active(s), 1505);
    });
    // The first message is the refusal. If none had been shown, front() would have no element to
    // return.
    EXPECT_EQ(m_shown.front(), Text("MS_WRK_0001"));
    // The copy-library subject is stored as main type 2 with asset kind 4, where the single-format
    // run over programs stores 1 and 1.
    EXPECT_EQ(Info().m_nMainType, 2);
    EXPECT_EQ(Info().m_nAssetKind, 4);
}

}  // namespace
}  // namespace filelinktest
