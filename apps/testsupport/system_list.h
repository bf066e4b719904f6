// Test support: the registry's system list as a program's tests set it up.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/registry/CQVXEntrySystem.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/CQVXSystemList.h"

namespace qvapptest {

// The system list with the active id and one entry for the system in the
// folder (none when listed is false); the registry's answer.
inline int WriteSystemList(const std::string& id, const std::string& folder, uint8_t platform,
                           const std::string& active, bool listed = true, const std::string& password = {},
                           uint8_t entryType = 0) {
    CQVXSystemList list;
    CQVXEntrySystem entry;
    entry.SetSystemId(id);
    entry.SetFolder(folder);
    entry.SetEntryType(entryType);
    entry.SetPlatForm(platform);
    entry.SetPassWord(password);
    if (listed) list.AddEntrySystem(&entry);
    list.SetActiveSystem(active);
    CQVXRegAccess reg;
    return reg.WriteSystemList(&list);
}

}  // namespace qvapptest
