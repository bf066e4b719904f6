// Golden dump of the fixture database, built and read through the binding.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcanalysis/tests/fixture_db.h"
#include "platform/process/process.h"
#include "tools/dbmdump/CQVXDbmDumper.h"
#include "tools/dbmdump/reference_check.h"

namespace {

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

TEST(DbmDump, FixtureDatabaseMatchesTheGoldenDump) {
    qvtest::TempRegistry registry;
    ASSERT_TRUE(kcatest::PointAtLibrary());
    qvtest::TempDir dir;
    const auto sais = kcatest::MakeSaiFiles(dir.str());
    CQVXCobolAPI api;
    ASSERT_EQ(api.Load(1), 1);
    const std::string db = dir.file("FIX.dbm");
    auto list = kcatest::CList(sais);
    api.KTACreateDB(0, db.c_str(), list.data());
    tagKTAERRORINFO e{};
    api.GetLastAPIError(&e);
    ASSERT_EQ(e.oType | e.oCode | e.aType | e.aCode, 0) << e.message;
    ASSERT_EQ(api.KTAOpenDB(db.c_str()), 1);
    std::string out;
    CQVXDbmDumper dumper(api);
    EXPECT_TRUE(dumper.Dump(out));
    api.KTACloseDB();
    out = Replace(out, dir.str(), "<DIR>");
    const std::string golden = qvtest::ReadFile(std::string(DBMDUMP_GOLDEN));
    // A mismatch leaves the dump beside the test program for a look.
    if (out != golden) qvtest::WriteFile(qvtest::BuildBinDir() + "/dbmdump_actual.dump", out);
    EXPECT_EQ(out, golden);
    // Every reference of a database the library built holds.
    EXPECT_EQ(CheckDbmReferences(db), std::vector<std::string>{});
}

// The fixture database built, then changed by the statement.
std::string BuiltAndChanged(const qvtest::TempDir& dir, const std::string& name, const char* sql) {
    const auto sais = kcatest::MakeSaiFiles(dir.str());
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    const std::string db = dir.file(name);
    auto list = kcatest::CList(sais);
    api.KTACreateDB(0, db.c_str(), list.data());
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    if (sql) {
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(h);
    return db;
}

// Texts of the database are printed in UTF-8, or as their Shift-JIS bytes
// with --raw.
TEST(DbmDump, TextsInUtf8UnlessRawIsAsked) {
    qvtest::TempRegistry registry;
    ASSERT_TRUE(kcatest::PointAtLibrary());
    qvtest::TempDir dir;
    const std::string db = BuiltAndChanged(
        dir, "JA.dbm", "UPDATE item SET name = X'8B8B975E' WHERE id = (SELECT MIN(id) FROM item)");
    qvtest::ScopedEnv lang("LANG", "ja_JP.UTF-8");
    qvtest::ScopedEnv all("LC_ALL", "");
    const auto utf8 = platform::process::Run({DBMDUMP_BIN, db}, {}, 60000);
    EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
    EXPECT_NE(utf8.out.find("給与"), std::string::npos);
    const auto raw = platform::process::Run({DBMDUMP_BIN, "--raw", db}, {}, 60000);
    EXPECT_EQ(raw.exitCode, 0) << raw.err;
    EXPECT_NE(raw.out.find("\x8B\x8B\x97\x5E"), std::string::npos);
    EXPECT_EQ(raw.out.find("給与"), std::string::npos);
    // A Shift-JIS locale keeps the bytes too.
    qvtest::ScopedEnv sjisLocale("LC_ALL", "ja_JP.SJIS");
    EXPECT_EQ(platform::process::Run({DBMDUMP_BIN, db}, {}, 60000).out, raw.out);
}

// Records lost from intact pages: the library opens the database and the
// dump only comes out short. The tool lists what it can, names the table and
// the reference that leads nowhere, and ends with 1.
TEST(DbmDump, RecordsLostOnIntactPagesAreNamedAndFailTheRun) {
    qvtest::TempRegistry registry;
    ASSERT_TRUE(kcatest::PointAtLibrary());
    qvtest::TempDir dir;
    const std::string db = BuiltAndChanged(
        dir, "LOST.dbm", "DELETE FROM item WHERE id IN (SELECT DISTINCT parent FROM item WHERE parent <> 0)");
    const std::vector<std::string> found = CheckDbmReferences(db);
    // Other references to the lost items lead nowhere as well (parameters,
    // say); the parents are among them.
    bool parents = false;
    for (const std::string& line : found)
        parents =
            parents || (line.rfind("table item: ", 0) == 0 &&
                        line.find(" a parent item that is not there (the first: item ") != std::string::npos);
    EXPECT_TRUE(parents) << ::testing::PrintToString(found);
    const auto r = platform::process::Run({DBMDUMP_BIN, db}, {}, 60000);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("MODULE"), std::string::npos) << r.out;  // listed as far as it goes
    EXPECT_NE(r.out.find("FAILED damaged database: table item: "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("dbmdump: " + db + ": damaged: table "), std::string::npos) << r.err;
}

// A damaged page is found when the database is opened: the error names the
// table the page belongs to and the page.
TEST(DbmDump, ADamagedPageIsNamedByItsTable) {
    qvtest::TempRegistry registry;
    ASSERT_TRUE(kcatest::PointAtLibrary());
    qvtest::TempDir dir;
    const std::string db = BuiltAndChanged(dir, "PAGE.dbm", nullptr);
    int64_t page = 0, pageSize = 0;
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(h,
                               "SELECT max(pageno), (SELECT page_size FROM pragma_page_size) FROM dbstat "
                               "WHERE name = 'item' AND pagetype = 'leaf'",
                               -1, &s, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(h);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        page = sqlite3_column_int64(s, 0);
        pageSize = sqlite3_column_int64(s, 1);
        sqlite3_finalize(s);
        sqlite3_close(h);
    }
    ASSERT_GT(page, 1);
    {
        // The cell pointers and the cells of the page become noise.
        std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp((page - 1) * pageSize + 8);
        for (int64_t i = 8; i < pageSize; ++i) f.put(static_cast<char>((i * 7919) & 0xFF));
    }
    const auto r = platform::process::Run({DBMDUMP_BIN, db}, {}, 60000);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("the database is damaged: PAGE.dbm: table item, page " + std::to_string(page)),
              std::string::npos)
        << r.err;
}

// A hand-edited or damaged database whose program tree is cyclic ends the
// dump with a clear error instead of a walk without end.
TEST(DbmDump, ACyclicProgramTreeIsReportedAsDamaged) {
    qvtest::TempRegistry registry;
    ASSERT_TRUE(kcatest::PointAtLibrary());
    qvtest::TempDir dir;
    const auto sais = kcatest::MakeSaiFiles(dir.str());
    const char* edits[] = {
        // a program whose parent is itself
        "UPDATE unit SET parent = id WHERE id = (SELECT min(id) FROM unit WHERE kind = 1)",
        // two programs that are each other's parent
        "UPDATE unit SET parent = (SELECT max(id) FROM unit WHERE kind = 1) "
        "WHERE id = (SELECT min(id) FROM unit WHERE kind = 1);"
        "UPDATE unit SET parent = (SELECT min(id) FROM unit WHERE kind = 1) "
        "WHERE id = (SELECT max(id) FROM unit WHERE kind = 1)",
    };
    for (const char* sql : edits) {
        CQVXCobolAPI api;
        ASSERT_EQ(api.Load(1), 1);
        const std::string db = dir.file("CYC.dbm");
        auto list = kcatest::CList(sais);
        api.KTACreateDB(0, db.c_str(), list.data());
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(h);
        ASSERT_EQ(api.KTAOpenDB(db.c_str()), 1);
        std::string out;
        CQVXDbmDumper dumper(api);
        EXPECT_FALSE(dumper.Dump(out)) << sql;
        api.KTACloseDB();
        EXPECT_NE(out.find("damaged database"), std::string::npos) << sql;
    }
}

}  // namespace
