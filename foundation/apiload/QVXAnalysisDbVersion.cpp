// The version check document generation makes before it starts.
#include "foundation/apiload/QVXAnalysisDbVersion.h"

#include <memory>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/fs/files.h"

int CheckAnalysisDbVersion(const std::string& database, uint8_t mode) {
    if (database.empty() || !platform::fs::IsFile(database)) return 2;
    auto api = std::make_unique<CQVXCobolAPI>();
    if (!api->Load(mode)) return 2;
    if (!api->KTAOpenDB(database.c_str())) {
        tagKTAERRORINFO error{};
        api->GetLastAPIError(&error);
        return error.aType == 24 ? 1 : 2;
    }
    int version = 0;
    const int result = api->KTAGetDBVersion(&version) ? (version == 4 ? 0 : 1) : 2;
    api->KTACloseDB();
    return result;
}
