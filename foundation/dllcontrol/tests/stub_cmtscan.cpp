// Stand-in comment scanner for tests. A source whose file name holds "@N"
// answers N without writing; any other source gets a comment file holding
// the source path and the four format bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
int g_calls = 0;
}

extern "C" {
int QvTestScannerCalls() {
    return g_calls;
}
void QvTestResetScanner() {
    g_calls = 0;
}

int CommentAnalyzer(const char* source, const char* output, const char* format) {
    ++g_calls;
    if (!source || !output || !format) return 1;
    const char* slash = std::strrchr(source, '/');
    const char* at = std::strchr(slash ? slash : source, '@');
    if (at) return std::atoi(at + 1);
    std::FILE* f = std::fopen(output, "wb");
    if (!f) return 5;
    std::fprintf(f, "%s|%02X%02X%02X%02X", source, static_cast<unsigned char>(format[0]),
                 static_cast<unsigned char>(format[1]), static_cast<unsigned char>(format[2]),
                 static_cast<unsigned char>(format[3]));
    return std::fclose(f) == 0 ? 0 : 7;
}
}
