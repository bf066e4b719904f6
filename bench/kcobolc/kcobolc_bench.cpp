// Throughput of the COBOL front end (run by hand, not a test): lines per
// CPU second in-process; whole-process time per source of kcobolc beside as
// many /bin/true processes, so that what the front end costs above starting a
// process shows; kcobolc against cobc -fsyntax-only (one process per source
// for both); a small program whose copy folder holds 20,000 members. Sources:
// a generated estate of programs of 1,000 to 5,000 lines, generated programs
// in the shape of a conformance suite's (sequence and identification areas,
// comment blocks, short test paragraphs) and the project's own COBOL
// fixtures; the in-process rate of one program at growing sizes (up to 3.2
// million lines) shows whether it is linear.
//
// kcobolc_bench [PROGRAMS] [--kcobolc PATH] [--compare PATH] [--no-cobc] [--in-process]
// --in-process: only the in-process figures.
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
#include "outside/kcobolc/tests/generated_sources.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using kcobolc_gen::Conformance;
using kcobolc_gen::Generate;
using kcobolc_gen::Source;
using kcobolc_gen::WriteCopies;

size_t CountLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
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

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The option file of a source's copy folders; without writeSai the run
// writes no .sai.
std::string WriteOptions(const std::string& work, const Source& s, bool writeSai = true,
                         const std::string& name = "") {
    std::string opt = work + "/" + (name.empty() ? (writeSai ? "bench" : "bench-nosai") : name) + ".cbi";
    std::string lib;
    for (const auto& l : s.libs) lib += (lib.empty() ? "" : ";") + ("\"" + l + "\"");
    std::ofstream(opt) << "SAI=" << (writeSai ? "Yes" : "No") << "\nLIB=" << lib
                       << "\nCOB_LIB_SUFFIX=cpy,cbl,cob\n";
    return opt;
}

// Lines per CPU second in this process of what kcobolc does but write the
// file (command line and option file, analysis, diagnostics text, .sai
// encoding), in CPU time, so that other work on a shared machine does not
// count: the median of five samples, each of whole passes over the sources
// for at least a fifth of a second, after one pass that is not counted (the
// steady state of a process that analyses source after source).
double InProcess(const std::vector<Source>& sources, const std::string& work) {
    std::vector<std::vector<std::string>> args;
    for (size_t i = 0; i < sources.size(); ++i)
        args.push_back(
            {"-i", WriteOptions(work, sources[i], true, "inproc" + std::to_string(i)), sources[i].path});
    size_t passLines = 0;
    auto pass = [&] {
        for (const auto& a : args) {
            outside::kcobolc::CompileOptions options;
            std::string error;
            if (!options.ParseCommandLine(a, error)) std::printf("?");
            outside::kcobolc::SaiData data;
            outside::kcobolc::Diagnostics diags;
            outside::kcobolc::Analyser::Run(options, data, diags);
            const std::string messages = outside::kcobolc::Analyser::FormatDiagnostics(data, diags);
            const std::string bytes = outside::kcobolc::SaiFileIO::Encode(data);
            if (bytes.empty() || messages.size() > bytes.size()) std::printf("?");
        }
    };
    for (const auto& s : sources) passLines += s.lines;
    pass();
    std::vector<double> rates;
    for (int sample = 0; sample < 5; ++sample) {
        size_t lines = 0;
        const double start = SelfCpu();
        double spent = 0;
        do {
            pass();
            lines += passLines;
            spent = SelfCpu() - start;
        } while (spent < 0.2);
        rates.push_back(lines / spent);
    }
    for (const auto& f : fs::directory_iterator(work))
        if (f.path().filename().string().rfind("inproc", 0) == 0) fs::remove(f.path());
    return MedianOf(rates);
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
            "(aim: at most 0.8 ms)\n",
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
    bool cobc = true, inProcessOnly = false;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--kcobolc" && a + 1 < argc)
            kcobolc = argv[++a];
        else if (arg == "--compare" && a + 1 < argc)
            other = argv[++a];
        else if (arg == "--no-cobc")
            cobc = false;
        else if (arg == "--in-process")
            inProcessOnly = true;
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
    const std::string w = work.string();
    std::printf("in-process: median of 5 samples of lines per CPU second\n");
    std::printf("generated estate: %d programs, %zu lines; in-process %.0f lines/s\n", programs,
                total(estate), InProcess(estate, w));
    std::printf("conformance-shaped: %zu programs, %zu lines; in-process %.0f lines/s (aim: at least 3 M)\n",
                conformance.size(), total(conformance), InProcess(conformance, w));
    std::printf("fixture corpus: %zu sources, %zu lines; in-process %.0f lines/s\n", corpus.size(),
                total(corpus), InProcess(corpus, w));
    // Linearity: one program at growing sizes, of each shape; the ratio is
    // to the rate of the smallest.
    double first = 0;
    for (size_t n : {5000u, 20000u, 80000u}) {
        Source s = Generate(estateDir, 900000 + static_cast<int>(n), n);
        const double rate = InProcess({s}, w);
        if (!first) first = rate;
        std::printf("one program of %zu lines: in-process %.0f lines/s, %.2f of the smallest\n", s.lines,
                    rate, rate / first);
        fs::remove(s.path);
    }
    first = 0;
    for (size_t n : {100000u, 200000u, 400000u, 800000u, 1600000u, 3200000u}) {
        Source s = Conformance((work / "conformance").string(), 9000 + static_cast<int>(n / 100000), n);
        const double rate = InProcess({s}, w);
        if (!first) first = rate;
        std::printf(
            "one conformance-shaped program of %zu lines: in-process %.0f lines/s, %.2f of the smallest\n",
            s.lines, rate, rate / first);
        fs::remove(s.path);
    }
    if (inProcessOnly) {
        fs::remove_all(work);
        return 0;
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
