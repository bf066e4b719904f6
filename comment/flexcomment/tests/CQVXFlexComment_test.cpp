// Tests of flexible comments: lines made from hand-built result trees, the
// dump, and the archive form byte for byte.
#include "comment/flexcomment/CQVXFlexComment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPatternNode.h"
#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "platform/except/exceptions.h"

namespace {

using platform::archive::Archive;
using platform::archive::MemoryStream;

// A result tree built by hand; the keyword nodes live as long as the builder.
struct Result {
    FlxDocument doc;
    // Nodes in the document tree keep raw pointers to these keywords. Holding each behind a
    // unique_ptr keeps its address fixed when the vector grows.
    std::vector<std::unique_ptr<FlxPatternNode>> keywords;

    // Item zero is the root, made with a null parent. Its name shows up in no expected text below,
    // so a conversion starts with the root's children.
    Result() { Add(nullptr, "ROOT", false, false, 0, ""); }
    FlxTreeItem* Root() { return doc.Tree.GetRoot(); }
    // hasValue is passed apart from value so that a keyword without a value and one with an empty
    // value can both be built; they convert differently. The new FlxDocumentNode belongs to the
    // document, whose FreeTraverse deletes it.
    FlxTreeItem* Add(FlxTreeItem* parent, const std::string& name, bool repeat, bool fixed, int hasValue,
                     const std::string& value) {
        keywords.push_back(std::make_unique<FlxPatternNode>());
        keywords.back()->Repeat = repeat ? "YES" : "NO";
        keywords.back()->FixedName = fixed ? "YES" : "NO";
        auto* n = new FlxDocumentNode;
        n->PatternNode = keywords.back().get();
        n->HasValue = hasValue;
        n->Value = value;
        // Inserting after the youngest child appends, so the order of Add calls is the order of
        // the siblings.
        FlxTreeItem* item = doc.Tree.InsertAfter(name, parent, doc.Tree.GetYoungestChild(parent));
        item->Data = n;
        return item;
    }
    FlxTreeItem* Leaf(const std::string& name, const std::string& value, bool repeat = false) {
        return Add(Root(), name, repeat, false, 1, value);
    }
};

// "kind:col|col;" per line.
std::string Lines(const CQVXFlexComment& fc) {
    // Kinds are printed as numbers. An empty column still leaves its separator: "2:C|;" is a line
    // of two columns, "1:B;" a line of one.
    std::string s;
    for (const auto& line : fc.GetLineList()) {
        s += std::to_string(line->GetKind()) + ":";
        bool first = true;
        for (const auto& col : line->GetColumnList()) {
            if (!first) s += "|";
            s += col->GetString();
            first = false;
        }
        s += ";";
    }
    return s;
}

std::string Convert(Result& r) {
    CQVXFlexComment fc;
    EXPECT_EQ(fc.Create(&r.doc, 1), 0);
    return Lines(fc);
}

// Adds one occurrence of a group, with fields named F1, F2 and so on. Empty strings still count as
// having a value, which the all-empty cases of RepeatedGroups rely on.
void Group(Result& r, FlxTreeItem* parent, const std::string& name, const std::vector<std::string>& values,
           bool repeat = true) {
    FlxTreeItem* g = r.Add(parent, name, repeat, false, 0, "");
    for (size_t i = 0; i < values.size(); ++i)
        r.Add(g, "F" + std::to_string(i + 1), false, false, 1, values[i]);
}

// B has no value and becomes a one-column line of kind 1; C has an empty value and stays a
// two-column line of kind 2.
TEST(FlexCreate, LeafWithAndWithoutValue) {
    Result r;
    r.Leaf("A", "x");
    r.Add(r.Root(), "B", false, false, 0, "");
    r.Leaf("C", "");
    EXPECT_EQ(Convert(r), "2:A|x;1:B;2:C|;");
}

// Nesting leaves no mark in the output: H inside G gives its title in sequence, and Z follows as
// though the groups had ended.
TEST(FlexCreate, PlainGroupGivesTitleThenItsLines) {
    Result r;
    FlxTreeItem* g = r.Add(r.Root(), "G", false, false, 0, "");
    r.Add(g, "A", false, false, 1, "x");
    FlxTreeItem* inner = r.Add(g, "H", false, false, 0, "");
    r.Add(inner, "B", false, false, 1, "y");
    r.Leaf("Z", "z");
    EXPECT_EQ(Convert(r), "1:G;2:A|x;1:H;2:B|y;2:Z|z;");
}

// Successive occurrences share one title and one heading, and each adds a numbered row. A lone
// occurrence with only empty fields gives the heading without a row, while two such occurrences
// give rows 1 and 2. One filled field is enough for a row.
TEST(FlexCreate, RepeatedGroups) {
    struct Case {
        std::vector<std::vector<std::string>> groups;
        std::string lines;
    } cases[] = {
        {{{"a", "b"}, {"c", "d"}, {"e", "f"}}, "1:E;3:No.|F1|F2;4:1|a|b;4:2|c|d;4:3|e|f;"},
        {{{"", ""}}, "1:E;3:No.|F1|F2;"},
        {{{"", ""}, {"", ""}}, "1:E;3:No.|F1|F2;4:1||;4:2||;"},
        {{{"", "b"}}, "1:E;3:No.|F1|F2;4:1||b;"},
    };
    for (const Case& c : cases) {
        // Each case needs its own tree, or groups of the case before would be numbered along with
        // it.
        Result r;
        for (const auto& g : c.groups) Group(r, r.Root(), "E", g);
        EXPECT_EQ(Convert(r), c.lines);
    }
}

// Unlike groups, repeated leaves get no title line, only the "No." heading with their name. The
// line break ending "y\r\n" is gone from the row.
TEST(FlexCreate, RepeatedLeaves) {
    {
        Result r;
        r.Leaf("L", "x", true);
        r.Leaf("L", "y\r\n", true);
        EXPECT_EQ(Convert(r), "3:No.|L;4:1|x;4:2|y;");
    }
    {
        Result r;
        r.Leaf("L", "", true);
        EXPECT_EQ(Convert(r), "3:No.|L;");
    }
    {
        Result r;  // an empty first occurrence still counts when another follows
        r.Leaf("L", "", true);
        r.Leaf("L", "y", true);
        EXPECT_EQ(Convert(r), "3:No.|L;4:1|;4:2|y;");
    }
    {
        Result r;  // a repeated keyword with no value of its own
        r.Add(r.Root(), "L", true, false, 0, "");
        EXPECT_EQ(Convert(r), "1:L;");
    }
}

// N stands between two E leaves, yet the second E is row 2 under the same heading, so a fixed name
// does not end a run. Within G, the fixed K is absent from both heading and row.
TEST(FlexCreate, FixedNamesAppearNowhereAndKeepThePreviousName) {
    Result r;
    r.Leaf("E", "a", true);
    r.Add(r.Root(), "N", false, true, 1, "name");
    r.Leaf("E", "b", true);
    FlxTreeItem* g = r.Add(r.Root(), "G", true, false, 0, "");
    r.Add(g, "K", false, true, 1, "k");
    r.Add(g, "V", false, false, 1, "v\n");
    EXPECT_EQ(Convert(r), "3:No.|E;4:1|a;4:2|b;1:G;3:No.|V;4:1|v;");
}

// Both calls work on the same comment, so the final check covers the null document as well as the
// tree without a root.
TEST(FlexCreate, NullDocumentAndEmptyTreeAddNothing) {
    CQVXFlexComment fc;
    EXPECT_EQ(fc.Create(nullptr, 1), 0);
    FlxDocument empty;
    fc.Create(&empty, 1);
    EXPECT_TRUE(fc.GetLineList().empty());
}

// One trailing "\r\n" or "\n" is removed: "a\r\n\r\n" keeps its first break, and a lone "\r" is
// not a break at all. Numbers are stored as decimal text.
TEST(FlexLine, AddColumnDropsOneLineBreakOnly) {
    CQVXFlexCommentLine line(CQVXFlexCommentLine::SIMPLE);
    line.AddColumn(std::string("a\r\n\r\n"));
    line.AddColumn(std::string("b\n"));
    line.AddColumn(std::string("c\r"));
    line.AddColumn(42);
    // ASSERT rather than EXPECT, since the lines below index four columns.
    ASSERT_EQ(line.GetColumnList().size(), 4u);
    EXPECT_EQ(line.GetColumnList()[0]->GetString(), "a\r\n");
    EXPECT_EQ(line.GetColumnList()[1]->GetString(), "b");
    EXPECT_EQ(line.GetColumnList()[2]->GetString(), "c\r");
    EXPECT_EQ(line.GetColumnList()[3]->GetString(), "42");
}

// l0 is made second but printed first, as AddHead puts it before the line already there. Kind 7
// has no name, so just its column count is printed. The number after a slash is the column count
// too.
TEST(FlexComment, AddHeadAndDump) {
    CQVXFlexComment fc;
    auto* l1 = new CQVXFlexCommentLine(CQVXFlexCommentLine::ELEMENTWITHNUM);
    l1->AddColumn(1);
    l1->AddColumn(std::string("v"));
    fc.GetLineList().emplace_back(l1);
    auto* l0 = new CQVXFlexCommentLine(CQVXFlexCommentLine::TITLE);
    l0->AddColumn(std::string("T"));
    fc.AddHead(l0);
    fc.GetLineList().emplace_back(new CQVXFlexCommentLine(7));
    testing::internal::CaptureStdout();
    fc.Dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Flex comment : 3 lines.\n[1]TITLE/1\t=T\n[2]ELEMENTWITHNUM/2\t=1 / v\n[3]0\t=");
    EXPECT_EQ(fc.Free(), 0);
    EXPECT_TRUE(fc.GetLineList().empty());
}

std::string Store(CQVXFlexComment& fc) {
    MemoryStream ms;
    Archive ar(ms, Archive::store);
    fc.Serialize(ar);
    // Closing comes before the bytes are taken, so that what the archive still buffers reaches the
    // stream.
    ar.Close();
    return ms.Bytes();
}

void Load(CQVXFlexComment& fc, const std::string& bytes) {
    MemoryStream ms(bytes);
    Archive ar(ms, Archive::load);
    fc.Serialize(ar);
}

TEST(FlexArchive, BytesOfOneLine) {
    CQVXFlexComment fc;
    auto* line = new CQVXFlexCommentLine(CQVXFlexCommentLine::SIMPLE);
    line->AddColumn(std::string("A"));
    line->AddColumn(std::string("B"));
    fc.AddHead(line);
    const std::string expected = std::string("\x01\0\0\0\x01\0", 6) + std::string("\xFF\xFF\x01\0\x13\0", 6) +
                                 "CQVXFlexCommentLine" + std::string("\x01\0\0\0\x02\0\0\0\x02\0", 10) +
                                 std::string("\xFF\xFF\x01\0\x15\0", 6) + "CQVXFlexCommentColumn" +
                                 std::string("\x01\0\0\0\x01", 5) + "A" +
                                 std::string("\x03\x80\x01\0\0\0\x01", 7) + "B";
    EXPECT_EQ(Store(fc), expected);
}

// Lines compares kinds and texts; storing the loaded copy again also compares everything else in
// the archive form.
TEST(FlexArchive, RoundTripIsByteExact) {
    CQVXFlexComment fc;
    for (int k : {CQVXFlexCommentLine::TITLEWITHNUM, CQVXFlexCommentLine::ELEMENTWITHNUM}) {
        auto* line = new CQVXFlexCommentLine(k);
        line->AddColumn(std::string("No."));
        line->AddColumn(std::string("\x8D\x80\x96\xDA") + std::to_string(k));  // 項目
        fc.GetLineList().emplace_back(line);
    }
    const std::string bytes = Store(fc);
    CQVXFlexComment back;
    Load(back, bytes);
    EXPECT_EQ(Lines(back), Lines(fc));
    EXPECT_EQ(Store(back), bytes);
    // Reading appends after what the comment already holds.
    Load(back, bytes);
    EXPECT_EQ(back.GetLineList().size(), 4u);
}

TEST(FlexArchive, OtherVersionIsBadSchemaAtEveryLevel) {
    CQVXFlexComment fc;
    auto* line = new CQVXFlexCommentLine(CQVXFlexCommentLine::TITLE);
    line->AddColumn(std::string("A"));
    fc.AddHead(line);
    const std::string good = Store(fc);
    // The comment's version and line count take 6 bytes, the class tag 6 and the class name 19, so
    // the line's version starts at 31.
    const size_t lineVersion = 6 + 6 + 19;
    // Past the line's version, kind and column count (10 bytes), another tag (6) and a 21-letter
    // name, the column's version starts at 68.
    const size_t columnVersion = lineVersion + 10 + 6 + 21;
    for (size_t at : {size_t{0}, lineVersion, columnVersion}) {
        std::string bad = good;
        // Versions are stored low byte first, so changing this one byte turns version 1 into 2.
        bad[at] = 2;
        CQVXFlexComment back;
        try {
            Load(back, bad);
            ADD_FAILURE() << "no exception at " << at;
        } catch (const platform::ArchiveException& e) {
            EXPECT_EQ(e.m_cause, platform::ArchiveException::badSchema) << at;
        }
    }
}

}  // namespace
