/*
 * Finds a system's document set files with a wildcard search beside its management file, then
 * drops the names that belong to a system with a longer base in the same folder. The search and
 * the name check take their prefixes from the same helper, so a name without an owner is not
 * dropped by the search for the same list of systems. The overloads without a list read the
 * registered systems anew on each call.
 */
#include "foundation/registry/QVXDocumentSetFiles.h"

#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/CQVXSystemList.h"
#include "platform/fs/find.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace {

// The management file's name without its four-character extension.
std::string BaseOf(const std::string& smfPath) {
    // "PAY.smf" gives "PAY". The extension itself is not checked, and a name of four characters or
    // fewer gives an empty base, which callers take as no system.
    const std::string name = platform::fs::FileName(smfPath);
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

bool StartsWithNoCase(const std::string& text, const std::string& head) {
    // Without the length test a shorter text would be compared whole; "A" does not start with
    // "A_B_".
    return text.size() >= head.size() && platform::text::EqualsNoCase(text.substr(0, head.size()), head);
}

// The bases of the other systems in the folder of smfPath that continue its
// base with "_", each followed by "_": the heads of their set files.
std::vector<std::string> LongerHeads(const std::string& smfPath,
                                     const std::vector<std::string>& otherSmfPaths) {
    std::vector<std::string> longer;
    const std::string base = BaseOf(smfPath);
    // Both folders are normalized, so that two spellings of one folder can compare equal.
    const std::string folder = platform::fs::Normalize(platform::fs::DirName(smfPath));
    for (const std::string& other : otherSmfPaths) {
        const std::string otherBase = BaseOf(other);
        // For base "A", "A_B" gives the head "A_B_". The bare "A_" is too short to count, and so
        // is the system's own base, which may therefore stand in the list.
        if (otherBase.size() > base.size() + 1 && StartsWithNoCase(otherBase, base + "_") &&
            platform::fs::Normalize(platform::fs::DirName(other)) == folder)
            longer.push_back(otherBase + "_");
    }
    return longer;
}

std::vector<std::string> RegisteredSystemFiles() {
    std::vector<std::string> files;
    CQVXRegAccess reg;
    // An unreadable list gives no paths, and then no file is left to another system.
    if (CQVXSystemList* list = reg.ReadSystemList())
        if (CQVXEntrySystemList* all = list->GetAllSystem())
            for (const auto& entry : *all)
                if (entry && !entry->GetFolder().empty()) files.push_back(entry->GetFolderPath());
    return files;
}

}  // namespace

std::vector<QVXDocumentSetFileName> QVXFindDocumentSets(const std::string& smfPath,
                                                        const std::vector<std::string>& otherSmfPaths) {
    std::vector<QVXDocumentSetFileName> sets;
    const std::string base = BaseOf(smfPath);
    // An empty base would turn the pattern into "_*.DSF" and match files of no system.
    if (base.empty()) return sets;
    const std::string folder = platform::fs::DirName(smfPath);
    const std::vector<std::string> longer = LongerHeads(smfPath, otherSmfPaths);
    for (const platform::fs::FindData& found :
         platform::fs::FindFiles(folder.empty() ? "." : folder, base + "_*.DSF")) {
        // Five is the "_" plus ".DSF", so the substr calls below stay in range.
        const std::string& n = found.name;
        // The pattern alone would also match longer extensions.
        if (found.isFolder || n.size() < base.size() + 5 ||
            !platform::text::EqualsNoCase(n.substr(n.size() - 4), ".DSF"))
            continue;
        bool theirs = false;
        // Beside a system A_B, "A_B_X.DSF" is left to it, but "A_B.DSF" lacks the second "_" and
        // stays the set "B" of A.
        for (const std::string& head : longer) theirs = theirs || StartsWithNoCase(n, head);
        if (theirs) continue;
        sets.push_back(
            {platform::fs::Join(folder, n), n.substr(base.size() + 1, n.size() - base.size() - 5)});
    }
    return sets;
}

std::vector<QVXDocumentSetFileName> QVXFindDocumentSets(const std::string& smfPath) {
    return QVXFindDocumentSets(smfPath, RegisteredSystemFiles());
}

std::string QVXDocumentSetNameOwner(const std::string& smfPath, const std::string& setName,
                                    const std::vector<std::string>& otherSmfPaths) {
    const std::string base = BaseOf(smfPath);
    if (base.empty()) return {};
    const std::string file = base + "_" + setName + ".DSF";
    for (const std::string& head : LongerHeads(smfPath, otherSmfPaths))
        if (StartsWithNoCase(file, head)) return head.substr(0, head.size() - 1);
    return {};
}

std::string QVXDocumentSetNameOwner(const std::string& smfPath, const std::string& setName) {
    return QVXDocumentSetNameOwner(smfPath, setName, RegisteredSystemFiles());
}
