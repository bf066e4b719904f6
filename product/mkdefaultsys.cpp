// Build-time generator of the default system's management file
// (Default/Default.SMF), which every new system starts as a copy of: the
// store's default system, with the supplied document definitions and the
// options of a COBOL system. Usage: qvmkdefaultsys OUTPUT
#include <cstdio>
#include <filesystem>

#include "platform/fs/native_name.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/QVXDefaultSystem.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmkdefaultsys OUTPUT\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(
        std::filesystem::path(platform::fs::NativePath(argv[1])).parent_path(), ec);
    std::filesystem::remove(platform::fs::NativePath(argv[1]), ec);
    CQVXSysManage sys;
    QVXMakeDefaultSystem(sys);
    CQVXSmfAccess access;
    if (access.OpenSmf(argv[1], CQVXSmfAccess::modeCreate, 1) || access.WriteSmf(&sys) || access.CloseSmf()) {
        std::fprintf(stderr, "qvmkdefaultsys: cannot write %s (error %u)\n", argv[1], access.GetErrorCode());
        return 1;
    }
    return 0;
}
