// Test fixture of the document work program: a private registry naming a
// product folder with the real catalogues, the COBOL product's version, an
// active system with its management file and analysis database, a private
// temporary folder, a recorder of the catalogue dialogs shown, and a
// scripted document generator.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/testsupport/system_list.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSmfAccess.h"

namespace filelinktest {

namespace fs = std::filesystem;
using platform::text::sjis;

// One dialog that a run showed: its template and, for catalogue dialogs,
// the texts (CP932, line ends as line feeds).
struct Shown {
    int templateId = 0;
    std::string type, message, supply;
};

// Answers every modal run with the next queued answer (OK when none is
// queued) and records what it saw.
class DialogRecorder {
public:
    DialogRecorder() { Arm(); }
    ~DialogRecorder() { platform::ui::ClearDialogScripts(); }

    void Answer(int result) { m_answers.push_back(result); }
    const std::vector<Shown>& shown() const { return m_shown; }
    void Clear() {
        m_shown.clear();
        m_answers.clear();
        platform::ui::ClearDialogScripts();
        Arm();
    }

private:
    void Arm() {
        for (int i = 0; i < 16; ++i)
            platform::ui::PushDialogScript([this](platform::ui::Dialog& d) {
                Shown s;
                s.templateId = d.GetTemplateId();
                if (s.templateId == CQVXDLGMessageBox::IDD) {
                    s.type = platform::ui::FromQString(
                        d.GetDlgItemAs<QLineEdit>(CQVXDLGMessageBox::IDC_EDIT_TYPE)->text());
                    s.message = platform::ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText());
                    s.supply = platform::ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_SUPPLY)->toPlainText());
                }
                m_shown.push_back(s);
                int answer = platform::ui::IDOK;
                if (!m_answers.empty()) {
                    answer = m_answers.front();
                    m_answers.pop_front();
                }
                d.EndDialog(answer);
            });
    }

    std::vector<Shown> m_shown;
    std::deque<int> m_answers;
};

// The document-information reports as generation leaves them when a run
// asked for them: the extraction report names each document number of the
// request (or those given), the output report the files given.
inline void WriteDocInfoReports(const CQVXOOpOption& request, const std::vector<std::string>& files = {},
                                const std::vector<uint32_t>* extracted = nullptr) {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                            reg::KEY_ALL_ACCESS, nullptr, &key, nullptr) != reg::ERROR_SUCCESS)
        return;
    std::string numbers;
    if (extracted) {
        for (uint32_t n : *extracted) numbers += std::to_string(n) + "\r\n";
    } else {
        const CQVXOOpDocTableMap& table = request.GetDocTableMap();
        for (const auto& [group, array] : table.GetMap())
            for (int i = 0; i < table.GetDocumentCount(group); ++i)
                numbers += std::to_string(table.GetDocumentKind(group, i)) + "\r\n";
    }
    std::string names;
    for (const std::string& f : files) names += f + "\r\n";
    auto report = [&](const char* value, const std::string& text) {
        const std::string path = platform::fs::CreateTempFile(platform::fs::TempFolder(), "~rp");
        qvtest::WriteFile(path, text);
        reg::RegSetValueEx(key, value, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(path.c_str()),
                           static_cast<reg::DWORD>(path.size() + 1));
    };
    report("ExtractDocInfoReport", numbers);
    report("OutputDocInfoReport", names);
    reg::RegCloseKey(key);
}

// Report values that name report files no longer there: reports that cannot
// be read.
inline void WriteGoneDocInfoReports() {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, nullptr, 0,
                            reg::KEY_ALL_ACCESS, nullptr, &key, nullptr) != reg::ERROR_SUCCESS)
        return;
    for (const char* value : {"ExtractDocInfoReport", "OutputDocInfoReport"}) {
        const std::string path = platform::fs::CreateTempFile(platform::fs::TempFolder(), "~rp");
        platform::fs::RemoveFile(path);
        reg::RegSetValueEx(key, value, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(path.c_str()),
                           static_cast<reg::DWORD>(path.size() + 1));
    }
    reg::RegCloseKey(key);
}

// Whether the run asked generation for the document-information reports.
inline bool DocInfoReportAsked() {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVXHomeSectionKey().c_str(), 0, reg::KEY_ALL_ACCESS,
                          &key) != reg::ERROR_SUCCESS)
        return false;
    char buffer[64] = {};
    reg::DWORD size = sizeof buffer - 1, type = 0;
    const bool asked =
        reg::RegQueryValueEx(key, "OutputDocInfoReport", nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer),
                             &size) == reg::ERROR_SUCCESS &&
        std::string(buffer) == "RequestReport";
    reg::RegCloseKey(key);
    return asked;
}

// A generator that returns a scripted result and code and leaves a
// scripted error record in the request; it records the flags it was given.
// A successful generation answers a run that asks for the reports with
// every requested document extracted, unless the script loses them.
class ScriptedGenerator : public CQVXDocGenerator {
public:
    struct Script {
        int result = 1;
        uint32_t code = 0;
        CQVXErrorInf record;
        int calls = 0;
        int fromMain = -1, batch = -1, quiet = -1;
        std::function<void()> writing;  // what the generation writes, when given
        bool reports = true;            // false: the reports are lost
        bool reportsGone = false;       // true: the values name reports that are gone
        // The document numbers the extraction report names; every requested
        // one when not given.
        std::optional<std::vector<uint32_t>> extracted;
        // Where a batch list or investigation unit's document goes: its own
        // name, nowhere, or a name of the generation's own.
        enum { asRequested, nowhere, elsewhere } listDocument = asRequested;
        std::vector<std::string> files;  // the files the output report names
    };
    explicit ScriptedGenerator(Script& script) : m_script(script) {}
    int StartOutput(CQVXOOpOption* request, int fromMain, int batch, int quiet,
                    uint32_t& errorCode) override {
        ++m_script.calls;
        if (m_script.writing) m_script.writing();
        m_script.fromMain = fromMain;
        m_script.batch = batch;
        m_script.quiet = quiet;
        if (request) request->SetErrorInf(m_script.record);
        errorCode = m_script.code;
        const bool succeeded = m_script.result == 1 || m_script.result == 2;
        if (batch && succeeded && m_script.listDocument != Script::nowhere)
            WriteListDocument(request, m_script.listDocument == Script::elsewhere ? ".other" : "");
        if (request && succeeded && m_script.reports && DocInfoReportAsked()) {
            if (m_script.reportsGone)
                WriteGoneDocInfoReports();
            else
                WriteDocInfoReports(*request, m_script.files,
                                    m_script.extracted ? &*m_script.extracted : nullptr);
        }
        return m_script.result;
    }
    // A batch list or investigation unit's document, as generation leaves it.
    static void WriteListDocument(const CQVXOOpOption* request, const std::string& suffix = "") {
        if (!request) return;
        // A request that names no document leaves nothing.
        int documents = 0;
        for (const auto& [group, array] : request->GetDocTableMap().GetMap())
            documents += request->GetDocTableMap().GetDocumentCount(group);
        if (documents == 0) return;
        const CQVXOOpOutCommonInf& common = request->GetOutputInf().GetCommonInf();
        if (common.GetStorageStyle() == 1 && !common.GetStorage().empty())
            std::ofstream(platform::fs::NativePath(common.GetStorage() + suffix), std::ios::binary)
                << "document";
    }

private:
    Script& m_script;
};

inline std::string LinesOf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

class FileLinkTest : public ::testing::Test {
protected:
    FileLinkTest() {
        for (const char* name : {"MSGFILE.CSV", "HELPFILE.CSV"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / name, product.path() / name);
        // The help pages the build writes, as the installation has them.
        fs::copy(qvtest::BuildBinDir() + "/../product/help", product.path() / "help",
                 fs::copy_options::recursive);
        fs::create_directories(product.path() / "Default");
        SeedMachine(1, "V72L10");
        WriteSmf(product.file("Default/baseinfo.smf"), CQVXSysManage());
        sys.SetSystemId("PAY");
        dbPath = dbs.file("PAY.dbm");
        CQVXDatabase db;
        db.SetDatabase(dbPath);
        db.SetCreate(1);
        sys.AddDb(&db);
        sys.SetSelectDb(dbPath);
        RegisterSystem("PAY");
        catalogue =
            std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
    }
    ~FileLinkTest() override {
        app.reset();
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFileDialogScripts();
    }

    // The product key and, unless version is null, the COBOL product's version.
    void SeedMachine(int productType, const char* version) {
        platform::registry::RegDeleteTree(platform::registry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL");
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        text += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
        text += platform::text::Format("\"ProductType\"=hex:%02x\n\n", productType);
        if (version)
            text += std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"CurrentVersion\"=\"") +
                    version + "\"\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }

    static void WriteSmf(const std::string& path, const CQVXSysManage& tree) {
        CQVXSysManage copy(tree);
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 0), 0);
        ASSERT_EQ(access.WriteSmf(&copy), 0);
        access.CloseSmf();
    }

    // The system list with the id active (and an entry for it unless
    // listed is false), and the system's management file made from sys.
    void RegisterSystem(const std::string& active, bool listed = true) {
        // Entry type 0 needs no password for the database wizard.
        ASSERT_EQ(qvapptest::WriteSystemList("PAY", system.str(), 2, active, listed), 0);
        WriteSmf(SmfPath(), sys);
    }
    std::string SmfPath() const { return system.file("PAY.smf"); }
    // The database the system file names as the selected one, as the main
    // program sets it before ordering documents.
    void SelectDatabase(const std::string& db) {
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeReadWrite, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        ASSERT_NE(tree, nullptr);
        tree->SetSelectDb(db);
        access.WriteSmf(tree);
        access.CloseSmf();
    }

    // A target list as the main program writes it: a temporary file "~ti..."
    // in the temporary folder.
    std::string OwnTargetList() {
        const std::string path = platform::fs::CreateTempFile(temp.str(), "~ti");
        EXPECT_FALSE(path.empty());
        qvtest::WriteFile(path, "e\r\n");
        return path;
    }

    // A new application object run with the arguments; its exit code.
    int Run(const std::vector<std::string>& args) {
        app.reset();
        app = std::make_unique<CQVFILELINKApp>();
        app->SetDocGenerator(std::make_unique<ScriptedGenerator>(generator));
        app->SetCommandLine(args);
        app->InitInstance();
        return app->ExitInstance();
    }

    // A fresh application object with the catalogues, for the hand-over.
    CQVFILELINKApp& NewApp() {
        app.reset();
        app = std::make_unique<CQVFILELINKApp>();
        app->SetDocGenerator(std::make_unique<ScriptedGenerator>(generator));
        app->m_pMessageMap =
            std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
        return *app;
    }

    // Catalogue texts of an id, as a dialog shows them.
    std::string Text(const std::string& id) const { return LinesOf(catalogue->GetMessage(id)); }
    Shown Dialog(const std::string& id) const {
        Shown s;
        s.templateId = CQVXDLGMessageBox::IDD;
        s.type = LinesOf(catalogue->GetMessageType(id));
        s.message = Text(id);
        s.supply = LinesOf(catalogue->GetMessageSupply(id));
        return s;
    }
    // The messages of the catalogue dialogs shown, in order.
    std::vector<std::string> ShownMessages() const {
        std::vector<std::string> out;
        for (const Shown& s : dialogs.shown()) out.push_back(s.message);
        return out;
    }
    std::vector<std::string> Messages(std::initializer_list<const char*> ids) const {
        std::vector<std::string> out;
        for (const char* id : ids) out.push_back(Text(id));
        return out;
    }

    // The whole text of the collected log lines.
    std::string LogText() const {
        std::string out;
        for (const std::string& line : app->m_LogLines) out += line;
        return out;
    }

    qvtest::TempRegistry registry;
    qvtest::TempDir product;
    qvtest::TempDir system;
    qvtest::TempDir dbs;
    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    CQVXSysManage sys;
    std::string dbPath;
    std::unique_ptr<CQVXMessageInformationMap> catalogue;
    DialogRecorder dialogs;
    ScriptedGenerator::Script generator;
    std::unique_ptr<CQVFILELINKApp> app;
};

}  // namespace filelinktest
