// Syncs of replaced files: a file on its own is synced with its folder at its
// commit; the documents of an open run are synced together, once, when the
// run asks for it, and never one by one.
#include "platform/fs/sync.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/testing/qvtest.h"

namespace fs = platform::fs;

namespace {

// Every sync of the layer while it lives.
class SyncLog {
public:
    struct Sync {
        fs::SyncKind kind;
        std::string path;
    };
    SyncLog() {
        fs::SetSyncObserver([this](fs::SyncKind kind, const std::string& path) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_syncs.push_back({kind, path});
        });
    }
    ~SyncLog() { fs::SetSyncObserver({}); }
    std::vector<Sync> Take() {
        std::lock_guard<std::mutex> guard(m_lock);
        return std::exchange(m_syncs, {});
    }
    size_t Count(fs::SyncKind kind) {
        std::lock_guard<std::mutex> guard(m_lock);
        size_t n = 0;
        for (const Sync& s : m_syncs) n += s.kind == kind;
        return n;
    }

private:
    std::mutex m_lock;
    std::vector<Sync> m_syncs;
};

TEST(FileSyncTest, AFileOnItsOwnIsSyncedWithItsFolderAtItsCommit) {
    qvtest::TempDir dir;
    SyncLog log;
    // Outside a run, a document is synced as every other file is.
    for (fs::Durability d : {fs::Durability::now, fs::Durability::withRun}) {
        fs::AtomicWriteFile(dir.file("a.txt"), "text", d);
        const auto syncs = log.Take();
        ASSERT_EQ(syncs.size(), 2u);
        EXPECT_EQ(syncs[0].kind, fs::SyncKind::file);
        EXPECT_EQ(syncs[0].path, dir.file("a.txt"));
        EXPECT_EQ(syncs[1].kind, fs::SyncKind::folder);
        EXPECT_EQ(syncs[1].path, dir.str());
    }
    // Within a run too, unless it is one of the run's documents.
    fs::RunSync run;
    fs::AtomicWriteFile(dir.file("b.txt"), "text");
    EXPECT_EQ(log.Take().size(), 2u);
    EXPECT_TRUE(fs::SyncRunOutput());
    EXPECT_TRUE(log.Take().empty());
}

TEST(FileSyncTest, TheDocumentsOfARunAreSyncedOnceWhenItAsks) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("picture.emf"), "EMF");
    fs::MakeFolders(dir.file("sub"));
    SyncLog log;
    {
        fs::RunSync run;
        // Written on several threads, as the engine writes them, into two
        // folders of one file system, by each way of writing.
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&, t] {
                for (int i = 0; i < 10; ++i) {
                    const std::string name = std::to_string(t) + "_" + std::to_string(i);
                    fs::AtomicWriteFile(dir.file((t % 2 ? "sub/" : "") + name + ".docx"), "package",
                                        fs::Durability::withRun);
                }
            });
        for (std::thread& w : writers) w.join();
        fs::AtomicFile stream(dir.file("page.htm"), fs::Durability::withRun);
        stream.Write("<html>");
        stream.Close();
        stream.CommitAs(dir.file("page2.htm"));
        ASSERT_TRUE(fs::CopyFile(dir.file("picture.emf"), dir.file("sub/copy.emf"), false, nullptr,
                                 fs::Durability::withRun));
        EXPECT_TRUE(log.Take().empty());

        int err = -1;
        std::string where;
        EXPECT_TRUE(fs::SyncRunOutput(&err, &where));
        const auto syncs = log.Take();
        ASSERT_EQ(syncs.size(), 1u);
        EXPECT_EQ(syncs[0].kind, fs::SyncKind::fileSystem);
        // Nothing left to sync: a second call syncs nothing.
        EXPECT_TRUE(fs::SyncRunOutput());
        EXPECT_TRUE(log.Take().empty());
        // What the run writes afterwards waits for the next call or its end.
        fs::AtomicWriteFile(dir.file("late.csv"), "late", fs::Durability::withRun);
        EXPECT_TRUE(log.Take().empty());
    }
    EXPECT_EQ(log.Count(fs::SyncKind::fileSystem), 1u);
    EXPECT_EQ(qvtest::ReadFile(dir.file("sub/1_9.docx")), "package");
    EXPECT_EQ(qvtest::ReadFile(dir.file("page2.htm")), "<html>");
    EXPECT_EQ(qvtest::ReadFile(dir.file("sub/copy.emf")), "EMF");
    EXPECT_EQ(qvtest::ReadFile(dir.file("late.csv")), "late");
}

// A document closed while a run was open and put in place after the run
// ended makes itself durable: its data, then its folder.
TEST(FileSyncTest, ADocumentCommittedAfterItsRunSyncsItself) {
    qvtest::TempDir dir;
    SyncLog log;
    auto stream = std::make_unique<fs::AtomicFile>(dir.file("doc.xlsx"), fs::Durability::withRun);
    {
        fs::RunSync run;
        stream->Write("cells");
        stream->Close();
        EXPECT_TRUE(log.Take().empty());
    }
    // The run's end syncs what it noted, though it was not yet put in place.
    EXPECT_EQ(log.Count(fs::SyncKind::fileSystem), 1u);
    log.Take();
    stream->Commit();
    const auto syncs = log.Take();
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(syncs[0].kind, fs::SyncKind::file);
    EXPECT_EQ(syncs[1].kind, fs::SyncKind::folder);
    EXPECT_EQ(qvtest::ReadFile(dir.file("doc.xlsx")), "cells");
}

// Nested runs: the inner one's end leaves the documents to the outer run;
// the outer one's end syncs what is still pending.
TEST(FileSyncTest, TheLastRunToEndSyncsWhatIsPending) {
    qvtest::TempDir dir;
    SyncLog log;
    {
        fs::RunSync outer;
        {
            fs::RunSync inner;
            fs::AtomicWriteFile(dir.file("a.csv"), "a", fs::Durability::withRun);
        }
        EXPECT_TRUE(log.Take().empty());
        fs::AtomicWriteFile(dir.file("b.csv"), "b", fs::Durability::withRun);
    }
    const auto syncs = log.Take();
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].kind, fs::SyncKind::fileSystem);
}

}  // namespace
