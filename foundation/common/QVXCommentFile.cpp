/*
 * Builds the path of the ".cai" file that goes with a source file: next to the source when no
 * comment folder is given, else in that folder, with a hash of the whole source path in the name
 * to keep sources of the same name apart.
 */
#include "foundation/common/QVXCommentFile.h"

#include <cstdint>
#include <cstdio>

#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"

namespace {

// FNV-1a over the path with "\" read as "/" (CP932-aware: a trail byte 0x5C
// is part of its character, not a separator).
uint64_t PathHash(const std::string& path) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // Both bytes of a double-byte character are hashed unchanged; the length test keeps a lead
        // byte at the very end from reading past the string.
        if (platform::text::IsLeadByte(c) && i + 1 < path.size()) {
            h = (h ^ c) * 1099511628211ull;
            c = static_cast<unsigned char>(path[++i]);
        } else if (c == '\\') {
            c = '/';
        }
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string GetCommentFilePath(const std::string& commentFolder, const std::string& sourcePath) {
    if (commentFolder.empty()) return sourcePath + ".cai";
    std::string folder, name;
    AddLastSeparator(commentFolder, folder);
    GetFilename(sourcePath, name);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(PathHash(sourcePath)));
    return folder + name + "~" + hex + ".cai";
}
