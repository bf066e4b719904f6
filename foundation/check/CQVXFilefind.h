// The file names of one folder as a quoted list, and a file test.
#pragma once

#include <string>

class CQVXFilefind {
public:
    CQVXFilefind() = default;
    virtual ~CQVXFilefind() = default;

    // Lists the files of the folder, which is the process's current folder
    // while it is listed; the number of files, 0 when the folder cannot be
    // entered.
    int FileFind(const std::string& folder);
    // The list of the last FileFind that found a file.
    std::string GetFileNames() const { return m_strFileNames; }
    // 1 when the path names an existing file that is not a folder.
    int CheckFileStatus(const std::string& path) const;

private:
    std::string m_strFileNames;
};
