// Where the programs find their catalogues: the folder order, the fallback,
// the help folder and what makes a load fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/message/QVXCatalogueLoad.h"
#include "platform/testing/qvtest.h"

namespace {

// The reader skips the first line unread, so these column names have no effect on how the entry's
// fields are taken.
constexpr const char* kHeader = "ID,TYPE,STYLE,HELP,SUPPLY,TITLE,TEXT\r\n";
// Six commas make the seven fields the reader needs; with one comma fewer the line would be passed
// over and GetCount would be 0.
constexpr const char* kEntry = "MS_TST_0001,I,0,,,,text\r\n";

// Both folders are made anew and empty for each test, so what a search finds depends only on the
// files the test puts there. Folder turns the short marks of the tests into real paths.
class CatalogueLoadTest : public ::testing::Test {
protected:
    CatalogueLoadTest() {
        std::filesystem::create_directories(m_dir.file("product"));
        std::filesystem::create_directories(m_dir.file("program"));
    }
    // "p" the product folder, "g" the program folder, "" none.
    std::string Folder(const std::string& which) const {
        return which == "p" ? m_dir.file("product") : which == "g" ? m_dir.file("program") : std::string();
    }
    // With entries false the file holds the header alone: it exists but gives a count of 0, which
    // is what separates the missing rule from the noEntries rule.
    void Put(const std::string& which, const std::string& name, bool entries = true) {
        qvtest::WriteFile(Folder(which) + "/" + name, std::string(kHeader) + (entries ? kEntry : ""));
    }
    // Leaves helpFolder unset and failure at never; the tests that need other values set them on
    // the result.
    QVXCatalogueSearch Search(const std::vector<std::string>& order, QVXCatalogueFallback fallback) const {
        QVXCatalogueSearch search;
        search.messageName = "msgfile.csv";
        search.helpName = "helpfile.csv";
        for (const std::string& which : order) search.folders.push_back(Folder(which));
        search.fallback = fallback;
        return search;
    }
    qvtest::TempDir m_dir;
};

// Checks the path and the folder together, since the maps are later given both.
TEST_F(CatalogueLoadTest, TheFirstFolderHoldingTheCatalogueElseTheFallback) {
    using F = QVXCatalogueFallback;
    struct Case {
        std::vector<std::string> order;
        std::vector<std::string> holders;  // folders holding the message catalogue
        F fallback;
        std::string expected;  // folder of the path found, "" for none
    };
    // The fourth row has the file only in the second folder, with firstFolder as fallback: "p" is
    // expected, so a real find anywhere in the order goes before the fallback. The rows without
    // holders show the fallback alone.
    const Case cases[] = {
        {{"p", "g"}, {"p", "g"}, F::lastFolder, "p"},
        {{"p", "g"}, {"g"}, F::lastFolder, "g"},
        {{"g", "p"}, {"p", "g"}, F::lastFolder, "g"},
        {{"g", "p"}, {"p"}, F::firstFolder, "p"},
        {{"p", "g"}, {}, F::lastFolder, "g"},
        {{"p", "g"}, {}, F::firstFolder, "p"},
        {{"p", "g"}, {}, F::none, ""},
        // An empty folder (no product folder set) is not looked in.
        {{"", "g"}, {}, F::firstFolder, "g"},
        {{"g", ""}, {}, F::lastFolder, "g"},
        {{"", ""}, {}, F::lastFolder, ""},
    };
    for (const Case& c : cases) {
        // All cases share one temporary directory, so the files of the case before must go first.
        // Removing a file that is not there is no error.
        std::filesystem::remove(Folder("p") + "/msgfile.csv");
        std::filesystem::remove(Folder("g") + "/msgfile.csv");
        for (const std::string& which : c.holders) Put(which, "msgfile.csv");
        std::string folder;
        const std::string path = QVXFindCatalogue(Search(c.order, c.fallback), "msgfile.csv", &folder);
        const std::string label = c.order[0] + c.order[1] + " " + std::to_string(c.holders.size());
        if (c.expected.empty()) {
            EXPECT_EQ(path, "") << label;
            EXPECT_EQ(folder, "") << label;
        } else {
            // For rows without holders this file does not exist; the fallback path is still given
            // in full.
            EXPECT_EQ(path, Folder(c.expected) + "/msgfile.csv") << label;
            EXPECT_EQ(folder, Folder(c.expected) + "/") << label;
        }
    }
}

// The path returned carries the spelling on disk, not the one asked for. With the fallback none, a
// path can only come from a real find.
TEST_F(CatalogueLoadTest, TheNameIsFoundWhateverItsLetterCase) {
    Put("g", "MSGFILE.CSV");
    EXPECT_EQ(QVXFindCatalogue(Search({"p", "g"}, QVXCatalogueFallback::none), "msgfile.csv"),
              Folder("g") + "/MSGFILE.CSV");
}

TEST_F(CatalogueLoadTest, TheHelpFolderIsTheGivenOneElseWhereEachWasFound) {
    Put("p", "msgfile.csv");
    Put("g", "helpfile.csv");
    // The two catalogues lie in different folders, so a folder shared by mistake between the maps
    // would show.
    QVXCatalogueSearch search = Search({"p", "g"}, QVXCatalogueFallback::lastFolder);
    QVXCatalogues found = QVXLoadCatalogues(search);
    ASSERT_TRUE(found.ok);
    EXPECT_EQ(found.messages->GetFolder(), Folder("p") + "/");
    EXPECT_EQ(found.help->GetFolder(), Folder("g") + "/");
    EXPECT_NE(found.messages->Lookup("MS_TST_0001"), nullptr);
    // Only the help folder changes; the catalogues are still found through the same search order.
    search.helpFolder = "/given/";
    found = QVXLoadCatalogues(search);
    EXPECT_EQ(found.messages->GetFolder(), "/given/");
    EXPECT_EQ(found.help->GetFolder(), "/given/");
    search.helpName.clear();
    EXPECT_EQ(QVXLoadCatalogues(search).help, nullptr);
}

TEST_F(CatalogueLoadTest, EachFailureRuleFailsOnlyOnItsOwnCause) {
    using R = QVXCatalogueFailure;
    Put("p", "msgfile.csv");
    Put("p", "helpfile.csv", false);  // no entry
    // Both files exist here, so missing passes and only noEntries fails, on the help catalogue
    // that has just a header.
    for (R rule : {R::never, R::missing, R::noEntries}) {
        QVXCatalogueSearch search = Search({"p", "g"}, QVXCatalogueFallback::none);
        search.failure = rule;
        const QVXCatalogues found = QVXLoadCatalogues(search);
        EXPECT_EQ(found.ok, rule != R::noEntries) << static_cast<int>(rule);
        EXPECT_EQ(found.unread, rule == R::noEntries ? Folder("p") + "/helpfile.csv" : "");
        // The maps are there even when noEntries fails, because that rule is judged after reading.
        EXPECT_NE(found.messages, nullptr);
    }
    std::filesystem::remove(Folder("p") + "/helpfile.csv");
    for (R rule : {R::never, R::missing, R::noEntries}) {
        // With lastFolder the absent help catalogue gets a path in "g", the last of the order, and
        // that path is reported. With none the reported path would be empty.
        QVXCatalogueSearch search = Search({"p", "g"}, QVXCatalogueFallback::lastFolder);
        search.failure = rule;
        const QVXCatalogues found = QVXLoadCatalogues(search);
        EXPECT_EQ(found.ok, rule == R::never) << static_cast<int>(rule);
        EXPECT_EQ(found.unread, rule == R::never ? "" : Folder("g") + "/helpfile.csv");
        // A missing catalogue stops the load before anything is read.
        EXPECT_EQ(found.messages == nullptr, rule == R::missing);
    }
}

}  // namespace
