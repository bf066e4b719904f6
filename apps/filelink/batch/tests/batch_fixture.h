// Fixture of the batch runs: a work folder with the option file's folders,
// option files made from the fixtures (UTF-8 in the tree, CP932 on disk),
// and the batch logs a run leaves, with their time stamps masked.
#pragma once

#include <regex>

#include "apps/filelink/app/tests/filelink_fixture.h"

namespace filelinktest {

class BatchTest : public FileLinkTest {
protected:
    BatchTest() {
        for (const char* sub : {"sai", "times", "results", "db", "docs"})
            fs::create_directories(work.path() / sub);
    }

    // The fixture's text with @WORK@ filled, in UTF-8.
    std::string Fixture(const std::string& name) const {
        std::string text = qvtest::ReadFile(std::string(QV_BATCH_FIXTURES) + "/" + name);
        for (size_t at; (at = text.find("@WORK@")) != std::string::npos;) text.replace(at, 6, work.str());
        return text;
    }
    // The UTF-8 option text with the line of the key replaced by key=value
    // (appended when the key has no line; removed when value is null).
    static std::string WithOption(std::string text, const std::string& key, const char* value) {
        std::string out;
        bool done = false;
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(begin, end - begin);
            if (line.compare(0, key.size() + 1, key + "=") == 0) {
                if (value) out += key + "=" + value + "\n";
                done = true;
            } else {
                out += line + "\n";
            }
            begin = end + 1;
        }
        if (!done && value) out += key + "=" + value + "\n";
        return out;
    }
    // Writes the option file (CR LF, CP932) and returns its path.
    std::string WriteOptions(const std::string& utf8, const std::string& name = "RUN.OPT") const {
        std::string crlf;
        for (char c : utf8) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const std::string path = work.file(name);
        qvtest::WriteFile(path, platform::text::FromUtf8(crlf));
        return path;
    }
    // A new application object as a batch start-up leaves it, reading the file.
    int Read(const std::string& path, int addSettings = 0) {
        NewApp();
        app->m_bBatch = 1;
        app->m_nRunMode = CQVFILELINKApp::runBatch;
        app->m_nExitCode = 0;
        app->m_bFileBlockPending = 1;
        app->m_bReportNormalEnd = 1;
        app->m_strOptionFile = path;
        app->AddBatchLogHeader();
        return app->ReadOptionFile(addSettings);
    }
    // The log lines still in memory and every log written since the last
    // call (which are then removed), CP932.
    std::string TakeLog() {
        std::string text = LogText();
        for (const std::string& folder : {Results(), temp.str()})
            for (const std::string& log : Logs(folder)) {
                text += qvtest::ReadFile(log);
                fs::remove(log);
            }
        return text;
    }
    // The batch logs in a folder.
    static std::vector<std::string> Logs(const std::string& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            if (std::regex_match(name, std::regex("BATCH_[0-9]{14}\\.LOG"))) out.push_back(e.path().string());
        }
        return out;
    }
    // The one log of the folder in UTF-8 with LF line ends and masked stamps.
    static std::string MaskedLog(const std::string& folder) {
        const std::vector<std::string> logs = Logs(folder);
        if (logs.size() != 1) return "(" + std::to_string(logs.size()) + " logs)";
        return Masked(qvtest::ReadFile(logs[0]));
    }
    static std::string Masked(const std::string& cp932) {
        std::string text = platform::text::ToUtf8(LinesOf(cp932));
        return std::regex_replace(text, std::regex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}"),
                                  "####/##/## ##:##");
    }
    // The catalogue text of MS_CDX_ERR_0005 for a key and a detail.
    std::string KeyFailure(const char* key, const char* detail) const {
        return QVXFormatCatalogueText(catalogue->GetMessage("MS_CDX_ERR_0005"),
                                      {sjis(key), catalogue->GetMessage(detail)});
    }
    // The same for a detail that takes inserts (the bounds of a range).
    std::string KeyFailure(const char* key, const char* detail,
                           const std::vector<std::string>& inserts) const {
        return QVXFormatCatalogueText(
            catalogue->GetMessage("MS_CDX_ERR_0005"),
            {sjis(key), QVXFormatCatalogueText(catalogue->GetMessage(detail), inserts)});
    }
    std::string Results() const { return work.file("results"); }

    qvtest::TempDir work;
};

}  // namespace filelinktest
