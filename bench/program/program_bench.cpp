// One large program through the whole chain (run by hand, not a test):
// generated at 25,000 to 200,000 lines in two shapes, flat (the main
// paragraph performs every work paragraph) and nested (a chain of sections
// performing each other 50 deep, the last one performing every work
// paragraph; --chain N makes chains of about N paragraphs each), and with
// --section-chain one chain of sections each performing the next (a
// quarter of the lines deep, its document grows with the square), it is
// compiled by kcobolc, made into an analysis database by dbmbuild and
// documented by one Word design run of qvfilelink -Bp (the sample's option
// file: four design documents). Prints each step's elapsed and CPU time
// and peak memory, the ratio of each to that of the half size (linear is
// 2.0) and the memory per source line, and checks them against the aims:
// CPU time at most 2.2 times per doubling, under 0.5 KiB of peak memory per
// source line at the largest size. Sizes may be given on the command line.
//
// kcobolc and dbmbuild take only tens to hundreds of milliseconds a size,
// which one run or three cannot measure on a shared machine. They run in
// rounds (--kcobolc-runs, default 31; --database-runs, default 11), each
// round running every size once in turn, so that a change of load falls on
// all sizes alike; their times are the medians and their ratios the median
// over the rounds of the ratio to the half size in the same round. The
// design run takes seconds: the shortest of --runs (default 3). kcobolc's
// work (options, analysis, diagnostics, the .sai written) is also repeated
// in a process of its own, and a table of its own gives the median and
// shortest CPU time of the process and of the work, and what a process
// costs above its work.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/support/bench_run.h"
#include "bench/support/cobol_programs.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/compile_options.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemId = "PROGRAM";
constexpr double kAimRatio = 2.2;
constexpr double kAimKiBPerLine = 0.5;
constexpr int kSteps = 3;
const char* const kStepNames[kSteps] = {"kcobolc", "database", "design"};

// The middle and the least of a set of times.
struct Spread {
    double median = 0, min = 0;
};

Spread SpreadOf(std::vector<double> v) {
    Spread r;
    if (v.empty()) return r;
    std::sort(v.begin(), v.end());
    r.min = v.front();
    r.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return r;
}

// Times of one run of kcobolc's work in this process.
struct Work {
    double all = 0, analysis = 0, write = 0;
};

// kcobolc's step measured closely: whole processes, and its work in a
// process that repeats it. x2: the median of the ratios to the half size in
// the same round, 0 without a half size.
struct FrontEnd {
    Spread processCpu, processWall, cpu, analysisCpu, writeCpu;
    double processX2 = 0, x2 = 0;
};

// steps: each step's elapsed and CPU time (the medians of the rounds, or the
// shortest run) and largest peak; x2: the ratios of its elapsed and CPU time
// to the half size's (0 without a half size).
struct Point {
    size_t lines = 0;
    bench::ChildResult steps[kSteps];
    double wallX2[kSteps] = {}, cpuX2[kSteps] = {};
    FrontEnd front;
    int documents = 0;
};

// One size of a shape: its files and the commands of its steps.
struct Case {
    fs::path work, results, docs, cbi, source, sai;
    std::string log;
    std::vector<std::string> commands[kSteps];
    Point p;
};

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// The index of the case of half the size of cases[k], or -1.
int HalfOf(const std::vector<Case>& cases, size_t k) {
    if (k == 0) return -1;
    const size_t before = cases[k - 1].p.lines, now = cases[k].p.lines;
    return before * 2 >= now * 9 / 10 && before * 2 <= now * 11 / 10 ? static_cast<int>(k - 1) : -1;
}

// The median over rounds of each case's time to its half size's in the same round.
std::vector<double> RoundRatios(const std::vector<Case>& cases,
                                const std::vector<std::vector<double>>& times) {
    std::vector<double> x2(cases.size(), 0);
    for (size_t k = 0; k < cases.size(); ++k) {
        const int half = HalfOf(cases, k);
        if (half < 0) continue;
        std::vector<double> r;
        for (size_t round = 0; round < times[k].size(); ++round)
            if (times[half][round] > 0) r.push_back(times[k][round] / times[half][round]);
        x2[k] = SpreadOf(r).median;
    }
    return x2;
}

// One size of a shape: the program, the option files and the commands.
void Prepare(const fs::path& work, bench::Shape shape, size_t n, size_t chain, const bench::Worker& w,
             Case& c) {
    c.work = work;
    const fs::path copies = work / "copy", src = work / "src";
    c.results = work / "results";
    c.docs = work / "documents";
    bench::WriteCommonCopies(copies);
    bench::WriteFolderCopy(copies, "SUB000");
    fs::create_directories(src);
    fs::create_directories(c.results);
    const std::string id = shape == bench::Shape::Flat     ? "BIGFLAT"
                           : shape == bench::Shape::Nested ? "BIGNEST"
                                                           : "BIGCHAIN";
    c.source = src / (id + ".cob");
    c.p.lines = bench::Generate(c.source, id, "SUB000P0", "SUB000", n, shape, chain);

    c.cbi = work / "program.cbi";
    bench::WriteAll(c.cbi,
                    "SAI=YES\r\nLIB=\"" + copies.string() + "\"\r\nCOB_LIB_SUFFIX=cbl\r\nSRF=FIX,FIX\r\n");
    const fs::path opt = c.results / "WORD.OPT";
    bench::WriteAll(
        opt, bench::OptionFile("WORD", {{"ＳＡＩ格納基点フォルダ", src.string()},
                                        {"サブフォルダ検索", "OFF"},
                                        {"入力資産更新日時管理ファイル出力フォルダ", c.results.string()},
                                        {"実行結果ファイル出力フォルダ", c.results.string()},
                                        {"システムＩＤ", kSystemId},
                                        {"保守用データベース出力フォルダ", w.db.string()},
                                        {"ドキュメント出力フォルダ", c.docs.string()}}));
    c.log = (c.results / "console.txt").string();
    c.sai = c.source;
    c.sai.replace_extension(".sai");
    c.commands[0] = {QV_BIN_DIR "/kcobolc", "-i", c.cbi.string(), c.source.string()};
    c.commands[1] = {QV_BIN_DIR "/dbmbuild", (work / "program.dbm").string(), c.sai.string()};
    c.commands[2] = {QV_BIN_DIR "/qvfilelink", "-Bp", opt.string()};
}

// One run of a step; false (with a line that says so) when it fails.
bool RunStep(Case& c, int s, const bench::Worker& w, bench::ChildResult& r, bool first) {
    if (s == kSteps - 1) fs::remove_all(c.docs);
    r = bench::Run(c.commands[s], s == 0 ? bench::Environment({}) : w.env, c.log);
    if (r.rc != 0) {
        std::printf("  %s ended with %d at %zu lines (see %s)\n", kStepNames[s], r.rc, c.p.lines,
                    c.log.c_str());
        return false;
    }
    bench::ChildResult& best = c.p.steps[s];
    if (first || r.wall < best.wall) best.wall = r.wall;
    if (first || r.cpu < best.cpu) best.cpu = r.cpu;
    best.maxRssKiB = std::max(best.maxRssKiB, r.maxRssKiB);
    return true;
}

// What kcobolc's main does for one source, in this process: the options,
// the analysis, its diagnostics and the .sai written to sai.
bool WorkOnce(const Case& c, const std::string& sai, Work& t) {
    const double t0 = ThreadCpu();
    double t1 = 0, t2 = 0;
    {
        outside::kcobolc::CompileOptions options;
        std::string error;
        if (!options.ParseCommandLine({"-i", c.cbi.string(), c.source.string()}, error)) {
            std::printf("  kcobolc's options: %s\n", error.c_str());
            return false;
        }
        outside::kcobolc::SaiData data;
        outside::kcobolc::Diagnostics diags;
        outside::kcobolc::Analyser::Run(options, data, diags);
        const std::string messages = outside::kcobolc::Analyser::FormatDiagnostics(data, diags);
        t1 = ThreadCpu();
        if (!outside::kcobolc::SaiFileIO::Write(sai, data, error)) {
            std::printf("  kcobolc's .sai in this process: %s\n", error.c_str());
            return false;
        }
        t2 = ThreadCpu();
    }
    t = {ThreadCpu() - t0, t1 - t0, t2 - t1};
    return true;
}

// kcobolc's work in rounds over the cases, after a round that is not
// counted, in which each .sai must be that of the process. It runs in a
// child of this process: what the analysis allocates (the front end keeps
// some blocks for the next run) would otherwise stay here, and every
// program forked from here afterwards would count it in its peak memory.
bool InProcess(std::vector<Case>& cases, int rounds) {
    const size_t n = cases.size();
    std::vector<Work> times(static_cast<size_t>(rounds) * n);
    static_assert(std::is_trivially_copyable_v<Work>);
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        bool ok = true;
        for (int round = -1; ok && round < rounds; ++round)
            for (size_t k = 0; ok && k < n; ++k) {
                const std::string sai = (cases[k].work / "in-process.sai").string();
                Work t;
                ok = WorkOnce(cases[k], sai, t);
                if (ok && round < 0 && bench::ReadAll(sai) != bench::ReadAll(cases[k].sai)) {
                    std::printf("  the .sai written in this process differs from kcobolc's\n");
                    ok = false;
                }
                if (ok && round >= 0) times[round * n + k] = t;
            }
        std::fflush(stdout);
        const ssize_t size = static_cast<ssize_t>(times.size() * sizeof(Work));
        if (ok && write(fds[1], times.data(), size) != size) ok = false;
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    const size_t size = times.size() * sizeof(Work);
    size_t got = 0;
    for (ssize_t r;
         got < size && (r = read(fds[0], reinterpret_cast<char*>(times.data()) + got, size - got)) > 0;)
        got += static_cast<size_t>(r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != size || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::vector<std::vector<double>> all(n), analysis(n), write(n);
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < n; ++k) {
            const Work& t = times[round * n + k];
            all[k].push_back(t.all);
            analysis[k].push_back(t.analysis);
            write[k].push_back(t.write);
        }
    const std::vector<double> x2 = RoundRatios(cases, all);
    for (size_t k = 0; k < n; ++k) {
        FrontEnd& f = cases[k].p.front;
        f.cpu = SpreadOf(all[k]);
        f.analysisCpu = SpreadOf(analysis[k]);
        f.writeCpu = SpreadOf(write[k]);
        f.x2 = x2[k];
    }
    return true;
}

// A step in rounds over the cases, after a round that is not counted (for
// kcobolc it writes the .sai); kcobolc's work in this process after it.
bool MeasureRounds(std::vector<Case>& cases, int s, int rounds, const bench::Worker& w) {
    const size_t n = cases.size();
    std::vector<std::vector<double>> cpu(n), wall(n);
    for (int round = -1; round < rounds; ++round)
        for (size_t k = 0; k < n; ++k) {
            bench::ChildResult r;
            if (!RunStep(cases[k], s, w, r, round < 0)) return false;
            if (round < 0) continue;
            cpu[k].push_back(r.cpu);
            wall[k].push_back(r.wall);
        }
    const std::vector<double> cpuX2 = RoundRatios(cases, cpu), wallX2 = RoundRatios(cases, wall);
    for (size_t k = 0; k < n; ++k) {
        Point& p = cases[k].p;
        const Spread c = SpreadOf(cpu[k]), e = SpreadOf(wall[k]);
        p.steps[s].cpu = c.median;
        p.steps[s].wall = e.median;
        p.cpuX2[s] = cpuX2[k];
        p.wallX2[s] = wallX2[k];
        if (s == 0) {
            p.front.processCpu = c;
            p.front.processWall = e;
            p.front.processX2 = cpuX2[k];
        }
    }
    return s != 0 || InProcess(cases, rounds);
}

// The design run of one case as often as asked: the shortest time and the largest peak.
bool MeasureDesign(std::vector<Case>& cases, size_t k, int runs, const bench::Worker& w) {
    Case& c = cases[k];
    const int s = kSteps - 1;
    for (int run = 0; run < runs; ++run)
        if (bench::ChildResult r; !RunStep(c, s, w, r, run == 0)) return false;
    if (const int h = HalfOf(cases, k); h >= 0) {
        const bench::ChildResult &now = c.p.steps[s], &half = cases[h].p.steps[s];
        c.p.cpuX2[s] = half.cpu > 0 ? now.cpu / half.cpu : 0;
        c.p.wallX2[s] = half.wall > 0 ? now.wall / half.wall : 0;
    }
    int documents = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(c.docs, ec); it != fs::recursive_directory_iterator();
         ++it)
        if (it->is_regular_file() && it->path().extension() == ".docx") ++documents;
    c.p.documents = documents;
    if (documents != 4) {
        std::printf("  the design run wrote %d Word documents instead of 4 (see %s)\n", documents,
                    c.results.c_str());
        return false;
    }
    return true;
}

std::string Ratio(double now, double before) {
    return before > 0 ? platform::text::Format("%.2f", now / before) : std::string("-");
}

std::string Factor(double x2) {
    return x2 > 0 ? platform::text::Format("%.2f", x2) : std::string("-");
}

// kcobolc's own table, in milliseconds of CPU time.
void PrintFrontEnd(const char* shapeName, const std::vector<Case>& cases, int rounds, const Spread& trueCpu) {
    std::printf(
        "\nkcobolc closely: %d rounds, each running every size once (as a process, then in a process that "
        "repeats its work); ms of CPU time, med: median, min: shortest; x2: median over the rounds of the "
        "ratio to the half size in the same round; above work: process median less in-process median "
        "(/bin/true: %.2f ms)\n",
        rounds, trueCpu.median * 1e3);
    std::printf("%-7s %7s | %-7s %7s %7s %5s %8s | %-10s %7s %7s %5s %8s %7s %6s | %10s\n", "shape", "lines",
                "process", "med", "min", "x2", "wall med", "in-process", "med", "min", "x2", "analysis",
                "write", "M l/s", "above work");
    for (const Case& c : cases) {
        const FrontEnd& f = c.p.front;
        std::printf(
            "%-7s %7zu | %-7s %7.2f %7.2f %5s %8.2f | %-10s %7.2f %7.2f %5s %8.2f %7.2f %6.2f | %10.2f\n",
            shapeName, c.p.lines, "", f.processCpu.median * 1e3, f.processCpu.min * 1e3,
            Factor(f.processX2).c_str(), f.processWall.median * 1e3, "", f.cpu.median * 1e3, f.cpu.min * 1e3,
            Factor(f.x2).c_str(), f.analysisCpu.median * 1e3, f.writeCpu.median * 1e3,
            f.cpu.median > 0 ? c.p.lines / f.cpu.median / 1e6 : 0.0,
            (f.processCpu.median - f.cpu.median) * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<size_t> sizes;
    std::vector<bench::Shape> shapes{bench::Shape::Flat, bench::Shape::Nested};
    bool keep = false;
    size_t chain = 0;
    int runs = 3, rounds = 31, databaseRounds = 11;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep")
            keep = true;
        else if (a == "--flat")
            shapes = {bench::Shape::Flat};
        else if (a == "--nested")
            shapes = {bench::Shape::Nested};
        else if (a == "--section-chain")
            shapes = {bench::Shape::SectionChain};
        else if (a == "--chain" && i + 1 < argc)
            chain = std::atol(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--kcobolc-runs" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--database-runs" && i + 1 < argc)
            databaseRounds = std::max(1, std::atoi(argv[++i]));
        else if (std::atol(a.c_str()) > 0)
            sizes.push_back(std::atol(a.c_str()));
        else {
            std::fprintf(stderr,
                         "usage: program_bench [--keep] [--flat|--nested|--section-chain] [--chain "
                         "PARAGRAPHS] [--runs N] [--kcobolc-runs ROUNDS] [--database-runs ROUNDS] "
                         "[LINES ...]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {25000, 50000, 100000, 200000};
    std::sort(sizes.begin(), sizes.end());
    const fs::path root = fs::temp_directory_path() / ("program_bench." + std::to_string(getpid()));
    fs::create_directories(root);
    bench::Worker worker;
    if (!bench::MakeWorker(worker, root / "user", kSystemId)) {
        std::printf("the user cannot be set up (see %s)\n", (root / "user" / "setup.txt").c_str());
        return 1;
    }
    // The user's first run fills caches of its own; it is not counted.
    {
        std::vector<Case> warm(1);
        Prepare(root / "warm-up", bench::Shape::Flat, 1000, 0, worker, warm[0]);
        if (!MeasureRounds(warm, 0, 1, worker) || !MeasureRounds(warm, 1, 1, worker) ||
            !MeasureDesign(warm, 0, 1, worker))
            return 1;
    }
    // What starting a process costs, for kcobolc's table.
    std::vector<double> trueCpu;
    for (int run = 0; run < rounds; ++run)
        trueCpu.push_back(bench::Run({"/bin/true"}, bench::Environment({}), "/dev/null").cpu);
    const Spread trueSpread = SpreadOf(trueCpu);

    std::printf(
        "steps: kcobolc (the .sai), dbmbuild (the analysis database), qvfilelink -Bp (one Word design "
        "run, 4 documents); s and cpu s: elapsed and CPU time, for kcobolc and dbmbuild the medians of %d "
        "and %d rounds over the sizes, for the design run the shortest of %d runs; x2: ratio to the half "
        "size, for kcobolc and dbmbuild the median of the ratios within a round (linear 2.0, aim at most "
        "%.1f for CPU time, which a loaded machine disturbs less); KiB/line: peak memory per source line "
        "(aim under %.1f at the largest size)\n",
        rounds, databaseRounds, runs, kAimRatio, kAimKiBPerLine);
    bool failed = false, missed = false;
    for (bench::Shape shape : shapes) {
        const char* shapeName = shape == bench::Shape::Flat     ? "flat"
                                : shape == bench::Shape::Nested ? "nested"
                                                                : "chain";
        std::vector<Case> cases(sizes.size());
        for (size_t k = 0; k < sizes.size(); ++k)
            Prepare(root / shapeName / std::to_string(sizes[k]), shape, sizes[k], chain, worker, cases[k]);
        if (!MeasureRounds(cases, 0, rounds, worker) || !MeasureRounds(cases, 1, databaseRounds, worker)) {
            failed = true;
            break;
        }
        std::printf("\n%-7s %7s", "shape", "lines");
        for (const char* step : kStepNames)
            std::printf(" | %-8s %7s %5s %7s %5s %8s %5s %8s", step, "s", "x2", "cpu s", "x2", "peak MiB",
                        "x2", "KiB/line");
        std::printf("\n");
        size_t done = 0;
        for (size_t k = 0; k < cases.size(); ++k, ++done) {
            if (!MeasureDesign(cases, k, runs, worker)) {
                failed = true;
                break;
            }
            const Point& p = cases[k].p;
            const int h = HalfOf(cases, k);
            const Point* half = h < 0 ? nullptr : &cases[h].p;
            std::printf("%-7s %7zu", shapeName, p.lines);
            for (int s = 0; s < kSteps; ++s) {
                const bench::ChildResult& r = p.steps[s];
                const double mib = r.maxRssKiB / 1024.0, perLine = static_cast<double>(r.maxRssKiB) / p.lines;
                std::printf(" | %-8s %7.2f %5s %7.2f %5s %8.1f %5s %8.3f", "", r.wall,
                            Factor(p.wallX2[s]).c_str(), r.cpu, Factor(p.cpuX2[s]).c_str(), mib,
                            half ? Ratio(r.maxRssKiB, half->steps[s].maxRssKiB).c_str() : "-", perLine);
                if (p.cpuX2[s] > kAimRatio) missed = true;
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        if (done == 0) break;
        const Point& last = cases[done - 1].p;
        std::printf("%-7s %7zu lines: design run %.2f s, %.1f MiB, %.3f KiB per source line", shapeName,
                    last.lines, last.steps[2].wall, last.steps[2].maxRssKiB / 1024.0,
                    static_cast<double>(last.steps[2].maxRssKiB) / last.lines);
        for (int s = 0; s < kSteps; ++s) {
            double worst = 0;
            for (size_t k = 1; k < done; ++k) worst = std::max(worst, cases[k].p.cpuX2[s]);
            std::printf("; %s worst x2 of CPU time %.2f", kStepNames[s], worst);
        }
        std::printf("\n");
        for (int s = 0; s < kSteps; ++s)
            if (static_cast<double>(last.steps[s].maxRssKiB) / last.lines >= kAimKiBPerLine) missed = true;
        PrintFrontEnd(shapeName, cases, rounds, trueSpread);
        if (failed) break;
    }
    std::printf("\naims %s\n", failed ? "not measured (a step failed)" : missed ? "missed" : "met");
    if (keep)
        std::printf("work folder kept: %s\n", root.c_str());
    else
        fs::remove_all(root);
    return failed ? 1 : 0;
}
