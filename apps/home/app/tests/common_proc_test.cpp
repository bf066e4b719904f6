// The shared services: the option tables of the document kinds, the
// document names, the source extensions and file filters of a system, the
// file collection, a project's analysis files, the system's id and platform,
// and the text helpers.
#include <algorithm>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/testsupport/real_run.h"
#include "sysstore/CQVXSysOpSourceExt.h"

namespace hometest {
namespace {

// Checks the shared services against fixed expected tables, lists and message ids. A case first
// prepares its input in the app's output settings, the system or temporary files, then calls the
// services through common() or as static functions. Settings reach the option tables only when
// StoreCurrentSettings runs, and changes to the system are followed by RegisterSystem before the
// next query. Where a message is expected, the dialogs' record is cleared beforehand if an earlier
// step may have left one.
class CommonProcTest : public HomeTest {
protected:
    CommonProcTest() { NewApp(); }
    CQVXCommonProc& common() { return app->m_CommonProc; }
};

TEST_P(CommonProcTest, DesignOptionsDescribeTheCurrentSettings) {
    CQVXOutInfomation& info = app->m_OutInfo;
    info.Subject = 2;
    // Three bits are set, and the value expected at index 1 names three resource types joined by
    // slashes.
    info.SubjectSub = 4 | 8 | 16;
    info.OutputCover = 1;
    info.TitleShadow = 3;
    info.FullPathName = 2;
    info.CopyNameType = 1;
    info.OutputJapanese = 2;
    info.OutputPackage = 1;
    info.AllResources = 1;
    info.OutputFormat = 6;
    info.OutputFolder = "/out/" + sjis("設計書");
    common().ResetOptionValues();
    // Stored as kind 4 but read back as kind 1 below: both design kinds share one value table, and
    // only kind 1 can be read by index.
    common().StoreCurrentSettings(4);
    std::vector<std::string> names, values;
    common().GetOptionList(1, names, values);
    // The position in this list is the index GetOptionValue takes, so the output format,
    // thirteenth here, is index 12. Inserting a name earlier would shift the index checks below.
    const std::vector<const char*> expectedNames = {
        "主体選択", "主体選択サブ", "表紙出力",       "タイトル網がけ", "行網がけ",
        "罫線出力", "フルパス出力", "登録集出力指定", "コメント出力",   "日本語出力",
        "納品形式", "資産選択",     "出力形式",       "出力先フォルダ"};
    // A nonzero setting does not always read as ON: TitleShadow 3 and OutputJapanese 2 do, while
    // FullPathName 2 and AllResources 1 read as OFF.
    const std::vector<std::string> expectedValues = {
        sjis("登録集主体:COPY"), sjis("COBOL登録集/画面帳票定義体/ファイル定義体:COBCOPY/FORMDEF/FILEDEF"),
        sjis("する:ON"),         sjis("する:ON"),
        sjis("しない:OFF"),      sjis("しない:OFF"),
        sjis("しない:OFF"),      sjis("原文名／原文名定数:SOURCE"),
        sjis("しない:OFF"),      sjis("する:ON"),
        sjis("する:ON"),         sjis("しない:OFF"),
        sjis("Word形式:WORD07"), "/out/" + sjis("設計書")};
    // Has to stop the case on a mismatch, because the loop indexes expectedNames by the size of
    // names.
    ASSERT_EQ(names.size(), expectedNames.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], sjis(expectedNames[i])) << i;
        EXPECT_EQ(values[i], expectedValues[i]) << i;
    }
    EXPECT_EQ(CQVXCommonProc::TextAfterColon(values[1]), "COBCOPY/FORMDEF/FILEDEF");
    EXPECT_EQ(common().GetOptionValue(1, 12), sjis("Word形式:WORD07"));
    EXPECT_EQ(common().GetOptionValue(4, 12), "") << "kind 4 reads nothing by index";

    // The other formats and kinds.
    info.OutputFormat = 2;
    common().StoreCurrentSettings(1);
    EXPECT_EQ(common().GetOptionValue(1, 12), sjis("Word形式:WORD"));
    info.OutputFormat = 4;
    common().StoreCurrentSettings(1);
    EXPECT_EQ(common().GetOptionValue(1, 12), sjis("HTML形式:HTML"));
    info.OutputFormat = 6;
    // The format is 6 again, so the HTML text left from the previous store shows that this call
    // did not touch the kind 1 table.
    common().StoreCurrentSettings(2);
    EXPECT_EQ(common().GetOptionValue(1, 12), sjis("HTML形式:HTML")) << "kind 2 stores nothing";
    for (int kind : {2, 3}) {
        // Both vectors still hold the design options from the first call, so this also checks that
        // the lists are emptied for kinds without options.
        common().GetOptionList(kind, names, values);
        EXPECT_TRUE(names.empty() && values.empty()) << kind;
    }

    // Values set as a document set holds them replace the kind's map.
    common().SetOptionValues(1, {sjis("出力形式")}, {sjis("Word形式:WORD")});
    // The full name list still comes back, with an empty value for each option that was not set
    // again.
    common().GetOptionList(1, names, values);
    EXPECT_EQ(values[12], sjis("Word形式:WORD"));
    EXPECT_EQ(values[0], "") << "the map was emptied first";
}

TEST_P(CommonProcTest, DocumentNamesOfTheSetFiles) {
    // 210050 and 0 stand for unknown codes, which give an empty name rather than a message.
    const std::pair<int, const char*> cases[] = {{210010, "モジュール定義"},
                                                 {610020, "メソッドインタフェース定義"},
                                                 {910020, "データレイアウト"},
                                                 {1020010, "フォーム一覧"},
                                                 {210050, ""},
                                                 {0, ""}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(CQVXCommonProc::GetDocumentName(code), sjis(name)) << code;
}

TEST_P(CommonProcTest, SourceExtensionsAndFilters) {
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    // Quoted and bare extensions mix here, parted by a blank and a tab; the list below must hold
    // three plain ones.
    ext->SetCobolFileExt("\"cob\" \"cbl\"\tpco");
    // An empty setting falls back to a default: cob for classes here, and below cbl for copy
    // libraries and smd for screen definitions.
    ext->SetClassFileExt("");
    ext->SetMethodFileExt("mth");
    ext->SetCobolCopyExt("");
    ext->SetFileDefExt("ffd");
    ext->SetDisplayDefExt("");
    // The word UTF32 is a divider, not an extension: pmd before it goes to the ordinary print
    // group, smu after it to the UTF32 group.
    ext->SetPrintDefExt("pmd UTF32 smu");
    RegisterSystem("PAY");
    std::vector<std::string> list;
    ASSERT_TRUE(common().GetSourceExtensionList(1, list));
    EXPECT_EQ(list, (std::vector<std::string>{"*" + sjis("プログラム定義ファイル"), "cob", "cbl", "pco",
                                              "*" + sjis("クラス定義ファイル"), "cob",
                                              "*" + sjis("メソッド定義ファイル"), "mth"}));
    ASSERT_TRUE(common().GetSourceExtensionList(2, list));
    EXPECT_EQ(list,
              (std::vector<std::string>{"*" + sjis("COBOL登録集"), "cbl", "*" + sjis("ファイル定義体"), "ffd",
                                        "*" + sjis("画面定義体"), "smd", "*" + sjis("帳票定義体"), "pmd",
                                        "*" + sjis("UTF32用帳票定義体"), "smu"}));
    EXPECT_EQ(common().BuildFileFilter(2),
              sjis("COBOL登録集 (*.cbl)|*.cbl|ファイル定義体 (*.ffd)|*.ffd|画面定義体 (*.smd)|*.smd|"
                   "帳票定義体 (*.pmd)|*.pmd|UTF32用帳票定義体 (*.smu)|*.smu||"));
    // The kind 1 filter offers project and analysis files, and none of the program extensions set
    // above appear in it.
    EXPECT_EQ(common().BuildFileFilter(1),
              sjis("COBOLプロジェクトファイル (*.prj)|*.prj|COBOLソース解析情報ファイル (*.sai)|*.sai|"
                   "Halvernプロジェクトファイル (*.hlv)|*.hlv||"));

    // An empty print setting gives both default groups.
    ext->SetPrintDefExt("");
    ext->SetCobolCopyExt("cpy lib");
    RegisterSystem("PAY");
    ASSERT_TRUE(common().GetSourceExtensionList(2, list));
    // Skips the seven entries of the earlier groups: a heading with cpy and lib, a heading with
    // ffd, and a heading with smd.
    EXPECT_EQ(std::vector<std::string>(list.begin() + 7, list.end()),
              (std::vector<std::string>{"*" + sjis("帳票定義体"), "pmd", "pxd", "smd",
                                        "*" + sjis("UTF32用帳票定義体"), "smu", "pmu"}));
    EXPECT_EQ(common().BuildFileFilter(2).substr(0, sjis("COBOL登録集 (*.cpy, *.lib)|*.cpy;*.lib|").size()),
              sjis("COBOL登録集 (*.cpy, *.lib)|*.cpy;*.lib|"));

    RegisterSystem("");
    dialogs.Clear();
    // The list was filled by the calls above, so finding it empty shows that a failed call clears
    // it.
    EXPECT_FALSE(common().GetSourceExtensionList(1, list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0201"}));
}

TEST_P(CommonProcTest, FilesAreCollectedByExtensionInOrder) {
    qvtest::TempDir tree;
    // B.CBL tests that case is ignored, x.cobol that the extension must match whole, and dir.cob
    // that a folder is not taken for a file.
    for (const char* f : {"A.cob", "B.CBL", "sub/C.cob", "sub/deep/D.cbl", "x.cobol", "dir.cob/E.txt"}) {
        fs::create_directories(fs::path(tree.file(f)).parent_path());
        qvtest::WriteFile(tree.file(f), "x");
    }
    std::vector<std::string> files;
    ASSERT_TRUE(CQVXCommonProc::CollectFilesByExtension(tree.str(), {"cbl", "cob"}, files, 1));
    // Results are grouped in the order of the extensions given, here two cbl files and then two
    // cob files. Order inside a group is not fixed by the test, so each half is sorted by itself.
    std::sort(files.begin(), files.begin() + 2);
    std::sort(files.begin() + 2, files.end());
    EXPECT_EQ(files, (std::vector<std::string>{tree.file("B.CBL"), tree.file("sub/deep/D.cbl"),
                                               tree.file("A.cob"), tree.file("sub/C.cob")}));
    // Without subfolders only A.cob is left, and the four earlier results are replaced, not added
    // to.
    ASSERT_TRUE(CQVXCommonProc::CollectFilesByExtension(tree.str(), {"cob"}, files, 0));
    EXPECT_EQ(files, (std::vector<std::string>{tree.file("A.cob")}));
}

TEST_P(CommonProcTest, AProjectNamesItsAnalysisFiles) {
    qvapptest::PrepareProduct(product.path());
    qvtest::TempDir project;
    fs::create_directories(project.path() / "src");
    fs::create_directories(project.path() / "sai");
    qvtest::WriteFile(project.file("sai/PAYMAIN.sai"), "x");
    // Only the last extension of a program name is exchanged, so PAY.SUB.cob leads to PAY.SUB.sai.
    // The Source entry of the project adds no analysis file.
    qvtest::WriteFile(project.file("sai/PAY.SUB.sai"), "x");
    qvtest::WriteFile(
        project.file("p.prj"),
        "QVPROJECT\nSaiOutput=yes\nSaiFolder=sai\nProgram=src/PAYMAIN.cob\nProgram=src/PAY.SUB.cob\n"
        "Source=src/EMPREC.cbl\n");
    std::vector<std::string> files;
    ASSERT_TRUE(common().ReadProjectSaiList(project.file("p.prj"), files));
    EXPECT_EQ(files,
              (std::vector<std::string>{project.file("sai/PAYMAIN.sai"), project.file("sai/PAY.SUB.sai")}));
    EXPECT_TRUE(Shown().empty());

    // One missing analysis file empties the whole result.
    fs::remove(project.file("sai/PAY.SUB.sai"));
    EXPECT_FALSE(common().ReadProjectSaiList(project.file("p.prj"), files));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0220"}));

    // A project whose compiles write no analysis files.
    qvtest::WriteFile(project.file("q.prj"), "QVPROJECT\nSaiOutput=no\nProgram=src/PAYMAIN.cob\n");
    dialogs.Clear();
    EXPECT_FALSE(common().ReadProjectSaiList(project.file("q.prj"), files));
    EXPECT_EQ(Shown(), Messages({"MS_DBM_ERR_0201"}));
    // Not a project file.
    qvtest::WriteFile(project.file("r.prj"), "something else\n");
    dialogs.Clear();
    EXPECT_FALSE(common().ReadProjectSaiList(project.file("r.prj"), files));
    EXPECT_EQ(Shown(), Messages({"MS_DBM_ERR_0220"}));
}

TEST_P(CommonProcTest, SystemIdAndPlatform) {
    const std::pair<uint8_t, const char*> cases[] = {{0, "Windows"}, {1, "Solaris"}, {2, "Linux"}};
    std::string id, platform;
    for (const auto& [code, name] : cases) {
        sys.SetPlatForm(code);
        RegisterSystem("PAY");
        ASSERT_TRUE(common().GetSystemIdAndPlatform(id, platform)) << int(code);
        EXPECT_EQ(id, "PAY");
        EXPECT_EQ(platform, name);
    }
    sys.SetPlatForm(3);
    RegisterSystem("PAY");
    // An unknown platform code fails the call but still fills in the text for an unknown platform.
    EXPECT_FALSE(common().GetSystemIdAndPlatform(id, platform));
    EXPECT_EQ(platform, sjis("不明"));
    EXPECT_EQ(common().m_bSystemOpen, 0) << "closed again";
}

TEST_P(CommonProcTest, TextHelpers) {
    // Tabs, single-byte and double-byte blanks go from both ends, while the blank between the two
    // words stays.
    EXPECT_EQ(CQVXCommonProc::TrimBlanks(sjis("\t 　給与 計算　 ")), sjis("給与 計算"));
    EXPECT_EQ(CQVXCommonProc::TrimBlanks(sjis(" 　\t")), "");
    // A double-byte character whose second byte is 0x40 is no blank.
    const std::string withAt = std::string("\x83\x40", 2);
    // The double-byte blank is 0x81 0x40 in Shift-JIS, so trimming the end by its last byte alone
    // would cut this character in half.
    EXPECT_EQ(CQVXCommonProc::TrimBlanks(" " + withAt + " "), withAt);
    EXPECT_EQ(CQVXCommonProc::MakeDocumentFileName("PAY", sjis("プログラム一覧"), "xlsx"),
              sjis("プログラム一覧") + "(PAY).xlsx");
    // The split is at the first colon, so later colons stay in the value.
    EXPECT_EQ(CQVXCommonProc::TextAfterColon("a:b:c"), "b:c");
    // An empty path and a file that cannot be found both give 2.
    EXPECT_EQ(CQVXCommonProc::CheckSaiFileVersion("", 1), 2);
    EXPECT_EQ(CQVXCommonProc::CheckSaiFileVersion(system.file("none.dbm"), 1), 2);
}

HOME_TEST_ON_STARTING_SYSTEMS(CommonProcTest);

}  // namespace
}  // namespace hometest
