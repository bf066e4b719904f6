// The forwarding library over a scripted runtime: the success test of its
// return codes and results, and its load where no runtime is found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "formdef/formprint/qvformprint.h"
#include "platform/module/library.h"
#include "platform/testing/qvtest.h"

namespace {

using OpenFn = uint32_t (*)(char*, int);
using SizeFn = int (*)(uint32_t, char*, int);
using WriteFn = int (*)(uint32_t, char*, void*, uint16_t*);
using PartFn = int (*)(uint32_t, tagITEMGRPNM*, void*, uint16_t*);
using CloseFn = int (*)(uint32_t);

// Copies the library, and the runtime when given, into a folder of its own.
std::string Install(const qvtest::TempDir& dir, bool withRuntime) {
    const auto copy = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(QVFORMPRINT_LIB, dir.file("libqvformprint.so"), copy);
    if (withRuntime) std::filesystem::copy_file(QVFORMPRINT_FAKE_RUNTIME, dir.file("libkcprint.so"), copy);
    return dir.str();
}

std::string Chars(uint16_t word) {
    char c[2];
    std::memcpy(c, &word, 2);
    return std::string(c, 2);
}

class ScriptedRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lib.Load(Install(m_dir, true), "QVFORMPRINT.DLL")) << m_lib.LastErrorText();
        m_open = m_lib.GetProc<OpenFn>("PsOpen");
        m_size = m_lib.GetProc<SizeFn>("PsSetFormatsize");
        m_write = m_lib.GetProc<WriteFn>("PsWrite");
        m_part = m_lib.GetProc<PartFn>("PsWrite_Part");
        m_close = m_lib.GetProc<CloseFn>("PsClose");
        ASSERT_TRUE(m_open && m_size && m_write && m_part && m_close);
    }

    qvtest::TempDir m_dir;
    platform::module::Library m_lib;
    OpenFn m_open = nullptr;
    SizeFn m_size = nullptr;
    WriteFn m_write = nullptr;
    PartFn m_part = nullptr;
    CloseFn m_close = nullptr;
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
