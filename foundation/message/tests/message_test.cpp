// Tests of the catalogues and the message dialog.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <vector>

#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/fs/files.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/testing/qt_environment.h"

using namespace platform::ui;
using platform::text::sjis;

namespace {

// Runs the catalogue reader and the message dialog against real files in a temporary folder and a
// real Qt dialog. A test writes a CSV catalogue, builds a map from it, queues scripts that look at
// the dialog and press its buttons, and then compares results, texts and opened help pages.
// Scripts go into a shared queue, so they are pushed before the call that shows the window. Help
// pages never reach a real viewer in the fixture's tests, since a hook takes the request. The last
// tests cover a catalogue that changes on disk between reads.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvmessage_tests");

using Dlg = CQVXDLGMessageBox;

// Gives every test its own folder and records each request to open a page as a pair of target and
// folder.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this, so TearDown has to remove it before the fixture is destroyed.
        SetShellOpenHook([this](const std::string& target, const std::string& folder) {
            opened.emplace_back(target, folder);
            return true;
        });
    }
    void TearDown() override {
        // A script left over from a failed test would otherwise answer the first dialog of the
        // next one.
        ClearDialogScripts();
        SetShellOpenHook({});
    }
    // Puts a header in front of the body, because the reader drops the first line whatever it
    // holds; the body's first line is thus the first entry.
    std::string WriteCatalogue(const std::string& body) {
        std::string path = dir.file("MSGFILE.CSV");
        qvtest::WriteFile(path, "ID,TYPE,MESSAGE,SUPPLY,STYLE,HELPTYPE,HELPADDRESS\r\n" + body);
        return path;
    }
    // A help page in the catalogue's folder.
    void WritePage(const std::string& relative) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(relative)).parent_path());
        qvtest::WriteFile(dir.file(relative), "<html></html>");
    }
    // The texts of the message boxes shown while f runs.
    std::vector<std::string> Boxes(const std::function<void()>& f) {
        std::vector<std::string> texts;
        // Four answers are queued, more than a test expects, so that a surplus box is recorded and
        // shows up in the count. The unused ones are cleared after f, or they would answer boxes
        // of later tests.
        for (int i = 0; i < 4; ++i)
            PushMessageBoxScript([&texts](const MessageBoxRequest& r) {
                texts.push_back(r.text);
                return IDOK;
            });
        f();
        ClearMessageBoxScripts();
        return texts;
    }
    qvtest::TempDir dir;
    std::vector<std::pair<std::string, std::string>> opened;
};

// What a script saw of the dialog.
struct Seen {
    // Converted to Shift-JIS, while the other strings here stay UTF-8 as Qt gives them; expected
    // values must be written accordingly.
    std::string caption;
    // Index 0 is the left button, 1 the middle and 2 the right, as in StyleCase.
    bool visible[3] = {};
    std::string text[3];
    bool isDefault[3] = {};
    bool detailVisible = false;
    std::string type, message, supply;
};

// Makes a script that fills seen and then runs the given action. It keeps a reference to seen, so
// seen must outlive the dialog; the action is copied.
DialogScript Observe(Seen& seen, std::function<void(Dialog&)> then) {
    return [&seen, then](Dialog& d) {
        seen.caption = platform::text::FromUtf8(d.windowTitle().toStdString());
        const int ids[3] = {Dlg::IDC_BUTTON_LEFT, Dlg::IDC_BUTTON_MIDDLE, Dlg::IDC_BUTTON_RIGHT};
        for (int i = 0; i < 3; ++i) {
            auto* b = d.GetDlgItemAs<QPushButton>(ids[i]);
            seen.visible[i] = b->isVisible();
            seen.text[i] = b->text().toStdString();
            seen.isDefault[i] = b->isDefault();
        }
        seen.detailVisible = d.GetDlgItem(Dlg::IDC_BUTTON_DETAIL)->isVisible();
        seen.type = d.GetDlgItemAs<QLineEdit>(Dlg::IDC_EDIT_TYPE)->text().toStdString();
        seen.message = d.GetDlgItemAs<QPlainTextEdit>(Dlg::IDC_EDIT_MESSAGE)->toPlainText().toStdString();
        seen.supply = d.GetDlgItemAs<QPlainTextEdit>(Dlg::IDC_EDIT_SUPPLY)->toPlainText().toStdString();
        // Comes last, as the action usually ends the dialog and visibility could no longer be
        // read.
        then(d);
    };
}

TEST_F(MessageTest, CatalogueLineBecomesEntry) {
    CQVXMessageInformationMap map(
        dir.str() + "/",
        WriteCatalogue(sjis(
            "MS_COM_0001,確認,保存しますか？\\n変更は失われます。,補足\\n二行,3,1,help/a.html,#x,y\r\n")));
    EXPECT_EQ(map.GetCount(), 1u);
    const CQVXMessageInformation* e = map.Lookup("MS_COM_0001");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessageType(), sjis("確認"));
    // The two characters \n in the file become a real CR LF in the entry.
    EXPECT_EQ(e->GetMessage(), sjis("保存しますか？\r\n変更は失われます。"));
    EXPECT_EQ(e->GetMessageSupply(), sjis("補足\r\n二行"));
    EXPECT_EQ(e->GetMessageStyle(), 3);
    EXPECT_EQ(e->GetHelpType(), 1);
    EXPECT_EQ(e->GetHelpAdrress(), "help/a.html,#x,y");  // commas stay in the last field
    EXPECT_EQ(map.GetMessage("MS_COM_0001"), e->GetMessage());
    std::string help;
    e->GetHelpMessage(&help);
    EXPECT_EQ(help, e->GetMessage());
}

TEST_F(MessageTest, CatalogueReadingRules) {
    const std::string path = WriteCatalogue(
        "A,t,first,,0,0,\n"    // LF line ends are read too
        "B,t,x,,abc,7z,\r\n"   // numbers as atoi reads them
        "short,line,only\r\n"  // fewer than six commas: no entry
        "\r\n"
        "A,t,second,,1,0,\r\n"  // the later line wins
        "a,t,lower,,0,0,");     // ids keep their case; last line without end
    CQVXMessageInformationMap map("", path);
    // Three ids remain from six lines: A, B and a. The second A replaces the first, and the short
    // and empty lines give nothing.
    EXPECT_EQ(map.GetCount(), 3u);
    EXPECT_EQ(map.GetMessage("A"), "second");
    EXPECT_EQ(map.Lookup("A")->GetMessageStyle(), 1);
    EXPECT_EQ(map.GetMessage("a"), "lower");
    // The style abc has no leading digits and gives 0; the help type 7z gives 7.
    EXPECT_EQ(map.Lookup("B")->GetMessageStyle(), 0);
    EXPECT_EQ(map.Lookup("B")->GetHelpType(), 7);
    EXPECT_EQ(map.Lookup("short"), nullptr);
    EXPECT_EQ(map.GetMessage("missing"), "");
}

// The first line is dropped by its position, not its content: HEAD has a full set of fields and is
// still no entry.
TEST_F(MessageTest, HeaderLineIsNeverAnEntry) {
    std::string path = dir.file("h.csv");
    qvtest::WriteFile(path, "HEAD,t,m,s,0,0,x\r\nNEXT,t,m,s,0,0,x\r\n");
    CQVXMessageInformationMap map("", path);
    EXPECT_EQ(map.Lookup("HEAD"), nullptr);
    EXPECT_NE(map.Lookup("NEXT"), nullptr);
}

TEST_F(MessageTest, ReadResults) {
    CQVXMessageInformationMap none;
    // The result tells the cases apart: 0 for a map without a file, -2 for a file that is not
    // there, 1 for a file that was read, even an empty one.
    EXPECT_EQ(none.ReadMessageFile(), 0);
    CQVXMessageInformationMap missing("", dir.file("nothing.csv"));
    EXPECT_EQ(missing.ReadMessageFile(), -2);
    EXPECT_EQ(missing.GetCount(), 0u);
    std::string empty = dir.file("empty.csv");
    qvtest::WriteFile(empty, "");
    EXPECT_EQ(CQVXMessageInformationMap("", empty).ReadMessageFile(), 1);
    // The catalogue is found whatever the case of its name on disk.
    qvtest::WriteFile(dir.file("msgfile.csv"), "h\r\nX,t,m,s,0,0,\r\n");
    CQVXMessageInformationMap folded("", dir.file("MSGFILE.CSV"));
    EXPECT_NE(folded.Lookup("X"), nullptr);
}

// A product folder with a Japanese name: the catalogue's path is Shift-JIS
// inside the system and UTF-8 on disk.
TEST_F(MessageTest, ACatalogueInAJapaneseFolderIsRead) {
    const std::string folder = dir.str() + "/" + sjis("製品フォルダ");
    ASSERT_TRUE(platform::fs::MakeFolder(folder));
    ASSERT_TRUE(std::filesystem::is_directory(dir.path() / "製品フォルダ"));
    qvtest::WriteFile(folder + "/MSGFILE.CSV", "h\r\nX,t,m,s,0,0,\r\n");
    EXPECT_NE(CQVXMessageInformationMap("", folder + "/MSGFILE.CSV").Lookup("X"), nullptr);
    // The search that ignores case must work below the Japanese folder too: the disk has
    // helpfile.csv, the map asks for HELPFILE.CSV.
    qvtest::WriteFile(folder + "/helpfile.csv", "h\r\nY,t,m,s,0,0,\r\n");
    EXPECT_NE(CQVXMessageInformationMap("", folder + "/HELPFILE.CSV").Lookup("Y"), nullptr);
}

TEST_F(MessageTest, ConvStringLfCountsLinesAndKeepsTrailBytes) {
    struct Case {
        std::string in, out;
        // The count is the number of breaks plus one, so an empty string is one line and a lone
        // escape is two.
        short lines;
    } cases[] = {
        {"", "", 1},
        {"a\\nb\\nc", "a\r\nb\r\nc", 3},
        {"\\n", "\r\n", 2},
        {"a\\", "a\\", 1},
        {"a\\\\n", "a\\\r\n", 2},
        // 0x5C after a lead byte is a trail byte ("表"), not an escape.
        {sjis("表n"), sjis("表n"), 1},
        {sjis("表\\n"), sjis("表") + "\r\n", 2},
    };
    for (const Case& c : cases) {
        // The function edits its argument in place, hence the copy. For the input a, backslash,
        // backslash, n, the first backslash stays because no n follows it, and the second pairs
        // with the n.
        std::string s = c.in;
        EXPECT_EQ(CQVXMessageInformationMap::ConvStringLf(&s), c.lines) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}

// What the dialog must show for one style: the caption of each button from left to right, and the
// index of the one Enter presses.
struct StyleCase {
    int style;
    const char* captions[3];  // null: hidden
    int defaultButton;
};

// Styles 9 and -1 lie outside 0 to 5 and must look like style 0, a single OK in the middle. Only
// style 3 has its default on the left.
const StyleCase kStyles[] = {
    {0, {nullptr, "OK", nullptr}, 1},    {1, {nullptr, "OK", "キャンセル"}, 1},
    {2, {"失敗", "再試行", "無視"}, 1},  {3, {"はい", "いいえ", "キャンセル"}, 0},
    {4, {nullptr, "はい", "いいえ"}, 1}, {5, {nullptr, "再試行", "キャンセル"}, 1},
    {9, {nullptr, "OK", nullptr}, 1},    {-1, {nullptr, "OK", nullptr}, 1},
};

// The expected result of a button, with the same fallback to style 0 as the dialog. A 0 in the
// table marks a hidden button and is never asked for, since the caller skips those.
int ResultOf(int style, int button) {
    static const int results[6][3] = {
        {0, IDOK, 0},     {0, IDOK, IDCANCEL},    {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {0, IDYES, IDNO}, {0, IDRETRY, IDCANCEL},
    };
    return results[(style >= 0 && style <= 5) ? style : 0][button];
}

// Opens the dialog once for every visible button, because each press ends it. The layout is
// therefore checked again on each round, 15 times in all for the eight styles.
TEST_F(MessageTest, EachStyleShowsItsButtonsAndReturnsTheirResults) {
    const int ids[3] = {Dlg::IDC_BUTTON_LEFT, Dlg::IDC_BUTTON_MIDDLE, Dlg::IDC_BUTTON_RIGHT};
    for (const StyleCase& c : kStyles) {
        CQVXMessageInformation entry("t", "m", "s", c.style, 0, "");
        for (int button = 0; button < 3; ++button) {
            // A hidden button cannot end the dialog, so pressing it here would leave the call
            // waiting.
            if (!c.captions[button]) continue;
            Seen seen;
            // Capturing button by reference is fine, as the script runs inside ShowMessageWindow
            // in the same round.
            PushDialogScript(Observe(seen, [&](Dialog& d) { ClickControl(&d, ids[button]); }));
            EXPECT_EQ(entry.ShowMessageWindow(""), ResultOf(c.style, button)) << c.style << "/" << button;
            EXPECT_EQ(seen.caption, sjis("メッセージ"));
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(seen.visible[i], c.captions[i] != nullptr) << c.style << "/" << i;
                if (c.captions[i]) {
                    EXPECT_EQ(seen.text[i], c.captions[i]);
                }
                EXPECT_EQ(seen.isDefault[i], i == c.defaultButton) << c.style << "/" << i;
            }
        }
    }
}

// Styles 0, 2 and 4 have no cancel button and still return IDCANCEL here, so a caller must be
// ready for it whatever the style.
TEST_F(MessageTest, EscapeOrCloseGivesCancelInEveryStyle) {
    for (const StyleCase& c : kStyles) {
        CQVXMessageInformation entry("t", "m", "s", c.style, 0, "");
        PushDialogScript([](Dialog& d) { PressEscape(&d); });
        EXPECT_EQ(entry.ShowMessageWindow(""), IDCANCEL) << c.style;
        PushDialogScript([](Dialog& d) { CloseWindow(&d); });
        EXPECT_EQ(entry.ShowMessageWindow(""), IDCANCEL) << c.style;
    }
}

TEST_F(MessageTest, HiddenButtonsAnswerNothing) {
    CQVXMessageInformation entry("t", "m", "s", 0, 0, "");
    PushDialogScript([](Dialog& d) {
        // click() on a QPushButton works while the button is hidden as long as it is enabled, so
        // hiding alone would not keep the dialog from ending. Style 0 hides both of these buttons.
        d.GetDlgItemAs<QPushButton>(Dlg::IDC_BUTTON_LEFT)->click();
        d.GetDlgItemAs<QPushButton>(Dlg::IDC_BUTTON_RIGHT)->click();
        EXPECT_TRUE(d.isVisible());
        ClickControl(&d, Dlg::IDC_BUTTON_MIDDLE);
    });
    EXPECT_EQ(entry.ShowMessageWindow(""), IDOK);
}

TEST_F(MessageTest, DetailsButtonOpensHelpAndDialogStays) {
    // The folder is passed with two trailing separators on purpose, to show that the shell gets it
    // without them.
    CQVXMessageInformationMap map(
        dir.str() + "//", WriteCatalogue(sjis("MS_COM_0001,確認,一行目\\n二行目,補足,3,1,help/a.html\r\n")));
    WritePage("help/a.html");
    Seen seen;
    PushDialogScript(Observe(seen, [](Dialog& d) {
        // The details button must not end the dialog; only the left button after it does, and in
        // style 3 that one means yes.
        ClickControl(&d, Dlg::IDC_BUTTON_DETAIL);
        EXPECT_TRUE(d.isVisible());
        ClickControl(&d, Dlg::IDC_BUTTON_LEFT);
    }));
    EXPECT_EQ(map.ShowMessageWindow("MS_COM_0001"), IDYES);
    EXPECT_TRUE(seen.detailVisible);
    EXPECT_EQ(seen.type, "確認");
    // The entry holds CR LF, but QPlainTextEdit gives its text back with a bare LF.
    EXPECT_EQ(seen.message, "一行目\n二行目");
    EXPECT_EQ(seen.supply, "補足");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "help/a.html");
    EXPECT_EQ(opened[0].second, dir.str());  // trailing separators gone
}

// Type 0 hides the details button, type 1 shows it and opens the page, and type 2 shows it but
// opens nothing.
TEST_F(MessageTest, HelpTypesDecideDetailsButton) {
    struct Case {
        int helpType;
        bool visible;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const Case& c : cases) {
        // The fixture's list lives through all three cases, so it is emptied for the count to be
        // that of one case.
        opened.clear();
        CQVXMessageInformation entry("t", "m", "s", 0, static_cast<int16_t>(c.helpType), "h.html");
        WritePage("h.html");
        Seen seen;
        PushDialogScript(Observe(seen, [](Dialog& d) {
            // Sent for type 0 as well, where the button is hidden: the click must open nothing.
            ClickControl(&d, Dlg::IDC_BUTTON_DETAIL);
            ClickControl(&d, Dlg::IDC_BUTTON_MIDDLE);
        }));
        EXPECT_EQ(entry.ShowMessageWindow(dir.str()), IDOK);
        EXPECT_EQ(seen.detailVisible, c.visible) << c.helpType;
        EXPECT_EQ(opened.size(), c.helpType == 1 ? 1u : 0u) << c.helpType;
    }
}

TEST_F(MessageTest, ReplacementTextAndFreeMessages) {
    CQVXMessageInformationMap map("", WriteCatalogue("X,type,catalogue text,sup,1,1,h\r\n"));
    Seen seen;
    PushDialogScript(Observe(seen, [](Dialog& d) { ClickControl(&d, Dlg::IDC_BUTTON_RIGHT); }));
    // The given text replaces only the message. Supply text and style still come from the entry,
    // so style 1 puts cancel on the right.
    EXPECT_EQ(map.ShowMessageWindow("X", "given text"), IDCANCEL);
    EXPECT_EQ(seen.message, "given text");
    EXPECT_EQ(seen.supply, "sup");

    PushDialogScript(Observe(seen, [](Dialog& d) { ClickControl(&d, Dlg::IDC_BUTTON_MIDDLE); }));
    // This overload takes type, text and style directly and needs no catalogue entry, which leaves
    // the supply text empty and the details button hidden. Style 4 has yes in the middle.
    EXPECT_EQ(map.ShowMessageWindow(sjis("警告").c_str(), sjis("続けますか？").c_str(), 4), IDYES);
    EXPECT_EQ(seen.type, "警告");
    EXPECT_EQ(seen.message, "続けますか？");
    EXPECT_EQ(seen.supply, "");
    EXPECT_FALSE(seen.detailVisible);
    EXPECT_EQ(seen.text[1], "はい");
    EXPECT_EQ(seen.text[2], "いいえ");
}

TEST_F(MessageTest, UnknownIdShowsNoMessageAndAnUnknownHelpTopicIsNamed) {
    CQVXMessageInformationMap map("", WriteCatalogue(""));
    // No script is queued, so a dialog shown here would have nobody to answer it.
    EXPECT_EQ(map.ShowMessageWindow("NOPE"), 0);
    // The result is 1 even though no page was opened; only the message box tells the user that the
    // topic is unknown.
    std::vector<std::string> boxes = Boxes([&] { EXPECT_EQ(map.ShowHelpWindow("HP_NOPE_0001"), 1); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("HP_NOPE_0001"), std::string::npos) << boxes[0];
    EXPECT_TRUE(opened.empty());
}

TEST_F(MessageTest, ShowHelpWindowOpensOnlyHelpTypeOne) {
    CQVXMessageInformationMap map(
        dir.str() + "/",
        WriteCatalogue(
            "HP_TOP_0001,,topic,,0,1,help/top.html\r\nHP_TOP_0002,,topic,,0,2,help/other.html\r\n"));
    WritePage("help/top.html");
    WritePage("help/other.html");
    // Both calls run inside one Boxes, so an empty list proves that the type 2 topic is passed
    // over without a message, and still returns 1.
    EXPECT_TRUE(Boxes([&] {
                    EXPECT_EQ(map.ShowHelpWindow("HP_TOP_0001"), 1);
                    EXPECT_EQ(map.ShowHelpWindow("HP_TOP_0002"), 1);
                }).empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(std::string("help/top.html"), dir.str()));
}

TEST_F(MessageTest, AHelpTopicWithoutItsPageIsNamedInAMessage) {
    CQVXMessageInformationMap map(
        dir.str() + "/", WriteCatalogue(sjis("HP_TOP_0001,ヘルプ,設計書の出力,,0,1,help/top.html\r\n")));
    // The page has not been written yet, so the message must name both the topic's text and the
    // full path that was looked for.
    std::vector<std::string> boxes = Boxes([&] { map.ShowHelpWindow("HP_TOP_0001"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(sjis("設計書の出力")), std::string::npos);
    EXPECT_NE(boxes[0].find(dir.file("help/top.html")), std::string::npos);
    EXPECT_TRUE(opened.empty());
    // Nothing that opens the page: told as well.
    WritePage("help/top.html");
    // Replaces the recording hook for the rest of this test. Now the page exists but opening it
    // fails, which has to end in a message as well.
    SetShellOpenHook([](const std::string&, const std::string&) { return false; });
    boxes = Boxes([&] { map.ShowHelpWindow("HP_TOP_0001"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(sjis("設計書の出力")), std::string::npos);
}

TEST_F(MessageTest, HelpFolderTrimKeepsTrailBytesAndRoot) {
    // Slashes and backslashes are both trimmed, any number of them; the second literal is /p
    // followed by two backslashes.
    EXPECT_EQ(QVXTrimHelpFolder("/p///"), "/p");
    EXPECT_EQ(QVXTrimHelpFolder("/p\\\\"), "/p");
    // Trimming stops at the root, which would otherwise become an empty path.
    EXPECT_EQ(QVXTrimHelpFolder("/"), "/");
    EXPECT_EQ(QVXTrimHelpFolder(sjis("/表")), sjis("/表"));  // ends in a 0x5C trail byte
}

}  // namespace

namespace {

// A catalogue read before is read again once its file is changed, however
// it was changed: the maps made afterwards give the new texts, the maps
// made before keep theirs.
TEST(CatalogueFileTest, AMapReadsTheFileAsItIsWhenItIsMade) {
    // One way of changing the file, with a name for the failure trace.
    struct Case {
        const char* how;
        std::function<void(const std::string& path, const std::string& text)> change;
    };
    const std::vector<Case> cases = {
        {"replaced by another file",
         [](const std::string& path, const std::string& text) {
             // The new text arrives under the old name as a different file, complete at the moment
             // of the rename.
             qvtest::WriteFile(path + ".new", text);
             std::filesystem::rename(path + ".new", path);
         }},
        {"written in place", [](const std::string& path, const std::string& text) {
             qvtest::WriteFile(path, text);
             // Times of its own, whatever the clock's grain.
             std::filesystem::last_write_time(
                 path, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
         }}};
    const std::string header =
        sjis("メッセージID,種別,メッセージ,補足,スタイル,ヘルプ種別,ヘルプアドレス") + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        qvtest::TempDir dir;
        const std::string path = dir.file("MSGFILE.CSV");
        qvtest::WriteFile(path, header + "MS_T_0001,INFO,first\\ntext,,0,0,\r\n");
        // Two maps are made from the unchanged file before the change, so the later read cannot
        // pass merely because the file had never been read.
        const CQVXMessageInformationMap before(dir.str() + "/", path);
        const CQVXMessageInformationMap again(dir.str() + "/", path);
        EXPECT_EQ(again.GetMessage("MS_T_0001"), "first\r\ntext");
        c.change(path, header + "MS_T_0001,INFO,second,,0,0,\r\nMS_T_0002,INFO,added,,0,0,\r\n");
        const CQVXMessageInformationMap after(dir.str() + "/", path);
        // The new map must have the new text and the added id; a result kept from the earlier
        // reads would still give the first text and one entry.
        EXPECT_EQ(after.GetMessage("MS_T_0001"), "second");
        EXPECT_EQ(after.GetMessage("MS_T_0002"), "added");
        EXPECT_EQ(after.GetCount(), 2u);
        // A map made earlier holds its own entries and does not follow the file.
        EXPECT_EQ(before.GetMessage("MS_T_0001"), "first\r\ntext");
        EXPECT_EQ(before.GetCount(), 1u);
    }
}

// A second read of a map adds the file's entries to those it holds, and
// changes no other map of the same file.
TEST(CatalogueFileTest, ReadingAgainAddsTheFilesEntries) {
    qvtest::TempDir dir;
    const std::string header = "ID,TYPE,MESSAGE,SUPPLY,STYLE,HELPTYPE,HELP\r\n";
    const std::string path = dir.file("A.CSV");
    qvtest::WriteFile(path, header + "MS_A,INFO,a,,0,0,\r\nMS_B,INFO,b,,0,0,\r\n");
    CQVXMessageInformationMap map(dir.str() + "/", path);
    const CQVXMessageInformationMap other(dir.str() + "/", path);
    // The new file leaves out MS_A, changes MS_B and adds MS_C, one case for each outcome of the
    // merge.
    qvtest::WriteFile(path + ".new", header + "MS_B,INFO,other b,,0,0,\r\nMS_C,INFO,c,,0,0,\r\n");
    std::filesystem::rename(path + ".new", path);
    EXPECT_EQ(map.ReadMessageFile(), 1);
    // MS_A stays from the first read although the file no longer has it, MS_B is replaced and MS_C
    // is new. Reading again never removes an entry.
    EXPECT_EQ(map.GetCount(), 3u);
    EXPECT_EQ(map.GetMessage("MS_A"), "a");
    EXPECT_EQ(map.GetMessage("MS_B"), "other b");
    EXPECT_EQ(map.GetMessage("MS_C"), "c");
    // The other map was read from the same file and must not share its entries with the one read
    // again.
    EXPECT_EQ(other.GetCount(), 2u);
    EXPECT_EQ(other.GetMessage("MS_B"), "b");
}

}  // namespace
