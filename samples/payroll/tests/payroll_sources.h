// Access to the sample payroll sources for the tests: where they are, and
// their lines split the way a fixed-format COBOL reader sees them.
#pragma once

#include <string>
#include <vector>

namespace payroll_test {

// samples/payroll in the source tree.
std::string PayrollDir();
// Full paths of the files with the given suffix in one sub-folder, sorted.
std::vector<std::string> ListFiles(const std::string& subFolder, const std::string& suffix);
// File name without folder and suffix ("SALCOB00").
std::string Stem(const std::string& path);

// One source line of a fixed-format file: the raw bytes without CR LF.
struct SourceLine {
    int number = 0;  // 1-based
    std::string bytes;
    char Indicator() const { return bytes.size() > 6 ? bytes[6] : ' '; }
    bool IsComment() const { return Indicator() == '*' || Indicator() == '/'; }
    // Columns 8 to 72 (what the compiler reads as program text).
    std::string Text() const { return bytes.size() > 7 ? bytes.substr(7, 65) : std::string(); }
};

// Splits a file's bytes at CR LF; a missing final line end leaves the last
// line as it is.
std::vector<SourceLine> SplitLines(const std::string& bytes);

}  // namespace payroll_test
