// Each tool that reads a named input, given /dev/zero (a device that never
// ends), a FIFO without a writer (a read that never returns) or a folder: it
// must stop at once with a message naming the file and the reason, not grow,
// block or take the folder for an empty input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

namespace {

// HKLM names the folder of the built analysis library as the COBOL product.
bool PointAtLibrary() {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL", 0, nullptr,
                            reg::REG_OPTION_NON_VOLATILE, reg::KEY_WRITE, nullptr, &key,
                            nullptr) != reg::ERROR_SUCCESS)
        return false;
    const std::string dir = KCA_LIB_DIR;
    const bool ok = reg::RegSetValueEx(key, "Product_Directory", 0, reg::REG_SZ,
                                       reinterpret_cast<const reg::BYTE*>(dir.c_str()),
                                       static_cast<reg::DWORD>(dir.size() + 1)) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(key);
    return ok;
}

std::string Tool(const char* name) {
    return std::string(TOOL_BIN_DIR) + "/" + name;
}

TEST(InputCheck, EveryToolRefusesADeviceAndAFifo) {
    ASSERT_TRUE(PointAtLibrary());
    qvtest::TempDir dir;
    const std::string fifo = dir.file("input");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string grammar = dir.file("g.crf"), text = dir.file("t.txt");
    qvtest::WriteFile(grammar, "[_Environment]\r\nDescription=x\r\n");
    qvtest::WriteFile(text, "x\r\n");
    // "@" stands for the input under test.
    const std::vector<std::vector<std::string>> commands = {
        {Tool("kcobolc"), "--dump", "@"},
        {Tool("kcobolc"), "@"},
        {Tool("caidump"), "@"},
        {Tool("flxparse"), grammar, "@"},
        {Tool("flxparse"), "@", text},
        {Tool("dbmbuild"), dir.file("out.dbm"), "@"},
        {Tool("dbmdump"), "@"},
        {Tool("qvdump"), "@"},
        {Tool("cmtscan"), "@", dir.str()},
        {Tool("qvreg"), "import", "@"},
        {Tool("flxgrep"), "x", "@"},
        {Tool("reclayout-demo"), "@"},
        {Tool("qvexpand"), "@"},
        {Tool("qvexpand"), "-s", "@", text},
        {Tool("hlvdump"), "@"},
        {Tool("formctl-dump"), "@"},
        {Tool("qvmedfixture-build"), "@", dir.file("out.smd")},
    };
    // A tool left out of the build is a tool not checked: that fails.
    for (const auto& argv : commands)
        ASSERT_TRUE(std::filesystem::exists(argv[0])) << argv[0] << " is not built";
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    for (const std::string& input : {std::string("/dev/zero"), fifo, folder}) {
        for (auto argv : commands) {
            for (auto& a : argv)
                if (a == "@") a = input;
            const std::string what = argv[0] + " " + argv[1] + " " + input;
            const auto r = platform::process::Run(argv, {}, 60000);
            ASSERT_TRUE(r.started) << what;
            EXPECT_FALSE(r.timedOut) << what;
            EXPECT_NE(r.exitCode, 0) << what;
            const std::string said = r.out + r.err;
            EXPECT_NE(said.find(input), std::string::npos) << what << "\n" << said;
            EXPECT_NE(said.find(input == folder ? "is a folder, not a file" : "is not a regular file"),
                      std::string::npos)
                << what << "\n"
                << said;
        }
    }
}

}  // namespace
