// Build-time generator of the product's base-information file
// (Default/baseinfo.smf): the default system's document definition map
// with the categories, their type-link roots and the keywords the store
// names, and the supplied definitions of every document.
#include <cstdio>
#include <filesystem>

#include "platform/fs/native_name.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/QVXStandardDataMap.h"

namespace {

// The keyword ids of the system structure's three levels and the document.
const char* const kKeywordIds[] = {
    "SYSTEM-ID",       "SYSTEM-NAME",       "SYSTEM-OUTLINE",       "SUBSYSTEM-ID",
    "SUBSYSTEM-NAME",  "SUBSYSTEM-OUTLINE", "PROCESS-ID",           "PROCESS-NAME",
    "PROCESS-OUTLINE", "DOCUMENT-TITLE",    "DOCUMENT-CREATE-DATE",
};

void BuildBaseInfo(CQVXSysManage& root) {
    root.SetSystemId("Default");
    root.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
    root.SetApplyDicType(1);
    CQVXDataMap& map = *root.GetDataMap();
    for (unsigned category = 1; category <= 3; ++category) {
        CQVXDocCategory cat;
        cat.SetCategoryNo(category);
        cat.SetCategory(CQVXDataMap::CategoryKey(category));
        map.AddDocCategory(&cat);
        CQVXDataLink link;
        link.SetKey(CQVXDataMap::CategoryKey(category));
        map.AddDocTypeLink(&link);
    }
    uint32_t no = 1;
    for (const char* id : kKeywordIds) {
        CQVXDocKeyword keyword;
        keyword.SetKeywordNo(no++);
        keyword.SetKeywordId(id);
        map.AddDocKeyword(&keyword);
    }
    // Every category and document the product offers.
    QVXAddStandardDocuments(map);
    // Programs of the Windows/UNIX series: the file documents name their
    // organisations as the module definition does.
    root.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetTargetFlag(1);
}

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
        default: return "failed";
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmkbaseinfo OUTPUT\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(
        std::filesystem::path(platform::fs::NativePath(argv[1])).parent_path(), ec);
    CQVXSysManage root;
    BuildBaseInfo(root);
    CQVXSmfAccess access;
    if (access.OpenSmf(argv[1], CQVXSmfAccess::modeCreate, 1) || access.WriteSmf(&root) ||
        access.CloseSmf()) {
        std::fprintf(stderr, "qvmkbaseinfo: %s: %s (error %u)\n", argv[1], ErrorText(access.GetErrorCode()),
                     access.GetErrorCode());
        return 1;
    }
    return 0;
}
