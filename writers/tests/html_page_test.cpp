// Pages of the HTML writer: head and body from the template, pending text,
// titles, separators, frame pages, link tables, conversion and escaping of
// texts and link references, and the link rules of the list documents.
#include <gtest/gtest.h>

#include "html_fixture.h"

using namespace htmltest;

namespace {

class HtmlPage : public ::testing::Test {
protected:
    std::string Template(const std::string& body) {
        std::string path = dir.file("BASE_TAG.HTML");
        qvtest::WriteFile(path, body);
        return path;
    }
    // One document page written by f between the head and the foot.
    template <class F>
    std::string Page(F f, const std::string& name = "page.htm") {
        std::string path = dir.file(name);
        EXPECT_EQ(w.Create(path, ""), 1);
        EXPECT_EQ(w.EditHeader(Header("page")), 1);
        f();
        EXPECT_EQ(w.Save(), 1);
        EXPECT_EQ(w.Close(), 1);
        return path;
    }
    qvtest::TempDir dir;
    Peer w;
};

}  // namespace

TEST_F(HtmlPage, HeadAndBodyComeFromTheTemplate) {
    ASSERT_EQ(w.ReadTAGData(Template(kTemplate)), 1);
    std::string path = Page([] {});
    std::string page = StripClock(Text(path));
    EXPECT_EQ(
        page,
        "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n\n<HTML>\n<HEAD>\n\n"
        "<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"TEXT/HTML;CHARSET=X-SJIS\">\n"
        "<META NAME=\"BALDORE_GenerateDate\" content=\"-\">\n"
        "<META NAME=\"BALDORE_GenerateTime\" content=\"-\">\n"
        "<META NAME=\"BALDORE_name\" content=\"ドキュメント\">\n"
        "<META NAME=\"BALDORE_V/L\" content=\"V5.0L10\">\n"
        "<TITLE>page</TITLE>\n</HEAD>\n"
        "<BODY ALINK=\"#FF0000\" BGCOLOR=\"#FFFFFF\" LINK=\"#0000FF\" TEXT=\"#000000\" VLINK=\"#800080\">\n"
        "</BODY>\n</HTML>\n");
    // Every line ends in CR LF.
    std::string bytes = qvtest::ReadFile(path);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
        }
    }
    // The clock lines carry today's date and a time.
    std::string raw = Text(path);
    size_t at = raw.find("GenerateDate\" content=\"") + 23;
    EXPECT_EQ(raw[at + 4], '/');
    EXPECT_EQ(raw[at + 7], '/');
    at = raw.find("GenerateTime\" content=\"") + 23;
    EXPECT_EQ(raw[at + 2], ':');
}

TEST_F(HtmlPage, WithoutTemplateTheHeadHasTheDefaultMetaAndAPlainBody) {
    EXPECT_EQ(w.ReadTAGData(dir.file("missing.html")), 0);
    std::string page = StripClock(Text(Page([] {})));
    EXPECT_NE(
        page.find("<HEAD>\n\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=x-sjis\">\n\n"
                  "<META NAME=\"BALDORE_GenerateDate\""),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("</HEAD>\n<BODY>\n</BODY>\n</HTML>\n"), std::string::npos) << page;
    // A template without an HTTP-EQUIV tag keeps the default too.
    Peer other;
    ASSERT_EQ(other.ReadTAGData(Template("<meta name=\"x\" content=\"y\">\n")), 1);
    EXPECT_EQ(other.Meta(), "");
}

TEST_F(HtmlPage, TemplateTagsAcrossLinesCaseAndValues) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> body;
        const char* meta;
    } cases[] = {
        {"  <meta http-equiv=\"content-type\" content=\"text/html; charset=shift_jis\">\n",
         {},
         "<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"TEXT/HTML; CHARSET=SHIFT_JIS\">"},
        // A tag over two lines is joined without a separator.
        {"<body bgcolor=\"#ffffff\"\n text=black>\n", {{"BGCOLOR", "\"#FFFFFF\""}, {"TEXT", "BLACK"}}, ""},
        {"<META HTTP-EQUIV=A\n>\n", {}, "<META HTTP-EQUIV=A>"},
        // Unquoted values end at a blank or ">"; a missing closing quote
        // leaves the value empty.
        {"<BODY LINK=#00F VLINK=#800>\n", {{"LINK", "#00F"}, {"VLINK", "#800"}}, ""},
        {"<BODY BGCOLOR=\"#FFF>\n", {{"BGCOLOR", ""}}, ""},
        // Names are whole attribute names: ALINK is not LINK, and a value
        // that holds a name is no attribute.
        {"<BODY ALINK=\"#F00\" LINK=\"#00F\">\n", {{"ALINK", "\"#F00\""}, {"LINK", "\"#00F\""}}, ""},
        {"<BODY ALINK=\"#F00\">\n", {{"ALINK", "\"#F00\""}}, ""},
        {"<BODY BACKGROUND=\"TEXT.GIF\">\n", {{"BACKGROUND", "\"TEXT.GIF\""}}, ""},
        // A later META tag replaces the earlier one; a tag left open at the
        // end is dropped.
        {"<META HTTP-EQUIV=\"A\">\n<META HTTP-EQUIV=\"B\">\n<META HTTP-EQUIV=\"C\"\n",
         {},
         "<META HTTP-EQUIV=\"B\">"},
    };
    for (const Case& c : cases) {
        Peer p;
        ASSERT_EQ(p.ReadTAGData(Template(c.text)), 1) << c.text;
        EXPECT_EQ(p.Body(), c.body) << c.text;
        EXPECT_EQ(p.Meta(), c.meta) << c.text;
    }
    // A second template adds to what the first left.
    Peer p;
    p.ReadTAGData(Template("<BODY TEXT=A>\n"));
    p.ReadTAGData(Template("<BODY LINK=B>\n"));
    EXPECT_EQ(p.Body(), (std::map<std::string, std::string>{{"LINK", "B"}, {"TEXT", "A"}}));
}

TEST_F(HtmlPage, GetValueForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"=\"#FFF\" X", "\"#FFF\""},
        {"=  #FFF X", "#FFF"},
        {"=#FFF>", "#FFF"},
        {"=\"#FFF>", ""},
        {"#FFF>", ""},
        {"=#FFF", ""},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(Peer::GetValue(in), want) << in;
}

TEST_F(HtmlPage, BodyAttributesAreWrittenAsSafeValues) {
    ASSERT_EQ(w.ReadTAGData(Template("<BODY BGCOLOR=\"#FFF>\n<BODY TEXT=A&B LINK=#00F>\n")), 1);
    std::string page = Text(Page([] {}));
    EXPECT_NE(page.find("<BODY BGCOLOR=\"\" LINK=#00F TEXT=\"A&amp;B\">\n"), std::string::npos) << page;
}

TEST_F(HtmlPage, PendingTextIsEscapedAndFlushedByTheNextBlock) {
    std::string path = Page([&] {
        EXPECT_EQ(w.WriteString("a < b & \"c\"", 1), 1);
        EXPECT_EQ(w.WriteString(sjis("表示 > 2"), 0), 1);
        // The title does not flush: it comes first.
        EXPECT_EQ(w.WriteDocumentTitle(sjis("モジュール<1>")), 1);
        EXPECT_EQ(w.WritePageSeparate(), 1);
        EXPECT_EQ(w.WriteString("last", 1), 1);
    });
    EXPECT_EQ(
        Joined(BodyLines(path)),
        "<P ALIGN=CENTER><STRONG>【モジュール&lt;1&gt;】</STRONG></P>\n"
        "<P></P>\n<TABLE ALIGN=CENTER>\n<TR>\n<TD NOWRAP>\n<PRE>\n"
        "a &lt; b &amp; &quot;c&quot;\n表示 &gt; 2\n"
        "</PRE>\n</TD>\n</TR>\n</TABLE>\n"
        "<P></P>\n<HR WIDTH=\"100%\" ALIGN=CENTER>\n<P></P>\n"
        "<P></P>\n<TABLE ALIGN=CENTER>\n<TR>\n<TD NOWRAP>\n<PRE>\nlast\n</PRE>\n</TD>\n</TR>\n</TABLE>\n");
    EXPECT_EQ(CheckWellFormed({path}), "");
}

TEST_F(HtmlPage, TitlesAndTheirFailure) {
    std::string path = Page([&] {
        EXPECT_EQ(w.WriteDocumentTitle(""), 1);
        EXPECT_EQ(w.WriteStringTitle(1), 1);
        EXPECT_EQ(w.WriteStringTitle(2), 1);
        w.WriteString("pending", 1);
        // An unknown kind writes the pending text first, then fails.
        EXPECT_EQ(w.WriteStringTitle(3), 0);
        EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWrite);
    });
    std::string body = Joined(BodyLines(path));
    EXPECT_EQ(
        body,
        "<P></P>\n<DIV ALIGN=CENTER>【継承関係】</DIV>\n<P></P>\n<DIV ALIGN=CENTER>【パラメータ情報】</DIV>\n"
        "<P></P>\n<TABLE ALIGN=CENTER>\n<TR>\n<TD NOWRAP>\n<PRE>\npending\n</PRE>\n</TD>\n</TR>\n</TABLE>\n");
}

TEST_F(HtmlPage, FormCaptionStandsInACellAndComesBeforePendingText) {
    std::string path = Page([&] {
        w.WriteString("x", 1);
        EXPECT_EQ(w.WriteFormCaption(sjis("フォーム：F<1>")), 1);
    });
    std::vector<std::string> lines = BodyLines(path);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "<P></P>");
    EXPECT_EQ(lines[1], "<TABLE ALIGN=CENTER>");
    EXPECT_EQ(lines[2], "<TR><TD>フォーム：F&lt;1&gt;</TD></TR>");
    EXPECT_EQ(lines[3], "</TABLE>");
    EXPECT_EQ(lines[4], "<P></P>");  // then the pending text
}

TEST_F(HtmlPage, FramePageHasNoBody) {
    std::string path = dir.file("frame.htm");
    ASSERT_EQ(w.Create(path, ""), 1);
    ASSERT_EQ(w.EditFrameHeader(Header("frame")), 1);
    EXPECT_EQ(w.WriteFrameStart(), 1);
    EXPECT_EQ(w.WriteFrame(sjis("./INDEX-目次(SYS).htm"), "contents"), 1);
    EXPECT_EQ(w.WriteFrame("./a b#1.htm", "main2"), 1);
    EXPECT_EQ(w.WriteFrameEnd(), 1);
    ASSERT_EQ(w.Save(), 1);
    ASSERT_EQ(w.Close(), 1);
    std::string page = Text(path);
    EXPECT_EQ(page.substr(page.find("</HEAD>")),
              "</HEAD>\n<FRAMESET ROWS=\"20%,80%\">\n"
              "<FRAME SRC=\"./INDEX-%E7%9B%AE%E6%AC%A1%28SYS%29.htm\" NAME=\"contents\">\n"
              "<FRAME SRC=\"./a%20b%231.htm\" NAME=\"main2\">\n</FRAMESET>\n</HTML>\n");
    EXPECT_EQ(CheckWellFormed({path}), "");
    // The next page is a document page again.
    std::string next = Page([] {}, "next.htm");
    EXPECT_NE(Text(next).find("</BODY>\n</HTML>\n"), std::string::npos);
}

TEST_F(HtmlPage, LinkTables) {
    std::string path = Page([&] {
        EXPECT_EQ(w.WriteLinkTableStart(), 1);
        EXPECT_EQ(w.WriteLinkTableData(sjis("./プログラム関連/一覧(SYS).htm"), sjis("一覧<全体>"), "main2"),
                  1);
        EXPECT_EQ(w.WriteLinkTableData("./x.htm", "A&B", ""), 1);
        EXPECT_EQ(w.WriteLinkTableEnd(), 1);
    });
    EXPECT_EQ(Joined(BodyLines(path)),
              "<TABLE ALIGN=CENTER WIDTH=100%>\n<TR ALIGN=CENTER>\n"
              "<TD><A "
              "HREF=\"./%E3%83%97%E3%83%AD%E3%82%B0%E3%83%A9%E3%83%A0%E9%96%A2%E9%80%A3/"
              "%E4%B8%80%E8%A6%A7%28SYS%29.htm\" "
              "target=\"main2\">一覧&lt;全体&gt;</A></TD>\n"
              "<TD><A HREF=\"./x.htm\">A&amp;B</A></TD>\n</TR>\n</TABLE>\n");
}

TEST_F(HtmlPage, EncodeLinkKeepsOnlyPlainBytes) {
    // A link names the file in the bytes the file system (UTF-8) holds it
    // under, so "ソ", whose CP932 form ends in the byte of "\", is no
    // separator either.
    EXPECT_EQ(CQVXOutputHtmlProc::EncodeLink(sjis("./ソース/a-b_c.~1.htm")),
              "./%E3%82%BD%E3%83%BC%E3%82%B9/a-b_c.~1.htm");
    EXPECT_EQ(CQVXOutputHtmlProc::EncodeLink("a%b?c\\d"), "a%25b%3Fc%5Cd");
    EXPECT_EQ(CQVXOutputHtmlProc::EscapeText(sjis("ソ&<>\"'")), sjis("ソ&amp;&lt;&gt;&quot;'"));
}

// A comment or name from a source may hold control characters (an escape
// sequence, a form feed): the page leaves them out, and keeps tabs and line
// ends; a double-byte character whose trail byte is below 0x80 stays whole.
TEST_F(HtmlPage, ControlCharactersAreLeftOutOfThePage) {
    EXPECT_EQ(CQVXOutputHtmlProc::EscapeText("A\x01"
                                             "B\x1b[31mC\x7f\tD\r\nE\x0c"
                                             "F"),
              "AB[31mC\tD\r\nEF");
    EXPECT_EQ(CQVXOutputHtmlProc::EscapeText(sjis("ソ\x1f表")), sjis("ソ表"));
    EXPECT_EQ(CQVXOutputHtmlProc::EscapeText(std::string("\0x", 2)), "x");
}

TEST_F(HtmlPage, LFtoBRAndConvertSpace) {
    const std::string br = "<BR>\n";
    struct Case {
        std::string in;
        int blanks;
        std::string want;
    } cases[] = {
        {"a\nb", 1, "a" + br + "b"},
        {"a\r\nb", 1, "a" + br + "b"},
        {"a\n", 1, "a" + br},
        {"   ", 1, "&nbsp;&nbsp;&nbsp;" + br},
        {"   ", 0, "   " + br},
        {"", 1, ""},
        {"a\n  b\n  ", 1, "a" + br + "&nbsp;&nbsp;b" + br + "&nbsp;&nbsp;" + br},
        {"a\n\nb", 0, "a" + br + br + "b"},
        {"\t x", 1, "\t x"},
    };
    for (const Case& c : cases) EXPECT_EQ(w.LFtoBR(c.in, c.blanks), c.want) << c.in;
    EXPECT_EQ(w.ConvertSpace("  a b"), "&nbsp;&nbsp;a b");
    EXPECT_EQ(w.ConvertSpace("a  b"), "a  b");
    EXPECT_EQ(w.ConvertSpace(""), "");
}

TEST_F(HtmlPage, CloseWithoutPageSucceeds) {
    w.WriteString("lost", 1);
    EXPECT_EQ(w.Close(), 1);
    EXPECT_EQ(w.GetErrorCode(), 0);
}

TEST_F(HtmlPage, LinkRulesPerList) {
    Request req(dir.str() + "/", {210040, 210010, 310010, 510010, 1010010});
    w.SetHtmlOption(&req.v);
    EXPECT_EQ(w.IsRegistLinkDocument(220010), 1);
    EXPECT_EQ(w.IsRegistLinkDocument(220020), 1);
    EXPECT_EQ(w.IsRegistLinkDocument(420010), 0);
    EXPECT_EQ(w.IsRegistLinkDocument(920020), 0);
    EXPECT_EQ(w.IsRegistLinkDocument(999999), 0);
    EXPECT_EQ(w.GetLinkKeyword(220010), "PROGRAM-ID");
    EXPECT_EQ(w.GetLinkKeyword(320010), "DESCRIPTOR-NAME");
    EXPECT_EQ(w.GetLinkKeyword(1020010), "HLV-FORM-ID");
    EXPECT_EQ(w.GetLinkKeyword(42), "");
    EXPECT_EQ(w.IsUseLink(320010, "x"), 1);
    EXPECT_EQ(w.IsUseLink(220020, sjis("内部")), 0);
    EXPECT_EQ(w.IsUseLink(220020, ""), 0);

    // The program list links into the program's folder through the name
    // alone and shows the whole cell.
    std::string a = platform::text::ToUtf8(w.GetLinkData(220010, "MAIN1\n" + sjis("説明"), ""));
    EXPECT_EQ(a,
              "<A "
              "HREF=\"./MAIN1/"
              "%E3%83%97%E3%83%AD%E3%82%B0%E3%83%A9%E3%83%A0-%E3%83%95%E3%83%AC%E3%83%BC%E3%83%A0%28SYS-"
              "MAIN1%29.htm\" "
              "target=\"main2\">MAIN1<BR>\n説明</A>");
    // A screen list links by the base name of the definition file.
    std::string s = platform::text::ToUtf8(w.GetLinkData(320010, "/defs/SCR1.SMD", ""));
    EXPECT_NE(s.find("%28SYS-SCR1%29.htm\" target=\"main2\">/defs/SCR1.SMD</A>"), std::string::npos) << s;
    // Names with separators stay inside their folder.
    std::string odd = w.GetLinkData(220010, "a/b", "");
    EXPECT_EQ(odd.find("HREF=\"./a_b/"), 3u) << odd;
    // A page the request does not make gives "./".
    Request flat(dir.str() + "/", {210040}, 2);
    w.SetHtmlOption(&flat.v);
    EXPECT_EQ(w.GetLinkData(620010, "C1", ""), "<A HREF=\"./\" target=\"main2\">C1</A>");
    EXPECT_EQ(w.GetLinkData(999999, "a<b", ""), "a&lt;b");
}
