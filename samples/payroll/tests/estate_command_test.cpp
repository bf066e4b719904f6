// The estate command's care for the user's files: the output folders it
// refuses to empty, one estate run at a time per installation, no runtime
// folder left behind, and trees with names and folders it cannot document,
// each listed with its reason while the rest is documented.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "platform/process/process.h"
#include "samples/payroll/tests/estate_fixture.h"

namespace estate_test {
namespace {

// Every file below the folders with its bytes.
std::map<std::string, std::string> Snapshot(const std::vector<fs::path>& folders) {
    std::map<std::string, std::string> files;
    for (const fs::path& folder : folders)
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files[e.path().string()] = qvtest::ReadFile(e.path().string());
    return files;
}

class EstateCommandTest : public EstateTest {
protected:
    void SetUp() override {
        EstateTest::SetUp();
        Put(sources / "batch" / "MAIN.cbl", ProgramText("MAIN", {"REC"}, {"SUB"}));
        Put(sources / "batch" / "SUB.cbl", ProgramText("SUB"));
        Put(sources / "batch" / "REC.cpy", CopybookText("RC"));
        Put(copies / "COMMON.cpy", CopybookText("CM"));
    }

    // Stand-ins for rm and find that delete nothing and say they were
    // called: a refused run must never reach them, whatever it was asked.
    std::vector<std::pair<std::string, std::string>> WithoutDeleting() {
        const fs::path stubs = root.path() / "stubs";
        for (const char* tool : {"rm", "find"}) {
            Put(stubs / tool,
                "#!/bin/sh\necho \"" + std::string(tool) + " $*\" >> '" + calls.string() + "'\nexit 1\n");
            fs::permissions(stubs / tool, fs::perms::owner_all);
        }
        return {{"PATH", stubs.string() + ":" + std::getenv("PATH")}, {"HOME", home.string()}};
    }

    fs::path sources = root.path() / "work" / "estate";
    fs::path copies = root.path() / "copylib";
    fs::path home = root.path() / "users" / "me";
    fs::path calls = root.path() / "deleted.txt";
};

// Output folders that hold the estate, the home folder or the root, or a
// user's files: the command refuses them with exit code 2, deletes nothing
// and runs nothing.
TEST_F(EstateCommandTest, RefusesAnOutputFolderThatHoldsTheEstateOrTheUsersFiles) {
    fs::create_directories(home / "notes");
    Put(home / "notes" / "todo.txt", "keep me\n");
    const fs::path mine = root.path() / "mine";
    Put(mine / "report.txt", "my own report\n");
    Put(root.path() / "afile", "a file\n");
    fs::create_directory_symlink(sources, root.path() / "link-to-estate");
    struct Case {
        const char* what;
        fs::path output;
        fs::path cwd;  // the folder the command runs in
    };
    const Case cases[] = {
        {"SOURCES itself", sources, {}},
        {"\".\" run in SOURCES", ".", sources},
        {"the COPIES folder", copies, {}},
        {"the folder above SOURCES", sources.parent_path(), {}},
        {"the folder above a COPIES folder", root.path(), {}},
        {"a link to SOURCES", root.path() / "link-to-estate", {}},
        {"the home folder", home, {}},
        {"the folder above the home folder", home.parent_path(), {}},
        {"the root folder", "/", {}},
        {"a folder of the user's files", mine, {}},
        {"a file", root.path() / "afile", {}},
    };
    const auto before = Snapshot({root.path() / "work", copies, home, mine});
    for (const Case& c : cases) {
        out = c.output;
        const EstateRun run = Estate({sources, copies}, WithoutDeleting(), c.cwd);
        EXPECT_EQ(run.exitCode, 2) << c.what << "\n" << run.console;
        EXPECT_NE(run.console.find("estate: the output folder"), std::string::npos) << c.what << "\n"
                                                                                    << run.console;
        EXPECT_EQ(run.summary.programs, -1) << c.what << "\n" << run.console;
        EXPECT_FALSE(fs::exists(calls)) << c.what << "\n" << qvtest::ReadFile(calls.string());
        EXPECT_EQ(Snapshot({root.path() / "work", copies, home, mine}), before) << c.what;
        EXPECT_TRUE(fs::is_regular_file(root.path() / "afile")) << c.what;
        fs::remove(calls);
    }
}

// The command's own output folder is emptied by its next run, and so is an
// empty one; an output folder inside SOURCES is not documented as sources.
TEST_F(EstateCommandTest, EmptiesOnlyItsOwnOutputFolder) {
    const EstateRun first = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
    ASSERT_EQ(first.exitCode, 0) << first.console;
    EXPECT_TRUE(fs::is_regular_file(out / ".qv-estate"));
    Put(out / "documents" / "stale.txt", "left by a run\n");
    const EstateRun again = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
    EXPECT_EQ(again.exitCode, 0) << again.console;
    EXPECT_FALSE(fs::exists(out / "documents" / "stale.txt"));
    EXPECT_EQ(again.summary.programs, 2) << again.console;

    out = sources / "out";
    fs::create_directories(out);
    for (int n = 0; n < 2; ++n) {
        const EstateRun inside = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
        EXPECT_EQ(inside.exitCode, 0) << inside.console;
        // The copies the first run made below SOURCES are not found again.
        EXPECT_EQ(inside.summary.programs, 2) << inside.console;
    }
}

// While an estate run of the installation is going on (it holds the lock in
// the installation's registry folder), a second one is refused with exit
// code 8 and leaves the output folder as it is.
TEST_F(EstateCommandTest, ASecondEstateRunAtOnceIsRefused) {
    const EstateRun first = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
    ASSERT_EQ(first.exitCode, 0) << first.console;
    const auto before = Snapshot({out});
    const int fd = ::open((registry / "estate.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const EstateRun second = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
    EXPECT_EQ(second.exitCode, 8) << second.console;
    EXPECT_NE(second.console.find("another estate run of this installation is going on"), std::string::npos)
        << second.console;
    EXPECT_EQ(Snapshot({out}), before);
    ::close(fd);
    EXPECT_EQ(Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}}).exitCode, 0);
}

// "scripts/run SOURCES COPIES" in a session without a runtime folder (a
// container, an ssh shell): the private one the run makes is gone at its
// end. The build is done already; the script's own setup, build and install
// steps find nothing to do.
TEST_F(EstateCommandTest, ScriptsRunLeavesNoRuntimeFolderBehind) {
    const fs::path checkout = root.path() / "checkout";
    for (const char* script : {"run", "setup", "estate", "estate_plan.py"}) {
        Put(checkout / "scripts" / script, qvtest::ReadFile(qvtest::SourceDir() + "/scripts/" + script));
        fs::permissions(checkout / "scripts" / script, fs::perms::owner_all);
    }
    fs::create_directory_symlink(Installation(), checkout / "install");
    const fs::path tools = root.path() / "tools";
    Put(tools / "cmake", "#!/bin/sh\nexit 0\n");
    Put(tools / "dpkg-query", "#!/bin/sh\necho 'install ok installed'\n");
    for (const char* tool : {"cmake", "dpkg-query"}) fs::permissions(tools / tool, fs::perms::owner_all);
    const fs::path temp = root.path() / "tmp";
    fs::create_directories(temp);
    platform::process::SpawnOptions options;
    options.workingFolder = root.str();
    options.systemTexts = false;
    options.environment = {{"PATH", tools.string() + ":" + std::getenv("PATH")},
                           {"XDG_RUNTIME_DIR", ""},
                           {"TMPDIR", temp.string()},
                           {"ESTATE_OUT", out.string()},
                           {"ESTATE_KINDS", "BA1"}};
    const auto r = platform::process::Run(
        {"/bin/sh", (checkout / "scripts" / "run").string(), sources.string(), copies.string()}, options);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(ParseSummary(r.out).programs, 2) << r.out << r.err;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(temp)) left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

// Names and folders a program cannot be documented with: each such program
// is listed as not analysed with its reason, the others are documented and
// the summary counts them. A deep folder path gives a unit name that fits.
TEST_F(EstateCommandTest, ProgramsThatCannotBeDocumentedAreListedWithTheirReasons) {
    const fs::path tree = root.path() / "tree";
    Put(tree / "good" / "GOOD.cbl", ProgramText("GOOD"));
    fs::path deep = tree / "deep";
    for (char c : std::string("abcde")) deep /= std::string(60, c);
    Put(deep / "DEEP.cbl", ProgramText("DEEP"));
    struct Case {
        fs::path program;
        const char* reason;
    };
    std::vector<Case> cases = {
        {tree / "絵文字😀" / "EMOJI.cbl", "the folder's name has no Shift-JIS form"},
        {tree / "한글" / "HANGUL.cbl", "the folder's name has no Shift-JIS form"},
        {tree / "lines" / "NEW\nLINE.cbl", "the file's name holds a line break or another control character"},
        {tree / "tab\tbed" / "TAB.cbl", "the folder's name holds a line break or another control character"},
        {tree / "quote\"d" / "QUOTED.cbl", "the folder's name holds a double quote (\")"},
    };
    // Permissions do not keep the superuser out.
    const bool permissions = ::geteuid() != 0;
    if (permissions) {
        cases.push_back({tree / "locked" / "LOCKED.cbl", "the file cannot be read: Permission denied"});
        cases.push_back({tree / "closed", "the folder cannot be read: Permission denied"});
    }
    for (const Case& c : cases)
        Put(c.reason == std::string("the folder cannot be read: Permission denied") ? c.program / "IN.cbl"
                                                                                    : c.program,
            ProgramText("BAD"));
    if (permissions) {
        fs::permissions(tree / "locked" / "LOCKED.cbl", fs::perms::none);
        fs::permissions(tree / "closed", fs::perms::none);
    }
    const EstateRun run = Estate({tree}, {{"ESTATE_KINDS", "WORD BA1"}});
    if (permissions) fs::permissions(tree / "closed", fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.summary.programs, static_cast<int>(cases.size()) + 2) << run.console;
    EXPECT_EQ(run.summary.notAnalysed, static_cast<int>(cases.size())) << run.console;
    EXPECT_EQ(run.summary.failed, 0) << run.console;
    const std::string listed = qvtest::ReadFile((out / "not-analysed.txt").string());
    for (const Case& c : cases) {
        std::string shown = c.program.string();
        for (size_t at; (at = shown.find_first_of("\n\t")) != std::string::npos;)
            shown.replace(at, 1, shown[at] == '\n' ? "\\x0a" : "\\x09");
        EXPECT_NE(run.console.find("  not analysed (" + std::string(c.reason) + "): " + shown + "\n"),
                  std::string::npos)
            << shown << "\n"
            << run.console;
        EXPECT_NE(listed.find(shown + "\t" + c.reason + "\n"), std::string::npos) << shown << "\n" << listed;
    }
    // The others are documented, each in a unit whose name fits a folder name.
    std::set<std::string> documented;
    for (const auto& [unit, programs] : Units()) {
        EXPECT_LE(unit.size(), 80u) << unit;
        documented.insert(programs.begin(), programs.end());
        EXPECT_FALSE(Documents(unit, "excel").empty()) << unit << "\n" << run.console;
    }
    EXPECT_EQ(documented, (std::set<std::string>{"GOOD", "DEEP"})) << run.console;
}

}  // namespace
}  // namespace estate_test
