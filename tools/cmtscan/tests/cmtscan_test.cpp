// cmtscan as its users run it: comment files of the scanner's fixture sources
// against their golden files, the output name, and the exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/common/QVXCommentFile.h"
#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

// Runs the built cmtscan as a child process and judges it by its exit code, its two output streams
// and the files it leaves. RunProgram starts the program and returns an Outcome, while Program and
// Fixture supply the paths. The expected output name comes from GetCommentFilePath, which the tool
// calls too, so the tests check that the printed path agrees with that function and that the bytes
// written there equal a golden .cai file.
struct Outcome {
    // No test expects -1, so an Outcome that was not filled in cannot pass for a finished run.
    int exitCode = -1;
    std::string out, err;
};

// The program goes in front of the arguments as argv[0]: {"a.cbl", "out"} becomes {PROGRAM,
// "a.cbl", "out"}, and cmtscan starts reading at argv[1].
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const platform::process::SpawnOptions& options = {}) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const platform::process::RunResult r = platform::process::Run(argv, options);
    return Outcome{r.exitCode, r.out, r.err};
}

// The build's program; the folder is known once the test main has started.
std::string Program() {
    return qvtest::BuildBinDir() + "/cmtscan";
}

std::string Fixture(const std::string& name) {
    return std::string(CMTSCAN_FIXTURES) + "/" + name;
}

class Cmtscan : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so a test starts with a folder of its own.
    // ScannerFailuresGiveItsCode counts on that when it asks for an empty folder at its end.
    qvtest::TempDir dir;
};

TEST_F(Cmtscan, FixturesGiveTheirGoldenFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* folderEnd;  // the folder given with or without a slash
    };
    const Case cases[] = {{"fixed.cbl", {}, ""}, {"free.cbl", {"--free"}, "/"}};
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(Fixture(c.name));
        args.push_back(dir.str() + c.folderEnd);
        const Outcome o = RunProgram(Program(), args);
        // The expected path is built from the folder without a slash, even for the case that
        // passed "DIR/" to the tool, so both spellings have to lead to the same file name.
        const std::string output = GetCommentFilePath(dir.str(), Fixture(c.name));
        EXPECT_EQ(o.exitCode, 0) << c.name << o.err;
        EXPECT_EQ(o.out, output + "\n") << c.name;
        EXPECT_EQ(qvtest::ReadFile(output), qvtest::ReadFile(Fixture(c.name) + ".cai")) << c.name;
    }
}

TEST_F(Cmtscan, SourcesOfOneNameInTwoFoldersKeepTheirOwnFiles) {
    std::filesystem::create_directories(dir.path() / "out");
    std::vector<std::string> outputs;
    for (const char* sub : {"src/a", "src/b"}) {
        std::filesystem::create_directories(dir.path() / sub);
        const std::string source = dir.file(std::string(sub) + "/KYUYO.CBL");
        // sub[4] is the letter after "src/". Folder a gets the fixed-format fixture and folder b
        // the free-format one, so a file overwritten by the other run shows up as wrong contents.
        std::filesystem::copy_file(Fixture(sub[4] == 'a' ? "fixed.cbl" : "free.cbl"), source);
        std::vector<std::string> args = {source, dir.file("out")};
        // The option has to stand before SOURCE, because the tool looks for --free in the first
        // place only.
        if (sub[4] == 'b') args.insert(args.begin(), "--free");
        const Outcome o = RunProgram(Program(), args);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        outputs.push_back(GetCommentFilePath(dir.file("out"), source));
        EXPECT_EQ(o.out, outputs.back() + "\n");
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(outputs.back().rfind(dir.file("out/KYUYO.CBL~"), 0), 0u) << outputs.back();
    }
    // Compared after both runs, when the second has had its chance to overwrite the first one's
    // file.
    EXPECT_NE(outputs[0], outputs[1]);
    EXPECT_EQ(qvtest::ReadFile(outputs[0]), qvtest::ReadFile(Fixture("fixed.cbl.cai")));
    EXPECT_EQ(qvtest::ReadFile(outputs[1]), qvtest::ReadFile(Fixture("free.cbl.cai")));
}

// A source with a Japanese name in a Japanese folder (UTF-8 on disk): the
// comment file's path is printed in UTF-8, and in Shift-JIS with --raw.
TEST_F(Cmtscan, JapaneseNamesArePrintedInUtf8UnlessRawIsAsked) {
    using platform::text::sjis;
    std::filesystem::create_directories(dir.path() / "給与" / "注釈");
    std::filesystem::copy_file(Fixture("fixed.cbl"), dir.path() / "給与" / "給与計算.cbl");
    const std::string source = dir.str() + "/" + sjis("給与/給与計算.cbl");
    const std::string folder = dir.str() + "/" + sjis("給与/注釈");
    // source, folder and output are held in Shift-JIS. The plain run is therefore compared through
    // ToUtf8, the --raw run with output as it stands.
    const std::string output = GetCommentFilePath(folder, source);
    ASSERT_EQ(output.rfind(folder + "/" + sjis("給与計算.cbl"), 0), 0u);
    const Outcome o = RunProgram(Program(), {source, folder});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, platform::text::ToUtf8(output) + "\n");
    EXPECT_EQ(qvtest::ReadFile(output), qvtest::ReadFile(Fixture("fixed.cbl.cai")));
    const Outcome raw = RunProgram(Program(), {"--raw", source, folder});
    EXPECT_EQ(raw.exitCode, 0) << raw.err;
    EXPECT_EQ(raw.out, output + "\n");
    const Outcome missing = RunProgram(Program(), {dir.str() + "/" + sjis("無い.cbl"), folder});
    EXPECT_EQ(missing.err, "cmtscan: " + dir.file("無い.cbl") + ": cannot read: No such file or directory\n");
}

// The scanner's code is the exit code; the message names the file and says
// in words what happened, and why where the file system shows it.
TEST_F(Cmtscan, ScannerFailuresGiveItsCode) {
    struct Case {
        const char* what;
        std::string source, folder;
        int code;
        std::string err;
        std::string temp = {};  // the temporary folder, when not the test's
    };
    const std::string fixed = Fixture("fixed.cbl");
    // The plain file that poses as an output folder lies in a second temporary folder, because dir
    // has to be empty when the test ends.
    qvtest::TempDir other;
    qvtest::WriteFile(other.file("file"), "");
    // Code 3 comes from the tool's own input check, before the library is loaded. Codes 5 and 2
    // come back from the scanner, with the words of ResultText and the reason found by Cause.
    const Case cases[] = {
        {"no source", dir.file("none.cbl"), dir.str(), 3,
         dir.file("none.cbl") + ": cannot read: No such file or directory"},
        {"a folder as the source", dir.str(), dir.str(), 3,
         dir.str() + ": cannot read: is a folder, not a file"},
        {"a device as the source", "/dev/zero", dir.str(), 3,
         "/dev/zero: cannot read: is not a regular file"},
        {"no output folder", fixed, dir.file("none"), 5,
         fixed + ": the comment file cannot be created: " + dir.file("none") + ": No such file or directory"},
        {"a file as the output folder", fixed, other.file("file"), 5,
         fixed + ": the comment file cannot be created: " + other.file("file") + ": is not a folder"},
        {"no temporary folder", fixed, dir.str(), 2,
         fixed + ": the scanner cannot be set up: " + dir.file("gone") + ": No such file or directory",
         dir.file("gone")},
    };
    for (const Case& c : cases) {
        platform::process::SpawnOptions options;
        if (!c.temp.empty()) options.environment.push_back({"TMPDIR", c.temp});
        const Outcome o = RunProgram(Program(), {c.source, c.folder}, options);
        EXPECT_EQ(o.exitCode, c.code) << c.what;
        EXPECT_EQ(o.out, "") << c.what;
        EXPECT_EQ(o.err, "cmtscan: " + c.err + "\n") << c.what;
    }
    // A failed run may leave nothing in dir, neither a comment file nor the folders "none" and
    // "gone".
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(Cmtscan, WrongArgumentsShowTheUsage) {
    // After an optional --free exactly two arguments must remain. "--free a.cbl" leaves one; "-x"
    // is no option and counts as an argument, which makes three.
    const std::vector<std::string> cases[] = {
        {}, {"a.cbl"}, {"--free", "a.cbl"}, {"a.cbl", "out", "more"}, {"-x", "a.cbl", "out"}};
    for (const auto& args : cases) {
        const Outcome o = RunProgram(Program(), args);
        EXPECT_EQ(o.exitCode, 64) << args.size();
        EXPECT_EQ(o.err, "usage: cmtscan [--raw] [--free] SOURCE OUTFOLDER\n") << args.size();
    }
}

TEST_F(Cmtscan, MissingScannerLibraryIsAnError) {
    // A copy of the program in a bin folder with no lib folder beside it.
    std::filesystem::create_directory(dir.path() / "bin");
    // The tool looks for the library in "../lib" from its own folder, so this copy looks in
    // DIR/lib, which is not there.
    const std::string copy = dir.file("bin/cmtscan");
    std::filesystem::copy_file(Program(), copy);
    const Outcome o = RunProgram(copy, {Fixture("fixed.cbl"), dir.str()});
    EXPECT_EQ(o.exitCode, 69);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("cmtscan: ", 0), 0u) << o.err;
    EXPECT_FALSE(std::filesystem::exists(GetCommentFilePath(dir.str(), Fixture("fixed.cbl"))));
}

}  // namespace
