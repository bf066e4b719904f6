// Path strings: splitting, joining, normalising and the process folders.
#include "platform/fs/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/fs/files.h"
#include "platform/testing/qvtest.h"

namespace fs = platform::fs;

namespace {

// Checks the path functions against literal strings for splitting, joining and normalising, and
// against the running process for the executable's folder and the temporary folders. One row of
// this table type holds a path and the four parts expected from it. The folder tests set TMPDIR
// through a scoped object first, so the call under test must stay inside that object's block.
struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* stem;
    const char* ext;
};

TEST(PathTest, SplitsLikeThePathSplitter) {
    // A trailing separator is dropped before the split, so "/a/b/" gives "/a" and "b". The last
    // dot of the name starts the extension, so "a.b.c" has the stem "a.b", while ".profile" is all
    // extension with an empty stem.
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
        // The checks carry on after a failure, so the trace is what tells which row failed.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs::DirName(c.path), c.dir);
        EXPECT_EQ(fs::FileName(c.path), c.name);
        EXPECT_EQ(fs::Stem(c.path), c.stem);
        EXPECT_EQ(fs::Extension(c.path), c.ext);
    }
}

TEST(PathTest, ReplaceExtensionOnlyTouchesTheLastComponent) {
    EXPECT_EQ(fs::ReplaceExtension("/a/prog.cob", ".cps"), "/a/prog.cps");
    // The dot in "dir.x" belongs to the folder, so the extension is appended instead of cutting
    // the path there.
    EXPECT_EQ(fs::ReplaceExtension("/dir.x/file", ".cps"), "/dir.x/file.cps");
    EXPECT_EQ(fs::ReplaceExtension("/a/b.c.d", ""), "/a/b.c");
}

TEST(PathTest, JoinPutsOneSeparator) {
    EXPECT_EQ(fs::Join("/a", "b"), "/a/b");
    EXPECT_EQ(fs::Join("/a/", "b"), "/a/b");
    // An absolute second part replaces the first one.
    EXPECT_EQ(fs::Join("/a", "/b"), "/b");
    EXPECT_EQ(fs::Join("", "b"), "b");
    EXPECT_EQ(fs::Join("/a", ""), "/a");
}

TEST(PathTest, NormalizeAndAbsolute) {
    // ".." cancels the component before it and is dropped at the root, but a relative path keeps
    // it once nothing is left to cancel: "a/../.." first loses "a", then ends as "..". A relative
    // path with no components left becomes ".".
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
    // A relative base is itself resolved against the current folder.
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
        // A relative TMPDIR is passed over in favour of "/tmp".
        qvtest::ScopedEnv tmp("TMPDIR", "relative");
        EXPECT_EQ(fs::TempFolder(), "/tmp");
    }
}

// The user's own temporary folder: made closed to others under TMPDIR,
// used again as it is, and refused when the name is taken by anything that
// another user could have put there or could enter.
TEST(PathTest, UserTempFolderIsMadePrivateAndRefusedWhenNotOurs) {
    qvtest::TempDir shared;
    qvtest::ScopedEnv tmp("TMPDIR", shared.str());
    const std::string expected = shared.str() + "/qv-mirvel-" + std::to_string(::geteuid());
    // Starting at -1 makes the later check for 0 prove that success writes the error value too.
    int err = -1;
    EXPECT_EQ(fs::UserTempFolder(&err), expected);
    EXPECT_EQ(err, 0);
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder would fail the S_ISDIR check.
    ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // The marker file shows that a second call keeps the folder's contents.
    qvtest::WriteFile(expected + "/kept", "x");
    EXPECT_EQ(fs::UserTempFolder(), expected);
    EXPECT_TRUE(fs::Exists(expected + "/kept"));

    namespace stdfs = std::filesystem;
    stdfs::remove_all(expected);
    qvtest::TempDir elsewhere;
    // The link leads to a real folder, so the refusal has to come from looking at the link itself.
    stdfs::create_directory_symlink(elsewhere.path(), expected);
    EXPECT_EQ(fs::UserTempFolder(&err), "");
    EXPECT_EQ(err, EPERM);
    stdfs::remove(expected);
    qvtest::WriteFile(expected, "a file in its place");
    EXPECT_EQ(fs::UserTempFolder(&err), "");
    stdfs::remove(expected);
    ASSERT_EQ(::mkdir(expected.c_str(), 0700), 0);
    // The mode is set by chmod because the umask can take bits away from mkdir's mode, which could
    // leave the folder private and the case untested.
    ASSERT_EQ(::chmod(expected.c_str(), 0755), 0);
    EXPECT_EQ(fs::UserTempFolder(&err), "");
    EXPECT_EQ(err, EPERM);
}

}  // namespace
