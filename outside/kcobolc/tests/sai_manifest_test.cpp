// The .sai of every COBOL fixture, of the sample and of the generated
// programs the bench times, against the digests of sai_manifest.txt: work
// on the front end's speed must leave every byte of its output as it was.
//
// When a change of output is intended, write the manifest again with
//   KCOBOLC_WRITE_SAI_MANIFEST=1 build/bin/kcobolfe_test --gtest_filter='SaiManifest.*'
// and say in the commit which entries changed and why (kcobolc --dump of the
// .sai before and after shows what differs). A new source in one of the
// folders read here needs its entry too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "outside/kcobolc/tests/generated_sources.h"
#include "outside/kcobolc/tests/tolerant_sources.h"
#include "platform/testing/qvtest.h"

namespace fs = std::filesystem;

namespace {

using namespace outside::kcobolc;

// One source to analyse: its path in the work folder and its option file's lines.
struct Input {
    std::string source;
    std::string options;
};

// FNV-1a, 64 bits: enough to tell any change of the bytes.
std::string Digest(const std::string& bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
    char out[24];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string LibOption(const std::vector<std::string>& folders) {
    std::string lib = "LIB=";
    for (size_t i = 0; i < folders.size(); ++i) lib += (i ? ";\"" : "\"") + folders[i] + "\"";
    return lib + "\nCOB_LIB_SUFFIX=cpy,cbl,cob\n";
}

// Copies a folder of the tree to the work folder; its sources are analysed
// with all its folders (in name order) as copy libraries.
void AddFolder(const fs::path& from, const std::string& to, std::vector<Input>& inputs,
               const std::map<std::string, std::string>& extra = {}) {
    if (!fs::is_directory(from)) return;
    fs::copy(from, to, fs::copy_options::recursive);
    std::vector<std::string> folders{to}, sources;
    for (const auto& e : fs::recursive_directory_iterator(to)) {
        if (e.is_directory()) folders.push_back(e.path().string());
        if (e.is_regular_file() && e.path().extension() == ".cob") sources.push_back(e.path().string());
    }
    std::sort(folders.begin() + 1, folders.end());
    std::sort(sources.begin(), sources.end());
    for (const auto& s : sources) {
        auto more = extra.find(fs::path(s).filename().string());
        inputs.push_back({s, LibOption(folders) + (more == extra.end() ? "" : more->second)});
    }
}

// A generated program written again with a change to each line.
std::string Rewrite(const kcobolc_gen::Source& s, const std::string& suffix,
                    std::string (*change)(const std::string&)) {
    std::ifstream in(s.path, std::ios::binary);
    const std::string to = s.path.substr(0, s.path.size() - 4) + suffix + ".cob";
    std::ofstream out(to, std::ios::binary);
    for (std::string line; std::getline(in, line);) out << change(line) << "\n";
    return to;
}

std::string Lower(const std::string& line) {
    std::string l = line;
    for (char& c : l)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return l;
}

// Names of double-byte characters, as many bytes as the words they replace.
std::string DoubleByteNames(const std::string& line) {
    std::string l = line;
    for (size_t at; (at = l.find("WRK-")) != std::string::npos;) l.replace(at, 4, "\x8D\x80\x96\xDA");
    return l;
}

// The same text in free format: the indicator and columns 8 to 72.
std::string FreeFormat(const std::string& line) {
    std::string l = line.size() > 6 ? line.substr(6, 66) : std::string();
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return l;
}

// The sources, named by their paths in the work folder (the current one).
std::vector<Input> Inputs() {
    std::vector<Input> inputs;
    const fs::path root = qvtest::SourceDir();
    AddFolder(root / "outside/kcobolc/tests/corpus", "corpus", inputs);
    AddFolder(root / "outside/kcobolc/tests/fixtures", "fixtures", inputs, {{"CONTVAR.cob", "SRF=VAR\n"}});
    AddFolder(root / "outside/kcanalysis/tests/fixtures", "kcanalysis", inputs);
    AddFolder(root / "samples/payroll", "payroll", inputs);
    for (const auto& c : kcobolc_test::TolerantCases()) {
        const std::string dir = "tolerant/" + fs::path(c.source).stem().string();
        fs::create_directories(dir);
        for (const auto& f : c.files) qvtest::WriteFile(dir + "/" + f.name, f.text);
        inputs.push_back({dir + "/" + c.source, LibOption({dir})});
    }
    // The bench's shapes: the estate's programs of 1,000 to 5,000 lines,
    // conformance-shaped ones of 300 to 1,300 and one of 60,000 lines.
    fs::create_directories("estate");
    kcobolc_gen::WriteCopies("estate");
    for (int k = 0; k < 4; ++k)
        inputs.push_back({kcobolc_gen::Generate("estate", k, 1000 + static_cast<size_t>(k) * 4000 / 3).path,
                          LibOption({"estate"})});
    fs::create_directories("conformance");
    for (int k = 0; k < 8; ++k)
        inputs.push_back(
            {kcobolc_gen::Conformance("conformance", k, 300 + static_cast<size_t>(k) * 1000 / 7).path, ""});
    inputs.push_back({kcobolc_gen::Conformance("conformance", 60, 60000).path, ""});
    const kcobolc_gen::Source shape = kcobolc_gen::Conformance("conformance", 100, 2000);
    inputs.push_back({Rewrite(shape, "-lower", Lower), ""});
    inputs.push_back({Rewrite(shape, "-dbcs", DoubleByteNames), ""});
    inputs.push_back({Rewrite(shape, "-free", FreeFormat), "SRF=FREE\n"});
    return inputs;
}

// What kcobolc writes for the source, as the program reads its command line.
std::string SaiOf(const Input& in, size_t n) {
    const std::string opt = "options" + std::to_string(n) + ".cbi";
    qvtest::WriteFile(opt, in.options);
    CompileOptions options;
    std::string error;
    EXPECT_TRUE(options.ParseCommandLine({"-i", opt, in.source}, error)) << error;
    SaiData data;
    Diagnostics diags;
    Analyser::Run(options, data, diags);
    return diags.hasSevere() ? std::string("not analysed: ") + Analyser::FormatDiagnostics(data, diags)
                             : SaiFileIO::Encode(data);
}

// The current folder for the life of the object: the paths in the .sai are
// relative to it, so that they do not depend on where the test runs.
class InFolder {
public:
    explicit InFolder(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

TEST(SaiManifest, EverySourceGivesTheRecordedBytes) {
    qvtest::TempDir dir;
    std::map<std::string, std::string> now;  // source -> "size digest"
    {
        InFolder here(dir.path());
        const std::vector<Input> inputs = Inputs();
        for (size_t i = 0; i < inputs.size(); ++i) {
            const std::string sai = SaiOf(inputs[i], i);
            now[inputs[i].source] = std::to_string(sai.size()) + " " + Digest(sai);
        }
    }
    const std::string manifest = KCOBOLC_SAI_MANIFEST;
    if (getenv("KCOBOLC_WRITE_SAI_MANIFEST")) {
        std::string text =
            "# .sai digests (size, FNV-1a 64) of the sources sai_manifest_test.cpp analyses; it says how to\n"
            "# write this file again.\n";
        for (const auto& [source, d] : now) text += source + " " + d + "\n";
        qvtest::WriteFile(manifest, text);
        GTEST_SKIP() << "manifest written: " << manifest;
    }
    std::map<std::string, std::string> recorded;
    std::istringstream in(qvtest::ReadFile(manifest));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t sp = line.find(' ');
        recorded[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
    }
    ASSERT_FALSE(recorded.empty()) << manifest;
    std::string differ;
    for (const auto& [source, d] : now) {
        auto it = recorded.find(source);
        if (it == recorded.end())
            differ += "  " + source + ": not in the manifest\n";
        else if (it->second != d)
            differ += "  " + source + ": " + d + ", recorded " + it->second + "\n";
    }
    for (const auto& [source, d] : recorded)
        if (!now.count(source)) differ += "  " + source + ": recorded but no longer analysed\n";
    EXPECT_TRUE(differ.empty()) << "the .sai bytes differ from the manifest:\n"
                                << differ
                                << "(see sai_manifest_test.cpp for how to record an intended change)";
    // The sources of every kind are there.
    for (const char* prefix :
         {"corpus/", "fixtures/", "kcanalysis/", "payroll/", "tolerant/", "estate/", "conformance/"})
        EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](const auto& e) {
            return e.first.rfind(prefix, 0) == 0;
        })) << prefix;
}

}  // namespace
