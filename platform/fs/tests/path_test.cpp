// Path strings: splitting, joining, normalising and the process folders.
#include "platform/fs/path.h"

#include <gtest/gtest.h>

#include "platform/fs/files.h"
#include "platform/testing/qvtest.h"

namespace fs = platform::fs;

namespace {

struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* stem;
    const char* ext;
};

TEST(PathTest, SplitsLikeThePathSplitter) {
    const SplitCase cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", "c", ".txt"},
        {"/a/b/a.b.c", "/a/b", "a.b.c", "a.b", ".c"},
        {"/dir.x/file", "/dir.x", "file", "file", ""},
        {"/x", "/", "x", "x", ""},
        {"x.cob", "", "x.cob", "x", ".cob"},
        {"/a/b/", "/a", "b", "b", ""},
        {"/home/.profile", "/home", ".profile", "", ".profile"},
        {"/", "/", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs::DirName(c.path), c.dir);
        EXPECT_EQ(fs::FileName(c.path), c.name);
        EXPECT_EQ(fs::Stem(c.path), c.stem);
        EXPECT_EQ(fs::Extension(c.path), c.ext);
    }
}

TEST(PathTest, ReplaceExtensionOnlyTouchesTheLastComponent) {
    EXPECT_EQ(fs::ReplaceExtension("/a/prog.cob", ".cps"), "/a/prog.cps");
    EXPECT_EQ(fs::ReplaceExtension("/dir.x/file", ".cps"), "/dir.x/file.cps");
    EXPECT_EQ(fs::ReplaceExtension("/a/b.c.d", ""), "/a/b.c");
}

TEST(PathTest, JoinPutsOneSeparator) {
    EXPECT_EQ(fs::Join("/a", "b"), "/a/b");
    EXPECT_EQ(fs::Join("/a/", "b"), "/a/b");
    EXPECT_EQ(fs::Join("/a", "/b"), "/b");
    EXPECT_EQ(fs::Join("", "b"), "b");
    EXPECT_EQ(fs::Join("/a", ""), "/a");
}

TEST(PathTest, NormalizeAndAbsolute) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/../a", "/a"},
        {"a/../..", ".."},
        {"../a/b/..", "../a"},
        {"", "."},
        {"/", "/"},
        {"./", "."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(fs::Normalize(in), out) << in;
    EXPECT_EQ(fs::Absolute("b/../c.txt", "/base/dir"), "/base/dir/c.txt");
    EXPECT_EQ(fs::Absolute("/x/./y", "/base"), "/x/y");
    EXPECT_EQ(fs::Absolute("z", "rel"), fs::Normalize(fs::CurrentFolder() + "/rel/z"));
}

TEST(PathTest, ProcessFolders) {
    EXPECT_TRUE(fs::IsAbsolute(fs::ExecutablePath()));
    EXPECT_TRUE(fs::IsFolder(fs::ExecutableFolder()));
    EXPECT_EQ(fs::Join(fs::ExecutableFolder(), fs::FileName(fs::ExecutablePath())), fs::ExecutablePath());
    {
        qvtest::ScopedEnv tmp("TMPDIR", "/some/where/");
        EXPECT_EQ(fs::TempFolder(), "/some/where");
    }
    {
        qvtest::ScopedEnv tmp("TMPDIR", "relative");
        EXPECT_EQ(fs::TempFolder(), "/tmp");
    }
}

}  // namespace
