// The system option sheet's common-resource and main-program pages driven
// through their controls: the folder-list parser, the two kinds' sets, the
// wildcard, browsing, and the main program files chosen and checked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/qt_text.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// The folder goes between the quotes as it stands, with nothing escaped, so a quote inside it
// would end the item early. Two results joined, Q("/a") + Q("/b"), give "/a""/b", the back-to-back
// form in which the page stores a list.
std::string Q(const std::string& folder) {
    return "\"" + folder + "\"";
}
// A folder of n bytes: "/" followed by letters.
std::string FolderOf(size_t n) {
    // The slash counts as one of the n bytes: 256 gives "/" and 255 letters. n must be at least 1,
    // since 0 would wrap round in the unsigned subtraction and ask for a huge string.
    return "/" + std::string(n - 1, 'd');
}

struct ParseCase {
    const char* name;
    std::string text;
    // In the table below 0 means accepted, 1 a malformed text or a character that is not allowed,
    // 3 a folder listed twice and 5 a folder of more than 256 bytes.
    int result;
    std::string parsed;  // the text afterwards (unchanged on failure)
};

// GoogleTest finds this overload by argument lookup and prints the case's name when a test fails;
// without it the struct would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class FolderListParser : public testing::TestWithParam<ParseCase> {};

TEST_P(FolderListParser, GivesTheResultAndTheStoredForm) {
    const ParseCase& c = GetParam();
    RecordingHost host;
    CQVXSysOptP4ComRes page(&host);
    // The parser rewrites its argument in place, so it works on a copy and the case keeps the
    // input for the comparison after a failure.
    std::string text = c.text;
    EXPECT_EQ(page.ParseFolderList(text), c.result);
    // A refused text must come back untouched, blanks included, because the page leaves it in the
    // edit for the user to correct. The failing rows therefore have an empty parsed value that is
    // not looked at.
    EXPECT_EQ(text, c.result == 0 ? c.parsed : c.text);
    // The parser reports through its result alone. Turning a result into a message is left to the
    // page, which RefusedFolderListsKeepThePageAndTheText covers.
    EXPECT_TRUE(host.messages.empty());
}

// A text that starts with a quote after leading blanks is a list; otherwise it is one plain
// folder. The 256-byte limit is for the folder without its quotes, and it is tested before the
// closing quote: 257 bytes left open give 5, not 1. In Shift-JIS the two characters used end in
// the bytes 5C and 7C, a backslash and a bar in ASCII, so a parser going byte by byte would
// wrongly split or refuse them. Items that differ only in case count as different folders.
const ParseCase kParseCases[] = {
    {"blanks only", "   ", 1, ""},
    {"plain folder", "/src/common", 0, "/src/common"},
    {"plain trimmed with separator off", "  /src/common/ ", 0, "/src/common"},
    {"plain blanks around levels", "/src/ common /copy", 0, "/src/common/copy"},
    {"plain colon first", ":/src", 1, ""},
    {"plain colon later", "/src/a:b", 0, "/src/a:b"},
    {"plain asterisk alone", "*", 1, ""},
    {"plain question mark", "/src/a?", 1, ""},
    {"plain less than", "/src/<a", 1, ""},
    {"plain greater than", "/src/a>", 1, ""},
    {"plain bar", "/src/a|b", 1, ""},
    {"plain quote inside", "/src/a\"b", 1, ""},
    {"plain 256 bytes", FolderOf(256), 0, FolderOf(256)},
    {"plain 257 bytes", FolderOf(257), 5, ""},
    {"plain trail byte 5C", "/src/" + sjis("表"), 0, "/src/" + sjis("表")},
    {"plain trail byte 7C", "/src/" + sjis("ポ"), 0, "/src/" + sjis("ポ")},
    {"quoted back to back", Q("/a") + Q("/b"), 0, Q("/a") + Q("/b")},
    {"quoted blanks between and after", "  " + Q("/a") + "  " + Q("/b") + " ", 0, Q("/a") + Q("/b")},
    {"quoted items normalised", Q("/a/ b /") + Q("/c/"), 0, Q("/a/b") + Q("/c")},
    {"quoted text outside", Q("/a") + "x" + Q("/b"), 1, ""},
    {"quoted empty item", Q("/a") + Q(""), 1, ""},
    {"quoted blank first", Q(" /a"), 1, ""},
    {"quoted blank last", Q("/a "), 1, ""},
    {"quoted asterisk", Q("/a*"), 1, ""},
    {"quoted bar", Q("/a|b"), 1, ""},
    {"quoted colon", Q("/a:b"), 0, Q("/a:b")},
    {"quoted left open", Q("/a") + "\"/b", 1, ""},
    {"quoted twice", Q("/a") + Q("/b") + Q("/a"), 3, ""},
    {"quoted twice in other case", Q("/data") + Q("/DATA"), 0, Q("/data") + Q("/DATA")},
    {"quoted 256 bytes", Q(FolderOf(256)), 0, Q(FolderOf(256))},
    {"quoted 257 bytes", Q("/a") + Q(FolderOf(257)), 5, ""},
    {"quoted 257 bytes left open", "\"" + FolderOf(257), 5, ""},
    {"quoted trail byte 7C", Q("/" + sjis("ポ")) + Q("/" + sjis("表")), 0,
     Q("/" + sjis("ポ")) + Q("/" + sjis("表"))},
};

// The generator turns each case's name into a test name, so "plain 256 bytes" runs as
// plain_256_bytes. GoogleTest wants these names unique, so two case names must not differ in
// punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, FolderListParser, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                             std::string n = info.param.name;
                             // Only letters, digits and underscores may stand in a test name. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// ---- common-resource page, through the sheet

class CommonResources : public testing::Test {
protected:
    // The two sets differ in method and wildcard: the module set uses the folder method (1), the
    // area set the wildcard method (2). A page that showed or stored the wrong set would therefore
    // fail the checks.
    CommonResources() {
        fs::create_directory(root.path() / "base");
        module.SetSetFlag(1);
        module.SetHowtoFlag(1);
        module.SetFolder("/src/common");
        module.SetWildCard("COM*.cob");
        module.SetExtractFlag(2);
        area.SetSetFlag(1);
        area.SetHowtoFlag(2);
        area.SetFolder("");
        area.SetWildCard("CMN*.cbl");
        area.SetExtractFlag(2);
    }
    // The script queues do not belong to the fixture. A script left over from a test that ended
    // early would otherwise answer a dialog of the next test.
    ~CommonResources() override {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFolderBrowseScripts();
    }

    // Loads the page as the owner does for the stored kind, runs the sheet
    // on the common-resource page: the script, then OK (when ok).
    int Run(std::function<void(CQVXSysOptSheet&)> script, bool ok = true) {
        // Each run gets a new sheet, which stays in the member after the modal loop ends. That
        // lets a test read the page's getters after Run; the next Run destroys that sheet, so no
        // reference to its page may be kept across runs.
        m_pSheet = std::make_unique<CQVXSysOptSheet>(&host);
        CQVXSysOptP4ComRes& page = m_pSheet->m_Page4;
        page.SetBaseFolder(root.file("base"));
        page.SetComType(kind);
        page.SetModuleSource(&module);
        page.SetAreaSource(&area);
        // The shown values come from the set of the chosen kind, while both sets are also handed
        // over as sources, from which the page fills itself when the kind is switched.
        const CQVXSysOpComSourceSet& set = kind == 1 ? module : area;
        page.SetSetFlag(set.GetSetFlag());
        page.SetHowtoFlag(set.GetHowtoFlag());
        page.SetFolder(set.GetFolder());
        page.SetWildCard(set.GetWildCard());
        // Only the module kind has an extract target. For the area kind the flag is left unset
        // here although the area set carries a 2.
        if (kind == 1) page.SetExtractFlag(set.GetExtractFlag());
        page.SetDatabasePath("/db/SYS.dbm");
        // This callback takes the place of the database selection dialog: it notes the database
        // and the mode it was asked with, hands back the offered folders and answers OK.
        m_pSheet->SetResourceSelection(
            [this](QWidget*, const std::string& db, int mode, std::vector<std::string>& chosen) {
                selections.push_back({db, mode});
                chosen = offered;
                return IDOK;
            });
        CQVXSysOptSheet& sheet = *m_pSheet;
        // DoModal below blocks until the sheet closes, so the work on the controls has to be
        // queued beforehand and runs inside the loop.
        platform::ui::PushDialogScript([&sheet, script, ok](Dialog&) {
            // The member is called m_Page4, but the page stands at index 2 of the sheet.
            ASSERT_TRUE(sheet.SetActivePage(2));
            script(sheet);
            if (ok) sheet.PressButton(platform::ui::PSBTN_OK);
            // A refused OK leaves the sheet open, and without Cancel the modal loop would not end.
            // A test therefore sees a refusal as IDCANCEL from Run. This press also ends the runs
            // made with ok false.
            if (sheet.isVisible()) sheet.PressButton(platform::ui::PSBTN_CANCEL);
        });
        return sheet.DoModal();
    }

    // Valid only once Run has made a sheet; before that the pointer is null.
    CQVXSysOptP4ComRes& Page() const { return m_pSheet->m_Page4; }
    QWidget* Control(int id) const { return Page().GetDlgItem(id); }
    bool Checked(int id) const { return platform::ui::IsControlChecked(&Page(), id); }
    // The cast to the common button base serves radios, check boxes and push buttons alike. In Qt
    // click() does nothing on a disabled button, so a test cannot get past a control that the page
    // has switched off.
    void Click(int id) { qobject_cast<QAbstractButton*>(Control(id))->click(); }
    void Type(int id, const std::string& text) {
        // setText works on a disabled edit too, which the tests use to put a text into a field
        // that the chosen method does not read.
        qobject_cast<QLineEdit*>(Control(id))->setText(platform::ui::ToQString(text));
    }
    std::string Text(int id) const {
        return platform::ui::FromQString(qobject_cast<QLineEdit*>(Control(id))->text());
    }

    // The order of these two members matters: temp must exist before tmpdir takes its path, and on
    // destruction tmpdir goes first.
    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    qvtest::TempDir root;
    RecordingHost host;
    // 1 starts the page with the module set, 2 with the area set. Run reads it, so it has to be
    // set before the call.
    int kind = 1;
    CQVXSysOpComSourceSet module;
    CQVXSysOpComSourceSet area;
    std::vector<std::string> offered;
    std::vector<std::pair<std::string, int>> selections;
    // Declared last so that it is destroyed first, while the host and the two sets whose addresses
    // the sheet was given still exist.
    std::unique_ptr<CQVXSysOptSheet> m_pSheet;
};

TEST_F(CommonResources, TheStoredKindIsShownWithItsSet) {
    Run(
        [&](CQVXSysOptSheet&) {
            // The controls by their effect: 1077 and 1078 choose the module or area kind, 1079
            // switches the set on, 1081 and 1082 choose the folder or wildcard method, 1084 and
            // 1087 are their texts, 1085 browses, and 1088 and 1089 are extract targets 1 and 2.
            EXPECT_TRUE(Checked(1077));
            EXPECT_TRUE(Checked(1079));
            EXPECT_TRUE(Checked(1081));
            EXPECT_EQ(Text(1084), "/src/common");
            EXPECT_EQ(Text(1087), "COM*.cob");
            EXPECT_TRUE(Checked(1089));
            EXPECT_FALSE(Checked(1088));
            EXPECT_TRUE(Control(1084)->isEnabled());
            EXPECT_TRUE(Control(1085)->isEnabled());
            EXPECT_FALSE(Control(1087)->isEnabled());
            EXPECT_TRUE(Control(1088)->isEnabled());
        },
        false);
    kind = 2;
    Run(
        [&](CQVXSysOptSheet&) {
            EXPECT_TRUE(Checked(1078));
            EXPECT_TRUE(Checked(1082));
            EXPECT_EQ(Text(1087), "CMN*.cbl");
            EXPECT_TRUE(Control(1087)->isEnabled());
            EXPECT_FALSE(Control(1084)->isEnabled());
            EXPECT_FALSE(Control(1088)->isEnabled());
            EXPECT_FALSE(Control(1089)->isEnabled());
        },
        false);
}

// Clearing the box stores 0 as set flag and leaves method, folder, wildcard and target as they
// were loaded, so the settings are there again when the box is ticked later.
TEST_F(CommonResources, WithTheBoxOffOnlyTheSetFlagIsStored) {
    ASSERT_EQ(Run([&](CQVXSysOptSheet&) {
                  Click(1079);
                  EXPECT_FALSE(Control(1084)->isEnabled());
                  EXPECT_FALSE(Control(1081)->isEnabled());
                  EXPECT_FALSE(Control(1088)->isEnabled());
                  // With the box on, this list would be refused for its repeated folder. OK
                  // passing without a message shows that the text is not parsed.
                  Type(1084, Q("/a") + Q("/a"));  // not looked at
              }),
              IDOK);
    EXPECT_EQ(Page().GetComType(), 1);
    EXPECT_EQ(Page().GetModuleSetFlag(), 0);
    EXPECT_EQ(Page().GetModuleHowtoFlag(), 1);
    EXPECT_EQ(Page().GetModuleFolder(), "/src/common");
    EXPECT_EQ(Page().GetModuleWildCard(), "COM*.cob");
    EXPECT_EQ(Page().GetModuleExtractFlag(), 2);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CommonResources, AFolderListIsStoredInItsParsedForm) {
    ASSERT_EQ(Run([&](CQVXSysOptSheet&) {
                  // The first item loses its end separator and the second the blanks round "b",
                  // and the blanks outside the quotes go as well, which leaves "/src/a""/src/b/x".
                  Type(1084, "  " + Q("/src/a/") + " " + Q("/src/ b /x"));
                  Click(1088);
              }),
              IDOK);
    EXPECT_EQ(Page().GetModuleFolder(), Q("/src/a") + Q("/src/b/x"));
    EXPECT_EQ(Page().GetModuleHowtoFlag(), 1);
    EXPECT_EQ(Page().GetModuleExtractFlag(), 1);
    EXPECT_EQ(Page().GetModuleWildCard(), "COM*.cob");
}

TEST_F(CommonResources, RefusedFolderListsKeepThePageAndTheText) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Results 1 and 3 of the parser share a message: a repeated folder and text outside the quotes
    // both give MS_ADM_0108. Only the over-long folder, result 5, has its own.
    const Case cases[] = {
        {Q("/a") + Q("/a"), "MS_ADM_0108"},
        {Q("/a") + "/b", "MS_ADM_0108"},
        {Q(FolderOf(257)), "MS_COM_0105"},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        Run(
            [&](CQVXSysOptSheet& s) {
                Type(1084, c.text);
                // Changing the page triggers the same check as OK. The refusal keeps the page,
                // leaves the text as typed and puts the focus into the edit at fault.
                EXPECT_FALSE(s.SetActivePage(0));
                EXPECT_EQ(Text(1084), c.text);
                EXPECT_EQ(s.focusWidget(), Control(1084));
            },
            false);
        // Exactly one message is expected, so the Cancel that ends the run must not check the page
        // a second time.
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.text;
    }
}

TEST_F(CommonResources, AnEmptyFolderListIsAcceptedAnEmptyWildcardIsNot) {
    ASSERT_EQ(Run([&](CQVXSysOptSheet&) { Type(1084, ""); }), IDOK);
    EXPECT_EQ(Page().GetModuleFolder(), "");
    EXPECT_EQ(Page().GetModuleSetFlag(), 1);
    EXPECT_TRUE(host.messages.empty());

    Run(
        [&](CQVXSysOptSheet& s) {
            // Choosing the wildcard method swaps which edit is enabled, and from here the wildcard
            // is the text that leaving the page checks.
            Click(1082);
            EXPECT_FALSE(Control(1084)->isEnabled());
            EXPECT_TRUE(Control(1087)->isEnabled());
            Type(1087, "");
            EXPECT_FALSE(s.SetActivePage(0));
            EXPECT_EQ(s.focusWidget(), Control(1087));
        },
        false);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0125"});
}

TEST_F(CommonResources, AWildcardIsCheckedAsAListAndNamedInTheMessage) {
    struct Case {
        std::string wildCard;
        const char* message;  // "" passes
    };
    // A wildcard follows list rules of its own: a repeated item gives MS_COM_0113, while a leading
    // blank or an open quote gives MS_COM_0112. Unlike in a folder, the asterisk and the question
    // mark are allowed.
    const Case cases[] = {
        {"\"COM*.cob\"\"COM*.cob\"", "MS_COM_0113"},
        {" COM*.cob", "MS_COM_0112"},
        {"\"COM*.cob", "MS_COM_0112"},
        {"\"COM*.cob\"\"SUB?.cob\"", ""},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        host.texts.clear();
        const int result = Run([&](CQVXSysOptSheet&) {
            Click(1082);
            Type(1087, c.wildCard);
            Type(1084, Q("/x") + Q("/x"));  // the folder method is not chosen: not parsed
        });
        if (*c.message) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(host.messages, std::vector<std::string>{c.message}) << c.wildCard;
            // The host notes each message as its id and its argument in angle brackets; the
            // argument here must be the wildcard field's name in Shift-JIS.
            EXPECT_EQ(host.texts[0], std::string("<") + c.message + ":" + sjis("ワイルドカード") + ">");
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(Page().GetModuleHowtoFlag(), 2);
            EXPECT_EQ(Page().GetModuleWildCard(), c.wildCard);
            // The unused folder text is stored as typed, with its repeated item, because only the
            // chosen method's text is parsed.
            EXPECT_EQ(Page().GetModuleFolder(), Q("/x") + Q("/x"));
        }
    }
}

TEST_F(CommonResources, SwitchingTheKindWritesTheLeftSetAndShowsTheOther) {
    ASSERT_EQ(Run([&](CQVXSysOptSheet&) {
                  Type(1084, "/src/mods/");
                  Click(1088);
                  // Switching the kind first checks and writes the module set, "/src/mods/"
                  // becoming "/src/mods", and then loads the area set. Both target radios are
                  // cleared, since an area set has no target.
                  Click(1078);
                  EXPECT_TRUE(Checked(1078));
                  EXPECT_TRUE(Checked(1082));
                  EXPECT_EQ(Text(1087), "CMN*.cbl");
                  EXPECT_EQ(Text(1084), "");
                  EXPECT_FALSE(Checked(1088));
                  EXPECT_FALSE(Checked(1089));
                  EXPECT_FALSE(Control(1088)->isEnabled());
                  Type(1087, "\"CMN*.cbl\"\"WRK*.cbl\"");
              }),
              IDOK);
    EXPECT_EQ(Page().GetComType(), 2);
    EXPECT_EQ(Page().GetModuleFolder(), "/src/mods");
    EXPECT_EQ(Page().GetModuleExtractFlag(), 1);
    EXPECT_EQ(Page().GetAreaSetFlag(), 1);
    EXPECT_EQ(Page().GetAreaHowtoFlag(), 2);
    EXPECT_EQ(Page().GetAreaWildCard(), "\"CMN*.cbl\"\"WRK*.cbl\"");
    EXPECT_EQ(Page().GetAreaFolder(), "");

    // And back: the module set as written, its target radio again.
    kind = 2;
    Run(
        [&](CQVXSysOptSheet&) {
            Click(1077);
            EXPECT_TRUE(Checked(1077));
            // The stored folder is still "/src/common" although the first run ended with
            // "/src/mods": the page writes to its own values, not to the source objects it was
            // pointed to.
            EXPECT_EQ(Text(1084), "/src/common");
            EXPECT_TRUE(Checked(1089));
            EXPECT_TRUE(Control(1089)->isEnabled());
        },
        false);
}

TEST_F(CommonResources, AnInvalidListKeepsTheModulesKindSelected) {
    Run(
        [&](CQVXSysOptSheet&) {
            Type(1084, Q("/a") + Q("/a"));
            // The click moves the radio before the page has checked the list, so after the refusal
            // the page has to set it back to the module kind.
            Click(1078);
            EXPECT_TRUE(Checked(1077));
            EXPECT_FALSE(Checked(1078));
            EXPECT_EQ(Page().GetComType(), 1);
            EXPECT_EQ(Text(1084), Q("/a") + Q("/a"));
        },
        false);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0108"});
}

TEST_F(CommonResources, OnALinuxSystemTheListIsTakenAsTypedAndBrowseIsDisabled) {
    // Platform 2 is the Linux case. Here the repeated folder passes without a message and is
    // stored exactly as typed.
    host.platform = 2;
    ASSERT_EQ(Run([&](CQVXSysOptSheet&) {
                  EXPECT_FALSE(Control(1085)->isEnabled());
                  Type(1084, Q("/a") + Q("/a"));
              }),
              IDOK);
    EXPECT_EQ(Page().GetModuleFolder(), Q("/a") + Q("/a"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CommonResources, BrowsingAddsTheChosenFolderStartingInTheBaseFolder) {
    module.SetFolder("");
    // The current folder is moved away from the base folder first, so that the page's change to it
    // and the return afterwards can both be seen.
    platform::fs::CurrentFolderScope here(temp.str());
    const std::string before = platform::fs::CurrentFolder();
    std::string during;
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest&) {
        during = platform::fs::CurrentFolder();
        return std::optional<std::string>("/src/one");
    });
    platform::ui::PushFolderBrowseScript(
        [&](const platform::ui::FolderBrowseRequest&) { return std::optional<std::string>("/src/two"); });
    // Browsing compares without case, so "/SRC/ONE" counts as "/src/one" and is refused with
    // MS_DBM_ERR_0203. The parser, in contrast, takes two spellings of a typed folder as two.
    platform::ui::PushFolderBrowseScript(
        [&](const platform::ui::FolderBrowseRequest&) { return std::optional<std::string>("/SRC/ONE"); });
    ASSERT_EQ(Run([&](CQVXSysOptSheet& s) {
                  for (int i = 0; i < 3; ++i) platform::ui::ClickControl(s.GetActivePage(), 1085);
                  EXPECT_EQ(Text(1084), Q("/src/one") + Q("/src/two"));
              }),
              IDOK);
    // The first browse has to start in the base folder, and the current folder must be the earlier
    // one again once the sheet is closed.
    EXPECT_EQ(fs::path(during), fs::path(root.file("base")));
    EXPECT_EQ(platform::fs::CurrentFolder(), before);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_DBM_ERR_0203"});
    EXPECT_EQ(Page().GetModuleFolder(), Q("/src/one") + Q("/src/two"));
}

TEST_F(CommonResources, OnAnotherPlatformBrowsingOffersTheDatabaseLists) {
    host.platform = 3;
    offered = {"/lib/common", "/lib/area"};
    kind = 2;
    // The area set is moved to the folder method, because with the fixture's wildcard method the
    // folder edit is disabled.
    area.SetHowtoFlag(1);
    Run(
        [&](CQVXSysOptSheet& s) {
            ASSERT_TRUE(Control(1085)->isEnabled());
            platform::ui::ClickControl(s.GetActivePage(), 1085);
            EXPECT_EQ(Text(1084), Q("/lib/common") + Q("/lib/area"));
            Click(1077);
            Type(1084, "");
            platform::ui::ClickControl(s.GetActivePage(), 1085);
        },
        false);
    // The mode passed on is the kind shown when the button is clicked: 2 for the area set, then 1
    // after the switch to the module set.
    EXPECT_EQ(selections, (std::vector<std::pair<std::string, int>>{{"/db/SYS.dbm", 2}, {"/db/SYS.dbm", 1}}));
}

// ---- main-program page

class MainPrograms : public testing::Test {
protected:
    MainPrograms() {
        for (const char* name : {"a.cob", "B.cob", "C.cob"}) qvtest::WriteFile(root.file(name), "x");
        fs::create_directory(root.path() / "dir.cob");
        // The files are given out of order so that the sorting on the page shows. The folder
        // dir.cob made above has a source file's ending but must not pass as a file.
        page.SetMainSources({root.file("B.cob"), root.file("a.cob"), root.file("C.cob")});
        page.SetDatabasePath("/db/SYS.dbm");
        page.SetResourceSelection(
            [this](QWidget*, const std::string& db, int mode, std::vector<std::string>& chosen) {
                selections.push_back({db, mode});
                chosen = offered;
                return IDOK;
            });
        sheet.AddPage(&page);
    }
    ~MainPrograms() override { platform::ui::ClearDialogScripts(); }

    // The same sheet and page serve each run of a test, unlike in the common-resource fixture.
    int Run(std::function<void()> script, bool ok = true) {
        platform::ui::PushDialogScript([this, script, ok](Dialog&) {
            script();
            if (ok) sheet.PressButton(platform::ui::PSBTN_OK);
            if (sheet.isVisible()) sheet.PressButton(platform::ui::PSBTN_CANCEL);
        });
        return sheet.DoModal();
    }
    QListWidget* List() const { return page.GetDlgItemAs<QListWidget>(1074); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < List()->count(); ++i)
            rows.push_back(platform::ui::FromQString(List()->item(i)->text()));
        return rows;
    }
    void Select(std::initializer_list<int> rows) {
        // setSelected adds to the selection, so the earlier one is cleared first; otherwise rows
        // chosen before would be deleted too.
        List()->clearSelection();
        for (int r : rows) List()->item(r)->setSelected(true);
    }

    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    qvtest::TempDir root;
    RecordingHost host;
    // The page comes before the sheet that holds its address, so the sheet is destroyed first.
    CQVXSysOptP3ExMain page{&host};
    platform::ui::PropertySheet sheet;
    std::vector<std::string> offered;
    std::vector<std::pair<std::string, int>> selections;
};

TEST_F(MainPrograms, TheListIsShownSortedWithoutCaseAndDisabledWhenNotEnabled) {
    Run(
        [&] {
            // In byte order "B.cob" and "C.cob" would come before "a.cob", as capitals have lower
            // codes. The expected order holds only when case is ignored.
            EXPECT_EQ(Rows(),
                      (std::vector<std::string>{root.file("a.cob"), root.file("B.cob"), root.file("C.cob")}));
            for (int id : {1073, 1074, 1075, 1076}) EXPECT_TRUE(page.GetDlgItem(id)->isEnabled()) << id;
        },
        false);
    CQVXSysOptP3ExMain off(&host);
    off.SetEnabled(0);
    platform::ui::PropertySheet other;
    other.AddPage(&off);
    platform::ui::PushDialogScript([&](Dialog&) {
        for (int id : {1073, 1074, 1075, 1076}) EXPECT_FALSE(off.GetDlgItem(id)->isEnabled()) << id;
        other.PressButton(platform::ui::PSBTN_CANCEL);
    });
    other.DoModal();
}

TEST_F(MainPrograms, AddComparesWholePathsAndTellsAPresentOneBeforeALongOne) {
    const std::string prefix = root.file("a");  // the start of a listed path
    const std::string longer = root.file("a.cob.old");
    // Two paths are new although one is the start of a listed path and the other begins with it,
    // so a search for part of a path would wrongly drop them. "A.COB" is already present without
    // regard to case, and the third path has 257 bytes, one too many.
    offered = {prefix, root.file("A.COB"), "/" + std::string(256, 'p'), longer};
    ASSERT_EQ(Run(
                  [&] {
                      platform::ui::ClickControl(&page, 1075);
                      EXPECT_EQ(Rows(), (std::vector<std::string>{prefix, root.file("a.cob"), longer,
                                                                  root.file("B.cob"), root.file("C.cob")}));
                  },
                  false),
              IDCANCEL);
    EXPECT_EQ(selections, (std::vector<std::pair<std::string, int>>{{"/db/SYS.dbm", 0}}));
    // Both a present and an over-long path were offered, yet only the present one is reported. The
    // over-long path gets its message when it comes alone, as in the run below.
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0127"});

    host.messages.clear();
    offered = {"/" + std::string(256, 'p')};
    Run([&] { platform::ui::ClickControl(&page, 1075); }, false);
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_0105"});
}

TEST_F(MainPrograms, DeleteAsksAndRemovesTheSelectedRows) {
    ASSERT_EQ(Run([&] {
                  // Nothing is selected yet, so this click only gives MS_ADM_0128. The two later
                  // clicks ask MS_ADM_0014: the first is answered with Cancel and removes nothing,
                  // the second takes rows 0 and 2 and leaves "B.cob".
                  platform::ui::ClickControl(&page, 1076);
                  Select({0, 2});
                  host.Answer(IDCANCEL);
                  platform::ui::ClickControl(&page, 1076);
                  EXPECT_EQ(Rows().size(), 3u);
                  Select({0, 2});
                  platform::ui::ClickControl(&page, 1076);
                  EXPECT_EQ(Rows(), std::vector<std::string>{root.file("B.cob")});
              }),
              IDOK);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"MS_ADM_0128", "MS_ADM_0014", "MS_ADM_0014"}));
    EXPECT_EQ(page.GetMainSources(), std::vector<std::string>{root.file("B.cob")});
}

TEST_F(MainPrograms, LeavingChecksThatEveryRowIsAnExistingFile) {
    struct Case {
        std::string row;
        bool accepted;
    };
    const Case cases[] = {
        {root.file("gone.cob"), false},
        {root.file("dir.cob"), false},
        {"relative/a.cob", false},
        {root.file("C.cob"), true},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        CQVXSysOptP3ExMain one(&host);
        // The first row is valid in each case, so a check that stopped after one row would let the
        // bad second row through.
        one.SetMainSources({root.file("a.cob"), c.row});
        platform::ui::PropertySheet other;
        other.AddPage(&one);
        platform::ui::PushDialogScript([&](Dialog&) {
            other.PressButton(platform::ui::PSBTN_OK);
            if (other.isVisible()) other.PressButton(platform::ui::PSBTN_CANCEL);
        });
        EXPECT_EQ(other.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.row;
        EXPECT_EQ(host.messages,
                  c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"MS_COM_0118"})
            << c.row;
    }
    // A Linux system's rows are taken as they are.
    host.platform = 2;
    host.messages.clear();
    CQVXSysOptP3ExMain one(&host);
    // Neither a missing file nor a relative path is refused on platform 2, and both come back
    // unchanged from the getter.
    one.SetMainSources({root.file("gone.cob"), "relative/a.cob"});
    platform::ui::PropertySheet other;
    other.AddPage(&one);
    platform::ui::PushDialogScript([&](Dialog&) { other.PressButton(platform::ui::PSBTN_OK); });
    EXPECT_EQ(other.DoModal(), IDOK);
    EXPECT_EQ(one.GetMainSources(), (std::vector<std::string>{root.file("gone.cob"), "relative/a.cob"}));
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace settingstest
