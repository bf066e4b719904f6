// The form-design-product layout document: fills, archive form, its tables
// and real numbers in each unit.
#include <cfloat>

#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"
#include "docdata/tests/formdocs_support.h"
#include "platform/except/exceptions.h"

namespace {

using namespace formdocstest;
using doctest::TestRequest;

// The layout kind and the unit are the values the callers vary; the rest is fixed. The structs are
// filled by position, so a changed field order in one of them shifts the expected cells. The slip
// and totals measures are both set whatever the kind, so the document itself picks table 59 or 60.
void FillForm(CQVXSpcDocLayQuillets& doc, uint8_t layoutKind, uint8_t unit) {
    tagQVXCOMMONINFO info;
    info.path = "/q/SLIP.fmd";
    info.kind = 1;
    info.unit = unit;
    doc.SetCommonInfo(&info);
    doc.SetAlias(J("伝票").c_str());
    doc.SetstrMetaLayout("/work/FRM0003.emf");
    tagQVXQUILLETSLAYDEFINEINFO def{11.5, 0, 777, 164, 192, 64, 8, 1, layoutKind, '.', ',', 0.13, 128, 8};
    doc.SetLayQuilletsDefine(&def);
    tagQVXQUILLETSLAYZOOMINFO zoom{2, 90, 8, 10, 0, 16};
    doc.SetLayQuilletsZoom(&zoom);
    // DBL_MAX stands for a measure that is not set and gives an empty cell. The 0 after it is a
    // real value here and is written as 0.00inch.
    tagQVXQUILLETSLAYMARGININFO margin{2, 0.5, 4, DBL_MAX, 0};
    doc.SetLayQuilletsMargin(&margin);
    doc.SetLayQuilletsOverlay({"OV1", "OV2"});
    tagQVXQUILLETSLAYINTERFACEINFO iface{4, 0};
    doc.SetLayQuilletsInterface(&iface);
    // 0xFF marks an unset byte. The pair 3 and 0xFF still gives a cell, with its second number
    // left out: 縦(3) , 横(). The colour bytes 0x12, 0x0A and 0xFF are written as hex without
    // leading zeros and without the unset one, which gives 12A.
    tagQVXQUILLETSLAYGRIDINFO grid{16, 64, 3, 0xFF, 5, 5, 1, 0xFF, 0x12, 0x0A, 0xFF, 2, 4};
    doc.SetLayQuilletsGrid(&grid);
    doc.SetLayQuilletsFont(J("明朝,ゴシック"));
    CQVXQltslayPartitionInfoArray parts;
    parts.Add({"PHEAD", 0, 0, 1.5, 8, 0, 2, 128, 0xFF});
    parts.Add({"DETAIL", 1, 2, 0, 0, 16, 0xFF, 0, 0xFF});
    doc.SetLayQuilletsPartition(parts);
    tagQVXQUILLETSLAYDENPYOINFO slip{0, 3, 0, 9};
    doc.SetLayQuilletsDenpyo(&slip);
    tagQVXQUILLETSLAYSYUKEIINFO totals{1, 2, 0, 4};
    doc.SetLayQuilletsSyukei(&totals);
    CQVXQltslayBreakInfoArray breaks;
    breaks.Add({"DEPT", "PHEAD", "PFOOT"});
    doc.SetLayQuilletsBreak(breaks);
}

TEST(FormDesignLayout, VoucherFormInInches) {
    CQVXSpcDocLayQuillets doc;
    FillForm(doc, 3, 0);
    // The reloaded copy is written, not the original, so a field lost in the archive form shows up
    // as a wrong cell.
    auto fresh = doctest::RoundTrip(doc);
    ASSERT_EQ(fresh->partitions.size(), 2u);
    ASSERT_EQ(fresh->breaks.size(), 1u);
    TestRequest request;
    SetSpcNameOptions(request, 1, 1);
    Written w = Write(*fresh, request);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(
        w.transcript,
        "WriteTable(12)\n  [0] \"SLIP\\n伝票\" \"1\"\n"
        "WriteImage(2, \"/work/FRM0003.emf\", 48, 1)\n"
        "WriteTable(15)\n  [0] \"11.50inch\" \"\" \"777\" \"A4\" \"自動\" \"表\" \"プリンタ情報ファイル\" "
        "\"横\" "
        "\"段組み伝票形式\" \".\" \",\" \"1/8\" \"自動\" \"指定しない\"\n"
        "WriteTable(24)\n  [0] \"指定する\" \"90%\" \"任意\" \"10.00inch\" \"\" \"保証しない\"\n"
        "WriteTable(25)\n  [0] \"左綴じ\" \"0.50inch\" \"指定する\" \"\" \"0.00inch\"\n"
        "WriteTable(21)\n  [0] \"OV1,OV2\"\n"
        "WriteTable(56)\n  [0] \"クラス\" \"しない\"\n"
        "WriteTable(57)\n  [0] \"ミリ\" \"する\" \"縦(3) , 横()\" \"縦(5) , 横(5)\" \"実線\" \"12A\" \"\" "
        "\"縦(2) , 横(4)\"\n"
        "WriteTable(58)\n  [0] \"明朝,ゴシック\"\n"
        "WriteTable(26)\n"
        "  [0] \"1\" \"PHEAD\" \"固定\" \"0.00inch\" \"1.50inch\" \"する\" \"改行数:2\" \"改ページ\"\n"
        "  [1] \"2\" \"DETAIL\" \"浮動\" \"2.00inch\" \"\" \"しない\" \"指定なし\" \"改行数:\"\n"
        "WriteTable(59)\n  [0] \"0.00inch\" \"3.00inch\" \"\" \"9.00inch\"\n"
        "WriteTable(61)\n  [0] \"1\" \"DEPT\" \"PHEAD\" \"PFOOT\"\n");
}

// Layout kind 5 leads to the totals table 60 instead of the slip table 59, but the row also needs
// interface kind 4. With kind 0 the table is left out and the output still succeeds.
TEST(FormDesignLayout, TotalsTableRowNeedsTheClassInterface) {
    for (uint8_t kind : {uint8_t(0), uint8_t(4)}) {
        CQVXSpcDocLayQuillets doc;
        FillForm(doc, 5, 16);
        tagQVXQUILLETSLAYINTERFACEINFO iface{kind, 4};
        doc.SetLayQuilletsInterface(&iface);
        TestRequest request;
        Written w = Write(doc, request);
        EXPECT_EQ(w.result, 1);
        EXPECT_EQ(w.transcript.find("WriteTable(59)"), std::string::npos);
        const size_t totals = w.transcript.find("WriteTable(60)\n  [0] \"1.0mm\" \"2.0mm\" \"\" \"4.0mm\"\n");
        EXPECT_EQ(totals != std::string::npos, kind == 4) << int(kind);
    }
}

// A pitch near a sixth, an eighth or a twelfth of an inch is shown as that fraction, judged in the
// document's unit: 25.4 mm / 6 is about 4.2, so 4.2 is 1/6 in millimetres but 4.20inch in inches.
// Other values get the unit's own format, such as 5.0mm or 61dt. DBL_MAX and the unit 32 give an
// empty cell.
TEST(FormDesignLayout, LinePitchByUnit) {
    struct Case {
        uint8_t unit;
        double pitch;
        const char* text;
    } cases[] = {
        {0, 0.17, "1/6"}, {0, 0.13, "1/8"},  {0, 0.08, "1/12"}, {0, 0.2, "0.20inch"}, {16, 4.2, "1/6"},
        {16, 3.2, "1/8"}, {16, 2.1, "1/12"}, {16, 5, "5.0mm"},  {48, 120, "1/6"},     {48, 90, "1/8"},
        {48, 60, "1/12"}, {48, 61, "61dt"},  {16, DBL_MAX, ""}, {32, 4.2, ""},        {0, 4.2, "4.20inch"},
    };
    for (const Case& c : cases) {
        CQVXSpcDocLayQuillets doc;
        // The fields are set directly so that the other thirteen cells of the row stay empty.
        doc.DefUnit = c.unit;
        doc.linePitch = c.pitch;
        TestRequest request;
        Written w = Write(doc, request);
        const std::string row =
            "WriteTable(15)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"" + J(c.text) +
            "\" \"\" \"\"\n";
        EXPECT_NE(w.transcript.find(row), std::string::npos) << int(c.unit) << " " << c.pitch << "\n"
                                                             << w.transcript;
    }
}

// A form without data still gets six tables with empty cells. The layout picture and tables 24,
// 21, 26, 59, 60 and 61 appear only when there is something to show.
TEST(FormDesignLayout, UnfilledFormWritesNoOptionalTables) {
    CQVXSpcDocLayQuillets doc;
    TestRequest request;
    Written w = Write(*doctest::RoundTrip(doc), request);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.transcript,
              "WriteTable(12)\n  [0] \"\" \"\"\n"
              "WriteTable(15)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n"
              "WriteTable(25)\n  [0] \"\" \"\" \"\" \"\" \"\"\n"
              "WriteTable(56)\n  [0] \"\" \"\"\n"
              "WriteTable(57)\n  [0] \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n"
              "WriteTable(58)\n  [0] \"\"\n");
}

TEST(FormDesignLayout, DotGridShowsTheLengthAndNamedColours) {
    CQVXSpcDocLayQuillets doc;
    // For the dot grid the pair 7 and 9 is shown in the seventh cell, not in the third as for the
    // millimetre grid. Colour 47 has a name, which wins over the bytes 1, 2 and 3. A pair that
    // starts with 0xFF, such as 0xFF and 4, leaves its cell empty.
    tagQVXQUILLETSLAYGRIDINFO grid{48, 0, 7, 9, 0xFF, 0xFF, 3, 47, 1, 2, 3, 0xFF, 4};
    doc.SetLayQuilletsGrid(&grid);
    TestRequest request;
    Written w = Write(doc, request);
    EXPECT_NE(w.transcript.find("WriteTable(57)\n  [0] \"ドット\" \"しない\" \"\" \"\" \"破線\" \"暗い青\" "
                                "\"縦(7) , 横(9)\" \"\"\n"),
              std::string::npos)
        << w.transcript;
}

TEST(FormDesignLayout, FailuresAndVersions) {
    CQVXSpcDocLayQuillets doc;
    FillForm(doc, 3, 0);
    TestRequest request;
    // Only WriteTable calls count towards the nine: 12, 15, 24, 25, 21, 56, 57, 58 and then 26.
    Written w = Write(doc, request, "WriteTable", 9);  // the partitions
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.transcript.find("WriteTable(59)"), std::string::npos);
    const std::string bytes = doctest::Store(doc);
    for (const std::string name : {"CQVXSpcDocLayQuilletsPart", "CQVXSpcDocLayQuilletsBreak"}) {
        std::string bad = bytes;
        const size_t at = bad.find(name);
        ASSERT_NE(at, std::string::npos);
        // The element's version follows its class name in the archive, so a 2 written there has to
        // be refused as a bad schema.
        bad[at + name.size()] = 2;
        EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocLayQuillets>(bad), platform::ArchiveException::badSchema);
    }
}

}  // namespace
