// The copy-usage cross-references: the copy libraries of each program or
// class, sorted by name and file with repeats kept, and their copy texts.
#include <gtest/gtest.h>

#include <string>

#include "crossref_support.h"
#include "docdata/crossref/CQVXCrossDocClassMethodToCopy.h"
#include "docdata/crossref/CQVXCrossDocProgToCopy.h"

using namespace doctest;
using namespace crosstest;

namespace {

// PAYCALC arrives from two sources and ahead of BONUS, library A from /c/z ahead of /c/a, and B
// twice with the same file. This one set of calls therefore exercises the merging of programs by
// name, the sorting of rows, the file as tie-break between equal copy names, and the keeping of
// repeats.
void FillPrograms(CQVXCrossDocProgToCopy& doc) {
    doc.AddData("PAYCALC", "/s/old/PAYCALC.cbl", "B", "/c/B.cpy");
    doc.AddData("PAYCALC", "/s/PAYCALC.cbl", "A", "/c/z/A.cpy");
    doc.AddData("PAYCALC", "/s/PAYCALC.cbl", "A", "/c/a/A.cpy");
    doc.AddData("PAYCALC", "/s/PAYCALC.cbl", "B", "/c/B.cpy");
    doc.AddData("BONUS", "/s/BONUS.cbl", "A", "/c/a/A.cpy");
}

}  // namespace

// Both texts start after the program name; the test itself supplies the row index, the empty first
// column and the name.
struct CopyTextCase {
    CrossOptions options;
    const char* bonus;    // the row of BONUS
    const char* paycalc;  // the row of PAYCALC
};

class CrossProgToCopy : public ::testing::TestWithParam<CopyTextCase> {};

TEST_P(CrossProgToCopy, RowsByTheOptions) {
    const CopyTextCase& c = GetParam();
    CQVXCrossDocProgToCopy doc;
    FillPrograms(doc);
    TestRequest request;
    SetCross(request, c.options);
    EXPECT_EQ(Output(doc, request), std::string("WriteCrossTable(12)\n  [0] \"\" \"BONUS\" ") + c.bonus +
                                        "\n  [1] \"\" \"PAYCALC\" " + c.paycalc + "\n");
}

// The second option picks the copy text: 1 gives the name, 2 the file, 3 an empty list. With 2,
// the third option shapes that file, so /c/a/A.cpy becomes A.cpy under 2 and an empty text under
// 3, where each copy still keeps its entry. The fifth option shapes the source of the row in the
// same way.
INSTANTIATE_TEST_SUITE_P(
    Options, CrossProgToCopy,
    ::testing::Values(
        // The last call's source stays; names sorted, equal names by file, repeats kept.
        CopyTextCase{{2, 1, 1, 1, 1},
                     "\"/s/BONUS.cbl\" copies [\"A\"]",
                     "\"/s/PAYCALC.cbl\" copies [\"A\", \"A\", \"B\", \"B\"]"},
        CopyTextCase{{2, 2, 1, 1, 2},
                     "\"BONUS.cbl\" copies [\"/c/a/A.cpy\"]",
                     "\"PAYCALC.cbl\" copies [\"/c/a/A.cpy\", \"/c/z/A.cpy\", \"/c/B.cpy\", \"/c/B.cpy\"]"},
        CopyTextCase{{2, 2, 2, 1, 3},
                     "\"\" copies [\"A.cpy\"]",
                     "\"\" copies [\"A.cpy\", \"A.cpy\", \"B.cpy\", \"B.cpy\"]"},
        CopyTextCase{{2, 2, 3, 1, 1},
                     "\"/s/BONUS.cbl\" copies [\"\"]",
                     "\"/s/PAYCALC.cbl\" copies [\"\", \"\", \"\", \"\"]"},
        CopyTextCase{{2, 3, 1, 1, 1}, "\"/s/BONUS.cbl\" copies []", "\"/s/PAYCALC.cbl\" copies []"}));

TEST(CrossProgToCopy, EmptyDocumentAndFailure) {
    TestRequest request;
    SetCross(request, {});
    CQVXCrossDocProgToCopy doc;
    EXPECT_EQ(Output(doc, request), "WriteCrossTable(12)\n");
    FillPrograms(doc);
    // A writer whose table call fails makes OutputIt return 0, the same answer as for no writer at
    // all.
    CQVXOutputRecordProc writer;
    writer.FailOn("WriteCrossTable");
    EXPECT_EQ(doc.OutputIt(&writer, &request.View()), 0);
    EXPECT_EQ(doc.OutputIt(nullptr, &request.View()), 0);
}

TEST(CrossClassMethodToCopy, TypeNameAndSourceMakeTheKey) {
    CQVXCrossDocClassMethodToCopy doc;
    doc.AddData(1, "EMPLOYEE", "/s/EMP.cob", "EMPREC", "/c/EMPREC.cpy");
    // Differs from the call before in the type alone, 0 against 1, so it makes a row of its own
    // that sorts ahead of that one.
    doc.AddData(0, "EMPLOYEE", "/s/EMP.cob", "EMPREC", "/c/EMPREC.cpy");
    doc.AddData(0, "EMPLOYEE", "/s/EMP2.cob", "ADDR", "/c/ADDR.cpy");
    doc.AddData(0, "EMPLOYEE", "/s/EMP.cob", "ADDR", "/c/ADDR.cpy");
    // A type other than 0 and 1 is accepted: the row stays, with an empty type text, and comes
    // last because 7 is the largest type.
    doc.AddData(7, "ODD", "/s/ODD.cob", "X", "/c/X.cpy");
    TestRequest request;
    SetCross(request, {});
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(13)\n"
              "  [0] \"クラス\" \"EMPLOYEE\" \"/s/EMP.cob\" copies [\"ADDR\", \"EMPREC\"]\n"
              "  [1] \"クラス\" \"EMPLOYEE\" \"/s/EMP2.cob\" copies [\"ADDR\"]\n"
              "  [2] \"メソッド\" \"EMPLOYEE\" \"/s/EMP.cob\" copies [\"EMPREC\"]\n"
              "  [3] \"\" \"ODD\" \"/s/ODD.cob\" copies [\"X\"]\n");
}
