// The callbacks a program hands to the comment dialog library: help topics
// to help ids, and messages shown under their kind's caption with the
// buttons of the style bits.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

namespace {

using platform::text::sjis;
namespace ui = platform::ui;

// Checks the topic-to-help-id mapping on its own, then the message callback against the real
// dialog. The mapping cases sit at the edges of two runs, topics 1 to 6 and 7 to 12, and just
// outside them, where the id is empty. The callback test queues a script for each case, which
// reads the dialog's fields and presses a button while the callback runs. The callback reaches its
// catalogues through pointers set beforehand, so that test sets them first and takes them back at
// the end.
TEST(LibraryCallbacks, HelpTopicsMapToTheAdministrationHelp) {
    const std::pair<int, const char*> cases[] = {{1, "HP_ADM_0501"},
                                                 {6, "HP_ADM_0506"},
                                                 {7, "HP_ADM_0600"},
                                                 {12, "HP_ADM_0605"},
                                                 {0, ""},
                                                 {13, ""},
                                                 {-1, ""}};
    for (const auto& [type, id] : cases) EXPECT_EQ(QVXLibraryHelpId(type), id) << type;
}

TEST(LibraryCallbacks, MessagesTakeTheCaptionOfTheirKindAndTheFirstStyleBit) {
    CQVXMessageInformationMap messages, help;
    EXPECT_EQ(LibraryMessageCallback("text", 1, 1), 0) << "no catalogues yet";
    // The callback side is given the addresses of two locals, so they must stay alive until the
    // pointers are set back to null.
    QVXSetLibraryCallbackCatalogues(&messages, &help);

    struct Case {
        int type;
        unsigned flags;
        const char* caption;
        int button;  // the button the user presses
        int result;
    };
    // Flags 3 carries bits 0 and 1; the middle button gives IDOK there, where the bit 1 layout
    // would give retry.
    const Case cases[] = {
        {1, 1, "確認", CQVXDLGMessageBox::IDC_BUTTON_RIGHT, ui::IDCANCEL},  // OK / Cancel
        {3, 3, "確認", CQVXDLGMessageBox::IDC_BUTTON_MIDDLE, ui::IDOK},     // bit 0 wins
        {2, 2, "エラー", CQVXDLGMessageBox::IDC_BUTTON_LEFT, ui::IDABORT},  // abort / retry / ignore
        {5, 4, "", CQVXDLGMessageBox::IDC_BUTTON_RIGHT, ui::IDNO},          // yes / no
        {0, 8, "", CQVXDLGMessageBox::IDC_BUTTON_MIDDLE, ui::IDOK},         // OK alone
    };
    for (const Case& c : cases) {
        std::string type, text;
        // Queued before the call, because the callback returns only once a button has ended the
        // dialog.
        ui::PushDialogScript([&](ui::Dialog& d) {
            type = ui::FromQString(d.GetDlgItemAs<QLineEdit>(CQVXDLGMessageBox::IDC_EDIT_TYPE)->text());
            text = ui::FromQString(
                d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText());
            ui::ClickControl(&d, c.button);
        });
        EXPECT_EQ(LibraryMessageCallback(sjis("辞書を作成しますか？").c_str(), c.type, c.flags), c.result)
            << c.type << "/" << c.flags;
        EXPECT_EQ(type, sjis(c.caption)) << c.type;
        EXPECT_EQ(text, sjis("辞書を作成しますか？"));
    }
    EXPECT_EQ(LibraryMessageCallback(nullptr, 1, 1), 0);
    // Each case used up exactly the one script it queued.
    EXPECT_EQ(ui::PendingDialogScripts(), 0u);
    QVXSetLibraryCallbackCatalogues(nullptr, nullptr);
}

}  // namespace
