// Syntax check of the sample payroll programs with GnuCOBOL, when installed.
// cobc 3.1 lacks parts of the maker's dialect that these sources rightly use,
// so each unit is handed to it in a stand-in form that keeps everything else:
// - CP932 text becomes UTF-8 (cobc reads bytes, so a trail byte such as 0x5B
//   or 0x5D would end a Japanese word), with the right margin widened to match;
// - national items become alphanumeric items of the same text (cobc refuses
//   MOVE between PIC N items) and NC"..." literals plain literals;
// - the screen file loses the form-service clauses of its SELECT (SYMBOLIC
//   DESTINATION, FORMAT, GROUP, PROCESSING MODE, SELECTED FUNCTION).
// The print unit and the class use object-oriented syntax, which cobc 3.1 does
// not parse at all; they are not checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "samples/payroll/tests/payroll_sources.h"

using namespace payroll_test;

namespace {

bool HaveCobc() {
    platform::process::RunResult r = platform::process::Run({"cobc", "--version"});
    return r.started && r.exitCode == 0;
}

std::string StandIn(const std::string& cp932) {
    std::string out;
    static const std::regex picN(R"(PIC N\((\d+)\))");
    static const std::regex formClause(
        R"(^.{7} *(SYMBOLIC DESTINATION|FORMAT IS|GROUP IS|PROCESSING MODE|SELECTED FUNCTION)\b.*)");
    for (const auto& line : SplitLines(cp932)) {
        if (std::regex_match(line.bytes, formClause)) continue;
        std::string text = platform::text::ToUtf8(line.bytes);
        std::string widened;
        auto end = std::sregex_iterator();
        size_t last = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), picN); it != end; ++it) {
            // A CJK character takes three UTF-8 bytes.
            widened += text.substr(last, it->position() - last);
            widened += "PIC X(" + std::to_string(3 * std::stoul((*it)[1].str())) + ")";
            last = it->position() + it->length();
        }
        widened += text.substr(last);
        widened = std::regex_replace(widened, std::regex("NC\""), "\"");
        widened = std::regex_replace(widened, std::regex("ASSIGN TO GS-"), "ASSIGN TO ");
        out += widened + "\n";
    }
    return out;
}

class PayrollCobc : public testing::TestWithParam<const char*> {};

TEST_P(PayrollCobc, UnitPassesTheSyntaxCheck) {
    if (!HaveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    qvtest::TempDir dir;
    std::filesystem::create_directory(dir.path() / "copy");
    for (const auto& lib : ListFiles("copy", ".cbl"))
        qvtest::WriteFile(dir.file("copy/" + Stem(lib) + ".cbl"), StandIn(qvtest::ReadFile(lib)));
    std::string unit = GetParam();
    std::string source = dir.file(unit + ".cob");
    qvtest::WriteFile(source, StandIn(qvtest::ReadFile(PayrollDir() + "/src/" + unit + ".cob")));

    platform::process::RunResult r =
        platform::process::Run({"cobc", "-fsyntax-only", "-std=ibm", "-ftext-column=255", "-Wall",
                                "-Wno-unfinished", "-I", dir.file("copy"), source});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    // -Wall: a warning points at a real slip (an unused paragraph, a literal
    // too long for its item) just as an error does.
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(ScreenUnits, PayrollCobc,
                         testing::Values("SALCOB00", "SALCOB10", "SALCOB20", "SALCOB21", "SALCOB30"));

// The stand-in must not hide a fault: a unit that refers to an undefined item
// still fails.
TEST(PayrollCobcStandIn, StillCatchesAnUndefinedItem) {
    if (!HaveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    qvtest::TempDir dir;
    std::filesystem::create_directory(dir.path() / "copy");
    for (const auto& lib : ListFiles("copy", ".cbl"))
        qvtest::WriteFile(dir.file("copy/" + Stem(lib) + ".cbl"), StandIn(qvtest::ReadFile(lib)));
    std::string text = StandIn(qvtest::ReadFile(PayrollDir() + "/src/SALCOB30.cob"));
    size_t at = text.find("MOVE 0 TO STORE-CNT");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 19, "MOVE 0 TO STORE-CNX");
    qvtest::WriteFile(dir.file("SALCOB30.cob"), text);
    platform::process::RunResult r =
        platform::process::Run({"cobc", "-fsyntax-only", "-std=ibm", "-ftext-column=255", "-Wno-unfinished",
                                "-I", dir.file("copy"), dir.file("SALCOB30.cob")});
    ASSERT_TRUE(r.started);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("STORE-CNX"), std::string::npos) << r.err;
}

}  // namespace
