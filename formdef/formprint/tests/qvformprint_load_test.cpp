// The forwarding library over a scripted runtime: the success test of its
// return codes and results, and its load where no runtime is found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formdef/formprint/tests/print_entries_test.h"
#include "platform/module/library.h"
#include "platform/testing/qvtest.h"

namespace {

// Copies the library, and the runtime when given, into a folder of its own.
std::string Install(const qvtest::TempDir& dir, bool withRuntime) {
    const auto copy = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(QVFORMPRINT_LIB, dir.file("libqvformprint.so"), copy);
    if (withRuntime) std::filesystem::copy_file(QVFORMPRINT_FAKE_RUNTIME, dir.file("libkcprint.so"), copy);
    return dir.str();
}

class ScriptedRuntime : public PrintEntriesTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(LoadEntries(Install(m_dir, true))); }

    qvtest::TempDir m_dir;
};

TEST_F(ScriptedRuntime, OnlyTheCodeZeroZeroIsSuccess) {
    const struct {
        const char* code;
        int result;
    } cases[] = {{"00", 1}, {"0 ", 0}, {"01", 0}, {" 0", 0}, {"10", 0}, {"90", 0}};
    char name[] = "@ALLF";
    char data[] = "XXXX";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        qvtest::ScopedEnv rc("FAKE_KCPRINT_RC", c.code);
        uint16_t word = 0;
        EXPECT_EQ(m_write(42, name, data, &word), c.result);
        EXPECT_EQ(Chars(word), c.code);
        // A kind without a partition still answers with the job's code.
        for (unsigned char kind : {3, 6, 0xFF}) {
            tagITEMGRPNM group{};
            group.groupKind = kind;
            word = 0;
            EXPECT_EQ(m_part(42, &group, data, &word), c.result);
            EXPECT_EQ(Chars(word), c.code);
        }
    }
}

TEST_F(ScriptedRuntime, FormatSizeIsOneOrZeroAndCloseIsTheRuntimes) {
    char name[] = "FORM";
    const struct {
        const char* runtime;
        int result;
    } cases[] = {{"0", 1}, {"1", 0}, {"22", 0}, {"-1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime);
        qvtest::ScopedEnv result("FAKE_KCPRINT_RESULT", c.runtime);
        EXPECT_EQ(m_size(42, name, 10), c.result);
        EXPECT_EQ(m_close(42), std::atoi(c.runtime));
    }
}

TEST(FormPrintLoad, FailsWhereTheRuntimeIsMissing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process, where no runtime of that name is loaded yet.
    EXPECT_EXIT(
        {
            qvtest::TempDir dir;
            platform::module::Library lib;
            const bool loaded = lib.Load(Install(dir, false), "QVFORMPRINT.DLL");
            lib.Free();
            std::filesystem::remove_all(dir.path());
            std::_Exit(loaded ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
