// Folder-list texts of the option pages (empty, one folder plain, or folders
// each in double quotes back to back), the split of a path into folder and
// file name, and the check that a name can serve as a file name.
#pragma once

#include <string>

class CQVXSettingsHost;

class CQVXSmFolder {
public:
    // host: where refusals are told (none: nothing is shown); caseBlind:
    // folders are told apart without case (systems of platform 0).
    explicit CQVXSmFolder(CQVXSettingsHost* host = nullptr, int caseBlind = 1);
    virtual ~CQVXSmFolder() = default;

    // 1 when a file of the name can be opened for reading, or created (and
    // is then removed at once), in the temporary folder; 0 otherwise, and for
    // a name that is empty or holds "/" or "..". An existing file is never
    // changed.
    int CanCreateFile(std::string name);
    // 0 the folder is in the quoted list, 1 it is not, 2 the text is malformed.
    int FindFolderInList(std::string list, std::string folder);
    // Part 1: the text after the last "/" (all of it without one); any other
    // part: the text before it (empty without one).
    std::string SplitPath(std::string path, int part);
    // The first folder of a list.
    std::string Unquote(std::string list);
    // The list with the folder added; the list as given when it is refused.
    std::string AddFolderToList(std::string list, std::string folder);

    static constexpr size_t kMaxFolder = 256;
    static constexpr size_t kMaxList = 2048;

private:
    // The form two folders are compared in.
    std::string ComparisonForm(const std::string& folder) const;
    bool SameFolder(const std::string& a, const std::string& b) const;
    void Tell(const char* id) const;

    CQVXSettingsHost* m_pHost;
    int m_bCaseBlind;
};
