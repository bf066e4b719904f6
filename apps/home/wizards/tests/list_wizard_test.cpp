// The list output wizard driven through its control ids: what its page
// shows for the output settings and stores at Finish, the options dialog
// each list opens and what each dialog stores, the file-name method dialog,
// help, its fit on a small screen, and its run from the main window, where
// Cancel leaves the settings as they were.
#include "apps/home/wizards/CQVXSettingListClassDlg.h"
#include "apps/home/wizards/CQVXSettingListCopyDlg.h"
#include "apps/home/wizards/CQVXSettingListFileDlg.h"
#include "apps/home/wizards/CQVXSettingListFormDlg.h"
#include "apps/home/wizards/CQVXSettingListModuleDlg.h"
#include "apps/home/wizards/CQVXSettingListProgramDlg.h"
#include "apps/home/wizards/CQVXSettingListSheet.h"
#include "apps/home/wizards/tests/holder_fields.h"
#include "apps/home/wizards/tests/wizard_fixture.h"

namespace hometest {
namespace {

namespace ui = platform::ui;
using Page = CQVXSettingListOption;
using ProgramDlg = CQVXSettingListProgramDlg;
using FileDlg = CQVXSettingListFileDlg;

// Each test starts from a holder with the program list chosen and changes only the settings it is
// about. The sheet is run by the base fixture, and what it stored is then read back through
// Info().
class ListWizardTest : public WizardTest<CQVXSettingListSheet, 174> {
protected:
    ListWizardTest() {
        CQVXOutInfomation& info = Info();
        info.DocumentFamily = 2;
        info.OutputPackage = 2;
        // With composition 1 the two conversion boxes of the page are visible; the value 2, used
        // in a case below, hides them.
        info.ResourceComposition = 1;
        ChooseList("プログラム一覧");
    }

    // The one list chosen on the main window (UTF-8 name).
    void ChooseList(const char* name) {
        // Clearing first keeps exactly one category in the holder, so a test may call this again
        // and again without an earlier list staying chosen.
        Info().OutputCategories.clear();
        auto category = std::make_unique<CQVXSetOutPutCat>(sjis("プログラム関連"), 1);
        // An empty name leaves the category without a document, which stands for no list chosen.
        // The number is the same for each list, so it is the name alone that tells the lists
        // apart.
        if (*name) category->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>(sjis(name), 220010));
        Info().OutputCategories.push_back(std::move(category));
    }

    // Opens the chosen list's options dialog from the page: the script sees
    // it and ends it with the answer; the wizard is then cancelled. The
    // template of the dialog that opened, 0 for none.
    static int RunOptions(const std::function<void(ui::Dialog&)>& script, int answer = ui::IDOK) {
        // Stays 0 when the click opens no dialog, since only the script writes it.
        int opened = 0;
        RunSheet([&](CQVXSettingListSheet& s) {
            // The script is queued before the click, because the click itself opens the dialog and
            // the script has to be waiting for it.
            ui::PushDialogScript([&](ui::Dialog& d) {
                opened = d.GetTemplateId();
                script(d);
                // The answer is pressed after the caller's script, so OK stores what the script
                // has changed and Cancel drops it.
                ui::ClickControl(&d, answer);
            });
            ui::ClickControl(&s.m_OptionPage, Page::IDC_LIST_OPTIONS);
            // A dialog that did not open leaves its script behind.
            ui::ClearDialogScripts();
            // Cancelling the sheet does not take back what the options dialog stored. The dialog
            // writes the holder at its own OK, and the undo belongs to the main window, which is
            // not part of this run. So callers can check the holder after this returns.
            s.PressButton(ui::PSBTN_CANCEL);
        });
        return opened;
    }
};

TEST_P(ListWizardTest, ThePageShowsTheSettingsAndFinishStoresThem) {
    // A shown state has three signs: V or H for visible or hidden, E or D for enabled or disabled,
    // and + or - for checked or not. VD- is thus a visible, disabled, unchecked box.
    struct Case {
        const char* what;
        int title, line, frame;
        const char *body, *headerFooter, *dictionary;
        int comment;
        uint8_t japanese, composition;
        // Shown: title, line, frame, comment, Japanese.
        std::vector<std::string> shown;
        // Stored: TitleShadow, LineShadow, DrawFrame, OutputComment,
        // OutputJapanese.
        std::vector<int> stored;
    };
    // In the third case title 2 and frame 7 open unchecked and Finish stores 0 for both, so odd
    // values do not survive. Japanese is on only for 2 and is stored as 2 or 1: the 5 there opens
    // unchecked and comes back as 1. In the fourth case the missing grammar and dictionary turn
    // comment 1 into 0 and Japanese 2 into 1.
    const Case cases[] = {
        {"everything on",
         1,
         1,
         1,
         "/g/body.txt",
         "",
         "/d/a.dic",
         1,
         2,
         1,
         {"VE+", "VE+", "VE+", "VE+", "VE+"},
         {1, 1, 1, 1, 2}},
        {"a header grammar alone offers comments; Japanese names off",
         0,
         1,
         0,
         "",
         "/g/hf.txt",
         "/d/a.dic",
         1,
         1,
         3,
         {"VE-", "VE+", "VE-", "VE+", "VE-"},
         {0, 1, 0, 1, 1}},
        {"only 1 counts as on for the decoration",
         2,
         0,
         7,
         "/g/body.txt",
         "/g/hf.txt",
         "/d/a.dic",
         0,
         5,
         1,
         {"VE-", "VE-", "VE-", "VE-", "VE-"},
         {0, 0, 0, 0, 1}},
        {"no grammar, no dictionary: both disabled, stored off",
         1,
         0,
         1,
         "",
         "",
         "",
         1,
         2,
         1,
         {"VE+", "VE-", "VE+", "VD-", "VD-"},
         {1, 0, 1, 0, 1}},
        {"project files only: the conversion boxes hidden with their state",
         0,
         0,
         0,
         "/g/body.txt",
         "",
         "/d/a.dic",
         1,
         2,
         2,
         {"VE-", "VE-", "VE-", "HE+", "HE+"},
         {0, 0, 0, 1, 2}},
    };
    // The order must match the shown vectors of the cases, which are compared by position.
    const int boxes[] = {Page::IDC_TITLE_SHADOW, Page::IDC_LINE_SHADOW, Page::IDC_DRAW_FRAME,
                         Page::IDC_OUTPUT_COMMENT, Page::IDC_OUTPUT_JAPANESE};
    for (const Case& c : cases) {
        CQVXOutInfomation& info = Info();
        // Each case sets its inputs anew, because Finish of the case before has overwritten five
        // of these settings.
        info.TitleShadow = c.title;
        info.LineShadow = c.line;
        info.DrawFrame = c.frame;
        info.BodyRuleFile = c.body;
        info.HFRuleFile = c.headerFooter;
        info.AppliedItemDictionary = c.dictionary;
        info.OutputComment = c.comment;
        info.OutputJapanese = c.japanese;
        info.ResourceComposition = c.composition;
        std::vector<std::string> shown;
        const int result = RunSheet([&](CQVXSettingListSheet& s) {
            // The states are read before Finish, while the page still shows what it loaded from
            // the holder.
            for (int id : boxes) shown.push_back(ButtonState(s.m_OptionPage, id));
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        EXPECT_EQ(result, ui::ID_WIZFINISH) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        // The order here follows the stored vectors of the cases: title, line, frame, comment,
        // Japanese.
        const std::vector<int> stored = {info.TitleShadow, info.LineShadow, info.DrawFrame,
                                         info.OutputComment, info.OutputJapanese};
        EXPECT_EQ(stored, c.stored) << c.what;
    }
}

TEST_P(ListWizardTest, FinishStoresWhatTheUserTickedAndNothingElse) {
    CQVXOutInfomation& info = Info();
    // The grammar file enables the comment box and the dictionary enables the Japanese box.
    // Without them both would be disabled and stored as off, whatever was clicked.
    info.BodyRuleFile = "/g/body.txt";
    info.AppliedItemDictionary = "/d/a.dic";
    const int clicked[] = {Page::IDC_TITLE_SHADOW, Page::IDC_LINE_SHADOW, Page::IDC_DRAW_FRAME,
                           Page::IDC_OUTPUT_COMMENT, Page::IDC_OUTPUT_JAPANESE};
    // All off, then all on: each click turns its setting over.
    for (const bool on : {false, true}) {
        // The bool becomes 0 or 1 in the four flags, while Japanese names use 1 for off and 2 for
        // on and need a line of their own.
        info.TitleShadow = info.LineShadow = info.DrawFrame = info.OutputComment = on;
        info.OutputJapanese = on ? 2 : 1;
        info.OutputCover = 1;
        // The scope 7 is a value the program list's dialog would not store, so finding it again
        // shows that Finish left the scope alone.
        info.ProgramScope = 7;
        RunSheet([&](CQVXSettingListSheet& s) {
            for (int id : clicked) EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, id)) << id;
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        // The expected value is the opposite of the start. With on true the flags go from 1 to 0
        // and Japanese from 2 to 1; with on false they go from 0 to 1 and from 1 to 2.
        const int flag = on ? 0 : 1;
        EXPECT_EQ(info.TitleShadow, flag);
        EXPECT_EQ(info.LineShadow, flag);
        EXPECT_EQ(info.DrawFrame, flag);
        EXPECT_EQ(info.OutputComment, flag);
        EXPECT_EQ(info.OutputJapanese, on ? 1 : 2);
        // The page has no cover and no list options of its own.
        EXPECT_EQ(info.OutputCover, 1);
        EXPECT_EQ(info.ProgramScope, 7);
    }
}

// There is no Back: pressing it neither moves nor stores, and Cancel
// leaves the page's settings as they were.
TEST_P(ListWizardTest, BackAndCancelStoreNothing) {
    CQVXOutInfomation& info = Info();
    // Both files are given so that the comment and Japanese boxes are enabled and their clicks
    // count as changes too.
    info.BodyRuleFile = "/g/body.txt";
    info.AppliedItemDictionary = "/d/a.dic";
    info.TitleShadow = 1;
    info.LineShadow = 0;
    info.DrawFrame = 1;
    info.OutputComment = 1;
    info.OutputJapanese = 2;
    const int result = RunSheet([&](CQVXSettingListSheet& s) {
        for (int id : {Page::IDC_TITLE_SHADOW, Page::IDC_LINE_SHADOW, Page::IDC_DRAW_FRAME,
                       Page::IDC_OUTPUT_COMMENT, Page::IDC_OUTPUT_JAPANESE})
            ui::ClickControl(&s.m_OptionPage, id);
        // Back is pressed after the boxes were turned over, so the page differs from the holder.
        // The holder is checked while the sheet is still open, which tells a store by Back from a
        // later one by Cancel.
        EXPECT_FALSE(s.PressButton(ui::PSBTN_BACK));
        EXPECT_EQ(s.GetActivePage(), &s.m_OptionPage);
        EXPECT_EQ(info.TitleShadow, 1) << "Back stored the page";
        EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_EQ(info.TitleShadow, 1);
    EXPECT_EQ(info.LineShadow, 0);
    EXPECT_EQ(info.DrawFrame, 1);
    EXPECT_EQ(info.OutputComment, 1);
    EXPECT_EQ(info.OutputJapanese, 2);
}

// Compares the texts as the user reads them. The sheet's own title is kept in Shift-JIS and so is
// compared through sjis, while the texts of the widgets are Unicode and are compared as QString.
TEST_P(ListWizardTest, TextsAndButtons) {
    const std::pair<int, const char*> controls[] = {
        {Page::IDC_TITLE_SHADOW, "タイトルに網掛けする(&T)"},
        {Page::IDC_LINE_SHADOW, "一行置きに網掛けする(&L)"},
        {Page::IDC_DRAW_FRAME, "罫線を出力する(&K)"},
        {Page::IDC_NAME_SPECIFICATION, "生成名称指定(&O)..."},
        {Page::IDC_LIST_OPTIONS, "オプション(&S)..."},
        {Page::IDC_OUTPUT_COMMENT, "コメント情報を出力する(&C)"},
        {Page::IDC_OUTPUT_JAPANESE, "日本語名標を出力する(&J)"},
    };
    RunSheet([&](CQVXSettingListSheet& s) {
        EXPECT_EQ(s.GetTitle(), sjis("一覧表出力設定"));
        EXPECT_EQ(s.windowTitle(), QString::fromUtf8("出力設定（一覧表・オプション）"));
        EXPECT_EQ(s.m_OptionPage.GetTemplateId(), 177);
        for (const auto& [id, text] : controls)
            EXPECT_EQ(s.m_OptionPage.GetDlgItemAs<QAbstractButton>(id)->text(), QString::fromUtf8(text))
                << id;
        // Labels and group titles are compared as whole lists, so an added, missing or reordered
        // one fails as well as a changed text.
        const QStringList labels = LabelTexts(s.m_OptionPage), groups = GroupTitles(s.m_OptionPage);
        EXPECT_EQ(
            labels,
            (QStringList{QString::fromUtf8("一覧表出力に関するオプションを指定してください。"),
                         QString::fromUtf8("ファイル名の出力方法を指定してください。"),
                         QString::fromUtf8("選択された一覧表によっては、固有のオプションが指定できます。")}));
        EXPECT_EQ(groups,
                  (QStringList{QString::fromUtf8("修飾指定"), QString::fromUtf8("ドキュメント変換指示")}));
        ExpectFinishAloneWithHelp(s);
        // Next has no page to go to: the press reports false and the sheet stays open until Cancel
        // ends it.
        EXPECT_FALSE(s.PressButton(ui::PSBTN_NEXT));
        EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
    });
}

// The list chosen on the main window decides the two buttons and which
// options dialog opens.
TEST_P(ListWizardTest, TheChosenListDecidesTheButtonsAndTheOptionsDialog) {
    // An expected dialog of 0 goes with an empty caption, since the variables that record them are
    // written only by a dialog that opens.
    struct Case {
        const char* list;
        std::string options, name;  // the buttons' states
        int dialog;                 // template of the dialog that opens, 0 none
        const char* caption;
    };
    // The two buttons follow different rules. Options is enabled just for the six lists that have
    // a dialog, whereas the name button is enabled for any name here but the sub-schema list, even
    // an unknown or an empty one.
    const Case cases[] = {
        {"プログラム一覧", "VE-", "VE-", 181, "オプション（プログラム一覧）"},
        {"モジュール一覧", "VE-", "VE-", 182, "オプション（モジュール一覧）"},
        {"登録集一覧", "VE-", "VE-", 184, "オプション（登録集一覧）"},
        {"ファイル一覧", "VE-", "VE-", 183, "オプション（ファイル一覧）"},
        {"クラス一覧", "VE-", "VE-", 185, "オプション（クラス一覧）"},
        {"フォーム一覧", "VE-", "VE-", 191, "オプション（フォーム一覧）"},
        // The sub-schema list names no files and has no options.
        {"サブスキーマ一覧", "VD-", "VD-", 0, ""},
        {"画面一覧", "VD-", "VE-", 0, ""},
        // A name is compared whole.
        {"プログラム一覧 ", "VD-", "VE-", 0, ""},
        {"", "VD-", "VE-", 0, ""},
    };
    for (const Case& c : cases) {
        // The list is chosen before the sheet runs, and both runs below work with the same choice:
        // the first reads the buttons as the page sets them, the second clicks the options button.
        ChooseList(c.list);
        std::string options, name, caption;
        RunSheet([&](CQVXSettingListSheet& s) {
            options = ButtonState(s.m_OptionPage, Page::IDC_LIST_OPTIONS);
            name = ButtonState(s.m_OptionPage, Page::IDC_NAME_SPECIFICATION);
            s.PressButton(ui::PSBTN_CANCEL);
        });
        EXPECT_EQ(options, c.options) << c.list;
        EXPECT_EQ(name, c.name) << c.list;
        // The handler itself opens nothing for a list without options.
        int opened = 0;
        RunSheet([&](CQVXSettingListSheet& s) {
            ui::PushDialogScript([&](ui::Dialog& d) {
                opened = d.GetTemplateId();
                caption = ui::FromQString(d.windowTitle());
            });
            // The button is enabled by force so that the click reaches the handler even for lists
            // that have it disabled. This checks the handler's own choice by list name, not just
            // the state of the button.
            s.m_OptionPage.GetDlgItem(Page::IDC_LIST_OPTIONS)->setEnabled(true);
            ui::ClickControl(&s.m_OptionPage, Page::IDC_LIST_OPTIONS);
            ui::ClearDialogScripts();
            s.PressButton(ui::PSBTN_CANCEL);
        });
        EXPECT_EQ(opened, c.dialog) << c.list;
        EXPECT_EQ(caption, sjis(c.caption)) << c.list;
    }
}

// The external box stays hidden, and its setting follows the scope at OK whatever it was before.
TEST_P(ListWizardTest, TheProgramListOptions) {
    struct Case {
        int scope, external;
        std::vector<std::string> shown;  // main only, external, all
        int click;                       // 0: none
        int storedScope, storedExternal;
    };
    // In the first case scope 1 with external 0 is confirmed untouched and comes back as 1 and 1.
    // In the last one scope 2 opens as all programs, because only 1 means main programs only, and
    // is stored as 0 and 0.
    const Case cases[] = {
        {1, 0, {"VE+", "HE-", "VE-"}, 0, 1, 1},
        {1, 1, {"VE+", "HE-", "VE-"}, ProgramDlg::IDC_ALL, 0, 0},
        {0, 1, {"VE-", "HE-", "VE+"}, 0, 0, 0},
        {0, 0, {"VE-", "HE-", "VE+"}, ProgramDlg::IDC_MAIN_ONLY, 1, 1},
        {2, 1, {"VE-", "HE-", "VE+"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Info().ProgramScope = c.scope;
        Info().ExternalMainProgram = c.external;
        std::vector<std::string> shown;
        EXPECT_EQ(
            RunOptions([&](ui::Dialog& d) {
                for (int id : {ProgramDlg::IDC_MAIN_ONLY, ProgramDlg::IDC_EXTERNAL_MAIN, ProgramDlg::IDC_ALL})
                    shown.push_back(ButtonState(d, id));
                // A click of 0 means that the dialog is confirmed as it opened, which shows what
                // OK does to the values by itself.
                if (c.click) ui::ClickControl(&d, c.click);
            }),
            ProgramDlg::IDD);
        EXPECT_EQ(shown, c.shown) << c.scope << c.external;
        EXPECT_EQ(Info().ProgramScope, c.storedScope) << c.scope << c.external;
        EXPECT_EQ(Info().ExternalMainProgram, c.storedExternal) << c.scope << c.external;
    }
    // Cancel after a change keeps both.
    Info().ProgramScope = 1;
    // The pair 1 and 0 is one that OK does not leave behind, as it would make the external setting
    // equal to the scope. Finding it unchanged shows that Cancel stored nothing at all.
    Info().ExternalMainProgram = 0;
    RunOptions([](ui::Dialog& d) { ui::ClickControl(&d, ProgramDlg::IDC_ALL); }, ui::IDCANCEL);
    EXPECT_EQ(Info().ProgramScope, 1);
    EXPECT_EQ(Info().ExternalMainProgram, 0);
}

TEST_P(ListWizardTest, TheFileListOptions) {
    ChooseList("ファイル一覧");
    struct Case {
        int display, unit;
        std::vector<bool> radios;  // by file name, by external name, not gathered
        int click;                 // 0: none
        int storedUnit;
    };
    // The units 0, 1 and 2 stand for the three radios in the order of the vector. In the second
    // case unit 1 checks the external name, the click moves the choice to not gathered, and OK
    // stores 2. The values 7 and -1 lie outside that range.
    const Case cases[] = {
        {1, 0, {true, false, false}, 0, 0},
        {0, 1, {false, true, false}, FileDlg::IDC_NOT_GATHERED, 2},
        {0, 2, {false, false, true}, FileDlg::IDC_BY_FILE_NAME, 0},
        {1, 2, {false, false, true}, FileDlg::IDC_BY_EXTERNAL_NAME, 1},
        // Another value checks no radio; OK without one keeps it.
        {1, 7, {false, false, false}, 0, 7},
        {0, -1, {false, false, false}, FileDlg::IDC_NOT_GATHERED, 2},
    };
    for (const Case& c : cases) {
        Info().OutputDspPrnRepFile = c.display;
        Info().CollectionUnit = c.unit;
        std::vector<bool> radios;
        bool display = false;
        EXPECT_EQ(RunOptions([&](ui::Dialog& d) {
                      // The box and the radios are read before the first click, so they show what
                      // the dialog loaded from the holder.
                      display = ui::IsControlChecked(&d, FileDlg::IDC_DISPLAY_FILES);
                      for (int id : {FileDlg::IDC_BY_FILE_NAME, FileDlg::IDC_BY_EXTERNAL_NAME,
                                     FileDlg::IDC_NOT_GATHERED})
                          radios.push_back(ui::IsControlChecked(&d, id));
                      if (c.click) ui::ClickControl(&d, c.click);
                      // The display box is turned over in each case, whether or not a radio is
                      // clicked, so its stored value must be the opposite of the one set above.
                      ui::ClickControl(&d, FileDlg::IDC_DISPLAY_FILES);
                  }),
                  FileDlg::IDD);
        EXPECT_EQ(display, c.display == 1) << c.unit;
        EXPECT_EQ(radios, c.radios) << c.unit;
        EXPECT_EQ(Info().CollectionUnit, c.storedUnit) << c.unit;
        EXPECT_EQ(Info().OutputDspPrnRepFile, c.display == 1 ? 0 : 1) << c.unit;
    }
    // Both settings are changed in the dialog and then cancelled, so neither may reach the holder.
    Info().OutputDspPrnRepFile = 1;
    Info().CollectionUnit = 0;
    RunOptions(
        [](ui::Dialog& d) {
            ui::ClickControl(&d, FileDlg::IDC_DISPLAY_FILES);
            ui::ClickControl(&d, FileDlg::IDC_NOT_GATHERED);
        },
        ui::IDCANCEL);
    EXPECT_EQ(Info().OutputDspPrnRepFile, 1);
    EXPECT_EQ(Info().CollectionUnit, 0);
}

// The one-box lists: what opens checked, what OK stores, Cancel keeps.
TEST_P(ListWizardTest, TheOneBoxListOptions) {
    // The field is a pointer to a member of the holder, which lets one loop check four dialogs
    // that each store a different setting.
    struct Case {
        const char* list;
        int CQVXOutInfomation::*field;
        int box;
        std::vector<std::pair<int, bool>> opens;  // value, box checked
    };
    // The value 2 tells the two readings apart: the first three dialogs take only 1 as on and open
    // unchecked for it, while the form list opens checked.
    const Case cases[] = {
        {"モジュール一覧",
         &CQVXOutInfomation::OutputCommonModule,
         CQVXSettingListModuleDlg::IDC_COMMON_MODULE,
         {{1, true}, {0, false}, {2, false}}},
        {"登録集一覧",
         &CQVXOutInfomation::OutputCommonArea,
         CQVXSettingListCopyDlg::IDC_COMMON_AREA,
         {{1, true}, {0, false}, {2, false}}},
        {"クラス一覧",
         &CQVXOutInfomation::KRBASEClassInheritance,
         CQVXSettingListClassDlg::IDC_KRBASE,
         {{1, true}, {0, false}, {2, false}}},
        // Any value but 0 counts as on for the form list.
        {"フォーム一覧",
         &CQVXOutInfomation::HVNZENTCommonProc,
         CQVXSettingListFormDlg::IDC_COMMON_PROC,
         {{1, true}, {0, false}, {2, true}}},
    };
    for (const Case& c : cases) {
        ChooseList(c.list);
        // The reference stays bound to the holder's field through the runs below, so it can both
        // set the start value and read what the dialog stored.
        int& field = Info().*c.field;
        for (const auto& [value, checked] : c.opens) {
            field = value;
            // Starts as the opposite of the expected state, so the check fails if no dialog opens
            // and the script does not run.
            bool seen = !checked;
            RunOptions([&](ui::Dialog& d) { seen = ui::IsControlChecked(&d, c.box); });
            EXPECT_EQ(seen, checked) << c.list << value;
            // OK without a click also normalises the value. A 2 becomes 1 for the form list, which
            // opened checked, and 0 for the others.
            EXPECT_EQ(field, checked ? 1 : 0) << c.list << value;
            // Turned over and confirmed.
            field = value;
            RunOptions([&](ui::Dialog& d) { ui::ClickControl(&d, c.box); });
            // For the form list a 2 opens checked, the click clears the box and OK stores 0. For
            // the module list the same 2 opens unchecked and ends as 1.
            EXPECT_EQ(field, checked ? 0 : 1) << c.list << value;
        }
        field = 1;
        // The box is turned over from on and then cancelled, so a dialog that stored at the click
        // instead of at OK would leave 0.
        RunOptions([&](ui::Dialog& d) { ui::ClickControl(&d, c.box); }, ui::IDCANCEL);
        EXPECT_EQ(field, 1) << c.list;
    }
}

TEST_P(ListWizardTest, TheOptionsDialogsTextsAndHelp) {
    struct Case {
        const char* list;
        std::vector<std::pair<int, const char*>> controls;
        QStringList groups;
        const char* topic;
    };
    const QString target = QString::fromUtf8("出力対象指定");
    // The ids are written as numbers and not through the dialogs' constants, so a renumbered
    // control fails here even if its constant was changed along with it.
    const Case cases[] = {
        {"プログラム一覧",
         {{1193, "主プログラムのみ出力する(&M)"},
          {1194, "外部指定による主プログラムを対象とする。(&E)"},
          {1195, "全てのプログラムを出力する(&A)"}},
         {target},
         "hp_top_5030.html"},
        {"モジュール一覧", {{1149, "共通モジュールを出力する(&M)"}}, {target}, "hp_wrk_0608.html"},
        {"登録集一覧", {{1198, "共通領域を出力する(&W)"}}, {target}, "hp_wrk_0610.html"},
        {"ファイル一覧",
         {{1145, "表示ファイル・印刷ファイル・報告書ファイルを出力する(&O)"},
          {1146, "ファイル名で集約して出力する(&F)"},
          {1147, "外部名で集約して出力する(&E)"},
          {1148, "集約せずに出力する(&N)"}},
         {target, QString::fromUtf8("集約指定")},
         "hp_wrk_0609.html"},
        {"クラス一覧", {{1153, "継承関係に”KRBASE”クラスを出力する（&F)"}}, {target}, "hp_wrk_0611.html"},
        {"フォーム一覧",
         {{1229, "Halvern/ZENTにより定義された共通手続きを対象とする(&C)"}},
         {target},
         "hp_wrk_0614.html"},
    };
    for (const Case& c : cases) {
        ChooseList(c.list);
        InstallHelpPage(c.topic);
        // The recorder is created anew for each list, so the two openings expected below belong to
        // this dialog alone.
        ui::testing::ShellOpenRecorder opened;
        std::vector<std::string> faults;
        RunOptions(
            [&](ui::Dialog& d) {
                for (const auto& [id, text] : c.controls)
                    EXPECT_EQ(d.GetDlgItemAs<QAbstractButton>(id)->text(), QString::fromUtf8(text)) << id;
                EXPECT_EQ(GroupTitles(d), c.groups) << c.list;
                const std::pair<int, const char*> buttons[] = {
                    {ui::IDOK, "OK"}, {ui::IDCANCEL, "キャンセル"}, {57670, "ヘルプ"}};
                for (const auto& [id, text] : buttons)
                    EXPECT_EQ(d.GetDlgItemAs<QAbstractButton>(id)->text(), QString::fromUtf8(text)) << id;
                // The dialog is shown before its layout is measured, since Qt settles the final
                // geometry of the widgets only when they are shown.
                d.show();
                faults = platform::ui::testing::ShownLayoutFaults(&d);
                // The help button and F1 must lead to the same topic, which is why it is expected
                // twice. Help leaves the dialog open: F1 still has to reach it, and Cancel ends it
                // afterwards.
                EXPECT_TRUE(ui::ClickControl(&d, 57670));
                PressF1(d);
            },
            ui::IDCANCEL);
        EXPECT_EQ(FileNames(opened.targets()), (std::vector<std::string>{c.topic, c.topic})) << c.list;
        EXPECT_EQ(faults, std::vector<std::string>{}) << c.list;
    }
}

TEST_P(ListWizardTest, TheFileNameDialogGetsThePresetsAndItsOkStoresTheChoice) {
    using D = CQVXDods541Dlg;
    // A case gives the two starting values, the radios to click, the answer, the four states seen
    // and the two values stored. The first two cases differ only in the answer: after the same
    // clicks Cancel keeps 1 and 1 and OK stores 2 and 2. In the last one 0x201 has the low byte 1
    // and 0x102 the low byte 2, so OK without a click stores 1 and 2.
    const std::vector<FileNameCase> cases = {
        {1,
         1,
         {D::IDC_RADIO_FILEONLY, D::IDC_RADIO_COPYFILE},
         ui::IDCANCEL,
         {true, false, true, false},
         1,
         1},
        {1, 1, {D::IDC_RADIO_FILEONLY, D::IDC_RADIO_COPYFILE}, ui::IDOK, {true, false, true, false}, 2, 2},
        {2, 1, {D::IDC_RADIO_FULLPATH}, ui::IDOK, {false, true, true, false}, 1, 1},
        {2, 2, {}, ui::IDOK, {false, true, false, true}, 2, 2},
        // The low bytes go to the dialog; OK gives them back zero-extended.
        {0x201, 0x102, {}, ui::IDOK, {true, false, false, true}, 1, 2},
    };
    ExpectTheFileNameDialogStoresAtOnce(cases, Page::IDC_NAME_SPECIFICATION, "一覧表出力方法");
}

TEST_P(ListWizardTest, HelpShowsTheListOutputTopic) {
    InstallHelpPage("hp_top_1041.html");
    ui::testing::ShellOpenRecorder opened;
    // The button and F1 are both tried in one run, so the topic must be recorded twice, and the
    // sheet stays open in between until Cancel.
    RunSheet([&](CQVXSettingListSheet& s) {
        EXPECT_EQ(s.HelpPage, 2);
        EXPECT_TRUE(s.PressButton(ui::PSBTN_HELP));
        PressF1(s);
        s.PressButton(ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(FileNames(opened.targets()),
              (std::vector<std::string>{"hp_top_1041.html", "hp_top_1041.html"}));
}

TEST_P(ListWizardTest, ThePageFitsTheSmallScreen) {
    // With a grammar and a dictionary set, the two conversion boxes are enabled, and the
    // composition from the fixture keeps them visible, so they take part in the measured layout.
    Info().BodyRuleFile = "/g/body.txt";
    Info().AppliedItemDictionary = "/d/a.dic";
    std::vector<std::string> faults;
    RunSheet([&](CQVXSettingListSheet& s) {
        // The layout is examined while the sheet is open; only the list of faults outlives it and
        // is checked after the run.
        faults = FaultsAndShot(s, "list_output_wizard");
        s.PressButton(ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_P(ListWizardTest, TheSheetClosesTheSystemFileUnwritten) {
    ExpectTheSheetClosesTheSystemFileUnwritten(ui::PSBTN_CANCEL);
}

// Button 1007 of the main window runs the list wizard for the chosen list;
// Cancel undoes even what the options and file-name dialogs confirmed,
// Finish keeps all of it.
TEST_P(ListWizardTest, TheMainWindowKeepsTheSettingsOnlyAfterFinish) {
    // Turns every box of the page over, the scope of the program list and
    // the file-name choice.
    const auto change = [](CQVXSettingListSheet& s) {
        for (int id : {Page::IDC_TITLE_SHADOW, Page::IDC_LINE_SHADOW, Page::IDC_DRAW_FRAME,
                       Page::IDC_OUTPUT_COMMENT, Page::IDC_OUTPUT_JAPANESE})
            ui::ClickControl(&s.m_OptionPage, id);
        // The script picks whichever scope is not checked at the moment, so the same lambda makes
        // a real change in both runs without knowing the setting it starts from.
        ui::PushDialogScript([](ui::Dialog& d) {
            EXPECT_EQ(d.GetTemplateId(), ProgramDlg::IDD);
            const bool main = ui::IsControlChecked(&d, ProgramDlg::IDC_MAIN_ONLY);
            ui::ClickControl(&d, main ? ProgramDlg::IDC_ALL : ProgramDlg::IDC_MAIN_ONLY);
            ui::ClickControl(&d, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, Page::IDC_LIST_OPTIONS));
        // The second script is queued only after the first dialog has been used, so each of the
        // two clicks meets the script meant for its dialog.
        ui::PushDialogScript(ChooseTheOtherPathForm);
        EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, Page::IDC_NAME_SPECIFICATION));
    };
    Run([&](CQVHOMEDlg& d) {
        ChooseKind(d, "一覧表");
        CQVXOutInfomation before;
        // The copy of the settings that both runs are compared with is filled here, after the list
        // was ticked and before a wizard has run.
        TickAndGather(d, {"プログラム関連", "プログラム一覧"}, before);

        std::string caption;
        ASSERT_TRUE(RunFromMainWindow(d, [&](CQVXSettingListSheet& s) {
            caption = s.GetTitle();
            change(s);
            // These checks run while the sheet is still open. They prove that the holder really
            // was changed before Cancel; otherwise the comparison after the run would pass without
            // any undo having happened.
            EXPECT_NE(Info().ProgramScope, before.ProgramScope) << "the options dialog wrote the holder";
            EXPECT_EQ(Info().ExternalMainProgram, Info().ProgramScope);
            EXPECT_NE(Info().FullPathName, before.FullPathName) << "the file-name dialog wrote the holder";
            EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
        }));
        EXPECT_EQ(caption, sjis("一覧表出力設定"));
        // Compares the holder field by field with the copy, so the boxes, the program scope and
        // the file-name choice must be back together.
        ExpectSameHolderSettings(Info(), before);
        EXPECT_EQ(Info().SmfAccess, nullptr) << "the sheet closed the system file";

        // The second run starts from the restored settings and makes the same changes, but ends
        // with Finish. The values must now differ from the copy, including those the two dialogs
        // wrote.
        ASSERT_TRUE(RunFromMainWindow(d, [&](CQVXSettingListSheet& s) {
            change(s);
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        }));
        EXPECT_EQ(Info().SmfAccess, nullptr);
        EXPECT_NE(Info().FullPathName, before.FullPathName);
        EXPECT_NE(Info().TitleShadow, before.TitleShadow);
        EXPECT_NE(Info().DrawFrame, before.DrawFrame);
        EXPECT_NE(Info().ProgramScope, before.ProgramScope);
        EXPECT_EQ(Info().ExternalMainProgram, Info().ProgramScope);
        // Drops any script that no dialog has used, so that it cannot run in a dialog of a later
        // test.
        ui::ClearDialogScripts();
    });
}

// Tests written with TEST_P run only for the parameters their suite is instantiated with, so the
// suite has to be named here once for the tests above to run.
HOME_TEST_ON_STARTING_SYSTEMS(ListWizardTest);

}  // namespace
}  // namespace hometest
