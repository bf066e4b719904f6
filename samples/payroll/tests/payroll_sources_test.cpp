// Form of the sample payroll sources, checked without a compiler: CP932 text
// with CR LF, the fixed reference format, copy libraries that exist, record
// layouts of the lengths the application exchanges, and its message tables.
#include "samples/payroll/tests/payroll_sources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using platform::text::sjis;
using namespace payroll_test;

namespace {

// Reads the COBOL sources and copy libraries as bytes and checks them with a small parser of its
// own. CodeText joins the program text, Sentences cuts it into words, ParseEntry turns a sentence
// into an Entry, and LayOut gives the entries offsets and lengths; Record picks out one 01 record
// by name. A clause, usage or picture symbol the parser does not handle raises std::runtime_error,
// so it fails a test and does not slip through as a wrong length. Source text stays in CP932
// throughout, which is why expected Japanese goes through sjis before it is compared.
std::vector<std::string> AllFiles() {
    std::vector<std::string> files = ListFiles("src", ".cob");
    for (const auto& f : ListFiles("copy", ".cbl")) files.push_back(f);
    return files;
}

// ---- Tokens and data description entries --------------------------------

std::string Upper(std::string s) {
    return platform::text::ToUpperAscii(s);
}

// Program text (columns 8-72 of the lines that are not comments) as one run.
std::string CodeText(const std::string& bytes) {
    std::string text;
    for (const auto& line : SplitLines(bytes)) {
        if (line.IsComment()) continue;
        text += line.Text();
        // Keeps the last word of one line apart from the first word of the next, and lets a period
        // in the last column count as a separator.
        text += ' ';
    }
    return text;
}

// Splits program text into sentences at separator periods and each sentence
// into words and literals. A literal keeps its prefix (NC"...") and quotes.
// Quotes, blanks and periods are never CP932 trail bytes, so a byte scan is
// safe here.
std::vector<std::vector<std::string>> Sentences(const std::string& text) {
    // Begins with one empty sentence, so back() is valid from the first word on.
    std::vector<std::vector<std::string>> sentences(1);
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Commas and semicolons are dropped only where a word would begin; inside a word, such as
        // an edited picture, they stay.
        if (c == ' ' || c == ',' || c == ';') {
            ++i;
            continue;
        }
        // A period ends a sentence only before a blank or the end of the text, so the one in 9.9
        // remains part of the word.
        if (c == '.' && (i + 1 == text.size() || text[i + 1] == ' ')) {
            // Two periods in a row do not open a second empty sentence.
            if (!sentences.back().empty()) sentences.emplace_back();
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '"' &&
               !(text[i] == '.' && (i + 1 == text.size() || text[i + 1] == ' ')))
            ++i;
        // A literal is taken up to its closing quote whatever it contains, blanks and periods
        // included. The scan above has already passed a prefix such as NC, so prefix and literal
        // form one word.
        if (i < text.size() && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) throw std::runtime_error("unclosed literal");
            i = close + 1;
        }
        sentences.back().push_back(text.substr(start, i - start));
    }
    // The last period opens a sentence that nothing follows.
    if (sentences.back().empty()) sentences.pop_back();
    return sentences;
}

bool IsLevel(const std::string& w) {
    // Looks at the first and last character of a word of at most two, so 1, 03 and 88 pass and 100
    // does not.
    return !w.empty() && w.size() <= 2 && std::isdigit(static_cast<unsigned char>(w[0])) &&
           std::isdigit(static_cast<unsigned char>(w.back()));
}

struct Entry {
    int level = 0;
    std::string name;  // "FILLER" when unnamed
    std::string picture;
    std::string usage = "DISPLAY";
    // One for an item without OCCURS, so LayOut can multiply in every case.
    size_t occurs = 1;
    bool redefines = false;
    std::vector<std::string> values;  // VALUE literals, as written
};

Entry ParseEntry(const std::vector<std::string>& words) {
    Entry e;
    e.level = std::stoi(words.at(0));
    size_t i = 1;
    static const std::set<std::string> clauses = {"PIC",       "PICTURE", "USAGE", "OCCURS",
                                                  "REDEFINES", "VALUE",   "VALUES"};
    // A second word that is itself a clause means the item is unnamed, as in 03 PIC X(05).
    if (i < words.size() && !clauses.count(Upper(words[i]))) e.name = words[i++];
    if (e.name.empty()) e.name = "FILLER";
    static const std::set<std::string> usages = {
        "DISPLAY", "PACKED-DECIMAL", "COMP-3", "COMPUTATIONAL-3", "BINARY",
        "COMP",    "COMPUTATIONAL",  "COMP-4", "COMP-5",          "NATIONAL"};
    for (; i < words.size(); ++i) {
        std::string w = Upper(words[i]);
        // Steps over an optional IS and leaves i on the operand, so the loop goes on behind it.
        // For USAGE IS COMP-3 it returns COMP-3 and PIC is read next if it follows.
        auto next = [&]() -> std::string {
            if (i + 1 < words.size() && Upper(words[i + 1]) == "IS") ++i;
            if (i + 1 >= words.size()) throw std::runtime_error("clause without operand: " + w);
            return words[++i];
        };
        if (w == "PIC" || w == "PICTURE") {
            e.picture = Upper(next());
        } else if (w == "USAGE") {
            e.usage = Upper(next());
            if (e.usage == "OBJECT") {
                // USAGE OBJECT REFERENCE [class-name]: a pointer, not sized here.
                if (i + 1 < words.size() && Upper(words[i + 1]) == "REFERENCE") ++i;
                // The class name may be absent, so a sentence that ends after REFERENCE is
                // accepted.
                if (i + 1 < words.size()) ++i;
            } else if (!usages.count(e.usage)) {
                throw std::runtime_error("usage not handled: " + e.usage);
            }
        } else if (usages.count(w)) {
            // A usage may stand without the word USAGE, as in PIC 9(04) BINARY.
            e.usage = w;
        } else if (w == "OCCURS") {
            // A missing count makes at() throw. The word TIMES, when it follows, is passed over by
            // its own branch further down.
            e.occurs = std::stoul(words.at(++i));
        } else if (w == "REDEFINES") {
            e.redefines = true;
            // Skips the name of the redefined item, which would otherwise be refused as an unknown
            // clause.
            ++i;
        } else if (w == "VALUE" || w == "VALUES") {
            e.values.push_back(next());
        } else if (w == "INDEXED" && i + 2 < words.size() && Upper(words[i + 1]) == "BY") {
            // An index name adds no bytes to the item.
            i += 2;
        } else if (w == "TIMES") {
        } else {
            // An unknown clause could change the size; refuse rather than guess.
            throw std::runtime_error("clause not handled: " + words[i]);
        }
    }
    return e;
}

// Data description entries of a source, in order (88 levels left out).
std::vector<Entry> Entries(const std::string& bytes) {
    std::vector<Entry> entries;
    for (const auto& s : Sentences(CodeText(bytes))) {
        // The level number at the start is what tells a data entry from other sentences. Level 88
        // names a condition on the item above it and has no storage.
        if (s.size() >= 2 && IsLevel(s[0]) && s[0] != "88") entries.push_back(ParseEntry(s));
    }
    return entries;
}

// Bytes an elementary item occupies, from its PICTURE and USAGE.
size_t ElementarySize(const Entry& e) {
    // The picture is counted three ways at once, and the usage decides afterwards which count
    // gives the size.
    size_t display = 0, national = 0, digits = 0;
    const std::string& p = e.picture;
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        size_t n = 1;
        // Reads a repeat count and moves past it: in X(05) n becomes 5 and i stops on the closing
        // bracket. A symbol without brackets counts once.
        if (i + 1 < p.size() && p[i + 1] == '(') {
            size_t close = p.find(')', i);
            if (close == std::string::npos) throw std::runtime_error("bad picture " + p);
            n = std::stoul(p.substr(i + 2, close - i - 2));
            i = close;
        }
        switch (c) {
            case 'X':
            case 'A':
            case 'Z':
            case '*':
            case 'B':
            case '0':
            case '/':
            case ',':
            case '.':
            case '+':
            case '-': display += n; break;
            // A digit takes one byte in DISPLAY but is also counted alone, because packed and
            // binary sizes depend on digits only.
            case '9':
                display += n;
                digits += n;
                break;
            case 'N': national += n; break;
            // Sign, assumed point and scaling take no byte of their own, so S9(5) is five digits.
            case 'S':
            case 'V':
            case 'P': break;
            default: throw std::runtime_error("picture symbol not handled: " + p);
        }
    }
    if (p.empty()) throw std::runtime_error("elementary item without picture: " + e.name);
    const std::string& u = e.usage;
    // A national character takes two bytes, so N(08) gives 16.
    if (u == "DISPLAY" || u == "NATIONAL") return display + 2 * national;
    if (national) throw std::runtime_error("national picture with usage " + u);
    // Packed digits go two to a byte with a half byte for the sign: 9 digits take 5 bytes, 5 take
    // 3, and 4 also take 3.
    if (u == "PACKED-DECIMAL" || u == "COMP-3" || u == "COMPUTATIONAL-3") return digits / 2 + 1;
    // Binary size goes in steps: up to 4 digits 2 bytes, up to 9 digits 4 bytes, above that 8.
    if (u == "BINARY" || u == "COMP" || u == "COMPUTATIONAL" || u == "COMP-4" || u == "COMP-5")
        return digits <= 4 ? 2 : digits <= 9 ? 4 : 8;
    throw std::runtime_error("usage not handled: " + u);
}

struct Item {
    std::string name;
    size_t offset = 0;  // of the first occurrence
    size_t length = 0;  // of one occurrence
};

// Lays out the record that starts at entries[index]; fills items in order and
// returns the record's length. REDEFINES items take no room of their own.
size_t LayOut(const std::vector<Entry>& entries, size_t& index, size_t offset, std::vector<Item>& items) {
    // index is shared with the caller and moves past this entry and everything below it, so the
    // caller goes on with the next entry at its own level.
    const Entry& e = entries.at(index++);
    // Kept as a position and not as a reference, because adding the children may move the vector's
    // storage.
    size_t slot = items.size();
    items.push_back({e.name, offset, 0});
    size_t length = 0;
    if (!e.picture.empty()) {
        length = ElementarySize(e);
    } else {
        // A higher level number means the entry lies inside this one; the first equal or lower
        // number ends the group.
        while (index < entries.size() && entries[index].level > e.level) {
            // Read before the call, since LayOut moves index on to another entry.
            bool redefines = entries[index].redefines;
            size_t child = LayOut(entries, index, offset + length, items);
            if (!redefines) length += child;
        }
    }
    items[slot].length = length;
    // The caller needs the room of all occurrences, while the item keeps the length of one. A
    // 4-byte group with OCCURS 3 is stored as 4 and returns 12.
    return length * e.occurs;
}

std::vector<Item> Record(const std::string& bytes, const std::string& name) {
    std::vector<Entry> entries = Entries(bytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The name has to match exactly, capitals included, and only level 1 counts.
        if (entries[i].level == 1 && entries[i].name == name) {
            std::vector<Item> items;
            LayOut(entries, i, 0, items);
            // The record itself comes first in the list, followed by its items in source order.
            return items;
        }
    }
    throw std::runtime_error("no record " + name);
}

std::string CopyPath(const std::string& name) {
    return PayrollDir() + "/copy/" + name + ".cbl";
}
std::string SourcePath(const std::string& name) {
    return PayrollDir() + "/src/" + name + ".cob";
}

// ---- Text form ------------------------------------------------------------

TEST(PayrollSources, EveryUnitHasItsSource) {
    std::map<std::string, std::string> expected = {{"SALCOB00", "PROGRAM-ID"}, {"SALCOB10", "PROGRAM-ID"},
                                                   {"SALCOB20", "PROGRAM-ID"}, {"SALCOB21", "PROGRAM-ID"},
                                                   {"SALCOB30", "PROGRAM-ID"}, {"SALCOB40", "PROGRAM-ID"},
                                                   {"COMP_CLASS", "CLASS-ID"}};
    // Compared as a whole at the end, so a unit too many fails as well as one that is absent.
    std::map<std::string, std::string> found;
    for (const auto& path : ListFiles("src", ".cob")) {
        // The heading is a sentence of its own; the unit's name, which is the
        // file's name, starts the next one.
        std::vector<std::vector<std::string>> s = Sentences(CodeText(qvtest::ReadFile(path)));
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            if (s[i].size() == 1 && (s[i][0] == "PROGRAM-ID" || s[i][0] == "CLASS-ID")) {
                found[s[i + 1][0]] = s[i][0];
                EXPECT_EQ(s[i + 1][0], Stem(path));
                // Only the first heading of a file names the unit.
                break;
            }
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(PayrollSources, FilesAreCp932WithCrLf) {
    std::vector<std::string> files = AllFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        std::string bytes = qvtest::ReadFile(path);
        ASSERT_FALSE(bytes.empty()) << path;
        std::string utf8 = platform::text::ToUtf8(bytes);
        // These three bytes are U+FFFD in UTF-8, the character that stands for input that could
        // not be decoded.
        EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << path << ": not valid CP932";
        // CP932 has characters with more than one byte form. Such a byte pair decodes without
        // trouble but comes back as the other form, which only the way back shows.
        EXPECT_EQ(platform::text::FromUtf8(utf8), bytes) << path << ": does not round-trip";
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << path;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << path << ": bare LF at " << i;
            }
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << path << ": bare CR at " << i;
            }
            // Fixed format counts columns, and a tab is one byte of no certain width.
            EXPECT_NE(bytes[i], '\t') << path << ": tab at " << i;
        }
        // Every file opens with the house header block, written in Japanese.
        EXPECT_EQ(SplitLines(bytes).front().Indicator(), '*') << path;
        EXPECT_NE(bytes.find(sjis("給与システム開発グループ")), std::string::npos) << path;
    }
}

TEST(PayrollSources, LinesKeepTheFixedReferenceFormat) {
    for (const auto& path : AllFiles()) {
        // Below any real number, so a file may start at 000000.
        int previous = -1;
        for (const auto& line : SplitLines(qvtest::ReadFile(path))) {
            SCOPED_TRACE(path + ":" + std::to_string(line.number));
            const std::string& b = line.bytes;
            // Bytes equal columns here, as a double-byte character takes two of each.
            EXPECT_LE(b.size(), 72u) << "text beyond column 72";
            // Fatal, because the checks below read the first seven bytes by index.
            ASSERT_GE(b.size(), 7u) << "no indicator area";
            bool digits = true;
            for (int i = 0; i < 6; ++i) digits = digits && std::isdigit(static_cast<unsigned char>(b[i]));
            // Fatal as well, since std::stoi throws on an area without digits.
            ASSERT_TRUE(digits) << "sequence area " << b.substr(0, 6);
            int sequence = std::stoi(b.substr(0, 6));
            // Strictly greater, so a repeated number fails too.
            EXPECT_GT(sequence, previous) << "sequence numbers must ascend";
            previous = sequence;
            EXPECT_NE(std::string(" *-/D").find(b[6]), std::string::npos) << "indicator '" << b[6] << "'";
            if (!line.IsComment() && b.size() > 7) {
                // Area A or B starts with a blank in column 8 or a word; no
                // double-byte character may start inside columns 1 to 7.
                for (int i = 0; i < 7; ++i) EXPECT_FALSE(platform::text::IsLeadByte(b[i]));
            }
        }
    }
}

TEST(PayrollSources, CopyStatementsNameExistingLibraries) {
    // Collected over the sources for the check in the other direction at the end, where a library
    // no source copies is reported.
    std::set<std::string> used;
    for (const auto& path : ListFiles("src", ".cob")) {
        int copies = 0;
        for (const auto& s : Sentences(CodeText(qvtest::ReadFile(path)))) {
            for (size_t i = 0; i + 1 < s.size(); ++i) {
                if (Upper(s[i]) != "COPY") continue;
                ++copies;
                used.insert(s[i + 1]);
                EXPECT_TRUE(std::filesystem::exists(CopyPath(s[i + 1]))) << path << ": COPY " << s[i + 1];
                // COPY and the library name must be the last two words, so a COPY with a REPLACING
                // phrase fails here.
                EXPECT_EQ(s.size(), i + 2) << path << ": COPY " << s[i + 1] << " must end its sentence";
            }
        }
        // The class is the one source that may do without a copy library.
        if (Stem(path) != "COMP_CLASS") {
            EXPECT_GT(copies, 0) << path;
        }
    }
    for (const auto& lib : ListFiles("copy", ".cbl")) {
        EXPECT_TRUE(used.count(Stem(lib))) << lib << " is never copied";
    }
}

// ---- Record layouts -------------------------------------------------------

TEST(PayrollLayoutSizer, SizesThePicturesAndUsagesOfTheCopybooks) {
    qvtest::TempDir dir;
    // A small record with known sizes: A to F take 5, 16, 5, 3, 2 and 4 bytes, 35 together, so H
    // starts at 35 and its three occurrences of 4 bytes bring R to 47. G stands on a comment line
    // and must not count, and R2 at level 01 ends R.
    std::string text =
        "000100 01  R.\r\n"
        "000200     03  A   PIC X(05).\r\n"
        "000300     03  B   PIC N(08).\r\n"
        "000400     03  C   PIC 9(09)  PACKED-DECIMAL.\r\n"
        "000500     03  D   PIC S9(5)  USAGE IS COMP-3.\r\n"
        "000600     03  E   PIC 9(04)  BINARY.\r\n"
        "000700     03  F   PIC 9(9) BINARY.\r\n"
        "000800*    03  G   PIC X(99).\r\n"
        "000900     03  H   OCCURS 3 TIMES.\r\n"
        "001000         05  H1  PIC XX.\r\n"
        "001100         05  H2  PIC 99.\r\n"
        "001200 01  R2  REDEFINES R  PIC X(10).\r\n";
    std::vector<Item> items = Record(text, "R");
    std::map<std::string, std::pair<size_t, size_t>> got;
    for (const auto& i : items) got[i.name] = {i.offset, i.length};
    EXPECT_EQ(got["A"], std::make_pair(size_t{0}, size_t{5}));
    EXPECT_EQ(got["B"], std::make_pair(size_t{5}, size_t{16}));
    EXPECT_EQ(got["C"], std::make_pair(size_t{21}, size_t{5}));
    EXPECT_EQ(got["D"], std::make_pair(size_t{26}, size_t{3}));
    EXPECT_EQ(got["E"], std::make_pair(size_t{29}, size_t{2}));
    EXPECT_EQ(got["F"], std::make_pair(size_t{31}, size_t{4}));
    EXPECT_EQ(got.count("G"), 0u);
    EXPECT_EQ(got["H"], std::make_pair(size_t{35}, size_t{4}));
    EXPECT_EQ(got["R"].second, 35u + 12u);
    // COMP-1 is not among the handled usages, so ParseEntry has to throw before any size is worked
    // out.
    EXPECT_THROW(Record("000100 01  Q  PIC 9(3) COMP-1.\r\n", "Q"), std::runtime_error);
}

TEST(PayrollLayouts, RecordsHaveTheLengthsTheFormsExchange) {
    struct Case {
        const char* library;
        const char* record;
        size_t length;
    };
    // The six form lengths are also in kForms in payroll_forms_test.cpp, where the definition and
    // kcobolc are held against them.
    const Case cases[] = {
        {"JUGYOIN", "JUGYOIN-REC", 117}, {"SALFMT00", "SALFMT00", 104}, {"SALFMT10", "SALFMT10", 248},
        {"SALFMT20", "SALFMT20", 117},   {"SALFMT21", "SALFMT21", 257}, {"SALFMT30", "SALFMT30", 713},
        {"SALFMT40", "SALFMT40", 212},
    };
    for (const auto& c : cases) {
        std::vector<Item> items = Record(qvtest::ReadFile(CopyPath(c.library)), c.record);
        // The first item is the record itself, so its length is that of the whole record.
        EXPECT_EQ(items.front().length, c.length) << c.library;
    }
}

TEST(PayrollLayouts, EmployeeMasterItemsSitAtTheirOffsets) {
    // The items follow each other without a gap: each offset is the one before plus its length,
    // and the last, 109 + 8, ends at the record length of 117.
    const std::vector<Item> expected = {
        {"JUGYOIN-BANGO", 0, 5},        {"JUGYOIN-SIMEI", 5, 16},      {"JUGYOIN-X8", 21, 8},
        {"JUGYOIN-N20", 29, 40},        {"JUGYOIN-NYUSYA-YMD", 69, 8}, {"JUGYOIN-SYOKKYU", 77, 1},
        {"JUGYOIN-KIHON", 78, 5},       {"JUGYOIN-TOKUBETU", 83, 5},   {"JUGYOIN-ZANGYO", 88, 5},
        {"JUGYOIN-ZANGYO-TIME", 93, 3}, {"JUGYOIN-P9", 96, 5},         {"JUGYOIN-TOROKU-YMD", 101, 8},
        {"JUGYOIN-KOSIN-YMD", 109, 8},
    };
    std::vector<Item> items = Record(qvtest::ReadFile(CopyPath("JUGYOIN")), "JUGYOIN-REC");
    // One more than the table because the record stands first, which is also why the loop reads i
    // + 1. Fatal, so a shorter list is not read past its end.
    ASSERT_EQ(items.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items[i + 1].name, expected[i].name);
        EXPECT_EQ(items[i + 1].offset, expected[i].offset) << expected[i].name;
        EXPECT_EQ(items[i + 1].length, expected[i].length) << expected[i].name;
    }
}

TEST(PayrollLayouts, FormItemsSitAtTheirOffsets) {
    struct Case {
        const char* form;
        const char* item;  // UTF-8
        size_t offset;
        size_t length;
    };
    // A field's offset is that of its data, behind its control area. On SALFMT00 the message runs
    // from 44 for 60 bytes to the record's end at 104; on SALFMT30 the row starts at 23, and the
    // hours at 59 are 36 bytes into it.
    const Case cases[] = {
        {"SALFMT00", "選択番号", 28, 1},     {"SALFMT00", "メッセージ", 44, 60},
        {"SALFMT10", "従業員番号", 28, 5},   {"SALFMT10", "職級", 130, 1},
        {"SALFMT10", "時間外手当", 164, 9},  {"SALFMT10", "メッセージ番号", 178, 5},
        {"SALFMT20", "処理名", 5, 4},        {"SALFMT20", "従業員番号", 37, 5},
        {"SALFMT21", "日本語項目", 81, 40},  {"SALFMT21", "時間外手当", 173, 9},
        {"SALFMT21", "メッセージ", 197, 60}, {"SALFMT30", "明細行", 23, 41},
        {"SALFMT30", "残業時間", 59, 5},     {"SALFMT30", "メッセージ番号", 643, 5},
        {"SALFMT40", "ページ番号", 5, 4},    {"SALFMT40", "行見出し", 176, 8},
        {"SALFMT40", "総支給額", 189, 9},    {"SALFMT40", "総支給額計", 203, 9},
    };
    for (const auto& c : cases) {
        std::vector<Item> items = Record(qvtest::ReadFile(CopyPath(c.form)), c.form);
        bool found = false;
        for (const auto& i : items) {
            if (i.name != sjis(c.item)) continue;
            found = true;
            EXPECT_EQ(i.offset, c.offset) << c.form << " " << c.item;
            EXPECT_EQ(i.length, c.length) << c.form << " " << c.item;
        }
        // Without this a renamed item would match nothing and the case would pass unchecked.
        EXPECT_TRUE(found) << c.form << " " << c.item;
    }
}

// ---- Message tables ---------------------------------------------------------

// (id, text) pairs of one message table: the VALUE literals of the 01 entry
// named table, in pairs, and the OCCURS count of the table that redefines it.
struct Table {
    std::vector<std::pair<std::string, std::string>> entries;
    // Stays 0 when no entry with the table's name follows, which then differs from the expected
    // count.
    size_t occurs = 0;
};

Table ReadTable(const std::string& source, const std::string& table) {
    Table t;
    std::vector<Entry> entries = Entries(qvtest::ReadFile(SourcePath(source)));
    std::vector<std::string> values;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The literals stand under the 01 entry with -TBL after the name, DSPMSG-TBL for instance;
        // the entry with the plain name carries the OCCURS.
        if (entries[i].level != 1 || entries[i].name != table + "-TBL") continue;
        // Gathers the literals up to the next 01 entry, in source order, so ids and texts
        // alternate.
        for (size_t j = i + 1; j < entries.size() && entries[j].level != 1; ++j)
            for (const auto& v : entries[j].values) values.push_back(v);
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j].name == table) {
                t.occurs = entries[j].occurs;
                break;
            }
    }
    // Takes two literals at a time; an odd one at the end forms no pair and is left out.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        auto unquote = [](const std::string& lit, const char* prefix) {
            std::string p = std::string(prefix) + "\"";
            // A literal without the expected prefix comes back whole behind a question mark, so
            // the comparison fails and shows what was read.
            if (lit.compare(0, p.size(), p) != 0 || lit.back() != '"') return std::string("?") + lit;
            // Cuts off the prefix with its quote and the closing quote: a 7-byte literal with a
            // five-digit id gives the 5 digits.
            return lit.substr(p.size(), lit.size() - p.size() - 1);
        };
        t.entries.push_back({unquote(values[i], ""), unquote(values[i + 1], "NC")});
    }
    return t;
}

TEST(PayrollMessages, TablesHoldTheTextsOfEachUnit) {
    struct Case {
        const char* source;
        const char* table;
        std::vector<std::pair<std::string, std::string>> entries;  // UTF-8 texts
    };
    // Texts that several units share are written once, so the units are held to the same wording.
    const std::string invalidKey = "押下したアテンションキーは無効です";
    const std::string screenError = "画面Ｉ／Ｏエラー";
    const std::string masterError = "従業員マスタＩ／Ｏエラー";
    const std::string needNumber = "従業員番号は必ず入力して下さい";
    const std::string badGrade = "職級は１または２で入力して下さい";
    const Case cases[] = {
        {"SALCOB00", "DSPMSG", {{"00001", "選択番号に誤りがあります"}}},
        {"SALCOB00",
         "SYSMSG",
         {{"00001", screenError},
          {"00002", "給与明細書印刷が正常に出力されました"},
          {"00003", "給与明細書印刷が異常終了しました"}}},
        {"SALCOB10", "DSPMSG", {{"10001", invalidKey}, {"10002", needNumber}, {"10003", badGrade}}},
        {"SALCOB10", "SYSMSG", {{"10001", screenError}, {"10002", masterError}}},
        {"SALCOB20",
         "DSPMSG",
         {{"20001", invalidKey},
          {"20002", needNumber},
          {"20003", "指定の従業員番号が従業員マスタに存在しません"}}},
        {"SALCOB20", "SYSMSG", {{"20001", screenError}}},
        {"SALCOB21", "DSPMSG", {{"21001", invalidKey}, {"21002", badGrade}}},
        {"SALCOB21", "SYSMSG", {{"21001", screenError}, {"21002", masterError}}},
        {"SALCOB30", "DSPMSG", {{"30001", invalidKey}}},
        {"SALCOB30", "SYSMSG", {{"30001", screenError}, {"30002", masterError}}},
        {"SALCOB40", "SYSMSG", {{"40002", masterError}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.table);
        Table t = ReadTable(c.source, c.table);
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto& [id, text] : c.entries) expected.push_back({id, sjis(text.c_str())});
        EXPECT_EQ(t.entries, expected);
        // A smaller count would leave the last messages out of reach, and a larger one would run
        // past the literals.
        EXPECT_EQ(t.occurs, expected.size()) << "OCCURS must cover the whole table";
        for (const auto& [id, text] : t.entries) {
            // The message field on the screens is 60 bytes, which is 30 double-byte characters.
            EXPECT_LE(text.size(), 60u) << id;
            // Steps by character and not by byte, because a trail byte looked at alone could pass
            // for a single-byte character.
            for (size_t i = 0; i < text.size(); i = platform::text::NextChar(text, i))
                EXPECT_EQ(platform::text::CharLen(text, i), 2u)
                    << id << ": national text with a single-byte character";
        }
    }
    // The print unit has no screen messages.
    EXPECT_TRUE(ReadTable("SALCOB40", "DSPMSG").entries.empty());
}

}  // namespace
