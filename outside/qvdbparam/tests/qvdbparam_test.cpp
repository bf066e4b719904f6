// Tests of the database definition library: round trips, refused files and
// entries, copies that never overwrite, deletion and the codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CQVXDbpAccess.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using Names = std::vector<std::string>;
using platform::text::sjis;

// Runs the operations on files in a temporary folder, which GoogleTest creates anew for each test
// along with the access object. Db gives the path of a database that is never created, since the
// operations only derive the path of the definition file from it. The tests write or read that
// file directly to compare bytes or to plant contents WriteDbp would refuse. The error code stays
// in dbp between calls, so each check of it must directly follow the call it belongs to.
class DbpTest : public ::testing::Test {
protected:
    std::string Db(const std::string& name) const { return dir.file(name); }
    qvtest::TempDir dir;
    CQVXDbpAccess dbp;
};

TEST_F(DbpTest, WrittenEntriesReadBackInOrderBesideTheDatabase) {
    // Neither sorted nor free of duplicates, and with double-byte characters in a folder name, so
    // that sorting, merging or converting would show in the bytes.
    const Names names = {"/w/" + sjis("画面") + "/B.hlv", "/w/A.hlv", "/w/A.hlv"};
    ASSERT_TRUE(dbp.WriteDbp(Db("PAY.dbm").c_str(), names));
    EXPECT_EQ(qvtest::ReadFile(dir.file("PAY.dbp")),
              "QVDBP 1\r\n/w/" + sjis("画面") + "/B.hlv\r\n/w/A.hlv\r\n/w/A.hlv\r\n");
    // An entry from before the call tells appending from replacing.
    Names read = {"kept"};
    ASSERT_TRUE(dbp.ReadDbp(Db("PAY.dbm").c_str(), read));
    EXPECT_EQ(dbp.GetErrorCode(), 0u);
    Names expected = {"kept"};
    expected.insert(expected.end(), names.begin(), names.end());
    EXPECT_EQ(read, expected);  // appended

    // An empty list is valid and differs from a missing file: the read succeeds and adds nothing.
    ASSERT_TRUE(dbp.WriteDbp(Db("PAY.dbm").c_str(), {}));  // signature only
    read.clear();
    EXPECT_TRUE(dbp.ReadDbp(Db("PAY.dbm").c_str(), read));
    EXPECT_TRUE(read.empty());
}

TEST_F(DbpTest, DefinitionFileNames) {
    EXPECT_EQ(CQVXDbpAccess::DbpPath("/a/b/PAY.dbm"), "/a/b/PAY.dbp");
    // The dot of the folder does not count as an extension, so ".dbp" is added to the file name.
    EXPECT_EQ(CQVXDbpAccess::DbpPath("/a/b.x/PAY"), "/a/b.x/PAY.dbp");
}

TEST_F(DbpTest, MissingFileIsCodeFour) {
    Names read = {"kept"};
    EXPECT_FALSE(dbp.ReadDbp(Db("NONE.dbm").c_str(), read));
    EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_NOT_FOUND});
    EXPECT_EQ(read, Names{"kept"});
    EXPECT_FALSE(dbp.DeleteDbp(Db("NONE.dbm").c_str()));
    EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_NOT_FOUND});
    // An empty or null path is an argument error, not a missing file.
    EXPECT_FALSE(dbp.ReadDbp("", read));
    EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_ARG});
    EXPECT_FALSE(dbp.ReadDbp(nullptr, read));
}

TEST_F(DbpTest, FilesOfOtherFormsAreRefused) {
    // The case with the NUL byte gives its length, as the literal would otherwise end at the NUL:
    // 9 bytes of signature line, 2 of "/a", the NUL, 4 of ".hlv" and CR LF make 18.
    struct Case {
        std::string bytes;
        bool ok;
        Names entries;
    } cases[] = {
        {"QVDBP 1\n/a.hlv\n/b.hlv", true, {"/a.hlv", "/b.hlv"}},  // LF, last line without its end
        {"QVDBP 1\r\n", true, {}},
        {"", false, {}},
        {"QVDBP 2\r\n/a.hlv\r\n", false, {}},
        {"qvdbp 1\r\n", false, {}},
        {"/a.hlv\r\n", false, {}},
        {"QVDBP 1\r\n\r\n/a.hlv\r\n", false, {}},                 // empty entry
        {"QVDBP 1\r\n/a.hlv\r\n\r\n", false, {}},                 // empty last entry
        {std::string("QVDBP 1\r\n/a\0.hlv\r\n", 18), false, {}},  // NUL byte
        {"QVDBP 1\r\n/a\r.hlv\r\n", false, {}},                   // lone CR
    };
    for (const Case& c : cases) {
        qvtest::WriteFile(dir.file("X.dbp"), c.bytes);
        Names read;
        EXPECT_EQ(dbp.ReadDbp(Db("X.dbm").c_str(), read) != 0, c.ok) << c.bytes;
        // Refused files must give no entries, not even the good ones ahead of the bad line, as in
        // the case with the empty last entry.
        EXPECT_EQ(read, c.entries) << c.bytes;
        if (!c.ok) {
            EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_FORMAT}) << c.bytes;
        }
    }
}

TEST_F(DbpTest, EntriesThatCannotBeStoredLeaveTheOldFile) {
    ASSERT_TRUE(dbp.WriteDbp(Db("PAY.dbm").c_str(), {"/old.hlv"}));
    for (const std::string& bad :
         {std::string(), std::string("/a\nb.hlv"), std::string("/a\rb"), std::string("/a\0b", 4)}) {
        // The bad entry comes second, so a write that stored entries one after the other would
        // already have replaced the old file.
        EXPECT_FALSE(dbp.WriteDbp(Db("PAY.dbm").c_str(), {"/ok.hlv", bad}));
        EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_ARG});
    }
    EXPECT_EQ(qvtest::ReadFile(dir.file("PAY.dbp")), "QVDBP 1\r\n/old.hlv\r\n");
    EXPECT_FALSE(dbp.WriteDbp(dir.file("no/such/folder/PAY.dbm").c_str(), {"/a.hlv"}));
    // Only some failure is required here, since the exact code depends on the cause the file
    // system reports for the missing folders.
    EXPECT_NE(dbp.GetErrorCode(), 0u);
}

TEST_F(DbpTest, CopyNeverOverwritesAndCopiesOnlyDefinitionFiles) {
    ASSERT_TRUE(dbp.WriteDbp(Db("A.dbm").c_str(), {"/a.hlv"}));
    ASSERT_TRUE(dbp.CopyDbp(Db("A.dbm").c_str(), Db("B.dbm").c_str()));
    EXPECT_EQ(qvtest::ReadFile(dir.file("B.dbp")), qvtest::ReadFile(dir.file("A.dbp")));

    // A valid file with other contents, so an overwritten target would be noticed.
    qvtest::WriteFile(dir.file("C.dbp"), "QVDBP 1\r\n/c.hlv\r\n");
    EXPECT_FALSE(dbp.CopyDbp(Db("A.dbm").c_str(), Db("C.dbm").c_str()));
    EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_EXISTS});
    EXPECT_EQ(qvtest::ReadFile(dir.file("C.dbp")), "QVDBP 1\r\n/c.hlv\r\n");

    EXPECT_FALSE(dbp.CopyDbp(Db("NONE.dbm").c_str(), Db("D.dbm").c_str()));
    EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_NOT_FOUND});
    // The source exists but lacks the signature; the copy has to stop before it creates F.dbp.
    qvtest::WriteFile(dir.file("E.dbp"), "junk");
    EXPECT_FALSE(dbp.CopyDbp(Db("E.dbm").c_str(), Db("F.dbm").c_str()));
    EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_FORMAT});
    EXPECT_FALSE(std::filesystem::exists(dir.file("F.dbp")));
}

TEST_F(DbpTest, DeleteRemovesTheFile) {
    ASSERT_TRUE(dbp.WriteDbp(Db("A.dbm").c_str(), {"/a.hlv"}));
    EXPECT_TRUE(dbp.DeleteDbp(Db("A.dbm").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("A.dbp")));
    Names read;
    // After the deletion the database looks like one that never had a definition file.
    EXPECT_FALSE(dbp.ReadDbp(Db("A.dbm").c_str(), read));
    EXPECT_EQ(dbp.GetErrorCode(), uint32_t{QVX_DBP_ERR_NOT_FOUND});
}

}  // namespace
