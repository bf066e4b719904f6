// Named mutexes and events within and across processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/fs/tests/fork_child.h"
#include "platform/sync/file_lock.h"
#include "platform/sync/named_event.h"
#include "platform/sync/named_mutex.h"
#include "platform/testing/qvtest.h"

namespace qsync = platform::sync;
using qsync::CreateResult;
using qsync::WaitResult;

namespace {

// Every test gets an object folder of its own.
class SyncTest : public ::testing::Test {
protected:
    // Must stay ahead of env, whose initialiser reads this folder's path; members are built in the
    // order of their declaration.
    qvtest::TempDir runtime;
    qvtest::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.str()};
};

TEST_F(SyncTest, ObjectFolderIsPrivate) {
    std::string folder = qsync::ObjectFolder();
    EXPECT_EQ(folder, runtime.file("qv-mirvel"));
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions alone to compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The runtime folder's own folder is checked as the one under /tmp: a link
// (even to a private folder of ours) or a folder open to others is refused,
// and no mutex is made there.
TEST_F(SyncTest, ObjectFolderInTheRuntimeFolderIsRefusedUnlessItIsPrivate) {
    const std::string folder = runtime.file("qv-mirvel");
    qvtest::TempDir elsewhere;
    // The target meets every demand made of a folder, so only the look at the link itself can
    // cause the refusal.
    ASSERT_EQ(chmod(elsewhere.str().c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.str().c_str(), folder.c_str()), 0);
    int err = 0;
    EXPECT_EQ(qsync::ObjectFolder(&err), "");
    EXPECT_EQ(err, EPERM);
    qsync::NamedMutex m;
    EXPECT_EQ(m.Create("MUTEX_BALDORE QV-MIRVEL"), CreateResult::failed);
    // Create has to give up before it opens a lock file; otherwise the file would turn up here,
    // through the link.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));

    ASSERT_EQ(unlink(folder.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // chmod ignores the umask, so the bits for group and others are really set: 0755 & 0077 leaves
    // 0055, which is refused.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(qsync::ObjectFolder(&err), "");
    EXPECT_EQ(err, EPERM);

    // The same folder passes once those bits are gone, which shows that the mode alone was the
    // reason.
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(qsync::ObjectFolder(&err), folder);
    EXPECT_EQ(err, 0);
}

TEST_F(SyncTest, NamesStayInsideTheFolderAndApart) {
    EXPECT_EQ(qsync::ObjectFileName("MUTEX_BALDORE QV-MIRVEL", ".mutex"), "MUTEX_BALDORE QV-MIRVEL.mutex");
    // Dots, slashes and backslashes are all escaped: ".." becomes "%2E%2E.event", which is neither
    // a parent folder nor a hidden file.
    const char* hostile[] = {"..", "../../etc/passwd", "a/b", "a\\b", ".hidden", "Global\\X"};
    for (const char* name : hostile) {
        std::string file = qsync::ObjectFileName(name, ".event");
        EXPECT_EQ(file.find('/'), std::string::npos) << name;
        EXPECT_NE(file.substr(0, 2), "..") << name;
        EXPECT_NE(file.front(), '.') << name;
    }
    // The percent sign is escaped as well: "a/b" gives "a%2Fb", while a literal "a%2Fb" gives
    // "a%252Fb".
    EXPECT_NE(qsync::ObjectFileName("a/b", ".mutex"), qsync::ObjectFileName("a%2Fb", ".mutex"));
    // The names differ only in byte 400, which the cut removes, so the hash of the whole name must
    // tell them apart. Each result has 183 bytes of the name, 17 of hash and 6 of suffix, 206 in
    // all.
    std::string longA(400, 'A'), longB = longA;
    longB.back() = 'B';
    std::string fa = qsync::ObjectFileName(longA, ".mutex"), fb = qsync::ObjectFileName(longB, ".mutex");
    EXPECT_LE(fa.size(), 255u);
    EXPECT_NE(fa, fb);
}

TEST_F(SyncTest, CreateTellsWhetherTheMutexExisted) {
    qsync::NamedMutex a, b, c;
    int err = -1;
    EXPECT_EQ(a.Create("MUTEX_BALDORE QV-MIRVEL", false, &err), CreateResult::created);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(b.Create("MUTEX_BALDORE QV-MIRVEL"), CreateResult::alreadyExists);
    EXPECT_EQ(c.Create("other"), CreateResult::created);
    // Open first closes the handle c had on "other", then joins the mutex that a and b hold.
    EXPECT_TRUE(c.Open("MUTEX_BALDORE QV-MIRVEL"));
    a.Close();
    b.Close();
    c.Close();
    // The last handle gone, the name is free again.
    EXPECT_FALSE(c.Open("MUTEX_BALDORE QV-MIRVEL", &err));
    // The lock file is still in the folder, as Close does not delete it. ENOENT comes from the
    // probe that finds no presence lock.
    EXPECT_EQ(err, ENOENT);
    EXPECT_EQ(a.Create("MUTEX_BALDORE QV-MIRVEL"), CreateResult::created);
    // An empty name is turned down before a file is opened, even though a has a mutex open.
    EXPECT_EQ(b.Create("", false, &err), CreateResult::failed);
}

TEST_F(SyncTest, OwnershipNestsAndExcludesOtherHandles) {
    qsync::NamedMutex a, b;
    ASSERT_EQ(a.Create("M", true), CreateResult::created);
    EXPECT_TRUE(a.IsOwned());
    ASSERT_EQ(b.Create("M", true), CreateResult::alreadyExists);
    EXPECT_FALSE(b.IsOwned());  // initialOwner applies only to a new mutex
    EXPECT_FALSE(b.Release());
    // a now owns the mutex at depth 2, once through initialOwner and once through this call, so
    // the first Release below does not free it yet.
    EXPECT_EQ(a.Wait(0), WaitResult::signaled);
    EXPECT_TRUE(a.Release());
    EXPECT_EQ(b.Wait(0), WaitResult::timeout);  // a still owns it once
    EXPECT_TRUE(a.Release());
    // The depth is back at 0, so a third Release has nothing to give up.
    EXPECT_FALSE(a.Release());
    EXPECT_EQ(b.Wait(0), WaitResult::signaled);
    // Ownership goes by handle: a is kept out by b although both belong to the same process and
    // thread.
    EXPECT_EQ(a.Wait(10), WaitResult::timeout);
    qsync::NamedMutex closed;
    EXPECT_EQ(closed.Wait(0), WaitResult::failed);
}

TEST_F(SyncTest, MutexHeldByAnotherProcessIsFreedWhenItDies) {
    qvtest::ForkChild child([](qvtest::ForkChild& self) {
        qsync::NamedMutex m;
        if (m.Create("MUTEX_BALDORE QV-MIRVEL", true) != CreateResult::created || !m.IsOwned()) return 1;
        self.Tell();
        // Keeps the child alive as the owner. The parent sends no answer in this test, so it is
        // the end of the process, not a Release, that frees the mutex.
        self.Await();
        return 0;
    });
    // Without this wait the parent could create the mutex first, and the child would then not
    // become its owner.
    ASSERT_EQ(child.Hear(), 'r');
    qsync::NamedMutex m;
    EXPECT_EQ(m.Create("MUTEX_BALDORE QV-MIRVEL"), CreateResult::alreadyExists);
    EXPECT_EQ(m.Wait(0), WaitResult::timeout);
    // The call above makes a single attempt; this one goes through the polling pauses and must
    // still end in a timeout.
    EXPECT_EQ(m.Wait(30), WaitResult::timeout);
    child.Kill();
    // Wait(0) tries only once, so the child has to be gone before it.
    child.Join();
    EXPECT_EQ(m.Wait(0), WaitResult::signaled);
    // This handle keeps the mutex in existence for newcomers.
    qsync::NamedMutex late;
    EXPECT_EQ(late.Create("MUTEX_BALDORE QV-MIRVEL"), CreateResult::alreadyExists);
}

TEST_F(SyncTest, UnlimitedWaitReturnsWhenTheOwnerReleases) {
    qvtest::ForkChild child([](qvtest::ForkChild& self) {
        qsync::NamedMutex m;
        m.Create("handover", true);
        self.Tell();
        self.Await();
        m.Release();
        self.Await();  // keep the handle until the parent is done
        return 0;
    });
    ASSERT_EQ(child.Hear(), 'r');
    qsync::NamedMutex m;
    ASSERT_EQ(m.Create("handover"), CreateResult::alreadyExists);
    // Lets the child go on to Release. The parent may start waiting before or after that; a
    // blocking lock serves both orders.
    child.Say();
    EXPECT_EQ(m.Wait(qsync::kInfinite), WaitResult::signaled);
    // Answers the child's second Await, so that it can end and be joined.
    child.Say();
    EXPECT_EQ(child.Join(), 0);
}

TEST_F(SyncTest, EventSetResetAndState) {
    qsync::NamedEvent a, b;
    // Opening must not create: with no handle on the event yet, it has to fail.
    EXPECT_FALSE(b.Open("UM_EVENT_DOCUMENT_CANCEL"));
    ASSERT_EQ(a.Create("UM_EVENT_DOCUMENT_CANCEL"), CreateResult::created);
    EXPECT_FALSE(a.IsSet());
    EXPECT_EQ(a.Wait(0), WaitResult::timeout);
    // An existing event keeps its state whatever the creator asks for.
    ASSERT_EQ(b.Create("UM_EVENT_DOCUMENT_CANCEL", true), CreateResult::alreadyExists);
    EXPECT_FALSE(b.IsSet());
    EXPECT_TRUE(a.Set());
    // The state belongs to the event and not to a handle, so what a sets is seen through b, and
    // b's Reset below is seen through a.
    EXPECT_TRUE(b.IsSet());
    EXPECT_EQ(b.Wait(0), WaitResult::signaled);
    // An unlimited wait would hang here if the wait before it had used up the signal.
    EXPECT_EQ(b.Wait(qsync::kInfinite), WaitResult::signaled);  // manual reset: stays set
    EXPECT_TRUE(b.Reset());
    EXPECT_FALSE(a.IsSet());
    EXPECT_EQ(a.Wait(10), WaitResult::timeout);
    qsync::NamedEvent closed;
    EXPECT_FALSE(closed.Set());
    EXPECT_EQ(closed.Wait(0), WaitResult::failed);
}

TEST_F(SyncTest, EventLeftSetByAGoneRunStartsAfresh) {
    {
        // The inner scope closes the only handle while the event is still set, as a run does that
        // ends without Reset.
        qsync::NamedEvent e;
        ASSERT_EQ(e.Create("QVX_TOP_COMMENT_ANALYZE_TERMINATE", true), CreateResult::created);
        EXPECT_TRUE(e.IsSet());
    }
    qsync::NamedEvent e;
    // With no handle left this counts as a new event, so the requested initial state, unset, must
    // win over the one left behind.
    ASSERT_EQ(e.Create("QVX_TOP_COMMENT_ANALYZE_TERMINATE"), CreateResult::created);
    EXPECT_FALSE(e.IsSet());
}

TEST_F(SyncTest, EventsWorkAcrossProcesses) {
    qsync::NamedEvent cancel, done;
    // Both events exist before the child starts, so its Open calls cannot come too early.
    ASSERT_EQ(cancel.Create("QVX_WRK_GETDEPEND_TERMINATE"), CreateResult::created);
    ASSERT_EQ(done.Create("done"), CreateResult::created);
    qvtest::ForkChild child([](qvtest::ForkChild& self) {
        qsync::NamedEvent c, d;
        if (!c.Open("QVX_WRK_GETDEPEND_TERMINATE") || !d.Open("done")) return 1;
        self.Tell();
        // The child's exit codes 1 to 3 tell which step failed when the check on Join reports
        // something other than 0.
        if (c.Wait(qsync::kInfinite) != WaitResult::signaled) return 2;
        if (!c.Reset() || !d.Set()) return 3;
        return 0;
    });
    ASSERT_EQ(child.Hear(), 'r');
    EXPECT_TRUE(cancel.Set());
    EXPECT_EQ(done.Wait(qsync::kInfinite), WaitResult::signaled);
    EXPECT_EQ(child.Join(), 0);
    // Join has returned by now, so the child's handles are gone; the reset must have outlived
    // them.
    EXPECT_FALSE(cancel.IsSet());  // reset by the child
}

// A lock file apart from the object folder: another handle or process finds
// it held until the holder is gone, whatever runtime folder each has.
TEST_F(SyncTest, FileLockExcludesOtherHandlesAndProcessesUntilTheHolderIsGone) {
    qvtest::TempDir shared;
    // Neither "new" nor "registry" exists yet. The lock has to create them, closed to others,
    // along with the file itself.
    const std::string path = shared.file("new/registry/suite.lock");
    qsync::FileLock a, b;
    int err = -1;
    ASSERT_EQ(a.TryLock(path, &err), qsync::LockResult::taken);
    EXPECT_EQ(err, 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(shared.file("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second handle in the same process is kept out just as another process would be.
    EXPECT_EQ(b.TryLock(path, &err), qsync::LockResult::held);
    EXPECT_EQ(err, EAGAIN);
    EXPECT_FALSE(b.IsLocked());
    a.Unlock();
    EXPECT_EQ(b.TryLock(path), qsync::LockResult::taken);
    b.Unlock();

    qvtest::ForkChild child([&](qvtest::ForkChild& self) {
        // Another session: a runtime folder of its own.
        setenv("XDG_RUNTIME_DIR", (shared.path() / "other-run").c_str(), 1);
        qsync::FileLock mine;
        if (mine.TryLock(path) != qsync::LockResult::taken) return 1;
        self.Tell();
        self.Await();
        return 0;
    });
    ASSERT_EQ(child.Hear(), 'r');
    // a was unlocked above, so this is a fresh attempt that meets the child's lock. The child uses
    // another runtime folder, which must make no difference to an explicit path.
    EXPECT_EQ(a.TryLock(path), qsync::LockResult::held);
    child.Kill();
    child.Join();
    // The file is still there after the child's end; what must be gone is only the lock on it.
    EXPECT_EQ(a.TryLock(path), qsync::LockResult::taken);
}

// The lock file is never reached through a link, nor taken when it is no
// plain file.
TEST_F(SyncTest, FileLockRefusesALinkOrAFolderInItsPlace) {
    qvtest::TempDir shared;
    const std::string target = shared.file("target");
    // The content serves as a witness: opening through the link and emptying or writing the file
    // would change it.
    qvtest::WriteFile(target, "keep");
    const std::string path = shared.file("suite.lock");
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    qsync::FileLock lock;
    int err = 0;
    EXPECT_EQ(lock.TryLock(path, &err), qsync::LockResult::failed);
    EXPECT_EQ(err, EPERM);
    EXPECT_EQ(qvtest::ReadFile(target), "keep");

    ASSERT_EQ(unlink(path.c_str()), 0);
    // Now a folder stands at the path. The test asks only for failure here, not for a certain
    // error code.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(lock.TryLock(path, &err), qsync::LockResult::failed);
    EXPECT_FALSE(lock.IsLocked());
    // An empty path is an invalid argument, told apart by EINVAL from a path that is refused.
    EXPECT_EQ(lock.TryLock("", &err), qsync::LockResult::failed);
    EXPECT_EQ(err, EINVAL);
}

}  // namespace
