// Fuzzes the project-file and team-environment readers: the input is the
// file; both readers and the lookups of a name taken from it run on it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project_file.h"
#include "team_environment.h"

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/qv-projfile-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) std::abort();
    ::close(fd);
    g_path = pattern;
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    outside::qvprojapi::ProjectFile project;
    if (outside::qvprojapi::ReadProjectFile(g_path, project) == 0)
        (void)outside::qvprojapi::ProjectTargetList(g_path, project);
    outside::qvprojapi::TeamEnvironment env;
    if (outside::qvprojapi::ReadTeamEnvironment(g_path, env)) {
        const std::string name(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
        (void)env.FindProduct(name);
        (void)env.FindProject("$" + name);
    }
    return 0;
}
