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
// (the shortest of --runs, default 3) and peak memory, the ratio of each to
// that of the half size (linear is 2.0) and the memory per source line, and
// checks them against the aims: CPU time at most 2.2 times per doubling,
// under 0.5 KiB of peak memory per source line at the largest size. Sizes may be given on the command
// line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_run.h"
#include "bench/support/cobol_programs.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemId = "PROGRAM";
constexpr double kAimRatio = 2.2;
constexpr double kAimKiBPerLine = 0.5;
constexpr int kSteps = 3;
const char* const kStepNames[kSteps] = {"kcobolc", "database", "design"};

struct Point {
    size_t lines = 0;
    bench::ChildResult steps[kSteps];
    int documents = 0;
};

int CountDocx(const fs::path& folder) {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         ++it)
        if (it->is_regular_file() && it->path().extension() == ".docx") ++n;
    return n;
}

// One program of about n lines in a shape, through the three steps.
bool Measure(const fs::path& work, bench::Shape shape, size_t n, size_t chain, int runs,
             const bench::Worker& w, Point& p) {
    const fs::path copies = work / "copy", src = work / "src", results = work / "results",
                   docs = work / "documents";
    bench::WriteCommonCopies(copies);
    bench::WriteFolderCopy(copies, "SUB000");
    fs::create_directories(src);
    fs::create_directories(results);
    const std::string id = shape == bench::Shape::Flat     ? "BIGFLAT"
                           : shape == bench::Shape::Nested ? "BIGNEST"
                                                           : "BIGCHAIN";
    const fs::path source = src / (id + ".cob");
    p.lines = bench::Generate(source, id, "SUB000P0", "SUB000", n, shape, chain);

    const fs::path cbi = work / "program.cbi";
    bench::WriteAll(cbi,
                    "SAI=YES\r\nLIB=\"" + copies.string() + "\"\r\nCOB_LIB_SUFFIX=cbl\r\nSRF=FIX,FIX\r\n");
    const fs::path opt = results / "WORD.OPT";
    bench::WriteAll(opt,
                    bench::OptionFile("WORD", {{"ＳＡＩ格納基点フォルダ", src.string()},
                                               {"サブフォルダ検索", "OFF"},
                                               {"入力資産更新日時管理ファイル出力フォルダ", results.string()},
                                               {"実行結果ファイル出力フォルダ", results.string()},
                                               {"システムＩＤ", kSystemId},
                                               {"保守用データベース出力フォルダ", w.db.string()},
                                               {"ドキュメント出力フォルダ", docs.string()}}));
    const std::string log = (results / "console.txt").string();
    fs::path sai = source;
    sai.replace_extension(".sai");
    const std::vector<std::string> commands[kSteps] = {
        {QV_BIN_DIR "/kcobolc", "-i", cbi.string(), source.string()},
        {QV_BIN_DIR "/dbmbuild", (work / "program.dbm").string(), sai.string()},
        {QV_BIN_DIR "/qvfilelink", "-Bp", opt.string()}};
    // Each step as often as asked: the shortest time and the largest peak.
    for (int s = 0; s < kSteps; ++s) {
        for (int run = 0; run < runs; ++run) {
            if (s == kSteps - 1) fs::remove_all(docs);
            const bench::ChildResult r =
                bench::Run(commands[s], s == 0 ? bench::Environment({}) : w.env, log);
            if (r.rc != 0) {
                std::printf("  %s ended with %d (see %s)\n", kStepNames[s], r.rc, log.c_str());
                return false;
            }
            if (run == 0 || r.wall < p.steps[s].wall) p.steps[s].wall = r.wall;
            if (run == 0 || r.cpu < p.steps[s].cpu) p.steps[s].cpu = r.cpu;
            p.steps[s].maxRssKiB = std::max(p.steps[s].maxRssKiB, r.maxRssKiB);
        }
    }
    p.documents = CountDocx(docs);
    if (p.documents != 4) {
        std::printf("  the design run wrote %d Word documents instead of 4 (see %s)\n", p.documents,
                    results.c_str());
        return false;
    }
    return true;
}

std::string Ratio(double now, double before) {
    return before > 0 ? platform::text::Format("%.2f", now / before) : std::string("-");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<size_t> sizes;
    std::vector<bench::Shape> shapes{bench::Shape::Flat, bench::Shape::Nested};
    bool keep = false;
    size_t chain = 0;
    int runs = 3;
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
        else if (std::atol(a.c_str()) > 0)
            sizes.push_back(std::atol(a.c_str()));
        else {
            std::fprintf(stderr,
                         "usage: program_bench [--keep] [--flat|--nested|--section-chain] [--chain "
                         "PARAGRAPHS] [--runs N] "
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
    if (Point warm; !Measure(root / "warm-up", bench::Shape::Flat, 1000, 0, 1, worker, warm)) return 1;

    std::printf(
        "steps: kcobolc (the .sai), dbmbuild (the analysis database), qvfilelink -Bp (one Word design "
        "run, 4 documents); s and cpu s: elapsed and CPU time, the shortest of %d runs; x2: ratio to the "
        "half size (linear 2.0, aim at most %.1f for CPU time, which a loaded machine disturbs less); "
        "KiB/line: peak memory per source line (aim under %.1f at the largest size)\n",
        runs, kAimRatio, kAimKiBPerLine);
    bool failed = false, missed = false;
    for (bench::Shape shape : shapes) {
        const char* shapeName = shape == bench::Shape::Flat     ? "flat"
                                : shape == bench::Shape::Nested ? "nested"
                                                                : "chain";
        std::printf("\n%-7s %7s", "shape", "lines");
        for (const char* step : kStepNames)
            std::printf(" | %-8s %7s %5s %7s %5s %8s %5s %8s", step, "s", "x2", "cpu s", "x2", "peak MiB",
                        "x2", "KiB/line");
        std::printf("\n");
        std::vector<Point> points;
        for (size_t n : sizes) {
            Point p;
            if (!Measure(root / shapeName / std::to_string(n), shape, n, chain, runs, worker, p)) {
                failed = true;
                break;
            }
            const Point* half = !points.empty() && points.back().lines * 2 >= p.lines * 9 / 10 &&
                                        points.back().lines * 2 <= p.lines * 11 / 10
                                    ? &points.back()
                                    : nullptr;
            std::printf("%-7s %7zu", shapeName, p.lines);
            for (int s = 0; s < kSteps; ++s) {
                const bench::ChildResult& r = p.steps[s];
                const double mib = r.maxRssKiB / 1024.0, perLine = static_cast<double>(r.maxRssKiB) / p.lines;
                std::printf(" | %-8s %7.2f %5s %7.2f %5s %8.1f %5s %8.3f", "", r.wall,
                            half ? Ratio(r.wall, half->steps[s].wall).c_str() : "-", r.cpu,
                            half ? Ratio(r.cpu, half->steps[s].cpu).c_str() : "-", mib,
                            half ? Ratio(r.maxRssKiB, half->steps[s].maxRssKiB).c_str() : "-", perLine);
                if (half && r.cpu / half->steps[s].cpu > kAimRatio) missed = true;
            }
            std::printf("\n");
            std::fflush(stdout);
            points.push_back(p);
        }
        if (!points.empty()) {
            const Point& last = points.back();
            std::printf("%-7s %7zu lines: design run %.2f s, %.1f MiB, %.3f KiB per source line", shapeName,
                        last.lines, last.steps[2].wall, last.steps[2].maxRssKiB / 1024.0,
                        static_cast<double>(last.steps[2].maxRssKiB) / last.lines);
            for (int s = 0; s < kSteps; ++s) {
                double worst = 0;
                for (size_t k = 1; k < points.size(); ++k)
                    worst = std::max(worst, points[k].steps[s].cpu / points[k - 1].steps[s].cpu);
                std::printf("; %s worst x2 of CPU time %.2f", kStepNames[s], worst);
            }
            std::printf("\n");
            for (int s = 0; s < kSteps; ++s)
                if (static_cast<double>(last.steps[s].maxRssKiB) / last.lines >= kAimKiBPerLine)
                    missed = true;
        }
    }
    std::printf("\naims %s\n", failed ? "not measured (a step failed)" : missed ? "missed" : "met");
    if (keep)
        std::printf("work folder kept: %s\n", root.c_str());
    else
        fs::remove_all(root);
    return failed ? 1 : 0;
}
