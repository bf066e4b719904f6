// A user's own estate documented by scripts/estate with the suite installed
// as scripts/run installs it: the build installed into a temporary folder,
// its registry seeded from the installed machine-wide settings, and small
// COBOL programs written by the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/qvtest.h"

namespace estate_test {

namespace fs = std::filesystem;

// The summary line the command prints; -1 for a number it does not give.
struct Summary {
    int programs = -1, notAnalysed = -1, diagnosed = -1, documents = -1, empty = -1, runs = -1, failed = -1;
};
Summary ParseSummary(const std::string& console);

// One line of a fixed-format source: text from column 8 (A) or 12 (B).
std::string A(const std::string& text);
std::string B(const std::string& text);

// A program that copies the copybooks, calls the programs and, when asked,
// reads a sequential file.
std::string ProgramText(const std::string& name, const std::vector<std::string>& copybooks = {},
                        const std::vector<std::string>& callees = {}, bool withFile = false);
// A copybook of one group item named after the prefix.
std::string CopybookText(const std::string& prefix);

// Writes a file, making its folders.
void Put(const fs::path& path, const std::string& bytes);

// The sum of a count line of every batch log below the folder.
int LoggedCount(const fs::path& folder, const std::string& label);
// The batch log of a run's folder, in UTF-8 without CR.
std::string LoggedText(const fs::path& folder);
// The document files below a folder.
int DocumentsBelow(const fs::path& folder);

struct EstateRun {
    int exitCode = -1;
    std::string console;  // standard output and error
    Summary summary;
};

class EstateTest : public ::testing::Test {
protected:
    // The installation, once a test program.
    static void SetUpTestSuite();
    void SetUp() override;

    static fs::path Installation();
    static std::string Bin() { return (Installation() / "bin").string(); }

    // scripts/estate on the folders (SOURCES, then COPIES), with the
    // variables given on top of ESTATE_OUT=out, in the folder cwd (the
    // test's root when empty).
    EstateRun Estate(const std::vector<fs::path>& folders,
                     std::vector<std::pair<std::string, std::string>> env = {}, const fs::path& cwd = {});

    // Unit folder -> the programs of its source-analysis files (their
    // names without suffix), below the output folder's src.
    std::map<std::string, std::set<std::string>> Units(const fs::path& output) const;
    std::map<std::string, std::set<std::string>> Units() const { return Units(out); }
    // Names (UTF-8) of the documents of one unit's family folder.
    std::set<std::string> Documents(const std::string& unit, const char* family) const;

    qvtest::TempDir root;
    fs::path out = root.path() / "out";
    fs::path registry = root.path() / "registry";
};

}  // namespace estate_test
