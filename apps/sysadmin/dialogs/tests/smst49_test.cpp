// The keyword selection dialog: its columns and rows, the source texts by
// acquisition type, the choice and its check.
#include <QHeaderView>
#include <QTest>

#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"
#include "apps/sysadmin/dialogs/tests/struct_fixture.h"
#include "sysstore/CQVXDataMap.h"

using namespace structtest;
using D = CQVXSmst49Dlg;

namespace {

// Fills a data map with keywords chosen for each test, runs the selection dialog over it by
// script, and checks the list and the id it hands back. The map starts empty, so every row seen
// comes from the test's own AddKeyword calls, which have to be made before the dialog runs.
// Messages and help topics are collected by the recording host shared between the test body and
// the script.
class Smst49Test : public ::testing::Test {
protected:
    void AddKeyword(const std::string& id, const std::string& name, const std::string& alias, uint8_t type) {
        CQVXDocKeyword keyword;
        keyword.SetKeywordId(id);
        keyword.SetKeyword(name);
        keyword.SetAlias(alias);
        keyword.SetGetType(type);
        map.AddDocKeyword(&keyword);
    }

    CQVXDataMap map;
    RecordingHost host;
};

TEST_F(Smst49Test, ListsEveryKeywordInAscendingIdOrder) {
    // The keywords are added out of order, ZZ, AA, MM, so the expected AA, MM, ZZ cannot come from
    // the order of insertion.
    AddKeyword("ZZ", sjis("最後"), "", 2);
    AddKeyword("AA", sjis("最初"), sjis("別名"), 1);
    AddKeyword("MM", sjis("中"), "", 3);
    D d(&host);
    d.SetDataMap(&map);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        EXPECT_EQ(platform::ui::FromQString(dlg.windowTitle()), sjis("キーワード選択"));
        auto* list = ListOf(dlg, D::IDC_KEYWORD_LIST);
        // A failed ASSERT leaves only this script, not the test, but that is enough to keep the
        // column reads below within range.
        ASSERT_EQ(list->GetColumnCount(), 4);
        std::vector<std::string> titles;
        for (int c = 0; c < 4; ++c) titles.push_back(platform::ui::FromQString(list->headerItem()->text(c)));
        EXPECT_EQ(titles, (std::vector<std::string>{sjis("キーワードＩＤ"), sjis("キーワード名"),
                                                    sjis("エイリアス名"), sjis("取得元")}));
        EXPECT_EQ(list->GetColumnWidth(0), list->GetColumnWidth(3));
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"AA", "MM", "ZZ"}));
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{sjis("最初"), sjis("中"), sjis("最後")}));
        // A keyword without an alias has an empty cell here; its name is not repeated in the alias
        // column.
        EXPECT_EQ(Column(list, 2), (std::vector<std::string>{sjis("別名"), "", ""}));
    });
}

TEST_F(Smst49Test, SourceTextByAcquisitionType) {
    // The table has one entry for each type from 0 to 15. Types with no source text of their own,
    // such as 7 or 12, must give an empty cell.
    const std::pair<int, const char*> expected[] = {
        {0, "なし"},
        {1, "システム"},
        {2, "利用者"},
        {3, "コメント"},
        {4, "VRN"},
        {5, "コメント（プログラム注記）"},
        {6, "コメント（クラス注記）"},
        {7, ""},
        {8, ""},
        {9, ""},
        {10, "コメント（二次入口点注記）"},
        {11, "コメント（ファイル注記）"},
        {12, ""},
        {13, ""},
        {14, "登録集"},
        {15, ""},
    };
    for (const auto& [type, text] : expected) {
        char id[8];
        // The two-digit number makes the order of ids equal the order of types: K02 sorts before
        // K10, whereas K2 would sort after it. The check below relies on this when it uses the
        // type as the row number.
        std::snprintf(id, sizeof id, "K%02d", type);
        AddKeyword(id, "name", "", static_cast<uint8_t>(type));
    }
    D d(&host);
    d.SetDataMap(&map);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        auto* list = ListOf(dlg, D::IDC_KEYWORD_LIST);
        ASSERT_EQ(list->GetItemCount(), 16);
        for (const auto& [type, text] : expected)
            EXPECT_EQ(list->GetItemText(type, 3), sjis(text)) << "type " << type;
    });
}

TEST_F(Smst49Test, OkTakesTheChosenRowAndRefusesNoChoice) {
    AddKeyword("K1", "one", "", 2);
    AddKeyword("K2", "two", "", 2);
    D d(&host);
    d.SetDataMap(&map);
    const int result = RunWith(d, [&](platform::ui::Dialog& dlg) {
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        // Checked between the two clicks on OK, so the message is known to come from the first
        // one, made with no row chosen.
        EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0110"});
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
        auto* list = ListOf(dlg, D::IDC_KEYWORD_LIST);
        SelectRows(list, {0});
        // SelectRows clears the selection first, so row 1 replaces row 0 and K2 is the expected
        // id.
        SelectRows(list, {1});
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    EXPECT_EQ(result, platform::ui::IDOK);
    EXPECT_EQ(d.GetKeywordId(), "K2");
    // Still one message: the second OK, with a row chosen, reports nothing.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Smst49Test, CancelChoosesNothing) {
    AddKeyword("K1", "one", "", 2);
    D d(&host);
    d.SetDataMap(&map);
    EXPECT_EQ(RunWith(d,
                      [&](platform::ui::Dialog& dlg) {
                          // The row is chosen before Cancel, so an empty id shows that the choice
                          // was dropped rather than not made.
                          SelectRows(ListOf(dlg, D::IDC_KEYWORD_LIST), {0});
                          platform::ui::ClickControl(&dlg, platform::ui::IDCANCEL);
                      }),
              platform::ui::IDCANCEL);
    EXPECT_EQ(d.GetKeywordId(), "");
}

TEST_F(Smst49Test, HelpButtonAndF1ShowTheTopic) {
    D d(&host);
    d.SetDataMap(&map);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        platform::ui::ClickControl(&dlg, D::IDC_HELP);
        QTest::keyClick(&dlg, Qt::Key_F1);
    });
    // One entry comes from the button and one from the key.
    EXPECT_EQ(host.help, (std::vector<std::string>{"HP_ADM_0417", "HP_ADM_0417"}));
}

}  // namespace
