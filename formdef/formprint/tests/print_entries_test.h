// Test base for programs that load the forwarding library by name and call
// its five print entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "formdef/formprint/qvformprint.h"
#include "platform/module/library.h"

using OpenFn = uint32_t (*)(char*, int);
using SizeFn = int (*)(uint32_t, char*, int);
using WriteFn = int (*)(uint32_t, char*, void*, uint16_t*);
using PartFn = int (*)(uint32_t, tagITEMGRPNM*, void*, uint16_t*);
using CloseFn = int (*)(uint32_t);

// The two characters of a result code word, in memory order.
inline std::string Chars(uint16_t word) {
    char c[2];
    std::memcpy(c, &word, 2);
    return std::string(c, 2);
}

class PrintEntriesTest : public ::testing::Test {
protected:
    // Loads the library from folder and resolves every entry; call under
    // ASSERT_NO_FATAL_FAILURE.
    void LoadEntries(const std::string& folder) {
        ASSERT_TRUE(m_lib.Load(folder, "QVFORMPRINT.DLL")) << m_lib.LastErrorText();
        m_open = m_lib.GetProc<OpenFn>("PsOpen");
        m_size = m_lib.GetProc<SizeFn>("PsSetFormatsize");
        m_write = m_lib.GetProc<WriteFn>("PsWrite");
        m_part = m_lib.GetProc<PartFn>("PsWrite_Part");
        m_close = m_lib.GetProc<CloseFn>("PsClose");
        ASSERT_TRUE(m_open && m_size && m_write && m_part && m_close);
    }

    platform::module::Library m_lib;
    OpenFn m_open = nullptr;
    SizeFn m_size = nullptr;
    WriteFn m_write = nullptr;
    PartFn m_part = nullptr;
    CloseFn m_close = nullptr;
};
