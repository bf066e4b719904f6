// The comment extraction over a database entry, with no program around it:
// the step that failed, the files beside the database, the comment files
// and the extraction record.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "apps/workers/CQVXCommentResourceList.h"
#include "apps/workers/QVXExtractComments.h"
#include "apps/workers/tests/workers_fixture.h"
#include "foundation/common/QVXCommentFile.h"
#include "platform/sync/named_event.h"
#include "sysstore/CQVXDatabase.h"

namespace {

namespace fs = std::filesystem;

class Extraction : public wrktest::WorkerTest {
protected:
    // The pay database, listing the programs' own sources as well.
    void MakeDatabase(const char* product) {
        wrktest::SeedRegistry(product);
        m_entry.SetDatabase(wrktest::BuildPayDatabase(m_dir.str()));
        m_entry.SetCreate(1);
    }
    QVXExtractResult Extract(int tabWidth = 4) {
        return QVXExtractComments(&m_entry, m_rule, m_folder, tabWidth);
    }

    CQVXDatabase m_entry;
    std::string m_rule = m_dir.file("rule.ccr");
    std::string m_folder = m_dir.file("cmt");
};

TEST_F(Extraction, RunsBothJobsAndRecordsTheExtraction) {
    const std::string fake = wrktest::Mods("fake");
    MakeDatabase(fake.c_str());
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const QVXExtractResult r = Extract(8);
    EXPECT_EQ(r.step, QVXExtractStep::done);
    EXPECT_EQ(r.code, 0);
    // No source failed: the job's 2, stored as 4.
    EXPECT_EQ(r.flag, 4u);
    EXPECT_EQ(m_entry.GetCommentExtractFlag(), 4u);
    EXPECT_EQ(m_entry.GetCommentFolder(), m_folder);
    EXPECT_EQ(m_entry.GetRuleFilename(), m_rule);
    EXPECT_GE(m_entry.GetCommentExtractDate(), before);
    EXPECT_LE(m_entry.GetCommentExtractDate(), static_cast<int64_t>(std::time(nullptr)));

    // The list beside the database names every source and copy file with
    // its comment file in the comment folder.
    CQVXCommentResourceList list;
    ASSERT_EQ(list.Read(m_dir.file("PAY.cri").c_str()), 1);
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string source, result;
        list.Get(i, &source, nullptr, &result, nullptr);
        EXPECT_EQ(result, GetCommentFilePath(m_folder, source));
        // The scanner was given the tab width of 8.
        const std::string text = qvtest::ReadFile(result);
        EXPECT_EQ(text.substr(text.size() - 8, 4).substr(2), "21") << result;
    }
    // The log is named after the database, beside it.
    EXPECT_TRUE(fs::exists(m_dir.file("CaiList(PAY).txt")));
}

TEST_F(Extraction, AnswersTheStepThatFailed) {
    EXPECT_EQ(QVXExtractComments(nullptr, m_rule, m_folder, 4).step, QVXExtractStep::noDatabase);

    // A database file that does not exist: nothing is touched.
    m_entry.SetDatabase(m_dir.file("none.dbm"));
    m_entry.SetCreate(1);
    EXPECT_EQ(Extract().step, QVXExtractStep::databaseMissing);
    EXPECT_EQ(m_entry.GetRuleFilename(), "");

    // A file that is not a database: the dependency collection fails.
    wrktest::SeedRegistry(m_dir.str());
    qvtest::WriteFile(m_dir.file("junk.dbm"), "not a database");
    m_entry.SetDatabase(m_dir.file("junk.dbm"));
    QVXExtractResult r = Extract();
    EXPECT_EQ(r.step, QVXExtractStep::dependFailed);
    EXPECT_EQ(r.code, 1);
    // The rule file is set before the jobs; no record is made.
    EXPECT_EQ(m_entry.GetRuleFilename(), m_rule);
    EXPECT_EQ(r.flag, 0u);
    EXPECT_EQ(m_entry.GetCommentExtractDate(), 0);
    EXPECT_EQ(m_entry.GetCommentFolder(), "");
}

TEST_F(Extraction, AStoppedDependencyCollectionIsItsOwnStep) {
    MakeDatabase(m_dir.str().c_str());
    platform::sync::NamedEvent stop;
    stop.Create("QVX_WRK_GETDEPEND_TERMINATE", false);
    stop.Set();
    const QVXExtractResult r = Extract();
    EXPECT_EQ(r.step, QVXExtractStep::dependStopped);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(m_entry.GetCommentExtractDate(), 0);
}

TEST_F(Extraction, AFailedAnalysisIsStillRecorded) {
    // A product folder whose libraries do not load: the analysis fails
    // after the collection.
    MakeDatabase(m_dir.str().c_str());
    for (const char* name : {"libqvcmtdlg.so", "libqvcmtscan.so", "libqvdictlib.so"})
        qvtest::WriteFile(m_dir.file(name), "not a library");
    const QVXExtractResult r = Extract();
    EXPECT_EQ(r.step, QVXExtractStep::analysisFailed);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.flag, 1u);
    EXPECT_EQ(m_entry.GetCommentExtractFlag(), 1u);
    EXPECT_EQ(m_entry.GetCommentFolder(), m_folder);
    EXPECT_GT(m_entry.GetCommentExtractDate(), 0);
    EXPECT_TRUE(fs::exists(m_dir.file("PAY.cri")));
}

}  // namespace
