// Dialogs made without a host speak through the program object: its
// message catalogue, its help and the platform of the open system.
#include <QPlainTextEdit>

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/dialogs/CQVXSmst45Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"
#include "apps/sysadmin/dialogs/tests/struct_fixture.h"
#include "foundation/message/CQVXDLGMessageBox.h"

using namespace structtest;

namespace {

// The dialog is given no host, so the message text has to come from the catalogue loaded into the
// program object here.
TEST(ProgramHost, MessagesComeFromTheProgramsCatalogue) {
    qvtest::TempRegistry registry;
    CQVSYSADMINApp app;
    app.m_pMessageMap = std::make_unique<CQVXMessageInformationMap>(
        qvtest::SourceDir() + "/product/", qvtest::SourceDir() + "/product/MSGFILE.CSV");
    // This has to be set before the dialog opens, because the folder edit is read as soon as the
    // first script runs.
    app.m_nPlatform = 1;

    CQVXSmst45Dlg d;
    d.SetMode(CQVXSmst45Dlg::modeAdd);
    d.SetLinkMode(CQVXSmst45Dlg::linkFolder);
    std::string shown;
    // It starts as true so that the test fails if the first script never runs.
    bool folderEnabled = true;
    platform::ui::ClearDialogScripts();
    // The scripts are queued in the order the windows open: the first drives the dialog, the
    // second the message box its OK brings up.
    platform::ui::PushDialogScript([&](platform::ui::Dialog& dlg) {
        folderEnabled = dlg.GetDlgItem(CQVXSmst45Dlg::IDC_FOLDER)->isEnabled();
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    platform::ui::PushDialogScript([&](platform::ui::Dialog& box) {
        EXPECT_EQ(box.GetTemplateId(), CQVXDLGMessageBox::IDD);
        // If the control is not found, the text stays empty and the last check fails.
        if (auto* text = box.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE))
            shown = platform::ui::FromQString(text->toPlainText());
        box.EndDialog(platform::ui::IDOK);
    });
    // No id was entered, so OK is refused and the run ends as a cancel.
    EXPECT_EQ(d.DoModal(), platform::ui::IDCANCEL);
    platform::ui::ClearDialogScripts();
    EXPECT_FALSE(folderEnabled) << "the program's system is a Solaris system";
    EXPECT_NE(shown.find(sjis("IDが入力されていません。")), std::string::npos) << shown;
}

TEST(ProgramHost, NoProgramNoMessage) {
    // A program object left over from another test would make the rest meaningless, so the test
    // stops here.
    ASSERT_EQ(CQVSYSADMINApp::GetApp(), nullptr);
    CQVXSmst49Dlg d;
    EXPECT_EQ(
        RunWith(d, [](platform::ui::Dialog& dlg) { platform::ui::ClickControl(&dlg, platform::ui::IDOK); }),
        platform::ui::IDCANCEL);
}

}  // namespace
