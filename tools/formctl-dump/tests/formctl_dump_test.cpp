// Composed screens of every kind, both name rules and both index forms, print
// forms of every layout form and form-design-product forms of every layout
// kind and unit, read through the definition reader: the dump of every
// getter matches its golden file (QV_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/tests/support_formcompose.h"
#include "formdef/reader/fixture/MedFixture.h"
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
    std::string ext = ".smd";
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

    cases.push_back({"print_free", PrintSample(1, 0x00, false), "", 1, ".pmd"});
    cases.push_back({"print_partition", PrintSample(9, 0x20, true), "", 1, ".pmd"});
    cases.push_back({"print_slip", PrintSample(5, 0x40, false), "", 1, ".pmd"});
    cases.push_back({"print_summary", PrintSample(14, 0xA0, true), "", 1, ".pmd"});
    Case dots{"print_dots", PrintSample(8, 0x00, true), "", 0, ".pmd"};
    // Positions in dots, B5 reduced from B4, lines per line, an LP form.
    dots.screen.headerBytes[56] = 0x20 | 0x02;
    dots.screen.headerBytes[60] = 0x15;
    dots.screen.headerBytes[59] = 0x0C;
    dots.screen.headerBytes[61] = 255;
    dots.screen.items[0].line = 60;
    dots.screen.items[0].column = 120;
    cases.push_back(dots);
    Case putf{"print_utf32", PrintSample(10, 0x00, false), "pmu", 1, ".pmu"};
    putf.screen.utf32 = true;
    cases.push_back(putf);

    cases.push_back({"quillets_free_mm", QuilletsSample(0, 0x10), "", 1, ".pmd"});
    cases.push_back({"quillets_page_inch", QuilletsSample(1, 0x00), "", 1, ".pmd"});
    cases.push_back({"quillets_kind2", QuilletsSample(2, 0x10), "", 1, ".pmd"});
    cases.push_back({"quillets_columns_dots", QuilletsSample(3, 0x30), "", 1, ".pmd"});
    cases.push_back({"quillets_tack_mm", QuilletsSample(4, 0x10), "", 0, ".pmd"});
    cases.push_back({"quillets_summary_mm", QuilletsSample(5, 0x10), "", 1, ".pmd"});
    cases.push_back({"quillets_summary_inch", QuilletsSample(5, 0x00), "", 1, ".pmd"});
    cases.push_back({"quillets_summary_dots", QuilletsSample(5, 0x30), "", 1, ".pmd"});
    Case printer{"quillets_printer_file", QuilletsSample(1, 0x10), "", 1, ".pmd"};
    // Paper from a printer information file: no paper values, no zoom.
    printer.screen.headerBytes[56] = 0x08;
    cases.push_back(printer);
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
        std::string ext = c.screen.utf32 && c.ext == ".smd" ? ".smu" : c.ext;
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

// The tool renders the layout picture on request and prints its path.
TEST_F(FormCtlDump, ToolRendersThePicture) {
    ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20"));
    std::string path = m_dir.file("PRINT1.pmd");
    Write(path, PrintSample(1, 0xA0, false));
    std::string pictures = m_dir.file("pictures");
    std::string out = m_dir.file("out.txt");
    std::string cmd = "'" + qvtest::BuildBinDir() + "/formctl-dump' --picture '" + pictures + "' '" + path +
                      "' > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << qvtest::ReadFile(out);
    std::string text = qvtest::ReadFile(out);
    size_t at = text.find("picture 1 " + pictures + "/FRM");
    ASSERT_NE(at, std::string::npos) << text;
    std::string picture = text.substr(at + 10, text.find('\n', at) - at - 10);
    EXPECT_EQ(qvtest::ReadFile(picture).substr(40, 4), " EMF");
    EXPECT_NE(text.find("layGroups 1 5"), std::string::npos);
}

// A definition the reader cannot use is reported in words, with the
// reader's code, not by the code alone.
TEST_F(FormCtlDump, ToolSaysWhyADefinitionCannotBeRead) {
    std::string whole;
    {
        const std::string path = m_dir.file("WHOLE.smd");
        Write(path, Sample(1, 0x00, false));
        whole = qvtest::ReadFile(path);
    }
    qvtest::WriteFile(m_dir.file("CUT.smd"), whole.substr(0, 40));
    std::filesystem::create_directory(m_dir.file("FOLDER.smd"));
    // Read, and not taken: a definition its header marks, one of level 16.
    Screen flagged = Sample(1, 0x00, false);
    flagged.headerBytes[28] = 0x08 | 0x20;
    Write(m_dir.file("FLAGGED.smd"), flagged);
    medfixture::WriteFile(m_dir.file("LEVEL16.smd"),
                          "level 16\nkind 1\ncode 4\nsection 1 01 80 \"ABCD\"\n"
                          "section 9 be16:0x1000 be16:0x2000 *10:00 ff ff\nsection 32 00 01 02 00\n");
    // Refused by the reader with a code the form control also gives as 11.
    Screen badKind = Sample(1, 0x00, false);
    badKind.headerBytes[13] = 0;
    Write(m_dir.file("BADKIND.smd"), badKind);
    // What is no file at all the tool refuses itself; a file the reader
    // takes and refuses is described in the reader's words.
    const struct {
        const char* name;
        const char* words;
    } cases[] = {
        {"MISSING.smd", ": cannot read: No such file or directory"},
        {"FOLDER.smd", ": cannot read: is a folder, not a file"},
        {"CUT.smd",
         ": cannot be read: the file is shorter than its header or one of its sections says (cut off) "
         "(reader code -204)"},
        {"FLAGGED.smd",
         ": cannot be used: its header marks it as a definition not to be taken as it is (class flag 0x20)"},
        {"LEVEL16.smd", ": cannot be used: it is of level 16 or 17, which the form control does not take"},
        {"BADKIND.smd",
         ": cannot be read: the header's kind or level is invalid, or the definition is in Unicode where it "
         "was not expected (reader code -252)"},
    };
    for (const auto& c : cases) {
        const std::string path = m_dir.file(c.name);
        const std::string out = m_dir.file("out.txt");
        const std::string cmd =
            "'" + qvtest::BuildBinDir() + "/formctl-dump' '" + path + "' > '" + out + "' 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.name;
        const std::string text = qvtest::ReadFile(out);
        EXPECT_NE(text.find("formctl-dump: " + path + c.words), std::string::npos) << c.name << "\n" << text;
        // Words, not a number alone.
        EXPECT_EQ(text.find("cannot be read: (reader code"), std::string::npos) << text;
    }
    EXPECT_EQ(CQVXFormCtrl::DescribeReaderCode(-253),
              "the definition or one of its sections is larger than the reader's limit (reader code -253)");
    EXPECT_EQ(CQVXFormCtrl::DescribeReaderCode(-12345), "the reader failed (code -12345)");
}

}  // namespace
