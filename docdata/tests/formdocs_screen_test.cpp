// The screen layout document: fills, archive form, the tables of its output,
// the split-scroll pictures and the attention key names.
#include <filesystem>
#include <regex>

#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/tests/formdocs_support.h"
#include "platform/except/exceptions.h"
#include "platform/testing/qvtest.h"

namespace {

using namespace formdocstest;
using doctest::TestRequest;
using platform::gdi::CallOp;
using platform::gdi::GdiCall;

// A request whose drawing folder is in a temporary folder.
struct ScreenRequest {
    // The members are built before this body runs, so the temporary folder already exists when the
    // drawing folder is made in it.
    ScreenRequest() { EXPECT_TRUE(request.View().CreateMetaFileFolder(dir.str())); }
    // The transcript with the split-scroll picture's name as "<srl>".
    std::string Masked(const std::string& transcript) const {
        // The match takes the whole quoted path, from the temporary folder to the numbered
        // picture, because those parts cannot be written into an expected text. The layout
        // picture's path has no ~WMF folder and stays readable.
        static const std::regex picture("\"[^\"]*/~WMF[0-9]+/[A-Za-z]+[0-9]+\\.emf\"");
        return std::regex_replace(transcript, picture, "\"<srl>\"");
    }
    // Declared before the request, so it is destroyed after it and the folder outlives the request
    // that draws into it.
    qvtest::TempDir dir;
    TestRequest request;
};

// A slip-form screen with split scroll, attentions, an order, menus, help
// and background media.
void FillScreen(CQVXSpcDocLayDisp& doc) {
    // The values are chosen so that each table of the output has something to show. Many are
    // option codes that the document turns into words, so the numbers here and the texts in the
    // filled screen test have to be changed together.
    tagQVXCOMMONINFO info;
    info.path = "/defs/ORDER01.smd";
    info.name = J("受注入力");
    info.kind = 4;
    doc.SetCommonInfo(&info);
    doc.SetAlias(J("受注").c_str());
    doc.SetstrMetaLayout("/work/DSP0001.emf");

    tagQVXDISPLAYDEFINEINFO def;
    def.lines = 24;
    def.columns = 80;
    def.defLength = 4096;
    def.attrShare = 8;
    def.codeSystem = 4;
    def.char1 = '.';
    def.char2 = ',';
    def.option33 = 128;
    // 64 is shown as 伝票形式; the plain screen test uses 0, which is shown as 自由形式. Zero is thus a
    // real choice here and not the mark for an unset field.
    def.layoutForm = 64;
    def.option29a = 32;
    def.color = 0;
    def.lineDrawing = 128;
    def.option28 = 16;
    def.nameRule = 192;
    def.extTables = 1;
    def.option29b = 0;
    doc.SetLayDispDefine(&def);
    tagQVXDISPLAYDENPYOINFO slip{5, 3, 6, 1, 2};
    doc.SetLayDispDenpyo(&slip);
    tagQVXDISPLAYINPUTINFO in{64, 0, 15, 16, 0, 128};
    doc.SetLayDispInput(&in);
    tagQVXDISPLAYERRORINFO err{224, 16, 0, 128, 8, 0, 32, 0};
    doc.SetLayDispError(&err);
    // One set field is enough for the selection table to be written; the six fields at 0xFF become
    // empty cells.
    tagQVXDISPLAYSELECTINFO sel{32, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    doc.SetLayDispSelect(&sel);
    // The first field, 19, is the split pattern. It selects the picture and has no cell of its own
    // in table 49, which shows the other seven fields as 3, あり, 21, なし, 10, あり, なし.
    tagQVXDISPLAYSEPARATEINFO sep{19, 3, 1, 21, 0, 10, 1, 0};
    doc.SetLayDispSeparate(&sep);

    CQVXDisplayAttentionInfoArray attentions;
    attentions.Add({0x7d, J("実行"), 1, "ENTR"});
    attentions.Add({0xf1, J("ヘルプ"), 0, "PF01"});
    // Key 0x80 has no name and the flag 0xFF is unset, so the row keeps its running number 3 and
    // is otherwise empty.
    attentions.Add({0x80, "", 0xFF, ""});
    doc.SetLayDispAttention(attentions);
    // A second call adds to the attentions already there and does not replace them: the reloaded
    // document has four, and this one is written as row 4.
    CQVXDisplayAttentionInfoArray more;
    more.Add({0xa0, J("最後"), 0, "XF88"});
    doc.SetLayDispAttention(more);

    tagQVXDISPLAYORDERINFO order{"ORDIN", "A", 2, "ORDCALL"};
    CQVXDisplayOrderItemInfoArray orderItems;
    // The item kinds are written as letters, 1 as P and 3 as C.
    orderItems.Add({1, "PROG1", "ENTR", "1"});
    orderItems.Add({3, "CMD", "PF01", "2"});
    doc.SetLayDispOrder(&order, orderItems);

    CQVXDisplayMenuInfoArray menus;
    tagQVXDISPLAYMENUINFO file;
    file.menuTitle = J("ファイル");
    file.menuNo = 1;
    // The key code near the end goes through the same naming as the attention keys: 0xf2 is
    // written as PF2, 0x7a as PF10 and 0x6a as ESC.
    file.menuItems.Add({1, J("開く"), 1, J("開く"), "OPEN", 0xf2, 0});
    file.menuItems.Add({2, J("保存"), 0, "", "SAVE", 0x7a, 1});
    file.menuItems.Add({3, J("終了"), 0, "", "QUIT", 0x6a, 0});
    menus.Add(file);
    // A menu without items is stored and reloaded, but gives no row in table 53, since the rows
    // come from the items. The menu's title and number stand only in the row of its first item.
    tagQVXDISPLAYMENUINFO empty;
    empty.menuTitle = J("空");
    empty.menuNo = 2;
    menus.Add(empty);
    doc.SetLayDispMenu(menus);

    tagQVXDISPLAYHELPINFO help{"KEY1", "/help/order", J("受注の手引き")};
    doc.SetLayDispHelp(&help);
    doc.SetLayDispMedia("BACK01.bmp");
}

TEST(ScreenLayout, FilledScreenIsWrittenInItsThirteenSteps) {
    CQVXSpcDocLayDisp doc;
    FillScreen(doc);
    auto fresh = doctest::RoundTrip(doc);
    ASSERT_EQ(fresh->Menus.size(), 2u);
    ASSERT_EQ(fresh->Menus[0]->MenuItems.size(), 3u);
    EXPECT_EQ(fresh->Menus[0]->MenuItems[2]->ItemLiteral, "QUIT");
    EXPECT_EQ(fresh->Attentions.size(), 4u);

    ScreenRequest r;
    SetSpcNameOptions(r.request, 1, 1);
    Written w = Write(*fresh, r.request);
    EXPECT_EQ(w.result, 1);
    // The document keeps an error code of its own next to the result of the writer, and both have
    // to be good after a full run.
    EXPECT_EQ(fresh->GetErrorCode(), 0);
    EXPECT_EQ(
        r.Masked(w.transcript),
        "WriteTable(83)\n  [0] \"受注入力\" \"ORDER01\\n受注\" \"4\"\n"
        "WriteImage(2, \"/work/DSP0001.emf\", 32, 1)\n"
        "WriteTable(13)\n  [0] \"24\" \"80\" \"4096\" \"共有する(3バイト)\" \"JIS8＋シフトJIS\" \".\" \",\" "
        "\"する\" \"伝票形式\" \"あり\" \"指定なし\" \"線画(罫/網)\" \"なし\" \"日本語又は英数字30文字以内\" "
        "\"する\" \"なし\"\n"
        "WriteTable(47)\n  [0] \"5\" \"3\" \"6\" \"あり\" \"2\"\n"
        "WriteTable(16)\n  [0] \"あり\" \"なし\" \"青\" \"する\" \"しない\" \"高輝度\"\n"
        "WriteTable(17)\n  [0] \"エラー項目\" \"あり\" \"なし\" \"あり\" \"赤\" \"しない\" \"する\" "
        "\"低輝度\"\n"
        "WriteTable(18)\n  [0] \"項目\" \"\" \"\" \"\" \"\" \"\" \"\"\n"
        "WriteImage(3, \"<srl>\", 33, 1)\n"
        "WriteTable(49)\n  [0] \"3\" \"あり\" \"21\" \"なし\" \"10\" \"あり\" \"なし\"\n"
        "WriteTable(50)\n  [0] \"1\" \"ENTER\" \"実行\" \"あり\" \"ENTR\"\n"
        "  [1] \"2\" \"PF1\" \"ヘルプ\" \"なし\" \"PF01\"\n"
        "  [2] \"3\" \"\" \"\" \"\" \"\"\n"
        "  [3] \"4\" \"XF88\" \"最後\" \"なし\" \"XF88\"\n"
        "WriteTable(51)\n  [0] \"ORDIN\" \"A\" \"画面定義体\" \"ORDCALL\"\n"
        "WriteTable(52)\n  [0] \"1\" \"P\" \"PROG1\" \"ENTR\" \"1\"\n  [1] \"2\" \"C\" \"CMD\" \"PF01\" "
        "\"2\"\n"
        "WriteTable(53)\n"
        "  [0] \"1\" \"ファイル\" \"1\" \"1\" \"開く\" \"あり\" \"開く\" \"OPEN\" \"PF2\" \"なし\"\n"
        "  [1] \"2\" \"\" \"\" \"2\" \"保存\" \"なし\" \"\" \"SAVE\" \"PF10\" \"あり\"\n"
        "  [2] \"3\" \"\" \"\" \"3\" \"終了\" \"なし\" \"\" \"QUIT\" \"ESC\" \"なし\"\n"
        "WriteTable(54)\n  [0] \"KEY1\" \"/help/order\" \"受注の手引き\"\n"
        "WriteTable(55)\n  [0] \"BACK01.bmp\"\n");
}

TEST(ScreenLayout, PlainFreeFormScreenSkipsTheOptionalTables) {
    CQVXSpcDocLayDisp doc;
    tagQVXDISPLAYDEFINEINFO def;
    def.layoutForm = 0;
    doc.SetLayDispDefine(&def);
    tagQVXDISPLAYSEPARATEINFO sep;
    // The pattern has to be set even for a screen that is not split, because an unset one makes
    // the output fail. Pattern 0 still gives a picture, the bare frame, but no table 49.
    sep.arrangement = 0;
    doc.SetLayDispSeparate(&sep);
    ScreenRequest r;
    Written w = Write(doc, r.request);
    EXPECT_EQ(w.result, 1);
    // No picture, slip, selection, split table, order, menu, help or media.
    EXPECT_EQ(r.Masked(w.transcript),
              "WriteTable(83)\n  [0] \"\" \"\" \"\"\n"
              "WriteTable(13)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"自由形式\" \"\" \"\" \"\" "
              "\"\" \"\" \"\" "
              "\"\"\n"
              "WriteTable(16)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\"\n"
              "WriteTable(17)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n"
              "WriteImage(3, \"<srl>\", 33, 1)\n"
              "WriteTable(50)\n");
}

TEST(ScreenLayout, UnsetOrBadSplitPatternFailsWithTheDocumentsOwnError) {
    // 20 is the first number past the twenty patterns. 0xFFFF means that the setter is not called
    // at all, so the document keeps its unset state.
    for (uint16_t pattern : {uint16_t(20), uint16_t(0xFFFF)}) {
        CQVXSpcDocLayDisp doc;
        tagQVXDISPLAYSEPARATEINFO sep;
        sep.arrangement = pattern;
        if (pattern != 0xFFFF) doc.SetLayDispSeparate(&sep);
        // The media table would be the last one written, so its absence shows that the output
        // stopped at the split-scroll step.
        doc.SetLayDispMedia("M");
        ScreenRequest r;
        // The writer is used directly here because the test also needs its error code and its
        // lines, which the Write helper does not return.
        CQVXOutputRecordProc writer;
        EXPECT_EQ(doc.OutputIt(&writer, &r.request.View()), 0);
        EXPECT_EQ(doc.GetErrorCode(), CQVXSpcDocLayDisp::errScrollImage);
        EXPECT_EQ(writer.GetErrorCode(), 0);
        // Nothing after the split-scroll step.
        EXPECT_EQ(writer.GetLines().back(), "  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"");
    }
}

TEST(ScreenLayout, FailedWriterCallStopsTheOutput) {
    CQVXSpcDocLayDisp doc;
    FillScreen(doc);
    ScreenRequest r;
    // The first picture is the layout, the second the split-scroll one. The failure comes from the
    // writer, so the result is 0 while the document's own error code stays 0, unlike a picture
    // that cannot be drawn.
    Written image = Write(doc, r.request, "WriteImage", 2);
    EXPECT_EQ(image.result, 0);
    EXPECT_EQ(doc.GetErrorCode(), 0);
    EXPECT_EQ(image.transcript.find("WriteTable(49)"), std::string::npos);
    Written table = Write(doc, r.request, "WriteTable", 9);  // the order table
    EXPECT_EQ(table.result, 0);
    EXPECT_EQ(table.transcript.find("WriteTable(52)"), std::string::npos);
}

TEST(ScreenLayout, ElementVersionsAreChecked) {
    CQVXSpcDocLayDisp doc;
    FillScreen(doc);
    const std::string bytes = doctest::Store(doc);
    for (const std::string name : {"CQVXSpcDocLayDispAttn", "CQVXSpcDocLayDispOrd", "CQVXSpcDocLayDispMenu",
                                   "CQVXSpcDocLayDispMenuItem"}) {
        std::string bad = bytes;
        // The menu's name is a prefix of the menu item's: take the entry
        // whose name ends there.
        size_t at = bad.find(name);
        // A hit that goes on with Item belongs to the menu item's class, so the search moves one
        // character on and tries again. For the other names the first hit is taken.
        while (at != std::string::npos && bad.compare(at + name.size(), 4, "Item") == 0)
            at = bad.find(name, at + 1);
        ASSERT_NE(at, std::string::npos) << name;
        bad[at + name.size()] = 2;
        EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocLayDisp>(bad), platform::ArchiveException::badSchema)
            << name;
    }
}

// The cases take the ends of the runs of key codes and some codes just outside them. From 0x00 to
// 0x3f the number is the code plus one, XF1 to XF64, and 0x40 right after it has no name. The PF
// and the later XF numbers are spread over several separate runs, such as PF9 at 0xf9 and PF10 at
// 0x7a.
TEST(ScreenLayout, KeyNames) {
    struct Case {
        uint8_t key;
        const char* name;
    } cases[] = {
        {0x7d, "ENTER"}, {0x69, "取消"}, {0xd8, "ヘルプキー"}, {0x6a, "ESC"},  {0xf1, "PF1"},  {0xf9, "PF9"},
        {0x7a, "PF10"},  {0x7c, "PF12"}, {0xc1, "PF13"},       {0xc9, "PF21"}, {0x4a, "PF22"}, {0x4c, "PF24"},
        {0x00, "XF1"},   {0x3f, "XF64"}, {0xca, "XF65"},       {0xcf, "XF70"}, {0xda, "XF71"}, {0xdf, "XF76"},
        {0xea, "XF77"},  {0xef, "XF82"}, {0xfa, "XF83"},       {0xfe, "XF87"}, {0xa0, "XF88"}, {0x80, ""},
        {0xff, ""},      {0x40, ""},     {0xd0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CQVXSpcDocLayDisp::KeyNameSearch(c.key), J(c.name)) << int(c.key);
}

// The lines drawn with the solid pen after the frame, as (x1,y1)-(x2,y2).
std::vector<std::string> PatternLines(const std::vector<GdiCall>& calls) {
    std::vector<std::string> lines;
    platform::gdi::Point from;
    int solidLines = 0;
    for (const GdiCall& c : calls) {
        // A MoveTo only sets the start of the next line and adds nothing to the result.
        if (c.op == CallOp::MoveTo) from = c.points.back();
        if (c.op != CallOp::LineTo) continue;
        // Lines of another pen are skipped without moving the start point, so a solid line has to
        // follow a MoveTo or another solid line to be reported with the right start.
        if (c.state.pen.lopnStyle != platform::gdi::PS_SOLID) continue;
        const platform::gdi::Point to = c.points.back();
        // The first four solid lines are the sides of the frame. They are counted and still move
        // the start point, but are not reported.
        if (++solidLines > 4)
            lines.push_back("(" + std::to_string(from.x) + "," + std::to_string(from.y) + ")-(" +
                            std::to_string(to.x) + "," + std::to_string(to.y) + ")");
        from = to;
    }
    return lines;
}

TEST(ScreenLayout, SplitScrollPicturesOfAllTwentyPatterns) {
    // The frame runs from 2 to 102, and the split lines lie 20 inside it, at 22 and 82. The
    // shortened lines stop at another split line: leftLower starts at the top line, y 22, and
    // leftUpper ends at the bottom one, y 82.
    const std::string top = "(2,22)-(102,22)", bottom = "(2,82)-(102,82)", left = "(22,2)-(22,102)",
                      topRight = "(22,22)-(102,22)", bottomRight = "(22,82)-(102,82)",
                      leftUpper = "(22,2)-(22,82)", leftLower = "(22,22)-(22,102)",
                      leftMiddle = "(22,22)-(22,82)";
    // The index is the pattern number, and the order inside an entry is the drawing order, as
    // whole vectors are compared. Pattern 5, for example, is drawn as (2,22)-(102,22) and then
    // (22,22)-(22,102).
    const std::vector<std::vector<std::string>> expected = {
        {},
        {top},
        {bottom},
        {left},
        {top, bottom},
        {top, leftLower},
        {bottom, leftUpper},
        {left, topRight},
        {left, bottomRight},
        {top, bottom, leftMiddle},
        {top, bottomRight, leftLower},
        {bottom, topRight, leftUpper},
        {top, left},
        {bottom, left},
        {left, topRight, bottomRight},
        {top, bottom, leftLower},
        {top, bottom, leftUpper},
        {bottom, left, topRight},
        {top, left, bottomRight},
        {top, bottom, left},
    };
    qvtest::TempDir dir;
    CQVXSpcDocLayDisp doc;
    for (uint16_t pattern = 0; pattern < 20; ++pattern) {
        const std::string path = dir.file("SRL" + std::to_string(pattern) + ".emf");
        std::vector<GdiCall> calls;
        ASSERT_EQ(doc.CreateScrollImage(pattern, path, &calls), 1) << pattern;
        EXPECT_EQ(PatternLines(calls), expected[pattern]) << pattern;
        // The extent square with the null pen, then the frame.
        ASSERT_GE(calls.size(), 12u);
        EXPECT_EQ(calls[1].op, CallOp::MoveTo);
        EXPECT_EQ(calls[1].state.pen.lopnStyle, uint32_t(platform::gdi::PS_NULL));
        std::vector<platform::gdi::Point> square;
        // Call 1 is the MoveTo and calls 2 to 5 are the sides, so five points describe the closed
        // square. The frame is read the same way from calls 7 to 11, which is why at least twelve
        // calls are required above.
        for (size_t i = 1; i <= 5; ++i) square.push_back(calls[i].points.back());
        EXPECT_EQ(square,
                  (std::vector<platform::gdi::Point>{{0, 0}, {0, 104}, {104, 104}, {104, 0}, {0, 0}}));
        std::vector<platform::gdi::Point> frame;
        for (size_t i = 7; i <= 11; ++i) frame.push_back(calls[i].points.back());
        EXPECT_EQ(frame, (std::vector<platform::gdi::Point>{{2, 2}, {2, 102}, {102, 102}, {102, 2}, {2, 2}}));
        EXPECT_EQ(calls[7].state.pen.lopnColor, 0u);
        EXPECT_GT(qvtest::ReadFile(path).size(), 100u);
    }
    // A pattern out of range is refused before a file is created. An empty path and a folder that
    // does not exist also give 0.
    EXPECT_EQ(doc.CreateScrollImage(20, dir.file("SRL20.emf")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("SRL20.emf")));
    EXPECT_EQ(doc.CreateScrollImage(1, ""), 0);
    EXPECT_EQ(doc.CreateScrollImage(1, dir.file("missing/SRL.emf")), 0);
}

TEST(ScreenLayout, SelectionTableNeedsOneCell) {
    CQVXSpcDocLayDisp doc;
    tagQVXDISPLAYSEPARATEINFO sep;
    // Any split other than pattern 0 brings in table 49, even when the other fields of the struct
    // are unset.
    sep.arrangement = 1;
    doc.SetLayDispSeparate(&sep);
    tagQVXDISPLAYSELECTINFO sel;
    // A colour of 0 counts as set and is written as 指定なし, which is enough to bring in the whole
    // row.
    sel.selectColor = 0;
    doc.SetLayDispSelect(&sel);
    ScreenRequest r;
    Written w = Write(doc, r.request);
    EXPECT_NE(w.transcript.find("WriteTable(18)\n  [0] \"\" \"\" \"\" \"\" \"指定なし\" \"\" \"\"\n"),
              std::string::npos);
    // A split screen writes its table, unset numbers as empty cells.
    EXPECT_NE(w.transcript.find("WriteTable(49)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n"),
              std::string::npos);
}

}  // namespace
