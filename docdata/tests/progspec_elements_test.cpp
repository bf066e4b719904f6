// Tests of the program structure elements: their archive forms and older
// versions, wide offsets and depths, the owning arrays, sorts and look-ups,
// and the shared text rules.
#include <gtest/gtest.h>

#include <map>

#include "docdata/progspec/CQVXClassData.h"
#include "docdata/progspec/CQVXDataAreaDef.h"
#include "docdata/progspec/CQVXFileData.h"
#include "docdata/progspec/CQVXInterfaceDef.h"
#include "docdata/progspec/CQVXModuleData.h"
#include "docdata/progspec/CQVXModuleDef.h"
#include "docdata/progspec/CQVXSectionData.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "platform/text/sjis.h"
#include "progspec_support.h"
#include "writers/testing/CQVXOutputRecordProc.h"

using namespace doctest;
using namespace progtest;

namespace {

// The fields of a data item in the form of version 1, 2 or 3.
std::string OldItem(uint32_t version, uint32_t length, uint16_t offset) {
    // The fields stand in the order the loader reads them, so one field of the wrong width shifts
    // everything after it. The checks on the last strings and on the detail list would then fail
    // along with the one on the field itself.
    std::string s = Dword(version) + Word(5) + Str("ITEM") + Str("X(4)") + Word(7) + Dword(2);
    // Version 1 holds the length in two bytes and the later forms in four. The cast drops what
    // lies above 65535, so a version 1 case has to use a small length such as 300, while versions
    // 2 and 3 can take 70000.
    s += version == 1 ? Word(static_cast<uint16_t>(length)) : Dword(length);
    // The offset is a WORD in these three forms, which is why the test passes 40000: it fits in 16
    // unsigned bits, but would come back negative if it were read as a signed 16-bit value.
    s += Word(offset) + Word(1) + Dword(0) + Dword(0) + Word(2) + Dword(0) + std::string(1, '\0');
    // Seven strings follow and the last one carries the text that GetDataNameJpn returns, so a
    // loader that reads one string too few or too many is caught by that check.
    for (int i = 0; i < 7; ++i) s += Str(i == 6 ? "JPN" : "");
    // The encoding is a DWORD that exists from version 3 on. The older forms go straight on to the
    // detail list, and their items report an empty encoding text.
    if (version == 3) s += Dword(0x80);
    return s + Word(1) + Str("VALUE SPACE");
}

}  // namespace

// Each field is given a value that differs from a fresh item's where that matters, then the item
// is stored and loaded into a new one. The offset 70000 does not fit in 16 bits: cut to a WORD it
// would come back as 70000 - 65536 = 4464.
TEST(DataItem, RoundTripKeepsEveryFieldAndWideOffsets) {
    auto item = Item({.levelNum = 5,
                      .name = "AMOUNT",
                      .picture = "9(7)",
                      .length = 7,
                      .offset = 70000,
                      .level = 2,
                      .usage = 7,
                      .occurs = 3,
                      .encoding = 0x4000,
                      .jpn = J("金額"),
                      .recComment = "R",
                      .details = {"VALUE 0", "BASED ON X"}});
    item->SetKeyType(2);
    item->SetProperty(CQVXDataItem::kPropertyClause);
    item->SetDataType(17);
    item->SetOffsetBit(3);
    item->SetItemClause(0x18);
    item->SetRedefineData("OLD");
    item->SetTypeDataName("T1");
    item->SetClassData("CLS");
    auto back = RoundTrip(*item);
    EXPECT_EQ(back->GetOffset(), 70000);
    EXPECT_EQ(back->GetLevelNum(), 5);
    EXPECT_EQ(back->GetEncodeString(), "UTF16LE");
    EXPECT_EQ(back->GetUsageString(), "DISPLAY");
    EXPECT_EQ(back->GetKeyType(), 2);
    EXPECT_EQ(back->GetDataNameJpn(), J("金額"));
    EXPECT_EQ(back->DetailList, (std::vector<std::string>{"VALUE 0", "BASED ON X"}));
    EXPECT_EQ(back->QVXGetVersion(), 4u);
    // The version comes first; the offset is stored in four bytes.
    std::string bytes = Store(*item);
    EXPECT_EQ(bytes.substr(0, 4), Dword(4));
    // The sum walks over the fields in front of the offset: the version (4), the level number (2),
    // the name and the picture as Str writes them, then fields of 2, 4 and 4 bytes. A field added
    // before the offset changes this sum and needs a new version.
    const size_t offsetAt = 4 + 2 + Str("AMOUNT").size() + Str("9(7)").size() + 2 + 4 + 4;
    EXPECT_EQ(bytes.substr(offsetAt, 4), Dword(70000)) << Hex(bytes);
}

// Loads hand-made bytes of each older form and checks that the values arrive whole. The two
// lengths of 70000 prove the four-byte read of versions 2 and 3, and the version number is printed
// with a failing check to tell the cases apart.
TEST(DataItem, OlderVersionsLoadWithTheirFieldWidths) {
    struct Case {
        uint32_t version;
        uint32_t length;
        const char* encoding;
    } cases[] = {{1, 300, ""}, {2, 70000, ""}, {3, 70000, "SJIS"}};
    for (const Case& c : cases) {
        CQVXDataItem item;
        Load(item, OldItem(c.version, c.length, 40000));
        EXPECT_EQ(item.GetLength(), c.length) << c.version;
        EXPECT_EQ(item.GetOffset(), 40000) << c.version;
        EXPECT_EQ(item.GetEncodeString(), c.encoding) << c.version;
        EXPECT_EQ(item.GetDataNameJpn(), "JPN");
        EXPECT_EQ(item.DetailList.size(), 1u);
    }
    // The bytes hold nothing but the version number, so the refusal has to come from the version
    // check itself, before a further field is read. 5 lies just above the current version 4, and 0
    // just below the oldest.
    EXPECT_EQ(LoadFailure<CQVXDataItem>(Dword(5)), platform::ArchiveException::badSchema);
    EXPECT_EQ(LoadFailure<CQVXDataItem>(Dword(0)), platform::ArchiveException::badSchema);
}

// The usage codes have gaps: 6 and 16 lie between known codes and yield an empty text, as do 0 and
// 23 at the ends. Code that indexes a table by usage has to keep these holes.
TEST(DataItem, UsageAndEncodingTexts) {
    struct Case {
        int usage;
        const char* text;
    } usages[] = {{1, "BINARY"},
                  {5, "COMPUTATIONAL-3"},
                  {6, ""},
                  {15, "COMPUTATIONAL-5"},
                  {16, ""},
                  {17, "OBJECT REFERENCE"},
                  {19, "BINARY-CHAR"},
                  {22, "BINARY-DOUBLE"},
                  {23, ""},
                  {0, ""}};
    for (const Case& c : usages) {
        CQVXDataItem item;
        item.SetUsage(c.usage);
        EXPECT_EQ(item.GetUsageString(), c.text) << c.usage;
    }
    // SJIS is reached by two codes, 0x80 and 0x8000. The code is matched as a whole and not bit by
    // bit: 0x88 combines 0x80 and 0x8, both known by themselves, yet yields an empty text.
    struct Enc {
        uint32_t code;
        const char* text;
    } encodings[] = {{0, ""},          {0x8, "LATIN-9"},   {0x80, "SJIS"},
                     {0x8000, "SJIS"}, {0x800, "UTF32BE"}, {0x88, ""}};
    for (const Enc& e : encodings) {
        CQVXDataItem item;
        item.SetEncoding(e.code);
        EXPECT_EQ(item.GetEncodeString(), e.text) << e.code;
    }
}

TEST(DataAreaDef, ParentLengthOfVersionOneAndOwnedItems) {
    CQVXDataAreaDef area;
    area.SetAreaType(0xC0);
    // The parent length 100000 and the second item's offset 70000 both need more than 16 bits, so
    // this checks the wide form in the area itself and in the items stored inside it.
    area.SetParentLength(100000);
    area.ItemList.push_back(Item({.levelNum = 1, .name = "REC", .length = 10}));
    area.ItemList.push_back(Item({.levelNum = 5, .name = "F1", .length = 10, .offset = 70000}));
    auto back = RoundTrip(area);
    // This has to be an ASSERT, because the next line indexes the list and would read past its end
    // if an item were lost.
    ASSERT_EQ(back->ItemList.size(), 2u);
    EXPECT_EQ(back->ItemList[1]->GetOffset(), 70000);
    EXPECT_EQ(back->GetParentLength(), 100000u);

    CQVXDataAreaDef old;
    // The version 1 form is the version, one byte of area type, the parent length as a WORD and a
    // WORD of item count. With a count of 0 the bytes end there, and the list must stay empty.
    Load(old, Dword(1) + std::string(1, '\x80') + Word(80) + Word(0));
    EXPECT_EQ(old.GetParentLength(), 80u);
    EXPECT_EQ(old.GetAreaType(), 0x80);
    EXPECT_TRUE(old.ItemList.empty());
    EXPECT_EQ(LoadFailure<CQVXDataAreaDef>(Dword(3)), platform::ArchiveException::badSchema);
}

TEST(TreeNodes, DepthsBeyondSixteenBitsComeBackAndVersionOneStillLoads) {
    CQVXModuleData m;
    // 70000 needs 17 bits, so a depth squeezed into a WORD anywhere on the way would return as
    // 4464. The same value is used for the module, section and class nodes, since each has its own
    // archive code.
    m.SetLevel(70000);
    m.SetSymbol(3);
    m.SetProgName("E");
    m.SetMainEntName("P");
    m.SetLinkType(2);
    m.SetDupMark(1);
    EXPECT_EQ(RoundTrip(m)->GetLevel(), 70000);
    CQVXSectionData s;
    s.SetLevel(70000);
    // The range is signed, and a negative value has to come back with its sign.
    s.SetRange(-5);
    s.SetThruType(2);
    auto sb = RoundTrip(s);
    EXPECT_EQ(sb->GetLevel(), 70000);
    EXPECT_EQ(sb->GetRange(), -5);
    CQVXClassData c;
    c.SetLevel(70000);
    c.SetClassName("C");
    EXPECT_EQ(RoundTrip(c)->GetLevel(), 70000);

    // Version 1 held the depth in a WORD.
    const std::string comment = Dword(1) + Word(0);
    CQVXModuleData old;
    // 4464 is what remains of 70000 in a WORD. An old file holds no more than that, so the loader
    // returns the stored value as it is and cannot restore the larger depth. The single byte 1
    // further on is the link type, read back below as COBOL.
    Load(old, Dword(1) + Word(4464) + Word(1) + Str("SUB") + Str("") + std::string(1, '\1') + Dword(0) +
                  Str("") + comment);
    EXPECT_EQ(old.GetLevel(), 4464);
    EXPECT_EQ(old.GetLinkType(), "COBOL");
    CQVXClassData oldClass;
    Load(oldClass, Dword(1) + Word(3) + Str("K"));
    EXPECT_EQ(oldClass.GetLevel(), 3);
}

TEST(TreeNodes, LinkTypeTexts) {
    const char* texts[] = {"", "COBOL", "C", "PASCAL", "STDCALL", ""};
    // The code is the index into the table of texts. 0 and 5 lie just outside the known codes 1 to
    // 4 and must give an empty text instead of reading beyond the known names.
    for (int code = 0; code <= 5; ++code) {
        CQVXModuleData m;
        m.SetLinkType(static_cast<uint8_t>(code));
        EXPECT_EQ(m.GetLinkType(), texts[code]) << code;
    }
}

TEST(SubEntryParam, ChecksTheSchemaOfItsClassReference) {
    CQVXInterfaceDef def;
    def.SetProgName("P");
    auto entry = std::make_unique<CQVXSubEntryParam>();
    entry->SetEntryName("ENT1");
    entry->ParamList.push_back(Item({.levelNum = 1, .name = "ARG"}));
    // The list takes ownership of the entry, and the local pointer is null from here on. Later
    // checks therefore go through the list of the reloaded definition.
    def.SubEntryList.push_back(std::move(entry));
    auto back = RoundTrip(def);
    ASSERT_EQ(back->SubEntryList.size(), 1u);
    EXPECT_EQ(back->SubEntryList[0]->GetEntryName(), "ENT1");
    EXPECT_EQ(back->SubEntryList[0]->ParamList.size(), 1u);

    // The same bytes with the entry's class stored under schema 2.
    std::string bytes = Store(def);
    // An archive introduces a class at its first object with the marker 0xFFFF, the schema number,
    // the length of the class name and the name itself. CQVXSubEntryParam has 17 characters;
    // renaming the class changes both the count and the text here.
    const std::string tag = Word(0xFFFF) + Word(1) + Word(17) + "CQVXSubEntryParam";
    size_t at = bytes.find(tag);
    // Without this stop a missing tag would go unnoticed: npos + 2 wraps round to 1, and the
    // replacement would damage the version at the start of the bytes instead.
    ASSERT_NE(at, std::string::npos);
    // The schema WORD follows the two bytes of the marker. It is replaced by another WORD, so the
    // length and every other field stay as they were and the schema is the one thing the loader
    // can object to.
    bytes.replace(at + 2, 2, Word(2));
    EXPECT_EQ(LoadFailure<CQVXInterfaceDef>(bytes), platform::ArchiveException::badSchema);
}

TEST(ModuleDef, ArraysCopyCompareAndKeepDatabases) {
    CQVXModuleDefFile a;
    a.SetFileName("F");
    a.SetAssign("ext");
    a.SetFileInfo("info");
    // Copy files form a set: the second C1 is dropped, and two names remain out of three calls.
    a.SetCopyFile("C1");
    a.SetCopyFile("C1");
    a.SetCopyFile("C2");
    EXPECT_EQ(a.GetCopyFiles().size(), 2u);
    CQVXModuleDefFile b = a;
    // The arrays still compare equal when the assign names differ in case alone, but the file
    // information below is compared with its case, so info and INFO make them unequal. The
    // operator returns 1 or 0 as an int, hence the comparison with numbers.
    b.SetAssign("EXT");
    CQVXModuleDefFileInfoArray x, y;
    x.Add(a);
    y.Add(b);
    EXPECT_EQ(x == y, 1);
    b.SetFileInfo("INFO");
    y.SetAt(0, b);
    EXPECT_EQ(x == y, 0);
    // The array holds one element, so 1 and -1 are the nearest indexes outside it on either side.
    // Both must throw, for reading as well as for removing.
    EXPECT_THROW(y.GetAt(1), platform::InvalidArgException);
    EXPECT_THROW(y.RemoveAt(-1), platform::InvalidArgException);

    CQVXModuleDefSubSchema s;
    s.SetRecordName("R");
    // Record names are kept as often as they are given, unlike the copy files above, so the
    // repeated R counts twice.
    s.SetRecordName("R");
    EXPECT_EQ(s.GetRecordNames().size(), 2u);

    CQVXModuleDef def;
    CQVXModuleDefDatabase db;
    db.SetSchemaName("SCH");
    db.SetCursorName("CUR");
    def.DBInfoArray.Add(db);
    def.FileInfoArray.Add(a);
    def.SubSchemaInfoArray.Add(s);
    def.CommonAreaList = {"COMMON-1"};
    auto file = std::make_unique<CQVXFileData>();
    file->SetOpenMode(0x8000);
    file->SetUnit(5);
    file->SetFileType(2);
    def.FileDataList.push_back(std::move(file));
    auto back = RoundTrip(def);
    ASSERT_EQ(back->DBInfoArray.GetSize(), 1);
    // The reloaded arrays are compared by their own operators, so these lines are exactly as
    // strict as the operators are. A field added to an element has to enter its operator as well
    // before a loss in the archive shows up here.
    EXPECT_EQ(back->DBInfoArray == def.DBInfoArray, 1);
    EXPECT_EQ(back->FileInfoArray == def.FileInfoArray, 1);
    EXPECT_EQ(back->SubSchemaInfoArray == def.SubSchemaInfoArray, 1);
    EXPECT_EQ(back->FileDataList[0]->GetFileType(), 2);
}

TEST(ModuleDef, SortsAndLookUps) {
    CQVXModuleDef def;
    // Sorting an empty array must do nothing. It is called before the first Add, so a loop bound
    // computed as size minus one would show here.
    def.FileDataSort();
    for (const char* n : {"C", "A", "B", "A"}) {
        CQVXModuleDefFile f;
        f.SetFileName(n);
        // The size before the Add serves as a running number, which gives xC0, xA1, xB2 and xA3.
        // The two files named A are thus different entries, and the sort has to keep both.
        f.SetAssign(std::string("x") + n + std::to_string(def.FileInfoArray.GetSize()));
        f.SetFileOrg(4);
        def.FileInfoArray.Add(f);
    }
    def.FileDataSort();
    std::vector<std::string> names;
    for (int i = 0; i < def.FileInfoArray.GetSize(); ++i)
        names.push_back(def.FileInfoArray.GetAt(i)->GetFileName());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A", "B", "C"}));
    // The third argument has to match the file organisation, set to 4 above, so asking for 5 finds
    // nothing. The name is compared with its case, as b shows, and the sub-schema look-up below
    // does the same.
    EXPECT_EQ(def.IsFileFind("B", 0, 4), 1);
    EXPECT_EQ(def.IsFileFind("B", 0, 5), 0);
    EXPECT_EQ(def.IsFileFind("b", 0, 4), 0);

    CQVXModuleDefSubSchema s;
    s.SetSubSchemaName("SUB");
    def.SubSchemaInfoArray.Add(s);
    EXPECT_EQ(def.IsSubSchemaFind("SUB"), 1);
    EXPECT_EQ(def.IsSubSchemaFind("sub"), 0);
}

TEST(SectionStr, SearchEqualSectionOnlyMatchesShownSections) {
    CQVXSectionStr str;
    auto node = std::make_unique<CQVXSectionData>();
    node->SetSymbol(3);
    node->SetProgSecName("A");
    node->SetRange(1);
    str.SectionList.push_back(std::move(node));
    EXPECT_EQ(str.SearchEqualSection("A", "", 1), 0);
    // The symbol is the one thing changed between the two searches. With 3 the section is passed
    // over, with 2 it is found, although name and range matched both times.
    str.SectionList[0]->SetSymbol(2);
    EXPECT_EQ(str.SearchEqualSection("A", "", 1), 1);
    EXPECT_EQ(str.SearchEqualSection("A", "", 2), 0);
    EXPECT_EQ(str.SearchEqualSection("a", "", 1), 0);
    // For the same arguments on a list of one section the two checks behave differently: this one
    // throws, while CheckAfterEqualLevel returns 0. A caller has to check the index before this
    // call.
    EXPECT_THROW(str.CheckAfterBigLevel(0, 1), platform::InvalidArgException);
    EXPECT_EQ(str.CheckAfterEqualLevel(0, 1), 0);
}

namespace {

// The lines a tree drawing writes.
class TreeLines : public CQVXOutputRecordProc {
public:
    std::vector<std::string> lines;
    // The default is larger than any count of lines, so an ordinary drawing is never refused.
    size_t refuseAt = SIZE_MAX;
    int WriteString(const std::string& text, int) override {
        // The refusal comes before the line is kept, so the list stays at refuseAt lines and the
        // test can tell whether the drawing went on after the 0.
        if (lines.size() == refuseAt) return 0;
        lines.push_back(text);
        return 1;
    }
};

}  // namespace

// A column shows a bar while a node of its level is still to come before the
// tree climbs above it, also across a level that is skipped (B1 sits two
// levels below B) and when the tree climbs several levels at once.
TEST(ProgText, TreeLinesOfUnevenTrees) {
    const std::string X = QVXProgString(QVX_IDS_TREE_BAR), _ = QVXProgString(QVX_IDS_TREE_BLANK);
    std::vector<QVXTreeNode> nodes;
    for (auto [level, texts] : std::vector<std::pair<int, std::vector<std::string>>>{{0, {"R"}},
                                                                                     {1, {"A"}},
                                                                                     {2, {"A1"}},
                                                                                     {3, {"A1a", "x"}},
                                                                                     {2, {"A2"}},
                                                                                     {1, {"B"}},
                                                                                     {3, {"B1"}},
                                                                                     {2, {"B2"}},
                                                                                     {1, {"C"}},
                                                                                     {2, {"C1"}}}) {
        QVXTreeNode node;
        node.level = level;
        node.texts = texts;
        // The drawing tells the callback whether a node of the same level still follows under the
        // same parent. The plus sign and the L make that decision visible in the expected lines.
        node.branch = [](bool later) { return std::string(later ? "+" : "L"); };
        nodes.push_back(std::move(node));
    }
    TreeLines out;
    ASSERT_TRUE(QVXDrawTree(&out, nodes));
    // The lines of each node: its texts, then the spacer line below it.
    const std::vector<std::vector<std::string>> drawn{{"R", X},
                                                      {"+A", X + X},
                                                      {X + "+A1", X + X + X},
                                                      {X + X + "LA1a", X + X + _ + "x", X + X + _ + _},
                                                      {X + "LA2", X + _ + _},
                                                      {"+B", X + X},
                                                      {X + X + "LB1", X + X + _ + _},
                                                      {X + "LB2", X + _ + _},
                                                      {"LC", _ + X},
                                                      {_ + "LC1", _ + _ + _}};
    // The spacer below a node has one cell more than its level, the last being the column of its
    // children. B1 at level 3 ends its branch with L, but the bar in column 2 stays because B2
    // still follows there.
    std::vector<std::string> expected;
    for (const auto& lines : drawn) expected.insert(expected.end(), lines.begin(), lines.end());
    EXPECT_EQ(out.lines, expected);

    // The first line the writer refuses ends the drawing.
    TreeLines refusing;
    // R and A take two lines each and A1 takes the fifth, so the sixth, the spacer below A1, is
    // the first one refused.
    refusing.refuseAt = 5;
    EXPECT_FALSE(QVXDrawTree(&refusing, nodes));
    EXPECT_EQ(refusing.lines.size(), 5u);
}

namespace {

// Builds nodes of one text each from pairs of level and text. Both branch texts are five
// characters long, and the test of deep trees cuts off exactly five to get back to the name.
std::vector<QVXTreeNode> Chain(const std::vector<std::pair<int, std::string>>& levels) {
    std::vector<QVXTreeNode> nodes;
    for (const auto& [level, text] : levels) {
        QVXTreeNode node;
        node.level = level;
        node.texts = {text};
        node.branch = [](bool later) { return std::string(later ? "  +->" : "  L->"); };
        nodes.push_back(std::move(node));
    }
    return nodes;
}

}  // namespace

// A branch deeper than a chart draws continues as a chart of its own: the
// node at the chart's last level keeps its place with one marker line below
// it, and after the chart that node starts chart 1 at level 0 with the rest
// of its subtree.
TEST(ProgText, ABranchTooDeepForAChartContinuesBelow) {
    const std::string X = QVXProgString(QVX_IDS_TREE_BAR), _ = QVXProgString(QVX_IDS_TREE_BLANK);
    const std::string last = QVXProgString(QVX_IDS_TREE_LAST);
    auto blanks = [&](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += _;
        return out;
    };
    std::vector<std::pair<int, std::string>> levels;
    for (int level = 0; level <= kQVXTreeMaxLevel + 1; ++level)
        levels.push_back({level, "N" + std::to_string(level)});
    // Z at level 1 comes after the whole chain, so the bar in the first column has to run down
    // past every deeper node, the marker included. It also shows that the main chart is finished
    // before chart 1 begins.
    levels.push_back({1, "Z"});
    TreeLines out;
    // Starts at a value the drawing does not report, so the check proves that it was written.
    int deepest = -1;
    ASSERT_TRUE(QVXDrawTree(&out, Chain(levels), &deepest));
    EXPECT_EQ(deepest, kQVXTreeMaxLevel + 1);
    const int M = kQVXTreeMaxLevel;
    const std::vector<std::string> tail{
        // The chart's last level: the node, and the marker where its child was.
        X + blanks(M - 2) + "  L->N" + std::to_string(M),
        X + blanks(M - 2) + _ + X,
        X + blanks(M - 1) + last + platform::text::sjis("続き(1)へ"),
        X + blanks(M - 1) + _ + _,
        "  L->Z",
        _ + _,
        // Chart 1.
        platform::text::sjis("続き(1)"),
        "N" + std::to_string(M),
        X,
        "  L->N" + std::to_string(M + 1),
        _ + _,
    };
    // The tail is counted back from the end of the lines, and with fewer lines than that the
    // iterator would leave the vector.
    ASSERT_GE(out.lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(out.lines.end() - static_cast<long>(tail.size()), out.lines.end()),
              tail);

    // A tree of no depth beyond the chart is drawn as one chart.
    levels.resize(static_cast<size_t>(M) + 1);
    TreeLines shallow;
    ASSERT_TRUE(QVXDrawTree(&shallow, Chain(levels), &deepest));
    // When no branch is continued the depth reported is 0 and not the real depth of the tree, so a
    // caller can take any other value as the sign of continued charts.
    EXPECT_EQ(deepest, 0);
    EXPECT_EQ(shallow.lines.size(), levels.size() * 2);
}

// However deep the tree, each node is drawn once and no line carries more
// indent columns than a chart's depth: the lines, their columns and bytes
// grow with the number of nodes alone. Levels that jump far (as a damaged
// file may hold) are drawn as well.
TEST(ProgText, DeepTreesAreDrawnInLinearSpace) {
    const std::string X = QVXProgString(QVX_IDS_TREE_BAR), _ = QVXProgString(QVX_IDS_TREE_BLANK);
    for (const int depth : {100, 1000, 5000}) {
        std::vector<std::pair<int, std::string>> levels;
        for (int level = 0; level < depth; ++level) levels.push_back({level, "N" + std::to_string(level)});
        levels.push_back({1, "Z"});
        // The jump from level 1 to 1000000 has no nodes in between. Padding by the level number
        // would write a million cells for this node, and NEAR then checks the climb back to level
        // 2.
        levels.push_back({1000000, "FAR"});
        levels.push_back({2, "NEAR"});
        TreeLines out;
        ASSERT_TRUE(QVXDrawTree(&out, Chain(levels), nullptr));
        std::map<std::string, int> drawn;
        size_t bytes = 0, cells = 0;
        for (const std::string& line : out.lines) {
            bytes += line.size();
            size_t at = 0, lineCells = 0;
            // Strips the leading cells, bars and blanks alike, and counts them. At the end of the
            // line the comparison sees an empty rest and fails, so a line made of cells alone ends
            // the loop there.
            while (line.compare(at, X.size(), X) == 0 || line.compare(at, _.size(), _) == 0)
                at += X.size(), ++lineCells;
            cells += lineCells;
            // The indent, the branch's column and the spacer's.
            EXPECT_LE(lineCells, static_cast<size_t>(kQVXTreeMaxLevel) + 2) << line;
            const std::string text = line.substr(at);
            if (text.rfind("  L->", 0) == 0 || text.rfind("  +->", 0) == 0)
                ++drawn[text.substr(5)];
            else if (!text.empty())
                ++drawn[text];
        }
        // Every node once, and the roots of the continued charts again.
        for (const auto& [level, text] : levels) EXPECT_GE(drawn[text], 1) << text;
        // The deepest node of the chain is followed by Z at level 1 and so has no children. It
        // cannot become the root of a continued chart, and unlike such a root it must appear
        // exactly once.
        EXPECT_EQ(drawn["N" + std::to_string(depth - 1)], 1);
        // Four lines a node cover its text and spacer, and the additional lines where a chart
        // breaks off and starts again. For depth 100 that is 103 nodes and at most 412 lines.
        EXPECT_LE(out.lines.size(), levels.size() * 4);
        EXPECT_LE(cells, out.lines.size() * (static_cast<size_t>(kQVXTreeMaxLevel) + 2));
        EXPECT_LE(bytes, levels.size() * 4 * (6 * (static_cast<size_t>(kQVXTreeMaxLevel) + 2) + 16));
    }
}

TEST(ProgText, FileNamesNamesWithCommentsAndItemNames) {
    // With option 0 a slash takes precedence: d:/x/y\z.cbl is cut after its last slash and keeps
    // y\z.cbl, and the backslash counts when there is no slash. Option 1 leaves the path whole.
    struct Case {
        const char* path;
        int op;
        const char* shown;
    } cases[] = {{"C:\\src\\PAY.cbl", 0, "PAY.cbl"},
                 {"d:/x/y\\z.cbl", 0, "y\\z.cbl"},
                 {"PAY.cbl", 0, "PAY.cbl"},
                 {"/a/b/PAY.cbl", 1, "/a/b/PAY.cbl"},
                 {"/a/b/PAY.cbl", 2, "PAY.cbl"}};
    for (const Case& c : cases) EXPECT_EQ(QVXFileNameDisplay(c.path, c.op), c.shown) << c.path;
    // A trail byte equal to "\" is no separator.
    const std::string table = J("C:\\表\\ソース.cbl");
    // The second byte of both 表 and ソ is 0x5C in Shift-JIS. A search byte by byte would cut inside
    // ソ and lose the start of the file name, so the search has to step over whole characters.
    EXPECT_EQ(QVXFileNameDisplay(table, 0), J("ソース.cbl"));
    EXPECT_EQ(QVXFileNameDisplay(J("表.cbl"), 0), J("表.cbl"));

    auto rec = Item({.levelNum = 1, .name = "REC", .jpn = "X\r\nY", .recComment = "R"});
    auto sub = Item({.levelNum = 5, .name = "F", .jpn = "X\r\n\r\nY"});
    // The record comment stands between the name and the Japanese name, whose line breaks are
    // removed. With the last argument set, the next check gets the breaks unchanged and no record
    // comment.
    EXPECT_EQ(QVXItemNameCell(*rec, true, false, false), "REC\nR\nXY");
    EXPECT_EQ(QVXItemNameCell(*rec, true, false, true), "REC\nX\r\nY");
    EXPECT_EQ(QVXItemNameCell(*rec, false, true, false), "REC");
    // An item below level 1 shows its Japanese name only when the third argument is set too, while
    // the level 1 record needs just the second.
    EXPECT_EQ(QVXItemNameCell(*sub, true, false, false), "F");
    EXPECT_EQ(QVXItemNameCell(*sub, true, true, false), "F\nXY");
    auto norec = Item({.levelNum = 1, .name = "REC", .jpn = "J"});
    // Without a record comment its line is left out entirely, so no empty line appears between the
    // two names.
    EXPECT_EQ(QVXItemNameCell(*norec, true, false, false), "REC\nJ");
}
