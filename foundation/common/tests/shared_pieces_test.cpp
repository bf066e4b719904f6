// The suite-program lookup and the profile key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXRegFunc.h"
#include "foundation/common/QVXSuiteProgram.h"
#include "platform/testing/qvtest.h"

namespace {

// Sets up small folder trees to check where a suite program is looked for and that the home
// profile key is built from the product key. The lookup tests depend on order: the program is
// first absent, then only in the bin folder, then in both places, so each step shows which place
// wins.
void WriteProgram(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    qvtest::WriteFile(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
}

}  // namespace

TEST(SuiteProgram, TheProductFolderComesFirstThenTheInstallationsProgramFolder) {
    qvtest::TempDir dir;
    const std::string product = dir.file("share/qv-mirvel");
    const std::string bin = dir.file("bin");
    std::filesystem::create_directories(product);
    EXPECT_EQ(QVXFindSuiteProgram(product, "qvgrammar"), "");
    WriteProgram(bin + "/qvgrammar");
    // The program folder is found from the product folder alone: from share/qv-mirvel two levels
    // up and then into bin.
    EXPECT_EQ(QVXFindSuiteProgram(product, "qvgrammar"), bin + "/qvgrammar");
    EXPECT_EQ(QVXFindSuiteProgram(product + "/", "qvgrammar"), bin + "/qvgrammar");
    // In the product folder, whatever its letter case, it wins.
    WriteProgram(product + "/QVGrammar");
    // The answer carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(QVXFindSuiteProgram(product, "qvgrammar"), product + "/QVGrammar");
    EXPECT_EQ(QVXFindSuiteProgram("", "qvgrammar"), "");
    EXPECT_EQ(QVXFindSuiteProgram(product, ""), "");
}

TEST(SuiteProgram, AFolderOfThatNameIsNoProgram) {
    qvtest::TempDir dir;
    const std::string product = dir.file("share/qv-mirvel");
    std::filesystem::create_directories(product + "/qvgrammar");
    // Both places hold a folder of that name, so neither the first choice nor the fallback may
    // accept one.
    std::filesystem::create_directories(dir.file("bin/qvgrammar"));
    EXPECT_EQ(QVXFindSuiteProgram(product, "qvgrammar"), "");
}

TEST(HomeProfileKey, IsTheQvhomeSectionOfTheProductKey) {
    EXPECT_EQ(std::string(QVX_HOME_PROFILE_KEY), std::string(QVX_PRODUCT_KEY) + "\\QVHOME");
}
