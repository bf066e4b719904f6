// The estate command's care for the user's files: the output folders it
// refuses to empty, one estate run at a time per installation, no runtime
// folder left behind, and trees with names and folders it cannot document,
// each listed with its reason while the rest is documented.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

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
        for (const char* tool : {"rm", "find"})
            Stub(tool, "echo \"" + std::string(tool) + " $*\" >> '" + calls.string() + "'\nexit 1\n");
        return {{"PATH", stubs.string() + ":" + std::getenv("PATH")}, {"HOME", home.string()}};
    }

    // A program of the stubs folder, a shell script with the body.
    void Stub(const std::string& tool, const std::string& body) {
        Put(stubs / tool, "#!/bin/sh\n" + body);
        fs::permissions(stubs / tool, fs::perms::owner_all);
    }
    std::pair<std::string, std::string> StubsFirst() const {
        return {"PATH", stubs.string() + ":" + std::getenv("PATH")};
    }

    fs::path sources = root.path() / "work" / "estate";
    fs::path copies = root.path() / "copylib";
    fs::path home = root.path() / "users" / "me";
    fs::path calls = root.path() / "deleted.txt";
    fs::path stubs = root.path() / "stubs";
    fs::path cmakeCalls = root.path() / "cmake-calls.txt";

    fs::path Checkout();
};

// The shell of the estate command, killed (SIGKILL) by a program it runs:
// the program's parent, or its parent's parent.
const char* const kKillShell = "kill -9 $PPID\n";
const char* const kKillShellAbove = "kill -9 $(awk '{print $4}' /proc/$PPID/stat)\n";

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
        {"a folder inside SOURCES", sources / "out", {}},
        {"a new folder deep inside SOURCES", sources / "batch" / "docs" / "out", {}},
        {"\"out\" run in SOURCES", "out", sources},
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
// empty one; an output folder of an earlier run found below SOURCES is not
// documented as sources.
TEST_F(EstateCommandTest, EmptiesOnlyItsOwnOutputFolder) {
    const EstateRun first = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
    ASSERT_EQ(first.exitCode, 0) << first.console;
    EXPECT_TRUE(fs::is_regular_file(out / ".qv-estate"));
    Put(out / "documents" / "stale.txt", "left by a run\n");
    const EstateRun again = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
    EXPECT_EQ(again.exitCode, 0) << again.console;
    EXPECT_FALSE(fs::exists(out / "documents" / "stale.txt"));
    EXPECT_EQ(again.summary.programs, 2) << again.console;

    // An output folder moved into SOURCES keeps its marker: its copies of
    // the programs are not found as programs of their own.
    fs::copy(out, sources / "old-output", fs::copy_options::recursive);
    const EstateRun moved = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
    EXPECT_EQ(moved.exitCode, 0) << moved.console;
    EXPECT_EQ(moved.summary.programs, 2) << moved.console;
    EXPECT_NE(moved.console.find("  folder left out (an output folder of scripts/estate): " +
                                 (sources / "old-output").string() + "\n"),
              std::string::npos)
        << moved.console;
    EXPECT_EQ(Units(), (std::map<std::string, std::set<std::string>>{{"01_batch", {"MAIN", "SUB"}}}));
}

// A run killed (SIGKILL, no trap runs) while it empties its output folder,
// or while its first run writes the folder's marker: the next run takes the
// folder as its own, empties it and documents the estate.
TEST_F(EstateCommandTest, AKilledRunLeavesAFolderTheNextRunTakes) {
    struct Case {
        const char* what;
        bool emptying;  // else: killed while writing the marker of a new folder
    };
    for (const Case c :
         {Case{"killed while emptying the folder", true}, Case{"killed while writing the marker", false}}) {
        fs::remove_all(out);
        fs::remove_all(stubs);
        if (c.emptying) {
            ASSERT_EQ(Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}}).exitCode, 0) << c.what;
            Put(out / "documents" / "stale.txt", "left by a run\n");
            // rm, run by find, removes the marker when it is handed the
            // marker and kills the command before it removes anything else.
            Stub("rm", "for f; do case \"$f\" in */.qv-estate) /bin/rm -f -- \"$f\" ;; esac; done\n" +
                           std::string(kKillShellAbove));
            const EstateRun killed = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}, StubsFirst()});
            EXPECT_EQ(killed.exitCode, 128 + 9) << c.what << "\n" << killed.console;
            EXPECT_EQ(killed.summary.programs, -1) << c.what << "\n" << killed.console;
        } else {
            fs::create_directories(out);
            Put(out / ".qv-estate", "Output folder of scr");
        }
        const EstateRun next = Estate({sources, copies}, {{"ESTATE_KINDS", "BA1"}});
        EXPECT_EQ(next.exitCode, 0) << c.what << "\n" << next.console;
        EXPECT_EQ(next.summary.programs, 2) << c.what << "\n" << next.console;
        EXPECT_FALSE(fs::exists(out / "documents" / "stale.txt")) << c.what;
        EXPECT_EQ(qvtest::ReadFile((out / ".qv-estate").string()),
                  "Output folder of scripts/estate: emptied by its next run.\n")
            << c.what;
    }
}

// Runs killed (SIGKILL) leave their private runtime folder in the temporary
// folder; the next run removes those whose runs are dead, and leaves every
// other folder there: a live run's, one without its lock, one of another
// name, a link.
TEST_F(EstateCommandTest, TheRuntimeFoldersOfKilledRunsAreRemoved) {
    const fs::path temp = root.path() / "tmp";
    fs::create_directories(temp);
    const std::vector<std::pair<std::string, std::string>> noRuntime{
        {"XDG_RUNTIME_DIR", ""}, {"TMPDIR", temp.string()}, {"ESTATE_KINDS", "BA1"}};
    // Killed once it has its runtime folder, when it runs the planner.
    Stub("python3", kKillShell);
    auto withStubs = noRuntime;
    withStubs.push_back(StubsFirst());
    // Each killed run leaves its folder; the one after it removes it.
    std::set<std::string> left;
    for (int n = 0; n < 2; ++n) {
        const EstateRun killed = Estate({sources, copies}, withStubs);
        ASSERT_EQ(killed.exitCode, 128 + 9) << killed.console;
        left.clear();
        for (const auto& e : fs::directory_iterator(temp)) left.insert(e.path().filename().string());
        EXPECT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
    }

    // What is not a dead run's.
    const fs::path live = temp / "qv-mirvel-run.live", unlocked = temp / "qv-mirvel-run.nolock";
    Put(live / "lock", "");
    Put(live / "tmp" / "work.txt", "in use\n");
    Put(unlocked / "tmp" / "work.txt", "being made\n");
    Put(temp / "tmp.other" / "lock", "");
    Put(root.path() / "elsewhere" / "lock", "");
    fs::create_directory_symlink(root.path() / "elsewhere", temp / "qv-mirvel-run.link");
    const int fd = ::open((live / "lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::set<std::string> kept{"qv-mirvel-run.live", "qv-mirvel-run.nolock", "tmp.other",
                               "qv-mirvel-run.link"};
    // Another user's: the superuser gives one away.
    if (::geteuid() == 0) {
        Put(temp / "qv-mirvel-run.theirs" / "lock", "");
        for (const fs::path& p : {temp / "qv-mirvel-run.theirs", temp / "qv-mirvel-run.theirs" / "lock"})
            ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
        kept.insert("qv-mirvel-run.theirs");
    }

    const EstateRun next = Estate({sources, copies}, noRuntime);
    ::close(fd);
    EXPECT_EQ(next.exitCode, 0) << next.console;
    EXPECT_EQ(next.summary.programs, 2) << next.console;
    left.clear();
    for (const auto& e : fs::directory_iterator(temp)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, kept);
    EXPECT_TRUE(fs::is_regular_file(live / "tmp" / "work.txt"));
    EXPECT_TRUE(fs::is_regular_file(root.path() / "elsewhere" / "lock"));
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

// A copy of the repository's scripts, the installation linked, with
// stand-ins for cmake (it writes its arguments, a line a call, to
// cmakeCalls), ctest and dpkg-query (every package installed).
fs::path EstateCommandTest::Checkout() {
    const fs::path checkout = root.path() / "checkout";
    for (const char* script :
         {"run", "test", "setup", "estate", "estate_plan.py", "runtime_folder.sh", "configure.sh"}) {
        Put(checkout / "scripts" / script, qvtest::ReadFile(qvtest::SourceDir() + "/scripts/" + script));
        fs::permissions(checkout / "scripts" / script, fs::perms::owner_all);
    }
    if (!fs::exists(checkout / "install")) fs::create_directory_symlink(Installation(), checkout / "install");
    Stub("cmake", "echo \"$*\" >> '" + cmakeCalls.string() + "'\n");
    Stub("ctest", "exit 0\n");
    Stub("dpkg-query", "echo 'install ok installed'\n");
    return checkout;
}

// "scripts/run SOURCES COPIES" in a session without a runtime folder (a
// container, an ssh shell): the private one the run makes is gone at its
// end. The build is done already; the script's own setup, build and install
// steps find nothing to do.
TEST_F(EstateCommandTest, ScriptsRunLeavesNoRuntimeFolderBehind) {
    const fs::path checkout = Checkout();
    const fs::path temp = root.path() / "tmp";
    fs::create_directories(temp);
    platform::process::SpawnOptions options;
    options.workingFolder = root.str();
    options.systemTexts = false;
    options.environment = {StubsFirst(),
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

// scripts/run and scripts/test configure the build folder only when it has
// no configuration, or one of another source folder, generator or setting
// (QV_ONLY, and QV_WERROR for the tests, CI's warnings as errors); else the
// build's own check regenerates what changed, and they only build.
TEST_F(EstateCommandTest, TheScriptsConfigureOnlyATreeThatNeedsIt) {
    const fs::path checkout = fs::canonical(Checkout());
    const fs::path build = checkout / "build";
    struct Case {
        const char* what;
        const char* script;
        const char* werror;              // QV_WERROR of the caller, nullptr: none
        std::vector<std::string> cache;  // empty: no build folder
        bool ninja;                      // build.ninja is there
        const char* configure;           // the configure call, nullptr: none
    };
    const std::string home = "CMAKE_HOME_DIRECTORY:INTERNAL=" + checkout.string();
    const std::string ninja = "CMAKE_GENERATOR:INTERNAL=Ninja";
    const char* const runConfigure = "-S . -B build -G Ninja -DQV_ONLY=";
    const Case cases[] = {
        {"run: no build folder", "run", nullptr, {}, false, runConfigure},
        {"run: configured", "run", nullptr, {ninja, home, "QV_ONLY:STRING="}, true, nullptr},
        {"run: configured, with warnings as errors",
         "run",
         nullptr,
         {ninja, home, "QV_ONLY:STRING=", "QV_WERROR:BOOL=ON"},
         true,
         nullptr},
        {"run: some modules only",
         "run",
         nullptr,
         {ninja, home, "QV_ONLY:STRING=platform/fs"},
         true,
         runConfigure},
        {"run: a configure that did not end",
         "run",
         nullptr,
         {ninja, home, "QV_ONLY:STRING="},
         false,
         runConfigure},
        {"run: another source folder's",
         "run",
         nullptr,
         {ninja, "CMAKE_HOME_DIRECTORY:INTERNAL=/elsewhere", "QV_ONLY:STRING="},
         true,
         runConfigure},
        {"run: another generator's",
         "run",
         nullptr,
         {"CMAKE_GENERATOR:INTERNAL=Unix Makefiles", home, "QV_ONLY:STRING="},
         true,
         runConfigure},
        {"test: configured",
         "test",
         nullptr,
         {ninja, home, "QV_ONLY:STRING=", "QV_WERROR:BOOL=OFF"},
         true,
         nullptr},
        {"test: CI on a tree without warnings as errors",
         "test",
         "ON",
         {ninja, home, "QV_ONLY:STRING=", "QV_WERROR:BOOL=OFF"},
         true,
         "-S . -B build -G Ninja -DQV_WERROR=ON -DQV_ONLY="},
        {"test: CI on its own tree",
         "test",
         "ON",
         {ninja, home, "QV_ONLY:STRING=", "QV_WERROR:BOOL=ON"},
         true,
         nullptr},
        {"test: after CI",
         "test",
         nullptr,
         {ninja, home, "QV_ONLY:STRING=", "QV_WERROR:BOOL=ON"},
         true,
         "-S . -B build -G Ninja -DQV_WERROR=OFF -DQV_ONLY="},
    };
    for (const Case& c : cases) {
        fs::remove_all(build);
        fs::remove(cmakeCalls);
        if (!c.cache.empty()) {
            std::string text = "# This is the CMakeCache file.\n";
            for (const std::string& line : c.cache) text += line + "\n";
            Put(build / "CMakeCache.txt", text);
        }
        if (c.ninja) Put(build / "build.ninja", "");
        fs::create_directories(build);
        platform::process::SpawnOptions options;
        options.workingFolder = root.str();
        options.systemTexts = false;
        options.environment = {StubsFirst(), {"ESTATE_OUT", out.string()}, {"ESTATE_KINDS", "BA1"}};
        // Empty stands for none: the test itself may run under CI's QV_WERROR.
        options.environment.push_back({"QV_WERROR", c.werror ? c.werror : ""});
        std::vector<std::string> argv{"/bin/sh", (checkout / "scripts" / c.script).string()};
        if (c.script == std::string("run")) argv.insert(argv.end(), {sources.string(), copies.string()});
        const auto r = platform::process::Run(argv, options);
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.out << r.err;
        std::vector<std::string> configures;
        bool built = false;
        std::istringstream calls(qvtest::ReadFile(cmakeCalls.string()));
        for (std::string line; std::getline(calls, line);) {
            if (line.starts_with("-S ")) configures.push_back(line);
            built = built || line.starts_with("--build build ");
        }
        EXPECT_EQ(configures,
                  c.configure ? std::vector<std::string>{c.configure} : std::vector<std::string>{})
            << c.what;
        EXPECT_TRUE(built) << c.what << "\n" << qvtest::ReadFile(cmakeCalls.string());
    }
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
        // Names on disk in UTF-8: a name that is no UTF-8, one without a
        // character of the code page.
        {tree / "latin" / "CAF\xe9.cbl",
         "the file's name is not valid in the locale's character set (UTF-8)"},
        {tree / "caf\xe9" / "LATIN.cbl",
         "the folder's name is not valid in the locale's character set (UTF-8)"},
        {tree / "korean" / "한국어.cbl", "the file's name has no Shift-JIS form"},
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
    const EstateRun run = Estate({tree}, {{"ESTATE_KINDS", "WORD BA1"}, {"LC_ALL", "C.UTF-8"}});
    if (permissions) fs::permissions(tree / "closed", fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.summary.programs, static_cast<int>(cases.size()) + 2) << run.console;
    EXPECT_EQ(run.summary.notAnalysed, static_cast<int>(cases.size())) << run.console;
    EXPECT_EQ(run.summary.failed, 0) << run.console;
    const std::string listed = qvtest::ReadFile((out / "not-analysed.txt").string());
    for (const Case& c : cases) {
        // Control characters and bytes that are no UTF-8 shown escaped.
        std::string shown = c.program.string();
        for (size_t at; (at = shown.find_first_of("\n\t\xe9")) != std::string::npos;)
            shown.replace(at, 1, shown[at] == '\n' ? "\\x0a" : shown[at] == '\t' ? "\\x09" : "\\xe9");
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

// A program whose file name is so long that the path of its copy would not
// fit the suite's inputs (255 bytes) is copied under a shortened name, the
// name cut and ended in "~" and eight hexadecimal digits, and documented
// with the others of its unit. Where no name fits, it is listed as not
// analysed with that reason.
TEST_F(EstateCommandTest, AProgramWithALongFileNameIsCopiedUnderAShortenedName) {
    const fs::path tree = root.path() / "tree";
    const std::string longName = std::string(247, 'L') + ".cbl";
    ASSERT_EQ(longName.size(), 251u);
    Put(tree / "GOOD.cbl", ProgramText("GOOD"));
    Put(tree / longName, ProgramText("LONGNAME", {}, {"GOOD"}));
    const EstateRun run = Estate({tree}, {{"ESTATE_KINDS", "WORD BA1"}});
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.summary.programs, 2) << run.console;
    EXPECT_EQ(run.summary.notAnalysed, 0) << run.console;
    EXPECT_EQ(run.summary.failed, 0) << run.console << qvtest::ReadFile((out / "failed.txt").string());
    const auto units = Units();
    ASSERT_EQ(units.size(), 1u) << run.console;
    const auto& [unit, programs] = *units.begin();
    ASSERT_EQ(programs.size(), 2u) << run.console;
    EXPECT_EQ(programs.count("GOOD"), 1u);
    const std::string shortened = *programs.rbegin();
    EXPECT_TRUE(std::regex_match(shortened, std::regex("L+~[0-9A-F]{8}"))) << shortened;
    EXPECT_LE((out / "src" / unit / (shortened + ".sai")).string().size(), 255u);
    EXPECT_NE(run.console.find("  copied under a shortened name (its path would be longer than 255 bytes): " +
                               (tree / longName).string() + " -> " + shortened + ".cbl\n"),
              std::string::npos)
        << run.console;
    // Both programs documented, the long one with its call of the other.
    const std::set<std::string> word = Documents(unit, "word");
    EXPECT_EQ(word.count("モジュール定義(ESTATE-LONGNAME).docx"), 1u) << ::testing::PrintToString(word);
    EXPECT_EQ(word.count("モジュール定義(ESTATE-GOOD).docx"), 1u) << ::testing::PrintToString(word);
    EXPECT_EQ(Documents(unit, "excel").size(), 1u) << run.console;

    // An output folder so deep that no copy's path fits.
    out = root.path() / std::string(200, 'o') / std::string(40, 'p');
    const EstateRun deep = Estate({tree}, {{"ESTATE_KINDS", "BA1"}});
    EXPECT_EQ(deep.summary.programs, 2) << deep.console;
    EXPECT_EQ(deep.summary.notAnalysed, 2) << deep.console;
    const std::string listed = qvtest::ReadFile((out / "not-analysed.txt").string());
    for (const fs::path& program : {tree / "GOOD.cbl", tree / longName})
        EXPECT_NE(listed.find(program.string() +
                              "\tthe path of its copy in the output folder would be longer than 255 bytes\n"),
                  std::string::npos)
            << listed;
}

}  // namespace
}  // namespace estate_test
