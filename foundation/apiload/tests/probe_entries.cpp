// Item-dictionary libraries of the probe tests: only the start and end
// entries (or one of them), answering as the test's environment says and
// noting each end call in a file.
#include <cstdio>
#include <cstdlib>

#define QVX_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef QVX_PROBE_NO_INIT
// QVAPITEST_PROBE_INIT: the answer (0 when unset); a nonzero answer leaves
// the handle null.
QVX_EXPORT int InitializeORL(void** library) {
    const char* answer = std::getenv("QVAPITEST_PROBE_INIT");
    const int result = answer ? std::atoi(answer) : 0;
    static int context = 0;
    *library = result == 0 ? &context : nullptr;
    return result;
}
#endif

#ifndef QVX_PROBE_NO_QUIT
// Appends "quit set" or "quit null" to the file QVAPITEST_PROBE_LOG names.
QVX_EXPORT int QuitORL(void* library) {
    if (const char* log = std::getenv("QVAPITEST_PROBE_LOG"))
        if (FILE* f = std::fopen(log, "a")) {
            std::fputs(library ? "quit set\n" : "quit null\n", f);
            std::fclose(f);
        }
    return library ? 0 : -1;
}
#endif
