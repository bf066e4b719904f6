// The walk-path helper: cycles stop a walk, shared records do not.
#include "platform/except/walk_path.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Graph = std::map<int, std::vector<int>>;

// Counts the records reached from root; false when a cycle was met.
bool Walk(const Graph& g, int node, platform::WalkPath<int>& path, int& visits) {
    // The step leaves the path at every return below, so a node is on the path only while its own
    // children are walked.
    platform::WalkPath<int>::Step step(path, node);
    if (!step.Entered()) return false;
    ++visits;
    auto it = g.find(node);
    // A node without an entry in the graph is a leaf, not an error.
    if (it == g.end()) return true;
    for (int child : it->second)
        if (!Walk(g, child, path, visits)) return false;
    return true;
}

// In "shared callee" the walk goes 1, 2, 4, 3, 4, which makes five visits. In "long cycle" it goes
// 1, 2, 3, 4 and is refused at 2, which is not counted, so four.
TEST(WalkPath, CyclesStopTheWalkAndSharedRecordsDoNot) {
    struct Case {
        const char* name;
        Graph graph;
        bool ok;
        int visits;
    };
    const Case cases[] = {
        {"tree", {{1, {2, 3}}, {2, {4}}}, true, 4},
        {"shared callee", {{1, {2, 3}}, {2, {4}}, {3, {4}}}, true, 5},
        {"self parent", {{1, {1}}}, false, 1},
        {"two programs each other's parent", {{1, {2}}, {2, {1}}}, false, 2},
        {"long cycle", {{1, {2}}, {2, {3}}, {3, {4}}, {4, {2}}}, false, 4},
    };
    for (const Case& c : cases) {
        platform::WalkPath<int> path;
        int visits = 0;
        EXPECT_EQ(Walk(c.graph, 1, path, visits), c.ok) << c.name;
        EXPECT_EQ(visits, c.visits) << c.name;
        EXPECT_EQ(path.Depth(), 0u) << c.name << ": every step leaves the path";
    }
}

TEST(WalkPath, EnterAndLeaveByHand) {
    platform::WalkPath<std::string> path;
    EXPECT_TRUE(path.Enter("A"));
    // A refused Enter adds nothing, so the single Leave below is enough to take the key off.
    EXPECT_FALSE(path.Enter("A"));
    EXPECT_TRUE(path.Contains("A"));
    path.Leave("A");
    EXPECT_FALSE(path.Contains("A"));
    EXPECT_TRUE(path.Enter("A"));
}

}  // namespace
