// Build-time generator of the product's base-information file
// (Default/baseinfo.smf): the default system, whose document definition
// map every read of a system merges into the system's own.
#include <cstdio>
#include <filesystem>

#include "platform/fs/native_name.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/QVXDefaultSystem.h"

namespace {

// The access object's error code in words.
const char* ErrorText(uint32_t code) {
    switch (code) {
        case QVX_SMF_ERR_MEMORY: return "out of memory";
        case QVX_SMF_ERR_OPEN: return "the file cannot be opened";
        case QVX_SMF_ERR_NOT_FOUND_FILE: return "the file does not exist";
        case QVX_SMF_ERR_BAD_PATH: return "the path is not valid";
        case QVX_SMF_ERR_TOO_MANY_FILES: return "too many files are open";
        case QVX_SMF_ERR_ACCESS: return "access is denied";
        case QVX_SMF_ERR_DIR_FULL: return "the folder is full";
        case QVX_SMF_ERR_HARD_IO: return "a hardware input/output error";
        case QVX_SMF_ERR_SHARING: return "the file is in use by another program";
        case QVX_SMF_ERR_DISK_FULL: return "the disk is full";
        case QVX_SMF_ERR_LOCK: return "the file cannot be locked";
        case QVX_SMF_ERR_UNLOCK: return "the file cannot be unlocked";
        case QVX_SMF_ERR_SEEK: return "the file cannot be positioned";
        case QVX_SMF_ERR_ARCHIVE: return "the file cannot be written whole (disk full or damaged contents)";
        case QVX_SMF_ERR_CLOSE: return "the file cannot be closed";
        // A code without a case of its own gives plain "failed"; the caller prints the number too,
        // so such codes can still be told apart.
        default: return "failed";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before argv[1] is read, so that the folder creation, the open and the error message
    // work on the same text.
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmkbaseinfo OUTPUT\n");
        return 2;
    }
    std::error_code ec;
    // The overload with ec does not throw. A bare name such as out.smf has an empty parent path,
    // and a folder that could not be made shows up when OpenSmf fails.
    std::filesystem::create_directories(
        std::filesystem::path(platform::fs::NativePath(argv[1])).parent_path(), ec);
    CQVXSysManage root;
    QVXMakeDefaultSystem(root);
    // Set after the default system is made and before the write, so that 1 is the value stored.
    root.SetApplyDicType(1);
    CQVXSmfAccess access;
    // A nonzero return stops the chain, so the code reported is that of the step that failed. A
    // failed close counts as a failed run too.
    if (access.OpenSmf(argv[1], CQVXSmfAccess::modeCreate, 1) || access.WriteSmf(&root) ||
        access.CloseSmf()) {
        std::fprintf(stderr, "qvmkbaseinfo: %s: %s (error %u)\n", argv[1], ErrorText(access.GetErrorCode()),
                     access.GetErrorCode());
        return 1;
    }
    return 0;
}
