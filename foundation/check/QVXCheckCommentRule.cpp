// Where a comment-rule file may lie: beside the caller's folder or in the
// product's Template folder.
#include "foundation/check/QVXCheckCommentRule.h"

#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/text/sjis.h"

// Accepts an empty rule file name at once; otherwise compares the file's folder, ignoring case,
// with the caller's folder and then with Template, and the first match is decided by whether the
// file exists.
extern "C" int CheckCommentRule(const std::string& strFolder, const std::string& strRuleFile) {
    if (strRuleFile.empty()) return 1;
    std::string pathPart;
    GetPathname(strRuleFile, pathPart);
    TrimLastSeparator(pathPart, pathPart);
    std::string folder;
    TrimLastSeparator(strFolder, folder);
    // An empty caller folder matches nothing, which leaves only the Template folder.
    if (!strFolder.empty() && platform::text::EqualsNoCase(folder, pathPart))
        return IsFileExist(strRuleFile) ? 1 : 0;

    std::string product;
    if (!GetProductDirectory(product)) return 0;
    TrimLastSeparator(product, product);
    const std::string templateFolder = product + "/Template";
    return platform::text::EqualsNoCase(pathPart, templateFolder) && IsFileExist(strRuleFile) ? 1 : 0;
}
