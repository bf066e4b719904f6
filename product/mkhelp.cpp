// Build-time generator of the product's help pages (help/): one page for
// every topic of the help catalogue that names a page, with its title, what
// the topic's window offers and the captions of its controls, and an index
// page of all topics by program.
// Usage: qvmkhelp HELPFILE.CSV OUTPUTFOLDER [CAPTIONS...]
// Each captions file has lines "<topic>\t<window title>\t<kind>\t<text>" (UTF-8).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"

namespace {

// Turns a topic catalogue in CSV form, plus optional tab-separated caption files, into static HTML
// pages and an index. The caption files are read first and merged into a map keyed by topic id;
// the catalogue rows are then filtered into a topic list. Each topic is rendered with the captions
// found under its id, and the index is built last from the same list. Catalogue text is converted
// to UTF-8 on reading, and escaped only when a page is put together.
struct Caption {
    std::string kind, text;  // UTF-8
};

// A topic's windows in the order first named, each with its captions.
struct Window {
    std::string title;  // UTF-8, may be empty
    std::vector<Caption> captions;
};
using CaptionMap = std::map<std::string, std::vector<Window>>;

struct Topic {
    std::string id;       // "HP_PIK_0102"
    std::string title;    // UTF-8
    std::string supply;   // UTF-8, may be empty
    std::string address;  // "help/hp_pik_0102.html"
};

// The programs by the second part of a topic id, in the index's order.
const char* const kPrograms[][2] = {
    {"TOP", "メインメニュー"},
    {"WRK", "ドキュメント作業（データベース作成・ドキュメント出力ウィザード）"},
    {"PIK", "システム選択ウィザード"},
    {"ADM", "システム管理"},
    {"GRM", "コメント文法エディタ"},
    {"HCP", "印刷"},
    {"SHL", "エクスプローラ連携の環境設定"},
};

// Works byte by byte, which is harmless to UTF-8 because the bytes of its multibyte characters
// never equal these ASCII ones. The quote is escaped too, since the index puts the result inside
// an href attribute.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string ProgramOf(const std::string& id) {
    // For "HP_PIK_0102" the underscores are at 2 and 6, so substr(3, 3) gives "PIK". An id with
    // fewer than two underscores gives an empty program.
    const size_t a = id.find('_'), b = id.find('_', a + 1);
    return a == std::string::npos || b == std::string::npos ? std::string() : id.substr(a + 1, b - a - 1);
}

std::string ProgramName(const std::string& program) {
    for (const auto& [code, name] : kPrograms)
        if (program == code) return name;
    // A code outside the table stands as its own name, so its topics still get a heading.
    return program;
}

// Splits a catalogue line into its seven fields, the last taking the rest.
bool SplitLine(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        // Six commas are required, and a line with fewer is rejected. Further commas stay in the
        // seventh field. Quotes have no special meaning here.
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos) return false;
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return true;
}

// The catalogue's "\n" escapes as line breaks.
std::string Lines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Matches the two characters backslash and n, not a real line break. A lone backslash at
        // the end of the text is kept, as the bounds test comes first.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "<br>";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char kStyle[] =
    "body{font-family:'Noto Sans CJK JP',sans-serif;margin:2em;max-width:48em;line-height:1.6}"
    "h1{font-size:1.4em;border-bottom:1px solid #888}h2{font-size:1.1em;margin-top:1.5em}"
    ".id{color:#666;font-size:.9em}h3{font-size:1em}.kind{color:#666;font-size:.85em}";

std::string Head(const std::string& title) {
    // Leaves the body element open; TopicPage and IndexPage append the closing tags.
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n<title>" + Escape(title) +
           "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

// The caption lines of one file; false when it cannot be read.
bool ReadCaptions(const char* path, CaptionMap& map) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f;
        size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t tab = line.find('\t', start);
            // Stopping early leaves fewer than three fields, which the size test below uses to
            // skip the line. After three tabs, start points at the caption text, which may itself
            // contain tabs.
            if (tab == std::string::npos) break;
            f.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (f.size() != 3 || f[0].empty()) continue;
        std::vector<Window>& windows = map[f[0]];
        auto it = windows.begin();
        while (it != windows.end() && it->title != f[1]) ++it;
        // Windows are matched by title within the topic, so captions from several files merge
        // under one entry. The iterator is taken again from insert because growing the vector
        // invalidates the old one.
        if (it == windows.end()) it = windows.insert(windows.end(), Window{f[1], {}});
        // A window two programs build (the option sheets) is listed once.
        const Caption caption{f[2], line.substr(start)};
        bool listed = false;
        // Both kind and text must match: a button and a menu with the same text are two entries.
        for (const Caption& c : it->captions) listed |= c.kind == caption.kind && c.text == caption.text;
        if (!listed) it->captions.push_back(caption);
    }
    return true;
}

std::string CaptionItem(const Caption& c) {
    const std::string text = Escape(c.text);
    if (c.kind == "button") return "［" + text + "］ <span class=\"kind\">ボタン</span>";
    if (c.kind == "check") return text + " <span class=\"kind\">チェックボックス</span>";
    if (c.kind == "option") return text + " <span class=\"kind\">オプションボタン</span>";
    if (c.kind == "group") return "<b>" + text + "</b> <span class=\"kind\">グループ</span>";
    if (c.kind == "menu") return text + " <span class=\"kind\">メニュー</span>";
    // Any other kind is listed as plain text without a label.
    return text;
}

std::string CaptionSection(const std::vector<Window>& windows) {
    std::string out = "<h2>画面の項目</h2>\n";
    for (const Window& w : windows) {
        // A lone window needs no heading of its own, as the page title already stands above it.
        if (windows.size() > 1 && !w.title.empty()) out += "<h3>" + Escape(w.title) + "</h3>\n";
        out += "<ul class=\"captions\">\n";
        for (const Caption& c : w.captions) out += "<li>" + CaptionItem(c) + "</li>\n";
        out += "</ul>\n";
    }
    return out;
}

std::string TopicPage(const Topic& topic, const CaptionMap& captions) {
    std::string page = Head(topic.title);
    page += "<h1>" + Escape(topic.title) + "</h1>\n";
    page += "<p class=\"id\">ヘルプ ID: " + Escape(topic.id) + "（" +
            Escape(ProgramName(ProgramOf(topic.id))) + "）</p>\n";
    // Escaping has to come before Lines, or the inserted br tags would be escaped and show as
    // text. Escape leaves backslashes alone, so the line break marks survive it.
    if (!topic.supply.empty()) page += "<p>" + Lines(Escape(topic.supply)) + "</p>\n";
    // A topic without captions is normal and simply gets no such section.
    if (auto it = captions.find(topic.id); it != captions.end()) page += CaptionSection(it->second);
    page +=
        "<p>この画面で設定した内容は、画面下の［次へ］・［完了］・［OK］で確定し、"
        "［キャンセル］でこの画面を開く前の状態に戻ります。各項目のかっこ内の英字は、"
        "Alt キーと一緒に押すとその項目へ移るキーです。</p>\n";
    page += "<p><a href=\"index.html\">ヘルプの目次へ</a></p>\n</body>\n</html>\n";
    return page;
}

std::string IndexPage(const std::vector<Topic>& topics) {
    std::string page = Head("ヘルプの目次");
    page += "<h1>ヘルプの目次</h1>\n";
    // Holds pointers into the caller's vector, which must not change while the index is built.
    // Topics keep their catalogue order within a program.
    std::map<std::string, std::vector<const Topic*>> byProgram;
    for (const Topic& t : topics) byProgram[ProgramOf(t.id)].push_back(&t);
    auto section = [&](const std::string& program) {
        auto it = byProgram.find(program);
        if (it == byProgram.end()) return;
        page += "<h2>" + Escape(ProgramName(program)) + "</h2>\n<ul>\n";
        for (const Topic* t : it->second) {
            // The index lies in the same folder as the pages, so "help/hp_pik_0102.html" is linked
            // as "hp_pik_0102.html".
            const std::string file = std::filesystem::path(t->address).filename().string();
            page += "<li><a href=\"" + Escape(file) + "\">" + Escape(t->title) + "</a> <span class=\"id\">" +
                    Escape(t->id) + "</span></li>\n";
        }
        page += "</ul>\n";
        // Erasing marks the program as done and lets the loop over the leftovers end. It must stay
        // the last step: that loop passes a reference to the key stored in this very entry, so
        // program is dangling afterwards.
        byProgram.erase(it);
    };
    // Known programs come first in table order; the loop below then adds the remaining ones in
    // order of their code.
    for (const auto& [code, name] : kPrograms) section(code);
    while (!byProgram.empty()) section(byProgram.begin()->first);
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qvmkhelp HELPFILE.CSV OUTPUTFOLDER [CAPTIONS...]\n");
        return 2;
    }
    CaptionMap captions;
    // Files are merged in argument order, which decides the order of windows and captions on a
    // page. One unreadable file ends the run before any output is written.
    for (int i = 3; i < argc; ++i)
        if (!ReadCaptions(argv[i], captions)) {
            std::fprintf(stderr, "qvmkhelp: cannot read %s\n", argv[i]);
            return 1;
        }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qvmkhelp: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Topic> topics;
    std::string line;
    std::getline(in, line);  // header
    std::vector<std::string> fields;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only rows whose sixth field is exactly "1" become topics; short rows are dropped
        // silently.
        if (!SplitLine(line, fields) || fields[5] != "1") continue;
        const std::string& address = fields[6];
        // Only pages inside the help folder are ours to write.
        if (address.rfind("help/", 0) != 0 || address.find("..") != std::string::npos ||
            address.find('/', 5) != std::string::npos)
            continue;
        topics.push_back(
            {fields[0], platform::text::ToUtf8(fields[2]), platform::text::ToUtf8(fields[3]), address});
    }
    const std::filesystem::path out(argv[2]);
    // The error code is not checked here. If the folder cannot be made, the first write fails to
    // open its file and reports it.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
        file << text;
        return static_cast<bool>(file);
    };
    // Uses the same file name rule as the index links, so the two must change together. A failure
    // stops the run and leaves the pages already written in place.
    for (const Topic& t : topics)
        if (!write(std::filesystem::path(t.address).filename().string(), TopicPage(t, captions))) {
            std::fprintf(stderr, "qvmkhelp: cannot write %s\n", t.address.c_str());
            return 1;
        }
    if (!write("index.html", IndexPage(topics))) {
        std::fprintf(stderr, "qvmkhelp: cannot write the index\n");
        return 1;
    }
    return 0;
}
