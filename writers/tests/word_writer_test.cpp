// The Word writer's operations on the Word server: starting, documents from
// the template, texts, keywords, saving, printing and every error code.
#include <functional>

#include "platform/com/ole_variant.h"
#include "word_support.h"

namespace {

using namespace wordtest;
using platform::com::COleVariant;
namespace stdfs = std::filesystem;

// The length is compared first because the subtraction is unsigned: with a tail longer than s it
// would wrap, and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string HeaderText(Writer& w, bool footer = false) {
    // Reads the first section only, and there item 1, Word's primary header or footer. The text
    // returned ends with the paragraph mark, which the expected texts include.
    CQVXWord_Section section(CQVXWord_Sections(w.Active().GetSections()).Item(1));
    CQVXWord_HeadersFooters hf(footer ? section.GetFooters() : section.GetHeaders());
    return CQVXWord_Range(CQVXWord_HeaderFooter(hf.Item(1)).GetRange()).GetText();
}

TEST(WordWriter, ExecWordOnceAndQuitKeepsTheEndedWord) {
    Ole ole;
    Writer w;
    EXPECT_EQ(w.GetWordVersion(), 0);
    ASSERT_EQ(w.ExecWord(), 1);
    EXPECT_EQ(w.GetWordVersion(), 16);
    // A writer starts Word once. The second call fails although Word is running, and the call
    // after QuitWord fails as well, so a new start needs a new writer.
    EXPECT_EQ(w.ExecWord(), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWordStart);
    // QuitWord returns nothing, so the error code is the only sign of how it went. A success does
    // not reset the code: the errWordStart seen below is still that of the refused second start.
    w.QuitWord();
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWordStart);  // the quit itself succeeded
    EXPECT_EQ(w.ExecWord(), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWordStart);
}

TEST(WordWriter, DefaultSettingsComeFromTheTemplatesSettingsTable) {
    Started s(false);
    QVXDefSettings read;
    read.TitleTextureColor = 77;  // not a Word field: left as it was
    ASSERT_EQ(s.w.GetDefaultSettings(TemplatePath(), read), 1);
    QVXDefSettings expected = DefaultLook();
    expected.TitleTextureColor = 77;
    // The values stored in the template must equal those of DefaultLook; a change to one needs the
    // same change to the other.
    EXPECT_EQ(read, expected);
    // The template is closed again: no document is left open.
    EXPECT_THROW(s.w.Active(), platform::Exception);

    // A template whose only table has 8 rows leaves the record alone.
    {
        COleVariant none(""), no(int16_t(0));
        CQVXWord_Document doc(s.w.Documents().Add(&none, &no));
        CQVXWord_Range end(doc.GetContent());
        // Collapse with 0 shrinks the range to its end. A table added to a range that is not
        // collapsed would replace the range.
        end.Collapse(&no);
        CQVXWord_Table(CQVXWord_Tables(doc.GetTables()).Add(end, 8, 2));
        // 14 is Word's file format for a template without macros, which goes with the .dotx name.
        COleVariant name(s.dir.file("eight.dotx")), fmt(int16_t(14)), e("");
        doc.SaveAs(&name, &fmt, &no, &e, &no, &e, &no, &no, &no, &no, &no);
        COleVariant v;
        // Closed before the writer reads the file, so that GetDefaultSettings works from what was
        // saved and not from a document still open.
        doc.Close(&v, &v, &v);
    }
    QVXDefSettings untouched;
    untouched.OutputFontName = "x";
    // A template without a full settings table is no error: the call returns 1 and the record
    // keeps what the caller put in, here the font name and the default 0.
    ASSERT_EQ(s.w.GetDefaultSettings(s.dir.file("eight.dotx"), untouched), 1);
    EXPECT_EQ(untouched.OutputFontName, "x");
    EXPECT_EQ(untouched.TitleTexturePattern, 0);
}

TEST(WordWriter, SaveChoosesTheFormatByTheLastFourCharacters) {
    Started s(false);
    // The dot is not looked at: "designdocx" ends in "docx" and gets the newer format. Upper and
    // lower case count the same. "design.doc" ends in ".doc" and gets the older one.
    struct Case {
        const char* name;
        bool newFormat;
    } cases[] = {{"design.docx", true}, {"DESIGN.DOCX", true}, {"designdocx", true}, {"design.doc", false}};
    // Without LibreOffice the older format cannot be written: that is how
    // the format asked for shows.
    qvtest::ScopedEnv noSoffice("QVX_SOFFICE", s.dir.file("no-soffice"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = s.dir.file(c.name);
        ASSERT_EQ(s.w.Create(path, TemplatePath()), 1);
        ASSERT_EQ(s.w.WriteString("body", 1), 1);
        EXPECT_EQ(s.w.Save(), c.newFormat ? 1 : 0);
        if (c.newFormat) {
            EXPECT_EQ(qvtest::ReadFile(path).substr(0, 2), "PK");
        } else {
            EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errSave);
            // A failed save must not leave a partly written file under the target name.
            EXPECT_FALSE(stdfs::exists(path));
        }
        // Close succeeds after a failed Save too, which lets the same writer go on to the next
        // name.
        EXPECT_EQ(s.w.Close(), 1);
        s.w.RemoveBackup();
    }
}

TEST(WordWriter, TextsTitlesAndPageBreaksGoToTheEnd) {
    Started s;
    std::string before = s.w.Text();
    // An empty text writes nothing at all, not even the paragraph mark that the second argument
    // asks for.
    EXPECT_EQ(s.w.WriteString("", 1), 1);
    EXPECT_EQ(s.w.Text(), before);
    EXPECT_EQ(s.w.WriteString(sjis("プログラム概要"), 1), 1);
    // The second argument decides whether a paragraph mark follows: "a" with 0 and "b" with 1
    // become one paragraph, "ab".
    EXPECT_EQ(s.w.WriteString("a", 0), 1);
    EXPECT_EQ(s.w.WriteString("b", 1), 1);
    EXPECT_EQ(s.w.WriteStringTitle(1), 1);
    EXPECT_EQ(s.w.WriteStringTitle(2), 1);
    // The last "\r" belongs to the document itself, which always ends in a paragraph mark. A text
    // written with a mark of its own therefore leaves two at the end.
    EXPECT_TRUE(EndsWith(s.w.Text(), sjis("プログラム概要") + "\rab\r" + sjis("【継承関係】") + "\r" +
                                         sjis("【パラメータ情報】") + "\r\r"));
    EXPECT_EQ(s.w.WritePageSeparate(), 1);
    EXPECT_EQ(s.w.WriteString("next", 1), 1);
    // The break shows as "\f" and is followed by a paragraph mark, so the next text starts a new
    // paragraph.
    EXPECT_TRUE(EndsWith(s.w.Text(), "\f\rnext\r\r"));
    EXPECT_EQ(s.w.DeleteLastCharacter(), 1);
    EXPECT_TRUE(EndsWith(s.w.Text(), "\f\rnext\r"));
    // Titles 1 and 2 have texts, 3 has none. For a title this is an error, whereas WriteImage with
    // an unknown caption number reports success.
    EXPECT_EQ(s.w.WriteStringTitle(3), 0);
    EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errWrite);
}

TEST(WordWriter, PicturesHaveTheirCaptionAndOneOrTwoLineBreaks) {
    Started s;
    std::string emf = MakePicture(s.dir.file("DRE1.emf"), "01 REC");
    std::string before = s.w.Text();
    EXPECT_EQ(s.w.WriteImage(6, emf, 96, 1), 1);  // no such caption: nothing at all
    EXPECT_EQ(s.w.Text(), before);
    EXPECT_EQ(s.w.WriteImage(2, emf, 96, 1), 1);
    // Word shows an inline picture as the character 1 in the text. After it come two line breaks
    // for a last argument of 1, or one for 0, and then the mark that ends the document.
    EXPECT_TRUE(EndsWith(s.w.Text(), sjis("【レイアウト】") + "\r\x01\r\r\r"));
    EXPECT_EQ(s.w.WriteImage(4, emf, 96, 0), 1);
    // Number 4 adds the picture without a caption: it stands directly in the paragraph that the
    // first picture left open.
    EXPECT_TRUE(EndsWith(s.w.Text(), "\x01\r\r\x01\r\r"));
    EXPECT_EQ(s.w.WriteImage(1, s.dir.file("missing.emf"), 16, 1), 0);
    EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errImage);
}

TEST(WordWriter, KeywordsReplaceTheirMarkersInHeadersFootersAndBody) {
    Started s;
    // Each character is two bytes in CP932, so the value has 600 bytes. The header keeps the first
    // 500, which is 250 whole characters.
    std::string longValue;
    for (int i = 0; i < 300; ++i) longValue += sjis("あ");
    CQVXOOpKeywordArray keywords;
    keywords.Add(Keyword("SYSTEM-NAME", sjis("システム名"), "", longValue), false);
    // A value holding its own marker is put in once, not again and again.
    keywords.Add(Keyword("DOCUMENT-TITLE", sjis("文書名"), "", "&&DOCUMENT-TITLE"), false);
    keywords.Add(Keyword("DOCUMENT-CREATE-DATE", sjis("作成日"), "", "2026/01/02"), false);
    keywords.Add(Keyword("PROGRAM-ID", sjis("プログラムID"), sjis("PGM名"), "PAY01"), false);
    ASSERT_EQ(s.w.EditHeaderFooter(keywords), 1);
    EXPECT_EQ(HeaderText(s.w), longValue.substr(0, 500) + "  &&DOCUMENT-TITLE\r");
    EXPECT_EQ(HeaderText(s.w, true), "2026/01/02\r");

    // "##" puts in the keyword's alias or, when that is empty, its name; "&&" puts in the value.
    // SYSTEM-NAME has no alias and shows its name, PROGRAM-ID shows PGM名 and then PAY01. The
    // marker in small letters stays, because case matters.
    ASSERT_EQ(s.w.WriteString("##SYSTEM-NAME &&system-name ##PROGRAM-ID &&PROGRAM-ID", 1), 1);
    ASSERT_EQ(s.w.ReplaceTextA(keywords), 1);
    EXPECT_TRUE(EndsWith(s.w.Text(), sjis("システム名") + " &&system-name " + sjis("PGM名") + " PAY01\r\r"));
}

TEST(WordWriter, TextWithoutMarkersIsNotSearched) {
    Started s;
    CQVXOOpKeywordArray keywords;
    keywords.Add(Keyword("X", "x", "", "y"), false);
    // With this fault a search in the document fails, so a result of 1 proves that none was made.
    // The keyword list is not empty, so it is the text without markers that spares the search.
    Fail("Word.Find", 0x1E, MemberKind::Method);
    ASSERT_EQ(s.w.WriteString("plain text", 1), 1);
    EXPECT_EQ(s.w.ReplaceTextA(keywords), 1);
    // The counter-check: a text with a marker does start the search, and the fault now shows as
    // errWrite.
    ASSERT_EQ(s.w.WriteString("&&X", 1), 1);
    EXPECT_EQ(s.w.ReplaceTextA(keywords), 0);
    EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errWrite);
}

// A document that fails before its body is written leaves the old file
// where it was, although the output controller neither closes nor restores.
TEST(WordWriter, FailedHeaderOrCreateBringsTheOldDocumentBack) {
    // The two runs fail at different points: one after Create has succeeded, the other inside
    // Create while the new document is being set up. Both must end in the same state.
    for (bool header : {true, false}) {
        SCOPED_TRACE(header ? "header" : "create");
        Started s(false);
        std::string target = s.dir.file("design.docx");
        qvtest::WriteFile(target, "old document");
        if (header) {
            ASSERT_EQ(s.w.Create(target, TemplatePath()), 1);
            // The old document stays in place while the new one is made.
            EXPECT_EQ(qvtest::ReadFile(target), "old document");
            // Set only after Create, so that the document exists and the failure belongs to
            // EditHeaderFooter alone.
            Fail("Word.Sections", 0x2, MemberKind::Get);
            EXPECT_EQ(s.w.EditHeaderFooter(CQVXOOpKeywordArray()), 0);
            EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errHeaderFooter);
        } else {
            Fail("Word.Font", 0x8D, MemberKind::Put);
            EXPECT_EQ(s.w.Create(target, TemplatePath()), 0);
            EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errCreate);
        }
        // A fault stays in force until it is cleared; left in place it would also hit the next
        // document written further down.
        FaultInjection::Clear();
        EXPECT_EQ(qvtest::ReadFile(target), "old document");
        EXPECT_FALSE(stdfs::exists(s.dir.file("design.tmp")));
        EXPECT_THROW(s.w.Active(), platform::Exception);  // the new document is gone
        // What a caller still does afterwards changes nothing.
        EXPECT_EQ(s.w.Close(), 1);
        EXPECT_EQ(s.w.RestoreFile(), 1);
        EXPECT_EQ(s.w.GetErrorCode(), header ? CQVXOutputProc::errHeaderFooter : CQVXOutputProc::errCreate);
        EXPECT_EQ(qvtest::ReadFile(target), "old document");
        // The writer goes on with the next document.
        ASSERT_EQ(s.w.Create(target, TemplatePath()), 1);
        // The same writer and the same target must work without restarting Word; "PK" at the end
        // shows that the old text was really replaced.
        EXPECT_EQ(s.w.Save(), 1);
        EXPECT_EQ(s.w.Close(), 1);
        s.w.RemoveBackup();
        EXPECT_EQ(qvtest::ReadFile(target).substr(0, 2), "PK");
    }
}

// Another writer replacing the document holds the old one until its own
// is in place.
TEST(WordWriter, TargetHeldByAnotherWriterIsRefused) {
    Started s(false);
    std::string target = s.dir.file("design.docx");
    qvtest::WriteFile(target, "old");
    // The base class is enough as the other writer: it works without Word and is given no
    // template.
    CQVXOutputProc holder;
    ASSERT_EQ(holder.Create(target, ""), 1);
    ASSERT_EQ(holder.WriteString("held", 0), 1);
    EXPECT_EQ(s.w.Create(target, TemplatePath()), 0);
    EXPECT_EQ(s.w.GetErrorCode(), CQVXOutputProc::errCreate);
    // The refused Create must not leave its Word document open.
    EXPECT_THROW(s.w.Active(), platform::Exception);
    // The holder finishes after the refusal and its text ends up in the target, so the failed
    // attempt has not disturbed the replacement under way.
    ASSERT_EQ(holder.Save(), 1);
    ASSERT_EQ(holder.Close(), 1);
    holder.RemoveBackup();
    EXPECT_EQ(qvtest::ReadFile(target), "held");
    EXPECT_FALSE(stdfs::exists(s.dir.file("design.tmp")));
}

// Every error code the writer sets, each from a failure Word reports.
TEST(WordWriter, EveryFailureLeavesItsErrorCode) {
    struct Case {
        const char* name;
        int code;
        std::function<void()> fault;
        std::function<int(Started&)> run;
        // Tells Started whether to make a document first. Cases that call Create or Open
        // themselves, or need no document, turn it off.
        bool create = true;
    };
    // Returns a function instead of setting the fault at once. The table is built before any Word
    // is started, and a fault set here would apply to every case; this way each one is set only
    // when its case runs.
    auto fail = [](const char* cls, platform::com::DISPID id, MemberKind kind) {
        return [=] { Fail(cls, id, kind); };
    };
    auto none = [] {};
    const Case cases[] = {
        {"Create: Documents.Add", 1, fail("Word.Documents", 0xB, MemberKind::Method),
         [](Started& s) { return s.w.Create(s.dir.file("a.docx"), TemplatePath()); }, false},
        {"Create: no template", 1, none,
         [](Started& s) { return s.w.Create(s.dir.file("a.docx"), s.dir.file("none.dot")); }, false},
        {"Create: empty target", 1, none, [](Started& s) { return s.w.Create("", TemplatePath()); }, false},
        {"Open: Documents.Open", 2, fail("Word.Documents", 0xC, MemberKind::Method),
         [](Started& s) { return s.w.Open(TemplatePath(), 1); }, false},
        {"Open: no file", 2, none, [](Started& s) { return s.w.Open(s.dir.file("none.docx"), 1); }, false},
        {"Close: Document.Close", 3, fail("Word.Document", 0x451, MemberKind::Method),
         [](Started& s) { return s.w.Close(); }},
        {"Save: Document.SaveAs", 4, fail("Word.Document", 0x66, MemberKind::Method),
         [](Started& s) { return s.w.Save(); }},
        {"WriteString: Range.InsertAfter", 5, fail("Word.Range", 0x68, MemberKind::Method),
         [](Started& s) { return s.w.WriteString("x", 1); }},
        {"DeleteLastCharacter: Range.Delete", 5, fail("Word.Range", 0x7F, MemberKind::Method),
         [](Started& s) { return s.w.DeleteLastCharacter(); }},
        {"ReplaceTextA: Sections.Count", 5, fail("Word.Sections", 0x2, MemberKind::Get),
         [](Started& s) { return s.w.ReplaceTextA(CQVXOOpKeywordArray()); }},
        {"WriteTable: no such layout", 5, none, [](Started& s) { return s.w.WriteTable(86, Rows({{"x"}})); }},
        {"WriteTable: Tables.Add", 5, fail("Word.Tables", 0x4, MemberKind::Method),
         [](Started& s) {
             // Two columns and one text are allowed in a layout with heading rows, so the row
             // itself is no reason to fail, and the error comes from adding the table.
             return s.w.WriteLayoutTable(Layout(0, 2, 2, {Block({27243, 27249}, {50, -1})}), nullptr,
                                         Rows({{"x"}}));
         }},
        {"WriteFlexCommentTable: Tables.Add", 5, fail("Word.Tables", 0x4, MemberKind::Method),
         [](Started& s) {
             CQVXFlexComment comment;
             auto* line = new CQVXFlexCommentLine(CQVXFlexCommentLine::SIMPLE);
             line->AddColumn("a");
             comment.AddHead(line);
             return s.w.WriteFlexCommentTable(&comment);
         }},
        {"ExecWord: Application.Version", 8, fail("Word.Application", 0x18, MemberKind::Get),
         [](Started&) {
             // Started has already started Word in its own writer, where another ExecWord is
             // refused anyway. A second writer reaches the version query, and its code is checked
             // here because the loop below looks only at s.w.
             Writer other;
             int r = other.ExecWord();
             EXPECT_EQ(other.GetErrorCode(), CQVXOutputProc::errWordStart);
             return r;
         },
         false},
        {"QuitWord: Application.Quit", 10, fail("Word.Application", 0x451, MemberKind::Method),
         [](Started& s) {
             // QuitWord returns nothing, so 0 stands in for a failed result; the error code
             // checked in the loop is the real proof.
             s.w.QuitWord();
             return 0;
         },
         false},
        {"EditHeaderFooter: HeadersFooters.Item", 12, fail("Word.HeadersFooters", 0x0, MemberKind::Method),
         [](Started& s) { return s.w.EditHeaderFooter(CQVXOOpKeywordArray()); }},
        {"GetDefaultSettings: Tables.Count", 13, fail("Word.Tables", 0x2, MemberKind::Get),
         [](Started& s) {
             QVXDefSettings d;
             int r = s.w.GetDefaultSettings(TemplatePath(), d);
             EXPECT_THROW(s.w.Active(), platform::Exception);  // the template was closed
             return r;
         },
         false},
        {"GetDefaultSettings: no template", 13, none,
         [](Started& s) {
             QVXDefSettings d;
             return s.w.GetDefaultSettings(s.dir.file("none.dot"), d);
         },
         false},
        {"WriteImage: InlineShapes.AddPicture", 14, fail("Word.InlineShapes", 0x64, MemberKind::Method),
         [](Started& s) { return s.w.WriteImage(2, MakePicture(s.dir.file("p.emf"), "x"), 96, 1); }},
        {"WritePageSeparate: Range.InsertBreak", 15, fail("Word.Range", 0x7A, MemberKind::Method),
         [](Started& s) { return s.w.WritePageSeparate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault comes after Started, so that starting Word and making the document are not hit
        // by it. When Started ends, its Ole member clears the fault for the next case.
        Started s(c.create);
        c.fault();
        // A failing operation returns 0, and its reason is only in the error code, so both are
        // checked.
        EXPECT_EQ(c.run(s), 0);
        if (c.code != CQVXOutputProc::errWordStart) {
            EXPECT_EQ(s.w.GetErrorCode(), c.code);
        }
    }
}

TEST(WordWriter, WordThatCannotBeMadeOrIsNotStarted) {
    Writer w;
    EXPECT_EQ(w.ExecWord(), 0);  // OLE is not initialised on this thread
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errWordStart);
    // Without Word, Close fails. That differs from a running Word with no document open, where
    // Close returns 1.
    EXPECT_EQ(w.Close(), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errClose);
    qvtest::TempDir dir;
    EXPECT_EQ(w.Create(dir.file("a.docx"), TemplatePath()), 0);
    EXPECT_EQ(w.GetErrorCode(), CQVXOutputProc::errCreate);
}

TEST(WordWriter, PrintOutReportsTheDocumentThatFailed) {
    Started s(false);
    std::string a = s.dir.file("a.docx");
    ASSERT_EQ(s.w.Create(a, TemplatePath()), 1);
    // Saved and closed first, because PrintOut gets the path and opens the file on its own.
    ASSERT_EQ(s.w.Save(), 1);
    ASSERT_EQ(s.w.Close(), 1);
    stdfs::create_directory(s.dir.file("prints"));
    std::string printer = "file:" + s.dir.file("prints") + "/";
    // The high digit of the result tells what went wrong: 1 for the blank document, 2 for a
    // refused printer or print, 4 for a missing file. The low part is 0 because the failing
    // document is the first in the list.
    struct Case {
        const char* name;
        std::function<void()> fault;
        CQVXStringArray paths;
        uint32_t result;
    } cases[] = {
        {"no blank document", [] { Fail("Word.Documents", 0xB, MemberKind::Method); }, {a}, 0x10000000u},
        {"print refused", [] { Fail("Word.Application", 0x12E, MemberKind::Method); }, {a}, 0x20000000u},
        {"printer refused", [] { Fail("Word.Application", 0x42, MemberKind::Put); }, {a}, 0x20000000u},
        {"missing file before printing",
         [] { Fail("Word.Application", 0x12E, MemberKind::Method); },
         {s.dir.file("none.docx")},
         0x40000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        EXPECT_EQ(s.w.PrintOut(c.paths, printer), c.result);
        // What Word said is kept for the message; a missing file is no word of Word's.
        EXPECT_EQ(s.w.GetPrintErrorText(), c.result == 0x40000000u ? "" : "injected");
        FaultInjection::Clear();
    }
    // None of the failed runs may leave a file in the print folder. No PDF has to be made, so the
    // test does not need LibreOffice.
    EXPECT_TRUE(stdfs::is_empty(s.dir.file("prints")));
}

}  // namespace
