// The library's text helpers: catalogue formatting that fills only what it
// is given, the recorded and shown texts of the analysis library's
// failures, command lines and where the compiler is found.
#include <sys/stat.h>

#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/dbbuild/tests/dbbuild_fixture.h"

namespace dbbuildtest {
namespace {

// A placeholder with no argument left becomes empty while the literal text around it stays: with
// only 176 given, the first %d becomes 176 and the second %d and the %s vanish, leaving "(176, )"
// and the line break. Surplus arguments are dropped. %x, %5d and a lone % at the end are copied as
// they stand and take no argument. The last two rows show that an inserted text is not scanned
// again and that double-byte characters come through whole.
TEST(FormatMessageTest, PlaceholdersTakeOnlyTheArgumentsGiven) {
    struct Case {
        std::string text;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {"(%d, %d)\r\n%s", {"176"}, "(176, )\r\n"},
        {"(%d, %d)\r\n%s", {"3", "176", "detail"}, "(3, 176)\r\ndetail"},
        {"%s and %s and %s and %s", {"a", "b", "c", "d", "e"}, "a and b and c and d"},
        {"no placeholder", {"x"}, "no placeholder"},
        {"%s", {}, ""},
        {"100%% %d%%", {"7"}, "100% 7%"},
        {"%x %5d %", {"1"}, "%x %5d %"},
        {"%ld %lu %i %u", {"1", "2", "3", "4"}, "1 2 3 4"},
        // Arguments are texts, never formats.
        {"%s|%s", {"%s%d%n", "%%"}, "%s%d%n|%%"},
        {sjis("表%s示"), {sjis("ソ")}, sjis("表ソ示")},
    };
    for (const Case& c : cases) EXPECT_EQ(QVXDbFormatMessage(c.text, c.args), c.expected) << c.text;
}

// Words are split at runs of blanks, and quotes keep blanks inside a word and are removed. An
// empty pair of quotes still yields an empty word, so argument positions do not shift. A semicolon
// is an ordinary character here: "b;rm" stays one word, as no shell reads the line.
TEST(CommandLineTest, WordsAndQuotedWords) {
    EXPECT_EQ(QVXSplitCommandLine("/x/kcobolc -i  -i \"/w f/T.cbi\" -M \"/w f/T.cob\""),
              (std::vector<std::string>{"/x/kcobolc", "-i", "-i", "/w f/T.cbi", "-M", "/w f/T.cob"}));
    EXPECT_EQ(QVXSplitCommandLine("a \"\" b;rm -rf x"),
              (std::vector<std::string>{"a", "", "b;rm", "-rf", "x"}));
    EXPECT_TRUE(QVXSplitCommandLine("   ").empty());
}

// The lookup takes the COBOL folder and tries kcobolc in it, then in the bin folder next to it.
// The steps build on each other: the files installed earlier stay in place for the later
// expectations.
TEST(CompilerPathTest, TheCobolFolderThenTheProgramsBesideIt) {
    qvtest::TempDir root;
    fs::create_directories(root.path() / "lib");
    fs::create_directories(root.path() / "bin");
    const std::string lib = root.file("lib");
    // The mode is set by a separate chmod, so the umask has no say in it and a file that already
    // exists, as on the second install into bin, gets the new mode too.
    auto install = [](const std::string& path, mode_t mode) {
        qvtest::WriteFile(path, "#!/bin/sh\n");
        ::chmod(path.c_str(), mode);
    };
    EXPECT_EQ(QVXFindCobolCompiler(lib), "");
    install(root.file("bin/kcobolc"), 0644);  // not a program
    EXPECT_EQ(QVXFindCobolCompiler(lib), "");
    install(root.file("bin/kcobolc"), 0755);
    EXPECT_EQ(QVXFindCobolCompiler(lib), root.file("bin/kcobolc"));
    // A trailing slash on the folder must give the very same path, without a doubled separator.
    EXPECT_EQ(QVXFindCobolCompiler(lib + "/"), root.file("bin/kcobolc"));
    // Both places now hold an executable, so this result proves the order: the folder itself comes
    // before bin.
    install(root.file("lib/kcobolc"), 0755);
    EXPECT_EQ(QVXFindCobolCompiler(lib), root.file("lib/kcobolc"));
    EXPECT_EQ(QVXFindCobolCompiler(""), "");
    // The search path is never looked at.
    qvtest::TempDir elsewhere;
    fs::create_directories(elsewhere.path() / "lib");
    // PATH points at the folder that holds an executable kcobolc, so a fallback to the search path
    // would give a non-empty result here.
    qvtest::ScopedEnv path("PATH", lib);
    EXPECT_EQ(QVXFindCobolCompiler(elsewhere.file("lib")), "");
}

class SheetMessageTest : public DbBuildTest {
protected:
    // EXPECT is used since the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    std::unique_ptr<CQVXDbPropSheet> Sheet(int quiet, int automatic) {
        auto sheet = std::make_unique<CQVXDbPropSheet>();
        sheet->m_bExistingEntry = 1;  // the catalogues only
        sheet->m_bQuiet = quiet;
        sheet->m_bAutomatic = automatic;
        EXPECT_EQ(sheet->InitialDbase(), 1);
        return sheet;
    }
    // Fills the error record that ReportDbError reads. The whole record is cleared first, so a
    // case cannot inherit codes or detail from the one before it.
    static void Codes(CQVXDbPropSheet& sheet, int oType, int oCode, int aType, int aCode,
                      const char* detail) {
        tagKTAERRORINFO& e = sheet.m_pNamePage->m_ErrorInfo;
        e = {};
        e.oType = oType;
        e.oCode = oCode;
        e.aType = aType;
        e.aCode = aCode;
        std::snprintf(e.message, sizeof e.message, "%s", detail);
    }
};

// In quiet mode the one value filled in is oCode, and the other placeholder goes empty. A nonzero
// oType picks the object message: 99 with code 176 gives 176 in the first place. With oType 0 and
// aType 30 the call message is picked, yet the value shown is still oCode, 5.
TEST_F(SheetMessageTest, QuietRecordsFillTheObjectCodeOnly) {
    auto sheet = Sheet(1, 0);
    Codes(*sheet, 99, 176, 0, 0, "PAY.qfl");
    sheet->ReportDbError();
    EXPECT_EQ(sheet->m_strLastMessage,
              QuietText("MS_DBM_ERR_0819",
                        sjis("解析ライブラリでエラーが発生しました。（対象：176、コード：）\r\n")));
    Codes(*sheet, 0, 5, 30, 9, "");
    sheet->ReportDbError();
    EXPECT_EQ(sheet->m_strLastMessage,
              QuietText("MS_DBM_ERR_0919",
                        sjis("解析ライブラリの呼び出しでエラーが発生しました。（種別：5、コード：）\r\n")));
    // No codes are set in between, so the 5 comes from the record filled for the previous message.
    EXPECT_EQ(sheet->FormatQuietMessage("MS_DBM_ERR_0213"),
              QuietText("MS_DBM_ERR_0213", sjis("データベースを作成できませんでした。\r\n5")));
}

// A nonzero oType selects the object texts and shows oType and oCode; with oType 0 the call texts
// show aType and aCode. The wording depends on the type: 99 and 8 have a line for the detail,
// which for 8 with an empty detail leaves a line break and a blank, while 2, 12 and 22 have none.
TEST_F(SheetMessageTest, ShownTextsCarryEveryValue) {
    auto sheet = Sheet(0, 1);
    struct Case {
        int oType, oCode, aType, aCode;
        const char* detail;
        std::string expected;
    } cases[] = {
        {2, 3, 0, 0, "", sjis("解析ライブラリでエラーが発生しました。（対象2、コード：3）")},
        {99, 176, 0, 0, "PAY.qfl",
         sjis("解析ライブラリでエラーが発生しました。（対象：99、コード：176）\r\nPAY.qfl")},
        {0, 0, 12, 4, "", sjis("解析ライブラリの呼び出しでエラーが発生しました。（種別12、コード：4）")},
        {0, 0, 8, 4, "", sjis("解析ライブラリの呼び出しでエラーが発生しました。（種別：8、コード：4）\r\n ")},
        {0, 0, 22, 1, "", sjis("解析ライブラリの呼び出しでエラーが発生しました。（種別22、コード：1）")},
    };
    for (const Case& c : cases) {
        Codes(*sheet, c.oType, c.oCode, c.aType, c.aCode, c.detail);
        sheet->ReportDbError();
        EXPECT_EQ(sheet->m_strLastMessage, c.expected) << c.oType << "/" << c.aType;
    }
    // A ready text of the name page goes under the message that takes one.
    Codes(*sheet, 0, 0, 0, 0, "");
    sheet->m_pNamePage->SetError("DeleteDB error\n  oType 0\n");
    sheet->ReportDbError();
    EXPECT_EQ(sheet->m_strLastMessage,
              sjis("データベースを作成できませんでした。\r\n") + "DeleteDB error\n  oType 0\n");
}

// With no target list there is nothing to build. CreateDbase must report that as a return value of
// 0, with the message already in m_strLastMessage when it returns, and SaveSmf must then refuse as
// well.
TEST_F(SheetMessageTest, AWorkerWithNothingToBuildFailsOnTheSheetsThread) {
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_bQuiet = 1;
    sheet->m_bHideProgress = 1;
    sheet->m_bExistingEntry = 1;
    ASSERT_EQ(sheet->InitialDbase(), 1);
    EXPECT_EQ(sheet->CreateDbase(), 0);
    EXPECT_EQ(sheet->m_strLastMessage,
              QuietText("MS_DBM_ERR_0236", QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0236"), {"0"})));
    EXPECT_EQ(sheet->SaveSmf(), 0);
}

// The catalogue has to be removed before InitialDbase runs. After that failure the later calls
// must fail too, each with its own value: 0 from CreateDbase, -1 from DelDatabase.
TEST_F(SheetMessageTest, WithoutCataloguesNothingRuns) {
    fs::remove(product.file("MSGFILE.CSV"));
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_bExistingEntry = 1;
    EXPECT_EQ(sheet->InitialDbase(), 0);
    EXPECT_EQ(sheet->CreateDbase(), 0);
    EXPECT_EQ(sheet->DelDatabase(&sys, nullptr), -1);
    EXPECT_TRUE(sheet->m_strLastMessage.empty());
}

}  // namespace
}  // namespace dbbuildtest
