// The base text writer: files, line ends, error codes and the backup protocol.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/except/exceptions.h"
#include "platform/testing/qvtest.h"
#include "writers/CQVXOutputProc.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;
namespace stdfs = std::filesystem;

bool Exists(const std::string& p) {
    return stdfs::exists(p);
}

TEST(OutputProc, WritesTextWithCrLfAndClosesWithoutFile) {
    qvtest::TempDir dir;
    CQVXOutputProc w;
    std::string path = dir.file("report.txt");
    ASSERT_EQ(w.Create(path, "ignored.dot"), 1);
    EXPECT_EQ(w.WriteString("a\nb", 1), 1);
    EXPECT_EQ(w.WriteString("", 1), 1);  // a bare line break
    EXPECT_EQ(w.WriteString("c\r\nd", 0), 1);
    EXPECT_EQ(w.Save(), 1);
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(ReadFile(path), "a\r\nb\r\n\r\nc\r\nd");
    EXPECT_EQ(w.Close(), 1);  // nothing open
    EXPECT_EQ(w.GetErrorCode(), 0);
}

TEST(OutputProc, OperationsWithoutFileSetTheirCodes) {
    CQVXOutputProc w;
    EXPECT_EQ(w.WriteString("x", 1), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    EXPECT_EQ(w.Save(), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errSave);
    EXPECT_EQ(w.Open("/nonexistent/folder/x.txt", 1), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errOpen);
    EXPECT_EQ(w.Create("/nonexistent/folder/x.txt", ""), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errCreate);
    // The content operations of the base succeed without writing.
    EXPECT_EQ(w.WriteImage(0, "x.emf", 96, 1), 1);
    EXPECT_EQ(w.WriteImage(6, "x.emf", 96, 1), 1);
    EXPECT_EQ(w.PrintOut(CQVXStringArray{"a.doc", "b.doc"}, "printer"), 0u);
}

TEST(OutputProc, SuccessfulCreateClearsAnEarlierDocumentsCode) {
    qvtest::TempDir dir;
    CQVXOutputProc w;
    EXPECT_EQ(w.WriteString("x", 1), 0);
    ASSERT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    ASSERT_EQ(w.Create(dir.file("a.txt"), ""), 1);
    EXPECT_EQ(w.GetErrorCode(), 0);
}

TEST(OutputProc, SecondWriterIsRefusedWhileTheFirstHoldsTheFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("a.txt");
    CQVXOutputProc first, second;
    ASSERT_EQ(first.Create(path, ""), 1);
    first.WriteString("first", 1);
    EXPECT_EQ(second.Create(path, ""), 0);
    EXPECT_EQ(second.GetErrorCode(), CQVXOutputProc::errCreate);
    ASSERT_EQ(first.Close(), 1);
    // The refused create left the first document whole.
    EXPECT_EQ(ReadFile(path), "first\r\n");
    EXPECT_FALSE(Exists(dir.file("a.tmp")));
}

TEST(OutputProc, CreateMovesTheOldDocumentAsideAndRemoveBackupDeletesIt) {
    qvtest::TempDir dir;
    std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    EXPECT_EQ(w.GetBackupPath(), dir.file("report.tmp"));
    EXPECT_EQ(ReadFile(dir.file("report.tmp")), "old");
    w.WriteString("new", 0);
    ASSERT_EQ(w.Save(), 1);
    ASSERT_EQ(w.Close(), 1);
    w.RemoveBackup();
    EXPECT_FALSE(Exists(dir.file("report.tmp")));
    EXPECT_EQ(ReadFile(path), "new");
    // Nothing is left to restore.
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(path), "new");
}

TEST(OutputProc, FailedDocumentIsReplacedByItsBackup) {
    qvtest::TempDir dir;
    std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    w.WriteString("half", 0);
    w.Close();
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_FALSE(Exists(dir.file("report.tmp")));
    EXPECT_TRUE(w.GetBackupPath().empty());
}

TEST(OutputProc, FailedNewDocumentWithoutBackupStays) {
    qvtest::TempDir dir;
    std::string path = dir.file("new.csv");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    EXPECT_TRUE(w.GetBackupPath().empty());
    w.WriteString("partial", 0);
    w.Close();
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(path), "partial");
}

TEST(OutputProc, UsersOwnTmpFileIsKept) {
    qvtest::TempDir dir;
    std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    WriteFile(dir.file("report.tmp"), "the user's notes");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    EXPECT_EQ(ReadFile(dir.file("report.tmp")), "the user's notes");
    EXPECT_NE(w.GetBackupPath(), dir.file("report.tmp"));
    EXPECT_EQ(ReadFile(w.GetBackupPath()), "old");
    w.Close();
    w.RestoreFile();
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(ReadFile(dir.file("report.tmp")), "the user's notes");
}

TEST(OutputProc, TargetNamedTmpIsNotLost) {
    qvtest::TempDir dir;
    std::string path = dir.file("data.tmp");
    WriteFile(path, "old");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    w.WriteString("new", 0);
    w.Close();
    w.RestoreFile();
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir.path()), stdfs::directory_iterator()), 1);
}

TEST(OutputProc, FailedBackupFailsCreateAndKeepsTheOldDocument) {
    qvtest::TempDir dir;
    // The user's file holds the backup name, and a fresh name beside it would
    // be too long for the file system: there is no place to move the old
    // document to.
    std::string base = dir.file(std::string(249, 'a'));
    WriteFile(base + ".csv", "old");
    WriteFile(base + ".tmp", "the user's notes");
    CQVXOutputProc w;
    EXPECT_EQ(w.Create(base + ".csv", ""), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errCreate);
    EXPECT_FALSE(w.IsFileOpen());
    EXPECT_EQ(ReadFile(base + ".csv"), "old");
    EXPECT_EQ(ReadFile(base + ".tmp"), "the user's notes");
}

TEST(OutputProc, EveryFileMovedAsideIsRestored) {
    // A document written in parts: each part moves its own old file aside.
    struct PartWriter : CQVXOutputProc {
        using CQVXOutputProc::CreateTextFile;
    };
    qvtest::TempDir dir;
    WriteFile(dir.file("r.csv"), "old main");
    WriteFile(dir.file("r.001.csv"), "old part");
    PartWriter w;
    ASSERT_EQ(w.Create(dir.file("r.csv"), ""), 1);
    w.Close();
    ASSERT_EQ(w.CreateTextFile(dir.file("r.001.csv")), 1);
    w.WriteString("new part", 0);
    w.Close();
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(dir.file("r.csv")), "old main");
    EXPECT_EQ(ReadFile(dir.file("r.001.csv")), "old part");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir.path()), stdfs::directory_iterator()), 2);

    ASSERT_EQ(w.Create(dir.file("r.csv"), ""), 1);
    w.Close();
    ASSERT_EQ(w.CreateTextFile(dir.file("r.001.csv")), 1);
    w.Close();
    w.RemoveBackup();
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir.path()), stdfs::directory_iterator()), 2);
}

TEST(OutputProc, WriterIsCreatableByClassName) {
    auto obj = CQVXOutputProc::GetThisClass().CreateObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(&CQVXOutputProc::GetThisClass()));
    EXPECT_FALSE(CQVXOutputProc::GetThisClass().IsSerializable());
}

}  // namespace
