// The kcobolc program: command line, option file, .sai beside the source,
// diagnostics on standard output and exit codes; the shipped COBOL sources.
#include <gtest/gtest.h>

#include <filesystem>

#include "outside/kcobolc/sai_file.h"
#include "outside/kcobolc/tests/run_helper.h"
#include "platform/testing/qvtest.h"

using namespace outside::kcobolc;
namespace fs = std::filesystem;

namespace {

std::string Kcobolc() {
    return kcobolc_test::KcobolcPath();
}

const char* kProgram =
    "       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. TEMP120000.\r\n       DATA DIVISION.\r\n"
    "       WORKING-STORAGE SECTION.\r\n   COPY MEMBER1.\r\n       PROCEDURE DIVISION.\r\n           STOP "
    "RUN.\r\n";

}  // namespace

TEST(KcobolcProgram, CompilesWithOptionFileAsTheWizardCallsIt) {
    qvtest::TempDir dir;
    fs::create_directories(dir.path() / "lib one");
    qvtest::WriteFile(dir.file("lib one/MEMBER1.cbl"), "       01  M1-REC.\n           05  M1-A PIC X(3).\n");
    // The program is free format, its copies fixed (SRF=FREE,FIX).
    qvtest::WriteFile(dir.file("TEMP120000.cob"), kProgram);
    qvtest::WriteFile(dir.file("TEMP120000.cbi"),
                      "OBJECT=No\nSAI=Yes\nLIB=\"" + dir.file("lib one") +
                          "\"\nSRF=FREE,FIX\nCOB_LIB_SUFFIX=cbl,cob\nENCODE=SJIS,SJIS\n");
    std::string out;
    int rc = kcobolc_test::Run(
        {Kcobolc(), "-i", "-i", dir.file("TEMP120000.cbi"), "-M", dir.file("TEMP120000.cob")}, out,
        dir.file("log.txt"));
    EXPECT_EQ(rc, 0) << out;
    SaiData d;
    std::string err;
    ASSERT_TRUE(SaiFileIO::Read(dir.file("TEMP120000.sai"), d, err)) << err;
    EXPECT_EQ(d.sourceFormat, 3);
    EXPECT_EQ(d.copyFormat, 1);
    EXPECT_EQ(d.encode, "SJIS,SJIS");
    ASSERT_EQ(d.copies.size(), 1u);
    EXPECT_EQ(d.copies[0].path, dir.file("lib one/MEMBER1.cbl"));
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[1].name, "M1-A");

    rc = kcobolc_test::Run({Kcobolc(), "--dump", dir.file("TEMP120000.sai")}, out, dir.file("dump.txt"));
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out.find("[ITEM]"), std::string::npos);
    EXPECT_NE(out.find("name=\"M1-A\""), std::string::npos);
}

TEST(KcobolcProgram, ExitCodesAndDiagnostics) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("BAD.cob"),
                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BAD.\n"
                      "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n"
                      "           COPY NOSUCH.\n");
    qvtest::WriteFile(dir.file("EMPTY.cob"), "");
    qvtest::WriteFile(dir.file("nosai.cbi"), "SAI=No\n");
    qvtest::WriteFile(dir.file("OK.cob"), "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. OK.\n");
    qvtest::WriteFile(dir.file("bad.sai"), "KSAI garbage");
    std::string out;
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), dir.file("BAD.cob")}, out, dir.file("o1")), 8);
    EXPECT_NE(out.find(dir.file("BAD.cob") + "(5): E"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir.file("BAD.sai")));
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), dir.file("EMPTY.cob")}, out, dir.file("o2")), 12);
    EXPECT_EQ(
        kcobolc_test::Run({Kcobolc(), "-i", dir.file("nosai.cbi"), dir.file("OK.cob")}, out, dir.file("o3")),
        0);
    EXPECT_FALSE(fs::exists(dir.file("OK.sai")));
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), "--dump", dir.file("bad.sai")}, out, dir.file("o4")), 16);
    EXPECT_EQ(kcobolc_test::Run({Kcobolc()}, out, dir.file("o5")), 16);
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), "-i", dir.file("missing.cbi"), dir.file("OK.cob")}, out,
                                dir.file("o6")),
              16);
}

// Every COBOL source the project ships analyses without diagnostics.
TEST(KcobolcProgram, ShippedSourcesAnalyseCleanly) {
    std::vector<fs::path> roots{fs::path(kcobolc_test::SourceRoot()) / "samples/payroll",
                                fs::path(kcobolc_test::SourceRoot()) / "outside/kcobolc/tests/corpus"};
    int analysed = 0;
    for (const auto& root : roots) {
        if (!fs::is_directory(root)) continue;
        // Copy folders: every folder under the root.
        std::string lib;
        std::vector<fs::path> sources;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.is_directory()) lib += (lib.empty() ? "\"" : ";\"") + e.path().string() + "\"";
            std::string ext = e.path().extension().string();
            for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (e.is_regular_file() && ext == ".cob")
                sources.push_back(e.path());  // .cbl and .cpy are copies
        }
        qvtest::TempDir dir;
        qvtest::WriteFile(dir.file("opt.cbi"), "SAI=No\nLIB=\"" + root.string() + "\"" +
                                                   (lib.empty() ? "" : ";" + lib) +
                                                   "\nCOB_LIB_SUFFIX=cpy,cbl,cob\n");
        for (const auto& src : sources) {
            std::string out;
            int rc =
                kcobolc_test::Run({Kcobolc(), "-i", dir.file("opt.cbi"), src.string()}, out, dir.file("out"));
            EXPECT_EQ(rc, 0) << src << "\n" << out;
            EXPECT_EQ(out.find("): "), std::string::npos) << src << "\n" << out;
            ++analysed;
        }
    }
    if (!analysed) GTEST_SKIP() << "no COBOL sources found";
}
