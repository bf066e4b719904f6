// The investigation-document output wizard and its option dialogs driven
// through their control ids: what the pages show for the chosen document,
// the conditions shown and checked, the file-name settings, the layout, the
// five option dialogs with their checks, help, the fit on a small screen,
// and the run from the main window, where only Finish keeps the settings.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

#include "apps/home/wizards/CQVXSettingExamCopyDlg.h"
#include "apps/home/wizards/CQVXSettingExamCsvDlg.h"
#include "apps/home/wizards/CQVXSettingExamDataItemDlg.h"
#include "apps/home/wizards/CQVXSettingExamFileDlg.h"
#include "apps/home/wizards/CQVXSettingExamOptionDlg.h"
#include "apps/home/wizards/CQVXSettingExamSheet.h"
#include "apps/home/wizards/tests/holder_fields.h"
#include "apps/home/wizards/tests/wizard_fixture.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/message/QVXCatalogueText.h"

namespace hometest {
namespace {

namespace ui = platform::ui;
using Terms1 = CQVXSettingExamTerms1;
using Terms2 = CQVXSettingExamTerms2;
using Option = CQVXSettingExamOption;
using Csv = CQVXSettingExamCsvDlg;

// A control as the user sees it: "E" enabled or "D" disabled, then "+"
// checked or "-" not for a button.
std::string State(const QWidget* parent, int id) {
    // A missing control gives "none" instead of a crash, so a wrong id shows up as a failed
    // comparison with the text expected.
    QWidget* w = ui::FindControl(parent, id);
    if (!w) return "none";
    std::string out = w->isEnabled() ? "E" : "D";
    // Only buttons get the second character. A ticked, enabled check box reads "E+" and a greyed
    // edit field just "D". A plain push button also gets "-", because it is not checked, which is
    // why some callers keep only the first character.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out += b->isChecked() ? "+" : "-";
    return out;
}

std::string TextOf(const QWidget* parent, int id) {
    // The kinds are tried in turn. qobject_cast gives null both for another kind of widget and for
    // a null pointer, so an unknown id falls through to "none" as well.
    QWidget* w = ui::FindControl(parent, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return ui::FromQString(edit->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return ui::FromQString(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return ui::FromQString(button->text());
    return "none";
}

void Type(const QWidget* parent, int id, const std::string& text) {
    // ASSERT_NE leaves only this helper when the field is missing. The calling test goes on with
    // the old text in place, so later failures in the same test may be mere consequences.
    auto* edit = ui::FindControlAs<QLineEdit>(parent, id);
    ASSERT_NE(edit, nullptr) << id;
    // setText replaces the whole content and also works on a disabled field. A maximum length set
    // on the field still cuts the text.
    edit->setText(ui::ToQString(text));
}

// googletest builds a new fixture object for each test, so the constructor sets the holder's
// values again before each one. A test, or a pass of its loop, changes only the fields it is
// about.
class ExamWizardTest : public WizardTest<CQVXSettingExamSheet, 175> {
protected:
    ExamWizardTest() {
        // As the main window's preparation leaves an investigation output.
        CQVXOutInfomation& info = Info();
        info.DocumentFamily = 3;
        info.Subject = 1;
        info.DatabaseKind = 1;
        info.OutputFormat = 3;
        info.SourceConditions = {"*"};
        info.DestinationConditions = {"*"};
        info.LineNumber = 1;
        info.CopyExtraction = 2;
        // Path form 1 is the full path, 2 the file name only and 3 no file name at all, which
        // shows as an unticked box on the page. For the name types below, 1 is the source name and
        // 2 the copy file. The file-name tests rely on these meanings.
        info.SourcePathForm = 1;
        info.DestinationPathForm = 1;
        info.SourceNameType = 2;
        info.DestinationNameType = 2;
        // The value that means "ticked" differs from field to field. RecordNameCollection and
        // ReferenceItems are on at 2, SetItems at 1. Off is stored as 1 for the record names and
        // as 0 for the other two.
        info.RecordNameCollection = 2;
        info.ReferenceItems = 2;
        info.SetItems = 1;
        // Each of the four copy settings is on with a value of its own (4, 32, 8, 16) and off with
        // 0, so a 1 written here would not match what the copy dialog stores.
        info.CopyCobol = 4;
        info.CopyFileDefinition = 32;
        info.CopyScreenDefinition = 8;
        info.CopyFormDefinition = 16;
        // The two settings of the file dialog count differently: FormationCollection is 2 when
        // ticked and 1 when not, SearchDspPrnRepFile is 1 when ticked and 0 when not.
        info.FormationCollection = 2;
        info.SearchDspPrnRepFile = 0;
        // Layout 1 is one output per result, 2 is one-to-one and 3 is one-to-many, in the order of
        // the three radio buttons on the option page.
        info.OutputLayout = 1;
        // The limits have values although their switches below are 0. The CSV dialog shows them in
        // disabled fields, which CsvDialogShowsThePreparedSettings checks.
        info.DelimiterLimit = 150;
        info.ItemLimit = 1000;
        info.DelimiterLimitOn = 0;
        info.ItemLimitOn = 0;
        info.OutputHeader = 1;
        Choose("データ項目対プログラム", 10230010);
    }

    // The one document chosen on the main window.
    void Choose(const char* name, uint32_t number) {
        // Emptying the list first lets a loop call this once per case and still leave exactly one
        // category with one document. The old entries are destroyed here, so no pointer to an
        // earlier document may be kept across calls.
        Info().OutputCategories.clear();
        auto category = std::make_unique<CQVXSetOutPutCat>(sjis("影響調査"), 102);
        category->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>(sjis(name), number));
        // The holder takes over ownership here and `category` is null afterwards, so the document
        // has to be added before this line.
        Info().OutputCategories.push_back(std::move(category));
    }

    template <class D>
    static int RunDialog(const std::function<void(ui::Dialog&)>& script) {
        // Drops scripts an earlier failed case may have left, since one of them would otherwise
        // drive this dialog. It also drops whatever the caller has queued, so answers for nested
        // message boxes have to be queued from inside `script`, as Shows does.
        ui::ClearDialogScripts();
        ui::PushDialogScript([script](ui::Dialog& d) {
            // Delivers the events still waiting from the opening of the dialog, so that the script
            // looks at a settled window.
            QCoreApplication::processEvents();
            script(d);
        });
        D dialog(nullptr);
        // The result is the code the dialog was ended with, such as ui::IDOK or ui::IDCANCEL. The
        // tests use it to tell an accepted OK from a refused one that was cancelled afterwards.
        return dialog.DoModal();
    }

    // Runs the action with an answer for each of the count message boxes it
    // is to show, and one more that must stay unused; the texts shown.
    static std::vector<std::string> Shows(size_t count, const std::function<void()>& action) {
        // The queued scripts are copies of the lambda. Through the shared pointer they all add to
        // the one list that is returned at the end.
        auto texts = std::make_shared<std::vector<std::string>>();
        // The "<=" queues count + 1 answers. With count 1 there are two: one message leaves one
        // answer pending, no message leaves two and a second message leaves none. Only the first
        // outcome passes the check below.
        for (size_t i = 0; i <= count; ++i)
            ui::PushDialogScript([texts](ui::Dialog& d) {
                // A message box is recorded by its text, any other dialog by its template number,
                // as in "dialog 187". The same helper can therefore check both messages and which
                // option dialog a button opens.
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    texts->push_back(LinesOf(ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
                else
                    texts->push_back("dialog " + std::to_string(d.GetTemplateId()));
                // Ends the window directly instead of clicking its OK button, so an option dialog
                // opened under Shows is only identified, not worked through.
                d.EndDialog(ui::IDOK);
            });
        action();
        EXPECT_EQ(ui::PendingDialogScripts(), 1u) << "one more message than expected";
        // Without this the spare answer would stay queued and close the next dialog the test
        // opens.
        ui::ClearDialogScripts();
        return *texts;
    }

    // A catalogue message filled with the condition's caption.
    std::string Filled(const char* id, const char* caption) const {
        // LinesOf is applied here just as Shows applies it to the text read from the box, so the
        // two sides can be compared directly.
        return LinesOf(QVXFormatCatalogueText(catalogue->GetMessage(id), {sjis(caption)}));
    }

    // For moves that have to succeed. The refusal tests press the button themselves, because there
    // the page is expected to stay.
    static void Next(CQVXSettingExamSheet& s) { EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT)); }
    // In wizard order the pages have the template numbers 179, 180 and 178, so the numbers do not
    // rise with the position.
    static int Active(CQVXSettingExamSheet& s) { return s.GetActivePage()->GetTemplateId(); }
};

TEST_P(ExamWizardTest, PagesTextsAndButtons) {
    struct Page {
        int templateId;
        const char* title;
        unsigned buttons;
        std::vector<std::pair<int, const char*>> controls;
        QStringList labels, groups;
    };
    // Listed in the order the wizard shows them, since the loop below presses Next once after each
    // entry. The buttons follow the position: no Back on the first page, and Finish in place of
    // Next on the last.
    const Page pages[] = {
        {179,
         "出力設定（調査用資料・対象項目条件設定）",
         ui::PSWIZB_NEXT,
         {{Terms1::IDC_FILE_NAME, "ファイル名を出力する(&F)"},
          {Terms1::IDC_NAME_SPECIFICATION, "生成名称指定(&O)..."},
          {Terms1::IDC_TARGET_OPTIONS, "オプション(&P)..."}},
         {QString::fromUtf8("条件設定（対象項目）データ項目の検索条件を指定してください。"),
          QString::fromUtf8("検索条件："), QString::fromUtf8("データ項目"),
          QString::fromUtf8("選択された調査用資料によっては、固有のオプションが指定できます。")},
         {QString::fromUtf8("ファイル出力指定")}},
        {180,
         "出力設定（調査用資料・被対象項目条件設定）",
         ui::PSWIZB_BACK | ui::PSWIZB_NEXT,
         {{Terms2::IDC_FILE_NAME, "ファイル名を出力する(&F)"},
          {Terms2::IDC_NAME_SPECIFICATION, "生成名称指定(&O)..."}},
         {QString::fromUtf8("条件設定（被対象項目）プログラムの検索条件を指定してください。"),
          QString::fromUtf8("検索条件："), QString::fromUtf8("プログラム")},
         {QString::fromUtf8("ファイル出力指定")}},
        {178,
         "出力設定（調査用資料・オプション）",
         ui::PSWIZB_BACK | ui::PSWIZB_FINISH,
         {{Option::IDC_PER_RESULT, "調査結果毎に出力する。(&A)"},
          {Option::IDC_ONE_TO_ONE, "対象項目と被対象項目の関係が1対1で出力する。(&O)"},
          {Option::IDC_ONE_TO_MANY, "対象項目と被対象項目の関係が1対複数で出力する。(&C)"},
          {Option::IDC_DETAIL_SETTINGS, "詳細設定(&H)..."},
          {Option::IDC_CSV_SETTINGS, "CSV設定(&V)..."},
          {Option::IDC_DETAIL_TEXT, "出力に対する詳細設定を行う場合は、指定してください。"},
          {Option::IDC_CSV_TEXT, "出力先CSVファイルの形式に対する設定を行う場合は、指定してください。"}},
         {QString::fromUtf8("調査用資料に関するオプションを設定してください。"),
          QString::fromUtf8("出力に対する詳細設定を行う場合は、指定してください。"),
          QString::fromUtf8("出力先CSVファイルの形式に対する設定を行う場合は、指定してください。")},
         {QString::fromUtf8("出力レイアウト指定")}},
    };
    RunSheet([&](CQVXSettingExamSheet& s) {
        EXPECT_EQ(s.GetTitle(), sjis("調査用資料出力設定"));
        for (const Page& page : pages) {
            const ui::PropertyPage* p = s.GetActivePage();
            // Stops the walk at a wrong page, since the checks that follow would then compare the
            // texts of one page with the table entry of another.
            ASSERT_EQ(p->GetTemplateId(), page.templateId);
            EXPECT_EQ(s.windowTitle(), QString::fromUtf8(page.title));
            EXPECT_EQ(s.GetWizardButtons(), page.buttons) << page.templateId;
            EXPECT_TRUE(s.GetButton(ui::IDHELP)->isVisible());
            for (const auto& [id, text] : page.controls) EXPECT_EQ(TextOf(p, id), sjis(text)) << id;
            EXPECT_EQ(LabelTexts(*p), page.labels) << page.templateId;
            EXPECT_EQ(GroupTitles(*p), page.groups) << page.templateId;
            // 178 is the last page, so there is nowhere to go from it. The check after the loop
            // confirms that Next is turned down there.
            if (page.templateId != 178) Next(s);
        }
        EXPECT_FALSE(s.PressButton(ui::PSBTN_NEXT));
        EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
    });
}

// The halves of the document's name around "対" and the four documents the
// pages single out decide the headings, the file-name boxes, the options
// button, the layouts and the line numbers.
TEST_P(ExamWizardTest, TheChosenDocumentDecidesWhatThePagesOffer) {
    struct Case {
        const char* name;
        uint32_t number;
        const char* heading1;
        const char* kind1;
        std::string fileName1;  // box 1206, then button 1144
        bool options;
        const char* heading2;
        const char* kind2;
        std::string fileName2;  // box 1210, then button 1144
        bool many, details;
        uint8_t lineNumber;
        // Stored by the two Next: source path form and name type,
        // destination path form.
        std::vector<int> stored;
    };
    const char* const toPrograms = "条件設定（被対象項目）プログラムの検索条件を指定してください。";
    const char* const toCopies = "条件設定（被対象項目）登録集の検索条件を指定してください。";
    // Trace of the first case: the part before "対" is "データ項目", which fills the heading and the
    // kind. Its file-name box is off and disabled ("D-", then "D" for the button), so Next turns
    // the source settings from 1 and 2 into 3 and 1. The part after it, "プログラム", keeps its box on
    // and its form at 1. For "クラス・メソッド" the kind shown is only "クラス".
    const Case cases[] = {
        {"データ項目対プログラム",
         10230010,
         "条件設定（対象項目）データ項目の検索条件を指定してください。",
         "データ項目",
         "D-D",
         true,
         toPrograms,
         "プログラム",
         "E+E",
         true,
         true,
         1,
         {3, 1, 1}},
        {"登録集対プログラム",
         10230020,
         "条件設定（対象項目）登録集の検索条件を指定してください。",
         "登録集",
         "E+E",
         true,
         toPrograms,
         "プログラム",
         "E+E",
         true,
         true,
         1,
         {1, 2, 1}},
        {"ファイル対プログラム",
         10230030,
         "条件設定（対象項目）ファイルの検索条件を指定してください。",
         "ファイル",
         "D-D",
         true,
         toPrograms,
         "プログラム",
         "E+E",
         true,
         true,
         1,
         {3, 1, 1}},
        {"副プログラム対プログラム",
         10230040,
         "条件設定（対象項目）副プログラムの検索条件を指定してください。",
         "副プログラム",
         "E+E",
         false,
         toPrograms,
         "プログラム",
         "E+E",
         true,
         true,
         1,
         {1, 2, 1}},
        {"サブスキーマ対プログラム",
         10230050,
         "条件設定（対象項目）サブスキーマの検索条件を指定してください。",
         "サブスキーマ",
         "D-D",
         false,
         toPrograms,
         "プログラム",
         "E+E",
         true,
         true,
         1,
         {3, 1, 1}},
        {"クラス対プログラム",
         10230060,
         "条件設定（対象項目）クラスの検索条件を指定してください。",
         "クラス",
         "E+E",
         false,
         toPrograms,
         "プログラム",
         "D-D",
         true,
         false,
         3,
         {1, 2, 3}},
        {"データ項目対クラス・メソッド",
         10630010,
         "条件設定（対象項目）データ項目の検索条件を指定してください。",
         "データ項目",
         "D-D",
         true,
         "条件設定（被対象項目）クラス・メソッドのクラスの検索条件を指定してください。",
         "クラス",
         "E+E",
         true,
         true,
         1,
         {3, 1, 1}},
        {"クラス対クラス",
         10630050,
         "条件設定（対象項目）クラスの検索条件を指定してください。",
         "クラス",
         "E+E",
         false,
         "条件設定（被対象項目）クラスの検索条件を指定してください。",
         "クラス",
         "D-D",
         true,
         false,
         3,
         {1, 2, 3}},
        {"プログラム対登録集",
         10930010,
         "条件設定（対象項目）プログラムの検索条件を指定してください。",
         "プログラム",
         "E+E",
         false,
         toCopies,
         "登録集",
         "E+E",
         false,
         false,
         3,
         {1, 2, 1}},
        {"クラス・メソッド対登録集",
         10930020,
         "条件設定（対象項目）クラス・メソッドのクラスの検索条件を指定してください。",
         "クラス",
         "E+E",
         false,
         toCopies,
         "登録集",
         "E+E",
         false,
         false,
         3,
         {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.name, c.number);
        // The earlier case may have stored 3 in these fields, which would start this one with its
        // boxes off. SourceNameType needs no reset: Next on the first page writes 2 when the box
        // is on and 1 when it is off, whatever was there before.
        Info().SourcePathForm = 1;
        Info().DestinationPathForm = 1;
        Info().LineNumber = 1;
        RunSheet([&](CQVXSettingExamSheet& s) {
            const auto* p1 = &s.m_Terms1Page;
            EXPECT_EQ(TextOf(p1, Terms1::IDC_HEADING), sjis(c.heading1));
            EXPECT_EQ(TextOf(p1, Terms1::IDC_KIND), sjis(c.kind1));
            // The box contributes two characters and the button one. An enabled, ticked box with
            // an enabled button gives "E+E". The "-" that State adds for a push button is cut off
            // because it says nothing.
            EXPECT_EQ(
                State(p1, Terms1::IDC_FILE_NAME) + State(p1, Terms1::IDC_NAME_SPECIFICATION).substr(0, 1),
                c.fileName1);
            EXPECT_EQ(p1->GetDlgItem(Terms1::IDC_TARGET_OPTIONS)->isEnabled(), c.options);
            Next(s);
            const auto* p2 = &s.m_Terms2Page;
            EXPECT_EQ(TextOf(p2, Terms2::IDC_HEADING), sjis(c.heading2));
            EXPECT_EQ(TextOf(p2, Terms2::IDC_KIND), sjis(c.kind2));
            EXPECT_EQ(
                State(p2, Terms2::IDC_FILE_NAME) + State(p2, Terms2::IDC_NAME_SPECIFICATION).substr(0, 1),
                c.fileName2);
            Next(s);
            const auto* p3 = &s.m_OptionPage;
            EXPECT_EQ(p3->GetDlgItem(Option::IDC_ONE_TO_MANY)->isEnabled(), c.many);
            EXPECT_EQ(p3->GetDlgItem(Option::IDC_DETAIL_SETTINGS)->isEnabled(), c.details);
            EXPECT_EQ(p3->GetDlgItem(Option::IDC_DETAIL_TEXT)->isEnabled(), c.details);
            EXPECT_TRUE(p3->GetDlgItem(Option::IDC_CSV_SETTINGS)->isEnabled());
            // Read while the last page is open and before any Finish. Documents whose detail
            // settings are disabled have 3 here although the case started with 1; the others still
            // have 1.
            EXPECT_EQ(Info().LineNumber, c.lineNumber);
            s.PressButton(ui::PSBTN_CANCEL);
        });
        // Checked after Cancel on purpose: the sheet itself does not take back what its pages
        // stored at Next. Undoing belongs to the run from the main window, which the last test
        // covers.
        EXPECT_EQ(
            (std::vector<int>{Info().SourcePathForm, Info().SourceNameType, Info().DestinationPathForm}),
            c.stored);
    }
}

TEST_P(ExamWizardTest, ConditionListsAreShownQuotedAndStoredAtNext) {
    struct Case {
        std::vector<std::string> list;
        const char* shown;
    };
    // A list of several conditions is shown with each one in quotes and nothing between them. A
    // single condition stands without quotes, and an empty list gives an empty field.
    const Case cases[] = {
        {{"a", "b", "c"}, "\"a\"\"b\"\"c\""},
        {{"*"}, "*"},
        {{"PAY-*"}, "PAY-*"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        Info().SourceConditions = c.list;
        Info().DestinationConditions = c.list;
        RunSheet([&](CQVXSettingExamSheet& s) {
            EXPECT_EQ(TextOf(&s.m_Terms1Page, Terms1::IDC_CONDITION), c.shown);
            // Next refuses an empty condition, so the case with the empty list could not reach the
            // second page without this text.
            Type(&s.m_Terms1Page, Terms1::IDC_CONDITION, "*");
            Next(s);
            EXPECT_EQ(TextOf(&s.m_Terms2Page, Terms2::IDC_CONDITION), c.shown);
            s.PressButton(ui::PSBTN_CANCEL);
        });
    }
    // Three conditions of one letter with two quotes each make nine characters, which leaves no
    // room for a separator. This is about the literal used in the table above.
    EXPECT_EQ(std::string("\"a\"\"b\"\"c\"").size(), 9u);

    // Typed lists become the condition lists; Back from the second page
    // keeps its text in the field only.
    Info().SourceConditions = {"*"};
    // The last case of the loop left this list empty, and the check after Back needs a known value
    // to show that nothing was written.
    Info().DestinationConditions = {"*"};
    RunSheet([&](CQVXSettingExamSheet& s) {
        Type(&s.m_Terms1Page, Terms1::IDC_CONDITION, "\"AMOUNT\"\"RATE\"");
        Next(s);
        EXPECT_EQ(Info().SourceConditions, (std::vector<std::string>{"AMOUNT", "RATE"}));
        // The page keeps the text exactly as typed, while the holder receives it split into its
        // conditions. Both forms have to survive Next.
        EXPECT_EQ(s.m_Terms1Page.ConditionText, "\"AMOUNT\"\"RATE\"");
        Type(&s.m_Terms2Page, Terms2::IDC_CONDITION, "SAL*");
        EXPECT_TRUE(s.PressButton(ui::PSBTN_BACK));
        EXPECT_EQ(Active(s), 179);
        // Had Back stored the field, the list would now be "SAL*". The typed text is still on the
        // page, as the next steps show, and reaches the holder only with Next.
        EXPECT_EQ(Info().DestinationConditions, std::vector<std::string>{"*"});
        Next(s);
        EXPECT_EQ(TextOf(&s.m_Terms2Page, Terms2::IDC_CONDITION), "SAL*");
        Next(s);
        EXPECT_EQ(Info().DestinationConditions, std::vector<std::string>{"SAL*"});
        // The kind is the half of the document's name after "対", here from "データ項目対プログラム".
        EXPECT_EQ(s.m_Terms2Page.ReferencingKind, sjis("プログラム"));
        EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
    });
}

TEST_P(ExamWizardTest, RefusedConditionsKeepThePageAndTheLists) {
    struct Case {
        int page;
        const char* text;
        std::string message;
        bool focused;
    };
    // Three faults are tried on each page: nothing entered, a quote that is not closed and the
    // same condition twice. The first has a fixed message per page. The other two share one
    // message for both pages, filled with the caption of the field. `focused` false means only
    // that the focus is not checked.
    const std::vector<Case> cases = {
        {1, "", HomeTest::Text("MS_WRK_0109"), false},
        {1, "\"A", Filled("MS_COM_0112", "対象項目の検索条件"), true},
        {1, "\"A\"\"A\"", Filled("MS_COM_0113", "対象項目の検索条件"), true},
        {2, "", HomeTest::Text("MS_WRK_0110"), false},
        {2, "\"A", Filled("MS_COM_0112", "被対象項目の検索条件"), true},
        {2, "\"B\"\"B\"", Filled("MS_COM_0113", "被対象項目の検索条件"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.text);
        Info().SourceConditions = {"*"};
        Info().DestinationConditions = {"*"};
        RunSheet([&](CQVXSettingExamSheet& s) {
            // Reaching the second page means passing the first, whose field holds "*" here. Its
            // Next stores the same list again, so the checks after the run hold for these cases
            // too.
            if (c.page == 2) Next(s);
            ui::PropertyPage* page = s.GetActivePage();
            const int edit = c.page == 1 ? int{Terms1::IDC_CONDITION} : int{Terms2::IDC_CONDITION};
            Type(page, edit, c.text);
            EXPECT_EQ(Shows(1, [&] { s.PressButton(ui::PSBTN_NEXT); }), std::vector<std::string>{c.message});
            EXPECT_EQ(Active(s), c.page == 1 ? 179 : 180);
            if (c.focused) {
                // focusWidget gives the child that last received the focus within this window, so
                // the check does not depend on the window being the active one.
                EXPECT_EQ(s.focusWidget(), page->GetDlgItem(edit));
            }
            s.PressButton(ui::PSBTN_CANCEL);
        });
        EXPECT_EQ(Info().SourceConditions, std::vector<std::string>{"*"});
        EXPECT_EQ(Info().DestinationConditions, std::vector<std::string>{"*"});
    }
    // The target items' file-name settings are stored even when the
    // condition is refused.
    Choose("登録集対プログラム", 10230020);
    Info().SourcePathForm = 1;
    Info().SourceNameType = 2;
    RunSheet([&](CQVXSettingExamSheet& s) {
        // Turns the box off. As the next test shows, the click alone changes the name type but
        // leaves the path form at 1. The 3 expected below can therefore only come from the refused
        // Next, which stores these settings in spite of the empty condition.
        EXPECT_TRUE(ui::ClickControl(&s.m_Terms1Page, Terms1::IDC_FILE_NAME));
        Type(&s.m_Terms1Page, Terms1::IDC_CONDITION, "");
        Shows(1, [&] { s.PressButton(ui::PSBTN_NEXT); });
        s.PressButton(ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(Info().SourcePathForm, 3);
    EXPECT_EQ(Info().SourceNameType, 1);
}

TEST_P(ExamWizardTest, TheFileNameBoxesSetThePathFormsAndNameTypes) {
    Choose("登録集対プログラム", 10230020);
    struct Case {
        uint8_t pathForm, nameType;
        bool click;  // the box turned over once
        // After the click: button 1144 enabled, path form, name type; after
        // Next: path form, name type.
        bool method;
        uint8_t clickedForm, clickedType, nextForm, nextType;
    };
    // Trace of {2, 2, true}: the click turns the box off, which disables the button and sets the
    // type to 1 while the form stays 2. Only Next writes form 3. In {2, 1, false} nothing is
    // clicked, yet Next on the first page sets the type to 2 because the box is on.
    const Case cases[] = {
        {1, 2, false, true, 1, 2, 1, 2},
        {2, 1, false, true, 2, 1, 2, 2},
        {2, 2, true, false, 2, 1, 3, 1},
        // Off from the start: clicking it on asks for the full path.
        {3, 1, true, true, 1, 2, 1, 2},
        {3, 1, false, false, 3, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pathForm) + "/" + std::to_string(c.nameType) + " " +
                     std::to_string(c.click));
        // Both pages follow one table. They differ only in the name type, which the second page's
        // Next does not touch.
        for (const int page : {1, 2}) {
            CQVXOutInfomation& info = Info();
            // References into the holder, not copies, so the checks inside the script see what the
            // page has written up to that moment.
            uint8_t& form = page == 1 ? info.SourcePathForm : info.DestinationPathForm;
            uint8_t& type = page == 1 ? info.SourceNameType : info.DestinationNameType;
            form = c.pathForm;
            type = c.nameType;
            const int box = page == 1 ? int{Terms1::IDC_FILE_NAME} : int{Terms2::IDC_FILE_NAME};
            RunSheet([&](CQVXSettingExamSheet& s) {
                if (page == 2) Next(s);
                ui::PropertyPage* p = s.GetActivePage();
                if (c.click) ui::ClickControl(p, box);
                // The button has the same number, 1144, on both pages, so the first page's
                // constant finds it on the second page as well.
                EXPECT_EQ(p->GetDlgItem(Terms1::IDC_NAME_SPECIFICATION)->isEnabled(), c.method) << page;
                EXPECT_EQ(form, c.clickedForm) << page;
                EXPECT_EQ(type, c.clickedType) << page;
                Next(s);
                EXPECT_EQ(form, c.nextForm) << page;
                // The referencing items' Next leaves the name type alone.
                EXPECT_EQ(type, page == 1 ? c.nextType : c.clickedType) << page;
                s.PressButton(ui::PSBTN_CANCEL);
            });
        }
    }
    // Back from the referencing page stores its path form too.
    Info().DestinationPathForm = 2;
    // The box starts on, since form 2 is a file name without its path. After it is turned off, 3
    // in the holder shows that Back has written the form, while the condition text is left for
    // Next.
    RunSheet([&](CQVXSettingExamSheet& s) {
        Next(s);
        ui::ClickControl(&s.m_Terms2Page, Terms2::IDC_FILE_NAME);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_BACK));
        EXPECT_EQ(Info().DestinationPathForm, 3);
        s.PressButton(ui::PSBTN_CANCEL);
    });
}

TEST_P(ExamWizardTest, TheFileNameDialogGetsThePresetsAndItsOkStoresTheChoice) {
    using D = CQVXDods541Dlg;
    Choose("登録集対プログラム", 10230020);
    struct Case {
        int page;
        uint8_t pathForm, nameType;
        std::vector<int> clicks;
        int answer;
        // Checked when it opened: full path, file only, source name, copy file.
        std::vector<bool> shown;
        uint8_t storedForm, storedType;
    };
    // Path and name are two separate pairs of radio buttons. In the first case form 1 and type 2
    // open with "full path" and "copy file" checked; the clicks move both pairs and OK stores 2
    // and 1. In the third only the path is clicked, so the type stays 2. The Cancel cases expect
    // the values they started with.
    const Case cases[] = {
        {1,
         1,
         2,
         {D::IDC_RADIO_FILEONLY, D::IDC_RADIO_SOURCENAME},
         ui::IDOK,
         {true, false, false, true},
         2,
         1},
        {1, 2, 1, {D::IDC_RADIO_FULLPATH}, ui::IDCANCEL, {false, true, true, false}, 2, 1},
        {2, 2, 2, {D::IDC_RADIO_FULLPATH}, ui::IDOK, {false, true, false, true}, 1, 2},
        {2, 1, 1, {D::IDC_RADIO_COPYFILE}, ui::IDCANCEL, {true, false, true, false}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        CQVXOutInfomation& info = Info();
        uint8_t& form = c.page == 1 ? info.SourcePathForm : info.DestinationPathForm;
        uint8_t& type = c.page == 1 ? info.SourceNameType : info.DestinationNameType;
        form = c.pathForm;
        type = c.nameType;
        FileNameDialogSeen seen;
        RunSheet([&](CQVXSettingExamSheet& s) {
            if (c.page == 2) Next(s);
            // The script has to be queued before the click. The dialog is modal, so the click
            // returns only after the script has answered it.
            ui::PushDialogScript(FileNameDialogScript(seen, c.clicks, c.answer));
            EXPECT_TRUE(ui::ClickControl(s.GetActivePage(), Terms1::IDC_NAME_SPECIFICATION));
            // The holder is read before the page is left, so neither Next nor Back can have stored
            // these values.
            EXPECT_EQ(form, c.storedForm) << "the dialog writes at once";
            EXPECT_EQ(type, c.storedType);
            s.PressButton(ui::PSBTN_CANCEL);
        });
        EXPECT_EQ(seen.caption, sjis("調査用資料出力方法"));
        EXPECT_EQ(seen.mask, 1);
        EXPECT_EQ(seen.shown, c.shown);
    }
}

TEST_P(ExamWizardTest, TheLayoutPageStoresTheLayoutAtBackAndFinish) {
    struct Case {
        const char* name;
        uint32_t number;
        uint8_t layout;
        std::vector<int> clicks;
        std::vector<std::string> shown;  // 1199, 1200, 1201
        uint8_t stored;
    };
    // `shown` is what the stored layout selects when the page opens, before the clicks; `stored`
    // is the result after them. Layout 3 for "プログラム対登録集" opens with the first button checked and
    // the third disabled, and 1 is stored without a click.
    const Case cases[] = {
        {"データ項目対プログラム", 10230010, 1, {}, {"E+", "E-", "E-"}, 1},
        {"データ項目対プログラム", 10230010, 2, {}, {"E-", "E+", "E-"}, 2},
        {"データ項目対プログラム", 10230010, 3, {Option::IDC_PER_RESULT}, {"E-", "E-", "E+"}, 1},
        {"データ項目対プログラム", 10230010, 1, {Option::IDC_ONE_TO_MANY}, {"E+", "E-", "E-"}, 3},
        // Towards copy libraries a one-to-many choice becomes one entry
        // per result.
        {"プログラム対登録集", 10930010, 3, {}, {"E+", "E-", "D-"}, 1},
        {"プログラム対登録集", 10930010, 2, {}, {"E-", "E+", "D-"}, 2},
        {"クラス対クラス", 10630050, 3, {}, {"E-", "E-", "E+"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.layout));
        Choose(c.name, c.number);
        Info().OutputLayout = c.layout;
        std::vector<std::string> shown;
        const int result = RunSheet([&](CQVXSettingExamSheet& s) {
            Next(s);
            Next(s);
            for (int id : {Option::IDC_PER_RESULT, Option::IDC_ONE_TO_ONE, Option::IDC_ONE_TO_MANY})
                shown.push_back(State(&s.m_OptionPage, id));
            for (int id : c.clicks) ui::ClickControl(&s.m_OptionPage, id);
            EXPECT_TRUE(s.PressButton(ui::PSBTN_BACK));
            EXPECT_EQ(Info().OutputLayout, c.stored) << "Back stores the layout";
            // Wipes what Back has stored, so the value after Finish must have been written by
            // Finish. It also shows that the page keeps its own selection when it is entered
            // again: had it read the 0, the choice would be lost.
            Info().OutputLayout = 0;
            Next(s);
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        // Tells Finish from Cancel by the sheet's result, so a Finish that left the wizard in
        // another way would not pass.
        EXPECT_EQ(result, ui::ID_WIZFINISH);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Info().OutputLayout, c.stored);
    }
}

TEST_P(ExamWizardTest, TheButtonsOpenTheOptionDialogsOfTheKind) {
    struct Case {
        const char* name;
        uint32_t number;
        int targetDialog;  // 0: the button is disabled
    };
    const Case cases[] = {
        {"データ項目対プログラム", 10230010, CQVXSettingExamDataItemDlg::IDD},
        {"登録集対プログラム", 10230020, CQVXSettingExamCopyDlg::IDD},
        {"ファイル対プログラム", 10230030, CQVXSettingExamFileDlg::IDD},
        {"副プログラム対プログラム", 10230040, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.name, c.number);
        std::vector<std::string> opened;
        RunSheet([&](CQVXSettingExamSheet& s) {
            // A button that opens a dialog is expected to show exactly one. For the fourth
            // document the button is disabled, and ClickControl reports that by returning false.
            if (c.targetDialog)
                opened = Shows(1, [&] { ui::ClickControl(&s.m_Terms1Page, Terms1::IDC_TARGET_OPTIONS); });
            else
                EXPECT_FALSE(ui::ClickControl(&s.m_Terms1Page, Terms1::IDC_TARGET_OPTIONS));
            Next(s);
            Next(s);
            // Each dialog is ended at once by its queued answer, so the second click comes when
            // the first dialog is gone. The order of the clicks gives the order 187, 186 expected
            // below.
            const auto more = Shows(2, [&] {
                ui::ClickControl(&s.m_OptionPage, Option::IDC_DETAIL_SETTINGS);
                ui::ClickControl(&s.m_OptionPage, Option::IDC_CSV_SETTINGS);
            });
            opened.insert(opened.end(), more.begin(), more.end());
            s.PressButton(ui::PSBTN_CANCEL);
        });
        std::vector<std::string> expected;
        if (c.targetDialog) expected.push_back("dialog " + std::to_string(c.targetDialog));
        expected.push_back("dialog 187");
        expected.push_back("dialog 186");
        EXPECT_EQ(opened, expected);
    }
}

TEST_P(ExamWizardTest, DataItemDialog) {
    using D = CQVXSettingExamDataItemDlg;
    CQVXOutInfomation& info = Info();
    // Only 2, 1 and 2 tick the three boxes. For the record names both 1 and 0 show an unticked
    // box.
    const struct {
        uint8_t reference, set, record;
        std::vector<std::string> shown;
    } presets[] = {
        {2, 1, 2, {"E+", "E+", "E+"}},
        {0, 1, 1, {"E-", "E+", "E-"}},
        {2, 0, 0, {"E+", "E-", "E-"}},
    };
    for (const auto& p : presets) {
        info.ReferenceItems = p.reference;
        info.SetItems = p.set;
        info.RecordNameCollection = p.record;
        std::vector<std::string> shown;
        EXPECT_EQ(RunDialog<D>([&](ui::Dialog& d) {
                      for (int id : {D::IDC_REFERENCE_ITEMS, D::IDC_SET_ITEMS, D::IDC_RECORD_NAME})
                          shown.push_back(State(&d, id));
                      ui::ClickControl(&d, ui::IDCANCEL);
                  }),
                  ui::IDCANCEL);
        EXPECT_EQ(shown, p.shown);
        EXPECT_EQ(info.ReferenceItems, p.reference);
    }
    // Neither kind: the dialog stays open and stores nothing.
    info.ReferenceItems = 2;
    info.SetItems = 1;
    info.RecordNameCollection = 2;
    // The three boxes start ticked, so each click turns one off. The message asks for at least one
    // of the first two. That the record names keep their 2 shows that the check comes before
    // anything is stored.
    RunDialog<D>([&](ui::Dialog& d) {
        ui::ClickControl(&d, D::IDC_REFERENCE_ITEMS);
        ui::ClickControl(&d, D::IDC_SET_ITEMS);
        ui::ClickControl(&d, D::IDC_RECORD_NAME);
        EXPECT_EQ(Shows(1, [&] { ui::ClickControl(&d, ui::IDOK); }), Messages({"MS_WRK_0106"}));
        EXPECT_TRUE(d.isVisible());
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ((std::vector<int>{info.ReferenceItems, info.SetItems, info.RecordNameCollection}),
              (std::vector<int>{2, 1, 2}));
    // Set items alone are enough for OK. The two boxes turned off are stored as 0 and 1, their
    // different "off" values.
    EXPECT_EQ(RunDialog<D>([&](ui::Dialog& d) {
                  ui::ClickControl(&d, D::IDC_REFERENCE_ITEMS);
                  ui::ClickControl(&d, D::IDC_RECORD_NAME);
                  ui::ClickControl(&d, ui::IDOK);
              }),
              ui::IDOK);
    EXPECT_EQ((std::vector<int>{info.ReferenceItems, info.SetItems, info.RecordNameCollection}),
              (std::vector<int>{0, 1, 1}));
}

TEST_P(ExamWizardTest, CopyAndFileDialogs) {
    using C = CQVXSettingExamCopyDlg;
    CQVXOutInfomation& info = Info();
    std::vector<std::string> shown;
    // Starts with one of the four boxes off, so that the states read on opening differ from one
    // another and the dialog can be seen to read each field by itself.
    info.CopyFileDefinition = 0;
    RunDialog<C>([&](ui::Dialog& d) {
        for (int id : {C::IDC_COPY_COBOL, C::IDC_COPY_FILE, C::IDC_COPY_SCREEN, C::IDC_COPY_FORM})
            shown.push_back(State(&d, id));
        // Turns off the three boxes that were on. With the file box already off nothing is left,
        // which OK refuses while the dialog stays open for the correction below.
        for (int id : {C::IDC_COPY_COBOL, C::IDC_COPY_SCREEN, C::IDC_COPY_FORM}) ui::ClickControl(&d, id);
        EXPECT_EQ(Shows(1, [&] { ui::ClickControl(&d, ui::IDOK); }), Messages({"MS_WRK_0106"}));
        EXPECT_TRUE(d.isVisible());
        ui::ClickControl(&d, C::IDC_COPY_FILE);
        ui::ClickControl(&d, C::IDC_COPY_SCREEN);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"E+", "E-", "E+", "E+"}));
    // Only the two boxes ticked again carry their values: 0x20 is the 32 of the file definitions
    // and 8 belongs to the screen definitions. The other two were cleared to 0.
    EXPECT_EQ((std::vector<int>{info.CopyCobol, info.CopyFileDefinition, info.CopyScreenDefinition,
                                info.CopyFormDefinition}),
              (std::vector<int>{0, 0x20, 8, 0}));

    using F = CQVXSettingExamFileDlg;
    // Without the clicks OK has to write back the values it found, 0 and 2. With them the first
    // box goes on and the second off, and both fields become 1 although their boxes stand
    // differently.
    for (const bool flip : {false, true}) {
        info.SearchDspPrnRepFile = 0;
        info.FormationCollection = 2;
        shown.clear();
        RunDialog<F>([&](ui::Dialog& d) {
            shown = {State(&d, F::IDC_DISPLAY_FILES), State(&d, F::IDC_FORMATION)};
            if (flip) {
                ui::ClickControl(&d, F::IDC_DISPLAY_FILES);
                ui::ClickControl(&d, F::IDC_FORMATION);
            }
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_EQ(shown, (std::vector<std::string>{"E-", "E+"}));
        EXPECT_EQ(info.SearchDspPrnRepFile, flip ? 1 : 0);
        EXPECT_EQ(info.FormationCollection, flip ? 1 : 2);
    }
}

TEST_P(ExamWizardTest, DetailsDialogLineNumbersAndCopyExpansion) {
    using D = CQVXSettingExamOptionDlg;
    struct Case {
        const char* name;
        uint32_t number;
        uint8_t destinationForm, lineNumber, copyExtraction;
        // 1217, 1218, 1219; then what OK stores unchanged: LineNumber,
        // CopyExtraction.
        std::vector<std::string> shown;
        int storedLine, storedCopy;
    };
    // LineNumber 0 and 1 both tick the box, and OK stores 0 for either. 3 leaves it unticked and
    // is stored as 3. CopyExtraction 1 is before the expansion and 2 after it. In the fourth case
    // path form 3 disables "after", so the stored 2 becomes 1; the two documents towards copy
    // libraries do not follow that rule.
    const Case cases[] = {
        {"データ項目対プログラム", 10230010, 1, 1, 2, {"E+", "E-", "E+"}, 0, 2},
        {"データ項目対プログラム", 10230010, 1, 0, 1, {"E+", "E+", "E-"}, 0, 1},
        {"データ項目対プログラム", 10230010, 1, 3, 2, {"E-", "D-", "D+"}, 3, 2},
        // Referencing file names not output: only before expansion.
        {"データ項目対プログラム", 10230010, 3, 1, 2, {"E+", "E+", "D-"}, 0, 1},
        {"プログラム対登録集", 10930010, 3, 1, 2, {"E+", "E-", "E+"}, 0, 2},
        {"クラス・メソッド対登録集", 10930020, 3, 1, 2, {"E+", "E-", "E+"}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.destinationForm) +
                     std::to_string(c.lineNumber));
        Choose(c.name, c.number);
        Info().DestinationPathForm = c.destinationForm;
        Info().LineNumber = c.lineNumber;
        Info().CopyExtraction = c.copyExtraction;
        std::vector<std::string> shown;
        RunDialog<D>([&](ui::Dialog& d) {
            for (int id : {D::IDC_LINE_NUMBER, D::IDC_BEFORE_EXPANSION, D::IDC_AFTER_EXPANSION})
                shown.push_back(State(&d, id));
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Info().LineNumber, c.storedLine);
        EXPECT_EQ(Info().CopyExtraction, c.storedCopy);
    }
    // The box turns the radios off and on; Cancel stores nothing.
    Choose("データ項目対プログラム", 10230010);
    Info().DestinationPathForm = 1;
    Info().LineNumber = 1;
    Info().CopyExtraction = 2;
    RunDialog<D>([&](ui::Dialog& d) {
        ui::ClickControl(&d, D::IDC_LINE_NUMBER);
        // Turned off, the radio buttons lose only their enabled state. The choice stays visible,
        // so turning the box on again brings it back.
        EXPECT_EQ(State(&d, D::IDC_BEFORE_EXPANSION) + State(&d, D::IDC_AFTER_EXPANSION), "D-D+");
        ui::ClickControl(&d, D::IDC_LINE_NUMBER);
        ui::ClickControl(&d, D::IDC_BEFORE_EXPANSION);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(Info().LineNumber, 1);
    EXPECT_EQ(Info().CopyExtraction, 2);
    // Repeats the first click with OK instead of Cancel, as a counterpart: the same unticked box
    // now stores 3.
    RunDialog<D>([&](ui::Dialog& d) {
        ui::ClickControl(&d, D::IDC_LINE_NUMBER);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(Info().LineNumber, 3);
}

TEST_P(ExamWizardTest, CsvDialogShowsThePreparedSettings) {
    std::vector<std::string> shown;
    QStringList labels, groups;
    RunDialog<Csv>([&](ui::Dialog& d) {
        for (int id :
             {Csv::IDC_ITEM_LIMIT, Csv::IDC_ITEM_MAXIMUM, Csv::IDC_ITEM_SPIN, Csv::IDC_DELIMITER_LIMIT,
              Csv::IDC_DELIMITER_MAXIMUM, Csv::IDC_DELIMITER_SPIN, Csv::IDC_OUTPUT_HEADER})
            shown.push_back(State(&d, id));
        // The numbers are shown even while their fields are disabled, so the user sees which limit
        // a tick would switch on.
        shown.push_back(TextOf(&d, Csv::IDC_ITEM_MAXIMUM));
        shown.push_back(TextOf(&d, Csv::IDC_DELIMITER_MAXIMUM));
        // Five characters are enough for 32767 but also let 32768 to 99999 in. The length alone
        // therefore does not keep the range, and OK has to check the number.
        EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(Csv::IDC_ITEM_MAXIMUM)->maxLength(), 5);
        EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(Csv::IDC_DELIMITER_MAXIMUM)->maxLength(), 5);
        labels = LabelTexts(d);
        groups = GroupTitles(d);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("CSV形式指定"));
        EXPECT_EQ(TextOf(&d, CQVXSettingExamDialog::IDC_HELP), sjis("ヘルプ"));
        EXPECT_EQ(TextOf(&d, ui::IDCANCEL), sjis("キャンセル"));
        // The box enables its number and arrows.
        ui::ClickControl(&d, Csv::IDC_ITEM_LIMIT);
        // Neither control is a button, so each contributes just its "E".
        EXPECT_EQ(State(&d, Csv::IDC_ITEM_MAXIMUM) + State(&d, Csv::IDC_ITEM_SPIN), "EE");
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"E-", "D", "D", "E-", "D", "D", "E+", "1000", "150"}));
    EXPECT_EQ(labels, (QStringList{QString::fromUtf8("項目最大件数(&M)："),
                                   QString::fromUtf8("項目最大件数(&A)：")}));
    EXPECT_EQ(groups, (QStringList{QString::fromUtf8("対象項目数指定"), QString::fromUtf8("区切り数指定")}));
    // The box was ticked above and then cancelled, so a value of 1 here would mean that the tick
    // had been stored at once.
    EXPECT_EQ(Info().ItemLimitOn, 0);
}

TEST_P(ExamWizardTest, CsvLimitsFrom100To32767) {
    struct Case {
        const char* items;
        const char* delimiters;
        const char* message;  // null: accepted
    };
    // The accepted range is tried on both sides of its ends: 99 and 100, 32767 and 32768. An empty
    // field counts as out of range. With both numbers wrong, as in "99" and "32768", only the
    // message for the items appears, because they are checked first.
    const Case cases[] = {
        {"99", "150", "MS_WRK_0107"},    {"100", "150", nullptr},           {"32767", "150", nullptr},
        {"32768", "150", "MS_WRK_0107"}, {"", "150", "MS_WRK_0107"},        {"1000", "99", "MS_WRK_0108"},
        {"1000", "100", nullptr},        {"1000", "32767", nullptr},        {"1000", "32768", "MS_WRK_0108"},
        {"99", "32768", "MS_WRK_0107"},  {"32767", "99999", "MS_WRK_0108"},
    };
    CQVXOutInfomation& info = Info();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.items) + "/" + c.delimiters);
        // Both switches have to be on, since a limit that is off is not checked. The other fields
        // are reset because an accepted case has stored its own numbers.
        info.ItemLimitOn = 1;
        info.DelimiterLimitOn = 1;
        info.ItemLimit = 1000;
        info.DelimiterLimit = 150;
        info.OutputHeader = 1;
        std::vector<std::string> shown;
        bool open = false, focused = false;
        const int result = RunDialog<Csv>([&](ui::Dialog& d) {
            Type(&d, Csv::IDC_ITEM_MAXIMUM, c.items);
            Type(&d, Csv::IDC_DELIMITER_MAXIMUM, c.delimiters);
            // Changes a third setting that has nothing wrong with it. Its value afterwards shows
            // whether a refused OK stored part of the dialog.
            ui::ClickControl(&d, Csv::IDC_OUTPUT_HEADER);
            // For an accepted case the count is 0, so only the spare answer is queued and a
            // message of any kind makes the check in Shows fail.
            shown = Shows(c.message ? 1 : 0, [&] { ui::ClickControl(&d, ui::IDOK); });
            open = d.isVisible();
            const int field = c.message && std::string(c.message) == "MS_WRK_0108"
                                  ? Csv::IDC_DELIMITER_MAXIMUM
                                  : Csv::IDC_ITEM_MAXIMUM;
            focused = d.focusWidget() == d.GetDlgItem(field);
            // An accepted OK has closed the dialog already. A refused one leaves it open, and it
            // still has to be ended.
            if (open) ui::ClickControl(&d, ui::IDCANCEL);
        });
        if (c.message) {
            EXPECT_EQ(result, ui::IDCANCEL);
            EXPECT_TRUE(open);
            EXPECT_TRUE(focused);
            EXPECT_EQ(shown, Messages({c.message}));
            // Nothing stored, not even an item maximum that passed.
            EXPECT_EQ(info.ItemLimit, 1000);
            EXPECT_EQ(info.DelimiterLimit, 150);
            EXPECT_EQ(info.OutputHeader, 1);
        } else {
            EXPECT_EQ(result, ui::IDOK);
            EXPECT_EQ(info.ItemLimit, std::atoi(c.items));
            EXPECT_EQ(info.DelimiterLimit, std::atoi(c.delimiters));
            EXPECT_EQ(info.OutputHeader, 0);
        }
    }

    // Both out of range: the item maximum's message first; corrected, the
    // delimiter's; corrected too, OK stores both.
    info.ItemLimit = 1000;
    info.DelimiterLimit = 150;
    std::vector<std::string> shown;
    // Both switches are still 1 from the loop, as its last case was refused and stored nothing.
    // Both fields are therefore checked here.
    RunDialog<Csv>([&](ui::Dialog& d) {
        Type(&d, Csv::IDC_ITEM_MAXIMUM, "32768");
        Type(&d, Csv::IDC_DELIMITER_MAXIMUM, "99");
        auto ok = [&] { ui::ClickControl(&d, ui::IDOK); };
        for (const auto& m : Shows(1, ok)) shown.push_back(m);
        Type(&d, Csv::IDC_ITEM_MAXIMUM, "500");
        for (const auto& m : Shows(1, ok)) shown.push_back(m);
        Type(&d, Csv::IDC_DELIMITER_MAXIMUM, "200");
        // No message is expected now, and the dialog must have closed itself. The script does not
        // cancel it afterwards.
        Shows(0, ok);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(shown, Messages({"MS_WRK_0107", "MS_WRK_0108"}));
    EXPECT_EQ(info.ItemLimit, 500);
    EXPECT_EQ(info.DelimiterLimit, 200);

    // A limit whose box is off is neither read nor checked.
    info.ItemLimitOn = 0;
    info.DelimiterLimitOn = 1;
    info.ItemLimit = 1000;
    EXPECT_EQ(RunDialog<Csv>([&](ui::Dialog& d) {
                  // The field is disabled because its switch is 0, but setText fills it all the
                  // same. 5 is below 100, so an OK that read it would show a message; instead 1000
                  // stays in the holder.
                  d.GetDlgItemAs<QLineEdit>(Csv::IDC_ITEM_MAXIMUM)->setText("5");
                  // Turns the second limit off within the dialog, so the new state of the box is
                  // tested as well as the one it opened with.
                  ui::ClickControl(&d, Csv::IDC_DELIMITER_LIMIT);
                  Shows(0, [&] { ui::ClickControl(&d, ui::IDOK); });
              }),
              ui::IDOK);
    EXPECT_EQ(info.ItemLimit, 1000);
    EXPECT_EQ(info.ItemLimitOn, 0);
    EXPECT_EQ(info.DelimiterLimitOn, 0);
}

TEST_P(ExamWizardTest, CsvArrowsAndKeysStayInTheRange) {
    // With the limit switched off the arrows would be disabled, and click() does nothing on a
    // disabled button.
    Info().ItemLimitOn = 1;
    std::vector<std::string> seen;
    RunDialog<Csv>([&](ui::Dialog& d) {
        auto* edit = d.GetDlgItemAs<QLineEdit>(Csv::IDC_ITEM_MAXIMUM);
        // The two arrows have no control ids of their own, so they are found as children of the
        // spin control. The results below show index 0 to be up and index 1 down.
        const auto arrows = d.GetDlgItem(Csv::IDC_ITEM_SPIN)->findChildren<QAbstractButton*>();
        // Guards the indexing in the loop below, which would otherwise read past the end of the
        // list.
        ASSERT_EQ(arrows.size(), 2);
        for (const auto& [start, arrow] : std::vector<std::pair<const char*, int>>{
                 {"1000", 0}, {"1000", 1}, {"99", 0}, {"32767", 0}, {"", 1}}) {
            edit->setText(start);
            arrows[arrow]->click();
            seen.push_back(ui::FromQString(edit->text()));
        }
        for (const auto& [start, key] :
             std::vector<std::pair<const char*, int>>{{"1000", Qt::Key_Up}, {"100", Qt::Key_Down}}) {
            edit->setText(start);
            // Sent straight to the edit field and handled before sendEvent returns, so the result
            // can be read on the next line whether or not the window has the focus.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &press);
            seen.push_back(ui::FromQString(edit->text()));
        }
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    // A step that would leave the range stops at its end: 32767 stays when raised and 100 when
    // lowered. A start outside is brought in: 99 goes up to 100, and an empty field becomes 100
    // even with the down arrow.
    EXPECT_EQ(seen, (std::vector<std::string>{"1001", "999", "100", "32767", "100", "1001", "100"}));
}

TEST_P(ExamWizardTest, HelpTopicsOfThePagesAndDialogs) {
    for (const char* page : {"hp_top_1042", "hp_top_1043", "hp_top_1044", "hp_wrk_0705", "hp_wrk_0706",
                             "hp_wrk_0707", "hp_wrk_0711", "hp_wrk_0713"})
        InstallHelpPage(std::string(page) + ".html");
    ui::testing::ShellOpenRecorder opened;
    RunSheet([&](CQVXSettingExamSheet& s) {
        for (int page = 0; page < 3; ++page) {
            // Help is asked for twice on each page, by the button and by F1. Both ways have to
            // lead to the same topic, so the expected list has each file name twice in a row.
            EXPECT_TRUE(s.PressButton(ui::PSBTN_HELP));
            PressF1(s);
            if (page < 2) Next(s);
        }
        s.PressButton(ui::PSBTN_CANCEL);
    });
    // The argument only carries the dialog's type, since a lambda with an `auto` parameter cannot
    // be given one directly here. The null pointer is not dereferenced.
    const auto helpOf = [&](auto* tag) {
        using D = std::remove_pointer_t<decltype(tag)>;
        RunDialog<D>([](ui::Dialog& d) {
            ui::ClickControl(&d, CQVXSettingExamDialog::IDC_HELP);
            PressF1(d);
            ui::ClickControl(&d, ui::IDCANCEL);
        });
    };
    helpOf(static_cast<CQVXSettingExamDataItemDlg*>(nullptr));
    helpOf(static_cast<CQVXSettingExamCopyDlg*>(nullptr));
    helpOf(static_cast<CQVXSettingExamFileDlg*>(nullptr));
    helpOf(static_cast<CQVXSettingExamOptionDlg*>(nullptr));
    helpOf(static_cast<Csv*>(nullptr));
    std::vector<std::string> expected;
    // The order matters, as the whole list of opened files is compared: the three wizard pages
    // first, then the dialogs in the order of the helpOf calls above. A new dialog needs its entry
    // at the same position in both.
    for (const char* page : {"hp_top_1042", "hp_top_1043", "hp_top_1044", "hp_wrk_0705", "hp_wrk_0706",
                             "hp_wrk_0707", "hp_wrk_0711", "hp_wrk_0713"})
        expected.insert(expected.end(), 2, std::string(page) + ".html");
    EXPECT_EQ(FileNames(opened.targets()), expected);
}

TEST_P(ExamWizardTest, PagesAndDialogsFitTheSmallScreen) {
    std::vector<std::string> faults;
    RunSheet([&](CQVXSettingExamSheet& s) {
        for (const char* name : {"exam_terms1", "exam_terms2", "exam_option"}) {
            // The parentheses make a std::string first. Adding the literal directly to `name`
            // would add two character pointers, which does not compile.
            for (const auto& f : FaultsAndShot(s, name)) faults.push_back(name + (" " + f));
            // Pressed directly instead of through Next, because on the third page the button is
            // turned down and the check in Next would then fail.
            s.PressButton(ui::PSBTN_NEXT);
        }
        s.PressButton(ui::PSBTN_CANCEL);
    });
    const auto check = [&](auto* tag, const char* name) {
        using D = std::remove_pointer_t<decltype(tag)>;
        RunDialog<D>([&](ui::Dialog& d) {
            for (const auto& f : FaultsAndShot(d, name)) faults.push_back(name + (" " + f));
            ui::ClickControl(&d, ui::IDCANCEL);
        });
    };
    check(static_cast<CQVXSettingExamDataItemDlg*>(nullptr), "exam_dataitem");
    check(static_cast<CQVXSettingExamCopyDlg*>(nullptr), "exam_copy");
    check(static_cast<CQVXSettingExamFileDlg*>(nullptr), "exam_file");
    check(static_cast<CQVXSettingExamOptionDlg*>(nullptr), "exam_details");
    check(static_cast<Csv*>(nullptr), "exam_csv");
    // Comparing with an empty list, instead of checking a flag, makes a failure print each fault
    // with the name of its page or dialog.
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// Under the font of a Japanese desktop the wizard has the size of its
// option page, the largest, from the first page on.
TEST_P(ExamWizardTest, TheWizardKeepsOneSizeFromPageToPage) {
    // Created before the sheet and kept until the end of the test, so all three pages are laid out
    // with it.
    platform::ui::testing::JapaneseDesktopFont font;
    std::vector<std::string> sizes;
    RunSheet([&](CQVXSettingExamSheet& s) {
        for (int page = 0; page < 3; ++page) {
            // Handling one event can post another, such as a new layout request. Several passes
            // let the size settle before it is read.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            sizes.push_back(std::to_string(s.width()) + "x" + std::to_string(s.height()));
            s.PressButton(ui::PSBTN_NEXT);
        }
        s.PressButton(ui::PSBTN_CANCEL);
    });
    // An empty list has no front(), so the test must stop here if the script did not run through
    // all the pages.
    ASSERT_EQ(sizes.size(), 3u);
    // Only equality counts. The size itself is not fixed, so a change to a page's contents does
    // not break this test.
    EXPECT_EQ(sizes, std::vector<std::string>(3, sizes.front()));
}

// Button 1007 of the main window runs this wizard for investigation
// documents: the pages start from the prepared settings; Cancel undoes the
// pages and the dialogs field by field, Finish keeps them.
TEST_P(ExamWizardTest, TheMainWindowKeepsTheSettingsOnlyAfterFinish) {
    // Changes every page and option dialog can make for the document.
    const auto change = [](CQVXSettingExamSheet& s) {
        Type(&s.m_Terms1Page, Terms1::IDC_CONDITION, "\"AMOUNT\"\"RATE\"");
        ui::PushDialogScript([](ui::Dialog& d) {
            // Set items go from on to 0 and record names to 1. The reference items stay ticked, so
            // OK is not refused.
            ui::ClickControl(&d, CQVXSettingExamDataItemDlg::IDC_SET_ITEMS);
            ui::ClickControl(&d, CQVXSettingExamDataItemDlg::IDC_RECORD_NAME);
            ui::ClickControl(&d, ui::IDOK);
        });
        ui::ClickControl(&s.m_Terms1Page, Terms1::IDC_TARGET_OPTIONS);
        s.PressButton(ui::PSBTN_NEXT);
        Type(&s.m_Terms2Page, Terms2::IDC_CONDITION, "SAL*");
        ui::PushDialogScript([](ui::Dialog& d) {
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_FILEONLY);
            ui::ClickControl(&d, CQVXDods541Dlg::IDC_RADIO_SOURCENAME);
            ui::ClickControl(&d, ui::IDOK);
        });
        // The dialog stores path form 2 and name type 1 for the referencing items at once. The
        // Next that follows keeps them, because the file-name box is still on.
        ui::ClickControl(&s.m_Terms2Page, Terms2::IDC_NAME_SPECIFICATION);
        s.PressButton(ui::PSBTN_NEXT);
        ui::ClickControl(&s.m_OptionPage, Option::IDC_ONE_TO_MANY);
        ui::PushDialogScript([](ui::Dialog& d) {
            ui::ClickControl(&d, CQVXSettingExamOptionDlg::IDC_BEFORE_EXPANSION);
            ui::ClickControl(&d, ui::IDOK);
        });
        ui::ClickControl(&s.m_OptionPage, Option::IDC_DETAIL_SETTINGS);
        ui::PushDialogScript([](ui::Dialog& d) {
            // The limit has to be ticked first, as OK does not read the number of a limit that is
            // off.
            ui::ClickControl(&d, Csv::IDC_ITEM_LIMIT);
            Type(&d, Csv::IDC_ITEM_MAXIMUM, "2000");
            ui::ClickControl(&d, Csv::IDC_OUTPUT_HEADER);
            ui::ClickControl(&d, ui::IDOK);
        });
        ui::ClickControl(&s.m_OptionPage, Option::IDC_CSV_SETTINGS);
    };
    Run([&](CQVHOMEDlg& d) {
        ChooseKind(d, "調査用資料");
        CQVXOutInfomation before;
        TickAndGather(d, {"調査用資料[プログラム]関連", "データ項目対プログラム"}, before);

        std::string caption;
        std::vector<std::string> shownFirst;
        ASSERT_TRUE(RunFromMainWindow(d, [&](CQVXSettingExamSheet& s) {
            caption = s.GetTitle();
            shownFirst = {TextOf(&s.m_Terms1Page, Terms1::IDC_CONDITION)};
            change(s);
            // Read after the changes, so this is the text typed into the second page, while the
            // first entry was taken before them and shows the prepared condition.
            shownFirst.push_back(TextOf(&s.m_Terms2Page, Terms2::IDC_CONDITION));
            // Proves that there is something to undo. Without this check, the comparison after
            // Cancel would also pass if the dialogs had stored nothing.
            EXPECT_EQ(Info().ItemLimit, 2000) << "the dialog wrote the holder";
            EXPECT_EQ(Info().OutputLayout, before.OutputLayout) << "stored at Back and Finish only";
            EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
        }));
        EXPECT_EQ(caption, sjis("調査用資料出力設定"));
        EXPECT_EQ(shownFirst, (std::vector<std::string>{"*", "SAL*"}));
        // `before` was filled ahead of the first run, so it serves as the reference for what
        // Cancel has to bring back.
        ExpectSameHolderSettings(Info(), before);
        EXPECT_EQ(Info().SmfAccess, nullptr) << "the sheet closed the system file";

        // The same main window runs the wizard a second time, which also shows that a cancelled
        // run does not stand in the way of a later one.
        ASSERT_TRUE(RunFromMainWindow(d, [&](CQVXSettingExamSheet& s) {
            change(s);
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        }));
        EXPECT_EQ(Info().SmfAccess, nullptr);
        EXPECT_EQ(Info().SourceConditions, (std::vector<std::string>{"AMOUNT", "RATE"}));
        EXPECT_EQ(Info().DestinationConditions, std::vector<std::string>{"SAL*"});
        EXPECT_EQ(Info().SetItems, 0);
        EXPECT_EQ(Info().RecordNameCollection, 1);
        EXPECT_EQ(Info().DestinationPathForm, 2);
        EXPECT_EQ(Info().DestinationNameType, 1);
        // Finish was pressed on the option page, so the one-to-many choice made there is stored by
        // Finish itself. In the cancelled run the same choice had not reached the holder.
        EXPECT_EQ(Info().OutputLayout, 3);
        EXPECT_EQ(Info().CopyExtraction, 1);
        EXPECT_EQ(Info().ItemLimitOn, 1);
        EXPECT_EQ(Info().ItemLimit, 2000);
        EXPECT_EQ(Info().OutputHeader, 0);
        // Removes answers that were not used, for instance when a button did not open its dialog,
        // before the main window goes on and could meet them.
        ui::ClearDialogScripts();
    });
}

// The TEST_P bodies above are only patterns. They run through this instantiation, once for each
// parameter it supplies.
HOME_TEST_ON_STARTING_SYSTEMS(ExamWizardTest);

}  // namespace
}  // namespace hometest
