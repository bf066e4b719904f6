// The screen and form documents through the real writers: an HTML page read
// back table by table with its pictures as JPEG, and a Word document opened
// by LibreOffice.
#include <cstdlib>
#include <filesystem>

#include "docdata/formdocs/CQVXSpcDocItemGrpDefDisp.h"
#include "docdata/tests/formdocs_engine.h"
#include "docdata/tests/formdocs_support.h"
#include "platform/com/dispatch_object.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputWordProc.h"
#include "writers/QVXDefSettings.h"

namespace {

using namespace formdocstest;
namespace fs = std::filesystem;

// The shell's exit status is 0 only when the program is found on the path.
bool HasSoffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// The files converted by LibreOffice into the folder, in one run.
void Convert(const std::vector<std::string>& files, const std::string& filter, const std::string& outDir) {
    // A profile folder of its own keeps this run apart from a LibreOffice that is already open on
    // the same machine, which would otherwise hold the user's profile. The folder is removed with
    // this object, after the command has ended.
    qvtest::TempDir profile;
    std::string cmd = "soffice -env:UserInstallation=file://" + profile.str() + " --headless --convert-to " +
                      filter + " --outdir '" + outDir + "'";
    // The names are put in single quotes for the shell, so a path must not contain one itself.
    for (const std::string& f : files) cmd += " '" + f + "'";
    cmd += " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The number of pictures in a Word document's package.
int PicturesIn(const std::string& docx) {
    // A Word document is a zip package whose pictures are entries under word/media/, so counting
    // those entries is enough and nothing has to be opened in Word.
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys, zipfile; print(sum(1 for n in "
        "zipfile.ZipFile(sys.argv[1]).namelist() if n.startswith('word/media/')))\" '" +
        docx + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buffer[32] = {};
    const bool read = fgets(buffer, sizeof(buffer), pipe) != nullptr;
    pclose(pipe);
    // A failed start or missing output gives -1, which cannot be mistaken for a real count, not
    // even for the expected 0.
    return read ? std::atoi(buffer) : -1;
}

QVXDefSettings Look() {
    QVXDefSettings s;
    s.TitleTextureColorIndex = 8;
    s.TitleTexturePattern = 200;
    s.OutsideLineStyle = 1;
    s.OutsideLineWidth = 8;
    s.OutsideLineVisible = 1;
    s.InsideLineStyle = 1;
    s.InsideLineWidth = 4;
    s.InsideLineVisible = 1;
    s.OutputFontSize = 9;
    s.OutputFontName = doctest::J("ＭＳ ゴシック");
    s.ImageFontSize = 9;
    s.ImageFontName = doctest::J("ＭＳ ゴシック");
    return s;
}

class FormWriters : public FormEngine {
protected:
    // The documents of the three composed definitions, stored and reloaded.
    std::vector<EngineDocument> AllDocuments() {
        std::vector<EngineDocument> docs;
        // The documents are moved one by one out of the list that was passed in, so they end up in
        // one vector in the order of the runs.
        auto add = [&](std::vector<EngineDocument> more) {
            for (EngineDocument& d : more) docs.push_back(std::move(d));
        };
        add(Run(formcompose::Sample(13, 0x00, false), "SCR13", ".smd"));
        add(Run(formcompose::PrintSample(13, 0x40, false), "PRT13", ".pmd"));
        add(Run(formcompose::QuilletsSample(5, 0x10), "QLT5", ".fmd"));
        return docs;
    }
    // The copy name in the title of a document of that number.
    static std::string Definition(uint32_t number) {
        // Numbers from 310000 to 319999 belong to the screen. Among the others the last digit
        // decides: 410010 ends in 0 and is PRT13, while 410011 is QLT5.
        if (number / 10000 == 31) return "SCR13";
        return number % 10 == 0 ? "PRT13" : "QLT5";
    }
};

TEST_F(FormWriters, HtmlPagesAreWellFormedWithJpegPictures) {
    std::vector<EngineDocument> docs = AllDocuments();
    ASSERT_EQ(docs.size(), 9u);
    // The options are taken out as a copy, changed and set back, since a change to the copy alone
    // would not reach the request. This has to come before SetHtmlOption, which is given the view
    // of that request.
    CQVXOOpOutSpcInf spc = m_request.Request().GetOutputInf().GetSpcInf();
    spc.SetOutputType(4);
    m_request.Request().GetOutputInfObject()->SetSpcInf(spc);
    const std::string folder = m_dir.file("html");
    fs::create_directories(folder);
    for (EngineDocument& d : docs) {
        const std::string path = folder + "/" + std::to_string(d.number) + ".htm";
        // The page goes through a fixed order of calls: options, Create, header, the document's
        // output, Save and Close. The file is read back only after Close.
        CQVXOutputHtmlProc html;
        html.SetHtmlOption(&m_request.View());
        ASSERT_EQ(html.Create(path, ""), 1);
        CQVXHeaderInfo header;
        header.m_strDocumentName = d.className;
        ASSERT_EQ(html.EditHeader(header), 1);
        ASSERT_EQ(d.reloaded->OutputIt(&html, &m_request.View()), 1)
            << d.className << " " << html.GetErrorCode() << " " << html.m_nImageConvertDetail;
        ASSERT_EQ(html.Save(), 1);
        ASSERT_EQ(html.Close(), 1);
        const std::string tables = doctest::HtmlTables(path);
        EXPECT_EQ(tables.find("error"), std::string::npos) << d.className << "\n" << tables;
        EXPECT_NE(tables.find("table"), std::string::npos) << d.className;
        // The page is converted to UTF-8 because the Japanese text it is searched for below is a
        // plain UTF-8 literal.
        const std::string page = platform::text::ToUtf8(qvtest::ReadFile(path));
        // Layout documents show their layout picture (and the screen its
        // split-scroll picture) as JPEG files beside the page.
        size_t pictures = 0;
        for (size_t at = page.find("<IMG SRC=\""); at != std::string::npos;
             at = page.find("<IMG SRC=\"", at + 1)) {
            // The searched text is ten characters long, so the file name starts at ten past the
            // hit and ends before the next quote.
            const size_t end = page.find('"', at + 10);
            const std::string name = page.substr(at + 10, end - at - 10);
            EXPECT_NE(name.find(".jpg"), std::string::npos) << name;
            const std::string jpeg = qvtest::ReadFile((fs::path(folder) / name).string());
            // JPEG data starts with the bytes FF D8 FF. Looking at them shows that the picture was
            // really converted and not just given the other extension.
            EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF") << name;
            ++pictures;
        }
        // The screen layout, 310010, has a layout and a split-scroll picture; the two layouts
        // 410010 and 410011 have one picture, and the other documents have none.
        const size_t expected = d.number == 310010 ? 2 : (d.number == 410010 || d.number == 410011) ? 1 : 0;
        EXPECT_EQ(pictures, expected) << d.className << "\n" << page;
        if (d.number == 310010) {
            EXPECT_NE(page.find("【分割スクロール情報】"), std::string::npos);
            EXPECT_NE(tables.find("カーソルレフト"), std::string::npos) << tables;
        }
    }
}

TEST_F(FormWriters, WordDocumentsOpenInLibreOffice) {
    const std::string templ = qvtest::BuildLibDir() + "/../product-templates/WORD_DEFAULT.DOT";
    ASSERT_TRUE(fs::exists(templ)) << templ;
    std::vector<EngineDocument> docs = AllDocuments();
    ASSERT_EQ(docs.size(), 9u);
    const std::string folder = m_dir.file("word");
    fs::create_directories(folder);
    std::vector<std::pair<std::string, uint32_t>> paths;
    // COM has to be initialised before the first Word object is made and is released after the
    // loop, when the last of them is gone.
    platform::com::OleInitialize();
    for (EngineDocument& d : docs) {
        const std::string path = folder + "/" + std::to_string(d.number) + ".docx";
        CQVXOutputWordProc word;
        ASSERT_EQ(word.ExecWord(), 1);
        word.SetOption(1, 0, 0);
        word.SetDefaultSettings(Look());
        ASSERT_EQ(word.Create(path, templ), 1);
        // This check does not end the test, so after a failed output the document is still saved
        // and closed and Word is still told to quit.
        EXPECT_EQ(d.reloaded->OutputIt(&word, &m_request.View()), 1)
            << d.className << " " << word.GetErrorCode();
        ASSERT_EQ(word.Save(), 1);
        ASSERT_EQ(word.Close(), 1);
        word.RemoveBackup();
        word.QuitWord();
        paths.emplace_back(path, d.number);
    }
    platform::com::OleUninitialize();
    // The pictures are counted before the check for LibreOffice, so this part also runs on a
    // machine without it. The skip below leaves out only the conversion to text.
    for (const auto& [path, number] : paths) {
        const int expected = number == 310010 ? 2 : (number == 410010 || number == 410011) ? 1 : 0;
        EXPECT_EQ(PicturesIn(path), expected) << path;
    }
    if (!HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    std::vector<std::string> files;
    for (const auto& entry : paths) files.push_back(entry.first);
    Convert(files, "txt:Text", folder);
    for (const auto& [path, number] : paths) {
        // LibreOffice keeps the base name and changes the extension, so 310010.docx becomes
        // 310010.txt in the same folder.
        const std::string text = (fs::path(folder) / fs::path(path).stem()).string() + ".txt";
        ASSERT_TRUE(fs::exists(text)) << path;
        EXPECT_NE(qvtest::ReadFile(text).find(Definition(number)), std::string::npos) << path;
    }
}

// Texts of a definition reach the writers as they are; the HTML writer
// escapes them.
TEST_F(FormWriters, DefinitionTextsAreEscapedByTheWriterOnly) {
    CQVXSpcDocItemGrpDefDisp doc;
    CQVXItemGroupInfoArray groups;
    // The texts hold the characters that mean something in HTML: angle brackets, an ampersand and
    // quotes. Name and caption share one cell with a line break between them, and the items are
    // joined with a comma and a space.
    groups.Add({"G<1>", doctest::J("見出し&\"計\""), {"A&B", "<C>"}, ""});
    doc.SetDispItemGrp(groups);
    Written recorded = Write(doc, m_request);
    // The backslashes belong to the notation of the transcript, which marks quotes and line breaks
    // in a cell. The brackets and the ampersand are there unchanged, so the document itself did no
    // escaping.
    EXPECT_NE(recorded.transcript.find("  [0] \"G<1>\\n見出し&\\\"計\\\"\" \"A&B, <C>\""), std::string::npos)
        << recorded.transcript;

    CQVXOOpOutSpcInf spc = m_request.Request().GetOutputInf().GetSpcInf();
    spc.SetOutputType(4);
    m_request.Request().GetOutputInfObject()->SetSpcInf(spc);
    const std::string path = m_dir.file("groups.htm");
    CQVXOutputHtmlProc html;
    html.SetHtmlOption(&m_request.View());
    ASSERT_EQ(html.Create(path, ""), 1);
    CQVXHeaderInfo header;
    header.m_strDocumentName = "groups";
    ASSERT_EQ(html.EditHeader(header), 1);
    ASSERT_EQ(doc.OutputIt(&html, &m_request.View()), 1);
    ASSERT_EQ(html.Save(), 1);
    ASSERT_EQ(html.Close(), 1);
    const std::string tables = doctest::HtmlTables(path);
    // Read back from the page, the cell has its original text again. Without escaping, <C> would
    // be taken for a tag and be missing here.
    EXPECT_NE(tables.find("  G<1>\n見出し&\"計\" | A&B, <C>\n"), std::string::npos) << tables;
    EXPECT_EQ(tables.find("error"), std::string::npos) << tables;
}

}  // namespace
