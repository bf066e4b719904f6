// Test fixture of the main program: a private registry naming a product
// folder with the real catalogues, the installation's base information and
// default system, an active system with its management file, a private
// temporary folder, a recorder of the catalogue dialogs shown and the
// application object. Every test runs twice: on a system the system picker
// made from the shipped default system, and on the sample's system as its
// registrar writes it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/filelink/samplesys/QVXSampleSystem.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/testsupport/system_list.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

namespace hometest {

namespace fs = std::filesystem;
using platform::text::sjis;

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
    ~DialogRecorder() { platform::ui::ClearDialogScripts(); }

    void Answer(int result) { m_answers.push_back(result); }
    void OnDialog(int templateId, std::function<void(platform::ui::Dialog&)> handler) {
        m_handlers[templateId] = std::move(handler);
    }
    const std::vector<std::string>& messages() const { return m_messages; }
    const std::vector<int>& templates() const { return m_templates; }
    void Clear() {
        m_messages.clear();
        m_templates.clear();
        m_answers.clear();
        platform::ui::ClearDialogScripts();
        Arm();
    }

private:
    void Arm() {
        for (int i = 0; i < 64; ++i)
            platform::ui::PushDialogScript([this](platform::ui::Dialog& d) {
                m_templates.push_back(d.GetTemplateId());
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                    m_messages.push_back(platform::ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText()));
                auto handler = m_handlers.find(d.GetTemplateId());
                if (handler != m_handlers.end()) handler->second(d);
                int answer = platform::ui::IDOK;
                if (!m_answers.empty()) {
                    answer = m_answers.front();
                    m_answers.pop_front();
                }
                d.EndDialog(answer);
            });
    }

    std::vector<std::string> m_messages;
    std::vector<int> m_templates;
    std::deque<int> m_answers;
    std::map<int, std::function<void(platform::ui::Dialog&)>> m_handlers;
};

// The system a test starts from.
enum class StartingSystem {
    // A new system of the system picker: a copy of the shipped default
    // system with the picker's own settings.
    shippedDefault,
    // The sample's system, as qvsamplesys writes it.
    sample,
};

inline std::string StartingSystemName(const ::testing::TestParamInfo<StartingSystem>& info) {
    return info.param == StartingSystem::shippedDefault ? "ShippedDefault" : "Sample";
}
inline void PrintTo(StartingSystem system, std::ostream* out) {
    *out << (system == StartingSystem::shippedDefault ? "the shipped default system" : "the sample's system");
}

// Runs the tests of a fixture derived from HomeTest on both systems.
#define HOME_TEST_ON_STARTING_SYSTEMS(fixture)                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                              \
        StartingSystems, fixture,                                                                          \
        ::testing::Values(::hometest::StartingSystem::shippedDefault, ::hometest::StartingSystem::sample), \
        ::hometest::StartingSystemName)

class HomeTest : public ::testing::TestWithParam<StartingSystem> {
protected:
    HomeTest() {
        for (const char* name : {"MSGFILE.CSV", "HELPFILE.CSV"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / name, product.path() / name);
        // The default folder as installed.
        fs::create_directories(product.path() / "Default");
        for (const char* name : {"baseinfo.smf", "Default.SMF"})
            fs::copy_file(qvtest::BuildBinDir() + "/../product/Default/" + name,
                          product.path() / "Default" / name);
        SeedMachine(product.str() + "/");
        sys = StartingSystemTree("PAY", system.str(), 2);
        RegisterSystem("PAY");
        catalogue =
            std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
    }
    ~HomeTest() override {
        app.reset();
        platform::ui::ClearDialogScripts();
    }

    // The product key naming the folder (none when empty).
    static void SeedMachine(const std::string& folder) {
        platform::registry::RegDeleteTree(platform::registry::HKEY_LOCAL_MACHINE, CQVXRegAccess::kProductKey);
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        text += "]\n";
        if (!folder.empty()) text += "\"Product_Directory\"=\"" + folder + "\"\n";
        text += "\"VersionLevel\"=\"V40L40\"\n\"ProductType\"=hex:01\n\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }

public:
    // What the system picker sets in the copy of the default system that
    // becomes a new system.
    static void PickerSettings(CQVXSysManage& tree, const std::string& id, const std::string& password,
                               uint8_t platform) {
        tree.SetSmfType(2);
        tree.SetSystemId(id);
        tree.SetPassWord(password);
        tree.SetPlatForm(platform);
        tree.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType()->SetOfficeType(1);
        tree.GetSysStruct()->SetId(id);
    }

    static void WriteSmf(const std::string& path, const CQVXSysManage& tree) {
        CQVXSysManage copy(tree);
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 0), 0);
        ASSERT_EQ(access.WriteSmf(&copy), 0);
        access.CloseSmf();
    }
    static CQVXSysManage ReadSmf(const std::string& path) {
        CQVXSmfAccess access;
        EXPECT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 0);
        CQVXSysManage* read = access.ReadSmf(nullptr);
        CQVXSysManage copy = read ? *read : CQVXSysManage();
        access.CloseSmf();
        return copy;
    }

protected:
    // A system of the test's kind with the id, in the folder.
    CQVXSysManage StartingSystemTree(const std::string& id, const std::string& folder, uint8_t platform) {
        CQVXSysManage tree;
        if (GetParam() == StartingSystem::shippedDefault) {
            tree = ReadSmf(product.file("Default/Default.SMF"));
            PickerSettings(tree, id, "", platform);
        } else {
            QVXMakeSampleSystem(tree, id, id, folder);
            tree.SetPlatForm(platform);
        }
        return tree;
    }

    std::string SmfPath() const { return system.file("PAY.smf"); }
    // The user's own folder in the private temporary folder, where the runs
    // keep their log and temporary database; a name in it.
    std::string OwnTemp(const std::string& name = {}) const {
        const std::string own = temp.str() + "/qv-mirvel-" + std::to_string(::geteuid());
        return name.empty() ? own : own + "/" + name;
    }

    // The system list with the id active, an entry for PAY (unless listed is
    // false) with the registry's password, and the file made from sys.
    void RegisterSystem(const std::string& active, bool listed = true, const std::string& password = {}) {
        ASSERT_EQ(qvapptest::WriteSystemList("PAY", system.str(), 2, active, listed, password), 0);
        WriteSmf(SmfPath(), sys);
    }

    // A fresh application object with the catalogues, as start-up leaves it.
    CQVHOMEApp& NewApp() {
        app.reset();
        app = std::make_unique<CQVHOMEApp>();
        EXPECT_TRUE(app->LoadCatalogues(product.str()));
        return *app;
    }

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

    qvtest::TempRegistry registry;
    qvtest::TempDir product;
    qvtest::TempDir system;
    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    CQVXSysManage sys;
    std::unique_ptr<CQVXMessageInformationMap> catalogue;
    DialogRecorder dialogs;
    std::unique_ptr<CQVHOMEApp> app;
};

}  // namespace hometest
