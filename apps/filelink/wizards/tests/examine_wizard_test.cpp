// The investigation wizard shown: scripted runs through its pages by
// control id for the kinds of investigation document, the condition pages
// and their checks, the reset of the options when the document changes,
// the option page and the option dialogs, and the request Finish hands over.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>

#include "apps/filelink/wizards/CQVXExacopyDlg.h"
#include "apps/filelink/wizards/CQVXExacsvDlg.h"
#include "apps/filelink/wizards/CQVXExadataitemDlg.h"
#include "apps/filelink/wizards/CQVXExafileDlg.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXExaoptionDlg.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/shell_open.h"

namespace filelinktest {
namespace {

namespace ui = platform::ui;
using Terms1 = CQVXExamineTerms1Page;
using Terms2 = CQVXExamineTerms2Page;
using Option = CQVXExamineOptionPage;

// Investigation documents beyond the fixture's two: by program, by class
// and method, and by copy library.
void AddInvestigationDocuments(CQVXSysManage& sys) {
    CQVXDataMap& map = *sys.GetDataMap();
    CQVXDataLink* cross = map.GetDocTypeLink(3);
    // The fixture has already made this category, so it is looked up and extended in place. The
    // two categories further down are built here and then linked below the same node.
    CQVXDataLink* impact = cross->GetLow(sjis("影響調査"));
    AddDocument(map, *impact, {"ファイル対プログラム", 10230030});
    AddDocument(map, *impact, {"副プログラム対プログラム", 10230040});
    AddDocument(map, *impact, {"サブスキーマ対プログラム", 10230050});
    AddDocument(map, *impact, {"クラス対プログラム", 10230060});
    // Document numbers begin with the number of their category: 106 leads to 10630010 and
    // 10630050, and 109 below leads to 10930010 and 10930020. A new document should keep to that
    // pattern.
    AddCategory(map, "クラス影響調査", 106);
    CQVXDataLink classes;
    classes.SetKey(sjis("クラス影響調査"));
    AddDocument(map, classes, {"データ項目対クラス・メソッド", 10630010});
    AddDocument(map, classes, {"クラス対クラス", 10630050});
    cross->AddLow(&classes);
    AddCategory(map, "登録集影響調査", 109);
    CQVXDataLink copies;
    copies.SetKey(sjis("登録集影響調査"));
    AddDocument(map, copies, {"プログラム対登録集", 10930010});
    AddDocument(map, copies, {"クラス・メソッド対登録集", 10930020});
    cross->AddLow(&copies);
}

// Drives the investigation sheet by dialog scripts and compares the request it leaves in the
// application object. RunSheet and RunDialog queue the driving script first and the message
// answers behind it, while Choose and ToLastPage carry a script across the pages. UnattendedDump
// builds the same request without a window, which gives the tests a second result to compare with.
class ExamineWizardTest : public RequestTest {
protected:
    ExamineWizardTest() {
        // With 5 the wizard opens on this database. A later test sets 4 and gets a message instead
        // of the wizard.
        sys.GetDb(dbPath)->SetCreate(5);
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        AddInvestigationDocuments(sys);
        // Saved only after the creation level, the language flag and the extra documents are in
        // place, so that the settings file holds all of them.
        WriteSmf(SmfPath(), sys);
        Fresh();
    }

    // A new application object for a wizard run.
    void Fresh() {
        NewApp();
        // A sheet run starts without a settings object in the record. The detail dialog test,
        // which opens no sheet, puts sys here itself.
        Info().m_pSysManage = nullptr;
        Info().m_nDocFamily = 3;
        Info().m_strDatabase = dbPath;
        Info().m_nLanguage = 1;
    }

    using Drive = std::function<void(CQVXExamineSheet&)>;

    // Catalogue dialogs shown while a script runs: recorded, answered OK.
    void AnswerMessages() {
        // A surplus does no harm, because the next run clears the queue. These scripts answer
        // whatever dialog opens next, so a test that wants to drive an inner dialog itself must
        // clear the queue before pushing its own script.
        for (int i = 0; i < 32; ++i)
            ui::PushDialogScript([this](ui::Dialog& d) {
                // Stays empty for a dialog that is not a message box, so an unexpected dialog
                // still leaves an entry in m_shown and breaks the comparison.
                std::string text;
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    text = LinesOf(ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText()));
                m_shown.push_back(text);
                d.EndDialog(ui::IDOK);
            });
    }

    // Runs the sheet modally, driven by the script.
    int RunSheet(const Drive& drive) {
        // Order matters from here on: the sheet is the first dialog to open and takes the first
        // script, so the driver goes in before the message answers.
        ui::ClearDialogScripts();
        ui::PushDialogScript([drive](ui::Dialog& d) {
            // The first page initialises once the sheet's loop runs.
            QCoreApplication::processEvents();
            // A sheet that gave up while starting is no longer visible, and its pages must not be
            // driven. The old-database test relies on the driver being skipped here.
            if (d.isVisible()) drive(static_cast<CQVXExamineSheet&>(d));
        });
        AnswerMessages();
        CQVXExamineSheet sheet(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
        return sheet.DoModal();
    }
    // Runs one dialog with the script; catalogue dialogs it shows are recorded.
    template <class D>
    int RunDialog(const std::function<void(ui::Dialog&)>& script) {
        // Queued in the same order as in RunSheet: the dialog under test takes the caller's
        // script, and messages it raises take the answers behind it.
        ui::ClearDialogScripts();
        ui::PushDialogScript(script);
        AnswerMessages();
        D dialog(nullptr);
        return dialog.DoModal();
    }

    // Checks that the button could be pressed, not that the page was left. ConditionTable presses
    // it on refused input as well, so callers have to look at Active to know where they are.
    static void Next(CQVXExamineSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT)); }
    static void Back(CQVXExamineSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_BACK)); }
    static int Active(CQVXExamineSheet& s) { return s.GetActivePage()->GetTemplateId(); }
    static QAbstractButton* Button(ui::PropertyPage& page, int id) {
        return page.GetDlgItemAs<QAbstractButton>(id);
    }
    static std::string Label(ui::PropertyPage& page, int id) {
        return ui::FromQString(page.GetDlgItemAs<QLabel>(id)->text());
    }
    static void Type(QWidget& page, int id, const std::string& text) {
        ui::FindControlAs<QLineEdit>(&page, id)->setText(ui::ToQString(text));
    }
    // A missing text is reported as a failure, but row 0 is still returned so that the caller gets
    // a usable index and the script can run on to close the sheet.
    static int Row(QListWidget* box, const std::string& text) {
        for (int i = 0; i < box->count(); ++i)
            if (ui::FromQString(box->item(i)->text()) == text) return i;
        ADD_FAILURE() << "no row " << text;
        return 0;
    }
    // Checks the category and the document on the selection page, then Next.
    static void Choose(CQVXExamineSheet& s, const char* category, const char* document) {
        // The fatal assertions here and in ToLastPage end only the helper; the calling script
        // continues with its next statement.
        ASSERT_EQ(Active(s), 1505);
        auto* categories = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
        auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
        // The category is ticked first, and the document is then looked up in the list as it
        // stands after that tick.
        categories->item(Row(categories, sjis(category)))->setCheckState(Qt::Checked);
        documents->item(Row(documents, sjis(document)))->setCheckState(Qt::Checked);
        Next(s);
        ASSERT_EQ(Active(s), Terms1::IDD);
    }
    // From the target page to the last page with the conditions and the file.
    void ToLastPage(CQVXExamineSheet& s, const std::string& target, const std::string& counter) {
        Type(s.m_Terms1Page, Terms1::IDC_CONDITION, target);
        Next(s);
        ASSERT_EQ(Active(s), Terms2::IDD);
        Type(s.m_Terms2Page, Terms2::IDC_CONDITION, counter);
        Next(s);
        ASSERT_EQ(Active(s), Option::IDD);
        // The option page is passed without a change, so the request carries the choices seeded
        // for the document.
        Next(s);
        ASSERT_EQ(Active(s), CQVXDocumentOutputPage::IDD);
        Type(s.m_OutputPage, CQVXDocumentOutputPage::IDC_PATH, out.file("impact.csv"));
        Next(s);
        ASSERT_EQ(Active(s), CQVXDocumentLastPage::IDD);
    }

public:
    // What an unattended run sets for one document: the windowless
    // selection and the investigation members, then the builders.
    struct Settings {
        const char* category;
        const char* document;
        std::vector<std::string> target, counter;
        // A braced list may stop early and leave the rest at these defaults: a lone 3 after the
        // conditions sets targetFile only. In the two file fields 3 means that no file name is put
        // out, and in lineNumber it means no line numbers. For copyExpand, 1 is before and 2 after
        // expansion.
        uint8_t targetFile = 1, counterFile = 1, targetCopy = 1, counterCopy = 2;
        uint8_t lineNumber = 1, copyExpand = 2, layout = 1;
    };

protected:
    std::string UnattendedDump(const Settings& s) {
        CQVXOutInfomation& info = Info();
        // Starts from empty output options, so nothing the wizard run ordered can survive into the
        // dump made here.
        app->m_OutputOption = CQVXOOpOption();
        info.m_pSysManage = &sys;
        // The qualification is needed: this class has its own Choose for the visible sheet, and
        // that name hides the one inherited from the fixture.
        RequestTest::Choose({{s.category, {s.document}}});
        info.m_TargetConditions = s.target;
        info.m_CounterConditions = s.counter;
        info.m_nTargetFileNameOut = s.targetFile;
        info.m_nCounterFileNameOut = s.counterFile;
        info.m_nTargetCopyNameOut = s.targetCopy;
        info.m_nCounterCopyNameOut = s.counterCopy;
        info.m_nCrossLineNumber = s.lineNumber;
        info.m_nCrossCopyExpand = s.copyExpand;
        info.m_nCrossLayout = s.layout;
        // Both limits are off, yet their numbers are set too, because Scramble may have
        // overwritten them. They are the values the wizard seeds, 1000 lines and 150 columns.
        info.m_nCsvMaxLines = 1000;
        info.m_nCsvMaxColumns = 150;
        info.m_bCsvLineLimit = 0;
        info.m_bCsvColumnLimit = 0;
        info.m_bCsvHeader = 1;
        // The options of the target kind as the unattended runs seed them.
        const std::string document = sjis(s.document);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. It catches both data-item documents, while the document of programs against copy
        // libraries is not mistaken for one whose target is the copy library. Subprogram, class
        // and program targets match no branch and get no options of their own.
        if (document.rfind(sjis("データ項目"), 0) == 0) {
            info.m_nDataItemRefer = 2;
            info.m_nDataItemSet = 1;
            info.m_nDataItemAggregate = 2;
        } else if (document.rfind(sjis("登録集対"), 0) == 0) {
            info.m_nCopyKindCobol = 4;
            info.m_nCopyKindFile = 32;
            info.m_nCopyKindScreen = 8;
            info.m_nCopyKindForm = 16;
        } else if (document.rfind(sjis("ファイル対"), 0) == 0) {
            info.m_bFileDisplayFiles = 0;
            info.m_nFileAggregate = 2;
        }
        // Only the last page's finish handler is run, with no sheet around it. It builds the
        // request from the record filled above, so every member it uses has to be set before this
        // point.
        CQVXDocumentLastPage last;
        last.OnWizardFinish();
        return Dump();
    }
    // Scrambles what the wizard writes, so that a dump made afterwards owes
    // nothing to the run.
    void Scramble() {
        CQVXOutInfomation& info = Info();
        info.m_TargetConditions = {"X"};
        info.m_CounterConditions = {"Y"};
        // The values differ from those the tests order. If the request depends on a member that
        // UnattendedDump forgets to set, the 9 stays in it and the two dumps no longer match.
        // Options of other target kinds stay scrambled on purpose, which shows that they do not
        // reach the request.
        info.m_nTargetFileNameOut = info.m_nCounterFileNameOut = 9;
        info.m_nTargetCopyNameOut = info.m_nCounterCopyNameOut = 9;
        info.m_nCrossLineNumber = info.m_nCrossCopyExpand = info.m_nCrossLayout = 9;
        info.m_nCsvMaxLines = info.m_nCsvMaxColumns = 7;
        info.m_bCsvLineLimit = info.m_bCsvColumnLimit = info.m_bCsvHeader = 9;
        info.m_nDataItemRefer = info.m_nDataItemSet = info.m_nDataItemAggregate = 9;
        info.m_nCopyKindCobol = info.m_nCopyKindFile = info.m_nCopyKindScreen = info.m_nCopyKindForm = 9;
        info.m_bFileDisplayFiles = info.m_nFileAggregate = 9;
    }

    std::string Formatted(const char* id, const char* label) const {
        // Goes through LinesOf just as the texts recorded by AnswerMessages do, so that the two
        // can be compared directly.
        return LinesOf(QVXFormatCatalogueText(catalogue->GetMessage(id), {sjis(label)}));
    }

    // Filled in the order the dialogs appear. Neither RunSheet nor RunDialog empties it, so a test
    // that runs several dialogs clears it between them.
    std::vector<std::string> m_shown;
    qvtest::TempDir out;
};

// How the condition pages look for a document.
struct PageLook {
    const char* targetHeading;
    const char* targetKind;
    // The options button is expected to be usable for data items, copy libraries and files, the
    // targets that have an option dialog. The checked state also stands for the button that
    // chooses how names are written, which is usable only while the box is on.
    bool targetFileEnabled, targetFileChecked, optionsEnabled;
    const char* counterHeading;
    const char* counterKind;
    // Serves three checks on the counterpart page: the file-name box is enabled, it is ticked, and
    // the name-method button is enabled. All three go together there.
    bool counterFileEnabled;
};

struct DocumentCase {
    // The category, the document and the counterpart text drive the wizard, and the whole
    // structure then drives the unattended build. The numbers in it are therefore what the wizard
    // is expected to have seeded.
    ExamineWizardTest::Settings settings;
    PageLook look;
    // Copy-library kinds and data-item choices seeded for the document.
    uint8_t copyCobol, dataRefer;
};

TEST_F(ExamineWizardTest, EveryKindOfDocumentReachesFinishWithTheUnattendedRequest) {
    // The text typed into the target field and, below it, the list it must split into. The list
    // goes to the unattended build, so the two have to be changed together.
    const std::string target = "\"AMOUNT\" \"TOTAL-*\"";
    const std::vector<std::string> targets = {"AMOUNT", "TOTAL-*"};
    // The numbers of a row agree with its look. Where the target's file-name box is off,
    // targetFile is 3, as for data items and files; where the counterpart box is disabled,
    // counterFile is 3, as for classes. Copy libraries as the target are the one row with 2 in
    // targetCopy.
    const std::vector<DocumentCase> cases = {
        {{"影響調査", "データ項目対プログラム", targets, {"PAY*"}, 3, 1, 1, 2},
         {"条件設定（対象項目）データ項目の検索条件を指定してください。", "データ項目", false, false, true,
          "条件設定（被対象項目）プログラムの検索条件を指定してください。", "プログラム", true},
         0,
         2},
        {{"影響調査", "登録集対プログラム", targets, {"PAY*"}, 1, 1, 2, 2},
         {"条件設定（対象項目）登録集の検索条件を指定してください。", "登録集", true, true, true,
          "条件設定（被対象項目）プログラムの検索条件を指定してください。", "プログラム", true},
         4,
         0},
        {{"影響調査", "ファイル対プログラム", targets, {"PAY*"}, 3, 1, 1, 2},
         {"条件設定（対象項目）ファイルの検索条件を指定してください。", "ファイル", false, false, true,
          "条件設定（被対象項目）プログラムの検索条件を指定してください。", "プログラム", true},
         0,
         0},
        {{"影響調査", "副プログラム対プログラム", targets, {"PAY*"}, 1, 1, 1, 2},
         {"条件設定（対象項目）副プログラムの検索条件を指定してください。", "副プログラム", true, true, false,
          "条件設定（被対象項目）プログラムの検索条件を指定してください。", "プログラム", true},
         0,
         0},
        // The class document offers no counterpart file names and no line numbers.
        {{"影響調査", "クラス対プログラム", targets, {"PAY*"}, 1, 3, 1, 2, 3},
         {"条件設定（対象項目）クラスの検索条件を指定してください。", "クラス", true, true, false,
          "条件設定（被対象項目）プログラムの検索条件を指定してください。", "プログラム", false},
         0,
         0},
        {{"クラス影響調査", "データ項目対クラス・メソッド", targets, {"CLS*"}, 3, 1, 1, 2},
         {"条件設定（対象項目）データ項目の検索条件を指定してください。", "データ項目", false, false, true,
          "条件設定（被対象項目）クラス・メソッドのクラスの検索条件を指定してください。", "クラス", true},
         0,
         2},
        // Copy usage: counterpart copy libraries, no line numbers.
        {{"登録集影響調査", "プログラム対登録集", targets, {"CP*"}, 1, 1, 1, 2, 3},
         {"条件設定（対象項目）プログラムの検索条件を指定してください。", "プログラム", true, true, false,
          "条件設定（被対象項目）登録集の検索条件を指定してください。", "登録集", true},
         0,
         0},
        // Classes and methods as the target: the heading asks for their classes.
        {{"登録集影響調査", "クラス・メソッド対登録集", targets, {"CP*"}, 1, 1, 1, 2, 3},
         {"条件設定（対象項目）クラス・メソッドのクラスの検索条件を指定してください。", "クラス", true, true,
          false, "条件設定（被対象項目）登録集の検索条件を指定してください。", "登録集", true},
         0,
         0},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.settings.document);
        // Each document gets a new application object, so options seeded for the previous one
        // cannot make this one pass.
        Fresh();
        m_shown.clear();
        std::vector<int> help, pages;
        std::string summary;
        const int result = RunSheet([&](CQVXExamineSheet& s) {
            // Records the page's template id together with the sheet's own page number. The two
            // are compared as whole sequences after the run, which also shows a skipped or
            // repeated page.
            const auto note = [&] {
                pages.push_back(Active(s));
                help.push_back(s.m_nCurrentPage);
            };
            note();
            Next(s);
            note();
            Choose(s, c.settings.category, c.settings.document);
            note();
            Terms1& t1 = s.m_Terms1Page;
            EXPECT_EQ(Label(t1, Terms1::IDC_HEADING), sjis(c.look.targetHeading));
            EXPECT_EQ(Label(t1, Terms1::IDC_KIND), sjis(c.look.targetKind));
            EXPECT_EQ(Button(t1, Terms1::IDC_FILENAME)->isEnabled(), c.look.targetFileEnabled);
            EXPECT_EQ(Button(t1, Terms1::IDC_FILENAME)->isChecked(), c.look.targetFileChecked);
            EXPECT_EQ(Button(t1, Terms1::IDC_NAME_METHOD)->isEnabled(), c.look.targetFileChecked);
            EXPECT_EQ(Button(t1, Terms1::IDC_OPTIONS)->isEnabled(), c.look.optionsEnabled);
            // Read before anything is typed, so these values come from choosing the document and
            // not from leaving the target page.
            EXPECT_EQ(Info().m_nCopyKindCobol, c.copyCobol);
            EXPECT_EQ(Info().m_nDataItemRefer, c.dataRefer);
            Type(t1, Terms1::IDC_CONDITION, target);
            Next(s);
            note();
            Terms2& t2 = s.m_Terms2Page;
            EXPECT_EQ(Label(t2, Terms2::IDC_HEADING), sjis(c.look.counterHeading));
            EXPECT_EQ(Label(t2, Terms2::IDC_KIND), sjis(c.look.counterKind));
            EXPECT_EQ(Button(t2, Terms2::IDC_FILENAME)->isEnabled(), c.look.counterFileEnabled);
            EXPECT_EQ(Button(t2, Terms2::IDC_FILENAME)->isChecked(), c.look.counterFileEnabled);
            EXPECT_EQ(Button(t2, Terms2::IDC_NAME_METHOD)->isEnabled(), c.look.counterFileEnabled);
            Type(t2, Terms2::IDC_CONDITION, c.settings.counter[0]);
            Next(s);
            note();
            // Leaves the option page as it came up; its layout, line numbers and copy expansion in
            // the request are therefore the seeded ones.
            Next(s);
            note();
            Type(s.m_OutputPage, CQVXDocumentOutputPage::IDC_PATH, out.file("impact.csv"));
            Next(s);
            note();
            summary = ui::FromQString(
                s.m_LastPage.GetDlgItemAs<QPlainTextEdit>(CQVXDocumentLastWnd::IDC_SUMMARY)->toPlainText());
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        EXPECT_EQ(result, ui::ID_WIZFINISH);
        EXPECT_EQ(pages, (std::vector<int>{1502, 1505, 1509, 1510, 1511, 1507, 1508}));
        // The sheet counts its pages from 1, and HelpTopic takes the same number, which is why the
        // topic table in the next test has an empty entry at 0.
        EXPECT_EQ(help, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        // The streamed text is evaluated only when the check fails, and then the list has an
        // entry, so front is not called on an empty list.
        EXPECT_TRUE(m_shown.empty()) << m_shown.front();
        EXPECT_EQ(Info().m_pSmfAccess, nullptr);
        EXPECT_EQ(Info().m_strCrossDocument, sjis(c.settings.document));
        EXPECT_EQ(Info().m_nOutputType, 3);
        EXPECT_NE(summary.find(sjis("+") + sjis(c.settings.document)), std::string::npos) << summary;
        const std::string shown = Dump();
        // Index 1 is the second condition, so this shows that the typed text was split. Without
        // it, two dumps that both lacked the conditions would still compare equal.
        EXPECT_NE(shown.find("[1] \"TOTAL-*\""), std::string::npos) << shown;
        // The order is fixed: the wizard's dump is taken first, then the record is overwritten,
        // then the same request is built again from the settings alone.
        Scramble();
        EXPECT_EQ(shown, UnattendedDump(c.settings));
    }
}

TEST_F(ExamineWizardTest, SheetPagesTitlesAndHelpTopics) {
    // The sheet is built but never shown; page count, ids and titles are already available then.
    CQVXExamineSheet sheet(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
    ASSERT_EQ(sheet.GetPageCount(), 7);
    const std::vector<int> ids = {1502, 1505, 1509, 1510, 1511, 1507, 1508};
    const std::vector<const char*> titles = {"ドキュメント出力（調査用資料・開始）",
                                             "ドキュメント出力（調査用資料・ドキュメント選択）",
                                             "ドキュメント出力（調査用資料・対象項目条件設定）",
                                             "ドキュメント出力（調査用資料・被対象項目条件設定）",
                                             "ドキュメント出力（調査用資料・オプション）",
                                             "ドキュメント出力（調査用資料・格納指示）",
                                             "ドキュメント出力（調査用資料・最終確認）"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(sheet.GetPage(i)->GetTemplateId(), ids[i]);
        EXPECT_EQ(sheet.GetPage(i)->GetTitle(), sjis(titles[i]));
    }
    EXPECT_EQ(sheet.GetTitle(), sjis("調査用資料"));
    // Nine entries for the numbers 0 to 8. Pages are 1 to 7, and the numbers on either side of
    // that range must give an empty topic.
    const std::vector<std::string> topics = {"",
                                             "HP_WRK_0701",
                                             "HP_WRK_0702",
                                             "HP_WRK_0703",
                                             "HP_WRK_0708",
                                             "HP_WRK_0710",
                                             "HP_WRK_0712",
                                             "HP_WRK_0714",
                                             ""};
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(CQVXExamineSheet::HelpTopic(n), topics[n]) << n;
}

TEST_F(ExamineWizardTest, ConditionTable) {
    struct Case {
        const char* typed;
        std::vector<std::string> message;  // empty: the page is left
        std::vector<std::string> conditions;
    };
    const char* label = "対象項目の検索条件";
    const std::vector<std::string> two = {"WK-AMOUNT", "WK-TOTAL"};
    // The rows depend on each other. A refused entry leaves the conditions of the last accepted
    // one, so the refused rows expect WK-A* from the second row, and moving a row changes what its
    // neighbours have to expect.
    const std::vector<Case> cases = {
        {"\"WK-AMOUNT\" \"WK-TOTAL\"", {}, two},
        {"WK-A*", {}, {"WK-A*"}},
        // Blanks only are a condition: the wildcard check refuses them, and
        // the record keeps what it had.
        {"   ", {Formatted("MS_COM_0112", label)}, {"WK-A*"}},
        {"\"WK-AMOUNT", {Formatted("MS_COM_0112", label)}, {"WK-A*"}},
        {"\"WK-AMOUNT\" WK-TOTAL", {Formatted("MS_COM_0112", label)}, {"WK-A*"}},
        {"\"WK-AMOUNT\" \"WK-TOTAL\" \"WK-AMOUNT\"", {Formatted("MS_COM_0113", label)}, {"WK-A*"}},
        {"", Messages({"MS_WRK_0109"}), {"WK-A*"}},
        {"\"WK-?\"", {}, {"WK-?"}},
    };
    struct Got {
        std::vector<std::string> message;
        bool left;
        std::vector<std::string> conditions;
        bool focused;
    };
    // Collected while the sheet runs and compared after it has closed, so a mismatch in one row
    // does not disturb the driving of the next.
    std::vector<Got> got;
    RunSheet([&](CQVXExamineSheet& s) {
        Next(s);
        Choose(s, "影響調査", "データ項目対プログラム");
        for (const Case& c : cases) {
            // Messages pile up over the run, so each row starts with an empty list and sees only
            // its own.
            m_shown.clear();
            Type(s.m_Terms1Page, Terms1::IDC_CONDITION, sjis(c.typed));
            Next(s);
            const bool left = Active(s) == Terms2::IDD;
            QWidget* focus = s.m_Terms1Page.GetDlgItem(Terms1::IDC_CONDITION);
            got.push_back({m_shown, left, Info().m_TargetConditions, !left && s.focusWidget() == focus});
            // An accepted row has moved on to the counterpart page and has to return for the next
            // one; a refused row is still on the target page.
            if (left) Back(s);
        }
        // The counterpart page: its own empty message and label.
        Type(s.m_Terms1Page, Terms1::IDC_CONDITION, "A");
        Next(s);
        m_shown.clear();
        // The press before this one left the target page. This one tries to leave the counterpart
        // page with its field still empty, which is refused with a message different from the
        // target page's.
        Next(s);
        EXPECT_EQ(m_shown, Messages({"MS_WRK_0110"}));
        m_shown.clear();
        // The same name twice is refused as a duplicate, and the message has to carry the
        // counterpart label instead of the target one.
        Type(s.m_Terms2Page, Terms2::IDC_CONDITION, "\"P1\" \"P1\"");
        Next(s);
        EXPECT_EQ(m_shown, (std::vector<std::string>{Formatted("MS_COM_0113", "被対象項目の検索条件")}));
        EXPECT_EQ(Active(s), Terms2::IDD);
        Type(s.m_Terms2Page, Terms2::IDC_CONDITION, "\"P1\" \"P2\"");
        Next(s);
        EXPECT_EQ(Active(s), Option::IDD);
        EXPECT_EQ(Info().m_CounterConditions, (std::vector<std::string>{"P1", "P2"}));
    });
    // If the script stopped early, got would be shorter than cases and the loop below would read
    // past its end.
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].typed);
        EXPECT_EQ(got[i].message, cases[i].message);
        // A row without a message has to leave the page and a row with one has to stay on it;
        // there is no third outcome.
        EXPECT_EQ(got[i].left, cases[i].message.empty());
        EXPECT_EQ(got[i].conditions, cases[i].conditions);
        // A refused condition takes the focus back to its field; an empty one only says so.
        if (!got[i].left && !cases[i].message.empty() && cases[i].typed[0]) {
            EXPECT_TRUE(got[i].focused);
        }
    }
}

TEST_F(ExamineWizardTest, AnotherDocumentResetsTheOptionsAndTheSameKeepsThem) {
    struct Seen {
        uint8_t refer, set, aggregate, cobol, file, targetCopy;
        int maxLines, lineLimit;
        bool fileBox;
    };
    // Five snapshots, used by index below: 0 as seeded, 1 after the data-item dialog, 2 after
    // choosing the same document again, 3 after choosing another document, 4 after its copy dialog
    // was cancelled.
    std::vector<Seen> seen;
    RunSheet([&](CQVXExamineSheet& s) {
        const auto note = [&] {
            const CQVXOutInfomation& i = Info();
            seen.push_back({i.m_nDataItemRefer, i.m_nDataItemSet, i.m_nDataItemAggregate, i.m_nCopyKindCobol,
                            i.m_nCopyKindFile, i.m_nTargetCopyNameOut, i.m_nCsvMaxLines, i.m_bCsvLineLimit,
                            Button(s.m_Terms1Page, Terms1::IDC_FILENAME)->isChecked()});
        };
        Next(s);
        Choose(s, "影響調査", "データ項目対プログラム");
        note();
        // The data-item dialog from the options button.
        ui::ClearDialogScripts();
        // RunSheet has already queued message answers. Without the clearing above, the option
        // dialog would take one of those and be closed with OK before this script had a turn.
        ui::PushDialogScript([](ui::Dialog& d) {
            EXPECT_EQ(d.GetTemplateId(), CQVXExadataitemDlg::IDD);
            // Refer and aggregate are both seeded with 2, so a click turns each of them off. After
            // OK the record holds 0 for refer but 1 for aggregate.
            ui::ClickControl(&d, CQVXExadataitemDlg::IDC_REFER);
            ui::ClickControl(&d, CQVXExadataitemDlg::IDC_AGGREGATE);
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_Terms1Page, Terms1::IDC_OPTIONS));
        // Written straight into the record in place of a visit to the CSV dialog. The values
        // differ from the defaults 1000 and 0, so a reset would be noticed.
        Info().m_nCsvMaxLines = 500;
        Info().m_bCsvLineLimit = 1;
        note();
        // The same document again keeps them.
        Back(s);
        // Back to the selection page and forward again with nothing changed there; this must not
        // count as choosing a document.
        Next(s);
        note();
        // Another one resets them for its kind.
        Back(s);
        auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
        documents->item(Row(documents, sjis("登録集対プログラム")))->setCheckState(Qt::Checked);
        // Cleared while the selection page is showing, so the 4 expected afterwards can come only
        // from the reset on Next.
        Info().m_nCopyKindCobol = 0;
        Next(s);
        note();
        // Its copy dialog: nothing chosen is refused; Cancel keeps the record.
        m_shown.clear();
        ui::ClearDialogScripts();
        ui::PushDialogScript([](ui::Dialog& d) {
            EXPECT_EQ(d.GetTemplateId(), CQVXExacopyDlg::IDD);
            // All four kinds are on after the reset, so one click on each turns everything off,
            // and the OK that follows has nothing to store and is refused.
            for (int id : {CQVXExacopyDlg::IDC_COBOL, CQVXExacopyDlg::IDC_FILE, CQVXExacopyDlg::IDC_SCREEN,
                           CQVXExacopyDlg::IDC_FORM})
                ui::ClickControl(&d, id);
            ui::ClickControl(&d, ui::IDOK);
            EXPECT_TRUE(d.isVisible());
            // One kind is switched on before Cancel, so the dialog's state differs from the
            // record. If Cancel stored it, the COBOL kind would no longer be 4 in the last
            // snapshot.
            ui::ClickControl(&d, CQVXExacopyDlg::IDC_FILE);
            ui::ClickControl(&d, ui::IDCANCEL);
        });
        // Queued behind the dialog's script, because the refusal message opens while that script
        // is still in the middle of its clicks.
        AnswerMessages();
        EXPECT_TRUE(ui::ClickControl(&s.m_Terms1Page, Terms1::IDC_OPTIONS));
        EXPECT_EQ(m_shown, Messages({"MS_WRK_0106"}));
        note();
    });
    ASSERT_EQ(seen.size(), 5u);
    // Seeded for the data items; the file-name box is off for them.
    EXPECT_EQ(seen[0].refer, 2);
    EXPECT_EQ(seen[0].set, 1);
    EXPECT_EQ(seen[0].aggregate, 2);
    EXPECT_EQ(seen[0].maxLines, 1000);
    EXPECT_FALSE(seen[0].fileBox);
    // The dialog's choice, kept when the same document comes again.
    for (int i : {1, 2}) {
        // Both snapshots must look alike: the first shows that the dialog's choice was stored, the
        // second that choosing the same document did not seed it again.
        EXPECT_EQ(seen[i].refer, 0) << i;
        EXPECT_EQ(seen[i].aggregate, 1) << i;
        EXPECT_EQ(seen[i].maxLines, 500) << i;
        EXPECT_EQ(seen[i].lineLimit, 1) << i;
    }
    // The copy-library document: its kinds, its copy names, the CSV defaults;
    // the data-item members stay as they were.
    EXPECT_EQ(seen[3].cobol, 4);
    EXPECT_EQ(seen[3].file, 32);
    EXPECT_EQ(seen[3].targetCopy, 2);
    EXPECT_EQ(seen[3].maxLines, 1000);
    EXPECT_EQ(seen[3].lineLimit, 0);
    EXPECT_EQ(seen[3].refer, 0);
    // The box shows what was left on the data-item document (off); the
    // record follows the box on Next.
    EXPECT_FALSE(seen[3].fileBox);
    EXPECT_EQ(seen[4].cobol, 4);
    EXPECT_EQ(seen[4].file, 32);
}

TEST_F(ExamineWizardTest, FileNamesOffAndTheNameMethodDialog) {
    std::string caption;
    RunSheet([&](CQVXExamineSheet& s) {
        Next(s);
        Choose(s, "影響調査", "登録集対プログラム");
        ui::ClearDialogScripts();
        ui::PushDialogScript([&](ui::Dialog& d) {
            caption = ui::FromQString(d.windowTitle());
            // File name only is stored as 2 in the file-name member, and source name as 1 in the
            // copy-name member, which was seeded with 2 for this copy-library target.
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_FILEONLY);
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_SOURCENAME);
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_Terms1Page, Terms1::IDC_NAME_METHOD));
        EXPECT_EQ(Info().m_nTargetFileNameOut, 2);
        EXPECT_EQ(Info().m_nTargetCopyNameOut, 1);
        Type(s.m_Terms1Page, Terms1::IDC_CONDITION, "CP*");
        Next(s);
        // Leaving the page writes the file-name member again from the box. The box is still on, so
        // the choice made in the dialog has to survive and must not fall back to 1.
        EXPECT_EQ(Info().m_nTargetFileNameOut, 2);
        // Counterpart file names off.
        EXPECT_TRUE(ui::ClickControl(&s.m_Terms2Page, Terms2::IDC_FILENAME));
        EXPECT_FALSE(Button(s.m_Terms2Page, Terms2::IDC_NAME_METHOD)->isEnabled());
        Type(s.m_Terms2Page, Terms2::IDC_CONDITION, "P*");
        Next(s);
        // With the box off, 3 is stored when the page is left, whatever way of writing the name
        // was chosen before.
        EXPECT_EQ(Info().m_nCounterFileNameOut, 3);
        // Coming back keeps the box as it was left.
        Back(s);
        EXPECT_FALSE(Button(s.m_Terms2Page, Terms2::IDC_FILENAME)->isChecked());
        // The first press leaves the counterpart page again and the second one the option page,
        // which brings up the output page.
        Next(s);
        Next(s);
        Type(s.m_OutputPage, CQVXDocumentOutputPage::IDC_PATH, out.file("impact.csv"));
        Next(s);
        const std::string summary = ui::FromQString(
            s.m_LastPage.GetDlgItemAs<QPlainTextEdit>(CQVXDocumentLastWnd::IDC_SUMMARY)->toPlainText());
        EXPECT_NE(summary.find(sjis("ファイル名を出力しない")), std::string::npos) << summary;
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
    EXPECT_EQ(caption, sjis("調査用資料出力方法"));
    const CQVXOOpOutCrossInf& cross = app->m_OutputOption.GetOutputInf().GetCrossInf();
    // In these calls 1 is the target side and 2 the counterpart side. The finished request must
    // carry the 2 and 1 from the dialog for the target, and the 3 from the unticked box for the
    // counterpart.
    EXPECT_EQ(cross.GetOutFileNameOp(1), 2);
    EXPECT_EQ(cross.GetOutCopyNameOp(1), 1);
    EXPECT_EQ(cross.GetOutFileNameOp(2), 3);
}

TEST_F(ExamineWizardTest, OptionPageByCounterpartKind) {
    struct Look {
        bool manyEnabled, detailsEnabled, perResult;
        uint8_t lineNumber;
    };
    std::vector<Look> looks;
    std::vector<uint8_t> layouts;
    RunSheet([&](CQVXExamineSheet& s) {
        // Has to be called while the option page is active, since the state of its buttons is set
        // for the document when the page is entered.
        const auto look = [&] {
            Option& p = s.m_OptionPage;
            looks.push_back({Button(p, Option::IDC_ONE_TO_MANY)->isEnabled(),
                             Button(p, Option::IDC_DETAILS)->isEnabled(),
                             Button(p, Option::IDC_PER_RESULT)->isChecked(), Info().m_nCrossLineNumber});
        };
        // Expects to start on the target page. The conditions only need to be acceptable, so that
        // both pages let the script pass.
        const auto toOptions = [&] {
            Type(s.m_Terms1Page, Terms1::IDC_CONDITION, "A*");
            Next(s);
            Type(s.m_Terms2Page, Terms2::IDC_CONDITION, "B*");
            Next(s);
            ASSERT_EQ(Active(s), Option::IDD);
        };
        const auto choose = [&](const char* category, const char* document) {
            // Three steps lead from the option page over the counterpart and target pages to the
            // selection page. The lambda may therefore be called from the option page only, which
            // is why a Back follows each visit to the output page.
            Back(s);
            Back(s);
            Back(s);
            auto* categories =
                s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
            auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
            categories->item(Row(categories, sjis(category)))->setCheckState(Qt::Checked);
            documents->item(Row(documents, sjis(document)))->setCheckState(Qt::Checked);
            Next(s);
            toOptions();
        };
        Next(s);
        Choose(s, "影響調査", "データ項目対プログラム");
        toOptions();
        look();
        // Picks the layout that the next document does not offer, so that the page has something
        // to fall back from.
        Button(s.m_OptionPage, Option::IDC_ONE_TO_MANY)->click();
        // A copy-library counterpart: one to many falls back to one line per result.
        choose("登録集影響調査", "プログラム対登録集");
        look();
        Next(s);
        // Read after Next, once the page has been left. The fallback layout, one line per result,
        // is expected as 1.
        layouts.push_back(Info().m_nCrossLayout);
        Back(s);
        choose("影響調査", "クラス対プログラム");
        look();
        // One to one is expected in the record as 2, the second entry of layouts.
        Button(s.m_OptionPage, Option::IDC_ONE_TO_ONE)->click();
        Next(s);
        layouts.push_back(Info().m_nCrossLayout);
        Back(s);
        choose("登録集影響調査", "クラス・メソッド対登録集");
        look();
    });
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_TRUE(looks[0].manyEnabled);
    EXPECT_TRUE(looks[0].detailsEnabled);
    EXPECT_EQ(looks[0].lineNumber, 1);
    EXPECT_FALSE(looks[1].manyEnabled);
    EXPECT_FALSE(looks[1].detailsEnabled);
    EXPECT_TRUE(looks[1].perResult);
    EXPECT_EQ(looks[1].lineNumber, 3);
    // Documents 10230060 and 10630050: all layouts, no details, no line numbers.
    EXPECT_TRUE(looks[2].manyEnabled);
    EXPECT_FALSE(looks[2].detailsEnabled);
    EXPECT_EQ(looks[2].lineNumber, 3);
    EXPECT_FALSE(looks[3].manyEnabled);
    EXPECT_FALSE(looks[3].detailsEnabled);
    EXPECT_EQ(layouts, (std::vector<uint8_t>{1, 2}));
}

TEST_F(ExamineWizardTest, DetailDialogLineNumbersAndCopyExpansion) {
    struct Case {
        const char* category;
        const char* document;
        uint8_t counterFile, lineNumber, copyExpand;
        // 1530 checked; 1588 checked, enabled; 1590 checked, enabled.
        bool lines, before, beforeOn, after, afterOn;
    };
    // Values 0 and 1 of lineNumber both tick the first box. With 3 it is off and both expansion
    // buttons are disabled, but they still show the stored copyExpand. In the fourth row
    // counterFile is 3, so before is shown although 2 is stored. The last two rows have copy
    // libraries as the counterpart, and there the same 3 forces nothing.
    const std::vector<Case> cases = {
        {"影響調査", "データ項目対プログラム", 1, 1, 2, true, false, true, true, true},
        {"影響調査", "データ項目対プログラム", 1, 0, 1, true, true, true, false, true},
        {"影響調査", "データ項目対プログラム", 1, 3, 2, false, false, false, true, false},
        // Counterpart file names not output: only before expansion.
        {"影響調査", "データ項目対プログラム", 3, 1, 2, true, true, true, false, false},
        {"登録集影響調査", "プログラム対登録集", 3, 1, 2, true, false, true, true, true},
        {"登録集影響調査", "クラス・メソッド対登録集", 3, 1, 1, true, true, true, false, true},
    };
    // No sheet runs in this test, so the settings object that the choice of documents and the
    // dialog work with is put into the record by hand.
    Info().m_pSysManage = &sys;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " " + std::to_string(c.counterFile) +
                     std::to_string(c.lineNumber));
        RequestTest::Choose({{c.category, {c.document}}});
        Info().m_nCounterFileNameOut = c.counterFile;
        Info().m_nCrossLineNumber = c.lineNumber;
        Info().m_nCrossCopyExpand = c.copyExpand;
        RunDialog<CQVXExaoptionDlg>([&](ui::Dialog& d) {
            const auto b = [&](int id) { return d.GetDlgItemAs<QAbstractButton>(id); };
            EXPECT_EQ(b(CQVXExaoptionDlg::IDC_LINE_NUMBER)->isChecked(), c.lines);
            EXPECT_EQ(b(CQVXExaoptionDlg::IDC_BEFORE)->isChecked(), c.before);
            EXPECT_EQ(b(CQVXExaoptionDlg::IDC_BEFORE)->isEnabled(), c.beforeOn);
            EXPECT_EQ(b(CQVXExaoptionDlg::IDC_AFTER)->isChecked(), c.after);
            EXPECT_EQ(b(CQVXExaoptionDlg::IDC_AFTER)->isEnabled(), c.afterOn);
            ui::ClickControl(&d, ui::IDCANCEL);
        });
        // Merely opening and cancelling must not tidy up the record: a stored 0 stays 0, although
        // the dialog shows it the same way as a 1.
        EXPECT_EQ(Info().m_nCrossLineNumber, c.lineNumber);
    }
    // OK stores the choices: 0 with line numbers, 3 without.
    RequestTest::Choose({{"影響調査", {"データ項目対プログラム"}}});
    Info().m_nCounterFileNameOut = 1;
    Info().m_nCrossLineNumber = 1;
    Info().m_nCrossCopyExpand = 2;
    // Starts from line numbers with expansion after, stored as 1 and 2. Choosing before and
    // pressing OK turns that into 0 and 1.
    EXPECT_EQ(RunDialog<CQVXExaoptionDlg>([](ui::Dialog& d) {
                  ui::ClickControl(&d, CQVXExaoptionDlg::IDC_BEFORE);
                  ui::ClickControl(&d, ui::IDOK);
              }),
              ui::IDOK);
    EXPECT_EQ(Info().m_nCrossLineNumber, 0);
    EXPECT_EQ(Info().m_nCrossCopyExpand, 1);
    // Continues with the record the first dialog left. Without line numbers the expansion no
    // longer matters, so 3 is stored for them while the expansion keeps its 1.
    EXPECT_EQ(RunDialog<CQVXExaoptionDlg>([](ui::Dialog& d) {
                  ui::ClickControl(&d, CQVXExaoptionDlg::IDC_LINE_NUMBER);
                  EXPECT_FALSE(d.GetDlgItem(CQVXExaoptionDlg::IDC_BEFORE)->isEnabled());
                  EXPECT_FALSE(d.GetDlgItem(CQVXExaoptionDlg::IDC_AFTER)->isEnabled());
                  ui::ClickControl(&d, ui::IDOK);
              }),
              ui::IDOK);
    EXPECT_EQ(Info().m_nCrossLineNumber, 3);
    EXPECT_EQ(Info().m_nCrossCopyExpand, 1);
}

TEST_F(ExamineWizardTest, CsvLimits) {
    struct Case {
        const char* lines;
        const char* columns;
        const char* message;  // null: accepted
    };
    // The rows sit on both edges of the range, which runs from 100 to 32767 inclusive: 99 and
    // 32768 are refused, 100 and 32767 accepted. An empty field is refused like a number that is
    // too small. Lines and columns have separate messages, and one field at a time is out of
    // range.
    const std::vector<Case> cases = {
        {"99", "150", "MS_WRK_0107"},     {"100", "150", nullptr},          {"32767", "150", nullptr},
        {"32768", "150", "MS_WRK_0107"},  {"99999", "150", "MS_WRK_0107"},  {"", "150", "MS_WRK_0107"},
        {"1000", "99", "MS_WRK_0108"},    {"1000", "100", nullptr},         {"1000", "32767", nullptr},
        {"1000", "32768", "MS_WRK_0108"}, {"1000", "99999", "MS_WRK_0108"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + "/" + c.columns);
        // Both limits have to be on, because the number of an unticked limit is not checked. The
        // record is filled anew for each row, since an accepted row overwrites it.
        Info().m_bCsvLineLimit = 1;
        Info().m_bCsvColumnLimit = 1;
        Info().m_nCsvMaxLines = 1000;
        Info().m_nCsvMaxColumns = 150;
        Info().m_bCsvHeader = 1;
        m_shown.clear();
        bool open = false, focused = false;
        const int result = RunDialog<CQVXExacsvDlg>([&](ui::Dialog& d) {
            Type(d, CQVXExacsvDlg::IDC_LINES, c.lines);
            Type(d, CQVXExacsvDlg::IDC_COLUMNS, c.columns);
            // Turns the header from 1 to 0 in the dialog, so the record also shows whether
            // anything was stored: 0 after OK, still 1 after a refusal and Cancel.
            ui::ClickControl(&d, CQVXExacsvDlg::IDC_HEADER);
            ui::ClickControl(&d, ui::IDOK);
            // Taken directly after the OK click, before the script itself closes the dialog; a
            // dialog still visible at this point has refused the input.
            open = d.isVisible();
            const int field = c.message && std::string(c.message) == "MS_WRK_0108"
                                  ? CQVXExacsvDlg::IDC_COLUMNS
                                  : CQVXExacsvDlg::IDC_LINES;
            focused = d.focusWidget() == d.GetDlgItem(field);
            // A refused dialog is still open and has to be closed by the script, otherwise DoModal
            // would not return. An accepted one is already closed.
            if (open) ui::ClickControl(&d, ui::IDCANCEL);
        });
        if (c.message) {
            EXPECT_EQ(result, ui::IDCANCEL);
            EXPECT_TRUE(open);
            EXPECT_TRUE(focused);
            EXPECT_EQ(m_shown, Messages({c.message}));
            // Cancel after the refusal leaves the record as it was.
            EXPECT_EQ(Info().m_nCsvMaxLines, 1000);
            EXPECT_EQ(Info().m_nCsvMaxColumns, 150);
            EXPECT_EQ(Info().m_bCsvHeader, 1);
        } else {
            EXPECT_EQ(result, ui::IDOK);
            EXPECT_TRUE(m_shown.empty());
            EXPECT_EQ(Info().m_nCsvMaxLines, std::atoi(c.lines));
            EXPECT_EQ(Info().m_nCsvMaxColumns, std::atoi(c.columns));
            EXPECT_EQ(Info().m_bCsvHeader, 0);
        }
    }
}

TEST_F(ExamineWizardTest, CsvUncheckedLimitsAreNeitherCheckedNorStored) {
    Info().m_bCsvLineLimit = 1;
    Info().m_bCsvColumnLimit = 0;
    Info().m_nCsvMaxLines = 800;
    Info().m_nCsvMaxColumns = 150;
    const int result = RunDialog<CQVXExacsvDlg>([&](ui::Dialog& d) {
        EXPECT_TRUE(d.GetDlgItem(CQVXExacsvDlg::IDC_LINES)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(CQVXExacsvDlg::IDC_COLUMNS)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(CQVXExacsvDlg::IDC_COLUMNS_SPIN)->isEnabled());
        EXPECT_EQ(ui::FromQString(d.GetDlgItemAs<QLineEdit>(CQVXExacsvDlg::IDC_LINES)->text()), "800");
        // Five characters are enough for 32767 but also let 99999 through, so the length limit
        // does not replace the range check.
        EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(CQVXExacsvDlg::IDC_LINES)->maxLength(), 5);
        ui::ClickControl(&d, CQVXExacsvDlg::IDC_LINE_LIMIT);
        EXPECT_FALSE(d.GetDlgItem(CQVXExacsvDlg::IDC_LINES)->isEnabled());
        // Sets the text from code although the field is disabled. The value 5 is below the
        // minimum, so OK would be refused if an unticked limit were checked, and 800 would be lost
        // if it were stored.
        Type(d, CQVXExacsvDlg::IDC_LINES, "5");
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(Info().m_bCsvLineLimit, 0);
    EXPECT_EQ(Info().m_nCsvMaxLines, 800);
    EXPECT_EQ(Info().m_bCsvColumnLimit, 0);
    EXPECT_EQ(Info().m_nCsvMaxColumns, 150);
}

TEST_F(ExamineWizardTest, CsvSpinArrowsStayInTheRange) {
    Info().m_bCsvLineLimit = 1;
    Info().m_nCsvMaxLines = 1000;
    std::vector<std::string> seen;
    RunDialog<CQVXExacsvDlg>([&](ui::Dialog& d) {
        QWidget* spin = d.GetDlgItem(CQVXExacsvDlg::IDC_LINES_SPIN);
        const auto arrows = spin->findChildren<QAbstractButton*>();
        ASSERT_EQ(arrows.size(), 2);
        auto* edit = d.GetDlgItemAs<QLineEdit>(CQVXExacsvDlg::IDC_LINES);
        // Arrow 0 counts up and arrow 1 down. From 1000 they give 1001 and 999; the other starts
        // show the clamping after the step: 99 up reaches 100, 5 down is lifted to 100, 32767 up
        // stays where it is, 99999 down drops to 32767, and an empty field becomes 100.
        for (const auto& [start, arrow] : std::vector<std::pair<const char*, int>>{
                 {"1000", 0}, {"1000", 1}, {"99", 0}, {"5", 1}, {"32767", 0}, {"99999", 1}, {"", 0}}) {
            edit->setText(start);
            arrows[arrow]->click();
            seen.push_back(ui::FromQString(edit->text()));
        }
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"1001", "999", "100", "100", "32767", "32767", "100"}));
}

TEST_F(ExamineWizardTest, TheOutputPageOpensTheCsvDialog) {
    int seen = 0;
    RunSheet([&](CQVXExamineSheet& s) {
        Next(s);
        Choose(s, "影響調査", "データ項目対プログラム");
        Type(s.m_Terms1Page, Terms1::IDC_CONDITION, "A*");
        Next(s);
        Type(s.m_Terms2Page, Terms2::IDC_CONDITION, "B*");
        Next(s);
        Next(s);
        ASSERT_EQ(Active(s), CQVXDocumentOutputPage::IDD);
        EXPECT_TRUE(s.m_OutputPage.GetDlgItem(CQVXDocumentOutputPage::IDC_DETAILS)->isVisible());
        ui::ClearDialogScripts();
        ui::PushDialogScript([&](ui::Dialog& d) {
            seen = d.GetTemplateId();
            // The column limit is off by default, so it is switched on before the number is
            // entered; with the limit off, the 200 would not be stored.
            ui::ClickControl(&d, CQVXExacsvDlg::IDC_COLUMN_LIMIT);
            Type(d, CQVXExacsvDlg::IDC_COLUMNS, "200");
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_OutputPage, CQVXDocumentOutputPage::IDC_DETAILS));
        // The clearing above also dropped the answers that RunSheet had queued, so they are put
        // back for messages from the remaining pages.
        AnswerMessages();
        Type(s.m_OutputPage, CQVXDocumentOutputPage::IDC_PATH, out.file("impact.csv"));
        Next(s);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
    EXPECT_EQ(seen, CQVXExacsvDlg::IDD);
    EXPECT_EQ(app->m_OutputOption.GetOutputInf().GetCrossInf().GetMaxColumn(), 200);
    // The line limit stayed off, so the request carries -1 and not the 1000 that is still in the
    // record.
    EXPECT_EQ(app->m_OutputOption.GetOutputInf().GetCrossInf().GetMaxLine(), -1);
}

TEST_F(ExamineWizardTest, DataItemAndFileDialogs) {
    Info().m_nDataItemRefer = 2;
    Info().m_nDataItemSet = 1;
    Info().m_nDataItemAggregate = 2;
    m_shown.clear();
    EXPECT_EQ(RunDialog<CQVXExadataitemDlg>([](ui::Dialog& d) {
                  // Turning off both refer and set leaves only aggregate on. That is not enough,
                  // so OK is refused with one message and the dialog stays open.
                  ui::ClickControl(&d, CQVXExadataitemDlg::IDC_REFER);
                  ui::ClickControl(&d, CQVXExadataitemDlg::IDC_SET);
                  ui::ClickControl(&d, ui::IDOK);
                  EXPECT_TRUE(d.isVisible());
                  ui::ClickControl(&d, CQVXExadataitemDlg::IDC_SET);
                  // Aggregate was on as 2, and this click turns it off, which is stored as 1. Set
                  // is on again by now, so the following OK is accepted.
                  ui::ClickControl(&d, CQVXExadataitemDlg::IDC_AGGREGATE);
                  ui::ClickControl(&d, ui::IDOK);
              }),
              ui::IDOK);
    EXPECT_EQ(m_shown, Messages({"MS_WRK_0106"}));
    EXPECT_EQ(Info().m_nDataItemRefer, 0);
    EXPECT_EQ(Info().m_nDataItemSet, 1);
    EXPECT_EQ(Info().m_nDataItemAggregate, 1);

    Info().m_bFileDisplayFiles = 0;
    Info().m_nFileAggregate = 2;
    EXPECT_EQ(
        RunDialog<CQVXExafileDlg>([](ui::Dialog& d) {
            // Here 0 shows display files as off and 2 shows aggregate as on. One click on each and
            // OK turn the stored pair into 1 and 1.
            EXPECT_FALSE(d.GetDlgItemAs<QAbstractButton>(CQVXExafileDlg::IDC_DISPLAY_FILES)->isChecked());
            EXPECT_TRUE(d.GetDlgItemAs<QAbstractButton>(CQVXExafileDlg::IDC_AGGREGATE)->isChecked());
            ui::ClickControl(&d, CQVXExafileDlg::IDC_DISPLAY_FILES);
            ui::ClickControl(&d, CQVXExafileDlg::IDC_AGGREGATE);
            ui::ClickControl(&d, ui::IDOK);
        }),
        ui::IDOK);
    EXPECT_EQ(Info().m_bFileDisplayFiles, 1);
    EXPECT_EQ(Info().m_nFileAggregate, 1);
    // Cancel writes nothing.
    RunDialog<CQVXExafileDlg>([](ui::Dialog& d) {
        // The record holds 1 from the run before, so the click turns the box off in the dialog
        // only; a Cancel that stored it would leave 0.
        ui::ClickControl(&d, CQVXExafileDlg::IDC_DISPLAY_FILES);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(Info().m_bFileDisplayFiles, 1);
}

// The program started with -Oe shows the wizard and hands its request over.
TEST_F(ExamineWizardTest, TheProgramRunsTheWizardAndHandsTheRequestOver) {
    ui::ClearDialogScripts();
    ui::PushDialogScript([&](ui::Dialog& d) {
        QCoreApplication::processEvents();
        auto& s = static_cast<CQVXExamineSheet&>(d);
        Next(s);
        Choose(s, "影響調査", "データ項目対プログラム");
        // A picture of the target page when asked for (QV_WIZARD_SHOTS names a folder).
        if (const char* folder = std::getenv("QV_WIZARD_SHOTS")) {
            // Typed only so that the picture shows a filled field. ToLastPage enters the same text
            // again, so the request is the same with or without the picture.
            Type(s.m_Terms1Page, Terms1::IDC_CONDITION, "\"WK-AMOUNT\" \"WK-TOTAL\"");
            s.grab().save(QString::fromStdString(std::string(folder) + "/examine_target.png"));
        }
        ToLastPage(s, "\"WK-AMOUNT\" \"WK-TOTAL\"", "PAY*");
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
    EXPECT_EQ(Run({"-Oe"}), 0);
    // The request has to be handed over exactly once, and marked as coming from the wizard instead
    // of the main program.
    EXPECT_EQ(generator.calls, 1);
    EXPECT_EQ(generator.fromMain, 0);
    EXPECT_EQ(app->m_OutInfo.m_nDocFamily, 3);
    // Kept before the record is scrambled. The unattended build below has to arrive at the same
    // text, with 3 as its target file value because the file-name box is off for data items.
    const std::string shown = Dump();
    app->m_pMessageMap =
        std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
    Scramble();
    EXPECT_EQ(shown,
              UnattendedDump({"影響調査", "データ項目対プログラム", {"WK-AMOUNT", "WK-TOTAL"}, {"PAY*"}, 3}));
}

TEST_F(ExamineWizardTest, WithoutInvestigationInformationNoWizardIsShown) {
    sys.GetDb(dbPath)->SetCreate(4);
    WriteSmf(SmfPath(), sys);
    ui::ClearDialogScripts();
    // No driving script is queued. If the wizard opened after all, it would take one of these
    // answers and add an empty entry to m_shown, and the comparison below would fail.
    AnswerMessages();
    Run({"-Oe"});
    EXPECT_EQ(generator.calls, 0);
    EXPECT_EQ(m_shown, Messages({"MS_WRK_ERR_0205"}));
}

// The main program's run of the same settings, which builds the sheet
// without showing it, orders the same request. Only the delivery mark of
// its extraction part differs: that run marks all assets, which no
// investigation document reads.
TEST_F(ExamineWizardTest, TheMainProgramsRunOfTheSameSettingsOrdersTheSameRequest) {
    namespace reg = platform::registry;
    const auto set = [](const char* name, const std::string& value) {
        reg::HKEY key = nullptr;
        reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                            reg::KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // The length is one more than the text, because a REG_SZ value is stored with its
        // terminating zero.
        reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                           static_cast<reg::DWORD>(value.size() + 1));
        reg::RegCloseKey(key);
    };
    struct Case {
        const char* number;
        const char* document;
        const char* sourcePath;
        const char* sourceName;
    };
    // The words of the unattended settings have to match what the wizard seeds for the same
    // document. NONE with SOURCE corresponds to 3 and 1 for a data-item target, and FULL with FILE
    // to 1 and 2 for a copy-library target.
    for (const Case& c : {Case{"10230010", "データ項目対プログラム", "NONE", "SOURCE"},
                          Case{"10230020", "登録集対プログラム", "FULL", "FILE"}}) {
        SCOPED_TRACE(c.document);
        ui::ClearDialogScripts();
        ui::PushDialogScript([&](ui::Dialog& d) {
            QCoreApplication::processEvents();
            auto& s = static_cast<CQVXExamineSheet&>(d);
            Next(s);
            Choose(s, "影響調査", c.document);
            ToLastPage(s, "\"WK-AMOUNT\" \"WK-TOTAL\"", "PAY*");
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        // The counter runs on through the loop and is shared by the two runs of a pass, so it is
        // set back before each of them.
        generator.calls = 0;
        EXPECT_EQ(Run({"-Oe"}), 0);
        EXPECT_EQ(generator.calls, 1);
        // Kept as text now, because the second run builds its own request in the application
        // object.
        const std::string wizard = Dump();

        set("SelectSubject", "PROGRAM");
        set("SelectSubjectSub", "PROGRAM");
        set("OutputFolder", out.file("impact.csv"));
        set("DocumentList", std::string("1:") + c.number + "|");
        set("ListDocName", sjis((std::string("1\r") + c.document + "\n").c_str()));
        set("SourceFullPath", c.sourcePath);
        set("SourceNameType", c.sourceName);
        set("DestinationFullPath", "FULL");
        set("DestinationNameType", "FILE");
        set("OutputLayout", "NORMAL");
        set("OutputLineNumber", "ON");
        set("CopyExtraction", "AFTER");
        set("ItemNumberLimit", "OFF");
        set("DelimiterNumberLimit", "OFF");
        set("OutputHeader", "ON");
        set("SourceSearchString", "\"WK-AMOUNT\"\"WK-TOTAL\"");
        set("DestinationSearchString", "PAY*");
        set("OutputReferenceItem", "ON");
        set("OutputSetItem", "ON");
        set("RecordNameCollection", "ON");
        set("CopyType", "COBOL,FILE,DISPLAY,PRINT");
        generator.calls = 0;
        ui::ClearDialogScripts();
        // This run shows no wizard, so only message answers are queued for it.
        AnswerMessages();
        Run({"-MOe", "-S", OwnTargetList()});
        EXPECT_EQ(generator.calls, 1);
        // Evens out the one field that may differ, so that all the rest of the two requests can be
        // compared as plain text.
        const std::string main = ReplaceAll(Dump(), "NohinAllOut = 1", "NohinAllOut = 0");
        // Makes sure that the field really is in the wizard's dump with 0; the replacement above
        // then covers a known difference and nothing else.
        EXPECT_NE(wizard.find("NohinAllOut = 0"), std::string::npos);
        EXPECT_EQ(wizard, main);
    }
}

TEST_F(ExamineWizardTest, HelpShowsTheTopicOfTheActivePageAndOfEachDialog) {
    app->m_pHelpMap =
        std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("HELPFILE.CSV"));
    std::vector<std::string> opened;
    // Takes the place of the system's opener for the length of this test, so nothing is opened on
    // the desktop and the targets are recorded in the order of the requests.
    ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(target);
        return true;
    });
    RunSheet([&](CQVXExamineSheet& s) {
        const auto help = [&] { EXPECT_TRUE(s.PressButton(ui::PSBTN_HELP)); };
        Next(s);
        help();
        Choose(s, "影響調査", "データ項目対プログラム");
        help();
        Type(s.m_Terms1Page, Terms1::IDC_CONDITION, "A*");
        Next(s);
        help();
        Type(s.m_Terms2Page, Terms2::IDC_CONDITION, "B*");
        Next(s);
        help();
        ui::ClearDialogScripts();
        // Takes the detail dialog opened by the click below. Help must not close the dialog, so
        // the script cancels it itself.
        ui::PushDialogScript([](ui::Dialog& d) {
            ui::ClickControl(&d, CQVXExaoptionDlg::IDC_HELP);
            ui::ClickControl(&d, ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, Option::IDC_DETAILS));
        Next(s);
        help();
        // No clearing is needed this time: the queue was emptied before the detail dialog, and
        // that dialog used up the one script pushed since.
        ui::PushDialogScript([](ui::Dialog& d) {
            // Asks for help by key where the detail dialog used its button, so both ways of
            // reaching a dialog's topic are covered.
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &f1);
            ui::ClickControl(&d, ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_OutputPage, CQVXDocumentOutputPage::IDC_DETAILS));
        // Leaves the sheet from the output page without Finish. The last page is not reached, so
        // its topic is missing from the expected list, as is that of the first page.
        ui::PressEscape(&s);
    });
    // The hook outlives the sheet and refers to a local vector of this test, so it has to be
    // removed before the test returns.
    ui::SetShellOpenHook({});
    // The opened targets contain the topic names in lower case, although HelpTopic returns them in
    // capitals. The list follows the order of the requests, with each dialog's topic behind that
    // of the page it was opened from, except that the output page's own help comes first.
    const std::vector<const char*> topics = {"hp_wrk_0702", "hp_wrk_0703", "hp_wrk_0708", "hp_wrk_0710",
                                             "hp_wrk_0711", "hp_wrk_0712", "hp_wrk_0713"};
    ASSERT_EQ(opened.size(), topics.size());
    for (size_t i = 0; i < topics.size(); ++i)
        EXPECT_NE(opened[i].find(topics[i]), std::string::npos) << opened[i];
}

TEST_F(ExamineWizardTest, AnOldDatabaseEndsTheWizardWithMinusOne) {
    sys.GetDb(dbPath)->SetCreate(1);
    // The file does hold something, but not a database, and its creation level is lowered to 1.
    // The sheet has to answer with a message and give up.
    qvtest::WriteFile(dbPath, "not a database");
    WriteSmf(SmfPath(), sys);
    bool drove = false;
    EXPECT_EQ(RunSheet([&](CQVXExamineSheet&) { drove = true; }), -1);
    // RunSheet calls the driver only for a visible sheet, so this stays false when the sheet
    // closes while it is starting.
    EXPECT_FALSE(drove);
    EXPECT_EQ(m_shown, Messages({"MS_ADM_ERR_0225"}));
}

}  // namespace
}  // namespace filelinktest
