// Path parts, separators, folders and work picture names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/common/QVXCommentFile.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

// Checks the path helpers from pure text work up to real folders. The first tests split, replace
// and join path strings, with both separators and with Shift-JIS names whose last byte equals a
// backslash. The later ones work inside a temporary folder, where each step builds on what the
// steps before it created or removed. The tests for work picture and comment file names check how
// a name is kept unique, by a counter that lasts for the process or by a part derived from the
// source path.
TEST(PathParts, Table) {
    struct Case {
        std::string path, folder, file, base, ext;
    } cases[] = {
        {"C:\\a\\b\\c.txt", "C:\\a\\b\\", "c.txt", "c", ".txt"},
        {"/w/src/MAIN.cob", "/w/src/", "MAIN.cob", "MAIN", ".cob"},
        {"a.b.c", "", "a.b.c", "a.b", ".c"},
        {"C:\\dir.x\\file", "C:\\dir.x\\", "file", "file", ""},
        {"/dir/", "/dir/", "", "", ""},
        // 表 ends in 0x5C: not a separator
        {"/d/" + sjis("表") + ".cob", "/d/", sjis("表") + ".cob", sjis("表"), ".cob"},
        {"/d/" + sjis("ソ"), "/d/", sjis("ソ"), sjis("ソ"), ""},
    };
    // One string receives all the results in turn, so a part that is absent has to be written as
    // empty. For "/dir/" a function that left its output alone would still show the folder from
    // the call before.
    for (const Case& c : cases) {
        std::string out;
        GetPathname(c.path, out);
        EXPECT_EQ(out, c.folder) << c.path;
        GetFilename(c.path, out);
        EXPECT_EQ(out, c.file) << c.path;
        GetBaseFilename(c.path, out);
        EXPECT_EQ(out, c.base) << c.path;
        GetExtension(c.path, out);
        EXPECT_EQ(out, c.ext) << c.path;
    }
}

TEST(PathParts, Replace) {
    std::string out = "/a/b/c.txt";
    ReplaceExtension(out, ".cps", out);  // output may alias the path
    EXPECT_EQ(out, "/a/b/c.cps");
    // The base name changes and the extension stays, while ReplaceFilename below exchanges both.
    // ReplacePathname supplies the separator that "/z" lacks.
    ReplaceBaseFilename("/a/b/c.txt", "d", out);
    EXPECT_EQ(out, "/a/b/d.txt");
    ReplaceFilename("/a/b/c.txt", "x.y", out);
    EXPECT_EQ(out, "/a/b/x.y");
    ReplacePathname("/a/b/c.txt", "/z", out);
    EXPECT_EQ(out, "/z/c.txt");
}

// An empty path leaves the output as it was. Otherwise trailing blanks go first and a slash is
// added only where no separator of either kind stands, so "C:\\a\\" keeps its backslash.
TEST(Separators, AddAndTrim) {
    std::string out = "untouched";
    AddLastSeparator("", out, true);
    EXPECT_EQ(out, "untouched");
    AddLastSeparator("/a  ", out, true);
    EXPECT_EQ(out, "/a/");
    AddLastSeparator("/a  ", out, false);
    EXPECT_EQ(out, "/a/");
    AddLastSeparator("C:\\a\\", out, true);
    EXPECT_EQ(out, "C:\\a\\");
    // A trailing 表 is not a separator.
    AddLastSeparator("/d/" + sjis("表"), out, true);
    EXPECT_EQ(out, "/d/" + sjis("表") + "/");
    // One call takes off one separator, so "/a//" still ends in a slash afterwards.
    TrimLastSeparator("/a//", out);
    EXPECT_EQ(out, "/a/");
    TrimLastSeparator("C:\\", out);
    EXPECT_EQ(out, "C:");
    // The second byte of ソ is 0x5C. Cutting it would leave half a character.
    TrimLastSeparator("/d/" + sjis("ソ"), out);
    EXPECT_EQ(out, "/d/" + sjis("ソ"));
}

TEST(Folders, CreateExistAndRemove) {
    qvtest::TempDir tmp;
    const std::string deep = tmp.file("x/y/" + sjis("表"));
    // The missing parents x and y are made on the way.
    EXPECT_TRUE(CreateFolder(deep));
    EXPECT_TRUE(IsFolderExist(deep + "/"));
    EXPECT_TRUE(IsDirectory((deep + "/").c_str()));
    EXPECT_TRUE(IsFolderEmpty(deep, ""));
    // An empty folder name does not count as an empty folder.
    EXPECT_FALSE(IsFolderEmpty("", "*.*"));
    EXPECT_TRUE(CreateFolder(tmp.file("t/")));

    // Two separators in a row: the first level is made, then failure.
    EXPECT_FALSE(CreateFolder(tmp.file("a//b")));
    EXPECT_TRUE(IsFolderExist(tmp.file("a")));
    EXPECT_FALSE(IsFolderExist(tmp.file("a/b")));
    // Relative and empty paths are refused, so a caller has to pass a full path.
    EXPECT_FALSE(CreateFolder("relative/path"));
    EXPECT_FALSE(CreateFolder(""));
    EXPECT_TRUE(CreateFolder("\\\\server\\share\\"));
    EXPECT_TRUE(IsFolderExist("/"));

    qvtest::WriteFile(deep + "/one.emf", "x");
    qvtest::WriteFile(deep + "/two.txt", "x");
    EXPECT_TRUE(IsFileExist(deep + "/one.emf"));
    EXPECT_FALSE(IsFileExist(deep));
    EXPECT_FALSE(IsFolderEmpty(deep, "*.*"));
    // Emptiness is judged by the pattern: two files are present, but none matches *.cob.
    EXPECT_TRUE(IsFolderEmpty(deep, "*.cob"));
    EXPECT_TRUE(RemoveFiles(deep, "*.emf"));
    EXPECT_FALSE(IsFileExist(deep + "/one.emf"));
    EXPECT_TRUE(IsFileExist(deep + "/two.txt"));
    RemoveFolder(deep);
    EXPECT_TRUE(IsFolderExist(deep));  // not empty: kept
    // Unlike RemoveFolder just above, this takes the folder away although two.txt is still in it.
    EXPECT_TRUE(DeleteWorkMetaFile(deep));
    EXPECT_FALSE(IsFolderExist(deep));
    // A folder that does not exist has nothing to remove, and that counts as success.
    EXPECT_TRUE(RemoveFiles(tmp.file("missing"), "*.*"));
}

// All kinds of name draw on one counter that lives as long as the process, so the numbers below
// hold only while no earlier test in the same run has asked for a name.
TEST(MetaFilename, CounterAdvancesWhateverNumberWasTaken) {
    qvtest::TempDir tmp;
    std::string out = "x";
    // 17 is not a known kind. The refused call also leaves the counter alone, since the next name
    // is still number 0.
    EXPECT_FALSE(GetMetaFilename(tmp.str(), 17, out));
    const std::string folder = tmp.file("meta");
    ASSERT_TRUE(GetMetaFilename(folder, 16, out));
    EXPECT_EQ(out, folder + "/MOD0.emf");  // first call in this process
    ASSERT_TRUE(GetMetaFilename(folder, 16, out));
    EXPECT_EQ(out, folder + "/MOD1.emf");  // also though MOD0 was never made
    qvtest::WriteFile(folder + "/FRE2.emf", "x");
    qvtest::WriteFile(folder + "/FRE3.emf", "x");
    // The counter stands at 2, but FRE2 and FRE3 exist, so the search goes on to 4. The counter
    // itself moves only to 3, which is why the next name is DRE3.
    ASSERT_TRUE(GetMetaFilename(folder, 112, out));
    EXPECT_EQ(out, folder + "/FRE4.emf");
    ASSERT_TRUE(GetMetaFilename(folder, 96, out));
    EXPECT_EQ(out, folder + "/DRE3.emf");  // counter moved by one only
    ASSERT_TRUE(GetMetaFilename(folder, 80, out));
    EXPECT_EQ(out, folder + "/HVB4.emf");
}

TEST(CommentFilePath, NamesOneFilePerSourcePath) {
    // Without a comment folder the file lies beside its source, with .cai added to the full name.
    EXPECT_EQ(GetCommentFilePath("", "/w/src/A.cob"), "/w/src/A.cob.cai");

    const std::string a = GetCommentFilePath("/w/cmt", "/w/src1/A.cob");
    const std::string b = GetCommentFilePath("/w/cmt/", "/w/src2/A.cob");
    // Two sources named A.cob would collide in a common folder. Sixteen characters between the
    // tilde and .cai depend on the whole source path and keep them apart.
    EXPECT_EQ(a.rfind("/w/cmt/A.cob~", 0), 0u) << a;
    EXPECT_EQ(a.size(), std::string("/w/cmt/A.cob~").size() + 16 + 4) << a;
    EXPECT_EQ(a.substr(a.size() - 4), ".cai");
    EXPECT_NE(a, b);
    // Stable, and the two separators name one path.
    EXPECT_EQ(a, GetCommentFilePath("/w/cmt", "/w/src1/A.cob"));
    EXPECT_EQ(a, GetCommentFilePath("/w/cmt", "\\w\\src1\\A.cob"));
}
