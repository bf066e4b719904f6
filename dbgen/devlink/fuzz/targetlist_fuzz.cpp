// Fuzzes the target list reader: the first byte picks the run mode, the
// rest is the list file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dbgen/devlink/CQVXEntInterface.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No registry: no catalogue, no project manager, quiet texts only.
    setenv("QVX_REGISTRY_DIR", "/nonexistent/qv-fuzz-registry", 1);
    char pattern[] = "/tmp/qv-targetlist-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) std::abort();
    ::close(fd);
    g_path = pattern;
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    CQVXSysManage sys;
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    ext->SetCobolFileExt("\"cob\",\"cbl\"");
    ext->SetCobolCopyExt("cpy");
    ext->SetDisplayDefExt("\"smd\"");
    CQVXEntInterface ent(data[0] % 5, g_path.c_str(), 0, &sys, 1);
    (void)ent.GetProjectOnly();
    (void)ent.GetTeamOnly();
    return 0;
}
