// Prints lines per second of kcobolc and of cobc -fsyntax-only on the same
// generated COBOL sources, their ratio, and the rate at two sizes (linearity).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A program of about n data items and n paragraphs.
size_t Generate(const std::string& path, int n) {
    std::ofstream o(path);
    size_t lines = 0;
    auto L = [&](const std::string& s) {
        o << s << "\n";
        ++lines;
    };
    L("       IDENTIFICATION DIVISION.");
    L("       PROGRAM-ID. BENCH.");
    L("       DATA DIVISION.");
    L("       WORKING-STORAGE SECTION.");
    for (int i = 0; i < n; ++i) {
        L("       01  GRP-" + std::to_string(i) + ".");
        L("           05  FLD-A-" + std::to_string(i) + " PIC X(10) VALUE SPACES.");
        L("           05  FLD-B-" + std::to_string(i) + " PIC S9(7)V99 COMP-3 VALUE ZERO.");
        L("           05  FLD-C-" + std::to_string(i) + " PIC 9(4) COMP OCCURS 5.");
    }
    L("       PROCEDURE DIVISION.");
    L("       MAIN-PARA.");
    L("           PERFORM PARA-0 THRU PARA-" + std::to_string(n - 1));
    L("           STOP RUN.");
    for (int i = 0; i < n; ++i) {
        std::string s = std::to_string(i);
        L("       PARA-" + s + ".");
        L("           MOVE FLD-A-" + s + " TO FLD-A-" + std::to_string((i + 1) % n));
        L("           ADD FLD-B-" + s + " TO FLD-B-" + std::to_string((i + 1) % n));
        L("           IF FLD-C-" + s + " (1) > 10");
        L("               CALL \"SUBPGM\" USING FLD-A-" + s);
        L("           END-IF.");
    }
    return lines;
}

double RunSeconds(const std::vector<std::string>& argv) {
    std::fflush(stdout);  // the child must not repeat buffered output
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        std::vector<char*> a;
        for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 4000;
    fs::path dir = fs::temp_directory_path() / ("kcobolc_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int size : {n / 2, n}) {
        std::string src = (dir / ("BENCH" + std::to_string(size) + ".cob")).string();
        size_t lines = Generate(src, size);
        double k = RunSeconds({KCOBOLC_BIN, src});
        double c = RunSeconds({"cobc", "-fsyntax-only", src});
        std::printf("%zu lines: kcobolc %.0f lines/s", lines, k > 0 ? lines / k : 0.0);
        if (c > 0)
            std::printf(", cobc -fsyntax-only %.0f lines/s, ratio %.1f", lines / c, c / k);
        else
            std::printf(", cobc not available");
        std::printf("\n");
    }
    fs::remove_all(dir);
    return 0;
}
