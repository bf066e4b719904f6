// File helpers shared by the payroll source tests.
#include "samples/payroll/tests/payroll_sources.h"

#include <algorithm>
#include <filesystem>

namespace payroll_test {

// Finds the payroll sources under the folder the build passes in, lists them in a fixed order and
// cuts their bytes into numbered lines without decoding them.
std::string PayrollDir() {
    return std::filesystem::path(PAYROLL_SOURCE_DIR).lexically_normal().string();
}

std::vector<std::string> ListFiles(const std::string& subFolder, const std::string& suffix) {
    std::vector<std::string> files;
    std::filesystem::path dir = std::filesystem::path(PayrollDir()) / subFolder;
    // A folder that cannot be opened gives an empty list and no exception, so a caller that needs
    // files has to check for them.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::vector<SourceLine> SplitLines(const std::string& bytes) {
    std::vector<SourceLine> lines;
    size_t pos = 0;
    int number = 0;
    while (pos < bytes.size()) {
        // Only CR LF together ends a line; a lone CR or LF stays in the bytes. Text that ends with
        // CR LF yields no extra empty line.
        size_t end = bytes.find("\r\n", pos);
        SourceLine line;
        line.number = ++number;
        if (end == std::string::npos) {
            line.bytes = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line.bytes = bytes.substr(pos, end - pos);
            pos = end + 2;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace payroll_test
