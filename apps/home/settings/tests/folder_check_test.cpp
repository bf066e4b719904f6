// Checks of typed folder lists: repeats, nesting, allowed folders, missing
// folders, lengths and the normalised text given back.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "apps/home/settings/CQVXSmFolder.h"
#include "platform/fs/files.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace settingstest {
namespace {

using platform::text::sjis;

// Puts one folder in double quotes. Joined calls give the list form without a separator: Q("/a") +
// Q("/b") is "/a""/b".
std::string Q(const std::string& folder) {
    return "\"" + folder + "\"";
}

// Folders the cases name, made once in a temporary folder.
class CheckedFolders : public testing::Environment {
public:
    // Runs once, after the test program has started and before the first test. The table of cases
    // is built earlier, during static initialisation, when there is no folder yet; that is why the
    // cases hold placeholders which are expanded inside the test.
    void SetUp() override {
        m_dir = std::make_unique<qvtest::TempDir>();
        // "/Mixed" and "/mixed" must become two folders, so the temporary folder has to be on a
        // file system that tells case apart. "/src/sub" also brings "/src" into being, which many
        // cases name alone.
        for (const std::string& sub :
             {std::string("/src/sub"), std::string("/src2"), std::string("/res/a"), std::string("/Mixed"),
              std::string("/mixed"), "/" + sjis("表"), "/" + sjis("ポ"), "/" + sjis("ソ") + "/" + sjis("表")})
            ASSERT_TRUE(platform::fs::MakeFolders(m_dir->str() + sub)) << sub;
    }
    // Destroys the temporary folder object while the program is still running, and not during
    // static destruction.
    void TearDown() override { m_dir.reset(); }
    static std::string Root() { return s_env->m_dir->str(); }
    static CheckedFolders* s_env;

private:
    // A pointer, so that the folder is made in SetUp and not when the environment object is built.
    std::unique_ptr<qvtest::TempDir> m_dir;
};
// Registering returns the same object as its base type, hence the cast. GoogleTest owns the
// environment and deletes it, so it must not be deleted here. Root() works only between SetUp and
// TearDown, as m_dir is null outside them.
CheckedFolders* CheckedFolders::s_env =
    static_cast<CheckedFolders*>(testing::AddGlobalTestEnvironment(new CheckedFolders));

std::string Root() {
    return CheckedFolders::Root();
}

// A path under the test folder of exactly n bytes.
std::string PathOf(size_t n) {
    // The test folder's path plus slash must not be longer than n: the subtraction is unsigned and
    // would wrap to a huge count. With a base of 20 bytes, PathOf(256) adds 236 letters.
    const std::string base = Root() + "/";
    return base + std::string(n - base.size(), 'p');
}

// In the texts of the cases "@" stands for the test folder, "~" for a path
// under it of 256 bytes and "^" for one of 257 bytes.
std::string Expand(const std::string& text) {
    // Works byte by byte and knows nothing of Shift-JIS. A character whose second byte is 0x40,
    // 0x5E or 0x7E would be taken for a placeholder, so the cases must not use one. The inserted
    // paths go straight to the output and are not expanded again.
    std::string out;
    for (char c : text) {
        if (c == '@')
            out += Root();
        else if (c == '~')
            out += PathOf(256);
        else if (c == '^')
            out += PathOf(257);
        else
            out += c;
    }
    return out;
}

// One call of CheckFolderList with what it must return and what it must leave in the list.
struct ListCase {
    // Also the source of the test's name, so it must stay unique once punctuation has become
    // underscores.
    const char* name;
    std::string list;     // "@": the test folder
    std::string allowed;  // "@": the test folder
    // Passed on to the constructor of CQVXSmFolder. The two "other case is another folder" rows
    // show that 1 and 0 give the same result in this check.
    int caseBlind;
    int code;
    std::string text;  // the caller's text afterwards
};

// GoogleTest finds this overload by argument type and prints the case's name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckFolderList : public testing::TestWithParam<ListCase> {};

TEST_P(CheckFolderList, GivesTheCodeAndTheText) {
    const ListCase& c = GetParam();
    // A new object for each case, since the object remembers the folders it has checked and would
    // report them as repeats in the next case.
    CQVXSmFolder folders(nullptr, c.caseBlind);
    // The check writes its normalised form back into this argument, so it gets a copy of its own
    // and the shared case stays unchanged.
    std::string list = Expand(c.list);
    EXPECT_EQ(folders.CheckFolderList(list, Expand(c.allowed)), c.code);
    EXPECT_EQ(list, Expand(c.text));
}

// The expected texts also show the order of the steps. "@/none/" comes back as "@/none" with code
// 4, so the slash goes before the folder is looked for. "@/res/" keeps its slash with code 7, so
// the allowed folders are tested before that. A path of 257 bytes gives 5 although it does not
// exist either, so length is judged before existence.
const ListCase kListCases[] = {
    // 0: accepted and normalised
    {"two folders side by side", Q("@/src") + Q("@/src2"), "", 1, 0, Q("@/src") + Q("@/src2")},
    {"blanks between items go", "  " + Q("@/src") + "   " + Q("@/src2") + " ", "", 1, 0,
     Q("@/src") + Q("@/src2")},
    {"plain folder loses its trailing slash", "  @/src/  ", "", 1, 0, "@/src"},
    {"plain folder loses blanks around levels", "@/ src /sub", "", 1, 0, "@/src/sub"},
    {"quoted item normalised", Q("@/src/") + Q("@/ src2"), "", 1, 0, Q("@/src") + Q("@/src2")},
    // 1: malformed
    {"empty list", "", "", 1, 1, ""},
    {"blank list", "    ", "", 1, 1, ""},
    {"comma between items", Q("@/src") + "," + Q("@/src2"), "", 1, 1, Q("@/src") + "," + Q("@/src2")},
    {"text keeps its trimmed form", "  " + Q("@/src") + "x ", "", 1, 1, Q("@/src") + "x"},
    {"item begins with a blank", Q(" @/src"), "", 1, 1, Q(" @/src")},
    {"item ends with a blank", Q("@/src") + Q("@/src2 "), "", 1, 1, Q("@/src") + Q("@/src2 ")},
    {"empty item", Q("@/src") + Q(""), "", 1, 1, Q("@/src") + Q("")},
    {"item left open", Q("@/src") + "\"@/src2", "", 1, 1, Q("@/src") + "\"@/src2"},
    {"wildcard in a plain folder", "@/src/*", "", 1, 1, "@/src/*"},
    {"wildcard in an item", Q("@/src") + Q("@/sr?2"), "", 1, 1, Q("@/src") + Q("@/sr?2")},
    // 3: repeated
    {"same folder twice", Q("@/src") + Q("@/src2") + Q("@/src"), "", 1, 3,
     Q("@/src") + Q("@/src2") + Q("@/src")},
    {"repeat with a trailing slash", Q("@/src") + Q("@/src/"), "", 1, 3, Q("@/src") + Q("@/src/")},
    {"other case is another folder (platform 0)", Q("@/Mixed") + Q("@/mixed"), "", 1, 0,
     Q("@/Mixed") + Q("@/mixed")},
    {"other case is another folder (platform 2)", Q("@/Mixed") + Q("@/mixed"), "", 0, 0,
     Q("@/Mixed") + Q("@/mixed")},
    // 4: missing
    {"plain folder missing", "@/none/", "", 1, 4, "@/none"},
    {"item missing", Q("@/src") + Q("@/none"), "", 1, 4, Q("@/src") + Q("@/none")},
    {"other case does not exist", "@/SRC", "", 1, 4, "@/SRC"},
    // 5: too long
    {"plain folder of 257 bytes", "^", "", 1, 5, "^"},
    {"plain folder of 256 bytes is only missing", "~", "", 1, 4, "~"},
    {"item of 257 bytes", Q("@/src") + Q("^"), "", 1, 5, Q("@/src") + Q("^")},
    {"item of 256 bytes is only missing", Q("@/src") + Q("~"), "", 1, 4, Q("@/src") + Q("~")},
    // 6: nested
    {"folder inside an earlier one", Q("@/src") + Q("@/src/sub"), "", 1, 6, Q("@/src") + Q("@/src/sub")},
    {"folder around an earlier one", Q("@/src/sub") + Q("@/src"), "", 1, 6, Q("@/src/sub") + Q("@/src")},
    {"backslash separates too", Q("@/src") + Q("@/src\\sub"), "", 1, 6, Q("@/src") + Q("@/src\\sub")},
    {"leading part of a name is no nesting", Q("@/src2") + Q("@/src"), "", 1, 0, Q("@/src2") + Q("@/src")},
    // 7: outside the allowed folders
    {"inside the allowed folder", "@/res/a", "@/res", 1, 0, "@/res/a"},
    {"the allowed folder itself", "@/res", "@/res", 1, 7, "@/res"},
    {"the allowed folder with a slash", "@/res/", "@/res", 1, 7, "@/res/"},
    {"another folder", "@/src", "@/res", 1, 7, "@/src"},
    {"inside one of quoted allowed folders", Q("@/src/sub") + Q("@/res/a"), Q("@/res") + Q("@/src"), 1, 0,
     Q("@/src/sub") + Q("@/res/a")},
    {"allowed name is only a leading part", Q("@/src2"), Q("@/res") + Q("@/src"), 1, 7, Q("@/src2")},
    {"allowed folders compare exactly", "@/res/a", "@/RES", 1, 7, "@/res/a"},
    // 8: not a path on a drive
    {"relative plain folder", "src/cobol", "", 1, 8, "src/cobol"},
    {"drive form", "C:\\SRC", "", 1, 8, "C:\\SRC"},
    // Shift-JIS: second bytes 0x5C and 0x7C are no separators
    {"trail byte 5C ends a plain folder", "@/" + sjis("表"), "", 1, 0, "@/" + sjis("表")},
    {"trail byte 5C before a slash", "@/" + sjis("表") + "/", "", 1, 0, "@/" + sjis("表")},
    {"trail bytes 5C and 7C in items", Q("@/" + sjis("表")) + Q("@/" + sjis("ポ")), "", 1, 0,
     Q("@/" + sjis("表")) + Q("@/" + sjis("ポ"))},
    {"trail byte 5C inside a level", Q("@/" + sjis("ソ") + "/" + sjis("表")) + Q("@/" + sjis("表")), "", 1, 0,
     Q("@/" + sjis("ソ") + "/" + sjis("表")) + Q("@/" + sjis("表"))},
    {"trail byte 5C in the allowed folder", "@/" + sjis("ソ") + "/" + sjis("表"), "@/" + sjis("ソ"), 1, 0,
     "@/" + sjis("ソ") + "/" + sjis("表")},
};

INSTANTIATE_TEST_SUITE_P(Cases, CheckFolderList, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here: "item
                             // of 257 bytes" becomes "item_of_257_bytes". The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The memory spans calls on one object. After "/src" is accepted, the same folder gives 3 and
// "/src/sub" gives 6, though each list by itself is valid. The fresh object accepts the very text
// the first one refused, so nothing is shared between objects.
TEST(FolderCheck, OneObjectRemembersEveryFolderItChecked) {
    const std::string root = Root();
    CQVXSmFolder folders;
    std::string first = Q(root + "/src");
    EXPECT_EQ(folders.CheckFolderList(first, ""), 0);
    std::string again = root + "/src";
    EXPECT_EQ(folders.CheckFolderList(again, ""), 3);
    std::string inner = Q(root + "/src/sub");
    EXPECT_EQ(folders.CheckFolderList(inner, ""), 6);
    CQVXSmFolder fresh;
    EXPECT_EQ(fresh.CheckFolderList(again, ""), 0);
}

// The object is built with the case-blind flag, yet "/A" is new after "/a": the flag has no effect
// here. "/ab" is new because "/a" is not followed by a separator in it. "/" gives 6 as it lies
// around the folders already remembered.
TEST(FolderCheck, RememberFolderComparesExactly) {
    CQVXSmFolder folders(nullptr, 1);
    EXPECT_EQ(folders.RememberFolder("/a"), 0);
    EXPECT_EQ(folders.RememberFolder("/a"), 3);
    EXPECT_EQ(folders.RememberFolder("/A"), 0);
    EXPECT_EQ(folders.RememberFolder("/a/b"), 6);
    EXPECT_EQ(folders.RememberFolder("/ab"), 0);
    EXPECT_EQ(folders.RememberFolder("/ab/c/d"), 6);
    EXPECT_EQ(folders.RememberFolder("/"), 6);
}

// The result is 1 when the folder lies below a listed one and 0 when not; a blank list sets no
// limit and gives 1. A listed folder is not under itself, so for "/r/a" the list "/r/a", "/r"
// gives 0 at its first item, while the reverse order gives 1.
TEST(FolderCheck, IsUnderListedFolder) {
    struct Case {
        std::string list, folder;
        int result;
    };
    const Case cases[] = {
        {"", "/x", 1},
        {"   ", "/x", 1},
        {"/res", "/res/a", 1},
        {"  /res", "/res/a/b", 1},
        {"/res", "/res", 0},
        {"/res", "/resx", 0},
        {"/res", "/RES/a", 0},
        {"/res", "/res\\a", 1},
        {Q("/res") + Q("/src"), "/src/x", 1},
        {Q("/res") + ", " + Q("/src"), "/src/x", 1},
        {Q("/res") + Q("/src"), "/srcx", 0},
        // the first item that decides ends the walk
        {Q("/r/a") + Q("/r"), "/r/a", 0},
        {Q("/r") + Q("/r/a"), "/r/a", 1},
        // an empty item holds nothing
        {Q(""), "/x", 0},
        // the root holds every folder
        {"/", "/x", 1},
        {"/" + sjis("表"), "/" + sjis("表") + "/a", 1},
        {"/" + sjis("表"), "/" + sjis("表") + "a", 0},
    };
    // One object serves all rows, so a row must not depend on those before it. The flag is 1, and
    // "/RES/a" is still not under "/res".
    CQVXSmFolder folders(nullptr, 1);
    for (const Case& c : cases) EXPECT_EQ(folders.IsUnderListedFolder(c.list, c.folder), c.result) << c.list;
}

// An accepted folder is rewritten: "/ src2 /" loses the blanks around the level and the last
// slash. A folder outside the allowed ones keeps its text as typed, trailing slash included.
TEST(FolderCheck, CheckListedFolderNormalisesOnlyAnAcceptedFolder) {
    const std::string root = Root();
    CQVXSmFolder folders;
    std::string folder = root + "/ src2 /";
    EXPECT_EQ(folders.CheckListedFolder(folder, ""), 0);
    EXPECT_EQ(folder, root + "/src2");
    std::string outside = root + "/src/";
    EXPECT_EQ(folders.CheckListedFolder(outside, root + "/res"), 7);
    EXPECT_EQ(outside, root + "/src/");
    std::string wild = root + "/*";
    EXPECT_EQ(folders.CheckListedFolder(wild, ""), 1);
}

// A list, a folder that is to join it, and the answer.
struct JoinCase {
    const char* name;
    std::string list;
    std::string folder;
    int caseBlind;
    // These codes differ from those of CheckFolderList: 1 means the folder is new and can join, 0
    // that it is already listed. 4 means one lies inside the other, 5 a path over 256 bytes and 6
    // a list that would grow too long.
    int code;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckFolderForList : public testing::TestWithParam<JoinCase> {};

// List and folder are passed straight from the constant case, so this call only judges; it does
// not change the list.
TEST_P(CheckFolderForList, GivesTheCode) {
    const JoinCase& c = GetParam();
    CQVXSmFolder folders(nullptr, c.caseBlind);
    EXPECT_EQ(folders.CheckFolderForList(c.list, c.folder), c.code);
}

// A folder of n bytes: "/" followed by letters.
std::string FolderOf(size_t n) {
    // n must be at least 1, because n - 1 is unsigned and would wrap at 0.
    return "/" + std::string(n - 1, 'd');
}
// A quoted list of exactly 2000 bytes.
std::string QuotedOf2000() {
    // Each item is a slash, a digit, 246 letters and two quotes, 250 bytes, and eight of them make
    // 2000. The digit keeps the folders different, so no case meets a repeat by accident.
    std::string list;
    for (int i = 0; i < 8; ++i) list += Q("/" + std::to_string(i) + std::string(246, 'f'));
    return list;
}

// A plain list costs 4 extra bytes because both it and the new folder need quotes once there are
// two items; a quoted list costs only the 2 for the new one. So 2000 + 44 + 4 and 2000 + 46 + 2
// both reach 2048 exactly. In the broken lead byte row, the 0x5C in the folder is the second half
// of a character and not a separator, so the folder is new.
const JoinCase kJoinCases[] = {
    {"empty list takes a folder", "", "/a", 1, 1},
    {"empty list 256 bytes", "  ", FolderOf(256), 1, 1},
    {"empty list 257 bytes", "", FolderOf(257), 1, 5},
    // platform 0 folds case
    {"inside without case", "/A", "/a/b", 1, 4},
    {"same without case", "/A", "/a", 1, 0},
    {"around without case", "/A/B", "/a", 1, 4},
    // other platforms compare exactly
    {"other case not inside", "/A", "/a/b", 0, 1},
    {"other case not the same", "/A", "/a", 0, 1},
    {"inside exactly", "/A", "/A/b", 0, 4},
    {"same exactly", "  /A", "/A", 0, 0},
    {"leading part is not inside", "/a", "/ab", 1, 1},
    {"quoted: listed", Q("/a") + Q("/b"), "/B", 1, 0},
    {"quoted: inside", Q("/a") + Q("/b"), "/b/c", 1, 4},
    {"quoted: around", Q("/a/x") + Q("/b"), "/a", 1, 4},
    {"quoted: new", Q("/a") + Q("/b"), "/c", 1, 1},
    {"quoted: text between items is skipped", Q("/a") + " , " + Q("/b"), "/b", 1, 0},
    {"quoted: item of 257 bytes", Q(FolderOf(257)) + Q("/b"), "/b", 1, 5},
    {"backslash after the listed folder", "/a", "/a\\b", 1, 4},
    {"quoted: trail byte 5C", Q("/" + sjis("表")), "/" + sjis("表") + "/a", 1, 4},
    {"trail byte 5C after a broken lead byte", "/\x95", "/" + sjis("表") + "x", 1, 1},
    // lengths: plain list + folder + 4, quoted list + folder + 2, at most 2048
    {"plain: 2000 + 44 + 4 fits", FolderOf(2000), FolderOf(44), 1, 1},
    {"plain: 2000 + 45 + 4 too long", FolderOf(2000), FolderOf(45), 1, 6},
    {"quoted: 2000 + 46 + 2 fits", QuotedOf2000(), FolderOf(46), 1, 1},
    {"quoted: 2000 + 47 + 2 too long", QuotedOf2000(), FolderOf(47), 1, 6},
};

INSTANTIATE_TEST_SUITE_P(Cases, CheckFolderForList, testing::ValuesIn(kJoinCases),
                         [](const testing::TestParamInfo<JoinCase>& info) {
                             // The same naming rule as for the list cases: two names that differ
                             // only in punctuation would collide.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The limit cases are exact to the byte, so a change to the helper has to fail here and not as a
// puzzling code there.
TEST(FolderCheck, QuotedOf2000IsThatLong) {
    EXPECT_EQ(QuotedOf2000().size(), 2000u);
}

}  // namespace
}  // namespace settingstest
