// Test support implementation and the GoogleTest entry point.
#include "platform/testing/qvtest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/fs/native_name.h"

namespace qvtest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
        m_had = true;
        m_old = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_had)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(platform::fs::NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

static std::string EnvOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

std::string BuildLibDir() { return EnvOr("QV_BUILD_LIB_DIR", "."); }
std::string BuildBinDir() { return EnvOr("QV_BUILD_BIN_DIR", "."); }
std::string SourceDir() { return EnvOr("QV_SOURCE_DIR", "."); }

}  // namespace qvtest

namespace {
// The named mutexes and events of this test process (and its children), and
// its temporary folder, removed when it ends.
std::string g_runtimeDir;
std::string g_tempDir;

void RemoveRuntimeDir() {
    std::error_code ec;
    std::filesystem::remove_all(g_runtimeDir, ec);
    if (!g_tempDir.empty()) std::filesystem::remove_all(g_tempDir, ec);
}

// Every test process works in a sandbox inside the build tree: the user's
// home, configuration and registry are never reached, also not by children.
// Named mutexes and events are the process's own, so that tests running in
// parallel never signal or hold each other's. The temporary folder is the
// process's own too: a batch run that holds the suite's lock clears what a
// stopped run left there, which must never be a live run of another test.
void EnterSandbox() {
    const std::string sandbox = QV_TEST_SANDBOX;
    g_runtimeDir = sandbox + "/run/" + std::to_string(getpid());
    const std::pair<const char*, std::string> vars[] = {
        {"HOME", sandbox + "/home"},
        {"XDG_CONFIG_HOME", sandbox + "/config"},
        {"XDG_RUNTIME_DIR", g_runtimeDir},
        {"QVX_REGISTRY_DIR", sandbox + "/registry"},
    };
    for (const auto& [name, value] : vars) {
        std::error_code ec;
        std::filesystem::create_directories(value, ec);
        setenv(name, value.c_str(), 1);
    }
    std::string temp = (std::filesystem::temp_directory_path() / "qvsandbox-XXXXXX").string();
    if (mkdtemp(temp.data())) {
        g_tempDir = temp;
        setenv("TMPDIR", temp.c_str(), 1);
    }
    // QV_TEST_QPA names another platform, to look at the windows on a
    // virtual X server.
    const char* platform = std::getenv("QV_TEST_QPA");
    setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
    setenv("QV_BUILD_LIB_DIR", QV_TEST_LIB_DIR, 1);
    setenv("QV_BUILD_BIN_DIR", QV_TEST_BIN_DIR, 1);
    setenv("QV_SOURCE_DIR", QV_TEST_SOURCE_DIR, 1);
    std::atexit(RemoveRuntimeDir);
}
}  // namespace

int main(int argc, char** argv) {
    EnterSandbox();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
