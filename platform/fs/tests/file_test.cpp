// The file object: open modes, errors with causes, Windows sharing rules and
// byte-range locks within and across processes, and the atomic replace.
#include "platform/fs/file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/fs/tests/fork_child.h"
#include "platform/testing/qvtest.h"

namespace fs = platform::fs;
using platform::FileException;
using F = fs::File;

namespace {

// Cause of a failed open, or none.
int OpenCause(const std::string& path, unsigned flags) {
    // The file object lives only for this call, so a probe that succeeds gives up its share mode
    // on return. The exception starts as genericException, so that a failed open which sets no
    // cause is not mistaken for none.
    F f;
    FileException e(FileException::genericException);
    return f.Open(path, flags, &e) ? FileException::none : e.m_cause;
}

// The names come in the order FindFiles gives them, without the "." and ".." entries; callers
// compare whole lists, so a leftover temporary file would show up as an extra name.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& d : fs::FindFiles(folder))
        if (!d.IsDots()) out.push_back(d.name);
    return out;
}

TEST(FileTest, OpenFailuresCarryCauseAndName) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("plain"), "x");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // The two broken paths differ in cause: a missing folder on the way counts as fileNotFound, a
    // plain file used as a folder as badPath.
    const std::pair<std::string, int> cases[] = {
        {dir.file("fifo"), FileException::accessDenied},  // would wait for a writer
        {dir.file("missing"), FileException::fileNotFound},
        {dir.file("nofolder/x"), FileException::fileNotFound},
        {dir.file("plain/x"), FileException::badPath},
        {dir.str(), FileException::accessDenied},  // a folder is no file
    };
    for (const auto& [path, cause] : cases) {
        F f;
        // Starts as none, so the comparison below passes only if Open itself fills in the cause.
        FileException e(FileException::none);
        EXPECT_FALSE(f.Open(path, F::modeRead, &e)) << path;
        EXPECT_EQ(e.m_cause, cause) << path;
        EXPECT_EQ(e.m_strFileName, path);
        EXPECT_FALSE(f.IsOpen());
    }
    // The constructor has no result to return, so the same failure has to arrive as an exception
    // with the same cause and name.
    try {
        F f(dir.file("missing"), F::modeRead);
        FAIL() << "no exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.m_cause, FileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, dir.file("missing"));
    }
}

TEST(FileTest, CreateTruncatesUnlessAskedNotTo) {
    qvtest::TempDir dir;
    std::string path = dir.file("f");
    {
        // The inner block closes the file before its content is read back by path.
        F f(path, F::modeCreate | F::modeWrite);
        f.Write("hello", 5);
    }
    EXPECT_EQ(qvtest::ReadFile(path), "hello");
    { F f(path, F::modeCreate | F::modeNoTruncate | F::modeReadWrite); }
    EXPECT_EQ(qvtest::ReadFile(path), "hello");
    { F f(path, F::modeCreate | F::modeWrite); }
    EXPECT_EQ(qvtest::ReadFile(path), "");
}

TEST(FileTest, ReadWriteSeekAndLength) {
    qvtest::TempDir dir;
    F f(dir.file("f"), F::modeCreate | F::modeReadWrite);
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_EQ(f.GetLength(), 10u);
    // Three bytes before the end of ten is position 7, which leaves "789" for the next read.
    EXPECT_EQ(f.Seek(-3, F::end), 7u);
    char buf[16] = {};
    // Asking for 16 bytes with 3 left returns the short count; the read after it, at the end of
    // the file, returns 0 and does not throw.
    EXPECT_EQ(f.Read(buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    f.SeekToBegin();
    // Relative to the start just set, so position 2; the two bytes read from there are "23".
    EXPECT_EQ(f.Seek(2, F::current), 2u);
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "23");
    f.SetLength(4);
    EXPECT_EQ(f.GetLength(), 4u);
    EXPECT_EQ(f.SeekToEnd(), 4u);
    try {
        // Would lead to position -5, before the start of the file, and must throw.
        f.Seek(-5, F::begin);
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.m_cause, FileException::badSeek);
    }
    f.Flush();
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(qvtest::ReadFile(dir.file("f")), "0123");
}

TEST(FileTest, AccessOutsideTheModeIsDenied) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("f"), "abc");
    char c;
    F reader(dir.file("f"), F::modeRead);
    EXPECT_THROW(reader.Write("x", 1), FileException);
    try {
        reader.SetLength(0);
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.m_cause, FileException::accessDenied);
    }
    // Opened while reader is still open. Neither gives a share flag, so this also relies on the
    // default mode letting a reader and a writer coexist.
    F writer(dir.file("f"), F::modeWrite);
    try {
        writer.Read(&c, 1);
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.m_cause, FileException::accessDenied);
    }
    EXPECT_EQ(qvtest::ReadFile(dir.file("f")), "abc");
}

// Flags of two opens of one file, the second made while the first is held; secondOpens false
// stands for a sharingViolation.
struct ShareCase {
    unsigned first;
    unsigned second;
    bool secondOpens;
};

TEST(FileShareTest, WindowsSharingRulesWithinOneProcess) {
    const unsigned R = F::modeRead, W = F::modeWrite, RW = F::modeReadWrite;
    // The test runs both ways: the access of each open must be allowed by the share mode of the
    // other. A reader with shareDenyWrite stops a later writer, and a writer already open stops a
    // later reader that asks for shareDenyWrite. An open is not measured against its own mode, so
    // W with shareDenyWrite still admits a reader.
    const ShareCase cases[] = {
        {RW | F::shareExclusive, R | F::shareDenyNone, false},
        {RW | F::shareExclusive, RW | F::shareExclusive, false},
        {R | F::shareExclusive, R | F::shareDenyNone, false},
        {R | F::shareDenyNone, R | F::shareExclusive, false},
        {R | F::shareDenyWrite, R | F::shareDenyWrite, true},
        {R | F::shareDenyWrite, W | F::shareDenyNone, false},
        {R | F::shareDenyWrite, RW | F::shareDenyNone, false},
        {W | F::shareDenyNone, R | F::shareDenyWrite, false},
        {R | F::shareDenyNone, W | F::shareDenyRead, false},
        {W | F::shareDenyRead, R | F::shareDenyNone, false},
        {W | F::shareDenyRead, W | F::shareDenyRead, true},
        {RW | F::shareDenyNone, RW | F::shareDenyNone, true},
        {R | F::shareCompat, RW | F::shareCompat, true},
        {W | F::shareDenyWrite, R | F::shareDenyNone, true},
        {R | F::shareDenyRead, W | F::shareDenyNone, true},
    };
    qvtest::TempDir dir;
    std::string path = dir.file("shared");
    qvtest::WriteFile(path, "data");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "first 0x" << c.first << " second 0x" << c.second);
        F first(path, c.first);
        EXPECT_EQ(OpenCause(path, c.second),
                  c.secondOpens ? FileException::none : FileException::sharingViolation);
        first.Close();
        // The same second open must succeed once the first is closed, which shows that the refusal
        // came from the held file and not from the flags.
        EXPECT_EQ(OpenCause(path, c.second), FileException::none);
    }
}

TEST(FileShareTest, RefusedCreateLeavesTheHeldFileAlone) {
    qvtest::TempDir dir;
    std::string path = dir.file("SYS.SMF");
    qvtest::WriteFile(path, "system tree");
    F holder(path, F::modeReadWrite | F::shareExclusive);
    // modeCreate would empty the file, so the share check has to come before the truncation;
    // otherwise a refused open would still destroy the holder's content.
    EXPECT_EQ(OpenCause(path, F::modeCreate | F::modeWrite | F::shareExclusive),
              FileException::sharingViolation);
    EXPECT_EQ(qvtest::ReadFile(path), "system tree");
}

TEST(FileShareTest, SecondExclusiveOpenFromAnotherProcessFails) {
    qvtest::TempDir dir;
    std::string path = dir.file("SYS.SMF");
    qvtest::WriteFile(path, "x");
    {
        // The child opens the file, tells the parent, and then waits, so the file is certainly
        // held while the parent probes it. Only after Say does the child return.
        qvtest::ForkChild child([&](qvtest::ForkChild& self) {
            F f(path, F::modeReadWrite | F::shareExclusive);
            self.Tell();
            self.Await();
            return 0;
        });
        ASSERT_EQ(child.Hear(), 'r');
        EXPECT_EQ(OpenCause(path, F::modeRead | F::shareExclusive), FileException::sharingViolation);
        EXPECT_EQ(OpenCause(path, F::modeRead | F::shareDenyNone), FileException::sharingViolation);
        child.Say();
        // Join waits for the child to end, so the open that follows cannot meet a share mode still
        // held.
        EXPECT_EQ(child.Join(), 0);
    }
    // Gone with its process: the file opens again.
    EXPECT_EQ(OpenCause(path, F::modeReadWrite | F::shareExclusive), FileException::none);

    // The roles are swapped: the parent holds the file and the child's return value, handed back
    // by Join, is the cause its own open met.
    F held(path, F::modeRead | F::shareExclusive);
    qvtest::ForkChild child(
        [&](qvtest::ForkChild&) { return OpenCause(path, F::modeReadWrite | F::shareExclusive); });
    EXPECT_EQ(child.Join(), FileException::sharingViolation);
}

TEST(FileLockTest, RangesConflictAcrossProcessesAndDieWithTheHolder) {
    qvtest::TempDir dir;
    std::string path = dir.file("SYS.SMF");
    qvtest::WriteFile(path, "0123456789");
    // The child locks byte 0 only and keeps it until it is killed; shareDenyNone on both sides
    // keeps the share modes from refusing the opens, so only the range locks are tested.
    qvtest::ForkChild child([&](qvtest::ForkChild& self) {
        F f(path, F::modeReadWrite | F::shareDenyNone);
        f.LockRange(0, 1);
        self.Tell();
        self.Await();
        return 0;
    });
    ASSERT_EQ(child.Hear(), 'r');
    // A read-only open locks too: the lock goes through a writable description.
    F mine(path, F::modeRead | F::shareDenyNone);
    auto lockCause = [&](uint64_t pos, uint64_t count) {
        try {
            mine.LockRange(pos, count);
            return static_cast<int>(FileException::none);
        } catch (const FileException& e) {
            return e.m_cause;
        }
    };
    // With byte 0 taken, (0, 1) and (0, 10) both touch it and fail, while (1, 4) covers bytes 1 to
    // 4 and succeeds.
    EXPECT_EQ(lockCause(0, 1), FileException::lockViolation);
    EXPECT_EQ(lockCause(0, 10), FileException::lockViolation);
    EXPECT_EQ(lockCause(1, 4), FileException::none);
    // Killed rather than told to finish, so no UnlockRange or Close runs in the child and the lock
    // has to vanish with the process. Join comes before the retry because the lock may last until
    // the process has ended.
    child.Kill();
    child.Join();
    EXPECT_EQ(lockCause(0, 1), FileException::none);
    // Both ranges are given back exactly as they were taken, so that the next part starts with no
    // locks held by mine.
    mine.UnlockRange(0, 1);
    mine.UnlockRange(1, 4);

    // The other way round: this process holds, a child is refused.
    mine.LockRange(0, 1);
    qvtest::ForkChild other([&](qvtest::ForkChild&) {
        F f(path, F::modeReadWrite | F::shareDenyNone);
        try {
            f.LockRange(0, 1);
            return 0;
        } catch (const FileException& e) {
            return e.m_cause;
        }
    });
    EXPECT_EQ(other.Join(), FileException::lockViolation);
}

TEST(FileLockTest, RangesDoNotNestAndUnlockExactly) {
    qvtest::TempDir dir;
    std::string path = dir.file("f");
    qvtest::WriteFile(path, "0123456789");
    // Two objects on one file within one process. Plain POSIX record locks never conflict inside a
    // process, so the refusals below need locks that belong to the single open.
    F a(path, F::modeReadWrite);
    F b(path, F::modeReadWrite);
    auto cause = [](auto&& op) {
        try {
            op();
            return static_cast<int>(FileException::none);
        } catch (const FileException& e) {
            return e.m_cause;
        }
    };
    EXPECT_EQ(cause([&] { a.LockRange(0, 10); }), FileException::none);
    // Byte 5 lies inside the range a holds itself; a second lock over it is refused even for the
    // owner.
    EXPECT_EQ(cause([&] { a.LockRange(5, 1); }), FileException::lockViolation);
    // Bytes 9 to 13 share byte 9 with a's range 0 to 9, while the next line's bytes 10 to 14 just
    // touch it and are free. Both reach past the ten bytes of the file, which does not matter for
    // a lock.
    EXPECT_EQ(cause([&] { b.LockRange(9, 5); }), FileException::lockViolation);
    EXPECT_EQ(cause([&] { b.LockRange(10, 5); }), FileException::none);
    // A held range cannot be released in part: the call must name the same start and count as the
    // lock. The failed attempt leaves the range held, so the full unlock succeeds once and then
    // finds nothing.
    EXPECT_EQ(cause([&] { a.UnlockRange(0, 5); }), FileException::lockViolation);
    EXPECT_EQ(cause([&] { a.UnlockRange(0, 10); }), FileException::none);
    EXPECT_EQ(cause([&] { a.UnlockRange(0, 10); }), FileException::lockViolation);
    EXPECT_EQ(cause([&] { b.LockRange(0, 1); }), FileException::none);
    // Closing gives every range back.
    b.Close();
    // Bytes 0 to 19 overlap both ranges b held, 10 to 14 and byte 0, so this succeeds only if
    // closing b released both.
    EXPECT_EQ(cause([&] { a.LockRange(0, 20); }), FileException::none);
}

TEST(FileLockTest, WholeFileRangeLeavesTheShareModeInPlace) {
    qvtest::TempDir dir;
    std::string path = dir.file("f");
    qvtest::WriteFile(path, "x");
    F f(path, F::modeReadWrite | F::shareExclusive);
    // The largest possible count covers every offset a range lock can name. Unlocking it must not
    // also release whatever keeps the exclusive share mode, which the open below tests.
    f.LockRange(0, UINT64_MAX);
    f.UnlockRange(0, UINT64_MAX);
    EXPECT_EQ(OpenCause(path, F::modeRead | F::shareDenyNone), FileException::sharingViolation);
    // A moved file object keeps its locks.
    F moved = std::move(f);
    // The source of the move no longer counts as open, and the exclusive mode now ends only when
    // moved is closed.
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(OpenCause(path, F::modeRead | F::shareDenyNone), FileException::sharingViolation);
    moved.Close();
    EXPECT_EQ(OpenCause(path, F::modeRead | F::shareDenyNone), FileException::none);
}

TEST(AtomicWriteTest, ReplacesKeepingModeAndLeavesNoTemporary) {
    qvtest::TempDir dir;
    std::string path = dir.file("ZelEdit.ini");
    qvtest::WriteFile(path, "old");
    // Set explicitly, so that the expected mode does not depend on the umask or on the mode a new
    // file would get.
    chmod(path.c_str(), 0640);
    fs::AtomicWriteFile(path, "new content");
    EXPECT_EQ(qvtest::ReadFile(path), "new content");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // With no old file there is no mode to keep, and empty content must still create the file.
    fs::AtomicWriteFile(dir.file("fresh"), "");
    EXPECT_TRUE(fs::IsFile(dir.file("fresh")));
    // In ASCII "Z" sorts before "f", so this order, "fresh" first, relies on the one FindFiles
    // gives and is not a plain byte order.
    EXPECT_EQ(Entries(dir.str()), (std::vector<std::string>{"fresh", "ZelEdit.ini"}));
    // The error must name the path that was asked for, not the temporary file that could not be
    // made.
    try {
        fs::AtomicWriteFile(dir.file("none/x"), "x");
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.m_cause, FileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, dir.file("none/x"));
    }
}

TEST(AtomicWriteTest, UncommittedStreamLeavesTheOldFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("doc.SMF");
    qvtest::WriteFile(path, "old");
    try {
        // The exception unwinds out before Commit is reached, so destroying the object has to
        // remove the temporary file and leave the target untouched.
        fs::AtomicFile out(path);
        out.Write("half of the new");
        EXPECT_TRUE(fs::IsFile(out.GetTempPath()));
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(qvtest::ReadFile(path), "old");
    EXPECT_EQ(Entries(dir.str()), (std::vector<std::string>{"doc.SMF"}));
    {
        fs::AtomicFile out(path);
        // Writing through GetFile fills the same temporary file as Write does; the target changes
        // only at Commit.
        out.GetFile().Write("new", 3);
        out.Commit();
    }
    EXPECT_EQ(qvtest::ReadFile(path), "new");
}

TEST(AtomicWriteTest, WriteFailingMidwayLeavesTheOldFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("doc.SMF");
    qvtest::WriteFile(path, "old");
    // The child may write 1000 bytes per file, then writes fail with EFBIG.
    qvtest::ForkChild child([&](qvtest::ForkChild&) {
        // By default SIGXFSZ would end the child at the limit; ignored, it lets the write fail
        // with an error that the code under test can handle.
        signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are lowered. An unprivileged process cannot raise a
        // hard limit again, so this is done in a child and the later tests keep their own limit.
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            // 5000 bytes against a limit of 1000, so the failure comes after part of the data may
            // already be in the temporary file; returning 0 would mean that the write went
            // through.
            fs::AtomicWriteFile(path, std::string(5000, 'n'));
            return 0;
        } catch (const FileException& e) {
            return e.m_cause;
        }
    });
    // A file size limit is reported with the same cause as a full disk.
    EXPECT_EQ(child.Join(), FileException::diskFull);
    EXPECT_EQ(qvtest::ReadFile(path), "old");
    EXPECT_EQ(Entries(dir.str()), (std::vector<std::string>{"doc.SMF"}));
}

}  // namespace
