// The update-time files beside the system management file: their names,
// the lines written and read back, the times of an output run, and lines
// that lack a field.
#include <ctime>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "platform/fs/files.h"

namespace hometest {
namespace {

// Checks how CQVXResourceManegementFile builds, writes, reads and parses the tab-separated
// update-time lines, with one file per subject number. BuildLines joins paths and times into
// lines, Write and Read carry them to and from disk, and ParseLines splits them back into parallel
// lists. The tests compare the file text exactly, so a change to the field order, the separators
// or the CRLF line ends breaks them.
class UpdateTimeTest : public HomeTest {
protected:
    UpdateTimeTest() { NewApp(); }
    CQVXResourceManegementFile rmf;
};

TEST_P(UpdateTimeTest, OneFilePerSubjectBesideTheSystemFile) {
    EXPECT_EQ(rmf.GetFilePath(1), system.file("PAY_P.RMF"));
    EXPECT_EQ(rmf.GetFilePath(2), system.file("PAY_C.RMF"));
    std::vector<std::string> lines{"x"};
    // The list starts with "x" so that the next check proves a failed Read clears it.
    EXPECT_FALSE(rmf.Read(1, lines)) << "no file yet";
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_P(UpdateTimeTest, LinesRoundTrip) {
    // The three paths cover a file below the system folder, a file directly in the root, whose
    // folder must stay "/" and not become empty, and a folder with a double-byte name.
    const std::vector<std::string> paths{system.file("src/PAYMAIN.cob"), "/ROOT.cob",
                                         "/work/" + sjis("給与") + "/PAYCALC.cob"};
    // The third time holds a TAB itself, so the parser may split at the first two TABs only and
    // must take the rest as the time.
    std::vector<std::string> times{"2024/05/06 07:08:09", "9999/99/99 99:99:99", "hand\twritten"};
    std::vector<std::string> lines;
    ASSERT_TRUE(rmf.BuildLines(lines, paths, times, nullptr));
    ASSERT_TRUE(rmf.Write(1, lines));
    EXPECT_EQ(qvtest::ReadFile(system.file("PAY_P.RMF")),
              "PAYMAIN.cob\t" + system.file("src") + "\t2024/05/06 07:08:09\r\n" +
                  "ROOT.cob\t/\t9999/99/99 99:99:99\r\n" + "PAYCALC.cob\t/work/" + sjis("給与") +
                  "\thand\twritten\r\n");
    EXPECT_FALSE(fs::exists(system.file("PAY_C.RMF"))) << "the subjects never share a file";

    std::vector<std::string> read, readPaths, readTimes, flags;
    ASSERT_TRUE(rmf.Read(1, read));
    EXPECT_EQ(read, lines);
    ASSERT_TRUE(rmf.ParseLines(read, readPaths, readTimes, flags));
    EXPECT_EQ(readPaths, paths);
    EXPECT_EQ(readTimes, times) << "times come back unchanged, a further TAB included";
    EXPECT_EQ(flags, (std::vector<std::string>{"0", "0", "0"}));

    // A file with LF line ends reads the same; every write replaces it.
    qvtest::WriteFile(system.file("PAY_C.RMF"), "A.cbl\t/copy\t2020/01/01 00:00:00\n");
    ASSERT_TRUE(rmf.Read(2, read));
    EXPECT_EQ(read, (std::vector<std::string>{"A.cbl\t/copy\t2020/01/01 00:00:00"}));
    // Writing no lines still truncates the file, so the old entry must not survive.
    ASSERT_TRUE(rmf.Write(2, {}));
    EXPECT_EQ(qvtest::ReadFile(system.file("PAY_C.RMF")), "");
}

TEST_P(UpdateTimeTest, AnOutputRunStampsTheSelectedTargets) {
    qvtest::TempDir src;
    const std::string selected = src.file("A.cob"), other = src.file("B.cob");
    qvtest::WriteFile(selected, "a");
    qvtest::WriteFile(other, "b");
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so month 10 is the "11" expected below.
    when.tm_year = 2023 - 1900;
    when.tm_mon = 10;
    when.tm_mday = 12;
    when.tm_hour = 13;
    when.tm_min = 14;
    when.tm_sec = 15;
    // With -1, mktime works out daylight saving itself, which keeps the local hour at 13 in the
    // formatted time.
    when.tm_isdst = -1;
    ASSERT_TRUE(
        platform::fs::SetModifiedTime(selected, std::chrono::system_clock::from_time_t(std::mktime(&when))));

    // BuildLines also changes this list: an entry flagged "1" takes the file's modification time,
    // one flagged "0" keeps its value. The third starts with a real date so that its reset to
    // nines shows.
    std::vector<std::string> times{"9999/99/99 99:99:99", "9999/99/99 99:99:99", "2001/01/01 01:01:01"};
    const std::vector<std::string> paths{selected, other, src.file("gone.cob")};
    const std::vector<std::string> flags{"1", "0", "1"};
    std::vector<std::string> lines;
    ASSERT_TRUE(rmf.BuildLines(lines, paths, times, &flags));
    EXPECT_EQ(times[0], "2023/11/12 13:14:15");
    EXPECT_EQ(times[1], "9999/99/99 99:99:99");
    // A target that went away since it was chosen counts as never output.
    EXPECT_EQ(times[2], "9999/99/99 99:99:99");
    EXPECT_EQ(lines[0], "A.cob\t" + src.str() + "\t2023/11/12 13:14:15");
}

TEST_P(UpdateTimeTest, ALineWithoutAFieldEmptiesTheWholeList) {
    const std::string good = "A.cob\t/src\t2020/01/01 00:00:00";
    // In order: no TAB at all, an empty name, a missing time, an empty folder, an empty time and
    // an empty line. The good line goes first, so a partly filled result would be noticed.
    for (const char* bad : {"A.cob", "\t/src\t2020", "A.cob\t/src", "A.cob\t\t2020", "A.cob\t/src\t", ""}) {
        std::vector<std::string> paths{"old"}, times{"old"}, flags{"old"};
        EXPECT_FALSE(rmf.ParseLines({good, bad}, paths, times, flags)) << bad;
        EXPECT_TRUE(paths.empty() && times.empty() && flags.empty()) << bad;
    }
    std::vector<std::string> paths, times, flags;
    EXPECT_TRUE(rmf.ParseLines({}, paths, times, flags));
}

TEST_P(UpdateTimeTest, FilesThatCannotBeOpened) {
    // A folder under the file's name makes the open for writing fail.
    fs::create_directory(system.file("PAY_P.RMF"));
    std::vector<std::string> lines;
    EXPECT_FALSE(rmf.Write(1, {"x\ty\tz"}));
    EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0380"}));
}

HOME_TEST_ON_STARTING_SYSTEMS(UpdateTimeTest);

}  // namespace
}  // namespace hometest
