// The system option sheet's keyword page driven through its controls: the
// list of all or only the added keywords, adding up to the limit, the
// keyword dialog's checks, changing and deleting with the in-use questions,
// and taking keywords from a grammar file through the comment library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "apps/home/settings/CQVXSetKeywordDlg.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "commentui/CQVXKeywordSelectDlg.h"
#include "commentui/CQVXKeywordSetDlg.h"
#include "commentui/qvcmtdlg.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "request/CQVXOOpKeywordArray.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/QVXStandardDataMap.h"

namespace settingstest {
namespace {

using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// Control numbers of the keyword page. Click() and List() look them up on the page, so they must
// agree with the numbers the page gives its controls.
enum {
    kList = 1090,
    kAdd = 1091,
    kChange = 1092,
    kDelete = 1093,
    kAll = 1094,
    kAdded = 1095,
    kImport = 1096
};
// Control numbers of the dialog that adds or changes one keyword. They are looked up on the dialog
// passed to a script, not on the page.
enum { kId = 1107, kName = 1108, kAlias = 1109, kOrigin = 1110, kHelp = 1115 };

class KeywordPage : public testing::Test {
protected:
    // The supplied keywords, NUMBER among them, come first, then five more that cover the origins
    // 0, 1, 2, 4 and 5. Four of them carry user value 8, which marks a keyword as the user's;
    // SYSTEM-NAME has 0 and so counts as supplied.
    KeywordPage() {
        QVXAddStandardDocuments(map);
        AddKeyword("MY-KEY", "担当者", "", 2, 8);
        AddKeyword("APPROVER", "承認者", "", 0, 8);
        AddKeyword("SYSTEM-NAME", "システム名", "", 1, 0);
        AddKeyword("CMT-PROGRAM", "概要", "", 5, 8);
        AddKeyword("DEV-ENV", "開発環境", "", 4, 8);
    }
    // An answer left over from a failed test must not be taken by a dialog of the next one.
    ~KeywordPage() override { platform::ui::ClearDialogScripts(); }

    // Name and alias are given as UTF-8 literals and stored in Shift-JIS, as the map's other texts
    // are; the id goes in unchanged.
    void AddKeyword(const char* id, const char* name, const char* alias, uint8_t origin, uint8_t user) {
        CQVXDocKeyword keyword;
        keyword.SetKeywordId(id);
        keyword.SetKeyword(sjis(name));
        keyword.SetAlias(sjis(alias));
        keyword.SetGetType(origin);
        keyword.SetUser(user);
        map.AddDocKeyword(&keyword);
    }
    // Counts by the user value 8, the mark that the limit of 250 is about. A supplied keyword with
    // a changed alias has 1 and is not counted.
    int UserKeywords() {
        int n = 0;
        for (const auto& [id, keyword] : *map.GetAllDocKeyword()) n += keyword->GetUser() == 8 ? 1 : 0;
        return n;
    }
    void FillUpTo(int users) {
        // The start value is read once, before anything is added. With the fixture's four user
        // keywords, FillUpTo(249) adds FILL-4 to FILL-248, which is 245 keywords, and the number
        // in the id keeps them distinct.
        for (int i = UserKeywords(); i < users; ++i)
            AddKeyword(("FILL-" + std::to_string(i)).c_str(), "埋め", "", 2, 8);
    }

    // Runs a sheet on the map and the system with the keyword page active;
    // the script acts on it, then OK (when ok) or Cancel is pressed.
    int Run(std::function<void()> script, bool ok = true) {
        // Each run builds a new sheet, replacing the one before. It is a member and not a local so
        // that page() and the other helpers can reach it from the script and after DoModal has
        // returned.
        m_pSheet = std::make_unique<CQVXSysOptSheet>(&host);
        m_pSheet->m_Page1.SetTemplateFolder(userTemplates.str());
        // The page works on the fixture's own map and system, so tests can compare both with the
        // list while the sheet is open and again after it has closed.
        m_pSheet->m_Page5.SetDataMap(&map);
        m_pSheet->m_Page5.SetSysStruct(&system);
        platform::ui::PushDialogScript([this, script, ok](Dialog&) {
            // The page is made active before the script acts, so its controls are set up and
            // visible. ASSERT_TRUE leaves this lambda, so a failure here skips the script.
            ASSERT_TRUE(m_pSheet->SetActivePage(&m_pSheet->m_Page5));
            script();
            m_pSheet->PressButton(ok ? platform::ui::PSBTN_OK : platform::ui::PSBTN_CANCEL);
        });
        return m_pSheet->DoModal();
    }

    // Valid once Run has created the sheet; before that m_pSheet is null. The helpers below all go
    // through it.
    CQVXSysOptP5Keyword& page() const { return m_pSheet->m_Page5; }
    CListCtrlEx* List() const { return dynamic_cast<CListCtrlEx*>(page().GetDlgItem(kList)); }
    bool Click(int id) { return platform::ui::ClickControl(&page(), id); }
    // Looks the id up in column 0 and gives -1 when no row has it, which the tests use to check
    // that a keyword is gone.
    int Row(const char* id) const { return FindRow(List(), 0, id); }
    // The assertion ends this helper but not the calling test, so after a missing id the selection
    // stays where it was.
    void Select(const char* id) {
        const int row = Row(id);
        ASSERT_GE(row, 0) << id;
        ClickRow(List(), row);
    }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int i = 0; i < List()->GetItemCount(); ++i) texts.push_back(List()->GetItemText(i, column));
        return texts;
    }
    bool DeleteEnabled() const { return page().GetDlgItem(kDelete)->isEnabled(); }

    // Queues the answer of the next keyword dialog.
    static void Answer(std::function<void(Dialog&)> script) {
        platform::ui::PushDialogScript(std::move(script));
    }
    static QLineEdit* Edit(Dialog& d, int id) { return d.GetDlgItemAs<QLineEdit>(id); }
    // Sets the whole text at once, without key events. What the field does to typed letters is
    // therefore not applied, and a lower-case id can be entered this way.
    static void Type(Dialog& d, int id, const std::string& text) {
        Edit(d, id)->setText(platform::ui::ToQString(text));
    }

    RecordingHost host;
    CQVXDataMap map;
    CQVXSysManage system;
    qvtest::TempDir userTemplates;
    // Declared last and so destroyed first: the sheet holds pointers to the host, the map and the
    // system above.
    std::unique_ptr<CQVXSysOptSheet> m_pSheet;
};

// The map is the measure: the full list must have as many rows as the map has keywords. The added
// view keeps the four with user value 8 and leaves out SYSTEM-NAME; switching back must restore
// the same rows in the same order.
TEST_F(KeywordPage, ShowsEveryKeywordOrTheAddedOnesInIdOrder) {
    Run([&] {
        const std::vector<std::string> ids = Column(0);
        EXPECT_EQ(ids.size(), map.GetAllDocKeyword()->size());
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        EXPECT_EQ(List()->GetItemText(Row("MY-KEY"), 1), sjis("担当者"));
        // Column 3 shows the origin as text: 2 the user, 0 none, 1 the system, 5 a program note
        // comment. An origin without a text, 4 here, leaves the cell empty.
        EXPECT_EQ(List()->GetItemText(Row("MY-KEY"), 3), sjis("利用者"));
        EXPECT_EQ(List()->GetItemText(Row("APPROVER"), 3), sjis("なし"));
        EXPECT_EQ(List()->GetItemText(Row("SYSTEM-NAME"), 3), sjis("システム"));
        EXPECT_EQ(List()->GetItemText(Row("CMT-PROGRAM"), 3), sjis("コメント（プログラム注記）"));
        EXPECT_EQ(List()->GetItemText(Row("DEV-ENV"), 3), "");
        EXPECT_EQ(List()->GetItemText(Row("NUMBER"), 1), "No.");
        EXPECT_TRUE(page().GetDlgItem(kImport)->isVisible());

        Click(kAdded);
        EXPECT_EQ(Column(0), (std::vector<std::string>{"APPROVER", "CMT-PROGRAM", "DEV-ENV", "MY-KEY"}));
        Click(kAll);
        EXPECT_EQ(Column(0), ids);

        // Only a keyword the user added can be deleted.
        Select("NUMBER");
        EXPECT_FALSE(DeleteEnabled());
        Select("MY-KEY");
        EXPECT_TRUE(DeleteEnabled());
    });
}

// Starts one below the limit, so the first click still opens the dialog and makes 250. The second
// click queues no answer, since it must be refused with a message before any dialog appears.
TEST_F(KeywordPage, AddsUpTo250UserKeywords) {
    FillUpTo(249);
    Run([&] {
        Answer([](Dialog& d) {
            auto* origin = d.GetDlgItemAs<QComboBox>(kOrigin);
            // For a new keyword the dialog offers two origins, with none chosen at first. Picking
            // index 0, the user, is what later gives the stored origin 2.
            EXPECT_EQ(origin->count(), 2);
            EXPECT_EQ(origin->itemText(0), platform::ui::ToQString(sjis("利用者")));
            EXPECT_EQ(origin->currentText(), platform::ui::ToQString(sjis("なし")));
            origin->setCurrentIndex(0);
            // Typed letters become capitals.
            QTest::keyClicks(Edit(d, kId), "last-one");
            Type(d, kName, sjis("最後"));
            platform::ui::ClickControl(&d, IDOK);
        });
        Click(kAdd);
        ASSERT_GE(Row("LAST-ONE"), 0);
        EXPECT_EQ(List()->GetItemText(Row("LAST-ONE"), 3), sjis("利用者"));
        EXPECT_TRUE(host.messages.empty());

        // The 251st is refused before the dialog opens.
        Click(kAdd);
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_ERR_0507"});
        EXPECT_EQ(host.texts.back(), "<MS_COM_ERR_0507:250>");
    });
    // The single queued answer was taken by the first click, and the refused one left nothing
    // behind.
    EXPECT_EQ(platform::ui::PendingDialogScripts(), 0u);
    CQVXDocKeyword* added = map.GetDocKeyword("LAST-ONE");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetKeyword(), sjis("最後"));
    EXPECT_EQ(added->GetGetType(), 2);
    EXPECT_EQ(added->GetUser(), 8);
    EXPECT_EQ(UserKeywords(), 250);
}

// The id is checked before the name, each fault with its own message: empty id, refused character,
// taken id, then empty name. One open dialog goes through all cases, which also shows that a
// refusal does not close it.
TEST_F(KeywordPage, TheDialogChecksIdThenName) {
    Run([&] {
        Answer([&](Dialog& d) {
            struct Case {
                std::string id, name, message;
            };
            // A refused character may be a symbol, a full-width letter or a leading space. NUMBER
            // is well formed but already in the map, and NEW-KEY passes the id checks so that the
            // missing name is what gets reported.
            const Case cases[] = {
                {"", "名前", "MS_ADM_0112"},           {"&AB", "名前", "MS_COM_0111"},
                {sjis("ＩＤ"), "名前", "MS_COM_0111"}, {" AB", "名前", "MS_COM_0111"},
                {"NUMBER", "名前", "MS_COM_0114"},     {"NEW-KEY", "", "MS_ADM_0113"},
            };
            for (const Case& c : cases) {
                // Emptied for each case, so the comparison shows that exactly one message came up.
                host.messages.clear();
                Type(d, kId, c.id);
                Type(d, kName, c.name);
                platform::ui::ClickControl(&d, IDOK);
                EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.id;
                EXPECT_TRUE(d.isVisible());
            }
            // The id of a refused character names the field; a taken id names the id.
            Type(d, kId, "&AB");
            Type(d, kName, "x");
            platform::ui::ClickControl(&d, IDOK);
            EXPECT_NE(host.texts.back().find(sjis("キーワードＩＤ")), std::string::npos);
            Type(d, kId, "NUMBER");
            platform::ui::ClickControl(&d, IDOK);
            EXPECT_NE(host.texts.back().find("NUMBER"), std::string::npos);
            platform::ui::ClickControl(&d, kHelp);
            EXPECT_EQ(host.help, std::vector<std::string>{"HP_ADM_0422"});
            // Another letter case is another id.
            Type(d, kId, "number");
            platform::ui::ClickControl(&d, IDOK);
        });
        Click(kAdd);
    });
    ASSERT_NE(map.GetDocKeyword("number"), nullptr);
    // The origin was not touched in the dialog, so the keyword is stored with the default of none.
    EXPECT_EQ(map.GetDocKeyword("number")->GetGetType(), 0);
    EXPECT_EQ(map.GetDocKeyword("NUMBER")->GetKeyword(), "No.");
}

// What can be edited depends on the origin. For a keyword of the user the id is locked and the
// name free; for one from a comment the name is locked and the id free. The new id must then work
// as the key for selecting, changing and deleting.
TEST_F(KeywordPage, AUserKeywordTakesANewIdAndIsFoundUnderIt) {
    Run([&] {
        Select("MY-KEY");
        Answer([](Dialog& d) {
            EXPECT_TRUE(Edit(d, kId)->isReadOnly());  // user input: the name changes
            EXPECT_FALSE(d.GetDlgItem(kOrigin)->isEnabled());
            Type(d, kName, sjis("作成者"));
            platform::ui::ClickControl(&d, IDOK);
        });
        Click(kChange);
        EXPECT_EQ(List()->GetItemText(Row("MY-KEY"), 1), sjis("作成者"));

        Select("CMT-PROGRAM");
        Answer([](Dialog& d) {
            EXPECT_TRUE(Edit(d, kName)->isReadOnly());  // from a comment: the id changes
            EXPECT_EQ(d.GetDlgItemAs<QComboBox>(kOrigin)->currentText(),
                      platform::ui::ToQString(sjis("コメント（プログラム注記）")));
            Type(d, kId, "ABSTRACT");
            Type(d, kAlias, sjis("要約"));
            platform::ui::ClickControl(&d, IDOK);
        });
        Click(kChange);
        // The old id must leave the list and the new one appear in its sorted place; a row that
        // was merely relabelled would break the order.
        EXPECT_EQ(Row("CMT-PROGRAM"), -1);
        ASSERT_GE(Row("ABSTRACT"), 0);
        EXPECT_EQ(List()->GetItemText(Row("ABSTRACT"), 2), sjis("要約"));
        const std::vector<std::string> ids = Column(0);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

        // Changed and deleted again under the new id.
        Select("ABSTRACT");
        Answer([](Dialog& d) {
            EXPECT_EQ(platform::ui::FromQString(Edit(d, kId)->text()), "ABSTRACT");
            Type(d, kAlias, sjis("要旨"));
            platform::ui::ClickControl(&d, IDOK);
        });
        Click(kChange);
        EXPECT_EQ(map.GetDocKeyword("ABSTRACT")->GetAlias(), sjis("要旨"));
        Select("APPROVER");
        // This first question is cancelled, so the row stays. The second click on the same
        // selection gets the host's default answer and deletes it.
        host.Answer(IDCANCEL);
        Click(kDelete);
        // This is the first message of the whole run: the changes above asked nothing, since none
        // of those keywords is in use.
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0003"});
        EXPECT_GE(Row("APPROVER"), 0);
        Click(kDelete);
        EXPECT_EQ(Row("APPROVER"), -1);
    });
    EXPECT_EQ(map.GetDocKeyword("CMT-PROGRAM"), nullptr);
    ASSERT_NE(map.GetDocKeyword("ABSTRACT"), nullptr);
    // The key in the map and the id inside the keyword must agree after the change, while the name
    // and the origin are carried over.
    EXPECT_EQ(map.GetDocKeyword("ABSTRACT")->GetKeywordId(), "ABSTRACT");
    EXPECT_EQ(map.GetDocKeyword("ABSTRACT")->GetKeyword(), sjis("概要"));
    EXPECT_EQ(map.GetDocKeyword("ABSTRACT")->GetGetType(), 5);
    EXPECT_EQ(map.GetDocKeyword("MY-KEY")->GetKeyword(), sjis("作成者"));
    EXPECT_EQ(map.GetDocKeyword("APPROVER"), nullptr);
}

// NUMBER belongs to the supplied set, so id and name are locked and the focus goes straight to the
// alias. An alias turns its user value from 0 to 1, and clearing the alias brings back 0.
TEST_F(KeywordPage, ASuppliedKeywordChangesOnlyItsAlias) {
    Run([&] {
        Select("NUMBER");
        Answer([](Dialog& d) {
            EXPECT_TRUE(Edit(d, kId)->isReadOnly());
            EXPECT_TRUE(Edit(d, kName)->isReadOnly());
            EXPECT_EQ(d.focusWidget(), Edit(d, kAlias));
            Type(d, kAlias, sjis("番号"));
            platform::ui::ClickControl(&d, IDOK);
        });
        Click(kChange);
        EXPECT_EQ(map.GetDocKeyword("NUMBER")->GetUser(), 1);
        EXPECT_EQ(List()->GetItemText(Row("NUMBER"), 2), sjis("番号"));
        // The value 1 marks a changed alias and not an added keyword, so deleting stays disabled.
        EXPECT_FALSE(DeleteEnabled());
        Answer([](Dialog& d) {
            Type(d, kAlias, "");
            platform::ui::ClickControl(&d, IDOK);
        });
        Click(kChange);
    });
    EXPECT_EQ(map.GetDocKeyword("NUMBER")->GetUser(), 0);
    EXPECT_EQ(map.GetDocKeyword("NUMBER")->GetAlias(), "");
    EXPECT_EQ(map.GetDocKeyword("NUMBER")->GetKeyword(), "No.");
}

// Use is found in two places: a value kept in the system's structure, and a column of a list made
// by the user. MY-KEY is used in the first way and APPROVER in the second, so each search is
// tested on its own.
TEST_F(KeywordPage, KeywordsInUseAskBeforeTheyChange) {
    // A process of a subsystem holds a value of the user keyword; a list
    // the user made shows the other one.
    CQVXSysStruct process;
    process.SetLevel(3);
    process.SetId("P1");
    CQVXSysUserInfo info;
    info.SetDocKeyword("MY-KEY");
    info.SetValue(sjis("山田"));
    process.AddSysUserInfo(&info);
    CQVXSysStruct subsystem;
    subsystem.SetLevel(2);
    subsystem.SetId("S1");
    subsystem.AddLow(&process);
    // The value sits at the bottom of the chain system, subsystem S1, process P1, so the search
    // has to go down through the levels.
    system.GetSysStruct()->AddLow(&subsystem);
    CQVXDataLink list;
    list.SetKey(sjis("担当別一覧"));
    // The user value 8 marks the list as made by the user, which is what makes its APPROVER column
    // count.
    list.SetUser(8);
    CQVXDataLink column;
    column.SetKey("APPROVER");
    list.AddLow(&column);
    ASSERT_EQ(map.AddDivertDoc(2, sjis("プログラム一覧"), &list), 0);

    Run([&] {
        EXPECT_TRUE(page().IsKeywordInUse(*map.GetDocKeyword("MY-KEY")));
        EXPECT_TRUE(page().IsKeywordInUse(*map.GetDocKeyword("APPROVER")));
        EXPECT_FALSE(page().IsKeywordInUse(*map.GetDocKeyword("CMT-PROGRAM")));
        // A supplied list showing a keyword does not count.
        EXPECT_FALSE(page().IsKeywordInUse(*map.GetDocKeyword("NUMBER")));

        Select("MY-KEY");
        // Cancelling the question must stop the change before the keyword dialog opens, and
        // neither flag may be set.
        host.Answer(IDCANCEL);
        Click(kChange);  // no dialog follows
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0007"});
        EXPECT_EQ(page().GetUserKeywordChanged(), 0);
        Click(kDelete);
        // Deleting a keyword in use asks with this message instead of MS_ADM_0003, which the
        // unused APPROVER gets in the test before. The host's default answer goes ahead with it.
        EXPECT_EQ(host.messages.back(), "MS_ADM_0005");
        // There is one flag for keywords of origin 2 and another for the rest: deleting MY-KEY
        // sets the first, changing APPROVER, whose origin is 0, sets the second.
        EXPECT_EQ(page().GetUserKeywordChanged(), 1);
        EXPECT_EQ(page().GetOtherKeywordChanged(), 0);

        Select("APPROVER");
        // OK without an edit still counts as a change.
        Answer([](Dialog& d) { platform::ui::ClickControl(&d, IDOK); });
        Click(kChange);
        EXPECT_EQ(host.messages.back(), "MS_ADM_0007");
        EXPECT_EQ(page().GetOtherKeywordChanged(), 1);

        // Without a selection.
        List()->clearSelection();
        host.messages.clear();
        Click(kChange);
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0110"});
    });
    EXPECT_EQ(platform::ui::PendingDialogScripts(), 0u);
    EXPECT_EQ(map.GetDocKeyword("MY-KEY"), nullptr);
}

// ---- import

class KeywordImport : public KeywordPage {
protected:
    KeywordImport() { product.UseStubLibrary(); }

    // Keywords the stand-in library answers, and its result.
    void Answers(int result, std::initializer_list<CQVXOOpKeyword> keywords) {
        // Whatever an earlier call left is removed. Nothing reaches the library yet; Import()
        // hands over the list and the result.
        m_answer.RemoveAll();
        for (const CQVXOOpKeyword& k : keywords) m_answer.Add(k, false);
        m_result = result;
    }
    static CQVXOOpKeyword Keyword(const char* id, const char* name, int origin) {
        CQVXOOpKeyword k(id, sjis(name).c_str(), "", nullptr);
        k.SetKeywordFrom(static_cast<uint8_t>(origin));
        return k;
    }
    // Loads the stand-in, gives it its answer and presses the import button.
    void Import() {
        // The library has to be loaded before Stub can find it. It is given the address of
        // m_answer, so the member must keep its contents until the button press has finished.
        ASSERT_EQ(CQVXDllControl::Load(product.Folder().c_str()), 1);
        Stub<void (*)(int, const CQVXOOpKeywordArray*)>("QvTestSetExport")(m_result, &m_answer);
        Click(kImport);
    }
    template <class F>
    F Stub(const char* name) {
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so this
        // reaches the very copy the page uses. Closing the handle drops just the reference taken
        // here; the symbol stays usable while the earlier load holds.
        void* h = ::dlopen((product.Folder() + "libqvcmtdlg.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(h, nullptr);
        F f = reinterpret_cast<F>(::dlsym(h, name));
        ::dlclose(h);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

    ProductFolder product;
    CQVXOOpKeywordArray m_answer;
    int m_result = 0;
};

// Two of the four ids exist already, one supplied and one of the user. Both are skipped and named
// in a single message, while the other two are still added.
TEST_F(KeywordImport, KeywordsOfTakenIdsAreSkippedAndNamed) {
    Answers(0, {Keyword("NUMBER", "番号", 5), Keyword("MY-KEY", "担当", 5), Keyword("NEW-ONE", "概要", 5),
                Keyword("NEW-TWO", "目的", 99)});
    Run([&] {
        // The folder page was left with the user template folder.
        Select("MY-KEY");
        Import();
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_0114"});
        EXPECT_NE(host.texts[0].find("NUMBER"), std::string::npos);
        EXPECT_NE(host.texts[0].find("MY-KEY"), std::string::npos);
        // Every row stands for a keyword of the map and shows it.
        EXPECT_EQ(static_cast<size_t>(List()->GetItemCount()), map.GetAllDocKeyword()->size());
        for (int i = 0; i < List()->GetItemCount(); ++i) {
            // Each row carries a pointer to its keyword. Comparing it with the map's own entry
            // shows that no row points at a skipped keyword or at a temporary copy from the
            // import.
            auto* keyword = reinterpret_cast<CQVXDocKeyword*>(List()->GetItemData(i));
            EXPECT_EQ(map.GetDocKeyword(List()->GetItemText(i, 0)), keyword);
        }
        EXPECT_EQ(List()->GetItemText(Row("NUMBER"), 1), "No.");
        EXPECT_EQ(List()->GetItemText(Row("NEW-ONE"), 3), sjis("コメント（プログラム注記）"));
        // The library answered 99, an origin outside the known ones, and the page took it as none,
        // which is stored as 0.
        EXPECT_EQ(List()->GetItemText(Row("NEW-TWO"), 3), sjis("なし"));
        EXPECT_TRUE(page().IsModified());
    });
    EXPECT_EQ(map.GetDocKeyword("NUMBER")->GetKeyword(), "No.");
    EXPECT_EQ(map.GetDocKeyword("NUMBER")->GetUser(), 0);
    EXPECT_EQ(map.GetDocKeyword("MY-KEY")->GetKeyword(), sjis("担当者"));
    ASSERT_NE(map.GetDocKeyword("NEW-ONE"), nullptr);
    EXPECT_EQ(map.GetDocKeyword("NEW-ONE")->GetUser(), 8);
    EXPECT_EQ(map.GetDocKeyword("NEW-ONE")->GetGetType(), 5);
    EXPECT_EQ(map.GetDocKeyword("NEW-TWO")->GetGetType(), 0);

    // What the library was given: the folders and every keyword of the map.
    const tagQVXDLGPARAM* block = Stub<const tagQVXDLGPARAM* (*)()>("QvTestBlock")();
    EXPECT_EQ(std::string(block->szProductFolder), product.Folder());
    EXPECT_EQ(std::string(block->szPathB), product.Template());
    // The user folder was set without a closing slash and must arrive with one.
    EXPECT_EQ(std::string(block->szUserFolder), userTemplates.str() + "/");
    const CQVXOOpKeywordArray* seed = Stub<const CQVXOOpKeywordArray* (*)()>("QvTestSeed")();
    // The seed was built before the import, while the map now also holds NEW-ONE and NEW-TWO;
    // hence the difference of two.
    EXPECT_EQ(static_cast<size_t>(seed->GetSize()), map.GetAllDocKeyword()->size() - 2);
    const int system = seed->Find("SYSTEM-NAME", 0, CQVXOOpKeywordArray::fieldID);
    ASSERT_GE(system, 0);
    EXPECT_EQ(seed->GetAt(system).GetKeywordFrom(), 1);
    EXPECT_EQ(seed->GetAt(system).GetKeywordStatus(), 2);
    EXPECT_EQ(seed->GetAt(system).GetKeywordName(), sjis("システム名"));
}

// With 249 present there is room for one: A-ONE is taken as the 250th, A-TWO meets the limit, and
// the message comes once rather than for each keyword left. The result -3 does not keep the
// keywords from being read.
TEST_F(KeywordImport, TheLimitHoldsForImportedKeywords) {
    FillUpTo(249);
    Answers(-3, {Keyword("A-ONE", "一", 5), Keyword("A-TWO", "二", 5), Keyword("A-THREE", "三", 5)});
    Run([&] {
        Import();
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_ERR_0507"});
        EXPECT_EQ(host.texts.back(), "<MS_COM_ERR_0507:250>");
        EXPECT_GE(Row("A-ONE"), 0);
        EXPECT_EQ(Row("A-TWO"), -1);
    });
    EXPECT_EQ(UserKeywords(), 250);
}

TEST_F(KeywordImport, AFailedExportOrLibraryChangesNothing) {
    const size_t before = map.GetAllDocKeyword()->size();
    // Unlike -3 above, the result -2 means that nothing is taken. A keyword is supplied all the
    // same, so the test would notice if the page read it.
    Answers(-2, {Keyword("A-ONE", "一", 5)});
    Run([&] {
        Import();
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_ERR_0321"});
        EXPECT_EQ(Row("A-ONE"), -1);
    });
    EXPECT_EQ(map.GetAllDocKeyword()->size(), before);
}

// The real comment dialog library: the grammar chosen in its file dialog,
// its keywords named in its keyword dialog. The program note keyword the map
// has already comes back under its id and is not taken again; an id of the
// map typed for a new keyword is refused, and the keywords given new ids are
// added as the user's.
TEST_F(KeywordPage, ImportThroughTheCommentLibraryItself) {
    ProductFolder product;
    // Builds the grammar section for one kind of program note: the text runs from its start marker
    // to the end of the line, and the marker is not part of it. The doubled backslashes put the
    // escapes \r\n into the file as characters.
    const auto section = [](const char* name, const char* start) {
        return std::string("[プログラム注記.") + name +
               "]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nStartPattern1=\"" + start +
               "\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\nEndPattern1=\"\\r\\n\"\r\n"
               "EndPatternIncluded=YES\r\n";
    };
    qvtest::WriteFile(
        product.Template() + "PAY.CRF",
        platform::text::FromUtf8(
            "[_Environment]\r\nDescription=給与\r\n[プログラム注記]\r\nContent=作成者,概要,目的\r\n"
            "ElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n" +
            section("作成者", "作成者：") + section("概要", "概要：") + section("目的", "目的：")));
    const size_t before = map.GetAllDocKeyword()->size();
    std::vector<std::string> shown;
    // Finds a row by the name in column 1, so the script does not depend on the order of the rows.
    // A missing name is reported as a failure and gives null, which the caller checks.
    const auto rowOf = [](QTreeWidget* list, const char* name) -> QTreeWidgetItem* {
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == platform::ui::ToQString(sjis(name)))
                return list->topLevelItem(i);
        ADD_FAILURE() << name;
        return nullptr;
    };
    // The grammar file dialog: the product's only grammar, OK.
    const auto fileDialog = [](Dialog& d) { platform::ui::ClickControl(&d, IDOK); };
    const auto keywordDialog = [&](Dialog& d) {
        auto* list = dynamic_cast<QTreeWidget*>(d.GetDlgItem(CQVXKeywordSelectDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        // The rows are noted down before any id is given, so that the comparison at the end shows
        // the dialog's starting state.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown.push_back(platform::ui::FromQString(list->topLevelItem(i)->text(0)) + "=" +
                            platform::ui::FromQString(list->topLevelItem(i)->text(1)));
        // The author first as DEV-ENV, an id of the map: refused; then AUTHOR.
        const std::pair<const char*, std::vector<const char*>> names[] = {{"作成者", {"DEV-ENV", "AUTHOR"}},
                                                                          {"目的", {"PURPOSE"}}};
        for (const auto& [name, ids] : names) {
            list->clearSelection();
            QTreeWidgetItem* row = rowOf(list, name);
            ASSERT_NE(row, nullptr);
            list->setCurrentItem(row);
            row->setSelected(true);
            Answer([ids](Dialog& set) {
                // OK on DEV-ENV is refused and leaves the dialog open, so AUTHOR goes into the
                // same dialog. One queued answer therefore covers both attempts.
                for (const char* id : ids) {
                    Type(set, CQVXKeywordSetDlg::IDC_ID, id);
                    platform::ui::ClickControl(&set, IDOK);
                }
            });
            platform::ui::ClickControl(&d, CQVXKeywordSelectDlg::IDC_CHANGE);
        }
        // The row of CMT-PROGRAM is selected as well, to show that a keyword the map already has
        // is not taken a second time.
        for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setSelected(true);
        platform::ui::ClickControl(&d, IDOK);
    };
    Run([&] {
        // One click opens both dialogs, one after the other, so their answers are queued in that
        // order. The change dialogs queue theirs from inside the second script.
        Answer(fileDialog);
        Answer(keywordDialog);
        Click(kImport);
        EXPECT_EQ(host.messages, std::vector<std::string>{});
        EXPECT_EQ(List()->GetItemText(Row("AUTHOR"), 1), sjis("作成者"));
        EXPECT_EQ(List()->GetItemText(Row("AUTHOR"), 3), sjis("コメント（プログラム注記）"));
        EXPECT_GE(Row("PURPOSE"), 0);
        EXPECT_TRUE(page().IsModified());
    });
    // The rows as the keyword dialog showed them: the map's program note
    // keyword under its own id, the others without one.
    EXPECT_EQ(shown, (std::vector<std::string>{"=" + sjis("作成者"), "=" + sjis("目的"),
                                               "CMT-PROGRAM=" + sjis("概要")}));
    // Three rows were selected but two keywords are new; the program note keyword known as
    // CMT-PROGRAM does not add to the count.
    EXPECT_EQ(map.GetAllDocKeyword()->size(), before + 2);
    EXPECT_EQ(map.GetDocKeyword("DEV-ENV")->GetKeyword(), sjis("開発環境"));
    EXPECT_EQ(map.GetDocKeyword("CMT-PROGRAM")->GetKeyword(), sjis("概要"));
    ASSERT_NE(map.GetDocKeyword("AUTHOR"), nullptr);
    EXPECT_EQ(map.GetDocKeyword("AUTHOR")->GetUser(), 8);
    EXPECT_EQ(map.GetDocKeyword("AUTHOR")->GetGetType(), 5);
    ASSERT_NE(map.GetDocKeyword("PURPOSE"), nullptr);
    EXPECT_EQ(map.GetDocKeyword("PURPOSE")->GetKeyword(), sjis("目的"));
}

// With a library that cannot be used, the click ends in a message of its own, different from that
// for a failed export. No dialog answer is queued, and the map must keep its size.
TEST_F(KeywordPage, ImportWithoutItsLibraryIsRefused) {
    ProductFolder product;
    product.UseBrokenLibrary();
    const size_t before = map.GetAllDocKeyword()->size();
    Run([&] {
        Click(kImport);
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_ERR_0320"});
    });
    EXPECT_EQ(map.GetAllDocKeyword()->size(), before);
}

}  // namespace
}  // namespace settingstest
