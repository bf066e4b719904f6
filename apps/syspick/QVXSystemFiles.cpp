// Companion files of a system.
#include "apps/syspick/QVXSystemFiles.h"

#include "foundation/registry/QVXDocumentSetFiles.h"
#include "platform/fs/files.h"

std::vector<std::string> FindSystemFiles(const std::string& smfPath) {
    std::vector<std::string> found;
    if (smfPath.size() < 4) return found;
    const std::string base = smfPath.substr(0, smfPath.size() - 4);
    for (const char* suffix : {"_P.RMF", "_C.RMF"}) {
        const std::string path = platform::fs::ResolveCaseInsensitive(base + suffix);
        if (platform::fs::IsFile(path)) found.push_back(path);
    }
    // Only this system's sets: those of a system named A_B beside A stay.
    for (const QVXDocumentSetFileName& set : QVXFindDocumentSets(smfPath)) found.push_back(set.path);
    return found;
}

bool DeleteSystemFiles(const std::string& smfPath) {
    bool all = true;
    for (const std::string& path : FindSystemFiles(smfPath)) all &= platform::fs::RemoveFile(path);
    return all;
}
