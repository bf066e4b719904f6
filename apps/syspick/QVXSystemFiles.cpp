// Companion files of a system.
#include "apps/syspick/QVXSystemFiles.h"

#include "foundation/common/CFileFindEx.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"

namespace {

bool EndsWithNoCase(const std::string& name, const char* ext) {
    const std::string_view e(ext);
    return name.size() >= e.size() &&
           platform::text::EqualsNoCase(std::string_view(name).substr(name.size() - e.size()), e);
}

}  // namespace

std::vector<std::string> FindSystemFiles(const std::string& smfPath) {
    std::vector<std::string> found;
    if (smfPath.size() < 4) return found;
    const std::string base = smfPath.substr(0, smfPath.size() - 4);
    for (const char* suffix : {"_P.RMF", "_C.RMF"}) {
        const std::string path = platform::fs::ResolveCaseInsensitive(base + suffix);
        if (platform::fs::IsFile(path)) found.push_back(path);
    }
    CFileFindEx finder;
    bool more = finder.FindFile(base + "_*.DSF");
    while (more) {
        more = finder.FindNextFile();
        // The pattern alone would also match longer extensions.
        if (!finder.IsDirectory() && EndsWithNoCase(finder.GetFileName(), ".DSF"))
            found.push_back(finder.GetFilePath());
    }
    return found;
}

bool DeleteSystemFiles(const std::string& smfPath) {
    bool all = true;
    for (const std::string& path : FindSystemFiles(smfPath)) all &= platform::fs::RemoveFile(path);
    return all;
}
