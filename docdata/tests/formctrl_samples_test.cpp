// The payroll sample's screen and print-form definitions, as the definition
// writer lays them out, read through the form control: their item groups
// and, for the print form, its items and layout.
#include <algorithm>
#include <filesystem>

#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::J;

std::string SampleForms() {
    return qvtest::BuildBinDir() + "/../samples/payroll/forms/definitions";
}

class PayrollForms : public ::testing::Test {
protected:
    void SetUp() override {
        formctrltest::UseReaderIn(qvtest::BuildLibDir());
        ASSERT_EQ(m_ctrl.CreateDll(), 1);
        // The test program is built after the sample's definitions.
        ASSERT_TRUE(std::filesystem::exists(SampleForms() + "/SALFMT40.pmd")) << SampleForms();
    }
    void TearDown() override { m_ctrl.FreeFormConvert(); }
    qvtest::TempRegistry m_registry;
    CQVXFormCtrl m_ctrl;
};

TEST_F(PayrollForms, ScreenGroupsAreListed) {
    ASSERT_EQ(m_ctrl.FormConvert(SampleForms() + "/SALFMT30.smd", ""), 1);
    CQVXItemGroupInfoArray groups;
    ASSERT_EQ(m_ctrl.GetDispItemGroupInfo(&groups), 1);
    ASSERT_EQ(groups.GetSize(), 1);
    EXPECT_EQ(groups.GetAt(0)->groupName, "GRP001");
    // Every field and text of the screen belongs to its one group.
    const std::vector<std::string>& members = groups.GetAt(0)->members;
    EXPECT_EQ(members.size(), 17u);
    EXPECT_NE(std::find(members.begin(), members.end(), "EMPNO"), members.end());
    EXPECT_NE(std::find(members.begin(), members.end(), "MSGTXT"), members.end());
}

TEST_F(PayrollForms, PrintFormGroupsAndItems) {
    ASSERT_EQ(m_ctrl.FormConvert(SampleForms() + "/SALFMT40.pmd", ""), 1);
    ASSERT_EQ(m_ctrl.GetDefClass(), 2);
    CQVXItemGroupInfoArray groups;
    ASSERT_EQ(m_ctrl.GetFormsItemGroupInfo(&groups), 1);
    ASSERT_EQ(groups.GetSize(), 3);
    EXPECT_EQ(groups.GetAt(2)->groupName, "GRP003");
    CQVXFormsLayItemGroupInfoArray lay;
    ASSERT_EQ(m_ctrl.GetFormsLayItemGroupInfo(&lay), 1);
    ASSERT_EQ(lay.GetSize(), 3);
    EXPECT_EQ(lay.GetAt(0)->groupComment.substr(0, 12), J("ページ見出し"));
    EXPECT_EQ(lay.GetAt(0)->lineMode, 2);
    EXPECT_EQ(lay.GetAt(0)->lineNumber, 1);
    EXPECT_EQ(lay.GetAt(1)->lineMode, 1);
    EXPECT_EQ(lay.GetAt(1)->lineNumber, 1);
    CQVXFormsItemInfoArray items;
    ASSERT_EQ(m_ctrl.GetFormsItemInfo(&items), 1);
    EXPECT_GT(items.GetSize(), 10);
    const tagQVXFORMSITEMINFO* empno = items.GetAt(1);
    EXPECT_EQ(empno->itemName, "EMPNO ");
    EXPECT_EQ(empno->line, 5);
    EXPECT_EQ(empno->column, 4);
    EXPECT_EQ(empno->attrClass, 10);
    EXPECT_EQ(empno->length, 5);
    EXPECT_EQ(items.GetAt(3)->attrText, J("日本語項目\n項目色:標準"));
}

}  // namespace
