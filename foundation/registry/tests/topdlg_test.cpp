// The main window's handle in "hTopDlg": read as a DWORD or as decimal text,
// written as text.
#include <gtest/gtest.h>

#include <string>

#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

using namespace platform::registry;

namespace {

// Exercises QVXReadTopDlg and QVXWriteTopDlg against real registry calls. Each test first makes a
// TempRegistry, then either stores a value through SetValue or SetText and reads it back with
// QVXReadTopDlg, or writes with QVXWriteTopDlg and looks at the raw type and bytes through Stored.
// The helpers and the tests share this one key path.
const std::string kProfileKey = std::string(CQVXRegAccess::kProductKey) + "\\QVHOME";

// Creates the key when it is missing, so a test can call this on an empty registry. It returns
// void because the fatal ASSERT macros need that.
void SetValue(DWORD type, const void* data, DWORD size) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kProfileKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                             nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(h, "hTopDlg", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(h);
}

void SetText(const std::string& text) {
    // The size counts the closing null, as REG_SZ data should.
    SetValue(REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

// The stored value as the registry holds it: its type and its bytes.
std::pair<DWORD, std::string> Stored() {
    HKEY h = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kProfileKey.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
    DWORD type = 0;
    // The zero fill ends the text even when the stored bytes carry no null; 20 digits and a null
    // fit easily.
    BYTE data[64] = {};
    DWORD size = sizeof data;
    const LONG rc = RegQueryValueEx(h, "hTopDlg", nullptr, &type, data, &size);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS) return {};
    return {type, std::string(reinterpret_cast<const char*>(data))};
}

}  // namespace

TEST(TopDlg, MissingKeyOrValueReadsZero) {
    qvtest::TempRegistry reg;
    // Must run before the key is created below.
    EXPECT_EQ(QVXReadTopDlg(), 0u) << "no key";
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kProfileKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                             nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(QVXReadTopDlg(), 0u) << "no value";
    const BYTE bytes[] = {1, 2};
    SetValue(REG_BINARY, bytes, sizeof bytes);
    EXPECT_EQ(QVXReadTopDlg(), 0u) << "another type";
}

TEST(TopDlg, DwordAndDecimalTextAreRead) {
    qvtest::TempRegistry reg;
    // The top bit is set, so a sign-extended read would not match.
    const DWORD small = 0x89ABCDEF;
    SetValue(REG_DWORD, &small, sizeof small);
    EXPECT_EQ(QVXReadTopDlg(), 0x89ABCDEFu);

    // A handle of another program carries its process id in the high half.
    const uint64_t wide = (uint64_t{123456} << 32) | 7;
    // The text is "530239482494983".
    SetText(std::to_string(wide));
    EXPECT_EQ(QVXReadTopDlg(), wide);
    SetText("0");
    EXPECT_EQ(QVXReadTopDlg(), 0u);
}

TEST(TopDlg, WrittenAsDecimalTextAndClearedByZero) {
    qvtest::TempRegistry reg;
    const uint64_t wide = 0xFFFFFFFF00000001ull;
    ASSERT_TRUE(QVXWriteTopDlg(wide));
    EXPECT_EQ(Stored(), std::make_pair(DWORD{REG_SZ}, std::string("18446744069414584321")));
    EXPECT_EQ(QVXReadTopDlg(), wide);
    ASSERT_TRUE(QVXWriteTopDlg(0));
    EXPECT_EQ(Stored(), std::make_pair(DWORD{REG_SZ}, std::string("0")));
    EXPECT_EQ(QVXReadTopDlg(), 0u);
}
