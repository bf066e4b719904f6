// Tests of the acquisition list files and the file dialog.
#include <gtest/gtest.h>

#include <ctime>

#include "foundation/message/CQVXDbBaseFile.h"
#include "foundation/message/CQVXFileDialog.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"

using platform::text::sjis;

namespace {

// Gives each test its own registry and directory. The registry holds no product data until
// SeedMachine is called, so tests that depend on the product folder or type call it before making
// the object.
class DbBaseFileTest : public ::testing::Test {
protected:
    // The machine key with the product folder and type.
    void SeedMachine(const std::string& productDir, int type) {
        // Builds a registry export in text form and imports it, so the values arrive through the
        // same reader as a real export.
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        text += "]\n\"Product_Directory\"=\"" + productDir + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
        char hex[8];
        // The type is written as one byte of two hex digits: 4 becomes "04".
        std::snprintf(hex, sizeof hex, "%02x", type);
        text += std::string("\"ProductType\"=hex:") + hex + "\n";
        std::string error;
        // A failed assertion here leaves only this helper, and the calling test runs on.
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }
    // The base name decides the names of the files beside the database: SYS1 leads to SYS1.log and
    // FileList(SYS1).TXT.
    std::string DbPath(const std::string& base = "SYS1") const { return dir.file(base + ".dbm"); }

    qvtest::TempRegistry registry;
    qvtest::TempDir dir;
};

TEST_F(DbBaseFileTest, DerivedPaths) {
    CQVXDbBaseFile db("/db/SYS1.dbm");
    EXPECT_EQ(db.DeleteList(), 0);  // sets the paths; nothing there to remove
    EXPECT_EQ(db.GetListPath(), "/db/SYS1.log");
    EXPECT_EQ(db.GetTextPath(), "/db/FileList(SYS1).TXT");
}

// The absent path is reported before the empty list: SaveList gives -1 here but -3 for an empty
// list with a path.
TEST_F(DbBaseFileTest, NoDatabasePath) {
    CQVXDbBaseFile db;
    const char* paths[] = {"a", nullptr};
    EXPECT_EQ(db.SetData(paths), -1);
    EXPECT_EQ(db.SaveList(), -1);
    EXPECT_EQ(db.LoadList(), -1);
    EXPECT_EQ(db.OutputText(), -1);
    EXPECT_EQ(db.ModDbName(), -1);
    EXPECT_EQ(db.DeleteList(), -1);
}

TEST_F(DbBaseFileTest, SaveAndLoadKeepOrderAndArchiveForm) {
    CQVXDbBaseFile db(DbPath().c_str());
    const std::string jp = sjis("/src/給与計算.cbl");
    // The null pointer ends the array. B stands before A so that any sorting would be noticed, and
    // the Japanese name checks that double-byte text survives.
    const char* paths[] = {"/src/B.cbl", jp.c_str(), "/src/A.cbl", nullptr};
    ASSERT_EQ(db.SetData(paths), 0);
    ASSERT_EQ(db.SaveList(), 0);

    // COUNT, then each path as a STRING; nothing else.
    platform::archive::MemoryStream expected;
    {
        platform::archive::Archive ar(expected, platform::archive::Archive::store);
        ar.WriteCount(3);
        for (int i = 0; i < 3; ++i) ar.WriteString(paths[i]);
        ar.Close();
    }
    EXPECT_EQ(qvtest::ReadFile(dir.file("SYS1.log")), expected.Bytes());

    // A second object is used so that the list can come only from the file, not from memory.
    CQVXDbBaseFile again(DbPath().c_str());
    ASSERT_EQ(again.LoadList(), 0);
    EXPECT_EQ(again.GetSourceList(), db.GetSourceList());
    // A list that already holds sources is not loaded into.
    EXPECT_EQ(again.LoadList(), -6);
    // Still three and not six: the refused load appended nothing.
    EXPECT_EQ(again.GetSourceList().size(), 3u);
}

TEST_F(DbBaseFileTest, LoadFailures) {
    CQVXDbBaseFile missing(DbPath("NONE").c_str());
    EXPECT_EQ(missing.LoadList(), -2);
    // The length is given explicitly because the second byte is zero and would otherwise end the
    // string. The count is 5 with its low byte first; the 3 announces a text of which no character
    // follows.
    qvtest::WriteFile(dir.file("BAD.log"),
                      std::string("\x05\x00\x03", 3));  // five strings announced, one cut short
    CQVXDbBaseFile bad(DbPath("BAD").c_str());
    EXPECT_EQ(bad.LoadList(), -4);
    EXPECT_TRUE(bad.GetSourceList().empty());
}

// Both writers must refuse before creating their file, or an empty one would be left behind.
TEST_F(DbBaseFileTest, EmptyListWritesNothing) {
    CQVXDbBaseFile db(DbPath().c_str());
    EXPECT_EQ(db.SaveList(), -3);
    EXPECT_EQ(db.OutputText(), -3);
    EXPECT_FALSE(platform::fs::Exists(dir.file("SYS1.log")));
    EXPECT_FALSE(platform::fs::Exists(dir.file("FileList(SYS1).TXT")));
}

// Uses the local zone of the machine, so the expected times hold wherever the test runs.
std::string LocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M", &tm);
    return buf;
}

TEST_F(DbBaseFileTest, ReportLayout) {
    const struct {
        int productType;
        // Both names are padded to 19 characters, so the version text after them starts in the
        // same column.
        std::string product;
    } cases[] = {{1, "BALDORE QV-MIRVEL  "}, {4, "BALDORE/QV-Trellis "}};
    for (const auto& c : cases) {
        // Seeded before the object is made. The second round uses the same directory, so its
        // report replaces the first one.
        SeedMachine(dir.str(), c.productType);
        const std::string src = dir.file("A.cbl");
        qvtest::WriteFile(src, "x");
        const std::time_t when = 1700000000;
        // A fixed modification time makes the expected line predictable; the report shows it only
        // to the minute.
        ASSERT_TRUE(platform::fs::SetModifiedTime(src, std::chrono::system_clock::from_time_t(when)));
        // Neither file is ever created. One is listed before the real file and one after it,
        // because the time shown for an absent file depends on the line before: the first gets
        // time 0, the last repeats the time of A.cbl.
        const std::string gone1 = dir.file("gone1.cbl"), gone2 = dir.file("gone2.cbl");

        CQVXDbBaseFile db(DbPath().c_str());
        EXPECT_EQ(db.GetProductType(), c.productType);
        const char* paths[] = {gone1.c_str(), src.c_str(), gone2.c_str(), nullptr};
        ASSERT_EQ(db.SetData(paths), 0);
        ASSERT_EQ(db.OutputText(), 0);
        std::string report = qvtest::ReadFile(dir.file("FileList(SYS1).TXT"));

        std::string head = sjis("データベース取得元リスト") + std::string(20, ' ') + c.product +
                           "V/L D50E90 (50.90.0.0)  " + sjis("作成日時：");
        ASSERT_EQ(report.substr(0, head.size()), head);
        // The creation time depends on when the test runs, so only its length is compared, not its
        // value.
        size_t eol = report.find("\r\n");
        EXPECT_EQ(eol - head.size(), 16u);  // "YYYY/MM/DD HH:MM"
        std::string rest = report.substr(eol + 2);
        // The total counts the two absent files as well, and no line end follows it.
        std::string expected = sjis("対象資産：") + DbPath() + "\r\n\r\n" + sjis("ファイル名,更新日時") +
                               "\r\n" + gone1 + "," + LocalTime(0) +
                               "\r\n" +  // no status: time 0 for the first
                               src + "," + LocalTime(when) + "\r\n" + gone2 + "," + LocalTime(when) +
                               "\r\n" +  // the line before repeated
                               "\r\n" + sjis("合計：") + "3 files";
        EXPECT_EQ(rest, expected);
    }
}

TEST_F(DbBaseFileTest, ModDbNameRewritesOnlyTheAssetLine) {
    const std::string report = dir.file("FileList(A).TXT");
    const std::string original = "head\r\n" + sjis("対象資産：") +
                                 "/old/A.dbm\r\n\r\nfile,time\r\n/s/x.cbl," + "2020/01/01 00:00\r\n\r\n" +
                                 sjis("合計：") + "1 files";
    qvtest::WriteFile(report, original);
    CQVXDbBaseFile db(dir.file("A.dbm").c_str());
    ASSERT_EQ(db.ModDbName(), 0);
    std::string expected = original;
    // Finds the old path, steps back by the label's length in bytes and replaces label and path
    // together. In Shift JIS the label's five characters take 10 bytes, and the path has 10, so 20
    // bytes are exchanged.
    expected.replace(expected.find("/old/A.dbm") - sjis("対象資産：").size(),
                     sjis("対象資産：").size() + std::string("/old/A.dbm").size(),
                     sjis("対象資産：") + dir.file("A.dbm"));
    EXPECT_EQ(qvtest::ReadFile(report), expected);
    // Nothing is left behind in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // The report is the only entry: A.dbm was never created, so the rewrite needs just the
    // database path, and a leftover temporary file would make this 2.
    EXPECT_EQ(entries, 1);

    CQVXDbBaseFile noReport(dir.file("B.dbm").c_str());
    EXPECT_EQ(noReport.ModDbName(), -2);
}

TEST_F(DbBaseFileTest, DeleteListRemovesListFilesAndCompanions) {
    // The first four belong to the database S and must go. The database itself and a log of
    // another name are there to show that the removal reaches no further.
    for (const char* name : {"S.log", "FileList(S).TXT", "CaiList(S).txt", "S.cri", "S.dbm", "other.log"})
        qvtest::WriteFile(dir.file(name), "x");
    CQVXDbBaseFile db(dir.file("S.dbm").c_str());
    EXPECT_EQ(db.DeleteList(), 0);
    for (const char* name : {"S.log", "FileList(S).TXT", "CaiList(S).txt", "S.cri"})
        EXPECT_FALSE(platform::fs::Exists(dir.file(name))) << name;
    EXPECT_TRUE(platform::fs::Exists(dir.file("S.dbm")));
    EXPECT_TRUE(platform::fs::Exists(dir.file("other.log")));
    EXPECT_EQ(db.DeleteList(), 0);  // nothing to remove is no failure

    // A list archive that cannot be removed (here: a folder in its place).
    ASSERT_TRUE(platform::fs::MakeFolder(dir.file("T.log")));
    qvtest::WriteFile(dir.file("FileList(T).TXT"), "x");
    CQVXDbBaseFile t(dir.file("T.dbm").c_str());
    // One failed removal decides the result, although the other files are still removed.
    EXPECT_EQ(t.DeleteList(), -5);
    EXPECT_FALSE(platform::fs::Exists(dir.file("FileList(T).TXT")));  // the steps go on
}

TEST_F(DbBaseFileTest, InitialDatabaseSize) {
    // The default is 3, and a SIZE of 1 also gives 3, while 4 and 5 are taken as they are. SIZE
    // counts only after the section line, but from there to the end of the file, even under
    // another section, and the last usable value wins: 5 then 7 gives 7. Letter case does not
    // matter, and "4x" is read as 4.
    const struct {
        const char* ini;  // null: no file
        int size;
    } cases[] = {
        {nullptr, 3},
        {"[INITDBSIZE]\r\nSIZE=10\r\n", 10},
        {"[INITDBSIZE]\r\nSIZE=1\r\n", 3},
        {"SIZE=10\r\n[INITDBSIZE]\r\n", 3},
        {"[initdbsize]\nsize=12\n", 12},
        {"[INITDBSIZE]\r\nSIZE =10\r\nSIZE=\r\n", 3},  // not trimmed; empty value skipped
        {"[INITDBSIZE]\r\nSIZE=5\r\n[OTHER]\r\nSIZE=7\r\n", 7},
        {"[INITDBSIZE]\r\nSIZE=8\r\nSIZE=4x\r\n", 4},
        {"[INITDBSIZE]\r\n", 3},
    };
    for (const auto& c : cases) {
        // A new product folder for each case, so that no InitDbSize.ini is left from the case
        // before; SeedMachine then points the registry at it.
        qvtest::TempDir product;
        SeedMachine(product.str(), 1);
        if (c.ini) qvtest::WriteFile(product.file("InitDbSize.ini"), c.ini);
        CQVXDbBaseFile db(DbPath().c_str());
        EXPECT_EQ(db.GetDbSize(), c.size) << (c.ini ? c.ini : "(none)");
    }
    qvtest::TempRegistry empty;  // no machine key at all
    // Without a product folder to look in, the default applies just as it does without the file.
    EXPECT_EQ(CQVXDbBaseFile().GetDbSize(), 3);
}

TEST(FileDialogTest, DoModalExStartsInCurrentFolderForOneRun) {
    CQVXFileDialog dlg(true);
    // Starts as a text that is no folder, so the check below also proves that the script ran.
    std::string seenFolder = "unset";
    // The script has to be queued before DoModalEx, which it answers in place of a user.
    platform::ui::PushFileDialogScript([&](const platform::ui::FileDialogRequest& r) {
        seenFolder = r.initialFolder;
        return std::vector<std::string>{"/x/y.cbl"};
    });
    EXPECT_EQ(dlg.DoModalEx(), platform::ui::IDOK);
    EXPECT_EQ(seenFolder, platform::fs::CurrentFolder());
    // The current folder was set for that run only; afterwards the dialog's own setting is empty
    // again.
    EXPECT_EQ(dlg.GetInitialFolder(), "");
    EXPECT_EQ(dlg.GetPathName(), "/x/y.cbl");

    CQVXFileDialog named(false, nullptr, "out.txt");
    platform::ui::PushFileDialogScript([&](const platform::ui::FileDialogRequest& r) {
        seenFolder = r.initialFolder;
        // No value stands for a cancelled dialog, while the list of paths above stands for a
        // confirmed one.
        return std::nullopt;
    });
    EXPECT_EQ(named.DoModalEx(), platform::ui::IDCANCEL);
    // The variable still held the current folder from the first dialog, so an empty text shows
    // that this dialog, made with a file name, was given no starting folder.
    EXPECT_EQ(seenFolder, "");
}

}  // namespace
