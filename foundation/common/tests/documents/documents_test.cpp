// Document record of a delivered set and its print control file.
#include <gtest/gtest.h>

#include "foundation/common/CQVXDocuments.h"
#include "platform/archive/byte_stream.h"
#include "platform/testing/qvtest.h"

namespace {

// Every answer of the record, for comparing a loaded record with its source.
std::string Describe(const CQVXDocuments& d) {
    // The text is built in a fixed order of document numbers and not in the record's own order, so
    // two records that hold the same files for these numbers compare equal. Only the numbers
    // listed here are asked for, and a document stored under another number shows up at most in
    // the count after the slash.
    std::string s;
    for (uint32_t number : {220010u, 320010u, 920020u}) {
        for (int i = 0; i < d.GetListFilenameCount(number); ++i)
            s += "L" + d.GetListFilename(number, i) + ";";
    }
    // The category's targets are written as name, document count and file names. A document number
    // that the target lacks gives a file count of 0, so numbers of other categories add nothing. A
    // count of -1, as for category 2 without a main program, ends the loop at once.
    auto items = [&](uint32_t cat, int main) {
        for (int t = 0; t < d.GetItemCount(cat, main); ++t) {
            s += "T" + d.GetItemname(cat, t, main) + "/" + std::to_string(d.GetDocumentCount(cat, t, main)) +
                 ":";
            for (uint32_t number : {210010u, 210020u, 310010u, 910010u})
                for (int f = 0; f < d.GetFileCount(cat, t, number, main); ++f)
                    s += d.GetDocumentName(cat, t, number, f, main) + ",";
        }
    };
    for (int m = 0; m < d.GetMainProgCount(); ++m) {
        s += "M" + d.GetMainProgram(m) + "{";
        items(2, m);
        s += "}";
    }
    // Categories 3 and 9 keep their targets outside the main programs, so one pass with main index
    // 0 covers them.
    for (uint32_t cat : {3u, 9u}) items(cat, 0);
    return s;
}

// The mix reaches the branches of the stored form: two documents under one target, two main
// programs, targets outside a main program, and a list file in each of the categories 2, 3 and 9.
CQVXDocuments Sample() {
    CQVXDocuments d;
    d.AddDocumentName(210010, "MAINA", "SUBX", "a/x1.xls");
    d.AddDocumentName(210020, "MAINA", "SUBX", "a/x2.xls");
    d.AddDocumentName(210010, "MAINB", "SUBY", "b/y1.xls");
    d.AddDocumentName(220010, "", "", "list2.xls");
    d.AddDocumentName(310010, "MAINA", "SCR1", "scr1.xls");
    d.AddDocumentName(320010, "", "", "list3.xls");
    d.AddDocumentName(920020, "", "", "copylist.xls");
    d.AddDocumentName(910010, "", "CPY1", "cpy1.xls");
    return d;
}

}  // namespace

TEST(Documents, AddingKeepsOneSpellingOfEachName) {
    CQVXDocuments d;
    // The answer is the position of the document number within its target: 210010 is 0, a repeat
    // that differs only in letter case is 0 again, 210020 becomes 1, and a second file for 210010
    // still answers 0.
    EXPECT_EQ(d.AddDocumentName(210010, "MainA", "SubX", "Doc.xls"), 0);
    EXPECT_EQ(d.AddDocumentName(210010, "MAINA", "SUBX", "doc.XLS"), 0);
    EXPECT_EQ(d.AddDocumentName(210020, "maina", "subx", "Doc2.xls"), 1);
    EXPECT_EQ(d.AddDocumentName(210010, "MAINA", "SUBX", "other.xls"), 0);
    ASSERT_EQ(d.GetMainProgCount(), 1);
    EXPECT_EQ(d.GetMainProgram(0), "MainA");
    EXPECT_EQ(d.GetItemCount(2, 0), 1);
    EXPECT_EQ(d.GetItemname(2, 0, 0), "SubX");
    // Two document numbers, although four names were added. 210010 holds two files because doc.XLS
    // was taken as Doc.xls, whose first spelling stays.
    EXPECT_EQ(d.GetDocumentCount(2, 0, 0), 2);
    EXPECT_EQ(d.GetFileCount(2, 0, 210010, 0), 2);
    EXPECT_EQ(d.GetDocumentName(2, 0, 210010, 0, 0), "Doc.xls");
    EXPECT_EQ(d.GetDocumentName(2, 0, 210010, 1, 0), "other.xls");
    EXPECT_EQ(d.GetDocumentName(2, 0, 210020, 0, 0), "Doc2.xls");
}

// Callers have to tell three answers apart: 0 or an empty name for something never added, -1 for a
// target index outside a category that exists, and an exception for a negative file index in a
// document that exists.
TEST(Documents, AbsentEntriesAndIndexesOutOfRange) {
    CQVXDocuments d;
    EXPECT_EQ(d.GetItemCount(2, 0), -1);  // no main program yet
    d.AddDocumentName(310010, "A", "X", "x.xls");
    EXPECT_EQ(d.GetItemCount(3, 5), 1);  // the main index plays no part outside category 2
    EXPECT_EQ(d.GetItemCount(4, 0), 0);
    // Category 4 holds nothing, so the count is 0 although target 0 does not exist. In category 3,
    // which has one target, index 1 gives -1.
    EXPECT_EQ(d.GetDocumentCount(4, 0, 0), 0);
    EXPECT_EQ(d.GetDocumentCount(3, 1, 0), -1);
    EXPECT_EQ(d.GetDocumentCount(3, -1, 0), -1);
    EXPECT_EQ(d.GetFileCount(3, 0, 310020, 0), 0);
    EXPECT_EQ(d.GetFileCount(3, 2, 310010, 0), -1);
    EXPECT_EQ(d.GetFileCount(5, 0, 510010, 0), 0);
    EXPECT_EQ(d.GetItemname(3, 1, 0), "");
    // Main program "A" was named only with a category 3 document, and that does not enter it among
    // the main programs.
    EXPECT_EQ(d.GetMainProgram(0), "");
    EXPECT_EQ(d.GetDocumentName(3, 0, 310010, 1, 0), "");
    EXPECT_EQ(d.GetDocumentName(3, 0, 310020, 0, 0), "");
    EXPECT_THROW(d.GetDocumentName(3, 0, 310010, -1, 0), platform::InvalidArgException);
    EXPECT_EQ(d.GetDocumentName(3, 0, 310020, -1, 0), "");  // absent document: no check of the index
}

TEST(Documents, ListDocumentsBecomeListFilesOfTheirCategory) {
    CQVXDocuments d;
    // 920020 and 920010 feed the same list of category 9. The second name differs only in letter
    // case, so the list keeps the single entry "F", and either number reads it.
    EXPECT_EQ(d.AddDocumentName(920020, "A", "X", "F"), 0);
    EXPECT_EQ(d.AddDocumentName(920010, "A", "X", "f"), 0);
    EXPECT_EQ(d.GetListFilenameCount(920020), 1);
    EXPECT_EQ(d.GetListFilename(920010, 0), "F");
    // Index 1 is just past the end of a list with one entry and throws. The last check of this
    // test asks an empty list for index 4 and gets an empty name instead.
    EXPECT_THROW(d.GetListFilename(920020, 1), platform::InvalidArgException);
    EXPECT_EQ(d.GetItemCount(9, 0), 0);  // the target is not used
    EXPECT_EQ(d.AddDocumentName(220010, "A", "X", "progs.xls"), 0);
    EXPECT_EQ(d.GetListFilenameCount(220010), 1);
    // The main program given with a category 2 list document is dropped like the target.
    EXPECT_EQ(d.GetMainProgCount(), 0);
    EXPECT_EQ(d.GetListFilenameCount(320010), 0);
    EXPECT_EQ(d.GetListFilename(320010, 4), "");
}

TEST(Documents, PrintControlFileRoundTrips) {
    qvtest::TempDir dir;
    std::string path = dir.file("PRTCTRL(SYS).PMF");
    CQVXDocuments d = Sample();
    ASSERT_TRUE(d.ReadWriteData(path, true));
    CQVXDocuments back;
    ASSERT_TRUE(back.ReadWriteData(path, false));
    EXPECT_EQ(Describe(back), Describe(d));
    // Two empty records would also compare equal, so this pins part of the text: MAINA holds SUBX
    // with two documents of one file each.
    EXPECT_NE(Describe(d).find("MMAINA{TSUBX/2:a/x1.xls,a/x2.xls,"), std::string::npos);

    // Storing again gives the same bytes.
    std::string first = qvtest::ReadFile(path);
    // The loaded record writes over its own source file, so an order or a spelling changed by
    // loading would show up in the bytes.
    ASSERT_TRUE(back.ReadWriteData(path, true));
    EXPECT_EQ(qvtest::ReadFile(path), first);
}

TEST(Documents, PrintControlFileLayout) {
    CQVXDocuments d;
    d.AddDocumentName(210010, "M", "T", "f");
    d.AddDocumentName(310010, "", "S", "g");
    platform::archive::MemoryStream mem;
    {
        platform::archive::Archive ar(mem, platform::archive::Archive::store);
        d.Serialize(ar);
        ar.Close();
    }
    using namespace std::string_literals;
    // Numbers are little-endian and strings carry a length byte. FF FF announces a class not yet
    // seen in the stream, followed by its schema and the length of its name, 0x14 for the 20
    // letters of CQVXProgDocumentList. Classes and objects share one numbering from 1: that class
    // is 1, its object 2, CQVXDocumentItem 3. The second item therefore writes only 0x8003. The s
    // suffix keeps the zero bytes that would end a plain literal.
    std::string expect =
        "\1\0\0\0"s  // CQVXDocuments version
        "\1\0\0\0"s  // CQVXProgDocuments version
        "\0\0"s      // no list files
        "\1\0"s      // one main program
        "\xFF\xFF\1\0\x14\0CQVXProgDocumentList"s
        "\1\0\0\0"s
        "\1M"s   // version, name
        "\1\0"s  // one target
        "\xFF\xFF\1\0\x10\0CQVXDocumentItem"s
        "\1\0\0\0"s
        "\1T"s           // version, name
        "\1\0\0\0"s      // one entry (a DWORD)
        "\x5A\x34\3\0"s  // 210010
        "\1\0\1f"s       // its files
        "\1\0"s          // one category list
        "\xFF\xFF\1\0\x10\0CQVXDocumentList"s
        "\1\0\0\0"s
        "\3\0\0\0"s
        "\0\0"s
        "\1\0"s
        "\x03\x80"s  // CQVXDocumentItem again: back reference to class 3
        "\1\0\0\0"s
        "\1S"s
        "\1\0\0\0"s
        "\xFA\xBA\4\0"s
        "\1\0\1g"s;
    EXPECT_EQ(mem.Bytes(), expect);
}

TEST(Documents, LoadingFailures) {
    qvtest::TempDir dir;
    CQVXDocuments d = Sample();
    std::string before = Describe(d);
    // A file that cannot be opened gives false, in contrast to the exceptions below for a file
    // that opens but holds wrong data.
    EXPECT_FALSE(d.ReadWriteData(dir.file("missing.PMF"), false));
    EXPECT_FALSE(d.ReadWriteData("", false));
    EXPECT_FALSE(d.ReadWriteData("", true));
    EXPECT_FALSE(d.ReadWriteData(dir.str(), false));  // a folder is not a file
    EXPECT_EQ(Describe(d), before);

    std::string bad = dir.file("bad.PMF");
    // The explicit length keeps the zero bytes. The stream starts with version 2 where 1 is
    // written by storing, and that is reported as a bad schema.
    qvtest::WriteFile(bad, std::string("\2\0\0\0", 4));
    try {
        d.ReadWriteData(bad, false);
        FAIL();
    } catch (const platform::ArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::ArchiveException::badSchema);
    }
    // Both versions are right here, then two list files are announced, and the data ends after the
    // length byte of the first name. The load thus fails when part of the data has already been
    // read.
    qvtest::WriteFile(bad, std::string("\1\0\0\0\1\0\0\0\2\0\1", 11));
    EXPECT_THROW(d.ReadWriteData(bad, false), platform::ArchiveException);
    EXPECT_EQ(Describe(d), before);  // a failed load changes nothing
}

// Storing does not create the folders on the way to the file; a caller has to make them first.
TEST(Documents, StoringIntoAMissingFolderFails) {
    qvtest::TempDir dir;
    CQVXDocuments d = Sample();
    EXPECT_FALSE(d.ReadWriteData(dir.file("no/such/PRTCTRL(X).PMF"), true));
}
