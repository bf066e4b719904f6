// Stand-in comment dialog library for tests: each entry answers its own
// number plus one, and records the folder it was loaded in.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace {
// The size leaves room for the longest path plus its terminator; an empty string means the folder
// could not be read.
char g_loadCwd[PATH_MAX + 1];
void* g_lastArgs[5];
// The constructor attribute runs this while the library is being loaded, so the folder kept is the
// one current at that moment, even if the process changes folder later.
__attribute__((constructor)) void RememberCwd() {
    if (!::getcwd(g_loadCwd, sizeof g_loadCwd)) g_loadCwd[0] = '\0';
}
// Slots an entry does not pass are set to null, so nothing from an earlier call remains.
int Record(int result, void* a, void* b, void* c, void* d = nullptr, void* e = nullptr) {
    g_lastArgs[0] = a;
    g_lastArgs[1] = b;
    g_lastArgs[2] = c;
    g_lastArgs[3] = d;
    g_lastArgs[4] = e;
    return result;
}
}  // namespace

extern "C" {
const char* QvTestLoadCwd() {
    return g_loadCwd;
}
void* const* QvTestLastArgs() {
    return g_lastArgs;
}

int QVXCommentRuleFileEdit(void* b, void* h, void* m) {
    return Record(1, b, h, m);
}
int QVXCommentRuleFileSet(void* b, void* h, void* m) {
    return Record(2, b, h, m);
}
int QVXExportCommentRuleFile(void* b, void* s, void* r, void* h, void* m) {
    return Record(3, b, s, r, h, m);
}
int QVXGetDescriptionCommentRuleFile(void* b, void* d, void* h, void* m) {
    if (d) *static_cast<std::string*>(d) = "description";
    return Record(4, b, d, h, m);
}
// The answers step from 4 to 6 here; no entry returns 5.
int QVXItemdicEnviroment(void* b, void* h, void* m) {
    return Record(6, b, h, m);
}
int QVXItemdicFile(void* b, void* d, void* h, void* m) {
    return Record(7, b, d, h, m);
}
int QVXItemdicSet(void* b, void* d, void* h, void* m) {
    return Record(8, b, d, h, m);
}
#ifndef QVX_TEST_OMIT_EXPORT
// Defining QVX_TEST_OMIT_EXPORT builds the library without this symbol.
int QVXItemdicConvertRule(void* b, void* c, void* h, void* m) {
    return Record(9, b, c, h, m);
}
#endif
}
