// The design-document output wizard driven through its control ids: what its
// page shows for the output settings and stores at Finish, the file-name
// method dialog, help, its fit on a small screen, and its run from the main
// window, where Cancel leaves the settings as they were.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <functional>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/wizards/CQVXSettingSpecSheet.h"
#include "apps/home/wizards/tests/holder_fields.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/testing/layout_check.h"

namespace hometest {
namespace {

namespace ui = platform::ui;
using Page = CQVXSettingSpecOption;

// A box as the user sees it: "V" shown or "H" hidden, "E" enabled or "D"
// disabled, "+" checked or "-" not.
std::string BoxState(const ui::PropertyPage& page, int id) {
    auto* box = page.GetDlgItemAs<QAbstractButton>(id);
    // A missing control yields a text no expectation uses, so the comparison fails instead of a
    // null pointer being followed.
    if (!box) return "none";
    // Qt reports a widget as visible only while its parents are shown too, so this must be called
    // while the sheet is running.
    return std::string(box->isVisible() ? "V" : "H") + (box->isEnabled() ? "E" : "D") +
           (box->isChecked() ? "+" : "-");
}

// Puts the settings into a known state and runs the sheet modally under a script. A test fills the
// settings, looks at the page inside its script and checks the stored values after RunSheet
// returns.
class DesignWizardTest : public MainWindowTest {
protected:
    DesignWizardTest() {
        // Family 1 gives the page its help, package 2 turns the cover and the list decoration off,
        // and composition 1 keeps the conversion boxes visible. Tests override what they need.
        CQVXOutInfomation& info = Info();
        info.DocumentFamily = 1;
        info.OutputPackage = 2;
        info.ResourceComposition = 1;
    }

    using Drive = std::function<void(CQVXSettingSpecSheet&)>;

    // Runs the wizard as the main window does, driven by the script.
    static int RunSheet(const Drive& drive) {
        // Drops scripts left by an earlier run, so that the sheet meets the one pushed next.
        ui::ClearDialogScripts();
        // Pushed before DoModal, which does not return until the sheet has ended. The drive
        // function is captured by value.
        ui::PushDialogScript([drive](ui::Dialog& d) {
            // Lets pending events run first, so that the script sees the page as shown.
            QCoreApplication::processEvents();
            // The cast holds because the sheet is the first dialog opened after the push; a dialog
            // opened from the page needs a script of its own.
            drive(static_cast<CQVXSettingSpecSheet&>(d));
        });
        // The sheet is local, so its destructor has already run when a test looks at the settings
        // again.
        CQVXSettingSpecSheet sheet(173, nullptr, 0);
        return sheet.DoModal();
    }

    // The documents chosen on the main window, by number.
    void ChooseDocuments(std::initializer_list<uint32_t> numbers) {
        Info().OutputCategories.clear();
        // The category is added even for an empty list of numbers, so OutputCategories.back() is
        // valid after each call.
        auto category = std::make_unique<CQVXSetOutPutCat>("category", 1);
        for (uint32_t number : numbers)
            category->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>("document", number));
        Info().OutputCategories.push_back(std::move(category));
    }
};

// Runs one table of settings through the page without touching a box, so each difference between
// the setting given and the value stored comes from the page's own rules about enabled and hidden
// boxes.
TEST_P(DesignWizardTest, ThePageShowsTheSettingsAndFinishStoresThem) {
    struct Case {
        const char* what;
        uint8_t package;
        // 220010 counts as a list and 10110010 does not, but only when the package value is 1.
        std::vector<uint32_t> documents;
        uint8_t cover;
        int title, line, frame;
        const char *body, *headerFooter, *dictionary;
        int comment;
        // Composition 2 hides the two conversion boxes; 1 and 3 leave them visible.
        uint8_t japanese, composition;
        // Shown: cover, title, line, frame, external, comment, Japanese.
        std::vector<std::string> shown;
        // Stored: OutputCover, TitleShadow, LineShadow, DrawFrame,
        // OutputComment, OutputJapanese.
        std::vector<int> stored;
    };
    // In the first case the cover, line and frame settings are 1 but are stored as 0: with package
    // 2 their boxes are disabled and unticked. In the second, Japanese names go from 2 to 1, since
    // no dictionary is named. In the last, both conversion boxes are hidden, disabled and still
    // ticked ("HD+"), because the refresh skips hidden boxes; Finish tests the enabled state and
    // stores 0 and 1.
    const Case cases[] = {
        {"design documents alone: no cover, no list decoration",
         2,
         {10110010, 220010},
         1,
         1,
         1,
         1,
         "/g/body.txt",
         "",
         "/d/a.dic",
         1,
         2,
         1,
         {"VD-", "VE+", "VD-", "VD-", "HE-", "VE+", "VE+"},
         {0, 1, 0, 0, 1, 2}},
        {"package without a list",
         1,
         {10110010},
         1,
         0,
         1,
         1,
         "",
         "/g/hf.txt",
         "",
         1,
         2,
         3,
         {"VE+", "VE-", "VD-", "VD-", "HE-", "VE+", "VD-"},
         {1, 0, 0, 0, 1, 1}},
        {"package with a list among the documents",
         1,
         {10110010, 220010},
         0,
         1,
         1,
         0,
         "",
         "",
         "/d/a.dic",
         1,
         0,
         1,
         {"VE-", "VE+", "VE+", "VE-", "HE-", "VD-", "VE-"},
         {0, 1, 1, 0, 0, 1}},
        {"Japanese names off, comments off",
         1,
         {220010},
         1,
         1,
         0,
         1,
         "/g/body.txt",
         "/g/hf.txt",
         "/d/a.dic",
         0,
         1,
         1,
         {"VE+", "VE+", "VE-", "VE+", "HE-", "VE-", "VE-"},
         {1, 1, 0, 1, 0, 1}},
        {"project files only: the conversion boxes hidden with their state",
         2,
         {10110010},
         0,
         0,
         0,
         0,
         "/g/body.txt",
         "",
         "/d/a.dic",
         1,
         2,
         2,
         {"VD-", "VE-", "VD-", "VD-", "HE-", "HE+", "HE+"},
         {0, 0, 0, 0, 1, 2}},
        {"project files only, nothing applied",
         2,
         {10110010},
         0,
         0,
         0,
         0,
         "",
         "",
         "",
         1,
         2,
         2,
         {"VD-", "VE-", "VD-", "VD-", "HE-", "HD+", "HD+"},
         {0, 0, 0, 0, 0, 1}},
    };
    // The order must match the columns of Case::shown, as the two lists are compared position by
    // position.
    const int boxes[] = {Page::IDC_OUTPUT_COVER,   Page::IDC_TITLE_SHADOW,  Page::IDC_LINE_SHADOW,
                         Page::IDC_DRAW_FRAME,     Page::IDC_EXTERNAL_MAIN, Page::IDC_OUTPUT_COMMENT,
                         Page::IDC_OUTPUT_JAPANESE};
    for (const Case& c : cases) {
        CQVXOutInfomation& info = Info();
        info.OutputPackage = c.package;
        // Resets to one empty category, which the loop then fills; the numbers are in a vector,
        // which the helper's initializer_list parameter does not accept.
        ChooseDocuments({});
        for (uint32_t number : c.documents)
            info.OutputCategories.back()->m_Documents.push_back(
                std::make_unique<CQVXSetOutPutDoc>("d", number));
        info.OutputCover = c.cover;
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
        // The states are collected before Finish is pressed, while the page is still visible.
        const int result = RunSheet([&](CQVXSettingSpecSheet& s) {
            for (int id : boxes) shown.push_back(BoxState(s.m_OptionPage, id));
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        // Confirms that the sheet ended through Finish and not by some other way out, which would
        // leave the stored values untested.
        EXPECT_EQ(result, ui::ID_WIZFINISH) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        // Read after the run, in the order of Case::stored.
        const std::vector<int> stored = {info.OutputCover, info.TitleShadow,   info.LineShadow,
                                         info.DrawFrame,   info.OutputComment, info.OutputJapanese};
        EXPECT_EQ(stored, c.stored) << c.what;
    }
}

// Covers the opposite direction to the table test: the user changes each usable box, and the
// settings must follow the ticks rather than their former values.
TEST_P(DesignWizardTest, FinishStoresWhatTheUserTicked) {
    CQVXOutInfomation& info = Info();
    // Package 1 together with the list 220010 enables the cover, line and frame boxes, which would
    // otherwise be disabled.
    info.OutputPackage = 1;
    ChooseDocuments({10110010, 220010});
    // The rule file enables the comment box and the dictionary enables the Japanese-name box.
    info.BodyRuleFile = "/g/body.txt";
    info.AppliedItemDictionary = "/d/a.dic";
    const int clicked[] = {Page::IDC_OUTPUT_COVER, Page::IDC_TITLE_SHADOW,   Page::IDC_LINE_SHADOW,
                           Page::IDC_DRAW_FRAME,   Page::IDC_OUTPUT_COMMENT, Page::IDC_OUTPUT_JAPANESE};
    // All off, then all on: each click turns its setting over.
    for (const bool on : {false, true}) {
        info.OutputCover = on;
        info.TitleShadow = info.LineShadow = info.DrawFrame = info.OutputComment = on;
        // This setting uses 2 and 1 where the others use 1 and 0, so it cannot share their
        // assignment.
        info.OutputJapanese = on ? 2 : 1;
        RunSheet([&](CQVXSettingSpecSheet& s) {
            for (int id : clicked) EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, id)) << id;
            EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
        });
        // One click inverts the preset: starting from 0 a box ends ticked and stores 1, starting
        // from 1 it stores 0.
        const int flag = on ? 0 : 1;
        EXPECT_EQ(info.OutputCover, flag);
        EXPECT_EQ(info.TitleShadow, flag);
        EXPECT_EQ(info.LineShadow, flag);
        EXPECT_EQ(info.DrawFrame, flag);
        EXPECT_EQ(info.OutputComment, flag);
        EXPECT_EQ(info.OutputJapanese, on ? 1 : 2);
    }
}

// Pins the visible wording, the control ids behind it and the set of buttons, so a changed text or
// a lost control fails here.
TEST_P(DesignWizardTest, TextsAndButtons) {
    const std::pair<int, const char*> controls[] = {
        {Page::IDC_OUTPUT_COVER, "表紙を出力する(&H)"},
        {Page::IDC_TITLE_SHADOW, "タイトルに網掛けする(&T)"},
        {Page::IDC_LINE_SHADOW, "一行置きに網掛けする(&L)"},
        {Page::IDC_DRAW_FRAME, "罫線を出力する(&K)"},
        {Page::IDC_NAME_SPECIFICATION, "生成名称指定(&O)..."},
        {Page::IDC_EXTERNAL_MAIN, "外部指定による主プログラムを対象とする(&E)"},
        {Page::IDC_OUTPUT_COMMENT, "コメント情報を出力する(&C)"},
        {Page::IDC_OUTPUT_JAPANESE, "日本語名標を出力する(&J)"},
    };
    RunSheet([&](CQVXSettingSpecSheet& s) {
        // The sheet's own caption is compared in CP932, while the window shows the title of the
        // active page, compared as a Qt string.
        EXPECT_EQ(s.GetTitle(), sjis("設計書出力設定"));
        EXPECT_EQ(s.windowTitle(), QString::fromUtf8("出力設定（設計書・オプション）"));
        EXPECT_EQ(s.m_OptionPage.GetTemplateId(), 176);
        for (const auto& [id, text] : controls)
            EXPECT_EQ(s.m_OptionPage.GetDlgItemAs<QAbstractButton>(id)->text(), QString::fromUtf8(text))
                << id;
        // Both lists are compared in order, so swapping two labels or groups on the page fails as
        // well.
        QStringList labels, groups;
        for (QLabel* l : s.m_OptionPage.findChildren<QLabel*>()) labels << l->text();
        for (QGroupBox* g : s.m_OptionPage.findChildren<QGroupBox*>()) groups << g->title();
        EXPECT_EQ(labels, (QStringList{QString::fromUtf8("設計書出力に関するオプションを指定してください。"),
                                       QString::fromUtf8("ファイルの出力方法を指定してください。")}));
        EXPECT_EQ(groups,
                  (QStringList{QString::fromUtf8("修飾指定"), QString::fromUtf8("ドキュメント変換指示")}));
        // Finish alone, with help.
        EXPECT_EQ(s.GetWizardButtons(), static_cast<unsigned>(ui::PSWIZB_FINISH));
        EXPECT_TRUE(s.GetButton(ui::ID_WIZFINISH)->isEnabled());
        // These buttons may be absent altogether; one that exists passes if it is hidden or
        // disabled.
        for (int id : {ui::ID_WIZBACK, ui::ID_WIZNEXT, ui::ID_APPLY_NOW})
            if (QPushButton* b = s.GetButton(id)) {
                EXPECT_FALSE(b->isVisible() && b->isEnabled()) << id;
            }
        EXPECT_TRUE(s.GetButton(ui::IDHELP)->isVisible());
        // With a single page there is nowhere to go, and both presses must be refused.
        EXPECT_FALSE(s.PressButton(ui::PSBTN_BACK));
        EXPECT_FALSE(s.PressButton(ui::PSBTN_NEXT));
        // Ends the modal run; without it RunSheet would not return.
        EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
    });
}

// Opens the file-name dialog from within the running wizard and checks three things: the presets
// it receives, the effect of OK and Cancel, and that the settings change without the wizard's
// Finish.
TEST_P(DesignWizardTest, TheFileNameDialogGetsThePresetsAndItsOkStoresTheChoice) {
    struct Case {
        int fullPath, copyName;
        std::vector<int> clicks;
        int answer;
        // Radios checked when it opened: full path, file only, source name, copy file.
        std::vector<bool> shown;
        int storedFullPath, storedCopyName;
    };
    using D = CQVXDods541Dlg;
    // With 1 and 1 preset, the same two clicks leave 1 and 1 after Cancel but store 2 and 2 after
    // OK. From 2 and 2, clicking only the full-path radio stores 1 and 2, so the two choices are
    // independent.
    const Case cases[] = {
        {1, 1, {}, ui::IDCANCEL, {true, false, true, false}, 1, 1},
        {1,
         1,
         {D::IDC_RADIO_FILEONLY, D::IDC_RADIO_COPYFILE},
         ui::IDCANCEL,
         {true, false, true, false},
         1,
         1},
        {1, 1, {D::IDC_RADIO_FILEONLY, D::IDC_RADIO_COPYFILE}, ui::IDOK, {true, false, true, false}, 2, 2},
        {2, 2, {D::IDC_RADIO_FULLPATH}, ui::IDOK, {false, true, false, true}, 1, 2},
        // The low bytes go to the dialog; OK gives them back zero-extended.
        {0x101, 0x202, {}, ui::IDOK, {true, false, false, true}, 1, 2},
    };
    for (const Case& c : cases) {
        Info().FullPathName = c.fullPath;
        Info().CopyNameType = c.copyName;
        std::string caption;
        // Starts at a value the page does not pass, so the later check for 0 fails if the dialog
        // never opened.
        int mask = -1;
        std::vector<bool> shown;
        RunSheet([&](CQVXSettingSpecSheet& s) {
            // The inner script has to be waiting before the button is clicked, because the click
            // opens the dialog modally and returns only after it has closed.
            ui::PushDialogScript([&](ui::Dialog& d) {
                auto& dlg = static_cast<D&>(d);
                caption = ui::FromQString(dlg.windowTitle());
                mask = dlg.Get_MuskStatus();
                // The radios are read before the clicks, so this records the presets alone.
                for (int id : {D::IDC_RADIO_FULLPATH, D::IDC_RADIO_FILEONLY, D::IDC_RADIO_SOURCENAME,
                               D::IDC_RADIO_COPYFILE})
                    shown.push_back(ui::IsControlChecked(&dlg, id));
                for (int id : c.clicks) ui::ClickControl(&dlg, id);
                ui::ClickControl(&dlg, c.answer);
            });
            EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, Page::IDC_NAME_SPECIFICATION));
            // Cancelling the wizard does not take back the stored choice: OnNameSpecification has
            // already written it, and this sheet run on its own restores nothing.
            s.PressButton(ui::PSBTN_CANCEL);
        });
        EXPECT_EQ(caption, sjis("設計書出力方法"));
        EXPECT_EQ(mask, 0);
        EXPECT_EQ(shown, c.shown) << c.fullPath << "/" << c.copyName;
        EXPECT_EQ(Info().FullPathName, c.storedFullPath) << "the dialog writes at once";
        EXPECT_EQ(Info().CopyNameType, c.storedCopyName);
    }
}

// Asks for help by the button and by F1 and compares the files opened. Family 1 must open the
// topic each time, family 2 must open nothing.
TEST_P(DesignWizardTest, HelpShowsTheDesignOutputTopic) {
    fs::create_directories(product.path() / "help");
    qvtest::WriteFile(product.file("help/hp_top_1040.html"), "<html></html>");
    std::vector<std::string> opened;
    // The hook records the file name instead of opening anything, and returns true to report
    // success.
    ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(fs::path(target).filename().string());
        return true;
    });
    // For family 2 the page leaves HelpPage at 0, for which the sheet has no topic, and its own
    // help handler answers false.
    for (const int family : {1, 2}) {
        Info().DocumentFamily = static_cast<uint8_t>(family);
        opened.clear();
        RunSheet([&](CQVXSettingSpecSheet& s) {
            EXPECT_TRUE(s.PressButton(ui::PSBTN_HELP));
            // The key event goes straight to the sheet, so the result does not depend on which
            // control has the focus.
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(&s, &f1);
            s.PressButton(ui::PSBTN_CANCEL);
        });
        const std::vector<std::string> expected =
            family == 1 ? std::vector<std::string>{"hp_top_1040.html", "hp_top_1040.html"}
                        : std::vector<std::string>{};
        EXPECT_EQ(opened, expected) << family;
    }
    // Must be cleared before the test ends, since the hook refers to the local vector.
    ui::SetShellOpenHook({});
}

// Uses settings under which the cover, decoration and conversion boxes are enabled and the
// conversion group is shown, so the layout is checked with the page at its fullest.
TEST_P(DesignWizardTest, ThePageFitsTheSmallScreen) {
    Info().OutputPackage = 1;
    ChooseDocuments({220010});
    Info().BodyRuleFile = "/g/body.txt";
    Info().AppliedItemDictionary = "/d/a.dic";
    std::vector<std::string> faults;
    RunSheet([&](CQVXSettingSpecSheet& s) {
        // Measured inside the script while the sheet is on screen; the result is compared after
        // the run.
        faults = platform::ui::testing::ShownLayoutFaults(&s);
        // A picture of the page when asked for (QV_WIZARD_SHOTS names a folder).
        if (const char* folder = std::getenv("QV_WIZARD_SHOTS"))
            s.grab().save(QString::fromStdString(std::string(folder) + "/design_output_wizard.png"));
        s.PressButton(ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// Hands the wizard an open system file with a change in memory and checks that the sheet's
// destructor releases it without saving.
TEST_P(DesignWizardTest, TheSheetClosesTheSystemFileUnwritten) {
    const std::string before = qvtest::ReadFile(SmfPath());
    auto access = std::make_unique<CQVXSmfAccess>();
    ASSERT_EQ(access->OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 0), 0);
    Info().SysManage = access->ReadSmf(nullptr);
    ASSERT_NE(Info().SysManage, nullptr);
    // Gives the memory copy a difference that would show in the file's bytes if anything wrote it
    // back.
    Info().SysManage->SetSystemId("CHANGED");
    // The sheet's destructor releases the system only when this pointer is set, so the settings
    // must own the access object before the run.
    Info().SmfAccess = std::move(access);
    // Finish is the stricter choice here: even accepting the wizard must not save the system file.
    RunSheet([](CQVXSettingSpecSheet& s) { s.PressButton(ui::PSBTN_FINISH); });
    EXPECT_EQ(Info().SmfAccess, nullptr);
    EXPECT_EQ(Info().SysManage, nullptr);
    EXPECT_EQ(qvtest::ReadFile(SmfPath()), before);
    // The lock went with it.
    CQVXSmfAccess again;
    EXPECT_EQ(again.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 0), 0);
    again.CloseSmf();
}

// Button 1007 of the main window runs the wizard of design documents, alone
// and with lists; Cancel undoes even the file-name dialog's change, Finish
// keeps what the page stored.
TEST_P(DesignWizardTest, TheMainWindowKeepsTheSettingsOnlyAfterFinish) {
    // Turns every box of the page over and picks the other file-name choice.
    const auto change = [](CQVXSettingSpecSheet& s) {
        // The click results are ignored on purpose of the first round, where no lists are chosen
        // and the cover box is disabled.
        for (int id : {Page::IDC_OUTPUT_COVER, Page::IDC_TITLE_SHADOW, Page::IDC_LINE_SHADOW,
                       Page::IDC_DRAW_FRAME, Page::IDC_OUTPUT_COMMENT, Page::IDC_OUTPUT_JAPANESE})
            ui::ClickControl(&s.m_OptionPage, id);
        // Always picks the radio that is not checked, so FullPathName is certain to differ after
        // OK.
        ui::PushDialogScript([](ui::Dialog& d) {
            const bool full = ui::IsControlChecked(&d, CQVXDods541Dlg::IDC_RADIO_FULLPATH);
            ui::ClickControl(&d,
                             full ? CQVXDods541Dlg::IDC_RADIO_FILEONLY : CQVXDods541Dlg::IDC_RADIO_FULLPATH);
            ui::ClickControl(&d, ui::IDOK);
        });
        ui::ClickControl(&s.m_OptionPage, Page::IDC_NAME_SPECIFICATION);
    };
    Run([&](CQVHOMEDlg& d) {
        // The first round uses document kind 1; the second clicks the delivery choice and uses
        // kind 4, where the cover can be set.
        for (const bool delivery : {false, true}) {
            if (delivery) {
                ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_DELIVERY));
            }
            ASSERT_EQ(d.m_nDocumentKind, delivery ? 4 : 1);
            QTreeWidgetItem* item = Item(d, {"プログラム関連", "モジュール定義"});
            // Pressing the check box toggles it, so it is pressed only if the item is not yet
            // ticked; otherwise the second round could untick it.
            if (!CQVHOMEDlg::IsChecked(item)) Do(d, item, Press::checkBox);
            d.GatherOutputSettings();
            Info().ReleaseSystem();
            CQVXOutInfomation before;
            // Copied after the settings are gathered, so later differences come from the wizard
            // and not from the main window's selection.
            before = Info();

            std::string caption;
            ui::ClearDialogScripts();
            ui::PushDialogScript([&](ui::Dialog& dialog) {
                QCoreApplication::processEvents();
                auto& s = static_cast<CQVXSettingSpecSheet&>(dialog);
                caption = s.GetTitle();
                change(s);
                // Shows that there is something to undo; otherwise the comparison after Cancel
                // would prove little.
                EXPECT_NE(Info().FullPathName, before.FullPathName) << "the dialog wrote the holder";
                EXPECT_TRUE(s.PressButton(ui::PSBTN_CANCEL));
            });
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT_SETTINGS));
            EXPECT_EQ(caption, sjis("設計書出力設定"));
            // The page has already written the file-name choice by now, so equality here means
            // that the main window's handling of Cancel put it back.
            ExpectSameHolderSettings(Info(), before);
            EXPECT_EQ(Info().SmfAccess, nullptr) << "the sheet closed the system file";

            // Repeats the same changes from the restored settings, so the earlier snapshot still
            // serves as the starting point.
            ui::PushDialogScript([&](ui::Dialog& dialog) {
                QCoreApplication::processEvents();
                auto& s = static_cast<CQVXSettingSpecSheet&>(dialog);
                change(s);
                EXPECT_TRUE(s.PressButton(ui::PSBTN_FINISH));
            });
            ASSERT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_OUTPUT_SETTINGS));
            EXPECT_EQ(Info().SmfAccess, nullptr);
            EXPECT_NE(Info().FullPathName, before.FullPathName) << delivery;
            // The title box is enabled for both document kinds, so its change must survive Finish
            // in each round.
            EXPECT_NE(Info().TitleShadow, before.TitleShadow) << delivery;
            // The cover is offered with lists only.
            EXPECT_EQ(Info().OutputCover, delivery ? (before.OutputCover == 1 ? 0 : 1) : 0) << delivery;
            // Leaves no unused script behind for the next round.
            ui::ClearDialogScripts();
        }
    });
}

// TEST_P cases run only once instantiated, so a new case on this fixture needs no registration of
// its own but does depend on this line.
HOME_TEST_ON_STARTING_SYSTEMS(DesignWizardTest);

}  // namespace
}  // namespace hometest
