// Printing a delivered set: the order of the writer calls, the report of a
// failed call, start failures, and real printing to a print-to-file folder.
#include <QLabel>
#include <algorithm>

#include "apps/printmgr/CQVXProgressDlg.h"
#include "apps/printmgr/QVXPrintDocumentSet.h"
#include "apps/printmgr/tests/print_run_fixture.h"
#include "apps/printmgr/tests/printmgr_fixture.h"
#include "platform/com/dispatch_object.h"

namespace printmgrtest {
namespace {

using platform::com::FaultInjection;
using platform::com::MemberKind;

// A call as "W:" or "X:" (Word, Excel) and its documents joined by blanks.
std::vector<std::string> Calls(const std::vector<QVXPrintGroup>& groups) {
    // A blank is added only together with a document, so a group without documents comes out as a
    // bare "W:" or "X:". The second grouping test relies on that to see an empty call.
    std::vector<std::string> calls;
    for (const QVXPrintGroup& g : groups) {
        std::string call = g.excel ? "X:" : "W:";
        for (const std::string& d : g.documents) call += " " + d;
        calls.push_back(call);
    }
    return calls;
}

// Works on names alone: no document exists and nothing is printed. Nearly every kind is recorded
// in reverse, so a grouping that merely kept the recorded order would fail.
TEST(PrintGroups, FollowTheDeliveredOrderOfTheDocumentKinds) {
    CQVXDocuments set;
    // Recorded in an order of its own; the print order is fixed.
    set.AddDocumentName(820010, "", "", "copies.xlsx");
    set.AddDocumentName(810020, "", "CPY1", "cpy1_layout.docx");
    set.AddDocumentName(810010, "", "CPY1", "cpy1_area.docx");
    set.AddDocumentName(710010, "", "COM1", "com1_def.docx");
    set.AddDocumentName(720010, "", "", "commons.xlsx");
    // Each of these items gets a Word call of its own, unlike the screens below, whose two items
    // share one call.
    set.AddDocumentName(1010010, "", "GUI1", "gui1.docx");
    set.AddDocumentName(1010010, "", "GUI2", "gui2.docx");
    set.AddDocumentName(1020010, "", "", "guis.xlsx");
    set.AddDocumentName(610020, "", "CLS1", "cls1_methods.docx");
    set.AddDocumentName(610010, "", "CLS1", "cls1_def.docx");
    set.AddDocumentName(510010, "", "FIL1", "fil1_area.docx");
    set.AddDocumentName(420010, "", "", "forms.xlsx");
    set.AddDocumentName(410031, "", "FRM1", "frm1_group2.docx");
    set.AddDocumentName(410010, "", "FRM1", "frm1_layout.docx");
    set.AddDocumentName(310020, "", "SCR1", "scr1_items.docx");
    // SCR2 is recorded between the two SCR1 documents, yet both SCR1 documents print first: the
    // documents are gathered by item, and SCR1 was stored before SCR2.
    set.AddDocumentName(310010, "", "SCR2", "scr2_layout.docx");
    set.AddDocumentName(310010, "", "SCR1", "scr1_layout.docx");
    set.AddDocumentName(320010, "", "", "screens.xlsx");
    // Two main programs of two items each.
    for (const char* main : {"MAIN1", "MAIN2"})
        for (const char* item : {"A", "B"}) {
            const std::string p = std::string(main) + "_" + item;
            // The four kinds of an item are recorded in a mixed order. Expected are the structure
            // and the workbook item by item, and then, once per main program, module and sections
            // of A followed by those of B in a single call.
            set.AddDocumentName(210020, main, p, p + "_sections.docx");
            set.AddDocumentName(210010, main, p, p + "_module.docx");
            set.AddDocumentName(220020, main, p, p + "_modules.xlsx");
            set.AddDocumentName(210040, main, p, p + "_structure.docx");
        }
    set.AddDocumentName(220010, "", "", "programs.xlsx");
    set.AddDocumentName(110020, "", "SYS", "contents.docx");
    set.AddDocumentName(110010, "", "SYS", "cover.docx");
    // Numbers the run does not print.
    set.AddDocumentName(920010, "", "", "dictionary.xlsx");
    set.AddDocumentName(910010, "", "DIC1", "dic1.docx");

    // A call goes to one application, so a change between Word and Excel starts a new group. Where
    // a kind has a list workbook, it comes right before the documents of that kind, as
    // screens.xlsx does before the scr documents.
    const std::vector<std::string> expected = {
        "W: cover.docx contents.docx",
        "X: programs.xlsx",
        "W: MAIN1_A_structure.docx",
        "X: MAIN1_A_modules.xlsx",
        "W: MAIN1_B_structure.docx",
        "X: MAIN1_B_modules.xlsx",
        "W: MAIN1_A_module.docx MAIN1_A_sections.docx MAIN1_B_module.docx MAIN1_B_sections.docx",
        "W: MAIN2_A_structure.docx",
        "X: MAIN2_A_modules.xlsx",
        "W: MAIN2_B_structure.docx",
        "X: MAIN2_B_modules.xlsx",
        "W: MAIN2_A_module.docx MAIN2_A_sections.docx MAIN2_B_module.docx MAIN2_B_sections.docx",
        "X: screens.xlsx",
        // Items in stored order, each item's numbers in the table's order.
        "W: scr1_layout.docx scr1_items.docx scr2_layout.docx",
        "X: forms.xlsx",
        "W: frm1_layout.docx frm1_group2.docx",
        "W: fil1_area.docx",
        "W: cls1_def.docx cls1_methods.docx",
        "X: guis.xlsx",
        "W: gui1.docx",
        "W: gui2.docx",
        "X: commons.xlsx",
        "W: com1_def.docx",
        "X: copies.xlsx",
        "W: cpy1_area.docx cpy1_layout.docx",
    };
    EXPECT_EQ(Calls(QVXPrintGroups(set)), expected);
}

// Kinds that are not in the set normally give no call: there is none for a cover or for the lists,
// and P1, with neither structure nor workbook, has no item call. The definitions are the
// exception, since LONE still ends with an empty "W:".
TEST(PrintGroups, WithoutListsOrCoverTheRunStartsWithTheMainPrograms) {
    CQVXDocuments set;
    set.AddDocumentName(210010, "MAIN", "P1", "p1_module.docx");
    set.AddDocumentName(210040, "MAIN", "P2", "p2_structure.docx");
    // A main program whose items have no definitions still gets its call.
    set.AddDocumentName(220020, "LONE", "Q1", "q1_modules.xlsx");
    // The item-by-item structures come before the main program's definitions.
    const std::vector<std::string> expected = {
        "W: p2_structure.docx",
        "W: p1_module.docx",
        "X: q1_modules.xlsx",
        "W:",
    };
    EXPECT_EQ(Calls(QVXPrintGroups(set)), expected);
    // With no main program there is nothing to hang the empty definitions call on, so an empty set
    // gives no groups at all.
    EXPECT_EQ(Calls(QVXPrintGroups(CQVXDocuments())), std::vector<std::string>{});
}

// The code joins a kind and an index into the list. 0x40000000 selects MS_HCP_0005 and 0x20000000
// selects MS_HCP_0006, and the remaining bits count from zero, so 0x20000001 is the second kind
// with the second document. With neither kind bit, with both, or with an index past the list, no
// document can be named and the general MS_HCP_0007 is shown.
TEST_F(PrintMgrTest, APrintErrorNamesTheDocumentOfItsIndex) {
    const CQVXStringArray list{"/d/first.docx", "/d/second.docx"};
    const struct {
        uint32_t code;
        const char* shown;
    } cases[] = {
        {0x40000000, "MS_HCP_0005/d/first.docx"},
        {0x40000001, "MS_HCP_0005/d/second.docx"},
        {0x20000001, "MS_HCP_0006/d/second.docx"},
        {0x40000002, "MS_HCP_0007"},  // outside the list
        {0xC0000000, "MS_HCP_0007"},  // the high bit belongs to the index
        {0x10000000, "MS_HCP_0007"},
        {0x60000000, "MS_HCP_0007"},
        {0x00000001, "MS_HCP_0007"},
    };
    for (const auto& c : cases) {
        // Starts at a value the call is not expected to return, so the 0 checked below must come
        // from ShowPrintError.
        int result = -1;
        EXPECT_EQ(Act([&] { result = ShowPrintError(&app, list, c.code); }), Messages{c.shown})
            << std::hex << c.code;
        EXPECT_EQ(result, 0);
    }
    // The reason the application gave follows on a line of its own.
    const std::string reason = sjis("印刷サービス（/run/cups/cups.sock）に接続できません。");
    EXPECT_EQ(Act([&] { ShowPrintError(&app, list, 0x20000001, reason); }),
              Messages{"MS_HCP_0006/d/second.docx\n" + reason});
    // The reason is added even when the message can name no document.
    EXPECT_EQ(Act([&] { ShowPrintError(&app, list, 0x10000000, reason); }),
              Messages{"MS_HCP_0007\n" + reason});
}

// Goes through the start of a run step by step: control file, Word, Excel. Each stage repairs the
// failure before it, so that the next one is reached. Every case has to return 0 and show exactly
// one message.
TEST_F(PrintRunTest, StartFailuresStopBeforeAnythingIsPrinted) {
    CQVXDocuments set;
    set.AddDocumentName(110010, "", "SYS", folder + "/cover.docx");
    // No print control file yet.
    EXPECT_EQ(Act([&] { EXPECT_EQ(PrintDocumentSet(&app), 0); }), Messages{"MS_HCP_0010"});
    // A damaged one.
    qvtest::WriteFile(folder + "/PRTCTRL(SYS).PMF", "not a document record");
    EXPECT_EQ(Act([&] { EXPECT_EQ(PrintDocumentSet(&app), 0); }), Messages{"MS_HCP_0010"});
    WriteControl(folder, "SYS", set);

    // The braces forbid a narrowing conversion and 0x80080005 does not fit a signed 32-bit
    // integer, so the value is cast to SCODE explicitly.
    const platform::com::ServerError refused{static_cast<platform::com::SCODE>(0x80080005), "injected", 0,
                                             true};
    // The control file is valid by now, so the same MS_HCP_0010 as above is this time caused by
    // Word.
    FaultInjection::Set("Word.Application", 0x18, MemberKind::Get, refused);
    EXPECT_EQ(Act([&] { EXPECT_EQ(PrintDocumentSet(&app), 0); }), Messages{"MS_HCP_0010"});
    // Without this the run would stop at Word again and never reach the Excel failure.
    FaultInjection::Clear();

    // Excel does not start: Word, started already, is quit again.
    FaultInjection::Set("Excel.Application", "Version", MemberKind::Get, refused);
    // Quit is made to fail too, because a successful quit would leave no trace. The failure stays
    // in the writer as errWordEnd, which proves that the call was made.
    FaultInjection::Set("Word.Application", 0x451, MemberKind::Method, refused);
    // The writers belong to the test and are passed in, so that their error codes can still be
    // read after the run.
    CQVXOutputWordProc word;
    CQVXOutputExcelProc excel;
    EXPECT_EQ(Act([&] { EXPECT_EQ(PrintDocumentSet(&app, word, excel), 0); }), Messages{"MS_HCP_0011"});
    EXPECT_EQ(word.GetErrorCode(), CQVXOutputProc::errWordEnd) << "Word's Quit was called";
    // The spool folder need not exist for this: Jobs() opens it with an error code, and a folder
    // that cannot be read counts as empty.
    EXPECT_EQ(Jobs(), std::vector<std::string>{});
}

// Follows the window through its states: created and playing, finished with the clip stopped and
// the text changed, then hidden by a separate DestroyWindow.
TEST_F(PrintMgrTest, TheProgressWindowPlaysTheClipUntilTheEnd) {
    const std::string clip = qvtest::SourceDir() + "/product/prt.avi";
    CQVXProgressDlg progress(clip);
    ASSERT_TRUE(progress.Create(IDD_PROGRESS));
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.IsPlaying()) << "the clip is read by its content";
    EXPECT_EQ(progress.GetStatusText(), sjis("印刷処理中"));
    EXPECT_EQ(progress.windowTitle(), ToQString(sjis("ドキュメント印刷（状態表示）")));
    // The window asks for no close button, so its title bar offers no way to dismiss it during a
    // run.
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
    progress.SetFinished();
    EXPECT_FALSE(progress.IsPlaying());
    EXPECT_EQ(progress.GetStatusText(), sjis("印刷処理完了"));
    progress.DestroyWindow();
    EXPECT_FALSE(progress.isVisible());

    // Without its clip the window still comes up.
    CQVXProgressDlg bare(work.file("none/prt.avi"));
    // A clip that cannot be found must not make Create fail. The window then simply does not play,
    // and SetFinished still has to change the text.
    ASSERT_TRUE(bare.Create(IDD_PROGRESS));
    EXPECT_FALSE(bare.IsPlaying());
    bare.SetFinished();
    EXPECT_EQ(bare.GetStatusText(), sjis("印刷処理完了"));
}

}  // namespace
}  // namespace printmgrtest
