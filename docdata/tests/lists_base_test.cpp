// The list base: cell texts of item arrays and comments, the list-base
// archive level and the empty list.
#include <gtest/gtest.h>

#include "docdata/lists/CQVXListDocProg.h"
#include "support_docdata.h"

using namespace doctest;

// A comma follows an item only while some later item has text. For A, empty, C the comma after A
// stays because C is still to come, but for A, empty it turns into a blank and gives "A  \n ". An
// item of one blank counts as empty here.
TEST(ListDocData, CopyArrayToString) {
    struct Case {
        std::vector<std::string> items;
        std::string out;
    } cases[] = {
        {{}, ""},
        {{""}, ""},
        {{"A"}, "A"},
        {{"A", "B", "C"}, "A, \nB, \nC"},
        {{"A", "", "C"}, "A, \n  \nC"},
        {{"A", ""}, "A  \n "},
        {{"A", "", ""}, "A  \n  \n "},
        {{"", "B"}, " \nB"},
        {{"", ""}, " \n "},
        {{"A", " "}, "A  \n "},
        {{"A", "B", ""}, "A, \nB  \n "},
        // A comma of the item's own text is not a separator and stays.
        {{"A", "x,"}, "A, \nx,"},
        {{"A", "B, "}, "A, \nB, "},
        {{"a,b"}, "a,b"},
    };
    CQVXListDocProg list;
    for (const Case& c : cases) {
        // The old content shows that the call replaces its output, even for an empty array.
        std::string out = "junk";
        list.CopyArrayToString(c.items, out);
        EXPECT_EQ(out, c.out) << ::testing::PrintToString(c.items);
    }
}

// A run of CR and LF in any mix becomes one LF, and breaks at either end go: "X\r\n\r\nY\r\n"
// gives "X\nY".
TEST(ListDocData, CutCRCode) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"X\r\n\r\nY\r\n", "X\nY"}, {"\r\n", ""},       {"", ""},
        {"A\rB\nC", "A\nB\nC"},     {"\n\nA\n\n", "A"}, {J("主\r\n処理"), J("主\n処理")},
    };
    CQVXListDocProg list;
    for (const Case& c : cases) {
        std::string out = "junk";
        list.CutCRCode(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(ListDocData, EmptyListHasNoClassReference) {
    CQVXListDocProg list;
    list.SetDocumentNum(220010);
    // After the base part come two version words and the row count, here 0.
    EXPECT_EQ(Store(list), BasePart(220010) + Dword(1) + Dword(1) + Dword(0));
    auto back = RoundTrip(list);
    EXPECT_EQ(back->IsEmpty(), 1);
    EXPECT_EQ(back->GetDocumentNum(), 220010u);
}

TEST(ListDocData, VersionsOfTheListLevels) {
    CQVXListDocProg list;
    // The first version word may be 4020 as well as 1.
    Load(list,
         BasePart() + Dword(4020) + Dword(1) + Dword(1) + Str("A") + Str("") + Str("") + Dword(0) + Dword(0));
    EXPECT_EQ(list.GetRows().at(0).BaseName, "A");
    // Version 2 is refused in the first word, and 4020 is refused in the second.
    EXPECT_EQ(LoadFailure<CQVXListDocProg>(BasePart() + Dword(2) + Dword(1) + Dword(0)),
              platform::ArchiveException::badSchema);
    EXPECT_EQ(LoadFailure<CQVXListDocProg>(BasePart() + Dword(1) + Dword(4020) + Dword(0)),
              platform::ArchiveException::badSchema);
    // A row count larger than the rows in the file.
    EXPECT_EQ(LoadFailure<CQVXListDocProg>(BasePart() + Dword(1) + Dword(1) + Dword(0xFFFFFFFF)),
              platform::ArchiveException::endOfFile);
}

TEST(ListDocData, EveryCutShortFileEndsInEndOfFile) {
    CQVXListDocProg list;
    list.SetDocumentNum(220010);
    // 300 characters are more than a one-byte length can count, unlike the short names below.
    list.SetTargetName(std::string(300, 'T'));
    for (const char* name : {"A", "B"}) {
        list.AddData();
        list.SetBaseName(name);
        list.SetFileName(std::string("/src/") + name);
        list.AddCommentData("K", "text");
    }
    const std::string bytes = Store(list);
    for (size_t n = 0; n < bytes.size(); ++n)
        ASSERT_EQ(LoadFailure<CQVXListDocProg>(bytes.substr(0, n)), platform::ArchiveException::endOfFile)
            << n;
    // The uncut bytes load, reported as -1, so the failures above come from the cut alone.
    EXPECT_EQ(LoadFailure<CQVXListDocProg>(bytes), -1);
}
