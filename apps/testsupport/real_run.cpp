// Test support for real runs: product folder, templates, compiler and run
// settings.
#include "apps/testsupport/real_run.h"

#include <gtest/gtest.h>

#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

namespace qvapptest {

namespace fs = std::filesystem;

// Prepares the files and registry values that runs with the real compiler need, and compiles
// single sources for them. Copies overwrite what is there, so a test may repeat them. The registry
// helpers write to whatever registry is current, so a test's private one has to be set up first.
void PrepareProduct(const fs::path& product, const std::string& moreValues, bool defaultFiles) {
    // product/Default must already exist, as it is not created here; InstallTemplates does create
    // its own folder.
    if (defaultFiles)
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "Default" / name,
                          product / "Default" / name, fs::copy_options::overwrite_existing);
    // moreValues lands in the same key, right after Product_Directory, so it must consist of
    // complete value lines.
    const std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"" +
        qvtest::BuildLibDir() + "/\"\n" + moreValues;
    EXPECT_EQ(platform::registry::ImportRegText(text), 0);
}

void InstallTemplates(const fs::path& product, const std::string& templateDir,
                      std::initializer_list<std::pair<const char*, const char*>> copies) {
    fs::create_directories(product / "Template");
    for (const char* name :
         {"WORD_DEFAULT.DOT", "WORD_COVER.DOT", "WORD_SUBCOVER.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
        fs::copy_file(fs::path(templateDir) / name, product / "Template" / name,
                      fs::copy_options::overwrite_existing);
    // Each pair is target, then source: {"MY.DOT", "WORD_DEFAULT.DOT"} creates Template/MY.DOT.
    // These copies come last, so a pair can also replace a standard template.
    for (const auto& [name, from] : copies)
        fs::copy_file(fs::path(templateDir) / from, product / "Template" / name,
                      fs::copy_options::overwrite_existing);
}

std::string Compile(const std::string& source, const std::string& text) {
    qvtest::WriteFile(source, text);
    // The option file's extension is appended, the result's is replaced: "/t/A.cob" gives
    // "/t/A.cob.cbi" and "/t/A.sai".
    qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\n");
    const auto r =
        platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
    // A failed compile is reported with the compiler's output, but the path is still returned, so
    // the file may not exist.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return platform::fs::ReplaceExtension(source, ".sai");
}

void SetRunSetting(const char* name, const std::string& value) {
    namespace reg = platform::registry;
    // The main program's section of the product key.
    const std::string section = QVX_HOME_PROFILE_KEY;
    reg::HKEY key = nullptr;
    reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, section.c_str(), 0, nullptr, 0, reg::KEY_ALL_ACCESS, nullptr,
                        &key, nullptr);
    // The size of a REG_SZ value includes the terminating null: "ab" is stored with 3 bytes.
    reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                       static_cast<reg::DWORD>(value.size() + 1));
    reg::RegCloseKey(key);
}

}  // namespace qvapptest
