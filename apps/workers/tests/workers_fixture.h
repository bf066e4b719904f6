// Test support of the workers: a private registry naming a product folder
// and the analysis library, the pay fixtures copied into a folder, their
// analysis database, and the list file's bytes written out by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace wrktest {

namespace fs = std::filesystem;

inline std::string Mods(const char* folder) {
    return std::string(WRK_TEST_MODS) + "/" + folder;
}

// The product key names productFolder; the COBOL key the analysis library.
inline void SeedRegistry(const std::string& productFolder) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
    text += CQVXRegAccess::kProductKey;
    text += "]\n\"Product_Directory\"=\"" + productFolder +
            "/\"\n\"VersionLevel\"=\"V40L40\"\n\"ProductType\"=hex:01\n\n";
    text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"";
    text += std::string(WRK_KCA_DIR) + "\"\n\"CurrentVersion\"=\"V72L10\"\n";
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
}

// Little-endian words and archive strings (all texts here are short).
inline std::string Word(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
inline std::string Str(const std::string& s) {
    EXPECT_LT(s.size(), 255u);
    return std::string(1, static_cast<char>(s.size())) + s;
}
struct Row {
    std::string source, result;
    uint32_t kind, status;
};
inline std::string ListBytes(const std::vector<Row>& rows) {
    std::string out = Word(1) + Word(static_cast<uint32_t>(rows.size()));
    for (const Row& r : rows) out += Str(r.source) + Str(r.result) + Word(r.kind) + Word(r.status);
    return out;
}

// The pay fixtures in dir and the database of the programs; PAYSUB is
// analysed as variable format.
inline std::string BuildPayDatabase(const std::string& dir, const std::vector<std::string>& programs = {
                                                                "PAYMAIN.cob", "PAYSUB.cob"}) {
    for (const auto& e : fs::directory_iterator(WRK_FIXTURE_DIR))
        fs::copy_file(e.path(), fs::path(dir) / e.path().filename(), fs::copy_options::overwrite_existing);
    std::vector<std::string> sais;
    for (const std::string& name : programs) {
        namespace kc = outside::kcobolc;
        kc::CompileOptions options;
        options.source = (fs::path(dir) / name).string();
        options.search.copySuffixes = {"cpy"};
        if (name == "PAYSUB.cob") {
            options.sourceFormat = kc::RefFormat::Variable;
            options.copyFormat = kc::RefFormat::Variable;
        }
        kc::SaiData data;
        kc::Diagnostics diags;
        kc::Analyser::Run(options, data, diags);
        std::string error;
        const std::string sai = kc::CompileOptions::SaiPathFor(options.source);
        EXPECT_TRUE(kc::SaiFileIO::Write(sai, data, error)) << error;
        sais.push_back(sai);
    }
    const std::string db = (fs::path(dir) / "PAY.dbm").string();
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    std::vector<const char*> list;
    for (const auto& s : sais) list.push_back(s.c_str());
    list.push_back(nullptr);
    api.KTACreateDB(0, db.c_str(), list.data());
    tagKTAERRORINFO e{};
    api.GetLastAPIError(&e);
    EXPECT_EQ(e.aCode, 0);
    EXPECT_EQ(e.oCode, 0);
    return db;
}

// Every test begins and ends with nothing loaded in the entry table.
class WorkerTest : public ::testing::Test {
protected:
    WorkerTest() { CQVXDllControl::Unload(); }
    ~WorkerTest() override { CQVXDllControl::Unload(); }

    qvtest::TempRegistry m_registry;
    qvtest::TempDir m_dir;
};

}  // namespace wrktest
