// Names between the system's CP932 and the file system's character set.
#include "platform/fs/native_name.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>

#include "platform/fs/current_folder.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using platform::fs::FromNativeName;
using platform::fs::NameEncodingFor;
using platform::fs::ToNativeName;
using platform::text::sjis;

// Checks that file names pass correctly between CP932, which the program uses, and the character
// set on disk. The first tests call the conversion functions directly, naming the set or the
// locale values as arguments, so they do not depend on the environment. The UserNames tests then
// go through the file layer on a real folder and compare its result with the raw bytes that
// readdir returns. In expected values, sjis() marks a CP932 name, while a plain literal holds the
// UTF-8 bytes found on disk.
struct NameCase {
    const char* what;
    std::string native;  // bytes on disk (UTF-8 file system)
    bool convertible;    // has an exact CP932 form
    std::string system;  // the CP932 name, or its form for messages
};

// Holds no state of its own; each row of the Utf8 list below becomes one run of the test.
class NameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTable, ReadFromDiskAndBack) {
    const NameCase& c = GetParam();
    std::string system;
    // The output is filled even when the call returns false: it then holds the form for messages,
    // with question marks, which the next check compares.
    EXPECT_EQ(FromNativeName(c.native, "UTF-8", system), c.convertible) << c.what;
    EXPECT_EQ(system, c.system) << c.what;
    // Only an exact name can make the way back. A question mark no longer tells which character it
    // replaced, so the other rows stop here.
    if (c.convertible) {
        std::string native;
        ASSERT_TRUE(ToNativeName(system, "UTF-8", native)) << c.what;
        EXPECT_EQ(native, c.native) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, NameTable,
    ::testing::Values(
        NameCase{"ascii", "/src/PROG01.cob", true, "/src/PROG01.cob"},
        NameCase{"full-width kana", "/src/データ.cob", true, sjis("/src/データ.cob")},
        NameCase{"half-width kana", "ｶﾅ.cbl", true, sjis("ｶﾅ.cbl")},
        NameCase{"kanji folder and file", "/給与/従業員.cbl", true, sjis("/給与/従業員.cbl")},
        NameCase{"a vendor character of the code page", "①ⅰ.cob", true, sjis("①ⅰ.cob")},
        NameCase{"hangul, outside the code page", "/src/한글.cob", false, "/src/??.cob"},
        NameCase{"outside the plane", "a😀b", false, "a?b"},
        NameCase{"yen sign, which would come back as a backslash", "¥100.cob", false, "?100.cob"},
        NameCase{"wave dash, which would come back as the full-width tilde", "1〜2", false, "1?2"},
        NameCase{"kanji beside an outside character", "給与é", false, sjis("給与") + "?"},
        NameCase{"bytes that are not UTF-8",
                 "\xFF\xFE"
                 "A.cob",
                 false, "??A.cob"},
        NameCase{"a cut sequence",
                 "\xE7\xB5"
                 "X",
                 false, "??X"}));

TEST(NativeName, SystemBytesThatAreNotCp932HaveNoNativeForm) {
    // Starts non-empty so that the check for an empty result proves the failed call cleared it.
    // The input ends in 0x81, a lead byte with no trail byte after it.
    std::string native = "x";
    EXPECT_FALSE(ToNativeName("A\x81", "UTF-8", native));
    EXPECT_TRUE(native.empty());
}

TEST(NativeName, AShiftJisFileSystemKeepsTheBytes) {
    std::string out;
    const std::string name = sjis("給与/従業員.cbl");
    ASSERT_TRUE(ToNativeName(name, "CP932", out));
    EXPECT_EQ(out, name);
    ASSERT_TRUE(FromNativeName(name, "CP932", out));
    EXPECT_EQ(out, name);
}

TEST(NativeName, AnotherSetOfTheLocale) {
    std::string native, back;
    ASSERT_TRUE(ToNativeName(sjis("給与.cob"), "EUC-JP", native));
    EXPECT_EQ(native, "\xB5\xEB\xCD\xBF.cob");
    ASSERT_TRUE(FromNativeName(native, "EUC-JP", back));
    EXPECT_EQ(back, sjis("給与.cob"));
}

// The first argument outranks the second, and the second the third: a UTF-8 first value beats an
// SJIS second one, and a Shift_JIS second value beats a UTF-8 third one. The set is the part after
// the dot and before any "@", so "ja_JP.eucJP@x" gives "eucJP". Both Shift_JIS spellings become
// CP932, and an unknown set falls back to UTF-8.
TEST(NativeName, TheSetFollowsTheLocale) {
    struct {
        const char *all, *ctype, *lang, *set;
    } cases[] = {
        {nullptr, nullptr, nullptr, "UTF-8"},
        {"", "", "C", "UTF-8"},
        {nullptr, nullptr, "POSIX", "UTF-8"},
        {nullptr, nullptr, "ja_JP.UTF-8", "UTF-8"},
        {nullptr, nullptr, "C.utf8", "UTF-8"},
        {nullptr, nullptr, "ja_JP.SJIS", "CP932"},
        {nullptr, "ja_JP.Shift_JIS", "ja_JP.UTF-8", "CP932"},
        {"ja_JP.UTF-8", "ja_JP.SJIS", nullptr, "UTF-8"},
        {nullptr, nullptr, "ja_JP.eucJP@x", "eucJP"},
        {nullptr, nullptr, "xx_XX.NO-SUCH-SET", "UTF-8"},
    };
    // Null values are printed as a dash, since a null char pointer must not be streamed.
    for (const auto& c : cases)
        EXPECT_EQ(NameEncodingFor(c.all, c.ctype, c.lang), c.set)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
}

}  // namespace

namespace {

namespace pfs = platform::fs;

// The names of a folder as the file system holds them (plain readdir).
std::set<std::string> OnDisk(const std::string& folder) {
    std::set<std::string> names;
    // A folder that cannot be opened gives an empty set, the same as a folder with no entries.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        ::closedir(dir);
    }
    return names;
}

class UserNames : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so under another set the UTF-8
    // expectations below are never tried.
    void SetUp() override {
        // The test run's locale decides; every machine the suite runs on
        // names UTF-8 or nothing.
        ASSERT_EQ(pfs::NameEncoding(), "UTF-8");
    }
    qvtest::TempDir dir;
};

TEST_F(UserNames, WhatTheSystemNamesIsWrittenInUtf8) {
    // The name holds a slash, so MakeFolders has two levels to create, each with a converted name.
    const std::string folder = pfs::Join(dir.str(), sjis("給与/設計書"));
    ASSERT_TRUE(pfs::MakeFolders(folder));
    pfs::AtomicWriteFile(pfs::Join(folder, sjis("モジュール定義(PAY).docx")), "doc");
    ASSERT_TRUE(pfs::Rename(pfs::Join(folder, sjis("モジュール定義(PAY).docx")),
                            pfs::Join(folder, sjis("ﾓｼﾞｭｰﾙ.docx"))));
    EXPECT_EQ(OnDisk(dir.str()), (std::set<std::string>{"給与"}));
    // The half-width kana must reach the disk as they are, not widened to full-width forms.
    EXPECT_EQ(OnDisk(dir.str() + "/給与/設計書"), (std::set<std::string>{"ﾓｼﾞｭｰﾙ.docx"}));
    {
        // Inside this block the file is opened by its bare name, which works only if the process
        // really entered the converted folder. CurrentFolder must also hand the path back in
        // CP932, equal to the one given.
        pfs::CurrentFolderScope scope(folder);
        ASSERT_EQ(scope.GetResult(), pfs::CurrentFolderScope::Result::entered);
        EXPECT_EQ(pfs::CurrentFolder(), folder);
        pfs::File file;
        ASSERT_TRUE(file.Open(sjis("ﾓｼﾞｭｰﾙ.docx"), pfs::File::modeRead));
    }
    EXPECT_TRUE(pfs::RemoveFile(pfs::Join(folder, sjis("ﾓｼﾞｭｰﾙ.docx"))));
    EXPECT_TRUE(OnDisk(dir.str() + "/給与/設計書").empty());
}

TEST_F(UserNames, AListingGivesCp932NamesAndReportsThoseWithoutOne) {
    // Written with a plain stream and raw bytes, past the file layer, because two of these names
    // have no CP932 form through which the layer could create them.
    for (const char* name : {"A.cob", "給与計算.cob", "한글.cob", "\xFF\xFE.cob"})
        std::ofstream(dir.str() + "/" + name) << "x";
    // Each with whether it has no CP932 form; both without read "??.cob".
    std::vector<std::pair<std::string, bool>> listed;
    for (const pfs::FindData& d : pfs::FindFiles(dir.str(), "*.cob"))
        listed.emplace_back(d.name, d.noSystemName);
    // Sorting makes the comparison independent of listing order. The question mark (0x3F) sorts
    // before A (0x41), and the kanji lead byte comes after both.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed,
              (std::vector<std::pair<std::string, bool>>{
                  {"??.cob", true}, {"??.cob", true}, {"A.cob", false}, {sjis("給与計算.cob"), false}}));
    // The readable name opens; the message form of the others opens nothing.
    pfs::File file;
    EXPECT_TRUE(file.Open(pfs::Join(dir.str(), sjis("給与計算.cob")), pfs::File::modeRead));
    // Starts as none, so the cause checked below can only have been set by the failed Open.
    platform::FileException error(platform::FileException::none);
    EXPECT_FALSE(file.Open(pfs::Join(dir.str(), "??.cob"), pfs::File::modeRead, &error));
    EXPECT_EQ(error.m_cause, platform::FileException::fileNotFound);
}

TEST_F(UserNames, ArgumentsComeInAsCp932) {
    std::string a0 = "prog", a1 = "/src/給与.cob", a2 = "-i", a3 = "/src/한.cob";
    // The strings above own writable storage that argv points into. Results are read back through
    // argv rather than the strings, so the test holds whether the call changes the text in place
    // or replaces the pointers.
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    pfs::ArgumentsToSystem(4, argv);
    EXPECT_EQ(std::string(argv[1]), sjis("/src/給与.cob"));
    EXPECT_EQ(std::string(argv[2]), "-i");
    // An argument without an exact CP932 form is still passed on, in its message form.
    EXPECT_EQ(std::string(argv[3]), "/src/?.cob");
}

}  // namespace
