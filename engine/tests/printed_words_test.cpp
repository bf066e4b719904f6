// What a reader sees of the coded fields: the fixture sources below
// data/printed compiled by kcobolc into one analysis database, documented by
// whole jobs in Word, HTML and CSV; the words of the written documents are
// set against what the COBOL text means.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

// After <cstdio>: the JPEG library's header needs FILE.
#include <jpeglib.h>

#include "foundation/common/QVXKeyword.h"
#include "platform/text/sjis.h"
#include "reclayout/tests/emf_probe.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "support_engine.h"
#include "writers/tests/docx_reader.h"
#include "writers/tests/html_fixture.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

using Row = std::vector<std::string>;
using Table = wordtest::Table;

// A document as the reader sees it: its tables and, of a Word document, its
// pictures as EMF files.
using Document = wordtest::DocxContent;
// The documents of a job by their file names below the storage folder.
using Documents = std::map<std::string, Document>;

Documents ReadHtml(const std::string& storage) {
    Documents docs;
    for (const std::string& f : Tree(storage))
        if (stdfs::path(f).extension() == ".htm")
            docs[f].tables = htmltest::Tables(htmltest::Text(storage + "/" + f));
    return docs;
}

// The cell after a label in a row of the table; none when no row holds the
// label.
std::optional<std::string> ValueAfter(const Table& table, const std::string& label) {
    for (const Row& row : table)
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] != label) continue;
            size_t next = i;
            while (next < row.size() && row[next] == label) ++next;
            return next < row.size() ? row[next] : std::string();
        }
    return std::nullopt;
}

// The name a cell shows: its first line, without folder and extension
// (a source or copy library may be shown by its file name).
std::string ShownName(const std::string& cell) {
    std::string name = cell.substr(0, cell.find('\n'));
    name = name.substr(name.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

// The tables that describe one program, file, class, method or copy
// library in the documents whose file name holds the title: from the table
// in which the label names it up to the next table with that label.
std::vector<const Table*> Section(const Documents& docs, const std::string& title, const std::string& label,
                                  const std::string& name) {
    for (const auto& [file, doc] : docs) {
        if (file.find(title) == std::string::npos) continue;
        std::vector<const Table*> out;
        bool in = false;
        for (const Table& table : doc.tables) {
            if (const std::optional<std::string> value = ValueAfter(table, label)) {
                if (in) break;
                in = ShownName(*value) == name;
            }
            if (in) out.push_back(&table);
        }
        if (!out.empty()) return out;
    }
    return {};
}

std::optional<std::string> Value(const std::vector<const Table*>& section, const std::string& label) {
    for (const Table* table : section)
        if (std::optional<std::string> value = ValueAfter(*table, label)) return value;
    return std::nullopt;
}

// The cell under the heading in the row of the item, in the first item
// table of the section.
std::optional<std::string> ItemCell(const std::vector<const Table*>& section, const std::string& item,
                                    const std::string& heading) {
    for (const Table* table : section)
        if (std::optional<std::string> cell = wordtest::CellUnder(*table, "項目名", item, heading))
            return cell;
    return std::nullopt;
}

std::string Shown(const std::optional<std::string>& cell) {
    return cell ? "\"" + *cell + "\"" : std::string("(none)");
}

// A CSV cross reference as a reader sees it: the titles of its columns and
// its data lines; fields are quoted and hold no quotes.
struct CrossTable {
    Row titles;
    std::vector<Row> rows;
    // The field under the title in the first line whose field under the
    // key title is the key; none when there is no such line.
    std::optional<std::string> Field(const std::string& keyTitle, const std::string& key,
                                     const std::string& title) const {
        const size_t k = std::find(titles.begin(), titles.end(), keyTitle) - titles.begin();
        const size_t c = std::find(titles.begin(), titles.end(), title) - titles.begin();
        if (k == titles.size() || c == titles.size()) return std::nullopt;
        for (const Row& row : rows)
            if (k < row.size() && row[k] == key) return c < row.size() ? row[c] : std::string();
        return std::nullopt;
    }
};

Row CsvFields(const std::string& line) {
    Row row;
    for (size_t at = 0; at < line.size();) {
        const bool quoted = line[at] == '"';
        const size_t end = quoted ? line.find('"', at + 1) : line.find(',', at);
        row.push_back(line.substr(at + quoted, (end == std::string::npos ? line.size() : end) - at - quoted));
        at = end == std::string::npos ? line.size() : end + quoted;
        if (at < line.size() && line[at] == ',') ++at;
    }
    return row;
}

// The title line is the one that begins with the "No" column; the header
// lines before it are not read.
CrossTable ReadCross(const std::string& text) {
    CrossTable table;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (table.titles.empty()) {
            if (line.rfind("\"No\",", 0) == 0) table.titles = CsvFields(line);
        } else if (!line.empty()) {
            table.rows.push_back(CsvFields(line));
        }
    }
    return table;
}

// The tables of the documents of that title, for the message of a failure.
std::string Titled(const Documents& docs, const std::string& title) {
    std::string out;
    for (const auto& [file, doc] : docs) {
        if (file.find(title) == std::string::npos) continue;
        out += "== " + file + "\n";
        for (const Table& table : doc.tables) {
            for (const Row& row : table) {
                for (const std::string& c : row) out += "[" + c + "]";
                out += "\n";
            }
            out += "--\n";
        }
    }
    return out;
}

// The output types of the design documents.
constexpr uint8_t kHtml = 4, kWord = 6;

// The documents of the fixture sources: the program category (module
// definition with its input-output relation figure, interface definition),
// the file, class and copy-library categories.
struct Requested {
    uint32_t group, number;
    const char* title;
};
constexpr Requested kDocuments[] = {
    {2, 210010, "moddef"},   {2, 210030, "interface"}, {2, 210040, "modstruct"}, {5, 510010, "filearea"},
    {6, 610010, "classdef"}, {6, 610020, "methods"},   {9, 910010, "dataarea"},  {9, 910020, "layout"}};

// The table formats whose documents are read.
const std::pair<uint8_t, const char*> kTableFormats[] = {{kWord, "Word"}, {kHtml, "HTML"}};

class PrintedWords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_env = std::make_unique<Environment>();
        s_root = std::make_unique<qvtest::TempDir>();
        s_database = BuildTree(s_root->str(), "printed");
    }
    static void TearDownTestSuite() {
        s_written.clear();
        s_storage.clear();
        s_cross.clear();
        s_fileList.reset();
        s_root.reset();
        s_env.reset();
    }

    // The design documents of the fixtures, written by one job in that
    // output type and read back.
    static const Documents& Written(uint8_t type) {
        if (auto it = s_written.find(type); it != s_written.end()) return it->second;
        Request request;
        request.SetDatabase(s_database);
        request.SetStyle(2);
        request.SetSupportLang(3);
        request.SetTypes(type, 4, 3);
        const std::string word = s_env->TemplatePath("WORD_DEFAULT.DOT");
        for (const Requested& d : kDocuments) request.AddDocument(d.group, d.number, d.title, word);
        // Every file of the programs gets its own documents.
        CQVXOOpOutDocInfFile files;
        files.SetTitleKeyword(CQVXOOpKeyword("DOCUMENT-NAME", "", "", "filearea"));
        files.SetTemplate(word);
        files.SetOutputIntensive(0);
        // The record of the copy library drawn on one row.
        CQVXOOpOutDocInfRecLay layout;
        layout.SetTitleKeyword(CQVXOOpKeyword("DOCUMENT-NAME", "", "", "layout"));
        layout.SetTemplate(word);
        layout.SetStepLen(40);
        layout.SetPageStep(10);
        CQVXOOpOutDocInfMap map = request->GetOutputInf().GetDocInfMap();
        map.SetDocInf(510010, &files);
        map.SetDocInf(910020, &layout);
        request->GetOutputInfObject()->SetDocInfMap(map);
        EXPECT_EQ(RunEngine(request.Option()), 0u) << RecordOf(request.Option());
        EXPECT_EQ(RecordOf(request.Option()), Record{});
        if (type == kWord && !wordtest::HasPythonDocx()) ADD_FAILURE() << "python3-docx is not installed";
        Documents docs = type == kWord ? wordtest::ReadDocx(request.Storage(), s_root->file("media"))
                                       : ReadHtml(request.Storage());
        EXPECT_FALSE(docs.empty()) << ::testing::PrintToString(Tree(request.Storage()));
        // The job's folder goes with the request: keep its files.
        s_storage[type] = s_root->file("storage" + std::to_string(type));
        stdfs::copy(request.Storage(), s_storage[type], stdfs::copy_options::recursive);
        return s_written[type] = std::move(docs);
    }

    // The file list of the fixtures with its names, record formats and block lengths,
    // written in HTML by a job of its own (in this output style the lists
    // go into one file of their own).
    static const Documents& FileList() {
        if (s_fileList) return *s_fileList;
        Request request;
        request.SetDatabase(s_database);
        request.SetStyle(2);
        request.SetSupportLang(3);
        request.SetTypes(0, kHtml, 3);
        request.AddDocument(5, 520010, "filelist");
        CQVXOOpOutDocInfFile list;
        list.SetTitleKeyword(CQVXOOpKeyword("DOCUMENT-NAME", "", "", "filelist"));
        list.SetOutputIntensive(0);
        CQVXOOpKeywordArray columns;
        for (const char* id : {"NUMBER", "FILE-ID", "FILE-RECORD-TYPE", "FILE-BLOCK-SIZE"}) {
            std::string name;
            for (int code = 1; code <= 144; ++code) {
                std::string keyword, label;
                if (GetKeywordName(code, keyword, label) && keyword == id) name = label;
            }
            columns.Add(CQVXOOpKeyword(id, name.c_str(), "", ""), false);
        }
        list.SetKeywords(columns);
        CQVXOOpOutDocInfMap map = request->GetOutputInf().GetDocInfMap();
        map.SetDocInf(520010, &list);
        request->GetOutputInfObject()->SetDocInfMap(map);
        CQVXOOpOutCommonInf common = request->GetOutputInf().GetCommonInf();
        common.SetStorage(request.Storage() + "/filelist.htm");
        request->GetOutputInfObject()->SetCommonInf(common);
        stdfs::create_directories(request.Storage());
        EXPECT_EQ(RunEngine(request.Option()), 0u) << RecordOf(request.Option());
        EXPECT_EQ(RecordOf(request.Option()), Record{});
        s_fileList = std::make_unique<Documents>(ReadHtml(request.Storage()));
        EXPECT_FALSE(s_fileList->empty()) << ::testing::PrintToString(Tree(request.Storage()));
        return *s_fileList;
    }

    // A file's value in the header of its file area definition (under
    // areaLabel), in every table format, and in the file list (under
    // listLabel).
    struct FileCase {
        const char* file;
        const char* clause;
        const char* expected;
    };
    static void ExpectFileValues(const std::vector<FileCase>& cases, const char* areaLabel,
                                 const char* listLabel) {
        for (const auto& [type, format] : kTableFormats) {
            const Documents& docs = Written(type);
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(format) + " " + c.file + " " + c.clause);
                const std::vector<const Table*> section = Section(docs, "filearea", "ファイル名", c.file);
                if (section.empty()) {
                    ADD_FAILURE() << "no file area definition shows the file's name\n"
                                  << Titled(docs, "filearea");
                    continue;
                }
                EXPECT_EQ(Shown(Value(section, areaLabel)), Shown(std::string(c.expected)));
            }
        }
        const Documents& list = FileList();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("file list ") + c.file + " " + c.clause);
            std::optional<std::string> cell;
            for (const auto& [file, doc] : list)
                for (const Table& table : doc.tables)
                    if (!cell) cell = wordtest::CellUnder(table, "ファイル名", c.file, listLabel);
            EXPECT_EQ(Shown(cell), Shown(std::string(c.expected))) << Titled(list, "filelist");
        }
    }

    // A cross reference of the fixtures over every name, written as CSV.
    static const CrossTable& Cross(uint32_t number) {
        if (auto it = s_cross.find(number); it != s_cross.end()) return it->second;
        return s_cross[number] = ReadCross(CrossReference(s_database, number, {"*"}, {"*"}));
    }

    static std::unique_ptr<Environment> s_env;
    static std::unique_ptr<qvtest::TempDir> s_root;
    static std::string s_database;
    static std::map<uint8_t, Documents> s_written;
    // A copy of the storage folder of each output type's job.
    static std::map<uint8_t, std::string> s_storage;
    static std::map<uint32_t, CrossTable> s_cross;
    static std::unique_ptr<Documents> s_fileList;
};

std::unique_ptr<Environment> PrintedWords::s_env;
std::unique_ptr<qvtest::TempDir> PrintedWords::s_root;
std::string PrintedWords::s_database;
std::map<uint8_t, Documents> PrintedWords::s_written;
std::map<uint8_t, std::string> PrintedWords::s_storage;
std::map<uint32_t, CrossTable> PrintedWords::s_cross;
std::unique_ptr<Documents> PrintedWords::s_fileList;

// Where a data item is printed: the documents of that title, the label and
// name of its section, the item and the heading of the column read.
struct ItemCase {
    const char* title;
    const char* label;
    const char* owner;
    const char* item;
    const char* heading;
    const char* expected;
};

void ExpectItems(const Documents& docs, const char* format, const std::vector<ItemCase>& cases) {
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(std::string(format) + " " + c.title + " " + c.owner + " " + c.item);
        const std::vector<const Table*> section = Section(docs, c.title, c.label, c.owner);
        if (section.empty()) {
            ADD_FAILURE() << "no document names " << c.owner << " after \"" << c.label << "\"\n"
                          << Titled(docs, c.title);
            continue;
        }
        const std::optional<std::string> cell = ItemCell(section, c.item, c.heading);
        EXPECT_EQ(Shown(cell), Shown(std::string(c.expected))) << c.heading;
    }
}

// Every USAGE of the dialect, by its printed word, in the parameter table
// of the interface definition, the item table of the data area definition
// and the data and parameter tables of the class documents.
TEST_F(PrintedWords, UsageOfEveryParameterAndItem) {
    const char* prog = "プログラム名";
    const char* copy = "登録集名";
    const char* use = "用途";
    const std::vector<ItemCase> cases = {
        {"interface", prog, "PRUSAGE", "P-DISP", use, "DISPLAY"},
        {"interface", prog, "PRUSAGE", "P-DIGIT", use, "DISPLAY"},
        {"interface", prog, "PRUSAGE", "P-COMP5", use, "COMPUTATIONAL-5"},
        {"interface", prog, "PRUSAGE", "P-COMP1", use, "COMPUTATIONAL-1"},
        {"interface", prog, "PRUSAGE", "P-COMP2", use, "COMPUTATIONAL-2"},
        {"interface", prog, "PRUSAGE", "P-PTR", use, "POINTER"},
        {"interface", prog, "PRUSAGE", "P-IDX", use, "INDEX"},
        {"interface", prog, "PRUSAGE", "P-DISP1", use, "DISPLAY-1"},
        {"interface", prog, "PRUSAGE", "P-BLONG", use, "BINARY-LONG"},
        // An item below a group parameter of the nested program.
        {"interface", prog, "PRNEST", "N-TEXT", use, "DISPLAY"},
        {"dataarea", copy, "PRCOPY", "CP-DISP", use, "DISPLAY"},
        {"dataarea", copy, "PRCOPY", "CP-COMP5", use, "COMPUTATIONAL-5"},
        {"dataarea", copy, "PRCOPY", "CP-PTR", use, "POINTER"},
        {"dataarea", copy, "PRCOPY", "CP-G1", use, "DISPLAY"},
        {"dataarea", copy, "PRCOPY", "CP-G2", use, "DISPLAY"},
        {"dataarea", copy, "PRCOPY", "CP-OBJ", use, "OBJECT REFERENCE"},
        {"methods", "メソッド名", "FMAKE", "FM-IN", use, "DISPLAY"},
        {"methods", "メソッド名", "OCALC", "OM-IN", use, "DISPLAY"},
        {"classdef", "クラス名", "PRCLS", "FA-COUNT", use, "DISPLAY"},
        {"classdef", "クラス名", "PRCLS", "OB-AMOUNT", use, "DISPLAY"},
    };
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        ExpectItems(docs, format, cases);
    }
}

// The dialect spells two usages in two ways each; the documents print the
// word the source wrote: COMP as "COMPUTATIONAL", BINARY as "BINARY",
// COMP-3 as "COMPUTATIONAL-3", PACKED-DECIMAL as "PACKED-DECIMAL".
TEST_F(PrintedWords, UsageAsTheSourceSpellsIt) {
    const char* prog = "プログラム名";
    const char* copy = "登録集名";
    const char* use = "用途";
    const std::vector<ItemCase> cases = {
        {"interface", prog, "PRUSAGE", "P-COMP", use, "COMPUTATIONAL"},
        {"interface", prog, "PRUSAGE", "P-BIN", use, "BINARY"},
        {"interface", prog, "PRUSAGE", "P-COMP3", use, "COMPUTATIONAL-3"},
        {"interface", prog, "PRUSAGE", "P-PACK", use, "PACKED-DECIMAL"},
        {"interface", prog, "PRNEST", "N-COUNT", use, "BINARY"},
        {"dataarea", copy, "PRCOPY", "CP-COMP", use, "COMPUTATIONAL"},
        {"dataarea", copy, "PRCOPY", "CP-BIN", use, "BINARY"},
        {"dataarea", copy, "PRCOPY", "CP-COMP3", use, "COMPUTATIONAL-3"},
        {"dataarea", copy, "PRCOPY", "CP-PACK", use, "PACKED-DECIMAL"},
    };
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        ExpectItems(docs, format, cases);
    }
}

// The program attribute of the PROGRAM-ID paragraph in the attribute table
// of the interface definition (the first table labelled "種別" after the
// program's name; the calling convention's follows it).
TEST_F(PrintedWords, ProgramAttributes) {
    const struct {
        const char* program;
        const char* expected;
    } cases[] = {{"PRUSAGE", "INITIAL"}, {"PRNEST", "COMMON"}, {"PRENC", ""}};
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(format) + " " + c.program);
            const std::vector<const Table*> section = Section(docs, "interface", "プログラム名", c.program);
            ASSERT_FALSE(section.empty()) << "no interface definition names the program\n"
                                          << Titled(docs, "interface");
            EXPECT_EQ(Shown(Value(section, "種別")), Shown(std::string(c.expected)));
        }
    }
}

// The compiler option line ENCODE=SJIS,UTF16,LE: alphanumeric items are
// Shift-JIS, national items UTF-16 little endian.
TEST_F(PrintedWords, EncodingOfTheCompilerOption) {
    const char* prog = "プログラム名";
    const char* encoding = "エンコード方式";
    const std::vector<ItemCase> cases = {
        {"interface", prog, "PRENC", "E-ALNUM", encoding, "SJIS"},
        {"interface", prog, "PRENC", "E-NATL", encoding, "UTF16LE"},
    };
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        ExpectItems(docs, format, cases);
    }
}

// The record format of each FD in the header of the file area definition
// and in the file list. An FD without a format clause is fixed when its
// records are of one length and variable when they differ; LABEL RECORD IS
// and DATA RECORD IS name records and say nothing of their format.
TEST_F(PrintedWords, RecordFormatsOfTheFiles) {
    ExpectFileValues({{"F-IN", "RECORDING MODE IS F", "固定長"},
                      {"F-OUT", "RECORDING MODE IS U", "Ｕ形式"},
                      {"F-IO", "RECORD VARYING IN SIZE", "可変長"},
                      {"F-EXT", "RECORDING MODE IS V", "可変長"},
                      {"F-ONE", "no clause, one record of 40", "固定長"},
                      {"F-TWO", "no format clause, records of 20 and 60", "可変長"},
                      {"F1", "LABEL RECORD IS STANDARD, DATA RECORD IS R1, one record of 80", "固定長"}},
                     "レコード形式", "形式");
}

// BLOCK CONTAINS in the header of the file area definition and in the file
// list, under "ブロック長": the length of a block in bytes. n CHARACTERS (the
// unit when none is written) is n; n RECORDS is n times the largest record;
// a range gives its upper bound; no clause gives 0.
TEST_F(PrintedWords, BlockLengthsOfTheFiles) {
    ExpectFileValues({{"F-IN", "no clause", "0"},
                      {"F-OUT", "BLOCK CONTAINS 800 CHARACTERS", "800"},
                      {"F-IO", "BLOCK CONTAINS 2 RECORDS, records of 10 to 80", "160"},
                      {"F-EXT", "BLOCK 400", "400"},
                      {"F1", "BLOCK CONTAINS 3 RECORDS of 80", "240"},
                      {"F-TWO", "BLOCK CONTAINS 1 TO 5 RECORDS, records of 20 and 60", "300"}},
                     "ブロック長", "ブロック長");
}

// The cells under the heading of every row of the item, in the order of
// the rows, in the item tables of the section.
std::vector<std::string> ItemCells(const std::vector<const Table*>& section, const std::string& item,
                                   const std::string& heading) {
    std::vector<std::string> cells;
    for (const Table* table : section) {
        size_t name = std::string::npos, column = std::string::npos;
        for (const Row& row : *table) {
            if (name == std::string::npos) {
                const auto n = std::find(row.begin(), row.end(), "項目名");
                const auto h = std::find(row.begin(), row.end(), heading);
                if (n != row.end() && h != row.end()) {
                    name = n - row.begin();
                    column = h - row.begin();
                }
                continue;
            }
            if (name < row.size() && row[name].substr(0, row[name].find('\n')) == item)
                cells.push_back(column < row.size() ? row[column] : std::string());
        }
    }
    return cells;
}

// Three items of one name in the record of F-KEYS, told apart by their
// groups: RECORD KEY IS K IN AREA-1, ALTERNATE RECORD KEY IS K OF AREA-2,
// ALTERNATE RECORD KEY IS K IN AREA-3 WITH DUPLICATES. The key column of the
// file area definition marks each K with the key that names it: the record
// key, an alternate key, an alternate key with duplicates; the other items
// of the record are no keys.
TEST_F(PrintedWords, KeysToldApartByTheirQualifiers) {
    for (const auto& [type, format] : kTableFormats) {
        SCOPED_TRACE(format);
        const Documents& docs = Written(type);
        const std::vector<const Table*> section = Section(docs, "filearea", "ファイル名", "F-KEYS");
        ASSERT_FALSE(section.empty()) << Titled(docs, "filearea");
        EXPECT_EQ(ItemCells(section, "K", "キー情報"), (std::vector<std::string>{"主", "副", "副：重複"}))
            << Titled(docs, "filearea(PAYROLL-F-KEYS)");
        for (const char* item : {"KEY-REC", "AREA-1", "V", "AREA-2", "AREA-3"})
            EXPECT_EQ(ItemCells(section, item, "キー情報"), std::vector<std::string>{""}) << item;
    }
}

// PRCONT compiles without error (the tree is built only from sources that
// do) and its statements are analysed: in the cross reference of data items
// against programs, MOVE -999.777 TO CONT-B (the literal continued one
// character a line) sets CONT-B on the line of TO CONT-B; the COPY of line
// 21, whose REPLACING makes the member's text ADD 1 TO WRK-D-001 IN
// WRK-XN-00050-O005F-001 IN GRP-3 (1), sets the WRK-D-001 declared on line
// 10; the replaced WRK-D-901 and the WRK-D-001 of GRP-2 are not used.
// PRCONT72 is the same program with its lines padded to column 72 and
// numbered in columns 1-6 and 73-80, as real sources are.
TEST_F(PrintedWords, ContinuedLiteralAndCopyReplacingByAnIdentifierAreAnalysed) {
    const CrossTable& cross = Cross(10230010);
    const auto column = [&](const char* title) {
        return static_cast<size_t>(std::find(cross.titles.begin(), cross.titles.end(), title) -
                                   cross.titles.begin());
    };
    const size_t how = column("利用方法"), item = column("データ項目名"), program = column("プログラム名"),
                 defined = column("プログラム定義ファイル名(定義箇所行番号)"),
                 used = column("プログラム定義ファイル名(行番号)");
    ASSERT_LT(std::max({how, item, program, defined, used}), cross.titles.size())
        << ::testing::PrintToString(cross.titles);
    // A place as the line number in its parentheses.
    const auto line = [](const std::string& place) {
        const size_t open = place.rfind('(');
        return open == std::string::npos ? place : place.substr(open + 1, place.size() - open - 2);
    };
    for (const char* name : {"PRCONT", "PRCONT72"}) {
        std::vector<Row> uses;
        for (const Row& row : cross.rows)
            if (program < row.size() && row[program] == name && used < row.size())
                uses.push_back({row[how], row[item], line(row[defined]), line(row[used])});
        EXPECT_EQ(uses, (std::vector<Row>{{"設定", "CONT-B", "5", "20"}, {"設定", "WRK-D-001", "10", "21"}}))
            << name;
    }
}

// The method kind of a FACTORY and an OBJECT method: in the method
// interface definition, and in the cross reference of data items against
// class methods for the items that each method defines.
TEST_F(PrintedWords, MethodKinds) {
    const struct {
        const char* method;
        const char* item;
        const char* definition;
        const char* cross;
    } cases[] = {{"FMAKE", "FM-IN", "FACTORY", "ファクトリ"}, {"OCALC", "OM-IN", "OBJECT", "オブジェクト"}};
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(format) + " " + c.method);
            const std::vector<const Table*> section = Section(docs, "methods", "メソッド名", c.method);
            ASSERT_FALSE(section.empty()) << "no method interface definition names the method\n"
                                          << Titled(docs, "methods");
            EXPECT_EQ(Shown(Value(section, "メソッド種別")), Shown(std::string(c.definition)));
        }
    }
    const CrossTable& cross = Cross(10630010);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("CSV ") + c.item);
        EXPECT_EQ(Shown(cross.Field("データ項目名", c.item, "クラス名")), Shown(std::string("PRCLS")));
        EXPECT_EQ(Shown(cross.Field("データ項目名", c.item, "メソッド種別")), Shown(std::string(c.cross)));
        EXPECT_EQ(Shown(cross.Field("データ項目名", c.item, "メソッド名")), Shown(std::string(c.method)));
    }
}

// An object data item with the PROPERTY clause is marked "○" in the class
// definition and in the cross reference of data items against class
// methods; the other items are not.
TEST_F(PrintedWords, PropertyMarks) {
    const std::vector<ItemCase> cases = {
        {"classdef", "クラス名", "PRCLS", "OB-AMOUNT", "プロパティ", "○"},
        {"classdef", "クラス名", "PRCLS", "OB-PLAIN", "プロパティ", ""},
        {"classdef", "クラス名", "PRCLS", "FA-COUNT", "プロパティ", ""},
    };
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        ExpectItems(docs, format, cases);
    }
    const CrossTable& cross = Cross(10630010);
    for (const auto& [item, expected] : {std::pair{"OB-AMOUNT", "○"}, std::pair{"OB-PLAIN", ""}}) {
        SCOPED_TRACE(std::string("CSV ") + item);
        EXPECT_EQ(Shown(cross.Field("データ項目名", item, "プロパティ")), Shown(std::string(expected)));
    }
}

// The texts of the pictures of the documents of that title; the pages
// that hold the text.
std::vector<probe::Page> Pictures(const Documents& docs, const std::string& title, const std::string& text) {
    std::vector<probe::Page> pages;
    for (const auto& [file, doc] : docs) {
        if (file.find(title) == std::string::npos) continue;
        for (const std::string& path : doc.pictures) {
            probe::Page page = probe::Read(path);
            EXPECT_TRUE(page.valid) << path;
            if (page.Find(text)) pages.push_back(page);
        }
    }
    return pages;
}

std::string Texts(const probe::Page& page) {
    std::string out;
    for (const probe::Text& t : page.texts)
        out += "(" + std::to_string(t.x) + "," + std::to_string(t.y) + " e" + std::to_string(t.escapement) +
               ") " + t.utf8 + "\n";
    return out;
}

// PRHEAD declares the record HD-REC of 160 bytes; PRCPUSE, which copies it,
// goes on with two more items of the record after the COPY (380 bytes in
// all). The copy library's documents show what the copy library declares:
// the record and its area 160 bytes long, without the includer's items, in
// the data area definition and in the record layout's picture.
TEST_F(PrintedWords, CopyDocumentsHoldOnlyTheCopysOwnItems) {
    const char* copy = "登録集名";
    const std::vector<ItemCase> cases = {
        {"dataarea", copy, "PRHEAD", "HD-REC", "バイト数", "160"},
        {"dataarea", copy, "PRHEAD", "HD-TEXT", "バイト数", "100"},
        {"dataarea", copy, "PRHEAD", "HD-TEXT", "相対位置", "60"},
    };
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        ExpectItems(docs, format, cases);
        SCOPED_TRACE(format);
        const std::vector<const Table*> section = Section(docs, "dataarea", copy, "PRHEAD");
        ASSERT_FALSE(section.empty()) << Titled(docs, "dataarea");
        EXPECT_EQ(Shown(Value(section, "レコード長")), Shown(std::string("160")));
        for (const char* item : {"HD-EXTRA", "HD-MORE"})
            EXPECT_EQ(Shown(ItemCell(section, item, "バイト数")), Shown(std::nullopt)) << item;
    }
    probe::Page all;
    for (const probe::Page& page : Pictures(Written(kWord), "layout", "HD-KEY"))
        all.texts.insert(all.texts.end(), page.texts.begin(), page.texts.end());
    ASSERT_FALSE(all.texts.empty());
    EXPECT_NE(all.Find("HD-TEXT"), nullptr) << Texts(all);
    EXPECT_EQ(all.Find("HD-EXTRA"), nullptr) << Texts(all);
    EXPECT_EQ(all.Find("HD-MORE"), nullptr) << Texts(all);
}

// PRSQL brings in its host variables with EXEC SQL INCLUDE PRSQREC in
// WORKING-STORAGE and a statement with EXEC SQL INCLUDE PRSQCAL in the
// procedure division, found in the copy library as COPY finds its members
// (SQLCA, which the precompiler supplies, is not looked for): the data area
// definition of PRSQREC holds its items with their lengths, and the module
// structure of PRSQL shows below it the program that PRSQCAL's CALL names.
TEST_F(PrintedWords, SqlIncludeBringsInTheMembersItemsAndCalls) {
    const char* copy = "登録集名";
    const std::vector<ItemCase> cases = {
        {"dataarea", copy, "PRSQREC", "SQ-REC", "バイト数", "36"},
        {"dataarea", copy, "PRSQREC", "SQ-ID", "バイト数", "6"},
        {"dataarea", copy, "PRSQREC", "SQ-NAME", "相対位置", "6"},
    };
    for (const auto& [type, format] : kTableFormats) ExpectItems(Written(type), format, cases);
    // The structure's lines: the program, and below it the program it calls
    // ("???(name)", as the tree holds no program of that name).
    std::vector<std::string> lines;
    for (const auto& [file, doc] : Written(kWord))
        if (file.find("modstruct(PAYROLL-PRSQL)") != std::string::npos)
            for (const std::string& paragraph : doc.paragraphs)
                if (paragraph.find_first_not_of(" ｜") != std::string::npos) lines.push_back(paragraph);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PRSQL"), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  └→" + std::string(3, '?') + "(PRSQSUB)"), lines.end())
        << ::testing::PrintToString(lines);
}

// OPEN INPUT F-IN OUTPUT F-OUT I-O F-IO EXTEND F-EXT: in the input-output
// relation figure of the module definition the input file stands above
// the program, the output and extended files below it, the file used both
// ways beside it.
TEST_F(PrintedWords, OpenModesPlaceTheFilesAroundTheProgram) {
    const std::vector<probe::Page> figures = Pictures(Written(kWord), "moddef", "PRFILES");
    ASSERT_EQ(figures.size(), 1u);
    const probe::Page& figure = figures[0];
    const probe::Text* program = figure.Find("PRFILES");
    const struct {
        const char* file;
        const char* mode;
        const char* side;
    } cases[] = {{"F-IN", "INPUT", "above"},
                 {"F-OUT", "OUTPUT", "below"},
                 {"F-EXT", "EXTEND", "below"},
                 {"F-IO", "I-O", "beside"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.mode);
        const probe::Text* file = figure.Find(c.file);
        ASSERT_NE(file, nullptr) << Texts(figure);
        EXPECT_EQ(probe::SideOf(*file, *program), c.side) << Texts(figure);
    }
}

// A group inside the record is drawn as a group in the record layout
// (its name written across its box, the names of elementary items
// downwards), and an OBJECT REFERENCE item is drawn with its name and
// printed with its usage and length in the data area definition.
TEST_F(PrintedWords, GroupsAndObjectReferencesOfTheRecordLayout) {
    std::vector<probe::Text> texts;
    for (const probe::Page& page : Pictures(Written(kWord), "layout", "CP-DISP"))
        texts.insert(texts.end(), page.texts.begin(), page.texts.end());
    probe::Page all;
    all.texts = texts;
    ASSERT_FALSE(texts.empty());
    const struct {
        const char* item;
        int escapement;
    } drawn[] = {{"CP-GRP", 0}, {"CP-G1", 2700}, {"CP-G2", 2700}, {"CP-DISP", 2700}, {"CP-OBJ", 2700}};
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.item);
        const probe::Text* name = all.Find(d.item);
        if (!name) {
            ADD_FAILURE() << "the name is not drawn\n" << Texts(all);
            continue;
        }
        EXPECT_EQ(name->escapement, d.escapement) << Texts(all);
    }
    // Every byte of the record belongs to an item: no filler is drawn.
    EXPECT_EQ(all.Count("$"), 0) << Texts(all);

    const std::vector<ItemCase> cases = {
        {"dataarea", "登録集名", "PRCOPY", "CP-OBJ", "用途", "OBJECT REFERENCE"},
        {"dataarea", "登録集名", "PRCOPY", "CP-OBJ", "バイト数", "4"},
        {"dataarea", "登録集名", "PRCOPY", "CP-GRP", "バイト数", "5"},
    };
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        ExpectItems(docs, format, cases);
    }
}

// Bit items (PICTURE 1, USAGE BIT) of a copy library. In the data area
// definition the usage is "BIT" and the length cell stays empty (a bit
// item's length is in bits); the bit items that follow one another share
// their bytes: eight bits at byte 2, then one and three bits in byte 3, so
// the next item starts at byte 4 and the record is 6 bytes long. The
// record layout draws them as a bit expansion of their own.
TEST_F(PrintedWords, BitItems) {
    const char* copy = "登録集名";
    const std::vector<ItemCase> cases = {
        {"dataarea", copy, "PRBITS", "BT-FLAGS", "用途", "BIT"},
        {"dataarea", copy, "PRBITS", "BT-FLAGS", "属性・桁数", "1(8)"},
        {"dataarea", copy, "PRBITS", "BT-FLAGS", "バイト数", ""},
        {"dataarea", copy, "PRBITS", "BT-FLAGS", "相対位置", "2"},
        {"dataarea", copy, "PRBITS", "BT-ONE", "用途", "BIT"},
        {"dataarea", copy, "PRBITS", "BT-ONE", "バイト数", ""},
        {"dataarea", copy, "PRBITS", "BT-ONE", "相対位置", "3"},
        {"dataarea", copy, "PRBITS", "BT-THREE", "相対位置", "3"},
        {"dataarea", copy, "PRBITS", "BT-TAIL", "相対位置", "4"},
        {"dataarea", copy, "PRBITS", "BT-TAIL", "用途", "DISPLAY"},
        {"dataarea", copy, "PRBITS", "BT-REC", "バイト数", "6"},
    };
    for (const auto& [type, format] : kTableFormats) {
        const Documents& docs = Written(type);
        ExpectItems(docs, format, cases);
    }
    probe::Page all;
    for (const probe::Page& page : Pictures(Written(kWord), "layout", "BT-HEAD"))
        all.texts.insert(all.texts.end(), page.texts.begin(), page.texts.end());
    ASSERT_FALSE(all.texts.empty());
    for (const char* drawn : {"BIT展開1", "BT-FLAGS", "BT-ONE", "BT-THREE", "BT-TAIL"})
        EXPECT_NE(all.Find(drawn), nullptr) << drawn << "\n" << Texts(all);
}

// The usage band ("U") of the record layout under each elementary item of
// CP-REC, left to right: the word of the item's USAGE, in full or in its
// short form, as COBOL means it (PIC X and 9 without USAGE are DISPLAY;
// COMP is not BINARY); an OBJECT REFERENCE item has no usage word.
TEST_F(PrintedWords, UsageBandOfTheRecordLayout) {
    const std::vector<probe::Page> pages = Pictures(Written(kWord), "layout", "CP-DISP");
    ASSERT_EQ(pages.size(), 1u);
    const probe::Page& page = pages[0];
    const probe::Text* item = page.Find("CP-DISP");
    // The band's title "U" below the item's name, and the texts whose
    // middles stand level with its middle further right.
    const probe::Text* title = nullptr;
    for (const probe::Text& t : page.texts)
        if (t.utf8 == "U" && t.y > item->y && (!title || t.y < title->y)) title = &t;
    ASSERT_NE(title, nullptr) << Texts(page);
    auto middle = [](const probe::Text& t) { return 2 * t.y + t.fontHeight; };
    std::vector<const probe::Text*> band;
    for (const probe::Text& t : page.texts)
        if (t.x > title->x + title->fontHeight && std::abs(middle(t) - middle(*title)) < title->fontHeight)
            band.push_back(&t);
    std::sort(band.begin(), band.end(),
              [](const probe::Text* a, const probe::Text* b) { return a->x < b->x; });
    const struct {
        const char* item;
        const char* word;
        const char* shortWord;
    } expected[] = {
        {"CP-DISP PIC X(3)", "DISPLAY", "D"},
        {"CP-COMP PIC S9(4) COMP", "COMP", "C"},
        {"CP-BIN PIC S9(4) BINARY", "BINARY", "B"},
        {"CP-COMP3 PIC 9(5) COMP-3", "COMP-3", "C3"},
        {"CP-PACK PIC 9(5) PACKED-DECIMAL", "PACKED-DECIMAL", "P"},
        {"CP-COMP5 PIC S9(9) COMP-5", "COMP-5", "C5"},
        {"CP-PTR USAGE POINTER", "POINTER", "O"},
        {"CP-G1 PIC X(2)", "DISPLAY", "D"},
        {"CP-G2 PIC 9(3)", "DISPLAY", "D"},
    };
    ASSERT_EQ(band.size(), std::size(expected)) << Texts(page);
    for (size_t i = 0; i < band.size(); ++i) {
        SCOPED_TRACE(expected[i].item);
        EXPECT_TRUE(band[i]->utf8 == expected[i].word || band[i]->utf8 == expected[i].shortWord)
            << band[i]->utf8 << "\n"
            << Texts(page);
    }
}

// The rows of a sheet as openpyxl reads them: per row its cell texts,
// tab-separated, line feeds inside a cell written as "\n".
const char* kSheetRows = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows(values_only=True):
    print("\t".join("" if v is None else str(v).replace("\n", "\\n") for v in row).rstrip("\t"))
)";

// The columns of a list: the keywords of the identifiers, each with its
// name from the keyword table.
CQVXOOpKeywordArray Columns(std::initializer_list<const char*> ids) {
    CQVXOOpKeywordArray columns;
    for (const char* id : ids) {
        std::string name;
        for (int code = 1; code <= 144; ++code) {
            std::string keyword, label;
            if (GetKeywordName(code, keyword, label) && keyword == id) name = label;
        }
        columns.Add(CQVXOOpKeyword(id, name.c_str(), "", ""), false);
    }
    return columns;
}

// The rows of the sheet from its title row on, as openpyxl reads them;
// every cell text ends in the line break of the writer's cell format.
std::vector<Row> SheetRows(const std::string& xlsx) {
    qvtest::TempDir dir;
    std::istringstream in(wordtest::RunPython(dir, kSheetRows, {xlsx}));
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        Row row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell);
        if (rows.empty() && (row.empty() || row[0] != "No.\\n")) continue;
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

std::vector<Row> Cells(std::vector<Row> rows) {
    for (Row& row : rows)
        for (std::string& cell : row) cell += "\\n";
    return rows;
}

// The program list and the module lists of the fixture sources in Excel.
// The keywords' names head the columns. The program list holds every
// outermost program (the nested PRNEST is not one) in the order of its
// name, numbered from 1, with its source's file name. Each source has a
// module list of its own: a program with USING is a sub-program, one
// without a main program, PRNEST is nested (its caller stays empty, as the
// nested programs are listed by their source, not by a CALL).
TEST_F(PrintedWords, ProgramAndModuleListsInExcel) {
    Request request;
    request.SetDatabase(s_database);
    request.SetStyle(2);
    request.SetSupportLang(3);
    request.SetTypes(0, 5, 3);
    const std::string excel = s_env->TemplatePath("EXCEL_DEFAULT.XLT");
    request.AddDocument(2, 220010, "programs", excel);
    request.AddDocument(2, 220020, "modules", excel);
    CQVXOOpOutDocInf programs, modules;
    programs.SetTitleKeyword(CQVXOOpKeyword("DOCUMENT-NAME", "", "", "programs"));
    programs.SetTemplate(excel);
    programs.SetKeywords(Columns({"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME"}));
    modules.SetTitleKeyword(CQVXOOpKeyword("DOCUMENT-NAME", "", "", "modules"));
    modules.SetTemplate(excel);
    modules.SetKeywords(
        Columns({"NUMBER", "PROGRAM-ID", "PROGRAM-CLASS", "PROGRAM-ATTRIBUTE", "PROGRAM-CALLED"}));
    CQVXOOpOutDocInfMap map = request->GetOutputInf().GetDocInfMap();
    map.SetDocInf(220010, &programs);
    map.SetDocInf(220020, &modules);
    request->GetOutputInfObject()->SetDocInfMap(map);
    CQVXOOpOutCommonInf common = request->GetOutputInf().GetCommonInf();
    common.SetStorage(request.Storage() + "/lists.xlsx");
    request->GetOutputInfObject()->SetCommonInf(common);
    stdfs::create_directories(request.Storage());
    ASSERT_EQ(RunEngine(request.Option()), 0u) << RecordOf(request.Option());
    EXPECT_EQ(RecordOf(request.Option()), Record{});
    const std::vector<std::string> files = Tree(request.Storage());
    auto sheet = [&](const std::string& module) {
        for (const std::string& f : files)
            if (module.empty() ? f == "lists.xlsx" : f.find("(" + module + ")") != std::string::npos)
                return SheetRows(request.Storage() + "/" + f);
        ADD_FAILURE() << "no list of " << module << "\n" << ::testing::PrintToString(files);
        return std::vector<Row>{};
    };
    EXPECT_EQ(sheet(""), Cells({{"No.", "プログラムID", "プログラム定義ファイル名"},
                                {"1", "PRCONT", "PRCONT.cob"},
                                {"2", "PRCONT72", "PRCONT72.cob"},
                                {"3", "PRCPUSE", "PRCPUSE.cob"},
                                {"4", "PRENC", "PRENC.cob"},
                                {"5", "PRFILES", "PRFILES.cob"},
                                {"6", "PRFMT", "PRFMT.cob"},
                                {"7", "PRKEYS", "PRKEYS.cob"},
                                {"8", "PRSQL", "PRSQL.cob"},
                                {"9", "PRUSAGE", "PRUSAGE.cob"}}));
    const Row titles = {"No.", "プログラムID", "種別", "属性", "呼出し元"};
    EXPECT_EQ(sheet("PRUSAGE"),
              Cells({titles, {"1", "PRNEST", "内部", "", ""}, {"2", "PRUSAGE", "外部(副)", "", ""}}));
    EXPECT_EQ(sheet("PRFILES"), Cells({titles, {"1", "PRFILES", "外部(主)", "", ""}}));
    EXPECT_EQ(sheet("PRENC"), Cells({titles, {"1", "PRENC", "外部(副)", "", ""}}));
}

// A JPEG file as grey values, row by row; empty when it cannot be read.
struct Grey {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Ink within r pixels of (x, y).
    bool DarkNear(double x, double y, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int cx = static_cast<int>(std::lround(x)) + dx,
                          cy = static_cast<int>(std::lround(y)) + dy;
                if (cx >= 0 && cy >= 0 && cx < w && cy < h && px[static_cast<size_t>(cy) * w + cx] < 128)
                    return true;
            }
        return false;
    }
};

Grey ReadJpeg(const std::string& path) {
    const std::string bytes = qvtest::ReadFile(path);
    Grey g;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        info.out_color_space = JCS_GRAYSCALE;
        jpeg_start_decompress(&info);
        g.w = static_cast<int>(info.output_width);
        g.h = static_cast<int>(info.output_height);
        g.px.resize(static_cast<size_t>(g.w) * g.h);
        while (info.output_scanline < info.output_height) {
            unsigned char* row = g.px.data() + static_cast<size_t>(info.output_scanline) * g.w;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return g;
}

// The module definition of PRFILES in HTML: its input-output relation
// figure, as the job wrote it into its JPEG, holds no line from the end of
// a text to the start of the disk drawn after it. The figure's records are
// read from the same drawing in the Word job's document; the JPEG shows the
// picture's frame from its edge, one pixel a unit.
TEST_F(PrintedWords, RelationFigureInHtmlHasNoLineFromATextToTheNextDisk) {
    const Documents& html = Written(kHtml);
    std::string jpg;
    for (const auto& [file, doc] : html) {
        if (file.find("moddef") == std::string::npos || file.find("PRFILES") == std::string::npos) continue;
        const std::string text = qvtest::ReadFile(s_storage[kHtml] + "/" + file);
        const size_t at = text.find("<IMG SRC=\"");
        ASSERT_NE(at, std::string::npos) << file;
        jpg = s_storage[kHtml] + "/" + text.substr(at + 10, text.find('"', at + 10) - at - 10);
    }
    ASSERT_FALSE(jpg.empty()) << ::testing::PrintToString(Tree(s_storage[kHtml]));
    std::string emf;
    for (const auto& [file, doc] : Written(kWord))
        if (file.find("moddef") != std::string::npos && file.find("PRFILES") != std::string::npos)
            for (const std::string& path : doc.pictures) emf = qvtest::ReadFile(path);
    ASSERT_FALSE(emf.empty());
    auto i32 = [&](size_t off) {
        int32_t v = 0;
        if (off + 4 <= emf.size()) std::memcpy(&v, emf.data() + off, 4);
        return v;
    };
    const Grey picture = ReadJpeg(jpg);
    const int left = i32(8), top = i32(12);
    ASSERT_EQ(picture.w, i32(16) - left + 1);
    ASSERT_EQ(picture.h, i32(20) - top + 1);
    // Each text followed by an arc: the segment from the text's end to the
    // point where the arc starts (on its ellipse, towards its start point).
    int segments = 0;
    size_t last = 0;
    uint32_t lastType = 0;
    for (size_t pos = 0; pos + 8 <= emf.size();) {
        uint32_t type = 0, size = 0;
        std::memcpy(&type, emf.data() + pos, 4);
        std::memcpy(&size, emf.data() + pos + 4, 4);
        if (size < 8) break;
        if (type == 45 && lastType == 84) {  // EMR_ARC after EMR_EXTTEXTOUTW
            const double cx = (i32(pos + 8) + i32(pos + 16)) / 2.0,
                         cy = (i32(pos + 12) + i32(pos + 20)) / 2.0;
            const double rx = (i32(pos + 16) - i32(pos + 8)) / 2.0,
                         ry = (i32(pos + 20) - i32(pos + 12)) / 2.0;
            const double angle = std::atan2((i32(pos + 28) - cy) / ry, (i32(pos + 24) - cx) / rx);
            const double x1 = cx + rx * std::cos(angle), y1 = cy + ry * std::sin(angle);
            // The text ends at the right of its cell, on a line somewhere
            // between the cell's top and bottom: the part of the segment
            // towards the disk, clear of the text and of the disk, from each.
            const double x0 = i32(last + 16);
            for (const int y0 : {i32(last + 12), (i32(last + 12) + i32(last + 20)) / 2, i32(last + 20)}) {
                int dark = 0, points = 0;
                for (int step = 45; step <= 85; step += 2, ++points) {
                    const double t = step / 100.0;
                    dark += picture.DarkNear(x0 + t * (x1 - x0) - left, y0 + t * (y1 - y0) - top, 2);
                }
                EXPECT_LT(dark * 2, points)
                    << "from (" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
            }
            ++segments;
        }
        lastType = type;
        last = pos;
        pos += size;
    }
    EXPECT_GT(segments, 0);
}

// INVMAIN calls INVLOG, then INVRPT; each subprogram writes a file of its
// own, ORGANIZATION IS LINE SEQUENTIAL (INVLOG's LOG-FILE opened EXTEND,
// INVRPT's RPT-FILE opened OUTPUT). Documented in delivery format from the
// main program, whether the set takes every main program or INVMAIN is
// chosen, the set holds the module definitions of both callees and the
// area definition and file list row of both files: each file a documented
// program opens.
TEST(DeliverySet, FilesOfEveryCalledProgramAreInTheSet) {
    Environment env;
    qvtest::TempDir root;
    const std::string database = BuildTree(root.str(), "delivery");
    const struct {
        const char* program;
        const char* file;
        const char* assign;
    } callees[] = {{"INVLOG", "LOG-FILE", "LOGOUT"}, {"INVRPT", "RPT-FILE", "RPTOUT"}};
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "every main program" : "INVMAIN chosen");
        Request request;
        request.SetDatabase(database);
        request.SetStyle(1);
        request.SetTypes(kHtml, kHtml, 3);
        CQVXOOpExtractInf* extract = request->GetExtractInfObject();
        extract->SetNohinAllOut(all ? 1 : 0);
        if (!all) extract->SetNohinMainList(CQVXStringArray{root.str() + "/delivery/src/INVMAIN.cob"});
        for (const Requested& d : {Requested{2, 210010, "moddef"}, Requested{5, 510010, "filearea"},
                                   Requested{5, 520010, "filelist"}})
            request.AddDocument(d.group, d.number, d.title);
        CQVXOOpOutDocInfFile list;
        list.SetTitleKeyword(CQVXOOpKeyword("DOCUMENT-NAME", "", "", "filelist"));
        list.SetKeywords(Columns({"NUMBER", "FILE-ID", "FILE-ORGANIZATION"}));
        CQVXOOpOutDocInfMap map = request->GetOutputInf().GetDocInfMap();
        map.SetDocInf(520010, &list);
        request->GetOutputInfObject()->SetDocInfMap(map);
        ASSERT_EQ(RunEngine(request.Option()), 0u) << RecordOf(request.Option());
        const Documents docs = ReadHtml(request.Storage());
        const std::string tree = ::testing::PrintToString(Tree(request.Storage()));
        for (const auto& c : callees) {
            SCOPED_TRACE(c.program);
            // A delivery set's pages are named after their program or file;
            // the names themselves stand on the set's index pages.
            const std::string moddef = Titled(docs, std::string("moddef(PAYROLL-INVMAIN-") + c.program + ")");
            EXPECT_NE(moddef.find(std::string("[") + c.file + "][" + c.assign + "][COBOLファイル][行順]"),
                      std::string::npos)
                << tree << moddef;
            const std::vector<const Table*> area =
                Section(docs, std::string("filearea(PAYROLL-") + c.file + ")", "種類", "COBOLファイル");
            EXPECT_EQ(Shown(Value(area, "編成")), Shown(std::string("行順"))) << tree;
            std::optional<std::string> row;
            for (const auto& [file, doc] : docs)
                for (const Table& table : doc.tables)
                    if (file.find("filelist") != std::string::npos && !row)
                        row = wordtest::CellUnder(table, "ファイル名", c.file, "編成");
            EXPECT_EQ(Shown(row), Shown(std::string("行順"))) << Titled(docs, "filelist");
        }
    }
}

}  // namespace
