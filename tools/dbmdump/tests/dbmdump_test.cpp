// Golden dump of the fixture database, built and read through the binding.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcanalysis/tests/fixture_db.h"
#include "tools/dbmdump/CQVXDbmDumper.h"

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
