// The CSV writer's documents: header block, column limits, part files with
// their backups, failures, and the column titles of its string table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "csv_support.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvResultStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputCsvProc.h"
#include "writers/QVXWriterStrings.h"

namespace {

using platform::text::Format;
using platform::text::sjis;

using csvtest::Golden;
using csvtest::Show;

// CP932 lines, each ended by CR LF, from UTF-8 text.
std::string Csv(const std::vector<std::string>& utf8Lines) {
    // The line end is added after the conversion. An empty list gives an empty text, which the
    // failure cases use for a file without content.
    std::string out;
    for (const std::string& line : utf8Lines) out += platform::text::FromUtf8(line) + "\r\n";
    return out;
}

// The creation time of a header varies: it is replaced by a fixed mark once
// it has the form "%Y/%m/%d %H:%M:%S".
std::string MaskTime(std::string text) {
    // Each of the 19 characters of the mark also says what may stand in its place: a slash, space
    // or colon must match itself, and a letter stands for a digit. So "2001/02/03 04:05:06" is
    // masked, while "2001-02-03 04:05:06" stays as it is and makes the comparison fail.
    const std::string& label = sjis("作成日時：");
    const std::string mark = "YYYY/MM/DD hh:mm:ss";
    // The search goes on one byte after the last label found, whether or not its time was masked,
    // so each label in the text gets its turn.
    for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
        size_t pos = at + label.size();
        // With too little text left for a time, a later label would have even less, so the loop
        // can end here.
        if (pos + mark.size() > text.size()) break;
        bool timeForm = true;
        for (size_t i = 0; i < mark.size(); ++i) {
            char c = text[pos + i];
            bool digit = c >= '0' && c <= '9';
            timeForm =
                timeForm && (mark[i] == '/' || mark[i] == ' ' || mark[i] == ':' ? c == mark[i] : digit);
        }
        // The mark is as long as the time it replaces, so the positions in the rest of the text do
        // not move.
        if (timeForm) text.replace(pos, mark.size(), mark);
    }
    return text;
}

std::vector<std::string> Files(const qvtest::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // The directory gives its entries in no fixed order. Sorted by name, the three-digit part
    // numbers also come out in the order of the parts.
    std::sort(names.begin(), names.end());
    return names;
}

// Backups are recognised by the ending .tmp with something before it. The tests here create no
// such files of their own, so one that is found was left by the writer.
bool HasBackups(const qvtest::TempDir& dir) {
    for (const std::string& name : Files(dir))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
    return false;
}

// A null definition place adds no definition line at all, which is not the same as adding an empty
// one. The use places are added without conversion, so they have to be plain ASCII.
CQVXCsvResultStringData Result(const char* user, const char* definedAt,
                               const std::vector<std::string>& usedAt) {
    CQVXCsvResultStringData r;
    r.SetProgName(sjis(user));
    if (definedAt) r.AddDefineLine(sjis(definedAt));
    for (const std::string& place : usedAt) r.AddUseLine(place);
    return r;
}

// The detail is stored as the record name whatever the table's kind. In the expected lines it
// fills the parent item column for kind 1 and the file organisation column for kind 5.
CQVXCsvItemStringData Item(const char* name, const char* kind, const char* detail) {
    CQVXCsvItemStringData row;
    row.SetDataItemName(sjis(name));
    row.SetUseKind(sjis(kind));
    row.SetRecordName(sjis(detail));
    return row;
}

// Places "<source>(first)", "<source>(first + 1)" ...
std::vector<std::string> Places(const char* source, int first, int count) {
    std::vector<std::string> places;
    for (int i = 0; i < count; ++i) places.push_back(Format("%s(%d)", source, first + i));
    return places;
}

// A subschema table (kind 9) of one line per use place.
CQVXCsvItemStringDataArray SubSchemaRows(const std::vector<int>& usesPerItem) {
    CQVXCsvItemStringDataArray rows;
    for (size_t i = 0; i < usesPerItem.size(); ++i) {
        CQVXCsvItemStringData item = Item(Format("PAYSUB%zu", i + 1).c_str(), "", "");
        const char* user = i == 0 ? "PAYCALC" : "PAYLIST";
        item.AddResultItem(Result(
            user, nullptr, Places(Format("%s.cbl", user).c_str(), 101 + 100 * int(i), usesPerItem[i])));
        rows.Add(item);
    }
    return rows;
}

// Title lines by table kind, kept in UTF-8 and converted by Csv. The number of titles is also the
// number of fixed columns: four for kind 9, seven for kind 1. The short title of kind 1 lacks its
// two place columns and belongs to line number option 3.
const char* const kTitle9 = "\"No\",\"サブスキーマ名\",\"プログラム名\",\"プログラム定義ファイル名(行番号)\"";
const char* const kTitle1 =
    "\"No\",\"利用方法\",\"データ項目名\",\"親データ項目名\",\"プログラム名\",\"プログラム定義ファイル名("
    "定義箇所行番号)\",\"プログラム定義ファイル名(行番号)\"";
const char* const kTitle12 = "\"No\",\"プログラム名\",\"プログラム定義ファイル名\",\"登録集名\"";
const char* const kShortTitle1 = "\"No\",\"利用方法\",\"データ項目名\",\"親データ項目名\",\"プログラム名\"";

// Only the first condition list is filled here; a test that needs the second one adds it to its
// own copy.
CQVXHeaderInfo SubSchemaHeader() {
    CQVXHeaderInfo h;
    h.m_dwDocumentNo = 10230050;
    h.m_strDocumentName = sjis("サブスキーマ相互参照");
    h.m_strToolName = "QV-MIRVEL";
    h.m_strVersionLevel = "V10L10";
    h.m_strDBFileName = "/home/qv/pay/PAY.dbm";
    h.m_byDBLinkKind = 1;
    h.m_strSystemName = sjis("給与システム");
    h.m_strSystemID = "SYS001";
    h.m_ConditionCrs1 = {"PAYSUB*"};
    return h;
}

// Writes one table into report.csv of a fresh folder; the document is left
// open.
struct Document {
    // The order of the members matters: the path is made from the folder, so the folder comes
    // first. They are destroyed in reverse, so the writer is gone before its folder is.
    qvtest::TempDir dir;
    CQVXOutputCsvProc writer;
    std::string path = dir.file("report.csv");

    std::string Read(const std::string& name) { return qvtest::ReadFile(dir.file(name)); }
    // Save has to come before Close, since a document closed without it is dropped, and a failed
    // Save skips the Close. The backups are removed in either case, so a test that wants to
    // restore must call Close and RestoreFile itself and not come through here.
    bool Finish() {
        bool ok = writer.Save() && writer.Close();
        writer.RemoveBackup();
        return ok;
    }
};

TEST(CsvHeader, BlockOfFiveLinesWithQuotesDoubled) {
    Document doc;
    CQVXHeaderInfo h;
    h.m_dwDocumentNo = 10630010;
    h.m_strDocumentName = sjis("データ項目相互参照");
    h.m_strToolName = "QV-MIRVEL";
    h.m_strVersionLevel = "V10L10";
    h.m_strDBFileName = "/home/qv/pay/PAY.dbm";
    h.m_byDBLinkKind = 2;
    h.m_strSystemName = sjis("給与\"本社\"システム");
    h.m_strSystemID = "SYS001";
    h.m_strSubSystemName = sjis("給与計算");
    h.m_strSubSystemID = "PAY01";
    // Quotes are put into the system name, a condition and, further down, a cell of the table, so
    // that the doubling is checked in the header as well as in the rows.
    h.m_ConditionCrs1 = {"EMP-*", "WS-\"X\""};
    h.m_ConditionCrs2 = {"EMPLOYEE"};

    CQVXCsvItemStringData item = Item("EMP-NAME", "参照", "EMP-REC \"A\"");
    CQVXCsvResultStringData user = Result("EMPLOYEE", "EMPLOYEE.cob(45)", {"EMPLOYEE.cob(120)"});
    user.SetMethodKind(sjis("オブジェクト"));
    user.SetPropertyName(sjis("○"));
    user.SetMethodName("GET-NAME");
    item.AddResultItem(user);
    CQVXCsvItemStringDataArray rows;
    rows.Add(item);

    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.EditHeader(h));
    ASSERT_TRUE(doc.writer.WriteCrossTable(2, rows));
    ASSERT_TRUE(doc.Finish());
    EXPECT_EQ(Show(MaskTime(doc.Read("report.csv"))), Show(Golden("header.csv")));
    // The comparison before this one goes through Show on both sides; this one compares the bytes
    // themselves.
    EXPECT_EQ(MaskTime(doc.Read("report.csv")), Golden("header.csv"));
}

// The two titles stand in brackets in the condition lines and depend on the document number alone.
// The last case, 110010, has no titles: both lines are still written, with nothing between the
// brackets.
struct ConditionTitles {
    uint32_t documentNo;
    const char* first;
    const char* second;
};

class CsvConditionTitlesTest : public ::testing::TestWithParam<ConditionTitles> {};

TEST_P(CsvConditionTitlesTest, NamedByTheDocument) {
    const ConditionTitles& c = GetParam();
    Document doc;
    CQVXHeaderInfo h = SubSchemaHeader();
    h.m_dwDocumentNo = c.documentNo;
    // The entries of one list share a line, joined by a space, so this gives "PAY* EMP*", while
    // the single entry of the first list stands alone.
    h.m_ConditionCrs2 = {"PAY*", "EMP*"};
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.EditHeader(h));
    // No table is written, so the file holds just the five header lines and no column titles.
    ASSERT_TRUE(doc.writer.Save());
    ASSERT_TRUE(doc.writer.Close());
    std::string expected = Csv({
        "\"サブスキーマ相互参照     ツール名：QV-MIRVEL     V/L：V10L10     作成日時：YYYY/MM/DD hh:mm:ss\"",
        "\"システム名：給与システム     システムID：SYS001\"",
        "\"対象資産：データベース(/home/qv/pay/PAY.dbm)\"",
        std::string("\"検索条件(") + c.first + ")：PAYSUB*\"",
        std::string("\"検索条件(") + c.second + ")：PAY* EMP*\"",
    });
    EXPECT_EQ(Show(MaskTime(doc.Read("report.csv"))), Show(expected));
}

INSTANTIATE_TEST_SUITE_P(Documents, CsvConditionTitlesTest,
                         ::testing::Values(ConditionTitles{10230010, "データ項目", "プログラム"},
                                           ConditionTitles{10230020, "登録集", "プログラム"},
                                           ConditionTitles{10230060, "クラス", "プログラム"},
                                           ConditionTitles{10630030, "ファイル", "クラス・メソッド"},
                                           ConditionTitles{10630040, "副プログラム", "クラス・メソッド"},
                                           ConditionTitles{10630050, "クラス", "クラス"},
                                           ConditionTitles{10930010, "プログラム", "登録集"},
                                           ConditionTitles{10930020, "クラス・メソッド", "登録集"},
                                           ConditionTitles{110010, "", ""}));

// A data item used twice by one program.
CQVXCsvItemStringDataArray TwoUses() {
    // One item with one user, one definition place and two use places. The first use place fills
    // the seventh and last fixed column of kind 1; whether the second gets an eighth column, a
    // line of its own or a repeated item depends on the form and the limit.
    CQVXCsvItemStringData item = Item("WS-TOTAL", "参照", "WS-WORK");
    item.AddResultItem(Result("PAYCALC", "PAYCALC.cbl(45)", {"PAYCALC.cbl(120)", "PAYCALC.cbl(131)"}));
    CQVXCsvItemStringDataArray rows;
    rows.Add(item);
    return rows;
}

// The form is the first argument of SetOption and the column limit the fourth. The expected lines
// leave out the title line, which the test puts in front.
struct LimitCase {
    uint8_t form;
    int columns;
    std::vector<std::string> lines;
};

class CsvColumnLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(CsvColumnLimitTest, PlacesStayInTheirColumns) {
    const LimitCase& c = GetParam();
    Document doc;
    // The arguments are the form, the line number option, the lines per file and the columns per
    // line. With -1 as the third the document stays in one file.
    doc.writer.SetOption(c.form, 1, -1, c.columns);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(1, TwoUses()));
    ASSERT_TRUE(doc.Finish());
    std::vector<std::string> lines = {kTitle1};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Show(doc.Read("report.csv")), Show(Csv(lines)));
}

// Form 1 repeats the item and counts a new line for each use place. Form 2 sets the places side by
// side: a limit of 8 holds both, while at 7 the second moves to a next line behind six empty
// columns. Form 3 starts that next line at the first column. A limit of 3 gives the same lines as
// 7.
INSTANTIATE_TEST_SUITE_P(
    Forms, CsvColumnLimitTest,
    ::testing::Values(
        LimitCase{
            1,
            -1,
            {"\"1\",\"参照\",\"WS-TOTAL\",\"WS-WORK\",\"PAYCALC\",\"PAYCALC.cbl(45)\",\"PAYCALC.cbl(120)\"",
             "\"2\",\"参照\",\"WS-TOTAL\",\"WS-WORK\",\"PAYCALC\",\"PAYCALC.cbl(45)\",\"PAYCALC.cbl(131)\""}},
        LimitCase{
            2,
            8,
            {"\"1\",\"参照\",\"WS-TOTAL\",\"WS-WORK\",\"PAYCALC\",\"PAYCALC.cbl(45)\",\"PAYCALC.cbl(120)\","
             "\"PAYCALC.cbl(131)\""}},
        LimitCase{
            2,
            7,
            {"\"1\",\"参照\",\"WS-TOTAL\",\"WS-WORK\",\"PAYCALC\",\"PAYCALC.cbl(45)\",\"PAYCALC.cbl(120)\"",
             ",,,,,,\"PAYCALC.cbl(131)\""}},
        // A limit below the fixed columns is raised to them.
        LimitCase{
            2,
            3,
            {"\"1\",\"参照\",\"WS-TOTAL\",\"WS-WORK\",\"PAYCALC\",\"PAYCALC.cbl(45)\",\"PAYCALC.cbl(120)\"",
             ",,,,,,\"PAYCALC.cbl(131)\""}},
        LimitCase{
            3,
            7,
            {"\"1\",\"参照\",\"WS-TOTAL\",\"WS-WORK\",\"PAYCALC\",\"PAYCALC.cbl(45)\",\"PAYCALC.cbl(120)\"",
             "\"PAYCALC.cbl(131)\""}}));

TEST(CsvColumnLimit, RaisedLimitStaysForLaterTables) {
    Document doc;
    // The first table raises the limit of 2 to its seven fixed columns, and the second table keeps
    // that value. Kind 9 has three columns before its places, so 7 - 3 = 4 places fit: 101 to 104
    // on one line and 105 on the next.
    doc.writer.SetOption(2, 1, -1, 2);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(1, TwoUses()));
    // The subschema table's own fixed columns (4) would allow one place per line.
    ASSERT_TRUE(doc.writer.WriteCrossTable(9, SubSchemaRows({5})));
    ASSERT_TRUE(doc.Finish());
    std::string text = doc.Read("report.csv");
    std::string tail =
        Csv({kTitle9,
             "\"1\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(101)\",\"PAYCALC.cbl(102)\",\"PAYCALC.cbl("
             "103)\",\"PAYCALC.cbl(104)\"",
             ",,,\"PAYCALC.cbl(105)\""});
    // The comparison takes the end of the file, where the second table stands. A file shorter than
    // that would make the subtraction wrap around and substr throw, hence the assertion first.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(Show(text.substr(text.size() - tail.size())), Show(tail));
}

// Unlike in the limit cases, the expected lines include the title, because the line number option
// decides between the full and the short one.
struct NoPlacesCase {
    uint8_t form;
    uint8_t lineNumberOption;
    std::vector<std::string> lines;
};

class CsvNoUsePlacesTest : public ::testing::TestWithParam<NoPlacesCase> {};

TEST_P(CsvNoUsePlacesTest, ResultWithoutUsePlaces) {
    const NoPlacesCase& c = GetParam();
    CQVXCsvItemStringData item = Item("WS-COUNT", "設定", "WS-WORK");
    item.AddResultItem(Result("PAYMAIN", "PAYMAIN.cbl(12)", {}));
    CQVXCsvItemStringDataArray rows;
    rows.Add(item);
    Document doc;
    doc.writer.SetOption(c.form, c.lineNumberOption, -1, -1);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(1, rows));
    ASSERT_TRUE(doc.Finish());
    EXPECT_EQ(Show(doc.Read("report.csv")), Show(Csv(c.lines)));
}

// With the place columns present, forms 1 and 2 write lines for use places, so a result without
// any leaves just the title; form 3 still writes the item up to its definition place. Option 3
// drops both place columns, and then the three forms give the same single line.
INSTANTIATE_TEST_SUITE_P(
    Forms, CsvNoUsePlacesTest,
    ::testing::Values(
        NoPlacesCase{1, 1, {kTitle1}}, NoPlacesCase{2, 2, {kTitle1}},
        NoPlacesCase{
            3, 1, {kTitle1, "\"1\",\"設定\",\"WS-COUNT\",\"WS-WORK\",\"PAYMAIN\",\"PAYMAIN.cbl(12)\""}},
        NoPlacesCase{1, 3, {kShortTitle1, "\"1\",\"設定\",\"WS-COUNT\",\"WS-WORK\",\"PAYMAIN\""}},
        NoPlacesCase{2, 3, {kShortTitle1, "\"1\",\"設定\",\"WS-COUNT\",\"WS-WORK\",\"PAYMAIN\""}},
        NoPlacesCase{3, 3, {kShortTitle1, "\"1\",\"設定\",\"WS-COUNT\",\"WS-WORK\",\"PAYMAIN\""}}));

// A user without a definition place keeps the empty column, so that its use
// places stay under their title.
TEST(CsvFields, MissingDefinitionPlaceKeepsItsColumn) {
    CQVXCsvItemStringData item = Item("EMPFILE", "COBOLファイル", "順");
    item.AddResultItem(Result("PAYCALC", nullptr, {"PAYCALC.cbl(120)", "PAYCALC.cbl(131)"}));
    CQVXCsvItemStringDataArray rows;
    rows.Add(item);
    Document doc;
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    // The three tables go into one open document. Each gets its own title line and counts from 1
    // again, and a change of the options takes effect with the next table.
    for (uint8_t form : {1, 2, 3}) {
        doc.writer.SetOption(form, 1, -1, 7);
        ASSERT_TRUE(doc.writer.WriteCrossTable(5, rows));
    }
    ASSERT_TRUE(doc.Finish());
    const std::string title =
        "\"No\",\"ファイル名\",\"ファイル種別\",\"ファイル編成\",\"プログラム名\",\"プログラム定義ファイル名("
        "定義箇所行番号)\",\"プログラム定義ファイル名(行番号)\"";
    // These are the six columns in front of the use places. The last of them is the missing
    // definition place, written as an empty quoted field; in the continuation line of form 2 it is
    // one of six bare commas.
    const std::string lead = "\"1\",\"EMPFILE\",\"COBOLファイル\",\"順\",\"PAYCALC\",\"\"";
    EXPECT_EQ(Show(doc.Read("report.csv")), Show(Csv({
                                                title,
                                                lead + ",\"PAYCALC.cbl(120)\"",
                                                "\"2\",\"EMPFILE\",\"COBOLファイル\",\"順\",\"PAYCALC\",\"\","
                                                "\"PAYCALC.cbl(131)\"",
                                                title,
                                                lead + ",\"PAYCALC.cbl(120)\"",
                                                ",,,,,,\"PAYCALC.cbl(131)\"",
                                                title,
                                                lead + ",\"PAYCALC.cbl(120)\"",
                                                "\"PAYCALC.cbl(131)\"",
                                            })));
}

TEST(CsvFields, QuotesInsideFieldsAreDoubled) {
    CQVXCsvToCopyStringData row;
    row.SetProgName("PAY\"CALC\"");
    row.SetFilename("\"/src/pay/PAYCALC.cbl\"");
    // A field of a single quote comes out as four: the quote doubled, and one on each side around
    // the field. The two other fields have quotes at the end and at both ends, where the doubled
    // ones meet the enclosing ones.
    row.AddCopyname("\"");
    CQVXCsvToCopyStringDataArray rows;
    rows.Add(row);
    Document doc;
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(12, rows));
    ASSERT_TRUE(doc.Finish());
    EXPECT_EQ(Show(doc.Read("report.csv")),
              Show(Csv({kTitle12, "\"1\",\"PAY\"\"CALC\"\"\",\"\"\"/src/pay/PAYCALC.cbl\"\"\",\"\"\"\""})));
}

TEST(CsvSplit, TenLinesFourPerFileWithTheHeaderInEveryPart) {
    Document doc;
    // Four lines per file count the table's lines and neither the header nor the titles, so ten
    // lines make parts of 4, 4 and 2.
    doc.writer.SetOption(1, 1, 4, -1);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.EditHeader(SubSchemaHeader()));
    ASSERT_TRUE(doc.writer.WriteCrossTable(9, SubSchemaRows({6, 4})));
    ASSERT_TRUE(doc.Finish());
    // The name given to Create does not remain: the parts stand in place of report.csv.
    EXPECT_EQ(Files(doc.dir),
              (std::vector<std::string>{"report.001.csv", "report.002.csv", "report.003.csv"}));
    for (const char* part : {"001", "002", "003"}) {
        std::string name = std::string("report.") + part + ".csv";
        EXPECT_EQ(Show(MaskTime(doc.Read(name))), Show(Golden(std::string("split.") + part + ".csv")))
            << name;
    }
}

TEST(CsvSplit, NoLinesPerFileMeansOne) {
    Document doc;
    // Zero lines per file is taken as one, so three use places make three parts.
    doc.writer.SetOption(1, 1, 0, -1);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(9, SubSchemaRows({3})));
    ASSERT_TRUE(doc.Finish());
    EXPECT_EQ(Files(doc.dir),
              (std::vector<std::string>{"report.001.csv", "report.002.csv", "report.003.csv"}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(
            Show(doc.Read(Format("report.%03d.csv", n))),
            Show(Csv({kTitle9, Format("\"%d\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(%d)\"", n, 100 + n)})));
}

TEST(CsvSplit, RecordLongerThanAFileIsWrittenWhole) {
    // 34 values in lines of 7 columns: 3 beside the item, then 7, 7, 7, 7, 3.
    CQVXCsvItemStringData first = Item("WS-TOTAL", "参照", "WS-WORK");
    first.AddResultItem(Result("PAYCALC", "PAYCALC.cbl(45)", Places("PAYCALC.cbl", 101, 32)));
    CQVXCsvItemStringData second = Item("WS-COUNT", "設定", "WS-WORK");
    second.AddResultItem(Result("PAYMAIN", "PAYMAIN.cbl(12)", {"PAYMAIN.cbl(30)"}));
    CQVXCsvItemStringDataArray rows;
    rows.Add(first);
    rows.Add(second);
    Document doc;
    // In form 3 the first record takes six lines, two more than a file may hold. It is not
    // divided, so the first part becomes longer than the limit, and the second record opens the
    // next part.
    doc.writer.SetOption(3, 1, 4, 7);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(1, rows));
    ASSERT_TRUE(doc.Finish());
    EXPECT_EQ(Files(doc.dir), (std::vector<std::string>{"report.001.csv", "report.002.csv"}));
    // Builds one continuation line: 130 to 132 gives three quoted places with commas between them.
    // There is no leading comma, as form 3 continues at the first column.
    auto places = [](int first, int last) {
        std::string out;
        for (int n = first; n <= last; ++n) out += Format("%s\"PAYCALC.cbl(%d)\"", n == first ? "" : ",", n);
        return out;
    };
    EXPECT_EQ(
        Show(doc.Read("report.001.csv")),
        Show(Csv(
            {kTitle1,
             "\"1\",\"参照\",\"WS-TOTAL\",\"WS-WORK\",\"PAYCALC\",\"PAYCALC.cbl(45)\",\"PAYCALC.cbl(101)\"",
             places(102, 108), places(109, 115), places(116, 122), places(123, 129), places(130, 132)})));
    EXPECT_EQ(Show(doc.Read("report.002.csv")),
              Show(Csv({kTitle1,
                        "\"2\",\"設定\",\"WS-COUNT\",\"WS-WORK\",\"PAYMAIN\",\"PAYMAIN.cbl(12)\",\"PAYMAIN."
                        "cbl(30)\""})));
}

TEST(CsvSplit, RecordThatDoesNotFitGoesWholeToTheNextPart) {
    // One place per line: 3 lines, then 2 lines with 4 lines per file.
    Document doc;
    // Four columns are just the fixed ones of kind 9, which leaves room for one place. After the
    // first record one line of the part is still free, but the second record needs two, so that
    // line stays unused.
    doc.writer.SetOption(2, 1, 4, 4);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(9, SubSchemaRows({3, 2})));
    ASSERT_TRUE(doc.Finish());
    EXPECT_EQ(Show(doc.Read("report.001.csv")),
              Show(Csv({kTitle9, "\"1\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(101)\"",
                        ",,,\"PAYCALC.cbl(102)\"", ",,,\"PAYCALC.cbl(103)\""})));
    EXPECT_EQ(Show(doc.Read("report.002.csv")),
              Show(Csv({kTitle9, "\"2\",\"PAYSUB2\",\"PAYLIST\",\"PAYLIST.cbl(201)\"",
                        ",,,\"PAYLIST.cbl(202)\""})));
}

TEST(CsvSplit, EachDocumentIsSplitOnItsOwn) {
    qvtest::TempDir dir;
    CQVXOutputCsvProc writer;
    writer.SetOption(1, 1, 2, -1);
    ASSERT_TRUE(writer.Create(dir.file("first.csv"), ""));
    ASSERT_TRUE(writer.EditHeader(SubSchemaHeader()));
    ASSERT_TRUE(writer.WriteCrossTable(9, SubSchemaRows({3})));
    ASSERT_TRUE(writer.Save() && writer.Close());
    writer.RemoveBackup();
    // The second document has no header and parts of its own name.
    ASSERT_TRUE(writer.Create(dir.file("second.csv"), ""));
    ASSERT_TRUE(writer.WriteCrossTable(9, SubSchemaRows({3})));
    ASSERT_TRUE(writer.Save() && writer.Close());
    writer.RemoveBackup();
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"first.001.csv", "first.002.csv", "second.001.csv",
                                                    "second.002.csv"}));
    EXPECT_EQ(Show(qvtest::ReadFile(dir.file("second.001.csv"))),
              Show(Csv({kTitle9, "\"1\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(101)\"",
                        "\"2\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(102)\""})));
    EXPECT_EQ(Show(qvtest::ReadFile(dir.file("second.002.csv"))),
              Show(Csv({kTitle9, "\"3\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(103)\""})));
}

// An earlier run left report.csv and its parts.
void EarlierRun(Document& doc) {
    // Each old file has its own text, so a restore that mixes them up would be noticed.
    qvtest::WriteFile(doc.dir.file("report.csv"), "old report\r\n");
    qvtest::WriteFile(doc.dir.file("report.001.csv"), "old part 1\r\n");
    qvtest::WriteFile(doc.dir.file("report.002.csv"), "old part 2\r\n");
}

TEST(CsvBackup, FailedSplitDocumentRestoresEveryEarlierFile) {
    Document doc;
    EarlierRun(doc);
    doc.writer.SetOption(1, 1, 2, -1);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    // Five lines at two per file make three parts: 001 and 002 take the place of old files and 003
    // is new. The table after it fails because the kinds run from 1 to 13 and 14 is none of them.
    ASSERT_TRUE(doc.writer.WriteCrossTable(9, SubSchemaRows({5})));
    // The document fails after its parts were written.
    EXPECT_FALSE(doc.writer.WriteCrossTable(14, SubSchemaRows({1})));
    // Close and RestoreFile are called directly here, since Finish would remove the backups before
    // they could be used. One restore has to bring back report.csv as well as the two old parts.
    ASSERT_TRUE(doc.writer.Close());
    ASSERT_TRUE(doc.writer.RestoreFile());
    EXPECT_EQ(doc.Read("report.csv"), "old report\r\n");
    EXPECT_EQ(doc.Read("report.001.csv"), "old part 1\r\n");
    EXPECT_EQ(doc.Read("report.002.csv"), "old part 2\r\n");
    EXPECT_FALSE(HasBackups(doc.dir));
}

TEST(CsvBackup, SucceededSplitDocumentReplacesEarlierFiles) {
    Document doc;
    EarlierRun(doc);
    doc.writer.SetOption(1, 1, 2, -1);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    ASSERT_TRUE(doc.writer.WriteCrossTable(9, SubSchemaRows({5})));
    ASSERT_TRUE(doc.Finish());
    // The earlier report.csv is gone too. A split document leaves its parts alone in the folder,
    // so an old undivided report cannot be mistaken for the new one.
    EXPECT_EQ(Files(doc.dir),
              (std::vector<std::string>{"report.001.csv", "report.002.csv", "report.003.csv"}));
    EXPECT_EQ(Show(doc.Read("report.002.csv")),
              Show(Csv({kTitle9, "\"3\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(103)\"",
                        "\"4\",\"PAYSUB1\",\"PAYCALC\",\"PAYCALC.cbl(104)\""})));
}

TEST(CsvBackup, FailedSplitSetsItsCodeAndTheOldDocumentComesBack) {
    Document doc;
    qvtest::WriteFile(doc.path, "old report\r\n");
    // A folder where the first part should go.
    std::filesystem::create_directory(doc.dir.file("report.001.csv"));
    // Two table lines at one line per file force a split, and the part 001 cannot be created
    // because a folder has its name. The call fails with errCsvSplit and not with the general
    // write code.
    doc.writer.SetOption(1, 1, 1, -1);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    EXPECT_FALSE(doc.writer.WriteCrossTable(9, SubSchemaRows({2})));
    EXPECT_EQ(doc.writer.GetErrorCode(), CQVXOutputProc::errCsvSplit);
    ASSERT_TRUE(doc.writer.Close());
    ASSERT_TRUE(doc.writer.RestoreFile());
    EXPECT_EQ(doc.Read("report.csv"), "old report\r\n");
    // The restore must not take away what the writer did not create, here the folder in the way.
    EXPECT_TRUE(std::filesystem::is_directory(doc.dir.file("report.001.csv")));
    EXPECT_FALSE(HasBackups(doc.dir));
}

struct FailureCase {
    int kind;
    uint8_t form;
    bool copyRows;
    std::vector<std::string> written;  // what the file holds when saved all the same
};

class CsvFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CsvFailureTest, TableFailsWithWriteCode) {
    const FailureCase& c = GetParam();
    Document doc;
    doc.writer.SetOption(c.form, 1, -1, -1);
    ASSERT_TRUE(doc.writer.Create(doc.path, ""));
    if (c.copyRows) {
        CQVXCsvToCopyStringData row;
        row.SetProgName("PAYCALC");
        row.AddCopyname("EMPREC");
        CQVXCsvToCopyStringDataArray rows;
        rows.Add(row);
        EXPECT_FALSE(doc.writer.WriteCrossTable(c.kind, rows));
    } else {
        EXPECT_FALSE(doc.writer.WriteCrossTable(c.kind, TwoUses()));
    }
    EXPECT_EQ(doc.writer.GetErrorCode(), CQVXOutputProc::errWrite);
    // The document is saved in spite of the failure because Close would drop it otherwise. This
    // way the file shows how far the table got before it failed.
    ASSERT_TRUE(doc.writer.Save());
    ASSERT_TRUE(doc.writer.Close());
    EXPECT_EQ(Show(doc.Read("report.csv")), Show(Csv(c.written)));
}

// Kinds 0 and 14 have no title, so nothing is written. With a known kind the title goes out before
// the form and the type of the rows are found unusable, so it remains in the file: form 0 or 4,
// item rows for kind 12, or copy rows for kind 1.
INSTANTIATE_TEST_SUITE_P(
    Tables, CsvFailureTest,
    ::testing::Values(FailureCase{0, 1, false, {}}, FailureCase{14, 1, false, {}},
                      FailureCase{1, 0, false, {kTitle1}}, FailureCase{1, 4, false, {kTitle1}},
                      // Item rows of a copy-usage kind and the reverse.
                      FailureCase{12, 1, false, {kTitle12}}, FailureCase{1, 1, true, {kTitle1}},
                      FailureCase{12, 4, true, {kTitle12}}, FailureCase{0, 3, true, {}}));

TEST(CsvFailure, NothingOpen) {
    CQVXOutputCsvProc writer;
    EXPECT_FALSE(writer.WriteCrossTable(1, TwoUses()));
    EXPECT_EQ(writer.GetErrorCode(), CQVXOutputProc::errWrite);
    // A second writer is used so that the code left by the first call cannot pass for the result
    // of this one.
    CQVXOutputCsvProc other;
    EXPECT_FALSE(other.EditHeader(SubSchemaHeader()));
    EXPECT_EQ(other.GetErrorCode(), CQVXOutputProc::errWrite);
}

// The quoted titles of a line.
std::vector<std::string> Titles(const std::string& line) {
    // At the top of each round pos stands on the opening quote of a title. A line of another form
    // gives an empty list: an empty line, a missing quote, a separator other than a comma, or a
    // comma at the end. Doubled quotes are not understood, so a title must not contain one.
    std::vector<std::string> titles;
    size_t pos = 0;
    for (;;) {
        // Searching byte by byte works on CP932 text: the second byte of a two-byte character is
        // 0x40 or higher, so it is never taken for a quote (0x22) or a comma (0x2C).
        size_t end = line.find('"', pos + 1);
        if (pos >= line.size() || line[pos] != '"' || end == std::string::npos) return {};
        titles.push_back(line.substr(pos + 1, end - pos - 1));
        if (end + 1 == line.size()) return titles;
        if (line[end + 1] != ',') return {};
        pos = end + 2;
    }
}

// Holds the string numbers of a kind's full and short title line, each with the number of titles
// expected in it. Kinds 12 and 13 use one string for both, so their two counts are equal.
struct TitleCase {
    int kind;
    int full;
    int fullColumns;
    int shortId;
    int shortColumns;
};

TEST(CsvStrings, TitlesHaveTheKindsFixedColumns) {
    const TitleCase cases[] = {
        {1, 27074, 7, 27120, 5},  {2, 27075, 10, 27121, 8}, {3, 27076, 5, 27123, 4},
        {4, 27077, 7, 27124, 6},  {5, 27078, 7, 27125, 5},  {6, 27079, 9, 27126, 7},
        {7, 27080, 6, 27127, 5},  {8, 27081, 8, 27128, 7},  {9, 27082, 4, 27129, 3},
        {10, 27083, 5, 27130, 4}, {11, 27084, 5, 27131, 4}, {12, 27072, 4, 27072, 4},
        {13, 27073, 5, 27073, 5},
    };
    // A change to a title string that adds or drops a column shows up here with its kind, before
    // it shifts the places away from their titles in a document.
    for (const TitleCase& c : cases) {
        std::vector<std::string> full = Titles(QVXWriterString(c.full));
        std::vector<std::string> shortTitles = Titles(QVXWriterString(c.shortId));
        EXPECT_EQ(int(full.size()), c.fullColumns) << "kind " << c.kind;
        EXPECT_EQ(int(shortTitles.size()), c.shortColumns) << "kind " << c.kind;
        // The short title leaves out the last place columns only.
        EXPECT_TRUE(std::equal(shortTitles.begin(), shortTitles.end(), full.begin())) << "kind " << c.kind;
        EXPECT_EQ(full.front(), "No");
    }
    // Ties the title used by the tests above to the writer's own string, which is held in CP932.
    EXPECT_EQ(QVXWriterString(27074), platform::text::FromUtf8(kTitle1));
}

}  // namespace
