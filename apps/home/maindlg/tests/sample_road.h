// The main road on the payroll sample: its programs compiled into analysis
// files, its system registered by its own program, and the real document
// work program in the product folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/testsupport/real_run.h"
#include "platform/process/process.h"
#include "platform/testing/qvtest.h"

namespace hometest {

// Prepares the product with the real work program and its templates,
// compiles the sample's programs into work/src and registers the system
// "SAMPLE" in work/system, named as given (else by its id); the analysis
// files in name order (empty when a step failed, with the failure recorded).
inline std::vector<std::string> PrepareSampleSystem(const qvtest::TempDir& product,
                                                    const qvtest::TempDir& work,
                                                    const std::string& systemName = "") {
    namespace fs = std::filesystem;
    qvapptest::PrepareProduct(product.path(), "\"CurrentVersion\"=\"V72L10\"\n");
    qvapptest::InstallTemplates(product.path(), QV_TEMPLATE_DIR);
    fs::remove(product.file("qvfilelink"));
    fs::create_symlink(qvtest::BuildBinDir() + "/qvfilelink", product.file("qvfilelink"));
    fs::create_directories(work.path() / "src");
    const fs::path sample = fs::path(qvtest::SourceDir()) / "samples" / "payroll";
    const std::string cbi = work.file("payroll.cbi");
    qvtest::WriteFile(cbi, "SAI=YES\r\nLIB=\"" + (sample / "copy").string() +
                               "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
    std::vector<std::string> sais;
    for (const auto& e : fs::directory_iterator(sample / "src")) {
        if (e.path().extension() != ".cob") continue;
        const std::string source = work.file("src/" + e.path().filename().string());
        fs::copy_file(e.path(), source, fs::copy_options::overwrite_existing);
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", cbi, source});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        if (r.exitCode != 0) return {};
        sais.push_back(work.file("src/" + e.path().stem().string() + ".sai"));
    }
    std::sort(sais.begin(), sais.end());
    std::vector<std::string> make = {qvtest::BuildBinDir() + "/qvsamplesys", work.file("system"), "SAMPLE"};
    if (!systemName.empty()) make.push_back(systemName);
    const auto made = platform::process::Run(make);
    EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
    if (made.exitCode != 0) return {};
    return sais;
}

}  // namespace hometest
