// The print-form layout document: fills, archive form and its tables.
#include "docdata/formdocs/CQVXSpcDocLayForms.h"
#include "docdata/tests/formdocs_support.h"
#include "platform/except/exceptions.h"

namespace {

using namespace formdocstest;
using doctest::TestRequest;

// Fills a print-form layout document through its setters and checks what it writes, how it
// survives storing and how it refuses a wrong version. FillForm gives the tests one set of values,
// and its layoutForm argument decides which extra table appears: 64 brings the voucher table 48,
// 160 the partition table 22. The tests then call Write, which records the output as a transcript
// and can make a chosen call fail.
void FillForm(CQVXSpcDocLayForms& doc, uint8_t layoutForm) {
    tagQVXCOMMONINFO info;
    info.path = "/defs/INVOICE.pmd";
    info.name = J("請求書");
    info.kind = 2;
    doc.SetCommonInfo(&info);
    // The thirteen values are matched to the fields by position and come out in the same order as
    // the cells of table 14; 10 becomes "共有しない（5バイト)" and 3 becomes "EUC".
    tagQVXFORMSLAYDEFINEINFO def{66, 136, 2048, 10, 3, '.', ',', 0, layoutForm, 32, 1, 128, 0};
    doc.SetLayFormsDefine(&def);
    tagQVXFORMSLAYDENPYOINFO slip{1, 4, 5, 10, 3, 40, 2};
    doc.SetLayFormsDenpyo(&slip);
    doc.SetstrMetaLayout("/work/FRM0002.emf");
    tagQVXFORMSLAYPAPERINFO paper{164, 3, 1};
    doc.SetLayFormsPaper(&paper);
    tagQVXFORMSLAYPRINTINFO print{1, 192, 224, 3, 128, 1};
    doc.SetLayFormsPrint(&print);
    doc.SetLayFormsOverlay({"OVL1", "OVL2"});
    // A second call adds to the list instead of replacing it, so the cell reads OVL1,OVL2,OVL3.
    doc.SetLayFormsOverlay({"OVL3"});
    // The leading 0xFF is the partition flag, which has no cell; table 22 shows just the four
    // numbers after it.
    tagQVXFORMSLAYITEMGRPPARTINFO part{0xFF, 6, 8, 50, 60};
    doc.SetLayFormsPartition(&part);
    CQVXFormsLayItemGroupInfoArray groups;
    groups.Add({"HEAD", J("頭書き"), 0, 1, 3, 0, 1, 2, 5, 2, 0});
    // 0xFFFF and 0xFF mark unset values and show as empty cells. The position cell joins two parts
    // and keeps its separator even when both are empty.
    groups.Add({"BODY", J("明細行"), 1, 3, 1, 0xFFFF, 0xFFFF, 0xFF, 0xFFFF, 1, 2});
    doc.SetLayFormsItemGrp(groups);
}

TEST(PrintFormLayout, VoucherFormTables) {
    CQVXSpcDocLayForms doc;
    FillForm(doc, 64);
    auto fresh = doctest::RoundTrip(doc);
    ASSERT_EQ(fresh->itemGroups.size(), 2u);
    // No cell shows the flag, so its way through the archive is checked on the member.
    EXPECT_EQ(fresh->partitionFlag, 0xFF);
    TestRequest request;
    SetSpcNameOptions(request, 2, 0);
    Written w = Write(*fresh, request);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.transcript,
              "WriteTable(11)\n  [0] \"請求書\" \"INVOICE.pmd\" \"2\"\n"
              "WriteImage(2, \"/work/FRM0002.emf\", 48, 1)\n"
              "WriteTable(14)\n  [0] \"66\" \"136\" \"2048\" \"共有しない（5バイト)\" \"EUC\" \".\" \",\" "
              "\"しない\" "
              "\"伝票形式\" \"ドット\" \"指定あり\" \"英数字16文字以内\" \"しない\"\n"
              "WriteTable(48)\n  [0] \"1\" \"4\" \"5\" \"10\" \"3\" \"40\" \"2\"\n"
              "WriteTable(19)\n  [0] \"A4\" \"A4→A5\" \"1/8\"\n"
              "WriteTable(20)\n  [0] \"横\" \"両面\" \"手差し\" \"用紙トレイ\" \"指定あり\" \"あり\"\n"
              "WriteTable(21)\n  [0] \"OVL1,OVL2,OVL3\"\n"
              "WriteTable(23)\n"
              "  [0] \"1\" \"HEAD\\n頭書き\" \"固定\\nページ頭書き\" \"3\" \"0\" \"1\" \"行位置\\n5\" "
              "\"改頁\\n0\"\n"
              "  [1] \"2\" \"BODY\\n明細行\" \"浮動\\n明細\" \"1\" \"\" \"\" \"\\n\" \"改行\\n2\"\n");
}

TEST(PrintFormLayout, TotalsPartitionFormWritesThePartitionRow) {
    CQVXSpcDocLayForms doc;
    FillForm(doc, 160);
    TestRequest request;
    Written w = Write(doc, request);
    // The slip values were filled in as well, but with layout form 160 they are not written.
    EXPECT_EQ(w.transcript.find("WriteTable(48)"), std::string::npos);
    EXPECT_NE(w.transcript.find("WriteTable(22)\n  [0] \"6\" \"8\" \"50\" \"60\"\nWriteTable(23)\n"),
              std::string::npos);
    EXPECT_NE(w.transcript.find("\"集計表パーティション形式\""), std::string::npos);
}

TEST(PrintFormLayout, UnfilledFormShowsEmptyCells) {
    CQVXSpcDocLayForms doc;
    TestRequest request;
    Written w = Write(*doctest::RoundTrip(doc), request);
    EXPECT_EQ(w.result, 1);
    // Without data the picture, the overlay table 21 and the group table 23 are left out, while
    // tables 11, 14, 19 and 20 still appear with empty cells.
    EXPECT_EQ(w.transcript,
              "WriteTable(11)\n  [0] \"\" \"\" \"\"\n"
              "WriteTable(14)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n"
              "WriteTable(19)\n  [0] \"\" \"\" \"\"\n"
              "WriteTable(20)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\"\n");
}

TEST(PrintFormLayout, FailuresStopTheOutput) {
    CQVXSpcDocLayForms doc;
    FillForm(doc, 64);
    TestRequest request;
    Written image = Write(doc, request, "WriteImage");
    EXPECT_EQ(image.result, 0);
    EXPECT_EQ(image.transcript.find("WriteTable(14)"), std::string::npos);
    // The sixth table is the overlay one: 11, 14, 48, 19, 20, then 21. Another table written
    // before it would shift this count.
    Written overlay = Write(doc, request, "WriteTable", 6);
    EXPECT_EQ(overlay.result, 0);
    EXPECT_EQ(overlay.transcript.find("WriteTable(23)"), std::string::npos);
}

TEST(PrintFormLayout, VersionsAreChecked) {
    CQVXSpcDocLayForms doc;
    FillForm(doc, 0);
    std::string bytes = doctest::Store(doc);
    const std::string name = "CQVXSpcDocLayFormsItemGroup";
    size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    std::string bad = bytes;
    // The byte after the class name is the first of the element's version.
    bad[at + name.size()] = 3;
    EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocLayForms>(bad), platform::ArchiveException::badSchema);
    // The document's own version: right after the layout base's picture path.
    const std::string path = "/work/FRM0002.emf";
    at = bytes.find(path);
    ASSERT_NE(at, std::string::npos);
    // Starts again from the good bytes, so that the document's version is the one thing wrong.
    bad = bytes;
    bad[at + path.size()] = 5;
    EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocLayForms>(bad), platform::ArchiveException::badSchema);
}

}  // namespace
