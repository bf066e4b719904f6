// Name, input and path checks: tables of accepted and refused inputs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/check/CQVXCreateSystem.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/QVXCheckCommentRule.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::sjis;
namespace fs = std::filesystem;

// Drives the name checker, the path cleaner, the SMF path builder and the comment-rule check,
// largely through tables. A row pairs an input with the expected result code and, where a call
// rewrites its argument, with the text expected afterwards. Such calls get a copy, so that the row
// stays intact for the failure message. Shift-JIS characters whose second byte equals a backslash
// or a pipe show that text is judged by characters and not by bytes. Tests that need files build
// them in temporary folders.
struct TextCase {
    std::string text;
    int expected;
};

// A result of 1 accepts the name. Blanks are allowed inside a name, but an empty or all-blank one
// is refused. The last row puts a real pipe after a double-byte character, so skipping trail bytes
// must not hide the separator that follows.
TEST(NameCheckTest, CheckStrName) {
    // 表, ソ and 能 end in the byte of a backslash; ー and 世 in a pipe.
    const TextCase cases[] = {
        {"ABC", 1},  {sjis("表"), 1}, {sjis("ソフト"), 1}, {sjis("能力"), 1}, {sjis("ー世"), 1},
        {"a b", 1},  {"", 0},         {"   ", 0},          {"a\\b", 0},       {"a/b", 0},
        {"a:b", 0},  {"a,b", 0},      {"a;b", 0},          {"a*b", 0},        {"a?b", 0},
        {"a\"b", 0}, {"a<b", 0},      {"a>b", 0},          {"a|b", 0},        {sjis("表") + "|", 0},
    };
    CQVXNameCheck check;
    for (const TextCase& c : cases) EXPECT_EQ(check.CheckStrName(c.text), c.expected) << c.text;
}

TEST(NameCheckTest, IdChecks) {
    CQVXNameCheck check;
    // An empty id passes, as do dots and hyphens; a blank, a separator or any of the non-ASCII
    // samples fails.
    const TextCase sysIds[] = {{"SYS01", 1},    {"", 1},    {"a.b-c", 1}, {"a b", 0},
                               {sjis("表"), 0}, {"a/b", 0}, {"a|", 0},    {"\xB1", 0}};
    for (const TextCase& c : sysIds) EXPECT_EQ(check.CheckStrSysID(c.text), c.expected) << c.text;
    // Position matters here: a blank is refused at either end but allowed inside, and # and & are
    // refused only as the first character, so "K#&" passes and "#K" does not.
    const TextCase keyIds[] = {{"", 1},   {"K1", 1}, {"K#&", 1}, {"a b", 1},     {" K", 0},
                               {"K ", 0}, {"#K", 0}, {"&K", 0},  {sjis("表"), 0}};
    for (const TextCase& c : keyIds) EXPECT_EQ(check.CheckStrKeyID(c.text), c.expected) << c.text;
    // 0xB1 and 0xFF are negative where char is signed, and 0xFF then equals the usual EOF value,
    // so a character-class call on the plain char could misjudge them.
    const TextCase alnum[] = {{"", 1},     {"abZ09", 1}, {"a-b", 0},     {"a b", 0},
                              {"\xB1", 0}, {"\xFF", 0},  {sjis("表"), 0}};
    for (const TextCase& c : alnum) EXPECT_EQ(check.CheckStrAlnum(c.text), c.expected) << c.text;
    EXPECT_EQ(check.FindWildCard("a*"), 1);
    EXPECT_EQ(check.FindWildCard("a?"), 1);
    EXPECT_EQ(check.FindWildCard("a"), 0);
    EXPECT_EQ(check.FindWQ("a\"b"), 1);
    EXPECT_EQ(check.FindWQ("ab"), 0);
    // The literal is a blank, a tab, "ab c" and trailing white space; only the ends are trimmed
    // and the inner blank stays.
    EXPECT_EQ(check.GetTrimName(" \tab c \r\n"), "ab c");
}

TEST(NameCheckTest, CheckDiscription) {
    // The codes are 0 for accepted, 1 for empty or malformed, 2 for a forbidden character, 3 for a
    // repeated name and 5 for a name over 256 bytes. Length outranks a missing closing quote: 257
    // letters after a lone opening quote give 5, while a short unclosed item gives 1.
    const TextCase cases[] = {
        {"", 1},
        {"   ", 1},
        {std::string(256, 'a'), 0},
        {std::string(257, 'a'), 5},
        {"a/b", 2},
        {sjis("表の説明"), 0},
        {"\"a\" \"b\" \"a\"", 3},
        {"\"a\"x\"b\"", 1},
        {"\"a\" \"b", 1},
        {"\" a\"", 1},
        {"\"a \"", 1},
        {"\"\"", 1},
        {"\"a/b\"", 2},
        {"\"a\"\"b\"", 0},
        {"  \"a\"  \"b\"  ", 0},
        {"\"" + std::string(257, 'a') + "\"", 5},
        {"\"" + std::string(257, 'a'), 5},
        {"\"" + sjis("表") + "\" \"" + sjis("ソ") + "\"", 0},
    };
    for (const TextCase& c : cases) {
        // A checker remembers the names it has accepted, so each row needs a new one; otherwise
        // "a" and "b", which recur in several rows, would come back as repeated.
        CQVXNameCheck check;
        EXPECT_EQ(check.CheckDiscription(c.text), c.expected) << c.text;
    }
}

TEST(NameCheckTest, CheckWildCard) {
    // Unlike CheckDiscription, an empty text is accepted here, and a quoted pattern of 257 bytes
    // gives 1 instead of 5. A blank at either end of an unquoted pattern is an error and is not
    // trimmed.
    const TextCase cases[] = {
        {"*.cbl", 0},
        {" *.cbl", 1},
        {"*.cbl ", 1},
        {"", 0},
        {"a\"b", 1},
        {"\"*.cbl\" \"*.cob\"", 0},
        {"\"*.cbl\" \"*.cbl\"", 3},
        {"\"x", 1},
        {"\"\"", 1},
        {"\" *.cbl\"", 1},
        {"\"" + std::string(257, 'a') + "\"", 1},
    };
    for (const TextCase& c : cases) {
        CQVXNameCheck check;
        EXPECT_EQ(check.CheckWildCard(c.text), c.expected) << c.text;
    }
}

// CheckDiscription, CheckWildCard and CheckAlready share one record of names per object.
// CheckAlready returns 1 for a new name and records it, so the same call gives 0 the second time.
// Names are compared by case: "A" is still new after "a".
TEST(NameCheckTest, NamesSeenBelongToOneChecker) {
    CQVXNameCheck first;
    EXPECT_EQ(first.CheckDiscription("\"a\" \"b\""), 0);
    EXPECT_EQ(first.CheckAlready("a"), 0);
    // The name "b" was recorded by CheckDiscription above, so even the first pattern counts as a
    // repeat.
    EXPECT_EQ(first.CheckWildCard("\"b\""), 3);
    CQVXNameCheck second;
    EXPECT_EQ(second.CheckAlready("a"), 1);
    EXPECT_EQ(second.CheckAlready("A"), 1);
    EXPECT_EQ(second.CheckAlready("a"), 0);
}

TEST(NameCheckTest, SomeFolderCheck) {
    qvtest::TempDir dir;
    fs::create_directories(dir.path() / "one");
    // The Shift-JIS name must pass through NativePath to get the spelling used on disk; the
    // checker is given the Shift-JIS form.
    fs::create_directories(platform::fs::NativePath(dir.file(sjis("表"))));
    const std::string one = dir.file("one");
    const std::string hyou = dir.file(sjis("表"));
    struct Case {
        std::string text;
        int expected;
        std::string after;
    };
    // On success the text is rewritten: blanks around levels and end separators go, and quoted
    // folders are joined without a blank between them. On an error it stays exactly as given. The
    // codes are 1 for malformed text or a wildcard, 3 for a repeated folder, 4 for a missing one
    // and 5 for a path that is too long, here a slash and 256 letters, 257 bytes in all.
    const Case cases[] = {
        {one + "/", 0, one},
        {"  " + one + "  ", 0, one},
        {dir.str() + "/ one /", 0, one},
        {dir.str() + "//one", 0, one},
        {hyou + "/", 0, hyou},
        {"\"" + one + "\" \"" + hyou + "/\"", 0, "\"" + one + "\"\"" + hyou + "\""},
        {"\"" + one + "\"", 0, "\"" + one + "\""},
        {dir.file("none"), 4, dir.file("none")},
        {"\"" + one + "\" \"" + dir.file("none") + "\"", 4, "\"" + one + "\" \"" + dir.file("none") + "\""},
        {dir.file("o*"), 1, dir.file("o*")},
        {"\"" + dir.file("o?") + "\"", 1, "\"" + dir.file("o?") + "\""},
        {"\"" + one + "\" \"" + one + "\"", 3, "\"" + one + "\" \"" + one + "\""},
        {"", 1, ""},
        {"\" " + one + "\"", 1, "\" " + one + "\""},
        {"/" + std::string(256, 'a'), 5, "/" + std::string(256, 'a')},
        {"/", 0, "/"},
    };
    for (const Case& c : cases) {
        CQVXNameCheck check;
        std::string text = c.text;
        EXPECT_EQ(check.SomeFolderCheck(text), c.expected) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

TEST(NameCheckTest, GetRealPathLeavesTheCurrentFolder) {
    qvtest::TempDir dir;
    fs::create_directories(dir.path() / "real");
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "link");
    const std::string before = platform::fs::CurrentFolder();
    CQVXNameCheck check;
    // The temporary folder may itself lie behind a symbolic link, so the expected path is made
    // canonical as well.
    const std::string real = fs::canonical(dir.path() / "real").string();
    EXPECT_EQ(check.GetRealPath(dir.file("link")), real);
    EXPECT_EQ(check.GetRealPath(dir.file("link") + "/../real/"), real);
    // A path that is not a folder, whether missing or a plain file, comes back as given.
    EXPECT_EQ(check.GetRealPath(dir.file("missing")), dir.file("missing"));
    qvtest::WriteFile(dir.file("file"), "x");
    EXPECT_EQ(check.GetRealPath(dir.file("file")), dir.file("file"));
    // Resolving a path must leave the process's current folder as it was.
    EXPECT_EQ(platform::fs::CurrentFolder(), before);
}

TEST(DataInputTest, Separators) {
    CQVXDataInput in;
    const std::pair<std::string, std::string> add[] = {
        {"", ""}, {"/a", "/a/"}, {"/a/", "/a/"}, {"a\\", "a\\"}, {sjis("表"), sjis("表")}, {"/", "/"}};
    for (const auto& [text, expected] : add) {
        std::string s = text;
        in.AddEndSeparator(s);
        EXPECT_EQ(s, expected) << text;
    }
    // The root "/" does not count as ending in a separator, and neither does a double-byte
    // character whose trail byte is 0x5C.
    const TextCase isEnd[] = {{"/", 0}, {"a/", 1}, {"a\\", 1}, {"ab", 0}, {sjis("表"), 0}, {"", 0}};
    for (const TextCase& c : isEnd) {
        std::string s = c.text;
        EXPECT_EQ(in.IsEndSeparator(s), c.expected) << c.text;
    }
    // The whole run of end separators goes, in either spelling, but the root keeps one: "///"
    // becomes "/".
    const std::pair<std::string, std::string> del[] = {
        {"/a//\\", "/a"}, {"/", "/"}, {"///", "/"}, {"a", "a"}, {sjis("表"), sjis("表")}, {"a\\", "a"}};
    for (const auto& [text, expected] : del) {
        std::string s = text;
        in.DeleteEndSeparator(s);
        EXPECT_EQ(s, expected) << text;
    }
}

TEST(DataInputTest, DeleteFrontRearSpace) {
    CQVXDataInput in;
    // In an absolute path each level loses its outer blanks, backslashes become slashes and the
    // end separator goes: "/a /  b /" has the levels "a " and "  b " and gives "/a/b". A UNC path
    // keeps its two leading backslashes, while "//x" shrinks to "/x".
    const std::pair<std::string, std::string> cases[] = {
        {"/a /  b /", "/a/b"},
        {"/a//b", "/a/b"},
        {"/a/ /b", "/a//b"},  // a level of blanks stays empty
        {"/ a\\b ", "/a/b"},
        {"//x", "/x"},
        {"/", "/"},
        {"//", "/"},
        {"a / b", "a / b"},  // relative: left alone
        {"x", "x"},
        {"\\\\srv\\ share \\", "\\\\srv/share"},
        {"C:\\ a \\", "C:/a"},
        {"/" + sjis("表") + "/" + sjis("ソ") + " ", "/" + sjis("表") + "/" + sjis("ソ")},
    };
    for (const auto& [text, expected] : cases) {
        std::string s = text;
        in.DeleteFrontRearSpace(s);
        EXPECT_EQ(s, expected) << text;
    }
}

TEST(DataInputTest, DrvCheck) {
    CQVXDataInput in;
    // Only a leading slash or a leading pair of backslashes gives 1; a drive letter gives 0, just
    // like a relative or empty text.
    const TextCase cases[] = {{"/", 1},    {"/home", 1}, {"\\\\srv", 1}, {"\\\\", 1},
                              {"C:\\", 0}, {"a", 0},     {"", 0},        {"rel/x", 0}};
    for (const TextCase& c : cases) EXPECT_EQ(in.DrvCheck(c.text), c.expected) << c.text;
}

TEST(DataInputTest, FolderPathCheck) {
    qvtest::TempDir dir;
    fs::create_directories(dir.path() / "a" / "b");
    qvtest::WriteFile(dir.file("f"), "x");
    CQVXDataInput in;
    struct Case {
        std::string text;
        long expected;
        std::string after;
    };
    // The path must name an existing folder, so a plain file gives -1 too. The row with "A"
    // expects a file system that tells case apart, since the folder on disk is "a".
    const Case cases[] = {
        {dir.str() + "/ a / b //", 0, dir.file("a/b")},
        {dir.file("a") + "/", 0, dir.file("a")},
        {"/", 0, "/"},
        {dir.file("f"), -1, dir.file("f")},
        {dir.file("none"), -1, dir.file("none")},
        {dir.file("*"), -1, dir.file("*")},
        {dir.file("A"), -1, dir.file("A")},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        EXPECT_EQ(in.FolderPathCheck(s), c.expected) << c.text;
        EXPECT_EQ(s, c.after) << c.text;
    }
}

TEST(DataInputTest, CreateFolder) {
    qvtest::TempDir dir;
    CQVXDataInput in;
    std::string s = dir.str() + "/ x / y /z ";
    // One call creates all three missing levels and hands back the cleaned path.
    EXPECT_NE(in.CreateFolder(s), 0);
    EXPECT_EQ(s, dir.file("x/y/z"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "x" / "y" / "z"));

    // An existing folder: nothing new is created, so the result is 0 and
    // the text stays as it was.
    std::string existing = dir.file("x") + "/";
    EXPECT_EQ(in.CreateFolder(existing), 0);
    EXPECT_EQ(existing, dir.file("x") + "/");

    // Below a file nothing can be created.
    qvtest::WriteFile(dir.file("f"), "x");
    std::string belowFile = dir.file("f/g");
    EXPECT_EQ(in.CreateFolder(belowFile), 0);
    EXPECT_EQ(belowFile, dir.file("f/g"));
    std::string tiny = "a";
    EXPECT_EQ(in.CreateFolder(tiny), 0);
}

TEST(CreateSystemTest, CreateFilePath) {
    CQVXCreateSystem create;
    auto path = create.CreateFilePath("/sys/folder", "SYS01");
    EXPECT_STREQ(path.get(), "/sys/folder/SYS01.SMF");
    // The folder is joined as given, so its own end separator stays and the path has two.
    EXPECT_STREQ(create.CreateFilePath("/sys/", "A").get(), "/sys//A.SMF");
    // A separator in the id never leads out of the folder.
    EXPECT_STREQ(create.CreateFilePath("/sys", "../x/y\\z").get(), "/sys/.._x_y_z.SMF");
    EXPECT_EQ(std::string(create.CreateFilePath("/s", sjis("表")).get()), "/s/" + sjis("表") + ".SMF");
    // 520 bytes fit; one more leaves the buffer empty.
    const std::string folder = "/" + std::string(520 - 1 - 1 - 4 - 1, 'f');
    // The folder is a slash and 513 letters, 514 bytes; the separator, the id and ".SMF" add 1 + 1
    // + 4, which makes 520.
    EXPECT_EQ(std::string(create.CreateFilePath(folder, "A").get()).size(), 520u);
    EXPECT_STREQ(create.CreateFilePath(folder + "f", "A").get(), "");
}

TEST(CommentRuleTest, FolderOrProductTemplate) {
    qvtest::TempRegistry registry;
    qvtest::TempDir product, work;
    fs::create_directories(product.path() / "Template");
    qvtest::WriteFile(product.file("Template/rule.cmt"), "x");
    qvtest::WriteFile(work.file("mine.cmt"), "x");
    // The rows for the Template folder depend on this value, so the test stops here if it cannot
    // be set.
    ASSERT_TRUE(SetRegStrData(REGKEY_PRODUCT, "Product_Directory", product.str().c_str()));

    struct Case {
        std::string folder, rule;
        int expected;
    };
    // A trailing separator on the caller's folder makes no difference. A file directly in the
    // product folder is refused, because only its Template folder counts, and a matching folder
    // does not help when the file is missing.
    const Case cases[] = {
        {"", "", 1},
        {work.str(), work.file("mine.cmt"), 1},
        {work.str() + "/", work.file("mine.cmt"), 1},
        {work.str(), work.file("gone.cmt"), 0},
        {"", work.file("mine.cmt"), 0},
        {"", product.file("Template/rule.cmt"), 1},
        {"", product.file("TEMPLATE/rule.cmt"), 0},  // the same folder name, but no such file here
        {work.str(), product.file("Template/rule.cmt"), 1},
        {work.str(), product.file("Template/none.cmt"), 0},
        {"", product.file("rule.cmt"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCommentRule(c.folder, c.rule), c.expected) << c.folder << " " << c.rule;
}

}  // namespace
