// dbmbuild OUT.dbm FILE.sai...: creates an analysis database through the
// library, as database generation does.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"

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
    return 0;
}
