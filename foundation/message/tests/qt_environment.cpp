// The application object the dialogs of these tests need.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {
// Creates one QApplication before the first test and destroys it after the last; argc and argv are
// static because QApplication refers to them for its whole life.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "qvmessage_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
const auto* const kQtEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace
