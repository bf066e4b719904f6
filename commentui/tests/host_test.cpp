// Every entry called by name as a host calls it, with scripted dialogs.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <thread>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXCrfFileDlg.h"
#include "commentui/CQVXCrfSetDlg.h"
#include "commentui/CQVXKeywordSelectDlg.h"
#include "commentui/CQVXKeywordSetDlg.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "request/CQVXOOpKeywordArray.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;
using platform::text::sjis;

namespace {

using ExportEntry = int (*)(tagQVXDLGPARAM*, const CQVXOOpKeywordArray*, CQVXOOpKeywordArray*, QVXHelpProc,
                            QVXMessageProc);
using DescriptionEntry = int (*)(tagQVXDLGPARAM*, std::string*, QVXHelpProc, QVXMessageProc);
using ConvertEntry = int (*)(tagQVXDLGPARAM*, CQVXOOpConvertJPInf*, QVXHelpProc, QVXMessageProc);

// A stand-in editor that records its arguments, one per line.
std::string MakeEditor(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/qvgrammar";
    // The script writes to a temporary name and renames it at the end, so a test that waits for
    // the .args file cannot read it half written.
    qvtest::WriteFile(program,
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

std::string WaitForFile(const std::string& path) {
    // The editor runs as a separate process, so its output may come after the entry has returned.
    // 400 rounds of 10 ms wait about four seconds at most.
    for (int i = 0; i < 400 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A file that did not appear in time gives an empty string, which then fails the caller's
    // comparison instead of stopping the test.
    return std::filesystem::exists(path) ? qvtest::ReadFile(path) : std::string();
}

TEST_F(Host, ANullHelpCallbackRefusesEveryEntry) {
    CQVXOOpKeywordArray in, out;
    std::string text;
    CQVXOOpConvertJPInf convert;
    void* module = DictModule();
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, nullptr, MessageProc), -1);
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileSet")(&block, nullptr, MessageProc), -1);
    EXPECT_EQ(Entry<ExportEntry>("QVXExportCommentRuleFile")(&block, &in, &out, nullptr, MessageProc), -1);
    EXPECT_EQ(
        Entry<DescriptionEntry>("QVXGetDescriptionCommentRuleFile")(&block, &text, nullptr, MessageProc), -1);
    EXPECT_EQ(Entry<BlockEntry>("QVXItemdicEnviroment")(&block, nullptr, MessageProc), -1);
    EXPECT_EQ(Entry<ModuleEntry>("QVXItemdicFile")(&block, &module, nullptr, MessageProc), -1);
    EXPECT_EQ(Entry<ModuleEntry>("QVXItemdicSet")(&block, &module, nullptr, MessageProc), -1);
    EXPECT_EQ(Entry<ConvertEntry>("QVXItemdicConvertRule")(&block, &convert, nullptr, MessageProc), -1);
    // A null block or keyword list is refused too.
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileSet")(nullptr, HelpProc, MessageProc), -1);
    EXPECT_EQ(Entry<ExportEntry>("QVXExportCommentRuleFile")(&block, nullptr, &out, HelpProc, MessageProc),
              -1);
    // These refusals are silent: even where a message callback was passed, nothing is reported
    // through it.
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Host, WithoutMessageCallbackTheLibraryShowsItsOwnBox) {
    std::vector<ui::MessageBoxRequest> boxes;
    // The script answers the box in place of a user and keeps the request for the checks below.
    ui::PushMessageBoxScript([&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        return ui::IDOK;
    });
    // No default grammar folder: message 300, then the dialog ends, nothing starts.
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, nullptr), 0);
    // Stop here if the count is wrong, because the lines below index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "BALDORE QV-MIRVEL");
    EXPECT_EQ(boxes[0].text, Text(300));
    EXPECT_EQ(boxes[0].flags, 48u);
}

TEST_F(Host, HelpButtonAndF1GiveTheDialogsTopic) {
    // Without a grammar folder the dialog would end with message 300 before the script could
    // click.
    Put(block.szPathB, dir.path().string());
    ui::PushDialogScript([](ui::Dialog& d) {
        ui::ClickControl(&d, 9);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the topic is recorded before OK closes
        // the dialog.
        QCoreApplication::sendEvent(&d, &f1);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
    // The button and the key each report topic 2 once.
    EXPECT_EQ(g_topics, (std::vector<int>{2, 2}));
}

// One grammar and a product folder that is named in the block but not created. Tests that need an
// editor make it with MakeEditor; the test of the missing editor relies on its absence.
struct EditCase : Host {
    std::string grammars = dir.file("grammars");
    std::string product = dir.file("product");
    void SetUp() override {
        Host::SetUp();
        std::filesystem::create_directories(grammars);
        qvtest::WriteFile(grammars + "/base.crf", GrammarText());
        Put(block.szPathB, grammars);
        Put(block.szProductFolder, product);
    }
    static void Edit(ui::Dialog& d) {
        // Row 0 is base.crf; it is the sole grammar in the tests that use this script.
        SelectRow(d, CQVXCrfFileDlg::IDC_LIST, 0);
        ui::ClickControl(&d, CQVXCrfFileDlg::IDC_EDIT);
    }
};

TEST_F(EditCase, EditStartsTheEditorWithTheFileTwice) {
    const std::string program = MakeEditor(product);
    ui::PushDialogScript(Edit);
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
    const std::string path = grammars + "/base.crf";
    // The editor takes the file to write first and the file to start from second. Editing passes
    // the same path for both, creating passes the new file and then the template.
    EXPECT_EQ(WaitForFile(program + ".args"), path + "\n" + path + "\n");
}

TEST_F(EditCase, CreateStartsTheEditorWithTheNewFileAndTheTemplate) {
    const std::string program = MakeEditor(product);
    ui::PushDialogScript([](ui::Dialog& d) {
        SelectRow(d, CQVXCrfFileDlg::IDC_LIST, 0);
        // The create dialog opens inside the click on IDC_CREATE below, so its script has to be
        // queued before that click.
        ui::PushDialogScript([](ui::Dialog& c) {
            Type(c, 1109, "new.txt");
            ui::ClickControl(&c, ui::IDOK);
        });
        ui::ClickControl(&d, CQVXCrfFileDlg::IDC_CREATE);
    });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
    // "new.txt" does not end in .crf, so the extension is added and the path becomes new.txt.crf;
    // the selected row supplies the template.
    EXPECT_EQ(WaitForFile(program + ".args"), grammars + "/new.txt.crf\n" + grammars + "/base.crf\n");
}

TEST_F(EditCase, EditorFromTheInstallsProgramFolder) {
    // <prefix>/share/qv-mirvel is the product folder, <prefix>/bin holds the programs.
    const std::string prefix = dir.file("prefix");
    // The editor is placed in bin alone and the product folder stays empty, so arguments can be
    // recorded only if the search goes from <prefix>/share/qv-mirvel up to <prefix>/bin. The
    // trailing separator on the product folder must not disturb that.
    const std::string program = MakeEditor(prefix + "/bin");
    Put(block.szProductFolder, prefix + "/share/qv-mirvel/");
    std::filesystem::create_directories(prefix + "/share/qv-mirvel");
    ui::PushDialogScript(Edit);
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
    EXPECT_FALSE(WaitForFile(program + ".args").empty());
}

TEST_F(EditCase, MissingEditorOrProductFolderAndClose) {
    ui::PushDialogScript(Edit);
    // The two failures have their own codes: -4 when the product folder is set but holds no
    // editor, -1 when the product folder itself is empty.
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), -4);
    Put(block.szProductFolder, "");
    ui::PushDialogScript(Edit);
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), -1);
    // The Close button starts nothing.
    const std::string program = MakeEditor(product);
    Put(block.szProductFolder, product);
    ui::PushDialogScript([](ui::Dialog& d) { ui::ClickControl(&d, ui::IDOK); });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
    // A started editor would write its file a little later, so give it time before checking that
    // none is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(program + ".args"));
}

TEST_F(EditCase, SetRegistersAndReleasesIntoPathA) {
    // The list now holds base.crf in row 0 and other.crf in row 1.
    qvtest::WriteFile(grammars + "/other.crf", GrammarText());
    block.nTargetKind = 2;
    Put(block.szTargetName, "G1");
    // A path in another folder with the same base name as row 0; the dialog is to mark that row as
    // the applied one.
    Put(block.szPathA, "/elsewhere/base.crf");
    std::string caption;
    // Starts at a value that is no row, so the check for 0 fails if the script did not run.
    int appliedRow = -2;
    ui::PushDialogScript([&](ui::Dialog& d) {
        caption = GetDlgItemText(&d, CQVXCrfSetDlg::IDC_TARGET_CAPTION);
        appliedRow = dynamic_cast<CQVXCrfSetDlg&>(d).GetAppliedRow();
        SelectRow(d, CQVXCrfSetDlg::IDC_LIST, 1);
        // Register picks the selected row and OK ends the dialog; the entry then leaves the full
        // path in szPathA.
        ui::ClickControl(&d, CQVXCrfSetDlg::IDC_REGISTER);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileSet")(&block, HelpProc, MessageProc), 0);
    EXPECT_EQ(caption, sjis("グループ名"));
    EXPECT_EQ(appliedRow, 0);  // by base name, whatever the folder
    EXPECT_EQ(std::string(block.szPathA), grammars + "/other.crf");

    // This run starts from the path registered above, so the empty szPathA at the end is the work
    // of the release button.
    ui::PushDialogScript([](ui::Dialog& d) {
        ui::ClickControl(&d, CQVXCrfSetDlg::IDC_RELEASE);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileSet")(&block, HelpProc, MessageProc), 0);
    EXPECT_EQ(std::string(block.szPathA), "");

    ui::PushDialogScript([](ui::Dialog& d) { ui::ClickControl(&d, ui::IDCANCEL); });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileSet")(&block, HelpProc, MessageProc), -3);
    Put(block.szPathB, "");
    // No script is queued, because an empty grammar folder ends the entry with message 300. The
    // set entry returns -2 for this, while the edit entry returns 0.
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileSet")(&block, HelpProc, MessageProc), -2);
    EXPECT_TRUE(WasShown(300));
}

TEST_F(EditCase, ExportReturnsOnlyUnregisteredKeywords) {
    CQVXOOpKeywordArray registered;
    CQVXOOpKeyword known("K1", sjis("プログラム名").c_str(), "alias1", nullptr);
    known.SetKeywordFrom(5);
    registered.Add(known, true);
    CQVXOOpKeywordArray out;
    // An entry left from before, to show that a successful export replaces the list instead of
    // adding to it.
    out.Add(CQVXOOpKeyword("OLD"), true);
    std::vector<std::string> shownIds;
    // Scripts are used in the order they are queued, one for each dialog as it opens: first the
    // file selection, then the keyword selection.
    ui::PushDialogScript([](ui::Dialog& d) { ui::ClickControl(&d, ui::IDOK); });  // file selection
    ui::PushDialogScript([&](ui::Dialog& d) {
        CQVXListCtrl* list = ListOf(d, CQVXKeywordSelectDlg::IDC_LIST);
        // Read the identifiers before any change, since giving row 0 an identifier alters the
        // list.
        for (int i = 0; i < list->GetItemCount(); ++i) shownIds.push_back(list->GetItemText(i, 0));
        // Row 0 has no identifier (sorted first); give it one.
        list->clearSelection();
        SelectItem(list, 0);
        ui::PushDialogScript([](ui::Dialog& s) {
            Type(s, CQVXKeywordSetDlg::IDC_ID, "K2");
            ui::ClickControl(&s, ui::IDOK);
        });
        ui::ClickControl(&d, CQVXKeywordSelectDlg::IDC_CHANGE);
        // K1 is selected as well, so that the filter has something to drop: registered already
        // holds it, and K2 alone comes back.
        for (int i = 0; i < list->GetItemCount(); ++i) list->SetSelected(i, true);
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(
        Entry<ExportEntry>("QVXExportCommentRuleFile")(&block, &registered, &out, HelpProc, MessageProc), 0);
    EXPECT_EQ(shownIds, (std::vector<std::string>{"", "K1"}));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out.GetAt(0).GetKeywordID(), "K2");
    EXPECT_EQ(out.GetAt(0).GetKeywordName(), sjis("概要"));
    EXPECT_EQ(out.GetAt(0).GetKeywordFrom(), 5);

    // Keyword choice cancelled: -3 and the out list as it was.
    ui::PushDialogScript([](ui::Dialog& d) { ui::ClickControl(&d, ui::IDOK); });
    ui::PushDialogScript([](ui::Dialog& d) { ui::ClickControl(&d, ui::IDCANCEL); });
    EXPECT_EQ(
        Entry<ExportEntry>("QVXExportCommentRuleFile")(&block, &registered, &out, HelpProc, MessageProc), -3);
    // This one entry is still K2 from the successful run.
    EXPECT_EQ(out.GetSize(), 1);
    // File selection cancelled: 0 and an empty list.
    ui::PushDialogScript([](ui::Dialog& d) { ui::ClickControl(&d, ui::IDCANCEL); });
    // Cancelling the file selection counts as success with nothing chosen, so the list is emptied;
    // cancelling the keyword choice above left it alone.
    EXPECT_EQ(
        Entry<ExportEntry>("QVXExportCommentRuleFile")(&block, &registered, &out, HelpProc, MessageProc), 0);
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(EditCase, DescriptionOfAGrammarFile) {
    // Old text in the result, which both outcomes must replace: the description on success, an
    // empty string with -2 when the file is missing.
    std::string text = "stale";
    Put(block.szPathA, grammars + "/base.crf");
    EXPECT_EQ(
        Entry<DescriptionEntry>("QVXGetDescriptionCommentRuleFile")(&block, &text, HelpProc, MessageProc), 0);
    EXPECT_EQ(text, sjis("説明"));
    Put(block.szPathA, grammars + "/none.crf");
    EXPECT_EQ(
        Entry<DescriptionEntry>("QVXGetDescriptionCommentRuleFile")(&block, &text, HelpProc, MessageProc),
        -2);
    EXPECT_EQ(text, "");
}

}  // namespace
