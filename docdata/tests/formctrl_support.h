// Support of the form control tests: the reader the control loads (the real
// one or the stand-in), composed screens read through it, and the stand-in's
// state.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/tests/formctrl_stub/stub_reader.h"
#include "docdata/tests/support_formcompose.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace formctrltest {

inline std::string StubReaderDir() {
    return qvtest::BuildLibDir() + "/../testmods/formctrl";
}

inline void UseReaderIn(const std::string& folder) {
    ASSERT_TRUE(SetRegStrData(REGKEY_PRODUCT, "Product_Directory", (folder + "/").c_str()));
}

// The stand-in's state, shared with the copy that the control loads.
inline FormCtrlStubState* Stub() {
    static void* handle = dlopen((StubReaderDir() + "/libqvscreenread.so").c_str(), RTLD_NOW);
    if (!handle) return nullptr;
    return static_cast<FormCtrlStubState*>(dlsym(handle, "g_formCtrlStub"));
}

inline std::string J(const char* utf8) {
    return platform::text::FromUtf8(utf8);
}

// A control on the real reader, with composed screens loaded into it.
class RealReader : public ::testing::Test {
protected:
    void SetUp() override {
        UseReaderIn(qvtest::BuildLibDir());
        ASSERT_EQ(m_ctrl.CreateDll(), 1);
    }
    void TearDown() override { m_ctrl.FreeFormConvert(); }
    // Writes and reads the screen; the result of FormConvert.
    int Load(const formcompose::Screen& screen, const std::string& utf32 = "",
             const std::string& ext = ".smd") {
        m_ctrl.FreeFormConvert();
        std::string path = m_dir.file("screen" + std::to_string(++m_count) + ext);
        formcompose::Write(path, screen);
        return m_ctrl.FormConvert(path, utf32);
    }
    // Reads a file of the given bytes.
    int LoadBytes(const std::string& bytes) {
        m_ctrl.FreeFormConvert();
        std::string path = m_dir.file("raw" + std::to_string(++m_count) + ".smd");
        qvtest::WriteFile(path, bytes);
        return m_ctrl.FormConvert(path, "");
    }
    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
    CQVXFormCtrl m_ctrl;
    int m_count = 0;
};

// A screen with one input field, enough for the reader to accept it.
inline formcompose::Screen MinimalScreen(uint8_t kind = 1) {
    formcompose::Screen s;
    s.kind = kind;
    s.title = "画面";
    formcompose::Item it;
    it.name = "ITEM01";
    it.comment = "項目";
    it.length = 4;
    s.items.push_back(it);
    formcompose::AddRecords(s);
    return s;
}

}  // namespace formctrltest
