// The dictionary, form reader and form print bindings against stand-in
// libraries with the same entry names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "foundation/apiload/CQVXDicAPI.h"
#include "foundation/apiload/CQVXFormAPI.h"
#include "foundation/apiload/CQVXTolpAPI.h"
#include "foundation/apiload/QVXDictionaryProbe.h"
#include "foundation/apiload/tests/registry_support.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/testing/qvtest.h"

namespace {

// Checks three product bindings and the dictionary probe. Tests of the bindings write the product
// folder, and for form print also a runtime level, into a temporary registry, then load and
// compare answers that depend on the arguments, so that a lost or swapped argument shows. The
// probe tests instead hand over a folder directly and steer the library through environment
// variables, reading back its end calls from a log file.
const char* const kTolpKey = "Software\\Korvane\\Install\\Tolp";

class ProductApiTest : public ::testing::Test {
protected:
    // The ASSERT leaves only this helper, not the test that called it; a failed write is reported,
    // but the test carries on.
    void SetProductFolder(const char* folder) {
        ASSERT_TRUE(
            qvapitest::SetMachineString(QVX_PRODUCT_KEY, "Product_Directory", qvapitest::ModFolder(folder)));
    }
    // A fixture member, so each test starts with its own registry and sees no values from the one
    // before.
    qvtest::TempRegistry m_registry;
};

// Without Load the bindings must answer by themselves: -3 for the dictionary, 0 for form reading
// and printing.
TEST_F(ProductApiTest, UnloadedBindingsAnswerFixedValues) {
    CQVXDicAPI dic;
    void* p = nullptr;
    char buffer[8] = {};
    EXPECT_EQ(dic.InitializeORL(&p), -3);
    EXPECT_EQ(dic.FindInfo(nullptr, nullptr, nullptr, "A", buffer, 8), -3);
    EXPECT_EQ(dic.GetORLInstFolder(buffer, 8), -3);
    CQVXFormAPI form;
    EXPECT_EQ(form.fcrmain(nullptr, nullptr, nullptr, 1), 0);
    EXPECT_EQ(form.fcmfree(nullptr, nullptr, 2), 0);
    CQVXTolpAPI tolp;
    EXPECT_EQ(tolp.PsOpen(buffer, 1), 0u);
    uint16_t code = 0;
    EXPECT_EQ(tolp.PsWrite(1, buffer, nullptr, &code), 0);
    // Returns nothing, so the check is that the call comes back at all.
    tolp.PsClose(1);
}

TEST_F(ProductApiTest, DictionaryPassesArgumentsAndResults) {
    SetProductFolder("product");
    CQVXDicAPI dic;
    ASSERT_EQ(dic.Load(), 1);
    HINSTANCE first = dic.GetInstance();
    EXPECT_EQ(dic.Load(), 1);
    EXPECT_EQ(dic.GetInstance(), first);  // loaded once

    void* library = nullptr;
    EXPECT_EQ(dic.InitializeORL(&library), 0);
    // The handle is compared as a number and must not be followed.
    EXPECT_EQ(library, reinterpret_cast<void*>(0x1234));
    void* dictionary = nullptr;
    EXPECT_EQ(dic.LoadDictionary(library, "/d.dic", &dictionary), 0);
    EXPECT_EQ(dictionary, reinterpret_cast<void*>(0x5678));
    EXPECT_EQ(dic.FindStart(library, dictionary, 9, nullptr), 9);
    char result[161] = {};
    EXPECT_EQ(dic.FindInfo(library, nullptr, nullptr, "SYAIN-NO", result, sizeof result), 0);
    EXPECT_STREQ(result, "SYAIN-NO");
    EXPECT_EQ(dic.CreateEmptyDictionary(library, "abc", nullptr), 3);
    EXPECT_EQ(dic.QuitORL(library), 1);
    EXPECT_EQ(dic.GetORLInstFolder(result, sizeof result), 12);
    EXPECT_STREQ(result, "/opt/orl");

    dic.UnLoad();
    EXPECT_EQ(dic.GetInstance(), nullptr);
    EXPECT_EQ(dic.InitializeORL(&library), -3);
    ASSERT_EQ(dic.Load(), 1);  // loads again after UnLoad
}

TEST_F(ProductApiTest, FormReaderPassesModes) {
    SetProductFolder("product");
    CQVXFormAPI form;
    ASSERT_EQ(form.Load(), 1);
    EXPECT_EQ(form.fcrmain(nullptr, nullptr, nullptr, 1), 101);
    EXPECT_EQ(form.fcmfree(nullptr, nullptr, 2), 202);
}

TEST_F(ProductApiTest, MissingProductFolderValueFails) {
    CQVXDicAPI dic;
    EXPECT_EQ(dic.Load(), 0);
    EXPECT_EQ(dic.GetInstance(), nullptr);
    EXPECT_EQ(dic.InitializeORL(nullptr), -3);
}

TEST_F(ProductApiTest, FormPrintNeedsAUsableRuntimeLevel) {
    SetProductFolder("product");
    // The version is compared as a number: V2 fails against V10 although it sorts after it as
    // text, and V11 passes without a level. One literal is split because the 0 would otherwise be
    // read as part of the \x81 escape.
    const std::pair<const char*, int> cases[] = {
        {"V10L10", 1},
        {"V1x0", 0},
        {"V9L10", 0},
        {"V0x", 0},
        {"", 0},
        {"v10L10", 0},
        {"V\x81"
         "0L10",
         0},
        {"V11", 1},
        {"V2", 0},
    };
    for (const auto& [level, expected] : cases) {
        ASSERT_TRUE(qvapitest::SetMachineString(kTolpKey, "VersionLevel", level));
        // A new binding for each level, so an instance loaded by an earlier case cannot hide a
        // refusal.
        CQVXTolpAPI tolp;
        EXPECT_EQ(tolp.Load(), expected) << level;
        EXPECT_EQ(tolp.GetInstance() != nullptr, expected == 1) << level;
    }
    CQVXTolpAPI absent;
    // Covers the fixture's registry, and with it the level left by the loop; the product folder is
    // therefore written again, leaving the runtime level as the one thing absent.
    qvtest::TempRegistry noRuntime;
    SetProductFolder("product");
    EXPECT_EQ(absent.Load(), 0);
    EXPECT_EQ(absent.GetInstance(), nullptr);
}

TEST_F(ProductApiTest, FormPrintCallsThrough) {
    SetProductFolder("product");
    ASSERT_TRUE(qvapitest::SetMachineString(kTolpKey, "VersionLevel", "V10L10"));
    CQVXTolpAPI tolp;
    ASSERT_EQ(tolp.Load(), 1);
    char path[] = "/tmp/out.prn";
    // The two calls differ only in the second argument, and so do the answers, which proves that
    // it arrives.
    EXPECT_EQ(tolp.PsOpen(path, 1), 2u);
    EXPECT_EQ(tolp.PsOpen(path, 0), 1u);
    char form[] = "FORM1";
    EXPECT_EQ(tolp.PsSetFormatsize(5, form, 3), 8);
    char page[] = "PAGE";
    uint16_t code = 0;
    EXPECT_EQ(tolp.PsWrite(2, page, nullptr, &code), 1);
    // Compared as two characters in memory, so byte order does not matter.
    EXPECT_EQ(std::memcmp(&code, "00", 2), 0);
    EXPECT_EQ(tolp.PsWrite_Part(2, nullptr, nullptr, &code), 1);
    EXPECT_EQ(code, 7);
    tolp.PsClose(77);
    auto lastClosed = tolp.GetInstance()->GetProc<int (*)()>("QvxTestLastClosed");
    ASSERT_NE(lastClosed, nullptr);
    // PsClose has no result, so an extra entry of the library tells which number reached it.
    EXPECT_EQ(lastClosed(), 77);
}

TEST_F(ProductApiTest, OneMissingEntryLeavesNothingLoaded) {
    SetProductFolder("partial");
    ASSERT_TRUE(qvapitest::SetMachineString(kTolpKey, "VersionLevel", "V10L10"));
    CQVXTolpAPI tolp;
    EXPECT_EQ(tolp.Load(), 0);
    // The file could be opened but lacks an entry; the instance must be given up again.
    EXPECT_EQ(tolp.GetInstance(), nullptr);
    char path[] = "/tmp/out.prn";
    EXPECT_EQ(tolp.PsOpen(path, 1), 0u);
}

}  // namespace

namespace {

// The probe asks the library's start entry only: a library with nothing
// else is usable, and its end entry gets back whatever handle the start
// gave, also the null one of a refused start.
TEST(DictionaryProbe, OnlyTheStartAndEndEntriesAreAsked) {
    qvtest::TempDir dir;
    const std::string log = dir.file("calls.txt");
    qvtest::ScopedEnv logEnv("QVAPITEST_PROBE_LOG", log.c_str());
    const struct {
        const char* folder;
        const char* init;
        QVXDictionaryProbe result;
        const char* calls;
    } cases[] = {
        {"probe", "0", QVXDictionaryProbe::usable, "quit set\n"},
        {"probe", "-1", QVXDictionaryProbe::notUsable, "quit null\n"},
        {"probe_noquit", "0", QVXDictionaryProbe::usable, ""},
        {"probe_noinit", "0", QVXDictionaryProbe::unavailable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.init);
        // The library appends to the log, so lines from the previous case have to go first.
        std::filesystem::remove(log);
        qvtest::ScopedEnv initEnv("QVAPITEST_PROBE_INIT", c.init);
        EXPECT_EQ(QVXProbeDictionary(qvapitest::ModFolder(c.folder)), c.result);
        // No log file means that the end entry was not called, and counts as empty text.
        EXPECT_EQ(std::filesystem::exists(log) ? qvtest::ReadFile(log) : std::string(), c.calls);
    }
}

TEST(DictionaryProbe, AnswersFromTheLibraryOfTheFolder) {
    // The stand-in answers its initialisation with a handle of its own: the
    // probe gives it back through QuitORL only.
    EXPECT_EQ(QVXProbeDictionary(qvapitest::ModFolder("product")), QVXDictionaryProbe::usable);
    // A folder whose library cannot be loaded.
    qvtest::TempDir broken;
    // The file is present under the expected name, so it is the loading that fails and not the
    // search.
    qvtest::WriteFile(broken.file("libqvdictlib.so"), "not a library");
    EXPECT_EQ(QVXProbeDictionary(broken.str()), QVXDictionaryProbe::unavailable);
}

}  // namespace
