// Test fixture of the system management program: a private registry naming
// a product folder with the real catalogues and the product type, an active
// system with its management file, a recorder of the dialogs shown and the
// application object.
#pragma once

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/frame/CQVXMainFrame.h"
#include "apps/testsupport/system_list.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"
#include "sysstore/CQVXSysStruct.h"

namespace sysadmintest {

namespace fs = std::filesystem;
using platform::text::sjis;

// Builds a small installation for each test and runs the application object in it. The constructor
// fills the product folder, seeds the registry and registers the system PAY; Start then makes a
// new application and runs InitInstance, with DialogRecorder answering the boxes, and Stop runs
// ExitInstance. Shown and Messages give the recorded and the expected texts, both through LinesOf,
// because the edit control returns LF where a catalogue text may have CR LF. A CR without an LF
// after it is kept.
inline std::string LinesOf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Answers every modal run (OK unless an answer is queued) and records the
// catalogue messages; other dialogs go to their handler by template id.
class DialogRecorder {
public:
    DialogRecorder() { Arm(); }
    // The queued scripts hold a pointer to this recorder, so none may outlive it.
    ~DialogRecorder() { platform::ui::ClearDialogScripts(); }

    // One handler per template id; a later one replaces the earlier. Handlers survive Clear, and
    // so also a new Start.
    void OnDialog(int templateId, std::function<void(platform::ui::Dialog&)> handler) {
        m_handlers[templateId] = std::move(handler);
    }
    const std::vector<std::string>& messages() const { return m_messages; }
    const std::vector<int>& templates() const { return m_templates; }
    void Clear() {
        m_messages.clear();
        m_templates.clear();
        // What is left of the old scripts goes before Arm adds a full set, so that they don't pile
        // up from start to start.
        platform::ui::ClearDialogScripts();
        Arm();
    }

private:
    void Arm() {
        // The same answer is queued 64 times, which limits how many boxes can be answered between
        // two calls of Clear.
        for (int i = 0; i < 64; ++i)
            platform::ui::PushDialogScript([this](platform::ui::Dialog& d) {
                m_templates.push_back(d.GetTemplateId());
                // Message boxes have their text read from the control itself, so what is recorded
                // is what the user would see.
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    m_messages.push_back(platform::ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText()));
                auto handler = m_handlers.find(d.GetTemplateId());
                // Called before EndDialog, while the box and its controls can still be read or
                // sent keys.
                if (handler != m_handlers.end()) handler->second(d);
                d.EndDialog(platform::ui::IDOK);
            });
    }

    std::vector<std::string> m_messages;
    std::vector<int> m_templates;
    std::map<int, std::function<void(platform::ui::Dialog&)>> m_handlers;
};

class SysAdminTest : public ::testing::Test {
protected:
    SysAdminTest() {
        for (const char* name : {"MSGFILE.CSV", "HELPFILE.CSV"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / name, product.path() / name);
        fs::create_directories(product.path() / "Default");
        // An empty tree serves as the default system's base file.
        WriteSmf(product.file("Default/baseinfo.smf"), CQVXSysManage());
        fs::create_directories(product.path() / "help");
        for (const char* page : {"hp_adm_0000.html", "hp_adm_0600.html"})
            qvtest::WriteFile(product.file(std::string("help/") + page), "<html></html>");
        SeedMachine(1);
        // The ids and the platform are set before RegisterSystem, which writes the file from sys
        // and passes its platform to the system list. Platform 2 is what the titles show as Linux.
        sys.SetSystemId("PAY");
        sys.GetSysStruct()->SetId("PAY");
        sys.SetPlatForm(2);
        RegisterSystem("PAY");
        // A catalogue of the test's own, so the expected texts are there even when the application
        // has not loaded one or has shut down.
        catalogue =
            std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
        // Records the target and reports success in place of opening it, so a test can check which
        // help page was asked for.
        platform::ui::SetShellOpenHook([this](const std::string& target, const std::string&) {
            opened.push_back(target);
            return true;
        });
    }
    ~SysAdminTest() override {
        // The application goes first, while the hook, the recorder and the folders it may use are
        // still there.
        app.reset();
        platform::ui::SetShellOpenHook({});
        platform::ui::ClearDialogScripts();
    }

    // The product key naming the product folder, with the product type.
    void SeedMachine(int productType) {
        // The key is deleted whole, so nothing of an earlier seeding remains under it.
        platform::registry::RegDeleteTree(platform::registry::HKEY_LOCAL_MACHINE, CQVXRegAccess::kProductKey);
        char type[8];
        // Two hex digits make one byte of binary data: type 4 becomes "04" and is imported as
        // hex:04.
        std::snprintf(type, sizeof type, "%02x", productType);
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        // The folder is stored with a slash at its end, and the path expected for a catalogue
        // still has a single one, as in product.str() + "/HELPFILE.CSV".
        text += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n";
        text += "\"VersionLevel\"=\"V40L40\"\n\"ProductType\"=hex:" + std::string(type) + "\n\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }

    static void WriteSmf(const std::string& path, const CQVXSysManage& tree) {
        // WriteSmf of the access class takes a pointer to a tree it may change, so it gets a copy
        // and the caller's tree stays as it is.
        CQVXSysManage copy(tree);
        // A new file never replaces one that is there.
        fs::remove(path);
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 0), 0);
        ASSERT_EQ(access.WriteSmf(&copy), 0);
        access.CloseSmf();
    }
    static CQVXSysManage ReadSmf(const std::string& path) {
        CQVXSmfAccess access;
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 0);
        CQVXSysManage* read = access.ReadSmf(nullptr);
        // Copied before the file is closed, so the caller has a tree of its own. A failed read
        // gives an empty tree.
        CQVXSysManage copy = read ? *read : CQVXSysManage();
        access.CloseSmf();
        return copy;
    }

    std::string SmfPath(const std::string& id = "PAY") const { return system.file(id + ".smf"); }

    // The system list with the id active and an entry for the system (unless
    // listed is false) with the registry's password and entry type; the
    // file is made from sys.
    void RegisterSystem(const std::string& active, bool listed = true, const std::string& password = {},
                        uint8_t entryType = 0, const std::string& id = "PAY") {
        // The password and entry type given here go to the registry only; the file's password is
        // the one in sys. To make the two differ, change sys first and then call this.
        ASSERT_EQ(qvapptest::WriteSystemList(id, system.str(), sys.GetPlatForm(), active, listed, password,
                                             entryType),
                  0);
        WriteSmf(SmfPath(id), sys);
    }

    // One start of the program: InitInstance's answer; the frame stays up
    // until Stop.
    virtual std::unique_ptr<CQVSYSADMINApp> MakeApp() { return std::make_unique<CQVSYSADMINApp>(); }
    bool Start() {
        dialogs.Clear();
        // The old application is destroyed before the new one is made. Assigning alone would
        // construct the new one first and run the old one's destructor after it, while GetApp
        // already answers the new one.
        app.reset();
        app = MakeApp();
        // Set before InitInstance, so catalogues can be found in the product folder alone and not
        // beside the test program.
        app->m_strProgramFolder = nowhere.str();
        return app->InitInstance();
    }
    void Stop() {
        // The object stays after this, so a test can still ask it for its state; the next Start or
        // the destructor removes it.
        if (app) app->ExitInstance();
    }
    // Valid only after a Start that returned true; after a refused one there is no frame to refer
    // to.
    CQVXMainFrame& Frame() { return *app->GetMainFrame(); }

    std::string Text(const std::string& id) const { return LinesOf(catalogue->GetMessage(id)); }
    std::vector<std::string> Messages(std::initializer_list<const char*> ids) const {
        std::vector<std::string> out;
        for (const char* id : ids) out.push_back(Text(id));
        return out;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const std::string& m : dialogs.messages()) out.push_back(LinesOf(m));
        return out;
    }

    // Declared first and so destroyed last: the private registry is there before the constructor's
    // body writes to it and outlives the application.
    qvtest::TempRegistry registry;
    qvtest::TempDir product;
    qvtest::TempDir system;
    // Stays empty; it stands for a program folder without catalogues.
    qvtest::TempDir nowhere;
    CQVXSysManage sys;
    std::unique_ptr<CQVXMessageInformationMap> catalogue;
    DialogRecorder dialogs;
    std::vector<std::string> opened;
    std::unique_ptr<CQVSYSADMINApp> app;
};

}  // namespace sysadmintest
