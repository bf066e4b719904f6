// The installed help pages: one for every topic of the help catalogue, an
// index that reaches them all, and pages that a browser shows with the
// topic's title.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string id, title, address;  // title in UTF-8
};

// The catalogue's topics that name a page (help type 1).
std::vector<Entry> CatalogueTopics() {
    std::ifstream in(QV_HELP_CATALOGUE, std::ios::binary);
    std::vector<Entry> out;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string field; f.size() < 6 && std::getline(s, field, ',');) f.push_back(field);
        std::string rest;
        std::getline(s, rest);
        if (f.size() == 6 && f[5] == "1") out.push_back({f[0], platform::text::ToUtf8(f[2]), rest});
    }
    return out;
}

std::string RunCommand(const std::string& cmd) {
    std::string result;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) result.append(buf, n);
        ::pclose(p);
    }
    return result;
}

TEST(HelpPages, EveryTopicOfTheCatalogueHasItsPageAndTheIndexReachesIt) {
    const std::vector<Entry> topics = CatalogueTopics();
    ASSERT_GT(topics.size(), 100u);
    const std::string index = qvtest::ReadFile(std::string(QV_HELP_PAGES) + "/index.html");
    for (const Entry& t : topics) {
        ASSERT_EQ(t.address.rfind("help/", 0), 0u) << t.id;
        const std::string file = t.address.substr(5);
        const std::string page = std::string(QV_HELP_PAGES) + "/" + file;
        ASSERT_TRUE(fs::is_regular_file(page)) << t.id << ": " << page;
        const std::string html = qvtest::ReadFile(page);
        EXPECT_NE(html.find("<title>" + t.title + "</title>"), std::string::npos) << t.id;
        EXPECT_NE(html.find(t.id), std::string::npos) << t.id;
        EXPECT_NE(index.find("href=\"" + file + "\""), std::string::npos) << t.id;
    }
}

TEST(HelpPages, ThreeTopicsOpenInChromiumWithTheirTitles) {
    const char* chromium = "/usr/bin/chromium";
    ASSERT_TRUE(fs::exists(chromium)) << "scripts/setup --with-tests installs Chromium";
    qvtest::TempDir profile;
    // One topic of the system picker, one of the wizards and the editor's.
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"hp_pik_0102.html", "システムの新規作成"},
        {"hp_wrk_0201.html", "プログラムデータベース作成（開始）"},
        {"hp_grm_0000.html", "コメント文法エディタの使い方"},
    };
    for (const auto& [file, title] : shown) {
        const std::string url = "file://" + std::string(QV_HELP_PAGES) + "/" + file;
        const std::string dom =
            RunCommand("timeout 120 " + std::string(chromium) +
                       " --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking"
                       " --disable-component-update --disable-sync --user-data-dir='" +
                       profile.str() + "' --dump-dom '" + url + "' 2>/dev/null");
        EXPECT_NE(dom.find("<h1>" + title + "</h1>"), std::string::npos) << file << "\n" << dom;
        EXPECT_NE(dom.find("href=\"index.html\""), std::string::npos) << file;
    }
}

}  // namespace
