// One concrete source file of an expanded selection: its source type, kind
// mask, paths and its copy-library expansion settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sysstore/CQVXDbSource.h"

class CQVXEntInterface;

class CQVXEntEntryFiles {
public:
    CQVXEntEntryFiles() = default;
    virtual ~CQVXEntEntryFiles() = default;

    // Classifies the path by its extension against the owner's lists and
    // fills the entry; 0 when the file is refused (the owner has reported
    // why) and the caller drops the entry.
    int AddEntryFiles(CQVXEntInterface* owner, CQVXDbSource* origin, const char* path,
                      const std::string& saiFolder, int expandMode);
    // Fills name, folder and SAI path from m_strPath; 0 only when the SAI
    // file is required (noCheck 0, a source of type 0 to 2) and cannot be
    // opened.
    int ConvertSuffix(const char* saiFolder, int noCheck);
    // A new source for a database entry: add flag 1, this entry's type,
    // m_strPath (usePath nonzero) or m_strSaiPath as its text, and the
    // expansion settings.
    std::unique_ptr<CQVXDbSource> ToCopySource(int usePath) const;

    uint8_t m_byMark = 0;  // exclusion mark; 0 included
    uint8_t m_bySourceType = 0;
    int m_nKind = 0;
    std::string m_strPath;
    std::string m_strSaiPath;
    std::string m_strFileName;  // name with extension
    std::string m_strFolder;    // without trailing separator
    // The display source the file was expanded from, not owned; null once
    // that source is gone.
    CQVXDbSource* m_pOrigin = nullptr;
    uint8_t m_bySection = 0;  // copy-library section 1 to 8; 0 none chosen
    uint8_t m_byQuotation = 0;
    std::string m_strRecord;
    std::string m_strReplace;
};
