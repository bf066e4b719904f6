// Test support: .sai files made from the COBOL fixtures by the front end,
// and a registry that points the binding at the built library.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

namespace kcatest {

inline std::string FixtureDir() {
    return KCA_FIXTURE_DIR;
}

// Copies the fixtures into dir and analyses every .cob there; returns the
// .sai paths in name order.
inline std::vector<std::string> MakeSaiFiles(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> sources;
    for (const auto& e : fs::directory_iterator(FixtureDir())) {
        fs::copy_file(e.path(), fs::path(dir) / e.path().filename(), fs::copy_options::overwrite_existing);
        if (e.path().extension() == ".cob") sources.push_back((fs::path(dir) / e.path().filename()).string());
    }
    std::sort(sources.begin(), sources.end());
    std::vector<std::string> sais;
    for (const auto& src : sources) {
        outside::kcobolc::CompileOptions options;
        options.source = src;
        options.search.copySuffixes = {"cpy"};
        outside::kcobolc::SaiData data;
        outside::kcobolc::Diagnostics diags;
        outside::kcobolc::Analyser::Run(options, data, diags);
        std::string error;
        const std::string sai = outside::kcobolc::CompileOptions::SaiPathFor(src);
        if (outside::kcobolc::SaiFileIO::Write(sai, data, error)) sais.push_back(sai);
    }
    return sais;
}

// HKLM names the folder of the built libkcanalysis.so as the COBOL product.
inline bool PointAtLibrary() {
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

// Null-terminated list of C strings over paths.
inline std::vector<const char*> CList(const std::vector<std::string>& paths) {
    std::vector<const char*> out;
    for (const auto& p : paths) out.push_back(p.c_str());
    out.push_back(nullptr);
    return out;
}

}  // namespace kcatest
