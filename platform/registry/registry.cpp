// The Win32 registry calls over the hive files.
//
// A handle names a root and a key path; the key itself is looked up in its hive as the hive file holds it at
// the time of each call, so changes made by other processes are seen at once.
#include "platform/registry/registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/registry/hive.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/reg_text.h"

namespace platform::registry {

// Answers Win32-style registry calls from hives that are read and replaced as whole files. A
// handle points to a RegKey, which holds a root, a path and the rights asked for, but no pointer
// into a tree. Reading calls copy the RegKey with Resolve and look the path up in the current tree
// through ReadKey; writing calls look it up inside the callback they give to UpdateHive, on the
// locked hive. The table of live handles is shared by all threads under its mutex, and a handle
// from open or create stays in it until RegCloseKey.
struct RegKey {
    Root root;
    std::vector<std::string> path;  // levels below the root, as the caller spelt them
    REGSAM access;
    bool predefined;
};

namespace {

// The three roots are told apart by address. They are not in the handle table and are not deleted,
// and their empty path means the top of the hive.
RegKey s_localMachine{Root::LocalMachine, {}, KEY_ALL_ACCESS, true};
RegKey s_currentUser{Root::CurrentUser, {}, KEY_ALL_ACCESS, true};
RegKey s_classesRoot{Root::ClassesRoot, {}, KEY_ALL_ACCESS, true};

// The handles handed out and not closed yet, so that a closed or foreign
// handle is refused instead of followed. Process-wide, as Win32 handles are.
struct HandleTable {
    std::mutex mutex;
    // Looked up by address only, so testing a stale handle does not read the memory it points to.
    std::unordered_set<const RegKey*> live;
};

HandleTable& Handles() {
    // Built on first use, so the table is ready even for a call made while other static objects
    // are being set up.
    static HandleTable table;
    return table;
}

// A copy of the handle's key, so that a concurrent close cannot pull it away.
LONG Resolve(HKEY hKey, RegKey& key) {
    if (!hKey) return ERROR_INVALID_HANDLE;
    // The predefined keys do not change and are not freed, so they can be copied without the lock.
    if (hKey == &s_localMachine || hKey == &s_currentUser || hKey == &s_classesRoot) {
        key = *hKey;
        return ERROR_SUCCESS;
    }
    HandleTable& table = Handles();
    // Held until the copy is done. RegCloseKey removes the handle under the same mutex before
    // deleting it, so the key cannot be freed halfway through the copy.
    std::lock_guard<std::mutex> guard(table.mutex);
    if (!table.live.count(hKey)) return ERROR_INVALID_HANDLE;
    key = *hKey;
    return ERROR_SUCCESS;
}

// The table entry is what makes the new handle valid; the memory belongs to it until RegCloseKey.
// The access is stored as asked for and tested by later calls.
HKEY NewHandle(Root root, std::vector<std::string> path, REGSAM access) {
    auto* key = new RegKey{root, std::move(path), access, false};
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.live.insert(key);
    return key;
}

bool Allows(const RegKey& key, REGSAM right) {
    // Every bit of right must be present; a handle that has only some of them is refused.
    return (key.access & right) == right;
}

// The levels of subKey (null or empty: none).
LONG SubKeyLevels(const char* subKey, std::vector<std::string>& levels) {
    levels.clear();
    // No levels means the key behind the handle itself.
    if (!subKey || !*subKey) return ERROR_SUCCESS;
    return SplitKeyPath(subKey, levels) ? ERROR_SUCCESS : ERROR_BAD_PATHNAME;
}

std::vector<std::string> Join(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// Reads the hive of key and finds it in there; hive keeps the tree found points into.
LONG ReadKey(const RegKey& key, std::shared_ptr<const HiveKey>& hive, const HiveKey*& found) {
    // ERROR_SUCCESS is zero, so this pattern returns on failures only.
    if (LONG rc = ReadHive(key.root, hive)) return rc;
    found = hive->FindPath(key.path);
    // The path existed when the handle was made, so a miss now means that the key has been removed
    // since.
    return found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

std::string ValueName(const char* name) {
    // Null and "" both name the default value, which is stored under an empty name.
    return name ? std::string(name) : std::string();
}

// Copies a name into a caller's buffer of *size bytes (NUL included).
LONG CopyName(const std::string& name, char* buffer, DWORD* size) {
    // The size passed in counts the NUL, the size handed back does not: a name of 4 bytes needs at
    // least 5 and returns 4. When the buffer is too small, *size stays as it was.
    if (name.size() + 1 > *size) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The buffer rules of a value query.
LONG CopyData(const HiveValue& value, DWORD* type, BYTE* data, DWORD* cbData) {
    // Set before the size check, so the caller learns the type even with ERROR_MORE_DATA.
    if (type) *type = value.type;
    const DWORD size = static_cast<DWORD>(value.data.size());
    if (!cbData) return ERROR_SUCCESS;
    if (data) {
        // For a value of 6 bytes and a buffer of 4, nothing is copied and *cbData becomes 6, so
        // the caller can try again with enough room. With null data the size alone is reported, as
        // a success.
        if (*cbData < size) {
            *cbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value.data.data(), size);
    }
    *cbData = size;
    return ERROR_SUCCESS;
}

// Key classes are not kept, so each key reports an empty one.
void ClearClass(char* keyClass, DWORD* cchClass) {
    if (keyClass && cchClass && *cchClass > 0) keyClass[0] = '\0';
    if (cchClass) *cchClass = 0;
}

// Write times are not kept either; callers get zero.
void ClearTime(FILETIME* time) {
    if (time) *time = FILETIME{0, 0};
}

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &s_classesRoot;
const HKEY HKEY_CURRENT_USER = &s_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &s_localMachine;

LONG RegOpenKeyEx(HKEY hKey, const char* subKey, DWORD /*options*/, REGSAM samDesired, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegKey parent;
    if (LONG rc = Resolve(hKey, parent)) return rc;
    std::vector<std::string> levels;
    if (LONG rc = SubKeyLevels(subKey, levels)) return rc;
    std::shared_ptr<const HiveKey> hive;
    const HiveKey* found = nullptr;
    // Looks up the parent first, so that a vanished parent gives ERROR_KEY_DELETED and a missing
    // subkey ERROR_FILE_NOT_FOUND.
    if (LONG rc = ReadKey(parent, hive, found)) return rc;
    if (!found->FindPath(levels)) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(parent.root, Join(parent.path, levels), samDesired);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY hKey, const char* subKey, DWORD /*reserved*/, char* /*keyClass*/, DWORD /*options*/,
                    REGSAM samDesired, const void* /*securityAttributes*/, PHKEY result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegKey parent;
    if (LONG rc = Resolve(hKey, parent)) return rc;
    std::vector<std::string> levels;
    if (LONG rc = SubKeyLevels(subKey, levels)) return rc;
    // Set inside the callback below and read again for the disposition.
    bool created = false;
    {
        // Opening an existing key needs no lock and no write.
        std::shared_ptr<const HiveKey> hive;
        const HiveKey* found = nullptr;
        if (LONG rc = ReadKey(parent, hive, found)) return rc;
        if (!found->FindPath(levels)) {
            // This right is needed only when something has to be made; opening an existing key
            // does without it.
            if (!Allows(parent, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
            for (const auto& level : levels)
                if (!IsStorableName(level)) return ERROR_INVALID_PARAMETER;
            LONG rc = UpdateHive(parent.root, [&](HiveKey& h, bool& changed) -> LONG {
                // The first lookup ran without the lock, so everything is looked up again here. If
                // another process has made the keys meanwhile, created stays false, nothing is
                // written and the key counts as opened.
                HiveKey* key = h.FindPath(parent.path);
                if (!key) return ERROR_KEY_DELETED;
                for (const auto& level : levels) {
                    bool made = false;
                    key = key->AddSubKey(level, &made);
                    // One new level is enough: creating A\B\C where A exists makes B and C and
                    // reports a new key.
                    created = created || made;
                }
                changed = created;
                return ERROR_SUCCESS;
            });
            if (rc) return rc;
        }
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(parent.root, Join(parent.path, levels), samDesired);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
    // Closing a predefined key does nothing, and it can still be used afterwards.
    if (hKey == &s_localMachine || hKey == &s_currentUser || hKey == &s_classesRoot) return ERROR_SUCCESS;
    if (!hKey) return ERROR_INVALID_HANDLE;
    HandleTable& table = Handles();
    {
        std::lock_guard<std::mutex> guard(table.mutex);
        // Of two closes of the same handle only the first finds it; the second gets
        // ERROR_INVALID_HANDLE and deletes nothing.
        if (!table.live.erase(hKey)) return ERROR_INVALID_HANDLE;
    }
    // No longer in the table, so Resolve cannot reach the key and the lock is not needed.
    delete hKey;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* cbData) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    // A buffer without its size is refused here, because CopyData returns early when cbData is
    // null and would leave the buffer unfilled.
    if (reserved || (data && !cbData)) return ERROR_INVALID_PARAMETER;
    if (!Allows(key, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::shared_ptr<const HiveKey> hive;
    const HiveKey* found = nullptr;
    if (LONG rc = ReadKey(key, hive, found)) return rc;
    const HiveValue* value = found->FindValue(ValueName(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    return CopyData(*value, type, data, cbData);
}

LONG RegSetValueEx(HKEY hKey, const char* valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                   DWORD cbData) {
    // Null data with a size of 0 is allowed and stores an empty value; RegSetValues gives text
    // types their NUL.
    if (!data && cbData > 0) return ERROR_INVALID_PARAMETER;
    RegValue value{valueName ? valueName : "", type,
                   std::string(reinterpret_cast<const char*>(data), data ? cbData : 0)};
    return RegSetValues(hKey, {std::move(value)});
}

// Stores the whole batch in a single hive update. Names are checked and texts terminated
// beforehand, so one bad name refuses the batch before the hive is locked.
LONG RegSetValues(HKEY hKey, const std::vector<RegValue>& values) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    if (!Allows(key, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<RegValue> stored;
    stored.reserve(values.size());
    for (const RegValue& v : values) {
        // Passing the name through c_str cuts it at its first NUL.
        RegValue s{ValueName(v.name.c_str()), v.type, v.data};
        if (!IsStorableName(s.name)) return ERROR_INVALID_PARAMETER;
        // Texts are kept terminated, whatever size the caller passed.
        if ((s.type == REG_SZ || s.type == REG_EXPAND_SZ) && (s.data.empty() || s.data.back() != '\0'))
            s.data += '\0';
        stored.push_back(std::move(s));
    }
    return UpdateHive(key.root, [&](HiveKey& h, bool& changed) -> LONG {
        HiveKey* found = h.FindPath(key.path);
        if (!found) return ERROR_KEY_DELETED;
        for (const RegValue& v : stored) {
            const HiveValue* old = found->FindValue(v.name);
            // A value that is already there with the same type and bytes is skipped. When that
            // holds for the whole batch, changed stays unset and the file is not rewritten.
            if (old && old->type == v.type && old->data == v.data) continue;
            found->SetValue(v.name, v.type, v.data);
            changed = true;
        }
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY hKey, const char* valueName) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    if (!Allows(key, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    const std::string name = ValueName(valueName);
    return UpdateHive(key.root, [&](HiveKey& h, bool& changed) -> LONG {
        HiveKey* found = h.FindPath(key.path);
        if (!found) return ERROR_KEY_DELETED;
        // An error from the callback also keeps the hive file from being replaced.
        if (!found->RemoveValue(name)) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

// The index is a position among the subkeys as they are at this call. Each call reads the hive
// anew, so keys added or removed between calls can shift the positions; a caller deleting as it
// goes must allow for that.
LONG RegEnumKeyEx(HKEY hKey, DWORD index, char* name, DWORD* cchName, DWORD* reserved, char* keyClass,
                  DWORD* cchClass, FILETIME* lastWriteTime) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    if (!name || !cchName || reserved) return ERROR_INVALID_PARAMETER;
    if (!Allows(key, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    std::shared_ptr<const HiveKey> hive;
    const HiveKey* found = nullptr;
    if (LONG rc = ReadKey(key, hive, found)) return rc;
    const auto& subKeys = found->SubKeys();
    // Must come before std::next, which would otherwise step past the end.
    if (index >= subKeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = std::next(subKeys.begin(), index);
    if (LONG rc = CopyName(it->second->Name(), name, cchName)) return rc;
    ClearClass(keyClass, cchClass);
    ClearTime(lastWriteTime);
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY hKey, DWORD index, char* valueName, DWORD* cchValueName, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* cbData) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    if (!valueName || !cchValueName || reserved || (data && !cbData)) return ERROR_INVALID_PARAMETER;
    if (!Allows(key, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::shared_ptr<const HiveKey> hive;
    const HiveKey* found = nullptr;
    if (LONG rc = ReadKey(key, hive, found)) return rc;
    const auto& values = found->Values();
    if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
    const HiveValue& value = values[index];
    // The name comes first: if it does not fit, type and data stay untouched. If only the data
    // does not fit, the name and its length have already been handed out.
    if (LONG rc = CopyName(value.name, valueName, cchValueName)) return rc;
    return CopyData(value, type, data, cbData);
}

LONG RegQueryInfoKey(HKEY hKey, char* keyClass, DWORD* cchClass, DWORD* reserved, DWORD* subKeys,
                     DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values, DWORD* maxValueNameLen,
                     DWORD* maxValueLen, DWORD* securityDescriptor, FILETIME* lastWriteTime) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    if (reserved) return ERROR_INVALID_PARAMETER;
    if (!Allows(key, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::shared_ptr<const HiveKey> hive;
    const HiveKey* found = nullptr;
    if (LONG rc = ReadKey(key, hive, found)) return rc;
    // Lengths are in bytes. Names are counted without a NUL, so a buffer for RegEnumKeyEx or
    // RegEnumValue needs one byte more; data is counted as stored, with the NUL of a text.
    size_t longestKey = 0, longestName = 0, longestData = 0;
    for (const auto& [folded, sub] : found->SubKeys()) longestKey = std::max(longestKey, sub->Name().size());
    for (const auto& v : found->Values()) {
        longestName = std::max(longestName, v.name.size());
        longestData = std::max(longestData, v.data.size());
    }
    ClearClass(keyClass, cchClass);
    // Each output is optional; a null pointer means that the caller does not want it.
    if (subKeys) *subKeys = static_cast<DWORD>(found->SubKeys().size());
    if (maxSubKeyLen) *maxSubKeyLen = static_cast<DWORD>(longestKey);
    if (maxClassLen) *maxClassLen = 0;
    if (values) *values = static_cast<DWORD>(found->Values().size());
    if (maxValueNameLen) *maxValueNameLen = static_cast<DWORD>(longestName);
    if (maxValueLen) *maxValueLen = static_cast<DWORD>(longestData);
    if (securityDescriptor) *securityDescriptor = 0;
    ClearTime(lastWriteTime);
    return ERROR_SUCCESS;
}

LONG RegDeleteKey(HKEY hKey, const char* subKey) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    // The key behind the handle cannot be deleted through itself; a subkey must be named.
    if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
    std::vector<std::string> levels;
    if (LONG rc = SubKeyLevels(subKey, levels)) return rc;
    return UpdateHive(key.root, [&](HiveKey& h, bool& changed) -> LONG {
        HiveKey* parent = h.FindPath(key.path);
        if (!parent) return ERROR_KEY_DELETED;
        // Removal is done by the parent, so the last level is split off: A\B\C looks up A\B and
        // removes C there. This shortens the captured levels, so the callback relies on being run
        // once per call.
        const std::string leaf = levels.back();
        levels.pop_back();
        parent = parent->FindPath(levels);
        HiveKey* target = parent ? parent->FindSubKey(leaf) : nullptr;
        if (!target) return ERROR_FILE_NOT_FOUND;
        // A key that still has subkeys is refused; RegDeleteTree is the call that removes them
        // along with it.
        if (!target->SubKeys().empty()) return ERROR_ACCESS_DENIED;
        parent->RemoveSubKey(leaf);
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteTree(HKEY hKey, const char* subKey) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    std::vector<std::string> levels;
    if (LONG rc = SubKeyLevels(subKey, levels)) return rc;
    return UpdateHive(key.root, [&](HiveKey& h, bool& changed) -> LONG {
        HiveKey* parent = h.FindPath(key.path);
        if (!parent) return ERROR_KEY_DELETED;
        // Without a subkey the key stays in place, so the handle remains usable afterwards.
        if (levels.empty()) {
            // Empties the key itself: its values and all its subkeys.
            while (!parent->Values().empty()) parent->RemoveValue(parent->Values().front().name);
            while (!parent->SubKeys().empty())
                parent->RemoveSubKey(parent->SubKeys().begin()->second->Name());
            changed = true;
            return ERROR_SUCCESS;
        }
        const std::string leaf = levels.back();
        levels.pop_back();
        parent = parent->FindPath(levels);
        // Unlike RegDeleteKey, this does not ask whether the key has subkeys; they go with it.
        if (!parent || !parent->RemoveSubKey(leaf)) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG ImportRegText(const std::string& utf8, std::string* error) {
    std::vector<RegTextSection> sections;
    std::string why;
    // The whole text is parsed before a hive is touched, so a bad line anywhere leaves all of them
    // unchanged.
    if (!ParseRegText(utf8, sections, why)) {
        if (error) *error = why;
        return ERROR_INVALID_DATA;
    }
    // One update per root, so each hive file is replaced at most once however many sections name
    // it. The updates are separate: if a later root fails, the earlier ones stay written.
    for (Root root : {Root::LocalMachine, Root::CurrentUser, Root::ClassesRoot}) {
        bool any = std::any_of(sections.begin(), sections.end(),
                               [&](const RegTextSection& s) { return s.root == root; });
        // A root that the text does not mention is neither locked nor written.
        if (!any) continue;
        LONG rc = UpdateHive(root, [&](HiveKey& h, bool& changed) -> LONG {
            for (const auto& section : sections) {
                if (section.root != root) continue;
                HiveKey* key = &h;
                // Makes the missing levels on the way, so a section without values still creates
                // its key. Sections are applied in text order, and values the text does not name
                // are left alone.
                for (const auto& level : section.path) key = key->AddSubKey(level);
                for (const auto& v : section.values) key->SetValue(v.name, v.type, v.data);
            }
            changed = true;
            return ERROR_SUCCESS;
        });
        if (rc) {
            if (error) *error = std::string("cannot write the ") + RootName(root) + " hive";
            return rc;
        }
    }
    return ERROR_SUCCESS;
}

LONG ExportRegText(HKEY hKey, std::string& utf8) {
    RegKey key;
    if (LONG rc = Resolve(hKey, key)) return rc;
    std::shared_ptr<const HiveKey> hive;
    const HiveKey* found = nullptr;
    if (LONG rc = ReadKey(key, hive, found)) return rc;
    // The section lines show the keys as they are spelt in the hive.
    std::vector<std::string> spelt;
    // The handle keeps the caller's spelling, so the path is walked again to collect the stored
    // names. ReadKey has just followed the same path in this same tree, so each step finds its
    // key.
    const HiveKey* walk = hive.get();
    for (const auto& level : key.path) {
        walk = walk->FindSubKey(level);
        spelt.push_back(walk->Name());
    }
    // Replaces what utf8 held, but only after the lookup has succeeded; on an error it is left as
    // it was.
    utf8 = RegTextHeader();
    AppendRegText(utf8, key.root, spelt, *found, true);
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
