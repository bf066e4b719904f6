// Sharing of a hive between processes and threads, and how a hive file is
// replaced: never truncated in place, never left locked by a dead writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace platform::registry;
using platform::text::Format;

namespace {

// Creates the key with any missing levels, then sets one REG_SZ value, and returns the first error
// code or 0. The tests use it as their writer, in child processes and threads too, so it reports
// by return code and makes no assertions.
LONG SetText(const char* path, const std::string& name, const std::string& value) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc) return rc;
    // The NUL becomes part of the data, so the size passed on counts it: "first" is set as 6
    // bytes.
    const std::string data = value + '\0';
    rc = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return rc;
}

// Every name of the key with its text.
std::vector<std::pair<std::string, std::string>> AllValues(const char* path) {
    // A key that does not open gives an empty list, the same as a key without values.
    std::vector<std::pair<std::string, std::string>> all;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key)) return all;
    for (DWORD i = 0;; ++i) {
        char name[64], data[64];
        // RegEnumValue overwrites both sizes with the lengths it found, so they must be set back
        // to the buffer sizes for each index.
        DWORD nameSize = sizeof name, dataSize = sizeof data;
        // Any error ends the loop, not only the end of the list, so names and texts used with this
        // helper have to fit in 64 bytes.
        if (RegEnumValue(key, i, name, &nameSize, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &dataSize))
            break;
        all.emplace_back(name, data);
    }
    RegCloseKey(key);
    return all;
}

// googletest builds a new fixture object for each test, so each starts with a TempRegistry of its
// own. HivePath names the HKCU file because SetText, AllValues and QueryText work under that root.
class HiveSharing : public ::testing::Test {
protected:
    std::string HivePath() const { return m_registry.dir() + "/HKCU.reg"; }
    qvtest::TempRegistry m_registry;
};

// Each change rewrites the whole hive, so two unlocked writers would drop each other's values.
// With 8 processes of 12 values, one lost update leaves fewer than 96.
TEST_F(HiveSharing, EightProcessesSettingDistinctValues) {
    constexpr int kProcesses = 8, kValues = 12;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // An assertion failing in the child would be recorded only in the child's copy of the
            // test state, so failures are counted and passed on as the exit status.
            int failures = 0;
            for (int v = 0; v < kValues; ++v)
                failures +=
                    SetText("SOFTWARE\\Shared", Format("p%d-v%02d", p, v), Format("%d", p * 1000 + v)) != 0;
            // _exit skips destructors and exit handlers, so the child does not tear down the
            // fixture it shares with the parent and the other children.
            _exit(failures ? 1 : 0);
        }
        children.push_back(pid);
    }
    // All children must have ended before the values are read, or the count below could be taken
    // half-way.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto all = AllValues("SOFTWARE\\Shared");
    ASSERT_EQ(static_cast<size_t>(kProcesses * kValues), all.size());
    for (int p = 0; p < kProcesses; ++p) {
        for (int v = 0; v < kValues; ++v) {
            const std::string name = Format("p%d-v%02d", p, v);
            auto it = std::find_if(all.begin(), all.end(), [&](const auto& nv) { return nv.first == name; });
            ASSERT_NE(all.end(), it) << name;
            // The text encodes its writer: process 3 sets p3-v07 to "3007". A value stored under
            // another's name would show here though the count is right.
            EXPECT_EQ(Format("%d", p * 1000 + v), it->second);
        }
    }
}

TEST_F(HiveSharing, ThreadsOfOneProcessToo) {
    constexpr int kThreads = 8, kValues = 8;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // The return code is dropped here; a failed set shows as a total below 64 after the
            // joins.
            for (int v = 0; v < kValues; ++v) SetText("SOFTWARE\\Threads", Format("t%d-%d", t, v), "x");
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(static_cast<size_t>(kThreads * kValues), AllValues("SOFTWARE\\Threads").size());
}

TEST_F(HiveSharing, HiveIsReplacedByRenameNeverTruncated) {
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "first"));
    const std::string before = qvtest::ReadFile(HivePath());
    struct stat st1;
    ASSERT_EQ(0, stat(HivePath().c_str(), &st1));
    // A reader that opened the file before the change keeps a whole file.
    int reader = open(HivePath().c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "b", "second"));
    struct stat st2;
    ASSERT_EQ(0, stat(HivePath().c_str(), &st2));
    // The reader's open descriptor keeps the old inode in use, so its number cannot be given to
    // the new file and the comparison is reliable.
    EXPECT_NE(st1.st_ino, st2.st_ino);
    // The 16 spare bytes let the read return more than the old size if the file had grown in
    // place.
    std::string old(before.size() + 16, '\0');
    ssize_t n = read(reader, old.data(), old.size());
    close(reader);
    ASSERT_EQ(static_cast<ssize_t>(before.size()), n);
    old.resize(n);
    EXPECT_EQ(before, old);
    EXPECT_NE(std::string::npos, qvtest::ReadFile(HivePath()).find("\"b\"=\"second\""));
}

TEST_F(HiveSharing, UnchangedHiveIsNotRewritten) {
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "same"));
    struct stat st1, st2;
    ASSERT_EQ(0, stat(HivePath().c_str(), &st1));
    // "A" names the same value as "a", and its text is equal, so nothing is left to write. A
    // rewrite would put another file under the name, with another inode.
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "A", "same"));
    ASSERT_EQ(0, stat(HivePath().c_str(), &st2));
    EXPECT_EQ(st1.st_ino, st2.st_ino);
}

// Text of one value as a query answers it now; "" when there is none.
std::string QueryText(const char* path, const char* name) {
    // A missing key, a missing value and an empty text all come back as "", which is what the
    // "removed" case below expects.
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key)) return {};
    char data[64] = {};
    DWORD size = sizeof data;
    const LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return rc ? std::string() : std::string(data);
}

// A query after a read answers from the file as it is then, however it was
// changed by others since: replaced by another of the same size, written in
// place, removed, or another folder named for the registry.
TEST_F(HiveSharing, QueriesSeeEveryChangeOfTheFileSinceTheLastRead) {
    struct Case {
        const char* how;
        // Receives the path of the hive and the text it holds after the first query. The return
        // type is void because ASSERT macros return from the function they stand in.
        std::function<void(const std::string& hive, const std::string& text)> change;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"replaced by a file of the same size",
         [](const std::string& hive, const std::string& text) {
             // "first" and "other" both have five letters, so the size stays equal and cannot
             // reveal the change.
             qvtest::WriteFile(hive + ".new", std::regex_replace(text, std::regex("first"), "other"));
             ASSERT_EQ(0, rename((hive + ".new").c_str(), hive.c_str()));
         },
         "other"},
        {"written in place",
         [](const std::string& hive, const std::string& text) {
             // O_TRUNC without a rename keeps the inode, so here the change has to be noticed by
             // something other than a new file.
             const int fd = open(hive.c_str(), O_WRONLY | O_TRUNC);
             ASSERT_GE(fd, 0);
             const std::string changed = std::regex_replace(text, std::regex("first"), "in place");
             ASSERT_EQ(static_cast<ssize_t>(changed.size()), write(fd, changed.data(), changed.size()));
             close(fd);
         },
         "in place"},
        {"removed", [](const std::string& hive, const std::string&) { ASSERT_EQ(0, unlink(hive.c_str())); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Hides the fixture's registry for this case only, so each case starts without the changes
        // of the one before.
        qvtest::TempRegistry registry;
        const std::string hive = registry.dir() + "/HKCU.reg";
        ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "first"));
        // This query makes sure the hive has been read before it is changed; without it the last
        // query could pass simply by being the first read.
        ASSERT_EQ("first", QueryText("SOFTWARE\\P", "a"));
        c.change(hive, qvtest::ReadFile(hive));
        EXPECT_EQ(c.expected, QueryText("SOFTWARE\\P", "a"));
    }
    // Another registry folder, with a hive of its own.
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "first"));
    ASSERT_EQ("first", QueryText("SOFTWARE\\P", "a"));
    {
        qvtest::TempRegistry other;
        // The new folder has no hive yet, so an answer of "first" would come from the previous
        // folder's content.
        EXPECT_EQ("", QueryText("SOFTWARE\\P", "a"));
        ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "second"));
        EXPECT_EQ("second", QueryText("SOFTWARE\\P", "a"));
    }
    // The inner registry has gone out of scope, so queries go to the fixture's folder again, where
    // "second" was never written.
    EXPECT_EQ("first", QueryText("SOFTWARE\\P", "a"));
}

// The user's hive holds the systems' password hashes: it is the user's
// alone whatever mode it had; the installation's keeps the mode it was given.
TEST_F(HiveSharing, OnlyTheUserReadsTheUsersHive) {
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "1"));
    struct stat st;
    ASSERT_EQ(0, stat(HivePath().c_str(), &st));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(0, chmod(HivePath().c_str(), 0644));
    // The text must differ from "1": setting an equal value leaves the file alone, and the mode
    // would stay 0644.
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "2"));
    ASSERT_EQ(0, stat(HivePath().c_str(), &st));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string machine = m_registry.dir() + "/HKLM.reg";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\P", 0, nullptr, 0, KEY_WRITE,
                                            nullptr, &key, nullptr));
    RegCloseKey(key);
    ASSERT_EQ(0, chmod(machine.c_str(), 0644));
    // A second key forces the machine hive to be replaced, which shows that the new file takes
    // over the 0644 of the old one.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Q", 0, nullptr, 0, KEY_WRITE,
                                            nullptr, &key, nullptr));
    RegCloseKey(key);
    ASSERT_EQ(0, stat(machine.c_str(), &st));
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(HiveSharing, LeftoversOfACrashedWriterDoNotCount) {
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "kept"));
    const std::string stale = HivePath() + ".tmp-dead01";
    // The key line is cut off before its ']', so this text would not parse if a reader took it for
    // a hive.
    qvtest::WriteFile(stale, "[HKEY_CURRENT_USER\\half");
    EXPECT_EQ(1u, AllValues("SOFTWARE\\P").size());
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "b", "new"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    // Neither the stale file nor the temporary file of the write just made may remain.
    for (const auto& entry : std::filesystem::directory_iterator(m_registry.dir()))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp-")) << entry.path();
}

TEST_F(HiveSharing, LockOfAKilledWriterIsReleased) {
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "1"));
    // The child writes one byte once it holds the lock, so the parent does not go on too early.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Holds the hive's lock as a writer would, then hangs.
        int fd = open((m_registry.dir() + "/HKCU.lock").c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that exits without the lock makes the read
    // return 0 and fail the assertion, where it would otherwise wait forever.
    close(ready[1]);
    char c;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    close(ready[0]);
    // Readers take no lock, so they go on while a writer holds it.
    EXPECT_EQ(1u, AllValues("SOFTWARE\\P").size());
    kill(pid, SIGKILL);
    int status = 0;
    // The kernel drops the flock when the dead process's descriptor is closed; waiting for its end
    // first keeps the next write from depending on timing.
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "b", "2"));
    EXPECT_EQ(2u, AllValues("SOFTWARE\\P").size());
}

TEST_F(HiveSharing, FailedWriteKeepsTheHive) {
    ASSERT_EQ(ERROR_SUCCESS, SetText("SOFTWARE\\P", "a", "1"));
    const std::string before = qvtest::ReadFile(HivePath());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A file size limit makes the new hive's write fail half-way, even for root.
        signal(SIGXFSZ, SIG_IGN);
        // The old hive plus 64 bytes cannot hold the 4096-byte text. The limit is set in the child
        // because an ordinary process cannot raise its hard limit again.
        struct rlimit limit = {static_cast<rlim_t>(before.size() + 64),
                               static_cast<rlim_t>(before.size() + 64)};
        setrlimit(RLIMIT_FSIZE, &limit);
        LONG rc = SetText("SOFTWARE\\P", "big", std::string(4096, 'x'));
        // Status 1 stands for the expected error and 2 for any other result, including success, so
        // 0 is not a passing status here.
        _exit(rc == ERROR_REGISTRY_IO_FAILED ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ(before, qvtest::ReadFile(HivePath()));
    for (const auto& entry : std::filesystem::directory_iterator(m_registry.dir()))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp-")) << entry.path();
}

}  // namespace
