// .reg text: parsing rules, error reports, import and export round trips.
#include "platform/registry/reg_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace platform::registry;
using platform::text::sjis;

namespace {

// Returns the raw data of a value, with the final NUL of a text, or a marker in angle brackets
// that tells a missing key from a missing value. If the key does not open, *type is left as it
// was.
std::string Query(HKEY root, const char* path, const char* name, DWORD* type = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    DWORD size = 0, t = 0;
    std::string data;
    // The first call has no buffer and only tells the size; the second fills a string of exactly
    // that size.
    if (RegQueryValueEx(key, name, nullptr, &t, nullptr, &size) == ERROR_SUCCESS) {
        data.resize(size);
        RegQueryValueEx(key, name, nullptr, &t, reinterpret_cast<BYTE*>(data.data()), &size);
    } else {
        data = "<no value>";
    }
    if (type) *type = t;
    RegCloseKey(key);
    return data;
}

TEST(RegTextParse, AcceptsTheFormsOfAnExport) {
    // Mixes a byte order mark, CRLF line ends, comments, spaces around '=', a continued hex list
    // and both the long and short root names, so one parse covers them together.
    const std::string text =
        "\xEF\xBB\xBF"
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; the product key\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\BALDORE\\QV-MIRVEL_32]\r\n"
        "\"Product_Directory\"=\"C:\\\\P\\\\\"\r\n"
        "  ; an indented comment\r\n"
        "\"ProductType\"=hex:01\r\n"
        "@=\"default\"\r\n"
        "\"Count\" = dword:0000001A\r\n"
        "\"Long\"=hex:00,01,02,\\\r\n"
        "  03,04\r\n"
        "\"Multi\"=hex(7):61,00,00\r\n"
        "\"Empty\"=hex:\r\n"
        "[HKLM\\SOFTWARE\\日本語]\r\n"
        "\"名前\"=\"値\"\r\n";
    std::vector<RegTextSection> sections;
    std::string error;
    ASSERT_TRUE(ParseRegText(text, sections, error)) << error;
    ASSERT_EQ(2u, sections.size());
    const auto& product = sections[0];
    EXPECT_EQ(Root::LocalMachine, product.root);
    EXPECT_EQ((std::vector<std::string>{"SOFTWARE", "Korvane", "BALDORE", "QV-MIRVEL_32"}), product.path);
    ASSERT_EQ(7u, product.values.size());
    EXPECT_EQ(std::string("C:\\P\\\0", 6), product.values[0].data);
    EXPECT_EQ(REG_SZ, product.values[0].type);
    EXPECT_EQ("\x01", product.values[1].data);
    EXPECT_EQ(REG_BINARY, product.values[1].type);
    // "@" stands for the default value, whose name is empty.
    EXPECT_EQ("", product.values[2].name);
    // A dword is kept as four bytes with the lowest first: 0000001A becomes 1A 00 00 00.
    EXPECT_EQ(std::string("\x1A\0\0\0", 4), product.values[3].data);
    EXPECT_EQ(REG_DWORD, product.values[3].type);
    // The backslash at the line end joins the next line to the list, so 00,01,02 and 03,04 give
    // one value of five bytes.
    EXPECT_EQ(std::string("\0\1\2\3\4", 5), product.values[4].data);
    EXPECT_EQ(REG_MULTI_SZ, product.values[5].type);
    // Hex data is taken byte for byte: 61,00,00 is "a" and two NULs, and no further NUL is added.
    EXPECT_EQ(std::string("a\0\0", 3), product.values[5].data);
    // A list without bytes still makes a value, the seventh of those counted above, with empty
    // data.
    EXPECT_EQ("", product.values[6].data);
    // Texts arrive as CP932.
    EXPECT_EQ(sjis("日本語"), sections[1].path[1]);
    EXPECT_EQ(sjis("名前"), sections[1].values[0].name);
    EXPECT_EQ(sjis("値") + '\0', sections[1].values[0].data);
}

struct BadText {
    const char* text;
    const char* message;  // expected start of the error
};

TEST(RegTextParse, ReportsTheLineAndTheReason) {
    const BadText cases[] = {
        {"\"v\"=\"x\"\n", "line 1: a value before the first key"},
        {"[HKEY_SOMEWHERE\\K]\n", "line 1: unknown root"},
        {"\n[HKLM\\K\n", "line 2: a key line must end with ']'"},
        {"[HKLM\\K\\\\L]\n", "line 1: empty key name"},
        {"[-HKLM\\K]\n", "line 1: removing keys is not supported"},
        {"[HKLM\\K]\n\"v\"=-\n", "line 2: removing values is not supported"},
        {"[HKLM\\K]\n\"v\"=hex:1,zz\n", "line 2: bad byte 'zz'"},
        {"[HKLM\\K]\n\"v\"=hex:100\n", "line 2: bad byte '100'"},
        {"[HKLM\\K]\n\"v\"=dword:123456789\n", "line 2: a dword takes 1 to 8 hex digits"},
        {"[HKLM\\K]\n\"v\"=\"open\n", "line 2: a quoted text is not closed"},
        {"[HKLM\\K]\n\"v\"=\"a\\n\"\n", "line 2: only"},
        {"[HKLM\\K]\n\"v\"=\"a\" junk\n", "line 2: text after the closing quote"},
        {"[HKLM\\K]\n\"v\"=hex:01,\\\n", "line 2: a hex list ends with a backslash"},
        {"[HKLM\\K]\n\"v\"\n", "line 2: expected '='"},
        {"[HKLM\\K]\nv=1\n", "line 2: expected a key line"},
        {"[HKLM\\K]\n\"\"=\"x\"\n", "line 2: an empty value name"},
        {"[HKLM\\K]\n\"v\"=\"\xE2\x82\xAC\"\n", "line 2: the text has characters that CP932 cannot hold"},
        {"[HKLM\\K]\n\"v\"=\"\xFF\"\n", "line 2: the text has characters that CP932 cannot hold"},
    };
    for (const auto& c : cases) {
        std::vector<RegTextSection> sections;
        std::string error;
        EXPECT_FALSE(ParseRegText(c.text, sections, error)) << c.text;
        // rfind with position 0 looks only at the start of the string, so the result is 0 exactly
        // when the error begins with the expected message.
        EXPECT_EQ(0u, error.rfind(c.message, 0)) << c.text << " gave: " << error;
    }
}

class RegTextImport : public ::testing::Test {
protected:
    qvtest::TempRegistry m_registry;
};

// Writes values that are hard to put in text, exports them, imports the text into an empty
// registry and exports again. Equal texts at the end show that nothing was lost or reordered on
// the way.
TEST_F(RegTextImport, ExportImportRoundTrip) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\P\\ToolInit\\Word_Init", 0, nullptr,
                                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    const std::string font = sjis("ＭＳ 明朝") + '\0';
    RegSetValueEx(key, "ImageFontName", 0, REG_SZ, reinterpret_cast<const BYTE*>(font.data()), font.size());
    // A NUL and a line break inside a REG_SZ cannot stand between quotes on one line, so the
    // export has to fall back to hex(1), which keeps the type and all six bytes.
    const std::string odd("x\0y\r\n\0", 6);
    RegSetValueEx(key, "Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(odd.data()), odd.size());
    const BYTE dword[4] = {1, 0, 0, 0};
    RegSetValueEx(key, "Font \"Size\"", 0, REG_DWORD, dword, 4);
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\P\\SystemList\\Default", 0, nullptr,
                                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    const BYTE zero = 0;
    RegSetValueEx(key, "SystemType", 0, REG_BINARY, &zero, 1);
    RegCloseKey(key);

    HKEY software = nullptr;
    // The key is opened in lower case, but the export must show the spelling it was created with,
    // SOFTWARE.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_READ, &software));
    std::string exported;
    ASSERT_EQ(ERROR_SUCCESS, ExportRegText(software, exported));
    RegCloseKey(software);
    EXPECT_EQ(0u, exported.find("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE]\n"));
    EXPECT_NE(std::string::npos, exported.find("\"ImageFontName\"=\"ＭＳ 明朝\"\n"));  // UTF-8
    EXPECT_NE(std::string::npos, exported.find("\"Font \\\"Size\\\"\"=dword:00000001\n"));
    EXPECT_NE(std::string::npos, exported.find("\"Odd\"=hex(1):78,00,79,0d,0a,00\n"));
    // The two lines are searched as one text, which also proves that the value stands directly
    // below its own key.
    EXPECT_NE(std::string::npos, exported.find("[HKEY_CURRENT_USER\\SOFTWARE\\P\\SystemList\\Default]\n"
                                               "\"SystemType\"=hex:00\n"));

    // From here on the calls use a second, empty registry, so what the queries find can only come
    // from the import.
    qvtest::TempRegistry other;
    std::string error;
    ASSERT_EQ(ERROR_SUCCESS, ImportRegText(exported, &error)) << error;
    // The exported text is UTF-8, while the query must return the original CP932 bytes, so this
    // checks the conversion in both directions.
    EXPECT_EQ(font, Query(HKEY_CURRENT_USER, "SOFTWARE\\P\\ToolInit\\Word_Init", "ImageFontName"));
    EXPECT_EQ(odd, Query(HKEY_CURRENT_USER, "SOFTWARE\\P\\ToolInit\\Word_Init", "Odd"));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE", 0, KEY_READ, &software));
    std::string again;
    ASSERT_EQ(ERROR_SUCCESS, ExportRegText(software, again));
    RegCloseKey(software);
    EXPECT_EQ(exported, again);
}

TEST_F(RegTextImport, ImportMergesIntoWhatIsThere) {
    ASSERT_EQ(ERROR_SUCCESS, ImportRegText("[HKLM\\A]\n\"keep\"=\"1\"\n\"over\"=\"old\"\n"));
    // The second text spells the root, the key and the value name differently from the first. It
    // must still reach the same value, and it also touches a second hive, HKCR.
    ASSERT_EQ(ERROR_SUCCESS,
              ImportRegText("[HKEY_LOCAL_MACHINE\\a]\n\"OVER\"=\"new\"\n[HKCR\\.x]\n@=\"t\"\n"));
    // "keep" is not named by the second import and stays, while "over" takes the new text although
    // it was given as "OVER".
    EXPECT_EQ(std::string("1\0", 2), Query(HKEY_LOCAL_MACHINE, "A", "keep"));
    EXPECT_EQ(std::string("new\0", 4), Query(HKEY_LOCAL_MACHINE, "A", "over"));
    EXPECT_EQ(std::string("t\0", 2), Query(HKEY_CLASSES_ROOT, ".x", ""));
}

TEST_F(RegTextImport, BadTextChangesNothing) {
    std::string error;
    EXPECT_EQ(ERROR_INVALID_DATA, ImportRegText("[HKLM\\A]\n\"v\"=\"1\"\n[HKCU\\B]\n\"w\"=oops\n", &error));
    EXPECT_EQ("line 4: unknown value form", error);
    EXPECT_EQ("<no key>", Query(HKEY_LOCAL_MACHINE, "A", "v"));
    // The HKLM hive file must not even have been created.
    EXPECT_FALSE(std::filesystem::exists(m_registry.dir() + "/HKLM.reg"));
}

TEST_F(RegTextImport, HiveFileIsUtf8RegText) {
    ASSERT_EQ(ERROR_SUCCESS, ImportRegText("[HKLM\\SOFTWARE\\会社]\n\"名\"=\"値\"\n\"n\"=dword:ff\n"));
    // SOFTWARE gets a section of its own although the import named only the key below it. The
    // short root is written out in full, ff is padded to eight digits, and a blank line closes
    // each section.
    EXPECT_EQ(
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\会社]\n"
        "\"名\"=\"値\"\n"
        "\"n\"=dword:000000ff\n\n",
        qvtest::ReadFile(m_registry.dir() + "/HKLM.reg"));
}

}  // namespace
