// Splits a full path into its folder and file name.
#pragma once

#include <string>

class CQVXStrEdit {
public:
    CQVXStrEdit() = default;
    virtual ~CQVXStrEdit() = default;

    // The folder is the text before the last separator, the file name the
    // text after it; without a separator the folder is empty.
    void SpritFullPath(const std::string& path);
    std::string GetPathName() const { return m_strPathName; }
    std::string GetFileName() const { return m_strFileName; }

private:
    std::string m_strPathName;
    std::string m_strFileName;
};
