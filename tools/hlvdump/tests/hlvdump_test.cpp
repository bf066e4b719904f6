// hlvdump on the sample project: the printed tree against its golden file,
// the pictures it wrote opened by LibreOffice, and failures reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "guiproj/tests/hvn_sample.h"
#include "platform/testing/qvtest.h"

namespace fs = std::filesystem;

namespace {

// Runs the tool through the shell and returns standard output and error together, so that tests
// can look for messages in either. Callers quote the paths in args themselves.
std::string RunDump(const std::string& args, int& status) {
    std::string command = "'" + qvtest::BuildBinDir() + "/hlvdump' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Everything is read before pclose, since closing the pipe early could cut the tool off while
    // it still writes.
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int rc = pclose(pipe);
    // A tool ended by a signal gives -1, which matches none of the exit codes the tests expect.
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Enough for the shell as long as the path itself holds no single quote.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

class HlvDump : public ::testing::Test {
protected:
    // The work folder has to exist before WorkIsEmpty looks at it, because fs::is_empty throws on
    // a missing path. The images folder is not made here, so the tool is given one that does not
    // exist yet.
    void SetUp() override {
        fs::create_directories(m_dir.file("builder"));
        fs::create_directories(m_dir.file("work"));
        hvntest::InstallBuilder(m_dir.file("builder"));
        m_project = hvntest::WriteSample(m_dir.file("project"));
    }
    // The tool does not remove a folder passed with --work, so anything the run left behind would
    // still be found here.
    bool WorkIsEmpty() const { return fs::is_empty(m_dir.file("work")); }

    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
    std::string m_project;
};

}  // namespace

TEST_F(HlvDump, PrintsTheSampleTreeAndWritesItsPictures) {
    int status = 0;
    std::string out = RunDump("--images " + Quoted(m_dir.file("images")) + " --work " +
                                  Quoted(m_dir.file("work")) + " " + Quoted(m_project),
                              status);
    ASSERT_EQ(status, 0) << out;
    // Error output is part of out, so a stray message breaks the match too.
    EXPECT_EQ(out, qvtest::ReadFile(qvtest::SourceDir() + "/tools/hlvdump/tests/sample.golden"));
    EXPECT_TRUE(WorkIsEmpty()) << "the project copy is left";

    // The order matters: entries 3 to 5 are the tab pages compared below.
    std::vector<std::string> pictures;
    for (const char* name : {"HVB0.emf", "HVB1.emf", "HVB2.emf", "INQUIRY-LIST-tabView(1).emf",
                             "INQUIRY-LIST-tabView(2).emf", "INQUIRY-LIST-tabView(3).emf"}) {
        pictures.push_back(m_dir.file("images/" + std::string(name)));
        EXPECT_TRUE(fs::is_regular_file(pictures.back())) << name;
    }
    // The three pages differ by the page that is selected.
    EXPECT_NE(qvtest::ReadFile(pictures[3]), qvtest::ReadFile(pictures[4]));
    EXPECT_NE(qvtest::ReadFile(pictures[4]), qvtest::ReadFile(pictures[5]));

    // Skips only the conversion; the checks of the tree and the pictures have already run.
    if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice not installed";
    // A profile of its own keeps the run apart from the user's settings and from a LibreOffice
    // that is already open.
    std::string command = "soffice -env:UserInstallation=file://" + m_dir.file("lo-profile") +
                          " --headless --convert-to pdf --outdir " + Quoted(m_dir.file("pdf"));
    for (const std::string& p : pictures) command += " " + Quoted(p);
    command += " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const std::string& p : pictures) {
        // HVB0.emf is expected as HVB0.pdf. One command converts all the pictures, so each result
        // is looked for separately.
        fs::path pdf = fs::path(m_dir.file("pdf")) / fs::path(p).filename().replace_extension(".pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        EXPECT_GT(fs::file_size(pdf), 1000u) << pdf;
    }
}

TEST_F(HlvDump, WithoutPicturesNoFileIsWritten) {
    int status = 0;
    std::string out = RunDump("--work " + Quoted(m_dir.file("work")) + " " + Quoted(m_project), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find(".emf"), std::string::npos);
    // Shows that a tree was printed, so the missing .emf names do not come from empty output.
    EXPECT_NE(out.find("form LIST"), std::string::npos);
    EXPECT_TRUE(WorkIsEmpty());
}

TEST_F(HlvDump, ProjectsTheServerCannotOpenFail) {
    qvtest::WriteFile(m_dir.file("bad.hlv"), "HLV 1\nPROJECT\n MODULE M\n");
    int status = 0;
    // The first file exists and passes the tool's own input check; the second is missing, which
    // skips that check. Both therefore reach the server and end with the same message.
    for (const std::string& file : {m_dir.file("bad.hlv"), m_dir.file("absent.hlv")}) {
        std::string out = RunDump("--work " + Quoted(m_dir.file("work")) + " " + Quoted(file), status);
        EXPECT_EQ(status, 1) << file;
        EXPECT_NE(out.find("cannot be opened by the builder's server"), std::string::npos) << out;
        EXPECT_TRUE(WorkIsEmpty()) << file;
    }
    // No project at all is a usage error, told apart from a failed project by its exit code.
    RunDump("", status);
    EXPECT_EQ(status, 2);
}
