// Reading list files and judging whether they are still current.
#include "foundation/check/QVXListFile.h"

#include <filesystem>
#include <fstream>

#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/native_name.h"

// Reads a list line by line and judges its age by file write times.
bool QVXReadTextFileLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode can leave the CR of a CR LF pair on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // Reaching the end of the file is normal; only a read error fails, with the earlier lines
    // already appended.
    return !in.bad();
}

bool QVXListFileUsable(const std::string& database, const std::string& list) {
    if (!IsFileExist(list)) return false;
    std::error_code dbError, listError;
    const auto dbTime = std::filesystem::last_write_time(platform::fs::NativePath(database), dbError);
    const auto listTime = std::filesystem::last_write_time(platform::fs::NativePath(list), listError);
    if (listError) return false;
    // Equal times count as current, and so does a database whose time cannot be read.
    return dbError || dbTime <= listTime;
}
