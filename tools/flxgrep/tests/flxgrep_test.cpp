// flxgrep as its users run it: plain and regular-expression searches over a
// CP932 file, several files, exit codes and the errors it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    // As a shell hands them over.
    platform::process::SpawnOptions asTyped;
    asTyped.systemTexts = false;
    const platform::process::RunResult r = platform::process::Run(argv, asTyped);
    return Outcome{r.exitCode, r.out, r.err};
}

// The build's program; the folder is known once the test main has started.
std::string Program() {
    return qvtest::BuildBinDir() + "/flxgrep";
}
const char* kUsage = "usage: flxgrep [--raw] [-r] [-i] PATTERN FILE...\n";

// "表" (95 5C) and "ソ" (83 5C) end in a byte that is a backslash in ASCII.
const char* kJapanese = "表ソ　ABC";

class Flxgrep : public ::testing::Test {
protected:
    void SetUp() override {
        using platform::text::sjis;
        // CR LF, LF and no line end at all on the last line.
        qvtest::WriteFile(file, sjis(kJapanese) + "\r\nxyz\r\na-xb\nabc");
    }
    Outcome Grep(std::vector<std::string> args) {
        args.push_back(file);
        return RunProgram(Program(), args);
    }

    qvtest::TempDir dir;
    const std::string file = dir.file("a.txt");
};

struct GrepCase {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
};

TEST_F(Flxgrep, PrintsMatchingLinesInUtf8) {
    const std::string jp = std::string(kJapanese) + "\n";
    const GrepCase cases[] = {
        {"plain text", {"xyz"}, 0, "xyz\n"},
        {"case counts by default", {"abc"}, 0, "abc\n"},
        {"-i ignores ASCII case", {"-i", "abc"}, 0, jp + "abc\n"},
        {"Japanese pattern given in UTF-8", {"ソ"}, 0, jp},
        {"a trail byte is no backslash", {"\\"}, 1, ""},
        {"no match starts on a trail byte", {"\\　"}, 1, ""},
        {"regular expression over the Japanese line", {"-r", "^表ソ.*C$"}, 0, jp},
        {"katakana class", {"-r", "[ァ-ヶ]"}, 0, jp},
        {"regular expressions keep case under -i", {"-r", "-i", "^abc$"}, 0, "abc\n"},
        {"-- ends the options", {"--", "-x"}, 0, "a-xb\n"},
        {"nothing matches", {"qqq"}, 1, ""},
        {"--raw takes the pattern and prints the line in Shift-JIS",
         {"--raw", platform::text::sjis("ソ")},
         0,
         platform::text::sjis(kJapanese) + "\n"},
    };
    for (const GrepCase& c : cases) {
        const Outcome o = Grep(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(o.out, c.out) << c.what;
        EXPECT_EQ(o.err, "") << c.what;
    }
}

TEST_F(Flxgrep, SeveralFilesNameTheirLines) {
    const std::string other = dir.file("b.txt");
    qvtest::WriteFile(other, "no\r\nxyz again\r\n");
    const Outcome o = RunProgram(Program(), {"xyz", file, other});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, file + ":xyz\n" + other + ":xyz again\n");
}

// Files whose names are Japanese on disk (UTF-8), given as a shell gives them.
TEST_F(Flxgrep, FilesWithJapaneseNamesAreReadAndNamed) {
    const std::string named = dir.file("給与明細.txt");
    std::filesystem::copy_file(file, named);
    EXPECT_EQ(RunProgram(Program(), {"xyz", named}).out, "xyz\n");
    const Outcome o = RunProgram(Program(), {"表", named, file});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, named + ":" + kJapanese + "\n" + file + ":" + kJapanese + "\n");
    // --raw prints the name in Shift-JIS, as the line.
    using platform::text::sjis;
    const Outcome raw = RunProgram(Program(), {"--raw", "xyz", named, file});
    EXPECT_EQ(raw.out, dir.str() + "/" + sjis("給与明細.txt") + ":xyz\n" + file + ":xyz\n");
    const Outcome missing = RunProgram(Program(), {"xyz", dir.file("無い.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "flxgrep: " + dir.file("無い.txt") + ": cannot read: No such file or directory\n");
}

TEST_F(Flxgrep, UnreadableFileIsAnErrorAndTheOthersAreStillSearched) {
    const std::string missing = dir.file("none.txt");
    const std::string folder = dir.file("folder.txt");
    std::filesystem::create_directory(folder);
    const Outcome o = RunProgram(Program(), {"xyz", missing, folder, file});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, file + ":xyz\n");
    EXPECT_EQ(o.err, "flxgrep: " + missing + ": cannot read: No such file or directory\nflxgrep: " + folder +
                         ": cannot read: is a folder, not a file\n");
}

TEST_F(Flxgrep, BadRegularExpressionIsAnError) {
    const Outcome o = Grep({"-r", "(a"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "flxgrep: \"(\"と\")\"の対応が取れていません。\n");
}

TEST_F(Flxgrep, BadArgumentsShowTheUsage) {
    const std::vector<std::string> cases[] = {{}, {"abc"}, {"-r", "abc"}, {"-z", "abc", file}};
    for (const auto& args : cases) {
        const Outcome o = RunProgram(Program(), args);
        EXPECT_EQ(o.exitCode, 2) << args.size();
        EXPECT_EQ(o.err, kUsage) << args.size();
    }
}

TEST_F(Flxgrep, MissingEngineSettingsIsAnError) {
    // A copy of the program in a folder without "ZelEdit.ini".
    qvtest::TempDir bin;
    const std::string copy = bin.file("flxgrep");
    std::filesystem::copy_file(Program(), copy);
    const Outcome o = RunProgram(copy, {"abc", file});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "flxgrep: error 16\n");
}

}  // namespace
