// dbmbuild over .sai files of programs analysed with errors: the database
// holds every program and the tool lists those with errors.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "outside/kcobolc/tests/run_helper.h"
#include "outside/kcobolc/tests/tolerant_sources.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

namespace fs = std::filesystem;

namespace {

// HKLM names the folder of the built analysis library as the COBOL product.
bool PointAtLibrary() {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL", 0, nullptr,
                            reg::REG_OPTION_NON_VOLATILE, reg::KEY_WRITE, nullptr, &key,
                            nullptr) != reg::ERROR_SUCCESS)
        return false;
    const std::string dir = KCA_LIB_DIR;
    const bool ok = reg::RegSetValueEx(key, "Product_Directory", 0, reg::REG_SZ,
                                       reinterpret_cast<const reg::BYTE*>(dir.c_str()),
                                       static_cast<reg::DWORD>(dir.size() + 1)) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(key);
    return ok;
}

std::vector<std::string> Column(const std::string& db, const char* sql) {
    std::vector<std::string> out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return out;
}

}  // namespace

TEST(Dbmbuild, ProgramsAnalysedWithErrorsAreInTheDatabaseAndListed) {
    ASSERT_TRUE(PointAtLibrary());
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("opt.cbi"), "COB_LIB_SUFFIX=cpy\n");
    qvtest::WriteFile(dir.file("CLEAN.cob"),
                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CLEAN.\n"
                      "       PROCEDURE DIVISION.\n           GOBACK.\n");
    std::vector<std::string> args{DBMBUILD_BIN, dir.file("out.dbm")};
    std::vector<std::string> sources{"CLEAN.cob"};
    for (const auto& c : kcobolc_test::TolerantCases()) {
        for (const auto& f : c.files) qvtest::WriteFile(dir.file(f.name), f.text);
        sources.push_back(c.source);
    }
    std::string out;
    for (const auto& s : sources) {
        kcobolc_test::Run({KCOBOLC_BIN, "-i", dir.file("opt.cbi"), dir.file(s)}, out, dir.file("log.txt"));
        args.push_back(dir.file(fs::path(s).stem().string() + ".sai"));
        ASSERT_TRUE(fs::exists(args.back())) << out;
    }
    ASSERT_EQ(kcobolc_test::Run(args, out, dir.file("build.txt")), 0) << out;
    // Every program is in the database.
    auto units = Column(dir.file("out.dbm"), "SELECT name FROM unit ORDER BY name");
    EXPECT_EQ(units, (std::vector<std::string>{"BADSTMT", "CLEAN", "ERRCPY", "NOCOPY", "SELFCPY"}));
    auto calls = Column(dir.file("out.dbm"), "SELECT name FROM call ORDER BY name");
    EXPECT_EQ(calls, (std::vector<std::string>{"BSSUB", "NCSUB"}));
    // The listing names the programs with errors and their messages, not the clean one.
    EXPECT_NE(out.find("programs analysed with errors"), std::string::npos) << out;
    for (const auto& c : kcobolc_test::TolerantCases()) {
        EXPECT_NE(out.find(dir.file(c.source) + ": "), std::string::npos) << c.source << "\n" << out;
        for (const auto& d : c.diagnostics) EXPECT_NE(out.find(dir.str() + "/" + d), std::string::npos) << d;
    }
    EXPECT_EQ(out.find("CLEAN.cob"), std::string::npos) << out;
}

namespace {

// Writes NAME.cob with one program and analyses it; returns its .sai.
std::string GoodSai(const qvtest::TempDir& dir, const std::string& name) {
    qvtest::WriteFile(dir.file(name + ".cob"), "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + name +
                                                   ".\n       PROCEDURE DIVISION.\n           GOBACK.\n");
    std::string out;
    kcobolc_test::Run({KCOBOLC_BIN, dir.file(name + ".cob")}, out, dir.file("log.txt"));
    return dir.file(name + ".sai");
}

}  // namespace

// A damaged .sai does not stop the build: the good programs are built, the
// damaged file is listed with the reason, and the exit code says "partial".
TEST(Dbmbuild, ADamagedSaiIsLeftOutAndListedWithItsReason) {
    ASSERT_TRUE(PointAtLibrary());
    qvtest::TempDir dir;
    const std::string a = GoodSai(dir, "GOODA"), b = GoodSai(dir, "GOODB"), bad = GoodSai(dir, "BAD");
    const std::string bytes = qvtest::ReadFile(bad);
    ASSERT_GT(bytes.size(), 40u);
    qvtest::WriteFile(bad, bytes.substr(0, bytes.size() / 2));
    std::string out;
    EXPECT_EQ(kcobolc_test::Run({DBMBUILD_BIN, dir.file("out.dbm"), a, bad, b}, out, dir.file("build.txt")),
              3)
        << out;
    EXPECT_EQ(Column(dir.file("out.dbm"), "SELECT name FROM unit ORDER BY name"),
              (std::vector<std::string>{"GOODA", "GOODB"}));
    const std::string head = "built without 1 file that could not be read:\n  " + bad + ": ";
    const size_t listed = out.find(head);
    ASSERT_NE(listed, std::string::npos) << out;
    // The reason follows the name, in words.
    const size_t from = listed + head.size();
    EXPECT_GT(out.find('\n', from) - from, 5u) << out;
}

// A build in which nothing could be read fails and keeps the database of
// the previous build as it was.
TEST(Dbmbuild, ABuildOfOnlyDamagedFilesFailsAndKeepsThePreviousDatabase) {
    ASSERT_TRUE(PointAtLibrary());
    qvtest::TempDir dir;
    const std::string a = GoodSai(dir, "GOODA");
    std::string out;
    ASSERT_EQ(kcobolc_test::Run({DBMBUILD_BIN, dir.file("out.dbm"), a}, out, dir.file("build.txt")), 0)
        << out;
    const std::string before = qvtest::ReadFile(dir.file("out.dbm"));
    qvtest::WriteFile(dir.file("bad.sai"), "KSAI damaged");
    EXPECT_EQ(
        kcobolc_test::Run({DBMBUILD_BIN, dir.file("out.dbm"), dir.file("bad.sai"), dir.file("none.sai")}, out,
                          dir.file("build.txt")),
        1);
    EXPECT_NE(out.find("not built, no .sai file could be read"), std::string::npos) << out;
    EXPECT_NE(out.find(dir.file("bad.sai") + ": "), std::string::npos) << out;
    EXPECT_NE(out.find(dir.file("none.sai") + ": cannot read"), std::string::npos) << out;
    EXPECT_EQ(qvtest::ReadFile(dir.file("out.dbm")), before);
}

// The output path names a FIFO, a device node, a symbolic link, a source or
// one of the .sai files: the build is refused with the reason, exits 1 and
// leaves what is there as it was.
TEST(Dbmbuild, AnOutputThatIsNotADatabaseFileIsRefusedAndLeftAlone) {
    ASSERT_TRUE(PointAtLibrary());
    qvtest::TempDir dir;
    const std::string a = GoodSai(dir, "GOODA");
    const std::string source = qvtest::ReadFile(dir.file("GOODA.cob"));
    ASSERT_EQ(::mkfifo(dir.file("fifo.dbm").c_str(), 0600), 0);
    qvtest::WriteFile(dir.file("kept.dbm"), "");
    fs::create_symlink(dir.file("kept.dbm"), dir.file("link.dbm"));
    const bool device = ::mknod(dir.file("null.dbm").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    struct Case {
        std::string out;
        const char* why;
    };
    std::vector<Case> cases = {
        {dir.file("fifo.dbm"), "fifo.dbm is not a regular file"},
        {dir.file("link.dbm"), "link.dbm is a symbolic link, not a regular file"},
        {dir.file("GOODA.cob"), "GOODA.cob is not a database; not replaced"},
        {a, "GOODA.sai is not a database; not replaced"},
        {dir.file("folder.dbm"), "folder.dbm is a folder, not a file"},
    };
    fs::create_directory(dir.file("folder.dbm"));
    if (device) cases.push_back({dir.file("null.dbm"), "null.dbm is not a regular file"});
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(kcobolc_test::Run({DBMBUILD_BIN, c.out, a}, out, dir.file("build.txt")), 1) << c.out;
        EXPECT_NE(out.find("not built: the database cannot be created: " + std::string(c.why)),
                  std::string::npos)
            << out;
    }
    struct stat st;
    ASSERT_EQ(::lstat(dir.file("fifo.dbm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(dir.file("link.dbm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(qvtest::ReadFile(dir.file("kept.dbm")), "");
    EXPECT_EQ(qvtest::ReadFile(dir.file("GOODA.cob")), source);
    EXPECT_TRUE(fs::is_directory(dir.file("folder.dbm")));
    if (device) {
        ASSERT_EQ(::lstat(dir.file("null.dbm").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    // A companion that is something else stops the build as well.
    ASSERT_EQ(::mkfifo(dir.file("other.qfl").c_str(), 0600), 0);
    std::string out;
    EXPECT_EQ(kcobolc_test::Run({DBMBUILD_BIN, dir.file("other.dbm"), a}, out, dir.file("build.txt")), 1);
    EXPECT_NE(out.find("the companion file cannot be created: other.qfl is not a regular file"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(dir.file("other.dbm")));
}
