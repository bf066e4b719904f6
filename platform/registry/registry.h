// The Win32 registry calls, over hive files (HKLM.reg, HKCU.reg, HKCR.reg).
//
// Names and texts are CP932. Every query answers from the hive file as it is at
// that moment (read again once it has been replaced or changed), and every
// change is a locked read-modify-write that replaces the file by rename, so
// several processes can share the store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::registry {

using BYTE = uint8_t;
using DWORD = uint32_t;
using LONG = int32_t;
using REGSAM = uint32_t;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// An open key. The predefined roots are never freed; RegCloseKey accepts them.
struct RegKey;
using HKEY = RegKey*;
using PHKEY = HKEY*;

extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

// Win32 error codes the calls return.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADDB = 1009;  // a hive file that cannot be read as .reg text
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;

// Value types. REG_SZ data always ends with its NUL: a text set without one
// gets it added, so a query's size counts it.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Access rights. The 32- and 64-bit views are one store, so the WOW64 flags
// are accepted and ignored.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// A null or empty subKey opens a new handle to hKey itself.
LONG RegOpenKeyEx(HKEY hKey, const char* subKey, DWORD options, REGSAM samDesired, PHKEY result);
// Creates every missing level; *disposition (when given) tells whether the
// key was created. Class, options and security are accepted and not kept.
LONG RegCreateKeyEx(HKEY hKey, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    REGSAM samDesired, const void* securityAttributes, PHKEY result, DWORD* disposition);
LONG RegCloseKey(HKEY hKey);

// A null or empty name is the default value. With data null the size alone
// is told; with a buffer shorter than the value ERROR_MORE_DATA, the size
// needed in *cbData and the buffer untouched. The type is told in every case.
LONG RegQueryValueEx(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* cbData);
LONG RegSetValueEx(HKEY hKey, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD cbData);
LONG RegDeleteValue(HKEY hKey, const char* valueName);

// One value of RegSetValues, with the data as RegSetValueEx takes it.
struct RegValue {
    std::string name;
    DWORD type = 0;
    std::string data;
};
// Sets several values of one key in one change of its hive (one write of
// the file): every value or, on an error, none.
LONG RegSetValues(HKEY hKey, const std::vector<RegValue>& values);

// Subkeys come in name order (ASCII letters folded), values in the order
// they were first set. *cchName is the buffer size in bytes on entry and the
// name's length without its NUL on success.
LONG RegEnumKeyEx(HKEY hKey, DWORD index, char* name, DWORD* cchName, DWORD* reserved, char* keyClass,
                  DWORD* cchClass, FILETIME* lastWriteTime);
LONG RegEnumValue(HKEY hKey, DWORD index, char* valueName, DWORD* cchValueName, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* cbData);
// Lengths are in bytes without the NUL; class and security sizes are 0.
LONG RegQueryInfoKey(HKEY hKey, char* keyClass, DWORD* cchClass, DWORD* reserved, DWORD* subKeys,
                     DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values, DWORD* maxValueNameLen,
                     DWORD* maxValueLen, DWORD* securityDescriptor, FILETIME* lastWriteTime);

// Removes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKey(HKEY hKey, const char* subKey);
// Removes a key with everything below it; a null or empty subKey empties hKey.
LONG RegDeleteTree(HKEY hKey, const char* subKey);

// Where the hives live. HKLM and HKCR belong to the installation and are
// found from the running program's folder (MachineRegistryDir); HKCU is the
// user's (UserRegistryDir). $QVX_REGISTRY_DIR, when set, holds all three.
//
// RegistryDir: $QVX_REGISTRY_DIR, else the user's folder.
std::string RegistryDir();
// $XDG_CONFIG_HOME/qv-mirvel/registry, else ~/.config/qv-mirvel/registry.
std::string UserRegistryDir();
// The installation's registry folder, from the running program's folder;
// empty when that cannot be told.
std::string MachineRegistryDir();
// The installation's folder (the parent of its program folder), canonical;
// empty when that cannot be told.
std::string InstallFolder();
// The files that hold HKCU and HKLM, for messages that name them.
std::string UserHiveFile();
std::string MachineHiveFile();

// A text value of HKLM or HKCR that starts with this token names a path
// inside the installation: a query answers it with the installation's
// folder in its place, so that a moved or copied installation keeps working.
inline constexpr char kInstallFolderToken[] = "%INSTALLDIR%";
// text with a leading token replaced by installFolder; other texts as given.
std::string ExpandInstallFolder(const std::string& text, const std::string& installFolder);

// Imports .reg text (UTF-8): creates the keys and sets the values it names.
// Each hive it touches is changed in one step; a text that does not parse
// changes nothing (ERROR_INVALID_DATA, with the reason in *error).
LONG ImportRegText(const std::string& utf8, std::string* error = nullptr);
// The .reg text (UTF-8, with its header) of hKey's key and every key below it.
LONG ExportRegText(HKEY hKey, std::string& utf8);

}  // namespace platform::registry
