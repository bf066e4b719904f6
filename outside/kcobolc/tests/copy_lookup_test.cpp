// Which file a COPY statement brings in: the source's folder, then the copy
// folders in order; in a folder the text name, then the name with each
// suffix in order, each as written and then but for ASCII case. Each case
// runs in small folders and again with a thousand other members beside
// them, where other spellings are looked up by name instead of reading the
// folder; names of more than twenty letters are found by reading it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/kcobolc/analyser.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace outside::kcobolc;
namespace fs = std::filesystem;

namespace {

struct LookupCase {
    const char* name;
    const char* textName;            // as the COPY statement writes it
    std::vector<std::string> files;  // under src/, libA/ and libB/; a trailing "/" makes a folder
    std::string expected;            // the file brought in, "" when none
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyLookup : public ::testing::TestWithParam<std::tuple<LookupCase, bool>> {};

}  // namespace

TEST_P(CopyLookup, FindsTheMemberThatComesFirst) {
    const LookupCase& c = std::get<0>(GetParam());
    qvtest::TempDir dir;
    for (const char* sub : {"src", "libA", "libB"}) fs::create_directories(dir.path() / sub);
    if (std::get<1>(GetParam()))
        for (const char* sub : {"src", "libA"})
            for (int k = 0; k < 1000; ++k)
                qvtest::WriteFile(dir.file(std::string(sub) + "/F" + std::to_string(k) + ".cpy"), "");
    for (const auto& f : c.files) {
        if (f.back() == '/')
            fs::create_directories(dir.path() / f);
        else
            qvtest::WriteFile(dir.file(f), "       01  " + fs::path(f).filename().string().substr(0, 1) +
                                               "-REC PIC X(" + std::to_string(f.size()) + ").\n");
    }
    qvtest::WriteFile(dir.file("src/P.cob"), std::string("       IDENTIFICATION DIVISION.\n"
                                                         "       PROGRAM-ID. P.\n"
                                                         "       DATA DIVISION.\n"
                                                         "       WORKING-STORAGE SECTION.\n"
                                                         "           COPY ") +
                                                 c.textName + ".\n       PROCEDURE DIVISION.\n");
    CompileOptions o;
    o.source = dir.file("src/P.cob");
    o.search.libFolders = {dir.file("libA"), dir.file("libB")};
    o.search.copySuffixes = {"cpy", "cbl"};
    SaiData data;
    Diagnostics diags;
    Analyser::Run(o, data, diags);
    ASSERT_EQ(data.copies.size(), 1u);
    EXPECT_EQ(data.copies[0].path, c.expected.empty() ? "" : dir.file(c.expected)) << c.name;
    EXPECT_EQ(data.copies[0].found, !c.expected.empty());
    // The member's record is the one of the file brought in (its length is that of the file's name).
    if (!c.expected.empty()) {
        ASSERT_EQ(data.items.size(), 1u) << Analyser::FormatDiagnostics(data, diags);
        EXPECT_EQ(data.items[0].length, c.expected.size());
    }
}

const LookupCase kCases[] = {
    LookupCase{"source_folder_first", "M", {"src/M.cpy", "libA/M.cpy"}, "src/M.cpy"},
    LookupCase{"folders_before_suffixes", "M", {"libA/M.cbl", "libB/M.cpy"}, "libA/M.cbl"},
    LookupCase{"suffixes_in_order", "M", {"libA/M.cbl", "libA/M.cpy"}, "libA/M.cpy"},
    LookupCase{"text_name_before_suffixes", "M", {"libA/M", "libA/M.cpy"}, "libA/M"},
    LookupCase{"written_name_before_case", "M", {"libA/m.cpy", "libA/M.cpy"}, "libA/M.cpy"},
    LookupCase{"case_when_not_as_written", "M", {"libA/m.CPY"}, "libA/m.CPY"},
    LookupCase{"lower_case_text_name", "m", {"libA/M.cpy"}, "libA/M.cpy"},
    LookupCase{"of_several_the_first_in_byte_order", "M", {"libA/m.cpy", "libA/M.CPY"}, "libA/M.CPY"},
    LookupCase{"an_earlier_folder_by_case", "M", {"src/m.cpy", "libA/M.cpy"}, "src/m.cpy"},
    LookupCase{"a_later_folder_when_the_first_lacks_it", "M", {"libA/N.cpy", "libB/m.cbl"}, "libB/m.cbl"},
    LookupCase{"an_earlier_suffix_by_case_before_a_later_as_written",
               "M",
               {"libA/M.CPY", "libA/M.cbl"},
               "libA/M.CPY"},
    LookupCase{"a_folder_is_no_member", "M", {"libA/M.cpy/", "libA/m.cpy/", "libA/M.cbl"}, "libA/M.cbl"},
    LookupCase{"none", "M", {"libA/N.cpy", "libB/MM.cpy"}, ""},
    LookupCase{"a_name_in_a_sub_folder", "\"s/M\"", {"libA/s/", "libA/s/M.cpy"}, "libA/s/M.cpy"},
    LookupCase{"a_sub_folder_not_by_case",
               "\"s/M\"",
               {"libA/S/", "libA/S/M.cpy", "libB/s/", "libB/s/M.cpy"},
               "libB/s/M.cpy"},
    LookupCase{"long_name_by_case",
               "MEMBER-OF-TWENTY-ONE-LETTERS",
               {"libA/member-of-twenty-one-letters.cpy", "libA/MEMBER-OF-TWENTY-ONE-LETTERS.cbl"},
               "libA/member-of-twenty-one-letters.cpy"},
    LookupCase{"long_name_of_several_the_first_in_byte_order",
               "MEMBER-OF-TWENTY-ONE-LETTERS",
               {"libA/member-of-twenty-one-letters.cpy", "libA/Member-Of-Twenty-One-Letters.CPY"},
               "libA/Member-Of-Twenty-One-Letters.CPY"}};

INSTANTIATE_TEST_SUITE_P(Precedence, CopyLookup,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_beside_many" : "");
                         });

// A member not found in a copy folder that was read for its names, which
// holds files named outside the code page: no COPY can name them, and a
// warning says so once a run, naming the first such file in byte order (the
// characters it has no form for as bytes) and how many more there are. A
// member found there gives no warning.
TEST(CopyLookupNames, FilesNamedOutsideTheCodePageAreNamedWhenAMemberIsNotFound) {
    qvtest::TempDir dir;
    fs::create_directories(dir.path() / "src");
    fs::create_directories(dir.path() / "lib");
    qvtest::WriteFile(dir.file("lib/member-of-twenty-one-letters.cpy"), "       01  A-REC PIC X(2).\n");
    for (const char* name : {"給与한.cpy", "한국.cpy"})
        std::ofstream(dir.path() / "lib" / name) << "       01  B-REC PIC X(2).\n";
    fs::create_directories(dir.path() / "lib" / "한국");  // a folder is no member: not counted
    const std::string program =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. P.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n           COPY MEMBER-OF-TWENTY-ONE-LETTERS.\n";
    CompileOptions o;
    o.source = dir.file("src/P.cob");
    o.search.libFolders = {dir.file("lib")};
    o.search.copySuffixes = {"cpy"};
    // The program's own folder first, then the library folders.
    const std::string searched = " in the folders " + dir.file("src") + ", " + dir.file("lib") + "\n";
    struct Case {
        const char* what;
        std::string more;  // statements after the first COPY
        std::string diagnostics;
    };
    const std::string warning =
        ": W the copy folder " + dir.file("lib") +
        " holds a file whose name has no Shift-JIS form: " + platform::text::sjis("給与") +
        "\\xED\\x95\\x9C.cpy and 1 more\n";
    const Case cases[] = {
        {"found", "", ""},
        {"not found, twice",
         "           COPY MEMBER-NOT-IN-ANY-COPY-FOLDER.\n           COPY SECOND-MEMBER-NOT-IN-ANY-FOLDER.\n",
         o.source + "(6): E the copy library member MEMBER-NOT-IN-ANY-COPY-FOLDER is not found" + searched +
             o.source + "(6)" + warning + o.source +
             "(7): E the copy library member SECOND-MEMBER-NOT-IN-ANY-FOLDER is not found" + searched},
    };
    for (const Case& c : cases) {
        qvtest::WriteFile(o.source, program + c.more);
        SaiData data;
        Diagnostics diags;
        Analyser::Run(o, data, diags);
        ASSERT_FALSE(data.copies.empty()) << c.what;
        EXPECT_EQ(data.copies[0].path, dir.file("lib/member-of-twenty-one-letters.cpy")) << c.what;
        EXPECT_EQ(Analyser::FormatDiagnostics(data, diags), c.diagnostics) << c.what;
    }
}
