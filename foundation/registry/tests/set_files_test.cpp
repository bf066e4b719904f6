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

// A set name of A that A_B's sets would hide: the names that begin with
// "B_" (in any case), while A_B lies beside A.
TEST(DocumentSetFilesTest, ANameHiddenByALongerSystemIsToldWithThatSystem) {
    qvtest::TempDir dir, elsewhere;
    const std::string a = dir.file("A.smf"), ab = dir.file("A_B.smf");
    const struct {
        const char* name;
        std::vector<std::string> others;
        const char* owner;
    } cases[] = {
        {"B_X", {a, ab}, "A_B"},
        {"b_x", {ab}, "A_B"},
        {"B_", {ab}, "A_B"},
        {"B", {ab}, ""},
        {"BC", {ab}, ""},
        {"X_B_Y", {ab}, ""},
        {"B_X", {elsewhere.file("A_B.smf")}, ""},
        {"B_X", {}, ""},
        {"C_D_E", {dir.file("A_C.smf"), dir.file("A_C_D.smf")}, "A_C"},
    };
    for (const auto& c : cases) EXPECT_EQ(QVXDocumentSetNameOwner(a, c.name, c.others), c.owner) << c.name;
    EXPECT_EQ(QVXDocumentSetNameOwner(ab, "B_X", {a}), "");
}

}  // namespace
