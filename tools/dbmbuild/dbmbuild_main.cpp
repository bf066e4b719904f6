// dbmbuild OUT.dbm FILE.sai...: creates an analysis database through the
// library, as database generation does, and lists the programs that were
// analysed with errors (their facts are in the database as far as they go).
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dbmbuild OUT.dbm FILE.sai...\n");
        return 2;
    }
    CQVXCobolAPI api;
    if (!api.Load(1)) {
        std::fprintf(stderr, "dbmbuild: the analysis library cannot be loaded (COBOL product folder)\n");
        return 1;
    }
    std::vector<const char*> list(argv + 2, argv + argc);
    list.push_back(nullptr);
    api.KTACreateDB(0, argv[1], list.data());
    tagKTAERRORINFO e{};
    api.GetLastAPIError(&e);
    // Success is judged by the error record, as the callers do.
    if (e.oType || e.oCode || e.aType || e.aCode) {
        std::fprintf(stderr, "dbmbuild: %s: error %d %d %d %d %s\n", argv[1], e.oType, e.oCode, e.aType,
                     e.aCode, e.message);
        return 1;
    }
    // The diagnostics each .sai keeps tell which programs were analysed with errors.
    size_t withErrors = 0;
    for (int i = 2; i < argc; ++i) {
        outside::kcobolc::SaiData data;
        std::string error;
        if (!outside::kcobolc::SaiFileIO::Read(argv[i], data, error)) continue;
        const size_t n = outside::kcobolc::Analyser::ErrorCount(data);
        if (!n) continue;
        if (!withErrors++) std::printf("dbmbuild: programs analysed with errors:\n");
        std::printf("  %s: %zu error%s\n", data.sourcePath.c_str(), n, n == 1 ? "" : "s");
        std::string lines = outside::kcobolc::Analyser::FormatDiagnostics(data, true);
        for (size_t at = 0; at < lines.size();) {
            size_t end = lines.find('\n', at);
            std::printf("    %s\n", lines.substr(at, end - at).c_str());
            at = end == std::string::npos ? lines.size() : end + 1;
        }
    }
    return 0;
}
