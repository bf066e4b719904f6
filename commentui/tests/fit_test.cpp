// The grammar file list and the item dictionary dialogs on a 1366x768
// screen: nothing lies outside its window, every caption fits, and every
// column of the lists shows its heading and its longest text whole.
#include <QHeaderView>
#include <QTreeWidget>
#include <filesystem>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXCrfFileDlg.h"
#include "commentui/CQVXOrlFileDlg.h"
#include "outside/qvdictlib/include/qvdictlib.h"
#include "platform/ui/testing/layout_check.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

using Faults = std::vector<std::string>;

// The dialog's geometry faults and the columns narrower than their contents.
Faults DialogFaults(ui::Dialog& d, int listId) {
    Faults faults = ui::testing::ShownLayoutFaults(&d);
    // A listId that names no QTreeWidget gives null here and skips the column check, so the
    // geometry faults alone come back. Pass the id of the list itself.
    if (auto* view = qobject_cast<QTreeWidget*>(ui::FindControl(&d, listId))) {
        const QFontMetrics fm(view->font());
        for (int c = 0; c < view->header()->count(); ++c) {
            // The need starts at the heading's own hint and each row can only raise it. With a
            // hint of 60 and texts of 45 and 130 pixels it ends at 130, so a column of 120 is
            // reported and one of 130 passes.
            int needed = view->header()->sectionSizeHint(c);
            for (int row = 0; row < view->topLevelItemCount(); ++row)
                needed = std::max(needed, fm.horizontalAdvance(view->topLevelItem(row)->text(c)));
            if (view->columnWidth(c) < needed)
                faults.push_back("column " + std::to_string(c) + " needs " + std::to_string(needed) +
                                 " px, has " + std::to_string(view->columnWidth(c)));
        }
    }
    return faults;
}

struct Fit : Host {};

TEST_F(Fit, TheGrammarFileListFits) {
    const std::string a = dir.file("grammars");
    fs::create_directories(a);
    // The long name and the Japanese description give both columns a wide text to measure.
    qvtest::WriteFile(a + "/sales_management_grammar_revised.crf", GrammarText("販売管理の文法（改訂）です"));
    qvtest::WriteFile(a + "/pay.crf", GrammarText());
    Put(block.szPathB, a);
    Faults faults;
    // The script runs inside the entry call below, so faults is captured by reference and read
    // after the entry returns.
    ui::PushDialogScript([&](ui::Dialog& d) {
        faults = DialogFaults(d, CQVXCrfFileDlg::IDC_LIST);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc);
    EXPECT_EQ(faults, Faults{});
}

TEST_F(Fit, TheDictionaryListFits) {
    const std::string folder = dir.file("dics");
    fs::create_directories(folder);
    void* lib = nullptr;
    // The dictionary is created through the library and the handle is given back before the dialog
    // opens, so the list reads a finished file.
    ASSERT_EQ(InitializeORL(&lib), 0);
    QVXDICINFO info{};
    std::snprintf(info.szTitle, sizeof info.szTitle, "%s", "Payroll item dictionary of the sales system");
    ASSERT_EQ(CreateEmptyDictionary(lib, (folder + "/payroll_items.orl").c_str(), &info), 0);
    QuitORL(lib);
    Put(block.szPathA, folder);
    void* module = DictModule();
    Faults faults;
    ui::PushDialogScript([&](ui::Dialog& d) {
        // Measure while the dialog is still shown; the next step closes it.
        faults = DialogFaults(d, CQVXOrlFileDlg::IDC_LIST);
        ui::CloseWindow(&d);
    });
    Entry<ModuleEntry>("QVXItemdicFile")(&block, &module, HelpProc, MessageProc);
    EXPECT_EQ(faults, Faults{});
}

}  // namespace
