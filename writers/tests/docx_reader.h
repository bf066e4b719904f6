// Reading written Word documents as a reader does: python3-docx gives their
// tables and the package their pictures. Header-only, for every test that
// opens a document, whatever it links.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// The cell after a label in a row of the table (a label or value that
// spans columns fills each of them); none when no row holds the label.
inline std::optional<std::string> ValueAfter(const Table& table, const std::string& label) {
    for (const std::vector<std::string>& row : table)
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] != label) continue;
            size_t next = i;
            while (next < row.size() && row[next] == label) ++next;
            return next < row.size() ? row[next] : std::string();
        }
    return std::nullopt;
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

// The page, the table cells and the pictures of a written Word document as
// a reader lays them out, in points: the section's text area; every cell
// of the body's tables with its width, the room its margins leave for text
// (the cell's, the table's or its style's, the default style's for a table
// that names none), the font size of its first text and its text (lines
// joined by line feeds); the extent of every picture.
struct DocxCell {
    int table, row, column;
    double width, room, fontSize;
    std::string text;
};
struct DocxGeometry {
    double textWidth = 0, textHeight = 0;
    std::vector<DocxCell> cells;
    std::vector<std::pair<double, double>> pictures;  // width, height
};

inline DocxGeometry ReadDocxGeometry(const std::string& path) {
    static const char* const script = R"PY(
import sys, zipfile, xml.etree.ElementTree as ET
sys.stdout.reconfigure(encoding='utf-8')
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
WP = '{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}'
z = zipfile.ZipFile(sys.argv[1])
doc = ET.fromstring(z.read('word/document.xml'))
styles = ET.fromstring(z.read('word/styles.xml')) if 'word/styles.xml' in z.namelist() else ET.Element('none')
def pt(e, name):
    v = None if e is None else e.get(W + name)
    return None if v is None else float(v) / 20
def margins(e, into):
    if e is None:
        return into
    for side in ('left', 'right'):
        m = pt(e.find(W + side), 'w')
        if m is not None:
            into[side] = m
    return into
table_styles, default_style, default_size = {}, None, 10.5
sz = styles.find('.//' + W + 'docDefaults//' + W + 'sz')
if sz is not None:
    default_size = float(sz.get(W + 'val')) / 2
for st in styles.findall(W + 'style'):
    if st.get(W + 'type') != 'table':
        continue
    table_styles[st.get(W + 'styleId')] = margins(st.find(W + 'tblPr/' + W + 'tblCellMar'), {})
    if st.get(W + 'default') in ('1', 'true'):
        default_style = st.get(W + 'styleId')
body = doc.find(W + 'body')
sect = body.find(W + 'sectPr')
pg, mar = sect.find(W + 'pgSz'), sect.find(W + 'pgMar')
print('TEXT\t%f\t%f' % (pt(pg, 'w') - pt(mar, 'left') - pt(mar, 'right'),
                        pt(pg, 'h') - pt(mar, 'top') - pt(mar, 'bottom')))
def text(tc):
    lines = [''.join(t.text or '' for t in p.iter(W + 't')) for p in tc.findall(W + 'p')]
    return '\n'.join(lines).replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
def size(tc):
    for e in tc.iter(W + 'sz'):
        return float(e.get(W + 'val')) / 2
    return default_size
for ti, tbl in enumerate(body.findall(W + 'tbl')):
    pr = tbl.find(W + 'tblPr')
    style = pr.find(W + 'tblStyle') if pr is not None else None
    base = {'left': 5.4, 'right': 5.4}
    base.update(table_styles.get(style.get(W + 'val') if style is not None else default_style, {}))
    base = margins(pr.find(W + 'tblCellMar') if pr is not None else None, base)
    for ri, tr in enumerate(tbl.findall(W + 'tr')):
        for ci, tc in enumerate(tr.findall(W + 'tc')):
            tcpr = tc.find(W + 'tcPr')
            m = margins(tcpr.find(W + 'tcMar') if tcpr is not None else None, dict(base))
            width = pt(tcpr.find(W + 'tcW'), 'w') if tcpr is not None else 0
            print('CELL\t%d\t%d\t%d\t%f\t%f\t%f\t%s' % (ti, ri, ci, width, width - m['left'] - m['right'],
                                                     size(tc), text(tc)))
for ext in doc.iter(WP + 'extent'):
    print('PICTURE\t%f\t%f' % (int(ext.get('cx')) / 12700, int(ext.get('cy')) / 12700))
)PY";
    DocxGeometry geometry;
    qvtest::TempDir dir;
    std::istringstream in(RunPython(dir, script, {path}));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        if (f.size() == 3 && f[0] == "TEXT") {
            geometry.textWidth = std::stod(f[1]);
            geometry.textHeight = std::stod(f[2]);
        } else if (f.size() == 3 && f[0] == "PICTURE") {
            geometry.pictures.emplace_back(std::stod(f[1]), std::stod(f[2]));
        } else if (f.size() >= 7 && f[0] == "CELL") {
            std::string text;
            if (f.size() > 7)
                for (size_t i = 0; i < f[7].size(); ++i) {
                    if (f[7][i] == '\\' && i + 1 < f[7].size()) {
                        const char c = f[7][++i];
                        text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
                    } else {
                        text += f[7][i];
                    }
                }
            geometry.cells.push_back({std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stod(f[4]),
                                      std::stod(f[5]), std::stod(f[6]), text});
        } else {
            ADD_FAILURE() << line;
        }
    }
    return geometry;
}

// The width in points of the widest piece of a UTF-8 text that a line may
// not break, set in a fixed-pitch face of the size as the suite's fonts
// are: a half-width character half the size wide, any other the size. A
// line breaks at a line feed, after a blank, a hyphen, a slash, a middle dot
// or a closing parenthesis, before an opening one, and where the text marks
// it with '|'.
inline double WidestWord(const std::string& text, double size) {
    double widest = 0, word = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < text.size(); ++k) cp = cp << 6 | (text[i + k] & 0x3F);
        i += n;
        if (cp == '\n' || cp == '|') {
            word = 0;
            continue;
        }
        if (cp == '(' || cp == 0xFF08) word = 0;
        word += cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? size / 2 : size;
        widest = std::max(widest, word);
        if (cp == ' ' || cp == '-' || cp == '/' || cp == 0x30FB || cp == ')' || cp == 0xFF09) word = 0;
    }
    return widest;
}

}  // namespace wordtest
