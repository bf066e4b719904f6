// The picker on a fresh installation: the default system's file that the
// build ships is what a new system starts from; a system is created,
// selected and deleted through the pages; a creation that fails leaves
// nothing behind; and the keyboard reaches the fields.
#include <QLabel>
#include <QTest>

#include "apps/syspick/tests/syspick_fixture.h"

namespace syspicktest {
namespace {

class FreshInstallTest : public SysPickTest {
protected:
    FreshInstallTest() {
        // The installation's own file in place of the fixture's, under the
        // name the build gives it.
        fs::remove(DefaultSmf());
        fs::copy_file(qvtest::BuildBinDir() + "/../product/Default/Default.SMF",
                      product.file("Default/Default.SMF"));
    }
};

TEST_F(FreshInstallTest, ASystemIsCreatedSelectedAndDeletedThroughThePages) {
    const std::string folder = systems.file("sales");
    {
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_NEW);
        FillCreate(*sheet, "sales", "Pw1", "Pw1", folder);
        EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_COM_0003"});
        ASSERT_TRUE(Ended(*sheet));
    }
    const std::string smf = folder + "/SALES.SMF";
    auto tree = ReadSystem(smf);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetSystemId(), "SALES");
    // The copy carries the document definitions a wizard offers: the
    // program documents of the design family among them.
    CQVXDataMap* map = tree->GetDataMap();
    CQVXDataLink* design = map->GetDocTypeLink(1);
    ASSERT_NE(design, nullptr);
    CQVXDataLink* programs = design->GetLow(sjis("プログラム関連"));
    ASSERT_NE(programs, nullptr);
    std::vector<uint32_t> numbers;
    for (const auto& doc : *programs->GetAllLow())
        if (doc) numbers.push_back(doc->GetKeyNo());
    EXPECT_EQ(numbers, (std::vector<uint32_t>{210040, 210010, 210020, 210030}));
    ASSERT_NE(map->GetDocument(sjis("プログラム一覧")), nullptr);
    EXPECT_NE(map->GetDocTypeLink(3), nullptr) << "investigation documents";
    EXPECT_EQ(ActiveSystem(), "SALES");

    // The default system is selected again, so that the new one may go.
    {
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_SELECT);
        ASSERT_TRUE(PickRow(*sheet, "Default"));
        EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{});
        ASSERT_TRUE(Ended(*sheet));
    }
    EXPECT_EQ(ActiveSystem(), "Default");
    {
        auto sheet = OpenSheet();
        Choose(*sheet, IDC_RADIO_DELETE);
        ASSERT_TRUE(PickRow(*sheet, "SALES"));
        EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), Messages{"MS_PIK_0003"});
        ASSERT_TRUE(Ended(*sheet));
    }
    EXPECT_FALSE(fs::exists(smf));
    EXPECT_EQ(Entry("SALES"), nullptr);
}

TEST_F(FreshInstallTest, ACreationThatFailsLeavesNoFolderBehind) {
    fs::remove(product.file("Default/Default.SMF"));
    auto sheet = OpenSheet();
    Choose(*sheet, IDC_RADIO_NEW);
    FillCreate(*sheet, "LOST", "Pw1", "Pw1", systems.file("new/deep"));
    EXPECT_EQ(Act([&] { Finish(*sheet); }, {"はい"}), (Messages{"MS_COM_0003", "MS_COM_ERR_0303"}));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(fs::exists(systems.file("new"))) << "every level the finish made is gone";
    EXPECT_EQ(Entry("LOST"), nullptr);

    // A folder that was there before stays, empty or not.
    fs::create_directories(systems.file("kept"));
    FillCreate(*sheet, "LOST", "Pw1", "Pw1", systems.file("kept"));
    EXPECT_EQ(Act([&] { Finish(*sheet); }), Messages{"MS_COM_ERR_0303"});
    EXPECT_TRUE(fs::is_directory(systems.file("kept")));
}

TEST_F(FreshInstallTest, NextPutsTheFocusOnThePagesFirstInputAndMnemonicsReachTheirFields) {
    auto sheet = OpenSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    Choose(*sheet, IDC_RADIO_NEW);
    EXPECT_EQ(QApplication::focusWidget(),
              platform::ui::FindControl(&sheet->m_CreatePage, IDC_EDIT_SYSTEMID));

    // Each label's letter moves to the field after it and shows underlined.
    const struct {
        Qt::Key key;
        int field;
    } keys[] = {{Qt::Key_P, IDC_EDIT_PASSWORD},
                {Qt::Key_C, IDC_EDIT_PASSWORD2},
                {Qt::Key_F, IDC_EDIT_FOLDER},
                {Qt::Key_S, IDC_EDIT_SYSTEMID}};
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), platform::ui::FindControl(&sheet->m_CreatePage, k.field))
            << k.field;
    }
    for (QLabel* label : sheet->m_CreatePage.findChildren<QLabel*>()) {
        if (label->text().contains('&')) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace syspicktest
