// Batch runs killed while they write (run by hand with the default 100
// trials; the suite runs a few): the sample application is documented by
// qvfilelink -Bp once, and then, trial after trial, a run over the existing
// documents is killed (SIGKILL, through the fault points of the file layer:
// QVX_FAULT_KILL_AT=N) at a step spread over the whole run, after which
//   - every document of the first run is still there and whole (the same
//     text but for the times it carries and the names of its pictures, the
//     pictures it shows present and complete; a Word or Excel document a
//     complete package);
//   - the next run completes, and leaves nothing behind: no temporary or
//     backup file beside the documents, no bitmap, no BATCHTMP.* in the
//     database folder, no work folder of the engine, no unit list in the
//     temporary folder.
// The number of steps of a run is found first by runs killed ever later.
// Prints what each trial found; exit 0 when no trial lost or left anything.
//
// stopped_runs_bench [--trials N] [--kinds HTML,WORD,CSV] [--keep]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/bench_run.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;

namespace {

using bench::Environment;
using bench::MakeProduct;
using bench::ReadAll;
using bench::WriteAll;

constexpr const char* kSystemId = "PAYROLL";
constexpr int kKilled = 128 + 9;

// The exit code alone; the output is appended to out.
int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out) {
    return bench::Run(argv, env, out).rc;
}

struct Home {
    fs::path root, product, registry, runtime, tmp, system, db, src;
    std::vector<std::string> env;
};

// The product folder, registry, runtime and temporary folder of the runs,
// the sample system and the sample's sources compiled.
bool MakeHome(Home& h, const fs::path& root) {
    h.root = root;
    h.product = root / "product";
    MakeProduct(h.product);

    h.registry = root / "registry";
    h.runtime = root / "run";
    h.tmp = root / "tmp";
    h.system = root / "system";
    h.db = root / "db";
    h.src = root / "src";
    for (const auto& d : {h.registry, h.runtime / "qv-mirvel", h.tmp, h.db, h.src}) fs::create_directories(d);
    fs::permissions(h.runtime, fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(h.runtime / "qv-mirvel", fs::perms::owner_all, fs::perm_options::replace);
    h.env = Environment({{"QVX_REGISTRY_DIR", h.registry.string()},
                         {"XDG_RUNTIME_DIR", h.runtime.string()},
                         {"TMPDIR", h.tmp.string()},
                         {"QT_QPA_PLATFORM", "offscreen"}});
    const std::string log = (root / "setup.txt").string();
    if (Run({QV_BIN_DIR "/qvreg", "import", (h.product / "HKLM.reg").string()}, h.env, log) != 0)
        return false;
    if (Run({QV_BIN_DIR "/qvsamplesys", h.system.string(), kSystemId}, h.env, log) != 0) return false;

    const fs::path sample = fs::path(QV_SOURCE_DIR) / "samples/payroll";
    WriteAll(root / "payroll.cbi", "SAI=YES\r\nLIB=\"" + (sample / "copy").string() +
                                       "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
    for (const auto& e : fs::directory_iterator(sample / "src")) {
        if (e.path().extension() != ".cob") continue;
        const fs::path copy = h.src / e.path().filename();
        fs::copy_file(e.path(), copy);
        if (Run({QV_BIN_DIR "/kcobolc", "-i", (root / "payroll.cbi").string(), copy.string()}, h.env, log) !=
            0)
            return false;
    }
    return true;
}

struct Kind {
    std::string name;  // of the sample's option file: PAYROLL_<name>.OPT
    fs::path docs, results, option;
    std::map<std::string, std::string> first;  // document -> its text, as Normal makes it
    long steps = 0;                            // fault points of a run over the documents
};

// The sample's option file with this home's folders, CP932 with CR LF.
void WriteOptionFile(const Home& h, Kind& k) {
    k.docs = h.root / "documents" / k.name;
    k.results = h.root / "batch" / k.name;
    k.option = h.root / "batch" / (k.name + ".OPT");
    fs::create_directories(k.docs);
    fs::create_directories(k.results);
    const std::string utf8 =
        ReadAll(fs::path(QV_SOURCE_DIR) / "samples/payroll/batch" / ("PAYROLL_" + k.name + ".OPT"));
    const std::map<std::string, std::string> values{
        {"ＳＡＩ格納基点フォルダ", h.src.string()},
        {"入力資産更新日時管理ファイル出力フォルダ", k.results.string()},
        {"実行結果ファイル出力フォルダ", k.results.string()},
        {"システムＩＤ", kSystemId},
        {"保守用データベース出力フォルダ", h.db.string()},
        {"ドキュメント出力フォルダ", k.docs.string()}};
    std::string out;
    std::istringstream in(utf8);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos && values.count(line.substr(0, eq)))
            line = line.substr(0, eq + 1) + values.at(line.substr(0, eq));
        out += platform::text::FromUtf8(line) + "\r\n";
    }
    WriteAll(k.option, out);
}

int RunBatch(const Home& h, const Kind& k, long killAt) {
    std::vector<std::string> env = h.env;
    if (killAt > 0) env.push_back("QVX_FAULT_KILL_AT=" + std::to_string(killAt));
    return Run({QV_BIN_DIR "/qvfilelink", "-Bp", k.option.string()}, env, (h.root / "runs.txt").string());
}

bool IsPicture(const fs::path& p) {
    return p.extension() == ".jpg";
}

bool IsDocument(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".htm" || ext == ".docx" || ext == ".xlsx" || ext == ".CSV" || ext == ".csv" ||
           ext == ".XLSX";
}

// A document's text without what differs from run to run: the dates and
// times it was made and the names of its pictures (each run makes new ones).
std::string Normal(const std::string& text) {
    static const std::regex date("[0-9]{4}/[0-9]{2}/[0-9]{2}"), time("[0-9]{2}:[0-9]{2}:[0-9]{2}"),
        img("<IMG SRC=\"[^\"]*\">");
    std::string t = std::regex_replace(text, date, "D");
    t = std::regex_replace(t, time, "T");
    return std::regex_replace(t, img, "<IMG>");
}

bool WholeJpeg(const fs::path& p) {
    const std::string b = ReadAll(p);
    return b.size() > 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
           static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[b.size() - 2]) == 0xFF &&
           static_cast<unsigned char>(b[b.size() - 1]) == 0xD9;
}

// A zip package ends with its central directory.
bool WholePackage(const std::string& b) {
    if (b.size() < 22 || b.compare(0, 4, "PK\x03\x04") != 0) return false;
    // The end record is the last 22 bytes but for a comment of at most 64 KiB.
    const size_t end = b.rfind("PK\x05\x06");
    return end != std::string::npos && end + 22 <= b.size() && b.size() - end - 22 <= 0xFFFF;
}

bool IsPackage(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".docx" || ext == ".xlsx" || ext == ".XLSX";
}

// What is wrong with the documents of the first run now ("" when nothing).
std::string CheckDocuments(const Kind& k) {
    std::string problems;
    for (const auto& [name, text] : k.first) {
        const fs::path p = k.docs / name;
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) {
            problems += "  lost: " + name + "\n";
            continue;
        }
        const std::string now = ReadAll(p);
        if (IsPackage(p) ? !WholePackage(now) : Normal(now) != text) {
            problems += "  not whole: " + name + "\n";
            continue;
        }
        static const std::regex img("<IMG SRC=\"([^\"]*)\">");
        for (std::sregex_iterator it(now.begin(), now.end(), img), end; it != end; ++it) {
            const fs::path picture = p.parent_path() / (*it)[1].str();
            if (!WholeJpeg(picture))
                problems += "  picture missing or cut: " + picture.filename().string() + "\n";
        }
    }
    return problems;
}

bool NumberedName(const std::string& name, const std::string& prefix, size_t count) {
    if (name.size() != prefix.size() + count || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// What a run left that is not a document, a picture or a file of the system.
std::string Leftovers(const Home& h, const Kind& k) {
    std::string found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(k.docs, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path p = it->path();
        if (it->is_directory()) continue;
        if (!IsDocument(p) && !IsPicture(p))
            found += "  beside the documents: " + p.filename().string() + "\n";
    }
    for (const auto& e : fs::directory_iterator(h.db, ec))
        if (e.path().filename().string().rfind("BATCHTMP.", 0) == 0)
            found += "  in the database folder: " + e.path().filename().string() + "\n";
    for (const auto& e : fs::directory_iterator(h.system, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory() && (NumberedName(name, "~QVX", 4) || NumberedName(name, "~WMF", 4) ||
                                 NumberedName(name, "qvpicture", 8)))
            found += "  work folder: " + name + "\n";
        if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
            found += "  beside the system: " + name + "\n";
    }
    for (const auto& e : fs::directory_iterator(h.tmp, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("~BT", 0) == 0) found += "  in the temporary folder: " + name + "\n";
    }
    return found;
}

void Snapshot(Kind& k) {
    k.first.clear();
    for (const auto& e : fs::recursive_directory_iterator(k.docs))
        if (e.is_regular_file() && IsDocument(e.path()))
            k.first[fs::relative(e.path(), k.docs).string()] =
                IsPackage(e.path()) ? "" : Normal(ReadAll(e.path()));
}

// The last step at which a run can be killed: runs killed ever later until
// one completes, then halving the step between.
long CountSteps(const Home& h, const Kind& k, int& runs) {
    long killed = 0, done = 1;
    for (;;) {
        ++runs;
        const int rc = RunBatch(h, k, done);
        if (rc != kKilled) break;
        killed = done;
        done *= 2;
        if (done > (1L << 24)) return -1;
    }
    while (done - killed > 1) {
        const long mid = killed + (done - killed) / 2;
        ++runs;
        if (RunBatch(h, k, mid) == kKilled)
            killed = mid;
        else
            done = mid;
    }
    return killed;
}

}  // namespace

int main(int argc, char** argv) {
    int trials = 100;
    std::vector<std::string> kinds = {"HTML", "WORD", "CSV"};
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trials" && i + 1 < argc) {
            trials = std::atoi(argv[++i]);
        } else if (a == "--kinds" && i + 1 < argc) {
            kinds.clear();
            std::istringstream list(argv[++i]);
            for (std::string k; std::getline(list, k, ',');) kinds.push_back(k);
        } else if (a == "--keep") {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: stopped_runs_bench [--trials N] [--kinds HTML,WORD,CSV] [--keep]\n");
            return 2;
        }
    }
    char tmpl[] = "/tmp/stopped-runs-XXXXXX";
    if (!::mkdtemp(tmpl)) return 2;
    const fs::path root = tmpl;
    Home h;
    if (!MakeHome(h, root)) {
        std::fprintf(stderr, "stopped_runs_bench: the sample could not be set up (%s/setup.txt)\n", tmpl);
        return 2;
    }
    std::vector<Kind> ks;
    for (const std::string& name : kinds) {
        Kind k;
        k.name = name;
        WriteOptionFile(h, k);
        // The documents that every later run replaces, and the steps of one.
        if (RunBatch(h, k, 0) != 0 || RunBatch(h, k, 0) != 0) {
            std::fprintf(stderr, "stopped_runs_bench: the %s run fails (%s/runs.txt)\n", name.c_str(), tmpl);
            return 2;
        }
        Snapshot(k);
        if (k.first.empty()) {
            std::fprintf(stderr, "stopped_runs_bench: the %s run writes no document\n", name.c_str());
            return 2;
        }
        int runs = 0;
        k.steps = CountSteps(h, k, runs);
        std::printf("%s: %zu documents, %ld steps (%d runs to count them)\n", name.c_str(), k.first.size(),
                    k.steps, runs);
        if (k.steps <= 0) return 2;
        RunBatch(h, k, 0);
        ks.push_back(std::move(k));
    }

    int killed = 0, lost = 0, left = 0;
    for (int t = 0; t < trials; ++t) {
        Kind& k = ks[static_cast<size_t>(t) % ks.size()];
        const int round = t / static_cast<int>(ks.size());
        const int rounds = (trials + static_cast<int>(ks.size()) - 1 - (t % static_cast<int>(ks.size()))) /
                           static_cast<int>(ks.size());
        // Spread over the whole run: the first step, the last, and between.
        const long at = rounds <= 1 ? 1 : 1 + (k.steps - 1) * round / (rounds - 1);
        const int rc = RunBatch(h, k, at);
        if (rc == kKilled) ++killed;
        std::string problems = CheckDocuments(k);
        const int next = RunBatch(h, k, 0);
        if (next != 0) problems += "  the next run ends with " + std::to_string(next) + "\n";
        problems += CheckDocuments(k);
        const std::string leftovers = Leftovers(h, k);
        if (!problems.empty()) ++lost;
        if (!leftovers.empty()) ++left;
        std::printf("trial %3d: %s killed at step %ld of %ld%s%s\n%s%s", t + 1, k.name.c_str(), at, k.steps,
                    rc == kKilled ? "" : (" (not killed: exit " + std::to_string(rc) + ")").c_str(),
                    problems.empty() && leftovers.empty() ? ": documents whole, nothing left" : ":",
                    problems.c_str(), leftovers.c_str());
        std::fflush(stdout);
    }
    std::printf("%d trials, %d killed mid-run; %d lost or damaged a document, %d left files behind\n", trials,
                killed, lost, left);
    if (!keep && lost == 0 && left == 0)
        fs::remove_all(root);
    else
        std::printf("files kept in %s\n", tmpl);
    return lost == 0 && left == 0 ? 0 : 1;
}
