// dbmdump [--raw] FILE.dbm: prints an analysis database through the library
// (texts in UTF-8; --raw keeps their Shift-JIS bytes), and
// checks that its references hold: a damaged database is listed as far as it
// goes, and the run ends with 1 and the damaged part named.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"
#include "tools/dbmdump/CQVXDbmDumper.h"
#include "tools/dbmdump/reference_check.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    platform::text::TakeRawOption(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dbmdump [--raw] FILE.dbm\n");
        return 2;
    }
    std::string why;
    if (!platform::fs::CheckInputFile(argv[1], UINT64_MAX, &why)) {
        std::fprintf(stderr, "dbmdump: %s: cannot read: %s\n", argv[1], why.c_str());
        return 1;
    }
    CQVXCobolAPI api;
    if (!api.Load(1)) {
        std::fprintf(stderr, "dbmdump: the analysis library cannot be loaded (COBOL product folder)\n");
        return 1;
    }
    if (!api.KTAOpenDB(argv[1])) {
        tagKTAERRORINFO e{};
        api.GetLastAPIError(&e);
        std::fprintf(stderr, "dbmdump: %s: cannot be opened: %s\n", argv[1], KTAErrorText(e).c_str());
        return 1;
    }
    std::string out;
    CQVXDbmDumper dumper(api);
    const bool ok = dumper.Dump(out);
    api.KTACloseDB();
    // Records lost on intact pages leave the dump short without a failed
    // query: their references tell.
    const std::vector<std::string> damaged = ok ? CheckDbmReferences(argv[1]) : std::vector<std::string>();
    for (const std::string& line : damaged) out += "FAILED damaged database: " + line + "\n";
    const std::string shown = platform::text::Console(out);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    for (const std::string& line : damaged)
        std::fprintf(stderr, "dbmdump: %s: damaged: %s\n", argv[1], platform::text::Console(line).c_str());
    if (!damaged.empty()) return 1;
    if (!ok) {
        // The dump ends with the line that says what failed.
        size_t end = out.size();
        if (end && out[end - 1] == '\n') --end;
        const size_t start = out.rfind('\n', end ? end - 1 : 0);
        const size_t begin = start == std::string::npos ? 0 : start + 1;
        const std::string last = out.substr(begin, end - begin);
        std::fprintf(stderr, "dbmdump: %s: %s\n", argv[1], platform::text::Console(last).c_str());
    }
    return ok ? 0 : 1;
}
