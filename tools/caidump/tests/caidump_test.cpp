// caidump as its users run it: the records of a golden comment file, what
// each kind is shown as, and the files it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

// Runs the built caidump as a separate process and compares its exit code, standard output and
// standard error with the expected text. Input is either a golden file from the fixtures folder or
// bytes that Dump writes to x.cai in the test's own temporary folder. Outcome carries the three
// results back, and its exit code starts at -1, which the program does not return. The comparisons
// cover whole lines, so a change to the column widths or messages in the program has to be made
// here too.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// The program's path goes in front as the first element, because Run takes the command and its
// arguments as one list.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const platform::process::RunResult r = platform::process::Run(argv);
    return Outcome{r.exitCode, r.out, r.err};
}

// The build's program; the folder is known once the test main has started.
std::string Program() {
    return qvtest::BuildBinDir() + "/caidump";
}

// The fields are line number, kind, text length and text, here the eight characters 10100000. A
// file must begin with exactly this line, so the tests put it before their own records.
const char* kHeader = "000000,00000000,00000008,10100000\r\n";

class Caidump : public ::testing::Test {
protected:
    // Each call overwrites the same file, so a test can go through many contents, one after the
    // other.
    Outcome Dump(const std::string& bytes) {
        const std::string file = dir.file("x.cai");
        qvtest::WriteFile(file, bytes);
        return RunProgram(Program(), {file});
    }

    qvtest::TempDir dir;
};

TEST_F(Caidump, PrintsTheRecordsOfAGoldenFile) {
    // "メソッド" holds "ソ", whose trail byte is 0x5C.
    const Outcome o = RunProgram(Program(), {std::string(CAIDUMP_FIXTURES) + "/class.cbl.cai"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out,
              "12 records\n"
              "     1 00010100 IDENTIFICATION DIVISION          ||\n"
              "     2 00020200 CLASS-ID                         ||\n"
              "     3 00000002 comment line                     | クラス説明|\n"
              "     4 00020400 FACTORY                          ||\n"
              "     5 00010800 PROCEDURE DIVISION               ||\n"
              "     6 00021004 METHOD-ID + inline comment       | メソッド|\n"
              "     7 00041000 END METHOD                       ||\n"
              "     8 00040400 END FACTORY                      ||\n"
              "     9 00020800 OBJECT                           ||\n"
              "    10 00040800 END OBJECT                       ||\n"
              "    11 00040200 END CLASS                        ||\n"
              "    12 00000002 comment line                     |" +
                  std::string(80, 'X') + "|\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(Caidump, RawKeepsTheShiftJisBytes) {
    const std::string file = std::string(CAIDUMP_FIXTURES) + "/class.cbl.cai";
    const Outcome raw = RunProgram(Program(), {"--raw", file});
    EXPECT_EQ(raw.exitCode, 0);
    // The blank before the text belongs to the record and is printed as it is. The second check
    // makes sure that no UTF-8 form appears.
    EXPECT_NE(raw.out.find("| " + platform::text::sjis("クラス説明") + "|"), std::string::npos) << raw.out;
    EXPECT_EQ(raw.out.find("クラス説明"), std::string::npos);
}

TEST_F(Caidump, KindsAndTexts) {
    using platform::text::sjis;
    struct Case {
        std::string record;
        std::string shown;
    };
    // The length field counts Shift-JIS bytes: a blank and one two-byte character make 3. In the
    // second row the meaning is longer than its 32 columns and pushes the text to the right
    // instead of being cut, and a line number of seven digits likewise widens its column. The low
    // digit A of 0002010A is neither 2 nor 4, so PROGRAM-ID stands alone.
    const Case cases[] = {
        {"000001,00000004,00000003, 表", "     1 00000004 inline comment                   | 表|"},
        {"000002,00010204,       0,", "     2 00010204 ENVIRONMENT DIVISION + inline comment ||"},
        {"000003,00040102,00000001,x", "     3 00040102 END PROGRAM + comment line       |x|"},
        {"000004,0002010A,       0,", "     4 0002010a PROGRAM-ID                       ||"},
        {"000005,00000000,       0,", "     5 00000000 ?                                ||"},
        {"000006,00099900,       0,", "     6 00099900 ?                                ||"},
        {"1234567,00000002,00000002,  ", "1234567 00000002 comment line                     |  |"},
    };
    for (const Case& c : cases) {
        // The literals are UTF-8, so the record is converted first, while the expected output
        // stays as it is.
        const Outcome o = Dump(kHeader + sjis(c.record.c_str()) + "\r\n");
        EXPECT_EQ(o.exitCode, 0) << c.record;
        EXPECT_EQ(o.out, "1 records\n" + c.shown + "\n") << c.record;
    }
}

// The header by itself is a valid file with nothing in it, unlike a file of zero bytes, which is
// refused.
TEST_F(Caidump, HeaderAloneHasNoRecords) {
    const Outcome o = Dump(kHeader);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "0 records\n");
}

TEST_F(Caidump, RefusesWhatIsNoCommentFile) {
    // In order: no header at all, a header with a different last digit, a letter that is no
    // hexadecimal digit in the kind, a line number of five digits, and COBOL source. The third and
    // fourth have a good header, so one bad record is enough to refuse the whole file.
    const std::string cases[] = {
        "",
        "000000,00000000,00000008,10100001\r\n",
        std::string(kHeader) + "000001,0000000x,       0,\r\n",
        std::string(kHeader) + "00001,00000002,       0,\r\n",
        "       IDENTIFICATION DIVISION.\r\n",
    };
    for (const std::string& bytes : cases) {
        const Outcome o = Dump(bytes);
        EXPECT_EQ(o.exitCode, 65) << bytes;
        // Nothing may be printed before the refusal, not even the record count.
        EXPECT_EQ(o.out, "") << bytes;
        EXPECT_EQ(o.err, "caidump: " + dir.file("x.cai") + " is not a comment file\n") << bytes;
    }
}

// A folder, a device that never ends and a FIFO without a writer are
// refused at once with the reason.
TEST_F(Caidump, UnreadableFileIsAnError) {
    std::filesystem::create_directory(dir.path() / "folder.cai");
    // An ordinary open for reading would wait here for a writer, and the test would hang instead
    // of failing.
    ASSERT_EQ(::mkfifo(dir.file("fifo.cai").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{dir.file("none.cai"), "No such file or directory"},
                 {dir.file("folder.cai"), "is a folder, not a file"},
                 {"/dev/zero", "is not a regular file"},
                 {dir.file("fifo.cai"), "is not a regular file"}};
    for (const auto& c : cases) {
        const Outcome o = RunProgram(Program(), {c.path});
        EXPECT_EQ(o.exitCode, 66) << c.path;
        EXPECT_EQ(o.err, "caidump: cannot read " + c.path + ": " + c.why + "\n") << c.path;
    }
}

TEST_F(Caidump, WrongArgumentCountShowsTheUsage) {
    // The named files do not exist. They need not, because the count is checked before a file is
    // opened.
    const std::vector<std::string> cases[] = {{}, {"a.cai", "b.cai"}};
    for (const auto& args : cases) {
        const Outcome o = RunProgram(Program(), args);
        EXPECT_EQ(o.exitCode, 64) << args.size();
        EXPECT_EQ(o.err, "usage: caidump [--raw] FILE.cai\n") << args.size();
    }
}

}  // namespace
