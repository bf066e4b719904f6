// System management file access: modes and error codes, exclusive open
// across processes, the lock, the atomic write and the base-information merge.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/except/exceptions.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "smf_fixture.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

// Runs fn in a child process and returns its exit code.
int InChild(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteSystem(const std::string& path, CQVXSysManage& root) {
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0) << access.GetErrorCode();
    ASSERT_EQ(access.WriteSmf(&root), 0) << access.GetErrorCode();
    ASSERT_EQ(access.CloseSmf(), 0);
}

// Fails or ends the process once half of a given size has been written.
class FaultyAccess : public CQVXSmfAccess {
public:
    size_t limit = 0;
    bool killProcess = false;
    bool failUnlock = false;

protected:
    void WriteFileBytes(platform::fs::File& file, const void* buffer, size_t count) override {
        if (limit && m_written + count > limit) {
            size_t part = limit - m_written;
            CQVXSmfAccess::WriteFileBytes(file, buffer, part);
            if (killProcess) _exit(9);
            throw platform::FileException(platform::FileException::diskFull, file.GetFilePath());
        }
        m_written += count;
        CQVXSmfAccess::WriteFileBytes(file, buffer, count);
    }
    void UnlockFirstByte(platform::fs::File& file) override {
        if (failUnlock)
            throw platform::FileException(platform::FileException::lockViolation, file.GetFilePath());
        CQVXSmfAccess::UnlockFirstByte(file);
    }

private:
    size_t m_written = 0;
};

size_t FilesIn(const qvtest::TempDir& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
}

}  // namespace

TEST(SmfAccess, UnknownModeTouchesNothing) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    for (unsigned mode : {0u, 3u, 16u}) {
        CQVXSmfAccess access;
        EXPECT_EQ(access.OpenSmf(path.c_str(), mode, 0), 1);
        EXPECT_EQ(access.GetErrorCode(), 24u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    CQVXSmfAccess access;
    EXPECT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 1);
    EXPECT_EQ(access.GetErrorCode(), 4u);
}

TEST(SmfAccess, EmptyFileAndClassEntryAloneAreArchiveErrors) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    qvtest::WriteFile(path, "");
    CQVXSmfAccess reader;
    ASSERT_EQ(reader.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    EXPECT_EQ(reader.ReadSmf(nullptr), nullptr);
    EXPECT_EQ(reader.GetErrorCode(), 18u);
    reader.CloseSmf();

    CQVXSmfAccess writer;
    ASSERT_EQ(writer.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 0), 0);
    EXPECT_EQ(writer.WriteSmf(nullptr), 0);
    writer.CloseSmf();
    EXPECT_EQ(qvtest::ReadFile(path), std::string("\xFF\xFF\xA6\x13\x0D\x00"
                                                  "CQVXSysManage",
                                                  19));
    ASSERT_EQ(reader.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 0);
    EXPECT_EQ(reader.ReadSmf(nullptr), nullptr);
    EXPECT_EQ(reader.GetErrorCode(), 18u);
}

TEST(SmfAccess, UnknownSchemaInFileGivesArchiveError) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    smftest::Bytes f;
    f.cls("CQVXSysManage", 5020).byte(0).str("V40L40");
    qvtest::WriteFile(path, f.data);
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 0);
    EXPECT_EQ(access.ReadSmf(nullptr), nullptr);
    EXPECT_EQ(access.GetErrorCode(), 18u);
}

TEST(SmfAccess, TreeReadBackInAnotherProcessIsTheSame) {
    qvtest::TempDir dir;
    std::string path = dir.file("SYS01.smf");
    std::string copy = dir.file("COPY.smf");
    CQVXSysManage root;
    smftest::FillSystem(root);
    WriteSystem(path, root);
    int rc = InChild([&] {
        CQVXSmfAccess in, out;
        if (in.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1))
            return 100 + static_cast<int>(in.GetErrorCode());
        CQVXSysManage* read = in.ReadSmf(nullptr);
        if (!read) return 150 + static_cast<int>(in.GetErrorCode());
        if (out.OpenSmf(copy.c_str(), CQVXSmfAccess::modeCreate, 1) || out.WriteSmf(read) || out.CloseSmf())
            return 200;
        return in.CloseSmf() ? 201 : 0;
    });
    ASSERT_EQ(rc, 0);
    // Every field is in the archive: equal bytes are an equal tree.
    EXPECT_EQ(qvtest::ReadFile(copy), qvtest::ReadFile(path));
    EXPECT_EQ(qvtest::ReadFile(path), smftest::Store(root));
}

// A system file as the system has always written it holds its paths in
// Shift-JIS; on a UTF-8 file system it still opens from its Japanese-named
// folder, reads the same, and its stored paths name the folders on disk.
TEST(SmfAccess, AFileWithShiftJisPathsOpensOnAUtf8FileSystem) {
    using platform::text::sjis;
    ASSERT_EQ(platform::fs::NameEncoding(), "UTF-8");
    qvtest::TempDir dir;
    CQVXSysManage root;
    smftest::FillSystem(root);
    const std::string work = dir.str() + "/" + sjis("給与/作業");
    root.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work);
    // The archive bytes, made without the file layer: the path in them is
    // Shift-JIS, byte for byte.
    const std::string bytes = smftest::Store(root);
    ASSERT_NE(bytes.find(work), std::string::npos);
    // The file and the folders as a UTF-8 file system holds them.
    std::filesystem::create_directories(dir.path() / "給与" / "作業");
    qvtest::WriteFile(dir.str() + "/" + sjis("給与/給与システム.smf"), bytes);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "給与" / "給与システム.smf"));

    CQVXSmfAccess in;
    ASSERT_EQ(
        in.OpenSmf((dir.str() + "/" + sjis("給与/給与システム.smf")).c_str(), CQVXSmfAccess::modeRead, 1), 0)
        << in.GetErrorCode();
    CQVXSysManage* read = in.ReadSmf(nullptr);  // the access keeps it
    ASSERT_TRUE(read) << in.GetErrorCode();
    EXPECT_EQ(smftest::Store(*read), bytes);
    const std::string stored = read->GetSysOption()->GetSysOpEnvironment()->GetWorkFolder();
    EXPECT_EQ(stored, work);
    EXPECT_TRUE(platform::fs::IsFolder(stored));
    EXPECT_EQ(in.CloseSmf(), 0);
}

TEST(SmfAccess, SecondOpenIsASharingViolationAlsoAfterAWrite) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage root;
    WriteSystem(path, root);
    CQVXSmfAccess holder;
    ASSERT_EQ(holder.OpenSmf(path.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    auto otherProcess = [&] {
        return InChild([&] {
            CQVXSmfAccess other;
            other.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0);
            return static_cast<int>(other.GetErrorCode());
        });
    };
    EXPECT_EQ(otherProcess(), 10);
    CQVXSmfAccess sameProcess;
    EXPECT_EQ(sameProcess.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 1);
    EXPECT_EQ(sameProcess.GetErrorCode(), 10u);
    // The replaced file is held just as the old one was.
    ASSERT_NE(holder.ReadSmf(nullptr), nullptr);
    holder.ReadSmf(nullptr)->SetSystemId("NEW");
    ASSERT_EQ(holder.WriteSmf(nullptr), 0);
    EXPECT_EQ(otherProcess(), 10);
    ASSERT_EQ(holder.CloseSmf(), 0);
    EXPECT_EQ(otherProcess(), 0);
    EXPECT_EQ(FilesIn(dir), 1u);
}

TEST(SmfAccess, LockTakenElsewhereGivesCode12AndClosesTheFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage root;
    WriteSystem(path, root);
    int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    CQVXSmfAccess access;
    EXPECT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 1);
    EXPECT_EQ(access.GetErrorCode(), 12u);
    CQVXSmfAccess unlocked;
    EXPECT_EQ(unlocked.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 0);
    ::close(fd);
}

TEST(SmfAccess, FailedUnlockGivesCode14AndClosesTheFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage root;
    WriteSystem(path, root);
    FaultyAccess access;
    access.failUnlock = true;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    EXPECT_EQ(access.CloseSmf(), 1);
    EXPECT_EQ(access.GetErrorCode(), 14u);
    CQVXSmfAccess next;
    EXPECT_EQ(next.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
}

TEST(SmfAccess, FailedWriteKeepsThePreviousFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage small;
    smftest::FillSystem(small, 1);
    WriteSystem(path, small);
    std::string before = qvtest::ReadFile(path);
    CQVXSysManage big;
    smftest::FillSystem(big, 60);
    size_t total = smftest::Store(big).size();
    ASSERT_GT(total, 3 * platform::archive::Archive::kDefaultBufferSize);

    FaultyAccess access;
    access.limit = total / 2;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    EXPECT_EQ(access.WriteSmf(&big), 1);
    EXPECT_EQ(access.GetErrorCode(), 18u);
    EXPECT_EQ(qvtest::ReadFile(path), before);
    EXPECT_EQ(FilesIn(dir), 1u);
    CQVXSmfAccess other;
    EXPECT_EQ(other.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 1);
    EXPECT_EQ(other.GetErrorCode(), 10u);
    // The object stays usable: a write without the fault replaces the file.
    access.limit = 0;
    EXPECT_EQ(access.WriteSmf(&big), 0);
    EXPECT_EQ(access.CloseSmf(), 0);
    EXPECT_EQ(qvtest::ReadFile(path), smftest::Store(big));
}

TEST(SmfAccess, ProcessEndingMidWriteKeepsThePreviousFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage small;
    smftest::FillSystem(small, 1);
    WriteSystem(path, small);
    std::string before = qvtest::ReadFile(path);
    int rc = InChild([&] {
        CQVXSysManage big;
        smftest::FillSystem(big, 60);
        FaultyAccess access;
        access.limit = smftest::Store(big).size() / 2;
        access.killProcess = true;
        if (access.OpenSmf(path.c_str(), CQVXSmfAccess::modeWrite, 1)) return 1;
        access.WriteSmf(&big);
        return 2;
    });
    ASSERT_EQ(rc, 9);
    EXPECT_EQ(qvtest::ReadFile(path), before);
    CQVXSmfAccess reader;
    ASSERT_EQ(reader.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    ASSERT_NE(reader.ReadSmf(nullptr), nullptr);
    EXPECT_EQ(reader.ReadSmf(nullptr)->GetAllDb()->size(), 1u);
}

// Ends a child process half-way through a write of a large tree.
int KillMidWrite(const std::string& path, unsigned mode) {
    return InChild([&] {
        CQVXSysManage big;
        smftest::FillSystem(big, 60);
        FaultyAccess access;
        access.limit = smftest::Store(big).size() / 2;
        access.killProcess = true;
        if (access.OpenSmf(path.c_str(), mode, 1)) return 1;
        access.WriteSmf(&big);
        return 2;
    });
}

TEST(SmfAccess, CreateOverAnExistingFileKilledAtTheWriteKeepsTheOldFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage small;
    smftest::FillSystem(small, 1);
    WriteSystem(path, small);
    std::string before = qvtest::ReadFile(path);
    ASSERT_EQ(KillMidWrite(path, CQVXSmfAccess::modeCreate), 9);
    EXPECT_EQ(qvtest::ReadFile(path), before);
    CQVXSmfAccess reader;
    ASSERT_EQ(reader.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    ASSERT_NE(reader.ReadSmf(nullptr), nullptr);
    EXPECT_EQ(reader.ReadSmf(nullptr)->GetAllDb()->size(), 1u);
}

// A new file appears only when its content is complete: a creation killed
// or failed at its write, or closed unwritten, leaves no file of the name.
TEST(SmfAccess, ANewFileKilledFailedOrUnwrittenIsNeverMade) {
    qvtest::TempDir dir;
    const std::string path = dir.file("NEW.smf");
    ASSERT_EQ(KillMidWrite(path, CQVXSmfAccess::modeCreate), 9);
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        CQVXSysManage big;
        smftest::FillSystem(big, 60);
        FaultyAccess access;
        access.limit = smftest::Store(big).size() / 2;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_NE(access.WriteSmf(&big), 0);
        EXPECT_EQ(access.CloseSmf(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
        EXPECT_EQ(access.CloseSmf(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // The next creation of the name removed what the killed one left (what
    // it held and what it wrote), though nothing was written then.
    EXPECT_EQ(FilesIn(dir), 0u);
    // A complete write makes the file, with the permissions a created file
    // takes but for others', who never read a system's password hash.
    CQVXSysManage small;
    smftest::FillSystem(small, 1);
    WriteSystem(path, small);
    EXPECT_EQ(qvtest::ReadFile(path), smftest::Store(small));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(path).permissions(), static_cast<std::filesystem::perms>(0660 & ~mask));
    EXPECT_EQ(FilesIn(dir), 1u);
}

// A creation killed while another creator of the same name is at work: the
// next creation removes the killed one's files, never the live one's.
TEST(SmfAccess, ACreationKeepsTheFilesOfALiveCreator) {
    qvtest::TempDir dir;
    const std::string path = dir.file("NEW.smf");
    ASSERT_EQ(KillMidWrite(path, CQVXSmfAccess::modeCreate), 9);
    CQVXSmfAccess live;
    ASSERT_EQ(live.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
    EXPECT_EQ(FilesIn(dir), 1u);
    CQVXSysManage small;
    smftest::FillSystem(small, 1);
    {
        CQVXSmfAccess other;
        ASSERT_EQ(other.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
        EXPECT_EQ(FilesIn(dir), 2u);
        EXPECT_EQ(other.WriteSmf(&small), 0);
        EXPECT_EQ(other.CloseSmf(), 0);
    }
    // The live creator finds the name taken and writes nothing over it.
    EXPECT_NE(live.WriteSmf(&small), 0);
    EXPECT_EQ(live.CloseSmf(), 0);
    EXPECT_EQ(qvtest::ReadFile(path), smftest::Store(small));
    EXPECT_EQ(FilesIn(dir), 1u);
}

// A system file written again loses the permission of others to read it,
// and keeps what its owner gave the group.
TEST(SmfAccess, OthersNeverReadAWrittenSystemFile) {
    qvtest::TempDir dir;
    const std::string path = dir.file("A.smf");
    CQVXSysManage small;
    smftest::FillSystem(small, 1);
    WriteSystem(path, small);
    for (const mode_t before : {mode_t{0644}, mode_t{0664}, mode_t{0604}, mode_t{0600}}) {
        ASSERT_EQ(::chmod(path.c_str(), before), 0);
        WriteSystem(path, small);
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  static_cast<std::filesystem::perms>(before & 0770))
            << std::oct << before;
    }
}

TEST(SmfAccess, TemporaryFilesLeftByAKilledWriterGoAtTheNextWrite) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage small;
    smftest::FillSystem(small, 1);
    WriteSystem(path, small);
    ASSERT_EQ(KillMidWrite(path, CQVXSmfAccess::modeWrite), 9);
    EXPECT_EQ(FilesIn(dir), 2u);
    // The next writer, killed as well, removes the first one's file.
    ASSERT_EQ(KillMidWrite(path, CQVXSmfAccess::modeReadWrite), 9);
    EXPECT_EQ(FilesIn(dir), 2u);
    // Another file's temporary file and a user's file of a like name stay.
    qvtest::WriteFile(dir.file("~smfB.smf.0123abcd.tmp"), "x");
    qvtest::WriteFile(dir.file("~smfA.smf.notes"), "x");
    WriteSystem(path, small);
    EXPECT_EQ(FilesIn(dir), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("~smfB.smf.0123abcd.tmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("~smfA.smf.notes")));
    EXPECT_EQ(qvtest::ReadFile(path), smftest::Store(small));
}

TEST(SmfAccess, ReadOnlyOpenRefusesToWrite) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage root;
    WriteSystem(path, root);
    std::string before = qvtest::ReadFile(path);
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    CQVXSysManage other;
    other.SetSystemId("X");
    EXPECT_EQ(access.WriteSmf(&other), 1);
    EXPECT_EQ(access.GetErrorCode(), 18u);
    EXPECT_EQ(qvtest::ReadFile(path), before);
}

// A system file keeps its own system: neither the tree read from another
// system's file (the same access object opened on this one afterwards) nor a
// tree of another id replaces it; the file's own tree, its id changed as a
// new system's copy of the default system is, and a new file take any id.
TEST(SmfAccess, AnotherSystemsTreeNeverReplacesAFile) {
    qvtest::TempDir dir;
    const std::string payroll = dir.file("PAYROLL.SMF"), payb = dir.file("PAYB.SMF");
    CQVXSysManage payrollTree, paybTree;
    smftest::FillSystem(payrollTree, 2);
    payrollTree.SetSystemId("PAYROLL");
    WriteSystem(payroll, payrollTree);
    smftest::FillSystem(paybTree, 0);
    paybTree.SetSystemId("PAYB");
    WriteSystem(payb, paybTree);
    const std::string before = qvtest::ReadFile(payb);

    struct Case {
        const char* name;
        unsigned reopenMode;    // of PAYB.SMF after PAYROLL.SMF was read
        const char* writtenId;  // null: the tree read from PAYROLL.SMF as it is
        int result;
    };
    const Case cases[] = {
        {"read tree, read-write open", CQVXSmfAccess::modeReadWrite, nullptr, 1},
        {"read tree, write-only open", CQVXSmfAccess::modeWrite, nullptr, 1},
        {"read tree given PAYB's id", CQVXSmfAccess::modeReadWrite, "PAYB", 0},
        {"read tree given PAYB's id, write-only", CQVXSmfAccess::modeWrite, "PAYB", 1},
    };
    for (const Case& c : cases) {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(payroll.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
        CQVXSysManage* read = access.ReadSmf(nullptr);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(access.CloseSmf(), 0);
        if (c.writtenId) read->SetSystemId(c.writtenId);
        ASSERT_EQ(access.OpenSmf(payb.c_str(), c.reopenMode, 1), 0) << c.name;
        EXPECT_EQ(access.WriteSmf(nullptr), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(access.GetErrorCode(), static_cast<uint32_t>(QVX_SMF_ERR_ARG)) << c.name;
            EXPECT_EQ(qvtest::ReadFile(payb), before) << c.name;
        }
        access.CloseSmf();
        WriteSystem(payb, paybTree);
    }

    // A tree made elsewhere, of another id, into a file of PAYB.
    {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(payb.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
        CQVXSysManage other;
        smftest::FillSystem(other, 1);
        other.SetSystemId("PAYROLL");
        EXPECT_EQ(access.WriteSmf(&other), 1);
        EXPECT_EQ(qvtest::ReadFile(payb), before);
        other.SetSystemId("PAYB");
        EXPECT_EQ(access.WriteSmf(&other), 0);
        EXPECT_EQ(access.CloseSmf(), 0);
    }

    // The file's own tree with a new id (a new system's copy of the default).
    {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(payb.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
        CQVXSysManage* read = access.ReadSmf(nullptr);
        ASSERT_NE(read, nullptr);
        read->SetSystemId("NEWSYS");
        EXPECT_EQ(access.WriteSmf(read), 0);
        // Written, the file holds that system from now on.
        CQVXSysManage stranger;
        stranger.SetSystemId("PAYB");
        EXPECT_EQ(access.WriteSmf(&stranger), 1);
        EXPECT_EQ(access.CloseSmf(), 0);
    }
    // A new file takes the tree read from another.
    {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(payroll.c_str(), CQVXSmfAccess::modeRead, 1), 0);
        ASSERT_NE(access.ReadSmf(nullptr), nullptr);
        ASSERT_EQ(access.CloseSmf(), 0);
        const std::string copy = dir.file("COPY.SMF");
        ASSERT_EQ(access.OpenSmf(copy.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
        EXPECT_EQ(access.WriteSmf(nullptr), 0);
        EXPECT_EQ(access.CloseSmf(), 0);
        EXPECT_EQ(qvtest::ReadFile(copy), qvtest::ReadFile(payroll));
    }
}

TEST(SmfAccess, ShorterTreeReadsBack) {
    qvtest::TempDir dir;
    std::string path = dir.file("A.smf");
    CQVXSysManage big;
    smftest::FillSystem(big, 5);
    WriteSystem(path, big);
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    CQVXSysManage small;
    small.SetSystemId("SYS01");
    ASSERT_EQ(access.WriteSmf(&small), 0);
    CQVXSysManage* back = access.ReadSmf(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSystemId(), "SYS01");
    EXPECT_TRUE(back->GetAllDb()->empty());
}

TEST(SmfAccess, ReadMergesTheBaseInformationMap) {
    qvtest::TempDir dir;
    std::string path = dir.file("SYS.smf");
    std::string basePath = dir.file("baseinfo.smf");
    CQVXSysManage system;
    system.SetSystemId("SYS");
    CQVXDocument a;
    a.SetDoc("A");
    system.GetDataMap()->AddDocument(&a);
    WriteSystem(path, system);

    CQVXSysManage base;
    base.SetSystemId("Default");
    CQVXDocument renamed;
    renamed.SetDoc("A");
    renamed.SetUser(1);
    renamed.SetNewDoc("B");
    base.GetDataMap()->AddDocument(&renamed);
    CQVXDocKeyword kw;
    kw.SetKeywordId("SYSTEM-ID");
    base.GetDataMap()->AddDocKeyword(&kw);
    WriteSystem(basePath, base);

    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    CQVXSysManage* merged = access.ReadSmf(basePath.c_str());
    ASSERT_NE(merged, nullptr) << access.GetErrorCode();
    EXPECT_EQ(merged->GetSystemId(), "SYS");
    EXPECT_EQ(merged->GetDataMap()->GetAllDocument()->count("A"), 0u);
    EXPECT_NE(merged->GetDataMap()->GetDocument("B"), nullptr);
    EXPECT_NE(merged->GetDataMap()->GetDocKeyword("SYSTEM-ID"), nullptr);
    // The base-information file is closed again.
    CQVXSmfAccess baseAgain;
    EXPECT_EQ(baseAgain.OpenSmf(basePath.c_str(), CQVXSmfAccess::modeRead, 0), 0);

    std::string missing = dir.file("none.smf");
    EXPECT_EQ(access.ReadSmf(missing.c_str()), nullptr);
    EXPECT_EQ(access.GetErrorCode(), 4u);
}

// Two programs opening their systems at once both read the common
// base-information file; one that writes it keeps the readers out.
TEST(SmfAccess, SystemsReadTheBaseInformationFileTogether) {
    qvtest::TempDir dir;
    const std::string basePath = dir.file("baseinfo.smf");
    CQVXSysManage base;
    base.SetSystemId("Default");
    WriteSystem(basePath, base);
    std::vector<std::string> systems;
    for (const char* id : {"A", "B"}) {
        systems.push_back(dir.file(std::string(id) + ".smf"));
        CQVXSysManage system;
        system.SetSystemId(id);
        WriteSystem(systems.back(), system);
    }
    // A reads its system, merged, and is still in the base file's read
    // when B reads its own.
    CQVXSmfAccess reading;
    ASSERT_EQ(reading.OpenSmf(systems[0].c_str(), CQVXSmfAccess::modeRead, 1), 0);
    platform::fs::File held(basePath, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite);
    auto readB = [&] {
        return InChild([&] {
            CQVXSmfAccess other;
            if (other.OpenSmf(systems[1].c_str(), CQVXSmfAccess::modeRead, 1)) return 100;
            return other.ReadSmf(basePath.c_str()) ? 0 : static_cast<int>(other.GetErrorCode());
        });
    };
    EXPECT_EQ(readB(), 0);
    ASSERT_NE(reading.ReadSmf(basePath.c_str()), nullptr) << reading.GetErrorCode();
    held.Close();

    CQVXSmfAccess writer;
    ASSERT_EQ(writer.OpenSmf(basePath.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
    EXPECT_EQ(readB(), 10);
}
