// Helpers of the tests that run the program with the real compiler, analysis
// library, document generation and engine: the product folder those need,
// compiling a COBOL source, and the main program's settings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "sysstore/CQVXSysManage.h"

namespace filelinktest::realrun {

// Two programs of a run: the main program calls the other with AMOUNT.
inline const char* const kPayMain =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYMAIN.\r\n"
    "       DATA DIVISION.\r\n"
    "       WORKING-STORAGE SECTION.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       PROCEDURE DIVISION.\r\n"
    "           CALL \"PAYCALC\" USING AMOUNT.\r\n"
    "           STOP RUN.\r\n";
inline const char* const kPayCalc =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYCALC.\r\n"
    "       DATA DIVISION.\r\n"
    "       LINKAGE SECTION.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       PROCEDURE DIVISION USING AMOUNT.\r\n"
    "           EXIT PROGRAM.\r\n";

// The product's database-generation files in the product folder, and the
// COBOL product's folder naming the built analysis library (with more
// value lines of that key when given).
inline void PrepareProduct(const std::filesystem::path& product, const std::string& moreValues = {},
                           bool defaultFiles = true) {
    namespace fs = std::filesystem;
    if (defaultFiles)
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "Default" / name,
                          product / "Default" / name, fs::copy_options::overwrite_existing);
    const std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"" +
        qvtest::BuildLibDir() + "/\"\n" + moreValues;
    EXPECT_EQ(platform::registry::ImportRegText(text), 0);
}

// The writers' templates as the product installs them, from the build's
// template folder, and further names copied from one of them (the name a
// fixture's document table gives, the template it is made from).
inline void InstallTemplates(const std::filesystem::path& product, const std::string& templateDir,
                             std::initializer_list<std::pair<const char*, const char*>> copies = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(product / "Template");
    for (const char* name : {"WORD_DEFAULT.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
        fs::copy_file(fs::path(templateDir) / name, product / "Template" / name,
                      fs::copy_options::overwrite_existing);
    for (const auto& [name, from] : copies)
        fs::copy_file(fs::path(templateDir) / from, product / "Template" / name,
                      fs::copy_options::overwrite_existing);
}

// The system takes COBOL sources (.cob, copies .cpy) and works in the folder.
inline void UseCobolSources(CQVXSysManage& sys, const std::string& workFolder) {
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    ext->SetCobolFileExt("\"cob\"");
    ext->SetCobolCopyExt("\"cpy\"");
    sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(workFolder);
}

// Writes the source and compiles it with kcobolc; its source-analysis file.
inline std::string Compile(const std::string& source, const std::string& text) {
    qvtest::WriteFile(source, text);
    qvtest::WriteFile(source + ".cbi", "SAI=Yes\r\n");
    const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", source + ".cbi", source});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return platform::fs::ReplaceExtension(source, ".sai");
}

// One of the main program's run settings (a string value of its section).
inline void SetRunSetting(const char* name, const std::string& value) {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0, reg::KEY_ALL_ACCESS,
                        nullptr, &key, nullptr);
    reg::RegSetValueEx(key, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                       static_cast<reg::DWORD>(value.size() + 1));
    reg::RegCloseKey(key);
}

// A fresh program with the command line, started and ended; its exit code.
inline int RunProgram(std::unique_ptr<CQVFILELINKApp>& app, const std::vector<std::string>& args) {
    app.reset();
    app = std::make_unique<CQVFILELINKApp>();
    app->SetCommandLine(args);
    app->InitInstance();
    return app->ExitInstance();
}

}  // namespace filelinktest::realrun
