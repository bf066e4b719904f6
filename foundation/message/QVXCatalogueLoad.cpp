// Finding and reading the message and help catalogues.
#include "foundation/message/QVXCatalogueLoad.h"

#include "platform/fs/files.h"
#include "platform/fs/path.h"

namespace {

// Adds a slash only where one is lacking: "/p" gives "/p/", "/p/" stays as it is, and an empty
// text becomes "/".
std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string QVXFindCatalogue(const QVXCatalogueSearch& search, const std::string& name, std::string* folder) {
    // Empty folders are dropped before anything else, so the fallback also picks among the usable
    // ones: for "" then "/g", firstFolder means "/g".
    std::vector<std::string> folders;
    for (const std::string& f : search.folders)
        if (!f.empty()) folders.push_back(f);
    // Cleared before the first return, so a caller's earlier value does not survive a search that
    // finds nothing.
    if (folder) folder->clear();
    if (name.empty()) return {};
    for (const std::string& f : folders) {
        const std::string path = platform::fs::ResolveCaseInsensitive(platform::fs::Join(f, name));
        if (platform::fs::IsFile(path)) {
            if (folder) *folder = WithSeparator(f);
            return path;
        }
    }
    if (folders.empty() || search.fallback == QVXCatalogueFallback::none) return {};
    const std::string& f =
        search.fallback == QVXCatalogueFallback::firstFolder ? folders.front() : folders.back();
    // The fallback path is not checked for existence; it gives the load something to try and to
    // report.
    if (folder) *folder = WithSeparator(f);
    return platform::fs::ResolveCaseInsensitive(platform::fs::Join(f, name));
}

QVXCatalogues QVXLoadCatalogues(const QVXCatalogueSearch& search) {
    QVXCatalogues out;
    std::string messageFolder, helpFolder;
    const std::string messagePath = QVXFindCatalogue(search, search.messageName, &messageFolder);
    const bool withHelp = !search.helpName.empty();
    const std::string helpPath =
        withHelp ? QVXFindCatalogue(search, search.helpName, &helpFolder) : std::string();
    // Checked before the maps are made, because their constructors read the files. When both
    // catalogues are missing, the message catalogue is the one reported.
    if (search.failure == QVXCatalogueFailure::missing &&
        (!platform::fs::IsFile(messagePath) || (withHelp && !platform::fs::IsFile(helpPath)))) {
        out.ok = false;
        out.unread = !platform::fs::IsFile(messagePath) ? messagePath : helpPath;
        return out;
    }
    // Replaces only the folders the maps keep; the catalogue paths stay as the search found them.
    if (search.helpFolder) messageFolder = helpFolder = *search.helpFolder;
    out.messages = std::make_unique<CQVXMessageInformationMap>(messageFolder, messagePath);
    if (withHelp) out.help = std::make_unique<CQVXMessageInformationMap>(helpFolder, helpPath);
    // The constructors have already read the files, so the counts are valid here. Unlike the
    // missing rule, this one returns the maps along with ok false.
    if (search.failure == QVXCatalogueFailure::noEntries) {
        if (out.messages->GetCount() == 0) {
            out.ok = false;
            out.unread = out.messages->GetFilePath();
        } else if (out.help && out.help->GetCount() == 0) {
            out.ok = false;
            out.unread = out.help->GetFilePath();
        }
    }
    return out;
}

// The failure rule stays at never, so a load with this search reports ok even when a catalogue is
// absent.
QVXCatalogueSearch QVXProductCatalogueSearch(const std::string& productFolder) {
    QVXCatalogueSearch search;
    search.messageName = "MSGFILE.CSV";
    search.helpName = "HELPFILE.CSV";
    search.folders = {productFolder};
    search.fallback = QVXCatalogueFallback::firstFolder;
    search.helpFolder = productFolder + "/";
    return search;
}
