// Golden checks on a system file: the file as the dump tool prints it, with
// the run's folders masked, and the difference between two dumps, each hunk
// headed by the objects that hold its first change. QV_UPDATE_GOLDEN=1
// writes the golden files instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"

namespace sysadmintest {

// Every occurrence of a key replaced by its value, longest keys first so
// that a folder inside another is not cut in two.
inline std::string MaskedText(std::string text, const std::map<std::string, std::string>& masks) {
    std::vector<std::pair<std::string, std::string>> order(masks.begin(), masks.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [from, to] : order)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// The system file as the dump tool prints it, the masks applied.
inline std::string SmfDump(const std::string& smfPath, const std::map<std::string, std::string>& masks) {
    const auto r = platform::process::Run({qvtest::BuildBinDir() + "/qvdump", smfPath});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return MaskedText(r.out, masks);
}

inline std::vector<std::string> DumpLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines less indented than the line, up to (not with) the root.
inline std::string DumpHolders(const std::vector<std::string>& lines, size_t at) {
    const auto indent = [](const std::string& l) { return l.find_first_not_of(' '); };
    if (at >= lines.size()) return {};
    std::vector<std::string> holders;
    for (size_t depth = indent(lines[at]), i = at; i-- > 0 && depth > 0;)
        if (indent(lines[i]) < depth) {
            depth = indent(lines[i]);
            if (depth > 0) holders.insert(holders.begin(), lines[i].substr(depth));
        }
    std::string text;
    for (const std::string& h : holders) text += " / " + h;
    return text;
}

// The dump's difference from the one before, through diff -U2 with two files
// in the scratch folder. Each hunk is headed, in place of its line numbers,
// by the objects that hold its first change.
inline std::string DumpDifference(const std::string& before, const std::string& after,
                                  const qvtest::TempDir& scratch) {
    const std::string a = scratch.file("before.txt"), b = scratch.file("after.txt");
    qvtest::WriteFile(a, before);
    qvtest::WriteFile(b, after);
    const auto r = platform::process::Run({"diff", "-U2", a, b});
    const std::vector<std::string> oldLines = DumpLines(before), newLines = DumpLines(after);
    std::vector<std::string> diff = DumpLines(r.out);
    std::string out;
    for (size_t i = 2; i < diff.size(); ++i) {
        const std::string& line = diff[i];
        if (line.rfind("@@", 0) != 0) {
            out += line + "\n";
            continue;
        }
        // "@@ -a,b +c,d @@": the first lines of the hunk in both dumps.
        size_t oldAt = std::stoul(line.substr(line.find('-') + 1)) - 1;
        size_t newAt = std::stoul(line.substr(line.find('+') + 1)) - 1;
        std::string holders;
        for (size_t j = i + 1; j < diff.size() && diff[j].rfind("@@", 0) != 0; ++j, ++oldAt, ++newAt) {
            if (diff[j][0] == '-') holders = DumpHolders(oldLines, oldAt);
            if (diff[j][0] == '+') holders = DumpHolders(newLines, newAt);
            if (diff[j][0] != ' ') break;
        }
        out += "@@" + holders + "\n";
    }
    return out;
}

// The text against the golden file, or the golden file written.
inline void ExpectGoldenFile(const std::string& actual, const std::string& path) {
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, qvtest::ReadFile(path)) << path;
}

}  // namespace sysadmintest
