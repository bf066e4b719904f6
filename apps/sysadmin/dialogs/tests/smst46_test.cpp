// The user information dialog: which keywords its selection offers, what
// the keyword field then shows, the check on OK, and the stored values.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "apps/sysadmin/dialogs/CQVXSmst46Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"
#include "apps/sysadmin/dialogs/tests/struct_fixture.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXSysStruct.h"

using namespace structtest;
using D = CQVXSmst46Dlg;

namespace {

// Runs the dialog against a small data map and node held in the fixture, with queued scripts
// acting as the user. The constructor fills the map with keywords of three acquisition types and
// gives the node one of them already, so that a selection has something to leave out. Each test
// builds a dialog on the recording host, passes it through Prepare, runs it and checks the
// outcome. Prepare has to come before the run, since it supplies the mode, map, node and position.
class Smst46Test : public ::testing::Test {
protected:
    Smst46Test() {
        // Three of the five keywords have type 2. K_U3 is also given to the node below, which
        // leaves K_U1 and K_U2 as the ones a selection is expected to offer. K_U1 has an alias and
        // K_U2 has none, so both ways of filling the keyword field are covered.
        AddKeyword("K_SYS", sjis("作成者"), "", 1);
        AddKeyword("K_U1", sjis("担当者"), sjis("担当"), 2);
        AddKeyword("K_U2", sjis("部署"), "", 2);
        AddKeyword("K_U3", sjis("電話"), "", 2);
        AddKeyword("K_CMT", sjis("注記"), "", 3);
        CQVXSysUserInfo info;
        info.SetDocKeyword("K_U3");
        info.SetValue("123");
        node.AddSysUserInfo(&info);
    }

    void AddKeyword(const std::string& id, const std::string& name, const std::string& alias, uint8_t type) {
        CQVXDocKeyword keyword;
        keyword.SetKeywordId(id);
        keyword.SetKeyword(name);
        keyword.SetAlias(alias);
        keyword.SetGetType(type);
        map.AddDocKeyword(&keyword);
    }

    void Prepare(D& d, int mode) {
        d.SetMode(mode);
        d.SetDataMap(&map);
        d.SetNode(&node);
        d.SetPosition("PAY/SUB1");
    }

    CQVXDataMap map;
    CQVXSysStruct node;
    RecordingHost host;
};

TEST_F(Smst46Test, SelectionOffersTheUserKeywordsTheNodeLacks) {
    for (const std::string& pick : {std::string("K_U1"), std::string("K_U2")}) {
        // A fresh dialog for each pass keeps the first choice from carrying over into the second.
        D d(&host);
        Prepare(d, D::modeAdd);
        std::vector<std::string> offered;
        std::string shown;
        platform::ui::ClearDialogScripts();
        // Scripts are taken in the order pushed: this one for the outer dialog, the next for the
        // selection dialog that the click opens. The click returns once the inner dialog has
        // closed, so the field read after it already shows the choice.
        platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
            Type(dlg, D::IDC_VALUE, "Tanaka");
            platform::ui::ClickControl(&dlg, D::IDC_SELECT_KEYWORD);
            shown = TextOf(dlg, D::IDC_KEYWORD);
            platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        });
        platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
            EXPECT_EQ(dlg.GetTemplateId(), CQVXSmst49Dlg::IDD);
            auto* list = ListOf(dlg, CQVXSmst49Dlg::IDC_KEYWORD_LIST);
            offered = Column(list, 0);
            // The row is found by its id, so the pick does not depend on where the list places it.
            for (int i = 0; i < list->GetItemCount(); ++i)
                if (list->GetItemText(i, 0) == pick) SelectRows(list, {i});
            platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        });
        // DoModal is called directly because RunWith clears the queue and adds a single script,
        // and this run needs two.
        const int result = d.DoModal();
        platform::ui::ClearDialogScripts();
        EXPECT_EQ(offered, (std::vector<std::string>{"K_U1", "K_U2"}));
        // The alias, or the keyword name when the keyword has none.
        EXPECT_EQ(shown, pick == "K_U1" ? sjis("担当") : sjis("部署"));
        ASSERT_EQ(result, platform::ui::IDOK);
        EXPECT_EQ(d.GetKeywordId(), pick);
        EXPECT_EQ(d.GetValue(), "Tanaka");
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(Smst46Test, AddWithoutKeywordIsRefused) {
    D d(&host);
    Prepare(d, D::modeAdd);
    QWidget* focused = nullptr;
    const int result = RunWith(d, [&](platform::ui::Dialog& dlg) {
        Type(dlg, D::IDC_VALUE, "v");
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        // The focus is read inside the script, while the dialog is still up.
        focused = dlg.focusWidget();
    });
    // The script ends without closing the dialog, and such a run reports IDCANCEL; an accepted OK
    // would have given IDOK.
    EXPECT_EQ(result, platform::ui::IDCANCEL) << "the dialog stays open";
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0110"});
    EXPECT_EQ(platform::ui::ControlId(focused), static_cast<int>(D::IDC_SELECT_KEYWORD));
    // The typed v is not stored, as a refused OK takes over nothing.
    EXPECT_EQ(d.GetValue(), "");
}

TEST_F(Smst46Test, CancelledSelectionChoosesNothing) {
    D d(&host);
    Prepare(d, D::modeAdd);
    platform::ui::ClearDialogScripts();
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        platform::ui::ClickControl(&dlg, D::IDC_SELECT_KEYWORD);
        EXPECT_EQ(TextOf(dlg, D::IDC_KEYWORD), "");
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        auto* list = ListOf(dlg, CQVXSmst49Dlg::IDC_KEYWORD_LIST);
        // A row is selected before Cancel to show that a selection alone does not count: the OK in
        // the outer dialog still finds no keyword.
        SelectRows(list, {0});
        platform::ui::ClickControl(&dlg, platform::ui::IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), platform::ui::IDCANCEL);
    platform::ui::ClearDialogScripts();
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0110"});
    EXPECT_EQ(d.GetKeywordId(), "");
}

TEST_F(Smst46Test, ChangeShowsTheValuesAndStoresTheValue) {
    D d(&host);
    Prepare(d, D::modeChange);
    // Change mode is given the keyword's text and not its id, which is why GetKeywordId is still
    // empty at the end.
    d.SetKeyword(sjis("電話"));
    d.SetValue("123");
    const int result = RunWith(d, [&](platform::ui::Dialog& dlg) {
        EXPECT_EQ(platform::ui::FromQString(dlg.windowTitle()), sjis("利用者情報設定（追加／変更）"));
        EXPECT_EQ(platform::ui::FromQString(dlg.GetDlgItemAs<QLabel>(D::IDC_POSITION)->text()), "PAY/SUB1");
        EXPECT_EQ(TextOf(dlg, D::IDC_KEYWORD), sjis("電話"));
        // The keyword is fixed in this mode: its field is read-only and the button that would
        // replace it is disabled.
        EXPECT_TRUE(dlg.GetDlgItemAs<QLineEdit>(D::IDC_KEYWORD)->isReadOnly());
        EXPECT_FALSE(dlg.GetDlgItem(D::IDC_SELECT_KEYWORD)->isEnabled());
        EXPECT_EQ(TextOf(dlg, D::IDC_VALUE), "123");
        Type(dlg, D::IDC_VALUE, "456");
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    ASSERT_EQ(result, platform::ui::IDOK);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(d.GetValue(), "456");
    EXPECT_EQ(d.GetKeywordId(), "");
}

TEST_F(Smst46Test, CancelLeavesTheValue) {
    D d(&host);
    Prepare(d, D::modeChange);
    d.SetValue("123");
    EXPECT_EQ(RunWith(d,
                      [&](platform::ui::Dialog& dlg) {
                          Type(dlg, D::IDC_VALUE, "456");
                          // Escape has to act as Cancel does, dropping the typed 456.
                          platform::ui::PressEscape(&dlg);
                      }),
              platform::ui::IDCANCEL);
    EXPECT_EQ(d.GetValue(), "123");
}

TEST_F(Smst46Test, ValueStopsAt256Bytes) {
    D d(&host);
    Prepare(d, D::modeChange);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        // The letter v takes one byte, so 256 of them just fit. Given 257, the field is expected
        // to hold 256 and neither take the longer text nor stay empty.
        Type(dlg, D::IDC_VALUE, std::string(256, 'v'));
        EXPECT_EQ(TextOf(dlg, D::IDC_VALUE).size(), 256u);
        Type(dlg, D::IDC_VALUE, std::string(257, 'v'));
        EXPECT_EQ(TextOf(dlg, D::IDC_VALUE).size(), 256u);
    });
}

TEST_F(Smst46Test, HelpButtonAndF1ShowTheTopic) {
    D d(&host);
    Prepare(d, D::modeChange);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        platform::ui::ClickControl(&dlg, D::IDC_HELP);
        QTest::keyClick(&dlg, Qt::Key_F1);
    });
    EXPECT_EQ(host.help, (std::vector<std::string>{"HP_ADM_0415", "HP_ADM_0415"}));
}

}  // namespace
