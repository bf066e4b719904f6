// The installed help pages: one for every topic of the help catalogue, an
// index that reaches them all, pages that list the captions of the topic's
// window, and pages that a browser shows with the topic's title.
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

std::string PageOf(const std::string& file) {
    return qvtest::ReadFile(std::string(QV_HELP_PAGES) + "/" + file);
}

// No page is left with the closing sentence only: each lists the items of
// the window its topic belongs to.
TEST(HelpPages, EveryPageListsTheItemsOfItsWindow) {
    for (const Entry& t : CatalogueTopics()) {
        const std::string html = qvtest::ReadFile(std::string(QV_HELP_PAGES) + "/" + t.address.substr(5));
        EXPECT_NE(html.find("<h2>画面の項目</h2>"), std::string::npos) << t.id << " " << t.title;
        EXPECT_NE(html.find("<li>"), std::string::npos) << t.id << " " << t.title;
    }
}

// The captions as the window draws them: the mnemonic's letter without "&".
TEST(HelpPages, APageListsTheCaptionsItsWindowShows) {
    struct Case {
        const char* file;
        std::vector<const char*> captions;
    };
    const std::vector<Case> cases = {
        // The picker's creation page (1005).
        {"hp_pik_0102.html",
         {"システムＩＤ(S)：", "パスワード(P)：", "再入力(C)：", "格納フォルダ(F)：", "参照(R)...",
          "プラットフォーム：", "Windows(W)", "Solaris(U)"}},
        // The picker's change page (1008).
        {"hp_pik_0106.html",
         {"変更情報", "パスワード変更(P)", "フォルダ変更(C)", "ファイル移動(M)", "新パスワード(N)：",
          "フォルダ変更／ファイル移動", "フォルダ名(F)："}},
        // The investigation wizard's option page (1511) and its detail dialog (1522).
        {"hp_wrk_0710.html",
         {"調査結果毎に出力する。(A)", "対象項目と被対象項目の関係が1対1で出力する。(O)",
          "対象項目と被対象項目の関係が1対複数で出力する。(C)", "設定(H)..."}},
        {"hp_wrk_0711.html", {"検索結果の行番号を出力する(L)", "登録集展開前(B)", "登録集展開後(A)"}},
        // The copy-library options (1524) and the CSV dialog (1521).
        {"hp_wrk_0706.html", {"COBOL登録集(C)", "ファイル定義体(F)", "画面定義体(D)", "帳票定義体(R)"}},
        {"hp_wrk_0713.html", {"項目数制限を行う(L)", "区切り数制限を行う(B)", "ヘッダー部を出力する(C)"}},
        // The grammar editor's form (101).
        {"hp_grm_0000.html",
         {"コメント構造の操作", "コメントキーワード(K):", "追 加(W)", "上階層移動(U)↑", "保存して終了(S)",
          "名前を付けて保存(A)"}},
        // The main program's window (102) and its menus.
        {"hp_top_0000.html",
         {"対象選択(I)...", "納品形式(N)", "ドキュメント出力(D)",
          "オプション(O) &gt; 出力オプション(O) &gt; 共通(C)...", "メニュー"}},
        // The system management program's main menu 101 (submenus by "&gt;").
        {"hp_adm_0000.html",
         {"保守用データベース(D) &gt; 選択(S)...", "保守用データベース(D) &gt; 移出(O)...",
          "コメント利用(C) &gt; コメント情報の抽出(A) &gt; 再抽出(R)",
          "日本語名標の利用(J) &gt; 項目ディクショナリの適用(A) &gt; システム(S)...",
          "オプション(O) &gt; 出力(O) &gt; 一覧表(L)...", "ヘルプ(H) &gt; バージョン情報(A)"}},
        // The print manager's steps (10510 to 10522).
        {"hp_hcp_0010.html", {"納品形式で出力されたドキュメントをプリンタに一括して印刷を行います。"}},
        {"hp_hcp_0020.html",
         {"設計書を納品形式で出力したフォルダを指定してください。", "フォルダ：", "参照(F)..."}},
        {"hp_hcp_0030.html", {"選択システム：", "選択システム一覧(L)："}},
        {"hp_hcp_0040.html", {"印刷するプリンタを指定してください。", "プリンタ：", "プリンタ選択(P)..."}},
        {"hp_hcp_0050.html", {"以下の設定で、ドキュメントの印刷を開始します。確認してください。"}},
        // Pages whose texts their activation writes: the design wizard's first
        // page (string 20770 with 20759) and the database wizard's final page
        // (heading 21802).
        {"hp_wrk_0501.html", {"以下のドキュメント出力環境において、設計書の出力を開始します。"}},
        {"hp_wrk_0701.html", {"以下のドキュメント出力環境において、調査用資料の出力を開始します。"}},
        {"hp_wrk_0204.html",
         {"指定されたCOBOL開発資産より、保守用データベースを生成します。生成する環境は以下のようになっていま"
          "す。"
          "確認してください。"}},
        // The comment dialog library's item dictionary environment (123).
        {"hp_adm_0600.html",
         {"項目ディクショナリ格納フォルダ(I)", "参照(R)...", "エラー情報の出力を行う(E)",
          "エラー出力ファイル名(O)", "参照(S)...", "ヘルプ(H)"}},
    };
    for (const Case& c : cases) {
        const std::string html = PageOf(c.file);
        for (const char* caption : c.captions)
            EXPECT_NE(html.find(caption), std::string::npos) << c.file << ": " << caption << "\n" << html;
        EXPECT_EQ(html.find("(&amp;"), std::string::npos) << c.file << ": a mnemonic mark is shown";
    }
    // A hidden control is not the user's: the picker offers Linux only
    // where the installation allows it.
    EXPECT_EQ(PageOf("hp_pik_0102.html").find("Linux(L)"), std::string::npos);
}

TEST(HelpPages, ThreeTopicsOpenInChromiumWithTheirTitles) {
    const char* chromium = "/usr/bin/chromium";
    ASSERT_TRUE(fs::exists(chromium)) << "scripts/setup --with-tests installs Chromium";
    qvtest::TempDir profile;
    // One topic of the system picker, one of the wizards and the editor's.
    // The page's title, and a caption of its window where the page lists them.
    struct Shown {
        std::string file, title, caption;
    };
    const std::vector<Shown> shown = {
        {"hp_pik_0102.html", "システムの新規作成", "格納フォルダ(F)："},
        {"hp_wrk_0201.html", "プログラムデータベース作成（開始）", ""},
        {"hp_grm_0000.html", "コメント文法エディタの使い方", "コメントキーワード(K):"},
    };
    for (const auto& [file, title, caption] : shown) {
        const std::string url = "file://" + std::string(QV_HELP_PAGES) + "/" + file;
        const std::string dom =
            RunCommand("timeout 120 " + std::string(chromium) +
                       " --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking"
                       " --disable-component-update --disable-sync --user-data-dir='" +
                       profile.str() + "' --dump-dom '" + url + "' 2>/dev/null");
        EXPECT_NE(dom.find("<h1>" + title + "</h1>"), std::string::npos) << file << "\n" << dom;
        EXPECT_NE(dom.find("href=\"index.html\""), std::string::npos) << file;
        if (!caption.empty()) {
            EXPECT_NE(dom.find(caption), std::string::npos) << file << "\n" << dom;
        }
    }
}

}  // namespace
