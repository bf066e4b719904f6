// The Win32 registry calls: keys, typed values, buffer rules, enumeration,
// deletion and handle errors, against a private hive folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/hive_file.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace platform::registry;
using platform::text::sjis;

namespace {

// Drives the registry calls against hive files in the folder that m_registry provides, comparing
// return codes as well as results. The helpers wrap what the tests repeat: creating a key, setting
// raw bytes or text, reading by size and then data, and listing sub keys. Handles belong to the
// test, which closes them. Some tests write HKCU.reg or HKLM.reg directly and expect the calls to
// see that content. The RegistryDirTest cases use no keys and check how the environment and the
// program's folder decide where the hives lie.
class RegistryTest : public ::testing::Test {
protected:
    // Uses EXPECT because a function that returns a value cannot hold an ASSERT. A failed create
    // is recorded and the test goes on with the key as the call left it.
    HKEY Create(HKEY root, const std::string& path, DWORD* disposition = nullptr,
                REGSAM sam = KEY_ALL_ACCESS) {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, sam,
                                                nullptr, &key, disposition));
        return key;
    }
    // Hands over exactly data.size() bytes, which leaves out the string's own terminator, so a
    // test can store text with no NUL, with NULs inside, or no bytes at all.
    static LONG Set(HKEY key, const std::string& name, DWORD type, const std::string& data) {
        return RegSetValueEx(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size()));
    }
    static std::string SetSz(HKEY key, const std::string& name, const std::string& text) {
        EXPECT_EQ(ERROR_SUCCESS, Set(key, name, REG_SZ, text + '\0'));
        return text;
    }
    // The value's bytes through the two-call pattern (size, then data).
    static LONG Get(HKEY key, const std::string& name, DWORD& type, std::string& data) {
        DWORD size = 0;
        LONG rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size);
        if (rc) return rc;
        // The first call only asked for the size. For an empty value that is 0, yet data() is
        // still not null, so the second call remains a request for data.
        data.assign(size, '\0');
        rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        data.resize(size);
        return rc;
    }
    std::vector<std::string> SubKeys(HKEY key) {
        std::vector<std::string> names;
        for (DWORD i = 0;; ++i) {
            char name[256];
            // size goes in as the room and comes back as the name's length, so it is set again in
            // each round. Left at 4 after "beta", it would be too small for "Default".
            DWORD size = sizeof name;
            LONG rc = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(ERROR_SUCCESS, rc);
            if (rc) break;
            EXPECT_EQ(strlen(name), size);
            names.emplace_back(name, size);
        }
        return names;
    }

    qvtest::TempRegistry m_registry;
};

TEST_F(RegistryTest, CreateReportsDispositionAndOpenIgnoresCase) {
    DWORD disposition = 0;
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\BALDORE\\QV-MIRVEL_32", &disposition);
    EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
    SetSz(key, "Product_Directory", "/opt/qv/");
    RegCloseKey(key);

    // disposition still holds REG_CREATED_NEW_KEY here, so the next check also shows that opening
    // an existing key writes it.
    key = Create(HKEY_LOCAL_MACHINE, "Software\\KORVANE\\baldore\\QV-MIRVEL_32", &disposition);
    EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
    RegCloseKey(key);

    HKEY opened = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\korvane\\BALDORE\\qv-mirvel_32", 0,
                                          KEY_READ, &opened));
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(ERROR_SUCCESS, Get(opened, "PRODUCT_DIRECTORY", type, data));
    EXPECT_EQ(REG_SZ, type);
    // Eight characters and the NUL make 9. The length is given because a plain literal would end
    // at the NUL and compare as 8 bytes.
    EXPECT_EQ(std::string("/opt/qv/\0", 9), data);
    RegCloseKey(opened);

    // The spelling of the first creation stays.
    HKEY korvane = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane", 0, KEY_READ, &korvane));
    EXPECT_EQ(std::vector<std::string>{"BALDORE"}, SubKeys(korvane));
    RegCloseKey(korvane);
}

TEST_F(RegistryTest, UnknownKeysAndValues) {
    // Not null at the start, so the check after the open shows that the failed call cleared it.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing", 0, KEY_READ, &key));
    EXPECT_EQ(nullptr, key);
    key = Create(HKEY_CURRENT_USER, "SOFTWARE\\A");
    DWORD type = 0, size = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "none", nullptr, &type, nullptr, &size));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValue(key, "none"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKey(key, "none"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKey(HKEY_CURRENT_USER, "SOFTWARE\\none\\deeper"));
    RegCloseKey(key);
    // HKCU and HKLM are separate hives.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, KEY_READ, &key));
}

// Walks one value through the buffer sizes around its own: 3 is refused, 4 fits exactly, 8 leaves
// room to spare.
TEST_F(RegistryTest, QueryBufferRules) {
    HKEY key = Create(HKEY_CURRENT_USER, "K");
    ASSERT_EQ(ERROR_SUCCESS, Set(key, "abc", REG_SZ, "abc"));  // set without its NUL
    DWORD type = 0, size = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "abc", nullptr, &type, nullptr, &size));
    EXPECT_EQ(REG_SZ, type);
    EXPECT_EQ(4u, size);  // the NUL counts

    char buf[8];
    memset(buf, 'x', sizeof buf);
    // Three bytes would hold the letters but not the NUL. The refused call must report the 4 bytes
    // needed and the type, and must leave the x fill untouched, so a partial copy would show.
    size = 3;
    type = 0;
    EXPECT_EQ(ERROR_MORE_DATA,
              RegQueryValueEx(key, "abc", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_EQ(4u, size);
    EXPECT_EQ(REG_SZ, type);
    EXPECT_EQ(std::string(8, 'x'), std::string(buf, 8));

    size = 4;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, "abc", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_EQ(4u, size);
    EXPECT_STREQ("abc", buf);

    size = sizeof buf;  // a larger buffer reports the value's own size
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, "abc", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_EQ(4u, size);

    // Data without a size is refused; neither type nor size is fine.
    EXPECT_EQ(ERROR_INVALID_PARAMETER,
              RegQueryValueEx(key, "abc", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "abc", nullptr, nullptr, nullptr, nullptr));

    // One byte asked of a four-byte dword (how the product type is read).
    ASSERT_EQ(ERROR_SUCCESS, Set(key, "n", REG_DWORD, std::string("\x01\0\0\0", 4)));
    // This is a single byte, so a call that copied the whole dword would write past it.
    BYTE one = 0;
    size = 1;
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueEx(key, "n", nullptr, &type, &one, &size));
    EXPECT_EQ(4u, size);
    ASSERT_EQ(ERROR_SUCCESS, Set(key, "b", REG_BINARY, "\x04"));
    size = 1;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "b", nullptr, &type, &one, &size));
    EXPECT_EQ(4, one);
    RegCloseKey(key);
}

// label is the value's name as well as the failure text, so labels must differ by more than case,
// or a later row would overwrite an earlier one.
struct TypedCase {
    const char* label;
    DWORD type;
    std::string data;
};

// Stores each row as a value of one key and expects type and bytes back unchanged. Text rows carry
// their NUL, since a text set without one gains it and would differ from the row. The one-byte
// dword must come back as one byte, not padded to four.
TEST_F(RegistryTest, TypedValuesRoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    const std::vector<TypedCase> cases = {
        {"plain text", REG_SZ, std::string("C:\\P\\Default\0", 13)},
        {"Japanese text", REG_SZ, sjis("保守用データベース") + '\0'},
        {"text with a 0x5C trail byte", REG_SZ, sjis("ソフト表示") + '\0'},
        {"empty text", REG_SZ, std::string(1, '\0')},
        {"text with quotes", REG_SZ, std::string("a \"b\" \\c\0", 10)},
        {"text with a line break", REG_SZ, std::string("a\r\nb\0", 5)},
        {"text with bytes after its NUL", REG_SZ, std::string("a\0b\0", 4)},
        {"invalid CP932 bytes", REG_SZ, std::string("\x81\x20\xFF\0", 4)},
        {"dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
        {"short dword", REG_DWORD, std::string("\x01", 1)},
        {"binary, every byte", REG_BINARY, all},
        {"empty binary", REG_BINARY, std::string()},
        {"expand text", REG_EXPAND_SZ, std::string("%HOME%/x\0", 9)},
        {"multi text", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"other type", 11, std::string("\1\2\3\4\5\6\7\0", 8)},
    };
    HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\Types");
    for (const auto& c : cases) ASSERT_EQ(ERROR_SUCCESS, Set(key, c.label, c.type, c.data)) << c.label;
    RegCloseKey(key);
    // Read back through a fresh handle, so everything came from the file.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Types", 0, KEY_READ, &key));
    for (const auto& c : cases) {
        DWORD type = 0;
        std::string data;
        ASSERT_EQ(ERROR_SUCCESS, Get(key, c.label, type, data)) << c.label;
        EXPECT_EQ(c.type, type) << c.label;
        // Compares the bytes with their NULs. The expand text must therefore come back with %HOME%
        // as written, not replaced.
        EXPECT_EQ(c.data, data) << c.label;
    }
    RegCloseKey(key);
}

// Names that differ only in case are one value: the second set replaces the data and keeps the
// first spelling. With the default value, whose name is empty, that makes 2 values, not 3.
TEST_F(RegistryTest, ValueNamesAreCaseBlindAndKeepSpelling) {
    HKEY key = Create(HKEY_CURRENT_USER, "K");
    SetSz(key, "ActiveSystem", "Default");
    SetSz(key, "ACTIVESYSTEM", "Other");
    SetSz(key, "", "default value");
    DWORD values = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             &values, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(2u, values);
    char name[64];
    DWORD nameSize = sizeof name;
    char data[64];
    DWORD dataSize = sizeof data, type = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValue(key, 0, name, &nameSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataSize));
    EXPECT_STREQ("ActiveSystem", name);
    EXPECT_EQ(12u, nameSize);
    EXPECT_STREQ("Other", data);
    // A null name and an empty name are both the default value.
    dataSize = sizeof data;
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize));
    EXPECT_STREQ("default value", data);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationOrderAndLimits) {
    HKEY key = Create(HKEY_CURRENT_USER, "SystemList");
    // Made in an order that is neither sorted nor reversed. Sub keys must come back sorted without
    // regard to case; a plain byte comparison would put "ALPHA2", "Default" and "Zed" before
    // "alpha".
    for (const char* id : {"beta", "Default", "alpha", "Zed", "ALPHA2"}) RegCloseKey(Create(key, id));
    SetSz(key, "z-first", "1");
    SetSz(key, "a-second", "2");
    EXPECT_EQ((std::vector<std::string>{"alpha", "ALPHA2", "beta", "Default", "Zed"}), SubKeys(key));

    char name[8];
    DWORD size = 6;  // "ALPHA2" needs 7 with its NUL
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyEx(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr));
    size = sizeof name;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyEx(key, 5, name, &size, nullptr, nullptr, nullptr, nullptr));

    // Values come in the order they were first set.
    size = sizeof name;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValue(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("z-first", name);
    size = 3;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValue(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr));
    size = sizeof name;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValue(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr));
    // longName has room for "a-second", so the shortage can only be in the data: "2" with its NUL
    // takes 2 bytes and data has 1. The needed 2 is reported in dataSize.
    char longName[16], data[1];
    DWORD dataSize = sizeof data;
    size = sizeof longName;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValue(key, 1, longName, &size, nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(data), &dataSize));
    EXPECT_EQ(2u, dataSize);

    // The name lengths leave out the NUL while the data length includes it: "a-second" gives 8,
    // but the text "1" gives 2.
    DWORD subKeys = 0, longest = 0, values = 0, longestName = 0, longestData = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr,
                                             &values, &longestName, &longestData, nullptr, nullptr));
    EXPECT_EQ(5u, subKeys);
    EXPECT_EQ(7u, longest);  // "Default"
    EXPECT_EQ(2u, values);
    EXPECT_EQ(8u, longestName);  // "a-second"
    EXPECT_EQ(2u, longestData);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DoubleByteNamesSplitOnlyAtRealSeparators) {
    // The trail byte of "ソ" is 0x5C, the separator's byte.
    const std::string so = sjis("ソ");
    // Stops the test if the converted text lacks this byte, since the checks below would then
    // prove nothing about splitting.
    ASSERT_EQ('\\', so[1]);
    // In CP932 the path is 83 5C 5C 95 5C 5C 58. The first 5C of each pair ends a character and
    // the second separates, which gives three names. A split at each 5C would find empty names
    // between them.
    HKEY key = Create(HKEY_CURRENT_USER, so + "\\" + sjis("表") + "\\X");
    RegCloseKey(key);
    HKEY root = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, so.c_str(), 0, KEY_READ, &root));
    EXPECT_EQ(std::vector<std::string>{sjis("表")}, SubKeys(root));
    RegCloseKey(root);
}

// The same call on SystemList fails while A lies below it and succeeds once A is gone.
// RegDeleteTree needs no such order and removes T with the keys below it in one call.
TEST_F(RegistryTest, DeleteKeyOnlyRemovesLeaves) {
    HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\P\\SystemList\\A");
    SetSz(key, "FolderPath", "/s");
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(HKEY_CURRENT_USER, "SOFTWARE\\P\\SystemList"));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(HKEY_CURRENT_USER, "software\\p\\systemlist\\a"));
    // The handle of a deleted key reports it.
    DWORD size = 0;
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueEx(key, "FolderPath", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_KEY_DELETED, Set(key, "x", REG_SZ, std::string("y\0", 2)));
    RegCloseKey(key);
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(HKEY_CURRENT_USER, "SOFTWARE\\P\\SystemList"));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegDeleteKey(HKEY_CURRENT_USER, ""));

    key = Create(HKEY_CURRENT_USER, "T\\a\\b");
    RegCloseKey(key);
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteTree(HKEY_CURRENT_USER, "T"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, "T", 0, KEY_READ, &key));
}

TEST_F(RegistryTest, DeleteValue) {
    HKEY key = Create(HKEY_CURRENT_USER, "K");
    SetSz(key, "PassWord", "x");
    SetSz(key, "FolderPath", "y");
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "password"));
    DWORD values = 0;
    RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                    nullptr, nullptr);
    EXPECT_EQ(1u, values);
    RegCloseKey(key);
}

// Several values in one change: each stored as RegSetValueEx stores it (a
// text gains its NUL), and a name that cannot be stored sets none of them.
TEST_F(RegistryTest, SeveralValuesAreSetTogetherOrNotAtAll) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Batch");
    const uint32_t seven = 7;
    const std::string dword(reinterpret_cast<const char*>(&seven), sizeof seven);
    ASSERT_EQ(ERROR_SUCCESS, RegSetValues(key, {{"Count", REG_DWORD, dword},
                                                {"Font", REG_SZ, sjis("ＭＳ ゴシック")},
                                                {"Empty", REG_SZ, ""}}));
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(ERROR_SUCCESS, Get(key, "count", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, dword);
    ASSERT_EQ(ERROR_SUCCESS, Get(key, "Font", type, data));
    EXPECT_EQ(data, sjis("ＭＳ ゴシック") + '\0');
    ASSERT_EQ(ERROR_SUCCESS, Get(key, "Empty", type, data));
    EXPECT_EQ(data, std::string(1, '\0'));

    // The valid "Font" stands before the refused name, so a call that stored entries as it went
    // would already have changed it to "Other". The line break is what makes the second name
    // unstorable.
    EXPECT_EQ(ERROR_INVALID_PARAMETER,
              RegSetValues(key, {{"Font", REG_SZ, "Other"}, {"bad\nname", REG_SZ, "x"}}));
    ASSERT_EQ(ERROR_SUCCESS, Get(key, "Font", type, data));
    EXPECT_EQ(data, sjis("ＭＳ ゴシック") + '\0') << "nothing of a refused change is stored";

    HKEY reader = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Batch", 0, KEY_READ, &reader));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValues(reader, {{"Count", REG_DWORD, dword}}));
    RegCloseKey(reader);
    RegCloseKey(key);
}

// What a handle may do follows from the rights it was opened with, not from the key: reader and
// writer are open on the same K, and each is refused what the other may do.
TEST_F(RegistryTest, AccessRightsOfTheHandle) {
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "K"));
    HKEY reader = nullptr, writer = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &reader));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_WRITE, &writer));
    EXPECT_EQ(ERROR_ACCESS_DENIED, Set(reader, "v", REG_SZ, std::string("x\0", 2)));
    // No value v exists yet, but the answer is access denied rather than not found: the right is
    // checked before the name is looked up.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValue(reader, "v"));
    HKEY sub = nullptr;
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              RegCreateKeyEx(reader, "sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, Set(writer, "v", REG_SZ, std::string("x\0", 2)));
    DWORD size = 0;
    // The writer set v just before, yet KEY_WRITE holds no right to query, not even for the size.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryValueEx(writer, "v", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(reader, "v", nullptr, nullptr, nullptr, &size));
    // The WOW64 view flags change nothing.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ | KEY_WOW64_64KEY, &sub));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(sub, "v", nullptr, nullptr, nullptr, &size));
    RegCloseKey(sub);
    RegCloseKey(reader);
    RegCloseKey(writer);
}

TEST_F(RegistryTest, BadHandlesAndPaths) {
    HKEY key = Create(HKEY_CURRENT_USER, "K");
    ASSERT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    // No key is opened between the close and the calls below, so the old handle value cannot have
    // been given to another key.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
    DWORD size = 0;
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueEx(key, "v", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueEx(nullptr, "v", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_LOCAL_MACHINE));  // the roots stay

    HKEY out = nullptr;
    // Both paths hold an empty name, one before a leading separator and one between two
    // separators. Open and create must refuse them alike, although K exists.
    for (const char* bad : {"\\K", "K\\\\x"}) {
        EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKeyEx(HKEY_CURRENT_USER, bad, 0, KEY_READ, &out)) << bad;
        EXPECT_EQ(ERROR_BAD_PATHNAME, RegCreateKeyEx(HKEY_CURRENT_USER, bad, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                     nullptr, &out, nullptr))
            << bad;
    }
    // Names the hive file could not hold are refused, not mangled.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyEx(HKEY_CURRENT_USER, "a\nb", 0, nullptr, 0,
                                                      KEY_ALL_ACCESS, nullptr, &out, nullptr));
    key = Create(HKEY_CURRENT_USER, "K");
    EXPECT_EQ(ERROR_INVALID_PARAMETER, Set(key, "line\nbreak", REG_SZ, std::string("x\0", 2)));
    // 81 begins a two-byte CP932 character that 20 cannot end. TypedValuesRoundTrip stores the
    // same bytes as data; only as a name are they refused.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, Set(key, "\x81\x20", REG_SZ, std::string("x\0", 2)));
    RegCloseKey(key);
}

TEST_F(RegistryTest, OpenSubKeyOfAnOpenKeyAndItself) {
    HKEY base = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane");
    HKEY cobol = Create(base, "COBOL");
    SetSz(cobol, "CurrentVersion", "V72L10");
    HKEY again = nullptr;
    // A null path opens the same key a second time, with a handle and rights of its own.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(cobol, nullptr, 0, KEY_READ, &again));
    DWORD type = 0;
    std::string data;
    EXPECT_EQ(ERROR_SUCCESS, Get(again, "CurrentVersion", type, data));
    RegCloseKey(again);
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL", 0, KEY_READ, &again));
    EXPECT_EQ(ERROR_SUCCESS, Get(again, "currentversion", type, data));
    EXPECT_EQ(std::string("V72L10\0", 7), data);
    RegCloseKey(again);
    RegCloseKey(cobol);
    RegCloseKey(base);
}

TEST_F(RegistryTest, ChangesOfOthersAreSeenAtOnce) {
    HKEY first = Create(HKEY_CURRENT_USER, "SOFTWARE\\P\\QVHOME");
    HKEY second = Create(HKEY_CURRENT_USER, "SOFTWARE\\P\\QVHOME");
    SetSz(first, "hTopDlg", "1234");
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(ERROR_SUCCESS, Get(second, "hTopDlg", type, data));
    EXPECT_EQ(std::string("1234\0", 5), data);

    // A hand edit of the hive file (another program) shows as well.
    qvtest::WriteFile(m_registry.dir() + "/HKCU.reg",
                      "Windows Registry Editor Version 5.00\n\n"
                      "[HKEY_CURRENT_USER\\SOFTWARE\\P\\QVHOME]\n\"hTopDlg\"=\"0\"\n");
    // second was opened before the file was replaced and must still find its key in the new
    // content. The text 0 comes back as 2 bytes, with the NUL that the file does not spell out.
    ASSERT_EQ(ERROR_SUCCESS, Get(second, "hTopDlg", type, data));
    EXPECT_EQ(std::string("0\0", 2), data);
    RegCloseKey(first);
    RegCloseKey(second);
}

TEST_F(RegistryTest, CorruptHiveIsReportedAndKept) {
    const std::string path = m_registry.dir() + "/HKLM.reg";
    const std::string corrupt = "[HKEY_LOCAL_MACHINE\\K]\n\"v\"=bogus\n";
    qvtest::WriteFile(path, corrupt);
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_BADDB, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &key));
    EXPECT_EQ(ERROR_BADDB, RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                          &key, nullptr));
    // A root handle can be written to without an open, so this call has to meet the bad file by
    // itself. The size 2 is "1" and its NUL.
    EXPECT_EQ(ERROR_BADDB,
              RegSetValueEx(HKEY_LOCAL_MACHINE, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2));
    // The refused calls must leave the file byte for byte as it was, or whatever a person could
    // still rescue from it would be gone.
    EXPECT_EQ(corrupt, qvtest::ReadFile(path));
    // A section of another root in a hive file is corrupt too.
    qvtest::WriteFile(path, "[HKEY_CURRENT_USER\\K]\n");
    EXPECT_EQ(ERROR_BADDB, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &key));
}

// One setting of the three variables and the folder it leads to. An empty string makes the rule
// move on to the next variable.
struct DirCase {
    const char* registryDir;
    const char* xdgConfig;
    const char* home;
    const char* expected;
};

TEST(RegistryDirTest, EnvironmentDecides) {
    // The rows give the order of choice: the override is taken as it stands, XDG_CONFIG_HOME gets
    // /qv-mirvel/registry added, and HOME gets /.config/qv-mirvel/registry.
    const DirCase cases[] = {
        {"/r/reg", "/x", "/h", "/r/reg"},
        {"", "/x", "/h", "/x/qv-mirvel/registry"},
        {"", "", "/h", "/h/.config/qv-mirvel/registry"},
    };
    for (const auto& c : cases) {
        qvtest::ScopedEnv reg("QVX_REGISTRY_DIR", c.registryDir);
        qvtest::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfig);
        qvtest::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(c.expected, RegistryDir());
        // The user's hive follows the same rule; the machine's lies with the
        // installation unless the override names a folder.
        EXPECT_EQ(c.expected, HiveDir(Root::CurrentUser));
        // In the first row the override applies to the machine's hive as well. In the other two it
        // is empty, and XDG_CONFIG_HOME and HOME must have no say here.
        EXPECT_EQ(*c.registryDir ? std::string(c.registryDir) : MachineRegistryDir(),
                  HiveDir(Root::LocalMachine));
        EXPECT_EQ(HiveDir(Root::LocalMachine), HiveDir(Root::ClassesRoot));
    }
}

TEST(RegistryDirTest, TheMachineHiveIsFoundFromTheProgramFolder) {
    // The test program lies in <build>/bin, so its installation is <build>.
    const std::string program = ProgramFolder();
    ASSERT_FALSE(program.empty());
    // Drops the last path component: a program in /b/bin gives /b.
    EXPECT_EQ(program.substr(0, program.rfind('/')), InstallFolder());
    EXPECT_EQ(InstallFolder() + "/share/qv-mirvel/registry", MachineRegistryDir());
}

TEST_F(RegistryTest, InstallationTokenIsReadAsTheInstallationFolder) {
    const std::string install = InstallFolder();
    ASSERT_FALSE(install.empty());
    // Both files are written directly, so the token is in them exactly as spelled. "Other" has it
    // after other text and the user's hive has it in front, the two cases that must stay
    // unexpanded.
    qvtest::WriteFile(m_registry.dir() + "/HKLM.reg",
                      "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\P]\n"
                      "\"Dir\"=\"%INSTALLDIR%/share/qv-mirvel/\"\n\"Other\"=\"x %INSTALLDIR%\"\n");
    qvtest::WriteFile(m_registry.dir() + "/HKCU.reg",
                      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\P]\n"
                      "\"Dir\"=\"%INSTALLDIR%/x\"\n");
    HKEY machine = nullptr, user = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "P", 0, KEY_ALL_ACCESS, &machine));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "P", 0, KEY_READ, &user));
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(ERROR_SUCCESS, Get(machine, "Dir", type, data));
    EXPECT_EQ(install + "/share/qv-mirvel/" + '\0', data);
    // Only a leading token counts, and only in the installation's roots.
    ASSERT_EQ(ERROR_SUCCESS, Get(machine, "Other", type, data));
    EXPECT_EQ(std::string("x %INSTALLDIR%") + '\0', data);
    ASSERT_EQ(ERROR_SUCCESS, Get(user, "Dir", type, data));
    EXPECT_EQ(std::string("%INSTALLDIR%/x") + '\0', data);
    // The size query agrees with the expanded text.
    DWORD size = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(machine, "Dir", nullptr, &type, nullptr, &size));
    // With the folder /b this is 2 + 17 + 1 = 20. The stored text, whose token has 12 characters,
    // would give 30.
    EXPECT_EQ(install.size() + std::strlen("/share/qv-mirvel/") + 1, size);
    // A change elsewhere in the hive leaves the stored token as it was.
    SetSz(machine, "New", "1");
    // Looks at the file itself, since a read through the API would show the expanded text. Had the
    // change written that text back, the hive would be tied to the present folder and wrong once
    // the installation moves.
    EXPECT_NE(
        std::string::npos,
        qvtest::ReadFile(m_registry.dir() + "/HKLM.reg").find("\"Dir\"=\"%INSTALLDIR%/share/qv-mirvel/\""));
    RegCloseKey(machine);
    RegCloseKey(user);
}

}  // namespace
