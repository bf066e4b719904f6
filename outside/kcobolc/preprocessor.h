// Reads a COBOL source in its reference format, tokenises it, expands its
// COPY statements (with REPLACING) from the copy libraries and applies REPLACE.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "outside/kcobolc/token.h"

namespace outside::kcobolc {

// Where copy members are looked for.
struct CopySearch {
    std::vector<std::string> libFolders;    // LIB=
    std::vector<std::string> formFolders;   // FORMLIB=
    std::vector<std::string> fileFolders;   // FILELIB=
    std::vector<std::string> copySuffixes;  // COB_LIB_SUFFIX=
    std::vector<std::string> vkadSuffixes;  // VKAD_SUFFIX=
    std::vector<std::string> ffdSuffixes;   // FFD_SUFFIX=
};

// A file as the system knows it (device and inode): the same file by any path.
struct FileId {
    uint64_t device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
};

// One replacement of COPY REPLACING or REPLACE.
struct Replacement {
    TokenList from, to;
    int partial = 0;  // 1 LEADING, 2 TRAILING
};

class Preprocessor {
public:
    Preprocessor(CopySearch search, RefFormat sourceFormat, RefFormat copyFormat, Diagnostics& diags);

    // Tokens of the source at path with every COPY expanded; copies are
    // recorded in copies() (index + 1 is the place's copy number). The
    // tokens' texts live as long as this object.
    TokenList run(const std::string& path);
    // The same for a source held in memory (path names it in the copies).
    TokenList runText(const std::string& path, std::string_view bytes);

    const std::vector<SaiCopy>& copies() const { return m_copies; }
    uint32_t sourceLines() const { return m_sourceLines; }

    // Splits one file's bytes into tokens, appended to out (exposed for tests).
    void tokenize(std::string_view bytes, RefFormat fmt, uint32_t copy, TokenList& out);

private:
    void lex(std::string_view bytes, RefFormat fmt, uint32_t copy, TokenList& out, std::vector<FileId>* stack,
             bool inSubSchema);
    void expand(const TokenList& in, TokenList& out, std::vector<FileId>& stack, bool inSubSchema);
    size_t copyStatement(const TokenList& in, size_t i, TokenList& out, std::vector<FileId>& stack,
                         bool inSubSchema);
    void replaceStatements(TokenList& tokens);
    TokenList applyReplacing(const TokenList& in, const std::vector<Replacement>& reps);
    // The folders a member is looked for in, in order; one empty entry for
    // an absolute name.
    std::vector<std::string> memberFolders(const std::string& name, const std::string& library,
                                           const std::string& fromDir) const;
    std::string findMember(const std::string& name, const std::string& library, uint8_t& kind,
                           const std::string& fromDir);
    std::string findInFolder(const std::string& folder, const std::vector<std::string>& names);
    // The names of a folder's entries that are not folders, read once a run.
    struct FolderNames {
        std::string pool;               // the names, each ended by a zero byte
        std::vector<uint32_t> offsets;  // where each name starts in pool
        std::string unnamed;            // of the files with no CP932 name, the first on disk
        size_t unnamedCount = 0;        // and how many there are
    };
    const FolderNames& folderNames(const std::string& dir);
    // How many spellings of a folder may still be looked up one by one
    // before reading its names is the cheaper way.
    uint64_t& probeBudget(const std::string& dir);
    struct Member {
        std::string bytes;
        FileId id;
    };
    const Member* memberText(const std::string& path);

    CopySearch m_search;
    RefFormat m_sourceFormat, m_copyFormat;
    Diagnostics& m_diags;
    TextPool m_pool;
    std::vector<SaiCopy> m_copies;
    std::vector<std::string> m_copyDirs;  // folder of each copy (for nested look-ups)
    std::string m_mainDir;
    FileId m_mainId;
    uint32_t m_sourceLines = 0;
    bool m_sawReplace = false;
    // Caches of one run: member texts, the names of folders, look-ups.
    std::unordered_map<std::string, Member> m_texts;
    std::unordered_map<std::string, FolderNames> m_folders;
    std::unordered_map<std::string, uint64_t> m_probeBudgets;
    std::map<std::string, std::pair<std::string, uint8_t>> m_lookups;
    // Folders read for the member being looked up that hold files with no
    // CP932 name, and those already named in a warning.
    std::vector<std::string> m_unnamedListed;
    std::set<std::string> m_unnamedWarned;
};

// Reads a whole regular file; false when it cannot be read. id (when given)
// names the file as the system knows it, whatever path leads to it.
bool ReadWholeFile(const std::string& path, std::string& bytes, FileId* id = nullptr,
                   std::string* why = nullptr);

}  // namespace outside::kcobolc
