// Deep charts (run by hand, not a test): a program whose sections form one
// PERFORM chain, 1,000 to 100,000 deep, is compiled by kcobolc, made into an
// analysis database by dbmbuild and documented by one design run of
// qvfilelink -Bp (the section structure document, in HTML and in Word).
// Prints per depth and kind the run's peak memory and the document's size,
// each per section, the memory each section added to that of the previous
// depth, and the ratio of the per-section figures to those of the least
// depth: a chart bounded in depth keeps them flat (1.0), one indent column
// per level would make them grow with the depth.
//
// deepchart_bench [--keep] [--kinds HTML,WORD] [DEPTH ...]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/bench_run.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemId = "DEEPCHART";

// Sections S000001 to Sn, each performing the next, in fixed format.
std::vector<std::string> SectionChain(size_t n) {
    std::vector<std::string> lines{"       IDENTIFICATION DIVISION.", "       PROGRAM-ID. DEEPCHN.",
                                   "       DATA DIVISION.",           "       WORKING-STORAGE SECTION.",
                                   "       01  WK-COUNT PIC 9(8).",   "       PROCEDURE DIVISION."};
    char name[32];
    for (size_t i = 1; i <= n; ++i) {
        std::snprintf(name, sizeof name, "S%06zu", i);
        lines.insert(lines.end(),
                     {"       " + std::string(name) + " SECTION.", "           ADD 1 TO WK-COUNT"});
        if (i < n) {
            std::snprintf(name, sizeof name, "S%06zu", i + 1);
            lines.push_back("           PERFORM " + std::string(name));
        }
        lines.push_back("           EXIT.");
    }
    return lines;
}

struct Point {
    size_t depth = 0;
    std::string kind;
    long peakKiB = 0;
    uint64_t documentBytes = 0;
    double seconds = 0;
};

uint64_t DocumentBytes(const fs::path& docs) {
    uint64_t bytes = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(docs, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) {
            const std::string ext = it->path().extension().string();
            if (ext == ".htm" || ext == ".docx") bytes += it->file_size();
        }
    return bytes;
}

// One depth: the program, its .sai and database, then one run per kind.
bool Measure(const fs::path& root, size_t depth, const std::vector<std::string>& kinds,
             const bench::Worker& w, std::vector<Point>& points) {
    const fs::path work = root / ("depth" + std::to_string(depth)), src = work / "src";
    fs::create_directories(src);
    bench::WriteCp932(src / "DEEPCHN.cob", SectionChain(depth));
    bench::WriteAll(work / "program.cbi", "SAI=YES\r\nSRF=FIX,FIX\r\n");
    const std::string log = (work / "console.txt").string();
    if (bench::Run(
            {QV_BIN_DIR "/kcobolc", "-i", (work / "program.cbi").string(), (src / "DEEPCHN.cob").string()},
            bench::Environment({}), log)
            .rc != 0) {
        std::printf("  kcobolc failed at depth %zu (see %s)\n", depth, log.c_str());
        return false;
    }
    for (const std::string& kind : kinds) {
        const fs::path results = work / ("results-" + kind), docs = work / ("documents-" + kind);
        fs::create_directories(results);
        const fs::path opt = results / (kind + ".OPT");
        bench::WriteAll(
            opt, bench::OptionFile(kind, {{"ＳＡＩ格納基点フォルダ", src.string()},
                                          {"サブフォルダ検索", "OFF"},
                                          {"ドキュメント種別", "AA3"},
                                          {"入力資産更新日時管理ファイル出力フォルダ", results.string()},
                                          {"実行結果ファイル出力フォルダ", results.string()},
                                          {"システムＩＤ", kSystemId},
                                          {"保守用データベース出力フォルダ", w.db.string()},
                                          {"ドキュメント出力フォルダ", docs.string()}}));
        const bench::ChildResult r = bench::Run({QV_BIN_DIR "/qvfilelink", "-Bp", opt.string()}, w.env, log);
        if (r.rc != 0) {
            std::printf("  the %s run ended with %d at depth %zu (see %s)\n", kind.c_str(), r.rc, depth,
                        log.c_str());
            return false;
        }
        Point p;
        p.depth = depth;
        p.kind = kind;
        p.peakKiB = r.maxRssKiB;
        p.documentBytes = DocumentBytes(docs);
        p.seconds = r.wall;
        if (p.documentBytes == 0) {
            std::printf("  the %s run wrote no document at depth %zu (see %s)\n", kind.c_str(), depth,
                        results.c_str());
            return false;
        }
        points.push_back(p);
        std::printf("  depth %zu %s: %.1f MiB peak, %.1f MiB of documents, %.1f s\n", depth, kind.c_str(),
                    p.peakKiB / 1024.0, p.documentBytes / 1048576.0, p.seconds);
        std::fflush(stdout);
        fs::remove_all(docs);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<size_t> depths;
    std::vector<std::string> kinds{"HTML", "WORD"};
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep") {
            keep = true;
        } else if (a == "--kinds" && i + 1 < argc) {
            kinds.clear();
            std::istringstream list(argv[++i]);
            for (std::string k; std::getline(list, k, ',');) kinds.push_back(k);
        } else if (std::atol(a.c_str()) > 0) {
            depths.push_back(static_cast<size_t>(std::atol(a.c_str())));
        } else {
            std::fprintf(stderr, "usage: deepchart_bench [--keep] [--kinds HTML,WORD] [DEPTH ...]\n");
            return 2;
        }
    }
    if (depths.empty()) depths = {1000, 2000, 5000, 10000, 20000, 50000, 100000};
    std::sort(depths.begin(), depths.end());
    const fs::path root = fs::temp_directory_path() / ("deepchart_bench." + std::to_string(getpid()));
    fs::create_directories(root);
    bench::Worker worker;
    if (!bench::MakeWorker(worker, root / "user", kSystemId)) {
        std::printf("the user cannot be set up (see %s)\n", (root / "user" / "setup.txt").c_str());
        return 1;
    }
    std::vector<Point> points;
    bool ok = true;
    for (size_t depth : depths) {
        if (!Measure(root, depth, kinds, worker, points)) {
            ok = false;
            break;
        }
    }

    std::printf("\n%-5s %7s | %9s %9s %9s %6s | %9s %9s %6s\n", "kind", "depth", "peak MiB", "KiB/sect",
                "added KiB", "x", "doc MiB", "B/sect", "x");
    double worst = 0;
    for (const std::string& kind : kinds) {
        const Point* first = nullptr;
        const Point* before = nullptr;
        for (const Point& p : points) {
            if (p.kind != kind) continue;
            if (!first) first = &p;
            const double perNode = static_cast<double>(p.peakKiB) / static_cast<double>(p.depth);
            const double firstPerNode =
                static_cast<double>(first->peakKiB) / static_cast<double>(first->depth);
            const double bytes = static_cast<double>(p.documentBytes) / static_cast<double>(p.depth);
            const double firstBytes =
                static_cast<double>(first->documentBytes) / static_cast<double>(first->depth);
            // What each section of the deeper chain added to the memory of the shallower one.
            std::string added = "-";
            if (before && p.depth > before->depth)
                added = platform::text::Format("%.2f", static_cast<double>(p.peakKiB - before->peakKiB) /
                                                           static_cast<double>(p.depth - before->depth));
            std::printf("%-5s %7zu | %9.1f %9.2f %9s %6.2f | %9.1f %9.1f %6.2f\n", kind.c_str(), p.depth,
                        p.peakKiB / 1024.0, perNode, added.c_str(), perNode / firstPerNode,
                        p.documentBytes / 1048576.0, bytes, bytes / firstBytes);
            worst = std::max(worst, bytes / firstBytes);
            before = &p;
        }
    }
    std::printf(
        "\nDocument bytes per section grow by at most %.2f times over the depths (bounded: about 1).\n",
        worst);
    if (!keep && ok)
        fs::remove_all(root);
    else
        std::printf("files kept in %s\n", root.c_str());
    return ok ? 0 : 1;
}
