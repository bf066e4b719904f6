// Normalising and checking folder paths that the user types, and creating
// folders with every missing level.
#pragma once

#include <string>

class CQVXDataInput {
public:
    // Appends a separator after a last single-byte character other than a
    // separator.
    void AddEndSeparator(std::string& str);
    // 1 for a text of two bytes or more that ends in a separator.
    int IsEndSeparator(std::string& str);
    // Removes every trailing separator; the root "/" stays.
    void DeleteEndSeparator(std::string& str);
    // Drops blanks around each level, doubled and trailing separators of an
    // absolute or network path.
    void DeleteFrontRearSpace(std::string& str);
    // 1 for a path on a drive: an absolute path, or one that begins with two
    // backslashes.
    int DrvCheck(const std::string& str);
    // 0 when the folder exists, the text then normalised; -1 otherwise.
    long FolderPathCheck(std::string& str);
    // Nonzero when the folder was created with every missing level.
    int CreateFolder(std::string& str);
};
