// The installed suite and the small estates of the estate command's tests.
#include "samples/payroll/tests/estate_fixture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>

#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/text/sjis.h"

namespace estate_test {

// Builds small COBOL estates on disk, runs the estate script on them as a child process and reads
// back what it printed and wrote. The build is installed once per test program and shared through
// g_installation, while each test has its own root, output folder and registry. Tests write
// sources made by ProgramText and CopybookText with Put, call Estate, then look at the returned
// summary or at the output through Units, Documents, DocumentsBelow and the log readers.
// SetUpTestSuite has to come before SetUp, because the registry is seeded with the installed
// qvreg.
Summary ParseSummary(const std::string& console) {
    Summary s;
    std::smatch m;
    // The seven numbers match as one pattern or not at all: a single changed label leaves every
    // field at -1, which a test can tell from a real count of 0.
    const std::regex line(
        "Summary: programs ([0-9]+), not analysed ([0-9]+), analysed with diagnostics ([0-9]+), "
        "documents written ([0-9]+), documents with nothing to show ([0-9]+), runs ([0-9]+), "
        "runs failed ([0-9]+)");
    if (std::regex_search(console, m, line)) {
        s.programs = std::stoi(m[1]);
        s.notAnalysed = std::stoi(m[2]);
        s.diagnosed = std::stoi(m[3]);
        s.documents = std::stoi(m[4]);
        s.empty = std::stoi(m[5]);
        s.runs = std::stoi(m[6]);
        s.failed = std::stoi(m[7]);
    }
    return s;
}

std::string A(const std::string& text) {
    // Six sequence digits and a blank indicator in column 7 put the text in column 8; B adds four
    // more blanks, so its text starts in column 12.
    return "000000 " + text + "\r\n";
}
std::string B(const std::string& text) {
    return "000000     " + text + "\r\n";
}

// withFile switches three places that depend on each other: the SELECT, the FD with its record,
// and the OPEN, READ and CLOSE. Change them together, or the program names a file it doesn't
// declare.
std::string ProgramText(const std::string& name, const std::vector<std::string>& copybooks,
                        const std::vector<std::string>& callees, bool withFile) {
    std::string s;
    s += A("IDENTIFICATION DIVISION.");
    s += A("PROGRAM-ID. " + name + ".");
    if (withFile) {
        s += A("ENVIRONMENT DIVISION.");
        s += A("INPUT-OUTPUT SECTION.");
        s += A("FILE-CONTROL.");
        s += B("SELECT IN-FILE ASSIGN TO \"" + name + ".DAT\"");
        s += B("    ORGANIZATION IS SEQUENTIAL.");
    }
    s += A("DATA DIVISION.");
    if (withFile) {
        s += A("FILE SECTION.");
        s += A("FD  IN-FILE.");
        s += A("01  IN-REC.");
        s += B("05  IN-KEY           PIC X(10).");
        s += B("05  IN-AMOUNT        PIC 9(7).");
    }
    s += A("WORKING-STORAGE SECTION.");
    for (const std::string& copybook : copybooks) s += B("COPY " + copybook + ".");
    // Declared even without a file, since the READ's AT END phrase moves 1 to it when there is
    // one.
    s += A("01  WS-COUNT             PIC 9(5) VALUE 0.");
    s += A("PROCEDURE DIVISION.");
    s += A("MAIN-SECTION SECTION.");
    s += A("MAIN-PARA.");
    if (withFile) {
        s += B("OPEN INPUT IN-FILE");
        s += B("READ IN-FILE AT END MOVE 1 TO WS-COUNT END-READ");
        s += B("CLOSE IN-FILE");
    }
    for (const std::string& callee : callees) s += B("CALL \"" + callee + "\"");
    s += B("GOBACK.");
    return s;
}

// The prefix goes into all three data names, so a program can copy several copybooks without
// duplicate names: CUST gives CUST-AREA, CUST-CODE and CUST-VALUE.
std::string CopybookText(const std::string& prefix) {
    return A("01  " + prefix + "-AREA.") + B("05  " + prefix + "-CODE       PIC X(4).") +
           B("05  " + prefix + "-VALUE      PIC S9(7) COMP-3.");
}

void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the CR LF ends and any non-ASCII bytes as given. The temporary stream
    // closes at the end of the statement, so the file is complete when Put returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

int LoggedCount(const fs::path& folder, const std::string& label) {
    int sum = 0;
    // The label becomes part of a regular expression, so characters special to one need escaping
    // by the caller.
    const std::regex count(label + " : ([0-9]+)");
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().extension() != ".LOG") continue;
        const std::string text = platform::text::ToUtf8(qvtest::ReadFile(e.path().string()));
        std::smatch m;
        // Only the first match in each log counts: logs with 3 and 4 give 7, and a log without the
        // line adds nothing.
        if (std::regex_search(text, m, count)) sum += std::stoi(m[1]);
    }
    return sum;
}

std::string LoggedText(const fs::path& folder) {
    std::string text;
    // Looks only in the folder itself, not below it as LoggedCount does; a missing folder gives an
    // empty text.
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".LOG")
                text += platform::text::ToUtf8(qvtest::ReadFile(e.path().string()));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

int DocumentsBelow(const fs::path& folder) {
    // Extensions compare case-sensitively, hence both spellings.
    static const std::set<std::string> kinds{".docx", ".htm", ".xlsx", ".csv",
                                             ".DOCX", ".HTM", ".XLSX", ".CSV"};
    int n = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && kinds.count(e.path().extension().string())) ++n;
    return n;
}

namespace {
// Null until the first SetUpTestSuite; Installation and Bin dereference it, so neither may be
// called earlier.
std::unique_ptr<qvtest::TempDir> g_installation;
}

fs::path EstateTest::Installation() {
    return g_installation->path() / "install";
}

// The build installed as scripts/run installs it.
void EstateTest::SetUpTestSuite() {
    // GoogleTest calls this for each suite built on the fixture; later suites reuse the first
    // installation.
    if (g_installation) return;
    g_installation = std::make_unique<qvtest::TempDir>();
    const auto r = platform::process::Run(
        {QV_CMAKE_COMMAND, "--install", QV_BUILD_DIR, "--prefix", Installation().string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
}

// The registry of the test's own, seeded as scripts/run seeds the
// installation's.
void EstateTest::SetUp() {
    // Stops here when there is no installation, before Bin below would dereference the null
    // pointer.
    ASSERT_TRUE(g_installation);
    fs::create_directories(registry);
    const auto r = platform::process::Run(
        {Bin() + "/qvreg", "import", (Installation() / "share/qv-mirvel/registry/HKLM.reg").string()},
        {{}, {{"QVX_REGISTRY_DIR", registry.string()}}});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
}

EstateRun EstateTest::Estate(const std::vector<fs::path>& folders,
                             std::vector<std::pair<std::string, std::string>> env, const fs::path& cwd) {
    // The script is passed to sh, so it needs no execute permission. Its first argument is the bin
    // folder, followed by the source folders in the caller's order.
    std::vector<std::string> argv{"/bin/sh", qvtest::SourceDir() + "/scripts/estate", Bin()};
    for (const fs::path& f : folders) argv.push_back(f.string());
    platform::process::SpawnOptions options;
    options.workingFolder = cwd.empty() ? root.str() : cwd.string();
    options.environment = {{"ESTATE_OUT", out.string()}, {"QVX_REGISTRY_DIR", registry.string()}};
    for (auto& e : env) options.environment.push_back(std::move(e));
    // Names reach the command as a shell gives them.
    options.systemTexts = false;
    const auto r = platform::process::Run(argv, options);
    EstateRun run;
    run.exitCode = r.exitCode;
    // Error output follows all standard output, not interleaved by time, so the summary is found
    // in either stream.
    run.console = r.out + r.err;
    run.summary = ParseSummary(run.console);
    return run;
}

std::map<std::string, std::set<std::string>> EstateTest::Units(const fs::path& output) const {
    std::map<std::string, std::set<std::string>> units;
    if (!fs::exists(output / "src")) return units;
    for (const auto& e : fs::directory_iterator(output / "src")) {
        if (!e.is_directory()) continue;
        // Indexing creates the entry, so a unit folder without .sai files still appears, with an
        // empty set.
        auto& programs = units[e.path().filename().string()];
        for (const auto& f : fs::recursive_directory_iterator(e.path()))
            if (f.path().extension() == ".sai") programs.insert(f.path().stem().string());
    }
    return units;
}

std::set<std::string> EstateTest::Documents(const std::string& unit, const char* family) const {
    std::set<std::string> names;
    // Always reads the test's own out folder, unlike Units, which can be given another; a missing
    // family folder gives an empty set.
    const fs::path folder = out / "documents" / unit / family;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(platform::text::ToUtf8(platform::fs::SystemPath(e.path().filename().string())));
    return names;
}

}  // namespace estate_test
