// The kcobolc program: command line, option file, .sai beside the source,
// diagnostics on standard output and exit codes; the shipped COBOL sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "outside/kcobolc/sai_file.h"
#include "outside/kcobolc/tests/run_helper.h"
#include "outside/kcobolc/tests/tolerant_sources.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace outside::kcobolc;
namespace fs = std::filesystem;

namespace {

// The path is fixed when the tests are built, through the KCOBOLC_BIN macro. Run hands it to
// execvp, which would search PATH only for a name without a slash.
std::string Kcobolc() {
    return kcobolc_test::KcobolcPath();
}

// COPY starts in column 4 here. Fixed format keeps columns 1 to 6 for sequence numbers, so the
// statement can only be read as COPY in free format; moving it right would stop the test from
// proving that SRF was obeyed. The lines end in CRLF, unlike those of the copy member.
const char* kProgram =
    "       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. TEMP120000.\r\n       DATA DIVISION.\r\n"
    "       WORKING-STORAGE SECTION.\r\n   COPY MEMBER1.\r\n       PROCEDURE DIVISION.\r\n           STOP "
    "RUN.\r\n";

}  // namespace

// Runs the program once to write the .sai, reads that file back through SaiFileIO to check the
// recorded options, copy and items, then has the program dump the same file.
TEST(KcobolcProgram, CompilesWithOptionFileAsTheWizardCallsIt) {
    qvtest::TempDir dir;
    // The blank in the folder name makes the quotes around the LIB value matter.
    fs::create_directories(dir.path() / "lib one");
    qvtest::WriteFile(dir.file("lib one/MEMBER1.cbl"), "       01  M1-REC.\n           05  M1-A PIC X(3).\n");
    // The program is free format, its copies fixed (SRF=FREE,FIX).
    qvtest::WriteFile(dir.file("TEMP120000.cob"), kProgram);
    qvtest::WriteFile(dir.file("TEMP120000.cbi"),
                      "OBJECT=No\nSAI=Yes\nLIB=\"" + dir.file("lib one") +
                          "\"\nSRF=FREE,FIX\nCOB_LIB_SUFFIX=cbl,cob\nENCODE=SJIS,SJIS\n");
    std::string out;
    // The doubled -i and the extra -M belong to the command line under test: the program has to
    // accept both and still take the option file and the source from it.
    int rc = kcobolc_test::Run(
        {Kcobolc(), "-i", "-i", dir.file("TEMP120000.cbi"), "-M", dir.file("TEMP120000.cob")}, out,
        dir.file("log.txt"));
    EXPECT_EQ(rc, 0) << out;
    SaiData d;
    std::string err;
    ASSERT_TRUE(SaiFileIO::Read(dir.file("TEMP120000.sai"), d, err)) << err;
    EXPECT_EQ(d.sourceFormat, KTA_SRF_FREE);
    EXPECT_EQ(d.copyFormat, KTA_SRF_FIXED);
    EXPECT_EQ(d.encode, "SJIS,SJIS");
    // ASSERT rather than EXPECT, because the next line indexes the vector and must not run when it
    // is empty.
    ASSERT_EQ(d.copies.size(), 1u);
    EXPECT_EQ(d.copies[0].path, dir.file("lib one/MEMBER1.cbl"));
    // The group M1-REC is item 0 and its one field M1-A is item 1, in the order of the source.
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[1].name, "M1-A");

    // Run replaces the contents of out, so the checks below see only the dump and nothing from the
    // compilation.
    rc = kcobolc_test::Run({Kcobolc(), "--dump", dir.file("TEMP120000.sai")}, out, dir.file("dump.txt"));
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out.find("[ITEM]"), std::string::npos);
    EXPECT_NE(out.find("name=\"M1-A\""), std::string::npos);
}

// Goes through the exit codes one by one: 0 for a finished run or for help, 8 for a source
// analysed with errors, 12 for a source without a program, 16 for a bad command line, option file
// or .sai. The runs share one folder, so the checks for a missing OK.sai depend on the runs before
// them.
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
    // COPY NOSUCH is the fifth line of BAD.cob, hence (5); the letter after the colon is the
    // severity.
    EXPECT_NE(out.find(dir.file("BAD.cob") + "(5): E"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(dir.file("BAD.sai")));  // analysed with errors
    // A source that holds no program leaves no .sai, not even an old one.
    qvtest::WriteFile(dir.file("EMPTY.sai"), "stale");
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), dir.file("EMPTY.cob")}, out, dir.file("o2")), 12);
    EXPECT_FALSE(fs::exists(dir.file("EMPTY.sai")));
    // SAI=No turns off only the writing of the .sai; the source is still analysed and gives 0.
    EXPECT_EQ(
        kcobolc_test::Run({Kcobolc(), "-i", dir.file("nosai.cbi"), dir.file("OK.cob")}, out, dir.file("o3")),
        0);
    EXPECT_FALSE(fs::exists(dir.file("OK.sai")));
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), "--dump", dir.file("bad.sai")}, out, dir.file("o4")), 16);
    EXPECT_EQ(kcobolc_test::Run({Kcobolc()}, out, dir.file("o5")), 16);
    EXPECT_NE(out.find("usage: kcobolc"), std::string::npos) << out;
    // Asking for help is no error and analyses nothing.
    for (const char* help : {"--help", "-h"}) {
        // A valid source stands beside the help option, so a program that went on to compile it
        // would leave an OK.sai, which the check after the loop would find.
        EXPECT_EQ(kcobolc_test::Run({Kcobolc(), help, dir.file("OK.cob")}, out, dir.file("o7")), 0) << help;
        // rfind with position 0 can match only at the start, so this asks that the usage text
        // comes first in the output.
        EXPECT_EQ(out.rfind("usage: kcobolc", 0), 0u) << out;
        EXPECT_NE(out.find("Exit codes"), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(dir.file("OK.sai")));
    // An option file that can't be found stops the run with 16; the program does not fall back to
    // its defaults.
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), "-i", dir.file("missing.cbi"), dir.file("OK.cob")}, out,
                                dir.file("o6")),
              16);
}

// A source in a Japanese folder (UTF-8 on disk) copying a member with a
// Japanese name: the diagnostics are printed in UTF-8, in Shift-JIS with --raw.
TEST(KcobolcProgram, DiagnosticsAreInUtf8UnlessRawIsAsked) {
    using platform::text::sjis;
    qvtest::TempDir dir;
    fs::create_directories(dir.path() / "給与");
    const std::string source = dir.file("給与/計算.cob");
    // The file is written under the name built with sjis, while the program is given the UTF-8
    // name in source; both have to lead to the same file. The member name inside the text is
    // Shift-JIS as well.
    qvtest::WriteFile(dir.str() + "/" + sjis("給与/計算.cob"),
                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. P.\n       DATA DIVISION.\n"
                      "       WORKING-STORAGE SECTION.\n           COPY " +
                          sjis("給与項目") + ".\n");
    // No option file is given, so the source's own folder is the only one the message lists as
    // searched.
    const std::string diagnostic =
        "(5): E the copy library member 給与項目 is not found in the folders " + dir.file("給与") + "\n";
    std::string out;
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), source}, out, dir.file("o1")), 8);
    // The whole output is compared, so any extra line fails the test. The missing copy leaves 1
    // unit and 0 data items, and the summary still counts all 5 lines.
    EXPECT_EQ(out, source + diagnostic + "kcobolc: " + source + ": 1 units, 0 data items, 5 lines\n");
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), "--raw", source}, out, dir.file("o2")), 8);
    // The expected text is converted as a whole, so the path and the summary line have to change
    // encoding along with the message.
    EXPECT_EQ(out, platform::text::FromUtf8(source + diagnostic + "kcobolc: " + source +
                                            ": 1 units, 0 data items, 5 lines\n"));
}

// Every COBOL source the project ships analyses without diagnostics.
TEST(KcobolcProgram, ShippedSourcesAnalyseCleanly) {
    std::vector<fs::path> roots{fs::path(kcobolc_test::SourceRoot()) / "samples/payroll",
                                fs::path(kcobolc_test::SourceRoot()) / "outside/kcobolc/tests/corpus"};
    int analysed = 0;
    for (const auto& root : roots) {
        // A root that is absent is passed over, and the count at the end tells whether anything
        // was analysed at all.
        if (!fs::is_directory(root)) continue;
        // Copy folders: every folder under the root.
        std::string lib;
        std::vector<fs::path> sources;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            // Builds a quoted list parted by semicolons: folders a and b give "a";"b". The
            // iterator does not return the root itself, so the root is put in front when LIB is
            // written.
            if (e.is_directory()) lib += (lib.empty() ? "\"" : ";\"") + e.path().string() + "\"";
            std::string ext = e.path().extension().string();
            // The extension is lowered so that .COB counts too. The cast to unsigned char is
            // needed because tolower is undefined for negative values other than EOF.
            for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The sample's form library copies the form definitions the
            // build generates; a build without the sample has none.
            const bool needsForms = e.path().parent_path().filename() == "forms" &&
                                    e.path().parent_path().parent_path().filename() == "payroll";
            if (needsForms && !fs::is_directory(KCOBOLC_FORMS_DIR)) continue;
            if (e.is_regular_file() && ext == ".cob")
                sources.push_back(e.path());  // .cbl and .cpy are copies
        }
        qvtest::TempDir dir;
        // SAI=No keeps the test from writing .sai files beside the shipped sources.
        // KCOBOLC_FORMS_DIR has to be a string literal, since it is joined to its neighbours by
        // the preprocessor's adjacent strings.
        qvtest::WriteFile(dir.file("opt.cbi"),
                          "SAI=No\nLIB=\"" + root.string() + "\"" + (lib.empty() ? "" : ";" + lib) +
                              "\nCOB_LIB_SUFFIX=cpy,cbl,cob\nFORMLIB=\"" KCOBOLC_FORMS_DIR
                              "\"\nVKAD_SUFFIX=smd,pmd\n");
        for (const auto& src : sources) {
            std::string out;
            int rc =
                kcobolc_test::Run({Kcobolc(), "-i", dir.file("opt.cbi"), src.string()}, out, dir.file("out"));
            EXPECT_EQ(rc, 0) << src << "\n" << out;
            // Each diagnostic has its line number as "(5): ", so the absence of "): " means no
            // message of any severity, including one that would leave the exit code at 0.
            EXPECT_EQ(out.find("): "), std::string::npos) << src << "\n" << out;
            ++analysed;
        }
    }
    // With no source found the test reports itself skipped instead of passing without having
    // checked anything.
    if (!analysed) GTEST_SKIP() << "no COBOL sources found";
}

// The dump of plain, C-linkage and STDCALL-linkage programs and CALLs; the
// option file's LINKAGE= sets what a source leaves unnamed.
TEST(KcobolcProgram, DumpShowsCallingConventions) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("PLAIN.cob"),
                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. PLAIN.\n"
                      "       PROCEDURE DIVISION.\n           CALL \"SUB\"\n"
                      "           CALL \"CF\" WITH C LINKAGE\n           CALL \"WF\" WITH STDCALL LINKAGE\n"
                      "           GOBACK.\n");
    qvtest::WriteFile(dir.file("CPROG.cob"),
                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CPROG.\n"
                      "       PROCEDURE DIVISION WITH C LINKAGE.\n           GOBACK.\n");
    qvtest::WriteFile(dir.file("STDPROG.cob"),
                      "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. STDPROG.\n"
                      "       PROCEDURE DIVISION WITH STDCALL LINKAGE.\n           GOBACK.\n"
                      "       ENTRY \"STDENT\".\n           GOBACK.\n");
    qvtest::WriteFile(dir.file("std.cbi"), "SAI=Yes\nLINKAGE=STDCALL\n");
    // In the dump link=1 is COBOL, 2 is C and 4 is STDCALL. PLAIN runs twice: with LINKAGE=STDCALL
    // the program and the CALL of SUB go from 1 to 4, while CF and WF keep the linkage they name.
    // STDENT stays at 1 although its program is STDCALL: an ENTRY does not take over the linkage
    // of the PROCEDURE DIVISION.
    struct Case {
        const char* source;
        bool stdcallDefault;
        std::vector<std::string> expect;
    } cases[] = {
        {"PLAIN",
         false,
         {"name=\"PLAIN\" as=\"\" inherits=[] end=0 link=1", "name=\"SUB\" params={} link=1",
          "name=\"CF\" params={} link=2", "name=\"WF\" params={} link=4"}},
        {"PLAIN",
         true,
         {"name=\"PLAIN\" as=\"\" inherits=[] end=0 link=4", "name=\"SUB\" params={} link=4",
          "name=\"CF\" params={} link=2", "name=\"WF\" params={} link=4"}},
        {"CPROG", false, {"name=\"CPROG\" as=\"\" inherits=[] end=0 link=2"}},
        {"STDPROG",
         false,
         {"name=\"STDPROG\" as=\"\" inherits=[] end=0 link=4", "name=\"STDENT\" params={} link=1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{Kcobolc()};
        if (c.stdcallDefault) args.insert(args.end(), {"-i", dir.file("std.cbi")});
        args.push_back(dir.file(std::string(c.source) + ".cob"));
        std::string out;
        // Both PLAIN cases write the same PLAIN.sai, so each dump has to follow its own
        // compilation. A failed one ends the test here, before an earlier case's file could be
        // dumped in its place.
        ASSERT_EQ(kcobolc_test::Run(args, out, dir.file("log.txt")), 0) << out;
        ASSERT_EQ(kcobolc_test::Run({Kcobolc(), "--dump", dir.file(std::string(c.source) + ".sai")}, out,
                                    dir.file("dump.txt")),
                  0);
        EXPECT_EQ(out.rfind("SAI version " + std::to_string(SaiFileIO::kVersion) + "\n", 0), 0u) << out;
        for (const auto& want : c.expect) EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
    }
}

// Sources with errors are still documented: exit code 8, a .sai with every
// fact that could be read, its COPY record and diagnostics, and messages that
// name the file (the copy member when the fault is in one) and line.
TEST(KcobolcProgram, SourcesWithErrorsStillGiveTheirSai) {
    // Texts expected in the dump, by source name. found=0 shows that a copy member that is missing
    // still gets its COPY record, and names such as NC-AFTER that reading went on past the error.
    const std::map<std::string, std::vector<std::string>> facts{
        {"NOCOPY.cob",
         {"found=0 name=\"NOSUCH\"", "name=\"NC-BEFORE\"", "name=\"NC-AFTER\"", "name=\"NCSUB\"",
          "name=\"NC-MAIN\""}},
        {"BADSTMT.cob", {"name=\"BSSUB\"", "name=\"BS-NEXT\"", "target=0 thru=-1 targetName=\"BS-MAIN\""}},
        {"SELFCPY.cob", {"found=1 name=\"SELFREC\"", "name=\"SR-A\""}},
        {"ERRCPY.cob", {"name=\"ER-B\"", "offset=1 bit=0 length=2", "name=\"EC-LAST\""}},
    };
    for (const auto& c : kcobolc_test::TolerantCases()) {
        // A new folder for each case keeps one case's copy members from being found by another.
        qvtest::TempDir dir;
        for (const auto& f : c.files) qvtest::WriteFile(dir.file(f.name), f.text);
        qvtest::WriteFile(dir.file("opt.cbi"), "COB_LIB_SUFFIX=cpy\n");
        std::string out;
        EXPECT_EQ(kcobolc_test::Run({Kcobolc(), "-i", dir.file("opt.cbi"), dir.file(c.source)}, out,
                                    dir.file("log.txt")),
                  8)
            << out;
        // The listed diagnostics begin with a file name relative to the folder, so the folder's
        // path is put before them.
        for (const auto& d : c.diagnostics)
            EXPECT_NE(out.find(dir.str() + "/" + d), std::string::npos) << d << "\n" << out;
        const std::string sai = dir.file(fs::path(c.source).stem().string() + ".sai");
        ASSERT_TRUE(fs::exists(sai)) << c.source;
        ASSERT_EQ(kcobolc_test::Run({Kcobolc(), "--dump", sai}, out, dir.file("dump.txt")), 0);
        // at() throws for a source without an entry in facts, so a case added to TolerantCases
        // needs one here too.
        for (const auto& f : facts.at(c.source))
            EXPECT_NE(out.find(f), std::string::npos) << c.source << ": " << f;
        // The errors must be kept in the .sai itself, since out now holds the dump and no longer
        // the messages of the compilation.
        EXPECT_NE(out.find("severity=E"), std::string::npos) << c.source;
    }
}

// A file of no bytes holds no program: no .sai, exit code 12.
TEST(KcobolcProgram, AnEmptyFileGivesNoSai) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("ZERO.cob"), "");
    std::string out;
    EXPECT_EQ(kcobolc_test::Run({Kcobolc(), dir.file("ZERO.cob")}, out, dir.file("log.txt")), 12);
    EXPECT_NE(out.find("ZERO.cob(0): S the source file is empty"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir.file("ZERO.sai")));
}
