// Build-time generator of the product's base-information file
// (Default/baseinfo.smf): the default system's document definition map
// with the categories, their type-link roots and the keywords the store names.
#include <cstdio>
#include <filesystem>

#include "sysstore/CQVXSmfAccess.h"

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
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmkbaseinfo OUTPUT\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path(), ec);
    CQVXSysManage root;
    BuildBaseInfo(root);
    CQVXSmfAccess access;
    if (access.OpenSmf(argv[1], CQVXSmfAccess::modeCreate, 1) || access.WriteSmf(&root) ||
        access.CloseSmf()) {
        std::fprintf(stderr, "qvmkbaseinfo: %s: error %u\n", argv[1], access.GetErrorCode());
        return 1;
    }
    return 0;
}
