// The editor's window with each element's pages, and its dialogs, on a
// 1366x768 screen: nothing lies outside its window and every caption fits.
#include <QGuiApplication>
#include <QScreen>
#include <set>

#include "apps/grammar/CAboutDlg.h"
#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "platform/ui/testing/layout_check.h"

namespace grammartest {
namespace {

using platform::ui::testing::ShownLayoutFaults;
using Faults = std::vector<std::string>;

// Measures layout with the real application running on the fixture grammar: the main window is
// checked once per tree element, and a dialog is checked from inside its modal run. The dialog
// tests select an element first, because the buttons they click act on the current one.
class FitTest : public GrammarTest {
protected:
    void SetUp() override {
        path = dir.file("g.crf");
        WriteFixtureGrammar(path);
        ASSERT_TRUE(Start({path}));
    }
    // The faults of the dialog a click opens; the dialog is then cancelled.
    Faults DialogFaults(int button) {
        Faults faults;
        bool ran = false;
        // The driver must be queued before the click, since the click returns only after the modal
        // run has ended. The base fixture hands the dialog to this driver while it is still shown,
        // the state in which its layout is measured.
        drivers.push_back([&](platform::ui::Dialog& d) {
            ran = true;
            faults = ShownLayoutFaults(&d);
            d.EndDialog(platform::ui::IDCANCEL);
        });
        Click(button);
        EXPECT_TRUE(ran) << button;
        return faults;
    }
    void Walk(QTreeWidgetItem* item, std::set<std::string>& faults) {
        if (!item) return;
        Select(item);
        // A set keeps a fault that recurs on several elements down to one entry in the failure
        // output.
        for (const std::string& f : ShownLayoutFaults(View()->window())) faults.insert(f);
        for (int i = 0; i < item->childCount(); ++i) Walk(item->child(i), faults);
    }
    std::string path;
};

TEST_F(FitTest, TheScreenIsTheSmallOne) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.width(), 1366);
    EXPECT_EQ(area.height(), 768);
}

TEST_F(FitTest, TheWindowFitsWithEveryElementsPages) {
    std::set<std::string> faults;
    Walk(Tree()->topLevelItem(0), faults);
    EXPECT_EQ(faults, std::set<std::string>{});
}

TEST_F(FitTest, TheDialogsFit) {
    Select(Item({1, 0}));
    EXPECT_EQ(DialogFaults(1003), Faults{}) << "removal rules";
    Select(Item({0, 0}));
    // The switch to regular expressions comes first: 1062 is disabled for a plain string, and
    // Click fails on a disabled control.
    Click(1013);
    EXPECT_EQ(DialogFaults(1062), Faults{}) << "regular expressions";
    Select(Item({0}));
    EXPECT_EQ(DialogFaults(1059), Faults{}) << "preview";
    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    EXPECT_EQ(ShownLayoutFaults(&about), Faults{}) << "about";
    about.EndDialog(platform::ui::IDCANCEL);
}

}  // namespace
}  // namespace grammartest
