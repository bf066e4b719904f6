/*
 * Reads a whole text file into memory and splits it into lines, telling a failed open from a
 * failed read; after either failure the caller's list is empty.
 */
#include "apps/home/runs/QVXTextFileLines.h"

#include "platform/fs/file.h"

QVXTextRead QVXReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    platform::fs::File file;
    if (!file.Open(path, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite))
        return QVXTextRead::cannotOpen;
    std::string text;
    try {
        char buffer[65536];
        for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        file.Close();
    } catch (const platform::FileException&) {
        file.Abort();
        return QVXTextRead::cannotRead;
    }
    // Splitting starts only after a complete read. A final line break adds no empty line:
    // "a\r\nb\r\n" gives "a" and "b".
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return QVXTextRead::ok;
}
