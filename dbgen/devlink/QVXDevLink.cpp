// Extension matching and catalogue text formatting of the interface.
#include "dbgen/devlink/QVXDevLink.h"

#include "platform/text/sjis.h"

int MatchExtension(const std::string& list, const std::string& extension) {
    // An empty list would be the item "" and match every name without an
    // extension; neither stands for a kind of source.
    if (list.empty() || extension.empty()) return 0;
    std::string items = list.find('"') == std::string::npos ? "\"" + list + "\"" : list;
    items = platform::text::ToLowerAscii(items);
    // A double quote is never a trail byte, so a byte search finds only whole items.
    const std::string quoted = "\"" + platform::text::ToLowerAscii(extension) + "\"";
    return items.find(quoted) != std::string::npos ? 1 : 0;
}

std::string QVXGetExtensionText(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) return {};
    return path.substr(dot + 1);
}

std::string QVXFormatMessageText(const std::string& text, const std::string& p1, const std::string& p2,
                                 int count) {
    const std::string* params[2] = {&p1, &p2};
    int next = 0;
    std::string out;
    out.reserve(text.size() + p1.size() + p2.size());
    // "%" is never a trail byte, so the bytes can be scanned one by one.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            if (next < count && next < 2) out += *params[next];
            ++next;
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
