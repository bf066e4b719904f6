// Reading written Word documents as a reader does: python3-docx gives their
// tables and the package their pictures. Header-only, for every test that
// opens a document, whatever it links.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/qvtest.h"

namespace wordtest {

inline std::string Python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

inline bool HasPythonDocx() {
    return std::system((Python() + " -c 'import docx' >/dev/null 2>&1").c_str()) == 0;
}

// Runs a python3 script with arguments; its standard output.
inline std::string RunPython(const qvtest::TempDir& dir, const std::string& script,
                             const std::vector<std::string>& args) {
    std::string py = dir.file("check.py"), out = dir.file("check.out");
    qvtest::WriteFile(py, script);
    std::string cmd = Python() + " '" + py + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    int rc = std::system((cmd + " > '" + out + "' 2>&1").c_str());
    std::string text = qvtest::ReadFile(out);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

// A table as a reader sees it: rows of cell texts in UTF-8 with the line
// feeds inside a cell kept and the cell trimmed, one cell per column of the
// table's grid (a merged cell fills each of its columns), so that a heading
// and the cells below it share their index.
using Table = std::vector<std::vector<std::string>>;

// A Word document as python3-docx reads it: the texts of its body's
// paragraphs, its tables in document order and the EMF pictures of its
// package, copied out.
struct DocxContent {
    std::vector<std::string> paragraphs;
    std::vector<Table> tables;
    std::vector<std::string> pictures;
};

inline std::string TrimmedCell(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Every .docx below the folder by its path relative to the folder (UTF-8);
// the pictures are copied into the media folder.
inline std::map<std::string, DocxContent> ReadDocx(const std::string& folder, const std::string& media) {
    static const char* const script = R"PY(
import os, sys, zipfile
import docx
sys.stdout.reconfigure(encoding='utf-8')
folder, media = os.fsencode(sys.argv[1]), sys.argv[2]
def cell(text):
    return text.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
def shown(raw):
    # The file system holds the names as the writer gave them.
    try:
        return raw.decode('utf-8')
    except UnicodeDecodeError:
        return raw.decode('cp932', 'replace')
count = 0
for root, dirs, files in sorted(os.walk(folder)):
    for raw in sorted(files):
        if not raw.lower().endswith(b'.docx'):
            continue
        path = os.path.join(root, raw)
        print('@@DOC\t' + shown(os.path.relpath(path, folder)))
        with open(path, 'rb') as f:
            d = docx.Document(f)
        for p in d.paragraphs:
            print('@@PARAGRAPH\t' + cell(p.text))
        for t in d.tables:
            print('@@TABLE')
            for r in t.rows:
                print('\t'.join(cell(c.text) for c in r.cells))
        with open(path, 'rb') as f, zipfile.ZipFile(f) as z:
            for n in sorted(z.namelist()):
                if n.startswith('word/media/') and n.lower().endswith('.emf'):
                    count += 1
                    out = os.path.join(media, '%d.emf' % count)
                    with open(out, 'wb') as o:
                        o.write(z.read(n))
                    print('@@PICTURE\t' + out)
)PY";
    std::map<std::string, DocxContent> docs;
    qvtest::TempDir dir;
    std::filesystem::create_directories(media);
    std::istringstream in(RunPython(dir, script, {folder, media}));
    auto unescaped = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                const char c = s[++i];
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    DocxContent* doc = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("@@DOC\t", 0) == 0) {
            doc = &docs[line.substr(6)];
        } else if (!doc) {
            ADD_FAILURE() << line;
        } else if (line.rfind("@@PARAGRAPH\t", 0) == 0) {
            doc->paragraphs.push_back(unescaped(line.substr(12)));
        } else if (line == "@@TABLE") {
            doc->tables.emplace_back();
        } else if (line.rfind("@@PICTURE\t", 0) == 0) {
            doc->pictures.push_back(line.substr(10));
        } else if (!doc->tables.empty()) {
            std::vector<std::string> row;
            std::istringstream cells(line);
            for (std::string c; std::getline(cells, c, '\t');) row.push_back(TrimmedCell(unescaped(c)));
            doc->tables.back().push_back(row);
        }
    }
    return docs;
}

// In a table with a heading row that holds both headings: the cell under
// the heading in the first row below it whose cell under the key heading
// begins with the line key; none when there is no such row.
inline std::optional<std::string> CellUnder(const Table& table, const std::string& keyHeading,
                                            const std::string& key, const std::string& heading) {
    size_t keyColumn = std::string::npos, column = std::string::npos;
    for (const std::vector<std::string>& row : table) {
        if (keyColumn == std::string::npos) {
            const auto k = std::find(row.begin(), row.end(), keyHeading);
            const auto h = std::find(row.begin(), row.end(), heading);
            if (k != row.end() && h != row.end()) {
                keyColumn = k - row.begin();
                column = h - row.begin();
            }
            continue;
        }
        if (keyColumn < row.size() && row[keyColumn].substr(0, row[keyColumn].find('\n')) == key)
            return column < row.size() ? row[column] : std::string();
    }
    return std::nullopt;
}

}  // namespace wordtest
