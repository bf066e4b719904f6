// String lists, password form, file lists, path splitting and UNC paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/check/CQVXFilefind.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/CQVXStrEdit.h"
#include "foundation/check/CQVXUncPath.h"
#include "foundation/check/qvcheck_entry.h"
#include "platform/testing/qvtest.h"

using Items = std::vector<std::string>;

// Checks the string and file helpers of the library on small inputs. Lists are written as quoted
// text and read back, passwords are hashed and verified, and folder listings return their names in
// the same quoted form. The path tests cover splitting at the last separator and telling local
// paths from UNC ones.
TEST(OperateString, ListRoundTrips) {
    CQVXOperateString op;
    struct Case {
        Items items;
        std::string text;
    } cases[] = {
        {{"a b"}, "a b"},
        {{"A", "B"}, "\"A\"\"B\""},
        {{"x.cob", "y z", "w"}, "\"x.cob\"\"y z\"\"w\""},
    };
    for (const Case& c : cases) {
        std::string text = "unchanged";
        op.ArrayToString(&c.items, text);
        EXPECT_EQ(text, c.text);
        Items back;
        op.StringToArray(text, &back);
        EXPECT_EQ(back, c.items) << c.text;
    }
    // An empty list and a null one both leave the caller's text untouched.
    std::string text = "keep";
    Items none;
    op.ArrayToString(&none, text);
    op.ArrayToString(nullptr, text);
    EXPECT_EQ(text, "keep");
}

TEST(OperateString, StringToArrayEdgeCases) {
    CQVXOperateString op;
    struct Case {
        std::string text;
        Items expected;
    } cases[] = {
        {"  no quotes  ", {"  no quotes  "}},
        {"\"A\"\"\"\"B\"", {"A", "B"}},  // the empty item is dropped
        {"\"A\" \"B\"", {"A", "B"}},     // blanks between items
        {"lead\"A\"tail", {"A"}},        // text outside quotes
        {"\"A\"\"unclosed", {"A"}},
    };
    for (const Case& c : cases) {
        Items got{"kept"};
        op.StringToArray(c.text, &got);
        // StringToArray appends, so an item already in the array must still come first.
        Items expected{"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(got, expected) << c.text;
    }
    Items got;
    op.StringToArray("", &got);
    EXPECT_TRUE(got.empty());
}

TEST(OperateString, PasswordIsStoredAsSaltedHash) {
    CQVXOperateString op;
    // The explicit length keeps the zero byte, which would otherwise end the text after two bytes.
    std::string typed("p\xFF\x00w", 4);
    std::string stored = typed;
    op.StringToPassword(stored);
    EXPECT_NE(stored, typed);
    EXPECT_EQ(stored.find(typed), std::string::npos);
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored.find('\0'), std::string::npos);
    EXPECT_EQ(op.VerifyPassword(typed, stored), 1);
    // Bytes 0xFF and 0 are part of the password, so leaving them out must fail.
    EXPECT_EQ(op.VerifyPassword("pw", stored), 0);
    std::string again = typed;
    op.StringToPassword(again);
    EXPECT_NE(again, stored);  // salted
    std::string empty;
    op.StringToPassword(empty);
    // An empty password is not hashed; an empty stored form then matches only an empty entry.
    EXPECT_EQ(empty, "");
    EXPECT_EQ(op.VerifyPassword("", ""), 1);
    EXPECT_EQ(op.VerifyPassword("x", ""), 0);
    EXPECT_EQ(op.VerifyPassword("x", "not a hash"), 0);
}

TEST(Filefind, ListsFilesOfAFolder) {
    qvtest::TempDir dir;
    std::string before = std::filesystem::current_path().string();
    CQVXFilefind find;
    std::filesystem::create_directory(dir.path() / "sub");
    EXPECT_EQ(find.FileFind(dir.str()), 0);
    // The subfolder is not listed, so the count is still 0.
    EXPECT_EQ(find.GetFileNames(), "");
    qvtest::WriteFile(dir.file("B.cob"), "x");
    EXPECT_EQ(find.FileFind(dir.str()), 1);
    EXPECT_EQ(find.GetFileNames(), "B.cob");
    qvtest::WriteFile(dir.file("a.cob"), "x");
    EXPECT_EQ(find.FileFind(dir.str()), 2);
    // The order ignores case: by byte values "B" (0x42) would come before "a" (0x61). Two names
    // are quoted, while a single one stands bare.
    EXPECT_EQ(find.GetFileNames(), "\"a.cob\"\"B.cob\"");
    EXPECT_EQ(find.FileFind(dir.file("missing")), 0);
    // A search that finds nothing keeps the names of the previous one.
    EXPECT_EQ(find.GetFileNames(), "\"a.cob\"\"B.cob\"");
    EXPECT_EQ(find.CheckFileStatus(dir.file("a.cob")), 1);
    EXPECT_EQ(find.CheckFileStatus(dir.file("sub")), 0);
    // Returns to the starting folder, so that later tests do not depend on where the search left
    // the process.
    EXPECT_EQ(::chdir(before.c_str()), 0);
}

TEST(StrEdit, SplitsAtTheLastSeparator) {
    CQVXStrEdit edit;
    edit.SpritFullPath("/a/b/c.cob");
    EXPECT_EQ(edit.GetPathName(), "/a/b");
    EXPECT_EQ(edit.GetFileName(), "c.cob");
    edit.SpritFullPath("c.cob");
    EXPECT_EQ(edit.GetPathName(), "");
    EXPECT_EQ(edit.GetFileName(), "c.cob");
}

TEST(UncPath, LocalPathsOnly) {
    CQVXUncPath unc;
    EXPECT_EQ(unc.GetRemoteConnectionPath("/home/u/src"), "/home/u/src");
    // Two leading slashes mark a UNC path, although the text also starts like an absolute one.
    EXPECT_EQ(unc.GetRemoteConnectionPath("//server/share/x"), "");
    EXPECT_EQ(unc.GetRemoteConnectionPath("\\\\server\\share"), "");
    EXPECT_EQ(unc.GetRemoteConnectionPath("relative/x"), "");
    EXPECT_EQ(unc.GetRemoteConnectionPath(""), "");
    SetACPINoneSleep();
}
