// Fixture of whole batch runs: real source-analysis files compiled into a
// folder, option files made from the fixtures, the logs a run writes, and
// the system file read back after the run.
#pragma once

#include <sys/stat.h>
#include <utime.h>

#include <functional>
#include <regex>

#include "apps/filelink/app/tests/real_run_support.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"

namespace filelinktest {

namespace reg = platform::registry;

inline std::string Program(const char* id) {
    return std::string("       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. ") + id +
           ".\r\n       DATA DIVISION.\r\n       WORKING-STORAGE SECTION.\r\n       01 AMOUNT PIC 9(7).\r\n"
           "       PROCEDURE DIVISION.\r\n           MOVE 1 TO AMOUNT.\r\n           STOP RUN.\r\n";
}

class BatchRunTest : public RequestTest {
protected:
    BatchRunTest() {
        realrun::PrepareProduct(product.path());
        realrun::UseCobolSources(sys, work.str());
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
        WriteSmf(SmfPath(), sys);
        for (const char* sub : {"sai", "times", "results", "db", "docs"})
            fs::create_directories(root.path() / sub);
    }
    // A run may enter the system's folder; the next test must not start in
    // a folder that is gone.
    ~BatchRunTest() override {
        std::error_code ec;
        fs::current_path(startFolder, ec);
    }
    std::string Compile(const char* id) {
        return realrun::Compile(root.file(std::string("sai/") + id + ".cob"), Program(id));
    }
    // The fixture's option file with the edits, written in CP932 with CR LF.
    std::string Options(const char* fixture, const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = qvtest::ReadFile(std::string(QV_BATCH_FIXTURES) + "/" + fixture);
        for (size_t at; (at = text.find("@WORK@")) != std::string::npos;) text.replace(at, 6, root.str());
        for (const auto& [key, value] : edits) {
            const std::regex line("(^|\n)" + key + "=[^\n]*");
            text = std::regex_search(text, line) ? std::regex_replace(text, line, "$1" + key + "=" + value)
                                                 : text + key + "=" + value + "\n";
        }
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const std::string path = root.file("RUN.OPT");
        qvtest::WriteFile(path, platform::text::FromUtf8(crlf));
        return path;
    }
    // The batch logs written (removed), in UTF-8 without CR.
    std::string TakeLogs() {
        std::string text;
        for (const auto& e : fs::directory_iterator(root.path() / "results")) {
            text += platform::text::ToUtf8(LinesOf(qvtest::ReadFile(e.path().string())));
            fs::remove(e.path());
        }
        return text;
    }
    CQVXSysManage ReadSystem() {
        CQVXSmfAccess access;
        EXPECT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        CQVXSysManage copy = tree ? *tree : CQVXSysManage();
        access.CloseSmf();
        return copy;
    }
    static void Touch(const std::string& path, time_t seconds) {
        struct utimbuf times {
            seconds, seconds
        };
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    }
    // The templates document generation takes from the product folder.
    void CopyTemplates() {
        fs::create_directories(product.path() / "Template");
        for (const char* name : {"WORD_DEFAULT.DOT", "EXCEL_DEFAULT.XLT", "BASE_TAG.HTML"})
            fs::copy_file(fs::path(QV_TEMPLATE_DIR) / name, product.path() / "Template" / name,
                          fs::copy_options::overwrite_existing);
    }
    // The sample system registered by its tool and made active; its
    // management file.
    std::string RegisterSampleSystem(const char* id) {
        const std::string folder = root.file("sample");
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvsamplesys", folder, id});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return folder + "/" + id + ".SMF";
    }
    // A run with the real document generation; its exit code.
    int RunWithEngine(const std::vector<std::string>& args) { return realrun::RunProgram(app, args); }

    fs::path startFolder = fs::current_path();
    qvtest::TempDir root;
    qvtest::TempDir work;
};

// A generator that keeps a copy of every request it is handed and lets the
// test look at the files when it is called.
class CapturingGenerator : public CQVXDocGenerator {
public:
    struct Capture {
        std::vector<CQVXOOpOption> requests;
        std::function<void()> atCall;
    };
    explicit CapturingGenerator(Capture& capture) : m_capture(capture) {}
    int StartOutput(CQVXOOpOption* request, int, int, int, uint32_t& errorCode) override {
        if (request) m_capture.requests.push_back(*request);
        if (m_capture.atCall) m_capture.atCall();
        errorCode = 0;
        ScriptedGenerator::WriteListDocument(request);
        if (request) WriteExtractReport(*request);
        return 1;
    }
    // Every requested document extracted, as generation reports it when
    // the run asks for the report.
    static void WriteExtractReport(const CQVXOOpOption& request) { WriteDocInfoReports(request); }

private:
    Capture& m_capture;
};

}  // namespace filelinktest
