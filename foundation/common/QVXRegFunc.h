// Product folder and typed registry values under six fixed keys.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Key codes: bit 0x10000000 selects HKLM, 0x20000000 HKCU.
enum : uint32_t {
    REGKEY_PRODUCT = 0x10000001,
    REGKEY_COBOL = 0x10000002,
    REGKEY_PELMET = 0x10000004,
    REGKEY_TOLP = 0x10000008,
    REGKEY_WORD_INIT = 0x20000001,
    REGKEY_EXCEL_INIT = 0x20000002,
};

// The product key under HKLM and HKCU.
extern const char* const QVX_PRODUCT_KEY;

// Product_Directory of the product key with a trailing separator.
bool GetProductDirectory(std::string& out);

int GetRegIntData(uint32_t keyCode, const char* valueName, int defaultValue);
// Copies the default first; 0 when the value or the default was placed, the
// system error code when the key cannot be opened.
long GetRegStrData(uint32_t keyCode, const char* valueName, const char* defaultValue, char* buffer,
                   uint32_t bufferSize);
// Convenience form of GetRegStrData for callers that want a string.
std::string GetRegStrData(uint32_t keyCode, const char* valueName, const std::string& defaultValue,
                          uint32_t maxBytes = 1024);
bool SetRegIntData(uint32_t keyCode, const char* valueName, uint32_t value);
bool SetRegStrData(uint32_t keyCode, const char* valueName, const char* value);
// Several values of one key in one change of the registry: a number is a
// DWORD, a text a string value. Every value or, on a failure, none.
using QVXRegData = std::variant<uint32_t, std::string>;
bool SetRegValues(uint32_t keyCode, const std::vector<std::pair<const char*, QVXRegData>>& values);
