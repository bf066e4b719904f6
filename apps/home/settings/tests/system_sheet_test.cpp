// The system option sheet driven through its controls on a fixture system:
// the tabs per platform, the folder page's checks and browsing, the
// extension page's checks and the form extensions' marker, and the values
// loaded from and stored back into the system's options.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysOption.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// The owner's side of the sheet: what it loads from a system's options and
// stores back after OK.
void Load(CQVXSysOptSheet& sheet, CQVXSysOption& options, const std::string& systemFolder) {
    CQVXSysOpEnvironment* env = options.GetSysOpEnvironment();
    sheet.m_Page1.SetCurrentFolder(env->GetCurrentFolder());
    sheet.m_Page1.SetWorkFolder(env->GetWorkFolder());
    sheet.m_Page1.SetTemplateFolder(env->GetTemplateFolder());
    sheet.m_Page1.SetVkadFolder(env->GetVkadFolder());
    // The system folder is not read from the options, so it comes in as a parameter; the browsing
    // test expects it as the start folder when the current or template folder is empty.
    sheet.m_Page1.SetSystemFolder(systemFolder);
    CQVXSysOpSourceExt* ext = options.GetSysOpSourceExt();
    sheet.m_Page2.SetCobolFileExt(ext->GetCobolFileExt());
    sheet.m_Page2.SetClassFileExt(ext->GetClassFileExt());
    sheet.m_Page2.SetMethodFileExt(ext->GetMethodFileExt());
    sheet.m_Page2.SetCobolCopyExt(ext->GetCobolCopyExt());
    sheet.m_Page2.SetFileDefExt(ext->GetFileDefExt());
    sheet.m_Page2.SetDisplayDefExt(ext->GetDisplayDefExt());
    sheet.m_Page2.SetPrintDefExt(ext->GetPrintDefExt());
    // Page 3 is never a tab, yet it carries the main program sources through the showing. Store
    // writes its list back after OK, so without this line the options would receive whatever the
    // page started with.
    sheet.m_Page3.SetMainSources(*options.GetSysOpMainProgram()->GetMainSource());
    CQVXSysOpCommonSource* common = options.GetSysOpCommonSource();
    sheet.m_Page4.SetComType(common->GetComType());
    sheet.m_Page4.SetModuleSource(common->GetComModuleSource());
    sheet.m_Page4.SetAreaSource(common->GetComAreaSource());
    // Page 4 gets the details of a single set: type 1 takes the module set, another type the area
    // set. Both source names are passed regardless of the type.
    CQVXSysOpComSourceSet* set =
        common->GetComType() == 1 ? common->GetComModuleSource() : common->GetComAreaSource();
    sheet.m_Page4.SetSetFlag(set->GetSetFlag());
    sheet.m_Page4.SetHowtoFlag(set->GetHowtoFlag());
    sheet.m_Page4.SetFolder(set->GetFolder());
    sheet.m_Page4.SetWildCard(set->GetWildCard());
    // The extract flag is handed over for the module type alone.
    if (common->GetComType() == 1) sheet.m_Page4.SetExtractFlag(set->GetExtractFlag());
}

// The way back from Load, called after OK. It differs from Load on page 4: the module set and the
// area set are both written, each from its own getters, whichever type is chosen. The system
// folder is not written back.
void Store(CQVXSysOptSheet& sheet, CQVXSysOption& options) {
    CQVXSysOpEnvironment* env = options.GetSysOpEnvironment();
    env->SetCurrentFolder(sheet.m_Page1.GetCurrentFolder());
    env->SetWorkFolder(sheet.m_Page1.GetWorkFolder());
    env->SetVkadFolder(sheet.m_Page1.GetVkadFolder());
    env->SetTemplateFolder(sheet.m_Page1.GetTemplateFolder());
    CQVXSysOpSourceExt* ext = options.GetSysOpSourceExt();
    ext->SetCobolFileExt(sheet.m_Page2.GetCobolFileExt());
    ext->SetClassFileExt(sheet.m_Page2.GetClassFileExt());
    ext->SetMethodFileExt(sheet.m_Page2.GetMethodFileExt());
    ext->SetCobolCopyExt(sheet.m_Page2.GetCobolCopyExt());
    ext->SetFileDefExt(sheet.m_Page2.GetFileDefExt());
    ext->SetDisplayDefExt(sheet.m_Page2.GetDisplayDefExt());
    ext->SetPrintDefExt(sheet.m_Page2.GetPrintDefExt());
    options.GetSysOpMainProgram()->SetMainSource(&sheet.m_Page3.GetMainSources());
    CQVXSysOpCommonSource* common = options.GetSysOpCommonSource();
    common->SetComType(static_cast<uint8_t>(sheet.m_Page4.GetComType()));
    CQVXSysOpComSourceSet* module = common->GetComModuleSource();
    module->SetSetFlag(static_cast<uint8_t>(sheet.m_Page4.GetModuleSetFlag()));
    module->SetHowtoFlag(static_cast<uint8_t>(sheet.m_Page4.GetModuleHowtoFlag()));
    module->SetFolder(sheet.m_Page4.GetModuleFolder());
    module->SetWildCard(sheet.m_Page4.GetModuleWildCard());
    module->SetExtractFlag(static_cast<uint8_t>(sheet.m_Page4.GetModuleExtractFlag()));
    CQVXSysOpComSourceSet* area = common->GetComAreaSource();
    area->SetSetFlag(static_cast<uint8_t>(sheet.m_Page4.GetAreaSetFlag()));
    area->SetHowtoFlag(static_cast<uint8_t>(sheet.m_Page4.GetAreaHowtoFlag()));
    area->SetFolder(sheet.m_Page4.GetAreaFolder());
    area->SetWildCard(sheet.m_Page4.GetAreaWildCard());
}

// A sheet as one showing of the owner has it.
struct Sheet {
    explicit Sheet(CQVXSettingsHost* host) : sheet(host) {}
    CQVXSysOptSheet sheet;
};

// Gives each test options with four existing folders, a full set of extensions and common type 1.
// Tests change the options or the host's platform, call Run, then read the options, the sheet and
// the host's recorded messages.
class SystemSheet : public testing::Test {
protected:
    SystemSheet() {
        // The folder page checks that its folders exist, so they are made here. "other" is a spare
        // one to change to; the names "missing" and "gone" used by the tests are left out on
        // purpose.
        for (const char* name : {"system", "cur", "work", "tpl", "vkad", "other"})
            fs::create_directory(root.path() / name);
        CQVXSysOpEnvironment* env = options.GetSysOpEnvironment();
        env->SetCurrentFolder(Dir("cur"));
        env->SetWorkFolder(Dir("work"));
        env->SetTemplateFolder(Dir("tpl"));
        env->SetVkadFolder(Dir("vkad"));
        CQVXSysOpSourceExt* ext = options.GetSysOpSourceExt();
        ext->SetCobolFileExt("cob");
        // Several extensions are written one after another, each in double quotes; a single one
        // may stand bare, like "cob" above.
        ext->SetClassFileExt("\"cls\"\"cob\"");
        ext->SetMethodFileExt("mth");
        ext->SetCobolCopyExt("\"cbl\"\"cpy\"");
        ext->SetFileDefExt("ffd");
        ext->SetDisplayDefExt("smd");
        // One stored value holds two lists: "pmd" and "smd" before the marker, "pmu" after it. The
        // page shows them in the fields 1072 and 1073.
        ext->SetPrintDefExt("\"pmd\"\"smd\" UTF32 \"pmu\"");
        // Type 1 makes Load take the module set.
        options.GetSysOpCommonSource()->SetComType(1);
    }
    ~SystemSheet() override {
        // The script queues live outside the fixture. A script that a failed test left unused
        // would otherwise answer a dialog of the next test.
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFolderBrowseScripts();
    }

    std::string Dir(const char* name) const { return root.file(name); }

    // Runs a new sheet (or the last one again): the script acts on it, then
    // OK is pressed (when ok); a sheet still open afterwards is cancelled.
    int Run(std::function<void(CQVXSysOptSheet&)> script, bool ok = true, bool again = false) {
        // The sheet is held by the fixture rather than by this call, so tests can read its titles
        // and getters after it has closed. Asking for the last sheet when there is none makes a
        // new one.
        if (!again || !m_pSheet) m_pSheet = std::make_unique<Sheet>(&host);
        CQVXSysOptSheet& sheet = m_pSheet->sheet;
        Load(sheet, options, Dir("system"));
        // The script is queued before DoModal because DoModal does not return until the sheet
        // closes; the script acts from inside it.
        platform::ui::PushDialogScript([&sheet, script, ok](Dialog&) {
            script(sheet);
            if (ok) sheet.PressButton(platform::ui::PSBTN_OK);
            // A failed check keeps the sheet open after OK. Without this cancel DoModal would wait
            // for input that never comes.
            if (sheet.isVisible()) sheet.PressButton(platform::ui::PSBTN_CANCEL);
        });
        const int result = sheet.DoModal();
        // After a cancel the options stay as they were, which the tests of refused folders rely
        // on.
        if (result == IDOK) Store(sheet, options);
        return result;
    }

    CQVXSysOptSheet& sheet() const { return m_pSheet->sheet; }
    // The control is looked up on the active page, so Type and Text work for ids of that page
    // alone: a test opens page 1 before it touches 1066 to 1073.
    QLineEdit* Edit(int id) const { return sheet().GetActivePage()->GetDlgItemAs<QLineEdit>(id); }
    void Type(int id, const std::string& text) { Edit(id)->setText(platform::ui::ToQString(text)); }
    std::string Text(int id) const { return platform::ui::FromQString(Edit(id)->text()); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (int i = 0; i < sheet().GetPageCount(); ++i) titles.push_back(sheet().GetPage(i)->GetTitle());
        return titles;
    }

    // The order of the members matters. The folder exists before TMPDIR is pointed at it, and as
    // destruction runs backwards the variable is restored before the folder object goes.
    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    ProductFolder product;
    qvtest::TempDir root;
    RecordingHost host;
    CQVXSysOption options;
    std::unique_ptr<Sheet> m_pSheet;
};

// One sheet is shown four times, for the platforms 0, 2, 1 and 0. The last showing proves that the
// comment page taken out for the middle two comes back with its title and place.
TEST_F(SystemSheet, TabsFollowThePlatformAndTheMainProgramPageIsNeverShown) {
    const std::vector<std::string> five = {sjis("フォルダ設定"), sjis("資産の拡張子"), sjis("共通資産"),
                                           sjis("キーワード"), sjis("コメント利用")};
    EXPECT_EQ(Run([](CQVXSysOptSheet&) {}, false), IDCANCEL);
    EXPECT_EQ(Titles(), five);
    EXPECT_EQ(sheet().GetTitle(), sjis("システムオプション"));
    // A sheet with no apply button passes as well as one that hides it.
    QPushButton* apply = sheet().GetButton(platform::ui::ID_APPLY_NOW);
    EXPECT_TRUE(!apply || apply->isHidden());

    // The same sheet shown again for other systems.
    host.platform = 2;  // Linux
    Run([](CQVXSysOptSheet&) {}, false, true);
    // The five titles without the last one, the comment tab.
    EXPECT_EQ(Titles(), std::vector<std::string>(five.begin(), five.end() - 1));
    EXPECT_EQ(sheet().IsCommentPageRemoved(), 1);
    host.platform = 1;  // Solaris
    Run([](CQVXSysOptSheet&) {}, false, true);
    EXPECT_EQ(sheet().GetPageCount(), 4);

    host.platform = 0;
    Run([](CQVXSysOptSheet&) {}, false, true);
    EXPECT_EQ(Titles(), five);
    EXPECT_EQ(sheet().IsCommentPageRemoved(), 0);
    // An index of -1 means that the page is not among the tabs.
    EXPECT_EQ(sheet().GetPageIndex(&sheet().m_Page3), -1);
}

TEST_F(SystemSheet, AFreshSheetOfALinuxSystemHasNoCommentTab) {
    // Here the platform is set before the first showing, so the page is absent from the start
    // instead of being taken out of a sheet shown earlier. Page 5 is then the last tab, at index
    // 3.
    host.platform = 2;
    Run(
        [&](CQVXSysOptSheet& s) {
            EXPECT_EQ(s.GetPageCount(), 4);
            EXPECT_EQ(s.GetPageIndex(&s.m_Page6), -1);
            EXPECT_EQ(s.GetPage(3), &s.m_Page5);
        },
        false);
}

TEST_F(SystemSheet, HelpShowsTheTopicOfTheActivePage) {
    Run(
        [&](CQVXSysOptSheet& s) {
            for (int i = 0; i < s.GetPageCount(); ++i) {
                // A failed ASSERT returns from the script alone; Run goes on and closes the sheet.
                ASSERT_TRUE(s.SetActivePage(i));
                s.PressButton(platform::ui::PSBTN_HELP);
            }
        },
        false);
    // Five tabs give five topics, in tab order. The unshown main program page adds none.
    EXPECT_EQ(host.help, (std::vector<std::string>{"HP_ADM_0418", "HP_ADM_0419", "HP_ADM_0420", "HP_ADM_0421",
                                                   "HP_ADM_0500"}));
}

TEST_F(SystemSheet, UnopenedPagesGiveBackWhatTheyReceived) {
    options.GetSysOpMainProgram()->GetMainSource()->push_back("/src/MAIN1.cob");
    // The copy is taken before Run, because Store overwrites the options in place.
    CQVXSysOption before(options);
    ASSERT_EQ(Run([](CQVXSysOptSheet&) {}), IDOK);
    using Ext = std::map<std::string, std::string>;
    // The casts compare the maps beneath the option classes as a whole, so an entry that Store
    // adds, drops or alters shows up, whichever key it has.
    EXPECT_EQ(static_cast<const Ext&>(*options.GetSysOpSourceExt()),
              static_cast<const Ext&>(*before.GetSysOpSourceExt()));
    using Env = std::map<std::string, std::string>;
    EXPECT_EQ(static_cast<const Env&>(*options.GetSysOpEnvironment()),
              static_cast<const Env&>(*before.GetSysOpEnvironment()));
    EXPECT_EQ(*options.GetSysOpMainProgram()->GetMainSource(), std::vector<std::string>{"/src/MAIN1.cob"});
}

// ---- folder page

TEST_F(SystemSheet, EachFolderThatDoesNotExistKeepsThePageWithItsMessage) {
    struct Case {
        int edit;
        const char* message;
    };
    // One field per row is given a missing folder while the other three stay valid, so exactly one
    // message is expected, the one of that field.
    const Case cases[] = {
        {1057, "MS_COM_0102"}, {1059, "MS_ADM_0103"}, {1061, "MS_ADM_0104"}, {1064, "MS_ADM_0131"}};
    host.platform = 2;  // the screen/form field is enabled and can take the focus
    for (const Case& c : cases) {
        // The host records over all rounds; without clearing, the second case would also see the
        // first one's message.
        host.messages.clear();
        Run(
            [&](CQVXSysOptSheet& s) {
                Type(c.edit, Dir("missing"));
                // Changing the page runs the folder checks. A refusal returns false, stays on page
                // 0 and puts the focus in the faulty field.
                EXPECT_FALSE(s.SetActivePage(1));
                EXPECT_EQ(s.GetActiveIndex(), 0);
                EXPECT_EQ(s.focusWidget(), Edit(c.edit));
            },
            false);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.edit;
        // Cancelled: nothing is stored.
        EXPECT_EQ(options.GetSysOpEnvironment()->GetCurrentFolder(), Dir("cur"));
    }
}

TEST_F(SystemSheet, FoldersAreStoredWithoutBlanksAndTrailingSeparator) {
    ASSERT_EQ(Run([&](CQVXSysOptSheet& s) {
                  // Blanks outside the path go first, then the separator: "  <root>/other/ "
                  // becomes "<root>/other".
                  Type(1057, "  " + Dir("other") + "/ ");
                  Type(1059, Dir("work") + "/");
                  // An empty template folder passes the check and is stored empty, with no
                  // message.
                  Type(1061, "");
                  // Blanks around the last folder name go as well: "<root>/ vkad /" ends as
                  // "<root>/vkad".
                  Type(1064, root.str() + "/ vkad /");
                  ASSERT_TRUE(s.SetActivePage(1));
                  // Text reads from the active page, so the folder page has to be back before its
                  // fields are looked at.
                  s.SetActivePage(0);
                  EXPECT_EQ(Text(1057), Dir("other"));
                  EXPECT_EQ(Text(1064), Dir("vkad"));
              }),
              IDOK);
    CQVXSysOpEnvironment* env = options.GetSysOpEnvironment();
    EXPECT_EQ(env->GetCurrentFolder(), Dir("other"));
    EXPECT_EQ(env->GetWorkFolder(), Dir("work"));
    EXPECT_EQ(env->GetTemplateFolder(), "");
    EXPECT_EQ(env->GetVkadFolder(), Dir("vkad"));
    EXPECT_EQ(sheet().GetTemplateFolder(), "");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SystemSheet, TheTemplateFolderReachesTheSheetWhenThePageIsLeft) {
    Run([&](CQVXSysOptSheet& s) {
        // The page was loaded with the "tpl" folder, yet the sheet's own value is still empty: it
        // is filled when page 0 is left, not by Load.
        EXPECT_EQ(s.GetTemplateFolder(), "");
        Type(1061, Dir("other"));
        ASSERT_TRUE(s.SetActivePage(1));
        EXPECT_EQ(s.GetTemplateFolder(), Dir("other"));
    });
}

TEST_F(SystemSheet, TheScreenFormFolderIsDisabledOnWindowsButStillChecked) {
    // A folder that does not exist, in a field the user cannot edit on platform 0. The page still
    // refuses to be left.
    options.GetSysOpEnvironment()->SetVkadFolder(Dir("gone"));
    Run(
        [&](CQVXSysOptSheet& s) {
            platform::ui::PropertyPage* page = s.GetActivePage();
            for (int id : {1063, 1064, 1065}) EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
            EXPECT_FALSE(s.SetActivePage(1));
        },
        false);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0131"});

    // The second run just looks at the controls and never changes the page, so the missing folder
    // does not matter there.
    host.platform = 2;
    Run(
        [&](CQVXSysOptSheet& s) {
            for (int id : {1063, 1064, 1065})
                EXPECT_TRUE(s.GetActivePage()->GetDlgItem(id)->isEnabled()) << id;
        },
        false);
}

TEST_F(SystemSheet, BrowsingStartsInTheStoredFolderOrItsFallbackAndGivesTheFolderBack) {
    struct Case {
        int button, edit;
        std::string stored;    // loaded into the field
        std::string expected;  // where the browser starts
        bool refused;          // the stored folder cannot be entered
    };
    const std::string tmp = platform::fs::TempFolder();
    // The current and template folders fall back to the system folder, the work folder to the
    // temporary one. An empty field falls back silently; a folder that is gone also brings a
    // message.
    const Case cases[] = {
        {1058, 1057, Dir("cur"), Dir("cur"), false},
        {1058, 1057, "", Dir("system"), false},
        {1058, 1057, Dir("gone"), Dir("system"), true},
        {1060, 1059, Dir("work"), Dir("work"), false},
        {1060, 1059, "", tmp, false},
        {1060, 1059, Dir("gone"), tmp, true},
        {1062, 1061, "", Dir("system"), false},
        {1065, 1064, Dir("vkad"), Dir("vkad"), false},
    };
    host.platform = 2;  // the screen/form button is enabled
    // The process starts in a folder that no row expects. It can thus be told apart from the
    // folder entered for browsing, and the last check of the loop shows that it is restored.
    platform::fs::CurrentFolderScope here(Dir("other"));
    for (const Case& c : cases) {
        host.messages.clear();
        CQVXSysOpEnvironment* env = options.GetSysOpEnvironment();
        // The three fields not under test are emptied, so the start folder cannot come from one of
        // them.
        env->SetCurrentFolder(c.edit == 1057 ? c.stored : "");
        env->SetWorkFolder(c.edit == 1059 ? c.stored : "");
        env->SetTemplateFolder(c.edit == 1061 ? c.stored : "");
        env->SetVkadFolder(c.edit == 1064 ? c.stored : "");
        std::string during;
        // The script stands in for the open browser, so the current folder it reads is the one
        // entered for browsing. The folder it returns is what the field must show afterwards.
        platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& r) {
            during = platform::fs::CurrentFolder();
            EXPECT_EQ(r.startFolder, during);
            return std::optional<std::string>(Dir("tpl"));
        });
        Run(
            [&](CQVXSysOptSheet& s) {
                platform::ui::ClickControl(s.GetActivePage(), c.button);
                EXPECT_EQ(Text(c.edit), Dir("tpl"));
            },
            false);
        // Paths are compared element by element, so a doubled separator makes no difference.
        EXPECT_EQ(fs::path(during), fs::path(c.expected)) << c.button << " " << c.stored;
        EXPECT_EQ(host.messages,
                  c.refused ? std::vector<std::string>{"MS_ADM_0122"} : std::vector<std::string>{});
        EXPECT_EQ(platform::fs::CurrentFolder(), Dir("other"));
    }
}

TEST_F(SystemSheet, ABrowsedFolderLongerThan256BytesIsRefused) {
    // The slash and 256 letters make 257 bytes, one over the limit.
    const std::string longFolder = "/" + std::string(256, 'f');
    platform::ui::PushFolderBrowseScript(
        [&](const platform::ui::FolderBrowseRequest&) { return std::optional<std::string>(longFolder); });
    Run(
        [&](CQVXSysOptSheet& s) {
            platform::ui::ClickControl(s.GetActivePage(), 1062);
            // The refused folder is dropped and the field keeps the value it was loaded with.
            EXPECT_EQ(Text(1061), Dir("tpl"));
        },
        false);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_0105"});
}

// ---- extension page

TEST(SystemSheetExtensions, ANewPageHoldsTheSuppliedExtensions) {
    RecordingHost host;
    // The page is used on its own, without a sheet, since its getters and setters need no window
    // shown.
    CQVXSysOptP2ResExt page(&host);
    EXPECT_EQ(page.GetCobolFileExt(), "COB");
    EXPECT_EQ(page.GetClassFileExt(), "COB");
    EXPECT_EQ(page.GetMethodFileExt(), "COB");
    EXPECT_EQ(page.GetCobolCopyExt(), "\"COB\"\"CBL\"\"COBOL\"");
    EXPECT_EQ(page.GetFileDefExt(), "FFD");
    EXPECT_EQ(page.GetDisplayDefExt(), "SMD");
    // The supplied print value has no UTF-32 part: the four extensions all go to the first list
    // and the second is empty.
    EXPECT_EQ(page.GetField(CQVXSysOptP2ResExt::kPrintDef), "\"SMD\"\"PMD\"\"SMU\"\"PMU\"");
    EXPECT_EQ(page.GetField(CQVXSysOptP2ResExt::kUtf32PrintDef), "");
}

TEST(SystemSheetExtensions, TheFormValueIsSplitAtTheFirstMarker) {
    struct Case {
        std::string previousUtf32;  // the UTF-32 list the page holds before
        std::string stored;
        std::string forms, utf32;
    };
    // In the second row the first marker splits the value, so a later one stays as plain text in
    // the UTF-32 list. In the third nothing follows the marker, which empties that list.
    const Case cases[] = {
        {"", "\"pmd\"\"smd\" UTF32 \"pmu\"", "\"pmd\"\"smd\"", "\"pmu\""},
        {"", "pmd UTF32 pmu UTF32 smu", "pmd", "pmu UTF32 smu"},
        {"", "pmd UTF32 ", "pmd", ""},
        // no marker, or the marker first: all forms, the UTF-32 list kept
        {"old", "pmd", "pmd", "old"},
        {"old", " UTF32 pmu", " UTF32 pmu", "old"},
        // the marker is case-exact and needs its blanks
        {"old", "pmd utf32 pmu", "pmd utf32 pmu", "old"},
        {"old", "pmdUTF32pmu", "pmdUTF32pmu", "old"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        CQVXSysOptP2ResExt page(&host);
        // Puts the earlier UTF-32 list in place through the setter itself: "x UTF32 old" leaves
        // "old" in it. The call after it then shows whether that list is replaced or kept.
        page.SetPrintDefExt("x UTF32 " + c.previousUtf32);
        page.SetPrintDefExt(c.stored);
        EXPECT_EQ(page.GetField(CQVXSysOptP2ResExt::kPrintDef), c.forms) << c.stored;
        EXPECT_EQ(page.GetField(CQVXSysOptP2ResExt::kUtf32PrintDef), c.utf32) << c.stored;
    }
}

TEST_F(SystemSheet, TheTwoFormListsAreShownApartAndStoredBackJoined) {
    ASSERT_EQ(Run([&](CQVXSysOptSheet& s) {
                  ASSERT_TRUE(s.SetActivePage(1));
                  EXPECT_EQ(Text(1072), "\"pmd\"\"smd\"");
                  EXPECT_EQ(Text(1073), "\"pmu\"");
                  EXPECT_EQ(Text(1069), "\"cbl\"\"cpy\"");
                  ASSERT_TRUE(s.SetActivePage(0));
              }),
              IDOK);
    // Splitting and joining an untouched value gives the same text back, quotes included.
    EXPECT_EQ(options.GetSysOpSourceExt()->GetPrintDefExt(), "\"pmd\"\"smd\" UTF32 \"pmu\"");

    ASSERT_EQ(Run([&](CQVXSysOptSheet& s) {
                  ASSERT_TRUE(s.SetActivePage(1));
                  // Quoted and bare entries are joined as typed: pmd and "smu""pmu" become pmd
                  // UTF32 "smu""pmu". This time OK is pressed with page 1 still active, so the
                  // fields are taken without a page change.
                  Type(1072, "pmd");
                  Type(1073, "\"smu\"\"pmu\"");
                  Type(1066, "\"cob\"\"cbl\"");
              }),
              IDOK);
    EXPECT_EQ(options.GetSysOpSourceExt()->GetPrintDefExt(), "pmd UTF32 \"smu\"\"pmu\"");
    EXPECT_EQ(options.GetSysOpSourceExt()->GetCobolFileExt(), "\"cob\"\"cbl\"");
}

TEST_F(SystemSheet, AFormValueWithoutMarkerLeavesTheUtf32FieldEmptyAndItMustBeFilled) {
    options.GetSysOpSourceExt()->SetPrintDefExt("pmd");
    Run(
        [&](CQVXSysOptSheet& s) {
            ASSERT_TRUE(s.SetActivePage(1));
            EXPECT_EQ(Text(1072), "pmd");
            EXPECT_EQ(Text(1073), "");
            // The page was opened, so its fields are checked, and the empty UTF-32 field keeps it
            // from being left.
            EXPECT_FALSE(s.SetActivePage(0));
        },
        false);
    ASSERT_EQ(host.messages, std::vector<std::string>{"MS_COM_0115"});
    // The recorded text is the message id and its argument, here the Shift-JIS name of the field
    // at fault.
    EXPECT_EQ(host.texts[0], "<MS_COM_0115:" + sjis("UTF32用帳票定義体の拡張子") + ">");
}

TEST_F(SystemSheet, TheFormValueIsAlwaysGivenBackWithTheMarker) {
    options.GetSysOpSourceExt()->SetPrintDefExt("pmd");
    ASSERT_EQ(Run([](CQVXSysOptSheet&) {}), IDOK);
    // Page 1 was never opened, so its empty UTF-32 list is not checked. It is stored as the marker
    // with nothing behind it, and a later load splits that into "pmd" and an empty list again.
    EXPECT_EQ(options.GetSysOpSourceExt()->GetPrintDefExt(), "pmd UTF32 ");
}

TEST_F(SystemSheet, ExtensionsAreCheckedInTheirOrderAndTheFirstFailureIsNamed) {
    struct Case {
        int edit;
        std::string text;
        const char* message;  // "" passes
        const char* name;
    };
    // The refused rows cover an empty field, a slash, a backslash, a bar, a leading blank and an
    // unpaired quote. A list with "cbl" twice is refused as a repeat, while "pmd" beside "PMD"
    // passes in 1072.
    const Case cases[] = {
        {1066, "", "MS_COM_0115", "プログラム定義ファイルの拡張子"},
        {1067, "c/b", "MS_COM_0112", "クラス定義ファイルの拡張子"},
        {1068, "c\\b", "MS_COM_0112", "メソッド定義ファイルの拡張子"},
        {1069, "\"cbl\"\"c|y\"", "MS_COM_0112", "COBOL登録集の拡張子"},
        {1069, "\"cbl\"\"CBL\"\"cbl\"", "MS_COM_0113", "COBOL登録集の拡張子"},
        {1070, " ffd", "MS_COM_0112", "ファイル定義体の拡張子"},
        {1071, "\"smd", "MS_COM_0112", "画面定義体の拡張子"},
        {1072, "pmd\"", "MS_COM_0112", "帳票定義体の拡張子"},
        // a double-byte character whose second byte is a backslash or a bar
        {1070, sjis("表"), "", ""},
        {1071, "\"" + sjis("ポ") + "\"\"smd\"", "", ""},
        {1072, "\"pmd\"\"PMD\"", "", ""},
    };
    // These two make sure that the passing double-byte rows test what they are meant to: a
    // byte-wise search for the forbidden characters would hit the second byte.
    ASSERT_EQ(sjis("表")[1], '\\');
    ASSERT_EQ(sjis("ポ")[1], '|');
    for (const Case& c : cases) {
        host.messages.clear();
        host.texts.clear();
        Run(
            [&](CQVXSysOptSheet& s) {
                ASSERT_TRUE(s.SetActivePage(1));
                Type(c.edit, c.text);
                // Keeps the UTF-32 field filled, so the failure can come from the field of the
                // case alone.
                Type(1073, c.edit == 1073 ? c.text : "pmu");
                const bool left = s.SetActivePage(0);
                // An empty message in the row means that the page may be left.
                EXPECT_EQ(left, !*c.message) << c.text;
                if (!left) {
                    // The refused text stays as typed, with the focus on it, ready to be
                    // corrected.
                    EXPECT_EQ(Text(c.edit), c.text);
                    EXPECT_EQ(s.focusWidget(), Edit(c.edit));
                }
            },
            false);
        if (*c.message) {
            ASSERT_EQ(host.messages, std::vector<std::string>{c.message}) << c.text;
            EXPECT_EQ(host.texts[0], std::string("<") + c.message + ":" + sjis(c.name) + ">");
        } else {
            EXPECT_TRUE(host.messages.empty()) << c.text;
        }
    }
}

TEST_F(SystemSheet, TypedExtensionsBecomeSmallLetters) {
    Run([&](CQVXSysOptSheet& s) {
        ASSERT_TRUE(s.SetActivePage(1));
        QLineEdit* edit = Edit(1066);
        edit->clear();
        edit->setFocus();
        // The letters are sent as key presses because setText would bypass the handling of typed
        // keys. The text of the event carries the character, so the key code can be 0.
        for (const QString& key : {QString("C"), QString("B"), QString::fromUtf8("Ｌ")}) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
            QCoreApplication::sendEvent(edit, &press);
        }
        // The two ASCII letters are made small; the full-width capital goes through unchanged.
        EXPECT_EQ(Text(1066), "cb" + sjis("Ｌ"));
    });
}

}  // namespace
}  // namespace settingstest
