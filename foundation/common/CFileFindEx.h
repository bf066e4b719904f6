// The system's file finder: the framework's finder whose found paths are
// built with double-byte awareness.
#pragma once

#include <string>

#include "platform/fs/find.h"

class CFileFindEx {
public:
    CFileFindEx() = default;
    virtual ~CFileFindEx() = default;

    // Starts a search of a folder and name pattern ("dir/name_*.DSF");
    // false when nothing matches or the folder cannot be read.
    bool FindFile(const std::string& pattern);
    // Makes the next match the current one; false when it was the last
    // (it is still current then).
    bool FindNextFile();
    void Close();

    std::string GetFileName() const { return m_current.name; }
    // The folder of the search (as given), a separator unless it ends in
    // one, and the found name.
    virtual std::string GetFilePath() const;
    bool IsDirectory() const { return m_current.isFolder; }
    bool IsDots() const { return m_current.IsDots(); }

    // The found path of a name in a folder: a separator is added unless the
    // folder's last character is one (a trail byte 0x5C is no separator);
    // the bare name for an empty folder.
    static std::string JoinFoundPath(const std::string& folder, const std::string& name);

private:
    platform::fs::Finder m_finder;
    platform::fs::FindData m_current;
    platform::fs::FindData m_next;
    bool m_bHasNext = false;
    std::string m_strRoot;
};
