// The copy library, subschema, subprogram and class cross-references: one
// item row per subject, its users in key order and the subject name options.
#include <gtest/gtest.h>

#include <string>

#include "crossref_support.h"
#include "docdata/crossref/CQVXCrossDocClassToClass.h"
#include "docdata/crossref/CQVXCrossDocClassToProg.h"
#include "docdata/crossref/CQVXCrossDocCopyToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocCopyToProg.h"
#include "docdata/crossref/CQVXCrossDocSubProgToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocSubProgToProg.h"
#include "docdata/crossref/CQVXCrossDocSubSchemaToProg.h"

using namespace doctest;
using namespace crosstest;

namespace {

// Builds the line expected for one user. The property and define parts are always empty here. The
// uses go in as given, so the caller writes the quotes and the commas between places.
std::string User(const std::string& name, const std::string& uses, const std::string& method = "",
                 const std::string& kind = "") {
    return "    user \"" + name + "\" method \"" + method + "\" property \"\" kind \"" + kind +
           "\" define [] use [" + uses + "]\n";
}

void FillCopies(CQVXCrossDocCopyToProg& doc) {
    doc.AddData("EMPREC", "/cpy/EMPREC.cpy", 1, "PAYLIST", "/s/PAYLIST.cbl", 30, "", "", 0);
    doc.AddData("EMPREC", "/cpy/EMPREC.cpy", 1, "PAYCALC", "/s/PAYCALC.cbl", 20, "", "", 0);
    doc.AddData("EMPREC", "/cpy/EMPREC.cpy", 1, "PAYCALC", "/s/PAYCALC.cbl", 10, "", "", 0);
    doc.AddData("PAYSCR", "/def/PAYSCR.smd", 2, "PAYCALC", "/s/PAYCALC.cbl", 40, "/cpy/EMPREC.cpy", "EMPREC",
                8);
}

}  // namespace

// Four calls give two rows, since the three for EMPREC share a subject. Within that row the two
// calls from PAYCALC become one user with two places. The kind number selects the text of the
// second column: 1 and 2 give the two texts expected here.
TEST(CrossCopyToProg, OneRowPerCopyWithItsProgramsInOrder) {
    CQVXCrossDocCopyToProg doc;
    FillCopies(doc);
    TestRequest request;
    SetCross(request, {});
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(3)\n"
              "  [0] \"EMPREC\" \"COBOL登録集\" \"\"\n" +
                  User("PAYCALC", "\"/s/PAYCALC.cbl(10)\", \"/s/PAYCALC.cbl(20)\"") +
                  User("PAYLIST", "\"/s/PAYLIST.cbl(30)\"") + "  [1] \"PAYSCR\" \"画面定義体\" \"\"\n" +
                  User("PAYCALC", "\"EMPREC(8)\""));
}

// One pair of subject options with the names both documents must print for it. They need separate
// columns because the documents differ for the pair 2 and 3.
struct SubjectNameCase {
    uint8_t copyName;
    uint8_t fileName;
    const char* copyItem;       // the copy library document's name column
    const char* subSchemaItem;  // the subschema document's
};

class CrossSubjectNames : public ::testing::TestWithParam<SubjectNameCase> {};

TEST_P(CrossSubjectNames, CopyAndSubSchemaNames) {
    const SubjectNameCase& c = GetParam();
    TestRequest request;
    CrossOptions options;
    // Only the options for subjects vary. Those for places keep their defaults, so the user lines
    // stay the same in all cases.
    options.subjectCopyName = c.copyName;
    options.subjectFileName = c.fileName;
    SetCross(request, options);

    CQVXCrossDocCopyToProg copies;
    copies.AddData("EMPREC", "/cpy/EMPREC.cpy", 4, "PAYCALC", "/s/PAYCALC.cbl", 10, "", "", 0);
    EXPECT_EQ(Output(copies, request), std::string("WriteCrossTable(3)\n  [0] \"") + c.copyItem +
                                           "\" \"ファイル定義体\" \"\"\n" +
                                           User("PAYCALC", "\"/s/PAYCALC.cbl(10)\""));

    CQVXCrossDocSubSchemaToProg subSchemas;
    // The third argument is 1 here as well, but this document leaves the kind column empty.
    subSchemas.AddData("PAYSUB", "/db/PAYSUB.sub", 1, "PAYCALC", "/s/PAYCALC.cbl", 10, "", "", 0);
    EXPECT_EQ(Output(subSchemas, request), std::string("WriteCrossTable(9)\n  [0] \"") + c.subSchemaItem +
                                               "\" \"\" \"\"\n" + User("PAYCALC", "\"/s/PAYCALC.cbl(10)\""));
}

// Copy name option 1 prints the name whatever the file option is. Option 2 turns to the file: 1
// gives the full path, 2 the file name alone, and 3 leaves "EMPREC" for a copy but nothing for a
// subschema. Option 3, or option 2 with file option 0, gives an empty name.
INSTANTIATE_TEST_SUITE_P(Options, CrossSubjectNames,
                         ::testing::Values(SubjectNameCase{1, 1, "EMPREC", "PAYSUB"},
                                           SubjectNameCase{1, 3, "EMPREC", "PAYSUB"},
                                           SubjectNameCase{2, 1, "/cpy/EMPREC.cpy", "/db/PAYSUB.sub"},
                                           SubjectNameCase{2, 2, "EMPREC.cpy", "PAYSUB.sub"},
                                           SubjectNameCase{2, 3, "EMPREC", ""}, SubjectNameCase{3, 1, "", ""},
                                           SubjectNameCase{2, 0, "", ""}));

// Users are ordered by class and then by method type, so BONUS with type 0x80 still comes before
// EMPLOYEE with 0x00. Inside a class 0x00 precedes 0x80, which puts GET before NEW although NEW
// was added first.
TEST(CrossCopyToClassMethod, ClassNameComesBeforeTheMethodType) {
    CQVXCrossDocCopyToClassMethod doc;
    doc.AddData("EMPREC", "/cpy/EMPREC.cpy", 3, "EMPLOYEE", 0x80, "NEW", "/s/EMP.cob", 30, "", "", 0);
    doc.AddData("EMPREC", "/cpy/EMPREC.cpy", 3, "EMPLOYEE", 0x00, "GET", "/s/EMP.cob", 20, "", "", 0);
    doc.AddData("EMPREC", "/cpy/EMPREC.cpy", 3, "BONUS", 0x80, "CALC", "/s/BON.cob", 10, "", "", 0);
    // With no method name the user is the class itself: method and kind are both left empty,
    // although type 0x00 gives a kind when there is a method, as for GET.
    doc.AddData("EMPREC", "/cpy/EMPREC.cpy", 3, "BONUS", 0x00, "", "/s/BON.cob", 5, "", "", 0);
    TestRequest request;
    SetCross(request, {});
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(4)\n"
              "  [0] \"EMPREC\" \"帳票定義体\" \"\"\n" +
                  User("BONUS", "\"/s/BON.cob(5)\"") +
                  User("BONUS", "\"/s/BON.cob(10)\"", "CALC", "ファクトリ") +
                  User("EMPLOYEE", "\"/s/EMP.cob(20)\"", "GET", "オブジェクト") +
                  User("EMPLOYEE", "\"/s/EMP.cob(30)\"", "NEW", "ファクトリ"));
}

// A subject is identified by its name alone. The second TAXCALC call, with another path and kind
// 2, adds the user BONUS to the existing row, which keeps the path and kind 1 of the first call.
TEST(CrossSubProgToProg, TheFirstCallGivesSourceAndKind) {
    CQVXCrossDocSubProgToProg doc;
    doc.AddData("TAXCALC", "/s/TAXCALC.cbl", 1, "PAYCALC", "/s/PAYCALC.cbl", 50, "", "", 0);
    doc.AddData("TAXCALC", "/s/OTHER/TAXCALC.cbl", 2, "BONUS", "/s/BONUS.cbl", 60, "", "", 0);
    doc.AddData("NESTED", "/s/PAYCALC.cbl", 2, "PAYCALC", "/s/PAYCALC.cbl", 70, "", "", 0);
    doc.AddData("ENT2", "/s/SUB.cbl", 3, "PAYCALC", "/s/PAYCALC.cbl", 80, "", "", 0);
    // A call with no source and kind 0 still gets its row, with both of these columns empty.
    doc.AddData("DYN", "", 0, "PAYCALC", "/s/PAYCALC.cbl", 90, "", "", 0);
    TestRequest request;
    CrossOptions options;
    // Option 2 cuts the directory from the subject's source, so "/s/TAXCALC.cbl" is expected as
    // "TAXCALC.cbl". The places of the users keep their full paths.
    options.subjectFileName = 2;
    SetCross(request, options);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(7)\n"
              "  [0] \"DYN\" \"\" \"\"\n" +
                  User("PAYCALC", "\"/s/PAYCALC.cbl(90)\"") + "  [1] \"ENT2\" \"SUB.cbl\" \"二次入口点\"\n" +
                  User("PAYCALC", "\"/s/PAYCALC.cbl(80)\"") +
                  "  [2] \"NESTED\" \"PAYCALC.cbl\" \"内部プログラム\"\n" +
                  User("PAYCALC", "\"/s/PAYCALC.cbl(70)\"") +
                  "  [3] \"TAXCALC\" \"TAXCALC.cbl\" \"外部プログラム\"\n" +
                  User("BONUS", "\"/s/BONUS.cbl(60)\"") + User("PAYCALC", "\"/s/PAYCALC.cbl(50)\""));
    // The same document is written again with other settings, which shows that the options are
    // applied on writing and not when data is added. Option 3 empties the source column and leaves
    // the kind.
    options.subjectFileName = 3;
    SetCross(request, options);
    EXPECT_NE(Output(doc, request).find("[3] \"TAXCALC\" \"\" \"外部プログラム\""), std::string::npos);
}

// Here the method type outranks the class name, the reverse of the copy library document above:
// AAA with 0x80 comes after MMM and ZZZ with 0x00. The class name decides between users of equal
// type.
TEST(CrossSubProgToClassMethod, TheMethodTypeComesFirst) {
    CQVXCrossDocSubProgToClassMethod doc;
    doc.AddData("TAXCALC", "/s/TAXCALC.cbl", 1, "AAA", 0x80, "NEW", "/s/AAA.cob", 10, "", "", 0);
    doc.AddData("TAXCALC", "/s/TAXCALC.cbl", 1, "ZZZ", 0x00, "RUN", "/s/ZZZ.cob", 20, "", "", 0);
    doc.AddData("TAXCALC", "/s/TAXCALC.cbl", 1, "MMM", 0x00, "RUN", "/s/MMM.cob", 30, "", "", 0);
    TestRequest request;
    SetCross(request, {});
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(8)\n"
              "  [0] \"TAXCALC\" \"/s/TAXCALC.cbl\" \"外部プログラム\"\n" +
                  User("MMM", "\"/s/MMM.cob(30)\"", "RUN", "オブジェクト") +
                  User("ZZZ", "\"/s/ZZZ.cob(20)\"", "RUN", "オブジェクト") +
                  User("AAA", "\"/s/AAA.cob(10)\"", "NEW", "ファクトリ"));
}

TEST(CrossClassToProg, ProgramsInOrder) {
    CQVXCrossDocClassToProg doc;
    doc.AddData("EMPLOYEE", "/s/EMP.cob", "PAYLIST", "/s/PAYLIST.cbl", 12, "", "", 0);
    // The path differs from the first call for EMPLOYEE. The row keeps "/s/EMP.cob", and this call
    // adds just its user.
    doc.AddData("EMPLOYEE", "/s/ELSEWHERE.cob", "PAYCALC", "/s/PAYCALC.cbl", 14, "", "", 0);
    doc.AddData("BONUS", "/s/BON.cob", "PAYCALC", "/s/PAYCALC.cbl", 16, "", "", 0);
    TestRequest request;
    SetCross(request, {});
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(10)\n"
              "  [0] \"BONUS\" \"/s/BON.cob\" \"\"\n" +
                  User("PAYCALC", "\"/s/PAYCALC.cbl(16)\"") + "  [1] \"EMPLOYEE\" \"/s/EMP.cob\" \"\"\n" +
                  User("PAYCALC", "\"/s/PAYCALC.cbl(14)\"") + User("PAYLIST", "\"/s/PAYLIST.cbl(12)\""));
}

// The number after the user name orders the users before their names do: 0 for a class, 1 for a
// method. AAA-METHOD therefore comes last despite its name.
TEST(CrossClassToClass, ClassesBeforeMethods) {
    CQVXCrossDocClassToClass doc;
    doc.AddData("EMPLOYEE", "/s/EMP.cob", "AAA-METHOD", 1, "/s/A.cob", 10, "", "", 0);
    doc.AddData("EMPLOYEE", "/s/EMP.cob", "ZZZ", 0, "/s/Z.cob", 20, "", "", 0);
    doc.AddData("EMPLOYEE", "/s/EMP.cob", "MMM", 0, "/s/M.cob", 30, "", "", 0);
    // A value of -1 gives an empty kind and sorts ahead of 0, so the number has to be compared as
    // signed.
    doc.AddData("EMPLOYEE", "/s/EMP.cob", "ODD", -1, "/s/O.cob", 40, "", "", 0);
    TestRequest request;
    SetCross(request, {});
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(11)\n"
              "  [0] \"EMPLOYEE\" \"/s/EMP.cob\" \"\"\n" +
                  User("ODD", "\"/s/O.cob(40)\"") + User("MMM", "\"/s/M.cob(30)\"", "", "クラス") +
                  User("ZZZ", "\"/s/Z.cob(20)\"", "", "クラス") +
                  User("AAA-METHOD", "\"/s/A.cob(10)\"", "", "メソッド"));
}

// A document without data still writes its table, with no rows.
TEST(CrossUserDocuments, EmptyAndFailingWrites) {
    TestRequest request;
    SetCross(request, {});
    CQVXCrossDocCopyToProg doc;
    EXPECT_EQ(Output(doc, request), "WriteCrossTable(3)\n");
    FillCopies(doc);
    // The writer is told to fail on the table call, and OutputIt must pass that on by returning 0.
    // A null writer or a null request gives the same 0.
    CQVXOutputRecordProc writer;
    writer.FailOn("WriteCrossTable");
    EXPECT_EQ(doc.OutputIt(&writer, &request.View()), 0);
    EXPECT_EQ(doc.OutputIt(nullptr, &request.View()), 0);
    EXPECT_EQ(doc.OutputIt(&writer, nullptr), 0);
}
