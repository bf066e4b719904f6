// Opening and closing the active system's management file.
#include "apps/common/QVXActiveSystem.h"

#include "foundation/registry/CQVXRegAccess.h"
#include "sysstore/CQVXSmfAccess.h"

QVXActiveSystemStep OpenActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage*& sys) {
    sys = nullptr;
    systemOpen = 0;
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    CQVXEntrySystem* entry =
        list && !list->GetActiveSystem().empty() ? list->GetEntrySystem(list->GetActiveSystem()) : nullptr;
    if (!entry || entry->GetFolder().empty()) return QVXActiveSystemStep::kNoEntry;
    if (access.OpenSmf(entry->GetFolderPath().c_str(), CQVXSmfAccess::modeReadWrite, 1) != 0) {
        const uint32_t code = access.GetErrorCode();
        return code == QVX_SMF_ERR_NOT_FOUND_FILE ? QVXActiveSystemStep::kMissing
               : code == QVX_SMF_ERR_SHARING      ? QVXActiveSystemStep::kInUse
                                                  : QVXActiveSystemStep::kOpenFailed;
    }
    systemOpen = 1;
    CQVXSysManage* read = access.ReadSmf(list->GetBaseinfoPath().c_str());
    if (!read) {
        access.CloseSmf();
        systemOpen = 0;
        return QVXActiveSystemStep::kUnreadable;
    }
    if (read->GetPassWord() != entry->GetPassWord()) {
        access.CloseSmf();
        systemOpen = 0;
        return entry->GetPassWord().empty() ? QVXActiveSystemStep::kPasswordDiffersEmptyEntry
                                            : QVXActiveSystemStep::kPasswordDiffers;
    }
    sys = read;
    return QVXActiveSystemStep::kOpened;
}

void CloseActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage* sys) {
    if (systemOpen != 1) return;
    if (sys) access.WriteSmf(sys);
    access.CloseSmf();
    systemOpen = 0;
}
