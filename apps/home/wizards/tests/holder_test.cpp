// The output settings holder: the backup a wizard is undone with, and the
// lookup of the chosen document.
#include <gtest/gtest.h>

#include "apps/home/wizards/CQVXOutInfomation.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

namespace {

// Appends one category with the given documents to the holder. Earlier categories stay, so the
// order of the calls is the order the lookup of the selected document works on.
void Choose(CQVXOutInfomation& info, const std::string& category,
            std::vector<std::pair<std::string, uint32_t>> documents) {
    auto c = std::make_unique<CQVXSetOutPutCat>(category, 1);
    // The documents go in before the category is moved into the holder, because c is null after
    // the move.
    for (auto& [name, number] : documents)
        c->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>(name, number));
    info.OutputCategories.push_back(std::move(c));
}

TEST(OutputSettingsHolder, TheBackupUndoesACancelledWizard) {
    CQVXOutInfomation current;
    current.SourceConditions = {"*"};
    current.DestinationConditions = {"*"};
    current.MainPrograms.Add("PAYMAIN");
    current.ItemLimit = 1000;
    current.DelimiterLimit = 150;
    current.OutputHeader = 1;
    current.OutputFolder = "/out";
    current.OutputFormat = 6;
    current.CopyFormDefinition = 16;
    current.AppliedItemDictionary = "/dic/a.qdc";
    // A chosen document is set up first, so that the empty list in the backup shows that
    // assignment leaves the categories out.
    Choose(current, "list", {{"A", 220010}});

    CQVXOutInfomation backup;
    // The backup is default-constructed and then assigned, so it is the assignment operator that
    // gets tested here and again at Cancel.
    backup = current;
    EXPECT_TRUE(backup.OutputCategories.empty()) << "the chosen documents are not copied";

    // The wizard's pages change and refill what they show.
    current.SourceConditions.clear();
    current.SourceConditions = {"A", "B"};
    current.DestinationConditions.clear();
    current.MainPrograms.clear();
    current.ItemLimit = 5;
    current.OutputHeader = 0;
    current.OutputFolder = "/elsewhere";
    current.OutputFormat = 2;
    current.CopyFormDefinition = 0;
    current.AppliedItemDictionary.clear();
    // The access object arrives after the backup was taken. The backup holds none, so the
    // assignment back would drop it if it treated this member like a setting.
    current.SmfAccess = std::make_unique<CQVXSmfAccess>();

    current = backup;  // Cancel
    EXPECT_EQ(current.SourceConditions, (std::vector<std::string>{"*"}));
    EXPECT_EQ(current.DestinationConditions, (std::vector<std::string>{"*"}));
    EXPECT_EQ(current.MainPrograms.GetSize(), 1);
    EXPECT_EQ(current.ItemLimit, 1000);
    EXPECT_EQ(current.DelimiterLimit, 150);
    EXPECT_EQ(current.OutputHeader, 1);
    EXPECT_EQ(current.OutputFolder, "/out");
    EXPECT_EQ(current.OutputFormat, 6);
    EXPECT_EQ(current.CopyFormDefinition, 16);
    EXPECT_EQ(current.AppliedItemDictionary, "/dic/a.qdc");
    // The system file and the chosen documents stay the holder's own.
    EXPECT_NE(current.SmfAccess, nullptr);
    // The backup has no categories while the holder still has one, so a plain copy would leave 0
    // here.
    EXPECT_EQ(current.OutputCategories.size(), 1u);
}

TEST(OutputSettingsHolder, TheLastChosenDocumentIsTheSelectedOne) {
    CQVXOutInfomation info;
    // The start value 77 belongs to no document, so a lookup that writes the number without
    // finding one is noticed.
    uint32_t number = 77;
    EXPECT_EQ(info.GetSelectedOutputDocument(number), "");
    EXPECT_EQ(number, 77u) << "unchanged without a document";
    EXPECT_EQ(info.GetSelectedOutputDocumentName(), "");

    // B is the last document of the last category that has any. The empty category added next must
    // neither hide it nor reset the number 10230020.
    Choose(info, "first", {{"A", 10230010}, {"B", 10230020}});
    Choose(info, "empty", {});
    EXPECT_EQ(info.GetSelectedOutputDocument(number), "B");
    EXPECT_EQ(number, 10230020u) << "a category without documents adds nothing";
    EXPECT_EQ(info.GetSelectedOutputDocumentName(), "B");
}

TEST(OutputSettingsHolder, ReleasingTheSystemFileForgetsItsSystemObject) {
    CQVXOutInfomation info;
    CQVXSysManage system;
    // The system object lives on the test's stack and the holder merely points at it, so releasing
    // must clear the pointer without deleting the object.
    CQVXSysManage* borrowed = &system;
    info.SmfAccess = std::make_unique<CQVXSmfAccess>();
    info.SysManage = borrowed;
    info.ReleaseSystem();
    EXPECT_EQ(info.SmfAccess, nullptr);
    EXPECT_EQ(info.SysManage, nullptr) << "the object went with the file";
    // Without a file the pointer is not kept either.
    info.SysManage = borrowed;
    info.ReleaseSystem();
    EXPECT_EQ(info.SysManage, nullptr);
}

}  // namespace
