// Opening and closing the active system's management file.
#include "apps/common/QVXActiveSystem.h"

#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "sysstore/CQVXSmfAccess.h"

// Brings the active system from its registry entry to a read system object, and later writes it
// back and closes it. The open goes through entry, file, content and password in that order, and
// the first step that fails gives the result. Both outputs are cleared at the start, and a failure
// after the file was opened closes it before returning. CloseActiveSystem relies on the same
// systemOpen flag, so a caller may call it after a failed open too.
QVXActiveSystemStep OpenActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage*& sys,
                                     std::string* file) {
    sys = nullptr;
    systemOpen = 0;
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    // The id is tested first, so no entry is looked up for an empty one.
    CQVXEntrySystem* entry =
        list && !list->GetActiveSystem().empty() ? list->GetEntrySystem(list->GetActiveSystem()) : nullptr;
    if (!entry || entry->GetFolder().empty()) {
        if (file) *file = platform::registry::UserHiveFile();
        return QVXActiveSystemStep::kNoEntry;
    }
    // Set before the open, so a failed open or password check already has the system file's name.
    if (file) *file = entry->GetFolderPath();
    const unsigned mode = IsInstalledDefaultSystem(entry->GetFolderPath()) ? CQVXSmfAccess::modeRead
                                                                           : CQVXSmfAccess::modeReadWrite;
    if (access.OpenSmf(entry->GetFolderPath().c_str(), mode, 1) != 0) {
        const uint32_t code = access.GetErrorCode();
        return code == QVX_SMF_ERR_NOT_FOUND_FILE ? QVXActiveSystemStep::kMissing
               : code == QVX_SMF_ERR_SHARING      ? QVXActiveSystemStep::kInUse
                                                  : QVXActiveSystemStep::kOpenFailed;
    }
    systemOpen = 1;
    const std::string baseInfo = list->GetBaseinfoPath();
    CQVXSysManage* read = access.ReadSmf(baseInfo.c_str());
    // A second read without the base information finds the culprit: if it succeeds, the system
    // file is good and baseInfo is reported instead. It is made only when the caller asked for the
    // name.
    if (!read) {
        // The system file read alone: the base information failed.
        if (file && access.ReadSmf(nullptr)) *file = baseInfo;
        access.CloseSmf();
        systemOpen = 0;
        return QVXActiveSystemStep::kUnreadable;
    }
    // Two empty passwords match; an empty entry against a file with one gets its own result.
    if (read->GetPassWord() != entry->GetPassWord()) {
        access.CloseSmf();
        systemOpen = 0;
        return entry->GetPassWord().empty() ? QVXActiveSystemStep::kPasswordDiffersEmptyEntry
                                            : QVXActiveSystemStep::kPasswordDiffers;
    }
    sys = read;
    return QVXActiveSystemStep::kOpened;
}

bool IsInstalledDefaultSystem(const std::string& path) {
    CQVXRegAccess reg;
    const CQVXLocalMachine* machine = reg.ReadLocalMachine();
    if (!machine || machine->GetProductDir().empty() || path.empty()) return false;
    // Both names as the file is spelled on disk ("Default.smf", "Default.SMF").
    return platform::fs::IsSameFile(
        platform::fs::ResolveCaseInsensitive(path),
        platform::fs::ResolveCaseInsensitive(platform::fs::Join(machine->GetDefaultDir(), "Default.SMF")));
}

void CloseActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage* sys) {
    // The flag is cleared below, so a second call does nothing. With a null sys the file is closed
    // without being written.
    if (systemOpen != 1) return;
    if (sys) access.WriteSmf(sys);
    access.CloseSmf();
    systemOpen = 0;
}
