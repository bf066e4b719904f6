// What the end-to-end benchmarks share (run by hand, not tests): files in
// CP932, child processes with their time and peak memory, and users of the
// suite made from the build, each with a product folder, registry, runtime
// folder and system of its own, and the sample's batch option files.
#pragma once

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lines of ASCII or UTF-8 text written as CP932 with CR LF.
inline void WriteCp932(const fs::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += platform::text::FromUtf8(l) + "\r\n";
    WriteAll(path, text);
}

// ---------------------------------------------------------------- processes

struct ChildResult {
    int rc = -1;
    double wall = 0, cpu = 0;
    long maxRssKiB = 0;
};

// This process's environment with some variables replaced or added.
inline std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        if (!overrides.count(key)) env.push_back(kv);
    }
    for (const auto& [k, v] : overrides) env.push_back(k + "=" + v);
    return env;
}

// Starts a program with its output and errors appended to a file; -1 when it
// cannot be started. The child is forked, not spawned from this process's
// own address space: a process's peak memory counts that of the address
// space it was started from, which would then be this process's peak.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& out) {
    std::vector<char*> a, e;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe in the child of a threaded process.
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(127);
        execve(a[0], a.data(), e.data());
        _exit(127);
    }
    return pid;
}

inline double CpuSeconds(const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// Runs a program to its end: exit code (128 + the signal that ended it),
// elapsed and CPU time, peak resident memory.
inline ChildResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& out) {
    // The forked child starts with what this process holds: give back what is free.
    malloc_trim(0);
    ChildResult r;
    const auto t0 = Clock::now();
    const pid_t pid = Spawn(argv, env, out);
    if (pid < 0) return r;
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    r.wall = Seconds(t0, Clock::now());
    r.cpu = CpuSeconds(u);
    r.maxRssKiB = u.ru_maxrss;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return r;
}

// ---------------------------------------------------------------- builds

// The programs, libraries and product files of a build of the suite: this
// one, or another build folder (an older one, for figures side by side).
struct Build {
    fs::path bin, lib, templates, baseinfo, source;
    std::string Program(const char* name) const { return (bin / name).string(); }
};

inline Build ThisBuild() {
    return {QV_BIN_DIR, QV_LIB_DIR, QV_TEMPLATE_DIR, QV_BASEINFO_FILE, QV_SOURCE_DIR};
}

// The build in a build folder of this project, with the sources it was
// configured from (its CMake cache names them); false when it is none.
inline bool BuildAt(const fs::path& folder, Build& b) {
    std::istringstream cache(ReadAll(folder / "CMakeCache.txt"));
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) b.source = line.substr(key.size());
    b.bin = folder / "bin";
    b.lib = folder / "lib";
    b.templates = folder / "product-templates";
    b.baseinfo = folder / "product" / "Default" / "baseinfo.smf";
    return !b.source.empty() && fs::is_regular_file(b.bin / "qvfilelink") && fs::is_directory(b.templates) &&
           fs::is_regular_file(b.baseinfo);
}

// ---------------------------------------------------------------- users

// One user of the suite: registry, named objects, system and database folder of its own.
struct Worker {
    fs::path home, registry, runtime, system, db, tmp;
    std::vector<std::string> env;
};

inline std::string MachineSeed(const fs::path& product, const Build& build = ThisBuild()) {
    std::string seed = ReadAll(build.source / "product/registry/HKLM.reg.in");
    for (auto [key, value] : {std::pair<std::string, std::string>{"@PRODUCT_DIR@", product.string()},
                              {"@LIB_DIR@", build.lib.string()}})
        for (size_t at; (at = seed.find(key)) != std::string::npos;) seed.replace(at, key.size(), value);
    return seed;
}

// A product folder of the build: catalogues, settings, default system (with
// the base information the build makes), templates and its HKLM seed.
inline void MakeProduct(const fs::path& product, const Build& build = ThisBuild()) {
    const fs::path source = build.source / "product";
    fs::create_directories(product);
    for (const auto& f : fs::directory_iterator(source))
        if (f.is_regular_file() && f.path().filename() != "CMakeLists.txt")
            fs::copy_file(f.path(), product / f.path().filename());
    fs::copy(source / "Default", product / "Default", fs::copy_options::recursive);
    fs::copy_file(build.baseinfo, product / "Default" / "baseinfo.smf");
    fs::create_directories(product / "Template");
    for (const auto& f : fs::directory_iterator(build.templates))
        fs::copy_file(f.path(), product / "Template" / f.path().filename());
    WriteAll(product / "HKLM.reg", MachineSeed(product, build));
}

// Every user has a product folder of its own: the system management files,
// the product's base information among them, are opened for exclusive use,
// so two runs reading one base-information file at once would refuse each
// other. The system is registered under systemId.
inline bool MakeWorker(Worker& w, const fs::path& home, const std::string& systemId,
                       const Build& build = ThisBuild()) {
    w.home = home;
    const fs::path product = home / "product";
    MakeProduct(product, build);
    w.registry = home / "registry";
    w.runtime = home / "run";
    w.system = home / "system";
    w.db = home / "db";
    w.tmp = home / "tmp";
    for (const auto& d : {w.registry, w.runtime / "qv-mirvel", w.db, w.tmp}) fs::create_directories(d);
    fs::permissions(w.runtime, fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(w.runtime / "qv-mirvel", fs::perms::owner_all, fs::perm_options::replace);
    w.env = Environment({{"QVX_REGISTRY_DIR", w.registry.string()},
                         {"XDG_RUNTIME_DIR", w.runtime.string()},
                         {"TMPDIR", w.tmp.string()},
                         {"QT_QPA_PLATFORM", "offscreen"}});
    const std::string log = (home / "setup.txt").string();
    return Run({build.Program("qvreg"), "import", (product / "HKLM.reg").string()}, w.env, log).rc == 0 &&
           Run({build.Program("qvsamplesys"), w.system.string(), systemId}, w.env, log).rc == 0;
}

// The sample's batch option file of a kind (WORD, HTML, LIST, CSV) with the
// values given by key replaced, CP932 with CR LF.
inline std::string OptionFile(const std::string& kind, const std::map<std::string, std::string>& values) {
    // The sample's option files are kept in UTF-8 in the tree.
    const std::string utf8 =
        ReadAll(fs::path(QV_SOURCE_DIR) / "samples/payroll/batch" / ("PAYROLL_" + kind + ".OPT"));
    std::string out;
    std::istringstream in(utf8);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos && values.count(line.substr(0, eq)))
            line = line.substr(0, eq + 1) + values.at(line.substr(0, eq));
        out += platform::text::FromUtf8(line) + "\r\n";
    }
    return out;
}

}  // namespace bench
