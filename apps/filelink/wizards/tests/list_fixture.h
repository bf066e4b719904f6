// The list wizard's tests: the request fixture's system with a list of
// every kind, the sheet run modally under a script, and the request the
// windowless builders make from the same record.
#pragma once

#include <QCoreApplication>
#include <QListWidget>
#include <functional>

#include "apps/filelink/wizards/CQVXListSheet.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "platform/ui/property_sheet.h"

namespace filelinktest {

namespace ui = platform::ui;

class ListWizardTest : public RequestTest {
protected:
    ListWizardTest() {
        CQVXDataMap& map = *sys.GetDataMap();
        CQVXDataLink* lists = map.GetDocTypeLink(2);
        AddCategory(map, "クラス関連", 6);
        CQVXDataLink classes;
        classes.SetKey(sjis("クラス関連"));
        AddDocument(map, classes, {"クラス一覧", 620010});
        lists->AddLow(&classes);
        AddCategory(map, "フォーム関連", 10);
        CQVXDataLink client;
        client.SetKey(sjis("フォーム関連"));
        AddDocument(map, client, {"フォーム一覧", 1020010});
        lists->AddLow(&client);
        AddCategory(map, "登録集関連", 9);
        CQVXDataLink copies;
        copies.SetKey(sjis("登録集関連"));
        AddDocument(map, copies, {"サブスキーマ一覧", 920020});
        lists->AddLow(&copies);
        // Creation flag 4 needs no version check.
        sys.GetDb(dbPath)->SetCreate(5);
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        WriteSmf(SmfPath(), sys);
        Info().m_pSysManage = nullptr;
        Info().m_nDocFamily = 2;
        app->m_nProductType = 1;
    }

    using Drive = std::function<void(CQVXListSheet&)>;

    // Records the catalogue dialogs shown from now on and answers them OK.
    void RecordMessages() {
        for (int i = 0; i < 16; ++i)
            ui::PushDialogScript([this](ui::Dialog& d) {
                std::string id;
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    id = ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText());
                m_shown.push_back(LinesOf(id));
                d.EndDialog(ui::IDOK);
            });
    }

    // Runs the sheet modally, driven by the script.
    int RunSheet(const Drive& drive) {
        ui::ClearDialogScripts();
        ui::PushDialogScript([drive](ui::Dialog& d) {
            // The first page initialises once the sheet's loop runs.
            QCoreApplication::processEvents();
            if (d.isVisible()) drive(static_cast<CQVXListSheet&>(d));
        });
        RecordMessages();
        CQVXListSheet sheet(IDS_FLK_LIST_CAPTION, nullptr, 0);
        return sheet.DoModal();
    }

    // Answers the next modal dialog by the script, then goes on recording messages.
    void Answer(const std::function<void(ui::Dialog&)>& script) {
        ui::ClearDialogScripts();
        ui::PushDialogScript(script);
        RecordMessages();
    }

    static void Next(CQVXListSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT)); }
    static void Back(CQVXListSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_BACK)); }
    static int Active(CQVXListSheet& s) { return s.GetActivePage()->GetTemplateId(); }
    static void SetPath(CQVXListSheet& s, const std::string& path) {
        s.m_OutputPage.GetDlgItemAs<QLineEdit>(CQVXDocumentOutputPage::IDC_PATH)
            ->setText(ui::PathToQString(path));
    }

    // On the selection page: checks the named list of the named category.
    void ChooseList(CQVXListSheet& s, const char* category, const char* list) {
        auto* categories = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
        auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
        for (int i = 0; i < categories->count(); ++i)
            if (ui::FromQString(categories->item(i)->text()) == sjis(category)) categories->setCurrentRow(i);
        ASSERT_EQ(ui::FromQString(categories->currentItem()->text()), sjis(category));
        for (int i = 0; i < documents->count(); ++i)
            if (ui::FromQString(documents->item(i)->text()) == sjis(list))
                documents->item(i)->setCheckState(Qt::Checked);
    }

    // From the first page to the option page with the list chosen.
    void ToOptionPage(CQVXListSheet& s, const char* category, const char* list) {
        Next(s);
        Next(s);
        ASSERT_EQ(Active(s), 1504);
        Next(s);
        ASSERT_EQ(Active(s), 1505);
        ChooseList(s, category, list);
        Next(s);
        ASSERT_EQ(Active(s), CQVXListOptionPage::IDD);
    }

    // From the option page to Finish, the list written to the file.
    void ToFinish(CQVXListSheet& s, const std::string& file) {
        Next(s);
        ASSERT_EQ(Active(s), 1507);
        SetPath(s, file);
        Next(s);
        ASSERT_EQ(Active(s), 1508);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    }

    // The request the unattended runs build from the same record.
    std::string UnattendedDump(const char* category, const char* list) {
        app->m_OutputOption = CQVXOOpOption();
        Info().m_pSysManage = &sys;
        Choose({{category, {list}}});
        CQVXDocumentLastPage last;
        last.OnWizardFinish();
        return Dump();
    }

    std::vector<std::string> m_shown;
    qvtest::TempDir out;
};

}  // namespace filelinktest
