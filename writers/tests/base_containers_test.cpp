// The table containers: cell operations, equality, the list sort and the
// archive forms of the rows.
#include <gtest/gtest.h>

#include <string>

#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/CQVXStringDataArray.h"

namespace {

using namespace std::string_literals;
using platform::archive::Archive;
using platform::archive::MemoryStream;

// The archive is closed before the bytes are taken, so the returned text is that of a finished
// archive and can be compared byte for byte.
std::string Store(platform::archive::Object& obj) {
    MemoryStream mem;
    Archive ar(mem, Archive::store);
    obj.Serialize(ar);
    ar.Close();
    return mem.Bytes();
}

// The reverse of Store. T needs a default constructor, and an exception thrown while reading
// passes through to the caller, which the version check further down relies on.
template <class T>
T Load(const std::string& bytes) {
    MemoryStream mem(bytes);
    Archive ar(mem, Archive::load);
    T obj;
    obj.Serialize(ar);
    return obj;
}

TEST(StringDataArray, AddSetInsertRemove) {
    CQVXStringDataArray t;
    // Row -1 appends a new row and an existing row number adds a cell at the end of that row; both
    // answer the row's index. Row 1 does not exist yet, so the third call answers -1 and the table
    // keeps its one row.
    EXPECT_EQ(t.AddString(-1, "A"), 0);
    EXPECT_EQ(t.AddString(0, "B"), 0);
    EXPECT_EQ(t.AddString(1, "C"), -1);
    EXPECT_EQ(t.GetSize(), 1);
    EXPECT_EQ(t.GetAt(0), (CQVXStringArray{"A", "B"}));

    // Setting a cell beyond the end of a row fills the gap with empty texts: the new row 1 becomes
    // "", "", "Z", so its size is 3.
    EXPECT_EQ(t.SetString(-1, 2, "Z"), 1);
    EXPECT_EQ(t.GetAt(1).GetSize(), 3);
    EXPECT_EQ(t.GetAt(1)[0], "");
    EXPECT_EQ(t.GetAt(1)[2], "Z");
    EXPECT_EQ(t.SetString(0, 3, "D"), 0);
    EXPECT_EQ(t.GetAt(0)[3], "D");
    EXPECT_EQ(t.SetString(5, 0, "x"), -1);

    EXPECT_EQ(t.InsertString(0, 0, "first"), 0);
    EXPECT_EQ(t.GetAt(0)[0], "first");
    // Row 1 has 3 cells, so an insert at 6 also widens it, to 7 cells.
    EXPECT_EQ(t.InsertString(1, 6, "far"), 1);
    EXPECT_EQ(t.GetAt(1).GetSize(), 7);
    EXPECT_EQ(t.InsertString(9, 0, "x"), -1);
    // A whole row put in at 0 moves the two others down, so the row appended next gets index 3.
    EXPECT_EQ(t.InsertString(0, CQVXStringArray{"row"}), 0);
    EXPECT_EQ(t.GetAt(0)[0], "row");
    EXPECT_EQ(t.InsertString(-1, CQVXStringArray{"last"}), 3);

    // Removal answers 1 when something was taken out and 0 for a cell or row out of range. With
    // one argument the whole row goes, which brings four rows down to three.
    EXPECT_EQ(t.RemoveString(1, 0), 1);
    EXPECT_EQ(t.RemoveString(1, 40), 0);
    EXPECT_EQ(t.RemoveString(0), 1);
    EXPECT_EQ(t.RemoveString(9), 0);
    EXPECT_EQ(t.GetSize(), 3);
    // Reading past the end throws, unlike the writes above, which answer -1. Row -2 is not the
    // append mark and throws as well.
    EXPECT_THROW(t.GetAt(3), platform::InvalidArgException);
    EXPECT_THROW(t.AddString(-2, "x"), platform::InvalidArgException);
}

TEST(StringDataArray, EqualityIsRowByRow) {
    CQVXStringDataArray a, b;
    a.AddString(-1, "x");
    a.AddString(-1, "Y");
    b.AddString(-1, "x");
    b.AddString(-1, "y");
    EXPECT_FALSE(a.Compare(b));
    EXPECT_TRUE(a.CompareNoCase(b));
    CQVXStringDataArray c(a);
    EXPECT_TRUE(c == a);
    c.AddString(1, "more");
    EXPECT_FALSE(c == a);
    EXPECT_EQ(a.GetAt(1).GetSize(), 1);  // the copy is deep
}

TEST(FmtStringMap, KeysAreKeywordIds) {
    CQVXFmtStringMap row;
    // Id 50 and the name PROGRAM-ID lead to the same cell. A refused key (0, 145 or an empty name)
    // answers 0 and stores nothing, and reading key 145 gives an empty text instead of an
    // exception.
    EXPECT_EQ(row.AddString(50, "PAY001"), 1);
    EXPECT_EQ(row.GetString("PROGRAM-ID"), "PAY001");
    EXPECT_EQ(row.AddString(0, "x"), 0);
    EXPECT_EQ(row.AddString(145, "x"), 0);
    EXPECT_EQ(row.AddString("", "x"), 0);
    EXPECT_EQ(row.GetDataCount(), 1);
    EXPECT_EQ(row.GetString(145), "");
    row.AddString(50, "PAY002");
    EXPECT_EQ(row.GetString(50), "PAY002");
    CQVXFmtStringMap other;
    other.AddString("PROGRAM-ID", "pay002");
    EXPECT_FALSE(row == other);  // texts compare with case
    row.RemoveAt(50);
    EXPECT_EQ(row.GetDataCount(), 0);
}

// Makes one row per key, with the key in cell 50 and the input position in cell 40. An empty key
// leaves cell 50 out altogether, which is how the sort test gets its missing cells.
CQVXFmtStringDataArray Rows(std::initializer_list<const char*> keys) {
    CQVXFmtStringDataArray t;
    int n = 0;
    for (const char* k : keys) {
        CQVXFmtStringMap row;
        if (*k) row.AddString(50, k);
        row.AddString(40, std::to_string(n++));
        t.AddString(row);
    }
    return t;
}

// Reads the input positions back in the table's present order: "1203" means that input row 1 now
// comes first. Positions are not separated, so this is readable for up to ten rows.
std::string Order(const CQVXFmtStringDataArray& t) {
    std::string s;
    for (int i = 0; i < t.GetSize(); ++i) s += t.GetAt(i).GetString(40);
    return s;
}

TEST(FmtStringDataArray, SortIsStableAndCaseBlind) {
    struct Case {
        std::initializer_list<const char*> keys;
        const char* order;
    } cases[] = {
        {{"b", "A", "a", "B"}, "1203"},
        {{"c", "", "a", ""}, "1320"},  // a missing cell sorts as empty, first
        {{"z"}, "0"},
        {{"PAY3", "PAY1", "PAY2", "PAY1"}, "1320"},
    };
    // In the first case b, A, a, B count as b, a, a, b: rows 1 and 2 keep their order, then rows 0
    // and 3 keep theirs, which gives 1203.
    for (const Case& c : cases) {
        CQVXFmtStringDataArray t = Rows(c.keys);
        t.ListDataSort({50});
        EXPECT_EQ(Order(t), c.order);
    }
    CQVXFmtStringDataArray t = Rows({"b", "a"});
    t.ListDataSort({121});  // no row has the key: unchanged
    EXPECT_EQ(Order(t), "01");
    EXPECT_THROW(t.ListDataSort({}), platform::InvalidArgException);
}

TEST(FmtStringDataArray, SortsTenThousandRowsWithoutDeepRecursion) {
    CQVXFmtStringDataArray t;
    // The keys fall from K09999 to K00000, so the whole table has to be reversed. Ordered input
    // like this can drive a simple quicksort to a depth near the number of rows.
    for (int i = 0; i < 10000; ++i) {
        CQVXFmtStringMap row;
        row.AddString(50, platform::text::Format("K%05d", 9999 - i));
        t.AddString(row);
    }
    t.ListDataSort({50});
    EXPECT_EQ(t.GetAt(0).GetString(50), "K00000");
    EXPECT_EQ(t.GetAt(9999).GetString(50), "K09999");
}

TEST(CsvRows, CopiesGoToOneListAndEqualityComparesThem) {
    CQVXCsvToCopyStringData a;
    a.SetKind("K");
    a.SetProgName("PAY001");
    a.SetFilename("PAY001.cob");
    a.AddCopyname("EMPREC");
    a.AddCopyFilename("EMPREC.cbl");
    // The copy name takes index 0 and the copy file name index 1 of the same list, so index 1 can
    // be replaced below and index 2 is out of range.
    EXPECT_EQ(a.GetCopyCount(), 2);
    CQVXCsvToCopyStringData b = a;
    EXPECT_TRUE(a == b);
    b.SetCopyname(1, "OTHER.cbl");
    EXPECT_FALSE(a == b);
    EXPECT_THROW(b.SetCopyname(2, "x"), platform::InvalidArgException);
    b.InitData();
    EXPECT_EQ(b.GetCopyCount(), 0);
    EXPECT_EQ(b.GetProgName(), "");
}

TEST(CsvRows, ItemRowsHoldDeepCopiesOfTheirResults) {
    CQVXCsvResultStringData r;
    r.SetProgName("PAY001");
    r.AddDefineLine("PAY001.cob(12)");
    r.AddUseLine("PAY001.cob(40)");
    CQVXCsvItemStringData item;
    item.SetDataItemName("EMP-NO");
    item.AddResultItem(r);
    // The result is changed after it was added; the row must still show the single use line it had
    // at that time.
    r.AddUseLine("PAY001.cob(41)");
    EXPECT_EQ(item.GetResultItem(0).GetUseLineCount(), 1);
    CQVXCsvItemStringData same = item;
    same.SetDataItemName("emp-no");
    EXPECT_TRUE(same == item);  // texts without case
    same.AddResultItem(r);
    EXPECT_FALSE(same == item);
    EXPECT_THROW(item.GetResultItem(1), platform::InvalidArgException);
}

TEST(CsvRows, ArchiveFormsAndReload) {
    CQVXCsvToCopyStringData c;
    c.SetKind("K");
    c.SetProgName("P");
    c.SetFilename("F");
    // The list is stored as a two-byte count, low byte first, and then its texts; each text is a
    // length byte followed by its characters.
    c.AddCopyname("C");
    // Version, user name, file name, kind, then the copies.
    EXPECT_EQ(Store(c), "\1\0\0\0\1P\1F\1K\1\0\1C"s);
    EXPECT_TRUE(Load<CQVXCsvToCopyStringData>(Store(c)) == c);

    CQVXCsvResultStringData r;
    r.SetProgName("P");
    r.SetMethodName("M");
    r.AddUseLine("U");
    CQVXCsvItemStringData item;
    item.SetDataItemName("I");
    item.AddResultItem(r);
    item.AddResultItem(r);
    std::string bytes = Store(item);
    // The second result row is a back reference to the class entry.
    std::string result = "\1\0\0\0\1P\1M\0\0\0\0\1\0\1U"s;
    // After the version come the item name, two empty texts and the count 2. The first result
    // carries FF FF, its schema 1, the name length 0x17 (23) and the class name; the second
    // carries just 0x8001, low byte first, which points back to entry 1.
    EXPECT_EQ(bytes, "\1\0\0\0\1I\0\0"s + "\2\0"s + "\xFF\xFF\1\0\x17\0CQVXCsvResultStringData"s + result +
                         "\1\x80"s + result);
    CQVXCsvItemStringData back = Load<CQVXCsvItemStringData>(bytes);
    EXPECT_TRUE(back == item);
    // Equality ignores case, so storing the reloaded row again is the stricter check that nothing
    // changed on the way.
    EXPECT_EQ(Store(back), bytes);

    std::string v2 = bytes;
    // Byte 0 is the low byte of the four-byte version, so this turns 1 into 2 and leaves the rest
    // of the row readable. The refusal must therefore come from the version.
    v2[0] = 2;
    try {
        Load<CQVXCsvItemStringData>(v2);
        FAIL() << "version 2 was accepted";
    } catch (const platform::ArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::ArchiveException::badSchema);
    }
}

TEST(FmtRows, ArchiveFormOfARow) {
    CQVXFmtStringMap row;
    row.AddString(50, "P1");
    // A cell is stored under its keyword name, not its id 50: count 1 in two bytes, length 0x0A
    // and PROGRAM-ID, then length 2 and P1.
    EXPECT_EQ(Store(row), "\1\0\0\0\1\0\x0APROGRAM-ID\2P1"s);
    CQVXFmtStringDataArray t;
    t.AddString(row);
    CQVXFmtStringDataArray back = Load<CQVXFmtStringDataArray>(Store(t));
    EXPECT_TRUE(back == t);
}

}  // namespace
