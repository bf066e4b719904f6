// Programs of deep structure end to end: PERFORM chains of sections and of
// paragraphs, and programs nested in each other, each calling the one it
// contains. The compiler and the job run on a stack of 256 KiB, on which a
// walk by recursion over any of these programs overflows; the programs are
// compiled by kcobolc, made into an analysis database and documented as HTML.
#include <pthread.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "docdata/progspec/QVXProgText.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/process/process.h"
#include "platform/text/sjis.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

constexpr size_t kStack = 256 * 1024;

std::string Name(const char* prefix, int i) {
    return platform::text::Format("%s%06d", prefix, i);
}

std::vector<std::string> Head(const std::string& id) {
    return {"       IDENTIFICATION DIVISION.", "       PROGRAM-ID. " + id + ".", "       DATA DIVISION.",
            "       WORKING-STORAGE SECTION.", "       01  WK-COUNT PIC 9(8)."};
}

// Sections S000001 to Sn, each performing the next.
std::vector<std::string> SectionChain(int n) {
    std::vector<std::string> lines = Head("DEEPCHN");
    lines.push_back("       PROCEDURE DIVISION.");
    for (int i = 1; i <= n; ++i) {
        lines.insert(lines.end(), {"       " + Name("S", i) + " SECTION.", "           ADD 1 TO WK-COUNT"});
        if (i < n) lines.push_back("           PERFORM " + Name("S", i + 1));
        lines.push_back("           EXIT.");
    }
    return lines;
}

// One section whose first paragraph performs P000001; paragraphs P000001 to
// Pn, each performing the next.
std::vector<std::string> ParagraphChain(int n) {
    std::vector<std::string> lines = Head("DEEPCHN");
    lines.insert(lines.end(), {"       PROCEDURE DIVISION.", "       MAIN-RTN SECTION.", "       MAIN-010.",
                               "           PERFORM P000001", "           STOP RUN."});
    for (int i = 1; i <= n; ++i) {
        lines.insert(lines.end(), {"       " + Name("P", i) + ".", "           ADD 1 TO WK-COUNT"});
        if (i < n) lines.push_back("           PERFORM " + Name("P", i + 1));
        lines.push_back("           EXIT.");
    }
    return lines;
}

// DEEPCHN contains N000002, which contains N000003 ... down to Nn; each
// calls the program it contains from a section named after itself.
std::vector<std::string> NestedChain(int n) {
    auto id = [](int i) { return i == 1 ? std::string("DEEPCHN") : Name("N", i); };
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        const std::vector<std::string> head = Head(id(i));
        lines.insert(lines.end(), head.begin(), head.end());
        lines.insert(lines.end(), {"       PROCEDURE DIVISION.", "       " + Name("R", i) + " SECTION."});
        if (i < n) lines.push_back("           CALL \"" + id(i + 1) + "\"");
        lines.push_back("           GOBACK.");
    }
    for (int i = n; i >= 1; --i) lines.push_back("       END PROGRAM " + id(i) + ".");
    return lines;
}

// The job's result, run on a thread of the small stack; the threads the job
// starts get that stack too.
unsigned int RunOnSmallStack(CQVXOOpOption& request) {
    pthread_attr_t small, old;
    EXPECT_EQ(pthread_getattr_default_np(&old), 0);
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, kStack);
    EXPECT_EQ(pthread_setattr_default_np(&small), 0);
    unsigned int result = ~0u;
    std::thread job([&] { result = RunEngine(request); });
    job.join();
    pthread_setattr_default_np(&old);
    pthread_attr_destroy(&small);
    pthread_attr_destroy(&old);
    return result;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeepPrograms : public ::testing::Test {
protected:
    // The program compiled on the small stack and made into the request's
    // database; the design documents of the program category requested.
    void Document(const std::vector<std::string>& lines) {
        const std::string source = request.Root() + "/src/DEEPCHN.cob";
        stdfs::create_directories(request.Root() + "/src");
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        qvtest::WriteFile(source, text);
        qvtest::WriteFile(request.Root() + "/opt.cbi", "SAI=Yes\n");
        const platform::process::RunResult r = platform::process::Run(
            {"prlimit", "--stack=" + std::to_string(kStack), qvtest::BuildBinDir() + "/kcobolc", "-i",
             request.Root() + "/opt.cbi", source});
        ASSERT_TRUE(r.started && r.exitCode == 0) << r.exitCode << "\n" << r.out << r.err;
        const std::string sai = request.Root() + "/src/DEEPCHN.sai";
        CQVXCobolAPI api;
        ASSERT_EQ(api.Load(1), 1);
        const char* list[] = {sai.c_str(), nullptr};
        ASSERT_NE(api.KTACreateDB(0, request.Database().c_str(), list), 0);
        request.SetDatabase(request.Database());
        request.SetStyle(2);
        request.SetTypes(4, 4, 3);
        for (const auto& [number, title] : {std::pair{210010u, "moddef"}, std::pair{210020u, "sections"},
                                            std::pair{210030u, "interface"}, std::pair{210040u, "structure"}})
            request.AddDocument(2, number, title);
        ASSERT_EQ(RunOnSmallStack(request.Option()), 0u) << RecordOf(request.Option());
        EXPECT_EQ(RecordOf(request.Option()), Record{});
    }
    // The HTML pages of a document, one after the other.
    std::string Pages(const std::string& title) {
        std::string all;
        for (const std::string& f : Tree(request.Storage()))
            if (f.find(title) != std::string::npos && stdfs::path(f).extension() == ".htm")
                all += ReadAll(request.Storage() + "/" + f);
        return all;
    }

    Environment env;
    Request request;
};

TEST_F(DeepPrograms, ASectionChainIsDrawnToItsLastSection) {
    Document(SectionChain(1500));
    const std::string sections = Pages("sections");
    ASSERT_FALSE(sections.empty()) << ::testing::PrintToString(Tree(request.Storage()));
    // S000001 performs S000002 and so on down to the last, which performs nothing.
    for (const char* name : {"S000001", "S000750", "S001499", "S001500"})
        EXPECT_NE(sections.find(name), std::string::npos) << name;
    EXPECT_FALSE(Pages("moddef").empty());
}

// A chain of 5,000 sections is 5,000 levels deep. Each chart draws at most
// kQVXTreeMaxLevel levels and continues the deeper branch in a chart of its
// own, so the section structure's lines, their indent cells and the page's
// bytes stay linear in the number of sections; the request tells the log
// which program was drawn so and how deep it is.
TEST_F(DeepPrograms, ADeepSectionChainIsDrawnInChartsOfBoundedDepth) {
    constexpr int kSections = 5000;
    Document(SectionChain(kSections));
    const std::string sections = Pages("sections");
    ASSERT_FALSE(sections.empty()) << ::testing::PrintToString(Tree(request.Storage()));
    for (const char* name : {"S000001", "S000031", "S002500", "S004999", "S005000"})
        EXPECT_NE(sections.find(name), std::string::npos) << name;
    // The tree's lines: each a run of indent cells of six columns, then a text.
    const std::string bar = platform::text::sjis("  ｜  "), blank(6, ' ');
    size_t lines = 0, cells = 0, longest = 0;
    for (size_t pre = sections.find("<PRE>"); pre != std::string::npos; pre = sections.find("<PRE>", pre)) {
        const size_t end = sections.find("</PRE>", pre);
        ASSERT_NE(end, std::string::npos);
        std::istringstream block(sections.substr(pre + 5, end - pre - 5));
        for (std::string line; std::getline(block, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t at = 0, run = 0;
            while (line.compare(at, 6, bar) == 0 || line.compare(at, 6, blank) == 0) at += 6, ++run;
            ++lines;
            cells += run;
            longest = std::max(longest, run);
        }
        pre = end;
    }
    EXPECT_GE(lines, 3u * kSections);
    // The indent, the branch's column and the spacer's.
    EXPECT_LE(longest, static_cast<size_t>(kQVXTreeMaxLevel) + 2);
    EXPECT_LE(cells, lines * (static_cast<size_t>(kQVXTreeMaxLevel) + 2));
    // About 3 lines of up to 31 cells a section, whatever the depth; drawn
    // with one column a level, the page would take some 225 MB.
    EXPECT_LT(sections.size(), size_t{kSections} * 3 * (6 * (kQVXTreeMaxLevel + 1) + 40)) << sections.size();
    const auto& continued = request.Option().GetContinuedTrees();
    ASSERT_EQ(continued.size(), 1u);
    EXPECT_EQ(continued[0].name, "DEEPCHN");
    EXPECT_EQ(continued[0].depth, kSections);
    EXPECT_EQ(continued[0].chartLevels, kQVXTreeMaxLevel);
}

TEST_F(DeepPrograms, AParagraphChainIsDrawnToItsLastParagraph) {
    Document(ParagraphChain(1500));
    const std::string sections = Pages("sections");
    ASSERT_FALSE(sections.empty()) << ::testing::PrintToString(Tree(request.Storage()));
    for (const char* name : {"MAIN-RTN", "P000001", "P001500"})
        EXPECT_NE(sections.find(name), std::string::npos) << name;
}

TEST_F(DeepPrograms, ProgramsNestedAndCallingEachOtherAreDocumentedToTheInnermost) {
    Document(NestedChain(1000));
    // The call tree of the outermost program reaches the innermost program,
    // the section structure and the module definition show every program.
    const std::string structure = Pages("structure"), sections = Pages("sections"), moddef = Pages("moddef");
    ASSERT_FALSE(structure.empty()) << ::testing::PrintToString(Tree(request.Storage()));
    for (const char* name : {"N000002", "N000999", "N001000"}) {
        EXPECT_NE(structure.find(name), std::string::npos) << name;
        EXPECT_NE(moddef.find(name), std::string::npos) << name;
    }
    for (const char* name : {"R000001", "R001000"}) EXPECT_NE(sections.find(name), std::string::npos) << name;
    EXPECT_FALSE(Pages("interface").empty());
}

}  // namespace
