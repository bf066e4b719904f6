// Throughput of the COBOL front end (run by hand, not a test): lines per
// CPU second in-process; whole-process time per source of kcobolc beside as
// many /bin/true processes, so that what the front end costs above starting a
// process shows; kcobolc against cobc -fsyntax-only (one process per source
// for both); a small program whose copy folder holds 20,000 members. Sources:
// a generated estate of programs of 1,000 to 5,000 lines, generated programs
// in the shape of a conformance suite's (sequence and identification areas,
// comment blocks, short test paragraphs) and the project's own COBOL
// fixtures; the in-process rate at growing sizes shows whether it is linear.
//
// kcobolc_bench [PROGRAMS] [--kcobolc PATH] [--compare PATH] [--no-cobc]
// --compare: the whole-process figures of another kcobolc (an older build's)
// as well, its runs taken in turn with this one's and /bin/true's.
// kcobolc_bench --write DIR LINES   leaves a generated program of each shape in DIR
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Source {
    std::string path;
    std::vector<std::string> libs;  // copy folders
    size_t lines = 0;
};

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream o(path, std::ios::binary);
    for (const auto& l : lines) o << l << "\n";
}

// The copy members every generated program shares.
void WriteCopies(const std::string& dir) {
    std::vector<std::string> rec{"       01  :PFX:-CUSTOMER.",
                                 "           05  :PFX:-ID            PIC 9(8).",
                                 "           05  :PFX:-NAME          PIC X(30).",
                                 "           05  :PFX:-ADDRESS.",
                                 "               10  :PFX:-STREET    PIC X(30).",
                                 "               10  :PFX:-CITY      PIC X(20).",
                                 "               10  :PFX:-ZIP       PIC 9(5).",
                                 "           05  :PFX:-BALANCE       PIC S9(9)V99 COMP-3.",
                                 "           05  :PFX:-STATUS        PIC X.",
                                 "               88  :PFX:-ACTIVE    VALUE \"A\".",
                                 "               88  :PFX:-CLOSED    VALUE \"C\".",
                                 "           05  :PFX:-HISTORY OCCURS 12 TIMES.",
                                 "               10  :PFX:-MONTH-AMT PIC S9(7)V99 COMP-3.",
                                 "               10  :PFX:-MONTH-CNT PIC 9(4) COMP."};
    WriteLines(dir + "/CUSTREC.cpy", rec);
    std::vector<std::string> work{"       01  WK-COUNTERS.",
                                  "           05  WK-READ     PIC 9(7) COMP-3 VALUE 0.",
                                  "           05  WK-WRITTEN  PIC 9(7) COMP-3 VALUE 0.",
                                  "           05  WK-ERRORS   PIC 9(5) COMP VALUE 0.",
                                  "       01  WK-FLAGS.",
                                  "           05  WK-EOF      PIC X VALUE \"N\".",
                                  "               88  AT-EOF      VALUE \"Y\".",
                                  "           05  WK-DATE     PIC 9(8).",
                                  "           05  WK-DATE-R REDEFINES WK-DATE.",
                                  "               10  WK-YYYY PIC 9(4).",
                                  "               10  WK-MM   PIC 99.",
                                  "               10  WK-DD   PIC 99."};
    WriteLines(dir + "/WORKAREA.cpy", work);
}

// Program k of about n lines: files, copies, data and paragraphs of common statements.
Source Generate(const std::string& dir, int k, size_t n) {
    std::vector<std::string> L;
    const std::string id = "GEN" + std::to_string(k);
    L.insert(L.end(), {"       IDENTIFICATION DIVISION.",
                       "       PROGRAM-ID. " + id + ".",
                       "       AUTHOR. GENERATED ESTATE.",
                       "       ENVIRONMENT DIVISION.",
                       "       INPUT-OUTPUT SECTION.",
                       "       FILE-CONTROL.",
                       "           SELECT IN-FILE ASSIGN TO \"IN.DAT\"",
                       "               ORGANIZATION IS SEQUENTIAL FILE STATUS IS IN-STAT.",
                       "           SELECT OUT-FILE ASSIGN TO \"OUT.DAT\"",
                       "               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC",
                       "               RECORD KEY IS OUT-ID FILE STATUS IS OUT-STAT.",
                       "       DATA DIVISION.",
                       "       FILE SECTION.",
                       "       FD  IN-FILE.",
                       "           COPY CUSTREC REPLACING ==:PFX:== BY ==IN==.",
                       "       FD  OUT-FILE.",
                       "       01  OUT-REC.",
                       "           05  OUT-ID PIC 9(8).",
                       "           05  OUT-DATA PIC X(200).",
                       "       WORKING-STORAGE SECTION.",
                       "       01  IN-STAT PIC XX.",
                       "       01  OUT-STAT PIC XX.",
                       "           COPY WORKAREA.",
                       "           COPY CUSTREC REPLACING ==:PFX:== BY ==WS==."});
    const size_t groups = std::max<size_t>(4, n / 40);
    for (size_t g = 0; g < groups; ++g) {
        std::string s = std::to_string(g);
        L.insert(L.end(),
                 {"       01  GRP-" + s + ".", "           05  FLD-A-" + s + " PIC X(10) VALUE SPACES.",
                  "           05  FLD-B-" + s + " PIC S9(7)V99 COMP-3 VALUE ZERO.",
                  "           05  FLD-C-" + s + " PIC 9(4) COMP OCCURS 5 TIMES.",
                  "           05  FLD-D-" + s + " PIC X(4).",
                  "               88  FLD-D-OK-" + s + " VALUE \"OK  \" \"DONE\"."});
    }
    L.insert(L.end(), {"       PROCEDURE DIVISION.", "       MAIN-PARA.",
                       "           OPEN INPUT IN-FILE OUTPUT OUT-FILE", "           PERFORM READ-PARA",
                       "           PERFORM WORK-0 THRU WORK-EXIT UNTIL AT-EOF",
                       "           CLOSE IN-FILE OUT-FILE", "           STOP RUN.", "       READ-PARA.",
                       "           READ IN-FILE AT END SET AT-EOF TO TRUE",
                       "           NOT AT END ADD 1 TO WK-READ", "           END-READ."});
    for (size_t p = 0; L.size() + 24 < n; ++p) {
        std::string s = std::to_string(p % groups), t = std::to_string((p + 1) % groups),
                    q = std::to_string(p);
        L.insert(
            L.end(),
            {"       WORK-" + q + ".", "           MOVE FLD-A-" + s + " TO FLD-A-" + t,
             "           ADD FLD-B-" + s + " TO FLD-B-" + t + " WS-BALANCE",
             "           COMPUTE FLD-B-" + t + " = FLD-B-" + s + " * 1.05 + IN-BALANCE",
             "           IF FLD-C-" + s + " (1) > 10 AND IN-ACTIVE", "               MOVE IN-ID TO OUT-ID",
             "               MOVE IN-NAME TO OUT-DATA",
             "               WRITE OUT-REC INVALID KEY ADD 1 TO WK-ERRORS END-WRITE", "           ELSE",
             "               CALL \"SUBPGM\" USING FLD-A-" + s + " FLD-B-" + s,
             "               DISPLAY \"RECORD \" IN-ID UPON CONSOLE", "           END-IF",
             "           EVALUATE TRUE", "               WHEN FLD-D-OK-" + s,
             "                   PERFORM READ-PARA", "               WHEN OTHER",
             "                   STRING IN-CITY DELIMITED BY SPACE",
             "                       \",\" DELIMITED BY SIZE INTO FLD-A-" + t, "           END-EVALUATE."});
    }
    L.insert(L.end(), {"       WORK-EXIT.", "           EXIT."});
    Source src;
    src.path = dir + "/" + id + ".cob";
    src.libs = {dir};
    src.lines = L.size();
    WriteLines(src.path, L);
    return src;
}

// Program k of about n lines in the shape of a conformance suite's: fixed
// format, sequence numbers in columns 1-6 and the program's name in 73-80 of
// every line, comment blocks, items with values and short test paragraphs.
Source Conformance(const std::string& dir, int k, size_t n) {
    char idBuf[16];
    std::snprintf(idBuf, sizeof idBuf, "CF%04d", k);
    const std::string id = idBuf;
    const std::string tag = id + ".2";
    std::vector<std::string> L;
    // ind: the indicator (column 7); text: columns 8 to 72.
    auto add = [&](char ind, const std::string& text) {
        char seq[8];
        std::snprintf(seq, sizeof seq, "%06zu", (L.size() + 1) * 100 % 1000000);
        std::string line = std::string(seq) + ind + text;
        line.resize(72, ' ');
        L.push_back(line + tag);
    };
    auto comment = [&](const std::string& text) { add('*', text); };
    add(' ', "IDENTIFICATION DIVISION.");
    add(' ', "PROGRAM-ID.");
    add(' ', "    " + id + ".");
    comment(std::string(64, '*'));
    comment("                                                               *");
    comment("    VALIDATION FOR:-                                           *");
    comment("    THE ROUTINES OF THIS PROGRAM TEST MOVE, ADD, IF AND        *");
    comment("    PERFORM STATEMENTS ON ELEMENTARY AND GROUP ITEMS.          *");
    comment("                                                               *");
    comment(std::string(64, '*'));
    add(' ', "ENVIRONMENT DIVISION.");
    add(' ', "CONFIGURATION SECTION.");
    add(' ', "SOURCE-COMPUTER.");
    add(' ', "    XXXXX082.");
    add(' ', "OBJECT-COMPUTER.");
    add(' ', "    XXXXX083.");
    add(' ', "INPUT-OUTPUT SECTION.");
    add(' ', "FILE-CONTROL.");
    add(' ', "    SELECT PRINT-FILE ASSIGN TO");
    add(' ', "    XXXXX055.");
    add(' ', "DATA DIVISION.");
    add(' ', "FILE SECTION.");
    add(' ', "FD  PRINT-FILE.");
    add(' ', "01  PRINT-REC PICTURE X(120).");
    add(' ', "01  DUMMY-RECORD PICTURE X(120).");
    add(' ', "WORKING-STORAGE SECTION.");
    const size_t groups = std::max<size_t>(4, n / 60);
    for (size_t g = 0; g < groups; ++g) {
        const std::string s = std::to_string(g);
        add(' ', "77  WRK-DS-" + s + "   PICTURE S9(5)V99 VALUE +123.45.");
        add(' ', "77  WRK-XN-" + s + "   PICTURE X(10) VALUE \"ABCDEFGHIJ\".");
        add(' ', "01  GRP-" + s + ".");
        add(' ', "    02 FILLER     PICTURE X(5) VALUE \"GROUP\".");
        add(' ', "    02 GRP-NUM-" + s + " PICTURE 9(3) COMPUTATIONAL VALUE 7.");
        add(' ', "    02 GRP-EDT-" + s + " PICTURE ZZ,ZZ9.99-.");
    }
    add(' ', "01  TEST-RESULTS.");
    add(' ', "    02 FILLER                   PIC X      VALUE SPACE.");
    add(' ', "    02 FEATURE                  PIC X(20)  VALUE SPACE.");
    add(' ', "    02 P-OR-F                   PIC X(5)   VALUE SPACE.");
    add(' ', "    02 PAR-NAME                 PIC X(19)  VALUE SPACE.");
    add(' ', "    02 RE-MARK                  PIC X(61).");
    add(' ', "01  ERROR-COUNTER               PIC 999    VALUE ZERO.");
    add(' ', "01  PASS-COUNTER                PIC 999    VALUE ZERO.");
    add(' ', "PROCEDURE DIVISION.");
    add(' ', "CCVS1 SECTION.");
    add(' ', "OPEN-FILES.");
    add(' ', "    OPEN OUTPUT PRINT-FILE.");
    add(' ', "    GO TO CCVS1-EXIT.");
    add(' ', "PASS.  MOVE \"PASS \" TO P-OR-F.  ADD 1 TO PASS-COUNTER.");
    add(' ', "FAIL.  MOVE \"FAIL*\" TO P-OR-F.  ADD 1 TO ERROR-COUNTER.");
    add(' ', "PRINT-DETAIL.");
    add(' ', "    MOVE TEST-RESULTS TO PRINT-REC.");
    add(' ', "    WRITE PRINT-REC AFTER ADVANCING 1 LINES.");
    add(' ', "CCVS1-EXIT.");
    add(' ', "    EXIT.");
    add(' ', "SECT-" + id + "-0001 SECTION.");
    for (size_t t = 0; L.size() + 16 < n; ++t) {
        const std::string a = std::to_string(t % groups), b = std::to_string((t + 1) % groups);
        char name[24];
        std::snprintf(name, sizeof name, "MOVE-TEST-F1-%zu", t);
        comment("    TEST " + std::to_string(t) + ": MOVE AND COMPARE OF GROUP " + a + ".");
        add(' ', std::string(name) + ".");
        add(' ', "    MOVE \"" + std::string(name) + "\" TO PAR-NAME.");
        add(' ', "    MOVE WRK-DS-" + a + " TO WRK-DS-" + b + ".");
        add(' ', "    ADD GRP-NUM-" + a + " TO GRP-NUM-" + b + " ROUNDED.");
        add(' ', "    IF WRK-DS-" + b + " EQUAL TO +123.45");
        add(' ', "        PERFORM PASS");
        add(' ', "        GO TO " + std::string(name) + "-WRITE.");
        add(' ', "    MOVE \"VII-38 6.19.4\" TO RE-MARK.");
        add(' ', "    PERFORM FAIL.");
        add(' ', std::string(name) + "-WRITE.");
        add(' ', "    PERFORM PRINT-DETAIL.");
    }
    add(' ', "CCVS-EXIT SECTION.");
    add(' ', "CCVS-999999.");
    add(' ', "    CLOSE PRINT-FILE.");
    add(' ', "    STOP RUN.");
    Source src;
    src.path = dir + "/" + id + ".cob";
    src.libs = {dir};
    src.lines = L.size();
    WriteLines(src.path, L);
    return src;
}

size_t CountLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

outside::kcobolc::CompileOptions OptionsFor(const Source& s) {
    outside::kcobolc::CompileOptions o;
    o.source = s.path;
    o.search.libFolders = s.libs;
    o.search.copySuffixes = {"cpy", "cbl", "cob"};
    return o;
}

// CPU seconds (user and system) of a resource record.
double CpuSeconds(const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}
double SelfCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return CpuSeconds(u);
}

// Lines per CPU second of analysis and .sai encoding in this process (CPU
// time, so that other work on a shared machine does not count), after one
// round that is not counted: the steady state of a process that analyses
// source after source.
double InProcess(const std::vector<Source>& sources, int rounds) {
    size_t lines = 0;
    double start = SelfCpu();
    for (int r = -1; r < rounds; ++r) {
        if (r == 0) lines = 0, start = SelfCpu();
        for (const auto& s : sources) {
            outside::kcobolc::SaiData data;
            outside::kcobolc::Diagnostics diags;
            outside::kcobolc::Analyser::Run(OptionsFor(s), data, diags);
            std::string bytes = outside::kcobolc::SaiFileIO::Encode(data);
            if (bytes.empty()) std::printf("?");
            lines += s.lines;
        }
    }
    return lines / (SelfCpu() - start);
}

// CPU seconds (user and system) of one process, -1 when it fails; it must
// end with 0 (or 8, sources with errors, when allowed). wall: its elapsed time.
double RunSeconds(const std::vector<std::string>& argv, bool allowErrors, double* wall = nullptr) {
    const auto started = std::chrono::steady_clock::now();
    // Spawned, not forked: the child does not start as a copy of this large process.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    if (!WIFEXITED(status)) return -1;
    int rc = WEXITSTATUS(status);
    if (rc != 0 && !(allowErrors && rc == 8)) return -1;
    if (wall) *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return CpuSeconds(u);
}

// The option file of a source's copy folders; without writeSai the run
// writes no .sai.
std::string WriteOptions(const std::string& work, const Source& s, bool writeSai = true) {
    std::string opt = work + (writeSai ? "/bench.cbi" : "/bench-nosai.cbi");
    std::string lib;
    for (const auto& l : s.libs) lib += (lib.empty() ? "" : ";") + ("\"" + l + "\"");
    std::ofstream(opt) << "SAI=" << (writeSai ? "Yes" : "No") << "\nLIB=" << lib
                       << "\nCOB_LIB_SUFFIX=cpy,cbl,cob\n";
    return opt;
}

// A kcobolc to run: what the figures call it, its path, whether its runs
// write the .sai, and whether the .sai of the run before is removed first
// (outside the time taken), so that each run writes a new one instead of
// replacing one.
struct Program {
    std::string label, path;
    bool writeSai = true;
    bool fresh = false;
};

// The best CPU and elapsed seconds of several runs of one process.
struct Best {
    double cpu = -1, wall = -1;
    void run(const std::vector<std::string>& argv, bool allowErrors) {
        double w = 0;
        double c = RunSeconds(argv, allowErrors, &w);
        if (c < 0) return;
        if (cpu < 0 || c < cpu) cpu = c;
        if (wall < 0 || w < wall) wall = w;
    }
    bool ok() const { return cpu >= 0; }
};

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The median CPU and elapsed seconds of several runs of one process; not ok
// when a run failed.
struct Median {
    std::vector<double> cpus, walls;
    bool failed = false;
    void run(const std::vector<std::string>& argv, bool allowErrors) {
        double w = 0;
        const double c = RunSeconds(argv, allowErrors, &w);
        if (c < 0) failed = true;
        cpus.push_back(c);
        walls.push_back(w);
    }
    bool ok() const { return !failed && !cpus.empty(); }
    double cpu() const { return MedianOf(cpus); }
    double wall() const { return MedianOf(walls); }
};

// Whole-process time per source of kcobolc (and of the one to compare with)
// and of as many /bin/true processes, the median of five runs of each taken
// in turn, so that all see the same load: the difference is the front end's
// own cost above starting a process. The runs that write a new .sai and
// those that write none show what putting the .sai in place of the last
// one costs (its encoding, and the file system's work for a new file, and
// for one that replaces an old one).
void ProcessCost(const char* title, const std::vector<Source>& sources, const std::string& work,
                 const std::vector<Program>& programs) {
    const size_t m = programs.size();
    std::vector<double> kCpu(m), kWall(m);
    double tCpu = 0, tWall = 0;
    size_t lines = 0, runs = 0;
    for (const auto& s : sources) {
        const std::string opt = WriteOptions(work, s), noSai = WriteOptions(work, s, false);
        std::vector<Median> k(m);
        Median t;
        for (int i = 0; i < 5; ++i) {
            for (size_t j = 0; j < m; ++j) {
                if (programs[j].fresh) fs::remove(fs::path(s.path).replace_extension(".sai"));
                k[j].run({programs[j].path, "-i", programs[j].writeSai ? opt : noSai, s.path}, true);
            }
            t.run({"/bin/true"}, false);
        }
        if (!t.ok() || std::any_of(k.begin(), k.end(), [](const Median& x) { return !x.ok(); })) continue;
        for (size_t j = 0; j < m; ++j) kCpu[j] += k[j].cpu(), kWall[j] += k[j].wall();
        tCpu += t.cpu(), tWall += t.wall();
        lines += s.lines;
        ++runs;
    }
    if (!runs) {
        std::printf("%s: no source ran\n", title);
        return;
    }
    const double n = static_cast<double>(runs);
    std::printf(
        "%s: %zu sources, %zu lines; medians of 5 per source; /bin/true %.2f ms elapsed, %.2f ms CPU\n",
        title, runs, lines, 1000 * tWall / n, 1000 * tCpu / n);
    for (size_t j = 0; j < m; ++j)
        std::printf(
            "  %s: per source %.2f ms elapsed, %.2f ms CPU; above process start %.2f ms elapsed, %.2f ms CPU "
            "(aim: at most 1 ms)\n",
            programs[j].label.c_str(), 1000 * kWall[j] / n, 1000 * kCpu[j] / n, 1000 * (kWall[j] - tWall) / n,
            1000 * (kCpu[j] - tCpu) / n);
}

// One small program whose copy folder holds 20,000 members beside the two it
// copies, against the same program with a folder of only those two; the
// program's own folder holds no copies, so every look-up passes it first.
void CopyFolderCost(const fs::path& work, const std::string& kcobolc) {
    constexpr int kMembers = 20000;
    const fs::path big = work / "bigcopy", small = work / "smallcopy", here = work / "copyprog";
    for (const auto& d : {big, small, here}) fs::create_directories(d);
    WriteCopies(big.string());
    WriteCopies(small.string());
    for (int m = 0; m < kMembers; ++m) {
        char name[32];
        std::snprintf(name, sizeof name, "MBR%05d", m);
        std::ofstream((big / (std::string(name) + ".cpy")).string())
            << "       01  " << name << "-REC PIC X(10).\n";
    }
    Source s = Generate(here.string(), 1, 100);
    fs::remove(here / "CUSTREC.cpy");
    fs::remove(here / "WORKAREA.cpy");
    Source inBig = s, inSmall = s;
    inBig.libs = {big.string()};
    inSmall.libs = {small.string()};
    const std::string optBig = (work / "big.cbi").string(), optSmall = (work / "small.cbi").string();
    fs::rename(WriteOptions(work.string(), inBig), optBig);
    fs::rename(WriteOptions(work.string(), inSmall), optSmall);
    Best b, m, t;
    for (int i = 0; i < 9; ++i) {
        b.run({kcobolc, "-i", optBig, s.path}, false);
        m.run({kcobolc, "-i", optSmall, s.path}, false);
        t.run({"/bin/true"}, false);
    }
    if (!b.ok() || !m.ok() || !t.ok()) {
        std::printf("copy folder of %d members: the program did not run cleanly\n", kMembers + 2);
        return;
    }
    std::printf(
        "copy folder of %d members: one program of %zu lines %.2f ms elapsed, %.2f ms CPU (aim: under "
        "10 ms); with a folder of its 2 members %.2f ms elapsed, %.2f ms CPU; /bin/true %.2f ms elapsed; the "
        "large folder costs %.2f ms elapsed, %.2f ms CPU more\n",
        kMembers + 2, s.lines, 1000 * b.wall, 1000 * b.cpu, 1000 * m.wall, 1000 * m.cpu, 1000 * t.wall,
        1000 * (b.wall - m.wall), 1000 * (b.cpu - m.cpu));
}

// Whole-process comparison: kcobolc and cobc once per source each.
void Compare(const char* title, const std::vector<Source>& sources, const std::string& work,
             const std::string& kcobolc) {
    double ours = 0, theirs = 0, oursWall = 0, theirsWall = 0;
    size_t lines = 0, compared = 0;
    for (const auto& s : sources) {
        const std::string opt = WriteOptions(work, s);
        std::vector<std::string> cobc{"cobc", "-fsyntax-only"};
        for (const auto& l : s.libs) cobc.insert(cobc.end(), {"-I", l});
        cobc.push_back(s.path);
        double cw = 0;
        double c = RunSeconds(cobc, false, &cw);
        if (c < 0) continue;  // only what cobc accepts is compared
        double k = -1, kw = 0;
        // The best of three runs of each, against the noise of a shared machine.
        for (int i = 0; i < 3; ++i) {
            double w = 0;
            double t = RunSeconds({kcobolc, "-i", opt, s.path}, true, &w);
            if (t >= 0 && (k < 0 || t < k)) k = t, kw = w;
            double u = RunSeconds(cobc, false, &w);
            if (u >= 0 && u < c) c = u, cw = w;
        }
        if (k < 0) continue;
        ours += k;
        theirs += c;
        oursWall += kw;
        theirsWall += cw;
        lines += s.lines;
        ++compared;
    }
    if (!compared) {
        std::printf("%s: no source that both accept (is cobc installed?)\n", title);
        return;
    }
    std::printf(
        "%s: %zu sources, %zu lines; CPU time per source kcobolc %.2f ms, cobc -fsyntax-only %.2f ms; "
        "kcobolc %.0f lines/s, cobc %.0f lines/s, ratio %.1f; elapsed per source %.2f ms and %.2f ms, "
        "ratio %.1f\n",
        title, compared, lines, 1000 * ours / compared, 1000 * theirs / compared, lines / ours,
        lines / theirs, theirs / ours, 1000 * oursWall / compared, 1000 * theirsWall / compared,
        theirsWall / oursWall);
}

}  // namespace

int main(int argc, char** argv) {
    // --write DIR LINES: leaves a generated program of each shape and the copies in DIR (for a profiler).
    if (argc == 4 && std::string(argv[1]) == "--write") {
        WriteCopies(argv[2]);
        const size_t lines = std::strtoul(argv[3], nullptr, 10);
        std::printf("%s\n%s\n", Generate(argv[2], 0, lines).path.c_str(),
                    Conformance(argv[2], 0, lines).path.c_str());
        return 0;
    }
    int programs = 20;
    std::string kcobolc = KCOBOLC_BIN, other;
    bool cobc = true;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--kcobolc" && a + 1 < argc)
            kcobolc = argv[++a];
        else if (arg == "--compare" && a + 1 < argc)
            other = argv[++a];
        else if (arg == "--no-cobc")
            cobc = false;
        else
            programs = std::max(1, std::atoi(argv[a]));
    }
    fs::path work = fs::temp_directory_path() / ("kcobolc_bench_" + std::to_string(getpid()));
    fs::create_directories(work / "estate");
    fs::create_directories(work / "conformance");
    const std::string estateDir = (work / "estate").string();
    WriteCopies(estateDir);
    std::vector<Source> estate;
    for (int k = 0; k < programs; ++k)
        estate.push_back(
            Generate(estateDir, k, 1000 + static_cast<size_t>(k) * 4000 / std::max(1, programs - 1)));
    // Conformance-shaped programs of 300 to 1,300 lines, about 800 on average.
    std::vector<Source> conformance;
    for (int k = 0; k < 2 * programs; ++k)
        conformance.push_back(
            Conformance((work / "conformance").string(), k,
                        300 + static_cast<size_t>(k) * 1000 / std::max(1, 2 * programs - 1)));

    // The project's own COBOL: the front end's corpus and fixtures, the analysis fixtures, the sample.
    // Copied first: kcobolc writes its .sai beside the source.
    std::vector<Source> corpus;
    const fs::path root = KCOBOLC_SOURCE_DIR;
    int copyNo = 0;
    for (const char* sub : {"outside/kcobolc/tests/corpus", "outside/kcobolc/tests/fixtures",
                            "outside/kcanalysis/tests/fixtures", "samples/payroll"}) {
        if (!fs::is_directory(root / sub)) continue;
        const fs::path here = work / ("corpus" + std::to_string(copyNo++));
        fs::copy(root / sub, here, fs::copy_options::recursive);
        std::vector<std::string> libs;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(here)) {
            if (e.is_directory()) libs.push_back(e.path().string());
            if (e.is_regular_file() && e.path().extension() == ".cob") files.push_back(e.path());
        }
        libs.insert(libs.begin(), here.string());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) corpus.push_back({f.string(), libs, CountLines(f.string())});
    }

    auto total = [](const std::vector<Source>& v) {
        size_t n = 0;
        for (const auto& s : v) n += s.lines;
        return n;
    };
    std::printf("generated estate: %d programs, %zu lines; in-process %.0f lines/s\n", programs,
                total(estate), InProcess(estate, 5));
    std::printf("conformance-shaped: %zu programs, %zu lines; in-process %.0f lines/s (aim: at least 3 M)\n",
                conformance.size(), total(conformance), InProcess(conformance, 10));
    std::printf("fixture corpus: %zu sources, %zu lines; in-process %.0f lines/s\n", corpus.size(),
                total(corpus), InProcess(corpus, 50));
    // Linearity: one program at growing sizes.
    for (size_t n : {5000u, 20000u, 80000u}) {
        Source s = Generate(estateDir, 900000 + static_cast<int>(n), n);
        std::printf("one program of %zu lines: in-process %.0f lines/s\n", s.lines, InProcess({s}, 5));
        fs::remove(s.path);
    }
    std::vector<Program> processes{{"kcobolc " + kcobolc, kcobolc, true, false},
                                   {"the same writing a new .sai", kcobolc, true, true},
                                   {"the same without the .sai", kcobolc, false, false}};
    if (!other.empty()) {
        processes.push_back({"kcobolc " + other, other, true, false});
        processes.push_back({"the same writing a new .sai", other, true, true});
        processes.push_back({"the same without the .sai", other, false, false});
    }
    ProcessCost("generated estate, whole process", estate, work.string(), processes);
    ProcessCost("conformance-shaped, whole process", conformance, work.string(), processes);
    ProcessCost("fixture corpus, whole process", corpus, work.string(), processes);
    CopyFolderCost(work, kcobolc);
    if (cobc) {
        Compare("generated estate, against cobc", estate, work.string(), kcobolc);
        Compare("fixture corpus, against cobc", corpus, work.string(), kcobolc);
    }
    fs::remove_all(work);
    return 0;
}
