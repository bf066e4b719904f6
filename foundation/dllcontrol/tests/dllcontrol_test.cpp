// The run-time entry table: all-or-none loading from one folder, once per
// process, the folder's current-directory step and the wrappers.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "foundation/dllcontrol/CQVXDllControl.h"
#include "platform/testing/qvtest.h"

namespace {

// Runs the loader against prepared folders of small test libraries and watches from outside what
// the process has loaded. The libraries record the arguments and the current folder they saw, and
// the tests fetch these records by symbol name. Since the loader's table belongs to the whole
// process, each test ends with an unload, and tests that load several folders also unload in
// between. Some expected results depend on which suite libraries are installed beside the loader.
std::string Mods(const char* folder) {
    return std::string(QV_DLLCONTROL_TEST_MODS) + "/" + folder;
}

// The library of that path when this process has it loaded, else null.
void* Loaded(const std::string& path) {
    // RTLD_NOLOAD gives a handle only for a library already in the process, but it still adds a
    // reference. Closing it at once keeps this probe from holding the library in memory after an
    // unload.
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) ::dlclose(h);
    return h;
}

std::string Cwd() {
    char buf[PATH_MAX + 1];
    return ::getcwd(buf, sizeof buf) ? buf : "";
}

class DllControl : public ::testing::Test {
protected:
    // Without this a table left by one test would make the next Load answer 1 for the old folder.
    void TearDown() override { CQVXDllControl::Unload(); }

    // Covers the nine wrappers and the dictionary handle, so a slot that survives a failed load
    // shows up. The block has the larger of the two sizes and thus suits all the entries.
    static void ExpectAllUnbound() {
        char block[QVX_DICBLOCK_SIZE] = {};
        std::string text;
        EXPECT_EQ(CQVXDllControl::CommentRuleFileEdit(block, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::CommentRuleFileSet(block, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::ExportCommentRuleFile(block, nullptr, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::GetDescriptionCommentRuleFile(block, &text, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::CommentAnalyzer("a", "b", "\x10\x20\x31\x40"), -1);
        EXPECT_EQ(CQVXDllControl::ItemdicEnviroment(block, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::ItemdicFile(block, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::ItemdicSet(block, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::ItemdicConvertRule(block, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(CQVXDllControl::GetDicModule(), nullptr);
    }
};

TEST_F(DllControl, NothingLoadedAnswersMinusOne) {
    ExpectAllUnbound();
}

TEST_F(DllControl, EveryWrapperReachesItsEntryWithItsArguments) {
    ASSERT_EQ(CQVXDllControl::Load(Mods("full").c_str()), 1);
    void* dlg = Loaded(Mods("full") + "/libqvcmtdlg.so");
    ASSERT_NE(dlg, nullptr);
    auto lastArgs = reinterpret_cast<void* const* (*)()>(::dlsym(dlg, "QvTestLastArgs"));
    ASSERT_NE(lastArgs, nullptr);

    // Invented addresses that are compared and not followed. Each is different, so two exchanged
    // arguments would be noticed.
    auto help = reinterpret_cast<QVXCMTHELPPROC>(0x1100);
    auto message = reinterpret_cast<QVXCMTMSGPROC>(0x2200);
    char block[QVX_DICBLOCK_SIZE] = {};
    void* b = block;
    void* h = reinterpret_cast<void*>(help);
    void* m = reinterpret_cast<void*>(message);
    auto* seed = reinterpret_cast<CQVXOOpKeywordArray*>(0x3300);
    auto* out = reinterpret_cast<CQVXOOpKeywordArray*>(0x4400);
    auto* conv = reinterpret_cast<CQVXOOpConvertJPInf*>(0x5500);
    void* dic = CQVXDllControl::GetDicModule();
    EXPECT_NE(dic, nullptr);
    std::string text;

    // The dialog entries of the test library each answer their own number. Edit and Set take the
    // same parameters, so only 1 against 2 shows that the right slot was called.
    EXPECT_EQ(CQVXDllControl::CommentRuleFileEdit(block, help, message), 1);
    EXPECT_EQ(lastArgs()[0], b);
    EXPECT_EQ(lastArgs()[2], m);
    EXPECT_EQ(CQVXDllControl::CommentRuleFileSet(block, help, message), 2);
    EXPECT_EQ(lastArgs()[1], h);
    EXPECT_EQ(CQVXDllControl::ExportCommentRuleFile(block, seed, out, help, message), 3);
    EXPECT_EQ(lastArgs()[1], static_cast<void*>(seed));
    EXPECT_EQ(lastArgs()[2], static_cast<void*>(out));
    EXPECT_EQ(lastArgs()[4], m);
    EXPECT_EQ(CQVXDllControl::GetDescriptionCommentRuleFile(block, &text, help, message), 4);
    EXPECT_EQ(text, "description");
    EXPECT_EQ(CQVXDllControl::ItemdicEnviroment(block, help, message), 6);
    EXPECT_EQ(CQVXDllControl::ItemdicFile(block, &dic, help, message), 7);
    // The address of the variable has to arrive, not the handle stored in it.
    EXPECT_EQ(lastArgs()[1], static_cast<void*>(&dic));
    EXPECT_EQ(CQVXDllControl::ItemdicSet(block, &dic, help, message), 8);
    EXPECT_EQ(lastArgs()[3], m);
    EXPECT_EQ(CQVXDllControl::ItemdicConvertRule(block, conv, help, message), 9);
    EXPECT_EQ(lastArgs()[1], static_cast<void*>(conv));

    qvtest::TempDir dir;
    const std::string cai = dir.file("A.cai");
    // This entry lives in the scanner library and leaves its record in the output file: the source
    // path, then the four format bytes in hexadecimal.
    EXPECT_EQ(CQVXDllControl::CommentAnalyzer("/src/A.cob", cai.c_str(), "\x10\x20\x31\x40"), 0);
    EXPECT_EQ(qvtest::ReadFile(cai), "/src/A.cob|10203140");
}

TEST_F(DllControl, ASecondLoadKeepsTheFirstFolder) {
    ASSERT_EQ(CQVXDllControl::Load(Mods("full").c_str()), 1);
    // The answer is 1 although this folder is not loaded. The checks that follow show that the
    // libraries of the first folder are still the ones in use.
    EXPECT_EQ(CQVXDllControl::Load(Mods("second").c_str()), 1);
    EXPECT_NE(Loaded(Mods("full") + "/libqvcmtdlg.so"), nullptr);
    EXPECT_EQ(Loaded(Mods("second") + "/libqvcmtdlg.so"), nullptr);
    CQVXDllControl::Unload();
    EXPECT_EQ(Loaded(Mods("full") + "/libqvcmtdlg.so"), nullptr);
    // After an unload the next folder is loaded.
    ASSERT_EQ(CQVXDllControl::Load(Mods("second").c_str()), 1);
    EXPECT_NE(Loaded(Mods("second") + "/libqvcmtdlg.so"), nullptr);
}

TEST_F(DllControl, LoadsWithTheLibraryFolderAsCurrentDirectoryAndRestoresIt) {
    // The folder is given with and without its last separator, because the loader cuts it off in
    // one case and adds it in the other.
    for (const std::string& folder : {Mods("full") + "/", Mods("full")}) {
        SCOPED_TRACE(folder);
        qvtest::TempDir dir;
        const std::string before = Cwd();
        ASSERT_EQ(::chdir(dir.str().c_str()), 0);
        ASSERT_EQ(CQVXDllControl::Load(folder.c_str()), 1);
        // The current folder is reported with symbolic links resolved, so the expected path has to
        // be resolved as well.
        EXPECT_EQ(Cwd(), std::filesystem::canonical(dir.path()).string());
        void* dlg = Loaded(Mods("full") + "/libqvcmtdlg.so");
        ASSERT_NE(dlg, nullptr);
        auto loadCwd = reinterpret_cast<const char* (*)()>(::dlsym(dlg, "QvTestLoadCwd"));
        ASSERT_NE(loadCwd, nullptr);
        // The library noted its current folder while it was being loaded, which shows that the
        // change came before its start-up code and not after.
        EXPECT_EQ(std::string(loadCwd()), std::filesystem::canonical(Mods("full")).string());
        // Needed inside the loop, since the second round's Load would otherwise return at once and
        // test nothing.
        CQVXDllControl::Unload();
        // Leaves the temporary folder before its object goes out of scope.
        ASSERT_EQ(::chdir(before.c_str()), 0);
    }
}

// The folder of the suite's own libraries, where a library missing from the
// named folder is taken from.
std::string InstalledFolder() {
    // Finds the folder from the address of Load, the same way as the loader does, so both mean the
    // same place.
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&CQVXDllControl::Load), &info) || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path().string();
}

bool Installed(const char* file) {
    return std::filesystem::exists(InstalledFolder() + "/" + file);
}

TEST_F(DllControl, AnyMissingLibraryOrEntryLoadsNothing) {
    // A library that is in the folder but lacks an entry is never replaced
    // by the installed one; a missing one is, when the suite has it.
    struct Case {
        const char* folder;
        bool loads;
    };
    // The outcome depends on the build: "nodict" can load only if the dictionary library is
    // installed, and "no-such-folder" needs all three. "partial" fails in any case, because its
    // libraries are present but an entry is missing.
    const bool dlg = Installed("libqvcmtdlg.so"), scan = Installed("libqvcmtscan.so"),
               dict = Installed("libqvdictlib.so");
    for (const Case& c : {Case{"nodict", dict}, Case{"partial", false}, Case{"no-such-folder", dlg && scan && dict}}) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(CQVXDllControl::Load(Mods(c.folder).c_str()), c.loads ? 1 : 0);
        if (c.loads) {
            EXPECT_NE(CQVXDllControl::GetDicModule(), nullptr);
            // Otherwise the next case would get 1 from the table of this one.
            CQVXDllControl::Unload();
            continue;
        }
        EXPECT_EQ(Loaded(Mods(c.folder) + "/libqvcmtdlg.so"), nullptr);
        EXPECT_EQ(Loaded(Mods(c.folder) + "/libqvcmtscan.so"), nullptr);
        ExpectAllUnbound();
    }
    // A null folder fails outright, and the installed libraries are not tried.
    EXPECT_EQ(CQVXDllControl::Load(nullptr), 0);
    // A failed load leaves the way open for the next one.
    EXPECT_EQ(CQVXDllControl::Load(Mods("full").c_str()), 1);
}

}  // namespace
