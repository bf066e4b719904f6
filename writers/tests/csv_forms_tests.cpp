// The CSV writer's tables of every cross-reference kind in the normal,
// one-to-one and one-to-many forms, compared with golden files.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "csv_support.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvResultStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"
#include "writers/CQVXOutputCsvProc.h"

namespace {

using platform::text::Format;
using platform::text::sjis;

using csvtest::Golden;
using csvtest::Show;

// Text for one user of an item, as literals the struct only points to. A column that does not
// apply is given as an empty string, not null, because Result passes each of the first four fields
// to sjis.
struct User {
    const char* name;
    const char* methodKind;
    const char* property;
    const char* method;
    const char* source;  // the user's source file, for the place texts
};

struct Item {
    const char* name;
    const char* kind;
    // Goes into the record-name slot whatever the kind: a record such as EMP-REC in kind 2, a file
    // organization in kind 5, internal or external program in kind 7.
    const char* detail;
};

// Builds one user with its places as "source(line)". For PAYCALC, definedAt 45 and usedAt {120,
// 131, 207} give the definition PAYCALC.cbl(45) and the uses PAYCALC.cbl(120), PAYCALC.cbl(131)
// and PAYCALC.cbl(207), in that order. An empty usedAt leaves the user with a definition place
// only.
CQVXCsvResultStringData Result(const User& u, int definedAt, const std::vector<int>& usedAt) {
    CQVXCsvResultStringData r;
    r.SetProgName(sjis(u.name));
    r.SetMethodKind(sjis(u.methodKind));
    r.SetPropertyName(sjis(u.property));
    r.SetMethodName(sjis(u.method));
    r.AddDefineLine(Format("%s(%d)", u.source, definedAt));
    for (int line : usedAt) r.AddUseLine(Format("%s(%d)", u.source, line));
    return r;
}

CQVXCsvItemStringData ItemRow(const Item& item) {
    CQVXCsvItemStringData row;
    row.SetDataItemName(sjis(item.name));
    row.SetUseKind(sjis(item.kind));
    row.SetRecordName(sjis(item.detail));
    return row;
}

// Two items: the first with a user of three use places and one of a single
// place, the second with a user that has none.
CQVXCsvItemStringDataArray Rows(const Item (&items)[2], const User (&users)[3]) {
    // The array-reference parameters fix the sizes at two items and three users, so an array of
    // another length does not compile.
    CQVXCsvItemStringDataArray rows;
    CQVXCsvItemStringData first = ItemRow(items[0]);
    first.AddResultItem(Result(users[0], 45, {120, 131, 207}));
    first.AddResultItem(Result(users[1], 30, {88}));
    // Added only once its users are in place, so the row is complete even if Add takes a copy.
    rows.Add(first);
    CQVXCsvItemStringData second = ItemRow(items[1]);
    // No use places, but still the definition place PAYMAIN.cbl(12) when the users are kPrograms.
    second.AddResultItem(Result(users[2], 12, {}));
    rows.Add(second);
    return rows;
}

// Initialized by position in kKindCases, so a new or moved field means changing each entry there.
struct KindCase {
    int kind;
    uint8_t lineNumberOption;
    // Depends on the line-number option as well as the kind: kind 2 has 11 with option 2 but 9
    // with option 3, and kind 3 goes from 6 with option 1 to 5 with option 3.
    int columnsPerLine;  // one more than the kind's fixed columns
    Item items[2];
    User users[3];
    // Also the source of the test's name, so the part before the dot must be unique and made of
    // letters, digits or underscores.
    const char* golden;
};

// Copied into kKindCases while that table is initialized, so this array and kMethods must stay
// defined above it.
const User kPrograms[3] = {
    {"PAYCALC", "", "", "", "PAYCALC.cbl"},
    {"PAYLIST", "", "", "", "PAYLIST.cbl"},
    {"PAYMAIN", "", "", "", "PAYMAIN.cbl"},
};
// The property is empty in all three; the kind 2 cases swap in their own first user to get a
// marked property cell.
const User kMethods[3] = {
    {"EMPLOYEE", "オブジェクト", "", "GET-NAME", "EMPLOYEE.cob"},
    {"EMPLOYEE", "ファクトリ", "", "NEW", "EMPLOYEE.cob"},
    {"PAYROLL", "オブジェクト", "", "CALC-PAY", "PAYROLL.cob"},
};

// Kinds 1 to 11 once each, then kinds 2 and 3 again with option 3.
const KindCase kKindCases[] = {
    {1,
     1,
     8,
     {{"WS-TOTAL", "参照", "WS-WORK"}, {"WS-COUNT", "設定", "WS-WORK"}},
     {kPrograms[0], kPrograms[1], kPrograms[2]},
     "kind01.csv"},
    {2,
     2,
     11,
     {{"EMP-NAME", "参照", "EMP-REC"}, {"EMP-SALARY", "設定", "EMP-REC"}},
     {{"EMPLOYEE", "オブジェクト", "○", "GET-NAME", "EMPLOYEE.cob"}, kMethods[1], kMethods[2]},
     "kind02.csv"},
    {3,
     1,
     6,
     {{"EMPREC", "COBOL登録集", ""}, {"PAYSCRN", "画面定義体", ""}},
     {kPrograms[0], kPrograms[1], kPrograms[2]},
     "kind03.csv"},
    {4,
     1,
     8,
     {{"EMPREC", "COBOL登録集", ""}, {"PAYFORM", "帳票定義体", ""}},
     {kMethods[0], kMethods[1], {"PAYROLL", "", "", "", "PAYROLL.cob"}},
     "kind04.csv"},
    {5,
     2,
     8,
     {{"EMPFILE", "COBOLファイル", "インデックス付き編成"}, {"PAYPRT", "印刷ファイル", "印刷"}},
     {kPrograms[0], kPrograms[1], kPrograms[2]},
     "kind05.csv"},
    {6,
     1,
     10,
     {{"EMPFILE", "COBOLファイル", "インデックス付き編成"}, {"PAYPRT", "印刷ファイル", "印刷"}},
     {kMethods[0], kMethods[1], kMethods[2]},
     "kind06.csv"},
    {7,
     1,
     7,
     {{"DATECHK", "/src/pay/DATECHK.cbl", "外部プログラム"},
      {"TAXCALC", "/src/pay/TAXCALC.cbl", "内部プログラム"}},
     {kPrograms[0], kPrograms[1], kPrograms[2]},
     "kind07.csv"},
    {8,
     1,
     9,
     {{"DATECHK", "/src/pay/DATECHK.cbl", "外部プログラム"},
      {"TAXCALC", "/src/pay/TAXCALC.cbl", "内部プログラム"}},
     {kMethods[0], kMethods[1], kMethods[2]},
     "kind08.csv"},
    {9,
     1,
     5,
     {{"PAYSUB1", "", ""}, {"PAYSUB2", "", ""}},
     {kPrograms[0], kPrograms[1], kPrograms[2]},
     "kind09.csv"},
    {10,
     1,
     6,
     {{"EMPLOYEE", "/src/pay/EMPLOYEE.cob", ""}, {"PAYROLL", "/src/pay/PAYROLL.cob", ""}},
     {kPrograms[0], kPrograms[1], kPrograms[2]},
     "kind10.csv"},
    // The user's kind (class or method) is not a column of this table.
    {11,
     1,
     6,
     {{"EMPLOYEE", "/src/pay/EMPLOYEE.cob", ""}, {"PERSON", "/src/pay/PERSON.cob", ""}},
     {{"PAYROLL", "クラス", "", "", "PAYROLL.cob"},
      {"CALC-PAY", "メソッド", "", "", "PAYROLL.cob"},
      {"BONUS", "クラス", "", "", "BONUS.cob"}},
     "kind11.csv"},
    // Without places: the short titles; one-to-many still lists use places.
    {2,
     3,
     9,
     {{"EMP-NAME", "参照", "EMP-REC"}, {"EMP-SALARY", "設定", "EMP-REC"}},
     {{"EMPLOYEE", "オブジェクト", "○", "GET-NAME", "EMPLOYEE.cob"}, kMethods[1], kMethods[2]},
     "short02.csv"},
    {3,
     3,
     5,
     {{"EMPREC", "COBOL登録集", ""}, {"PAYSCRN", "画面定義体", ""}},
     {kPrograms[0], kPrograms[1], kPrograms[2]},
     "short03.csv"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. Failures then name the golden file instead of dumping the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.golden;
}

class CsvItemFormsTest : public ::testing::TestWithParam<KindCase> {};

// One document holds the table in each form in turn, so that a golden file
// shows the three side by side.
TEST_P(CsvItemFormsTest, WritesEveryFormAsTheGoldenFile) {
    const KindCase& c = GetParam();
    qvtest::TempDir dir;
    const std::string path = dir.file("report.csv");
    // Built once and passed to all three writes, so the forms are compared on the same data.
    CQVXCsvItemStringDataArray rows = Rows(c.items, c.users);
    CQVXOutputCsvProc writer;
    ASSERT_TRUE(writer.Create(path, ""));
    for (uint8_t form : {1, 2, 3}) {
        // The form is an option of the writer, not an argument of WriteCrossTable, so it has to be
        // set before each table.
        writer.SetOption(form, c.lineNumberOption, -1, c.columnsPerLine);
        // The cast makes the form print as a number; a uint8_t would be streamed as a character.
        ASSERT_TRUE(writer.WriteCrossTable(c.kind, rows)) << "form " << int(form);
    }
    ASSERT_TRUE(writer.Save());
    ASSERT_TRUE(writer.Close());
    writer.RemoveBackup();
    // Compares the Show text first for a readable failure, then the raw bytes, so a difference
    // that Show does not bring out still fails the test.
    EXPECT_EQ(Show(qvtest::ReadFile(path)), Show(Golden(c.golden)));
    EXPECT_EQ(qvtest::ReadFile(path), Golden(c.golden));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CsvItemFormsTest, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             // Turns "kind02.csv" into kind02 and "short02.csv" into short02. The
                             // kind number alone would not do, since kinds 2 and 3 occur twice and
                             // GoogleTest rejects duplicate names.
                             std::string name = info.param.golden;
                             return name.substr(0, name.find('.'));
                         });

// One user and the copy names it uses. The kind text is empty in the kind 12 rows and filled in
// those of kind 13.
struct Copies {
    const char* kind;
    const char* user;
    const char* file;
    std::vector<const char*> copies;
};

struct CopyCase {
    int kind;
    std::vector<Copies> rows;
    const char* golden;
};

CQVXCsvToCopyStringDataArray CopyRows(const std::vector<Copies>& wanted) {
    CQVXCsvToCopyStringDataArray rows;
    for (const Copies& s : wanted) {
        CQVXCsvToCopyStringData row;
        row.SetKind(sjis(s.kind));
        row.SetProgName(sjis(s.user));
        row.SetFilename(sjis(s.file));
        // With no copies the loop adds nothing, but the row is still added, so PAYMAIN reaches the
        // writer without a copy name.
        for (const char* copy : s.copies) row.AddCopyname(sjis(copy));
        rows.Add(row);
    }
    return rows;
}

// Each case has a user with three copies, one with a single copy and one with none.
const CopyCase kCopyCases[] = {
    {12,
     {{"", "PAYCALC", "/src/pay/PAYCALC.cbl", {"EMPREC", "PAYSCRN", "WORKAREA"}},
      {"", "PAYLIST", "/src/pay/PAYLIST.cbl", {"EMPREC"}},
      {"", "PAYMAIN", "/src/pay/PAYMAIN.cbl", {}}},
     "kind12.csv"},
    {13,
     {{"メソッド", "GET-NAME", "/src/pay/EMPLOYEE.cob", {"EMPREC", "PAYSCRN", "WORKAREA"}},
      {"クラス", "EMPLOYEE", "/src/pay/EMPLOYEE.cob", {"EMPREC"}},
      {"クラス", "PAYROLL", "/src/pay/PAYROLL.cob", {}}},
     "kind13.csv"},
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.golden;
}

class CsvCopyFormsTest : public ::testing::TestWithParam<CopyCase> {};

// The one-to-one form of copy-usage rows is the normal form.
TEST_P(CsvCopyFormsTest, WritesEveryFormAsTheGoldenFile) {
    const CopyCase& c = GetParam();
    qvtest::TempDir dir;
    const std::string path = dir.file("report.csv");
    CQVXCsvToCopyStringDataArray rows = CopyRows(c.rows);
    CQVXOutputCsvProc writer;
    ASSERT_TRUE(writer.Create(path, ""));
    // The column count passed below is 5 for kind 12 and 6 for kind 13; another kind added to
    // kCopyCases would also get 6.
    for (uint8_t form : {1, 2, 3}) {
        // The line-number option plays no part for copies.
        writer.SetOption(form, form, -1, c.kind == 12 ? 5 : 6);
        ASSERT_TRUE(writer.WriteCrossTable(c.kind, rows)) << "form " << int(form);
    }
    ASSERT_TRUE(writer.Save());
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(Show(qvtest::ReadFile(path)), Show(Golden(c.golden)));
    EXPECT_EQ(qvtest::ReadFile(path), Golden(c.golden));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CsvCopyFormsTest, ::testing::ValuesIn(kCopyCases),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             // Gives kind12 and kind13. A second case for the same kind would
                             // clash here, unlike in the item tests, which are named after their
                             // golden files.
                             return "kind" + std::to_string(info.param.kind);
                         });

}  // namespace
