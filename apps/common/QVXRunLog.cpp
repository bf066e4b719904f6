// The child run log's name.
#include "apps/common/QVXRunLog.h"

#include "platform/fs/path.h"
#include "platform/text/sjis.h"

std::string SafeFilePart(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); i += platform::text::CharLen(out, i))
        if (platform::text::CharLen(out, i) == 1 && (out[i] == '/' || out[i] == '\\')) out[i] = '_';
    return out;
}

std::string RunLogPath(const std::string& systemId, int processId) {
    // Another user of the machine must not read or replace it.
    std::string folder = platform::fs::UserTempFolder();
    if (folder.empty()) return {};
    folder += '/';
    return platform::text::Format("%sQV-MIRVEL_LOG(%s)_%d.TXT", folder.c_str(),
                                  SafeFilePart(systemId).c_str(), processId);
}
