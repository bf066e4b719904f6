// The file cross-references: keys, kind and organisation texts, the
// all-files setting and grouping by the collect type.
#include <gtest/gtest.h>

#include <string>

#include "crossref_support.h"
#include "docdata/crossref/CQVXCrossDocFileToClass.h"
#include "docdata/crossref/CQVXCrossDocFileToProg.h"
#include "docdata/crossref/QVXCrossFileTexts.h"

using namespace doctest;
using namespace crosstest;

namespace {

// Derives the source from the program name, so PAYB gives /s/PAYB.cbl, and uses it for both the
// definition and the use. The places carry no copy library.
void Add(CQVXCrossDocFileToProg& doc, const char* file, int32_t type, uint32_t org, const char* prog,
         uint32_t defLine, uint32_t useLine) {
    std::string src = std::string("/s/") + prog + ".cbl";
    EXPECT_EQ(
        doc.AddData(file, type, org, prog, src.c_str(), defLine, "", "", 0, src.c_str(), useLine, "", "", 0),
        1);
}

// The definition is quoted here, but uses must arrive already quoted and separated by commas, so
// that one helper serves users with one use and with several.
std::string User(const std::string& name, const std::string& def, const std::string& uses) {
    return "    user \"" + name + "\" method \"\" property \"\" kind \"\" define [\"" + def + "\"] use [" +
           uses + "]\n";
}

}  // namespace

TEST(CrossFileToProg, AUserKeepsItsFirstDefinitionPlace) {
    CQVXCrossDocFileToProg doc;
    Add(doc, "EMPFILE", 0, 0x00800000, "PAYCALC", 30, 200);
    Add(doc, "EMPFILE", 0, 0x00800000, "PAYCALC", 31, 150);
    TestRequest request;
    SetCross(request, {});
    SetFileSetting(request, 10230030, 2, 0);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(5)\n"
              "  [0] \"EMPFILE\" \"COBOLファイル\" \"インデックス付き編成\"\n" +
                  User("PAYCALC", "/s/PAYCALC.cbl(30)", "\"/s/PAYCALC.cbl(150)\", \"/s/PAYCALC.cbl(200)\""));
}

TEST(CrossFileToProg, TheOrganisationIsPartOfTheKey) {
    CQVXCrossDocFileToProg doc;
    // Arriving larger organisation (unsigned) first.
    Add(doc, "EMPFILE", 0, 0x80000000, "PAYB", 10, 100);
    // Compared as unsigned, 0x00400000 is below 0x80000000, so PAYA comes before PAYB. A signed
    // comparison would see the larger value as negative and swap rows 1 and 2.
    Add(doc, "EMPFILE", 0, 0x00400000, "PAYA", 20, 200);
    // The kind ranks above the organisation in the key: kind 1 with organisation 0 still comes
    // after both rows of kind 0.
    Add(doc, "EMPFILE", 1, 0, "PAYC", 30, 300);
    Add(doc, "ADDRFILE", 0, 0, "PAYA", 40, 400);
    ASSERT_EQ(doc.GetRecordList().GetCount(), 4u);
    TestRequest request;
    SetCross(request, {});
    SetFileSetting(request, 10230030, 2, 0);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(5)\n"
              "  [0] \"ADDRFILE\" \"COBOLファイル\" \"順\"\n" +
                  User("PAYA", "/s/PAYA.cbl(40)", "\"/s/PAYA.cbl(400)\"") +
                  "  [1] \"EMPFILE\" \"COBOLファイル\" \"順\"\n" +
                  User("PAYA", "/s/PAYA.cbl(20)", "\"/s/PAYA.cbl(200)\"") +
                  "  [2] \"EMPFILE\" \"COBOLファイル\" \"印刷\"\n" +
                  User("PAYB", "/s/PAYB.cbl(10)", "\"/s/PAYB.cbl(100)\"") +
                  "  [3] \"EMPFILE\" \"Btrieveファイル\" \"順\"\n" +
                  User("PAYC", "/s/PAYC.cbl(30)", "\"/s/PAYC.cbl(300)\""));
    // Any other collect type: one row per file name, without kind and organisation.
    SetFileSetting(request, 10230030, 1, 0);
    // The three EMPFILE records of the tree become one row whose users are joined in name order,
    // PAYA, PAYB, PAYC. Kind and organisation are blank because the joined records differ in them.
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(5)\n"
              "  [0] \"ADDRFILE\" \"\" \"\"\n" +
                  User("PAYA", "/s/PAYA.cbl(40)", "\"/s/PAYA.cbl(400)\"") + "  [1] \"EMPFILE\" \"\" \"\"\n" +
                  User("PAYA", "/s/PAYA.cbl(20)", "\"/s/PAYA.cbl(200)\"") +
                  User("PAYB", "/s/PAYB.cbl(10)", "\"/s/PAYB.cbl(100)\"") +
                  User("PAYC", "/s/PAYC.cbl(30)", "\"/s/PAYC.cbl(300)\""));
}

TEST(CrossFileToProg, PrintDisplayAndReportFilesNeedTheAllFilesSetting) {
    CQVXCrossDocFileToProg doc;
    Add(doc, "LIST", 3, 0x80000000, "PAYLIST", 10, 100);
    Add(doc, "LIST", 0, 0, "PAYLIST", 10, 110);
    Add(doc, "SCREEN", 4, 0x00020000, "PAYDISP", 10, 100);
    Add(doc, "REPORT", 5, 0x00010000, "PAYREP", 10, 100);
    Add(doc, "ODD", 9, 0, "PAYODD", 10, 100);
    TestRequest request;
    SetCross(request, {});
    SetFileSetting(request, 10230030, 1, 0);
    // Left out entirely: the COBOL file LIST still makes its row alone.
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(5)\n"
              "  [0] \"LIST\" \"\" \"\"\n" +
                  User("PAYLIST", "/s/PAYLIST.cbl(10)", "\"/s/PAYLIST.cbl(110)\"") +
                  "  [1] \"ODD\" \"\" \"\"\n" +
                  User("PAYODD", "/s/PAYODD.cbl(10)", "\"/s/PAYODD.cbl(100)\""));
    SetFileSetting(request, 10230030, 2, 1);
    // Target resource 2 changes the wording of some organisations: 0x80000000 on the print file
    // LIST now reads 物理順編成ファイル instead of 印刷, while organisation 0 stays 順.
    SetTargetResource(request, 2);
    EXPECT_EQ(Output(doc, request),
              "WriteCrossTable(5)\n"
              "  [0] \"LIST\" \"COBOLファイル\" \"順\"\n" +
                  User("PAYLIST", "/s/PAYLIST.cbl(10)", "\"/s/PAYLIST.cbl(110)\"") +
                  "  [1] \"LIST\" \"印刷ファイル\" \"物理順編成ファイル\"\n" +
                  User("PAYLIST", "/s/PAYLIST.cbl(10)", "\"/s/PAYLIST.cbl(100)\"") +
                  "  [2] \"ODD\" \"\" \"順\"\n" +
                  User("PAYODD", "/s/PAYODD.cbl(10)", "\"/s/PAYODD.cbl(100)\"") +
                  "  [3] \"REPORT\" \"報告書ファイル\" \"FORMAT付き印刷\"\n" +
                  User("PAYREP", "/s/PAYREP.cbl(10)", "\"/s/PAYREP.cbl(100)\"") +
                  "  [4] \"SCREEN\" \"表示ファイル\" \"表示\"\n" +
                  User("PAYDISP", "/s/PAYDISP.cbl(10)", "\"/s/PAYDISP.cbl(100)\""));
}

// One organisation value with the two wordings it can get; where the wordings agree, the target
// resource makes no difference to that value.
struct OrgCase {
    uint32_t org;
    const char* other;  // under any target resource but 2
    const char* vsam;   // under the target resource 2
};

class CrossFileOrganization : public ::testing::TestWithParam<OrgCase> {};

// The texts come back in the documents' own encoding and are converted to UTF-8 to compare with
// the literals here.
TEST_P(CrossFileOrganization, TextsInTableOrder) {
    const OrgCase& c = GetParam();
    EXPECT_EQ(platform::text::ToUtf8(QVXCrossFileOrganizationText(c.org, false)), c.other);
    EXPECT_EQ(platform::text::ToUtf8(QVXCrossFileOrganizationText(c.org, true)), c.vsam);
}

// A value with several bits gives several texts joined by a blank: 0x80400000 holds 0x80000000 and
// 0x00400000, hence 印刷 順, or 物理順編成ファイル VSAM順ファイル under target resource 2. Different bits can also
// share a text: 0x0C000000 has two bits but yields 直接編成 once, the same as 0x01000000. A value
// without a known bit falls back to 順.
INSTANTIATE_TEST_SUITE_P(
    Flags, CrossFileOrganization,
    ::testing::Values(OrgCase{0, "順", "順"}, OrgCase{0x0C000000, "直接編成", "直接編成"},
                      OrgCase{0x01000000, "直接編成", "直接編成"},
                      OrgCase{0x80400000, "印刷 順", "物理順編成ファイル VSAM順ファイル"},
                      OrgCase{0x00300000, "相対 索引", "VSAM相対ファイル VSAM索引ファイル"},
                      OrgCase{0x70000000, "ASCII/JISテープファイル バイナリファイル 相対編成",
                              "ASCII/JISテープファイル バイナリファイル 相対編成"},
                      // Later in the table although higher in value: display after line sequential.
                      OrgCase{0x00036000, "RDB索引ファイル 行順 表示 FORMAT付き印刷",
                              "RDB索引ファイル 行順 表示 FORMAT付き印刷"},
                      OrgCase{0x00801000, "インデックス付き編成 整列併合", "インデックス付き編成 整列併合"},
                      // Bits outside the table are ignored.
                      OrgCase{0x00000FFF, "順", "順"}));

// The function returns the kind text and reports through its second argument whether the kind
// needs the all-files setting, which holds for 3 to 5.
TEST(CrossFileToProg, KindTexts) {
    const char* kinds[] = {"COBOLファイル", "Btrieveファイル", "TQXファイル",
                           "印刷ファイル",  "表示ファイル",    "報告書ファイル"};
    for (int type = 0; type <= 5; ++type) {
        bool needsAll = false;
        EXPECT_EQ(platform::text::ToUtf8(QVXCrossFileKindText(type, needsAll)), kinds[type]);
        EXPECT_EQ(needsAll, type >= 3);
    }
    // Starting from true shows that the function clears the flag itself for an unknown kind; a
    // caller need not reset it between calls.
    bool needsAll = true;
    EXPECT_EQ(QVXCrossFileKindText(-1, needsAll), "");
    EXPECT_FALSE(needsAll);
}

// Within a class the method type ranks above the method name: OPEN-FILE with type 0x80 comes after
// READ-REC with type 0x00, although its name sorts first.
TEST(CrossFileToClass, UsersByClassMethodTypeAndMethod) {
    CQVXCrossDocFileToClass doc;
    auto add = [&](const char* cls, uint8_t type, const char* method, uint32_t def, uint32_t use) {
        EXPECT_EQ(doc.AddData("EMPFILE", 0, 0x00800000, cls, type, method, "/s/EMP.cob", def, "/c/EMPFD.cpy",
                              "EMPFD", 2, "/s/EMP.cob", use, "", "", 0),
                  1);
    };
    add("EMPLOYEE", 0x80, "OPEN-FILE", 10, 300);
    add("EMPLOYEE", 0x00, "READ-REC", 10, 200);
    add("EMPLOYEE", 0x00, "", 10, 100);
    // The other definition line, 11, makes no new user; the use at 210 joins the READ-REC user
    // added above.
    add("EMPLOYEE", 0x00, "READ-REC", 11, 210);
    TestRequest request;
    SetCross(request, {});
    SetFileSetting(request, 10630030, 2, 0);
    EXPECT_EQ(
        Output(doc, request),
        "WriteCrossTable(6)\n"
        "  [0] \"EMPFILE\" \"COBOLファイル\" \"インデックス付き編成\"\n"
        "    user \"EMPLOYEE\" method \"\" property \"\" kind \"\" define [\"EMPFD(2)\"] use "
        "[\"/s/EMP.cob(100)\"]\n"
        "    user \"EMPLOYEE\" method \"READ-REC\" property \"\" kind \"オブジェクト\" define [\"EMPFD(2)\"] "
        "use "
        "[\"/s/EMP.cob(200)\", \"/s/EMP.cob(210)\"]\n"
        "    user \"EMPLOYEE\" method \"OPEN-FILE\" property \"\" kind \"ファクトリ\" define [\"EMPFD(2)\"] "
        "use [\"/s/EMP.cob(300)\"]\n");
    // The program document's setting does not apply.
    SetFileSetting(request, 10630030, 0, 0);
    // This setting under the program document's number asks for collect type 2. If the class
    // document read it, the row would show its kind and organisation, so the blank columns checked
    // below prove that it does not.
    SetFileSetting(request, 10230030, 2, 1);
    std::string out = Output(doc, request);
    EXPECT_NE(out.find("[0] \"EMPFILE\" \"\" \"\""), std::string::npos) << out;
}
