// The batch option file writer: the file's lines from the main program's
// settings, its refusals, and how it replaces an earlier file.
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>

#include "apps/common/QVXBatchOptionTables.h"
#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/batchopt/CQVXBatchOptionWriter.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"

namespace {

using namespace hometest;

// The application's services, except that from the open numbered taken on
// (counting from 0) another program holds the system.
class TakenSystemProc : public CQVXCommonProc {
public:
    // With taken at 1, the call numbered 0 goes through undisturbed and the call numbered 1 is the
    // first to meet the other holder.
    TakenSystemProc(std::string path, int taken) : m_path(std::move(path)), m_taken(taken) {}
    // Gives up the hold when the object leaves its scope, so the next case of a loop can start
    // again on the same system file.
    ~TakenSystemProc() override { m_other.CloseSmf(); }
    CQVXSysManage* OpenActiveSystem() override {
        // The count moves on with every call, but the hold is taken only at the one call where it
        // equals m_taken. It then lasts until the destructor, so later opens meet it as well. It
        // has to be in place before the base class opens the system.
        if (m_opens++ == m_taken) {
            EXPECT_EQ(m_other.OpenSmf(m_path.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
        }
        return CQVXCommonProc::OpenActiveSystem();
    }
    // Attempts, not successes: the count goes up before the base class tries the open, so a
    // refused open is included.
    int opens() const { return m_opens; }

private:
    std::string m_path;
    int m_taken;
    int m_opens = 0;
    CQVXSmfAccess m_other;
};

// Each test starts from one registered system, PAY, and an application whose settings make a
// complete design request. A test changes only what it is about, composes the file through Lines()
// and looks up single values with Value().
class OptionWriterTest : public HomeTest {
protected:
    OptionWriterTest() {
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(sjis("/work/給与"));
        CQVXOutOpLanguage* language = sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage();
        language->SetCobolFlag(1);
        language->SetOcobolFlag(0);
        RegisterSystem("PAY");
        NewApp();
        QVXBatchOptionSettings& s = app->m_BatchOption;
        // The trailing separators are deliberate. The file is expected to hold "/src/sai" and
        // "/var/upd" without them, while the result folder "/" has to stay as it is.
        s.SaiFolder = "/src/sai/";
        s.SubfolderSearch = "ON";
        s.TargetRange = "NEW";
        s.SplitUnit = "30";
        s.UpdateTimeFolder = "/var/upd/";
        s.ResultFolder = "/";
        s.SystemId = "PAY";
        s.OptionFilePath = temp.file("PAY.opt");
        // These two keys come out as the codes AA1 and AA2, written one after the other as
        // "AA1AA2" on the document kind line.
        s.DocumentKeys = {sjis("設計書:プログラム関連:モジュール構造図"),
                          sjis("設計書:プログラム関連:モジュール定義")};
        // The family decides which section is written from the settings: 1 the design documents, 2
        // the lists, 3 the investigations. With 0 none of the three sections is written.
        info().DocumentFamily = 1;
        info().OutputFolder = "/out/doc";
    }
    CQVXOutInfomation& info() { return app->m_OutInfo; }

    // The design section's settings of the whole-file tests: the look,
    // the names, the output method and format.
    void SetDesignSettings() {
        // Neighbouring switches alternate between 0 and 1, so the expected lines read OFF, ON,
        // OFF, ON and two swapped fields would show.
        info().OutputCover = 0;
        info().TitleShadow = 1;
        info().LineShadow = 0;
        info().DrawFrame = 1;
        // Not every field is a plain 0 or 1 switch: 2 is expected as OFF here, while
        // OutputJapanese at 2 is expected as ON.
        info().FullPathName = 2;
        info().CopyNameType = 2;
        info().OutputComment = 1;
        info().OutputJapanese = 2;
        // Both values differ from the defaults of the settings, which are "2" for the method and
        // "1" for the format, so a default written by mistake is noticed.
        app->m_BatchOption.DesignOutputMethod = "1";
        app->m_BatchOption.DesignOutputFormat = "2";
    }

    // The composed file as its lines (in UTF-8), each of which must have
    // ended with CR LF.
    std::vector<std::string> Lines() {
        // A new writer for each call keeps the text of an earlier composition out of the result.
        // The checks are EXPECT and not ASSERT because ASSERT cannot be used in a function that
        // returns a value.
        CQVXBatchOptionWriter writer;
        EXPECT_TRUE(writer.WriteBatchOptionFile());
        const std::string text = writer.GetText();
        EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
        std::vector<std::string> lines;
        size_t at = 0;
        // Each step continues two bytes past the line end it found. For "A=1\r\nB=2\r\n" the lines
        // start at 0 and 5, and at ends at 10, the size of the text.
        for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
            const std::string line = text.substr(at, end - at);
            // The split looks for the pair CR LF, so a lone CR or LF could still sit inside a
            // line; this rejects it.
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
            lines.push_back(platform::text::ToUtf8(line));
        }
        // Equality means that nothing follows the last CR LF.
        EXPECT_EQ(at, text.size());
        return lines;
    }
    std::string Value(const std::vector<std::string>& lines, const char* key) {
        // The "=" is part of the comparison, so a key that is only the beginning of a longer key
        // does not match. The first matching line wins.
        for (const std::string& l : lines)
            if (l.rfind(std::string(key) + "=", 0) == 0) return l.substr(std::string(key).size() + 1);
        // An empty value is legal in the file, so a missing key has to be reported separately from
        // the empty string that is returned.
        ADD_FAILURE() << "no line " << key;
        return {};
    }
};

TEST_P(OptionWriterTest, ADesignRequestGivesAllEightyNineLinesInTheReadersKeyOrder) {
    SetDesignSettings();
    const std::vector<std::string> lines = Lines();
    // An ASSERT, because the table index and the fixed slices below need all 89 lines. They begin
    // with 17 header lines and 16 design lines, and the last 7 are the common section.
    ASSERT_EQ(lines.size(), 89u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, lines[i].find('=')), QVXBatchOptions::kKeys[i]) << i;
    const std::vector<std::string> head(lines.begin(), lines.begin() + 17);
    EXPECT_EQ(head,
              (std::vector<std::string>{
                  "製品名=Baldore QV-Mirvel", "バージョンレベル=D50E90 (50.90.0.0)",
                  "ＳＡＩ格納基点フォルダ=/src/sai", "サブフォルダ検索=ON", "出力資産対象区分=NEW",
                  "分割単位=30", "入力資産更新日時管理ファイル出力フォルダ=/var/upd",
                  "実行結果ファイル出力フォルダ=/", "システム選択=SEL", "システムＩＤ=PAY", "パスワード=",
                  "システム格納フォルダ=", "プラットフォーム=", "保守用データベース出力フォルダ=/work/給与",
                  "データベース種別=1", "ドキュメント出力フォルダ=/out/doc", "ドキュメント種別=AA1AA2"}));
    // The design section from the settings.
    const std::vector<std::string> design(lines.begin() + 17, lines.begin() + 33);
    EXPECT_EQ(design, (std::vector<std::string>{
                          "設計書＿出力方法=1", "設計書＿対象資産=1", "設計書＿主体選択=1",
                          "設計書＿プログラム定義ファイル=ON", "設計書＿クラス定義ファイル=OFF",
                          "設計書＿登録集主体選択=1", "設計書＿表紙出力=OFF", "設計書＿タイトル網掛け=ON",
                          "設計書＿一行置き網掛け=OFF", "設計書＿罫線出力=ON", "設計書＿フルパス出力=OFF",
                          "設計書＿登録集指定=2", "設計書＿外部指定=ON", "設計書＿コメント情報出力=ON",
                          "設計書＿日本語名標出力=ON", "設計書＿出力形式=2"}));
    // The list and investigation sections are the defaults.
    EXPECT_EQ(Value(lines, "一覧表＿罫線を出力"), "OFF");
    // The request is of family 1, so the settings do not reach these sections. The default search
    // condition is "*", unlike the empty value an investigation request without conditions gives.
    EXPECT_EQ(Value(lines, "一覧表＿オプション３＿出力集約指定"), "1");
    EXPECT_EQ(Value(lines, "調査用資料＿対象項目＿検索条件"), "*");
    EXPECT_EQ(Value(lines, "調査用資料＿区切り数最大件数"), "150");
    EXPECT_EQ(Value(lines, "共通モジュール指定"), "OFF");
}

// A last component ending in .xls, .xlsx or .csv, in upper or lower case, counts as a file name
// and is dropped. Other names stay, as "/out/book.doc.d" shows, and a root folder keeps its slash.
// The family remains 1 throughout, so the rule does not depend on asking for a list.
TEST_P(OptionWriterTest, TheDocumentFolderComesFromTheDestination) {
    const struct {
        const char* destination;
        const char* folder;
    } cases[] = {
        {"/out/LIST.XLS", "/out"},
        {"/out/list.xlsx", "/out"},
        {"/out/a.Csv", "/out"},
        {"/out/", "/out"},
        {"/", "/"},
        {"/LIST.CSV", "/"},
        {"/out/book.doc.d", "/out/book.doc.d"},
    };
    for (const auto& c : cases) {
        info().OutputFolder = c.destination;
        EXPECT_EQ(Value(Lines(), "ドキュメント出力フォルダ"), c.folder) << c.destination;
    }
}

TEST_P(OptionWriterTest, AnEmptyWorkFolderGivesTheTemporaryFolder) {
    sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder("");
    // The constructor registered PAY with a work folder, so the system is registered again after
    // the change.
    RegisterSystem("PAY");
    // The expected value follows the file's form for folders: trailing separators go, but a lone
    // "/" would be kept.
    std::string expected = temp.str();
    while (expected.size() > 1 && expected.back() == '/') expected.pop_back();
    EXPECT_EQ(Value(Lines(), "保守用データベース出力フォルダ"), expected);
}

TEST_P(OptionWriterTest, TheInvestigationSectionFromTheSettings) {
    info().DocumentFamily = 3;
    app->m_BatchOption.DocumentKeys = {sjis("調査用資料:調査用資料[クラス]関連:クラス対クラス")};
    info().SourcePathForm = 3;
    info().DestinationPathForm = 1;
    info().SourceNameType = 2;
    info().OutputLayout = 3;
    info().LineNumber = 3;
    info().CopyExtraction = 1;
    info().CopyCobol = 4;
    info().CopyFileDefinition = 0;
    // ItemLimitOn is not set here, so 555 must not appear and 1000 is expected. The delimiter
    // limit below is switched on, and its 200 is written.
    info().ItemLimit = 555;
    info().DelimiterLimit = 200;
    info().DelimiterLimitOn = 1;
    const struct {
        std::vector<std::string> conditions;
        const char* written;
    } cases[] = {
        {{}, ""},
        {{"AMOUNT"}, "AMOUNT"},
        {{"A*", "B", "C D"}, "\"A*\"\"B\"\"C D\""},
    };
    // No condition gives an empty value and a single one is written bare. Several are each put in
    // quotes and joined without a separator, which keeps the blank in "C D" apart from the
    // boundary between conditions.
    for (const auto& c : cases) {
        info().SourceConditions = c.conditions;
        info().DestinationConditions = {"X"};
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 89u);
        EXPECT_EQ(Value(lines, "ドキュメント種別"), "CB5");
        EXPECT_EQ(Value(lines, "調査用資料＿対象項目＿検索条件"), c.written);
        EXPECT_EQ(Value(lines, "調査用資料＿被対象項目＿検索条件"), "X");
        EXPECT_EQ(Value(lines, "調査用資料＿対象項目＿ファイル出力指定"), "OFF");
        EXPECT_EQ(Value(lines, "調査用資料＿被対象項目＿フルパス出力"), "ON");
        EXPECT_EQ(Value(lines, "調査用資料＿対象項目＿登録集指定"), "2");
        EXPECT_EQ(Value(lines, "調査用資料＿レイアウト指定"), "3");
        EXPECT_EQ(Value(lines, "調査用資料＿行番号出力"), "OFF");
        EXPECT_EQ(Value(lines, "調査用資料＿登録集出力指定"), "1");
        EXPECT_EQ(Value(lines, "調査用資料＿対象項目＿オプション２＿COBOL登録集"), "ON");
        EXPECT_EQ(Value(lines, "調査用資料＿対象項目＿オプション２＿ファイル定義体"), "OFF");
        // A limit that is off writes its default, whatever is stored.
        EXPECT_EQ(Value(lines, "調査用資料＿項目数制限"), "OFF");
        EXPECT_EQ(Value(lines, "調査用資料＿項目最大件数"), "1000");
        EXPECT_EQ(Value(lines, "調査用資料＿区切り数制限"), "ON");
        EXPECT_EQ(Value(lines, "調査用資料＿区切り数最大件数"), "200");
        // The design section is the default one.
        EXPECT_EQ(Value(lines, "設計書＿出力方法"), "2");
    }
}

TEST_P(OptionWriterTest, CommonModulesAndAreasWriteTheirPlacesOnlyWhenSet) {
    QVXBatchOptionSettings& s = app->m_BatchOption;
    // The module places are filled in although the switch is OFF, to show that their lines are
    // still written but left empty.
    s.ComModuleSet = "OFF";
    s.ComModuleFolder = "/common/mod";
    s.ComModuleWildCard = "*.sai";
    s.ComModuleExtract = "2";
    // Lower case counts as set too, and the value goes into the file as it was given.
    s.ComAreaSet = "on";
    s.ComAreaFolder = "/common/copy";
    s.ComAreaWildCard = "*.cbl";
    const std::vector<std::string> lines = Lines();
    // The common section is the last 7 lines: four for the modules and three for the areas, which
    // have no line for what to extract.
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "共通モジュール指定=OFF", "共通モジュールフォルダ=", "共通モジュールワイルドカード=",
                        "共通モジュール出力対象=", "共通領域指定=on", "共通領域フォルダ=/common/copy",
                        "共通領域ワイルドカード=*.cbl"}));
}

TEST_P(OptionWriterTest, ACategoryOfNoneOfTheThreeGivesTheHeaderAndTheCommonSection) {
    info().DocumentFamily = 0;
    const std::vector<std::string> lines = Lines();
    // 17 header lines and 7 common lines; the document kind line belongs to the header and so
    // still carries its codes.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[16], "ドキュメント種別=AA1AA2");
    EXPECT_EQ(lines[17].rfind("共通モジュール指定=", 0), 0u);
}

TEST_P(OptionWriterTest, EveryDocumentOfTheTableHasItsCode) {
    std::vector<std::string> keys;
    std::string codes;
    for (const auto& [key, code] : CQVXBatchOptionWriter::DocumentCodes()) {
        keys.push_back(sjis(key));
        codes += code;
    }
    EXPECT_EQ(keys.size(), 57u);
    app->m_BatchOption.DocumentKeys = keys;
    // The codes stand in the order of the keys with nothing between them, so the expected value is
    // the table's codes joined in table order.
    EXPECT_EQ(Value(Lines(), "ドキュメント種別"), platform::text::ToUtf8(codes));
    // Every code names, for the batch reader, the document of its key: the
    // same kind, group and document ("設計書:プログラム関連:モジュール構造図"
    // against "設計書(プログラム)モジュール構造図" of group プログラム関連).
    for (const auto& [key, code] : CQVXBatchOptionWriter::DocumentCodes()) {
        const std::string k = key;
        // The kind ends at the first colon and the name starts after the last; whatever lies
        // between is the group.
        const size_t first = k.find(':'), last = k.rfind(':');
        const std::string kind = k.substr(0, first), group = k.substr(first + 1, last - first - 1),
                          name = k.substr(last + 1);
        std::string document, readerGroup;
        const std::string c = code;
        // The first two characters of a code select the category and the third is a digit counting
        // from 1. AA2 looks in category AA at '2' - '1' = 1, its second document.
        for (const auto& category : QVXBatchOptions::kCategories)
            if (c.compare(0, 2, category.code) == 0) {
                const int n = c[2] - '1';
                // A digit outside the list or an empty slot leaves document empty, which the
                // ASSERT below reports.
                if (n >= 0 && n < static_cast<int>(category.documents.size()) && category.documents[n]) {
                    document = category.documents[n];
                    readerGroup = category.category;
                }
            }
        // This table is matched by the whole code. A document found only here leaves readerGroup
        // empty, so its group is not compared.
        for (const auto& e : QVXBatchOptions::kExamineCodes)
            if (c == e.code) document = e.document;
        ASSERT_FALSE(document.empty()) << c;
        // The reader's name holds the kind before the bracket and the document's name after it.
        // The brackets are ASCII and cannot occur inside a UTF-8 multibyte character, so a byte
        // search is enough.
        const size_t open = document.find('('), close = document.find(')');
        EXPECT_EQ(document.substr(0, open), kind) << c;
        EXPECT_EQ(document.substr(close + 1), name) << c;
        if (!readerGroup.empty()) {
            EXPECT_EQ(readerGroup, group) << c;
        }
    }
}

// The second list starts with a known document, so one unknown key refuses the whole request and
// leaves no partial text behind.
TEST_P(OptionWriterTest, NoDocumentsAnUnknownDocumentOrNoSystemComposeNothing) {
    const std::vector<std::vector<std::string>> keyLists = {
        {},
        {sjis("設計書:プログラム関連:モジュール構造図"), sjis("設計書:プログラム関連:存在しない資料")},
    };
    for (const auto& keys : keyLists) {
        app->m_BatchOption.DocumentKeys = keys;
        CQVXBatchOptionWriter writer;
        EXPECT_FALSE(writer.WriteBatchOptionFile());
        EXPECT_TRUE(writer.GetText().empty());
    }
    RegisterSystem("OTHER");
    // This key is one the table knows, so the refusal that follows is due to the system and not to
    // the document.
    app->m_BatchOption.DocumentKeys = {sjis("設計書:プログラム関連:モジュール構造図")};
    CQVXBatchOptionWriter writer;
    EXPECT_FALSE(writer.WriteBatchOptionFile());
    EXPECT_TRUE(writer.GetText().empty());
}

TEST_P(OptionWriterTest, SavingAsksBeforeReplacingAndKeepsTheOldFileWhenTheWriteFails) {
    const std::string path = app->m_BatchOption.OptionFilePath;
    // One writer serves the whole test: the text is composed once and every later save has to
    // write that same text, even after a refused or failed save.
    CQVXBatchOptionWriter writer;
    ASSERT_TRUE(writer.WriteBatchOptionFile());
    ASSERT_TRUE(writer.SaveToFile());
    EXPECT_EQ(qvtest::ReadFile(path), writer.GetText());
    EXPECT_TRUE(dialogs.messages().empty());

    const std::string old = "old\r\n";
    qvtest::WriteFile(path, old);
    // Answering no has to leave the file's bytes alone and make the save report failure.
    dialogs.Answer(platform::ui::IDNO);
    EXPECT_FALSE(writer.SaveToFile());
    EXPECT_EQ(qvtest::ReadFile(path), old);
    std::string asked = Text("MS_OPT_WAR_0110");
    asked.replace(asked.find("%s"), 2, path);
    EXPECT_EQ(Shown(), std::vector<std::string>{asked});

    dialogs.Clear();
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with an error
    // the writer can handle.
    void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The composed
    // file is far longer than 64 bytes, so the write cannot complete.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and judged after the limit and the signal handler are restored, so the
    // test's own output is not written under the limit.
    const int result = writer.SaveToFile();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_FALSE(result);
    EXPECT_EQ(qvtest::ReadFile(path), old);
    // The question comes first and the failure message after it, so this save went past the
    // question and failed in the writing.
    EXPECT_EQ(Shown(), (std::vector<std::string>{asked, Text("MS_OPT_WAR_0100")}));
    // No other regular file may remain in the folder, such as a partly written one from the failed
    // save.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        EXPECT_TRUE(entry.path().filename() == "PAY.opt" || !fs::is_regular_file(entry.path()))
            << entry.path();

    dialogs.Clear();
    EXPECT_TRUE(writer.SaveToFile());
    EXPECT_EQ(qvtest::ReadFile(path), writer.GetText());
}

TEST_P(OptionWriterTest, ASectionWhoseSystemIsTakenFailsTheWholeFile) {
    const struct {
        int family;
        const char* key;
    } cases[] = {
        {1, "設計書:プログラム関連:モジュール構造図"},
        {2, "一覧表:プログラム関連:プログラム一覧"},
        {3, "調査用資料:調査用資料[プログラム]関連:データ項目対プログラム"},
    };
    for (const auto& c : cases) {
        info().DocumentFamily = c.family;
        app->m_BatchOption.DocumentKeys = {sjis(c.key)};
        dialogs.Clear();
        // The header's open finds the system; the section's finds it held.
        TakenSystemProc proc(SmfPath(), 1);
        // Declared after proc, so the writer is destroyed first and does not outlive the services
        // it was given.
        CQVXBatchOptionWriter writer(proc);
        EXPECT_FALSE(writer.WriteBatchOptionFile()) << c.family;
        // One open for the header and one for the section; after the refusal no further section
        // tries.
        EXPECT_EQ(proc.opens(), 2) << c.family;
        EXPECT_EQ(Shown(), Messages({"MS_COM_0109"})) << c.family;
        // The header had been composed by then, yet none of it may remain.
        EXPECT_EQ(writer.GetText(), "") << c.family;
    }
    // Sections of no category open nothing after the header.
    info().DocumentFamily = 0;
    // The same setup as above, but the open numbered 1 is not reached, so the hold is not taken
    // and the composition succeeds.
    TakenSystemProc proc(SmfPath(), 1);
    CQVXBatchOptionWriter writer(proc);
    EXPECT_TRUE(writer.WriteBatchOptionFile());
    EXPECT_EQ(proc.opens(), 1);
}

// The files of the edge cases, byte for byte as written (Shift-JIS, CR LF).
TEST_P(OptionWriterTest, TheEdgeCasesAsWholeFiles) {
    SetDesignSettings();
    info().ProgramScope = 0;
    info().OutputCommonModule = 1;
    info().CollectionUnit = 7;
    info().KRBASEClassInheritance = 1;
    info().SourcePathForm = 2;
    info().DestinationPathForm = 3;
    info().SourceNameType = 2;
    info().ReferenceItems = 1;
    info().SetItems = 1;
    info().RecordNameCollection = 2;
    info().CopyCobol = 4;
    info().CopyFileDefinition = 0;
    info().CopyScreenDefinition = 8;
    info().CopyFormDefinition = 0;
    info().SearchDspPrnRepFile = 1;
    info().FormationCollection = 1;
    info().DestinationNameType = 1;
    info().OutputLayout = 2;
    info().LineNumber = 3;
    info().CopyExtraction = 2;
    info().OutputHeader = 1;
    // Both limits hold values other than their defaults in every case; the two switches of each
    // case decide whether they count.
    info().ItemLimit = 555;
    info().DelimiterLimit = 200;
    const struct {
        const char* golden;
        int family;
        const char* destination;
        std::vector<const char*> keys;
        std::vector<std::string> conditions;
        int itemLimitOn, delimiterLimitOn;
    } cases[] = {
        // The design request of the module structure diagram and definition.
        {"design_aa1aa2",
         1,
         "/out/doc/",
         {"設計書:プログラム関連:モジュール構造図", "設計書:プログラム関連:モジュール定義"},
         {},
         0,
         0},
        // A list destination that names its file.
        {"list_destination_file",
         2,
         "/out/LIST.XLS",
         {"一覧表:プログラム関連:プログラム一覧", "一覧表:登録集関連:サブスキーマ一覧"},
         {},
         0,
         0},
        // One condition bare; the item limit on, the delimiter limit off.
        {"investigation_one_condition",
         3,
         "/out/x.csv",
         {"調査用資料:調査用資料[プログラム]関連:データ項目対プログラム"},
         {"AMOUNT"},
         1,
         0},
        // Three conditions quoted back to back; the other limit on.
        {"investigation_three_conditions",
         3,
         "/",
         {"調査用資料:調査用資料[登録集]関連:プログラム対登録集",
          "調査用資料:調査用資料[クラス]関連:クラス対クラス"},
         {"A*", "B", "C D"},
         0,
         1},
        // No category of the three: the header and the common section.
        {"no_category", 0, "/out", {"設計書:プログラム関連:モジュール構造図"}, {}, 0, 0},
    };
    // The settings are shared by all cases, so each round sets every field that varies, including
    // the conditions, and nothing carries over from the case before.
    for (const auto& c : cases) {
        info().DocumentFamily = c.family;
        info().OutputFolder = c.destination;
        app->m_BatchOption.DocumentKeys.clear();
        for (const char* key : c.keys) app->m_BatchOption.DocumentKeys.push_back(sjis(key));
        info().SourceConditions = c.conditions;
        info().DestinationConditions = {};
        info().ItemLimitOn = c.itemLimitOn;
        info().DelimiterLimitOn = c.delimiterLimitOn;
        CQVXBatchOptionWriter writer;
        ASSERT_TRUE(writer.WriteBatchOptionFile()) << c.golden;
        const std::string path = std::string(QVHOME_BATCHOPT_GOLDEN_DIR) + "/" + c.golden + ".opt";
        // With this variable set the run writes the expected files from the current output and
        // compares nothing. Binary mode keeps the CR LF pairs and the Shift-JIS bytes as composed.
        if (std::getenv("QV_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << writer.GetText();
            continue;
        }
        EXPECT_EQ(writer.GetText(), qvtest::ReadFile(path)) << c.golden;
    }
}

// The TEST_P bodies above are only patterns; they run through an instantiation of the suite with
// its parameters.
HOME_TEST_ON_STARTING_SYSTEMS(OptionWriterTest);

}  // namespace
