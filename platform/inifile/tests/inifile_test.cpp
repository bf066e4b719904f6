// Tests of the profile-file functions: lookups, buffer limits, in-place updates.
#include "platform/inifile/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace platform::inifile;
using platform::text::sjis;

namespace {

// One text covers most reading rules: blanks around "=", matched and unmatched quotes, an empty
// value and a line without "=". "Name" appears in both sections, in different case, so a lookup
// that ignored the section would return "Alpha" for "Other". NameListsWithDoubleNul counts the
// bytes of the section names and expects "name" as the only key of "Other", so renaming or adding
// entries changes its numbers.
const char* kSample =
    "; leading comment\r\n"
    "[General]\r\n"
    "Name = Alpha \r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single=' x '\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Number= 42\r\n"
    "Negative=-7\r\n"
    "Junk=12abc\r\n"
    "NoEquals\r\n"
    "\r\n"
    "[Other]\r\n"
    "name=second\r\n";

// The expected text is a std::string because its size is also compared with the returned byte
// count. A null def is a case of its own and gives an empty result.
struct LookupCase {
    const char* section;
    const char* key;
    const char* def;
    std::string expected;
};

class ProfileLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ProfileLookup, ReadsValue) {
    qvtest::TempDir dir;
    std::string file = dir.file("a.ini");
    qvtest::WriteFile(file, kSample);
    const LookupCase& c = GetParam();
    // 256 bytes hold every value in the table, so truncation plays no part here.
    char buf[256];
    unsigned long n = GetPrivateProfileString(c.section, c.key, c.def, buf, sizeof buf, file.c_str());
    EXPECT_EQ(std::string(buf), c.expected);
    EXPECT_EQ(n, c.expected.size());
}

// "NoEquals" gives "" and not its default "d": a line without "=" still counts as a present key,
// just as "Empty=" does. The default goes through the same trimming as a stored value, so "trail
// " comes back as "trail", five bytes. "Half" keeps its opening quote because only a matching pair
// is removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLookup,
    ::testing::Values(LookupCase{"General", "Name", "", "Alpha"}, LookupCase{"general", "NAME", "", "Alpha"},
                      LookupCase{"General", "Quoted", "", "  padded  "},
                      LookupCase{"General", "Single", "", " x "}, LookupCase{"General", "Half", "", "\"open"},
                      LookupCase{"General", "Empty", "d", ""}, LookupCase{"General", "Missing", "def", "def"},
                      LookupCase{"General", "Missing", "trail  ", "trail"},
                      LookupCase{"General", "Missing", nullptr, ""}, LookupCase{"Nowhere", "Name", "d", "d"},
                      LookupCase{"Other", "Name", "", "second"}, LookupCase{"General", "NoEquals", "d", ""}));

TEST(Profile, MissingFileGivesDefault) {
    qvtest::TempDir dir;
    char buf[16];
    EXPECT_EQ(GetPrivateProfileString("S", "K", "dflt", buf, sizeof buf, dir.file("none.ini").c_str()), 4u);
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 9, dir.file("none.ini").c_str()), 9);
}

// Text without digits and an empty value differ: "Alpha" converts to 0, while "Empty=" falls back
// to the default 5. "12abc" stops at the first letter and gives 12.
TEST(Profile, IntegerForms) {
    qvtest::TempDir dir;
    std::string file = dir.file("a.ini");
    qvtest::WriteFile(file, kSample);
    EXPECT_EQ(GetPrivateProfileInt("General", "Number", 5, file.c_str()), 42);
    EXPECT_EQ(GetPrivateProfileInt("General", "Negative", 5, file.c_str()), -7);
    EXPECT_EQ(GetPrivateProfileInt("General", "Junk", 5, file.c_str()), 12);
    EXPECT_EQ(GetPrivateProfileInt("General", "Name", 5, file.c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("General", "Empty", 5, file.c_str()), 5);
    EXPECT_EQ(GetPrivateProfileInt("General", "Missing", 5, file.c_str()), 5);
}

TEST(Profile, ValueTruncation) {
    qvtest::TempDir dir;
    std::string file = dir.file("a.ini");
    // "ab" then two double-byte characters (6 bytes).
    qvtest::WriteFile(file, "[S]\r\nK=ab" + sjis("表示") + "\r\n");
    // The value is 6 bytes, so size 7 is the smallest that holds it with its NUL. Size 5 leaves 4
    // bytes, which ends exactly after the first double-byte character. Size 4 leaves 3, which
    // would cut that character in half, so the text stops at "ab" while the result is still size -
    // 1 = 3. Size 1 has room for the NUL alone.
    struct {
        unsigned long size;
        unsigned long result;
        std::string text;
    } cases[] = {{7, 6, "ab" + sjis("表示")},
                 {6, 5, "ab" + sjis("表")},
                 {5, 4, "ab" + sjis("表")},
                 {4, 3, "ab"},
                 {2, 1, "a"},
                 {1, 0, ""}};
    for (const auto& c : cases) {
        char buf[16];
        // The fill makes a write beyond the stated size visible: buf[c.size] must still be 'X'.
        // The real array is larger than the largest size in the table, so that byte can be read.
        std::memset(buf, 'X', sizeof buf);
        EXPECT_EQ(GetPrivateProfileString("S", "K", "", buf, c.size, file.c_str()), c.result) << c.size;
        EXPECT_EQ(std::string(buf), c.text) << c.size;
        EXPECT_EQ(buf[c.size], 'X') << "wrote past the buffer, size " << c.size;
    }
}

TEST(Profile, NameListsWithDoubleNul) {
    qvtest::TempDir dir;
    std::string file = dir.file("a.ini");
    qvtest::WriteFile(file, kSample);
    char buf[64];
    unsigned long n = GetPrivateProfileSectionNames(buf, sizeof buf, file.c_str());
    // Both strings need an explicit length, since a plain conversion would stop at the first NUL.
    // "General" and "Other" with a NUL each make 8 + 6 = 14 bytes, the returned count; n + 1 takes
    // in the NUL that closes the list.
    EXPECT_EQ(std::string(buf, n + 1), std::string("General\0Other\0\0", 15));
    EXPECT_EQ(n, 14u);

    n = GetPrivateProfileString("Other", nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("name\0\0", 6));

    // Too small: cut, two NULs, size - 2.
    n = GetPrivateProfileSectionNames(buf, 10, file.c_str());
    EXPECT_EQ(n, 8u);
    // With size 10 the list may keep 8 bytes, which "General" and its NUL fill exactly. The two
    // closing NULs take bytes 8 and 9, and nothing of "Other" gets in.
    EXPECT_EQ(std::string(buf, 10), std::string("General\0\0\0", 10));

    // The buffer still holds "General" from the call above, so the two zero bytes checked below
    // must come from this call. An empty list is written as two NULs even though the count is 0.
    n = GetPrivateProfileString("Missing", nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], '\0');
}

TEST(Profile, SectionLines) {
    qvtest::TempDir dir;
    std::string file = dir.file("a.ini");
    qvtest::WriteFile(file, "[A]\r\n; note\r\nx = 1\r\ny=\"2\"\r\n[B]\r\nz=3\r\n");
    char buf[64];
    unsigned long n = GetPrivateProfileSection("a", buf, sizeof buf, file.c_str());
    // The comment line is left out and the blanks around "=" are dropped, but the quotes stay,
    // unlike in a single-value lookup. The bytes are 4 for x=1 and 6 for y="2", each with its NUL,
    // plus the closing NUL: 11.
    EXPECT_EQ(std::string(buf, n + 1), std::string("x=1\0y=\"2\"\0\0", 11));
}

TEST(Profile, ReadsLfFiles) {
    qvtest::TempDir dir;
    std::string file = dir.file("a.ini");
    // The last line has no line end at all, and its value must still be read whole.
    qvtest::WriteFile(file, "[S]\nK=v\n[T]\nK=w");
    EXPECT_EQ(GetPrivateProfileString("T", "K", "", file.c_str()), "w");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", file.c_str()), "v");
}

TEST(Profile, CaseFoldingLeavesTrailBytes) {
    qvtest::TempDir dir;
    std::string file = dir.file("a.ini");
    // "ア" (83 41) and "ヂ" (83 61) differ only in a trail byte that looks like
    // a letter; folding must keep them apart.
    qvtest::WriteFile(file, "[" + sjis("ア") + "]\r\nKey=1\r\n[" + sjis("ヂ") + "x]\r\nKey=2\r\n");
    EXPECT_EQ(GetPrivateProfileString(sjis("ア").c_str(), "KEY", "", file.c_str()), "1");
    EXPECT_EQ(GetPrivateProfileString((sjis("ヂ") + "X").c_str(), "key", "", file.c_str()), "2");
    // Folding byte by byte would turn 83 41 58 into 83 61 78, the same bytes as the folded second
    // section name, and this lookup would wrongly find its key.
    EXPECT_EQ(GetPrivateProfileString((sjis("ア") + "X").c_str(), "key", "none", file.c_str()), "none");
}

TEST(ProfileWrite, CreatesCp932CrLfFile) {
    qvtest::TempDir dir;
    std::string file = dir.file("new.ini");
    // The three writes take three paths: create the file with its section, add a key to an
    // existing section, and add a section at the end. No blank line is put between sections.
    ASSERT_TRUE(WritePrivateProfileString("S", "K", sjis("値").c_str(), file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("S", "L", "2", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("T", "M", "3", file.c_str()));
    EXPECT_EQ(qvtest::ReadFile(file), "[S]\r\nK=" + sjis("値") + "\r\nL=2\r\n[T]\r\nM=3\r\n");
}

// A null value asks for the key to be deleted, and a null key for the whole section. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct UpdateCase {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

class ProfileUpdate : public ::testing::TestWithParam<UpdateCase> {};

// The blanks in "x = 1", the comment between the keys and the blank line before [B] are there to
// show what an update leaves alone and where a new key lands.
const char* kUpdateBase =
    "; top\r\n"
    "[A]\r\n"
    "x = 1\r\n"
    "; keep me\r\n"
    "y=2\r\n"
    "\r\n"
    "[B]\r\n"
    "z=3\r\n";

TEST_P(ProfileUpdate, KeepsTheRest) {
    qvtest::TempDir dir;
    std::string file = dir.file("u.ini");
    qvtest::WriteFile(file, kUpdateBase);
    const UpdateCase& c = GetParam();
    ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str()));
    // The whole file is compared byte for byte, so a reformatted line elsewhere fails the case
    // too.
    EXPECT_EQ(qvtest::ReadFile(file), c.expected);
}

// A replaced key keeps the file's spelling but loses its blanks: writing "X" turns "x = 1" into
// "x=9". A new key goes after the section's last key line, before the blank line. Deleting [A]
// takes that blank line along, while deleting [B] leaves it, as it belongs to [A]. Deleting
// something absent succeeds and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileUpdate,
    ::testing::Values(UpdateCase{"Replace", "a", "X", "9",
                                 "; top\r\n[A]\r\nx=9\r\n; keep me\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
                      UpdateCase{"AddKey", "A", "w", "0",
                                 "; top\r\n[A]\r\nx = 1\r\n; keep me\r\ny=2\r\nw=0\r\n\r\n[B]\r\nz=3\r\n"},
                      UpdateCase{"AddSection", "C", "k", "v", std::string(kUpdateBase) + "[C]\r\nk=v\r\n"},
                      UpdateCase{"DeleteKey", "A", "y", nullptr,
                                 "; top\r\n[A]\r\nx = 1\r\n; keep me\r\n\r\n[B]\r\nz=3\r\n"},
                      UpdateCase{"DeleteSection", "A", nullptr, nullptr, "; top\r\n[B]\r\nz=3\r\n"},
                      UpdateCase{"DeleteLastSection", "b", nullptr, nullptr,
                                 "; top\r\n[A]\r\nx = 1\r\n; keep me\r\ny=2\r\n\r\n"},
                      UpdateCase{"DeleteMissingKey", "A", "q", nullptr, kUpdateBase},
                      UpdateCase{"DeleteMissingSection", "Q", nullptr, nullptr, kUpdateBase}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWrite, LfFileKeepsLf) {
    qvtest::TempDir dir;
    std::string file = dir.file("lf.ini");
    // The text ends without a line break, so adding a key must first end the "x=1" line, or the
    // two would run together. The added breaks follow the file's LF, not the CR LF of a new file.
    qvtest::WriteFile(file, "[A]\nx=1");
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("B", "z", "3", file.c_str()));
    EXPECT_EQ(qvtest::ReadFile(file), "[A]\nx=1\ny=2\n[B]\nz=3\n");
}

TEST(ProfileWrite, QuotedValueRoundTrip) {
    qvtest::TempDir dir;
    std::string file = dir.file("q.ini");
    // Reading removes one pair of quotes, so a caller who wants outer blanks to survive passes the
    // quotes as part of the value.
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "\"  two  \"", file.c_str()));
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", file.c_str()), "  two  ");
}

TEST(ProfileWrite, RefusesLineBreaksAndLeavesNoTemporaries) {
    qvtest::TempDir dir;
    std::string file = dir.file("r.ini");
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "1", file.c_str()));
    // Written as it stands, this value would start a section [X] of its own. The call must refuse
    // it and leave the earlier content in place.
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "a\r\n[X]", file.c_str()));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(qvtest::ReadFile(file), "[S]\r\nK=1\r\n");
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++count;
    }
    // Only r.ini may remain, after one write that succeeded and one that was refused.
    EXPECT_EQ(count, 1);
}

// The temporary file of a write fits beside a file whose name takes the
// whole 255 bytes a file name may have.
TEST(ProfileWrite, WritesAFileOfTheLongestName) {
    qvtest::TempDir dir;
    // 251 letters and ".ini" make 255 bytes, so a temporary name formed by adding to the file's
    // own name would be too long. The second write repeats the check with the file already there.
    std::string file = dir.file(std::string(251, 'P') + ".ini");
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "1", file.c_str())) << std::strerror(errno);
    ASSERT_TRUE(WritePrivateProfileString("S", "L", "2", file.c_str())) << std::strerror(errno);
    EXPECT_EQ(qvtest::ReadFile(file), "[S]\r\nK=1\r\nL=2\r\n");
}

TEST(ProfileWrite, FailsInMissingFolder) {
    qvtest::TempDir dir;
    std::string file = dir.file("no/such/x.ini");
    // Only the file itself is created when missing; its parent folders are not.
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", file.c_str()));
    EXPECT_EQ(errno, ENOENT);
}

TEST(ProfileWrite, KeepsFileMode) {
    qvtest::TempDir dir;
    std::string file = dir.file("m.ini");
    qvtest::WriteFile(file, "[S]\r\n");
    ::chmod(file.c_str(), 0640);
    // The write puts a new file in place of the old one, so the mode has to be carried over or
    // 0640 would be lost.
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "1", file.c_str()));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
