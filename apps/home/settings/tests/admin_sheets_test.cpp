// The option sheets and dialogs as the system management program builds
// them: its control numbers, the reduced edition (product type 4), lists
// that do not select whole rows, its duplicate-call text, the checked folder
// list of the common-resource page and a comment page that stays out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <filesystem>
#include <functional>
#include <memory>

#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXDocNameSettingDlg.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/QVXStandardDataMap.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// A missing edit fails the test, but the assertion leaves only this helper; the calling script
// runs on. The id is printed to show which control was wanted.
void Type(QWidget* parent, int id, const std::string& text) {
    auto* edit = dynamic_cast<QLineEdit*>(platform::ui::FindControl(parent, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(platform::ui::ToQString(text));
}
std::string Text(QWidget* parent, int id) {
    auto* edit = dynamic_cast<QLineEdit*>(platform::ui::FindControl(parent, id));
    return edit ? platform::ui::FromQString(edit->text()) : std::string("<none>");
}
// The titles come in tab order, so the position in the result is also the index SetActivePage
// takes.
std::vector<std::string> Titles(const platform::ui::PropertySheet& sheet) {
    std::vector<std::string> titles;
    for (int i = 0; i < sheet.GetPageCount(); ++i) titles.push_back(sheet.GetPage(i)->GetTitle());
    return titles;
}
std::vector<std::string> Sjis(std::initializer_list<const char*> texts) {
    std::vector<std::string> out;
    for (const char* t : texts) out.push_back(sjis(t));
    return out;
}
// Runs the sheet: the script, then OK or Cancel.
template <class Sheet>
int RunSheet(Sheet& sheet, std::function<void(Sheet&)> script, bool ok = true) {
    // The script must be queued before DoModal, which blocks until the sheet closes; it runs while
    // the sheet is open. The sheet is captured by reference, the script by value.
    platform::ui::PushDialogScript([&sheet, script, ok](Dialog&) {
        script(sheet);
        if (ok) sheet.PressButton(platform::ui::PSBTN_OK);
        // A page that refuses its values keeps the sheet open after OK. Cancel then closes it, as
        // otherwise DoModal would not return; it also serves the runs that want Cancel from the
        // start.
        if (sheet.isVisible()) sheet.PressButton(platform::ui::PSBTN_CANCEL);
    });
    return sheet.DoModal();
}

class AdminSheets : public testing::Test {
protected:
    // The script queues belong to the platform layer and not to the fixture, so a script left over
    // by a failed test would otherwise answer a dialog of the next one.
    ~AdminSheets() override {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearMessageBoxScripts();
        platform::ui::ClearFolderBrowseScripts();
    }
    qvtest::TempDir temp;
    // Declared after the folder because its initialiser reads the folder's path; members are built
    // in the order of their declaration.
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    // Stands in for the program around the sheets: it records the message ids and help topics
    // asked for, and tests set its platform number.
    RecordingHost host;
};

// ---- common output-option sheet

class AdminCommonSheet : public AdminSheets {
protected:
    // The lists and renames below need documents to work on, so each test starts with the standard
    // set.
    AdminCommonSheet() { QVXAddStandardDocuments(map); }

    // Loads the sheet as the main frame does (a copy of the map, the
    // language flags and the format), runs it and stores the copy on OK.
    int Show(CQVXComOptSheet& sheet, std::function<void(CQVXComOptSheet&)> script, bool ok = true) {
        // The sheet edits this copy and only IDOK carries it back to the member map. It ends with
        // this call, so a sheet should be shown through Show, which gives it a fresh copy each
        // time.
        CQVXDataMap copy = map;
        sheet.SetDataMap(&copy);
        sheet.m_Page3.SetCobolFlag(cobol);
        sheet.m_Page3.SetOcobolFlag(ocobol);
        sheet.m_Page4.SetOfficeType(office);
        const int result = RunSheet(sheet, script, ok);
        if (result == IDOK) {
            map = copy;
            cobol = sheet.m_Page3.GetCobolFlag();
            ocobol = sheet.m_Page3.GetOcobolFlag();
            office = sheet.m_Page4.GetOfficeType();
        }
        return result;
    }
    static CListCtrlEx* List(CQVXComOptSheet& sheet, int page, int id) {
        // The page has to be active first, because the control is looked up on the active page.
        // The result is null when the id is not a list.
        sheet.SetActivePage(page);
        return dynamic_cast<CListCtrlEx*>(sheet.GetActivePage()->GetDlgItem(id));
    }
    static std::vector<std::string> Names(CListCtrlEx* list) {
        std::vector<std::string> names;
        // Column 1 holds the document names; rows are read in the order shown.
        for (int i = 0; i < list->GetItemCount(); ++i) names.push_back(list->GetItemText(i, 1));
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), sjis(name)) != names.end();
    }

    // Plays the part of the stored system: Show loads the sheet from these members and writes them
    // back on IDOK only.
    CQVXDataMap map;
    int cobol = 1, ocobol = 0, office = 0;
};

TEST_F(AdminCommonSheet, TheReducedEditionHasThreeTabsAndKeepsTheLanguageFlags) {
    CQVXComOptSheet sheet(&host, nullptr, kAdminComOptIds, 4);
    EXPECT_EQ(Titles(sheet), Sjis({"カスタマイズ", "テンプレート設定", "ドキュメント形式"}));
    // The reverse of the fixture's 1 and 0, so flags that fell back to those values would be
    // noticed. This edition has no language page, yet the flags must come back through the sheet
    // unchanged.
    cobol = 0;
    ocobol = 1;
    ASSERT_EQ(Show(sheet,
                   [&](CQVXComOptSheet& s) {
                       // With the language page gone, index 2 is the document format page; in the
                       // full sheet it would be index 3.
                       s.SetActivePage(2);
                       platform::ui::ClickControl(s.GetActivePage(), 654);
                   }),
              IDOK);
    EXPECT_EQ(cobol, 0);
    EXPECT_EQ(ocobol, 1);
    EXPECT_EQ(office, 1);
    // Any other product type gets the four pages, under this program's numbers.
    CQVXComOptSheet full(&host, nullptr, kAdminComOptIds, 2);
    EXPECT_EQ(Titles(full), Sjis({"カスタマイズ", "テンプレート設定", "サポート言語", "ドキュメント形式"}));
    // Index 2 is now the language page, under the template number of this program's table.
    EXPECT_EQ(full.GetPage(2)->GetTemplateId(), 122);
}

// Collects the names shown for product type 4 and for type 0 from the same map, then compares
// which categories appear. Both the customising list and the template list are checked for the
// reduced edition.
TEST_F(AdminCommonSheet, TheReducedEditionListsOnlyItsCategories) {
    std::vector<std::string> reduced, other;
    CQVXComOptSheet sheet(&host, nullptr, kAdminComOptIds, 4);
    Show(sheet, [&](CQVXComOptSheet& s) {
        CListCtrlEx* list = List(s, 0, 563);
        ASSERT_NE(list, nullptr);
        // The rows are selected by their first column.
        EXPECT_EQ(list->m_bExtendSelection, 0);
        platform::ui::ClickControl(s.GetActivePage(), 517);
        reduced = Names(list);
        CListCtrlEx* templates = List(s, 1, 564);
        EXPECT_EQ(templates->m_bExtendSelection, 0);
        platform::ui::ClickControl(s.GetActivePage(), 518);
        // The two pages must offer the same documents in the same order, since the whole lists are
        // compared.
        EXPECT_EQ(Names(templates), reduced);
    });
    // Serves as the cross-check: the names missing above do appear here, which proves that the map
    // holds them and that the edition left them out.
    CQVXComOptSheet full(&host, nullptr, kAdminComOptIds, 0);
    Show(full, [&](CQVXComOptSheet& s) {
        CListCtrlEx* list = List(s, 0, 563);
        platform::ui::ClickControl(s.GetActivePage(), 517);
        other = Names(list);
    });
    EXPECT_TRUE(Has(reduced, "プログラム一覧"));
    EXPECT_TRUE(Has(reduced, "登録集一覧"));
    // Common categories and the classes (no COBOL bit) are left out.
    EXPECT_FALSE(Has(reduced, "共通モジュール一覧"));
    EXPECT_FALSE(Has(reduced, "共通領域一覧"));
    EXPECT_FALSE(Has(reduced, "クラス一覧"));
    EXPECT_TRUE(Has(other, "共通モジュール一覧"));
    EXPECT_TRUE(Has(other, "共通領域一覧"));
    EXPECT_TRUE(Has(other, "クラス一覧"));
}

TEST_F(AdminCommonSheet, TheOfficePageOffersTheOlderFormatsFirst) {
    CQVXComOptSheet sheet(&host, nullptr, kAdminComOptIds, 0);
    // Differs from the fixture's 0, so the ticked button below must come from the loaded value,
    // and a click stored despite Cancel would show up as a change.
    office = 1;
    Show(
        sheet,
        [&](CQVXComOptSheet& s) {
            s.SetActivePage(3);
            QWidget* page = s.GetActivePage();
            auto* label = dynamic_cast<QLabel*>(platform::ui::FindControl(page, 652));
            ASSERT_NE(label, nullptr);
            QWidget* older = platform::ui::FindControl(page, 653);
            QWidget* newer = platform::ui::FindControl(page, 654);
            // The focus chain is the tab order, so the older format's button is reached directly
            // before the newer one.
            EXPECT_EQ(older->nextInFocusChain(), newer);
            EXPECT_TRUE(platform::ui::IsControlChecked(page, 654));
            EXPECT_FALSE(platform::ui::IsControlChecked(page, 653));
            platform::ui::ClickControl(page, 653);
        },
        false);
    // Cancel stores nothing.
    EXPECT_EQ(office, 1);
}

// Creates a renamed document twice through the document dialog, once with Cancel and once with OK,
// under two different names. Only the second may reach the map, and the list must show each new
// name while its sheet is open.
TEST_F(AdminCommonSheet, RenamingThroughTheDocumentDialogStoresOnOkOnly) {
    CQVXDocKeyword keyword;
    keyword.SetKeywordId("VRN-NAME");
    keyword.SetKeyword(sjis("画面名"));
    keyword.SetGetType(4);
    map.AddDocKeyword(&keyword);
    std::vector<std::string> offered;
    // Pages build their controls once: each showing gets a sheet of its own.
    auto show = [&](std::function<void(CQVXComOptSheet&)> script, bool ok) {
        CQVXComOptSheet sheet(&host, nullptr, kAdminComOptIds, 0);
        // Replaces the keyword selection dialog: it notes the ids on offer and answers at once
        // with the keyword added above.
        sheet.SetKeywordSelection([&](QWidget*, CQVXDataMap* candidates, std::string& chosen) {
            for (auto& [id, k] : *candidates->GetAllDocKeyword()) offered.push_back(id);
            chosen = "VRN-NAME";
            return IDOK;
        });
        return Show(sheet, script, ok);
    };
    auto copyScript = [&](const std::string& name) {
        // The name is captured by value because the returned script runs after the temporary text
        // passed in is gone; everything else outlives the call and is taken by reference.
        return [&, name](CQVXComOptSheet& s) {
            // Queued before the click on 545 below, which opens the document dialog. That dialog
            // runs this script to its OK before the click returns, so the list can be checked
            // right after it.
            platform::ui::PushDialogScript([name](Dialog& d) {
                EXPECT_EQ(d.GetTemplateId(), 127);
                auto* items = dynamic_cast<CListCtrlEx*>(platform::ui::FindControl(&d, 587));
                ASSERT_NE(items, nullptr);
                EXPECT_EQ(items->m_bExtendSelection, 0);
                // Calls the replaced keyword selection, whose answer must then appear as a row of
                // the item list. The row is looked for only after this click.
                platform::ui::ClickControl(&d, 589);
                const int row = FindRow(items, 0, "VRN-NAME");
                ASSERT_GE(row, 0);
                EXPECT_EQ(items->GetItemText(row, 3), "VRN");
                Type(&d, 588, name);
                platform::ui::ClickControl(&d, IDOK);
            });
            CListCtrlEx* list = List(s, 0, 563);
            platform::ui::ClickControl(s.GetActivePage(), 517);
            ClickRow(list, FindRow(list, 1, sjis("プログラム一覧")));
            platform::ui::ClickControl(s.GetActivePage(), 545);
            EXPECT_GE(FindRow(list, 1, name), 0);
        };
    };
    ASSERT_EQ(show(copyScript(sjis("受注一覧")), false), IDCANCEL);
    EXPECT_EQ(map.GetDocument(sjis("受注一覧")), nullptr);
    // Shows that the replaced selection was really asked and was given candidates, so the missing
    // document above is due to Cancel and not to a script that did nothing.
    EXPECT_FALSE(offered.empty());
    ASSERT_EQ(show(copyScript(sjis("発注一覧")), true), IDOK);
    CQVXDocument* copy = map.GetDocument(sjis("発注一覧"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetUser(), 8);
    EXPECT_TRUE(host.messages.empty());
}

// ---- design-document and list option sheets

class AdminDesignSheet : public AdminSheets {
protected:
    // One resolved call, PAYMAIN with WS-PROG, is already stored; the duplicate test collides with
    // it and counts the entries from 1.
    AdminDesignSheet() {
        CQVXIdentiferOutOp op;
        op.SetKeyName("PAYMAIN", "WS-PROG");
        op.SetProgramName("PAYMAIN");
        op.SetIdentName("WS-PROG");
        op.SetSubPrgName("PAYCALC");
        common.AddIdentifer(&op);
    }
    static platform::ui::DialogScript Resolution(const std::string& program, const std::string& ident,
                                                 const std::string& sub) {
        // The texts are captured by value, since the script runs only when the dialog opens, after
        // this function has returned.
        return [=](Dialog& d) {
            EXPECT_EQ(d.GetTemplateId(), 158);
            Type(&d, 647, program);
            Type(&d, 649, ident);
            Type(&d, 650, sub);
            platform::ui::ClickControl(&d, IDOK);
        };
    }
    CQVXOutOpCommon common;
};

// For product type 4 the cover box on the common page is disabled but still shows the loaded flag,
// and OK must give that flag back unchanged. The full sheet is compared with the home program's,
// which has the same ten tabs.
TEST_F(AdminDesignSheet, TheReducedEditionHasFiveTabsAndNoCoverPage) {
    CQVXSpcOptSheet sheet(&host, nullptr, kAdminSpcOptIds, 4);
    EXPECT_EQ(Titles(sheet),
              Sjis({"共通", "画面レイアウト", "画面項目定義", "帳票レイアウト", "帳票項目定義"}));
    sheet.m_Page1.SetTitleFlag(1);
    ASSERT_EQ(
        RunSheet<CQVXSpcOptSheet>(sheet,
                                  [](CQVXSpcOptSheet& s) {
                                      s.SetActivePage(0);
                                      QWidget* cover = s.GetActivePage()->GetDlgItem(521);
                                      ASSERT_NE(cover, nullptr);
                                      EXPECT_FALSE(cover->isEnabled());
                                      EXPECT_TRUE(platform::ui::IsControlChecked(s.GetActivePage(), 521));
                                  }),
        IDOK);
    EXPECT_EQ(sheet.m_Page1.GetTitleFlag(), 1);

    CQVXSpcOptSheet full(&host, nullptr, kAdminSpcOptIds, 0);
    CQVXSpcOptSheet home(&host);
    EXPECT_EQ(Titles(full), Titles(home));
    EXPECT_EQ(full.GetPageCount(), 10);
}

// Enters one call that already exists and one new one. The first must bring up a plain box and add
// nothing, the second must appear in the list; the shared options may grow only when the sheet
// ends with OK.
TEST_F(AdminDesignSheet, ADuplicateCallIsToldInThePlainBoxAndAddsNothing) {
    CQVXSpcOptSheet sheet(&host, nullptr, kAdminSpcOptIds, 0);
    sheet.m_Page3.SetOutOpCommon(&common);
    std::vector<platform::ui::MessageBoxRequest> boxes;
    platform::ui::PushMessageBoxScript([&](const platform::ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    std::vector<std::string> rows;
    auto script = [&](CQVXSpcOptSheet& s) {
        s.SetActivePage(2);
        EXPECT_EQ(s.GetActivePage()->GetTemplateId(), 105);
        // The same pair as the stored entry but in small letters and with another subprogram: case
        // does not count, and the subprogram does not make the entry a different one.
        platform::ui::PushDialogScript(Resolution("paymain", "ws-prog", "OTHER"));
        platform::ui::ClickControl(s.GetActivePage(), 646);
        platform::ui::PushDialogScript(Resolution("EMPREG", "CALL-NAME", "EMPCHK"));
        platform::ui::ClickControl(s.GetActivePage(), 646);
        auto* list = dynamic_cast<CListCtrlEx*>(s.GetActivePage()->GetDlgItem(644));
        // The script runs in two sheets, so the rows of the first run have to go before the second
        // fills the list.
        rows.clear();
        for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i, 0));
    };
    // Cancel after leaving the page: the options keep their one entry.
    RunSheet<CQVXSpcOptSheet>(
        sheet,
        [&](CQVXSpcOptSheet& s) {
            script(s);
            // Leaving the page makes the sheet take over the page's values, which is the moment an
            // early write to the options would happen. Cancel follows, and the count must still be
            // 1.
            s.SetActivePage(0);
        },
        false);
    // EMPREG was added last but stands first, so the list is in the order of the program ids and
    // not of entry.
    EXPECT_EQ(rows, (std::vector<std::string>{"EMPREG", "PAYMAIN"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              sjis("プログラムＩＤ、一意名の組み合わせが既に設定済みです。\n指定内容は追加されません。"));
    // The low four bits of the message box flags hold the kind of buttons; masking leaves out the
    // icon and other bits.
    EXPECT_EQ(boxes[0].flags & 0xF, platform::ui::MB_OK);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(common.GetAllIdentifer()->size(), 1u);

    // OK stores the new entry (pages build their controls once: a new sheet).
    platform::ui::PushMessageBoxScript([](const platform::ui::MessageBoxRequest&) { return IDOK; });
    CQVXSpcOptSheet again(&host, nullptr, kAdminSpcOptIds, 0);
    again.m_Page3.SetOutOpCommon(&common);
    ASSERT_EQ(RunSheet<CQVXSpcOptSheet>(again, script), IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{"EMPREG", "PAYMAIN"}));
    // The one entry from the fixture plus EMPREG; the duplicate is refused in this run as well.
    EXPECT_EQ(common.GetAllIdentifer()->size(), 2u);
}

// Code 3 ticks both boxes. Clearing 535 leaves 2, so that box stands for bit 1 and 565 for bit 2.
// The second run clears 565 but cancels, and the code must stay 2.
TEST_F(AdminDesignSheet, TheListSheetShowsDecorateCodeThreeAndStoresItsBoxes) {
    CQVXLstOptSheet sheet(&host, nullptr, kAdminLstOptIds);
    sheet.m_Page1.SetDecorateFlag(3);
    ASSERT_EQ(RunSheet<CQVXLstOptSheet>(sheet,
                                        [](CQVXLstOptSheet& s) {
                                            QWidget* page = s.GetActivePage();
                                            EXPECT_EQ(s.GetActivePage()->GetTemplateId(), 113);
                                            EXPECT_TRUE(platform::ui::IsControlChecked(page, 535));
                                            EXPECT_TRUE(platform::ui::IsControlChecked(page, 565));
                                            platform::ui::ClickControl(page, 535);
                                        }),
              IDOK);
    EXPECT_EQ(sheet.m_Page1.GetDecorateFlag(), 2);
    RunSheet<CQVXLstOptSheet>(
        sheet, [](CQVXLstOptSheet& s) { platform::ui::ClickControl(s.GetActivePage(), 565); }, false);
    EXPECT_EQ(sheet.m_Page1.GetDecorateFlag(), 2);
}

// ---- system option sheet

class AdminSystemSheet : public AdminSheets {
protected:
    // Both folders really exist on disk, since the folder list is checked. The module set starts
    // with method 1 and the folder "src", which later tests compare with.
    AdminSystemSheet() {
        fs::create_directory(root.path() / "base");
        fs::create_directory(root.path() / "src");
        module.SetSetFlag(1);
        module.SetHowtoFlag(1);
        module.SetFolder(root.file("src"));
        module.SetExtractFlag(2);
    }
    void Load(CQVXSysOptSheet& sheet) {
        CQVXSysOptP4ComRes& page = sheet.m_Page4;
        page.SetBaseFolder(root.file("base"));
        page.SetComType(1);
        page.SetModuleSource(&module);
        // The same set serves as modules and areas, so both kinds start from the same folder and
        // method.
        page.SetAreaSource(&module);
        // The displayed values are set besides the two sets, as QVXLoadSystemOptions does for type
        // 1.
        page.SetSetFlag(module.GetSetFlag());
        page.SetHowtoFlag(module.GetHowtoFlag());
        page.SetFolder(module.GetFolder());
        page.SetWildCard(module.GetWildCard());
        page.SetExtractFlag(module.GetExtractFlag());
        page.SetDatabasePath(root.file("SYS.dbm"));
        // The replacement reads the offered entries when it is called, so a test can fill them
        // before or after Load. Each call is noted with its database and mode.
        sheet.SetResourceSelection(
            [this](QWidget*, const std::string& db, int mode, std::vector<std::string>& chosen) {
                selections.push_back({db, mode});
                chosen = offered;
                return IDOK;
            });
        sheet.m_Page2.SetCobolFileExt("cbl");
        sheet.m_Page2.SetClassFileExt("cls");
        sheet.m_Page2.SetMethodFileExt("mth");
        sheet.m_Page2.SetCobolCopyExt("cpy");
        sheet.m_Page2.SetFileDefExt("fd");
        sheet.m_Page2.SetDisplayDefExt("scr");
        // An extension text may hold several parts separated by blanks; here the form extension
        // also carries the UTF-32 one.
        sheet.m_Page2.SetPrintDefExt("frm UTF32 frw");
        sheet.m_Page5.SetDataMap(&map);
    }
    // Runs the sheet on the common-resource page (index 3).
    int OnComRes(CQVXSysOptSheet& sheet, std::function<void(QWidget*)> script, bool ok = true) {
        Load(sheet);
        return RunSheet<CQVXSysOptSheet>(
            sheet,
            [script](CQVXSysOptSheet& s) {
                // Index 3 holds only for the full sheet, where the main-program page stands at 2
                // before it.
                ASSERT_TRUE(s.SetActivePage(3));
                script(s.GetActivePage());
            },
            ok);
    }
    static void Click(QWidget* page, int id) {
        // Uses Qt's own click, which does nothing on a disabled button, so a click that takes
        // effect also shows that the button is enabled. The id must be that of a button.
        qobject_cast<QAbstractButton*>(platform::ui::FindControl(page, id))->click();
    }

    qvtest::TempDir root;
    CQVXSysOpComSourceSet module;
    CQVXDataMap map;
    // What the replaced resource selection returns, and below it the calls it received; an empty
    // call list means the dialog was not opened.
    std::vector<std::string> offered;
    std::vector<std::pair<std::string, int>> selections;
};

// Goes through the extension and keyword pages of product type 4. The first five edits and their
// labels are locked, the last three stay open, and only the edited extension may change on OK.
TEST_F(AdminSystemSheet, TheReducedEditionHasThreePagesAndOnlyTheDefinitionExtensions) {
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 4);
    EXPECT_EQ(Titles(sheet), Sjis({"フォルダ設定", "資産の拡張子", "キーワード"}));
    Load(sheet);
    ASSERT_EQ(RunSheet<CQVXSysOptSheet>(
                  sheet,
                  [](CQVXSysOptSheet& s) {
                      s.SetActivePage(1);
                      QWidget* page = s.GetActivePage();
                      for (int id : {539, 547, 550, 557, 560, 622, 623, 624, 625, 626})
                          EXPECT_FALSE(platform::ui::FindControl(page, id)->isEnabled()) << id;
                      for (int id : {570, 572, 573})
                          EXPECT_TRUE(platform::ui::FindControl(page, id)->isEnabled()) << id;
                      Type(page, 570, "dsp");
                      s.SetActivePage(2);
                      QWidget* import = s.GetActivePage()->GetDlgItem(629);
                      ASSERT_NE(import, nullptr);
                      // The import button is created but hidden, so looking up its id still
                      // succeeds.
                      EXPECT_TRUE(import->isHidden());
                      auto* list = dynamic_cast<CListCtrlEx*>(s.GetActivePage()->GetDlgItem(562));
                      EXPECT_EQ(list->m_bExtendSelection, 0);
                  }),
              IDOK);
    EXPECT_EQ(sheet.m_Page2.GetDisplayDefExt(), "dsp");
    EXPECT_EQ(sheet.m_Page2.GetCobolFileExt(), "cbl");
}

// The sheet has six tabs until it is shown for a Linux system, which takes the comment page out.
// The same sheet object is then shown for Windows, and the count must stay 5.
TEST_F(AdminSystemSheet, TheFullSheetShowsTheMainProgramPageAndTheCommentPageStaysOut) {
    auto sheet = std::make_unique<CQVXSysOptSheet>(&host, nullptr, kAdminSysOptIds, 0);
    EXPECT_EQ(Titles(*sheet), Sjis({"フォルダ設定", "資産の拡張子", "主プログラム", "共通資産", "キーワード",
                                    "コメント利用"}));
    Load(*sheet);
    host.platform = 2;
    RunSheet<CQVXSysOptSheet>(
        *sheet, [](CQVXSysOptSheet&) {}, false);
    EXPECT_EQ(sheet->IsCommentPageRemoved(), 1);
    EXPECT_EQ(sheet->GetPageCount(), 5);
    // A later showing for a Windows system keeps it out.
    host.platform = 0;
    RunSheet<CQVXSysOptSheet>(
        *sheet, [](CQVXSysOptSheet&) {}, false);
    EXPECT_EQ(sheet->GetPageCount(), 5);
    EXPECT_EQ(sheet->IsCommentPageRemoved(), 1);
}

// F1 asks for the page's help as the Help button does.
TEST_F(AdminSystemSheet, HelpAnswersTheButtonAndF1) {
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 0);
    Load(sheet);
    RunSheet<CQVXSysOptSheet>(
        sheet,
        [](CQVXSysOptSheet& s) {
            // Page 2 is the main-program page, and both ways of asking must report that page's
            // topic, so the same id is expected twice.
            s.SetActivePage(2);
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            // Delivers the key press at once and does not take ownership, so the event can live on
            // the stack.
            QCoreApplication::sendEvent(&s, &f1);
            s.PressButton(platform::ui::PSBTN_HELP);
        },
        false);
    EXPECT_EQ(host.help, (std::vector<std::string>{"HP_ADM_0443", "HP_ADM_0443"}));
}

// Tries three texts on one page: an existing folder followed by a missing one, the same text under
// the other method, and a correct one written untidily. Two refusals give two messages, and only
// the third text lets the page be left.
TEST_F(AdminSystemSheet, AFolderListNamingAMissingFolderIsRefused) {
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 0);
    const std::string missing = root.file("gone");
    OnComRes(sheet, [&](QWidget* page) {
        EXPECT_EQ(Text(page, 540), root.file("src"));
        // Several folders are written each in quotes, one directly after the other. The first
        // exists, so the refusal shows that the later entries are checked too.
        Type(page, 540, "\"" + root.file("src") + "\"\"" + missing + "\"");
        EXPECT_FALSE(sheet.SetActivePage(0));
        // A stale list in the disabled edit is checked all the same.
        Click(page, 519);
        // The wildcard method disables the folder edit, but the test can still set its text. A
        // valid pattern is entered next, so that the refusal can only come from the folder list.
        EXPECT_FALSE(platform::ui::FindControl(page, 540)->isEnabled());
        Type(page, 551, "COM*.cbl");
        EXPECT_FALSE(sheet.SetActivePage(0));
        // Blanks around the entry and a slash at its end are accepted and tidied away: the stored
        // folder is the plain path in quotes.
        Type(page, 540, " \"" + root.file("src") + "/\" ");
        EXPECT_TRUE(sheet.SetActivePage(0));
    });
    EXPECT_EQ(host.messages, (std::vector<std::string>{"MS_ADM_0105", "MS_ADM_0105"}));
    // The click on 519 moved the method from the loaded 1 to 2, and this was taken over when the
    // page was left.
    EXPECT_EQ(sheet.m_Page4.GetModuleHowtoFlag(), 2);
    EXPECT_EQ(sheet.m_Page4.GetModuleFolder(), "\"" + root.file("src") + "\"");
}

TEST_F(AdminSystemSheet, AnEmptyFolderListIsRefusedWithTheFolderMethod) {
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 0);
    ASSERT_EQ(OnComRes(
                  sheet,
                  [&](QWidget* page) {
                      // Blanks alone count as an empty list. The change to the areas is refused,
                      // so the module button stays ticked, and leaving the page with no text at
                      // all is refused in the same way: two messages in total.
                      Type(page, 540, "   ");
                      Click(page, 506);
                      EXPECT_TRUE(platform::ui::IsControlChecked(page, 503));
                      Type(page, 540, "");
                      EXPECT_FALSE(sheet.SetActivePage(0));
                  },
                  false),
              IDCANCEL);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"MS_COM_0101", "MS_COM_0101"}));
    // Cancel stored nothing.
    EXPECT_EQ(sheet.m_Page4.GetModuleFolder(), root.file("src"));
}

TEST_F(AdminSystemSheet, BrowseOnLinuxOffersTheStoragePathsWhenListed) {
    host.platform = 2;
    offered = {"/src/common/"};
    // The storage paths are read from a file next to the database with the same base name, SYS.pps
    // for SYS.dbm. Its one real entry, between line breaks, is enough to open the selection
    // instead of the folder browser.
    qvtest::WriteFile(root.file("SYS.pps"), "\r\n/src/common/\r\n");
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 0);
    ASSERT_EQ(OnComRes(sheet,
                       [&](QWidget* page) {
                           QWidget* browse = platform::ui::FindControl(page, 543);
                           EXPECT_TRUE(browse->isEnabled());
                           Click(page, 543);
                       }),
              IDOK);
    ASSERT_EQ(selections.size(), 1u);
    // Mode 1 asks for common modules, matching the type that Load sets.
    EXPECT_EQ(selections[0].second, 1);
    EXPECT_NE(sheet.m_Page4.GetModuleFolder().find("/src/common"), std::string::npos);

    // An empty list: the folder browser, starting in the list's first folder.
    qvtest::WriteFile(root.file("SYS.pps"), "\r\n\r\n");
    std::string during;
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest&) {
        // The starting folder shows as the process's current folder while the browser is open, so
        // it has to be read inside the callback. The empty answer means the browser was cancelled.
        during = platform::fs::CurrentFolder();
        return std::optional<std::string>();
    });
    CQVXSysOptSheet again(&host, nullptr, kAdminSysOptIds, 0);
    OnComRes(
        again, [&](QWidget* page) { Click(page, 543); }, false);
    // Still the one call from the first run: a file with nothing but line breaks does not open the
    // selection.
    EXPECT_EQ(selections.size(), 1u);
    EXPECT_EQ(fs::path(during), fs::path(root.file("src")));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AdminSystemSheet, BrowseFromAFolderThatIsGoneStartsInTheBaseFolder) {
    // The first folder of the list does not exist but the second does. The browser must start in
    // the base folder after a message, not move on to the second entry.
    module.SetFolder("\"" + root.file("gone") + "\"\"" + root.file("src") + "\"");
    std::string during;
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest&) {
        during = platform::fs::CurrentFolder();
        return std::optional<std::string>(root.file("src"));
    });
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 0);
    OnComRes(
        sheet,
        [&](QWidget* page) {
            // The edit is emptied first, so the text compared after the browsing can only be what
            // the browser returned.
            Type(page, 540, "");
            Click(page, 543);
            EXPECT_EQ(Text(page, 540), root.file("src"));
        },
        false);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0122"});
    EXPECT_EQ(fs::path(during), fs::path(root.file("base")));
}

// Disabling the main-program page locks its controls but not its check. One file exists and the
// other was never created, so the page cannot be left.
TEST_F(AdminSystemSheet, ADisabledMainProgramPageStillChecksItsFiles) {
    const std::string kept = root.file("src/PAYMAIN.cbl");
    qvtest::WriteFile(kept, "");
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 0);
    Load(sheet);
    sheet.m_Page3.SetEnabled(0);
    sheet.m_Page3.SetMainSources({kept, root.file("src/GONE.cbl")});
    RunSheet<CQVXSysOptSheet>(sheet, [](CQVXSysOptSheet& s) {
        ASSERT_TRUE(s.SetActivePage(2));
        QWidget* page = s.GetActivePage();
        for (int id : {621, 622, 623}) EXPECT_FALSE(platform::ui::FindControl(page, id)->isEnabled()) << id;
        // The first of the two expected messages. The second comes from the OK that RunSheet
        // presses afterwards, and since the page refuses again, RunSheet ends the sheet with
        // Cancel.
        EXPECT_FALSE(s.SetActivePage(0));
    });
    EXPECT_EQ(host.messages, (std::vector<std::string>{"MS_COM_0118", "MS_COM_0118"}));
}

TEST_F(AdminSystemSheet, TheKeywordDialogUsesThisProgramsNumbers) {
    // Load passes this map to the sheet directly and not as a copy, so the keyword added in the
    // dialog can be looked up in it after OK.
    QVXAddStandardDocuments(map);
    CQVXSysOptSheet sheet(&host, nullptr, kAdminSysOptIds, 0);
    Load(sheet);
    ASSERT_EQ(RunSheet<CQVXSysOptSheet>(sheet,
                                        [](CQVXSysOptSheet& s) {
                                            // The keyword page has index 4 in the full sheet,
                                            // after the main-program and common-resource pages.
                                            s.SetActivePage(4);
                                            platform::ui::PushDialogScript([](Dialog& d) {
                                                EXPECT_EQ(d.GetTemplateId(), 131);
                                                Type(&d, 600, "USER-NOTE");
                                                Type(&d, 601, sjis("担当者"));
                                                platform::ui::ClickControl(&d, IDOK);
                                            });
                                            platform::ui::ClickControl(s.GetActivePage(), 544);
                                        }),
              IDOK);
    CQVXDocKeyword* added = map.GetDocKeyword("USER-NOTE");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetKeyword(), sjis("担当者"));
    // A keyword entered by hand through the dialog gets the type 0.
    EXPECT_EQ(added->GetGetType(), 0);
}

}  // namespace
}  // namespace settingstest
