// Every page of the print manager, its messages and its progress window on
// a 1366x768 screen: nothing lies outside its window and every caption fits.
#include "apps/printmgr/CQVXProgressDlg.h"
#include "apps/printmgr/tests/printmgr_fixture.h"
#include "platform/ui/testing/layout_check.h"

namespace printmgrtest {
namespace {

using platform::ui::testing::ShownLayoutFaults;
using Faults = std::vector<std::string>;

// Walks the wizard page by page, and the progress window in both its states, expecting an empty
// fault list from ShownLayoutFaults each time. Pages are measured on the open sheet, whereas
// message dialogs are measured by DialogFaults from scripts queued before the action that shows
// them.
class FitTest : public PrintMgrTest {
protected:
    // The faults of every dialog the action shows, each answered with OK.
    Faults DialogFaults(const std::function<void()>& action) {
        // Shared ownership, because each queued script holds its own reference to the list.
        auto faults = std::make_shared<Faults>();
        platform::ui::ClearDialogScripts();
        // One script is queued per dialog, so up to ten can be measured. The layout is read before
        // Record handles the dialog, and the clearing after the action keeps leftover scripts from
        // answering a later one.
        for (int i = 0; i < 10; ++i)
            platform::ui::PushDialogScript([faults](platform::ui::Dialog& dialog) {
                for (const std::string& f : ShownLayoutFaults(&dialog)) faults->push_back(f);
                Messages ignored;
                Record(dialog, ignored);
            });
        action();
        platform::ui::ClearDialogScripts();
        return *faults;
    }
};

TEST_F(FitTest, EveryPageFits) {
    const std::string folder = work.file("delivered");
    fs::create_directories(folder);
    CQVXDocuments set;
    WriteControl(folder, "PAYROLL", set);
    WriteControl(folder, sjis("給与計算システム"), set);
    defaultPrinter = {"office_laser", sjis("２階 総務部")};
    auto sheet = OpenSheet();
    EXPECT_EQ(ShownLayoutFaults(sheet.get()), Faults{}) << "start page";
    ASSERT_TRUE(Next(*sheet));
    // No folder has been entered yet, so Next is expected to show a message and stay on this page,
    // where the folder is then filled in.
    EXPECT_EQ(DialogFaults([&] { Next(*sheet); }), Faults{}) << "MS_HCP_0001";
    SetText(&sheet->m_FolderPage, IDC_EDIT_FOLDER, folder);
    EXPECT_EQ(ShownLayoutFaults(sheet.get()), Faults{}) << "folder page";
    ASSERT_TRUE(Next(*sheet));
    ASSERT_TRUE(Pick(*sheet, "PAYROLL"));
    EXPECT_EQ(ShownLayoutFaults(sheet.get()), Faults{}) << "system page";
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(ShownLayoutFaults(sheet.get()), Faults{}) << "printer page";
    ASSERT_TRUE(Next(*sheet));
    EXPECT_EQ(ShownLayoutFaults(sheet.get()), Faults{}) << "summary page";
}

TEST_F(FitTest, TheProgressWindowFits) {
    CQVXProgressDlg progress(qvtest::SourceDir() + "/product/prt.avi");
    ASSERT_TRUE(progress.Create(IDD_PROGRESS));
    EXPECT_EQ(ShownLayoutFaults(&progress), Faults{});
    // Measured again after this call, as the finished state has to fit too.
    progress.SetFinished();
    EXPECT_EQ(ShownLayoutFaults(&progress), Faults{});
}

}  // namespace
}  // namespace printmgrtest
