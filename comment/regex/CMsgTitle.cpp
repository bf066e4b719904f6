// Message titles: the editor's title value of the edition's product key, or
// the built-in one.
#include "comment/regex/CMsgTitle.h"

#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

// An edition outside 0 to 2 gives an empty path, on which GetTitle returns the built-in title
// without touching the registry.
std::string CMsgTitle::GetProductPath() const {
    switch (m_nEdition) {
        case 0: return "Korvane\\Tabrin\\Rindle";
        case 1: return "Korvane\\Tabrin\\REVAZ";
        case 2: return "Korvane\\Tabrin\\OKTL";
        default: return {};
    }
}

std::string CMsgTitle::GetTitle() const {
    namespace reg = platform::registry;
    const std::string fallback = platform::text::sjis("エディタ");
    const std::string product = GetProductPath();
    if (product.empty()) return fallback;
    reg::HKEY key = nullptr;
    const std::string path = "Software\\" + product + "\\Editor";
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, path.c_str(), 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return fallback;
    char buf[256] = {};
    // Holding back one byte of the zeroed buffer keeps the text terminated even if the stored
    // value lacks its NUL.
    reg::DWORD size = sizeof buf - 1, type = 0;
    // A failed read or a value that is not REG_SZ falls back to the built-in title; an empty
    // string value is returned as it is.
    const bool ok = reg::RegQueryValueEx(key, "Title", nullptr, &type, reinterpret_cast<reg::BYTE*>(buf), &size) ==
                        reg::ERROR_SUCCESS &&
                    type == reg::REG_SZ;
    reg::RegCloseKey(key);
    return ok ? std::string(buf) : fallback;
}
