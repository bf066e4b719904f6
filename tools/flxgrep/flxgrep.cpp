// flxgrep [--raw] [-r] [-i] PATTERN FILE...: prints the lines of CP932 files
// that match PATTERN through the search engine (plain text, or a regular
// expression with -r; -i ignores ASCII case of plain text). The pattern is
// taken and lines are printed in UTF-8; with --raw, or in a Shift-JIS
// locale, both are Shift-JIS bytes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comment/regex/qvregex.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: flxgrep [--raw] [-r] [-i] PATTERN FILE...\n");
    return 2;
}

std::string EngineMessage(tagZELFINDINFO& info) {
    // Without a handle (a failed start) the engine has no text and overwrites
    // the code with its own, so the code is taken first.
    const int code = info.nErrorCode;
    const char* msg = zelFindGetMsg(&info);
    return msg ? txt::Console(msg) : "error " + std::to_string(code);
}

}  // namespace

int main(int argc, char** argv) {
    txt::TakeRawOption(argc, argv);
    bool regex = false, ignoreCase = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
        if (std::strcmp(argv[i], "-r") == 0)
            regex = true;
        else if (std::strcmp(argv[i], "-i") == 0)
            ignoreCase = true;
        else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else
            return Usage();
    }
    if (argc - i < 2) return Usage();
    const std::string pattern = txt::ConsoleIsUtf8() ? txt::FromUtf8(argv[i++]) : std::string(argv[i++]);
    // The pattern is a text for the console; the files are names on disk.
    platform::fs::ArgumentsToSystem(argc - i, argv + i);

    tagZELFINDINFO info{};
    if (!zelFindInit(&info)) {
        std::fprintf(stderr, "flxgrep: %s\n", EngineMessage(info).c_str());
        return 2;
    }
    if (!zelFindSetStr(&info, pattern.c_str(), regex ? 1 : 0)) {
        std::fprintf(stderr, "flxgrep: %s\n", EngineMessage(info).c_str());
        zelFindClose(&info);
        return 2;
    }
    const bool several = argc - i > 1;
    bool any = false, failed = false;
    for (; i < argc; ++i) {
        // Only a regular file: a FIFO would block, a device never end.
        std::string data, why;
        if (!platform::fs::ReadInputFile(argv[i], data, platform::fs::kDefaultInputLimit, &why)) {
            std::fprintf(stderr, "flxgrep: %s: cannot read: %s\n", txt::Console(argv[i]).c_str(),
                         why.c_str());
            failed = true;
            continue;
        }
        size_t pos = 0;
        while (pos < data.size()) {
            size_t lf = data.find('\n', pos);
            std::string line = data.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
            pos = lf == std::string::npos ? data.size() : lf + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            info.nStartPos = 0;
            info.nDirection = 0;
            info.nMatchCase = ignoreCase ? 0 : 1;
            if (zelFindExec(&info, line.c_str())) {
                any = true;
                std::string out = txt::Console(line);
                if (several)
                    std::printf("%s:%s\n", txt::Console(argv[i]).c_str(), out.c_str());
                else
                    std::printf("%s\n", out.c_str());
            } else if (info.nErrorCode != 0) {
                std::fprintf(stderr, "flxgrep: %s: %s\n", txt::Console(argv[i]).c_str(),
                             EngineMessage(info).c_str());
                failed = true;
            }
        }
    }
    zelFindClose(&info);
    return failed ? 2 : any ? 0 : 1;
}
