// Compares the front end with GnuCOBOL's cobc on the test corpus: data item
// sizes, paragraphs and sections, and the COPY-expanded text.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/preprocessor.h"
#include "outside/kcobolc/tests/run_helper.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace outside::kcobolc;
namespace fs = std::filesystem;

namespace {

std::string Squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ',' && c != ';') out += c;
    return platform::text::ToUpperAscii(out);
}

}  // namespace

TEST(CobcComparison, CorpusMatchesCobc) {
    if (!kcobolc_test::HaveProgram("cobc")) GTEST_SKIP() << "cobc (package gnucobol3) is not installed";
    fs::path corpus = fs::path(kcobolc_test::SourceRoot()) / "outside/kcobolc/tests/corpus";
    qvtest::TempDir dir;
    std::set<std::string> compared;
    for (const auto& e : fs::directory_iterator(corpus)) {
        if (e.path().extension() != ".cob") continue;
        std::string src = e.path().string();
        std::string out;
        std::string lst = dir.file(e.path().stem().string() + ".lst");
        int rc = kcobolc_test::Run({"cobc", "-fsyntax-only", "-fbinary-size=2-4-8", "-I", corpus.string(),
                                    "-t", lst, "-ftsymbols", "-Xref", src},
                                   out, dir.file("cobc.out"));
        if (rc != 0) continue;  // only programs that cobc accepts are compared
        std::string expanded;
        kcobolc_test::Run({"cobc", "-E", "-I", corpus.string(), src}, expanded, dir.file("cobc.E"));

        CompileOptions o;
        o.source = src;
        o.search.libFolders = {corpus.string()};
        o.search.copySuffixes = {"cpy"};
        SaiData d;
        Diagnostics diags;
        Analyser::Run(o, d, diags);
        ASSERT_FALSE(diags.hasErrors()) << Analyser::FormatDiagnostics(d, diags);

        // Data items: cobc lists "SIZE TYPE LVL NAME" for every item with storage.
        std::istringstream listing(qvtest::ReadFile(lst));
        std::string line;
        std::vector<std::pair<std::string, uint32_t>> theirs, ours;
        std::vector<std::string> theirLabels, ourLabels;
        std::regex sym(R"(^(\d{5}) (\S+)\s+(\d\d)\s+([^ ,]+))");
        std::regex lab(R"(^([PS]) (\S+)\s+\d+)");
        std::smatch m;
        while (std::getline(listing, line)) {
            if (std::regex_search(line, m, sym) && m[2] != "FILE" && m[3] != "66")
                theirs.push_back({m[4], static_cast<uint32_t>(std::stoul(m[1]))});
            else if (std::regex_search(line, m, lab))
                theirLabels.push_back(std::string(m[1] == "S" ? "S " : "P ") + std::string(m[2]));
        }
        // cobc gives a table group the size of all its occurrences, an elementary
        // table item that of one; the .sai keeps one occurrence throughout.
        std::vector<bool> isGroup(d.items.size());
        for (const auto& it : d.items)
            if (it.parent >= 0 && it.level != 88) isGroup[it.parent] = true;
        for (size_t i = 0; i < d.items.size(); ++i) {
            const SaiItem& it = d.items[i];
            if (it.level == 88 || it.level == 78 || it.level == 66 || it.filler) continue;
            uint32_t n = isGroup[i] && it.occursMax ? it.length * it.occursMax : it.length;
            ours.push_back({it.name, n});
        }
        for (const auto& l : d.labels) ourLabels.push_back((l.kind == 1 ? "S " : "P ") + l.name);
        EXPECT_EQ(ours, theirs) << src;
        std::sort(theirLabels.begin(), theirLabels.end());
        std::sort(ourLabels.begin(), ourLabels.end());
        EXPECT_EQ(ourLabels, theirLabels) << src;

        // COPY expansion: the same text once blanks and separators are set aside.
        std::string theirText;
        std::istringstream ex(expanded);
        while (std::getline(ex, line))
            if (line.rfind("#line", 0) != 0) theirText += line + "\n";
        Diagnostics d2;
        Preprocessor pre(o.search, o.sourceFormat, o.copyFormat, d2);
        std::string ourText;
        for (const auto& t : pre.run(src)) {
            if (t.kind == TokKind::Literal) {
                std::string body;
                for (char c : t.text()) body += c == t.quote ? std::string(2, c) : std::string(1, c);
                ourText += std::string(t.prefix()) + t.quote + body + t.quote;
            } else {
                ourText += t.text();
            }
            ourText += ' ';
        }
        EXPECT_EQ(Squeeze(ourText), Squeeze(theirText)) << src;
        compared.insert(e.path().stem().string());
    }
    // The fixtures of comment-entries, continued literals, REPLACE, group SIGN
    // clauses and separate programs in one source are among those compared.
    for (const char* name : {"CUSTUPD", "CMTENTRY", "CONTLIT", "REPLMAIN", "SIGNGRP", "SEPPROGS"})
        EXPECT_TRUE(compared.count(name)) << name << " was not compared (cobc refused it)";
}
