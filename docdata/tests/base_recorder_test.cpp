// The recording writer that the document tests compare transcripts with.
#include <gtest/gtest.h>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "request/CQVXOOpKeywordArray.h"
#include "support_docdata.h"
#include "writers/CQVXCsvItemStringData.h"
#include "writers/CQVXCsvToCopyStringData.h"
#include "writers/CQVXFmtStringDataArray.h"
#include "writers/CQVXStringDataArray.h"
#include "writers/testing/CQVXOutputHtmlRecordProc.h"

using namespace doctest;

// Each call becomes one line, with control characters, quotes and backslashes escaped so that a
// line never breaks. Contents of tables follow as indented lines.
TEST(RecordingWriter, CallsAndArgumentsAsLines) {
    CQVXOutputHtmlRecordProc w;
    EXPECT_EQ(w.Create("/out/a.doc", "t.dot"), 1);
    EXPECT_EQ(w.WriteString(J("名前\t\"x\"\\\r\n\x01"), 1), 1);
    CQVXStringDataArray rows;
    // Row -1 opens a new row and row 0 adds to the first one, so the two calls give a single row
    // with the cells "a" and "".
    rows.AddString(-1, "a");
    rows.AddString(0, "");
    EXPECT_EQ(w.WriteTable(7, rows), 1);
    CQVXOOpKeywordArray columns;
    columns.Add(CQVXOOpKeyword("NUMBER", "No.", "", ""), false);
    CQVXFmtStringDataArray lines;
    // The value is shown under the keyword of its column, and the 40 does not appear in the
    // transcript.
    lines.AddString(-1, 40, "1");
    EXPECT_EQ(w.WriteFmtTable(220010, columns, lines), 1);
    CQVXCsvItemStringData item;
    // Only some fields are set; the others must show up as empty strings or empty lists and not be
    // left out.
    item.SetDataItemName("ITEM");
    CQVXCsvResultStringData result;
    result.SetProgName("P");
    result.SetUseLine(CQVXStringArray{"10", "20"});
    item.AddResultItem(result);
    CQVXCsvItemStringDataArray items;
    items.Add(item);
    EXPECT_EQ(w.WriteCrossTable(1, items), 1);
    CQVXCsvToCopyStringData copy;
    copy.SetProgName("P");
    copy.AddCopyname("C1");
    CQVXCsvToCopyStringDataArray copies;
    copies.Add(copy);
    EXPECT_EQ(w.WriteCrossTable(12, copies), 1);
    CQVXFlexComment comment;
    comment.GetLineList().push_back(std::make_unique<CQVXFlexCommentLine>(2));
    comment.GetLineList().back()->AddColumn("c1");
    EXPECT_EQ(w.WriteFlexCommentTable(&comment), 1);
    // A missing comment is recorded as null and counts as a success.
    EXPECT_EQ(w.WriteFlexCommentTable(nullptr), 1);
    w.SetExtInfo(CQVXStringArray{"", "(02)"});
    EXPECT_EQ(w.WriteLinkTableData("a.htm", "A", "_top"), 1);
    EXPECT_EQ(w.GetTranscript(),
              "Create(\"/out/a.doc\", \"t.dot\")\n"
              "WriteString(\"名前\\t\\\"x\\\"\\\\\\r\\n\\x01\", 1)\n"
              "WriteTable(7)\n"
              "  [0] \"a\" \"\"\n"
              "WriteFmtTable(220010)\n"
              "  keywords: NUMBER\n"
              "  [0] NUMBER=\"1\"\n"
              "WriteCrossTable(1)\n"
              "  [0] \"ITEM\" \"\" \"\"\n"
              "    user \"P\" method \"\" property \"\" kind \"\" define [] use [\"10\", \"20\"]\n"
              "WriteCrossTable(12)\n"
              "  [0] \"\" \"P\" \"\" copies [\"C1\"]\n"
              "WriteFlexCommentTable()\n"
              "  [0] kind 2 \"c1\"\n"
              "WriteFlexCommentTable(null)\n"
              "SetExtInfo([\"\", \"(02)\"])\n"
              "WriteLinkTableData(\"a.htm\", \"A\", \"_top\")\n");
}

// FailOn without a number means the first call. Calls are counted per operation, so the failing
// Create does not use up one of WriteString's. Each failure happens once: the third string
// succeeds again.
TEST(RecordingWriter, ChosenCallsFail) {
    CQVXOutputRecordProc w;
    w.FailOn("WriteString", 2);
    w.FailOn("Create");
    EXPECT_EQ(w.Create("a", ""), 0);
    EXPECT_EQ(w.WriteString("1", 0), 1);
    // The successful WriteString leaves the error of the failed Create in place.
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    EXPECT_EQ(w.WriteString("2", 0), 0);
    EXPECT_EQ(w.WriteString("3", 0), 1);
    EXPECT_EQ(w.GetLines()[2], "WriteString(\"2\", 0) -> 0");
    // A document created afresh starts without the old reason.
    EXPECT_EQ(w.Create("b", ""), 1);
    EXPECT_EQ(w.GetErrorCode(), 0);
    w.ClearTranscript();
    EXPECT_EQ(w.GetTranscript(), "");
}
