// Registry accessor over the Win32 registry stand-in.
#include "foundation/registry/CQVXRegAccess.h"

#include <cctype>
#include <cstdlib>

#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

using namespace platform::registry;

// Reads the product's settings from the registry into objects and writes the per-user part back;
// the machine-wide settings and the Halvern data are only read. Each object reader keeps its
// result in a member of the accessor and returns a bare pointer to it, good until the same reader
// runs again or the accessor goes away. Null, or a non-zero result from ReadSystemArray and the
// writers, means failure, with the code in GetErrorCode. ReadCurrentUser calls ReadSystemList,
// which calls ReadSystemArray and ReadEntrySystem; WriteCurrentUser goes down through
// WriteSystemList to WriteEntrySystem.
const char* const CQVXRegAccess::kProductKey = "SOFTWARE\\Korvane\\BALDORE\\QV-MIRVEL_32";

namespace {

const char* const kSystemList = "SystemList";
const char* const kActiveSystem = "ActiveSystem";
const char* const kSystemType = "SystemType";
const char* const kPassWord = "PassWord";
const char* const kFolderPath = "FolderPath";
const char* const kPlatForm = "PlatForm";
const char* const kDefault = "Default";
const char* const kHalvernKey = "SOFTWARE\\Korvane\\Halvern";
const char* const kHalvernV05Key = "SOFTWARE\\Korvane\\Halvern\\V05";
const char* const kHalvernMinimum = "V5.0L10";

// Closes a key when it goes out of scope (results of early returns included).
class Key {
public:
    Key() = default;
    ~Key() { Close(); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY* Out() { return &m_h; }
    HKEY Get() const { return m_h; }
    // True also when no key is held, so the destructor does nothing after an explicit Close. The
    // handle is cleared even if closing fails, so it is not closed twice.
    bool Close() {
        if (!m_h) return true;
        LONG rc = RegCloseKey(m_h);
        m_h = nullptr;
        return rc == ERROR_SUCCESS;
    }

private:
    HKEY m_h = nullptr;
};

// Size, then buffer, then value; the bytes of the value. ERROR_* on failure.
LONG QueryBytes(HKEY key, const char* name, std::string& out) {
    DWORD type = 0, size = 0;
    // A null buffer asks only for the size in bytes. The type is fetched but not checked, so text
    // and binary values read alike; PassWord relies on this, being created as REG_SZ and later
    // written as REG_BINARY.
    LONG rc = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS) return rc;
    std::string buffer(size, '\0');
    rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (rc != ERROR_SUCCESS) return rc;
    buffer.resize(size);
    out = std::move(buffer);
    return ERROR_SUCCESS;
}

// A text value up to its first NUL.
LONG QueryText(HKEY key, const char* name, std::string& out) {
    std::string bytes;
    LONG rc = QueryBytes(key, name, bytes);
    if (rc != ERROR_SUCCESS) return rc;
    out = bytes.substr(0, bytes.find('\0'));
    return ERROR_SUCCESS;
}

// A one-byte value; a wider value gives its first (lowest) byte.
LONG QueryByte(HKEY key, const char* name, uint8_t& out) {
    std::string bytes;
    LONG rc = QueryBytes(key, name, bytes);
    if (rc != ERROR_SUCCESS) return rc;
    // Reading bytes[0] of an empty string would give a zero byte, and a value without data would
    // pass for 0.
    if (bytes.empty()) return ERROR_INVALID_DATA;
    out = static_cast<uint8_t>(bytes[0]);
    return ERROR_SUCCESS;
}

LONG SetText(HKEY key, const char* name, const std::string& text) {
    // REG_SZ data includes its closing NUL, hence size() + 1: ABC is stored as 4 bytes.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

// The values of a system's entry, set in one change of the hive.
LONG SetEntryValues(HKEY key, uint8_t systemType, const std::string& password, const std::string& folder,
                    uint8_t platform) {
    // The NUL after the password is where QueryText stops when it is read back, and it keeps an
    // empty password from becoming a value without data.
    return RegSetValues(key, {{kSystemType, REG_BINARY, std::string(1, static_cast<char>(systemType))},
                              {kPassWord, REG_BINARY, password + '\0'},
                              {kFolderPath, REG_SZ, folder},
                              {kPlatForm, REG_BINARY, std::string(1, static_cast<char>(platform))}});
}

}  // namespace

CQVXRegAccess::CQVXRegAccess()
    : m_strProductKey(kProductKey), m_strProductKeyWithSep(m_strProductKey + "\\") {}

CQVXRegAccess::~CQVXRegAccess() = default;

CQVXLocalMachine* CQVXRegAccess::ReadLocalMachine() {
    m_pLocalMachine = std::make_unique<CQVXLocalMachine>();
    Key key;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, m_strProductKey.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
        m_pLocalMachine.reset();
        Fail(QVX_REG_ERR_OPEN);
        return nullptr;
    }
    std::string folder, level;
    uint8_t type = 0;
    if (QueryText(key.Get(), "Product_Directory", folder) != ERROR_SUCCESS ||
        QueryText(key.Get(), "VersionLevel", level) != ERROR_SUCCESS ||
        QueryByte(key.Get(), "ProductType", type) != ERROR_SUCCESS) {
        m_pLocalMachine.reset();
        Fail(QVX_REG_ERR_READ);
        return nullptr;
    }
    m_pLocalMachine->SetProductDir(folder);
    m_pLocalMachine->SetVersionLevel(level);
    m_pLocalMachine->SetProductType(type);
    if (!key.Close()) {
        m_pLocalMachine.reset();
        Fail(QVX_REG_ERR_CLOSE);
        return nullptr;
    }
    Ok();
    return m_pLocalMachine.get();
}

// Joins the digits of each text to one number and subtracts: V5.0L10 gives 5010 and V6.0L20 gives
// 6020, so the result is -1010. Letters and dots do not count, so the order holds for versions
// whose parts have the same number of digits.
int CQVXRegAccess::CompareVL(const std::string& a, const std::string& b) {
    auto number = [](const std::string& s) {
        std::string digits;
        for (size_t i = 0; i < s.size() && i < 31; ++i)
            if (std::isdigit(static_cast<unsigned char>(s[i]))) digits += s[i];
        // Long digit runs saturate instead of overflowing.
        if (digits.size() > 9) digits.resize(9);
        // At most nine digits are left, so the value stays below 1000000000 and fits an int, and
        // the difference of two such values cannot overflow. A text without digits counts as 0.
        return digits.empty() ? 0 : std::atoi(digits.c_str());
    };
    return number(a) - number(b);
}

bool CQVXRegAccess::GetHVNProductFolder(const char* subKey, std::string& folder) const {
    if (!subKey || !*subKey) return false;
    Key key;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;
    std::string value;
    if (QueryText(key.Get(), "Product_Directory", value) != ERROR_SUCCESS) return false;
    // The folder is stored with a closing separator.
    if (!value.empty() && (value.back() == '/' || value.back() == '\\')) value.pop_back();
    // The folder must exist on disk; otherwise the value is refused and ReadHalvern can go on to
    // its next key. The folder argument is set only on success.
    if (value.empty() || !platform::fs::IsFolder(value)) return false;
    folder = value;
    return true;
}

// The version comes from the name of a subkey of the Halvern key. With withFolder 0 the object
// returned has neither folder nor version set and only tells that a new enough version was found.
CQVXHalvernReg* CQVXRegAccess::ReadHalvern(const std::string& minVersionIn, int withFolder) {
    std::string minVersion = minVersionIn.empty() ? kHalvernMinimum : minVersionIn;
    m_pHalvern = std::make_unique<CQVXHalvernReg>();
    // A version that is too low and a missing folder end here as well, so QVX_REG_ERR_OPEN does
    // not tell them from an absent key.
    auto failed = [&]() -> CQVXHalvernReg* {
        m_pHalvern.reset();
        Fail(QVX_REG_ERR_OPEN);
        return nullptr;
    };
    std::string found;
    {
        Key key;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kHalvernKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
            return failed();
        for (DWORD index = 0;; ++index) {
            char name[1024];
            // The call takes the buffer size from this variable and leaves the length of the name
            // in it, so it has to be set again for each key.
            DWORD size = sizeof(name);
            if (RegEnumKeyEx(key.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            std::string candidate(name, size);
            bool version = !candidate.empty();
            for (char c : candidate)
                if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'V' && c != 'L' && c != 'v' &&
                    c != 'l' && c != '.')
                    version = false;
            if (version) {
                found = candidate;
                break;
            }
        }
    }
    // An equal version is enough. With the minimum V5.0L10 a found V4.2L20 gives 5010 - 4220 = 790
    // and is refused, while V5.0L10 gives 0 and is taken.
    if (found.empty() || CompareVL(minVersion, found) >= 1) return failed();
    if (withFolder) {
        std::string folder;
        // The V05 key is asked first unless the version found is exactly the default minimum; the
        // main key is the fallback.
        bool ok = (found != kHalvernMinimum && GetHVNProductFolder(kHalvernV05Key, folder)) ||
                  GetHVNProductFolder(kHalvernKey, folder);
        if (!ok) return failed();
        m_pHalvern->SetProductDir(folder);
        m_pHalvern->SetVersion(found);
    }
    Ok();
    return m_pHalvern.get();
}

// Appends the subkey names to ids without clearing it first, so the callers pass an empty vector.
int CQVXRegAccess::ReadSystemArray(std::vector<std::string>& ids) {
    Key key;
    std::string path = m_strProductKeyWithSep + kSystemList;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return Fail(QVX_REG_ERR_OPEN);
    DWORD count = 0, longest = 0;
    if (RegQueryInfoKey(key.Get(), nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return Fail(QVX_REG_ERR_INFO);
    std::string name(longest + 1, '\0');
    for (DWORD index = 0;; ++index) {
        DWORD size = static_cast<DWORD>(name.size());
        if (RegEnumKeyEx(key.Get(), index, name.data(), &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        ids.emplace_back(name.data(), size);
    }
    if (!key.Close()) return Fail(QVX_REG_ERR_CLOSE);
    return Ok();
}

CQVXEntrySystem* CQVXRegAccess::ReadEntrySystem(const std::string& id) {
    // Refused before m_pEntrySystem is replaced, so an earlier result stays valid.
    if (id.empty()) {
        Fail(QVX_REG_ERR_ARG);
        return nullptr;
    }
    m_pEntrySystem = std::make_unique<CQVXEntrySystem>();
    auto failed = [&](uint32_t code) -> CQVXEntrySystem* {
        m_pEntrySystem.reset();
        Fail(code);
        return nullptr;
    };
    Key key;
    std::string path = m_strProductKeyWithSep + kSystemList + "\\" + id;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return failed(QVX_REG_ERR_OPEN);
    uint8_t type = 0;
    if (QueryByte(key.Get(), kSystemType, type) != ERROR_SUCCESS) return failed(QVX_REG_ERR_READ);
    std::string password, folder;
    if (QueryText(key.Get(), kPassWord, password) != ERROR_SUCCESS) return failed(QVX_REG_ERR_READ);
    if (QueryText(key.Get(), kFolderPath, folder) != ERROR_SUCCESS) return failed(QVX_REG_ERR_READ);
    uint8_t platform = 0;
    // PlatForm is the one optional value; an entry without it gets platform 0.
    if (QueryByte(key.Get(), kPlatForm, platform) != ERROR_SUCCESS) platform = 0;
    if (!key.Close()) return failed(QVX_REG_ERR_CLOSE);
    m_pEntrySystem->SetSystemId(id);
    m_pEntrySystem->SetEntryType(type);
    m_pEntrySystem->SetPassWord(password);
    m_pEntrySystem->SetFolder(folder);
    m_pEntrySystem->SetPlatForm(platform);
    Ok();
    return m_pEntrySystem.get();
}

CQVXSystemList* CQVXRegAccess::ReadSystemList() {
    m_pSystemList = std::make_unique<CQVXSystemList>();
    auto failed = [&](uint32_t code) -> CQVXSystemList* {
        m_pSystemList.reset();
        Fail(code);
        return nullptr;
    };
    std::string path = m_strProductKeyWithSep + kSystemList;
    Key key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
        // A first run: the list is created with the default system in the
        // product's default folder. Without the machine settings there is no
        // folder to record, and nothing is created.
        CQVXRegAccess machineAccess;
        // A second accessor leaves m_pLocalMachine of this one alone, so a pointer from an earlier
        // ReadLocalMachine stays valid. The machine object belongs to that accessor and can be
        // used only in this block.
        CQVXLocalMachine* machine = machineAccess.ReadLocalMachine();
        if (!machine) return failed(QVX_REG_ERR_NOT_FOUND);
        Key list;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, list.Out(),
                           nullptr) != ERROR_SUCCESS)
            return failed(QVX_REG_ERR_CREATE);
        if (SetText(list.Get(), kActiveSystem, kDefault) != ERROR_SUCCESS) return failed(QVX_REG_ERR_WRITE);
        list.Close();
        Key entry;
        std::string entryPath = path + "\\" + kDefault;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, entryPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                           entry.Out(), nullptr) != ERROR_SUCCESS)
            return failed(QVX_REG_ERR_CREATE);
        // The type and platform are given as one zero byte each, since QueryByte refuses a value
        // without data.
        if (RegSetValues(entry.Get(), {{kFolderPath, REG_SZ, machine->GetDefaultDir()},
                                       {kPassWord, REG_SZ, ""},
                                       {kSystemType, REG_BINARY, std::string(1, '\0')},
                                       {kPlatForm, REG_BINARY, std::string(1, '\0')}}) != ERROR_SUCCESS)
            return failed(QVX_REG_ERR_WRITE);
        entry.Close();
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
            return failed(QVX_REG_ERR_OPEN);
    }
    std::vector<std::string> ids;
    if (ReadSystemArray(ids)) return failed(GetErrorCode());
    // Each call replaces m_pEntrySystem, so the pointer passed on is good only until the next one.
    // It is null for an entry that cannot be read, and the loop goes on.
    for (const std::string& id : ids) m_pSystemList->AddEntrySystem(ReadEntrySystem(id));
    std::string active;
    if (QueryText(key.Get(), kActiveSystem, active) != ERROR_SUCCESS) return failed(QVX_REG_ERR_READ);
    m_pSystemList->SetActiveSystem(active);
    if (!key.Close()) return failed(QVX_REG_ERR_CLOSE);
    Ok();
    return m_pSystemList.get();
}

CQVXCurrentUser* CQVXRegAccess::ReadCurrentUser() {
    m_pCurrentUser = std::make_unique<CQVXCurrentUser>();
    CQVXSystemList* list = ReadSystemList();
    // ReadSystemList has recorded its error code already, so it is passed on unchanged.
    if (!list) {
        m_pCurrentUser.reset();
        return nullptr;
    }
    *m_pCurrentUser->GetSystemList() = *list;
    Ok();
    return m_pCurrentUser.get();
}

int CQVXRegAccess::WriteEntrySystem(const CQVXEntrySystem* entry) {
    if (!entry) return Fail(QVX_REG_ERR_ARG);
    std::string path = m_strProductKeyWithSep + kSystemList + "\\" + entry->GetSystemId();
    Key key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, key.Out()) != ERROR_SUCCESS &&
        RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Out(),
                       nullptr) != ERROR_SUCCESS)
        return Fail(QVX_REG_ERR_CREATE);
    if (SetEntryValues(key.Get(), entry->GetEntryType(), entry->GetPassWord(), entry->GetFolder(),
                       entry->GetPlatForm()) != ERROR_SUCCESS)
        return Fail(QVX_REG_ERR_WRITE);
    if (!key.Close()) return Fail(QVX_REG_ERR_CLOSE);
    return Ok();
}

int CQVXRegAccess::WriteSystemList(const CQVXSystemList* list) {
    if (!list) return Fail(QVX_REG_ERR_ARG);
    std::string path = m_strProductKeyWithSep + kSystemList;
    Key key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, key.Out()) != ERROR_SUCCESS &&
        RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Out(),
                       nullptr) != ERROR_SUCCESS)
        return Fail(QVX_REG_ERR_CREATE);
    if (SetText(key.Get(), kActiveSystem, list->GetActiveSystem()) != ERROR_SUCCESS)
        return Fail(QVX_REG_ERR_WRITE);
    std::vector<std::string> existing;
    if (ReadSystemArray(existing)) return 1;
    // Every entry is attempted; the first failure is what the caller learns.
    uint32_t firstFailure = QVX_REG_OK;
    for (const auto& entry : list->Systems()) {
        if (!entry) continue;
        for (auto it = existing.begin(); it != existing.end(); ++it) {
            // Registry key names ignore case. An exact comparison would leave DEFAULT unmatched
            // when the list holds Default, and the loop below would delete the key just written.
            if (platform::text::EqualsNoCase(*it, entry->GetSystemId())) {
                // Taken off before the write, so an entry whose write fails is not deleted either.
                existing.erase(it);
                break;
            }
        }
        // The code is saved at once, because the next WriteEntrySystem records its own result.
        if (WriteEntrySystem(entry.get()) && firstFailure == QVX_REG_OK) firstFailure = GetErrorCode();
    }
    // The names left over have no counterpart in the list; their keys go with everything below
    // them.
    for (const std::string& gone : existing)
        if (RegDeleteTree(key.Get(), gone.c_str()) != ERROR_SUCCESS && firstFailure == QVX_REG_OK)
            firstFailure = QVX_REG_ERR_WRITE;
    if (!key.Close()) return Fail(QVX_REG_ERR_CLOSE);
    // Relies on QVX_REG_OK being zero. A failed close above is reported instead of an earlier
    // write failure.
    return firstFailure ? Fail(firstFailure) : Ok();
}

int CQVXRegAccess::WriteCurrentUser(CQVXCurrentUser* user) {
    if (!user) return Fail(QVX_REG_ERR_ARG);
    CQVXSystemList* list = user->GetSystemList();
    if (!list) return Fail(QVX_REG_ERR_MEMORY);
    // WriteSystemList has recorded the code; calling Fail here would replace it.
    if (WriteSystemList(list)) return 1;
    return Ok();
}
