// dbmbuild OUT.dbm FILE.sai...: creates an analysis database through the
// library, as database generation does, and lists the programs that were
// analysed with errors (their facts are in the database as far as they go).
// A .sai that cannot be read is left out and listed with the reason: the
// build documents what it can (exit 3); only a build in which no file could
// be read fails (exit 1), and then the previous database stays as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "dbgen/saicheck/QVXSaiCheck.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcobolc/analyser.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace {

enum { kOk = 0, kFailed = 1, kUsage = 2, kPartial = 3 };

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: dbmbuild OUT.dbm FILE.sai...\n");
        return kUsage;
    }
    const char* out = argv[1];
    // The diagnostics each .sai keeps tell which programs were analysed with
    // errors; the list is made while the files are checked.
    std::vector<std::string> readable;
    std::vector<QVXUnreadSai> unread;
    std::string withErrors;
    QVXCheckSaiFiles(std::vector<std::string>(argv + 2, argv + argc), readable, unread,
                     [&](const std::string&, const outside::kcobolc::SaiData& data) {
                         const size_t n = outside::kcobolc::Analyser::ErrorCount(data);
                         if (!n) return;
                         withErrors += platform::text::Format("  %s: %zu error%s\n", data.sourcePath.c_str(),
                                                              n, n == 1 ? "" : "s");
                         std::string lines = outside::kcobolc::Analyser::FormatDiagnostics(data, true);
                         for (size_t at = 0; at < lines.size();) {
                             size_t end = lines.find('\n', at);
                             withErrors += "    " + lines.substr(at, end - at) + "\n";
                             at = end == std::string::npos ? lines.size() : end + 1;
                         }
                     });
    std::vector<const char*> list;
    for (const std::string& path : readable) list.push_back(path.c_str());
    if (list.empty()) {
        std::fprintf(stderr, "dbmbuild: %s: not built, no .sai file could be read:\n", out);
        for (const QVXUnreadSai& u : unread)
            std::fprintf(stderr, "  %s: %s\n", u.m_strPath.c_str(), u.m_strReason.c_str());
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
        for (const QVXUnreadSai& u : unread)
            std::printf("  %s: %s\n", u.m_strPath.c_str(), u.m_strReason.c_str());
        return kPartial;
    }
    return kOk;
}
