// What the batch runs write, byte for byte apart from times: the sample's
// seven runs as the main job makes them, and the four runs of a small estate
// of the estate bench's shape, set against digests kept with the test. Every
// part of each Word and Excel file counts, and the pages, pictures, CSV
// files, batch logs, update-time lists and source-analysis files; dates and
// clock times in them, the times of the update-time lists and the test's own
// folder are masked.
//
// A change that alters the output on purpose writes the digests anew with
//   QVX_UPDATE_DIGESTS=1 build/bin/batch_output_digest_test
// (into samples/payroll/tests/batch_output_digests.txt), and its commit says
// why they changed.
#include <gtest/gtest.h>
#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "bench/support/cobol_programs.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "samples/payroll/tests/payroll_sources.h"

namespace fs = std::filesystem;

namespace {

// Runs the built tools in a temporary folder, reduces what they leave there to a sorted map from
// path to SHA-256 digest, and compares that map with the kept text file. SetUp points the registry
// and runtime folders below the root and lays out a product before a tool starts. RunSample and
// RunEstate each compile sources, create a system and start its batch runs; only then does Digests
// read the results, with Masked removing what varies between runs. Working below one root lets a
// single replacement hide the folder's name in the results.
const char* const kKinds[] = {"WORD", "HTML", "LIST", "CSV", "FORMS", "SCREENLIST", "FORMLIST"};
const char* const kEstateKinds[] = {"WORD", "HTML", "LIST", "CSV"};

// Writes two lower-case digits a byte, the high half first: 0x3A becomes "3a".
std::string Hex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The result is 64 hex characters without blanks, which lets the test read it back from the kept
// file as one word.
std::string Sha256(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return Hex(digest, sizeof digest);
}

// A file's bytes by its name on disk (names below the test's folder are in
// the file system's encoding, not CP932).
std::string ReadNative(const fs::path& path) {
    // Binary mode keeps CR and LF as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The entries of a zip file (Word, Excel) by name; false when it is none.
bool ZipEntries(const std::string& bytes, std::map<std::string, std::string>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, so bytes must stay alive and unchanged until the
    // archive is closed.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return false;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // The source still belongs to the caller when opening fails; after a successful open the
        // archive owns it and zip_close releases it.
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_file_t* file = zip_stat_index(archive, i, 0, &st) == 0 ? zip_fopen_index(archive, i, 0) : nullptr;
        if (!file) {
            ok = false;
            break;
        }
        std::string content(st.size, '\0');
        // A short read or an error (-1) differs from the expected size and ends the loop. The
        // incomplete part stays in entries, so callers may use the map only when the result is
        // true.
        ok = zip_fread(file, content.data(), st.size) == static_cast<zip_int64_t>(st.size);
        zip_fclose(file);
        entries[st.name] = content;
    }
    zip_close(archive);
    // An archive without entries counts as no zip file, and the caller then digests its raw bytes.
    // This relies on entries being passed in empty.
    return ok && !entries.empty();
}

class BatchOutputDigests : public ::testing::Test {
protected:
    void SetUp() override {
        // sodium_init returns 0 the first time, 1 when the library is already initialised and -1
        // on failure, so a repeated call passes too.
        ASSERT_GE(sodium_init(), 0);
        registry = std::make_unique<qvtest::ScopedEnv>("QVX_REGISTRY_DIR", root.file("registry"));
        fs::create_directories(root.path() / "registry");
        runtime = std::make_unique<qvtest::ScopedEnv>("XDG_RUNTIME_DIR", root.file("run"));
        fs::create_directories(root.path() / "run");
        // XDG_RUNTIME_DIR has to be accessible to its owner alone; replace drops whatever group
        // and other rights the umask left on the new folder.
        fs::permissions(root.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
        MakeProduct();
    }

    // The product folder as the installation lays it out, its registry seed
    // pointing at the build's libraries.
    void MakeProduct() {
        const fs::path product = root.path() / "product";
        bench::MakeProduct(product);
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(bench::MachineSeed(product), &error), 0) << error;
    }

    // Qt's offscreen platform lets the tools run without a display. A non-zero exit code is
    // recorded as a failure with the tool's output, but the test goes on, so later steps and the
    // comparison still report.
    platform::process::RunResult Tool(const std::vector<std::string>& argv) {
        platform::process::SpawnOptions options;
        options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
        auto r = platform::process::Run(argv, options);
        EXPECT_EQ(r.exitCode, 0) << argv[0] << " " << (argv.size() > 1 ? argv[1] : "") << "\n"
                                 << r.out << r.err;
        return r;
    }
    std::string Bin(const char* name) const { return qvtest::BuildBinDir() + "/" + name; }

    // The sample as the main job documents it (scripts/run), below work.
    void RunSample(const fs::path& work) {
        // The copies below throw when their target exists, so work must be a folder that no
        // earlier run has filled.
        for (const char* folder : {"src/forms", "copy", "forms", "templates", "batch"})
            fs::create_directories(work / folder);
        for (const std::string& copy : payroll_test::ListFiles("copy", ""))
            fs::copy_file(copy, work / "copy" / fs::path(copy).filename());
        // LIB names the copied copybooks, not the repository's, so that library paths turning up
        // in the output lie below the root and can be masked.
        qvtest::WriteFile((work / "payroll.cbi").string(),
                          "SAI=YES\r\nLIB=\"" + (work / "copy").string() +
                              "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
        for (const std::string& src : payroll_test::ListFiles("src", ".cob")) {
            const fs::path copy = work / "src" / fs::path(src).filename();
            fs::copy_file(src, copy);
            Tool({Bin("kcobolc"), "-i", (work / "payroll.cbi").string(), copy.string()});
        }
        for (const auto& entry : fs::directory_iterator(PAYROLL_FORMS_DIR))
            fs::copy_file(entry.path(), work / "forms" / entry.path().filename());
        // The form catalogue is compiled apart from the programs, with options that name the
        // definitions folder filled just above.
        const fs::path catalogue = work / "src" / "forms" / "SALFMTS.cob";
        fs::copy_file(payroll_test::PayrollDir() + "/forms/SALFMTS.cob", catalogue);
        qvtest::WriteFile((work / "forms.cbi").string(), "SAI=YES\r\nFORMLIB=\"" + (work / "forms").string() +
                                                             "\"\r\nVKAD_SUFFIX=smd,pmd\r\nSRF=FIX,FIX\r\n");
        Tool({Bin("kcobolc"), "-i", (work / "forms.cbi").string(), catalogue.string()});

        // qvsamplesys prints the path of the system management file it made; without the trim, the
        // line end would become part of the argument given to the next two tools.
        const std::string smf =
            platform::text::TrimRight(Tool({Bin("qvsamplesys"), (work / "system").string(), "PAYROLL",
                                            platform::text::sjis("給与システム")})
                                          .out);
        // Both tools change the system that the batch runs below work on, so they come before the
        // first run.
        Tool({Bin("payroll-formsys"), smf, (work / "forms").string()});
        Tool({Bin("payroll-listtemplate"), (work / "templates").string(), smf});
        for (const char* kind : kKinds) {
            std::string text =
                qvtest::ReadFile(payroll_test::PayrollDir() + "/batch/PAYROLL_" + kind + ".OPT");
            std::string out;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                // Dropping the CR first makes templates with LF and with CRLF line ends give the
                // same text, as each line gets a fresh CRLF below.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                // The search restarts at the front of the line after each replacement, so it ends
                // only because the work path does not itself contain the marker, which is six
                // characters long.
                for (size_t w = line.find("@WORK@"); w != std::string::npos; w = line.find("@WORK@"))
                    line.replace(w, 6, work.string());
                out += line + "\r\n";
            }
            const fs::path opt = work / "batch" / (std::string("PAYROLL_") + kind + ".OPT");
            fs::create_directories(work / "batch" / opt.stem());
            qvtest::WriteFile(opt.string(), platform::text::FromUtf8(out));
            Tool({Bin("qvfilelink"), "-Bp", opt.string()});
        }
    }

    // A folder of the estate bench's programs with its copy libraries, its
    // design and list runs and its investigation run, below work.
    void RunEstate(const fs::path& work) {
        const fs::path common = work / "copy" / "common", local = work / "copy" / "subsys",
                       folder = work / "src" / "AREA0" / "SUB000";
        bench::WriteCommonCopies(common);
        bench::WriteFolderCopy(local, "SUB000");
        fs::create_directories(folder);
        constexpr int kPrograms = 5;
        for (int j = 0; j < kPrograms; ++j) {
            const std::string id = platform::text::Format("G000P%03d", j);
            // The calls form a ring: G000P000 calls G000P001 and so on, and the last, G000P004,
            // calls G000P000 again, so each callee exists.
            const std::string callee = platform::text::Format("G000P%03d", (j + 1) % kPrograms);
            // Programs 0 to 4 get the shapes Estate, Flat, SectionChain, Estate, Flat, while the
            // number passed to Generate rises from 300 to 460.
            const auto shape = j % 3 == 0   ? bench::Shape::Estate
                               : j % 3 == 1 ? bench::Shape::Flat
                                            : bench::Shape::SectionChain;
            bench::Generate(folder / (id + ".cob"), id, callee, "SUB000", 300 + 40 * j, shape);
        }
        qvtest::WriteFile((work / "estate.cbi").string(), "SAI=YES\r\nLIB=\"" + common.string() + "\";\"" +
                                                              local.string() +
                                                              "\"\r\nCOB_LIB_SUFFIX=cbl\r\nSRF=FIX,FIX\r\n");
        // Whether the iterator meets files added to the folder during the loop is unspecified; the
        // extension test keeps anything but sources from being compiled.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".cob")
                Tool({Bin("kcobolc"), "-i", (work / "estate.cbi").string(), entry.path().string()});
        Tool({Bin("qvsamplesys"), (work / "system").string(), "ESTATE"});
        for (const char* kind : kEstateKinds) {
            const fs::path results = work / "batch" / kind;
            fs::create_directories(results);
            fs::create_directories(work / "db");
            // The CSV run starts at src and searches its subfolders; the other kinds are given the
            // one program folder directly, with the search off.
            const bool csv = std::string(kind) == "CSV";
            const std::string opt = (results / (std::string(kind) + ".OPT")).string();
            qvtest::WriteFile(
                opt, bench::OptionFile(
                         kind, {{"ＳＡＩ格納基点フォルダ", csv ? (work / "src").string() : folder.string()},
                                {"サブフォルダ検索", csv ? "ON" : "OFF"},
                                {"分割単位", "3"},
                                {"入力資産更新日時管理ファイル出力フォルダ", results.string()},
                                {"実行結果ファイル出力フォルダ", results.string()},
                                {"システムＩＤ", "ESTATE"},
                                {"保守用データベース出力フォルダ", (work / "db").string()},
                                {"ドキュメント出力フォルダ", (work / "documents" / kind).string()}}));
            Tool({Bin("qvfilelink"), "-Bp", opt});
        }
    }

    // Masks what differs from run to run in a text: the test's folder, dates
    // and clock times.
    std::string Masked(std::string bytes) const {
        const std::string top = root.str();
        // The search resumes behind the six characters of "<ROOT>", so text already replaced is
        // not scanned again. The folder goes first, before the patterns below could alter digits
        // in its name and stop it from matching.
        for (size_t at = bytes.find(top); at != std::string::npos; at = bytes.find(top, at + 6))
            bytes.replace(at, top.size(), "<ROOT>");
        // Seconds are optional, so 12:34 and 12:34:56 both become hh:mm. The expressions are
        // static because they are costly to build and this runs for each file and zip part.
        static const std::regex date("[0-9]{4}/[0-9]{2}/[0-9]{2}"), clock("[0-9]{2}:[0-9]{2}(:[0-9]{2})?");
        bytes = std::regex_replace(bytes, date, "YYYY/MM/DD");
        return std::regex_replace(bytes, clock, "hh:mm");
    }

    // One line "PATH DIGEST" for each file below the folder (each part of a
    // zip file as PATH!PART), the log names without their times.
    std::map<std::string, std::string> Digests(const fs::path& folder) const {
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            // Names are relative to the root, not to the folder passed in, so that equal files of
            // the sample and the estate keep separate entries, as in sample/src and estate/src.
            std::string name = fs::relative(entry.path(), root.path()).string();
            const std::string ext = platform::text::ToUpperAscii(entry.path().extension().string());
            const std::string bytes = ReadNative(entry.path());
            // BATCH_20300102030405.LOG becomes BATCH_<TIME>.LOG; otherwise each run would show up
            // as one missing and one new log.
            if (ext == ".LOG") name = std::regex_replace(name, std::regex("BATCH_[0-9]{14}"), "BATCH_<TIME>");
            if (ext == ".DOCX" || ext == ".XLSX") {
                std::map<std::string, std::string> parts;
                // Digesting the unpacked parts leaves out the entry times and compression of the
                // zip container. A file that does not unpack falls through to the last branch and
                // is digested whole.
                if (ZipEntries(bytes, parts)) {
                    for (const auto& [part, content] : parts)
                        out[name + "!" + part] = Sha256(Masked(content));
                    continue;
                }
            }
            if (ext == ".TIME") {
                // Only a number between a tab and the CR is replaced, so other figures in the line
                // still count.
                out[name] = Sha256(std::regex_replace(Masked(bytes), std::regex("\t[0-9]+\r"), "\t<TIME>\r"));
            } else if (ext == ".SAI") {
                // Its paths are in its checksum: the readable dump counts.
                outside::kcobolc::SaiData data;
                std::string why;
                // A file that cannot be decoded gets a fixed word in place of a digest, so it is
                // reported as changed instead of ending the test.
                out[name] = outside::kcobolc::SaiFileIO::Decode(bytes, data, why)
                                ? Sha256(Masked(outside::kcobolc::SaiFileIO::Dump(data)))
                                : "undecodable";
            } else if (ext == ".JPG" || ext == ".EMF") {
                // Pictures are binary, so only the folder's name is replaced; the date and clock
                // patterns are not applied to their bytes.
                std::string raw = bytes;
                const std::string top = root.str();
                for (size_t at = raw.find(top); at != std::string::npos; at = raw.find(top, at + 6))
                    raw.replace(at, top.size(), "<ROOT>");
                out[name] = Sha256(raw);
            } else {
                out[name] = Sha256(Masked(bytes));
            }
        }
        return out;
    }

    // Declared before the two environment guards, root is destroyed after them, so the variables
    // are restored while the folder object still exists.
    qvtest::TempDir root;
    std::unique_ptr<qvtest::ScopedEnv> registry, runtime;
};

TEST_F(BatchOutputDigests, TheSampleAndASmallEstateAreWrittenAsBefore) {
    const fs::path sample = root.path() / "sample", estate = root.path() / "estate";
    RunSample(sample);
    RunEstate(estate);
    std::map<std::string, std::string> digests;
    // Option files are the test's own input, not output, and are left out along with anything in a
    // db folder. A missing documents, batch or src folder makes the directory iterator throw,
    // which fails the test.
    for (const fs::path& work : {sample, estate})
        for (const char* folder : {"documents", "batch", "src"})
            for (auto& [name, digest] : Digests(work / folder))
                if (name.find(".OPT") == std::string::npos && name.find("/db/") == std::string::npos)
                    digests[name] = digest;
    std::string text;
    for (const auto& [name, digest] : digests) text += name + " " + digest + "\n";

    const std::string kept = std::string(PAYROLL_TESTS_DIR) + "/batch_output_digests.txt";
    // The variable counts as soon as it is set, whatever its value. The skip ends the test here,
    // so a run that writes the digests compares nothing.
    if (std::getenv("QVX_UPDATE_DIGESTS")) {
        qvtest::WriteFile(kept, text);
        GTEST_SKIP() << "digests written to " << kept;
    }
    std::map<std::string, std::string> expected;
    std::istringstream in(qvtest::ReadFile(kept));
    // Name and digest are read as two words parted by white space, so a path with a blank in it
    // would shift the pairs that follow.
    for (std::string name, digest; in >> name >> digest;) expected[name] = digest;
    ASSERT_FALSE(expected.empty()) << kept << " holds no digests";
    // Differences are gathered in one string so that a single failure names every file concerned.
    // This first pass finds missing and changed files; the second, over the fresh digests, finds
    // those the kept list does not know.
    std::string changed;
    for (const auto& [name, digest] : expected) {
        auto it = digests.find(name);
        if (it == digests.end())
            changed += "missing: " + name + "\n";
        else if (it->second != digest)
            changed += "changed: " + name + "\n";
    }
    for (const auto& [name, digest] : digests)
        if (!expected.count(name)) changed += "new: " + name + "\n";
    EXPECT_EQ(changed, "") << "the batch runs' output differs from the kept digests";
}

}  // namespace
