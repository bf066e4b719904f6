// Build and dump time, database size and peak memory of the analysis
// library on N generated programs (run by hand, not a test): 500, 1000 and
// 2000 programs show whether the cost grows linearly. Other counts may be
// given on the command line (a small one suits a profiler).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/registry/registry.h"
#include "tools/dbmdump/CQVXDbmDumper.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the line ends as they are, and a file that can't be opened yields an empty
    // string rather than an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Rename(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the old name is
    // not replaced again. An empty "from" would match at every position and the loop would not
    // end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Program k: the order fixtures with names of their own, sharing the copies.
std::vector<std::string> MakeSais(const std::string& dir, int count) {
    const std::string fix = KCA_FIXTURE_DIR;
    for (const char* copy : {"ORDREC.cpy", "ORDQTY.cpy"})
        fs::copy_file(fix + "/" + copy, dir + "/" + copy, fs::copy_options::overwrite_existing);
    const std::string mainText = ReadAll(fix + "/ORDMAIN.cob"), subText = ReadAll(fix + "/ORDSUB.cob");
    std::vector<std::string> sais;
    for (int k = 0; k < count; ++k) {
        const std::string n = std::to_string(k);
        const bool isMain = k % 2 == 0;
        // Even k makes a main program and odd k the subprogram it calls: OM0 calls "OS1", which k
        // = 1 generates with its own ON1 and SE1. The quotes are part of the match, so only the
        // quoted literal changes to the partner's name. With an odd count the last main names a
        // partner that is not generated.
        std::string text = isMain ? Rename(Rename(mainText, "ORDMAIN", "OM" + n), "\"ORDSUB\"",
                                           "\"OS" + std::to_string(k + 1) + "\"")
                                  : Rename(Rename(Rename(subText, "ORDSUB", "OS" + n), "ORDNEST", "ON" + n),
                                           "SUBENT", "SE" + n);
        const std::string src = dir + "/P" + n + ".cob";
        // The temporary stream is closed at the end of this statement, so the source is complete
        // on disk before the analyser runs.
        std::ofstream(src, std::ios::binary) << text;
        outside::kcobolc::CompileOptions options;
        options.source = src;
        options.search.copySuffixes = {"cpy"};
        outside::kcobolc::SaiData data;
        outside::kcobolc::Diagnostics diags;
        outside::kcobolc::Analyser::Run(options, data, diags);
        std::string error;
        const std::string sai = outside::kcobolc::CompileOptions::SaiPathFor(src);
        // A program whose .sai can't be written is left out, so the list may be shorter than
        // count; Measure divides by the list's size.
        if (outside::kcobolc::SaiFileIO::Write(sai, data, error)) sais.push_back(sai);
    }
    return sais;
}

// In a child, so that its peak memory is the library's alone.
void Measure(const std::string& dir, const std::vector<std::string>& sais) {
    // Output still buffered at the fork would be copied into the child and printed a second time
    // by its own flush.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        CQVXCobolAPI api;
        // Each failing step has its own exit code, 3 to 6, which the parent prints.
        if (!api.Load(1)) _exit(3);
        std::vector<const char*> list;
        for (const auto& s : sais) list.push_back(s.c_str());
        // The list ends with a null pointer, and its entries point into the strings of sais, which
        // must stay unchanged while it is used.
        list.push_back(nullptr);
        const std::string db = dir + "/BENCH.dbm";
        // The clock starts after the library is loaded, so loading is not part of the build time.
        auto t0 = std::chrono::steady_clock::now();
        api.KTACreateDB(0, db.c_str(), list.data());
        tagKTAERRORINFO e{};
        api.GetLastAPIError(&e);
        // The build counts as failed when any of the four codes is not zero.
        if (e.oType || e.oCode || e.aType || e.aCode) _exit(4);
        auto t1 = std::chrono::steady_clock::now();
        if (!api.KTAOpenDB(db.c_str())) _exit(5);
        std::string out;
        CQVXDbmDumper dumper(api);
        if (!dumper.Dump(out)) _exit(6);
        api.KTACloseDB();
        // The dump time covers opening and closing the database as well as the dump itself.
        auto t2 = std::chrono::steady_clock::now();
        auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        std::printf(
            "%5zu programs: build %8.1f ms (%.3f ms/program), dump %8.1f ms, database %7.1f KiB, dump %zu "
            "lines\n",
            sais.size(), ms(t0, t1), ms(t0, t1) / sais.size(), ms(t1, t2), fs::file_size(db) / 1024.0,
            static_cast<size_t>(std::count(out.begin(), out.end(), '\n')));
        // _exit does not flush stdio, so without this the figures could be lost.
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    struct rusage ru {};
    // wait4 returns the usage of this one child, so earlier, larger runs don't affect its peak.
    // Linux gives ru_maxrss in KiB, hence the division by 1024 below.
    wait4(pid, &status, 0, &ru);
    // A child ended by a signal has no exit code and is shown as -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("  run failed (%d)\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    else
        std::printf("                peak memory %.1f MiB\n", ru.ru_maxrss / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root =
        (fs::temp_directory_path() / ("kcanalysis_bench." + std::to_string(getpid()))).string();
    fs::create_directories(root);
    // A private registry naming the built library as the COBOL product.
    setenv("QVX_REGISTRY_DIR", root.c_str(), 1);
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL", 0, nullptr,
                        reg::REG_OPTION_NON_VOLATILE, reg::KEY_WRITE, nullptr, &key, nullptr);
    const std::string lib = KCA_LIB_DIR;
    // The size passed for a string value includes its terminating null, hence the + 1.
    reg::RegSetValueEx(key, "Product_Directory", 0, reg::REG_SZ,
                       reinterpret_cast<const reg::BYTE*>(lib.c_str()),
                       static_cast<reg::DWORD>(lib.size() + 1));
    reg::RegCloseKey(key);
    std::vector<int> counts;
    // Arguments that are not positive numbers are dropped; if none is left, the default counts
    // apply.
    for (int i = 1; i < argc; ++i)
        if (const int n = std::atoi(argv[i]); n > 0) counts.push_back(n);
    if (counts.empty()) counts = {500, 1000, 2000};
    for (int count : counts) {
        const std::string dir = root + "/n" + std::to_string(count);
        fs::create_directories(dir);
        // The sources are generated and analysed here in the parent, before Measure starts, so
        // that work is in none of the printed times.
        Measure(dir, MakeSais(dir, count));
    }
    fs::remove_all(root);
    return 0;
}
