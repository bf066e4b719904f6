// Product folder and typed registry values under the six fixed keys.
#include "foundation/common/QVXRegFunc.h"

#include <cstring>
#include <vector>

#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/registry/registry.h"

namespace reg = platform::registry;

// Reads and writes typed values under a fixed set of registry keys that callers select by code.
// Reading and writing by code both resolve it through KeyOf and hold the opened key in a KeyGuard.
// The setters all meet in SetValues, which passes its whole list to the registry in one call.
// GetProductDirectory opens the product key directly and needs no code.
#define QVX_PRODUCT_KEY_TEXT "Software\\Korvane\\BALDORE\\QV-MIRVEL_32"
const char* const QVX_PRODUCT_KEY = QVX_PRODUCT_KEY_TEXT;
// The macro lets the compiler join the two literals, so the pointer is ready before any dynamic
// initialiser runs.
const char* const QVX_HOME_PROFILE_KEY = QVX_PRODUCT_KEY_TEXT "\\QVHOME";
#undef QVX_PRODUCT_KEY_TEXT

namespace {

// Compares whole codes and does not take their bits apart, so a mix such as 0x10000003 is refused.
// On false, root and path are not set; a caller must test the result before using them.
bool KeyOf(uint32_t code, reg::HKEY& root, std::string& path) {
    switch (code) {
        case REGKEY_PRODUCT:
            root = reg::HKEY_LOCAL_MACHINE;
            path = QVX_PRODUCT_KEY;
            return true;
        case REGKEY_COBOL:
            root = reg::HKEY_LOCAL_MACHINE;
            path = "Software\\Korvane\\COBOL";
            return true;
        case REGKEY_PELMET:
            root = reg::HKEY_LOCAL_MACHINE;
            path = "Software\\Korvane\\Pelmet\\PLM";
            return true;
        case REGKEY_TOLP:
            root = reg::HKEY_LOCAL_MACHINE;
            path = "Software\\Korvane\\Install\\Tolp";
            return true;
        case REGKEY_WORD_INIT:
            root = reg::HKEY_CURRENT_USER;
            path = std::string(QVX_PRODUCT_KEY) + "\\ToolInit\\Word_Init";
            return true;
        case REGKEY_EXCEL_INIT:
            root = reg::HKEY_CURRENT_USER;
            path = std::string(QVX_PRODUCT_KEY) + "\\ToolInit\\Excel_Init";
            return true;
        default: return false;
    }
}

// Closes an open key when it goes out of scope.
struct KeyGuard {
    // Null until an open succeeds, so the guard can be declared before the call and covers every
    // return after it.
    reg::HKEY key = nullptr;
    ~KeyGuard() {
        if (key) reg::RegCloseKey(key);
    }
};

}  // namespace

// Writes out only in its last step, so a failure leaves the caller's text alone.
bool GetProductDirectory(std::string& out) {
    KeyGuard k;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, QVX_PRODUCT_KEY, 0, reg::KEY_READ, &k.key) !=
        reg::ERROR_SUCCESS)
        return false;
    char buf[520] = {};
    reg::DWORD size = sizeof buf;
    reg::DWORD type = 0;
    if (reg::RegQueryValueEx(k.key, "Product_Directory", nullptr, &type, reinterpret_cast<reg::BYTE*>(buf),
                             &size) != reg::ERROR_SUCCESS)
        return false;
    // Registry text may be stored without a terminator, so the last byte is forced to zero; the
    // zero-filled buffer ends any shorter text.
    buf[sizeof buf - 1] = '\0';
    std::string dir(buf);
    // An empty value counts as not set. AddLastSeparator would not write to out for it.
    if (dir.empty()) return false;
    AddLastSeparator(dir, out, true);
    return true;
}

// An unknown code, a missing key and a missing value all give the default, so the caller cannot
// tell them apart.
int GetRegIntData(uint32_t keyCode, const char* valueName, int defaultValue) {
    reg::HKEY root;
    std::string path;
    if (!KeyOf(keyCode, root, path)) return defaultValue;
    KeyGuard k;
    if (reg::RegOpenKeyEx(root, path.c_str(), 0, reg::KEY_READ, &k.key) != reg::ERROR_SUCCESS)
        return defaultValue;
    int32_t value = 0;
    reg::DWORD size = sizeof value;
    reg::DWORD type = 0;
    if (reg::RegQueryValueEx(k.key, valueName, nullptr, &type, reinterpret_cast<reg::BYTE*>(&value), &size) !=
        reg::ERROR_SUCCESS)
        return defaultValue;
    return value;
}

// Only a failed open returns something other than 0. An unknown code or a missing value returns 0
// with the default in the buffer.
long GetRegStrData(uint32_t keyCode, const char* valueName, const char* defaultValue, char* buffer,
                   uint32_t bufferSize) {
    auto putDefault = [&] {
        if (!buffer || bufferSize == 0) return;
        // strncpy adds no terminator when the text fills the space, so the next line sets it. With
        // a 4-byte buffer "none" is cut to "non".
        std::strncpy(buffer, defaultValue ? defaultValue : "", bufferSize - 1);
        buffer[bufferSize - 1] = '\0';
    };
    putDefault();
    reg::HKEY root;
    std::string path;
    if (!KeyOf(keyCode, root, path)) return 0;
    KeyGuard k;
    long rc = reg::RegOpenKeyEx(root, path.c_str(), 0, reg::KEY_READ, &k.key);
    if (rc != reg::ERROR_SUCCESS) return rc;
    reg::DWORD size = bufferSize;
    reg::DWORD type = 0;
    // A failed query may have changed the buffer, so the default is put in again. A value that is
    // too long is therefore replaced by the default, not cut.
    if (reg::RegQueryValueEx(k.key, valueName, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer), &size) !=
        reg::ERROR_SUCCESS)
        putDefault();
    else if (bufferSize > 0)
        buffer[bufferSize - 1] = '\0';
    return 0;
}

std::string GetRegStrData(uint32_t keyCode, const char* valueName, const std::string& defaultValue,
                          uint32_t maxBytes) {
    // One byte more than maxBytes, for the terminator. A longer stored value gives the default,
    // and a longer default is cut to maxBytes.
    std::vector<char> buf(maxBytes + 1, '\0');
    GetRegStrData(keyCode, valueName, defaultValue.c_str(), buf.data(), static_cast<uint32_t>(buf.size()));
    return std::string(buf.data());
}

namespace {
// The values set in one change of the key, which is made when missing.
bool SetValues(uint32_t keyCode, const std::vector<reg::RegValue>& values) {
    reg::HKEY root;
    std::string path;
    if (!KeyOf(keyCode, root, path)) return false;
    KeyGuard k;
    reg::DWORD disposition = 0;
    // Opens the key if it exists and creates it otherwise, so a first write needs no preparation.
    if (reg::RegCreateKeyEx(root, path.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE, reg::KEY_WRITE,
                            nullptr, &k.key, &disposition) != reg::ERROR_SUCCESS)
        return false;
    return reg::RegSetValues(k.key, values) == reg::ERROR_SUCCESS;
}

// Stores the four bytes in the machine's own order, as GetRegIntData reads them back. That
// function returns a signed number, so 0xFFFFFFFF comes back as -1.
reg::RegValue DwordValue(const char* name, uint32_t value) {
    return {name ? name : "", reg::REG_DWORD,
            std::string(reinterpret_cast<const char*>(&value), sizeof value)};
}

// The terminator is part of the stored data: "abc" takes four bytes.
reg::RegValue TextValue(const char* name, const std::string& value) {
    return {name ? name : "", reg::REG_SZ, value + '\0'};
}
}  // namespace

bool SetRegIntData(uint32_t keyCode, const char* valueName, uint32_t value) {
    return SetValues(keyCode, {DwordValue(valueName, value)});
}

// A null text is stored as an empty value; it does not delete the value.
bool SetRegStrData(uint32_t keyCode, const char* valueName, const char* value) {
    return SetValues(keyCode, {TextValue(valueName, value ? value : "")});
}

// Converts the whole list before the key is opened, so that SetValues can pass it on as one
// change.
bool SetRegValues(uint32_t keyCode, const std::vector<std::pair<const char*, QVXRegData>>& values) {
    std::vector<reg::RegValue> set;
    set.reserve(values.size());
    for (const auto& [name, data] : values)
        set.push_back(std::holds_alternative<uint32_t>(data) ? DwordValue(name, std::get<uint32_t>(data))
                                                             : TextValue(name, std::get<std::string>(data)));
    return SetValues(keyCode, set);
}
