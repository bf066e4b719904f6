// dbmbuild OUT.dbm FILE.sai...: creates an analysis database through the
// library, as database generation does, and lists the programs that were
// analysed with errors (their facts are in the database as far as they go).
// A .sai that cannot be read is left out and listed with the reason: the
// build documents what it can (exit 3); only a build in which no file could
// be read fails (exit 1), and then the previous database stays as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/text/sjis.h"

namespace {

enum { kOk = 0, kFailed = 1, kUsage = 2, kPartial = 3 };

struct Unread {
    std::string path, why;
};

void PrintUnread(const std::vector<Unread>& unread) {
    for (const Unread& u : unread) std::printf("  %s: %s\n", u.path.c_str(), u.why.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dbmbuild OUT.dbm FILE.sai...\n");
        return kUsage;
    }
    const char* out = argv[1];
    // The diagnostics each .sai keeps tell which programs were analysed with
    // errors; the list is made while the files are checked.
    std::vector<const char*> list;
    std::vector<Unread> unread;
    std::string withErrors;
    for (int i = 2; i < argc; ++i) {
        outside::kcobolc::SaiData data;
        std::string error;
        if (!outside::kcobolc::SaiFileIO::Read(argv[i], data, error)) {
            unread.push_back({argv[i], error});
            continue;
        }
        list.push_back(argv[i]);
        const size_t n = outside::kcobolc::Analyser::ErrorCount(data);
        if (!n) continue;
        withErrors +=
            platform::text::Format("  %s: %zu error%s\n", data.sourcePath.c_str(), n, n == 1 ? "" : "s");
        std::string lines = outside::kcobolc::Analyser::FormatDiagnostics(data, true);
        for (size_t at = 0; at < lines.size();) {
            size_t end = lines.find('\n', at);
            withErrors += "    " + lines.substr(at, end - at) + "\n";
            at = end == std::string::npos ? lines.size() : end + 1;
        }
    }
    if (list.empty()) {
        std::fprintf(stderr, "dbmbuild: %s: not built, no .sai file could be read:\n", out);
        for (const Unread& u : unread) std::fprintf(stderr, "  %s: %s\n", u.path.c_str(), u.why.c_str());
        return kFailed;
    }
    list.push_back(nullptr);

    CQVXCobolAPI api;
    if (!api.Load(1)) {
        std::fprintf(stderr, "dbmbuild: the analysis library cannot be loaded (COBOL product folder)\n");
        return kFailed;
    }
    api.KTACreateDB(0, out, list.data());
    tagKTAERRORINFO e{};
    api.GetLastAPIError(&e);
    // Success is judged by the error record, as the callers do.
    if (e.oType || e.oCode || e.aType || e.aCode) {
        std::fprintf(stderr, "dbmbuild: %s: not built: %s\n", out, KTAErrorText(e).c_str());
        return kFailed;
    }
    if (!withErrors.empty()) std::printf("dbmbuild: programs analysed with errors:\n%s", withErrors.c_str());
    if (!unread.empty()) {
        std::printf("dbmbuild: %s: built without %zu file%s that could not be read:\n", out, unread.size(),
                    unread.size() == 1 ? "" : "s");
        PrintUnread(unread);
        return kPartial;
    }
    return kOk;
}
