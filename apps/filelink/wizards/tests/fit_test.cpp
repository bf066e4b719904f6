// The document and list wizards' pages, the list option dialogs and the
// file name method dialog on a 1366x768 screen: nothing lies outside its
// window and every caption fits.
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <set>

#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/tests/list_fixture.h"
#include "platform/ui/testing/layout_check.h"

namespace filelinktest {
namespace {

using platform::ui::testing::ShownLayoutFaults;
using Faults = std::set<std::string>;

void Note(ui::Dialog& window, Faults& faults) {
    const std::string page = std::to_string(window.GetTemplateId());
    for (const std::string& f : ShownLayoutFaults(&window)) faults.insert(page + " | " + f);
}

// The faults of every dialog shown meanwhile, each cancelled.
void NoteDialogs(Faults& faults) {
    ui::ClearDialogScripts();
    for (int i = 0; i < 4; ++i)
        ui::PushDialogScript([&faults](ui::Dialog& d) {
            Note(d, faults);
            d.EndDialog(ui::IDCANCEL);
        });
}

class ListFitTest : public ListWizardTest {};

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
        {"クライアント関連", "フォーム一覧"},   {"登録集関連", "サブスキーマ一覧"},
    };
    for (const auto& [category, list] : lists) {
        RunSheet([&](CQVXListSheet& s) {
            for (int i = 0; i < 3; ++i) {
                Note(s, faults);
                Next(s);
            }
            Note(s, faults);
            ChooseList(s, category, list);
            Next(s);
            Note(s, faults);
            CQVXListOptionPage& page = s.m_OptionPage;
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
    EXPECT_EQ(faults, Faults{});
}

class DesignFitTest : public RequestTest {
protected:
    DesignFitTest() {
        sys.GetDb(dbPath)->SetCreate(5);
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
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
        ui::PushDialogScript([&](ui::Dialog& d) {
            QCoreApplication::processEvents();
            auto& s = static_cast<CQVXDocumentSheet&>(d);
            const auto next = [&] {
                Note(s, faults);
                s.PressButton(ui::PSBTN_NEXT);
            };
            next();
            ui::ClickControl(&s.m_FormPage, format);
            for (int i = 0; i < 2; ++i) next();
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

}  // namespace
}  // namespace filelinktest
