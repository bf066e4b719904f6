// Libraries loaded by Windows name: mapping, loading, entries and errors.
#include "platform/module/library.h"

#include <gtest/gtest.h>

#include "platform/testing/qvtest.h"

namespace mod = platform::module;

namespace {

TEST(LibraryTest, WindowsNamesMapToSharedObjects) {
    // The pairs cover a ".dll" ending in any case, a name without extension, a trailing dot, and a
    // finished ".so" name that must come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"KCANALYSIS.DLL", "libkcanalysis.so"}, {"qvcmtscan.dll", "libqvcmtscan.so"},
        {"QvCmtDlg.Dll", "libqvcmtdlg.so"},     {"qvdictlib", "libqvdictlib.so"},
        {"orlview.", "liborlview.so"},          {"libqvx_fs.so", "libqvx_fs.so"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(mod::MapLibraryName(in), out) << in;
}

TEST(LibraryTest, LoadsByWindowsNameAndResolvesEntries) {
    mod::Library lib;
    ASSERT_TRUE(lib.Load(QV_TEST_MODULE_DIR, "QVMODTEST.DLL")) << lib.LastErrorText();
    EXPECT_EQ(lib.LastErrorCode(), 0u);
    // The expected path joins folder and file with one slash, so QV_TEST_MODULE_DIR must be
    // absolute and must not end in a slash itself.
    EXPECT_EQ(lib.GetPath(), std::string(QV_TEST_MODULE_DIR) + "/libqvmodtest.so");
    // The cast checks nothing, so the type given here must match the real signature of the entry.
    auto add = lib.GetProc<int (*)(int, int)>("QvxModuleTestAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    EXPECT_EQ(lib.GetProcAddress("QvxModuleTestMissing"), nullptr);
    EXPECT_EQ(lib.LastErrorCode(), mod::kErrorProcNotFound);
    EXPECT_FALSE(lib.LastErrorText().empty());
    // Entry names are case-sensitive.
    EXPECT_EQ(lib.GetProcAddress("qvxmoduletestadd"), nullptr);

    // The failed lookups above must not have unloaded the library: the move hands over a live
    // handle, and entries now resolve through the new owner.
    mod::Library moved = std::move(lib);
    EXPECT_FALSE(lib.IsLoaded());
    ASSERT_TRUE(moved.IsLoaded());
    auto name = moved.GetProc<const char* (*)()>("QvxModuleTestName");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name(), "module-test");
    moved.Free();
    EXPECT_FALSE(moved.IsLoaded());
    // With no handle left, the lookup returns null before it reaches dlsym.
    EXPECT_EQ(moved.GetProcAddress("QvxModuleTestAdd"), nullptr);
}

TEST(LibraryTest, FailedLoadsReportWin32Codes) {
    qvtest::TempDir dir;
    // The text file carries the name that BROKEN.DLL maps to, so it passes the check for a regular
    // file and fails only in dlopen, which gives 193 and not 126.
    qvtest::WriteFile(dir.file("libbroken.so"), "not a library");
    struct Case {
        std::string folder, name;
        uint32_t code;
    };
    const Case cases[] = {
        {dir.str(), "MISSING.DLL", mod::kErrorModNotFound},
        {dir.str(), "BROKEN.DLL", mod::kErrorBadExeFormat},
        {"relative/folder", "QVMODTEST.DLL", mod::kErrorInvalidParameter},
        {QV_TEST_MODULE_DIR, "..\\QVMODTEST.DLL", mod::kErrorInvalidParameter},
        {QV_TEST_MODULE_DIR, "sub/QVMODTEST.DLL", mod::kErrorInvalidParameter},
    };
    for (const auto& c : cases) {
        // A fresh object for each case keeps an error code from one case out of the next.
        mod::Library lib;
        EXPECT_FALSE(lib.Load(c.folder, c.name)) << c.name;
        EXPECT_EQ(lib.LastErrorCode(), c.code) << c.name;
        EXPECT_FALSE(lib.LastErrorText().empty());
        EXPECT_FALSE(lib.IsLoaded());
    }
    mod::Library lib;
    EXPECT_FALSE(lib.LoadPath("libqvmodtest.so"));
    EXPECT_EQ(lib.LastErrorCode(), mod::kErrorInvalidParameter);
    // The same object loads after the refused relative path, so an earlier error does not block a
    // later call.
    EXPECT_TRUE(lib.LoadPath(std::string(QV_TEST_MODULE_DIR) + "/libqvmodtest.so"));
}

}  // namespace
