// The item-dictionary library: files, handles and lookups under the rules.
#include "qvdictlib.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

// Drives the dictionary library through its plain function calls, with real files in a temporary
// folder, and compares result codes and texts. J converts the UTF-8 literals to the library's
// double-byte text, so stored and expected names have the same bytes. The fixture opens a context,
// writes and loads a small dictionary, and closes both in reverse order after the test. Lookups go
// through Find, which opens and ends a search of its own around one query; the file tests work
// without the fixture and open their own context.
std::string J(const char* utf8) {
    return platform::text::FromUtf8(utf8);
}

class DictionaryTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so the handles start out
    // null.
    void SetUp() override {
        ASSERT_EQ(InitializeORL(&m_pLib), 0);
        m_strPath = m_dir.file("items.dic");
        // Mixes CRLF and LF line ends, a remark line and an empty line, none of which may count as
        // an entry. The type 0 entry stands after those of type 1 and 16, so the export test can
        // see the sorting.
        qvtest::WriteFile(m_strPath, "QVXITEMDIC\t1\r\nTITLE\t" + J("給与") + "\r\n1\tPAYMAIN\t" +
                                         J("給与計算") + "\r\n16\tEMP-NO\t" + J("社員番号") + "\r\n0\tKBN\t" +
                                         J("区分") + "\n; note\n\n16\tTAX\t" + J("税額") + "\r\n");
        ASSERT_EQ(LoadDictionary(m_pLib, m_strPath.c_str(), &m_pDic), 0);
    }
    void TearDown() override {
        // Null when a test has unloaded the dictionary itself; a second unload would be refused
        // and fail the test.
        if (m_pDic) {
            EXPECT_EQ(UnloadDictionary(m_pLib, m_pDic), 0);
        }
        EXPECT_EQ(QuitORL(m_pLib), 0);
    }
    // Result code and text of one lookup.
    std::pair<int, std::string> Find(int type, const char* name, QVXJPNCONVRULE* rule, int size = 161) {
        void* search = nullptr;
        EXPECT_EQ(FindStart(m_pLib, m_pDic, type, &search), 0);
        // Filled with 'x' so that an empty result proves the library wrote a terminating zero
        // itself.
        std::string buffer(static_cast<size_t>(size), 'x');
        int r = FindInfo(m_pLib, search, rule, name, buffer.data(), size);
        EXPECT_EQ(FindEnd(m_pLib, search), 0);
        return {r, buffer.c_str()};
    }

    qvtest::TempDir m_dir;
    std::string m_strPath;
    void* m_pLib = nullptr;
    void* m_pDic = nullptr;
};

TEST_F(DictionaryTest, LooksNamesUpByTypeAndRule) {
    struct Case {
        int type;
        const char* name;
        // The first value 2 also admits the type 0 entries. With a second value of 6, EMP-NO01 is
        // looked up as EMP-NO and the rest, 01, is added to the text found. With third and fourth
        // values 1 and 2, the last two characters are split off instead. A third value of 2 splits
        // at the given separator, and the sixth value decides whether that separator stays in the
        // result.
        QVXJPNCONVRULE rule;
        const char* expected;
    } cases[] = {
        {1, "PAYMAIN", {1, 0, 0, 0, 0, 0}, "給与計算"},
        {1, "paymain", {1, 0, 0, 0, 0, 0}, "給与計算"},  // COBOL names ignore case
        {16, "PAYMAIN", {1, 0, 0, 0, 0, 0}, ""},         // another item type
        {16, "KBN", {1, 0, 0, 0, 0, 0}, ""},             // common entries need search type 2
        {16, "KBN", {2, 0, 0, 0, 0, 0}, "区分"},
        {16, "EMP-NO01", {1, 6, 0, 0, 0, 0}, "社員番号01"},  // common part by length
        {16, "EMP-NO99", {1, 0, 1, 2, 0, 0}, "社員番号99"},  // variable part by length
        {16, "TAX-A-01", {1, 0, 2, 0, '-', 0}, ""},          // the last separator splits
        {16, "TAX-01", {1, 0, 2, 0, '-', 0}, "税額01"},
        {16, "TAX-01", {1, 0, 2, 0, '-', 1}, "税額-01"},
        {16, "UNKNOWN", {2, 3, 0, 0, 0, 0}, ""},
        {16, "EMP-NO", {1, 6, 0, 0, 0, 0}, "社員番号"},  // a whole match wins
    };
    for (Case& c : cases) {
        auto [r, text] = Find(c.type, c.name, &c.rule);
        // A name that is not found is no error: the code is still 0 and the text is empty.
        EXPECT_EQ(r, 0) << c.name;
        EXPECT_EQ(text, J(c.expected)) << c.name << " type " << c.type;
    }
    // A null rule is accepted and finds a whole name.
    auto [r, text] = Find(1, "PAYMAIN", nullptr);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(text, J("給与計算"));
}

TEST_F(DictionaryTest, CutsLongNamesAtCharacterBoundaries) {
    QVXJPNCONVRULE rule{1, 0, 0, 0, 0, 0};
    // Four double-byte characters into 6 bytes: a fourth half must not show.
    auto [r, text] = Find(1, "PAYMAIN", &rule, 6);
    // The full text needs 8 bytes and a zero. Of 6 bytes, 5 can hold text: two characters take 4,
    // and the fifth would be half a character.
    EXPECT_EQ(r, QVDIC_CUT);
    EXPECT_EQ(text, J("給与"));
    // Here 7 bytes can hold text, so three characters take 6 and one byte stays unused.
    auto [r2, text2] = Find(1, "PAYMAIN", &rule, 8);
    EXPECT_EQ(r2, QVDIC_CUT);
    EXPECT_EQ(text2, J("給与計"));
}

TEST_F(DictionaryTest, InfoExportAndHandles) {
    QVXDICINFO info{};
    ASSERT_EQ(GetDictionaryInfo(m_pLib, m_strPath.c_str(), &info), 0);
    EXPECT_EQ(std::string(info.szTitle), J("給与"));
    EXPECT_EQ(info.nCount, 4);
    const std::string csv = m_dir.file("out.csv");
    ASSERT_EQ(ExportDictionary(m_pLib, m_strPath.c_str(), csv.c_str()), 0);
    // Sorted by item type, not in file order: KBN, third in the file, comes first.
    EXPECT_EQ(qvtest::ReadFile(csv), "0,KBN," + J("区分") + "\r\n1,PAYMAIN," + J("給与計算") +
                                         "\r\n16,EMP-NO," + J("社員番号") + "\r\n16,TAX," + J("税額") +
                                         "\r\n");

    // Handles of another context are refused, and so are stale ones.
    void* other = nullptr;
    ASSERT_EQ(InitializeORL(&other), 0);
    void* search = nullptr;
    EXPECT_EQ(FindStart(other, m_pDic, 1, &search), QVDIC_ERR_HANDLE);
    EXPECT_EQ(UnloadDictionary(other, m_pDic), QVDIC_ERR_HANDLE);
    EXPECT_EQ(QuitORL(other), 0);
    EXPECT_EQ(FindStart(m_pLib, m_pDic, 25, &search), QVDIC_ERR_ARGUMENT);
    ASSERT_EQ(FindStart(m_pLib, m_pDic, 1, &search), 0);
    // Unloading succeeds although a search is still open; that search becomes stale, which the
    // last two checks rely on.
    ASSERT_EQ(UnloadDictionary(m_pLib, m_pDic), 0);
    // Keeps TearDown from unloading the same handle again.
    m_pDic = nullptr;
    char buffer[16];
    EXPECT_EQ(FindInfo(m_pLib, search, nullptr, "PAYMAIN", buffer, sizeof buffer), QVDIC_ERR_HANDLE);
    EXPECT_EQ(FindEnd(m_pLib, search), QVDIC_ERR_HANDLE);
}

TEST(DictionaryFiles, CreateLoadAndRefuseOtherFiles) {
    qvtest::TempDir dir;
    void* lib = nullptr;
    ASSERT_EQ(InitializeORL(&lib), 0);
    const std::string path = dir.file("new.dic");
    QVXDICINFO info{};
    std::snprintf(info.szTitle, sizeof info.szTitle, "%s", J("新規").c_str());
    ASSERT_EQ(CreateEmptyDictionary(lib, path.c_str(), &info), 0);
    EXPECT_EQ(CreateEmptyDictionary(lib, path.c_str(), &info), QVDIC_ERR_EXISTS);
    QVXDICINFO read{};
    ASSERT_EQ(GetDictionaryInfo(lib, path.c_str(), &read), 0);
    EXPECT_EQ(std::string(read.szTitle), J("新規"));
    EXPECT_EQ(read.nCount, 0);

    void* dic = nullptr;
    // In turn: an empty file, a wrong first line, an entry of type 99, and an entry without its
    // text field.
    for (const char* content :
         {"", "not a dictionary\n", "QVXITEMDIC\t1\n99\tA\tB\n", "QVXITEMDIC\t1\n1\tA\n"}) {
        const std::string bad = dir.file("bad.dic");
        qvtest::WriteFile(bad, content);
        EXPECT_EQ(LoadDictionary(lib, bad.c_str(), &dic), QVDIC_ERR_FILE) << content;
        EXPECT_EQ(dic, nullptr);
        EXPECT_EQ(DeleteDictionary(lib, bad.c_str()), QVDIC_ERR_FILE);  // not removed
    }
    EXPECT_EQ(LoadDictionary(lib, dir.file("missing.dic").c_str(), &dic), QVDIC_ERR_FILE);
    EXPECT_EQ(DeleteDictionary(lib, path.c_str()), 0);
    EXPECT_EQ(GetDictionaryInfo(lib, path.c_str(), &read), QVDIC_ERR_FILE);
    EXPECT_EQ(QuitORL(lib), 0);
    EXPECT_EQ(InitializeORL(nullptr), QVDIC_ERR_ARGUMENT);

    char folder[4096];
    ASSERT_EQ(GetORLInstFolder(folder, sizeof folder), 0);
    // The folder is expected to end in a slash, so one is added when the build folder's name lacks
    // it.
    EXPECT_EQ(std::string(folder), qvtest::BuildLibDir() + (qvtest::BuildLibDir().back() == '/' ? "" : "/"));
}

}  // namespace

TEST(DictionaryFiles, CreateMakesTheIndexFilesOfTheSet) {
    qvtest::TempDir dir;
    void* lib = nullptr;
    ASSERT_EQ(InitializeORL(&lib), 0);
    QVXDICINFO info{};
    ASSERT_EQ(CreateEmptyDictionary(lib, dir.file("set.orl").c_str(), &info), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("set.qfl")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("set.qfp")));
    EXPECT_EQ(QuitORL(lib), 0);
}
