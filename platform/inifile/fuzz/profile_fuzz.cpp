// Fuzzes the profile-file (INI) reader: the input is the file. Every section
// and key is read, then one value is written in place and read back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/inifile/inifile.h"

namespace {

std::string g_file;

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    for (size_t pos = 0; pos < list.size();) {
        size_t end = list.find('\0', pos);
        if (end == std::string::npos) end = list.size();
        out.push_back(list.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file = (std::filesystem::temp_directory_path() / ("profile_fuzz_" + std::to_string(getpid()) + ".ini"))
                 .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace ini = platform::inifile;
    std::ofstream(g_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const char* file = g_file.c_str();
    const std::vector<std::string> sections =
        Split(ini::GetPrivateProfileString(nullptr, nullptr, "", file, 65536));
    for (const std::string& s : sections) {
        for (const std::string& k :
             Split(ini::GetPrivateProfileString(s.c_str(), nullptr, "", file, 65536))) {
            ini::GetPrivateProfileString(s.c_str(), k.c_str(), "-", file, 256);
            ini::GetPrivateProfileInt(s.c_str(), k.c_str(), 7, file);
        }
        char buffer[512];
        ini::GetPrivateProfileSection(s.c_str(), buffer, sizeof buffer, file);
    }
    char names[64];
    ini::GetPrivateProfileSectionNames(names, sizeof names, file);
    const std::string section = sections.empty() || sections[0].empty() ? "S" : sections[0];
    // Names with NULs or edge blanks cannot be named back through the C calls.
    if (std::memchr(data, 0, size) || section.find_first_of("\r\n]") != std::string::npos ||
        section.find_first_of(" \t") == 0 || section.find_last_of(" \t") == section.size() - 1)
        return 0;
    if (!ini::WritePrivateProfileString(section.c_str(), "FuzzKey", "value", file)) return 0;
    // What was written must read back.
    if (ini::GetPrivateProfileString(section.c_str(), "FuzzKey", "", file, 256) != "value") abort();
    return 0;
}
