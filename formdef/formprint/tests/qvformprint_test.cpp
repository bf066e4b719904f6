// The forwarding library loaded by name over the real print runtime: the
// modes, flags and line choices that reach the runtime's journal.
#include "formdef/formprint/qvformprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formdef/formprint/tests/print_entries_test.h"
#include "kcprint_journal.h"
#include "platform/testing/qvtest.h"

namespace {

using outside::kcprint::JournalCalls;
using outside::kcprint::JournalEntry;
using outside::kcprint::ReadJournal;

// Each test gets its own folder, job directory and journal, and the runtime is steered through the
// environment file written in SetUp.
class FormPrint : public PrintEntriesTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoadEntries(qvtest::BuildLibDir()));

        // The job directory must exist before METAOUT and METAFILE in the environment file send
        // the picture there.
        std::filesystem::create_directories(m_job);
        // The form is only a zeroed 256-byte header with its two dimensions set; the file name
        // FORM.PMD joins the form name used by the tests with the MEDSUF suffix.
        std::string header(256, '\0');
        header[21] = 66;  // lines
        header[23] = 80;  // columns
        qvtest::WriteFile(m_dir.file("FORM.PMD"), header);
        qvtest::WriteFile(m_env, "MEDDIR \"" + m_dir.str() + "\"\r\nMEDSUF PMD\r\nMETAOUT M\r\nMETAFILE \"" +
                                     m_job + "\"\r\nFONTFACE \"Mincho\"\r\n");
    }

    // The entry takes a writable char*, hence data() on the string rather than c_str().
    uint32_t Open(int flag = 1) { return m_open(m_env.data(), flag); }
    // Gives a job that already has a format size, so partition writes on it can succeed. Tests of
    // the "20" code use Open() instead.
    uint32_t OpenForm() {
        const uint32_t job = Open();
        EXPECT_NE(job, 0u);
        char name[] = "FORM";
        EXPECT_EQ(m_size(job, name, 8), 1);
        return job;
    }
    std::vector<JournalEntry> Journal() const { return ReadJournal(m_journalPath); }

    // Declaration order matters from here on: the paths are built from m_dir, and m_journal takes
    // m_journalPath when it is constructed. Destruction runs in reverse, so the folder goes last.
    qvtest::TempDir m_dir;
    std::string m_job = m_dir.file("job");
    std::string m_env = m_dir.file("prttemp.env");
    std::string m_journalPath = m_dir.file("journal.txt");
    qvtest::ScopedEnv m_journal{"KCPRINT_JOURNAL", m_journalPath};
    // Eight characters and the terminator; the journal is expected to show exactly these eight.
    char m_data[9] = "XXXX9999";
};

TEST_F(FormPrint, OpenModeFollowsThePrintFlag) {
    // 2 and -1 show that each nonzero flag here selects mode 2, while the word still carries the
    // flag unchanged.
    for (int flag : {0, 1, 2, -1}) {
        SCOPED_TRACE(flag);
        const uint32_t job = Open(flag);
        ASSERT_NE(job, 0u);
        const JournalEntry open = JournalCalls(Journal(), "ps_open").back();
        EXPECT_EQ(open.Get("mode"), flag == 0 ? "1" : "2");
        EXPECT_EQ(open.Get("word"), std::to_string(flag));
        EXPECT_EQ(open.Get("reserved"), "0");
        EXPECT_EQ(open.Get("path"), m_env);
        m_close(job);
    }
    std::string missing = m_dir.file("none.env");
    EXPECT_EQ(m_open(missing.data(), 1), 0u);
}

TEST_F(FormPrint, FormatSizeIsOneOrZero) {
    const uint32_t job = Open();
    char gone[] = "GONE";
    EXPECT_EQ(m_size(job, gone, 8), 0);
    // The runtime's own result was 22; the entry reduces it to 0.
    EXPECT_EQ(JournalCalls(Journal(), "ps_set_formatsize").back().Get("result"), "22");
    char name[] = "FORM";
    EXPECT_EQ(m_size(job, name, 8), 1);
    const JournalEntry set = JournalCalls(Journal(), "ps_set_formatsize").back();
    EXPECT_EQ(set.Get("name"), "FORM");
    EXPECT_EQ(set.Get("size"), "8");
    m_close(job);
}

TEST_F(FormPrint, WriteStoresTheCodeAndTestsIt) {
    const uint32_t job = Open();
    char name[] = "@ALLF";
    uint16_t word = 0;
    EXPECT_EQ(m_write(job, name, m_data, &word), 0);  // no format size yet
    EXPECT_EQ(Chars(word), "20");
    char form[] = "FORM";
    ASSERT_EQ(m_size(job, form, 8), 1);
    EXPECT_EQ(m_write(job, name, m_data, &word), 1);
    EXPECT_EQ(Chars(word), "00");
    // Close hands on the runtime's result unreduced, so this 1 is not the success flag of the
    // other entries. A clean job closes with 0.
    EXPECT_EQ(m_close(job), 1);  // the first write failed: no picture

    const auto journal = Journal();
    const auto writes = JournalCalls(journal, "ps_write");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].Get("option"), "0");
    EXPECT_EQ(writes[1].Get("reserved"), "0");
    EXPECT_EQ(writes[1].Get("name"), "@ALLF");
    EXPECT_EQ(writes[1].Get("data"), "XXXX9999");
    // One fetch for each write: the forwarding entry asks for the code after the failed write as
    // well.
    EXPECT_EQ(JournalCalls(journal, "ps_get_return_code").size(), 2u);
}

struct PartCase {
    unsigned char kind, lineFlag;
    unsigned short groupLine, groupStep, lineNumber, stepLines;
    bool written;
    int flag;
    unsigned short line;
};

TEST_F(FormPrint, PartitionFlagAndLineFollowTheGroupKind) {
    const PartCase cases[] = {
        {0, 1, 0, 0, 7, 9, true, 0, 7},  {0, 1, 0, 0, 0, 9, true, 1, 9},     {0, 0, 0, 0, 7, 9, true, 1, 9},
        {0, 2, 0, 0, 7, 9, true, 1, 9},  {1, 1, 5, 6, 7, 9, true, 0, 0},     {2, 0, 5, 6, 7, 9, true, 0, 5},
        {2, 0, 0, 6, 7, 9, true, 1, 6},  {3, 0, 5, 6, 7, 9, true, 0, 5},     {3, 0, 0, 6, 7, 9, true, 0, 0},
        {4, 0, 5, 6, 7, 9, true, 0, 7},  {4, 1, 5, 6, 0, 9, true, 1, 9},     {5, 1, 5, 6, 7, 9, true, 0, 0},
        {6, 1, 5, 6, 7, 9, false, 0, 0}, {0xFF, 1, 5, 6, 7, 9, false, 0, 0},
    };
    const uint32_t job = OpenForm();
    for (const PartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " flag " << int(c.lineFlag));
        // Starts each case with an empty journal, so the counts below cover this one call and not
        // the earlier cases or the open.
        std::filesystem::remove(m_journalPath);
        tagITEMGRPNM group{};
        std::strcpy(group.groupName, "DE0001");
        group.groupKind = c.kind;
        group.lineFlag = c.lineFlag;
        group.groupLine = c.groupLine;
        group.groupStep = c.groupStep;
        group.lineNumber = c.lineNumber;
        group.stepLines = c.stepLines;
        uint16_t word = 0;
        EXPECT_EQ(m_part(job, &group, m_data, &word), 1);
        EXPECT_EQ(Chars(word), "00");
        const auto journal = Journal();
        const auto parts = JournalCalls(journal, "ps_write_partition");
        ASSERT_EQ(parts.size(), c.written ? 1u : 0u);
        // Also holds for the kinds that write nothing: the code is still fetched, and it is the
        // last call made.
        ASSERT_EQ(journal.back().call, "ps_get_return_code");
        if (!c.written) continue;
        EXPECT_EQ(parts[0].Get("group"), "DE0001");
        EXPECT_EQ(parts[0].Get("flag"), std::to_string(c.flag));
        EXPECT_EQ(parts[0].Get("line"), std::to_string(c.line));
        EXPECT_EQ(parts[0].Get("data"), "XXXX9999");
    }
    // All partition writes succeeded, so the runtime's close result is 0.
    EXPECT_EQ(m_close(job), 0);
}

TEST_F(FormPrint, KindWithoutPartitionAnswersTheJobsCode) {
    const uint32_t job = Open();
    tagITEMGRPNM group{};
    group.groupKind = 6;
    uint16_t word = 0;
    EXPECT_EQ(m_part(job, &group, m_data, &word), 1);  // the open left "00"
    group.groupKind = 3;
    EXPECT_EQ(m_part(job, &group, m_data, &word), 0);  // no format size yet
    EXPECT_EQ(Chars(word), "20");
    group.groupKind = 0xFF;
    // Cleared so that the "20" below must have been stored by this call. Nothing is written for
    // this kind, so the answer repeats the failure left by the kind 3 write.
    word = 0;
    EXPECT_EQ(m_part(job, &group, m_data, &word), 0);
    EXPECT_EQ(Chars(word), "20");
    m_close(job);
}

TEST_F(FormPrint, AGroupedJobLeavesThePicture) {
    const uint32_t job = OpenForm();
    tagITEMGRPNM heading{}, detail{};
    std::strcpy(heading.groupName, "PH0001");
    heading.groupKind = 1;
    // The link serves the loop below; the entry itself writes only the group it is given.
    heading.next = &detail;
    std::strcpy(detail.groupName, "DE0001");
    detail.groupKind = 3;
    detail.groupLine = 5;
    uint16_t word = 0;
    for (tagITEMGRPNM* g = &heading; g != nullptr; g = g->next) EXPECT_EQ(m_part(job, g, m_data, &word), 1);
    EXPECT_EQ(m_close(job), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_job + "/FORM.emf"));

    std::vector<std::string> calls;
    for (const auto& e : Journal()) calls.push_back(e.call);
    // The code is fetched after each partition write, but not after the open, the format size or
    // the close, whose own results are used.
    EXPECT_EQ(calls, (std::vector<std::string>{"ps_open", "ps_set_formatsize", "ps_write_partition",
                                               "ps_get_return_code", "ps_write_partition",
                                               "ps_get_return_code", "ps_close"}));
}

}  // namespace
