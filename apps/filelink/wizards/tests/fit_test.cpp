// The document, list and investigation wizards' pages, their option
// dialogs and the file name method dialog on a 1366x768 screen: nothing
// lies outside its window and every caption fits.
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <set>

#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXExacopyDlg.h"
#include "apps/filelink/wizards/CQVXExacsvDlg.h"
#include "apps/filelink/wizards/CQVXExadataitemDlg.h"
#include "apps/filelink/wizards/CQVXExafileDlg.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXExaoptionDlg.h"
#include "apps/filelink/wizards/tests/list_fixture.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/ui/testing/layout_check.h"

namespace filelinktest {
namespace {

using platform::ui::testing::ShownLayoutFaults;
using Faults = std::set<std::string>;

// Each fault is stored with the template id of the window passed in, so a failure names the window
// as well as the fault. Because the faults go into a set, one that turns up on several passes with
// the same id and text is kept once.
void Note(ui::Dialog& window, Faults& faults) {
    const std::string page = std::to_string(window.GetTemplateId());
    for (const std::string& f : ShownLayoutFaults(&window)) faults.insert(page + " | " + f);
}

// The faults of every dialog shown meanwhile, each cancelled.
void NoteDialogs(Faults& faults) {
    // Scripts left from an earlier call are dropped first, so calling this again before the next
    // click does not pile them up. The queued scripts hold a reference to the caller's set, which
    // must outlive the click that runs them.
    ui::ClearDialogScripts();
    // Four scripts are queued because one click may lead to more than one dialog; those not used
    // stay queued until the next clear.
    for (int i = 0; i < 4; ++i)
        ui::PushDialogScript([&faults](ui::Dialog& d) {
            Note(d, faults);
            d.EndDialog(ui::IDCANCEL);
        });
}

class ListFitTest : public ListWizardTest {};

// The other tests mean something only at this screen size, so a wrong platform setup shows up here
// under its own name. The available area is compared, not the full one, so space reserved by a
// panel would also fail it.
TEST_F(ListFitTest, TheScreenIsTheSmallOne) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.width(), 1366);
    EXPECT_EQ(area.height(), 768);
}

TEST_F(ListFitTest, EveryPageAndOptionDialogFits) {
    Faults faults;
    const std::pair<const char*, const char*> lists[] = {
        {"プログラム設計書", "プログラム一覧"}, {"プログラム設計書", "モジュール一覧"},
        {"ファイル関連", "ファイル一覧"},       {"クラス関連", "クラス一覧"},
        {"フォーム関連", "フォーム一覧"},       {"登録集関連", "サブスキーマ一覧"},
    };
    for (const auto& [category, list] : lists) {
        RunSheet([&](CQVXListSheet& s) {
            // A page is noted before Next leaves it. Three rounds therefore note three pages, and
            // the page they lead to is noted after the loop, before a list is chosen on it.
            for (int i = 0; i < 3; ++i) {
                Note(s, faults);
                Next(s);
            }
            Note(s, faults);
            ChooseList(s, category, list);
            Next(s);
            Note(s, faults);
            CQVXListOptionPage& page = s.m_OptionPage;
            // A button may be disabled for the chosen list and is then passed over. Scripts must
            // be in the queue before the click, since the click is what shows the dialog.
            for (int button : {CQVXListOptionPage::IDC_OPTIONS, CQVXListOptionPage::IDC_NAME_METHOD})
                if (page.GetDlgItem(button)->isEnabled()) {
                    NoteDialogs(faults);
                    ui::ClickControl(&page, button);
                }
            RecordMessages();
            Next(s);
            Note(s, faults);
            SetPath(s, out.file("list.xlsx"));
            Next(s);
            Note(s, faults);
            s.EndDialog(ui::IDCANCEL);
        });
    }
    // Comparing with an empty set, instead of asking whether the set is empty, makes a failure
    // print the collected faults.
    EXPECT_EQ(faults, Faults{});
}

class DesignFitTest : public RequestTest {
protected:
    DesignFitTest() {
        sys.GetDb(dbPath)->SetCreate(5);
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        // The settings above must be made before this call, because it writes sys as it stands at
        // that moment. The pointer to the system data is then reset before any sheet is created.
        WriteSmf(SmfPath(), sys);
        app->m_OutInfo.m_pSysManage = nullptr;
        app->m_OutInfo.m_nDocFamily = 1;
    }
    qvtest::TempDir out;
};

TEST_F(DesignFitTest, EveryPageOfBothFormatsFits) {
    Faults faults;
    for (int format : {CQVXDocumentFormPage::IDC_DELIVERY, CQVXDocumentFormPage::IDC_SINGLE}) {
        ui::ClearDialogScripts();
        // The sheet's script is queued first and so must meet the sheet first: the static_cast
        // checks nothing, and another dialog in its place would be treated as a sheet.
        ui::PushDialogScript([&](ui::Dialog& d) {
            // Pending Qt events are handled before anything is measured, so that posted layout
            // work is done.
            QCoreApplication::processEvents();
            auto& s = static_cast<CQVXDocumentSheet&>(d);
            const auto next = [&] {
                Note(s, faults);
                s.PressButton(ui::PSBTN_NEXT);
            };
            next();
            ui::ClickControl(&s.m_FormPage, format);
            for (int i = 0; i < 2; ++i) next();
            // Which page is up here is asked, not assumed, as both formats run through the same
            // steps. Only when it is page 1505 is the first document ticked.
            if (s.GetActivePage()->GetTemplateId() == 1505) {
                auto* documents =
                    s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
                if (documents && documents->count()) documents->item(0)->setCheckState(Qt::Checked);
            }
            for (int i = 0; i < 2; ++i) next();
            s.m_OutputPage.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)
                ->setText(ui::PathToQString(out.str()));
            next();
            Note(s, faults);
            s.EndDialog(ui::IDCANCEL);
        });
        // These come after the sheet's own script and answer dialogs that appear while the sheet
        // is being walked through. They reply IDOK where the list test cancels, so the walk goes
        // on; any left over are cleared when the next format starts.
        for (int i = 0; i < 16; ++i)
            ui::PushDialogScript([&faults](ui::Dialog& d) {
                Note(d, faults);
                d.EndDialog(ui::IDOK);
            });
        CQVXDocumentSheet sheet(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
        sheet.DoModal();
    }
    EXPECT_EQ(faults, Faults{});
}

class ExamineFitTest : public RequestTest {
protected:
    ExamineFitTest() {
        sys.GetDb(dbPath)->SetCreate(5);
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        // A file document beside the fixture's data-item and copy-library
        // ones, so that each option dialog of the target page is opened.
        CQVXDataMap& map = *sys.GetDataMap();
        AddDocument(map, *map.GetDocTypeLink(3)->GetLow(sjis("影響調査")),
                    {"ファイル対プログラム", 10230030});
        // The file is written after the extra document is added, so that the document is in it.
        WriteSmf(SmfPath(), sys);
        app->m_OutInfo.m_pSysManage = nullptr;
        app->m_OutInfo.m_nDocFamily = 3;
    }
    qvtest::TempDir out;
};

TEST_F(ExamineFitTest, EveryPageAndDialogFitsForEachKindOfTarget) {
    using Terms1 = CQVXExamineTerms1Page;
    using Terms2 = CQVXExamineTerms2Page;
    Faults faults;
    // Both sets gather over the three documents and are compared once at the end, so a dialog
    // needs to open for just one of them.
    std::set<int> pages, opened;
    for (const char* document : {"データ項目対プログラム", "登録集対プログラム", "ファイル対プログラム"}) {
        SCOPED_TRACE(document);
        ui::ClearDialogScripts();
        ui::PushDialogScript([&](ui::Dialog& d) {
            QCoreApplication::processEvents();
            auto& s = static_cast<CQVXExamineSheet&>(d);
            const auto note = [&] {
                pages.insert(s.GetActivePage()->GetTemplateId());
                Note(s, faults);
            };
            // Each button of the page that opens a dialog, when enabled.
            const auto dialogs = [&](ui::PropertyPage& page, std::initializer_list<int> buttons) {
                for (int button : buttons)
                    if (QWidget* b = page.GetDlgItem(button); b && b->isEnabled()) {
                        // The queue is emptied before each button, so the dialog it opens meets
                        // this script and not one left by a button that opened nothing. The clear
                        // after the loop does the same for the last button.
                        ui::ClearDialogScripts();
                        ui::PushDialogScript([&](ui::Dialog& shown) {
                            opened.insert(shown.GetTemplateId());
                            Note(shown, faults);
                            shown.EndDialog(ui::IDCANCEL);
                        });
                        ui::ClickControl(&page, button);
                    }
                ui::ClearDialogScripts();
            };
            const auto type = [](QWidget& page, int id, const char* text) {
                ui::FindControlAs<QLineEdit>(&page, id)->setText(QString::fromUtf8(text));
            };
            note();
            s.PressButton(ui::PSBTN_NEXT);
            note();
            auto* categories =
                s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
            auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
            // The categories come first and the document count is read only when the loop reaches
            // that box, so entries that ticking a category adds are still seen. Texts are compared
            // in the sjis form, for example 影響調査 in the first box and the current document in the
            // second.
            for (auto* box : {categories, documents})
                for (int i = 0; i < box->count(); ++i)
                    if (ui::FromQString(box->item(i)->text()) ==
                        sjis(box == categories ? "影響調査" : document))
                        box->item(i)->setCheckState(Qt::Checked);
            s.PressButton(ui::PSBTN_NEXT);
            // The steps below drive this page's controls, so the script stops here if another page
            // is up. ASSERT_EQ returns from the lambda only, which must therefore return void.
            ASSERT_EQ(s.GetActivePage()->GetTemplateId(), Terms1::IDD);
            note();
            dialogs(s.m_Terms1Page, {Terms1::IDC_NAME_METHOD, Terms1::IDC_OPTIONS});
            type(s.m_Terms1Page, Terms1::IDC_CONDITION, "A*");
            s.PressButton(ui::PSBTN_NEXT);
            ASSERT_EQ(s.GetActivePage()->GetTemplateId(), Terms2::IDD);
            note();
            dialogs(s.m_Terms2Page, {Terms2::IDC_NAME_METHOD});
            type(s.m_Terms2Page, Terms2::IDC_CONDITION, "B*");
            s.PressButton(ui::PSBTN_NEXT);
            note();
            dialogs(s.m_OptionPage, {CQVXExamineOptionPage::IDC_DETAILS});
            s.PressButton(ui::PSBTN_NEXT);
            note();
            dialogs(s.m_OutputPage, {CQVXDocumentOutputPage::IDC_DETAILS});
            s.m_OutputPage.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)
                ->setText(ui::PathToQString(out.file("impact.csv")));
            s.PressButton(ui::PSBTN_NEXT);
            note();
            s.EndDialog(ui::IDCANCEL);
        });
        CQVXExamineSheet sheet(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
        sheet.DoModal();
    }
    // The script notes seven times for each document and seven ids are expected, so a Next that
    // never moves on would leave an id missing here.
    EXPECT_EQ(pages, (std::set<int>{1502, 1505, 1507, 1508, 1509, 1510, 1511}));
    // Missing or disabled buttons are skipped silently, so the fault set alone could be empty
    // because a dialog was never shown. This comparison rules that out.
    EXPECT_EQ(opened, (std::set<int>{CQVXDods541Dlg::IDD, CQVXExadataitemDlg::IDD, CQVXExacopyDlg::IDD,
                                     CQVXExafileDlg::IDD, CQVXExaoptionDlg::IDD, CQVXExacsvDlg::IDD}));
    EXPECT_EQ(faults, Faults{});
}

}  // namespace
}  // namespace filelinktest
