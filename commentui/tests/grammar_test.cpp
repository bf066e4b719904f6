// Grammar file list, create dialog and file-name check over temporary folders.
#include <filesystem>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXCrfCreateDlg.h"
#include "commentui/CQVXCrfFileDlg.h"
#include "commentui/CQVXCrfListCtrl.h"
#include "platform/text/sjis.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;
using platform::text::sjis;

namespace {

TEST(FileName, ForbiddenCharactersAndDoubleByteNames) {
    // In Shift-JIS the second byte of 表, ソ and 能 is 0x5C, the code of the backslash. A check that
    // went byte by byte would refuse these names. The last case, 表 followed by a colon, shows that
    // the scan goes on correctly after a double-byte character.
    struct Case {
        const char* utf8;
        int valid;
    } cases[] = {
        {"plain.crf", 1}, {"", 1},      {"表", 1},  {"表示.crf", 1}, {"ソ能", 1}, {"a:b", 0},
        {"a|b", 0},       {"a\\b", 0},  {"a/b", 0}, {"a,b", 0},      {"a;b", 0},  {"*.crf", 0},
        {"a?", 0},        {"\"a\"", 0}, {"<a>", 0}, {"表:", 0},
    };
    // An empty name counts as valid here; the create dialog refuses it on its own, with message
    // 302.
    for (const Case& c : cases) EXPECT_EQ(IsValidFileName(sjis(c.utf8)), c.valid) << c.utf8;
}

TEST(PathRoutines, SeparatorsAndNames) {
    EXPECT_EQ(TrimLastSeparator("/a/b/ "), "/a/b");
    EXPECT_EQ(TrimLastSeparator(sjis("/a/表")), sjis("/a/表"));  // trail byte 0x5C is no separator
    EXPECT_EQ(AddLastSeparator("/a"), "/a/");
    // An empty folder stays empty, since adding a separator would turn it into the root folder.
    EXPECT_EQ(AddLastSeparator(""), "");
    // Just the last extension is cut off, and below a dot in a folder name is not taken for an
    // extension.
    EXPECT_EQ(GetBaseFilename("/x/new.txt.crf"), "new.txt");
    EXPECT_EQ(GetExtension("/x.y/name"), "");
    // Spaces are trimmed around every part of the path, while the one inside "a b" stays.
    EXPECT_EQ(DeleteFrontRearSpace(" /tmp / a b /c.err "), "/tmp/a b/c.err");
}

struct CrfList : Host {
    // These initialisers run after the Host base is constructed, so dir is ready for them.
    std::string a = dir.file("a");
    std::string b = dir.file("b");
    void SetUp() override {
        // googletest calls the most derived SetUp alone, so the base one has to be called here.
        Host::SetUp();
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(b);
        qvtest::WriteFile(a + "/one.crf", GrammarText("first"));
        qvtest::WriteFile(a + "/Two.CRF", GrammarText());
        qvtest::WriteFile(a + "/skip.txt", "x");
        // Same base name as in the first folder, but with contents that are no grammar: the row is
        // still listed, with an empty description.
        qvtest::WriteFile(b + "/one.crf", "not a grammar");
    }
};

TEST_F(CrfList, SameFolderBySeparatorOrCaseIsListedOnce) {
    // Three spellings of one folder: trailing separator, identical, and other letter case. Were
    // any taken for a second folder, its two grammars would be listed twice and the count would be
    // 4.
    for (const std::string& user : {a + "/", a, dir.file("A")}) {
        CQVXCrfListCtrl list;
        list.Fill(a, user);
        EXPECT_EQ(list.GetItemCount(), 2) << user;
    }
}

TEST_F(CrfList, RowsOfBothFoldersWithDescriptionsAndPaths) {
    CQVXCrfListCtrl list;
    list.Fill(a, b);
    ASSERT_EQ(list.GetItemCount(), 3);
    // Capitals sort before small letters, so "Two" precedes "one". The two equal names follow in
    // folder order, a before b.
    EXPECT_EQ(list.GetItemText(0, 0), "Two");
    EXPECT_EQ(list.GetItemText(1, 0), "one");
    EXPECT_EQ(list.GetItemText(2, 0), "one");
    EXPECT_EQ(list.GetItemText(1, 1) + "|" + list.GetItemText(2, 1), "first|");
    EXPECT_EQ(list.GetItemPath(0), a + "/Two.CRF");  // rebuilt with ".crf", found as spelt
    EXPECT_EQ(list.GetItemPath(1), a + "/one.crf");
    EXPECT_EQ(list.GetItemPath(2), b + "/one.crf");
    EXPECT_EQ(list.GetItemPath(-1), "");
    // The search ignores letter case and gives the first of the two equal names.
    EXPECT_EQ(FindItemByName(&list, "ONE"), 1);
    EXPECT_EQ(FindItemByName(&list, ""), -1);
}

TEST_F(CrfList, CreateDialogNames) {
    qvtest::WriteFile(a + "/exists.crf", "x");
    struct Case {
        const char* typed;
        std::vector<int> answers;  // to the overwrite question
        std::string result;        // empty: dialog stays
        int shown;
    } cases[] = {
        {"new.txt", {}, a + "/new.txt.crf", 0},
        {"New.Crf", {}, a + "/New.Crf", 0},
        {"plain", {}, a + "/plain.crf", 0},
        {"*.crf", {}, "", 312},
        {"", {}, "", 302},
        {"a:b", {}, "", 312},
        {"exists", {ui::IDNO}, "", 303},
        {"exists", {ui::IDYES}, a + "/exists.crf", 303},
    };
    for (const Case& c : cases) {
        // Messages are cleared for each case, so the checks below see what this name alone caused.
        g_messages.clear();
        g_answers.assign(c.answers.begin(), c.answers.end());
        CQVXCrfCreateDlg dialog;
        dialog.SetFolder(a);
        ui::PushDialogScript([&](ui::Dialog& d) {
            // "*.crf" is the text the dialog opens with, so that case clicks OK on the untouched
            // box.
            if (c.typed[0] != '*') Type(d, CQVXCrfCreateDlg::IDC_EDIT_NAME, c.typed);
            ui::ClickControl(&d, ui::IDOK);
        });
        // The script clicks OK once. A refused name leaves the dialog open with nothing more to
        // do, and the run then ends as IDCANCEL with an empty result path.
        const int result = dialog.RunModal();
        EXPECT_EQ(result, c.result.empty() ? ui::IDCANCEL : ui::IDOK) << c.typed;
        EXPECT_EQ(dialog.GetResultPath(), c.result) << c.typed;
        if (c.shown)
            EXPECT_TRUE(WasShown(c.shown, c.shown == 312 ? c.typed : nullptr)) << c.typed;
        else
            EXPECT_TRUE(g_messages.empty()) << c.typed;
    }
    EXPECT_FALSE(std::filesystem::exists(a + "/new.txt.crf"));  // the editor writes it
}

TEST_F(CrfList, DeleteAsksAndRemovesTheFile) {
    Put(block.szPathB, a);
    // The answers are used in order: the first delete is declined and the file stays, the second
    // is confirmed. The third click has no selection, so it shows message 305 and needs no answer.
    g_answers = {ui::IDNO, ui::IDYES};
    int rows = -1;
    ui::PushDialogScript([&](ui::Dialog& d) {
        // Row 1 is "one", because "Two" sorts first.
        SelectRow(d, CQVXCrfFileDlg::IDC_LIST, 1);
        ui::ClickControl(&d, CQVXCrfFileDlg::IDC_DELETE);  // No
        ui::ClickControl(&d, CQVXCrfFileDlg::IDC_DELETE);  // Yes
        rows = ListOf(d, CQVXCrfFileDlg::IDC_LIST)->GetItemCount();
        ListOf(d, CQVXCrfFileDlg::IDC_LIST)->clearSelection();
        ui::ClickControl(&d, CQVXCrfFileDlg::IDC_DELETE);  // nothing selected
        ui::ClickControl(&d, ui::IDOK);
    });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(std::filesystem::exists(a + "/one.crf"));
    EXPECT_TRUE(WasShown(306, "one"));
    EXPECT_TRUE(WasShown(305));
    EXPECT_EQ(g_messages[0].style, 308u);
}

}  // namespace
