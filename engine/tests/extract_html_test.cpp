// The delivery format written as HTML: every document group gets its
// contents and frame pages, and every link and picture of every page
// resolves on disk and loads in a headless browser.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

// Reads in binary, so the bytes come back unchanged on any platform. A file that cannot be opened
// gives an empty string rather than an error, so callers that need the file to exist check that
// separately.
std::string ReadAll(const std::string& path) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture programs compiled into root/db/HTML.dbm.
std::string BuildDatabase(const std::string& root) {
    // The SetUp of the fixture relies on this layout: it names copies/cmncopy below the same root
    // as the common copy library.
    const stdfs::path tree = stdfs::path(root) / "copies";
    // The root must exist before the copy, because a recursive copy creates the target folder
    // itself but not its missing parents.
    stdfs::create_directories(platform::fs::NativePath(root));
    stdfs::copy(std::string(QV_ENGINE_TEST_DATA) + "/copies", tree, stdfs::copy_options::recursive);
    qvtest::WriteFile(root + "/opt.cbi", "SAI=Yes\nLIB=\"" + (tree / "copy").string() + "\"\nLIB=\"" +
                                             (tree / "cmncopy").string() + "\"\nCOB_LIB_SUFFIX=cpy\n");
    std::vector<std::string> sais;
    for (const auto& e : stdfs::recursive_directory_iterator(tree / "src")) {
        // The compiled .sai files are expected beside their sources, inside the tree being walked,
        // so the extension test also keeps them from being fed to the compiler.
        if (e.path().extension() != ".cob") continue;
        platform::process::RunResult r = platform::process::Run(
            {qvtest::BuildBinDir() + "/kcobolc", "-i", root + "/opt.cbi", e.path().string()});
        // EXPECT rather than ASSERT, since the fatal form only compiles in a function returning
        // void. A failed compile is recorded and the remaining programs are still tried.
        EXPECT_TRUE(r.started && r.exitCode == 0) << r.out << r.err;
        sais.push_back(stdfs::path(e.path()).replace_extension(".sai").string());
    }
    // Directory iteration has no specified order; sorting hands the sources to the database in the
    // same order on every run.
    std::sort(sais.begin(), sais.end());
    stdfs::create_directories(platform::fs::NativePath(root + "/db"));
    const std::string database = root + "/db/HTML.dbm";
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    std::vector<const char*> list;
    // The list borrows the character buffers of sais, so sais must not be changed or destroyed
    // before KTACreateDB has returned. The call gets a bare pointer without a count, which is why
    // a null entry closes the list.
    for (const std::string& s : sais) list.push_back(s.c_str());
    list.push_back(nullptr);
    EXPECT_NE(api.KTACreateDB(0, database.c_str(), list.data()), 0);
    return database;
}

// The decoded byte form of a percent-encoded link.
std::string PercentDecoded(const std::string& link) {
    std::string out;
    for (size_t i = 0; i < link.size(); ++i) {
        // A percent sign counts as an escape only when two more characters follow it. For "a%20b"
        // the test holds at index 1, "20" is read as hexadecimal 32 and a space is added; i moves
        // to 3 and the loop step takes it to "b". A cut-off "%2" at the end is copied as it
        // stands.
        if (link[i] == '%' && i + 2 < link.size()) {
            out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += link[i];
        }
    }
    return out;
}

// Works byte by byte, so each byte of a multi-byte character gets its own escape. Quotes and
// backslashes are escaped too, which lets ProbePage put the result inside a JavaScript string
// literal.
std::string PercentEncoded(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be undefined for isalnum and would give a
    // negative index into hex. Byte 0xE5 gives hex[14] and hex[5], so "%E5".
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~()", c))
            out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The href and src targets of a page that point to local files.
std::vector<std::string> LocalTargets(const std::string& page) {
    std::vector<std::string> out;
    // Group 1 is the value between double quotes. Attribute names match only in all lower or all
    // upper case, and unquoted or single-quoted values are not found.
    static const std::regex attribute(R"re((?:href|src|HREF|SRC)\s*=\s*"([^"]*)")re");
    for (std::sregex_iterator it(page.begin(), page.end(), attribute), end; it != end; ++it) {
        std::string target = (*it)[1];
        if (target.empty() || target[0] == '#' || target.find("://") != std::string::npos) continue;
        // The fragment is cut before decoding, so an escaped %23 that belongs to a file name
        // survives. "a.htm#x" becomes "a.htm"; without a '#', find returns npos and substr keeps
        // the whole string.
        target = target.substr(0, target.find('#'));
        out.push_back(PercentDecoded(target));
    }
    return out;
}

class HtmlDelivery : public ::testing::Test {
protected:
    // Runs anew for each test: builds the database, requests the documents, runs the engine and
    // collects the pages. A fatal failure here keeps the test body from running, so the tests can
    // rely on m_pages being non-empty.
    void SetUp() override {
        m_request.SetDatabase(BuildDatabase(m_request.Root() + "/tree"));
        m_request.SetStyle(1);
        m_request.SetTypes(4, 4, 3);
        m_request.AddDocument(1, 110010, "cover");
        // The first argument is the leading digit of the document number: 210010 / 100000 is 2 and
        // 220020 / 100000 is also 2. The copy library documents below give 8 and 9 in the same
        // way.
        for (const auto& [number, title] :
             {std::pair{210010u, "moddef"}, std::pair{210020u, "sections"}, std::pair{210030u, "interface"},
              std::pair{210040u, "structure"}, std::pair{220010u, "programs"}, std::pair{220020u, "modules"}})
            m_request.AddDocument(number / 100000, number, title);
        // The copy libraries' data areas and record layouts, and those of
        // the common copy library.
        CQVXOOpExtractInf* extract = m_request->GetExtractInfObject();
        extract->SetCpyCommonKind(1);
        extract->AppendCpyCommonResource(m_request.Root() + "/tree/copies/cmncopy");
        for (const auto& [number, title] : {std::pair{810010u, "cmnarea"}, std::pair{810020u, "cmnlayout"},
                                            std::pair{910010u, "copyarea"}, std::pair{910020u, "copylayout"}})
            m_request.AddDocument(number / 100000, number, title);
        ASSERT_EQ(RunEngine(m_request.Option()), 0u) << RecordOf(m_request.Option());
        // Tree yields names relative to the storage folder, so the folder is put in front to make
        // paths that can be opened.
        for (const std::string& f : Tree(m_request.Storage()))
            if (stdfs::path(f).extension() == ".htm") m_pages.push_back(m_request.Storage() + "/" + f);
        ASSERT_FALSE(m_pages.empty()) << ::testing::PrintToString(Tree(m_request.Storage()));
        if (std::getenv("QV_HTML_SCREENSHOTS"))
            stdfs::copy(m_request.Storage(), std::string(std::getenv("QV_HTML_SCREENSHOTS")) + "/site",
                        stdfs::copy_options::recursive);
    }
    // The pages whose text holds a frameset.
    std::vector<std::string> FramePages() const {
        std::vector<std::string> out;
        for (const std::string& p : m_pages)
            if (ReadAll(p).find("<frameset") != std::string::npos ||
                ReadAll(p).find("<FRAMESET") != std::string::npos)
                out.push_back(p);
        return out;
    }
    // Members are built in this order and destroyed in reverse, so the environment is in place for
    // the whole life of the request.
    Environment m_env;
    Request m_request;
    std::vector<std::string> m_pages;
};

TEST_F(HtmlDelivery, EveryGroupHasItsPagesAndEveryLinkResolves) {
    const std::vector<std::string> frames = FramePages();
    // The cover, the structure group and the design group of the main
    // program and the common area each have a frame page over a contents
    // page.
    EXPECT_GE(frames.size(), 4u) << ::testing::PrintToString(Tree(m_request.Storage()));
    // A set, because several frames may show the same page. weakly_canonical accepts a path that
    // does not exist, so a missing target is reported by the check at the end instead of throwing
    // here.
    std::set<std::string> reached;
    for (const std::string& frame : frames) {
        const std::vector<std::string> targets = LocalTargets(ReadAll(frame));
        EXPECT_EQ(targets.size(), 2u) << frame;
        for (const std::string& t : targets)
            reached.insert(stdfs::weakly_canonical(
                stdfs::path(platform::fs::NativePath(stdfs::path(frame).parent_path().string())) / t));
    }
    // Counted so that the test cannot pass merely because no link was found in any page.
    int links = 0;
    for (const std::string& page : m_pages) {
        for (const std::string& target : LocalTargets(ReadAll(page))) {
            ++links;
            // A link holds the name as the file system does.
            const stdfs::path resolved =
                stdfs::path(platform::fs::NativePath(stdfs::path(page).parent_path().string())) / target;
            EXPECT_TRUE(stdfs::exists(resolved)) << page << " -> " << target;
        }
    }
    EXPECT_GT(links, 0);
    // The copy libraries' pages stand in the storage, their record layouts
    // with pictures; the common area's group has its pages.
    const std::string storage = m_request.Storage() + "/";
    EXPECT_TRUE(stdfs::exists(platform::fs::NativePath(storage + "copyarea(PAYROLL-CPTWO).htm")))
        << ::testing::PrintToString(Tree(m_request.Storage()));
    const std::string layout = storage + "copylayout(PAYROLL-CPTWO).htm";
    // Fatal, unlike the check before it: ReadAll would return empty text for a missing page, and
    // the picture check below would then fail with a misleading message.
    ASSERT_TRUE(stdfs::exists(platform::fs::NativePath(layout)))
        << ::testing::PrintToString(Tree(m_request.Storage()));
    const std::vector<std::string> pictures = LocalTargets(ReadAll(layout));
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [](const std::string& t) {
        return stdfs::path(t).extension() == ".jpg";
    })) << ReadAll(layout);
    const std::string common = storage + J("共通領域関連/");
    for (const char* page : {"cmnlayout(PAYROLL-CMNAREA).htm", "共通領域-フレーム(PAYROLL-CMNAREA).htm",
                             "共通領域-目次(PAYROLL-CMNAREA).htm"})
        EXPECT_TRUE(stdfs::exists(platform::fs::NativePath(common + J(page)))) << page;
    // Frames show pages of the delivery.
    for (const std::string& r : reached) EXPECT_TRUE(stdfs::exists(r)) << r;
}

// The shell's command lookup returns status 0 only when it finds the program; its output is thrown
// away to keep the test log clean.
bool HasChromium() {
    return std::system("command -v chromium >/dev/null 2>&1") == 0;
}

// A probe page that loads each page in a frame of its own and reports the
// pictures that did not decode and the links whose files do not load.
std::string ProbePage(const std::vector<std::string>& pages) {
    std::string list;
    // Each entry ends in a comma, the last one too; a JavaScript array literal allows that without
    // gaining an extra element.
    for (const std::string& p : pages)
        list += "\"file://" + PercentEncoded(platform::fs::NativePath(p)) + "\",";
    // Failures are pushed to problems and every promise is resolved, never rejected, so one bad
    // page does not stop the others from being reported. A page whose document cannot be reached
    // is not counted as loaded. The text stays "running" until all pages and their links are
    // settled, so an unfinished run cannot look like a success.
    return "<!DOCTYPE html><html><body><pre id=\"out\">running</pre><script>\n"
           "const pages=[" +
           list +
           "];\n"
           "const problems=[];let loaded=0;\n"
           "function check(url, doc){\n"
           "  for (const img of doc.images) if (!img.complete || img.naturalWidth===0) "
           "problems.push('picture '+img.src+' in '+url);\n"
           "  const "
           "targets=[...doc.querySelectorAll('a[href],frame[src],iframe[src]')].map(e=>e.href||e.src)\n"
           "    .filter(t=>t.startsWith('file:'));\n"
           "  return Promise.all(targets.map(t=>new Promise(ok=>{const x=new XMLHttpRequest();\n"
           "    x.onload=()=>ok(); x.onerror=()=>{problems.push('link '+t+' in '+url);ok();};\n"
           "    try{x.open('GET',t.split('#')[0]);x.send();}catch(e){problems.push('link '+t);ok();}})));\n"
           "}\n"
           "Promise.all(pages.map(url=>new Promise(ok=>{const f=document.createElement('iframe');\n"
           "  f.onload=()=>{let d=null;try{d=f.contentDocument;}catch(e){}\n"
           "    if(!d){problems.push('page '+url);ok();return;} loaded++; check(url,d).then(ok);};\n"
           "  f.src=url;document.body.appendChild(f);})))\n"
           ".then(()=>{document.getElementById('out').textContent='loaded "
           "'+loaded+'\\n'+problems.join('\\n');});\n"
           "</script></body></html>\n";
}

TEST_F(HtmlDelivery, EveryPageLoadsInAHeadlessBrowser) {
    // The fixture has already run the engine by now, so its checks count even where the browser
    // part is skipped.
    if (!HasChromium()) GTEST_SKIP() << "chromium is not installed";
    qvtest::TempDir profile;
    const std::string probe = m_request.Root() + "/probe.html";
    qvtest::WriteFile(probe, ProbePage(m_pages));
    platform::process::RunResult r = platform::process::Run(
        {"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
         "--user-data-dir=" + profile.str(), "--virtual-time-budget=20000", "--dump-dom", "file://" + probe});
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.err;
    const size_t at = r.out.find("<pre id=\"out\">");
    ASSERT_NE(at, std::string::npos) << r.out;
    // 14 is the length of the opening pre tag, so the report runs from just behind it up to the
    // next closing tag.
    const std::string report = r.out.substr(at + 14, r.out.find("</pre>", at) - at - 14);
    // With no problems the joined list is empty and only the count and its newline remain, for
    // example "loaded 12\n" for 12 pages. Any problem adds text and breaks the match.
    EXPECT_EQ(report, "loaded " + std::to_string(m_pages.size()) + "\n") << report;

    // Pictures of the contents page and of a program's design page, kept
    // when a folder is named for them.
    if (const char* keep = std::getenv("QV_HTML_SCREENSHOTS")) {
        const std::vector<std::string> frames = FramePages();
        // The results of these browser runs are not checked, so a missing picture does not fail
        // the test. The frame- or page- prefix tells the two kinds of page apart, and the rest of
        // the name is a number from the file name's hash.
        for (const std::string& page : m_pages) {
            const std::string name = stdfs::path(page).filename().string();
            const bool frame = std::find(frames.begin(), frames.end(), page) != frames.end();
            platform::process::Run({"chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                    "--user-data-dir=" + profile.str(), "--window-size=1200,900",
                                    std::string("--screenshot=") + keep + "/" + (frame ? "frame-" : "page-") +
                                        std::to_string(std::hash<std::string>{}(name) % 100000) + ".png",
                                    "file://" + PercentEncoded(page)});
        }
    }
}

}  // namespace
