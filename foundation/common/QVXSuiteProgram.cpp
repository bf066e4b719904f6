// The lookup of a suite program.
#include "foundation/common/QVXSuiteProgram.h"

#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"

// Tries two places in order and returns the first path that is an existing file, so a copy in the
// product folder wins.
std::string QVXFindSuiteProgram(const std::string& productFolder, const std::string& name) {
    if (productFolder.empty() || name.empty()) return {};
    std::string base;
    TrimLastSeparator(productFolder, base);
    const std::string inProduct = platform::fs::ResolveCaseInsensitive(base + "/" + name);
    if (IsFileExist(inProduct)) return inProduct;
    // The name is used here without the case-insensitive lookup.
    const std::string installed = platform::fs::Normalize(base + "/../../bin/" + name);
    if (IsFileExist(installed)) return installed;
    return {};
}
