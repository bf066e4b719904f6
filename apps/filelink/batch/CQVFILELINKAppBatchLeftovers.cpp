// What a batch run that was stopped (killed, the machine gone down) left
// behind, cleared by the next batch run of the system while it holds the
// suite's lock: the temporary analysis database and its entry in the system,
// the engine's work folders, the unit target lists, and the temporary and
// backup files of documents beside the documents. A document itself is never
// touched: the one of the stopped run either stood complete or was never put
// in place.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

namespace {

struct Entry {
    std::string name;
    bool folder = false;
};

// The entries directly in a folder that this user owns (links not followed).
std::vector<Entry> OwnEntries(const std::string& folder) {
    std::vector<Entry> out;
    DIR* dir = ::opendir(platform::fs::NativePath(folder).c_str());
    if (!dir) return out;
    while (dirent* ent = ::readdir(dir)) {
        // The run's own names are CP932; a name with none is not one of them.
        std::string name;
        if (!platform::fs::SystemName(ent->d_name, name) || name == "." || name == "..") continue;
        struct stat st;
        if (::lstat(platform::fs::NativePath(platform::fs::Join(folder, name)).c_str(), &st) != 0 ||
            st.st_uid != ::geteuid())
            continue;
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) out.push_back({name, S_ISDIR(st.st_mode)});
    }
    ::closedir(dir);
    return out;
}

// prefix and then exactly count characters of which digit(c) holds.
bool NumberedName(std::string_view name, std::string_view prefix, size_t count, int (*digit)(int)) {
    if (name.size() != prefix.size() + count || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size()))
        if (!digit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Folders a run makes in the work folder for its own use: the engine's
// object stores (~QVX0000), its picture files (~WMF0000) and the pictures of
// forms (qvpicture + 8 hex digits).
bool IsRunWorkFolder(std::string_view name) {
    return NumberedName(name, "~QVX", 4, ::isdigit) || NumberedName(name, "~WMF", 4, ::isdigit) ||
           NumberedName(name, "qvpicture", 8, ::isxdigit);
}

void RemoveTree(const std::string& path) {
    for (const Entry& e : OwnEntries(path)) {
        const std::string inner = platform::fs::Join(path, e.name);
        if (e.folder)
            RemoveTree(inner);
        else
            platform::fs::RemoveFile(inner);
    }
    platform::fs::RemoveFolder(path);
}

}  // namespace

void CQVFILELINKApp::RemoveLeftoversOfStoppedRun() {
    // Without the lock another run may be using all of this.
    if (!m_bMutexOwned) return;

    // The temporary database's entry in the system, and the work folder.
    std::string work;
    {
        CQVXSmfAccess access;
        if (access.OpenSmf(m_strBatchSystemFile.c_str(), CQVXSmfAccess::modeReadWrite, 1) == 0) {
            if (CQVXSysManage* sys = access.ReadSmf(m_strBaseInfoFile.c_str())) {
                RemoveBatchDatabase(access, *sys, true);
                CQVXSysOption* option = sys->GetSysOption();
                CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
                if (env) work = env->GetWorkFolder();
            }
            access.CloseSmf();
        }
    }
    // The temporary database's files: BATCHTMP.* and the work files of its build.
    const std::string dbFolder = BatchOption(14);
    if (!dbFolder.empty())
        for (const Entry& e : OwnEntries(dbFolder))
            if (!e.folder && platform::text::EqualsNoCase(std::string_view(e.name).substr(0, 9), "BATCHTMP."))
                platform::fs::RemoveFile(platform::fs::Join(dbFolder, e.name));

    if (work.empty()) work = platform::fs::TempFolder();
    while (work.size() > 1 && work.back() == '/') work.pop_back();
    for (const Entry& e : OwnEntries(work))
        if (e.folder && IsRunWorkFolder(e.name)) RemoveTree(platform::fs::Join(work, e.name));

    // The target lists of output units.
    const std::string temp = platform::fs::TempFolder();
    for (const Entry& e : OwnEntries(temp)) {
        const std::string path = platform::fs::Join(temp, e.name);
        if (!e.folder && IsOwnTempFile(path, "~BT")) platform::fs::RemoveFile(path);
    }

    // Temporary and backup files beside the documents and in their
    // category folders. A document being written by a live program is
    // marked, and kept.
    const std::string documents = BatchOption(16);
    if (documents.empty()) return;
    platform::fs::RemoveLeftoverTemps(documents);
    for (const Entry& e : OwnEntries(documents))
        if (e.folder) platform::fs::RemoveLeftoverTemps(platform::fs::Join(documents, e.name));
}
