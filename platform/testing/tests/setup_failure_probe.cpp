// A test program run by the sandbox tests: one suite whose set-up fails,
// one test that skips and one that passes.
#include <gtest/gtest.h>

struct BrokenSetUp : ::testing::Test {
    static void SetUpTestSuite() { FAIL() << "the fixture could not be made"; }
};
TEST_F(BrokenSetUp, NeverRuns) {}
TEST(Probe, Skips) {
    GTEST_SKIP() << "nothing to run it with";
}
TEST(Probe, Passes) {}
