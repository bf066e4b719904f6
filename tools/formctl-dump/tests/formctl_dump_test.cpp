// Composed screens of every kind, both name rules and both index forms, read
// through the definition reader: the dump of every getter matches its golden
// file (QV_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/tests/support_formcompose.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/testing/qvtest.h"
#include "tools/formctl-dump/CQVXFormCtlDumper.h"

namespace {

using namespace formcompose;

struct Case {
    std::string name;
    Screen screen;
    std::string utf32;
    int itemOption = 1;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int kind = 1; kind <= 17; ++kind) {
        bool extended = kind % 2 == 0;
        uint8_t rule = kind % 3 == 0 ? 0xC0 : kind % 3 == 1 ? 0x00 : 0x80;
        cases.push_back({"kind" + std::to_string(kind), Sample(uint8_t(kind), rule, extended), "", 1});
    }
    cases.push_back({"plain_rule_c0", Sample(12, 0xC0, false), "", 1});
    cases.push_back({"extended_rule_00", Sample(12, 0x00, true), "", 1});
    Case utf{"utf32", Sample(10, 0x00, false), "smu pmu", 1};
    utf.screen.utf32 = true;
    utf.screen.items[1].length = 40;
    cases.push_back(utf);
    cases.push_back({"no_literals", Sample(10, 0x80, true), "", 0});
    return cases;
}

class FormCtlDump : public ::testing::Test {
protected:
    // The reader is found through the product folder.
    void SetUp() override {
        ASSERT_TRUE(
            SetRegStrData(REGKEY_PRODUCT, "Product_Directory", (qvtest::BuildLibDir() + "/").c_str()));
    }
    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
};

TEST_F(FormCtlDump, ComposedScreensMatchGoldenDumps) {
    bool update = std::getenv("QV_UPDATE_GOLDEN") != nullptr;
    CQVXFormCtrl ctrl;
    ASSERT_EQ(ctrl.CreateDll(), 1);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string ext = c.screen.utf32 ? ".smu" : ".smd";
        std::string path = m_dir.file(c.name + ext);
        Write(path, c.screen);
        ctrl.SetItemOption(c.itemOption);
        int rc = ctrl.FormConvert(path, c.utf32);
        std::string dump = "convert " + std::to_string(rc) + "\n";
        if (rc == 1) dump += CQVXFormCtlDumper(ctrl).Dump(c.name + ext);
        ctrl.FreeFormConvert();
        std::string golden = std::string(FORMCTL_GOLDEN_DIR) + "/" + c.name + ".txt";
        if (update) {
            qvtest::WriteFile(golden, dump);
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
        EXPECT_EQ(dump, qvtest::ReadFile(golden));
    }
}

}  // namespace
