// Test support implementation and the GoogleTest entry point.
#include "platform/testing/qvtest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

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

std::string BuildLibDir() {
    return EnvOr("QV_BUILD_LIB_DIR", ".");
}
std::string BuildBinDir() {
    return EnvOr("QV_BUILD_BIN_DIR", ".");
}
std::string SourceDir() {
    return EnvOr("QV_SOURCE_DIR", ".");
}

std::string InstalledMachineSeed(const std::string& productDir) {
    std::string seed = ReadFile(SourceDir() + "/product/registry/HKLM.reg.in");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"@PRODUCT_DIR@", productDir}, {"@LIB_DIR@", BuildLibDir()}})
        for (size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
            seed.replace(at, from.size(), to);
    return seed;
}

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

// CTest counts a test as skipped when its output holds gtest's skip line,
// and gtest prints that line also for the tests of a suite whose set-up
// failed. This printer shows those tests as failed instead and leaves every
// other line to gtest's own printer.
class SetUpFailuresAreFailures : public ::testing::TestEventListener {
public:
    explicit SetUpFailuresAreFailures(::testing::TestEventListener* printer) : m_printer(printer) {}

    void OnTestProgramStart(const ::testing::UnitTest& u) override { m_printer->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override {
        m_printer->OnTestIterationStart(u, i);
    }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override {
        m_printer->OnEnvironmentsSetUpStart(u);
    }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override {
        m_printer->OnEnvironmentsSetUpEnd(u);
    }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { m_printer->OnTestSuiteStart(s); }
    void OnTestCaseStart(const ::testing::TestCase& s) override { m_printer->OnTestCaseStart(s); }
    void OnTestStart(const ::testing::TestInfo& t) override { m_printer->OnTestStart(t); }
    void OnTestDisabled(const ::testing::TestInfo& t) override { m_printer->OnTestDisabled(t); }
    void OnTestPartResult(const ::testing::TestPartResult& r) override { m_printer->OnTestPartResult(r); }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        if (NotRunForSetUp(t))
            std::printf("[  FAILED  ] %s.%s (not run: the suite's set-up failed)\n", t.test_suite_name(),
                        t.name());
        else
            m_printer->OnTestEnd(t);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { m_printer->OnTestSuiteEnd(s); }
    void OnTestCaseEnd(const ::testing::TestCase& s) override { m_printer->OnTestCaseEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override {
        m_printer->OnEnvironmentsTearDownStart(u);
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override {
        m_printer->OnEnvironmentsTearDownEnd(u);
    }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override {
        if (!u.Failed() || u.skipped_test_count() == 0) return m_printer->OnTestIterationEnd(u, i);
        // A failed run with skipped tests: its summary without the skip line.
        std::printf("[==========] %d tests from %d test suites ran.\n", u.test_to_run_count(),
                    u.test_suite_to_run_count());
        for (int k = 0; k < u.total_test_suite_count(); ++k) {
            const ::testing::TestSuite& suite = *u.GetTestSuite(k);
            if (suite.ad_hoc_test_result().Failed())
                std::printf("[  FAILED  ] %s: its set-up or tear-down failed\n", suite.name());
            for (int n = 0; n < suite.total_test_count(); ++n) {
                const ::testing::TestInfo& t = *suite.GetTestInfo(n);
                if (!t.should_run()) continue;
                if (t.result()->Failed())
                    std::printf("[  FAILED  ] %s.%s\n", suite.name(), t.name());
                else if (t.result()->Skipped())
                    std::printf("[  NOT RUN ] %s.%s\n", suite.name(), t.name());
            }
        }
    }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { m_printer->OnTestProgramEnd(u); }

private:
    static bool NotRunForSetUp(const ::testing::TestInfo& t) {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        return t.result()->Skipped() && suite && suite->ad_hoc_test_result().Failed();
    }

    std::unique_ptr<::testing::TestEventListener> m_printer;
};
}  // namespace

int main(int argc, char** argv) {
    EnterSandbox();
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    if (::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer()))
        listeners.Append(new SetUpFailuresAreFailures(printer));
    return RUN_ALL_TESTS();
}
