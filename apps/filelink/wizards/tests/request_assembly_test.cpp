// The output request assembled from a fixture system and scripted records,
// compared as qvdump shows it, and the edges of the assembly rules.
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfSec.h"

namespace filelinktest {
namespace {

// Gives a design document record its common settings. The tests pass method 1 for the delivery
// format and 2 for the single format, and type 4 for HTML or 2 for Word. Call it before Choose,
// because the documents on offer depend on these members; a test's own changes come after it.
void DesignRecord(CQVXOutInfomation& info, uint8_t method, uint8_t type) {
    info.m_nDocFamily = 1;
    info.m_nOutputMethod = method;
    info.m_nOutputForm = method;
    info.m_nOutputType = type;
    info.m_nMainType = 1;
    info.m_nAssetKind = 1;
    info.m_nDbCreate = 1;
    info.m_nFileNameOut = 1;
    info.m_nCopyNameOut = 0;
    info.m_bTitleShading = 1;
}

TEST_F(RequestTest, DeliveryHtmlWithListsAndCovers) {
    DesignRecord(Info(), 1, 4);
    Info().m_bCover = 1;
    Info().m_bExternalMainProgram = 1;
    // Empty document lists keep the marks the selection page makes itself, so this request shows
    // the default choice of the delivery format.
    Choose({{"プログラム設計書", {}}, {"画面設計書", {}}});
    // Everything is offered checked except the copied document.
    const auto& first = *Info().m_CategoryList->front();
    // The lists come from the list family's category, which has the same name as the design
    // category and is merged into it. The design documents take indexes 0 to 3, the lists 4 and 5.
    ASSERT_EQ(first.m_Documents.size(), 6u);  // four design documents, then two lists
    EXPECT_EQ(first.m_Documents[3]->m_bChecked, 0);
    EXPECT_EQ(first.m_Documents[4]->m_strName, sjis("プログラム一覧"));
    CQVXDocumentLastPage page;
    // The finish step is called on a page that is never shown. It builds the request in the
    // application's output option, which ExpectGolden then dumps.
    page.OnWizardFinish();
    ExpectGolden("delivery_html");
}

TEST_F(RequestTest, SingleFormatWord) {
    DesignRecord(Info(), 2, 2);
    Info().m_bCover = 1;                // single format: cover kinds in the table, no cover settings
    Info().m_bExternalMainProgram = 1;  // single format takes no main programs
    Choose({{"プログラム設計書", {"プログラム概要", "セクション構造図"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    ExpectGolden("single_word");
    EXPECT_EQ(app->m_OutputOption.GetExtractInf().GetMainType(), 1);
}

TEST_F(RequestTest, ProgramList) {
    Info().m_nDocFamily = 2;
    Info().m_nOutputMethod = 2;
    Info().m_nOutputType = 1;
    Info().m_nOfficeType = 1;
    Info().m_nMainType = 2;
    Info().m_nAssetKind = 0x30;
    Info().m_bMainProgramOnly = 1;
    Info().m_bLineShading = 1;
    Info().m_bRuledLine = 1;
    Info().m_bExternalMainProgram = 1;
    // An extra main program besides the two that the fixture's system options name, so the list
    // request has both sources to draw on.
    Info().m_MainProgramsExtra.Add("/extra/MAINX.cob");
    Choose({{"プログラム設計書", {"プログラム一覧"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    ExpectGolden("list_program");
}

TEST_F(RequestTest, InvestigationDocument) {
    Info().m_nDocFamily = 3;
    Info().m_nOutputMethod = 2;
    Info().m_nOutputType = 3;
    Info().m_nTargetFileNameOut = 1;
    Info().m_nCounterFileNameOut = 3;
    Info().m_nTargetCopyNameOut = 1;
    Info().m_nCounterCopyNameOut = 0;
    Info().m_nCrossLineNumber = 1;
    Info().m_nCrossCopyExpand = 2;
    Info().m_nCrossLayout = 2;
    Info().m_TargetConditions = {"WK-*"};
    Info().m_bCsvLineLimit = 1;
    // The line limit is on and the column limit is not, so the two numbers have to be treated
    // differently: 500 is sent as it is, 40 is not.
    Info().m_nCsvMaxLines = 500;
    Info().m_nCsvMaxColumns = 40;  // limit off: sent as -1
    Info().m_nDataItemRefer = 2;
    Info().m_nDataItemSet = 1;
    Info().m_nDataItemAggregate = 2;
    Choose({{"影響調査", {"データ項目対プログラム"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    ExpectGolden("investigation");
    std::string name;
    int number = 0;
    // The category holds two documents and one was chosen; the name and number returned are those
    // of the chosen one.
    GetLastOutputDocument(Info(), name, number);
    EXPECT_EQ(name, sjis("データ項目対プログラム"));
    EXPECT_EQ(number, 10230010);
}

// The how-to flag decides which source counts: 1 takes the folder, 2 the wildcard. Each part also
// has the other source filled with a value that must not get into the request, and the golden file
// would show it.
TEST_F(RequestTest, CommonModulesByFolderAndAreasByWildCard) {
    DesignRecord(Info(), 2, 4);
    CQVXSysOpCommonSource* common = sys.GetSysOption()->GetSysOpCommonSource();
    common->GetComModuleSource()->SetSetFlag(1);
    common->GetComModuleSource()->SetHowtoFlag(1);
    // Several folders are held in one string, each in quotes and without a separator between them.
    common->GetComModuleSource()->SetFolder("\"/src/commod\"\"/src/commod2\"");
    common->GetComModuleSource()->SetWildCard("IGNORED*");
    common->GetComModuleSource()->SetExtractFlag(2);
    common->GetComAreaSource()->SetSetFlag(1);
    common->GetComAreaSource()->SetHowtoFlag(2);
    common->GetComAreaSource()->SetFolder("/ignored");
    common->GetComAreaSource()->SetWildCard("/src/copy/CP*.cbl");
    Choose({{"プログラム設計書", {"モジュール構造図"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    ExpectGolden("common_system");
}

// With run kind 5 the common sources come from the record's batch strings. The modules have both a
// folder and a wildcard, and the wildcard is the one that counts; the areas have a folder alone.
// The switch is written "on" once and "ON" once to cover both spellings.
TEST_F(RequestTest, BatchCommonModulesByWildCard) {
    DesignRecord(Info(), 2, 4);
    Info().m_nRunKind = 5;
    Info().m_strBatchComModule = "on";
    Info().m_strBatchComModuleFolder = "/batch/ignored";
    Info().m_strBatchComModuleWildCard = "\"/batch/M*.cob\"\"/batch/N*.cob\"";
    Info().m_strBatchComModuleTarget = "1";
    Info().m_strBatchComArea = "ON";
    Info().m_strBatchComAreaFolder = "/batch/copy";
    Choose({{"プログラム設計書", {"プログラム概要"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    ExpectGolden("common_batch");
}

TEST_F(RequestTest, ProductTypeFourMakesSingleHtmlADeliverySet) {
    SeedMachine(4, "V72L10");
    app->m_nProductType = 4;
    // Starts as single format HTML without a cover. After the finish the output method reads 1 and
    // the cover flag 1, although the test sets neither to that value.
    DesignRecord(Info(), 2, 4);
    Choose({{"プログラム設計書", {"プログラム概要"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    EXPECT_EQ(Info().m_nOutputMethod, 1);
    EXPECT_EQ(Info().m_bCover, 1);
    ExpectGolden("product_type4");
}

TEST_F(RequestTest, SharedRulesOfTheParts) {
    DesignRecord(Info(), 2, 2);
    Choose({{"プログラム設計書", {"セクション構造図"}}, {"画面設計書", {"画面レイアウト"}}});
    // No work folder: the temporary folder; no marker: no UTF-32 extensions.
    sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder("");
    // Replaces the fixture's value, which contains the UTF32 marker, so the UTF-32 extensions must
    // come out empty.
    sys.GetSysOption()->GetSysOpSourceExt()->SetPrintDefExt("PMD");
    // A database linked to no structure node links to the root.
    Info().m_strDatabase = dbs.file("OTHER.dbm");
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    const CQVXOOpOption& r = app->m_OutputOption;
    EXPECT_EQ(r.GetCommonInf().GetWorkFolder(), temp.str() + "/");
    EXPECT_EQ(r.GetCommonInf().GetUTF32PrintDefExt(), "");
    EXPECT_EQ(r.GetOutputInf().GetSystemStructInf().GetDBLinkKind(), 1);
    EXPECT_EQ(r.GetOutputInf().GetSystemStructInf().GetDBLink(), "PAY");
    // The list part keeps its defaults in single format.
    EXPECT_TRUE(r.GetOutputInf().GetListInf() == CQVXOOpOutListInf());
    // The cast checks that the entry for the screen layout has its own derived type, which carries
    // the media file. The section document below gets the same check.
    auto* lay = dynamic_cast<const CQVXOOpOutDocInfLay*>(
        &r.GetOutputInf().GetDocInfMap().GetDocInf(310010)->GetAt(0));
    ASSERT_NE(lay, nullptr);
    EXPECT_EQ(lay->GetMediaFile(), product.str() + "/Default/MEDIA.BMP");
    auto* sec = dynamic_cast<const CQVXOOpOutDocInfSec*>(
        &r.GetOutputInf().GetDocInfMap().GetDocInf(210020)->GetAt(0));
    ASSERT_NE(sec, nullptr);
}

TEST_F(RequestTest, MarkerAtTheStartGivesEverythingAfterIt) {
    DesignRecord(Info(), 2, 2);
    // The marker comes first, after a blank, with no ordinary extension before it. What follows
    // it, "PMU PMX", is the expected result.
    sys.GetSysOption()->GetSysOpSourceExt()->SetPrintDefExt(" UTF32 PMU PMX");
    Choose({{"プログラム設計書", {"プログラム概要"}}});
    CQVXDocumentLastPage page;
    // This one step is enough, since just the common part of the request is checked.
    page.MakeCommonInf();
    EXPECT_EQ(app->m_OutputOption.GetCommonInf().GetUTF32PrintDefExt(), "PMU PMX");
}

TEST_F(RequestTest, SingleFormatOffersNothingChecked) {
    DesignRecord(Info(), 2, 2);
    CQVXDocumentSelectPage page;
    // The page is not shown, so the test sets its data map itself, and it does so before
    // SelectDocTypeLink and MakeCategoryList.
    page.m_pDataMap = sys.GetDataMap();
    page.SelectDocTypeLink();
    EXPECT_EQ(Info().m_nProcType, 1);
    // Three design categories are defined. The cover category has form 8 and drops out, which
    // leaves the program and screen categories.
    ASSERT_EQ(page.MakeCategoryList(), 2);  // the cover category fits no single run
    const auto& program = *Info().m_CategoryList->front();
    EXPECT_EQ(program.m_bChecked, 0);
    EXPECT_EQ(program.m_Documents.size(), 4u);  // no lists in single format
    // "画面項目定義" is a delivery-only document.
    EXPECT_EQ(Info().m_CategoryList->back()->m_Documents.size(), 1u);
}

TEST_F(RequestTest, NoFittingCategoryGivesMinusOne) {
    Info().m_nDocFamily = 2;
    Info().m_nOutputMethod = 2;
    Info().m_nLanguage = 0;  // no language fits any definition
    CQVXDocumentSelectPage page;
    page.m_pDataMap = sys.GetDataMap();
    page.SelectDocTypeLink();
    // The result is -1 here, not an empty list with 0. Choose asserts a count above 0 and so would
    // fail on this record.
    EXPECT_EQ(page.MakeCategoryList(), -1);
}

TEST_F(RequestTest, ListDocumentOptions) {
    Info().m_nDocFamily = 2;
    Info().m_nOutputMethod = 2;
    Info().m_nMainType = 1;
    Info().m_nAssetKind = 1;
    // The option on the document itself is what turns on m_bMainProgramOnly when the list options
    // are loaded below.
    sys.GetDataMap()->GetDocument(sjis("プログラム一覧"))->GetEachOutOp()->SetOutput(1);
    Choose({{"プログラム設計書", {"プログラム一覧"}}});
    CQVXDocumentSelectPage page;
    page.m_pDataMap = sys.GetDataMap();
    page.LoadListDocumentOptions();
    EXPECT_EQ(Info().m_bMainProgramOnly, 1);
    EXPECT_EQ(Info().m_bExternalMainProgram, 1);
    ASSERT_NE(Info().m_pMainProgramList, nullptr);
    // The two entries are the main sources that the fixture puts in the system options.
    EXPECT_EQ(Info().m_pMainProgramList->size(), 2u);
}

TEST_F(RequestTest, CommentsOffStillCarryTheLineFlag) {
    DesignRecord(Info(), 2, 2);
    Info().m_nLineCommentFlag = 1;
    Info().m_strCommentRuleFile = "/rules/body.rul";  // not sent while comments are off
    // With the value 1 no dictionary is sent, although a dictionary file is set: the type comes
    // out as 1 and the number of dictionary names as 0.
    Info().m_nJapaneseName = 1;
    Info().m_strDicFile = "/dic/items.dic";
    Choose({{"プログラム設計書", {"プログラム概要"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    const CQVXOOpOption& r = app->m_OutputOption;
    EXPECT_TRUE(r.GetCommentInf().GetHFCommentRule(1).empty());
    EXPECT_EQ(r.GetCommentInf().GetLineCommentFlag(), 1);
    EXPECT_EQ(r.GetCommentInf().GetAllCommentKeyword().GetSize(), 0);
    EXPECT_EQ(r.GetConvertJPInf().GetOutputType(), 1);
    EXPECT_EQ(r.GetConvertJPInf().GetDicNameNum(), 0);
}

TEST_F(RequestTest, CommentsAndJapaneseNames) {
    DesignRecord(Info(), 2, 2);
    Info().m_bCommentOutput = 1;
    Info().m_nLineCommentFlag = 1;
    Info().m_strCommentRuleFile = "/rules/body.rul";
    Info().m_strHFRuleFile = "/rules/hf.rul";
    Info().m_strCommentFolder = "/tmp/cmt";
    Info().m_nJapaneseName = 2;
    Info().m_strDicFile = "/dic/items.dic";
    Info().m_nDicType = 3;
    CQVXSysOpItemDicOpt* dic = sys.GetSysOption()->GetSysOpItemDicOpt();
    dic->SetSameRule(1);
    dic->SetItemConv(7);
    CQVXOpConvertRule rule;
    rule.SetObjType(1);
    rule.SetConvCharnum(4);
    rule.SetDelimChar("-");
    dic->AddOpConvertRule(&rule);
    // Only the object type and the delimiter change, so the second rule has the same character
    // count of 4 as the first.
    rule.SetObjType(2);
    rule.SetDelimChar("");
    dic->AddOpConvertRule(&rule);
    Choose({{"プログラム設計書", {"プログラム概要"}}});
    CQVXDocumentLastPage page;
    page.OnWizardFinish();
    ExpectGolden("comments_japanese");
}

}  // namespace
}  // namespace filelinktest

namespace filelinktest {
namespace {

TEST_F(RequestTest, DefaultOptionsFromTheSystemsOutputOptions) {
    CQVXOutOpListCommon* list = sys.GetOutOption()->GetOutOpList()->GetOutOpListCommon();
    list->SetTitleFlag(1);
    list->GetOutOpName()->SetFullPathFlag(1);
    list->GetOutOpName()->SetCopyNameFlag(2);
    CQVXOutOpDesignCommon* design = sys.GetOutOption()->GetOutOpDesign()->GetOutOpDesignCommon();
    design->SetTitleFlag(1);
    design->SetDecorateFlag(0);
    design->GetOutOpName()->SetFullPathFlag(0);
    CQVXDocumentSelectPage page;
    struct Case {
        uint8_t decorate;
        int shading, ruled;
    };
    // The decoration flag is compared as a whole value and not bit by bit: 1 is shading, 2 ruled
    // lines and 3 both. 7 gives neither, although its two lowest bits are set.
    for (const Case& c : {Case{3, 1, 1}, Case{1, 1, 0}, Case{2, 0, 1}, Case{0, 0, 0}, Case{7, 0, 0}}) {
        // Both members are cleared before each case, so a value left by the case before cannot
        // pass for a loaded one.
        Info().m_bLineShading = 0;
        Info().m_bRuledLine = 0;
        list->SetDecorateFlag(c.decorate);
        page.LoadListCommonOptions();
        // The cast prints the flag as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(Info().m_bLineShading, c.shading) << int(c.decorate);
        EXPECT_EQ(Info().m_bRuledLine, c.ruled) << int(c.decorate);
    }
    EXPECT_EQ(Info().m_bTitleShading, 1);
    EXPECT_EQ(Info().m_nFileNameOut, 1);
    EXPECT_EQ(Info().m_nCopyNameOut, 2);
    // The design options follow and take their own title and name flags.
    page.LoadDesignCommonOptions();
    EXPECT_EQ(Info().m_bCover, 1);
    EXPECT_EQ(Info().m_bTitleShading, 0);
    EXPECT_EQ(Info().m_nFileNameOut, 0);
}

}  // namespace
}  // namespace filelinktest
