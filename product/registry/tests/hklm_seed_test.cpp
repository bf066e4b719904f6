// The installation's HKLM seed: filled in for an install prefix, imported,
// and read back the way the product's own code reads each key.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

extern char** environ;

using namespace platform::registry;

namespace {

int RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A value's bytes; "<missing>" when the key or the value is not there.
std::string Read(const char* path, const char* name, DWORD* type = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key)) return "<missing>";
    DWORD size = 0, t = 0;
    std::string data = "<missing>";
    if (RegQueryValueEx(key, name, nullptr, &t, nullptr, &size) == ERROR_SUCCESS) {
        data.assign(size, '\0');
        RegQueryValueEx(key, name, nullptr, &t, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (type) *type = t;
    RegCloseKey(key);
    return data;
}

std::string Text(const std::string& sz) {
    return sz.substr(0, sz.find('\0'));
}

// Writes the seed as the build does: folders relative to the installation.
bool WriteSeed(const std::string& out, const std::string& productDir, const std::string& libDir) {
    const std::string dir = QV_SEED_DIR;
    return RunProgram({QV_CMAKE_COMMAND, "-DSEED_IN=" + dir + "/HKLM.reg.in", "-DSEED_OUT=" + out,
                       "-DSEED_PRODUCT_DIR=" + productDir, "-DSEED_LIB_DIR=" + libDir, "-P",
                       dir + "/seed.cmake"}) == 0;
}

class HklmSeed : public ::testing::Test {
protected:
    void SetUp() override {
        m_seed = m_files.file("HKLM.reg");
        ASSERT_TRUE(WriteSeed(m_seed, QV_SEED_PRODUCT_DIR, QV_SEED_LIB_DIR));
    }

    // The installation is where the running program lies: the test's own
    // build folder here.
    const std::string m_install = InstallFolder();
    const std::string m_lib = m_install + "/" + QV_SEED_LIB_DIR;
    const std::string m_product = m_install + "/" + QV_SEED_PRODUCT_DIR;
    qvtest::TempDir m_files;
    qvtest::TempRegistry m_registry;
    std::string m_seed;
};

TEST_F(HklmSeed, FoldersAreRelativeToTheInstallation) {
    const std::string text = qvtest::ReadFile(m_seed);
    EXPECT_EQ(std::string::npos, text.find('@' + std::string("PRODUCT_DIR")));
    EXPECT_EQ(std::string::npos, text.find("_DIR@"));
    EXPECT_NE(std::string::npos,
              text.find(std::string("\"Product_Directory\"=\"%INSTALLDIR%/") + QV_SEED_PRODUCT_DIR + "/\""));
    // No folder of the machine that built it.
    EXPECT_EQ(std::string::npos, text.find(m_install));
}

TEST_F(HklmSeed, AbsoluteFoldersAreKeptAndEscaped) {
    const std::string seed = m_files.file("absolute.reg");
    ASSERT_TRUE(WriteSeed(seed, "/opt/qv \"test\"/share", QV_SEED_LIB_DIR));
    const std::string text = qvtest::ReadFile(seed);
    EXPECT_NE(std::string::npos, text.find("\"Product_Directory\"=\"/opt/qv \\\"test\\\"/share/\""));
    ASSERT_EQ(ERROR_SUCCESS, ImportRegText(text));
    EXPECT_EQ("/opt/qv \"test\"/share/",
              Text(Read("SOFTWARE\\Korvane\\BALDORE\\QV-MIRVEL_32", "Product_Directory")));
}

TEST_F(HklmSeed, ImportedValuesAreWhatTheReadersExpect) {
#ifdef QVREG_PROGRAM
    ASSERT_EQ(0, RunProgram({QVREG_PROGRAM, "import", m_seed}));
#else
    std::string error;
    ASSERT_EQ(ERROR_SUCCESS, ImportRegText(qvtest::ReadFile(m_seed), &error)) << error;
#endif
    const char* product = "SOFTWARE\\Korvane\\BALDORE\\QV-MIRVEL_32";
    DWORD type = 0;
    // The product folder, with the separator that the readers strip.
    EXPECT_EQ(m_product + "/", Text(Read(product, "Product_Directory", &type)));
    EXPECT_EQ(REG_SZ, type);
    EXPECT_EQ("V40L40", Text(Read(product, "VersionLevel")));

    // Product type and the Linux choice are read as exactly one byte.
    for (const char* name : {"ProductType", "Linux"}) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, product, 0, KEY_READ, &key));
        BYTE b = 0;
        DWORD size = 1;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, name, nullptr, nullptr, &b, &size)) << name;
        EXPECT_EQ(1u, size) << name;
        EXPECT_EQ(1, b) << name;
        RegCloseKey(key);
    }

    // The COBOL product: a version of the form V<major>L<level>, at least V72L10.
    const std::string version = Text(Read("SOFTWARE\\Korvane\\COBOL", "CurrentVersion"));
    ASSERT_EQ('V', version[0]);
    const size_t l = version.find('L');
    ASSERT_NE(std::string::npos, l);
    const int major = std::stoi(version.substr(1, l - 1)), level = std::stoi(version.substr(l + 1));
    EXPECT_TRUE(major > 72 || (major == 72 && level >= 10)) << version;
    EXPECT_EQ(m_lib + "/", Text(Read("SOFTWARE\\Korvane\\COBOL", "Product_Directory")));

    // Form print runtime: "V", a second character "1" or above, a digit third.
    const std::string tolp = Text(Read("Software\\Korvane\\Install\\Tolp", "VersionLevel"));
    ASSERT_GE(tolp.size(), 3u);
    EXPECT_EQ('V', tolp[0]);
    EXPECT_TRUE(tolp[1] >= '1' && static_cast<unsigned char>(tolp[1]) < 0x80);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(tolp[2])));

    // GUI COBOL builder: the first subkey made of version characters, and a
    // folder whose last character is dropped before it is tested.
    HKEY halvern = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\Halvern", 0, KEY_READ, &halvern));
    std::string found;
    for (DWORD i = 0; found.empty(); ++i) {
        char name[1024];
        DWORD size = sizeof name;
        if (RegEnumKeyEx(halvern, i, name, &size, nullptr, nullptr, nullptr, nullptr)) break;
        std::string n(name, size);
        if (n.find_first_not_of("VLvl.0123456789") == std::string::npos) found = n;
    }
    RegCloseKey(halvern);
    EXPECT_EQ("V5.0L10", found);
    const std::string builder = Text(Read("SOFTWARE\\Korvane\\Halvern", "Product_Directory"));
    EXPECT_EQ(m_lib, builder.substr(0, builder.size() - 1));

    // Conversion runtime: the file name is appended to the folder as it is.
    EXPECT_EQ(m_lib + "/", Text(Read("SOFTWARE\\Korvane\\VARNO\\Varno", "insdir")));
}

}  // namespace
