// The cover page: its archive form, the HTML tables and the keyword list
// handed to the other writers.
#include <gtest/gtest.h>

#include "docdata/base/CQVXUtyDocCover.h"
#include "request/CQVXOOpOutSystemStructInf.h"
#include "support_docdata.h"
#include "writers/testing/CQVXOutputHtmlRecordProc.h"

using namespace doctest;

namespace {

// The arguments run ID, name, alias, value. The HTML table heads a row with the alias when there
// is one and with the name otherwise, so alias "名称" wins over "システム名", while an empty alias leaves
// "システムID" as the heading.
CQVXOOpKeyword Kw(const char* id, const std::string& name, const std::string& alias,
                  const std::string& value) {
    return CQVXOOpKeyword(id, name.c_str(), alias.c_str(), value.c_str());
}

// A system with two sub-systems, the database linked to the first.
class CoverTest : public ::testing::Test {
protected:
    // The link is given as "sub1" although the sub-system is entered as "SUB1". The table test
    // still expects the link on that row, so the lookup has to ignore case.
    void SetUp() override {
        m_request.Request().GetExtractInfObject()->SetOuputStyle(1);
        SetSystem(2, "sub1",
                  {Kw("SYSTEM-ID", J("システムID"), "", "S01"),
                   Kw("SYSTEM-NAME", J("システム名"), J("名称"), J("給与")),
                   Kw("SYSTEM-OUTLINE", J("システム概要"), "", J("月次\n処理"))});
    }

    // Builds a new structure and hands it to the request, so a test can call this again to take
    // the place of what SetUp gave. Only the link and the system's keywords vary; both sub-systems
    // stay the same for every caller.
    void SetSystem(uint8_t linkKind, const std::string& link, const std::vector<CQVXOOpKeyword>& system) {
        CQVXOOpOutSystemStructInf s;
        s.SetDBLinkKind(linkKind);
        s.SetDBLink(link);
        s.AddSystem(SystemNode("SYS", system), 0);
        s.AddSubSystem(SystemNode("SUB1", {Kw("SUBSYSTEM-ID", J("サブシステムID"), "", "A01"),
                                           Kw("SUBSYSTEM-NAME", J("サブシステム名"), "", J("人事"))}),
                       0);
        // This sub-system has no name keyword, which is why its row in the sub-system table ends
        // in an empty cell.
        s.AddSubSystem(SystemNode("SUB2", {Kw("SUBSYSTEM-ID", J("サブシステムID"), "", "B02")}), 0);
        m_request.Request().GetOutputInfObject()->SetSystemStructInf(s);
    }

    void SetCommonKeywords(const std::vector<CQVXOOpKeyword>& keywords) {
        // Works on a copy of the common information and sets it back whole, so that only the
        // keyword list changes.
        CQVXOOpOutCommonInf common = m_request.Request().GetOutputInf().GetCommonInf();
        CQVXOOpKeywordArray list;
        for (const CQVXOOpKeyword& k : keywords) list.Add(k, false);
        common.SetKeywords(list);
        m_request.Request().GetOutputInfObject()->SetCommonInf(common);
    }

    // Each call records into a writer of its own, so transcripts never mix. The result must be 1
    // even when nothing is written, as for an unknown sub-system.
    std::string Html(const CQVXUtyDocCover& cover) {
        CQVXOutputHtmlRecordProc html;
        EXPECT_EQ(cover.OutputHtml(html, m_request.View()), 1);
        return html.GetTranscript();
    }

    // Kind and document number go together: kind 2 is the sub-system cover with 110020, and any
    // other kind gets 110010.
    static CQVXUtyDocCover Cover(int kind, const std::string& text) {
        CQVXUtyDocCover cover;
        cover.SetDocumentNum(kind == 2 ? 110020 : 110010);
        cover.SetInf(kind, text);
        return cover;
    }

    TestRequest m_request;
};

// The protected keyword operations.
class CoverProbe : public CQVXUtyDocCover {
public:
    using CQVXUtyDocCover::GetAllKeyword;
    using CQVXUtyDocCover::GetDefaultSystemKeyword;
};

}  // namespace

TEST_F(CoverTest, ArchiveFormAfterTheBasePart) {
    CQVXUtyDocCover cover = Cover(2, J("人事"));
    // After the base part come the cover's own version 1, the kind as four bytes and the text with
    // its length prefix.
    EXPECT_EQ(Store(cover), BasePart(110020) + Dword(1) + Dword(2) + Str(J("人事")));
    auto back = RoundTrip(cover);
    EXPECT_EQ(back->GetCoverKind(), 2);
    EXPECT_EQ(back->GetCoverText(), J("人事"));
    EXPECT_TRUE(*back == cover);
    // Everything but the cover's version is valid here, so the bad schema can only come from the 2
    // in that place.
    EXPECT_EQ(LoadFailure<CQVXUtyDocCover>(BasePart() + Dword(2) + Dword(1) + Str("X")),
              platform::ArchiveException::badSchema);
    // Number and kind stay equal, so the longer text alone has to make the covers differ.
    CQVXUtyDocCover other = cover;
    other.SetInf(2, J("人事") + "x");
    EXPECT_FALSE(other == cover);
    // A cover that was never set stores kind 0 and an empty text. It goes through a load first, so
    // both values must also survive reading.
    EXPECT_EQ(Store(*RoundTrip(*std::make_unique<CQVXUtyDocCover>())),
              BasePart() + Dword(1) + Dword(0) + Str(""));
}

TEST_F(CoverTest, SystemCoverWritesItsTableAndTheSubSystems) {
    // The expected link is built with the request's own naming for the sub-system's page, so the
    // test does not fix the naming scheme. The assertion keeps an empty name from matching an
    // empty link.
    std::string target;
    GetFilename(m_request->CreateHtmlFilename(110020, "", "SUB1", "htm", 2, ""), target);
    ASSERT_FALSE(target.empty());
    // The system's name comes first and its ID second, although SetSystem got them the other way
    // round. In the second table the linked row shows the sub-system's own name SUB1 and not its
    // ID A01, while the row without a link shows the ID B02. The recorded text is UTF-8, hence the
    // conversion of the target.
    EXPECT_EQ(Html(Cover(1, J("給与"))),
              "WriteTableStart(-1, 500, 1, 0)\n"
              "WriteRowStart()\n"
              "WriteTableHeadData(\"名称\", 30)\n"
              "WriteTableData(\"給与\", 3, 70)\n"
              "WriteRowEnd()\n"
              "WriteRowStart()\n"
              "WriteTableHeadData(\"システムID\", 30)\n"
              "WriteTableData(\"S01\", 3, 70)\n"
              "WriteRowEnd()\n"
              "WriteRowStart()\n"
              "WriteTableHeadData(\"システム概要\", 30)\n"
              "WriteTableData(\"月次\\n処理\", 3, 70)\n"
              "WriteRowEnd()\n"
              "WriteTableEnd()\n"
              "WriteTableStart(70, -1, -1, 1)\n"
              "WriteRowStart()\n"
              "WriteTableData(\"1\", 0, -1)\n"
              "WriteLinkTableData(\"" +
                  platform::text::ToUtf8(target) +
                  "\", \"SUB1\", \"_top\")\n"
                  "WriteTableData(\"人事\", 0, -1)\n"
                  "WriteRowEnd()\n"
                  "WriteRowStart()\n"
                  "WriteTableData(\"2\", 0, -1)\n"
                  "WriteTableData(\"B02\", 0, -1)\n"
                  "WriteTableData(\"\", 0, -1)\n"
                  "WriteRowEnd()\n"
                  "WriteTableEnd()\n");
}

TEST_F(CoverTest, SubSystemCoverWritesOnlyItsOwnTable) {
    // The values are those of the sub-system found by the cover's text. There is no outline
    // keyword, so there is no outline row, and no list of sub-systems follows the table.
    EXPECT_EQ(Html(Cover(2, "SUB1")),
              "WriteTableStart(-1, 500, 1, 0)\n"
              "WriteRowStart()\n"
              "WriteTableHeadData(\"サブシステム名\", 30)\n"
              "WriteTableData(\"人事\", 3, 70)\n"
              "WriteRowEnd()\n"
              "WriteRowStart()\n"
              "WriteTableHeadData(\"サブシステムID\", 30)\n"
              "WriteTableData(\"A01\", 3, 70)\n"
              "WriteRowEnd()\n"
              "WriteTableEnd()\n");
    // A sub-system the request does not know gives an empty table: nothing.
    EXPECT_EQ(Html(Cover(2, "NONE")), "");
}

TEST_F(CoverTest, WithoutOutlineOrLinkOnlyTheSystemTable) {
    // Link kind 1 instead of 2 drops the sub-system table, although the link names an existing
    // sub-system. The keywords come name first here and ID first in SetUp, and the rows have the
    // same order in both cases. The cover's text is empty, so the values must come from the
    // request.
    SetSystem(1, "SUB1",
              {Kw("SYSTEM-NAME", J("システム名"), "", "N"), Kw("SYSTEM-ID", J("システムID"), "", "I")});
    EXPECT_EQ(Html(Cover(1, "")),
              "WriteTableStart(-1, 500, 1, 0)\n"
              "WriteRowStart()\n"
              "WriteTableHeadData(\"システム名\", 30)\n"
              "WriteTableData(\"N\", 3, 70)\n"
              "WriteRowEnd()\n"
              "WriteRowStart()\n"
              "WriteTableHeadData(\"システムID\", 30)\n"
              "WriteTableData(\"I\", 3, 70)\n"
              "WriteRowEnd()\n"
              "WriteTableEnd()\n");
}

TEST_F(CoverTest, FirstFailingCallEndsTheTables) {
    // A complete output has 26 lines: 14 for the system table with its three rows and 12 for the
    // sub-system table with its two. The failing call is recorded too, so lines counts up to and
    // including it. The occurrence counts calls of that one operation: the sixth WriteTableData is
    // the "2" of the second row, after three system values, "1" and "人事", because the link cell is
    // an operation of its own.
    struct Case {
        const char* operation;
        int occurrence;
        int result;
        const char* lastLine;
        size_t lines;
    } cases[] = {
        {"WriteTableStart", 1, 0, "WriteTableStart(-1, 500, 1, 0) -> 0", 1},
        {"WriteTableHeadData", 2, 0, "WriteTableHeadData(\"システムID\", 30) -> 0", 7},
        // The value cell's answer is not looked at.
        {"WriteTableData", 1, 1, "WriteTableEnd()", 26},
        // In the sub-system table the row's data cell stops everything.
        {"WriteTableData", 6, 0, "WriteTableData(\"2\", 0, -1) -> 0", 22},
        {"WriteTableEnd", 2, 0, "WriteTableEnd() -> 0", 26},
        {"WriteTableEnd", 1, 0, "WriteTableEnd() -> 0", 14},
    };
    for (const Case& c : cases) {
        CQVXOutputHtmlRecordProc html;
        // A new writer for each case starts the count of occurrences from the beginning.
        html.FailOn(c.operation, c.occurrence);
        EXPECT_EQ(Cover(1, "").OutputHtml(html, m_request.View()), c.result) << c.operation << c.occurrence;
        // Stops the test on a wrong count, so that back() is not taken from an empty list and the
        // transcript shows where the output ended.
        ASSERT_EQ(html.GetLines().size(), c.lines) << html.GetTranscript();
        EXPECT_EQ(html.GetLines().back(), c.lastLine);
        // The error code is compared only where the cover reports failure; the ignored value cell
        // returns 1 and leaves nothing to check here.
        if (!c.result) {
            EXPECT_EQ(html.GetErrorCode(), CQVXOutputProc::errWrite);
        }
    }
}

TEST_F(CoverTest, OtherWritersGetTheKeywordList) {
    // The system brings along a sub-system and a process keyword with old values. On a system
    // cover these are blanked in their places: alias "a" and both "stale" values must be gone from
    // the list.
    SetSystem(2, "SUB1",
              {Kw("SYSTEM-ID", J("システムID"), "", "S01"), Kw("SYSTEM-NAME", J("システム名"), "", "own"),
               Kw("SUBSYSTEM-ID", J("サブシステムID"), "a", "stale"),
               Kw("PROCESS-NAME", J("プロセス名"), "", "stale")});
    // Common keywords are merged last. SYSTEM-NAME exists already and is replaced in its place,
    // name and value alike; the other two are new and go to the end, the creation date with the
    // current time instead of "old".
    SetCommonKeywords({Kw("SYSTEM-NAME", "N", "", "common"),
                       Kw("DOCUMENT-CREATE-DATE", J("作成日時"), "", "old"), Kw("COMPANY", "C", "", "K")});
    // Every one of these output types must give the same list, so writer and cover are made anew
    // for each. Type 4 is left out because it is the HTML type, which has its own test below.
    for (uint8_t type : {1, 2, 3, 5, 6}) {
        m_request.SetSpcOutputType(type);
        CQVXOutputRecordProc writer;
        CQVXUtyDocCover cover = Cover(1, "SYS");
        EXPECT_EQ(cover.OutputIt(&writer, &m_request.View()), 1);
        // The four keywords of the system keep their order, then the missing sub-system and
        // process keywords follow with empty values, then the new common ones. MaskTime puts <now>
        // where the time stands, as that differs from run to run.
        EXPECT_EQ(MaskTime(writer.GetTranscript()),
                  "ReplaceTextA()\n"
                  "  SYSTEM-ID name=\"システムID\" alias=\"\" value=\"S01\"\n"
                  "  SYSTEM-NAME name=\"N\" alias=\"\" value=\"common\"\n"
                  "  SUBSYSTEM-ID name=\"サブシステムID\" alias=\"\" value=\"\"\n"
                  "  PROCESS-NAME name=\"プロセス名\" alias=\"\" value=\"\"\n"
                  "  SUBSYSTEM-NAME name=\"サブシステム名\" alias=\"\" value=\"\"\n"
                  "  SUBSYSTEM-OUTLINE name=\"サブシステム概要\" alias=\"\" value=\"\"\n"
                  "  PROCESS-ID name=\"プロセスID\" alias=\"\" value=\"\"\n"
                  "  PROCESS-OUTLINE name=\"プロセス概要\" alias=\"\" value=\"\"\n"
                  "  DOCUMENT-CREATE-DATE name=\"作成日時\" alias=\"\" value=\"<now>\"\n"
                  "  COMPANY name=\"C\" alias=\"\" value=\"K\"\n")
            << int(type);
    }
}

TEST_F(CoverTest, SubSystemCoverKeepsItsSubSystemKeywords) {
    m_request.SetSpcOutputType(2);
    CQVXOutputRecordProc writer;
    // With the single writer call failing, the cover must return 0. The recorder still lists the
    // keywords it was handed, so the same run shows the list as well.
    writer.FailOn("ReplaceTextA");
    // The text "sub1" finds SUB1 regardless of case. On this cover only the process level is
    // blanked; system and sub-system keep their values, and the sub-system outline is missing
    // because nobody supplied it. No common keywords are set, so there is no creation date either.
    EXPECT_EQ(Cover(2, "sub1").OutputIt(&writer, &m_request.View()), 0);
    EXPECT_EQ(writer.GetTranscript(),
              "ReplaceTextA() -> 0\n"
              "  SYSTEM-ID name=\"システムID\" alias=\"\" value=\"S01\"\n"
              "  SYSTEM-NAME name=\"システム名\" alias=\"名称\" value=\"給与\"\n"
              "  SYSTEM-OUTLINE name=\"システム概要\" alias=\"\" value=\"月次\\n処理\"\n"
              "  SUBSYSTEM-ID name=\"サブシステムID\" alias=\"\" value=\"A01\"\n"
              "  SUBSYSTEM-NAME name=\"サブシステム名\" alias=\"\" value=\"人事\"\n"
              "  PROCESS-ID name=\"プロセスID\" alias=\"\" value=\"\"\n"
              "  PROCESS-NAME name=\"プロセス名\" alias=\"\" value=\"\"\n"
              "  PROCESS-OUTLINE name=\"プロセス概要\" alias=\"\" value=\"\"\n");
}

TEST_F(CoverTest, HtmlTypeWithAnotherWriterTakesTheKeywordPath) {
    // The output type alone does not choose the tables: with type 4 and a writer that is not an
    // HTML writer the cover still hands over its keywords. Without a writer it returns 0.
    m_request.SetSpcOutputType(4);
    CQVXOutputRecordProc writer;
    EXPECT_EQ(Cover(1, "SYS").OutputIt(&writer, &m_request.View()), 1);
    ASSERT_FALSE(writer.GetLines().empty());
    EXPECT_EQ(writer.GetLines()[0], "ReplaceTextA()");
    EXPECT_EQ(Cover(1, "SYS").OutputIt(nullptr, &m_request.View()), 0);
}

TEST_F(CoverTest, KeywordOperations) {
    CoverProbe probe;
    // Without a list to fill, the operation reports 0.
    EXPECT_EQ(probe.GetAllKeyword(&m_request.View(), nullptr), 0);
    CQVXOOpKeywordArray list;
    list.Add(Kw("SYSTEM-ID", "x", "y", "kept"), false);
    list.Add(Kw("PROCESS-ID", "x", "y", "blanked"), false);
    // Two keywords are there and six belong to the two levels asked for, so four are appended.
    // Existing ones stay where they are but get the default name, an empty alias and an empty
    // value; even "kept" is cleared. The sub-system level is not in the mask, so none of its
    // keywords appear.
    EXPECT_EQ(
        probe.GetDefaultSystemKeyword(CQVXUtyDocCover::levelSystem | CQVXUtyDocCover::levelProcess, list), 1);
    // The loop below reads six entries, so a shorter list has to end the test here.
    ASSERT_EQ(list.GetSize(), 6);
    const char* ids[] = {"SYSTEM-ID",      "PROCESS-ID",   "SYSTEM-NAME",
                         "SYSTEM-OUTLINE", "PROCESS-NAME", "PROCESS-OUTLINE"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list.GetAt(i).GetKeywordID(), ids[i]);
    EXPECT_EQ(list.GetAt(0).GetKeywordValue(), "");
    EXPECT_EQ(list.GetAt(0).GetKeywordName(), J("システムID"));
    EXPECT_EQ(list.GetAt(1).GetKeywordAlias(), "");
}
