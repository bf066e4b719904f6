// Folder-list texts and the file-name check of the option pages.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/home/settings/CQVXSmFolder.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;

// The quoted form of one item, as it stands in a list of two or more folders.
std::string Q(const std::string& folder) {
    return "\"" + folder + "\"";
}
// A folder of n bytes: "/" followed by letters.
std::string FolderOf(size_t n) {
    // The slash counts towards n, so FolderOf(256) has 255 letters. n must not be 0, as the
    // unsigned subtraction would wrap.
    return "/" + std::string(n - 1, 'd');
}

// One call of AddFolderToList, with the list it must return and the message the host must receive.
struct AddCase {
    const char* name;
    std::string list;
    std::string folder;
    // 1 treats folders that differ only in case as twins, 0 compares exactly. It affects only the
    // comparison; the spelling of the added folder is kept.
    int caseBlind;
    std::string result;
    const char* message;  // "" none
};

class AddFolderToList : public testing::TestWithParam<AddCase> {};

// The new list is the return value, so a refusal can be told only from the message: the list then
// comes back unchanged, just as it does for an empty folder, which raises none.
TEST_P(AddFolderToList, GivesTheListAndTellsTheRefusal) {
    const AddCase& c = GetParam();
    RecordingHost host;
    CQVXSmFolder folders(&host, c.caseBlind);
    EXPECT_EQ(folders.AddFolderToList(c.list, c.folder), c.result);
    // An empty expected message means the host must have heard nothing; otherwise exactly this one
    // message, even where two limits are broken at once.
    if (*c.message)
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
    else
        EXPECT_TRUE(host.messages.empty());
}

// A quoted list of exactly 2000 bytes: 8 folders of 248 bytes, each with its
// quotes.
std::string ListOf2000() {
    std::string list;
    // 1 + 1 + 246 bytes of path and 2 quotes make 250 for each item, 2000 for eight.
    for (int i = 0; i < 8; ++i) list += Q("/" + std::to_string(i) + std::string(246, 'f'));
    return list;
}

// The total is taken as list + folder + 4, at most 2048, whether the list is plain or quoted. For
// the quoted list, 44 bytes reach 2048 and are accepted, though the text returned has only 2046
// bytes; 45 bytes give 2049 and are refused. The length of the folder is tested before the total,
// as the row with 257 bytes and the 2000-byte list shows.
const AddCase kAddCases[] = {
    {"first folder is plain", "", "/src/cobol", 1, "/src/cobol", ""},
    {"second folder quotes both", "/src/cobol", "/src/copy", 1, Q("/src/cobol") + Q("/src/copy"), ""},
    {"third is appended", Q("/a") + Q("/b"), "/c", 1, Q("/a") + Q("/b") + Q("/c"), ""},
    {"empty folder is no change", "/a", "", 1, "/a", ""},
    {"plain twin without case", "/Src/Cobol", "/src/COBOL", 1, "/Src/Cobol", "MS_DBM_ERR_0203"},
    {"plain twin exactly", "/src", "/src", 0, "/src", "MS_DBM_ERR_0203"},
    {"case tells apart when exact", "/src", "/SRC", 0, Q("/src") + Q("/SRC"), ""},
    {"quoted twin without case", Q("/a") + Q("/Data/X"), "/data/x", 1, Q("/a") + Q("/Data/X"),
     "MS_DBM_ERR_0203"},
    {"spelling is kept", Q("/a"), "/Data/Mixed", 1, Q("/a") + Q("/Data/Mixed"), ""},
    {"blank between items", Q("/a") + " " + Q("/b"), "/c", 1, Q("/a") + " " + Q("/b"), "MS_ADM_0108"},
    {"256 bytes accepted", "", FolderOf(256), 1, FolderOf(256), ""},
    {"257 bytes refused", "", FolderOf(257), 1, "", "MS_COM_0105"},
    {"257 bytes refused before the total", ListOf2000(), FolderOf(257), 1, ListOf2000(), "MS_COM_0105"},
    {"2000 + 44 + 4 fits", ListOf2000(), FolderOf(44), 1, ListOf2000() + Q(FolderOf(44)), ""},
    {"2000 + 45 + 4 is too long", ListOf2000(), FolderOf(45), 1, ListOf2000(), "MS_COM_ERR_0203"},
    {"total counts for a plain list", std::string("/") + std::string(2000, 'p'), FolderOf(45), 1,
     std::string("/") + std::string(2000, 'p'), "MS_COM_ERR_0203"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AddFolderToList, testing::ValuesIn(kAddCases),
                         [](const testing::TestParamInfo<AddCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Keeps the limit rows honest: they hold only if the helper gives exactly this length.
TEST(FolderList, ListOf2000IsThatLong) {
    EXPECT_EQ(ListOf2000().size(), 2000u);
}

struct FindCase {
    std::string list;
    std::string folder;
    // 0 when the folder is found, 1 when it is not, 2 when the walk meets text outside the quotes
    // first.
    int result;
};

// The list is read from the left and the first finding ends the walk. In "/a" "/b" with a blank
// between the items, "/a" gives 0 because it is met before the blank, while "/b" gives 2. A plain
// list gives 2 even if it equals the folder, so a caller has to handle that form itself.
TEST(FolderList, FindFolderInListOnWellFormedAndMalformedTexts) {
    const FindCase cases[] = {
        {"", "/a", 1},
        {Q("/a"), "/a", 0},
        {Q("/a") + Q("/b"), "/B", 0},
        {Q("/a") + Q("/b"), "/c", 1},
        // a blank or a plain text outside the quotes
        {Q("/a") + " " + Q("/b"), "/b", 2},
        {" " + Q("/a"), "/a", 2},
        {"/a", "/a", 2},
        {Q("/a") + "x", "/c", 2},
        // an item found before the fault counts
        {Q("/a") + " " + Q("/b"), "/a", 0},
        // an item left open at the end is ignored
        {Q("/a") + "\"/b", "/b", 1},
        {"\"/b", "/b", 1},
        // empty items
        {Q(""), "", 0},
        {Q("") + Q("/a"), "/a", 0},
        // items of any length
        {Q(FolderOf(600)), FolderOf(600), 0},
    };
    RecordingHost host;
    CQVXSmFolder folders(&host, 1);
    for (const FindCase& c : cases) EXPECT_EQ(folders.FindFolderInList(c.list, c.folder), c.result) << c.list;
    // Not even a malformed list raises a message here; the result code is all the caller gets.
    EXPECT_TRUE(host.messages.empty());
    CQVXSmFolder exact(&host, 0);
    EXPECT_EQ(exact.FindFolderInList(Q("/a") + Q("/b"), "/B"), 1);
}

// The second argument chooses the part: 1 gives the file name, 0 and 2 both give the folder. The
// slash at the split belongs to neither part, so "/PROG1.cbl" and "PROG1.cbl" both have an empty
// folder.
TEST(FolderList, SplitPathAtTheLastSlash) {
    struct Case {
        std::string path, folder, file;
    };
    const Case cases[] = {
        {"/home/u/src/PROG1.cbl", "/home/u/src", "PROG1.cbl"},
        {"PROG1.cbl", "", "PROG1.cbl"},
        {"/PROG1.cbl", "", "PROG1.cbl"},
        {"/home/u/", "/home/u", ""},
        {"", "", ""},
        // a backslash is part of a name here
        {"a\\b", "", "a\\b"},
    };
    CQVXSmFolder folders;
    for (const Case& c : cases) {
        EXPECT_EQ(folders.SplitPath(c.path, 1), c.file) << c.path;
        EXPECT_EQ(folders.SplitPath(c.path, 0), c.folder) << c.path;
        EXPECT_EQ(folders.SplitPath(c.path, 2), c.folder) << c.path;
    }
}

// A plain list is one folder: the blanks around it go and those inside stay, so "   /a b  " gives
// "/a b". A quoted list gives its first item, and a quote that is never closed gives an empty
// text.
TEST(FolderList, UnquoteGivesTheFirstFolder) {
    struct Case {
        std::string list, first;
    };
    const Case cases[] = {
        {"", ""},
        {"/a", "/a"},
        {"   /a b  ", "/a b"},
        {Q("/a") + Q("/b"), "/a"},
        {"  " + Q("/a b") + Q("/c"), "/a b"},
        {"\"/a", ""},
        {Q(""), ""},
        {"    ", ""},
    };
    CQVXSmFolder folders;
    for (const Case& c : cases) EXPECT_EQ(folders.Unquote(c.list), c.first) << c.list;
}

// Gives each test its own temporary folder, named by TMPDIR, and a separate working folder, so
// that a file left in either one can be seen.
class CanCreateFile : public testing::Test {
protected:
    // The order of a directory walk is unspecified, so results are compared only with an empty
    // list or a single name.
    std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
    // The order of these three members matters. m_tmpdir is initialised from m_temp and must
    // follow it; it is also destroyed first, while the folder still exists. m_work is made before
    // TMPDIR is changed, so it cannot end up inside m_temp and spoil the checks for an empty
    // folder.
    qvtest::TempDir m_temp;
    qvtest::TempDir m_work;
    qvtest::ScopedEnv m_tmpdir{"TMPDIR", m_temp.str()};
};

TEST_F(CanCreateFile, ProbesInTheTemporaryFolderAndLeavesNothing) {
    // The current folder becomes m_work, so a probe made by relative name in the wrong place would
    // show up there.
    platform::fs::CurrentFolderScope scope(m_work.str());
    const std::string before = platform::fs::CurrentFolder();
    CQVXSmFolder folders;
    EXPECT_EQ(folders.CanCreateFile(platform::text::sjis("プログラム一覧表")), 1);
    EXPECT_EQ(folders.CanCreateFile("list copy.txt"), 1);
    EXPECT_TRUE(Entries(m_temp.path()).empty());
    EXPECT_TRUE(Entries(m_work.path()).empty());
    // The check must leave the process in the folder it was called from, whatever it does in
    // between.
    EXPECT_EQ(platform::fs::CurrentFolder(), before);
}

// A name already in use counts as usable, and the probe must neither empty nor delete the file
// that holds it.
TEST_F(CanCreateFile, AnExistingFileIsUsableAndKept) {
    qvtest::WriteFile(m_temp.file("kept"), "contents");
    CQVXSmFolder folders;
    EXPECT_EQ(folders.CanCreateFile("kept"), 1);
    EXPECT_EQ(qvtest::ReadFile(m_temp.file("kept")), "contents");
}

TEST_F(CanCreateFile, NamesThatLeaveTheFolderOrCannotBeFilesAreRefused) {
    fs::create_directory(m_temp.path() / "sub");
    qvtest::WriteFile(m_work.file("outside"), "x");
    CQVXSmFolder folders;
    // "sub" is refused because a folder has that name, and the names with a slash because they
    // lead out of the temporary folder. "x..y" is refused too: two dots together are enough, even
    // inside a plain name.
    const char* refused[] = {"", "sub", "a/b", "..", "../outside", "x..y", "sub/new", "/etc/passwd"};
    for (const char* name : refused) EXPECT_EQ(folders.CanCreateFile(name), 0) << name;
    // A refusal must not leave a trace either: only the folder made above remains, and it is still
    // empty after "sub/new".
    EXPECT_EQ(Entries(m_temp.path()), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(m_temp.path() / "sub"));
}

TEST_F(CanCreateFile, ANameTooLongForTheFileSystemIsRefused) {
    CQVXSmFolder folders;
    // 300 bytes exceed the 255 that common Linux file systems allow for one name, so the file
    // cannot be created and the answer is 0.
    EXPECT_EQ(folders.CanCreateFile(std::string(300, 'n')), 0);
    EXPECT_TRUE(Entries(m_temp.path()).empty());
}

}  // namespace
}  // namespace settingstest
