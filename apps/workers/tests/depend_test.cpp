// The dependency job over a database built from the pay fixtures: the list
// file it writes, the flags that ask for nothing, stops and failures.
#include <gtest/gtest.h>

#include "apps/workers/CQVXCommentResourceList.h"
#include "apps/workers/CQVXThread.h"
#include "apps/workers/tests/workers_fixture.h"
#include "platform/sync/named_event.h"

namespace {

using wrktest::ListBytes;
using wrktest::Row;

class DependJob : public wrktest::WorkerTest {
protected:
    void SetUp() override {
        wrktest::SeedRegistry(m_dir.str());
        m_db = wrktest::BuildPayDatabase(m_dir.str());
        m_list = m_dir.file("PAY.cri");
    }
    std::string P(const char* name) const { return m_dir.file(name); }

    std::string m_db;
    std::string m_list;
};

TEST_F(DependJob, WritesTheSourcesAndCopyFilesOfTheDatabase) {
    // PAYREC is used by both programs: its kind is that of PAYSUB, the last
    // module to add it (variable format).
    const std::vector<Row> all = {
        {P("PAYCON.cpy"), "", 2, 4},
        {P("PAYMAIN.cob"), "", 2, 4},
        {P("PAYREC.cpy"), "", 1, 4},
        {P("PAYSUB.cob"), "", 1, 4},
    };
    const std::vector<Row> copies = {all[0], all[2]};
    struct Case {
        int flags;
        std::vector<Row> rows;
    };
    for (const Case& c : {Case{1, all}, Case{3, all}, Case{2, copies}}) {
        SCOPED_TRACE(c.flags);
        qvtest::WriteFile(m_list, "old list");
        EXPECT_EQ(StartDependencyCollection(m_db, m_list, c.flags), 0);
        EXPECT_EQ(qvtest::ReadFile(m_list), ListBytes(c.rows));
    }
}

TEST_F(DependJob, FlagsThatAskForNothingLeaveTheListAlone) {
    for (int flags : {0, 4, 5, 6, 7}) {
        SCOPED_TRACE(flags);
        qvtest::WriteFile(m_list, "old list");
        // Not even the database is looked at.
        EXPECT_EQ(StartDependencyCollection(m_dir.file("none.dbm"), m_list, flags), 0);
        EXPECT_EQ(qvtest::ReadFile(m_list), "old list");
    }
}

TEST_F(DependJob, ADatabaseThatDoesNotOpenFailsWithTheOldListKept) {
    qvtest::WriteFile(m_list, "old list");
    EXPECT_EQ(StartDependencyCollection(m_dir.file("none.dbm"), m_list, 1), 1);
    EXPECT_EQ(qvtest::ReadFile(m_list), "old list");
}

TEST_F(DependJob, WithoutTheAnalysisLibraryTheJobFails) {
    ASSERT_EQ(
        platform::registry::RegDeleteTree(platform::registry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL"),
        0);
    EXPECT_EQ(StartDependencyCollection(m_db, m_list, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(m_list));
}

TEST_F(DependJob, FlagsWithTheVersionBitRequireTheCobolProductsVersion) {
    const std::string text =
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n"
        "\"CurrentVersion\"=\"V60L10\"\n";
    ASSERT_EQ(platform::registry::ImportRegText(text), 0);
    EXPECT_EQ(StartDependencyCollection(m_db, m_list, 2), 1);
    EXPECT_FALSE(std::filesystem::exists(m_list));
    EXPECT_EQ(StartDependencyCollection(m_db, m_list, 1), 0);
    EXPECT_TRUE(std::filesystem::exists(m_list));
}

TEST_F(DependJob, AStopEventSetBeforehandStopsTheJob) {
    // Any process may signal the job's named event.
    platform::sync::NamedEvent stop;
    stop.Create("QVX_WRK_GETDEPEND_TERMINATE", false);
    stop.Set();
    qvtest::WriteFile(m_list, "old list");
    EXPECT_EQ(StartDependencyCollection(m_db, m_list, 1), 2);
    EXPECT_EQ(qvtest::ReadFile(m_list), "old list");
    stop.Close();
    // The next run gets a fresh event.
    EXPECT_EQ(StartDependencyCollection(m_db, m_list, 1), 0);
    CQVXCommentResourceList list;
    ASSERT_EQ(list.Read(m_list.c_str()), 1);
    EXPECT_EQ(list.GetCount(), 4);
}

TEST_F(DependJob, ACopyFileThatWasNotFoundIsNotListed) {
    // An entry without a path would stop every later comment run.
    const std::string db = wrktest::BuildPayDatabase(m_dir.str(), {"PAYLOST.cob"});
    EXPECT_EQ(StartDependencyCollection(db, m_list, 1), 0);
    EXPECT_EQ(qvtest::ReadFile(m_list),
              ListBytes({{P("PAYCON.cpy"), "", 2, 4}, {P("PAYLOST.cob"), "", 2, 4}}));
}

TEST_F(DependJob, NoParameterBlockNoRun) {
    EXPECT_EQ(DependThreadProc(nullptr), 1u);
    EXPECT_EQ(CommentAnalyzeThreadProc(nullptr), 1u);
}

}  // namespace
