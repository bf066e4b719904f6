// Folder-list texts of the option pages (empty, one folder plain, or folders
// each in double quotes back to back), the split of a path into folder and
// file name, the check that a name can serve as a file name, and the checks
// of typed folder lists against a set of allowed folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // The checks below tell nothing; their codes are for the caller. Every
    // folder checked through one object is compared with those checked
    // before it, so a list is checked with a fresh object.

    // 0 remembered, 3 already remembered, 6 nests with a remembered folder.
    uint8_t RememberFolder(std::string folder);
    // 1 when the folder lies inside a listed folder (an equal folder does
    // not) or the list is empty, else 0. Exact comparison.
    int IsUnderListedFolder(std::string list, std::string folder);
    // Whether the folder may join the list: 1 it may, 0 already listed,
    // 4 nests with a listed folder, 5 too long, 6 the list would be too long.
    uint8_t CheckFolderForList(std::string list, std::string folder);
    // One folder against the allowed folders: 0 accepted (the folder is then
    // normalised), 1 wildcard, 3 repeated, 4 missing, 6 nested, 7 outside the
    // allowed folders.
    uint8_t CheckListedFolder(std::string& folder, std::string allowed);
    // A typed list against the allowed folders: 0 accepted (the list is then
    // rewritten to its normalised items, each quoted), 1 malformed,
    // 3 repeated, 4 missing, 5 too long, 6 nested, 7 outside the allowed
    // folders, 8 unusable drive (a plain folder that is no absolute path).
    // The list is trimmed in every case.
    uint8_t CheckFolderList(std::string& list, std::string allowed);

    static constexpr size_t kMaxFolder = 256;
    static constexpr size_t kMaxList = 2048;

private:
    // The form two folders are compared in.
    std::string ComparisonForm(const std::string& folder) const;
    bool SameFolder(const std::string& a, const std::string& b) const;
    // Either folder inside the other; caseBlind folds ASCII letters.
    static bool Nests(const std::string& a, const std::string& b, bool caseBlind);
    void Tell(const char* id) const;

    CQVXSettingsHost* m_pHost;
    int m_bCaseBlind;
    std::vector<std::string> m_lstFolder;  // remembered folders
};
