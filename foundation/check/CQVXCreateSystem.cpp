// Path of a system management file.
#include "foundation/check/CQVXCreateSystem.h"

#include <cstring>

#include "platform/text/sjis.h"

std::unique_ptr<char[]> CQVXCreateSystem::CreateFilePath(const std::string& strFolder,
                                                         const std::string& strId) {
    auto buffer = std::make_unique<char[]>(kBufferSize);  // zero-filled
    // The id names a file in the folder, never a path of its own.
    std::string id = strId;
    for (size_t i = 0; i < id.size(); i = platform::text::NextChar(id, i))
        if (platform::text::CharLen(id, i) == 1 && (id[i] == '/' || id[i] == '\\')) id[i] = '_';
    const std::string path = strFolder + "/" + id + ".SMF";
    if (path.size() < kBufferSize) std::memcpy(buffer.get(), path.data(), path.size());
    return buffer;
}
