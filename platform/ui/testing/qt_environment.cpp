// The QApplication that GUI tests need, held for the whole test program.
#include "platform/ui/testing/qt_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace platform::ui::testing {
namespace {

// Keeps one QApplication alive around all tests of a program by way of GoogleTest's global
// environment hooks. AddQtEnvironment hands the object to GoogleTest, which owns and deletes it.
// With a positive width, SetUp first describes a screen of that size in a temporary file; TearDown
// destroys the application and then removes the file.
class QtEnvironment : public ::testing::Environment {
public:
    QtEnvironment(const char* name, int width, int height) : m_name(name), m_width(width), m_height(height) {}

    void SetUp() override {
        if (m_width > 0) {
            // The offscreen platform takes its screens from a file.
            m_config = std::filesystem::temp_directory_path() /
                       ("qvx-screen-" + std::to_string(::getpid()) + ".json");
            std::ofstream(m_config) << "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": "
                                    << m_width << ", \"height\": " << m_height
                                    << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
            // Has to precede the QApplication, which picks its platform plugin on construction;
            // the final 1 replaces a value already set.
            setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + m_config.string()).c_str(), 1);
        }
        // QApplication keeps argc and argv for its whole life.
        m_argv[0] = m_name.data();
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override {
        m_app.reset();
        if (!m_config.empty()) std::filesystem::remove(m_config);
    }

private:
    std::string m_name;
    int m_width = 0, m_height = 0;
    std::filesystem::path m_config;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_app;
};

}  // namespace

const void* AddQtEnvironment(const char* name) {
    // Zero width leaves QT_QPA_PLATFORM as the caller's environment has it.
    return ::testing::AddGlobalTestEnvironment(new QtEnvironment(name, 0, 0));
}

const void* AddQtEnvironment(const char* name, int width, int height) {
    return ::testing::AddGlobalTestEnvironment(new QtEnvironment(name, width, height));
}

}  // namespace platform::ui::testing
