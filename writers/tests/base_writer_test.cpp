// The base text writer: files, line ends, error codes and the backup protocol.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <vector>

#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/testing/qvtest.h"
#include "platform/testing/without_mode_override.h"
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
    // The template does not exist in the folder, and Create succeeds all the same.
    ASSERT_EQ(w.Create(path, "ignored.dot"), 1);
    // A lone LF is written as CR LF, while an existing CR LF is kept and not doubled. The flag 1
    // adds a line end after the text, 0 adds none, so the document stops right after "d".
    EXPECT_EQ(w.WriteString("a\nb", 1), 1);
    EXPECT_EQ(w.WriteString("", 1), 1);  // a bare line break
    EXPECT_EQ(w.WriteString("c\r\nd", 0), 1);
    EXPECT_EQ(w.Save(), 1);
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(ReadFile(path), "a\r\nb\r\n\r\nc\r\nd");
    // Closing with nothing open counts as success and sets no error code, so a caller may close
    // without knowing whether a file is open.
    EXPECT_EQ(w.Close(), 1);  // nothing open
    EXPECT_EQ(w.GetErrorCode(), 0);
}

TEST(OutputProc, OperationsWithoutFileSetTheirCodes) {
    CQVXOutputProc w;
    // Each failure replaces the code of the one before, so the code is read directly after its
    // call.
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
    // This write fails for want of a file and leaves errWrite behind. If Create did not reset it,
    // the new document would start with the error of an earlier one.
    EXPECT_EQ(w.WriteString("x", 1), 0);
    ASSERT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    ASSERT_EQ(w.Create(dir.file("a.txt"), ""), 1);
    EXPECT_EQ(w.GetErrorCode(), 0);
}

// The names in a folder, hidden ones included.
std::vector<std::string> Names(const qvtest::TempDir& dir) {
    std::vector<std::string> out;
    // The iterator promises no order, so the names are sorted before they are compared. Comparing
    // the complete list is what shows a backup or working file left in the folder.
    for (const auto& e : stdfs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(OutputProc, SecondWriterIsRefusedWhileTheFirstHoldsTheFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("a.txt");
    WriteFile(path, "old");
    CQVXOutputProc first, second;
    ASSERT_EQ(first.Create(path, ""), 1);
    first.WriteString("first", 1);
    // The first writer still has its document open here. The second Create must fail before it
    // changes the file or what the first writer has written so far.
    EXPECT_EQ(second.Create(path, ""), 0);
    EXPECT_EQ(second.GetErrorCode(), CQVXOutputProc::errCreate);
    ASSERT_EQ(first.Save(), 1);
    ASSERT_EQ(first.Close(), 1);
    // The backup of "old" outlives Close, so it has to be removed before the folder holds a single
    // name.
    first.RemoveBackup();
    // The refused create left the first document whole.
    EXPECT_EQ(ReadFile(path), "first\r\n");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"a.txt"});
}

TEST(OutputProc, TheOldDocumentStaysInPlaceUntilTheNewOneIsComplete) {
    qvtest::TempDir dir;
    std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    // The backup is a second name of the old document, which stays in place.
    EXPECT_EQ(w.GetBackedUpPath(), path);
    EXPECT_EQ(ReadFile(w.GetBackupPath()), "old");
    w.WriteString("new", 0);
    EXPECT_EQ(ReadFile(path), "old");
    ASSERT_EQ(w.Save(), 1);
    // Save alone does not make the new text visible at the path. Save marks the document as
    // complete and the following Close puts it in place; up to then a reader of the path sees
    // "old".
    EXPECT_EQ(ReadFile(path), "old");
    ASSERT_EQ(w.Close(), 1);
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(ReadFile(w.GetBackupPath()), "old");
    // This gives up the way back: a later RestoreFile still answers 1 but leaves "new" where it
    // is.
    w.RemoveBackup();
    EXPECT_EQ(Names(dir), std::vector<std::string>{"report.csv"});
    // Nothing is left to restore.
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(path), "new");
}

TEST(OutputProc, ADocumentThatWasNotSavedNeverReplacesTheOldOne) {
    qvtest::TempDir dir;
    std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    w.WriteString("half", 0);
    // Without a Save before it, Close drops the written text and yet answers 1. Its answer
    // therefore does not tell whether the document was put in place.
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_TRUE(w.GetBackupPath().empty());
    EXPECT_EQ(Names(dir), std::vector<std::string>{"report.csv"});
}

TEST(OutputProc, AClosedDocumentIsReplacedByItsBackupOnRestore) {
    qvtest::TempDir dir;
    std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    w.WriteString("new", 0);
    ASSERT_EQ(w.Save(), 1);
    ASSERT_EQ(w.Close(), 1);
    ASSERT_EQ(ReadFile(path), "new");
    // Restoring also works once the new document has replaced the old one. It uses the backup up,
    // so one name is left in the folder.
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"report.csv"});
}

TEST(OutputProc, AFailedNewDocumentLeavesNoFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("new.csv");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    // There was no earlier file, so there is nothing to back up. As the document is closed without
    // Save, the path never comes into being and RestoreFile still answers 1.
    EXPECT_TRUE(w.GetBackupPath().empty());
    w.WriteString("partial", 0);
    EXPECT_FALSE(Exists(path));
    w.Close();
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_TRUE(Names(dir).empty());
}

TEST(OutputProc, UsersOwnTmpFileIsKept) {
    qvtest::TempDir dir;
    std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    // A backup of report.csv could well take this name. Since the user's file holds it already,
    // the writer must choose another one, and neither the backup nor the restore may touch the
    // notes.
    WriteFile(dir.file("report.tmp"), "the user's notes");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    EXPECT_EQ(ReadFile(dir.file("report.tmp")), "the user's notes");
    EXPECT_NE(w.GetBackupPath(), dir.file("report.tmp"));
    EXPECT_EQ(ReadFile(w.GetBackupPath()), "old");
    w.WriteString("new", 0);
    w.Save();
    w.Close();
    w.RestoreFile();
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(ReadFile(dir.file("report.tmp")), "the user's notes");
}

TEST(OutputProc, TargetNamedTmpIsNotLost) {
    qvtest::TempDir dir;
    // The target itself ends in .tmp, so a backup name made by exchanging the extension would be
    // the target's own name and the old text would be lost.
    std::string path = dir.file("data.tmp");
    WriteFile(path, "old");
    CQVXOutputProc w;
    ASSERT_EQ(w.Create(path, ""), 1);
    w.WriteString("new", 0);
    w.Save();
    w.Close();
    w.RestoreFile();
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.tmp"});
}

TEST(OutputProc, ADocumentAnotherProgramHoldsIsRefusedAndKept) {
    qvtest::TempDir dir;
    const std::string path = dir.file("report.csv");
    WriteFile(path, "old");
    // This handle stays open until the end of the test and denies writing to others. Create has to
    // notice that and leave neither a backup nor a working file behind.
    platform::fs::File other(path, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite);
    CQVXOutputProc w;
    EXPECT_EQ(w.Create(path, ""), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errCreate);
    EXPECT_FALSE(w.IsFileOpen());
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"report.csv"});
}

TEST(OutputProc, EveryFileKeptIsRestored) {
    // A document written in parts: each part keeps its own old file.
    struct PartWriter : CQVXOutputProc {
        using CQVXOutputProc::CreateTextFile;
    };
    qvtest::TempDir dir;
    WriteFile(dir.file("r.csv"), "old main");
    WriteFile(dir.file("r.001.csv"), "old part");
    PartWriter w;
    ASSERT_EQ(w.Create(dir.file("r.csv"), ""), 1);
    w.WriteString("new main", 0);
    w.Save();
    ASSERT_EQ(w.Close(), 1);
    // A further file of the same document. The backup kept for r.csv must survive this call, so
    // that the one RestoreFile below brings back both old files.
    ASSERT_EQ(w.CreateTextFile(dir.file("r.001.csv")), 1);
    w.WriteString("new part", 0);
    w.Save();
    ASSERT_EQ(w.Close(), 1);
    ASSERT_EQ(ReadFile(dir.file("r.001.csv")), "new part");
    EXPECT_EQ(w.RestoreFile(), 1);
    EXPECT_EQ(ReadFile(dir.file("r.csv")), "old main");
    EXPECT_EQ(ReadFile(dir.file("r.001.csv")), "old part");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"r.001.csv", "r.csv"}));

    // A second round without Save, so neither file is replaced; it shows that one RemoveBackup
    // clears the backups of both.
    ASSERT_EQ(w.Create(dir.file("r.csv"), ""), 1);
    w.Close();
    ASSERT_EQ(w.CreateTextFile(dir.file("r.001.csv")), 1);
    w.Close();
    w.RemoveBackup();
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"r.001.csv", "r.csv"}));
}

// A document that cannot be written names its file and the system's cause:
// a folder the user may not write, a file system full (here the file size
// limit), a name that is a link or a FIFO.
TEST(OutputProc, AFailedDocumentNamesItsFileAndTheCause) {
    qvtest::TempDir dir;
    {
        const std::string locked = dir.file("locked");
        std::filesystem::create_directory(locked);
        std::filesystem::permissions(locked,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const std::string path = locked + "/report.txt";
        CQVXOutputProc writer;
        int created = -1;
        {
            // File modes do not hold back a privileged user such as root, so Create alone runs
            // under this guard. Its answer is kept in a variable outside the block and checked
            // once the folder's rights are back.
            const qvtest::WithoutModeOverride asUser;
            ASSERT_TRUE(asUser.ok());
            created = writer.Create(path, "");
        }
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        EXPECT_EQ(created, 0);
        EXPECT_EQ(writer.GetErrorCode(), CQVXOutputProc::errCreate);
        EXPECT_EQ(writer.GetErrorFile(), path);
        EXPECT_EQ(writer.GetErrorOsError(), EACCES);
    }
    {
        const std::string path = dir.file("full.txt");
        CQVXOutputProc writer;
        ASSERT_TRUE(writer.Create(path, ""));
        struct rlimit saved;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // A write beyond the size limit raises SIGXFSZ, whose default action ends the process.
        // With the signal ignored the write fails with EFBIG instead, which is the cause expected
        // below.
        auto* const before = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // The limit of 4096 bytes is well below the 20000 written. Only the soft limit is lowered,
        // so the process may raise it again afterwards.
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The failure may show in WriteString or, if the text is buffered, not before Save; either
        // one makes this false.
        const bool written = writer.WriteString(std::string(20000, 'x'), 1) && writer.Save();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the signal action belong to the whole process, so both are put back before
        // the results are checked and other tests run.
        std::signal(SIGXFSZ, before);
        EXPECT_FALSE(written);
        EXPECT_EQ(writer.GetErrorFile(), path);
        EXPECT_EQ(writer.GetErrorOsError(), EFBIG);
        writer.Close();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    {
        const std::string fifo = dir.file("fifo.txt"), link = dir.file("link.txt");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        qvtest::WriteFile(dir.file("kept.txt"), "kept");
        std::filesystem::create_symlink(dir.file("kept.txt"), link);
        // A FIFO is refused with EINVAL and a link with ELOOP. Opening a FIFO for writing can wait
        // for a reader, so it has to be refused without waiting; the link must not be followed to
        // kept.txt.
        for (const auto& [path, cause] : {std::pair<std::string, int>{fifo, EINVAL}, {link, ELOOP}}) {
            CQVXOutputProc writer;
            EXPECT_EQ(writer.Create(path, ""), 0) << path;
            EXPECT_EQ(writer.GetErrorFile(), path);
            EXPECT_EQ(writer.GetErrorOsError(), cause) << path;
        }
        struct stat st;
        // lstat looks at the name itself and not at a link's target, so it shows that neither the
        // FIFO nor the link was replaced by an ordinary file.
        ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(qvtest::ReadFile(dir.file("kept.txt")), "kept");
    }
}

TEST(OutputProc, WriterIsCreatableByClassName) {
    auto obj = CQVXOutputProc::GetThisClass().CreateObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(&CQVXOutputProc::GetThisClass()));
    EXPECT_FALSE(CQVXOutputProc::GetThisClass().IsSerializable());
}

}  // namespace
