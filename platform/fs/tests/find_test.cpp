// Wildcard rules and folder listing of the FindFirstFile stand-in.
#include "platform/fs/find.h"

#include <gtest/gtest.h>

#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace fs = platform::fs;
using platform::text::sjis;

namespace {

// Checks name matching by itself, then folder listing on real files. The table test feeds pattern
// and name pairs straight to MatchWildcard and touches no disk. The fixture fills a fresh folder
// for each test; the tests on it list that folder either in one call through FindFiles or step by
// step through a Finder, opened first and then drained with Next. Double-byte names run through
// both halves, because their second byte can equal an ASCII character.
struct WildCase {
    std::string pattern;
    std::string name;
    bool ignoreCase;
    bool match;
};

TEST(WildcardTest, Table) {
    // A star may have to give up its first fit: for "*AB?D" and "ABxABCD" an empty star lets AB
    // match and ? take x, but D then meets A. Only when the star takes "ABx" do AB, C and D fit.
    const WildCase cases[] = {
        {"*.*", "MAIN.COB", true, true},
        {"*.*", "README", true, true},  // no dot, still every name
        {"*.*", ".", true, true},
        {"*.*", "..", true, true},
        {"*", "", true, true},
        {"", "", true, true},
        {"", "a", true, false},
        {"*.cob", "MAIN.COB", true, true},
        {"*.cob", "MAIN.COB", false, false},
        {"*.COB", "MAIN.COB", false, true},
        {"*.cob", "MAIN.COBOL", true, false},
        {"A?C", "ABC", true, true},
        {"A?C", "AC", true, false},
        {"A?C", "ABBC", true, false},
        {"*AB?D", "ABxABCD", true, true},
        {"a*b*c", "aXbYbZc", true, true},
        {"a*b*c", "aXbYbZ", true, false},
        {"PROG.*", "PROG", true, true},
        {"PROG.*", "PROG.CBL", true, true},
        {"PROG.*", "PROGX", true, false},
        {"*.", "README", true, true},
        {"*.", "a.b", true, false},
        // "?" is one whole double-byte character.
        {"?", sjis("表"), true, true},
        {"??", sjis("表"), true, false},
        {"?.SMF", sjis("ソ") + ".SMF", true, true},
        {sjis("表") + "*", sjis("表示") + ".cob", true, true},
        {"*" + sjis("示") + ".cob", sjis("表示") + ".cob", true, true},
        // Trail bytes are not characters of their own: 0x5C in "表" and "ソ" is
        // no backslash, 0x61 in "ヂ" no letter a, and they are never folded.
        {"*\\", sjis("表"), true, false},
        {"*\\*", sjis("ソ") + "x", true, false},
        {"*a", sjis("ヂ"), true, false},
        {"*A", sjis("ヂ"), true, false},
        {sjis("ア"), sjis("ヂ"), true, false},
        {"?\\", sjis("能"), true, false},
        {sjis("予") + "?", sjis("予予"), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::MatchWildcard(c.pattern, c.name, c.ignoreCase), c.match)
            << "pattern " << c.pattern << " name " << c.name << " ignoreCase " << c.ignoreCase;
    }
}

class FinderTest : public ::testing::Test {
protected:
    // The five bytes of MAIN.COB are the size EntryDetails expects, and the mixed case of the
    // names is what the order and case tests rely on.
    void SetUp() override {
        qvtest::WriteFile(dir.file("MAIN.COB"), "12345");
        qvtest::WriteFile(dir.file("sub.cob"), "");
        qvtest::WriteFile(dir.file("readme"), "abc");
        fs::MakeFolder(dir.file("SUB"));
        qvtest::WriteFile(dir.file(sjis("表") + ".cob"), "x");
    }

    // Keeps the order FindFiles gives and does not drop the dot entries, so callers can compare
    // order as well as content.
    std::vector<std::string> Find(std::string_view pattern, bool ignoreCase = true) {
        std::vector<std::string> names;
        for (const auto& d : fs::FindFiles(dir.str(), pattern, ignoreCase)) names.push_back(d.name);
        return names;
    }

    qvtest::TempDir dir;
};

TEST_F(FinderTest, StarDotStarListsDotsFirstThenFoldedOrder) {
    // Plain byte order would put "SUB" before "readme", as S is 0x53 and r is 0x72. With case
    // folded, r comes before s, and "SUB" precedes "sub.cob" as its prefix.
    std::vector<std::string> expected = {".",   "..",      "MAIN.COB",         "readme",
                                         "SUB", "sub.cob", sjis("表") + ".cob"};
    EXPECT_EQ(Find("*.*"), expected);
    EXPECT_EQ(Find("*"), expected);
}

TEST_F(FinderTest, PatternsAndCase) {
    EXPECT_EQ(Find("*.cob"), (std::vector<std::string>{"MAIN.COB", "sub.cob", sjis("表") + ".cob"}));
    EXPECT_EQ(Find("*.cob", false), (std::vector<std::string>{"sub.cob", sjis("表") + ".cob"}));
    // The double-byte character counts as one, so this name has a single character before the dot.
    EXPECT_EQ(Find("?.cob"), (std::vector<std::string>{sjis("表") + ".cob"}));
    EXPECT_TRUE(Find("*.cbl").empty());
}

TEST_F(FinderTest, EntryDetails) {
    fs::Finder finder;
    ASSERT_TRUE(finder.Open(dir.str(), "*"));
    fs::FindData d;
    std::map<std::string, fs::FindData> byName;
    while (finder.Next(d)) byName[d.name] = d;
    EXPECT_TRUE(byName["."].isFolder);
    EXPECT_TRUE(byName["."].IsDots());
    EXPECT_TRUE(byName["SUB"].isFolder);
    EXPECT_EQ(byName["SUB"].attributes, fs::attrDirectory);
    EXPECT_FALSE(byName["MAIN.COB"].isFolder);
    EXPECT_EQ(byName["MAIN.COB"].size, 5u);
    EXPECT_EQ(byName["MAIN.COB"].attributes, fs::attrNormal);
    EXPECT_EQ(byName["MAIN.COB"].modified, fs::GetModifiedTime(dir.file("MAIN.COB")));
    // Once the listing is used up, a further call must still report the end.
    EXPECT_FALSE(finder.Next(d));
}

TEST_F(FinderTest, MissingFolderFailsWhileNoMatchSucceeds) {
    fs::Finder finder;
    int err = 0;
    EXPECT_FALSE(finder.Open(dir.file("none"), "*.*", true, &err));
    EXPECT_EQ(err, ENOENT);
    EXPECT_FALSE(finder.Open(dir.file("readme"), "*.*", true, &err));
    EXPECT_EQ(err, ENOTDIR);
    EXPECT_TRUE(finder.Open(dir.str(), "*.xyz", true, &err));
    // The failed Open before left ENOTDIR in err, so a zero here shows that success resets it.
    // That nothing matched shows only in Next.
    EXPECT_EQ(err, 0);
    fs::FindData d;
    EXPECT_FALSE(finder.Next(d));
}

}  // namespace
