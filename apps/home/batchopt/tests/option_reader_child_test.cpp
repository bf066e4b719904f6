// The files the writer makes, read by the document work program's batch
// mode run as a child: every document code is taken and named in its log as
// the document of the key it came from.
#include <filesystem>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/batchopt/CQVXBatchOptionWriter.h"
#include "platform/process/process.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"

namespace {

using namespace hometest;

// The reader's name of a document key: the kind, the group in brackets
// (without "関連", or the resource an investigation group names) and the
// document: "設計書:ファイル関連:ファイル領域定義" is
// "設計書(ファイル)ファイル領域定義".
std::string ReaderName(const std::string& key) {
    const size_t first = key.find(':'), last = key.rfind(':');
    std::string group = key.substr(first + 1, last - first - 1);
    const size_t open = group.find('[');
    if (open != std::string::npos)
        group = group.substr(open + 1, group.find(']') - open - 1);
    else
        group = group.substr(0, group.rfind("関連"));
    return key.substr(0, first) + "(" + group + ")" + key.substr(last + 1);
}

class OptionReaderChildTest : public HomeTest {
protected:
    OptionReaderChildTest() {
        // The machine keys as installed, naming the build's libraries.
        std::string seed = qvtest::ReadFile(qvtest::SourceDir() + "/product/registry/HKLM.reg.in");
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"@PRODUCT_DIR@", product.str()},
                                       {"@LIB_DIR@", qvtest::BuildLibDir()}})
            for (size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
                seed.replace(at, from.size(), to);
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegText(seed, &error), 0) << error;
        for (const char* sub : {"sai", "times", "results", "db", "docs"})
            fs::create_directories(work.path() / sub);
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.file("db"));
        CQVXOutOpLanguage* language = sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage();
        language->SetCobolFlag(1);
        language->SetOcobolFlag(1);
        RegisterSystem("PAY");
        NewApp();
        QVXBatchOptionSettings& s = app->m_BatchOption;
        s.SaiFolder = work.file("sai");
        s.SubfolderSearch = "OFF";
        s.TargetRange = "ALL";
        s.SplitUnit = "100";
        s.UpdateTimeFolder = work.file("times");
        s.ResultFolder = work.file("results");
        s.SystemId = "PAY";
        s.DesignOutputMethod = "2";
        s.DesignOutputFormat = "1";
        s.ComModuleSet = "OFF";
        s.ComAreaSet = "OFF";
        app->m_OutInfo.OutputFolder = work.file("docs");
        // An investigation searches for something.
        app->m_OutInfo.SourceConditions = {"AMOUNT"};
        app->m_OutInfo.DestinationConditions = {"*"};
    }

    // The writer's file for the keys of the family, with the edit applied.
    std::string Write(int family, const std::vector<std::string>& keys,
                      const std::pair<std::string, std::string>& edit = {}) {
        app->m_OutInfo.DocumentFamily = family;
        app->m_BatchOption.DocumentKeys.clear();
        for (const std::string& k : keys)
            app->m_BatchOption.DocumentKeys.push_back(platform::text::FromUtf8(k));
        CQVXBatchOptionWriter writer;
        EXPECT_TRUE(writer.WriteBatchOptionFile());
        std::string text = writer.GetText();
        if (!edit.first.empty()) {
            const std::string from = platform::text::FromUtf8(edit.first);
            text.replace(text.find(from), from.size(), platform::text::FromUtf8(edit.second));
        }
        const std::string path = work.file("RUN.opt");
        qvtest::WriteFile(path, text);
        return path;
    }
    // Runs the batch mode quietly on the file; the exit code, and the log
    // (UTF-8, without CR).
    std::pair<int, std::string> Read(const std::string& path) {
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvfilelink", "-QBp", path});
        std::string log;
        for (const auto& e : fs::directory_iterator(work.path() / "results")) {
            log += platform::text::ToUtf8(LinesOf(qvtest::ReadFile(e.path().string())));
            fs::remove(e.path());
        }
        return {r.exitCode, log + r.out + r.err};
    }
    // The documents the log says it was told to write.
    static std::vector<std::string> Requested(const std::string& log) {
        std::vector<std::string> names;
        const std::string head = "出力指示ドキュメント : \n";
        size_t at = log.find(head);
        if (at == std::string::npos) return names;
        at += head.size();
        for (size_t end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = log.substr(at, end - at);
            if (line.empty() || line[0] == '-' || line.find(" : ") != std::string::npos) break;
            names.push_back(line);
        }
        return names;
    }

    qvtest::TempDir work;
};

TEST_F(OptionReaderChildTest, EveryCodeTheWriterEmitsNamesTheDocumentOfItsKey) {
    std::vector<std::string> design;
    std::vector<std::pair<int, std::string>> single;
    for (const auto& [key, code] : CQVXBatchOptionWriter::DocumentCodes()) {
        if (code[0] == 'A')
            design.push_back(key);
        else
            single.emplace_back(code[0] == 'B' ? 2 : 3, key);
    }
    // A design run takes many codes; a list or investigation run one.
    std::vector<std::string> names;
    for (const std::string& key : design) names.push_back(ReaderName(key));
    auto [code, log] = Read(Write(1, design));
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(Requested(log), names) << log;
    for (const auto& [family, key] : single) {
        std::tie(code, log) = Read(Write(family, {key}));
        EXPECT_EQ(code, 0) << key << "\n" << log;
        EXPECT_EQ(Requested(log), std::vector<std::string>{ReaderName(key)}) << key << "\n" << log;
    }
    // A code the reader does not know ends its run.
    std::tie(code, log) = Read(Write(1, {design[0], design[1]}, {"=AA1AA2", "=AA1AA9"}));
    EXPECT_EQ(code, 1) << log;
    EXPECT_EQ(Requested(log), std::vector<std::string>{ReaderName(design[0])}) << log;
    EXPECT_NE(log.find("オプション「ドキュメント種別」の指定に誤りがあります。"), std::string::npos) << log;
}

}  // namespace
