// Keyword dialogs: identifier rules, the setting dialog's checks and the
// selection dialog over grammars without keywords or unreadable ones.
#include <filesystem>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXKeywordSelectDlg.h"
#include "commentui/CQVXKeywordSetDlg.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;
using platform::text::sjis;

namespace {

using ExportEntry = int (*)(tagQVXDLGPARAM*, const CQVXOOpKeywordArray*, CQVXOOpKeywordArray*, QVXHelpProc,
                            QVXMessageProc);

TEST(KeywordId, Rules) {
    // A space is allowed inside an identifier but not at either end, and #, & and double-byte
    // characters are refused. The empty string passes this check; the setting dialog refuses it
    // separately.
    struct Case {
        const char* utf8;
        int valid;
    } cases[] = {{"ID01", 1}, {"A B", 1}, {"x-y_z!", 1}, {" ID", 0}, {"ID ", 0},
                 {"A#1", 0},  {"A&B", 0}, {"表", 0},     {"", 1}};
    for (const Case& c : cases) EXPECT_EQ(IsValidKeywordId(sjis(c.utf8)), c.valid) << c.utf8;
}

TEST_F(Host, SetDialogRefusesBadAndRegisteredIdentifiers) {
    CQVXOOpKeywordArray registered;
    registered.Add(CQVXOOpKeyword("TAKEN"), true);
    CQVXOOpKeyword keyword(nullptr, "NAME", "Alias", nullptr);
    keyword.SetKeywordFrom(5);
    CQVXKeywordSetDlg dialog;
    // Init returns 0 when there is no keyword to edit and 1 when the dialog is ready to run.
    EXPECT_EQ(dialog.Init(nullptr, &registered), 0);
    EXPECT_EQ(dialog.Init(&keyword, &registered), 1);
    std::string origin;
    ui::PushDialogScript([&](ui::Dialog& d) {
        // The name is shown but locked; the script can change the identifier and the alias.
        EXPECT_FALSE(d.GetDlgItem(CQVXKeywordSetDlg::IDC_NAME)->isEnabled());
        // Each of these is refused and leaves the dialog open, so the next one can be typed into
        // the same box. They are an empty identifier, one with a leading space and one already
        // registered.
        for (const char* id : {"", " X", "TAKEN"}) {
            Type(d, CQVXKeywordSetDlg::IDC_ID, id);
            ui::ClickControl(&d, ui::IDOK);
        }
        Type(d, CQVXKeywordSetDlg::IDC_ID, "taken");  // other letter case passes
        Type(d, CQVXKeywordSetDlg::IDC_ALIAS, "ALIAS");
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(dialog.RunModal(), ui::IDOK);
    EXPECT_TRUE(WasShown(387));
    EXPECT_TRUE(WasShown(389));
    EXPECT_TRUE(WasShown(388));
    // The result is written into the keyword handed to Init, so that object has to outlive the
    // dialog.
    EXPECT_EQ(keyword.GetKeywordID(), "taken");
    EXPECT_EQ(keyword.GetKeywordAlias(), "Alias");  // same without case: kept
    EXPECT_EQ(keyword.GetKeywordName(), "NAME");
}

TEST_F(Host, SelectionOverAGrammarWithoutKeywordsOrAnUnreadableOne) {
    const std::string grammar = dir.file("empty.crf");
    // A readable grammar with no keywords: the dialog opens with an empty list instead of failing.
    qvtest::WriteFile(grammar, "[_Environment]\r\nDescription=x\r\n");
    CQVXKeywordSelectDlg dialog;
    dialog.SetGrammarFile(grammar);
    int rows = -1;
    ui::PushDialogScript([&](ui::Dialog& d) {
        rows = ListOf(d, CQVXKeywordSelectDlg::IDC_LIST)->GetItemCount();
        // With nothing selected, OK and the change button each show a message and leave the dialog
        // open, so Cancel is needed to end it.
        ui::ClickControl(&d, ui::IDOK);
        ui::ClickControl(&d, CQVXKeywordSelectDlg::IDC_CHANGE);
        ui::ClickControl(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(dialog.RunModal(), ui::IDCANCEL);
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(WasShown(386));
    EXPECT_TRUE(WasShown(385));

    // An unreadable grammar ends the keyword dialog with -1 and message 401.
    CQVXKeywordSelectDlg missing;
    missing.SetGrammarFile(dir.file("none.crf"));
    // Drop the messages of the first dialog, so that the count below is that of the failed read
    // alone.
    g_messages.clear();
    // No script is queued, since the dialog ends by itself when the grammar cannot be read.
    EXPECT_EQ(missing.RunModal(), -1);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].text, Text(401));
    EXPECT_EQ(g_messages[0].style, 48u);

    // Through the entry: the chosen file vanishes before the keywords are read.
    const std::string folder = dir.file("g");
    std::filesystem::create_directories(folder);
    qvtest::WriteFile(folder + "/gone.crf", GrammarText());
    Put(block.szPathB, folder);
    CQVXOOpKeywordArray in, out;
    out.Add(CQVXOOpKeyword("KEPT"), true);
    ui::PushDialogScript([folder](ui::Dialog& d) {
        // The file list was filled before the script runs, so the row is still there to confirm
        // although its file is gone.
        std::filesystem::remove(folder + "/gone.crf");
        ui::ClickControl(&d, ui::IDOK);
    });
    // The entry returns -3, the same code as for a cancelled keyword choice, and the out list
    // keeps its one entry.
    EXPECT_EQ(Entry<ExportEntry>("QVXExportCommentRuleFile")(&block, &in, &out, HelpProc, MessageProc), -3);
    EXPECT_EQ(out.GetSize(), 1);
}

TEST_F(Host, TwoRowsGivenOneIdentifierComeBackOnce) {
    const std::string grammar = dir.file("g.crf");
    qvtest::WriteFile(grammar, GrammarText());
    CQVXKeywordSelectDlg dialog;
    dialog.SetGrammarFile(grammar);
    ui::PushDialogScript([&](ui::Dialog& d) {
        CQVXListCtrl* list = ListOf(d, CQVXKeywordSelectDlg::IDC_LIST);
        // Each pass edits row 0 of the freshly sorted list. The rows start as "" and K1; the first
        // pass turns "" into "same", which sorts after K1, so the second pass turns K1 into
        // "SAME".
        for (const char* id : {"same", "SAME"}) {
            // The row without an identifier sorts first.
            list->clearSelection();
            SelectItem(list, 0);
            ui::PushDialogScript([id](ui::Dialog& s) {
                Type(s, CQVXKeywordSetDlg::IDC_ID, id);
                ui::ClickControl(&s, ui::IDOK);
            });
            ui::ClickControl(&d, CQVXKeywordSelectDlg::IDC_CHANGE);
        }
        // Both rows are selected, yet one comes back: identifiers that differ in letter case alone
        // count as one here, whereas the setting dialog lets "taken" pass beside "TAKEN".
        for (int i = 0; i < list->GetItemCount(); ++i) list->SetSelected(i, true);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(dialog.RunModal(), ui::IDOK);
    ASSERT_EQ(dialog.GetResult().GetSize(), 1);
    EXPECT_EQ(dialog.GetResult().GetAt(0).GetKeywordID(), "same");  // "SAME" sorts first, "same" later wins
}

}  // namespace
