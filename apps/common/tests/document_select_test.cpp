// The walk of the document definitions on a small system of its own, with
// the filter values and lists held by the test alone.
#include <gtest/gtest.h>

#include "apps/common/CQVXDocumentSelect.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;

namespace {

// Checks which categories and documents CQVXDocumentSelect offers, which of them it hands on as
// output, and which list options it finds by name. The fixture builds a small map with two
// categories under family 1 and further lists under family 2. Walk ties a walker to the fixture's
// filter values, link and result lists, so a test sets the fields, runs SelectDocTypeLink and then
// MakeCategoryList, and reads the outcome from the same fields. The output step comes last, since
// it draws on the categories already offered.
struct Doc {
    const char* name;
    uint32_t number;
    uint8_t form = 0xFF;
    uint8_t user = 0;
};

// Each document is entered twice: its definition in the map, and a node with the same name and
// number under the category. The form belongs to the definition, the user value to the node.
void AddDocuments(CQVXDataMap& map, CQVXDataLink& category, std::initializer_list<Doc> docs) {
    for (const Doc& d : docs) {
        CQVXDocument doc;
        doc.SetDoc(sjis(d.name));
        doc.SetDocNo(d.number);
        doc.SetForm(d.form);
        // Creation, type and language are the same for all documents, so only form and user can
        // make a difference between them.
        doc.SetCreate(0xFF);
        doc.SetCreateType(0xFF);
        doc.SetLanguage(0xFF);
        doc.SetCommon(0);
        map.AddDocument(&doc);
        CQVXDataLink node;
        node.SetKey(sjis(d.name));
        node.SetKeyNo(d.number);
        node.SetUser(d.user);
        category.AddLow(&node);
    }
}

// Only the definition is made here; the category's documents hang on a link node whose key is the
// same name.
void AddCategory(CQVXDataMap& map, const char* name, uint32_t number, uint8_t form) {
    CQVXDocCategory cat;
    cat.SetCategory(sjis(name));
    cat.SetCategoryNo(number);
    cat.SetForm(form);
    cat.SetCreate(0xFF);
    cat.SetCreateType(0xFF);
    cat.SetLanguage(0xFF);
    cat.SetCommon(0);
    map.AddDocCategory(&cat);
}

class DocumentSelectTest : public ::testing::Test {
protected:
    DocumentSelectTest() {
        // Design documents: the program category fits both formats; the
        // screen category is for single documents only.
        AddCategory(map, "プログラム関連", 10, 0xFF);
        // The form 2 keeps this category out when method is 1, although its one document has the
        // form 0xFF.
        AddCategory(map, "画面関連", 20, 2);
        CQVXDataLink design;
        design.SetKey(CQVXDataMap::CategoryKey(1));
        CQVXDataLink program;
        program.SetKey(sjis("プログラム関連"));
        // Three cases in one category: 1010 with the defaults, 1020 with the user value 8, which
        // the delivery offers unchecked, and 1030 with the form 2, which the delivery leaves out.
        AddDocuments(map, program,
                     {{"モジュール定義", 1010}, {"モジュール構造図", 1020, 0xFF, 8}, {"単独資料", 1030, 2}});
        design.AddLow(&program);
        CQVXDataLink screen;
        screen.SetKey(sjis("画面関連"));
        AddDocuments(map, screen, {{"画面レイアウト", 2010}});
        design.AddLow(&screen);
        map.AddDocTypeLink(&design);

        // Lists of the same category, delivered with the design documents.
        CQVXDataLink lists;
        lists.SetKey(CQVXDataMap::CategoryKey(2));
        CQVXDataLink programLists;
        // The same key as under the design link, so the delivery can join these lists to that
        // category. No second definition is added for it.
        programLists.SetKey(sjis("プログラム関連"));
        AddDocuments(map, programLists, {{"プログラム一覧", 1110}, {"ファイル一覧", 1120}});
        lists.AddLow(&programLists);
        map.AddDocTypeLink(&lists);
    }

    CQVXDocumentSelect Walk() {
        // The walker works on the fixture's own variables: it writes link and procType back, and a
        // filter value changed after this call counts in its next step.
        return CQVXDocumentSelect(&map, link,
                                  {family, procType, method, mainType, assetKind, language, common},
                                  categories, outputs);
    }

    static std::vector<std::string> Names(const CQVXSetDocumentCat& cat) {
        std::vector<std::string> names;
        for (const auto& d : cat.m_Documents) names.push_back(d->m_strName);
        return names;
    }

    CQVXDataMap map;
    CQVXDataLink* link = nullptr;
    // The defaults select the delivery of family 1; procType starts at 0 so that a test can see it
    // being set.
    uint8_t family = 1, procType = 0, method = 1, mainType = 1, assetKind = 1, language = 1, common = 1;
    CQVXSetDocumentCatArray categories;
    CQVXSetOutPutCatArray outputs;
};

TEST_F(DocumentSelectTest, DeliveryOffersTheListsOfEachCategory) {
    CQVXDocumentSelect walk = Walk();
    walk.SelectDocTypeLink();
    // Taken over from family.
    EXPECT_EQ(procType, 1);
    ASSERT_EQ(link, map.GetDocTypeLink(1));
    ASSERT_EQ(walk.MakeCategoryList(), 1);  // the screen category is no delivery
    const CQVXSetDocumentCat& program = *categories.front();
    EXPECT_EQ(program.m_strName, sjis("プログラム関連"));
    EXPECT_EQ(program.m_nNumber, 10u);
    EXPECT_EQ(program.m_bChecked, 1);
    // Design documents come first, then the lists of family 2, each in the order they were added.
    // The document 1030 is missing because its form 2 does not fit method 1.
    EXPECT_EQ(Names(program), (std::vector<std::string>{sjis("モジュール定義"), sjis("モジュール構造図"),
                                                        sjis("プログラム一覧"), sjis("ファイル一覧")}));
    // A copied document is offered unchecked.
    EXPECT_EQ(program.m_Documents[0]->m_bChecked, 1);
    EXPECT_EQ(program.m_Documents[1]->m_bChecked, 0);
    EXPECT_EQ(program.m_Documents[2]->m_nNumber, 1110);
    // The walk ends on the design family again.
    EXPECT_EQ(family, 1);
    EXPECT_EQ(procType, 1);
    EXPECT_EQ(link, map.GetDocTypeLink(1));

    walk.AddOutputCategory(sjis("プログラム関連"));
    walk.AddOutputCategory(sjis("帳票関連"));  // not offered: nothing added
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0]->m_strName, sjis("プログラム関連"));
    EXPECT_EQ(outputs[0]->m_nNumber, 10u);
    // Four documents were offered, but モジュール構造図 is unchecked and is left out, which leaves three.
    ASSERT_EQ(outputs[0]->m_Documents.size(), 3u);
    EXPECT_EQ(outputs[0]->m_Documents[0]->m_strName, sjis("モジュール定義"));
    EXPECT_EQ(outputs[0]->m_Documents[0]->m_nNumber, 1010u);
    EXPECT_EQ(outputs[0]->m_Documents[1]->m_strName, sjis("プログラム一覧"));
    EXPECT_EQ(outputs[0]->m_Documents[2]->m_strName, sjis("ファイル一覧"));
}

TEST_F(DocumentSelectTest, SingleDocumentsOfferTheFamilyOnlyUnchecked) {
    // Single documents: the form 2 now fits, so the screen category and the document 1030 appear
    // and the lists of family 2 do not.
    method = 2;
    CQVXDocumentSelect walk = Walk();
    walk.SelectDocTypeLink();
    ASSERT_EQ(walk.MakeCategoryList(), 2);
    EXPECT_EQ(categories[0]->m_bChecked, 0);
    EXPECT_EQ(Names(*categories[0]),
              (std::vector<std::string>{sjis("モジュール定義"), sjis("モジュール構造図"), sjis("単独資料")}));
    for (const auto& d : categories[0]->m_Documents) EXPECT_EQ(d->m_bChecked, 0);
    EXPECT_EQ(Names(*categories[1]), std::vector<std::string>{sjis("画面レイアウト")});
    // Nothing checked: the chosen category comes without documents.
    walk.AddOutputCategory(sjis("画面関連"));
    // The category is added even though it has no checked document.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_TRUE(outputs[0]->m_Documents.empty());
}

TEST_F(DocumentSelectTest, FamilyWithoutLinkOrFittingCategoryGivesMinusOne) {
    // The map has no link for family 3, so link becomes null while procType still takes the 3.
    family = 3;
    CQVXDocumentSelect walk = Walk();
    walk.SelectDocTypeLink();
    EXPECT_EQ(procType, 3);
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(walk.MakeCategoryList(), -1);

    family = 1;
    language = 0;  // fits no definition
    // The same walker is used again and sees the new family and language. The link is found this
    // time, and the -1 comes from the filter.
    walk.SelectDocTypeLink();
    EXPECT_EQ(walk.MakeCategoryList(), -1);
    EXPECT_TRUE(categories.empty());

    // A category that the map does not have gives -1 as well.
    CQVXSetDocumentCat record;
    EXPECT_EQ(walk.AddCategoryDocuments(record, sjis("帳票関連")), -1);
}

TEST_F(DocumentSelectTest, FamilyOutOfRangeLeavesLinkAndProcType) {
    family = 0;
    // A preset 7 shows that procType is left alone; for a family in range it would have been
    // overwritten.
    procType = 7;
    Walk().SelectDocTypeLink();
    EXPECT_EQ(procType, 7);
    EXPECT_EQ(link, nullptr);
}

TEST_F(DocumentSelectTest, ListDocumentOptionsByName) {
    // The six names are passed in by the test. A name needs no definition in the map: モジュール一覧 has
    // none here.
    const std::array<std::string, kListDocumentCount> names = {sjis("プログラム一覧"), sjis("モジュール一覧"),
                                                               sjis("クラス一覧"),     sjis("登録集一覧"),
                                                               sjis("ファイル一覧"),   sjis("フォーム一覧")};
    // The options are set on the documents held by the map, so each walker created below finds
    // them there.
    CQVXEachOutOp* files = map.GetDocument(sjis("ファイル一覧"))->GetEachOutOp();
    files->SetOutputFlag(1);
    files->SetFileListIntensive(2);
    map.GetDocument(sjis("プログラム一覧"))->GetEachOutOp()->SetOutput(1);

    const QVXListDocumentOptions fileList = Walk().ListDocumentOptions(sjis("ファイル一覧"), names);
    EXPECT_EQ(fileList.m_nDocument, kFileListDocument);
    EXPECT_EQ(fileList.m_bFileListDisplayFiles, 1);
    // The 2 set through SetFileListIntensive comes back as the aggregate, and the output flag as
    // the display files option.
    EXPECT_EQ(fileList.m_nFileListAggregate, 2);

    const QVXListDocumentOptions programList = Walk().ListDocumentOptions(sjis("プログラム一覧"), names);
    EXPECT_EQ(programList.m_nDocument, kProgramListDocument);
    // For the program list the value set through SetOutput is the one that means main programs
    // only.
    EXPECT_EQ(programList.m_bMainProgramOnly, 1);

    // A design document has no list options; an unknown name neither.
    EXPECT_EQ(Walk().ListDocumentOptions(sjis("モジュール定義"), names).m_nDocument, -1);
    // The -1 marks a name that stands neither in the map nor among the six names.
    EXPECT_EQ(Walk().ListDocumentOptions(sjis("なし"), names).m_nDocument, -1);
}

}  // namespace
