// Scripted comment scanner for the workers' tests. By the source's file
// name: "@N" answers N without writing; "!stop" writes its comment file and
// then signals the comment job's stop event, as a user pressing the stop
// button during that source would. Any other source gets a comment file
// holding the source path and the four format bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sync/named_event.h"

namespace {
int g_calls = 0;
}

extern "C" {
int QvTestScannerCalls() {
    return g_calls;
}

int CommentAnalyzer(const char* source, const char* output, const char* format) {
    ++g_calls;
    if (!source || !output || !format) return 1;
    const char* slash = std::strrchr(source, '/');
    const char* name = slash ? slash + 1 : source;
    if (const char* at = std::strchr(name, '@')) return std::atoi(at + 1);
    std::FILE* f = std::fopen(output, "wb");
    if (!f) return 5;
    std::fprintf(f, "%s|%02X%02X%02X%02X", source, static_cast<unsigned char>(format[0]),
                 static_cast<unsigned char>(format[1]), static_cast<unsigned char>(format[2]),
                 static_cast<unsigned char>(format[3]));
    if (std::fclose(f) != 0) return 7;
    if (std::strstr(name, "!stop")) {
        platform::sync::NamedEvent stop;
        stop.Create("QVX_TOP_COMMENT_ANALYZE_TERMINATE", false);
        stop.Set();
    }
    return 0;
}
}
