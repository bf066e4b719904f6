// The binding base: folder lookup, load statuses, entry tables and versions.
#include <gtest/gtest.h>

#include "foundation/apiload/CQVXLoadDLL.h"
#include "foundation/apiload/tests/registry_support.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"

namespace {

// Tests how a library is found, loaded and asked for its entries. The static functions of
// CQVXLoadDLL report through a status value, while the member forms answer 1 or 0 and keep the
// instance, so both are tried. A test writes a folder under this key inside a temporary registry,
// loads from it and checks the answers. The order within a test matters, because later steps rely
// on the folder set or the library loaded before them.
const char* const kKey = "SOFTWARE\\Korvane\\ApiloadTest";

// Opens the protected operations to the tests.
class TestBinding : public CQVXLoadDLL {
public:
    // Unloads also when a failed ASSERT leaves the test early.
    ~TestBinding() override { UnLoadDLL(); }
    using CQVXLoadDLL::CheckVersion;
    using CQVXLoadDLL::GetProcAddresses;
    using CQVXLoadDLL::LoadDLL;
    using CQVXLoadDLL::LoadProductDLL;
    using CQVXLoadDLL::UnLoadDLL;
};

// The version decides before the level: V71L1 passes although its level 1 is below 10, and V69L99
// fails although 99 is above it.
TEST(LoadDLLTest, VersionTextsAgainstV70L10) {
    const std::pair<const char*, int> cases[] = {
        {"V70L10", 1},    {"V70L10.1", 1},       {"V70.1L0", 1},     {"V71L1", 1},
        {"V11070L10", 1}, {"X V70L10", 1},       {"V70L9", 0},       {"V69L99", 0},
        {"V7.0L10", 0},   {"70L10", 0},          {"V70", 0},         {"V  L10", 0},
        {"", 0},          {"VERSION V70L10", 0}, {" V 70 L 10 ", 1}, {"V70L", 0},
    };
    // One binding serves all cases, with no library loaded: the comparison needs the text and the
    // numbers only.
    TestBinding b;
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(b.CheckVersion(text, 70, 0, 10, 0), expected) << text;
    // The sub-level decides only at an equal level.
    EXPECT_EQ(b.CheckVersion("V70L10.2", 70, 0, 10, 3), 0);
    EXPECT_EQ(b.CheckVersion("V70L10.3", 70, 0, 10, 3), 1);
    // A level without digits counts like 0, which meets a required 0; the same text failed in the
    // table, where 10 was required.
    EXPECT_EQ(b.CheckVersion("V70L", 70, 0, 0, 0), 1);
}

TEST(LoadDLLTest, LoadStatuses) {
    qvtest::TempRegistry registry;
    uint32_t status = 0;
    // The folder value is absent too, so this status shows that the empty library name is reported
    // ahead of the missing folder.
    EXPECT_EQ(CQVXLoadDLL::LoadDLL(kKey, "Folder", "", &status), nullptr);
    EXPECT_EQ(status, QVX_LOADDLL_BAD_TABLE);
    EXPECT_EQ(CQVXLoadDLL::LoadDLL(kKey, "Folder", "QVDICTLIB.DLL", &status), nullptr);
    EXPECT_EQ(status, QVX_LOADDLL_NO_FOLDER);
    EXPECT_EQ(CQVXLoadDLL::LoadDLL("", "Folder", "QVDICTLIB.DLL", &status), nullptr);
    EXPECT_EQ(status, QVX_LOADDLL_NO_FOLDER);
    EXPECT_EQ(CQVXLoadDLL::LoadDLL(kKey, "", "QVDICTLIB.DLL", &status), nullptr);
    EXPECT_EQ(status, QVX_LOADDLL_NO_FOLDER);

    // 519 bytes and the terminating zero fit the 520-byte buffer; one more does not.
    const std::string folder = qvapitest::ModFolder("product");
    // Pads with slashes, which do not change where a path leads: a folder of 60 bytes gets 459 of
    // them. The folder itself must not exceed 519 bytes, or the subtraction wraps around.
    std::string fits = folder + std::string(519 - folder.size(), '/');
    ASSERT_TRUE(qvapitest::SetMachineString(kKey, "Folder", fits));
    HINSTANCE h = CQVXLoadDLL::LoadDLL(kKey, "Folder", "QVDICTLIB.DLL", &status);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(status, QVX_LOADDLL_SUCCESS);
    CQVXLoadDLL::UnLoadDLL(h);
    ASSERT_TRUE(qvapitest::SetMachineString(kKey, "Folder", fits + "/"));
    EXPECT_EQ(CQVXLoadDLL::LoadDLL(kKey, "Folder", "QVDICTLIB.DLL", &status), nullptr);
    EXPECT_EQ(status, QVX_LOADDLL_NO_FOLDER);

    // A missing file reports the system's code; the current folder stays.
    const std::string before = platform::fs::CurrentFolder();
    ASSERT_TRUE(qvapitest::SetMachineString(kKey, "Folder", folder));
    EXPECT_EQ(CQVXLoadDLL::LoadDLL(kKey, "Folder", "NOSUCH.DLL", &status), nullptr);
    EXPECT_EQ(status, platform::module::kErrorModNotFound);
    EXPECT_EQ(platform::fs::CurrentFolder(), before);
    // A null status pointer must be accepted.
    h = CQVXLoadDLL::LoadDLL(kKey, "Folder", "qvscreenread.dll", nullptr);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(platform::fs::CurrentFolder(), before);
    CQVXLoadDLL::UnLoadDLL(h);
    CQVXLoadDLL::UnLoadDLL(nullptr);
}

TEST(LoadDLLTest, EntryTables) {
    qvtest::TempRegistry registry;
    ASSERT_TRUE(qvapitest::SetMachineString(kKey, "Folder", qvapitest::ModFolder("product")));
    TestBinding b;
    ASSERT_EQ(b.LoadDLL(kKey, "Folder", "QVFORMPRINT.DLL"), 1);
    ASSERT_NE(b.GetInstance(), nullptr);

    // Starts at -1 so that the 0 expected below proves that the count was written.
    int count = -1;
    tagPROCSTRUCT empty[] = {{nullptr, nullptr}};
    EXPECT_EQ(b.GetProcAddresses(empty, &count), QVX_LOADDLL_SUCCESS);
    EXPECT_EQ(count, 0);

    void* slots[4] = {};
    tagPROCSTRUCT missingThird[] = {{"PsOpen", &slots[0]},
                                    {"PsWrite", &slots[1]},
                                    {"PsMissing", &slots[2]},
                                    {"PsClose", &slots[3]},
                                    {nullptr, nullptr}};
    // Lookup stops at the first name not found: the count is 2, the slots already filled stay
    // filled, and the fourth is not tried.
    EXPECT_EQ(b.GetProcAddresses(missingThird, &count), platform::module::kErrorProcNotFound);
    EXPECT_EQ(count, 2);
    EXPECT_NE(slots[0], nullptr);
    EXPECT_NE(slots[1], nullptr);
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(slots[3], nullptr);

    // Only a pair of nulls ends a table; a half-filled row is an error, not an end.
    tagPROCSTRUCT nameOnly[] = {{"PsOpen", nullptr}, {nullptr, nullptr}};
    EXPECT_EQ(b.GetProcAddresses(nameOnly, &count), QVX_LOADDLL_BAD_TABLE);
    tagPROCSTRUCT slotOnly[] = {{nullptr, &slots[0]}, {nullptr, nullptr}};
    EXPECT_EQ(b.GetProcAddresses(slotOnly, nullptr), QVX_LOADDLL_BAD_TABLE);
    EXPECT_EQ(CQVXLoadDLL::GetProcAddresses(nullptr, empty, &count), QVX_LOADDLL_BAD_ARGUMENT);
    EXPECT_EQ(CQVXLoadDLL::GetProcAddresses(b.GetInstance(), nullptr, &count), QVX_LOADDLL_BAD_ARGUMENT);

    b.UnLoadDLL();
    EXPECT_EQ(b.GetInstance(), nullptr);
    // The same empty table succeeded above; without an instance it is refused.
    EXPECT_EQ(b.GetProcAddresses(empty, &count), QVX_LOADDLL_BAD_ARGUMENT);
}

TEST(LoadDLLTest, ProductLibrariesFallBackToTheLibraryFolder) {
    qvtest::TempRegistry registry;
    qvtest::TempDir productFolder;
    ASSERT_TRUE(qvapitest::SetMachineString(kKey, "Folder", productFolder.str()));
    EXPECT_FALSE(CQVXLoadDLL::GetLibraryDirectory().empty());

    TestBinding plain;
    // The folder exists but is empty, so the plain load has nothing to find.
    EXPECT_EQ(plain.LoadDLL(kKey, "Folder", "QVAPILOAD_FALLBACK_TEST.DLL"), 0);
    TestBinding product;
    ASSERT_EQ(product.LoadProductDLL(kKey, "Folder", "QVAPILOAD_FALLBACK_TEST.DLL"), 1);
    auto probe = product.GetInstance()->GetProc<int (*)()>("QvxApiloadFallbackProbe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(), 42);
    // Also fixes the name mapping, from upper case with .DLL to lower case with lib and .so.
    EXPECT_EQ(product.GetInstance()->GetPath(),
              CQVXLoadDLL::GetLibraryDirectory() + "libqvapiload_fallback_test.so");

    // Without the registry's folder nothing is looked for elsewhere.
    qvtest::TempRegistry emptyRegistry;
    TestBinding noFolder;
    EXPECT_EQ(noFolder.LoadProductDLL(kKey, "Folder", "QVAPILOAD_FALLBACK_TEST.DLL"), 0);
}

}  // namespace
