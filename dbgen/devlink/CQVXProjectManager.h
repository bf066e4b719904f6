// One COBOL project of a selection: its project file and where its
// compiles write their SAI files.
#pragma once

#include <cstdint>
#include <string>

class CQVXProjectManager {
public:
    CQVXProjectManager() = default;
    CQVXProjectManager(const CQVXProjectManager&) = default;
    CQVXProjectManager& operator=(const CQVXProjectManager&) = default;
    virtual ~CQVXProjectManager() = default;

    std::string m_strProject;    // the project file
    std::string m_strSaiFolder;  // the SAI output folder
    uint32_t m_dwSaiOutput = 0;  // 1 when the project produces SAI files
};
