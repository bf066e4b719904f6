// The QApplication that GUI tests need, held for the whole test program.
#include "platform/ui/testing/qt_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

namespace platform::ui::testing {
namespace {

class QtEnvironment : public ::testing::Environment {
public:
    explicit QtEnvironment(const char* name) : m_name(name) {}

    void SetUp() override {
        // QApplication keeps argc and argv for its whole life.
        m_argv[0] = m_name.data();
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_app;
};

}  // namespace

const void* AddQtEnvironment(const char* name) {
    return ::testing::AddGlobalTestEnvironment(new QtEnvironment(name));
}

}  // namespace platform::ui::testing
