// Which document set files belong to a system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/registry/QVXDocumentSetFiles.h"
#include "platform/testing/qvtest.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::vector<QVXDocumentSetFileName>& sets) {
    std::vector<std::string> names;
    for (const auto& s : sets) names.push_back(s.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DocumentSetFilesTest, ASystemListsItsOwnSetsOnly) {
    qvtest::TempDir dir, elsewhere;
    for (const char* name : {"A_X.DSF", "a_low.dsf", "A_.DSF", "A_B_Y.DSF", "A_BC.DSF", "A_X.DSFX",
                             "AB_Z.DSF", "A.DSF", "B_X.DSF"})
        qvtest::WriteFile(dir.file(name), name);
    fs::create_directories(dir.file("A_DIR.DSF"));
    const std::string a = dir.file("A.smf");

    // Nobody else registered: A_B's files look like A's.
    EXPECT_EQ(Names(QVXFindDocumentSets(a, {})), (std::vector<std::string>{"", "BC", "B_Y", "X", "low"}));
    // A_B beside A keeps its own; a system of that id elsewhere does not.
    EXPECT_EQ(Names(QVXFindDocumentSets(a, {a, dir.file("A_B.smf")})),
              (std::vector<std::string>{"", "BC", "X", "low"}));
    EXPECT_EQ(Names(QVXFindDocumentSets(a, {elsewhere.file("A_B.smf")})),
              (std::vector<std::string>{"", "BC", "B_Y", "X", "low"}));
    // A_B lists its own, never A's.
    EXPECT_EQ(Names(QVXFindDocumentSets(dir.file("A_B.smf"), {a})), (std::vector<std::string>{"Y"}));

    for (const auto& set : QVXFindDocumentSets(a, {}))
        EXPECT_EQ(fs::path(set.path).parent_path(), fs::path(dir.str())) << set.path;
}

}  // namespace
