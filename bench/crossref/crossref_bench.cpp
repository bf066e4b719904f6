// Cost of the cross-reference documents on large inputs (run by hand, not a
// test): n references into one document, collected in a chosen arrival
// order, stored, reloaded and written through the CSV writer. Each size is
// timed against half of it; a ratio near 2 means n log n or better, near 4
// quadratic. Every run works on a thread with a 256 KiB stack, so a depth
// that grew with the input would end the program; every run is a process of
// its own, so that none inherits the heap of another. Sizes may be given on the
// command line (default 12500 25000 50000 100000).
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "docdata/crossref/CQVXCrossDocDataToProg.h"
#include "docdata/crossref/CQVXCrossDocFileToProg.h"
#include "docdata/crossref/CQVXCrossDocProgToCopy.h"
#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOption.h"
#include "request/CQVXOOpOutDocInfDataItemCross.h"
#include "request/CQVXOOpOutDocInfFileCross.h"
#include "request/CQVXOOpOutDocInfMap.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputCsvProc.h"

namespace fs = std::filesystem;
using platform::text::Format;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 3;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Arrival orders: ascending (the worst case of a walk from the head),
// descending, and shuffled.
enum class Order { ascending, descending, shuffled };
const char* OrderName(Order o) {
    return o == Order::ascending ? "ascending" : o == Order::descending ? "descending" : "shuffled";
}

std::vector<int> Arrivals(int n, Order order) {
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i) v[i] = i;
    if (order == Order::descending) std::reverse(v.begin(), v.end());
    if (order == Order::shuffled) std::shuffle(v.begin(), v.end(), std::mt19937(4711));
    return v;
}

// Where in the tree the n references spread: n subjects, n users of one
// subject, n places of one user, n copy entries of one program, or files
// grouped by name.
enum class Shape { subjects, users, places, copies, fileGroups };

struct Figures {
    double add = 0, store = 0, load = 0, write = 0;
    size_t bytes = 0;
    bool ok = false;
};

struct Run {
    Shape shape;
    Order order;
    int n;
    std::string folder;
    Figures figures;
};

void SetRequest(CQVXOOpOption& request, CQVXRefOption& view) {
    view.SetOption(&request);
    CQVXOOpOutCrossInf cross;
    cross.SetOutLineNumOp(1, 1);
    cross.SetOutLineNumOp(2, 2);
    cross.SetOutCopyNameOp(1, 1);
    cross.SetOutCopyNameOp(2, 1);
    cross.SetOutFileNameOp(1, 2);
    cross.SetOutFileNameOp(2, 2);
    request.GetOutputInfObject()->SetCrossInf(cross);
    CQVXOOpOutDocInfMap map = request.GetOutputInf().GetDocInfMap();
    CQVXOOpOutDocInfDataItemCross data;
    data.SetMergeType(1);
    data.SetExtractItemType(0x03);
    map.SetDocInf(10230010, &data);
    CQVXOOpOutDocInfFileCross files;
    files.SetMergeType(1);
    files.SetOutputAllFiles(1);
    map.SetDocInf(10230030, &files);
    request.GetOutputInfObject()->SetDocInfMap(map);
}

template <class Doc>
void StoreLoadWrite(Doc& doc, Run& run, CQVXRefOption& view) {
    auto t0 = Clock::now();
    platform::archive::MemoryStream out;
    {
        platform::archive::Archive ar(out, platform::archive::Archive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    auto t1 = Clock::now();
    Doc back;
    {
        platform::archive::MemoryStream in(out.Bytes());
        platform::archive::Archive ar(in, platform::archive::Archive::load);
        back.Serialize(ar);
    }
    auto t2 = Clock::now();
    CQVXOutputCsvProc writer;
    const std::string path = run.folder + "/cross.csv";
    bool ok = writer.Create(path, "") && back.OutputIt(&writer, &view) && writer.Save() && writer.Close();
    writer.RemoveBackup();
    auto t3 = Clock::now();
    run.figures.store = Ms(t0, t1);
    run.figures.load = Ms(t1, t2);
    run.figures.write = Ms(t2, t3);
    run.figures.bytes = out.Bytes().size();
    run.figures.ok = ok;
}

void Measure(Run& run) {
    CQVXOOpOption request;
    CQVXRefOption view;
    SetRequest(request, view);
    const std::vector<int> arrivals = Arrivals(run.n, run.order);
    const char* src = "/pay/src/PAYCALC.cbl";
    auto t0 = Clock::now();
    if (run.shape == Shape::copies) {
        CQVXCrossDocProgToCopy doc;
        for (int k : arrivals) {
            const std::string copy = Format("CPY%07d", k / 2);  // every name twice
            doc.AddData("PAYCALC", src, copy.c_str(), "/pay/cpy/COPY.cpy");
        }
        run.figures.add = Ms(t0, Clock::now());
        StoreLoadWrite(doc, run, view);
    } else if (run.shape == Shape::fileGroups) {
        CQVXCrossDocFileToProg doc;
        for (int k : arrivals) {
            const std::string file = Format("FILE%06d", k / 4);
            const std::string prog = Format("PROG%06d", k % 4);
            doc.AddData(file.c_str(), 0, 0x00400000u << (k % 3), prog.c_str(), src, 10, "", "", 0, src,
                        static_cast<uint32_t>(k), "", "", 0);
        }
        run.figures.add = Ms(t0, Clock::now());
        StoreLoadWrite(doc, run, view);
    } else {
        CQVXCrossDocDataToProg doc;
        for (int k : arrivals) {
            std::string item = "EMP-NAME", prog = "PAYCALC";
            uint32_t line = 100;
            if (run.shape == Shape::subjects) item = Format("ITEM-%07d", k);
            if (run.shape == Shape::users) prog = Format("PROG%07d", k);
            if (run.shape == Shape::places) line = static_cast<uint32_t>(k / 2);  // every line twice
            doc.AddData(k % 3 ? 0x80 : 0x40, item.c_str(), "EMP-REC", prog.c_str(), src, 12, "", "", 0, src,
                        line, "", "", 0);
        }
        run.figures.add = Ms(t0, Clock::now());
        StoreLoadWrite(doc, run, view);
    }
}

void* RunThread(void* p) {
    Measure(*static_cast<Run*>(p));
    return nullptr;
}

// Runs the measurement on a thread of a small fixed stack.
bool MeasureOnSmallStack(Run& run) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    bool ok = pthread_create(&thread, &attr, RunThread, &run) == 0;
    pthread_attr_destroy(&attr);
    if (ok) pthread_join(thread, nullptr);
    return ok && run.figures.ok;
}

// Runs the measurement in a child process, so that no run inherits the heap
// of another; the figures come back through a pipe. The child's peak memory
// raises peakKiB.
bool MeasureInChild(Run& run, long& peakKiB) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        const bool ok = MeasureOnSmallStack(run);
        run.figures.ok = ok;
        const ssize_t written = write(fds[1], &run.figures, sizeof run.figures);
        _exit(written == static_cast<ssize_t>(sizeof run.figures) ? 0 : 1);
    }
    close(fds[1]);
    Figures figures;
    const ssize_t got = read(fds[0], &figures, sizeof figures);
    close(fds[0]);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    peakKiB = std::max(peakKiB, ru.ru_maxrss);
    if (got != static_cast<ssize_t>(sizeof figures) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    run.figures = figures;
    return run.figures.ok;
}

const char* ShapeName(Shape s) {
    switch (s) {
        case Shape::subjects: return "n data items";
        case Shape::users: return "n programs of one item";
        case Shape::places: return "n places of one program";
        case Shape::copies: return "n copies of one program";
        case Shape::fileGroups: return "n/4 files, grouped";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (const int n = std::atoi(argv[i]); n > 1) sizes.push_back(n);
    if (sizes.empty()) sizes = {12500, 25000, 50000, 100000};
    std::sort(sizes.begin(), sizes.end());
    const fs::path root = fs::temp_directory_path() / ("crossref_bench." + std::to_string(getpid()));
    fs::create_directories(root);

    std::printf("Each phase the best of %d runs; ratio: total against the size before when that is half.\n",
                kRepeats);
    std::printf("%-26s %-10s %8s %9s %9s %9s %9s %9s %7s\n", "shape", "order", "n", "add ms", "store ms",
                "load ms", "write ms", "total ms", "ratio");
    const Shape shapes[] = {Shape::subjects, Shape::users, Shape::places, Shape::copies, Shape::fileGroups};
    const Order orders[] = {Order::ascending, Order::descending, Order::shuffled};
    bool failed = false;
    long peakKiB = 0;
    for (Shape shape : shapes) {
        for (Order order : orders) {
            double previousTotal = 0;
            int previousN = 0;
            for (int n : sizes) {
                Figures best;
                for (int r = 0; r < kRepeats; ++r) {
                    Run run{shape, order, n, root.string(), {}};
                    if (!MeasureInChild(run, peakKiB)) {
                        std::printf("%-26s %-10s %8d  run failed\n", ShapeName(shape), OrderName(order), n);
                        failed = true;
                        break;
                    }
                    const Figures& f = run.figures;
                    if (r == 0) best = f;
                    best.add = std::min(best.add, f.add);
                    best.store = std::min(best.store, f.store);
                    best.load = std::min(best.load, f.load);
                    best.write = std::min(best.write, f.write);
                }
                const double total = best.add + best.store + best.load + best.write;
                std::string ratio = "";
                if (previousN * 2 == n && previousTotal > 0) ratio = Format("%.2f", total / previousTotal);
                std::printf("%-26s %-10s %8d %9.1f %9.1f %9.1f %9.1f %9.1f %7s\n", ShapeName(shape),
                            OrderName(order), n, best.add, best.store, best.load, best.write, total,
                            ratio.c_str());
                std::fflush(stdout);
                previousTotal = total;
                previousN = n;
            }
        }
    }
    std::printf("peak memory of a run %.1f MiB; every run in a process of its own, on a 256 KiB stack\n",
                peakKiB / 1024.0);
    fs::remove_all(root);
    return failed ? 1 : 0;
}
