// qvreg as its users run it: commands, outputs, exit codes, --dir, and eight
// copies setting values in one hive at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

// Runs the real qvreg program as child processes and checks exit codes, stdout and stderr. Start
// spawns a copy with its output sent to files named by an index, Finish waits for it and collects
// them into an Outcome, and Run does both for a single copy. The children inherit this process's
// environment, and some tests read the hives back through the registry API in this process, so
// what a child stored is checked without relying on qvreg's own get.
extern char** environ;

namespace {

struct Outcome {
    // Stays -1 when the program did not start or was ended by a signal, which matches none of the
    // codes the tests expect.
    int exitCode = -1;
    std::string out, err;
};

class Qvreg : public ::testing::Test {
protected:
    pid_t Start(const std::vector<std::string>& args, int index) {
        const std::string program = QVREG_PROGRAM;
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of all, so they are taken only once it is filled;
        // growing it later could move them. The list must end in a null pointer.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 1 and 2 of the child become files. Truncating matters because Run uses index
        // 0 each time, and a longer earlier output would otherwise show through.
        posix_spawn_file_actions_addopen(&actions, 1, OutPath(index, "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, OutPath(index, "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number itself and does not report through errno.
        EXPECT_EQ(0, rc) << program;
        return pid;
    }
    Outcome Finish(pid_t pid, int index) {
        Outcome o;
        int status = 0;
        // The check on pid comes first because waitpid with -1 would wait for any child, perhaps
        // another copy still being tested.
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
        // Read only after the wait, when the child has finished writing.
        o.out = qvtest::ReadFile(OutPath(index, "out"));
        o.err = qvtest::ReadFile(OutPath(index, "err"));
        return o;
    }
    // Runs one after another share index 0; copies that run at the same time need an index each.
    Outcome Run(const std::vector<std::string>& args) { return Finish(Start(args, 0), 0); }
    std::string OutPath(int index, const char* what) const {
        return m_files.file(std::to_string(index) + what);
    }

    qvtest::TempRegistry m_registry;
    // Holds the captured output, such as "0out" and "0err", beside the files the tests write
    // themselves.
    qvtest::TempDir m_files;
};

TEST_F(Qvreg, SetGetForEachType) {
    struct Case {
        const char* type;
        const char* value;
        const char* shown;  // what get prints
    };
    // The shown text is not always the value given: dwords come back in decimal, and bytes in
    // lower case with commas, so "0a0B" is shown as "0a,0b". An empty string and empty binary data
    // both print a bare line end.
    const Case cases[] = {
        {"sz", "/opt/qv/share/qv-mirvel/", "/opt/qv/share/qv-mirvel/"},
        {"sz", "保守用 \"データ\"", "保守用 \"データ\""},
        {"sz", "", ""},
        {"dword", "42", "42"},
        {"dword", "0xFFFFFFFF", "4294967295"},
        {"binary", "01", "01"},
        {"binary", "00,ff,10", "00,ff,10"},
        {"binary", "0a0B", "0a,0b"},
        {"binary", "", ""},
    };
    for (const auto& c : cases) {
        Outcome set = Run({"set", "HKLM\\SOFTWARE\\Korvane\\Test", "v", c.type, c.value});
        ASSERT_EQ(0, set.exitCode) << c.type << " " << c.value << ": " << set.err;
        // Key and value names are given in another case than they were set in, so this also checks
        // that lookups ignore case.
        Outcome get = Run({"get", "HKLM\\software\\korvane\\test", "V"});
        EXPECT_EQ(0, get.exitCode) << get.err;
        EXPECT_EQ(std::string(c.shown) + "\n", get.out) << c.type << " " << c.value;
    }
    // The API sees the CP932 form of what was given in UTF-8.
    ASSERT_EQ(0, Run({"set", "HKCU\\SOFTWARE\\日本", "名前", "sz", "値"}).exitCode);
    platform::registry::HKEY key = nullptr;
    ASSERT_EQ(0, platform::registry::RegOpenKeyEx(platform::registry::HKEY_CURRENT_USER,
                                                  platform::text::sjis("SOFTWARE\\日本").c_str(), 0,
                                                  platform::registry::KEY_READ, &key));
    char data[16];
    // Goes in as the room in the buffer and comes back as the length used.
    platform::registry::DWORD size = sizeof data;
    EXPECT_EQ(0, platform::registry::RegQueryValueEx(key, platform::text::sjis("名前").c_str(), nullptr,
                                                     nullptr, reinterpret_cast<uint8_t*>(data), &size));
    // Comparing as a C string works because set stores the terminating NUL with the text.
    EXPECT_EQ(platform::text::sjis("値"), std::string(data));
    platform::registry::RegCloseKey(key);
}

TEST_F(Qvreg, ExitCodesAndMessages) {
    // Gives the key K one value, so that the cases below can tell a missing value in an existing
    // key from a missing key.
    ASSERT_EQ(0, Run({"set", "HKCU\\K", "v", "sz", "x"}).exitCode);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;  // part of stderr
    };
    // Code 2 marks arguments that qvreg turns away itself, code 1 what the registry or the file
    // system refuses. The doubled backslash in the last case is such a refusal: qvreg splits at
    // the first one and hands on the rest. 0x100000000 is one more than a dword holds.
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"frobnicate"}, 2, "bad command line"},
        {{"get", "HKCU\\K"}, 2, "bad command line"},
        {{"get", "HKXX\\K", "v"}, 2, "KEY must begin with"},
        {{"set", "HKCU\\K", "v", "qword", "1"}, 2, "TYPE must be"},
        {{"set", "HKCU\\K", "v", "dword", "-1"}, 2, "bad dword"},
        {{"set", "HKCU\\K", "v", "dword", "0x100000000"}, 2, "bad dword"},
        {{"set", "HKCU\\K", "v", "binary", "abc"}, 2, "even number"},
        {{"set", "HKCU\\K", "v", "binary", "1,xyz"}, 2, "hex bytes"},
        {{"set", "HKCU\\K", "v", "sz", "€"}, 2, "CP932 cannot hold"},
        {{"--dir"}, 2, "--dir needs a folder"},
        {{"get", "HKCU\\K", "missing"}, 1, "HKCU\\K missing: not found"},
        {{"get", "HKCU\\Nothing", "v"}, 1, "HKCU\\Nothing: not found"},
        {{"export", "HKCU\\Nothing"}, 1, "not found"},
        {{"delete", "HKCU\\K", "missing"}, 1, "not found"},
        {{"delete", "HKCU\\Nothing"}, 1, "not found"},
        {{"delete", "HKCU"}, 2, "refusing to delete a whole root"},
        {{"import", "/nonexistent/file.reg"}, 1, "cannot read"},
        {{"set", "HKCU\\\\K", "v", "sz", "x"}, 1, "bad key path"},
    };
    for (const auto& c : cases) {
        Outcome o = Run(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(c.exitCode, o.exitCode) << shown;
        EXPECT_NE(std::string::npos, o.err.find(c.message)) << shown << "gave: " << o.err;
        // A failed command leaves stdout empty, so a script reading it never takes an error for a
        // value.
        EXPECT_EQ("", o.out) << shown;
    }
    EXPECT_EQ(0, Run({"--help"}).exitCode);
}

TEST_F(Qvreg, DeleteValueAndKeyTree) {
    ASSERT_EQ(0, Run({"set", "HKCU\\S\\SystemList\\A", "FolderPath", "sz", "/a"}).exitCode);
    ASSERT_EQ(0, Run({"set", "HKCU\\S\\SystemList", "ActiveSystem", "sz", "A"}).exitCode);
    // Deletes the value only, by a name in another case; the subkey A must survive it, as the get
    // two lines down shows.
    EXPECT_EQ(0, Run({"delete", "HKCU\\S\\SystemList", "activesystem"}).exitCode);
    EXPECT_EQ(1, Run({"get", "HKCU\\S\\SystemList", "ActiveSystem"}).exitCode);
    EXPECT_EQ(0, Run({"get", "HKCU\\S\\SystemList\\A", "FolderPath"}).exitCode);
    EXPECT_EQ(0, Run({"delete", "HKCU\\S\\SystemList"}).exitCode);  // with its subkeys
    EXPECT_EQ(1, Run({"get", "HKCU\\S\\SystemList\\A", "FolderPath"}).exitCode);
    // The parent key is still there after the tree below it has gone.
    EXPECT_EQ(0, Run({"export", "HKCU\\S"}).exitCode);
}

TEST_F(Qvreg, ExportThenImportElsewhere) {
    ASSERT_EQ(0, Run({"set", "HKLM\\SOFTWARE\\Korvane\\COBOL", "CurrentVersion", "sz", "V72L10"}).exitCode);
    ASSERT_EQ(0, Run({"set", "HKLM\\SOFTWARE\\Korvane\\COBOL\\Sub", "n", "dword", "7"}).exitCode);
    Outcome exported = Run({"export", "HKLM\\SOFTWARE\\Korvane"});
    ASSERT_EQ(0, exported.exitCode) << exported.err;
    // Pins the text exactly: the export starts at the key asked for, parents come before their
    // subkeys, a key without values still gets its section, and a dword is written as eight hex
    // digits.
    EXPECT_EQ(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane]\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n"
        "\"CurrentVersion\"=\"V72L10\"\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL\\Sub]\n"
        "\"n\"=dword:00000007\n\n",
        exported.out);
    const std::string file = m_files.file("export.reg");
    // The added line puts a comment ahead of the header, which the import must accept.
    qvtest::WriteFile(file, "; saved by hand\n" + exported.out);

    // --dir wins over the environment.
    qvtest::TempDir other;
    Outcome imported = Run({"--dir", other.str(), "import", file});
    ASSERT_EQ(0, imported.exitCode) << imported.err;
    Outcome again = Run({"--dir", other.str(), "export", "HKLM\\SOFTWARE\\Korvane"});
    // Export, import and export again must give the same bytes.
    EXPECT_EQ(exported.out, again.out);
    EXPECT_TRUE(std::filesystem::exists(other.file("HKLM.reg")));

    qvtest::WriteFile(file, "[HKLM\\X]\n\"v\"=nonsense\n");
    Outcome bad = Run({"import", file});
    EXPECT_EQ(1, bad.exitCode);
    EXPECT_NE(std::string::npos, bad.err.find("line 2: unknown value form")) << bad.err;
}

TEST_F(Qvreg, ImportsAFileWithAJapaneseName) {
    const std::string file = m_files.file("製品設定.reg");  // as a shell gives it: UTF-8
    qvtest::WriteFile(m_files.file(platform::text::sjis("製品設定.reg")),
                      "[HKEY_CURRENT_USER\\J]\n\"v\"=\"1\"\n");
    // The file was written under its CP932 name; this makes sure it lies on disk under the UTF-8
    // name that the child is given.
    ASSERT_TRUE(std::filesystem::exists(file));
    Outcome imported = Run({"import", file});
    ASSERT_EQ(0, imported.exitCode) << imported.err;
    EXPECT_EQ("1\n", Run({"get", "HKCU\\J", "v"}).out);
}

TEST_F(Qvreg, EightCopiesSetValuesInOneHiveAtOnce) {
    constexpr int kCopies = 8, kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<pid_t> pids;
        // A whole round is started before any copy is waited for, so that the copies overlap; the
        // index i keeps their output files apart.
        for (int i = 0; i < kCopies; ++i)
            pids.push_back(
                Start({"set", "HKCU\\SOFTWARE\\Many", "c" + std::to_string(i) + "-" + std::to_string(round),
                       "dword", std::to_string(round * 100 + i)},
                      i));
        for (int i = 0; i < kCopies; ++i) ASSERT_EQ(0, Finish(pids[i], i).exitCode);
    }
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    ASSERT_EQ(0, reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, "SOFTWARE\\Many", 0, reg::KEY_READ, &key));
    reg::DWORD values = 0;
    reg::RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr);
    // Each copy writes a name of its own, 8 times 5 or 40 in all. Had one copy written the hive
    // back over another's change, fewer would be left.
    EXPECT_EQ(static_cast<reg::DWORD>(kCopies * kRounds), values);
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kCopies; ++i) {
            const std::string name = "c" + std::to_string(i) + "-" + std::to_string(round);
            uint32_t n = 0;
            reg::DWORD size = sizeof n;
            ASSERT_EQ(0, reg::RegQueryValueEx(key, name.c_str(), nullptr, nullptr,
                                              reinterpret_cast<uint8_t*>(&n), &size))
                << name;
            // The number tells round and copy apart: copy 5 of round 3 stored 305 under "c5-3".
            EXPECT_EQ(static_cast<uint32_t>(round * 100 + i), n);
        }
    }
    reg::RegCloseKey(key);
}

}  // namespace
