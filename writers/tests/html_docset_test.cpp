// A small HTML document set as an output run writes it (cover frame and
// contents, a program list with links, per program a frame page, contents
// page and module document with layout tables, a comment table and a
// record-layout picture), compared with golden pages, checked for balanced
// markup and loaded in headless Chromium.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "foundation/common/QVXPathFunc.h"
#include "html_fixture.h"
#include "platform/fs/native_name.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/metafile_dc.h"
#include "request/CQVXOOpKeywordArray.h"
#include "writers/CQVXFmtStringDataArray.h"

using namespace htmltest;
namespace gdi = platform::gdi;
namespace stdfs = std::filesystem;

namespace {

std::string FileOf(const std::string& path) {
    std::string name;
    GetFilename(path, name);
    return name;
}

// The picture sizes of the shipped settings, by section as the engine
// reads them.
void LoadPictureSizes(CQVXOutputHtmlProc& w) {
    // The number is the index into m_PictureSize where the section's size goes.
    const std::pair<const char*, int> sections[] = {{"ModDef", 0},     {"ClassDef", 1},  {"Hvn", 2},
                                                    {"Disp", 3},       {"Scroll", 4},    {"Form", 5},
                                                    {"DataLayout", 6}, {"FileLayout", 7}};
    // The settings come from the source tree, not from the build, so the pages are made with the
    // shipped sizes. ASSERT leaves only this function.
    std::ifstream in(qvtest::SourceDir() + "/product/JPEGSIZE.INI");
    ASSERT_TRUE(in) << "JPEGSIZE.INI";
    std::map<std::string, std::map<std::string, int>> ini;
    std::string line, section;
    while (std::getline(in, line)) {
        // With CRLF line ends getline leaves the carriage return in place; without this step a
        // blank line would not be seen as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[ModDef]" the closing bracket is at 7, so six characters from position 1 are
            // taken: ModDef.
            section = line.substr(1, line.find(']') - 1);
        } else if (size_t eq = line.find('='); eq != std::string::npos) {
            // A line such as X=640 is stored as number 640 under the current section. stoi throws
            // when the value does not begin with a number.
            ini[section][line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
        }
    }
    for (const auto& [name, slot] : sections) {
        // Reading a missing section or key through the map gives 0, so this check catches absent
        // entries as well as zero sizes.
        ASSERT_GT(ini[name]["X"], 0) << name;
        ASSERT_GT(ini[name]["Y"], 0) << name;
        w.m_PictureSize[slot] = {ini[name]["X"], ini[name]["Y"]};
    }
}

// A record layout page: ruler, item boxes with names and PICTURE strings.
void DrawRecordLayout(const std::string& path) {
    auto dc = gdi::MetafileDC::Create(path);
    ASSERT_TRUE(dc);
    // Pen and font are handed to dc as pointers and stay in scope until after Close, so dc does
    // not draw with an object that is gone.
    gdi::Pen pen(gdi::PS_SOLID, 1, 0);
    dc->SelectObject(&pen);
    gdi::LogFont lf;
    // By the GDI convention a negative height is that of the characters themselves, not of the
    // whole text cell.
    lf.lfHeight = -12;
    lf.lfFaceName = "Gothic";
    gdi::Font font;
    font.CreateFontIndirect(lf);
    dc->SelectObject(&font);
    dc->SetBkMode(gdi::TRANSPARENT);
    // Character position n lies at x = 10 + 36 * n: position 4 is at 154, position 8 at 298 and
    // position 10 at 370.
    const int left = 10, step = 36;
    // Draws eleven ticks for ten positions. Every fifth one reaches down to 40, the upper edge of
    // the boxes. The labels count from 1: "1" stands at x 12 and "6" at x 192, while the last tick
    // only closes the ruler and has no label.
    for (int i = 0; i <= 10; ++i) {
        dc->MoveTo(left + i * step, 24);
        dc->LineTo(left + i * step, i % 5 == 0 ? 40 : 32);
        if (i % 5 == 0 && i < 10) dc->ExtTextOut(left + i * step + 2, 8, 0, nullptr, std::to_string(i + 1));
    }
    // Positions count from 0 and the end is not included, so each box starts where the one before
    // it ends. The widths 4, 4 and 2 match the PICTURE strings and fill the ten ruler positions.
    const struct {
        int from, to;
        const char* name;
        const char* pic;
    } items[] = {{0, 4, "DISPLAY", "X(4)"}, {4, 8, "顧客-CODE", "9(4)"}, {8, 10, "FILLER", "X(2)"}};
    for (const auto& it : items) {
        // Polyline does not close a figure by itself, so the first corner is repeated as the fifth
        // point.
        gdi::Point box[] = {{left + it.from * step, 40},
                            {left + it.to * step, 40},
                            {left + it.to * step, 100},
                            {left + it.from * step, 100},
                            {left + it.from * step, 40}};
        dc->Polyline(box, 5);
        dc->ExtTextOut(left + it.from * step + 4, 50, 0, nullptr, sjis(it.name));
        dc->ExtTextOut(left + it.from * step + 4, 74, 0, nullptr, it.pic);
    }
    // The picture has to be closed before WriteImage is given the file.
    ASSERT_TRUE(dc->Close());
}

// Each inner list is one table row. The texts are UTF-8 in this source and are converted here, so
// callers can write Japanese directly.
CQVXStringDataArray Rows(std::initializer_list<std::initializer_list<const char*>> rows) {
    CQVXStringDataArray t;
    for (const auto& row : rows) {
        CQVXStringArray r;
        for (const char* c : row) r.Add(sjis(c));
        t.InsertString(-1, r);
    }
    return t;
}

// The columns are filled in through the plain pointer first; then the line moves into the
// comment's list, which owns it from there on.
void AddLine(CQVXFlexComment& c, int kind, std::initializer_list<const char*> columns) {
    auto* line = new CQVXFlexCommentLine(kind);
    for (const char* t : columns)
        line->GetColumnList().push_back(std::make_unique<CQVXFlexCommentColumn>(sjis(t).c_str()));
    c.GetLineList().push_back(std::unique_ptr<CQVXFlexCommentLine>(line));
}

// Writes the set below the storage folder; answers the pages by role.
class DocSet {
public:
    // Sets up two writers with the same template and the same request options: m_list for the
    // cover, the program list and the frame pages, m_design for the pages of each program.
    explicit DocSet(const std::string& storage)
        : m_storage(storage), m_req(storage, {220010, 210040, 210010}) {
        for (CQVXOutputHtmlProc* w : {&m_list, &m_design}) {
            // The template has to be on disk before ReadTAGData reads it; both writers use the
            // same file name.
            qvtest::WriteFile(m_work.file("BASE_TAG.HTML"), kTemplate);
            EXPECT_EQ(w->ReadTAGData(m_work.file("BASE_TAG.HTML")), 1);
            w->SetHtmlOption(&m_req.v);
        }
        m_list.SetOption(1, 1, 1);
        m_design.SetOption(1, 0, 1);
        // Only m_design needs the sizes, because it is the one that writes a picture.
        LoadPictureSizes(m_design);
    }

    // All names for the cover and the list are made before the first page is written, so a page
    // can link to one that does not exist yet. The result holds three pages for the cover and the
    // list and three for each of the two programs.
    std::map<std::string, std::string> Write() {
        CQVXRefOption& v = m_req.v;
        // The fifth argument tells the two pages of a document apart: 2 for the frame page and 1
        // for the contents page, here as in Program.
        const std::string coverFrame = v.CreateHtmlFilename(110010, "", "", "htm", 2, "");
        const std::string coverContents = v.CreateHtmlFilename(110010, "", "", "htm", 1, "");
        const std::string list = v.CreateDocumentName(220010, sjis("プログラム一覧"), "", "", "htm", "");
        // Cuts the storage folder off the path, which works because m_storage ends in a slash.
        // With storage /tmp/a/ the page /tmp/a/x/y.htm becomes ./x/y.htm, a link that is right
        // only for pages lying directly in the storage folder.
        const std::string listLink = "./" + list.substr(m_storage.size());
        pages["cover_frame"] = coverFrame;
        pages["cover_contents"] = coverContents;
        pages["program_list"] = list;

        Frame(coverFrame, "./" + FileOf(coverContents), listLink);
        Begin(m_list, coverContents);
        m_list.WriteTableStart(-1, 500, 1, 0);
        const std::pair<const char*, const char*> system[] = {{"システムID", "SYS"},
                                                              {"システム名", "給与<計算>"}};
        for (const auto& [label, value] : system) {
            m_list.WriteRowStart();
            m_list.WriteTableHeadData(sjis(label), 30);
            m_list.WriteTableData(sjis(value), 3, 70);
            m_list.WriteRowEnd();
        }
        m_list.WriteTableEnd();
        m_list.WriteLinkTableStart();
        // The target is the name that Frame gives its second frame, so the list opens there and
        // the contents stay visible.
        m_list.WriteLinkTableData(listLink, sjis("プログラム一覧"), "main2");
        m_list.WriteLinkTableEnd();
        End(m_list);

        Begin(m_list, list);
        m_list.WriteDocumentTitle(sjis("プログラム一覧"));
        CQVXOOpKeywordArray columns;
        columns.Add(CQVXOOpKeyword("NUMBER", "No.", "", ""), false);
        columns.Add(CQVXOOpKeyword("PROGRAM-ID", sjis("プログラムID").c_str(), "", ""), false);
        columns.Add(CQVXOOpKeyword("FILE-ID", sjis("ファイル名").c_str(), sjis("ソース").c_str(), ""), false);
        CQVXFmtStringDataArray rows;
        // Neither row has a NUMBER text although the table has that column. The second row adds a
        // line break and an ampersand, which must not upset the markup.
        CQVXFmtStringMap r1, r2;
        r1.AddString(std::string("PROGRAM-ID"), "MAIN1");
        r1.AddString(std::string("FILE-ID"), "main1.cbl");
        r2.AddString(std::string("PROGRAM-ID"), "MAIN2\n" + sjis("（賞与）"));
        r2.AddString(std::string("FILE-ID"), sjis("給与 & 賞与.cbl"));
        rows.AddString(r1);
        rows.AddString(r2);
        EXPECT_EQ(m_list.WriteFmtTable(220010, columns, rows), 1);
        End(m_list);

        for (const char* main : {"MAIN1", "MAIN2"}) Program(main);
        return pages;
    }

    // The role is more than a label: the golden test uses it as the file name of the page to
    // compare with.
    std::map<std::string, std::string> pages;

private:
    // Opens a page, creating its folder first, and writes the header from the file's base name.
    // Each Begin needs its End before the same writer starts another page.
    void Begin(CQVXOutputHtmlProc& w, const std::string& path) {
        stdfs::create_directories(platform::fs::NativePath(stdfs::path(path).parent_path()));
        ASSERT_EQ(w.Create(path, ""), 1);
        std::string base;
        GetBaseFilename(path, base);
        ASSERT_EQ(w.EditHeader(Header(base)), 1);
    }
    void End(CQVXOutputHtmlProc& w) {
        EXPECT_EQ(w.Save(), 1);
        EXPECT_EQ(w.Close(), 1);
        // Comes after saving and closing. The golden test accepts nothing but .htm and .jpg files
        // in the output, so a backup left behind would fail it.
        w.RemoveBackup();
    }
    // Frame pages take their own header call instead of Begin. The names "contents" and "main2"
    // are what the links in the contents pages aim at. The page goes through m_list, which
    // therefore must have no other page open.
    void Frame(const std::string& path, const std::string& contents, const std::string& main) {
        stdfs::create_directories(platform::fs::NativePath(stdfs::path(path).parent_path()));
        ASSERT_EQ(m_list.Create(path, ""), 1);
        std::string base;
        GetBaseFilename(path, base);
        ASSERT_EQ(m_list.EditFrameHeader(Header(base)), 1);
        m_list.WriteFrameStart();
        m_list.WriteFrame(contents, "contents");
        m_list.WriteFrame(main, "main2");
        m_list.WriteFrameEnd();
        End(m_list);
    }

    // Writes the module page before the contents page, although the reader sees them the other way
    // round: the first table is held back while the module page is written and comes out on the
    // contents page. Both must go through the same writer.
    void Program(const std::string& main) {
        CQVXRefOption& v = m_req.v;
        const std::string frame = v.CreateHtmlFilename(210040, main, main, "htm", 2, "");
        const std::string contents = v.CreateHtmlFilename(210040, main, main, "htm", 1, "");
        const std::string module =
            v.CreateDocumentName(210010, sjis("モジュール定義"), main, main, "htm", "");
        std::string role = main == "MAIN1" ? "main1" : "main2";
        pages[role + "_frame"] = frame;
        pages[role + "_contents"] = contents;
        pages[role + "_module"] = module;
        // All three pages of a program share a folder, so bare file names are enough for the
        // links.
        Frame(frame, "./" + FileOf(contents), "./" + FileOf(module));

        CQVXOutputHtmlProc& w = m_design;
        Begin(w, module);
        w.SetMainProgram(main);
        w.WriteDocumentTitle(sjis("モジュール定義"));
        EXPECT_EQ(w.WriteTable(1, Rows({{main.c_str(), "main.cbl"}})), 1);  // waits for the contents page
        EXPECT_EQ(w.WriteTable(
                      7, Rows({{"1", "01", "給与-REC", "", "", "", "40", "0", "", ""},
                               {"2", "05", "DISPLAY", "X(4)", "DISPLAY", "", "4", "0", "", "名前 <漢字>"}})),
                  1);
        // Only MAIN1 gets the further tables, the comment and the picture; the module page of
        // MAIN2 stays at the title and one table.
        if (main == "MAIN1") {
            EXPECT_EQ(w.WriteTable(29, Rows({{"1", "01", "画面-項目", "(1,1)", "X(10)", "", "明朝", "標準",
                                              "12", "黒", "", "補足\n二行目"}})),
                      1);
            EXPECT_EQ(w.WriteStringTitle(2), 1);
            EXPECT_EQ(w.WriteTable(40, Rows({{"1", "01", "引数-A", "X(8)", "", "", "", ""}})), 1);
            CQVXFlexComment comment;
            AddLine(comment, CQVXFlexCommentLine::TITLE, {"処理概要"});
            AddLine(comment, CQVXFlexCommentLine::SIMPLE,
                    {"機能", "給与を計算する。\n  賞与 & 手当を含む。"});
            AddLine(comment, CQVXFlexCommentLine::TITLEWITHNUM, {"No", "項目", "説明"});
            AddLine(comment, CQVXFlexCommentLine::ELEMENTWITHNUM, {"1", "入力", "社員<マスタ>"});
            AddLine(comment, CQVXFlexCommentLine::ELEMENTWITHNUM, {"2", "出力", ""});
            EXPECT_EQ(w.WriteFlexCommentTable(&comment), 1);
            w.WriteString(sjis("呼出し: CALL \"SUB1\" USING A < B"), 1);
            EXPECT_EQ(w.WritePageSeparate(), 1);
            // The metafile lies in the work folder, so only the converted DRE1.jpg ends up beside
            // the page.
            std::string emf = m_work.file("DRE1.emf");
            DrawRecordLayout(emf);
            EXPECT_EQ(w.WriteImage(2, emf, 96, 0), 1);
            EXPECT_EQ(w.DeleteLastCharacter(), 1);
        }
        End(w);

        Begin(w, contents);
        // Puts out the table that was held back during the module page.
        EXPECT_EQ(w.WriteSavedTable(64), 1);
        w.WriteLinkTableStart();
        w.WriteLinkTableData("./" + FileOf(module), sjis("モジュール定義"), "main2");
        w.WriteLinkTableEnd();
        End(w);
        // Drops the held table, so that MAIN1's does not turn up among the pages of MAIN2.
        w.ClearSavedTable();
    }

    std::string m_storage;
    qvtest::TempDir m_work;
    // Declared before the writers, which hold a pointer to its options, and so destroyed after
    // them.
    Request m_req;
    CQVXOutputHtmlProc m_list, m_design;
};

class HtmlDocSet : public ::testing::Test {
protected:
    // Each test writes the whole set anew into its own temporary folder. The DocSet is gone after
    // SetUp, but the pages remain because their folder belongs to the fixture.
    void SetUp() override {
        // The slash at the end is needed wherever a path is made relative by cutting off the
        // length of storage.
        storage = out.str() + "/";
        DocSet set(storage);
        pages = set.Write();
    }
    std::vector<std::string> All() const {
        std::vector<std::string> v;
        for (const auto& [role, path] : pages) v.push_back(path);
        return v;
    }
    qvtest::TempDir out;
    std::string storage;
    std::map<std::string, std::string> pages;
};

const std::string kGolden = "/writers/tests/golden/html/";

}  // namespace

TEST_F(HtmlDocSet, PagesMatchTheirGoldenFiles) {
    ASSERT_EQ(pages.size(), 9u);
    // Setting the variable to any value, even an empty one, rewrites the golden files before they
    // are compared.
    const bool update = std::getenv("QV_UPDATE_GOLDEN") != nullptr;
    for (const auto& [role, path] : pages) {
        ASSERT_TRUE(stdfs::exists(platform::fs::NativePath(path))) << role;
        // The clock is taken out before a page is stored as well as before it is compared, so
        // golden files hold the stripped form.
        std::string actual = StripClock(qvtest::ReadFile(path));
        std::string golden = qvtest::SourceDir() + kGolden + role + ".htm";
        if (update) qvtest::WriteFile(golden, actual);
        std::string want = qvtest::ReadFile(golden);
        // Keeps a differing page in the bin folder, since the output folder goes away with the
        // test.
        if (actual != want)
            qvtest::WriteFile(qvtest::BuildBinDir() + "/html_" + role + ".actual.htm", actual);
        // Both sides are converted to UTF-8 so that the Japanese text can be read in the failure
        // message.
        EXPECT_EQ(platform::text::ToUtf8(actual), platform::text::ToUtf8(want)) << role;
    }
    // The picture was converted beside its page, and nothing else was left.
    std::string folder;
    GetPathname(pages["main1_module"], folder);
    EXPECT_TRUE(stdfs::exists(platform::fs::NativePath(folder + "DRE1.jpg")));
    for (const auto& e : stdfs::recursive_directory_iterator(out.path())) {
        std::string ext = e.path().extension().string();
        EXPECT_TRUE(e.is_directory() || ext == ".htm" || ext == ".jpg") << e.path();
    }
    // The template the set was written with is the one the product ships.
    std::string shipped = qvtest::BuildBinDir() + "/../product-templates/BASE_TAG.HTML";
    // The comparison takes place only when the build has made the product template; the pages
    // themselves come from kTemplate.
    if (stdfs::exists(platform::fs::NativePath(shipped))) {
        EXPECT_EQ(qvtest::ReadFile(shipped), kTemplate);
    }
}

TEST_F(HtmlDocSet, EveryPageIsWellFormed) {
    // An empty answer means nothing was found; otherwise the text appears in the failure message.
    EXPECT_EQ(CheckWellFormed(All()), "");
}

namespace {

const char* kChromium = "/usr/bin/chromium";

// Uses the writer's own link encoding, so the test spells its addresses as the pages do.
std::string Encode(const std::string& relative) {
    return CQVXOutputHtmlProc::EncodeLink(relative);
}

// Returns the standard output only. The exit status is not looked at, and a command that cannot be
// started gives an empty text, so callers judge by what comes back.
std::string Shell(const std::string& cmd) {
    std::string result;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, f)) result.append(buf, n);
        pclose(f);
    }
    return result;
}

// Only builds the command line. File access has to be allowed because Chromium otherwise treats
// each local file as an origin of its own, and the check page could not look into its frames. The
// timeout ends a browser that hangs, and dropping error output leaves just the page text.
std::string Chromium(const std::string& profile, const std::string& args) {
    return "timeout 120 " + std::string(kChromium) +
           " --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking"
           " --disable-component-update --disable-sync --allow-file-access-from-files --user-data-dir='" +
           profile + "' " + args + " 2>/dev/null";
}

}  // namespace

TEST_F(HtmlDocSet, LoadsInChromium) {
    if (!stdfs::exists(kChromium)) GTEST_SKIP() << "no Chromium";
    // A page beside the set loads every page in a frame of its own and,
    // when all have loaded, reports what it found.
    std::string frames;
    for (const auto& [role, path] : pages)
        frames += "<iframe title=\"" + role + "\" src=\"" + Encode("./" + path.substr(storage.size())) +
                  "\"></iframe>\n";
    // visit goes down into nested frames, so a page is counted once for its own iframe and again
    // inside a frame page. The requests are synchronous, which means the result is complete when
    // the load handler ends and the page is dumped.
    qvtest::WriteFile(storage + "check.html",
                      R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
)" + frames + R"(<pre id="result">pending</pre>
<script>
function reachable(url) {
  var x = new XMLHttpRequest();
  try { x.open("GET", url, false); x.send(); return x.responseText.length > 0; } catch (e) { return false; }
}
function visit(doc, name, out) {
  if (!doc || !doc.documentElement || doc.URL.indexOf("file:") != 0) { out.errors.push(name + ": not loaded"); return; }
  out.pages++;
  if (!doc.title) out.errors.push(name + ": no title");
  doc.querySelectorAll("img").forEach(function (img) {
    out.images++;
    if (!img.complete || img.naturalWidth == 0) out.errors.push(name + ": picture " + img.src + " not decoded");
  });
  doc.querySelectorAll("a[href], frame[src]").forEach(function (a) {
    out.links++;
    var url = a.href || a.src;
    if (!reachable(url)) out.errors.push(name + ": missing " + decodeURI(url));
  });
  doc.querySelectorAll("frame").forEach(function (f) { visit(f.contentDocument, name + "/" + f.name, out); });
}
window.onload = function () {
  var out = {pages: 0, images: 0, links: 0, errors: []};
  document.querySelectorAll("iframe").forEach(function (f) { visit(f.contentDocument, f.title, out); });
  document.getElementById("result").textContent =
      "pages=" + out.pages + " images=" + out.images + " links=" + out.links + "\n" + out.errors.join("\n");
};
</script></body></html>
)");
    qvtest::TempDir profile;
    std::string dom = Shell(Chromium(profile.str(), "--dump-dom 'file://" + storage + "check.html'"));
    size_t at = dom.find("<pre id=\"result\">");
    ASSERT_NE(at, std::string::npos) << dom.substr(0, 2000);
    // The opening tag is 17 characters long. The counts include repeats: nine pages plus two
    // frames in each of three frame pages make 15, and the single picture is seen twice, in the
    // module page and in its frame.
    std::string result = dom.substr(at + 17, dom.find("</pre>", at) - at - 17);
    // Nine pages, and the four frames inside the three frame pages.
    EXPECT_EQ(result.substr(0, result.find('\n')), "pages=15 images=2 links=16") << result;
    // After the first line come the errors, one a line. If the script never ran, there is no line
    // break, find gives npos, adding 1 wraps to 0, and the whole text is shown.
    EXPECT_EQ(result.substr(result.find('\n') + 1), "") << result;

    // One page as a picture, for a look by eye.
    std::string png = qvtest::BuildBinDir() + "/html_docset_module.png";
    // Goes to the bin folder because the temporary folders are removed after the test.
    Shell(Chromium(profile.str(), "--window-size=1000,1400 --screenshot='" + png + "' 'file://" +
                                      Encode(pages["main1_module"]) + "'"));
    EXPECT_TRUE(stdfs::exists(platform::fs::NativePath(png)));
}
