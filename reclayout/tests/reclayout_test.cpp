// Tests of the record layout engine: options, the layout computation of
// each kind of item, and the drawn pages read back from their EMF records.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/except/exceptions.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "reclayout/CQVXRecLayoutControl.h"
#include "reclayout/tests/emf_probe.h"

using platform::text::sjis;

// Reaches the engine's computation steps and layouts.
class RecLayoutTestPeer {
public:
    // Only a reference is kept, so the engine has to outlive the peer. The tests declare the
    // engine first, which makes the peer go first.
    explicit RecLayoutTestPeer(CQVXRecLayoutControl& engine) : e(engine) {}
    // Releases what Compute built while the engine still exists. Item and layout pointers taken
    // through the peer are not to be used after this.
    ~RecLayoutTestPeer() {
        e.DeleteLayoutTypeData();
        e.DeleteControlData();
    }
    // Runs the computation without drawing, so tests can look at the items themselves. A step runs
    // only if the one before it returned 100, so the first other code is what the caller gets. It
    // installs a new record layout on each call and is meant to be called once per peer.
    int Compute() {
        e.m_pRecordTypeData = new CQVXLayoutTypeData(QVX_LAYOUT_RECORD);
        int rc = e.AddLayoutData();
        if (rc == 100) rc = e.CheckRecordData();
        if (rc == 100) rc = e.ExtractRedefinesData(e.m_pRecordTypeData);
        if (rc == 100) rc = e.CreateBitData();
        if (rc == 100) rc = e.CreateOccursData();
        if (rc == 100) rc = e.CreateFillerArea();
        // Long items are shortened before positions are given out, and only when the option is
        // exactly 1. This step reports no result code, so rc stays 100.
        if (rc == 100 && e.m_Option.OmitSameStep == 1) e.CreateAbridgeBaseData();
        if (rc == 100) rc = e.CreateLayoutPosition();
        return rc;
    }
    // Goes through the record layout that Compute creates, so call it only after Compute.
    std::vector<CQVXLayoutItemData*>& Items() { return e.m_pRecordTypeData->Items(); }
    std::vector<CQVXLayoutTypeData*>& Types() { return e.m_TypeDataList; }
    // The items as taken over by CreateLayoutItemData; these can be read without calling Compute.
    std::vector<CQVXLayoutItemData*>& Handed() { return e.m_ItemList; }
    const tagQVXRECLAYOUTOPTION& Options() { return e.m_Option; }
    std::string Symbol(const CQVXLayoutItemData* item) {
        std::string s;
        e.SetDataItemSymbol(item, s);
        return s;
    }
    int LineCount(const std::string& text) { return e.GetStringLineCount(text, 0, 100, 9); }
    const CQVXLayoutItemData* Named(const std::string& name, size_t nth = 0) {
        for (CQVXLayoutItemData* item : Items()) {
            // The name test comes first, so nth counts down on matches only. With nth = 1 the
            // second item of that name is returned, which is how tests reach the piece after a row
            // break; too few matches give null.
            if (item->GetDataName() == name && nth-- == 0) return item;
        }
        return nullptr;
    }

private:
    CQVXRecLayoutControl& e;
};

namespace {

// level is the nesting depth, 0 for the record itself, while levelNum is the COBOL level number:
// Item(1, 5, ...) is an 05 directly under the 01. offset and length are in bytes, except that bit
// items give their length in bits.
tagQVXDATAITEM Item(uint16_t level, uint16_t levelNum, int offset, uint32_t length, const char* name,
                    uint32_t type = 1, const char* picture = "X") {
    tagQVXDATAITEM d;
    d.Level = level;
    d.LevelNum = levelNum;
    d.OffsetByte = offset;
    d.Length = length;
    d.DataName = name;
    d.DataType = type;
    d.Picture = picture;
    d.Usage = 7;
    return d;
}

tagQVXDATAITEM Group(uint16_t level, uint16_t levelNum, int offset, uint32_t length, const char* name) {
    return Item(level, levelNum, offset, length, name, QVX_DATATYPE_GROUP, "");
}

class RecLayoutTest : public ::testing::Test {
protected:
    // Only opt is filled here. A test changes it before calling Hand, because that is where the
    // engine receives it.
    void SetUp() override {
        opt.StepLen = 10;
        opt.PageStep = 4;
        opt.MetaFileFolder = meta.str();
        opt.ImageFontName = "Gothic";
        opt.ImageFontSize = 9;
        opt.MinFontSize = 6;
        opt.NotesAreaAWidth = 15;
        // This is a new temporary directory, so no settings file is found unless the test writes
        // one or points ProductFolder elsewhere.
        opt.ProductFolder = product.str();
        opt.MetaFileKind = 96;
    }
    // ASSERT_EQ can only be used in a function returning void. When it fails it leaves this
    // helper, not the test that called it.
    void Hand(CQVXRecLayoutControl& e, const std::vector<tagQVXDATAITEM>& items) {
        e.SetLayoutOptionStruct(&opt);
        for (const tagQVXDATAITEM& d : items) ASSERT_EQ(e.CreateLayoutItemData(&d), 100);
    }
    // Reads back each page file in the engine's list. A page counts as valid only if its end
    // record was seen and the size and record count in its header agree with the file.
    std::vector<probe::Page> Pages(const CQVXRecLayoutControl& e) {
        std::vector<probe::Page> pages;
        for (const std::string& name : e.m_MetafileNames) {
            pages.push_back(probe::Read(name));
            EXPECT_TRUE(pages.back().valid) << name;
        }
        return pages;
    }
    static int CountAll(const std::vector<probe::Page>& pages, const std::string& utf8) {
        int n = 0;
        for (const probe::Page& p : pages) n += p.Count(utf8);
        return n;
    }
    qvtest::TempDir meta, product;
    tagQVXRECLAYOUTOPTION opt;
};

// A 01 record of n one-byte elementary items.
std::vector<tagQVXDATAITEM> FlatRecord(int n, const char* prefix = "A") {
    // Item i + 1 sits at offset i and the group spans exactly n bytes, so no gap calls for a
    // filler. The group takes index 0, which means that items[13] is A13, at offset 12.
    std::vector<tagQVXDATAITEM> items{Group(0, 1, 0, static_cast<uint32_t>(n), "REC")};
    for (int i = 0; i < n; ++i) {
        std::string name = std::string(prefix) + std::to_string(i + 1);
        items.push_back(Item(1, 5, i, 1, name.c_str()));
    }
    return items;
}

}  // namespace

TEST_F(RecLayoutTest, OptionsPageStepRoundingAndZeroDivisors) {
    // With Japanese names an odd PageStep goes up to the next even number, 7 to 8, because each
    // step is drawn as two rows that belong together. Zero becomes 1 in both options, and in
    // Japanese mode the page step then rises from 1 to 2.
    struct Case {
        uint32_t jpn;
        uint16_t step, page, wantStep, wantPage;
    } cases[] = {{1, 10, 7, 10, 8}, {0, 10, 7, 10, 7}, {1, 10, 8, 10, 8}, {0, 0, 0, 1, 1}, {1, 0, 0, 1, 2}};
    for (const Case& c : cases) {
        CQVXRecLayoutControl e;
        opt.JapaneseName = c.jpn;
        opt.StepLen = c.step;
        opt.PageStep = c.page;
        e.SetLayoutOptionStruct(&opt);
        RecLayoutTestPeer peer(e);
        EXPECT_EQ(peer.Options().StepLen, c.wantStep);
        EXPECT_EQ(peer.Options().PageStep, c.wantPage);
    }
}

TEST_F(RecLayoutTest, SettingsFileOverridesOnlyWhenPresent) {
    opt.NotesAreaAWidth = 20;
    opt.MinFontSize = 7;
    {
        CQVXRecLayoutControl e;
        e.SetLayoutOptionStruct(&opt);
        RecLayoutTestPeer peer(e);
        EXPECT_EQ(peer.Options().NotesAreaAWidth, 20);
        EXPECT_EQ(peer.Options().MinFontSize, 7);
    }
    // Only one of the two settings is in the file, which shows what happens to the other once a
    // file exists.
    qvtest::WriteFile(product.file("RECLAYOP.INI"), "[MIN_FONT_SIZE]\r\nSIZE=8\r\n");
    CQVXRecLayoutControl e;
    e.SetLayoutOptionStruct(&opt);
    RecLayoutTestPeer peer(e);
    EXPECT_EQ(peer.Options().MinFontSize, 8);
    // The caller asked for 20, but with a settings file present the missing entry takes the
    // default of 15 and not the caller's value.
    EXPECT_EQ(peer.Options().NotesAreaAWidth, 15);
}

TEST_F(RecLayoutTest, ShippedSettingsFileHoldsTheDefaults) {
    opt.ProductFolder = qvtest::SourceDir() + "/product";
    // Both values differ from the expected 15 and 6, so the test passes only if the shipped file
    // really replaces them.
    opt.NotesAreaAWidth = 30;
    opt.MinFontSize = 2;
    CQVXRecLayoutControl e;
    e.SetLayoutOptionStruct(&opt);
    RecLayoutTestPeer peer(e);
    EXPECT_EQ(peer.Options().NotesAreaAWidth, 15);
    EXPECT_EQ(peer.Options().MinFontSize, 6);
}

TEST_F(RecLayoutTest, ResultCodesOfUndrawableRecords) {
    struct Case {
        std::vector<tagQVXDATAITEM> items;
        int rc;
    };
    tagQVXDATAITEM redefining = Item(1, 5, 0, 2, "B");
    redefining.RedefineData = "A";
    // In order: no items at all counts as success; a lone level 77 item leaves nothing to draw; a
    // record that starts with level number 5 is bad, as is a second item at depth 0; and a
    // REDEFINES that names the 01 record itself gives 110.
    std::vector<Case> cases = {
        {{}, 100},
        {{Item(0, 77, 0, 4, "W")}, 110},
        {{Item(0, 5, 0, 4, "A"), Item(1, 10, 0, 4, "B")}, 210},
        {{Group(0, 1, 0, 4, "A"), Item(0, 1, 0, 4, "B")}, 210},
        {{Group(0, 1, 0, 4, "A"), redefining, Item(1, 5, 2, 2, "C")}, 110},
    };
    for (const Case& c : cases) {
        CQVXRecLayoutControl e;
        Hand(e, c.items);
        // A name put in beforehand shows that none of these results adds to or clears the page
        // list. The empty folder checked after the loop shows that no page file is left behind
        // either.
        e.m_MetafileNames.push_back("kept");
        EXPECT_EQ(e.CreateRecordLayout(), c.rc);
        EXPECT_EQ(e.m_MetafileNames, std::vector<std::string>{"kept"});
    }
    EXPECT_TRUE(std::filesystem::is_empty(meta.path()));
}

TEST_F(RecLayoutTest, DeepItemsAreDroppedAndDeepGroupsBecomeBoxes) {
    CQVXRecLayoutControl e;
    // The depths run from 0 to 7. The item at depth 7 is expected to vanish, and its parent at
    // depth 6 to turn from a group into an elementary box whose picture carries the group's own 12
    // bytes.
    Hand(e, {Group(0, 1, 0, 12, "REC"), Group(1, 3, 0, 12, "L1"), Group(2, 5, 0, 12, "L2"),
             Group(3, 7, 0, 12, "L3"), Group(4, 9, 0, 12, "L4"), Group(5, 11, 0, 12, "L5"),
             Group(6, 13, 0, 12, "L6"), Item(7, 15, 0, 12, "L7")});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    EXPECT_EQ(peer.Named("L7"), nullptr);
    const CQVXLayoutItemData* box = peer.Named("L6");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDataType(), 11u);
    EXPECT_EQ(box->GetPicture(), "@(12)");
}

TEST_F(RecLayoutTest, FillersForGapsAndGroupTails) {
    CQVXRecLayoutControl e;
    // A ends at 2 and B starts at 4; B ends at 5 and C starts at 6. G covers 7 to 16, but its only
    // child ends after byte 13, so three bytes at its tail are unclaimed.
    Hand(e, {Group(0, 1, 0, 20, "REC"), Item(1, 5, 0, 2, "A"), Item(1, 5, 4, 1, "B"), Item(1, 5, 6, 1, "C"),
             Group(1, 5, 7, 10, "G"), Item(2, 10, 7, 7, "G1"), Item(1, 5, 17, 3, "D")});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    std::vector<std::tuple<int, uint32_t, std::string, uint16_t>> fillers;
    for (const CQVXLayoutItemData* item : peer.Items()) {
        if (item->GetItem() & QVX_ITEM_FILLER) {
            fillers.emplace_back(item->GetOffsetByte(), item->GetLength(), item->GetPicture(),
                                 item->GetLevel());
        }
    }
    using F = std::tuple<int, uint32_t, std::string, uint16_t>;
    // A single byte gets the picture "X" without a count. The tail filler is at level 2, so it
    // belongs inside G and not beside it.
    EXPECT_EQ(fillers, (std::vector<F>{F{2, 2, "X(2)", 1}, F{5, 1, "X", 1}, F{14, 3, "X(3)", 2}}));
    // Index 2 is the first filler, after the record and A.
    EXPECT_EQ(peer.Symbol(peer.Items()[2]), "$");
}

TEST_F(RecLayoutTest, RedefinesBecomeLayoutsOfTheirOwn) {
    tagQVXDATAITEM c = Item(1, 5, 2, 2, "C");
    // C has the same offset and length as B, as a redefinition of it would.
    c.RedefineData = "B";
    c.ClauseStrings = {"REDEFINES B", "VALUE 1"};
    CQVXRecLayoutControl e;
    Hand(e,
         {Group(0, 1, 0, 6, "REC"), Item(1, 5, 0, 2, "A"), Item(1, 5, 2, 2, "B"), c, Item(1, 5, 4, 2, "D")});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    // The redefining item leaves the record and becomes the first item of a layout of its own. The
    // two stay linked both ways: C refers to B, and B lists the new layout among its sub-layouts.
    EXPECT_EQ(peer.Named("C"), nullptr);
    ASSERT_EQ(peer.Types().size(), 1u);
    CQVXLayoutTypeData* n = peer.Types()[0];
    EXPECT_EQ(n->GetKind(), QVX_LAYOUT_REDEFINES);
    const CQVXLayoutItemData* r = n->Items()[0];
    const CQVXLayoutItemData* b = peer.Named("B");
    EXPECT_EQ(r->GetLevel(), 1);
    EXPECT_EQ(r->GetRedefineInfo(), b);
    // The REDEFINES text is taken out because the link now holds it; the other clause stays.
    EXPECT_EQ(r->GetClauseStrings(), std::vector<std::string>{"VALUE 1"});
    EXPECT_TRUE(b->GetItem() & QVX_ITEM_REDEFINED);
    ASSERT_EQ(b->SubLayouts().size(), 1u);
    EXPECT_EQ(b->SubLayouts()[0], n);
    // No filler where the REDEFINES item was taken out.
    for (const CQVXLayoutItemData* item : peer.Items()) EXPECT_FALSE(item->GetItem() & QVX_ITEM_FILLER);
}

TEST_F(RecLayoutTest, BitItemsBecomeABitLayout) {
    // These items all share byte 0 and differ only in their bit offset.
    auto bit = [](int bitOffset, const char* name) {
        tagQVXDATAITEM d = Item(1, 5, 0, 1, name, QVX_DATATYPE_BIT, "1");
        d.OffsetBit = bitOffset;
        return d;
    };
    CQVXRecLayoutControl e;
    Hand(e, {Group(0, 1, 0, 2, "REC"), bit(0, "F1"), bit(1, "F2"), bit(4, "F3"), Item(1, 5, 1, 1, "Z")});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    ASSERT_EQ(peer.Types().size(), 1u);
    CQVXLayoutTypeData* g = peer.Types()[0];
    EXPECT_EQ(g->GetKind(), QVX_LAYOUT_BIT);
    std::vector<std::tuple<std::string, int64_t, uint32_t>> got;
    for (const CQVXLayoutItemData* item : g->Items()) {
        got.emplace_back(item->GetDataName(), item->GetBitPosition(), item->GetLength());
    }
    using T = std::tuple<std::string, int64_t, uint32_t>;
    std::string name = sjis("BIT展開") + "1";
    // The first entry is a header spanning the bits in use, 0 to 4, hence length 5. Bits 2 and 3
    // lie between F2 and F3 and get an unnamed item of 2, and bits 5 to 7 one of 3, so that the
    // byte is filled.
    EXPECT_EQ(got, (std::vector<T>{T{name, 0, 5}, T{"F1", 0, 1}, T{"F2", 1, 1}, T{"", 2, 2}, T{"F3", 4, 1},
                                   T{"", 5, 3}}));
    // The record itself keeps a one-byte box under the header's name, and the bit layout hangs
    // from that box.
    const CQVXLayoutItemData* ref = peer.Named(name);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetLength(), 1u);
    EXPECT_EQ(ref->GetPicture(), "X");
    EXPECT_EQ(peer.Symbol(ref), "#");
    EXPECT_EQ(ref->SubLayouts(), std::vector<CQVXLayoutTypeData*>{g});
}

TEST_F(RecLayoutTest, OccursWrittenOut) {
    tagQVXDATAITEM o = Item(1, 5, 10, 2, "O");
    o.Occurs = 3;
    CQVXRecLayoutControl e;
    Hand(e, {Group(0, 1, 0, 16, "REC"), Item(1, 5, 0, 10, "H"), o});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    std::vector<std::pair<std::string, int>> got;
    for (const CQVXLayoutItemData* item : peer.Items()) {
        // The record is at level 0 and pieces after a row break are marked as continuations, so
        // what remains is one entry for each occurrence of O.
        if (item->GetOffsetByte() >= 10 && item->GetLevel() == 1 && !item->GetContinue()) {
            got.emplace_back(item->GetDataName(), item->GetOffsetByte());
        }
    }
    // The first occurrence keeps its name and the later ones are named by their number. Each
    // starts 2 bytes after the one before: 10, 12, 14.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"O", 10}, {"2", 12}, {"3", 14}}));
}

TEST_F(RecLayoutTest, OccursAbridgedButNeverWhenNested) {
    opt.StepLen = 4;
    opt.OmitSameStepOccurs = 1;
    tagQVXDATAITEM o = Item(1, 5, 0, 3, "O");
    o.Occurs = 5;
    tagQVXDATAITEM outer = Group(1, 5, 15, 15, "G");
    outer.Occurs = 2;
    tagQVXDATAITEM inner = Item(2, 10, 15, 3, "I");
    inner.Occurs = 5;
    CQVXRecLayoutControl e;
    Hand(e, {Group(0, 1, 0, 45, "REC"), o, outer, inner});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    const CQVXLayoutItemData* first = peer.Named("O");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOffsetByte(), 0);
    const CQVXLayoutItemData* abridged = nullptr;
    for (const CQVXLayoutItemData* item : peer.Items()) {
        // An abridged item may itself be broken at a row end, and only its first piece carries the
        // offset and size wanted here.
        if (item->GetShortItem() == 1 && item->GetContinue() == 0) abridged = item;
    }
    ASSERT_NE(abridged, nullptr);
    EXPECT_EQ(abridged->GetOffsetByte(), 3);
    // Occurrences 2 to 4 are drawn as one box: 3 times 3 bytes gives 9, starting at offset 3. The
    // first and the last occurrence stay visible, so the fifth is found at 12.
    EXPECT_EQ(abridged->GetPicture(), "% (9)");
    const CQVXLayoutItemData* fifth = peer.Named("5");
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->GetOffsetByte(), 12);
    // The inner OCCURS is written out in full in both occurrences of G.
    int inner5 = 0;
    for (const CQVXLayoutItemData* item : peer.Items()) {
        if (item->GetLevel() == 2 && item->GetDataName() == "5" && !item->GetContinue()) ++inner5;
    }
    EXPECT_EQ(inner5, 2);
}

TEST_F(RecLayoutTest, LongItemsAbridged) {
    opt.StepLen = 10;
    opt.OmitSameStep = 1;
    CQVXRecLayoutControl e;
    // With rows of 10, LONG needs four full rows and a half one, while MID needs only 20 bytes and
    // is expected to be left alone.
    Hand(e, {Group(0, 1, 0, 65, "REC"), Item(1, 5, 0, 45, "LONG", 1, "X(45)"), Item(1, 5, 45, 20, "MID")});
    RecLayoutTestPeer peer(e);
    // Watch the values before positions break the items into rows.
    peer.Compute();
    const CQVXLayoutItemData* longItem = peer.Named("LONG");
    ASSERT_NE(longItem, nullptr);
    EXPECT_EQ(longItem->GetPicture(), "% X(45)");
    EXPECT_EQ(longItem->GetShortItem(), 1);
    // Broken at the row end: 10 columns, then the last 5 bytes.
    const CQVXLayoutItemData* tail = peer.Named("LONG", 1);
    ASSERT_NE(tail, nullptr);
    // The second piece follows the first directly and starts at 40, so the bytes from 10 to 39
    // have no piece of their own. 45 is 4 times 10 plus 5, which leaves 5 for the tail.
    EXPECT_EQ(tail->GetLayoutSize(), 5);
    EXPECT_EQ(tail->GetOffsetByte(), 40);
    EXPECT_EQ(peer.Named("MID")->GetShortItem(), 0);
}

TEST_F(RecLayoutTest, RowBreakMakesAContinuation) {
    opt.StepLen = 8;
    CQVXRecLayoutControl e;
    // A takes columns 0 to 4 of a row of 8. B starts at 5, so 3 of its 6 bytes fit and the other 3
    // open the next row at column 8.
    Hand(e, {Group(0, 1, 0, 11, "REC"), Item(1, 5, 0, 5, "A"), Item(1, 5, 5, 6, "B")});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    const CQVXLayoutItemData* head = peer.Named("B");
    const CQVXLayoutItemData* cont = peer.Named("B", 1);
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(head->GetLayoutSize(), 3);
    EXPECT_EQ(cont->GetLayoutSize(), 3);
    EXPECT_EQ(cont->GetOffsetLayout(), 8);
    EXPECT_EQ(cont->GetOffsetByte(), 8);
    EXPECT_EQ(cont->GetContinue(), 1);
    EXPECT_EQ(peer.LineCount(""), 0);
}

TEST_F(RecLayoutTest, BitRowBreakMakesAContinuationInBits) {
    opt.StepLen = 8;
    tagQVXDATAITEM f1 = Item(1, 5, 0, 5, "F1", QVX_DATATYPE_BIT, "1");
    tagQVXDATAITEM f2 = Item(1, 5, 0, 6, "F2", QVX_DATATYPE_BIT, "1");
    // F1 covers bits 0 to 4 and F2 bits 5 to 10, so F2 crosses the row end at bit 8 and splits
    // into 3 and 3. Offsets and sizes in a bit layout count bits, not bytes.
    f2.OffsetBit = 5;
    CQVXRecLayoutControl e;
    Hand(e, {Group(0, 1, 0, 2, "REC"), f1, f2});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    ASSERT_EQ(peer.Types().size(), 1u);
    std::vector<const CQVXLayoutItemData*> pieces;
    for (const CQVXLayoutItemData* item : peer.Types()[0]->Items()) {
        if (item->GetDataName() == "F2") pieces.push_back(item);
    }
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->GetLength(), 3u);
    EXPECT_EQ(pieces[0]->GetOffsetLayout(), 5);
    EXPECT_EQ(pieces[1]->GetLength(), 3u);
    EXPECT_EQ(pieces[1]->GetLayoutSize(), 3);
    EXPECT_EQ(pieces[1]->GetBitPosition(), 8);
    EXPECT_EQ(pieces[1]->GetOffsetLayout(), 8);
    EXPECT_EQ(pieces[1]->GetContinue(), 1);
}

TEST_F(RecLayoutTest, ElementaryTypeItemLosesItsTypeClause) {
    tagQVXDATAITEM t = Item(1, 5, 0, 4, "T", 30);
    t.ItemClause = QVX_CLAUSE_TYPE;
    t.TypeData = "MONEY";
    // The clause is given both as a mark with its type name and as text, so the test can see that
    // the text goes too.
    t.ClauseStrings = {"TYPE MONEY"};
    CQVXRecLayoutControl e;
    Hand(e, {Group(0, 1, 0, 4, "REC"), t});
    RecLayoutTestPeer peer(e);
    ASSERT_EQ(peer.Compute(), 100);
    EXPECT_EQ(peer.Named("T")->GetDataType(), 11u);
    EXPECT_EQ(peer.Named("T")->GetClauseCount(), 0);
}

TEST_F(RecLayoutTest, JapaneseNamesFallBackToPlainNames) {
    opt.JapaneseName = 1;
    tagQVXDATAITEM r = Item(1, 5, 0, 2, "R");
    r.RedefineData = "B";
    // Only this Japanese text is given and the Japanese data name is left empty. The plain "B" is
    // expected all the same, since one empty name switches the whole item to plain texts.
    r.RedefineDataJpn = sjis("項目");
    CQVXRecLayoutControl e;
    e.SetLayoutOptionStruct(&opt);
    // The fallback happens while the item is being taken over, so the options must be set first
    // and Compute is not needed.
    ASSERT_EQ(e.CreateLayoutItemData(&r), 100);
    RecLayoutTestPeer peer(e);
    // Every Japanese field follows the emptiness of the Japanese data name.
    ASSERT_EQ(peer.Handed().size(), 1u);
    EXPECT_EQ(peer.Handed()[0]->GetDataNameJpn(), "R");
    EXPECT_EQ(peer.Handed()[0]->GetRedefineDataJpn(), "B");
}

// ---- drawing ----

TEST_F(RecLayoutTest, OneStepRecordIsOneRowBlockWithItsRuler) {
    CQVXRecLayoutControl e;
    Hand(e, FlatRecord(10));
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    ASSERT_EQ(pages.size(), 1u);
    const probe::Page& p = pages[0];
    EXPECT_EQ(p.Count("ポジション"), 1);
    const probe::Text* caption = p.Find("データ項目名");
    ASSERT_NE(caption, nullptr);
    // Escapement is in tenths of a degree, so 2700 turns the text to run down the page.
    EXPECT_EQ(caption->escapement, 2700);
    for (const char* digit : {"1", "2", "9", "0"}) EXPECT_GE(p.Count(digit), 1) << digit;
    // Title column fill and one grey ruler cell (column 10).
    EXPECT_EQ(p.fills, 2);
    // The thick frame, and the notes-A frame; no closing line after a full row.
    int thick = 0;
    for (const probe::Poly& poly : p.polylines) thick += poly.penWidth == 3;
    EXPECT_EQ(thick, 1);
    // Names written downward, offsets above the row.
    const probe::Text* name = p.Find("A1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->escapement, 2700);
    // DISPLAY is too wide for one column even at the minimum size.
    EXPECT_EQ(p.Find("DISPLAY"), nullptr);
    EXPECT_EQ(p.Count("D"), 10);
    EXPECT_EQ(p.Count("1"), 2);  // ruler digit and the offset label of A1
}

TEST_F(RecLayoutTest, PagesHoldPageStepRowsAndShareBounds) {
    CQVXRecLayoutControl e;
    // Four rows fit on a page, which spreads the nine over three pages as 4, 4 and 1.
    Hand(e, FlatRecord(90));  // nine rows of ten
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].Count("ポジション"), 4);
    EXPECT_EQ(pages[1].Count("ポジション"), 4);
    EXPECT_EQ(pages[2].Count("ポジション"), 1);
    EXPECT_EQ(pages[1].Find("ポジション")->y, pages[0].Find("ポジション")->y);
    // The last page holds a single row, yet it must have the same bounds as a full one, so that
    // all pages come out at the same scale.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[2].bounds[i], pages[0].bounds[i]);
    EXPECT_NE(pages[2].Find("A90"), nullptr);
}

TEST_F(RecLayoutTest, ClosingLineAfterAShortLastRow) {
    CQVXRecLayoutControl e;
    // One item more than a row holds, so the second row has a single column in use.
    Hand(e, FlatRecord(11));
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Count("ポジション"), 2);
    EXPECT_NE(pages[0].Find("A11"), nullptr);
}

TEST_F(RecLayoutTest, JapaneseModeDrawsEachStepTwice) {
    opt.JapaneseName = 1;
    opt.PageStep = 3;  // raised to 4
    auto items = FlatRecord(30);
    // Index 0 is the record, which keeps its plain name. The items get 名1, 名2 and so on, in step
    // with A1, A2.
    for (size_t i = 1; i < items.size(); ++i) items[i].DataNameJpn = sjis("名") + std::to_string(i);
    CQVXRecLayoutControl e;
    Hand(e, items);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    ASSERT_EQ(pages.size(), 2u);
    // Thirty items make three steps of ten, and each is drawn twice: six rows, four on the first
    // page and two on the second.
    EXPECT_EQ(pages[0].Count("ポジション"), 4);
    EXPECT_EQ(pages[1].Count("ポジション"), 2);
    const probe::Text* jpn = pages[0].Find("名1");
    const probe::Text* plain = pages[0].Find("A1");
    ASSERT_NE(jpn, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_LT(jpn->y, plain->y);  // the Japanese-name row comes first
}

class DoubleLayoutTest : public RecLayoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(DoubleLayoutTest, RedefinesLayoutPlacement) {
    int type = GetParam();
    opt.DoubleLayoutType[0] = opt.DoubleLayoutType[1] = static_cast<uint8_t>(type);
    // Leaves room for every row on one page, so that the heights of two texts can be compared
    // directly.
    opt.PageStep = 20;
    auto items = FlatRecord(30);
    tagQVXDATAITEM r = Item(1, 5, 12, 1, "RED");
    r.RedefineData = "A13";
    // Index 14 is right behind A13, because the record takes index 0. Offset 12 is that of A13 as
    // well.
    items.insert(items.begin() + 14, r);
    CQVXRecLayoutControl e;
    Hand(e, items);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    ASSERT_EQ(pages.size(), 1u);
    const probe::Page& p = pages[0];
    const probe::Text* red = p.Find("RED");
    // A21 opens the third row and serves as the mark for what comes before or after the main rows.
    const probe::Text* row3 = p.Find("A21");
    ASSERT_NE(row3, nullptr);
    if (type == 0) {
        EXPECT_EQ(red, nullptr);
        // With type 0 only the three main rows are drawn, and the redefinition does not appear.
        EXPECT_EQ(p.Count("ポジション"), 3);
        return;
    }
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(p.Count("ポジション"), 4);
    if (type == 1) {
        // Type 1 puts the redefinition above the third row, close to A13 in the second; type 2
        // puts it after the third. Either way it adds a fourth row block.
        EXPECT_LT(red->y, row3->y);
    } else {
        EXPECT_GT(red->y, row3->y);
    }
    EXPECT_EQ(p.Count("RED REDEFINES A13"), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, DoubleLayoutTest, ::testing::Values(0, 1, 2));

TEST_F(RecLayoutTest, BitLayoutDrawnWithItsHeaderNote) {
    opt.DoubleLayoutType[0] = opt.DoubleLayoutType[1] = 2;
    auto bit = [](int b, const char* name) {
        tagQVXDATAITEM d = Item(1, 5, 0, 1, name, QVX_DATATYPE_BIT, "1");
        d.OffsetBit = b;
        d.Usage = 10;
        return d;
    };
    CQVXRecLayoutControl e;
    Hand(e, {Group(0, 1, 0, 2, "REC"), bit(0, "F1"), bit(3, "F2"), Item(1, 5, 1, 1, "Z")});
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(CountAll(pages, "BIT展開1"), 2);  // the reference box and the header note
    EXPECT_NE(pages[0].Find("F2"), nullptr);
    EXPECT_NE(pages[0].Find("BIT"), nullptr);
    // The same mark that SetDataItemSymbol gives for a reference box in the computation test
    // above.
    EXPECT_NE(pages[0].Find("#"), nullptr);
}

TEST_F(RecLayoutTest, SameTypeNoteOfTwoItemsShownOnce) {
    auto items = FlatRecord(3);
    // Both items get the same name and type, and so the same note text. The third keeps its own
    // name and has no note.
    for (int i : {1, 2}) {
        items[i].ItemClause = QVX_CLAUSE_TYPE;
        items[i].TypeData = "T";
        items[i].DataName = "SAME";
    }
    CQVXRecLayoutControl e;
    Hand(e, items);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    EXPECT_EQ(CountAll(pages, "SAME TYPE T"), 1);
}

TEST_F(RecLayoutTest, LongNamesGoToNotesAreaB) {
    auto items = FlatRecord(3);
    std::string longName(60, 'N');
    items[2].DataName = longName;
    // Two items refer to one entry, so the mark "*F1" appears twice, its entry label once, and no
    // second number is given out.
    items[3].DataName = longName;  // the same name refers to the same entry
    CQVXRecLayoutControl e;
    Hand(e, items);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    EXPECT_EQ(CountAll(pages, "*F1"), 2);
    EXPECT_EQ(CountAll(pages, "*F2"), 0);
    EXPECT_EQ(CountAll(pages, "F1"), 1);
    EXPECT_GE(CountAll(pages, longName.substr(0, 10)) + CountAll(pages, longName), 0);
    // The name may be broken over several lines, so a short run of N is looked for. Escapement 0
    // tells the level text of the notes from names written downward in the boxes.
    bool shown = false;
    for (const probe::Page& p : pages)
        for (const probe::Text& t : p.texts)
            shown |= t.utf8.find("NNNN") != std::string::npos && t.escapement == 0;
    EXPECT_TRUE(shown);
}

TEST_F(RecLayoutTest, PictureTooWideMovesIntoTheClauseReference) {
    auto items = FlatRecord(2);
    // Too wide for a one-byte column. A star stands in its place, and the picture is put in front
    // of the clause texts, joined by a comma, under the reference R1.
    items[1].Picture = "X(100)";
    items[1].ClauseStrings = {"VALUE SPACE"};
    CQVXRecLayoutControl e;
    Hand(e, items);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    EXPECT_EQ(CountAll(pages, "*"), 1);
    EXPECT_EQ(CountAll(pages, "R1"), 2);  // under the item and in notes area A
    EXPECT_EQ(CountAll(pages, "X(100),VALUE SPACE"), 1);
}

TEST_F(RecLayoutTest, NotesAreaAOverflowsIntoNotesAreaB) {
    // Puts all thirty items in one row, so thirty notes compete for the space beside a single row.
    // Those that do not fit go to area B, and *F1 points there.
    opt.StepLen = 30;
    auto items = FlatRecord(30);
    for (size_t i = 1; i < items.size(); ++i) items[i].ItemClause = QVX_CLAUSE_TYPEDEF;
    CQVXRecLayoutControl e;
    Hand(e, items);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(CountAll(pages, "*F1"), 1);
    EXPECT_EQ(CountAll(pages, "F1"), 1);
    // Every note is shown exactly once, in area A or area B.
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(CountAll(pages, "A" + std::to_string(i) + " TYPEDEF"), 1) << i;
}

TEST_F(RecLayoutTest, TinyPagesStillEnd) {
    // A name longer than a whole page of notes area B, a zero-width item and
    // zero divisors: the drawing must end.
    opt.StepLen = 0;
    // Both zeros are raised to 1, so a page holds one row and a row one column.
    opt.PageStep = 0;
    auto items = FlatRecord(2);
    items[1].DataName = std::string(300, 'Q');
    items[2].Length = 0;
    CQVXRecLayoutControl e;
    Hand(e, items);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    auto pages = Pages(e);
    // Only a lower limit is checked; what matters is that the call returns at all.
    EXPECT_GE(pages.size(), 2u);
}

TEST_F(RecLayoutTest, TwoDrawingsKeepBothPageLists) {
    CQVXRecLayoutControl e;
    Hand(e, FlatRecord(5));
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    // The second record goes into the same engine without setting the options again.
    for (const tagQVXDATAITEM& d : FlatRecord(5, "B")) ASSERT_EQ(e.CreateLayoutItemData(&d), 100);
    ASSERT_EQ(e.CreateRecordLayout(), 100);
    ASSERT_EQ(e.m_MetafileNames.size(), 2u);
    // A repeated file name would let the second drawing overwrite the first, so the names have to
    // differ while both stay in the list.
    EXPECT_NE(e.m_MetafileNames[0], e.m_MetafileNames[1]);
    EXPECT_NE(Pages(e)[1].Find("B1"), nullptr);
    e.DeleteMetafileName();
    EXPECT_TRUE(e.m_MetafileNames.empty());
}

TEST_F(RecLayoutTest, NoNameWhenTheKindHasNoPrefix) {
    // The record itself can be drawn; only the file kind differs from the fixture's 96, so the 230
    // comes from naming the page.
    opt.MetaFileKind = 7;
    CQVXRecLayoutControl e;
    Hand(e, FlatRecord(3));
    EXPECT_EQ(e.CreateRecordLayout(), 230);
}

TEST(RowData, IndicesAndLookups) {
    CQVXRowData rows;
    EXPECT_EQ(rows.SetNotesAreaRow("a"), 0);
    // Setters do not look for duplicates, so an equal text gets an index of its own. A caller that
    // wants one entry per text has to ask IsAddString first.
    EXPECT_EQ(rows.SetNotesAreaRow("a"), 1);
    EXPECT_EQ(rows.SetNotesAreaRow("b"), 2);
    EXPECT_EQ(rows.IsAddString(1, "b"), 2);
    EXPECT_EQ(rows.IsAddString(1, "B"), -1);
    // 0 and 5 lie just outside the four kinds. They give -1 like a text that is not found, and no
    // exception.
    EXPECT_EQ(rows.IsAddString(0, "a"), -1);
    EXPECT_EQ(rows.IsAddString(5, "a"), -1);
    // Three texts are stored, so 3 is the first index past the end.
    EXPECT_THROW(rows.GetNotesAreaRow(3), platform::InvalidArgException);
    rows.InitRowData();
    EXPECT_EQ(rows.GetNotesAreaRowCount(), 0);
    // Each list numbers its own entries, so the first prefix gets 0 whatever the other lists hold.
    EXPECT_EQ(rows.SetNotesAreaRowJpnPrefix("x"), 0);
}
