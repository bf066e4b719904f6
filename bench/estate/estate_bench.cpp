// The batch documentation run on a generated estate (run by hand, not a
// test): N programs with their copy libraries, made from the sample
// application's programs and from generated ones of several hundred lines,
// compiled into source-analysis files and documented end to end by
// qvfilelink -Bp in every document kind of the sample's option files (design
// documents as Word and HTML, the program list as Excel, the investigation
// documents as CSV). Prints wall time, time per program and peak memory for
// each N (default 100 200 400), the ratio of the time per program to that of
// the half size and of the largest N to the smallest (linear is 1.0), and
// the share of each phase, and the syncs the runs make per document they
// write and the time spent in them (counted by a library preloaded into
// them); then one program of the estate's shape at 200,000 lines (--single,
// 0 for none) through one Word design run of its own, with its peak memory
// per source line.
//
// --compare BUILD runs another build folder of the suite (an older one) on
// the same estates, the two in turn over --rounds rounds (default 2, the
// order changing each round), and prints the two side by side.
//
// A batch unit takes at most 30 inputs, and only the investigation family is
// cut into units by "分割単位"; the design and list runs therefore document
// the estate folder by folder (subsystems of at most 25 programs), and the
// investigation run takes a whole area of folders with subfolders searched
// and "分割単位" 25. The runs go to parallel workers (--jobs, default: the
// cores, at most 8), each one a user of its own: product folder, registry,
// runtime folder (named objects), system and database folder.
//
// The phases of a run are read from what it leaves on the way, through
// inotify: the engine's extraction and output events, the object store's
// folder going away when the output is done and the drawing folder going
// away after the engine's end pause. "database" is everything of a unit
// before the extraction: start-up, option checks, source expansion and the
// temporary database; of it, the time after the last unit (clean-up, the
// final syncs and the log, the program's end) is also shown apart.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bench_run.h"
#include "bench/support/cobol_programs.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;
using bench::Clock;

namespace {

using bench::Build;
using bench::ChildResult;
using bench::Environment;
using bench::Generate;
using bench::ReadAll;
using bench::Run;
using bench::Seconds;
using bench::Spawn;
using bench::Worker;
using bench::WriteAll;
using bench::WriteCommonCopies;
using bench::WriteCp932;
using bench::WriteFolderCopy;

constexpr int kFolderPrograms = 25;  // programs per subsystem folder (a unit takes at most 30)
constexpr int kAreaFolders = 2;      // folders per investigation run
constexpr const char* kSystemId = "ESTATE";
bool g_verbose = false;  // --verbose: the marks of every run

// Replaces every whole occurrence of from in CP932 text, never inside a double-byte character.
std::string ReplaceCp932(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            out.append(text, i, std::min<size_t>(2, text.size() - i));
            i += 2;
        } else if (text.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

size_t CountLines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// ---------------------------------------------------------------- estate

struct Estate {
    fs::path root;
    std::vector<fs::path> folders;  // subsystem folders of sources
    std::vector<fs::path> sources;
    std::vector<std::string> copyLibs;
    size_t lines = 0;
};

// n programs in folders of kFolderPrograms: in each folder the sample's
// programs under names of their own, then generated programs of 300 to 700 lines.
Estate MakeEstate(const fs::path& root, int n) {
    Estate e;
    e.root = root;
    const fs::path common = root / "copy" / "common", payroll = root / "copy" / "payroll",
                   local = root / "copy" / "subsys";
    WriteCommonCopies(common);
    fs::create_directories(payroll);
    for (const auto& f : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "samples/payroll/copy"))
        fs::copy_file(f.path(), payroll / f.path().filename());
    e.copyLibs = {common.string(), payroll.string(), local.string()};

    std::vector<std::pair<std::string, std::string>> samples;  // name, text
    for (const char* name : {"SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21", "SALCOB30", "SALCOB40"})
        samples.emplace_back(
            name, ReadAll(fs::path(QV_SOURCE_DIR) / "samples/payroll/src" / (std::string(name) + ".cob")));

    for (int k = 0; k < n;) {
        const int folderNo = k / kFolderPrograms;
        char tag[16];
        std::snprintf(tag, sizeof tag, "%03d", folderNo);
        const fs::path folder =
            root / "src" / ("AREA" + std::to_string(folderNo / kAreaFolders)) / ("SUB" + std::string(tag));
        fs::create_directories(folder);
        e.folders.push_back(folder);
        const std::string parm = "SUB" + std::string(tag);
        WriteFolderCopy(local, parm);
        const int inFolder = std::min(kFolderPrograms, n - k);
        for (int j = 0; j < inFolder; ++j, ++k) {
            fs::path path;
            if (j < static_cast<int>(samples.size())) {
                // SALCOB00 becomes S003CB00 and so on, calls and section names alike.
                const std::string prefix = "S" + std::string(tag) + "CB";
                const std::string text = ReplaceCp932(samples[j].second, "SALCOB", prefix);
                path = folder / (prefix + samples[j].first.substr(6) + ".cob");
                WriteAll(path, text);
                e.lines += CountLines(text);
            } else {
                char id[32], callee[32];
                std::snprintf(id, sizeof id, "G%sP%03d", tag, j);
                if (j + 1 < inFolder)
                    std::snprintf(callee, sizeof callee, "G%sP%03d", tag, j + 1);
                else
                    std::snprintf(callee, sizeof callee, "S%sCB00", tag);
                path = folder / (std::string(id) + ".cob");
                e.lines += Generate(path, id, callee, parm, 300 + static_cast<size_t>((k * 37) % 400));
            }
            e.sources.push_back(path);
        }
    }
    return e;
}

// ---------------------------------------------------------------- batch runs

// The phases of one batch run, in seconds.
struct Phases {
    double database = 0, extraction = 0, writing = 0, pause = 0;
    double tail = 0;  // of database: after the last unit to the run's end
    int units = 0;
};

struct Job {
    std::string kind;    // WORD, HTML, LIST, CSV
    fs::path saiFolder;  // "ＳＡＩ格納基点フォルダ"
    bool subfolders = false;
    fs::path docs;
    std::string name;
};

struct JobResult {
    ChildResult child;
    Phases phases;
    long syncs = 0;
    double syncSeconds = 0;
    int documents = 0;
};

// The documents a run of the kind writes, by their extension.
const char* DocumentExtension(const std::string& kind) {
    return kind == "WORD" ? ".docx" : kind == "HTML" ? ".htm" : kind == "LIST" ? ".xlsx" : ".csv";
}

int CountFiles(const fs::path& folder, const std::string& ext) {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         ++it) {
        std::string e = it->path().extension().string();
        std::transform(e.begin(), e.end(), e.begin(), ::tolower);
        if (it->is_regular_file() && e == ext) ++n;
    }
    return n;
}

// The syncs of the programs that wrote the counting library's lines, and the time spent in them.
long SyncsIn(const fs::path& log, double& seconds) {
    long total = 0;
    seconds = 0;
    std::istringstream in(ReadAll(log));
    std::string program;
    double s = 0;
    for (long a = 0, b = 0, c = 0, d = 0; in >> a >> b >> c >> d >> s >> program;) {
        total += a + b + c + d;
        seconds += s;
    }
    return total;
}

// The user's environment with the sync counter preloaded, counting into log.
std::vector<std::string> CountingEnvironment(const Worker& w, const fs::path& log) {
    std::vector<std::string> env;
    for (const std::string& e : w.env)
        if (e.rfind("LD_PRELOAD=", 0) != 0 && e.rfind("QVX_BENCH_SYNC_LOG=", 0) != 0) env.push_back(e);
    env.push_back("LD_PRELOAD=" QV_SYNC_COUNT_LIB);
    env.push_back("QVX_BENCH_SYNC_LOG=" + log.string());
    return env;
}

// The sample's option file of a kind with the estate's folders, CP932 with CR LF.
std::string OptionFile(const Job& job, const Worker& w, const fs::path& results) {
    return bench::OptionFile(job.kind, {{"ＳＡＩ格納基点フォルダ", job.saiFolder.string()},
                                        {"サブフォルダ検索", job.subfolders ? "ON" : "OFF"},
                                        {"分割単位", std::to_string(kFolderPrograms)},
                                        {"入力資産更新日時管理ファイル出力フォルダ", results.string()},
                                        {"実行結果ファイル出力フォルダ", results.string()},
                                        {"システムＩＤ", kSystemId},
                                        {"保守用データベース出力フォルダ", w.db.string()},
                                        {"ドキュメント出力フォルダ", job.docs.string()}});
}

// Runs qvfilelink -Bp and follows its units through inotify.
JobResult RunJob(const Job& job, const Worker& w, const fs::path& work, const Build& build) {
    const fs::path results = work / "batch" / job.name;
    fs::create_directories(results);
    const fs::path opt = results / (job.name + ".OPT");
    WriteAll(opt, OptionFile(job, w, results));

    const int in = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const int events = inotify_add_watch(in, (w.runtime / "qv-mirvel").c_str(), IN_MODIFY | IN_CREATE);
    const int system = inotify_add_watch(in, w.system.c_str(), IN_DELETE);

    JobResult r;
    const auto t0 = Clock::now();
    const fs::path syncs = results / "syncs.txt";
    const pid_t pid = Spawn({build.Program("qvfilelink"), "-Bp", opt.string()}, CountingEnvironment(w, syncs),
                            (results / "console.txt").string());
    if (pid < 0) {
        close(in);
        return r;
    }
    // Marks of the unit in progress: extraction and output started, store removed.
    Clock::time_point mark = t0, extract{}, output{}, stored{};
    auto take = [&](const inotify_event& ev, Clock::time_point now) {
        const std::string name = ev.len ? ev.name : "";
        if (g_verbose)
            std::printf("    %s %+.3f %s %x\n", job.name.c_str(), Seconds(t0, now), name.c_str(), ev.mask);
        if (ev.wd == events && name.find("UM_EVENT_DOCUMENT_EXTRACT") == 0) {
            extract = now;
        } else if (ev.wd == events && name.find("UM_EVENT_DOCUMENT_OUTPUT") == 0) {
            if (extract != Clock::time_point{}) output = now;
        } else if (ev.wd == system && name.rfind("~QVX", 0) == 0) {
            stored = now;
        } else if (ev.wd == system && name.rfind("~WMF", 0) == 0 && output != Clock::time_point{}) {
            // No object store (nothing extracted): the output had nothing to write.
            if (stored == Clock::time_point{}) stored = output;
            r.phases.database += Seconds(mark, extract);
            r.phases.extraction += Seconds(extract, output);
            r.phases.writing += Seconds(output, stored);
            r.phases.pause += Seconds(stored, now);
            ++r.phases.units;
            mark = now;
            extract = output = stored = Clock::time_point{};
        }
    };
    int status = 0;
    rusage u{};
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd p{in, POLLIN, 0};
        poll(&p, 1, 5);
        const auto now = Clock::now();
        for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(at);
                take(*ev, now);
                at += sizeof(inotify_event) + ev->len;
            }
        if (wait4(pid, &status, WNOHANG, &u) == pid) break;
    }
    const auto end = Clock::now();
    close(in);
    r.phases.database += Seconds(mark, end);  // the run's clean-up after its last unit
    r.phases.tail = Seconds(mark, end);
    r.child.wall = Seconds(t0, end);
    r.child.cpu = bench::CpuSeconds(u);
    r.child.maxRssKiB = u.ru_maxrss;
    r.child.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.syncs = SyncsIn(syncs, r.syncSeconds);
    r.documents = CountFiles(job.docs, DocumentExtension(job.kind));
    return r;
}

// ---------------------------------------------------------------- one size

struct Figures {
    int programs = 0;
    size_t lines = 0;
    double compileWall = 0, compileSum = 0, batchWall = 0, total = 0, cpu = 0;
    long peakKiB = 0, compilePeakKiB = 0;
    Phases phases;
    std::map<std::string, int> documents;
    // By the kind of run: the syncs its runs made and the documents they wrote.
    std::map<std::string, long> syncs;
    std::map<std::string, int> written;
    double syncSeconds = 0;
    int failedRuns = 0, failedCompiles = 0, folders = 0;
};

bool Measure(int n, int jobs, const fs::path& root, Figures& f, const Build& build) {
    const fs::path work = root / ("n" + std::to_string(n));
    const auto t0 = Clock::now();
    Estate estate = MakeEstate(work / "estate", n);
    f.folders = static_cast<int>(estate.folders.size());
    f.programs = n;
    f.lines = estate.lines;

    // Compile: kcobolc once per source, on every worker.
    std::string libs;
    for (const auto& l : estate.copyLibs) libs += (libs.empty() ? "\"" : ";\"") + l + "\"";
    const fs::path cbi = work / "estate.cbi";
    WriteAll(cbi, "SAI=YES\r\nLIB=" + libs + "\r\nCOB_LIB_SUFFIX=cbl\r\nSRF=FIX,FIX\r\n");
    const std::vector<std::string> plainEnv = Environment({});
    std::atomic<size_t> next{0};
    std::mutex lock;
    const auto c0 = Clock::now();
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < jobs; ++t)
            threads.emplace_back([&, t] {
                const std::string log = (work / ("compile" + std::to_string(t) + ".txt")).string();
                for (size_t i; (i = next++) < estate.sources.size();) {
                    ChildResult r =
                        Run({build.Program("kcobolc"), "-i", cbi.string(), estate.sources[i].string()},
                            plainEnv, log);
                    std::lock_guard<std::mutex> g(lock);
                    f.compileSum += r.wall;
                    f.cpu += r.cpu;
                    f.compilePeakKiB = std::max(f.compilePeakKiB, r.maxRssKiB);
                    if (r.rc != 0) ++f.failedCompiles;
                }
            });
        for (auto& t : threads) t.join();
    }
    f.compileWall = Seconds(c0, Clock::now());

    // The runs: design and list documents folder by folder, investigations area by area.
    std::vector<Job> queue;
    std::vector<fs::path> areas;
    for (const auto& folder : estate.folders) {
        const std::string sub = folder.filename().string();
        for (const char* kind : {"WORD", "HTML", "LIST"})
            queue.push_back({kind, folder, false, work / "documents" / sub / kind, sub + "_" + kind});
        if (std::find(areas.begin(), areas.end(), folder.parent_path()) == areas.end())
            areas.push_back(folder.parent_path());
    }
    for (const auto& area : areas) {
        const std::string name = area.filename().string();
        queue.push_back({"CSV", area, true, work / "documents" / name / "CSV", name + "_CSV"});
    }
    // The investigations go first: an area's run holds several units.
    std::stable_partition(queue.begin(), queue.end(), [](const Job& j) { return j.kind == "CSV"; });

    std::vector<Worker> workers(jobs);
    for (int t = 0; t < jobs; ++t)
        if (!bench::MakeWorker(workers[t], work / ("user" + std::to_string(t)), kSystemId, build)) {
            std::printf("worker %d cannot be set up (see %s)\n", t, (workers[t].home / "setup.txt").c_str());
            return false;
        }
    next = 0;
    const auto b0 = Clock::now();
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < jobs; ++t)
            threads.emplace_back([&, t] {
                for (size_t i; (i = next++) < queue.size();) {
                    JobResult r = RunJob(queue[i], workers[t], work, build);
                    std::lock_guard<std::mutex> g(lock);
                    f.syncs[queue[i].kind] += r.syncs;
                    f.syncSeconds += r.syncSeconds;
                    f.written[queue[i].kind] += r.documents;
                    f.peakKiB = std::max(f.peakKiB, r.child.maxRssKiB);
                    f.cpu += r.child.cpu;
                    f.phases.database += r.phases.database;
                    f.phases.extraction += r.phases.extraction;
                    f.phases.writing += r.phases.writing;
                    f.phases.pause += r.phases.pause;
                    f.phases.tail += r.phases.tail;
                    f.phases.units += r.phases.units;
                    if (r.child.rc != 0) {
                        ++f.failedRuns;
                        std::printf("  run %s ended with %d (log in %s)\n", queue[i].name.c_str(), r.child.rc,
                                    (work / "batch" / queue[i].name).c_str());
                    }
                }
            });
        for (auto& t : threads) t.join();
    }
    f.batchWall = Seconds(b0, Clock::now());
    f.total = Seconds(t0, Clock::now());
    const fs::path docs = work / "documents";
    f.documents = {{"docx", CountFiles(docs, ".docx")},
                   {"htm", CountFiles(docs, ".htm")},
                   {"xlsx", CountFiles(docs, ".xlsx")},
                   {"csv", CountFiles(docs, ".csv")}};
    return true;
}

// One program of the estate's shape with the given lines, compiled and
// documented by one Word design run of its own: the run's time and peak memory.
bool MeasureSingle(const fs::path& work, size_t lines, size_t& actual, ChildResult& run, const Build& build) {
    const fs::path copies = work / "copy", src = work / "src", results = work / "results";
    WriteCommonCopies(copies);
    WriteFolderCopy(copies, "SUB000");
    fs::create_directories(src);
    fs::create_directories(results);
    const fs::path source = src / "BIGPROG.cob";
    actual = Generate(source, "BIGPROG", "SUB000P0", "SUB000", lines);
    const fs::path cbi = work / "single.cbi";
    WriteAll(cbi, "SAI=YES\r\nLIB=\"" + copies.string() + "\"\r\nCOB_LIB_SUFFIX=cbl\r\nSRF=FIX,FIX\r\n");
    const std::string log = (results / "console.txt").string();
    if (Run({build.Program("kcobolc"), "-i", cbi.string(), source.string()}, Environment({}), log).rc != 0) {
        std::printf("  the single program does not compile (see %s)\n", log.c_str());
        return false;
    }
    Worker w;
    if (!bench::MakeWorker(w, work / "user", kSystemId, build)) {
        std::printf("  the single program's user cannot be set up (see %s)\n", (work / "user").c_str());
        return false;
    }
    Job job{"WORD", src, false, work / "documents", "SINGLE_WORD"};
    const fs::path opt = results / "WORD.OPT";
    WriteAll(opt, OptionFile(job, w, results));
    run = Run({build.Program("qvfilelink"), "-Bp", opt.string()}, w.env, log);
    if (run.rc != 0) {
        std::printf("  the single program's design run ended with %d (see %s)\n", run.rc, log.c_str());
        return false;
    }
    return true;
}

// "KIND s/d (syncs/documents)" for each kind of run, and all of them.
std::string SyncsPerDocument(const Figures& f) {
    std::string out;
    long syncs = 0;
    int documents = 0;
    for (const char* kind : {"WORD", "HTML", "LIST", "CSV"}) {
        const long s = f.syncs.count(kind) ? f.syncs.at(kind) : 0;
        const int d = f.written.count(kind) ? f.written.at(kind) : 0;
        syncs += s;
        documents += d;
        out += platform::text::Format("%s %.2f (%ld/%d), ", kind, d ? static_cast<double>(s) / d : 0.0, s, d);
    }
    return out + platform::text::Format("all %.2f (%ld/%d)",
                                        documents ? static_cast<double>(syncs) / documents : 0.0, syncs,
                                        documents);
}

double SyncsPerDocumentOf(const Figures& f) {
    long syncs = 0;
    int documents = 0;
    for (const auto& [kind, s] : f.syncs) syncs += s;
    for (const auto& [kind, d] : f.written) documents += d;
    return documents ? static_cast<double>(syncs) / documents : 0;
}

// The rows of one size; false when documents are missing or runs failed.
bool PrintFigures(const std::string& label, int n, const Figures& f, double halfPer) {
    const double per = f.total / n;
    const std::string ratio = halfPer > 0 ? platform::text::Format("%.2f", per / halfPer) : "";
    const double sum =
        f.compileSum + f.phases.database + f.phases.extraction + f.phases.writing + f.phases.pause;
    auto share = [&](double v) { return sum > 0 ? 100 * v / sum : 0.0; };
    std::printf(
        "%-6s %6d %7zu %7.1fs %7.1fs %7.1fs %8.3fs %6s %8.1f %8.1f | compile %.0f%%, database %.0f%%, "
        "extraction %.0f%%, writing %.0f%%, end pause %.0f%%\n",
        label.c_str(), n, f.lines, f.compileWall, f.batchWall, f.total, per, ratio.c_str(),
        f.peakKiB / 1024.0, f.compilePeakKiB / 1024.0, share(f.compileSum), share(f.phases.database),
        share(f.phases.extraction), share(f.phases.writing), share(f.phases.pause));
    std::printf(
        "       elapsed time summed over the runs: compile %.1fs, database %.1fs, extraction %.1fs, "
        "writing %.1fs, end pause %.1fs; CPU time of all runs %.1fs; %d units; documents: %d docx, %d htm, "
        "%d xlsx, %d csv\n",
        f.compileSum, f.phases.database, f.phases.extraction, f.phases.writing, f.phases.pause, f.cpu,
        f.phases.units, f.documents.at("docx"), f.documents.at("htm"), f.documents.at("xlsx"),
        f.documents.at("csv"));
    std::printf("       syncs per document: %s\n", SyncsPerDocument(f).c_str());
    std::printf(
        "       of the database phase after the last unit (clean-up to the run's end) %.1fs; elapsed time "
        "in syncs summed over the runs %.1fs\n",
        f.phases.tail, f.syncSeconds);
    std::fflush(stdout);
    bool ok = true;
    // Four design documents per program in each of Word and HTML, one program list per folder.
    if (f.documents.at("docx") != 4 * n || f.documents.at("htm") != 4 * n ||
        f.documents.at("xlsx") != f.folders) {
        std::printf("       expected %d docx, %d htm and %d xlsx\n", 4 * n, 4 * n, f.folders);
        ok = false;
    }
    if (f.failedRuns || f.failedCompiles) {
        std::printf("       %d batch runs and %d compiles failed\n", f.failedRuns, f.failedCompiles);
        ok = false;
    }
    return ok;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    int jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    bool keep = false;
    size_t single = 200000;
    int rounds = 0;
    std::string other;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--single" && i + 1 < argc)
            single = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--compare" && i + 1 < argc)
            other = argv[++i];
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--keep")
            keep = true;
        else if (a == "--verbose")
            g_verbose = true;
        else if (std::atoi(a.c_str()) > 0)
            sizes.push_back(std::atoi(a.c_str()));
        else {
            std::fprintf(
                stderr,
                "usage: estate_bench [--jobs J] [--single LINES] [--compare BUILD [--rounds R]] [--keep] "
                "[--verbose] [N ...]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {100, 200, 400};
    std::sort(sizes.begin(), sizes.end());
    std::vector<std::pair<std::string, Build>> builds{{"this", bench::ThisBuild()}};
    if (!other.empty()) {
        Build b;
        if (!bench::BuildAt(other, b)) {
            std::fprintf(stderr, "estate_bench: %s is no build folder of the suite\n", other.c_str());
            return 2;
        }
        builds.emplace_back("other", b);
        std::printf("this: %s (sources %s)\nother: %s (sources %s)\n", QV_BIN_DIR, QV_SOURCE_DIR,
                    b.bin.c_str(), b.source.c_str());
    }
    if (rounds == 0) rounds = builds.size() > 1 ? 2 : 1;
    const fs::path root = fs::temp_directory_path() / ("estate_bench." + std::to_string(getpid()));
    fs::create_directories(root);

    std::printf(
        "%d parallel batch users; design and list runs per folder of %d programs, investigation "
        "runs per %d folders with 分割単位=%d\n",
        jobs, kFolderPrograms, kAreaFolders, kFolderPrograms);
    std::printf(
        "total: generation, compile, set-up of the users and batch runs; ratio: time per program "
        "against the half size; peak: the largest qvfilelink and kcobolc process; syncs: fsync, fdatasync, "
        "syncfs and sync calls of the batch runs\n");
    std::printf("%-6s %6s %7s %8s %8s %8s %9s %6s %8s %8s | %s\n", "build", "N", "lines", "compile", "batch",
                "total", "s/program", "ratio", "peak MiB", "kcobolc", "share of run time per phase");
    bool failed = false;
    // By build: time per program of each round, syncs per document.
    std::vector<std::map<int, std::vector<double>>> per(builds.size()), syncs(builds.size());
    for (size_t k = 0; k < sizes.size() && !failed; ++k) {
        const int n = sizes[k];
        for (int round = 0; round < rounds && !failed; ++round)
            for (size_t i = 0; i < builds.size() && !failed; ++i) {
                // Each round in the other order, so that a change of load falls on both.
                const size_t b = round % 2 ? builds.size() - 1 - i : i;
                const auto& [label, build] = builds[b];
                const fs::path work = root / label;
                Figures f;
                if (!Measure(n, jobs, work, f, build)) {
                    failed = true;
                    break;
                }
                const bool half = k > 0 && sizes[k - 1] * 2 == n && !per[b][sizes[k - 1]].empty();
                if (!PrintFigures(label, n, f, half ? Median(per[b][sizes[k - 1]]) : 0)) failed = true;
                per[b][n].push_back(f.total / n);
                syncs[b][n].push_back(SyncsPerDocumentOf(f));
                if (!keep) fs::remove_all(work);
            }
    }
    if (!failed && sizes.size() > 1 && per[0].count(sizes.back()) && per[0].count(sizes.front()))
        std::printf("time per program at N=%d against N=%d: %.3fs / %.3fs = %.2f (linear 1.0)\n",
                    sizes.back(), sizes.front(), Median(per[0][sizes.back()]), Median(per[0][sizes.front()]),
                    Median(per[0][sizes.back()]) / Median(per[0][sizes.front()]));
    if (builds.size() > 1) {
        std::printf("\nside by side (medians of %d rounds): seconds per program and syncs per document\n",
                    rounds);
        std::printf("%6s | %10s %10s %7s | %10s %10s\n", "N", "this s/p", "other s/p", "ratio", "this s/d",
                    "other s/d");
        for (int n : sizes) {
            if (per[0][n].empty() || per[1][n].empty()) continue;
            const double a = Median(per[0][n]), b = Median(per[1][n]);
            std::printf("%6d | %10.4f %10.4f %7.3f | %10.3f %10.3f\n", n, a, b, b > 0 ? a / b : 0.0,
                        Median(syncs[0][n]), Median(syncs[1][n]));
        }
    }
    if (!failed && single > 0) {
        for (const auto& [label, build] : builds) {
            size_t lines = 0;
            ChildResult run;
            if (MeasureSingle(root / ("single-" + label), single, lines, run, build))
                std::printf(
                    "%s: single program of %zu lines, one Word design run: %.2fs, peak %.1f MiB, %.3f KiB "
                    "per "
                    "source line\n",
                    label.c_str(), lines, run.wall, run.maxRssKiB / 1024.0,
                    static_cast<double>(run.maxRssKiB) / lines);
            else
                failed = true;
        }
    }
    if (keep)
        std::printf("work folder kept: %s\n", root.c_str());
    else
        fs::remove_all(root);
    return failed ? 1 : 0;
}
