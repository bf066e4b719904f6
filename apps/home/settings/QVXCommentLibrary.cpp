// The comment dialog library's folders, block fields and grammar files.
#include "apps/home/settings/QVXCommentLibrary.h"

#include <cstring>

#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/fs/find.h"
#include "platform/text/sjis.h"

// Gives folder names a trailing separator so that a file name can be appended directly, fills
// fixed-size text fields, and lists a folder's grammar files. An empty folder name passes through
// as empty, which the later steps take as "no folder" and answer with an empty result.
std::string QVXWithSeparator(const std::string& folder) {
    if (folder.empty()) return folder;
    std::string out;
    AddLastSeparator(folder, out);
    return out;
}

std::string QVXProductFolder() {
    std::string product;
    if (!GetProductDirectory(product)) return {};
    return QVXWithSeparator(product);
}

std::string QVXProductTemplateFolder(const std::string& product) {
    // Without a product folder there is none: a relative "Template/" would
    // name a folder of whatever is current.
    if (product.empty()) return {};
    return QVXWithSeparator(product) + "Template/";
}

void QVXPutBlockField(char* field, size_t size, const std::string& text) {
    if (!field || size == 0) return;
    // One byte is kept for the ending zero, so a field of 8 bytes takes at most 7 bytes of text.
    const std::string cut = platform::text::TruncateBytes(text, size - 1);
    // Clearing the whole field supplies the ending zero and removes what a longer earlier text
    // left behind.
    std::memset(field, 0, size);
    std::memcpy(field, cut.data(), cut.size());
}

std::vector<std::string> QVXListGrammarFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    for (const platform::fs::FindData& found : platform::fs::FindFiles(folder, "*.CRF")) {
        if (found.isFolder) continue;
        std::string ext;
        GetExtension(found.name, ext);
        // The extension is compared again, so the result does not depend on how loosely FindFiles
        // matches the pattern.
        if (platform::text::EqualsNoCase(ext, ".CRF")) names.push_back(found.name);
    }
    return names;
}
