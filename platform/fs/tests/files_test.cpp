// File system operations: temp names, folders, rename, copy, attributes and
// the case-blind lookup.
#include "platform/fs/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>

#include "platform/fs/find.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace fs = platform::fs;
using platform::text::sjis;

namespace {

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& d : fs::FindFiles(folder, "*"))
        if (!d.IsDots()) out.push_back(d.name);
    return out;
}

TEST(FilesTest, TempFilesAreCreatedAndUnique) {
    qvtest::TempDir dir;
    std::set<std::string> seen;
    const std::regex shape("QVL[0-9A-F]{8}\\.tmp");
    for (int i = 0; i < 300; ++i) {
        int err = -1;
        std::string path = fs::CreateTempFile(dir.str(), "QVL", &err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(fs::DirName(path), dir.str());
        EXPECT_TRUE(std::regex_match(fs::FileName(path), shape)) << path;
        EXPECT_TRUE(seen.insert(path).second) << "name handed out twice: " << path;
        EXPECT_EQ(fs::FileSize(path), 0u);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    int err = 0;
    EXPECT_EQ(fs::CreateTempFile(dir.file("missing"), "QVL", &err), "");
    EXPECT_EQ(err, ENOENT);
}

TEST(FilesTest, TempFolders) {
    qvtest::TempDir dir;
    std::string a = fs::CreateTempFolder(dir.str(), "~QVX");
    std::string b = fs::CreateTempFolder(dir.str(), "~QVX");
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::IsFolder(a));
    EXPECT_TRUE(fs::IsFolder(b));
}

TEST(FilesTest, MakeFoldersCreatesEveryLevel) {
    qvtest::TempDir dir;
    std::string deep = dir.file("a/b//c/");
    EXPECT_TRUE(fs::MakeFolders(deep));
    EXPECT_TRUE(fs::IsFolder(dir.file("a/b/c")));
    EXPECT_TRUE(fs::MakeFolders(deep));  // already there

    int err = 0;
    EXPECT_FALSE(fs::MakeFolder(dir.file("x/y"), &err));
    EXPECT_EQ(err, ENOENT);
    qvtest::WriteFile(dir.file("file"), "x");
    EXPECT_FALSE(fs::MakeFolders(dir.file("file/sub"), &err));
    EXPECT_EQ(err, ENOTDIR);
    EXPECT_FALSE(fs::RemoveFolder(dir.file("a/b"), &err));  // not empty
    EXPECT_TRUE(fs::RemoveFolder(dir.file("a/b/c")));
    EXPECT_FALSE(fs::RemoveFile(dir.file("a/b"), &err));  // a folder is not a file
}

TEST(FilesTest, RenameReplacesOnlyWhenAsked) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("a"), "new");
    qvtest::WriteFile(dir.file("b"), "old");
    int err = 0;
    EXPECT_FALSE(fs::Rename(dir.file("a"), dir.file("b"), false, &err));
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(qvtest::ReadFile(dir.file("b")), "old");
    EXPECT_TRUE(fs::Rename(dir.file("a"), dir.file("b"), true));
    EXPECT_EQ(qvtest::ReadFile(dir.file("b")), "new");
    EXPECT_FALSE(fs::Exists(dir.file("a")));
}

TEST(FilesTest, CopyFileKeepsBytesModeAndTime) {
    qvtest::TempDir dir;
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    qvtest::WriteFile(dir.file("src"), bytes);
    chmod(dir.file("src").c_str(), 0640);
    auto when = std::chrono::system_clock::from_time_t(1500000000);
    ASSERT_TRUE(fs::SetModifiedTime(dir.file("src"), when));

    EXPECT_TRUE(fs::CopyFile(dir.file("src"), dir.file("dst"), true));
    EXPECT_EQ(qvtest::ReadFile(dir.file("dst")), bytes);
    EXPECT_EQ(fs::GetModifiedTime(dir.file("dst")), when);
    struct stat st;
    ASSERT_EQ(stat(dir.file("dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    qvtest::WriteFile(dir.file("other"), "other");
    int err = 0;
    EXPECT_FALSE(fs::CopyFile(dir.file("other"), dir.file("dst"), true, &err));
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(qvtest::ReadFile(dir.file("dst")), bytes);
    EXPECT_TRUE(fs::CopyFile(dir.file("other"), dir.file("dst"), false));
    EXPECT_EQ(qvtest::ReadFile(dir.file("dst")), "other");

    EXPECT_FALSE(fs::CopyFile(dir.str(), dir.file("dir-copy"), false, &err));
    EXPECT_FALSE(fs::CopyFile(dir.file("nothing"), dir.file("x"), false, &err));
    EXPECT_EQ(err, ENOENT);
    // No temporary copies are left behind.
    EXPECT_EQ(Names(dir.str()), (std::vector<std::string>{"dst", "other", "src"}));
}

TEST(FilesTest, AttributesAndQueries) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("f"), "12345");
    EXPECT_TRUE(fs::IsFile(dir.file("f")));
    EXPECT_FALSE(fs::IsFolder(dir.file("f")));
    EXPECT_TRUE(fs::IsFolder(dir.str()));
    EXPECT_FALSE(fs::IsFile(dir.str()));
    EXPECT_FALSE(fs::Exists(dir.file("none")));
    EXPECT_EQ(fs::FileSize(dir.file("f")), 5u);
    int err = 0;
    EXPECT_FALSE(fs::FileSize(dir.file("none"), &err).has_value());
    EXPECT_EQ(err, ENOENT);

    EXPECT_EQ(fs::GetAttributes(dir.file("f")), fs::attrNormal);
    EXPECT_EQ(fs::GetAttributes(dir.str()), fs::attrDirectory);
    ASSERT_TRUE(fs::SetReadOnly(dir.file("f"), true));
    EXPECT_EQ(fs::GetAttributes(dir.file("f")), fs::attrReadOnly);
    ASSERT_TRUE(fs::SetReadOnly(dir.file("f"), false));
    EXPECT_EQ(fs::GetAttributes(dir.file("f")), fs::attrNormal);

    auto t = std::chrono::system_clock::from_time_t(1234567890) + std::chrono::milliseconds(250);
    ASSERT_TRUE(fs::SetModifiedTime(dir.file("f"), t));
    EXPECT_EQ(fs::GetModifiedTime(dir.file("f")), t);
    EXPECT_TRUE(fs::FreeDiskSpace(dir.str()).has_value());
}

TEST(FilesTest, CaseBlindLookupFallsBackToAnotherSpelling) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("MsgFile.csv"), "x");
    // Exact name first, then a spelling that differs in ASCII case only.
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.file("MsgFile.csv")), dir.file("MsgFile.csv"));
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.file("MSGFILE.CSV")), dir.file("MsgFile.csv"));
    // Nothing alike: the name as given, ready for a create.
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.file("HELPFILE.CSV")), dir.file("HELPFILE.CSV"));
    // Several spellings: the exact one wins, else the first in byte order.
    qvtest::WriteFile(dir.file("msgfile.csv"), "y");
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.file("msgfile.csv")), dir.file("msgfile.csv"));
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.file("MSGFILE.CSV")), dir.file("MsgFile.csv"));
    // Trail bytes are never folded: "ヂ" (83 61) is not "ア" (83 41).
    qvtest::WriteFile(dir.file(sjis("ア") + ".SMF"), "z");
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.file(sjis("ヂ") + ".smf")), dir.file(sjis("ヂ") + ".smf"));
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.file(sjis("ア") + ".smf")), dir.file(sjis("ア") + ".SMF"));
    // Only the last component is matched.
    EXPECT_EQ(fs::ResolveCaseInsensitive(dir.str() + "/SUB/x"), dir.str() + "/SUB/x");
}

}  // namespace

namespace {

// A hidden temporary file beside a target, as a writer killed before its
// rename leaves it: created and closed.
std::string LeftBehind(const std::string& target) {
    std::string path;
    const int fd = fs::OpenTempBeside(target, path);
    EXPECT_GE(fd, 0);
    ::close(fd);
    return path;
}

}  // namespace

// The temporary file of a writer that puts its file in place itself: new,
// hidden beside the target under a name no one can foresee, open for
// writing, and short enough beside a name of the whole 255 bytes on disk.
TEST(FilesTest, TemporaryFilesBesideATargetAreNewAndFitAFileName) {
    qvtest::TempDir dir;
    const std::regex shape("\\.doc\\.docx\\.[0-9A-F]{8}\\.tmp");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string path;
        const int fd = fs::OpenTempBeside(dir.file("doc.docx"), path, 0640);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
        EXPECT_EQ(fs::DirName(path), dir.str());
        EXPECT_TRUE(std::regex_match(fs::FileName(path), shape)) << path;
        EXPECT_TRUE(fs::IsLeftoverTempName(fs::FileName(path)));
        EXPECT_TRUE(seen.insert(path).second) << path;
        struct stat st;
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777 & ~0640u, 0u);
    }
    // 85 characters of three bytes each in UTF-8.
    std::string name;
    for (int i = 0; i < 85; ++i) name += sjis("名");
    ASSERT_EQ(fs::NativePath(name).size(), 255u);
    std::string path;
    const int fd = fs::OpenTempBeside(dir.file(name), path);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    EXPECT_LE(fs::NativePath(fs::FileName(path)).size(), 255u);
    int err = 0;
    EXPECT_LT(fs::OpenTempBeside(dir.file("missing/doc.docx"), path, 0666, &err), 0);
    EXPECT_EQ(err, ENOENT);
}

// The clean-up beside one target takes only what writes of that target left
// and no live writer holds; other targets' files, a user's files and links
// stay.
TEST(FilesTest, LeftoversOfOneTargetGoAndNothingElse) {
    qvtest::TempDir dir;
    const std::string target = dir.file("doc.docx");
    const std::string left = LeftBehind(target), leftBackup = LeftBehind(target);
    std::string live;
    const int liveFd = fs::OpenTempBeside(target, live);
    ASSERT_GE(liveFd, 0);
    const std::string other = LeftBehind(dir.file("doc.docx.bak"));
    const std::string otherDoc = LeftBehind(dir.file("other.docx"));
    qvtest::WriteFile(dir.file("doc.docx"), "document");
    qvtest::WriteFile(dir.file("doc.docx.0123ABCD.tmp"), "a user's file");
    qvtest::WriteFile(dir.file(".doc.docx.notes.tmp"), "a user's file");
    qvtest::WriteFile(dir.file("victim"), "keep");
    std::filesystem::create_symlink(dir.file("victim"), dir.file(".doc.docx.89ABCDEF.tmp"));

    std::vector<std::string> removed = fs::RemoveLeftoverTempsOf(target);
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected{fs::FileName(left), fs::FileName(leftBackup)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const std::string& kept :
         {live, other, otherDoc, dir.file("doc.docx"), dir.file("doc.docx.0123ABCD.tmp"),
          dir.file(".doc.docx.notes.tmp"), dir.file("victim")})
        EXPECT_TRUE(fs::Exists(kept)) << kept;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(".doc.docx.89ABCDEF.tmp")));
    ::close(liveFd);
    // Once its writer is gone, the live one is left over as well.
    EXPECT_EQ(fs::RemoveLeftoverTempsOf(target), std::vector<std::string>{fs::FileName(live)});
    // The whole folder's clean-up takes the other targets' leftovers too.
    removed = fs::RemoveLeftoverTemps(dir.str());
    std::sort(removed.begin(), removed.end());
    expected = {fs::FileName(other), fs::FileName(otherDoc)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(qvtest::ReadFile(dir.file("victim")), "keep");
}
