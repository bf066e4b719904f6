// The data item cross-references: ordered collection, the reference and set
// passes, grouping by the collect type and the texts of places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossref_support.h"
#include "docdata/crossref/CQVXCrossDocDataToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocDataToProg.h"

using namespace doctest;
using namespace crosstest;

namespace {

// Use bits that may be set together in one call: 0x80 puts a place in the reference pass, 0x40 in
// the set pass.
constexpr uint8_t kRef = 0x80;
constexpr uint8_t kSet = 0x40;

// The defaults describe a line written directly in the source. A place inside a copy library also
// gives the library's file, its name and the line within it.
struct Place {
    const char* src;
    uint32_t num;
    const char* copyFile = "";
    const char* copyName = "";
    uint32_t copyNum = 0;
};

// The item is defined at def and used at the place in at; both go to AddData as five values in the
// same order. The call has to answer 1, also when it repeats an earlier one.
void Add(CQVXCrossDocDataToProg& doc, uint8_t use, const char* data, const char* rec, const char* prog,
         const Place& def, const Place& at) {
    EXPECT_EQ(doc.AddData(use, data, rec, prog, def.src, def.num, def.copyFile, def.copyName, def.copyNum,
                          at.src, at.num, at.copyFile, at.copyName, at.copyNum),
              1);
}

// Items B, A and C of record R1 and A of R2, arriving out of order; C is only set.
void FillItems(CQVXCrossDocDataToProg& doc) {
    Add(doc, kRef, "B", "R1", "P1", {"/s/P1.cbl", 10}, {"/s/P1.cbl", 100});
    Add(doc, kRef, "A", "R2", "P2", {"/s/P2.cbl", 20}, {"/s/P2.cbl", 200});
    Add(doc, kRef, "A", "R1", "P1", {"/s/P1.cbl", 11}, {"/s/P1.cbl", 101});
    Add(doc, kSet, "C", "R1", "P1", {"/s/P1.cbl", 12}, {"/s/P1.cbl", 102});
}

// Builds the expected text of a user with one definition and one use. Method, property and kind
// stay empty in the program document.
std::string User(const char* name, const char* def, const char* use) {
    return std::string("    user \"") + name + "\" method \"\" property \"\" kind \"\" define [\"" + def +
           "\"] use [\"" + use + "\"]\n";
}

}  // namespace

// With collect type 2 the record belongs to the identity of a row: A of R1 and A of R2 give rows 0
// and 1, ordered by record name although R2 arrived first.
TEST(CrossDataToProg, EachRecordItsOwnRowUnderCollectTypeTwo) {
    TestRequest request;
    SetCross(request, {});
    SetDataSetting(request, 10230010, 2, 0x03);
    CQVXCrossDocDataToProg doc;
    FillItems(doc);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(1)\n"
              "  [0] \"A\" \"参照\" \"R1\"\n" +
                  User("P1", "/s/P1.cbl(11)", "/s/P1.cbl(101)") + "  [1] \"A\" \"参照\" \"R2\"\n" +
                  User("P2", "/s/P2.cbl(20)", "/s/P2.cbl(200)") + "  [2] \"B\" \"参照\" \"R1\"\n" +
                  User("P1", "/s/P1.cbl(10)", "/s/P1.cbl(100)") + "  [3] \"C\" \"設定\" \"R1\"\n" +
                  User("P1", "/s/P1.cbl(12)", "/s/P1.cbl(102)"));
}

// Under collect type 1 the two items named A fall together: the record column goes empty and the
// row lists both P1 and P2, so four items give three rows.
TEST(CrossDataToProg, ItemsOfOneNameShareARowOtherwise) {
    TestRequest request;
    SetCross(request, {});
    SetDataSetting(request, 10230010, 1, 0x03);
    CQVXCrossDocDataToProg doc;
    FillItems(doc);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(1)\n"
              "  [0] \"A\" \"参照\" \"\"\n" +
                  User("P1", "/s/P1.cbl(11)", "/s/P1.cbl(101)") +
                  User("P2", "/s/P2.cbl(20)", "/s/P2.cbl(200)") + "  [1] \"B\" \"参照\" \"\"\n" +
                  User("P1", "/s/P1.cbl(10)", "/s/P1.cbl(100)") + "  [2] \"C\" \"設定\" \"\"\n" +
                  User("P1", "/s/P1.cbl(12)", "/s/P1.cbl(102)"));
}

// Bit 0x01 of the extract type turns on the set pass and 0x02 the reference pass. With 0x01 just C
// remains, and its row is number 0 because the index counts written rows, not stored items.
TEST(CrossDataToProg, PassesByTheExtractItemType) {
    TestRequest request;
    SetCross(request, {});
    CQVXCrossDocDataToProg doc;
    FillItems(doc);
    SetDataSetting(request, 10230010, 2, 0x01);
    std::string sets = Output(doc, request);
    EXPECT_EQ(sets, "WriteCrossTable(1)\n  [0] \"C\" \"設定\" \"R1\"\n" +
                        User("P1", "/s/P1.cbl(12)", "/s/P1.cbl(102)"));
    // With both passes off the table call is still made, so the header line appears without rows.
    SetDataSetting(request, 10230010, 2, 0x00);
    EXPECT_EQ(Output(doc, request), "WriteCrossTable(1)\n");
    // No setting for the document: nothing is extracted.
    TestRequest bare;
    SetCross(bare, {});
    EXPECT_EQ(Output(doc, bare), "WriteCrossTable(1)\n");
}

// The three programs share one item but not its uses: READER must be missing from the set row and
// WRITER from the reference row, while BOTH appears in the two rows with different lists of
// places.
TEST(CrossDataToProg, AUserIsListedInAPassOnlyWithThatPassesPlaces) {
    TestRequest request;
    SetCross(request, {});
    SetDataSetting(request, 10230010, 2, 0x03);
    CQVXCrossDocDataToProg doc;
    Add(doc, kRef, "X", "R", "READER", {"/s/R.cbl", 1}, {"/s/R.cbl", 50});
    Add(doc, kSet, "X", "R", "WRITER", {"/s/W.cbl", 1}, {"/s/W.cbl", 60});
    Add(doc, kRef | kSet, "X", "R", "BOTH", {"/s/B.cbl", 1}, {"/s/B.cbl", 70});
    Add(doc, kSet, "X", "R", "BOTH", {"/s/B.cbl", 1}, {"/s/B.cbl", 80});
    EXPECT_EQ(doc.GetRecordList().GetCount(), 1u);
    // The item gathers the bits of its calls, here 0x80 and 0x40 into 0xC0.
    EXPECT_EQ((*doc.GetRecordList().begin())->GetUseType(), kRef | kSet);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(1)\n"
              "  [0] \"X\" \"参照\" \"R\"\n" +
                  User("BOTH", "/s/B.cbl(1)", "/s/B.cbl(70)") +
                  User("READER", "/s/R.cbl(1)", "/s/R.cbl(50)") +
                  "  [1] \"X\" \"設定\" \"R\"\n"
                  "    user \"BOTH\" method \"\" property \"\" kind \"\" define "
                  "[\"/s/B.cbl(1)\"] use [\"/s/B.cbl(70)\", \"/s/B.cbl(80)\"]\n" +
                  User("WRITER", "/s/W.cbl(1)", "/s/W.cbl(60)"));
}

TEST(CrossDataToProg, IdenticalCallsAddPlacesInOrder) {
    CQVXCrossDocDataToProg doc;
    // A repeated call adds a second place instead of being merged, which is why /s/P.cbl(10) is
    // expected twice in the output.
    for (int i = 0; i < 2; ++i) Add(doc, kRef, "A", "R", "P", {"/s/P.cbl", 5}, {"/s/P.cbl", 10});
    // Equal places keep their arrival (told apart by the copy name, no part of the key).
    Add(doc, kRef, "A", "R", "P", {"/s/P.cbl", 5}, {"/s/P.cbl", 10, "/c/X.cpy", "X1", 3});
    Add(doc, kRef, "A", "R", "P", {"/s/P.cbl", 5}, {"/s/P.cbl", 10, "/c/X.cpy", "X2", 3});
    // Line numbers compare as numbers.
    Add(doc, kRef, "A", "R", "P", {"/s/P.cbl", 5}, {"/s/P.cbl", 9});
    // Another definition place makes another user line; its copy name alone does not.
    Add(doc, kRef, "A", "R", "P", {"/s/P.cbl", 5, "", "OTHER", 0}, {"/s/P.cbl", 1});
    // This user arrives last but has the smaller definition line, so it has to move to the front
    // of the list.
    Add(doc, kRef, "A", "R", "P", {"/s/P.cbl", 4}, {"/s/P.cbl", 1});
    ASSERT_EQ(doc.GetRecordList().GetCount(), 1u);
    const auto& users = (*doc.GetRecordList().begin())->m_UserList;
    ASSERT_EQ(users.GetCount(), 2u);
    EXPECT_EQ((*users.begin())->m_DefLine.GetSrcNum(), 4u);

    TestRequest request;
    SetCross(request, {});
    SetDataSetting(request, 10230010, 2, 0x02);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(1)\n"
              "  [0] \"A\" \"参照\" \"R\"\n" +
                  User("P", "/s/P.cbl(4)", "/s/P.cbl(1)") +
                  "    user \"P\" method \"\" property \"\" kind \"\" define [\"/s/P.cbl(5)\"] use "
                  "[\"/s/P.cbl(1)\", "
                  "\"/s/P.cbl(9)\", \"/s/P.cbl(10)\", \"/s/P.cbl(10)\", \"X1(3)\", \"X2(3)\"]\n");
}

// An empty list means that the places are left out; the user line itself is still expected, with
// empty brackets.
struct PlaceCase {
    CrossOptions options;
    std::vector<std::string> define;  // of the definition in the source
    std::vector<std::string> use;     // of a use in the source, then one in a copy library
};

// GoogleTest finds this function through the type of its argument and uses it to describe a
// failing case; without it the struct would be shown as raw bytes. The int casts keep the options
// readable as numbers even if their type is a narrow character type.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << "line " << int(c.options.lineNum) << " copy " << int(c.options.copyName) << " file "
        << int(c.options.fileName);
}

class CrossPlaceTexts : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CrossPlaceTexts, ByTheThreeOptions) {
    const PlaceCase& c = GetParam();
    CQVXCrossDocDataToProg doc;
    Add(doc, kRef, "A", "R", "P", {"/s/PAY.cbl", 12}, {"/s/PAY.cbl", 120});
    // This use has a source line, 130, and a copy line, 7, so the options decide which one is
    // written. The use before it has no copy library and shows what the same options do to a plain
    // source line.
    Add(doc, kRef, "A", "R", "P", {"/s/PAY.cbl", 12}, {"/s/PAY.cbl", 130, "/c/EMPREC.cpy", "EMPREC", 7});
    TestRequest request;
    SetCross(request, c.options);
    SetDataSetting(request, 10230010, 2, 0x02);
    std::string expected =
        "WriteCrossTable(1)\n  [0] \"A\" \"参照\" \"R\"\n    user \"P\" method \"\" property \"\" "
        "kind \"\" define " +
        CQVXOutputRecordProc::QuoteList(c.define) + " use " + CQVXOutputRecordProc::QuoteList(c.use) + "\n";
    EXPECT_EQ(Output(doc, request), expected);
}

// The three values are the line-number, copy-name and file-name options. Under {2, 2, 3} the copy
// line is chosen, the library would be shown by its file, and file option 3 drops the file, so 7
// stands alone. Under {2, 0, 1} the copy-name option has no usable value, which removes the place
// in the library but leaves the source places. A line option of 3 or a file option of 4 removes
// them all.
INSTANTIATE_TEST_SUITE_P(
    Options, CrossPlaceTexts,
    ::testing::Values(
        // Line-number option 1: source lines, also for a line in a copy library.
        PlaceCase{{1, 1, 1}, {"/s/PAY.cbl(12)"}, {"/s/PAY.cbl(120)", "/s/PAY.cbl(130)"}},
        PlaceCase{{1, 1, 2}, {"PAY.cbl(12)"}, {"PAY.cbl(120)", "PAY.cbl(130)"}},
        PlaceCase{{1, 2, 3}, {"12"}, {"120", "130"}},
        // Line-number option 2: copy lines where there is a copy library.
        PlaceCase{{2, 1, 1}, {"/s/PAY.cbl(12)"}, {"/s/PAY.cbl(120)", "EMPREC(7)"}},
        PlaceCase{{2, 1, 3}, {"12"}, {"120", "EMPREC(7)"}},
        PlaceCase{{2, 2, 1}, {"/s/PAY.cbl(12)"}, {"/s/PAY.cbl(120)", "/c/EMPREC.cpy(7)"}},
        PlaceCase{{2, 2, 2}, {"PAY.cbl(12)"}, {"PAY.cbl(120)", "EMPREC.cpy(7)"}},
        PlaceCase{{2, 2, 3}, {"12"}, {"120", "7"}},
        // Values the request does not deliver leave the places out.
        PlaceCase{{3, 1, 1}, {}, {}}, PlaceCase{{2, 0, 1}, {"/s/PAY.cbl(12)"}, {"/s/PAY.cbl(120)"}},
        PlaceCase{{2, 2, 4}, {}, {}}));

TEST(CrossDataToProg, EmptyDocumentWritesAnEmptyTableAndFailuresPassOn) {
    TestRequest request;
    SetCross(request, {});
    SetDataSetting(request, 10230010, 2, 0x03);
    CQVXCrossDocDataToProg empty;
    EXPECT_EQ(Output(empty, request), "WriteCrossTable(1)\n");

    CQVXCrossDocDataToProg doc;
    FillItems(doc);
    CQVXOutputRecordProc writer;
    writer.FailOn("WriteCrossTable");
    EXPECT_EQ(doc.OutputIt(&writer, &request.View()), 0);
    // The failure stays readable on the writer after OutputIt has returned 0.
    EXPECT_EQ(writer.GetErrorCode(), CQVXOutputProc::errWrite);
    // Writing again gives the same table: the tree is left as it was.
    std::string once = Output(doc, request);
    // Grouping and the two passes work on the stored items, so a second output would differ if the
    // first had moved or dropped something.
    EXPECT_EQ(Output(doc, request), once);
    // Without a writer or a request there is nothing to write through.
    EXPECT_EQ(doc.OutputIt(nullptr, &request.View()), 0);
    EXPECT_EQ(doc.OutputIt(&writer, nullptr), 0);
    // The base writer takes a cross table without writing it.
    CQVXOutputProc plain;
    EXPECT_EQ(doc.OutputIt(&plain, &request.View()), 1);
}

TEST(CrossDataToProg, NullTextsCountAsEmpty) {
    CQVXCrossDocDataToProg doc;
    EXPECT_EQ(doc.AddData(kRef, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr, 0, nullptr, 2,
                          nullptr, nullptr, 0),
              1);
    EXPECT_EQ(doc.AddData(kRef, "", "", "", "", 1, "", "", 0, "", 3, "", "", 0), 1);
    ASSERT_EQ(doc.GetRecordList().GetCount(), 1u);
    EXPECT_EQ((*(*doc.GetRecordList().begin())->m_UserList.begin())->m_PlaceList.GetCount(), 2u);
}

TEST(CrossDataToClassMethod, MethodKindPropertyAndOrder) {
    CQVXCrossDocDataToClassMethod doc;
    auto add = [&](const char* cls, uint8_t methodType, uint8_t property, const char* method, uint32_t line) {
        EXPECT_EQ(doc.AddData(kRef, "EMP-NAME", "EMP-REC", cls, methodType, property, method, "/s/EMP.cob",
                              40, "", "", 0, "/s/EMP.cob", line, "", "", 0),
                  1);
    };
    // Method type 0x80 is written as ファクトリ and 0x00 as オブジェクト, but a user without a method name
    // gets no kind at all. Property 0x20 shows as ○. The two GET-NAME calls share one user, whose
    // uses are expected as 110, 120 although 120 arrived first.
    add("EMPLOYEE", 0x80, 0x00, "NEW-EMP", 300);
    add("EMPLOYEE", 0x00, 0x20, "GET-NAME", 120);
    add("EMPLOYEE", 0x00, 0x00, "", 60);
    add("EMPLOYEE", 0x00, 0x20, "GET-NAME", 110);
    add("BONUS", 0x80, 0x00, "CALC", 500);
    TestRequest request;
    SetCross(request, {});
    SetDataSetting(request, 10630010, 1, 0x02);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(2)\n"
              "  [0] \"EMP-NAME\" \"参照\" \"\"\n"
              "    user \"BONUS\" method \"CALC\" property \"\" kind \"ファクトリ\" define "
              "[\"/s/EMP.cob(40)\"] use "
              "[\"/s/EMP.cob(500)\"]\n"
              "    user \"EMPLOYEE\" method \"\" property \"\" kind \"\" define [\"/s/EMP.cob(40)\"] use "
              "[\"/s/EMP.cob(60)\"]\n"
              "    user \"EMPLOYEE\" method \"GET-NAME\" property \"○\" kind \"オブジェクト\" define "
              "[\"/s/EMP.cob(40)\"] use [\"/s/EMP.cob(110)\", \"/s/EMP.cob(120)\"]\n"
              "    user \"EMPLOYEE\" method \"NEW-EMP\" property \"\" kind \"ファクトリ\" define "
              "[\"/s/EMP.cob(40)\"] use [\"/s/EMP.cob(300)\"]\n");
    // The class document reads its own setting.
    TestRequest other;
    SetCross(other, {});
    // The setting is stored under the number of the program document, so the class document finds
    // none of its own and writes no rows.
    SetDataSetting(other, 10230010, 1, 0x02);
    EXPECT_EQ(Output(doc, other), "WriteCrossTable(2)\n");
}

TEST(CrossDataDocuments, LargeInputsKeepTheirOrder) {
    // Enough references in falling order that every level is indexed.
    CQVXCrossDocDataToProg doc;
    const int n = 3000;
    // Counting down makes the arrival order the opposite of the expected line order. The remainder
    // by 100 yields 100 item names with 30 references each.
    for (int i = n; i > 0; --i) {
        // The zero padding makes text order equal to number order, so ITEM-00009 sorts before
        // ITEM-00010.
        std::string item = platform::text::Format("ITEM-%05d", i % 100);
        std::string prog = platform::text::Format("P%04d", i % 37);
        // Multiples of 3 are sets and the rest references. Since 100 leaves 1 when divided by 3,
        // the calls for one item switch between the two kinds.
        Add(doc, i % 3 ? kRef : kSet, item.c_str(), "R", prog.c_str(), {"/s/P.cbl", 1},
            {"/s/P.cbl", static_cast<uint32_t>(i)});
    }
    ASSERT_EQ(doc.GetRecordList().GetCount(), 100u);
    std::string previousItem;
    size_t places = 0;
    for (const auto& data : doc.GetRecordList()) {
        // The strict comparison checks for duplicates as well as order: an item stored twice would
        // fail here. Starting from an empty name lets the first item pass.
        EXPECT_LT(previousItem, data->GetDataName());
        previousItem = data->GetDataName();
        std::string previousProg;
        for (const auto& user : data->m_UserList) {
            EXPECT_LT(previousProg, user->GetProgName());
            previousProg = user->GetProgName();
            uint32_t previousLine = 0;
            for (const auto& place : user->m_PlaceList) {
                // Lines start at 1, so the starting value 0 is below the first place of a user.
                EXPECT_LT(previousLine, place->GetSrcNum());
                previousLine = place->GetSrcNum();
                ++places;
            }
        }
    }
    // The order checks alone would not notice a lost reference; the total shows that all 3000
    // calls are still there.
    EXPECT_EQ(places, size_t{n});
    // The stored and reloaded document must come back with the same 100 items, again neither
    // merged nor split.
    auto back = RoundTrip(doc);
    EXPECT_EQ(back->GetRecordList().GetCount(), 100u);
}
