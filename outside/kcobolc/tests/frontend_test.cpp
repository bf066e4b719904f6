// Fixture programs through the whole front end: reference formats, COPY,
// data layout, procedure facts, object-oriented units and malformed input.
#include <gtest/gtest.h>

#include <map>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/data_layout.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace outside::kcobolc;

namespace {

// What one analysis left behind. The pointers that item() gives point into data.items, so tests
// get an item's index by subtracting data.items.data(), the same index that parents, uses and keys
// store.
struct Result {
    SaiData data;
    Diagnostics diags;
    std::string messages;
    // Gives the first item of the name, or null when there is none. Later items of the same name
    // cannot be reached this way, which is why the key test below collects its own indexes.
    const SaiItem* item(const std::string& name) const {
        for (const auto& i : data.items)
            if (i.name == name) return &i;
        return nullptr;
    }
};

// Writes the files (UTF-8 in the test, CP932 on disk) and analyses the first.
Result Analyse(const qvtest::TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files,
               RefFormat fmt = RefFormat::Fixed, RefFormat copyFmt = RefFormat::Fixed) {
    // All files are written before the analysis starts, so the members a COPY names are already
    // there. Expected values with Japanese text must go through sjis() to compare equal, as the
    // source is converted here.
    for (const auto& [name, text] : files) qvtest::WriteFile(dir.file(name), platform::text::FromUtf8(text));
    CompileOptions o;
    o.source = dir.file(files.front().first);
    o.sourceFormat = fmt;
    o.copyFormat = copyFmt;
    // The folder of the source is also the library folder, and with the suffix set below COPY REC
    // finds REC.cpy.
    o.search.libFolders = {dir.str()};
    o.search.copySuffixes = {"cpy"};
    Result r;
    Analyser::Run(o, r.data, r.diags);
    // Kept as text as well, so that a failing check can print the diagnostics and tests can search
    // for "name(line): W ..." as a user sees it.
    r.messages = Analyser::FormatDiagnostics(r.data, r.diags);
    return r;
}

std::string Program(const std::string& ws, const std::string& proc = "           STOP RUN.\n") {
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. T1.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n" +
           ws + "       PROCEDURE DIVISION.\n       P0.\n" + proc;
}

}  // namespace

// One source that mixes the uses of the fixed columns: numbers in 1 to 6 and 73 to 80, the
// indicators *, /, D and -, and a literal and a word that run on to the next line.
TEST(ReferenceFormat, FixedAreasCommentsDebugAndContinuation) {
    qvtest::TempDir dir;
    // The start of the literal is 22 characters long: 11 blanks, the quote and ten letters.
    // Filling up with K to 72 adds 50 more, so the literal reaches the last text column without a
    // closing quote.
    std::string lit = "           \"ABCDEFGHIJ";
    lit += std::string(72 - lit.size(), 'K');
    auto r =
        Analyse(dir, {{"a.cob",
                       "000100 IDENTIFICATION DIVISION.                                         SEQ00001\n"
                       "000200 PROGRAM-ID. T1.\n"
                       "      * a comment with WORKING-STORAGE\n"
                       "      / page\n"
                       "       DATA DIVISION.\n"
                       "       WORKING-STORAGE SECTION.\n"
                       "      D01  DEBUG-ONLY PIC X.\n"
                       "       01  A-ITEM PIC X(80) VALUE\n" +
                           lit + "\n      -    \"LMN\".\n" +
                           "       01  B-IT\n      -    EM PIC 9.\n"
                           "       PROCEDURE DIVISION.\n           STOP RUN.\n"}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    // A line with D in the indicator column is read as a comment here, so its item must not
    // appear.
    EXPECT_EQ(r.item("DEBUG-ONLY"), nullptr);
    ASSERT_NE(r.item("A-ITEM"), nullptr);
    ASSERT_EQ(r.item("A-ITEM")->values.size(), 1u);
    // Ten letters, 50 times K and LMN make 63 characters. The continuation adds what follows its
    // opening quote; neither that quote nor the blanks before it become part of the value.
    EXPECT_EQ(r.item("A-ITEM")->values[0].text, "ABCDEFGHIJ" + std::string(72 - 22, 'K') + "LMN");
    ASSERT_NE(r.item("B-ITEM"), nullptr);
    EXPECT_EQ(r.item("B-ITEM")->place.line, 11u);
}

TEST(ReferenceFormat, VariableAndFreeKeepTextPastColumn72) {
    qvtest::TempDir dir;
    // The first entry is 27 characters long and 50 blanks follow, so the second one starts in
    // column 78, well past the fixed text area.
    std::string longLine = "       01  W-LONG PIC X(5)." + std::string(50, ' ') + "01 W-AFTER PIC X.\n";
    auto var = Analyse(dir, {{"v.cob", Program(longLine)}}, RefFormat::Variable);
    EXPECT_NE(var.item("W-AFTER"), nullptr) << var.messages;
    // The same line in fixed format: what lies beyond column 72 is dropped, so the absence of
    // W-AFTER shows that the check above rests on the format.
    auto fixed = Analyse(dir, {{"f.cob", Program(longLine)}}, RefFormat::Fixed);
    EXPECT_EQ(fixed.item("W-AFTER"), nullptr);
    // Free format has no columns to skip. Both a line starting with * and text after *> count as
    // comments, the latter also behind an entry on the same line.
    auto fr = Analyse(dir,
                      {{"fr.cob",
                        "IDENTIFICATION DIVISION.\nPROGRAM-ID. T2.\n*> note\n* comment\n"
                        "DATA DIVISION.\nWORKING-STORAGE SECTION.\n01 F-ITEM PIC X(3). *> tail\n"
                        "PROCEDURE DIVISION.\nSTOP RUN.\n"}},
                      RefFormat::Free);
    EXPECT_FALSE(fr.diags.hasErrors()) << fr.messages;
    ASSERT_NE(fr.item("F-ITEM"), nullptr);
    EXPECT_EQ(fr.item("F-ITEM")->length, 3u);
}

// Covers a pseudo-text replacement within a word, a whole-word replacement, a LEADING one and a
// nested COPY. A place is a pair of copy and line, where copy 0 is the program and copy n is the
// n-th entry of data.copies.
TEST(Copy, ReplacingNestedAndPlaces) {
    qvtest::TempDir dir;
    auto r = Analyse(
        dir, {{"m.cob", Program("           COPY REC REPLACING ==:P:== BY ==CU== OLD-NAME BY NEW-NAME.\n"
                                "           COPY LEAD REPLACING LEADING ==XX== BY ==YY==.\n")},
              {"REC.cpy", "       01  :P:-REC.\n           05  OLD-NAME PIC X(4).\n           COPY INNER.\n"},
              {"INNER.cpy", "      * 内側\n           05  :P:-IN PIC 9(2).\n"},
              {"LEAD.cpy", "       01  XX-A PIC X.\n"}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    // REC, INNER and LEAD in the order they are opened, so the nested member comes before the
    // second COPY of the program.
    ASSERT_EQ(r.data.copies.size(), 3u);
    EXPECT_EQ(r.data.copies[0].textName, "REC");
    EXPECT_EQ(r.data.copies[0].place, (SaiPlace{0, 5}));
    EXPECT_EQ(r.data.copies[1].place, (SaiPlace{1, 3}));  // INNER is copied from inside REC
    EXPECT_NE(r.item("CU-REC"), nullptr);
    EXPECT_NE(r.item("NEW-NAME"), nullptr);
    // The outer REPLACING does not reach the nested copy.
    ASSERT_NE(r.item(":P:-IN"), nullptr);
    EXPECT_EQ(r.item(":P:-IN")->place, (SaiPlace{2, 2}));
    EXPECT_NE(r.item("YY-A"), nullptr);
    // Four bytes of NEW-NAME and two of the nested item: what a nested member holds still joins
    // the record that was open when it was copied.
    EXPECT_EQ(r.item("CU-REC")->length, 6u);
}

// EXEC SQL INCLUDE brings its member in as COPY does (the same folders and
// suffixes, a literal name too, INCLUDEs inside the member), in the data
// and the procedure division; the block stays an EXEC block. SQLCA is noted
// and not looked for; a member not found is reported as for COPY.
TEST(Copy, SqlIncludeIsExpandedLikeCopy) {
    qvtest::TempDir dir;
    auto r =
        Analyse(dir, {{"m.cob", Program("           EXEC SQL INCLUDE SQLCA END-EXEC.\n"
                                        "           EXEC SQL INCLUDE HOSTREC END-EXEC.\n"
                                        "           EXEC SQL INCLUDE 'LITREC' END-EXEC.\n"
                                        "       01  WS-AFTER PIC X.\n",
                                        "           EXEC SQL\n               INCLUDE CALLS\n"
                                        "           END-EXEC.\n"
                                        "           EXEC SQL INCLUDE NOSUCH END-EXEC\n"
                                        "           STOP RUN.\n")},
                      {"HOSTREC.cpy",
                       "       01  H-REC.\n           05  H-ID PIC 9(6).\n"
                       "           EXEC SQL INCLUDE INNER END-EXEC.\n"},
                      {"INNER.cpy", "           05  H-IN PIC X(2).\n"},
                      {"LITREC", "       01  L-REC PIC X(3).\n"},
                      {"CALLS.cpy", "           MOVE 1 TO H-ID\n           CALL \"SUBP\" USING H-REC\n"}});
    // Each copy is flattened into one string, so a single comparison covers the name, the outcome,
    // the place and the order, and a failure prints the whole list.
    std::vector<std::string> copies;
    for (const SaiCopy& c : r.data.copies)
        copies.push_back(c.textName + (c.found ? " found" : " not found") + " at " +
                         std::to_string(c.place.copy) + ":" + std::to_string(c.place.line));
    EXPECT_EQ(copies,
              (std::vector<std::string>{"HOSTREC found at 0:6", "INNER found at 1:3", "LITREC found at 0:7",
                                        "CALLS found at 0:11", "NOSUCH not found at 0:14"}));
    ASSERT_NE(r.item("H-IN"), nullptr);
    // H-REC is item 0. The level 05 item from INNER becomes its child although it comes from
    // another member.
    EXPECT_EQ(r.item("H-IN")->parent, 0);
    // Six digits of H-ID and two characters from INNER.
    EXPECT_EQ(r.item("H-REC")->length, 8u);
    ASSERT_NE(r.item("L-REC"), nullptr);
    ASSERT_NE(r.item("WS-AFTER"), nullptr);
    // The entries after the INCLUDE blocks must still be read as working-storage; an EXEC block
    // does not end the section.
    EXPECT_EQ(r.item("WS-AFTER")->section, KTA_SECTION_WORKING);
    ASSERT_EQ(r.data.calls.size(), 1u) << r.messages;
    EXPECT_EQ(r.data.calls[0].name, "SUBP");
    // HOSTREC, INNER and LITREC are copies 1 to 3, so CALLS is copy 4, and the CALL is on its
    // second line.
    EXPECT_EQ(r.data.calls[0].place, (SaiPlace{4, 2}));
    // The member not found, in the words of COPY NOSUCH; SQLCA noted.
    auto copy = Analyse(dir, {{"c.cob", Program("", "           COPY NOSUCH.\n           STOP RUN.\n")}});
    // The reference run: a plain COPY of the same missing name in the same folder, so that the two
    // messages can be compared word for word, searched folders included.
    ASSERT_EQ(copy.diags.list().size(), 1u) << copy.messages;
    // Just the note on SQLCA and the missing member. The statements around the INCLUDEs must not
    // add diagnostics of their own.
    ASSERT_EQ(r.diags.list().size(), 2u) << r.messages;
    EXPECT_EQ(r.diags.list()[0].severity, 'W');
    EXPECT_EQ(r.diags.list()[0].place, (SaiPlace{0, 5}));
    EXPECT_NE(r.diags.list()[0].message.find("SQLCA"), std::string::npos) << r.messages;
    EXPECT_EQ(r.diags.list()[1].severity, 'E');
    EXPECT_EQ(r.diags.list()[1].message, copy.diags.list()[0].message);
}

// The library name after OF decides which folder and suffix lists are searched: XMDLIB leads to
// the form folders, XFDLIB to the file folders. The options are filled in by hand because Analyse
// sets up the plain copy folder alone.
TEST(Copy, LibraryKindsAndSuffixes) {
    qvtest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "forms");
    std::filesystem::create_directories(dir.path() / "fdefs");
    // Text that is no COBOL on purpose. If the screen or form member were read as source, the run
    // would give errors or extra items.
    qvtest::WriteFile(dir.file("forms/SCR1.smd"), "binary screen definition");
    qvtest::WriteFile(dir.file("forms/FRM1.pmd"), "binary form definition");
    qvtest::WriteFile(dir.file("fdefs/FD1.ffd"), "       01  FD1-REC PIC X(20).\n");
    qvtest::WriteFile(dir.file("m.cob"),
                      Program("           COPY SCR1 OF XMDLIB.\n           COPY FRM1 OF XMDLIB.\n"
                              "           COPY FD1 OF XFDLIB.\n"));
    CompileOptions o;
    o.source = dir.file("m.cob");
    o.search.formFolders = {dir.file("forms")};
    o.search.fileFolders = {dir.file("fdefs")};
    o.search.vkadSuffixes = {"smd", "pmd", "smu", "pmu"};
    o.search.ffdSuffixes = {"ffd"};
    SaiData d;
    Diagnostics diags;
    Analyser::Run(o, d, diags);
    EXPECT_FALSE(diags.hasErrors()) << Analyser::FormatDiagnostics(d, diags);
    ASSERT_EQ(d.copies.size(), 3u);
    // Both members come from XMDLIB and differ in the suffix of the file found: .smd gives kind 2
    // and .pmd kind 3. The file description from XFDLIB gives kind 4.
    EXPECT_EQ(d.copies[0].kind, 2);
    EXPECT_EQ(d.copies[1].kind, 3);
    EXPECT_EQ(d.copies[2].kind, 4);
    EXPECT_EQ(d.copies[2].library, "XFDLIB");
    // The one item comes from FD1.ffd; the screen and the form add none.
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].name, "FD1-REC");
}

// The clauses of a single level 01 item with the length and type they must lead to.
struct SizeCase {
    const char* clauses;
    // Bytes of one occurrence, except for bit items, where it counts bits.
    uint32_t length;
    uint8_t dataType;
};

class ItemSize : public ::testing::TestWithParam<SizeCase> {};

// Puts the clauses behind "01  X-ITEM" on one line, so they have to end by column 72 to be read
// whole.
TEST_P(ItemSize, MatchesTheCompiler) {
    qvtest::TempDir dir;
    auto r =
        Analyse(dir, {{"s.cob", Program(std::string("       01  X-ITEM ") + GetParam().clauses + ".\n")}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    ASSERT_NE(r.item("X-ITEM"), nullptr);
    EXPECT_EQ(r.item("X-ITEM")->length, GetParam().length) << GetParam().clauses;
    EXPECT_EQ(r.item("X-ITEM")->dataType, GetParam().dataType) << GetParam().clauses;
}

// Packed items take a half byte for each digit and one for the sign: S9(3)V99 is 5 + 1 halves, so
// 3 bytes. Binary items step from 2 to 4 to 8 bytes, as 9(4), 9(5) and S9(10) show. National
// characters take two bytes. Edited items count each printed position: ZZ,ZZ9.99- is 10. P holds
// no storage, so 9(3)P(2) stays 3, and OCCURS 5 leaves the length of one element.
INSTANTIATE_TEST_SUITE_P(
    Usages, ItemSize,
    ::testing::Values(
        SizeCase{"PIC X(10)", 10, KTA_TYPE_ALPHANUMERIC}, SizeCase{"PIC 9(5)", 5, KTA_TYPE_NUMERIC},
        SizeCase{"PIC S9(5)", 5, KTA_TYPE_NUMERIC},
        SizeCase{"PIC S9(5) SIGN TRAILING SEPARATE", 6, KTA_TYPE_NUMERIC},
        SizeCase{"PIC S9(3)V99 COMP-3", 3, KTA_TYPE_PACKED},
        SizeCase{"PIC S9(4)V9 PACKED-DECIMAL", 3, KTA_TYPE_PACKED},
        SizeCase{"PIC 9(4) COMP", 2, KTA_TYPE_BINARY}, SizeCase{"PIC 9(5) BINARY", 4, KTA_TYPE_BINARY},
        SizeCase{"PIC S9(10) COMP-5", 8, KTA_TYPE_BINARY}, SizeCase{"PIC S9(18) COMP-4", 8, KTA_TYPE_BINARY},
        SizeCase{"PIC S9(9) COMPUTATIONAL", 4, KTA_TYPE_BINARY},
        SizeCase{"PIC 9(4) COMP-X", 2, KTA_TYPE_BINARY}, SizeCase{"COMP-1", 4, KTA_TYPE_FLOAT},
        SizeCase{"COMP-2", 8, KTA_TYPE_FLOAT}, SizeCase{"FLOAT-LONG", 8, KTA_TYPE_FLOAT},
        SizeCase{"PIC N(5)", 10, KTA_TYPE_NATIONAL},
        SizeCase{"PIC N(4) USAGE NATIONAL", 8, KTA_TYPE_NATIONAL},
        SizeCase{"PIC 9(3) USAGE NATIONAL", 6, KTA_TYPE_NUMERIC_NATIONAL},
        SizeCase{"PIC G(2) DISPLAY-1", 4, KTA_TYPE_NATIONAL},
        SizeCase{"PIC ZZ,ZZ9.99-", 10, KTA_TYPE_NUMERIC_EDITED},
        SizeCase{"PIC ---9.99CR", 9, KTA_TYPE_NUMERIC_EDITED},
        SizeCase{"PIC XXBXX/XX", 8, KTA_TYPE_ALNUM_EDITED}, SizeCase{"PIC A(3)", 3, KTA_TYPE_ALPHABETIC},
        SizeCase{"PIC 9(3)P(2)", 3, KTA_TYPE_NUMERIC}, SizeCase{"USAGE POINTER", 4, KTA_TYPE_POINTER},
        SizeCase{"USAGE PROCEDURE-POINTER", 4, KTA_TYPE_POINTER}, SizeCase{"USAGE INDEX", 4, KTA_TYPE_INDEX},
        SizeCase{"BINARY-LONG", 4, KTA_TYPE_BINARY}, SizeCase{"OBJECT REFERENCE", 4, KTA_TYPE_OBJECT},
        SizeCase{"PIC X(4) OCCURS 5", 4, KTA_TYPE_ALPHANUMERIC},
        // A bit item is as long as its PICTURE in bits.
        SizeCase{"PIC 1(8) USAGE BIT", 8, KTA_TYPE_BIT}, SizeCase{"PIC 1 BIT", 1, KTA_TYPE_BIT},
        SizeCase{"PIC 111 USAGE IS BIT", 3, KTA_TYPE_BIT}));

// Follows the slack bytes that SYNC adds. A takes byte 0, B moves up to 4, C takes 8 to 10, D
// moves from 11 to 12, E lies on D, and T starts at 14, right behind D.
TEST(DataLayout, GroupOffsetsSyncRedefinesRenamesOccurs) {
    qvtest::TempDir dir;
    auto r = Analyse(dir, {{"l.cob", Program("       01  G.\n"
                                             "           05  A PIC X.\n"
                                             "           05  B PIC S9(9) COMP SYNC.\n"
                                             "           05  C PIC X(3).\n"
                                             "           05  D PIC S9(4) COMP SYNC.\n"
                                             "           05  E REDEFINES D PIC XX.\n"
                                             "           05  T OCCURS 3.\n"
                                             "               10  T1 PIC X.\n"
                                             "               10  T2 PIC S9(9) COMP SYNC.\n"
                                             "       66  R1 RENAMES A THRU C.\n"
                                             "       01  V.\n"
                                             "           05  N PIC 99.\n"
                                             "           05  VT PIC X(7) OCCURS 1 TO 9 DEPENDING ON N.\n"
                                             "       01  V2 REDEFINES V PIC X(4).\n"
                                             "       77  S PIC X(2).\n")}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    // A missing item gives 9999, which no expectation uses, so the check fails with a number where
    // a null pointer would end the whole test run.
    auto off = [&](const char* n) { return r.item(n) ? r.item(n)->offset : 9999u; };
    auto len = [&](const char* n) { return r.item(n) ? r.item(n)->length : 9999u; };
    EXPECT_EQ(off("B"), 4u);
    EXPECT_EQ(off("C"), 8u);
    EXPECT_EQ(off("D"), 12u);
    EXPECT_EQ(off("E"), 12u);
    // E redefines D and adds nothing to the group, so T follows the end of D at 12 + 2.
    EXPECT_EQ(off("T"), 14u);
    EXPECT_EQ(off("T2"), 18u);  // aligned within the table element
    EXPECT_EQ(len("T"), 8u);    // one element, padded to 8
    // T starts at 14 and has three elements of 8 bytes, so the group ends at 14 + 24.
    EXPECT_EQ(len("G"), 38u);
    EXPECT_EQ(off("R1"), 0u);
    // RENAMES A THRU C spans from the start of A to the end of C, bytes 0 to 10, including the
    // slack before B.
    EXPECT_EQ(len("R1"), 11u);
    // A table of varying size counts with its maximum in the group: 2 + 9 * 7. The length of VT
    // itself stays that of one element.
    EXPECT_EQ(len("V"), 65u);
    EXPECT_EQ(len("VT"), 7u);
    EXPECT_EQ(r.item("VT")->occursMin, 1u);
    EXPECT_EQ(r.item("VT")->dependingOn, "N");
    // The redefined item is stored as its index in the item list, not by name.
    EXPECT_EQ(r.item("V2")->redefines, static_cast<int32_t>(r.item("V") - r.data.items.data()));
    EXPECT_EQ(len("S"), 2u);
}

// Bit items that follow one another share their bytes; the next item of
// another kind, a group and a record start on a whole byte.
TEST(DataLayout, BitItemsPackBitAfterBit) {
    // Byte 2 holds B8. B1 and B3 share byte 3, X1 starts afresh at 4, and the ten bits of BT fill
    // bytes 5 and 6. BR goes back to 5, BG with its ten bits takes 7 and 8, and X2 lands on 9.
    qvtest::TempDir dir;
    auto r = Analyse(dir, {{"b.cob", Program("       01  G.\n"
                                             "           05  H PIC X(2).\n"
                                             "           05  B8 PIC 1(8) USAGE BIT.\n"
                                             "           05  B1 PIC 1 BIT.\n"
                                             "           05  B3 PIC 1(3) BIT.\n"
                                             "           05  X1 PIC X.\n"
                                             "           05  BT PIC 1 BIT OCCURS 10.\n"
                                             "           05  BR REDEFINES BT PIC 1(2) BIT.\n"
                                             "           05  BG USAGE BIT.\n"
                                             "               10  BG1 PIC 1(5).\n"
                                             "               10  BG2 PIC 1(5).\n"
                                             "           05  X2 PIC X.\n"
                                             "       01  W PIC 1(12) BIT.\n")}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    // The offset is in bytes and bit is the position within that byte. The length is in bits for
    // an elementary bit item but in bytes for a group, which is why BG with its 5 + 5 bits has
    // length 2.
    const struct {
        const char* name;
        uint32_t offset;
        uint8_t bit;
        uint32_t length;
        uint8_t usage;
    } cases[] = {
        {"H", 0, 0, 2, KTA_USAGE_DISPLAY},  {"B8", 2, 0, 8, KTA_USAGE_BIT},
        {"B1", 3, 0, 1, KTA_USAGE_BIT},     {"B3", 3, 1, 3, KTA_USAGE_BIT},
        {"X1", 4, 0, 1, KTA_USAGE_DISPLAY}, {"BT", 5, 0, 1, KTA_USAGE_BIT},
        {"BR", 5, 0, 2, KTA_USAGE_BIT},     {"BG", 7, 0, 2, KTA_USAGE_BIT},
        {"BG1", 7, 0, 5, KTA_USAGE_BIT},    {"BG2", 7, 5, 5, KTA_USAGE_BIT},
        {"X2", 9, 0, 1, KTA_USAGE_DISPLAY}, {"G", 0, 0, 10, KTA_USAGE_DISPLAY},
        {"W", 0, 0, 12, KTA_USAGE_BIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaiItem* it = r.item(c.name);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->offset, c.offset);
        EXPECT_EQ(it->offsetBit, c.bit);
        EXPECT_EQ(it->length, c.length);
        EXPECT_EQ(it->usage, c.usage);
    }
    // USAGE BIT on the group passes down to its items, which are bit items without a clause of
    // their own, while BG keeps the type of a group.
    EXPECT_EQ(r.item("BG")->dataType, KTA_TYPE_GROUP);
    EXPECT_EQ(r.item("BG1")->dataType, KTA_TYPE_BIT);
    // A 1 among other symbols is no bit item.
    EXPECT_EQ(DataLayout::AnalysePicture("1(8)").category, KTA_TYPE_BIT);
    EXPECT_NE(DataLayout::AnalysePicture("X1X").category, KTA_TYPE_BIT);
}

// An FD or SD without RECORDING MODE, RECORD VARYING or RECORD CONTAINS is
// fixed when its records are of one length and variable when they differ;
// the clauses keep their own format.
TEST(DataLayout, RecordFormatWithoutAFormatClause) {
    // The pairs of records are chosen so that one rule decides each file: 20 and 60 bytes make
    // F-TWO variable, and two records of 30 bytes but different types leave F-SAME fixed.
    qvtest::TempDir dir;
    auto r = Analyse(dir, {{"f.cob",
                            "       IDENTIFICATION DIVISION.\n"
                            "       PROGRAM-ID. T1.\n"
                            "       ENVIRONMENT DIVISION.\n"
                            "       INPUT-OUTPUT SECTION.\n"
                            "       FILE-CONTROL.\n"
                            "           SELECT F-ONE ASSIGN TO \"A\".\n"
                            "           SELECT F-TWO ASSIGN TO \"B\".\n"
                            "           SELECT F-SAME ASSIGN TO \"C\".\n"
                            "           SELECT F-SORT ASSIGN TO \"D\".\n"
                            "           SELECT F-MODE ASSIGN TO \"E\".\n"
                            "           SELECT F-CONT ASSIGN TO \"G\".\n"
                            "       DATA DIVISION.\n"
                            "       FILE SECTION.\n"
                            "       FD  F-ONE.\n"
                            "       01  ONE-REC PIC X(40).\n"
                            "       FD  F-TWO BLOCK CONTAINS 2 RECORDS.\n"
                            "       01  TWO-A PIC X(20).\n"
                            "       01  TWO-B PIC X(60).\n"
                            "       FD  F-SAME.\n"
                            "       01  SAME-A PIC X(30).\n"
                            "       01  SAME-B PIC 9(30).\n"
                            "       SD  F-SORT.\n"
                            "       01  SORT-A PIC X(10).\n"
                            "       01  SORT-B PIC X(12).\n"
                            "       FD  F-MODE RECORDING MODE IS U.\n"
                            "       01  MODE-A PIC X(10).\n"
                            "       01  MODE-B PIC X(12).\n"
                            "       FD  F-CONT RECORD CONTAINS 80 CHARACTERS.\n"
                            "       01  CONT-A PIC X(10).\n"
                            "       01  CONT-B PIC X(12).\n"
                            "       PROCEDURE DIVISION.\n"
                            "           STOP RUN.\n"}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    // F-MODE and F-CONT have records of 10 and 12 bytes, which would count as variable; RECORDING
    // MODE and RECORD CONTAINS win over that. BLOCK CONTAINS on F-TWO is no format clause and
    // leaves the comparison of lengths in force.
    const std::map<std::string, uint8_t> want = {
        {"F-ONE", KTA_RECFMT_FIXED},     {"F-TWO", KTA_RECFMT_VARIABLE}, {"F-SAME", KTA_RECFMT_FIXED},
        {"F-SORT", KTA_RECFMT_VARIABLE}, {"F-MODE", KTA_RECFMT_U},       {"F-CONT", KTA_RECFMT_FIXED}};
    ASSERT_EQ(r.data.files.size(), want.size());
    for (const SaiFile& f : r.data.files) {
        SCOPED_TRACE(f.name);
        // Stops before the lookup below, which would throw for a file that the table does not
        // name.
        ASSERT_TRUE(want.count(f.name));
        EXPECT_EQ(f.recordFormat, want.at(f.name));
    }
}

// LABEL RECORD IS and DATA RECORD IS name records: neither makes a file
// variable. BLOCK CONTAINS is a length in bytes: n CHARACTERS (the unit
// when none is written) as written, n RECORDS n times the largest record;
// of a range the upper bound.
TEST(DataLayout, LabelAndDataRecordClausesAndBlockLengths) {
    // The SELECT entries and file descriptions are generated from one table, in the same order, so
    // the k-th file of the result belongs to the k-th row.
    qvtest::TempDir dir;
    std::string select, fds;
    // The clauses column uses "|" as a line break. A records text may hold more than one record:
    // F-OMIT brings its second level 01 entry along in the string.
    const struct {
        const char* name;
        const char* clauses;
        const char* records;
        uint8_t format;
        uint32_t block;
    } files[] = {
        {"F-LBL", "LABEL RECORD IS STANDARD|BLOCK CONTAINS 3 RECORDS|DATA RECORD IS LBL-A", "LBL-A PIC X(80)",
         KTA_RECFMT_FIXED, 240},
        {"F-OMIT", "LABEL RECORDS ARE OMITTED|DATA RECORDS ARE OM-A OM-B|BLOCK CONTAINS 1 TO 4 RECORDS",
         "OM-A PIC X(20).\n       01  OM-B PIC X(30)", KTA_RECFMT_VARIABLE, 120},
        {"F-DATA", "DATA RECORD R-A LABEL RECORD STANDARD|RECORD CONTAINS 12 CHARACTERS", "R-A PIC X(12)",
         KTA_RECFMT_FIXED, 0},
        {"F-VAR", "RECORD IS VARYING IN SIZE FROM 5 TO 50 CHARACTERS|BLOCK CONTAINS 2 RECORDS",
         "V-A PIC X(50)", KTA_RECFMT_VARIABLE, 100},
        {"F-CHAR", "BLOCK CONTAINS 512 CHARACTERS", "C-A PIC X(64)", KTA_RECFMT_FIXED, 512},
        {"F-BARE", "BLOCK 1024", "B-A PIC X(64)", KTA_RECFMT_FIXED, 1024},
        {"F-RANGE", "BLOCK CONTAINS 100 TO 300 CHARACTERS", "G-A PIC X(64)", KTA_RECFMT_FIXED, 300},
    };
    // Each clause ("|" between them) on a line of its own.
    for (const auto& f : files) {
        std::string clauses = f.clauses;
        // Each pass turns one bar into a line break with 11 blanks, so the loop ends when none is
        // left. On one line the clauses of F-OMIT would run past column 72 and lose their end.
        for (size_t at; (at = clauses.find('|')) != std::string::npos;)
            clauses.replace(at, 1, "\n           ");
        select += std::string("           SELECT ") + f.name + " ASSIGN TO \"X\".\n";
        // The first level 01 is written here, so a records text starts with the bare name of its
        // record.
        fds += std::string("       FD  ") + f.name + "\n           " + clauses + ".\n       01  " +
               f.records + ".\n";
    }
    auto r = Analyse(dir, {{"f.cob",
                            "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. T1.\n"
                            "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n"
                            "       FILE-CONTROL.\n" +
                                select + "       DATA DIVISION.\n       FILE SECTION.\n" + fds +
                                "       PROCEDURE DIVISION.\n           STOP RUN.\n"}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    ASSERT_EQ(r.data.files.size(), std::size(files));
    for (size_t k = 0; k < std::size(files); ++k) {
        SCOPED_TRACE(files[k].name);
        EXPECT_EQ(r.data.files[k].recordFormat, files[k].format);
        // F-LBL gives 3 * 80 = 240. F-OMIT takes the upper bound 4 and its longer record, 4 * 30 =
        // 120. F-VAR gives 2 * 50 = 100, F-RANGE keeps 300 of its 100 to 300, and F-DATA without a
        // BLOCK clause has 0.
        EXPECT_EQ(r.data.files[k].blockLength, files[k].block);
    }
    // The record names of DATA RECORDS stay records of their file.
    EXPECT_EQ(r.item("OM-B")->file, 1);
}

// A file description whose copy member is not found has no period of its
// own: it ends where the source's next entry or section begins, so the
// items that follow are not taken for its records. Without a COPY a
// missing period is reported; LINAGE's numbers start no entry.
TEST(DataLayout, AFileDescriptionEndsWhereTheSourceGoesOn) {
    // Each row gives the text after FILE SECTION, the records that must belong to F1, and one
    // later item with the section it must land in. The last row has no diagnostic and shows that a
    // complete description stays silent.
    const struct {
        const char* name;
        const char* fileSection;  // after FILE SECTION.
        const char* records;      // the records of F1, blank separated
        const char* after;        // an item after the description and its section
        uint8_t section;
        // Null means that the run must be without any diagnostic.
        const char* message;  // the one diagnostic, in part
    } cases[] = {
        {"working storage",
         "FD  F1 COPY NOMEMBER.\nWORKING-STORAGE SECTION.\n01  W-A PIC X(9).\n77  W-B PIC 9.", "", "W-B",
         KTA_SECTION_WORKING, "NOMEMBER is not found"},
        {"next FD", "FD  F1 COPY NOMEMBER.\nFD  F2.\n01  R2 PIC X(8).", "", "R2", KTA_SECTION_FILE,
         "NOMEMBER is not found"},
        {"record of the source", "FD  F1 COPY NOMEMBER.\n01  R1 PIC X(4).", "R1", "R1", KTA_SECTION_FILE,
         "NOMEMBER is not found"},
        {"missing period", "FD  F1\n01  R1 PIC X(4).\nWORKING-STORAGE SECTION.\n01  W-A PIC X.", "R1", "W-A",
         KTA_SECTION_WORKING, "a period is missing after the file description"},
        {"linage",
         "FD  F1 LINAGE IS 60 LINES WITH FOOTING AT 55\n    LINES AT TOP 2 AT BOTTOM 2.\n01  R1 PIC X(4).",
         "R1", "R1", KTA_SECTION_FILE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        std::string fileSection;
        // Takes the text line by line and puts seven blanks before each, which moves it into the
        // area where entries begin. On the last line find gives npos, so substr takes all that is
        // left and the rest becomes empty.
        for (std::string rest = c.fileSection; !rest.empty();) {
            const size_t lf = rest.find('\n');
            fileSection += "       " + rest.substr(0, lf) + "\n";
            rest = lf == std::string::npos ? "" : rest.substr(lf + 1);
        }
        auto r = Analyse(dir, {{"f.cob",
                                "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. T1.\n"
                                "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n"
                                "       FILE-CONTROL.\n           SELECT F1 ASSIGN TO \"X\".\n"
                                "           SELECT F2 ASSIGN TO \"Y\".\n       DATA DIVISION.\n"
                                "       FILE SECTION.\n" +
                                    fileSection + "       PROCEDURE DIVISION.\n           STOP RUN.\n"}});
        // F1 is the first SELECT and so file 0. R2 in the row "next FD" belongs to file 1 and must
        // not show up in this list.
        std::string records;
        for (const SaiItem& it : r.data.items)
            if (it.file == 0) records += (records.empty() ? "" : " ") + it.name;
        EXPECT_EQ(records, c.records) << r.messages;
        const SaiItem* after = r.item(c.after);
        // The pointer is tested first, so a missing item fails with the messages where it would
        // otherwise be read through null.
        EXPECT_TRUE(after && after->section == c.section) << c.after << "\n" << r.messages;
        if (c.message) {
            // Just one: a missing member must not bring a second complaint about the period that
            // the member would have supplied.
            EXPECT_EQ(r.diags.list().size(), 1u) << r.messages;
            EXPECT_NE(r.messages.find(c.message), std::string::npos) << r.messages;
        } else {
            // The numbers 60, 55 and 2 of LINAGE look like level numbers, one of them at the start
            // of a clause. That F2 has a SELECT but no FD in this row is not reported either.
            EXPECT_TRUE(r.diags.list().empty()) << r.messages;
        }
    }
}

// Attributes and clauses are bit sets and are tested by mask, so that other bits may be set as
// well. Literal flags are compared whole, so a stray flag on a value is a failure.
TEST(DataClauses, ValuesFlagsAndAttributes) {
    qvtest::TempDir dir;
    auto r = Analyse(dir, {{"c.cob", Program("       01  W-GLOBAL PIC X(4) GLOBAL VALUE ALL \"*\".\n"
                                             "       01  W-EXT PIC X(2) EXTERNAL.\n"
                                             "       01  W-J PIC X(5) JUSTIFIED RIGHT VALUE SPACES.\n"
                                             "       01  W-B PIC 9(3) BLANK WHEN ZERO VALUE -5.\n"
                                             "       01  W-C PIC 9.\n"
                                             "           88  W-C-OK VALUES 1 THRU 3, 7.\n"
                                             "       01  W-H PIC X(2) VALUE X\"0D0A\".\n"
                                             "       01  W-N PIC N(2) VALUE N\"日本\".\n"
                                             "       01  W-T TYPEDEF.\n           05 W-T1 PIC X.\n"
                                             "       01  W-U TYPE W-T.\n"
                                             "       78  W-K VALUE 10.\n")}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    const SaiItem* g = r.item("W-GLOBAL");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->attributes & attr::Global, attr::Global);
    // ALL "*" is an alphanumeric literal with the All flag, and its text is not repeated to the
    // item's length in the flags or count of values.
    EXPECT_EQ(g->values[0].flags, lit::All | lit::Alnum);
    EXPECT_EQ(r.item("W-EXT")->attributes & attr::External, attr::External);
    EXPECT_TRUE(r.item("W-J")->clauses1 & clause::Justified);
    // SPACES carries the figurative flags and no alphanumeric one, which tells it from a quoted
    // blank.
    EXPECT_EQ(r.item("W-J")->values[0].flags, lit::Figurative | lit::FigSpace);
    EXPECT_TRUE(r.item("W-B")->clauses1 & clause::BlankWhenZero);
    // The sign belongs to the text of a numeric literal, so "-5" must come back as one value.
    EXPECT_EQ(r.item("W-B")->values[0].text, "-5");
    const SaiItem* c = r.item("W-C-OK");
    // VALUES 1 THRU 3, 7 gives three entries: 1, then 3 with relation 2, which ties it to the
    // value before as the end of a range, then 7 with relation 0, which stands alone.
    ASSERT_EQ(c->values.size(), 3u);
    EXPECT_EQ(c->values[1].relation, 2);
    EXPECT_EQ(c->values[2].relation, 0);
    EXPECT_EQ(c->level, 88);
    // A hex literal keeps the alphanumeric flag and adds Hex to it.
    EXPECT_EQ(r.item("W-H")->values[0].flags, lit::Alnum | lit::Hex);
    // Literal text is held in the source's code page and not in UTF-8, hence the converted
    // expectation.
    EXPECT_EQ(r.item("W-N")->values[0].text, platform::text::sjis("日本"));
    EXPECT_TRUE(r.item("W-T")->clauses2 & clause::Typedef);
    // The item refers to its type by name.
    EXPECT_EQ(r.item("W-U")->typeName, "W-T");
    // A level 78 constant is listed among the items although it has no storage.
    EXPECT_EQ(r.item("W-K")->level, 78);
}

// One program for the facts drawn from the procedure division. Labels are numbered in source order
// over sections and paragraphs alike: ERR 0, ERR-P 1, MAIN 2, M-1 3, M-2 4, M-3 5.
TEST(Procedure, LabelsPerformsCallsFilesAndUses) {
    qvtest::TempDir dir;
    auto r = Analyse(
        dir, {{"p.cob",
               "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. PR.\n"
               "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
               "           SELECT OPTIONAL IN-F ASSIGN TO INFILE\n"
               "               ORGANIZATION INDEXED ACCESS RANDOM\n"
               "               RECORD KEY IS IN-KEY\n"
               "               ALTERNATE RECORD KEY IS IN-ALT WITH DUPLICATES.\n"
               "           SELECT PR-F ASSIGN TO PRINTER.\n"
               "       DATA DIVISION.\n       FILE SECTION.\n"
               "       FD  IN-F BLOCK CONTAINS 2 RECORDS.\n"
               "       01  IN-REC.\n           05 IN-KEY PIC X(4).\n           05 IN-ALT PIC X(6).\n"
               "       FD  PR-F.\n       01  PR-REC PIC X(80).\n"
               "       WORKING-STORAGE SECTION.\n       01  W-A PIC 9(3).\n"
               "       01  W-PGM PIC X(8) VALUE \"SUBX\".\n"
               "       LINKAGE SECTION.\n       01  L-P PIC X(10).\n"
               "       PROCEDURE DIVISION USING L-P.\n"
               "       DECLARATIVES.\n       ERR SECTION.\n           USE AFTER ERROR PROCEDURE IN-F.\n"
               "       ERR-P.\n           DISPLAY \"E\".\n       END DECLARATIVES.\n"
               "       MAIN SECTION.\n       M-1.\n"
               "           OPEN INPUT IN-F OUTPUT PR-F\n"
               "           PERFORM M-2 THRU M-3\n"
               "           PERFORM 3 TIMES\n               ADD 1 TO W-A\n           END-PERFORM\n"
               "           READ IN-F INVALID KEY GO TO M-3 END-READ\n"
               "           MOVE IN-KEY TO PR-REC\n           WRITE PR-REC\n"
               "           CALL W-PGM USING BY CONTENT W-A L-P RETURNING W-A\n"
               "           CLOSE IN-F PR-F\n           GOBACK.\n"
               "       M-2.\n           ENTRY \"PRENT\" USING L-P.\n"
               "       M-3.\n           EXIT.\n"}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    ASSERT_EQ(r.data.labels.size(), 6u);
    // What lies between DECLARATIVES and END DECLARATIVES carries the mark; kind 1 is a section.
    EXPECT_TRUE(r.data.labels[0].declaratives);
    EXPECT_EQ(r.data.labels[0].kind, 1);
    EXPECT_EQ(r.data.labels[3].name, "M-1");
    // The index of the label MAIN, the section that M-1 belongs to.
    EXPECT_EQ(r.data.labels[3].section, 2);
    // PERFORM M-2 THRU M-3 and the GO TO. The inline PERFORM 3 TIMES names no label and gives no
    // entry.
    ASSERT_EQ(r.data.performs.size(), 2u);
    EXPECT_EQ(r.data.performs[0].target, 4);
    EXPECT_EQ(r.data.performs[0].thru, 5);
    // The label in which the statement stands, here M-1.
    EXPECT_EQ(r.data.performs[0].from, 3);
    EXPECT_EQ(r.data.performs[1].kind, 2);  // GO TO
    ASSERT_EQ(r.data.calls.size(), 1u);
    EXPECT_EQ(r.data.calls[0].kind, 1);
    // RETURNING counts as a parameter too: two passed items and the returned one.
    ASSERT_EQ(r.data.calls[0].params.size(), 3u);
    EXPECT_EQ(r.data.calls[0].params[0].mode, 2);
    // BY CONTENT is written once, before W-A, and holds for L-P as well until another phrase
    // changes it. RETURNING has mode 4.
    EXPECT_EQ(r.data.calls[0].params[1].mode, 2);
    EXPECT_EQ(r.data.calls[0].params[2].mode, 4);
    ASSERT_EQ(r.data.entries.size(), 1u);
    EXPECT_EQ(r.data.entries[0].name, "PRENT");
    ASSERT_EQ(r.data.procHeaders.size(), 1u);
    EXPECT_EQ(r.data.procHeaders[0].params[0].text, "L-P");
    ASSERT_EQ(r.data.files.size(), 2u);
    const SaiFile& in = r.data.files[0];
    EXPECT_TRUE(in.optional);
    // The assignment is a plain word, INFILE, which is kind 3; PRINTER on the second file is
    // recognised on its own as kind 5.
    EXPECT_EQ(in.assignKind, 3);
    EXPECT_EQ(in.organization, static_cast<uint8_t>(Organization::Indexed));
    EXPECT_EQ(in.access, static_cast<uint8_t>(Access::Random));
    ASSERT_EQ(in.keys.size(), 2u);
    EXPECT_TRUE(in.keys[1].duplicates);
    // Compared whole: the one OPEN statement for this file is INPUT, so no other mode may be set.
    EXPECT_EQ(in.openModes, kOpenInput);
    // Four bytes of IN-KEY and six of IN-ALT.
    EXPECT_EQ(in.recordMax, 10u);
    EXPECT_EQ(in.blockLength, 20u);  // 2 records of 10 bytes
    EXPECT_EQ(r.data.files[1].assignKind, 5);
    // The key type is marked on the item as well as on the file: 1 for the record key and 4 for an
    // alternate key with duplicates.
    EXPECT_EQ(r.item("IN-KEY")->keyType, 1);
    EXPECT_EQ(r.item("IN-ALT")->keyType, 4);
    // Counts uses by target and kind. The file flag has to be part of the test, because file 0 and
    // item 0 share the same target number.
    auto count = [&](bool file, int32_t target, uint8_t kind) {
        int n = 0;
        for (const auto& u : r.data.uses) n += u.isFile == file && u.target == target && u.kind == kind;
        return n;
    };
    int32_t wa = static_cast<int32_t>(r.item("W-A") - r.data.items.data());
    EXPECT_EQ(count(true, 0, use::OpenInput), 1);
    EXPECT_EQ(count(true, 1, use::OpenOutput), 1);
    EXPECT_EQ(count(true, 0, use::Read), 1);
    EXPECT_EQ(count(true, 1, use::Write), 1);
    EXPECT_EQ(count(true, 0, use::Close), 1);
    EXPECT_EQ(count(false, wa, use::Modify), 2);  // ADD ... TO W-A, RETURNING W-A
    // The W-A passed BY CONTENT. The one behind RETURNING is counted as a change above.
    EXPECT_EQ(count(false, wa, use::Parameter), 1);
}

// Keys that name items of one name, told apart by IN and OF: each key
// stands for the item its qualifiers give, and only that item is marked; a
// name that stays ambiguous gives no item and marks every item of it.
TEST(Procedure, KeysResolveTheirQualifiedItems) {
    // K occurs in three areas and J in two, so an unqualified name cannot settle on one item. The
    // diagnostics are not checked here, only what the keys end up pointing to.
    qvtest::TempDir dir;
    auto r =
        Analyse(dir, {{"k.cob",
                       "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. PK.\n"
                       "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
                       "           SELECT F ASSIGN TO FK ORGANIZATION IS INDEXED\n"
                       "               RECORD KEY IS K IN AREA-1\n"
                       "               ALTERNATE RECORD KEY IS K OF AREA-2\n"
                       "               ALTERNATE RECORD KEY IS K IN AREA-3 IN REC\n"
                       "                   WITH DUPLICATES\n"
                       "               ALTERNATE RECORD KEY IS J.\n"
                       "       DATA DIVISION.\n       FILE SECTION.\n       FD  F.\n"
                       "       01  REC.\n"
                       "           05  AREA-1.\n               10  K PIC X(4).\n"
                       "               10  J PIC X(2).\n"
                       "           05  AREA-2.\n               10  K PIC X(4).\n"
                       "               10  J PIC X(2).\n"
                       "           05  AREA-3.\n               10  K PIC X(4).\n"
                       "       PROCEDURE DIVISION.\n           STOP RUN.\n"}});
    ASSERT_EQ(r.data.files.size(), 1u);
    const std::vector<SaiKey>& keys = r.data.files[0].keys;
    ASSERT_EQ(keys.size(), 4u);
    // Indexes of all items of the name in source order, so ks[0] is the K of AREA-1, ks[1] that of
    // AREA-2 and ks[2] that of AREA-3.
    auto named = [&](const char* name) {
        std::vector<int32_t> out;
        for (size_t i = 0; i < r.data.items.size(); ++i)
            if (r.data.items[i].name == name) out.push_back(static_cast<int32_t>(i));
        return out;
    };
    const std::vector<int32_t> ks = named("K"), js = named("J");
    ASSERT_EQ(ks.size(), 3u);
    ASSERT_EQ(js.size(), 2u);
    EXPECT_EQ(keys[0].itemRefs, std::vector<int32_t>{ks[0]});
    EXPECT_EQ(keys[1].itemRefs, std::vector<int32_t>{ks[1]});
    // Two qualifiers, IN AREA-3 IN REC, lead to the third K just as a single one does for the
    // others.
    EXPECT_EQ(keys[2].itemRefs, std::vector<int32_t>{ks[2]});
    // The J without a qualifier fits two items, so the key keeps its entry with -1 in place of an
    // index.
    EXPECT_EQ(keys[3].itemRefs, std::vector<int32_t>{-1});
    EXPECT_EQ(r.data.items[ks[0]].keyType, 1);
    EXPECT_EQ(r.data.items[ks[1]].keyType, 3);
    // Alternate keys are type 3, or 4 when WITH DUPLICATES follows. The clause belongs to the key
    // before it, so J after it is type 3 again.
    EXPECT_EQ(r.data.items[ks[2]].keyType, 4);
    EXPECT_EQ(r.data.items[js[0]].keyType, 3);
    EXPECT_EQ(r.data.items[js[1]].keyType, 3);
}

// How each use reads to a maintainer: a record written out is referenced, one
// written FROM another item is set; a DEPENDING ON object is used where its
// name stands; a header's RETURNING item is named as its USING items are.
TEST(Procedure, UsesOfWrittenRecordsDependingObjectsAndReturningItems) {
    // The numbers beside the source lines are the places that the checks expect. A line added to
    // the program moves all that follow it.
    qvtest::TempDir dir;
    auto r = Analyse(dir, {{"w.cob",
                            "       IDENTIFICATION DIVISION.\n"             // 1
                            "       PROGRAM-ID. WR.\n"                      // 2
                            "       ENVIRONMENT DIVISION.\n"                // 3
                            "       INPUT-OUTPUT SECTION.\n"                // 4
                            "       FILE-CONTROL.\n"                        // 5
                            "           SELECT OUT-F ASSIGN TO OUTF.\n"     // 6
                            "       DATA DIVISION.\n"                       // 7
                            "       FILE SECTION.\n"                        // 8
                            "       FD  OUT-F.\n"                           // 9
                            "       01  OUT-REC PIC X(8).\n"                // 10
                            "       WORKING-STORAGE SECTION.\n"             // 11
                            "       01  W-N PIC 9(2).\n"                    // 12
                            "       01  W-T.\n"                             // 13
                            "           05 W-E PIC X OCCURS 1 TO 9\n"       // 14
                            "                  DEPENDING ON\n"              // 15
                            "                  W-N.\n"                      // 16
                            "       01  W-SRC PIC X(8).\n"                  // 17
                            "       LINKAGE SECTION.\n"                     // 18
                            "       01  L-RES PIC 9(4).\n"                  // 19
                            "       PROCEDURE DIVISION RETURNING L-RES.\n"  // 20
                            "           OPEN OUTPUT OUT-F\n"                // 21
                            "           WRITE OUT-REC\n"                    // 22
                            "           WRITE OUT-REC FROM W-SRC\n"         // 23
                            "           CLOSE OUT-F\n"                      // 24
                            "           OPEN I-O OUT-F\n"                   // 25
                            "           READ OUT-F\n"                       // 26
                            "           REWRITE OUT-REC\n"                  // 27
                            "           MOVE 1 TO L-RES\n"                  // 28
                            "           GOBACK.\n"}});                      // 29
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    // Collects line and kind for each use of an item, in the order recorded, so the lists below
    // also fix that order and leave no room for extra uses. The item must exist, as its index is
    // taken from the pointer.
    auto uses = [&](const char* name) {
        const int32_t target = static_cast<int32_t>(r.item(name) - r.data.items.data());
        std::vector<std::pair<uint32_t, int>> out;
        for (const auto& u : r.data.uses)
            if (!u.isFile && u.target == target) out.push_back({u.place.line, u.kind});
        return out;
    };
    using Uses = std::vector<std::pair<uint32_t, int>>;
    EXPECT_EQ(uses("OUT-REC"), (Uses{{22, use::Reference}, {23, use::Modify}, {27, use::Reference}}));
    EXPECT_EQ(uses("W-SRC"), (Uses{{23, use::Reference}}));
    EXPECT_EQ(uses("W-N"), (Uses{{16, use::Depending}}));
    EXPECT_EQ(uses("L-RES"), (Uses{{20, use::Parameter}, {28, use::Modify}}));
}

TEST(ObjectOriented, ClassFactoryObjectMethodsInvoke) {
    // The units come in source order: class 0, factory 1, its method 2, object 3, and the object's
    // methods BALANCE 4 and DEPOSIT 5. The parent and unit numbers below refer to these positions.
    qvtest::TempDir dir;
    auto r =
        Analyse(dir, {{"c.cob",
                       "       IDENTIFICATION DIVISION.\n       CLASS-ID. ACCOUNT INHERITS BASEOBJ.\n"
                       "       ENVIRONMENT DIVISION.\n       CONFIGURATION SECTION.\n       REPOSITORY.\n"
                       "           CLASS BASEOBJ AS \"BASEOBJ\"\n           CLASS LEDGER.\n"
                       "       IDENTIFICATION DIVISION.\n       FACTORY.\n       PROCEDURE DIVISION.\n"
                       "       IDENTIFICATION DIVISION.\n       METHOD-ID. NEW-ACCOUNT.\n"
                       "       DATA DIVISION.\n       LINKAGE SECTION.\n"
                       "       01  L-OBJ USAGE OBJECT REFERENCE ACCOUNT.\n"
                       "       PROCEDURE DIVISION RETURNING L-OBJ.\n"
                       "           INVOKE SELF \"NEW\" RETURNING L-OBJ.\n       END METHOD NEW-ACCOUNT.\n"
                       "       END FACTORY.\n"
                       "       IDENTIFICATION DIVISION.\n       OBJECT.\n       DATA DIVISION.\n"
                       "       WORKING-STORAGE SECTION.\n       01  BALANCE PIC S9(9) COMP-5.\n"
                       "       PROCEDURE DIVISION.\n"
                       "       IDENTIFICATION DIVISION.\n       METHOD-ID. GET PROPERTY BALANCE.\n"
                       "       PROCEDURE DIVISION.\n           EXIT METHOD.\n       END METHOD BALANCE.\n"
                       "       IDENTIFICATION DIVISION.\n       METHOD-ID. DEPOSIT OVERRIDE.\n"
                       "       DATA DIVISION.\n       LINKAGE SECTION.\n       01  AMT PIC S9(9) COMP-5.\n"
                       "       PROCEDURE DIVISION USING AMT.\n"
                       "           ADD AMT TO BALANCE\n           INVOKE LEDGER \"POST\" USING AMT.\n"
                       "       END METHOD DEPOSIT.\n       END OBJECT.\n       END CLASS ACCOUNT.\n"}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    ASSERT_EQ(r.data.units.size(), 6u);
    EXPECT_EQ(r.data.units[0].kind, static_cast<uint8_t>(UnitKind::Class));
    EXPECT_EQ(r.data.units[0].inherits, std::vector<std::string>{"BASEOBJ"});
    EXPECT_EQ(r.data.units[1].kind, static_cast<uint8_t>(UnitKind::Factory));
    EXPECT_EQ(r.data.units[2].kind, static_cast<uint8_t>(UnitKind::Method));
    EXPECT_EQ(r.data.units[2].parent, 1);
    EXPECT_EQ(r.data.units[3].kind, static_cast<uint8_t>(UnitKind::Object));
    // GET PROPERTY gives property 1, and the method takes the name of the property, so END METHOD
    // BALANCE closes it.
    EXPECT_EQ(r.data.units[4].property, 1);
    EXPECT_EQ(r.data.units[4].name, "BALANCE");
    // Tested by mask, since a method may carry other flags beside OVERRIDE.
    EXPECT_EQ(r.data.units[5].flags & kMethodOverride, kMethodOverride);
    for (const auto& u : r.data.units) EXPECT_TRUE(u.hasEnd) << u.name;
    // The first is INVOKE SELF in the factory method, the second the call on LEDGER in DEPOSIT.
    ASSERT_EQ(r.data.invokes.size(), 2u);
    EXPECT_EQ(r.data.invokes[1].object, "LEDGER");
    EXPECT_EQ(r.data.invokes[1].method, "POST");
    // One counter for each way a class can be named in this source: the two REPOSITORY entries
    // (how 1), the OBJECT REFERENCE (how 3) and the target of INVOKE (how 4).
    int repo = 0, objref = 0, inv = 0;
    for (const auto& c : r.data.classRefs) {
        repo += c.how == 1;
        objref += c.how == 3 && c.name == "ACCOUNT";
        inv += c.how == 4 && c.name == "LEDGER";
    }
    EXPECT_EQ(repo, 2);
    EXPECT_EQ(objref, 1);
    EXPECT_EQ(inv, 1);
    // The method sees the object's data.
    bool balanceUsed = false;
    // Unit 5 is DEPOSIT, while BALANCE is declared in the object, unit 3. The file flag is tested
    // before the lookup because the target of a file use is no index into the items.
    for (const auto& u : r.data.uses)
        balanceUsed |= !u.isFile && r.data.items[u.target].name == "BALANCE" && u.unit == 5;
    EXPECT_TRUE(balanceUsed);
}

// INNER starts before OUTER has ended and is therefore one level deeper. Of the two names it uses,
// only the one marked GLOBAL may resolve to the outer item.
TEST(Nested, ProgramsLevelsAndGlobalScope) {
    qvtest::TempDir dir;
    auto r =
        Analyse(dir, {{"n.cob",
                       "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. OUTER.\n       DATA DIVISION.\n"
                       "       WORKING-STORAGE SECTION.\n       01  G PIC X GLOBAL.\n       01  L PIC X.\n"
                       "       PROCEDURE DIVISION.\n           CALL \"INNER\".\n"
                       "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. INNER IS INITIAL COMMON.\n"
                       "       PROCEDURE DIVISION.\n           MOVE G TO L.\n"
                       "       END PROGRAM INNER.\n       END PROGRAM OUTER.\n"}});
    // The name L that INNER cannot see is not an error.
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    ASSERT_EQ(r.data.units.size(), 2u);
    EXPECT_EQ(r.data.units[1].level, 2);
    // INITIAL and COMMON are both set and nothing else is.
    EXPECT_EQ(r.data.units[1].flags, kUnitInitial | kUnitCommon);
    // G is visible (GLOBAL), L is not.
    int gUses = 0, lUses = 0;
    for (const auto& u : r.data.uses) {
        // Uses within OUTER do not count; the question is what INNER, unit 1, can reach.
        if (u.unit != 1) continue;
        gUses += r.data.items[u.target].name == "G";
        lUses += r.data.items[u.target].name == "L";
    }
    EXPECT_EQ(gUses, 1);
    EXPECT_EQ(lUses, 0);
}

// Calling conventions: the linkage phrases of PROCEDURE DIVISION, ENTRY and
// CALL, and the LINKAGE= option for what names none.
TEST(Linkage, PhrasesAndTheDefaultOption) {
    // Holds each of the three places that take a linkage phrase, both with and without one.
    // LK-INNER, PLAIN and E-PLAIN name no convention and are the entries that follow the option.
    const std::string source =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LK-OUTER.\n"
        "       DATA DIVISION.\n       LINKAGE SECTION.\n       01  L-A PIC X(4).\n"
        "       PROCEDURE DIVISION WITH C LINKAGE USING L-A.\n"
        "           CALL \"PLAIN\" USING L-A\n"
        "           CALL \"CFUNC\" WITH C LINKAGE USING BY VALUE L-A\n"
        "           CALL \"WINAPI\" STDCALL LINKAGE\n"
        "           CALL \"PAS\" WITH PASCAL LINKAGE\n"
        "           CALL \"COB\" WITH COBOL LINKAGE\n"
        "           GOBACK.\n"
        "       ENTRY \"E-PLAIN\" USING L-A.\n"
        "       ENTRY \"E-STD\" WITH STDCALL LINKAGE USING L-A.\n"
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LK-INNER.\n"
        "       PROCEDURE DIVISION.\n           EXIT PROGRAM.\n"
        "       END PROGRAM LK-INNER.\n       END PROGRAM LK-OUTER.\n";
    // The codes are 1 for COBOL, 2 for C, 3 for PASCAL and 4 for STDCALL. With LINKAGE=stdcall the
    // calls read 4, 2, 4, 3, 1: PLAIN takes the option and the other four keep their phrase. The
    // option is read in lower case too, and the unknown FORTRAN leaves the default of 1. E-PLAIN
    // follows the option and not the C linkage of its program's header.
    struct Case {
        const char* option;  // option file line
        std::vector<int> units, calls, entries;
    } cases[] = {
        {"", {2, 1}, {1, 2, 4, 3, 1}, {1, 4}},
        {"LINKAGE=COBOL", {2, 1}, {1, 2, 4, 3, 1}, {1, 4}},
        {"LINKAGE=stdcall", {2, 4}, {4, 2, 4, 3, 1}, {4, 4}},
        {"LINKAGE=C", {2, 2}, {2, 2, 4, 3, 1}, {2, 4}},
        {"LINKAGE=FORTRAN", {2, 1}, {1, 2, 4, 3, 1}, {1, 4}},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        qvtest::WriteFile(dir.file("lk.cob"), source);
        CompileOptions o;
        // The empty line of the first case must leave the defaults as they are.
        o.ApplyLine(c.option);
        o.source = dir.file("lk.cob");
        SaiData data;
        Diagnostics diags;
        Analyser::Run(o, data, diags);
        ASSERT_FALSE(diags.hasErrors()) << Analyser::FormatDiagnostics(data, diags);
        std::vector<int> units, calls, entries;
        // The three lists are in source order, so the position in a list tells which program, CALL
        // or ENTRY is wrong.
        for (const auto& u : data.units) units.push_back(u.linkage);
        for (const auto& x : data.calls) calls.push_back(x.linkage);
        for (const auto& e : data.entries) entries.push_back(e.linkage);
        EXPECT_EQ(units, c.units) << c.option;
        EXPECT_EQ(calls, c.calls) << c.option;
        EXPECT_EQ(entries, c.entries) << c.option;
        // The phrases leave the USING lists whole.
        ASSERT_EQ(data.procHeaders.size(), 2u);
        ASSERT_EQ(data.procHeaders[0].params.size(), 1u);
        // Item 0 is L-A, so the USING list behind the phrase is still read and its name resolved.
        EXPECT_EQ(data.procHeaders[0].params[0].item, 0);
        ASSERT_EQ(data.calls.size(), 5u);
        ASSERT_EQ(data.calls[1].params.size(), 1u);
        // Mode 3 is BY VALUE, written right after the linkage phrase of CFUNC.
        EXPECT_EQ(data.calls[1].params[0].mode, 3);
        EXPECT_EQ(data.calls[1].params[0].item, 0);
        // WINAPI has a phrase but no USING, so the words STDCALL LINKAGE must not be taken for
        // parameters.
        EXPECT_TRUE(data.calls[2].params.empty());
        ASSERT_EQ(data.entries.size(), 2u);
        EXPECT_EQ(data.entries[1].params.size(), 1u);
    }
}

// The option form of this is the FORTRAN case above; here the unknown name stands in the CALL
// itself.
TEST(Linkage, AnUnknownConventionWarnsAndTakesTheDefault) {
    qvtest::TempDir dir;
    auto r = Analyse(dir, {{"u.cob", Program("", "           CALL \"F\" WITH FORTRAN LINKAGE USING X.\n")}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    EXPECT_NE(r.messages.find("u.cob(7): W unknown calling convention FORTRAN"), std::string::npos)
        << r.messages;
    ASSERT_EQ(r.data.calls.size(), 1u);
    // The default is COBOL linkage, and the words after the unknown name are still read: the
    // parameter keeps its text X although no such item is declared.
    EXPECT_EQ(r.data.calls[0].linkage, 1);
    ASSERT_EQ(r.data.calls[0].params.size(), 1u);
    EXPECT_EQ(r.data.calls[0].params[0].text, "X");
}

// An input that must be refused or complained about, with the words by which the right complaint
// is known.
struct BadCase {
    const char* name;
    std::string text;
    const char* expect;  // part of a diagnostic
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class Malformed : public ::testing::TestWithParam<BadCase> {};

// Asks for an error with a fitting text, since an input that gives some other error would show
// that the intended check was not reached.
TEST_P(Malformed, GivesDiagnosticsNotACrash) {
    qvtest::TempDir dir;
    // Written for each case, though only "selfcopy" copies it. A COPY of itself must be noticed,
    // as it would otherwise open the member without end.
    qvtest::WriteFile(dir.file("SELF.cpy"), "           COPY SELF.\n");
    auto r = Analyse(dir, {{"bad.cob", GetParam().text}});
    EXPECT_TRUE(r.diags.hasErrors()) << GetParam().name;
    EXPECT_NE(r.messages.find(GetParam().expect), std::string::npos) << r.messages;
}

// The binary case gives its length, 10, because the text holds zero bytes at which a plain C
// string would end. Its first byte stands in a literal of its own, since a hex escape takes in all
// hex digits that follow and would swallow the E of ELF. The text "empty" has no byte at all, and
// "garbage" is readable text without a division header.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Malformed,
    ::testing::Values(
        BadCase{"literal", Program("       01  A PIC X(5) VALUE \"ABC.\n"), "not terminated"},
        BadCase{"endmethod",
                "       IDENTIFICATION DIVISION.\n       CLASS-ID. C1.\n       IDENTIFICATION DIVISION.\n"
                "       OBJECT.\n       PROCEDURE DIVISION.\n       IDENTIFICATION DIVISION.\n"
                "       METHOD-ID. M1.\n       PROCEDURE DIVISION.\n           EXIT METHOD.\n",
                "END METHOD M1 is missing"},
        BadCase{"missingcopy", Program("           COPY NOSUCH.\n"), "not found"},
        BadCase{"selfcopy", Program("           COPY SELF.\n"), "copies itself"},
        BadCase{"empty", "", "empty"},
        BadCase{"binary",
                std::string("\x7f"
                            "ELF\x02\x01\x01\0\0\0",
                            10),
                "not a COBOL text"},
        BadCase{"garbage", "this is not cobol at all\n", "IDENTIFICATION DIVISION or PROGRAM-ID"}));

// S9(5)V9(3) has 5 + 3 digits, three of them behind the point. The display size is 8 as well,
// because neither S nor V takes a position of its own.
TEST(Picture, Analysis) {
    PictureInfo p = DataLayout::AnalysePicture("S9(5)V9(3)");
    EXPECT_EQ(p.digits, 8);
    EXPECT_EQ(p.scale, 3);
    EXPECT_TRUE(p.isSigned);
    EXPECT_EQ(p.displaySize, 8u);
    // An open parenthesis makes the PICTURE invalid, and so does a repeat count like 99999999999,
    // which is more than 32 bits can hold.
    EXPECT_FALSE(DataLayout::AnalysePicture("X(").valid);
    EXPECT_FALSE(DataLayout::AnalysePicture("X(99999999999)").valid);
}

namespace {

// Analyses bytes held in memory as a source in dir (its copy members there);
// what is not refused must make a .sai that reads back.
void AnalyseBytes(const qvtest::TempDir& dir, const std::string& bytes, RefFormat fmt = RefFormat::Fixed) {
    // MEM.cob is not written to disk. The name still matters, as its folder is where copy members
    // are looked for.
    CompileOptions o;
    o.source = dir.file("MEM.cob");
    o.sourceFormat = fmt;
    o.search.libFolders = {dir.str()};
    o.search.copySuffixes = {"cpy"};
    SaiData d;
    Diagnostics diags;
    // The last argument hands over the text in memory, which spares a file write for each of the
    // many inputs.
    Analyser::Run(o, d, diags, &bytes);
    // The result is dropped; the call is made so that formatting also runs over whatever places
    // and texts a broken source leads to.
    Analyser::FormatDiagnostics(d, diags);
    // A severe diagnostic means the source was refused, and no .sai is asked of it. Ordinary
    // errors still go through the round trip below.
    if (diags.hasSevere()) return;
    SaiData back;
    std::string err;
    // Checks that the encoded data can be decoded, not that both sides are equal. A failing ASSERT
    // leaves just this function, so the callers that loop have to look at HasFatalFailure
    // themselves.
    ASSERT_TRUE(SaiFileIO::Decode(SaiFileIO::Encode(d), back, err)) << err;
}

// Tries the corpus first and then the fixtures when that gives no text. An empty result means that
// neither had it, which the caller checks.
std::string FixtureText(const std::string& name) {
    const std::string root = std::string(KCOBOLC_FIXTURE_DIR) + "/..";
    std::string text = qvtest::ReadFile(root + "/corpus/" + name);
    return text.empty() ? qvtest::ReadFile(root + "/fixtures/" + name) : text;
}

}  // namespace

// A source cut short at any byte is analysed or refused, never a crash or a hang.
TEST(Malformed, TruncatedAtEveryByte) {
    qvtest::TempDir dir;
    // REPLMAIN copies this member, so its cuts also run through a COPY that succeeds.
    qvtest::WriteFile(dir.file("REPLCPY.cpy"), FixtureText("REPLCPY.cpy"));
    for (const char* name : {"REPLMAIN.cob", "RPTWRT.cob", "COMMSECT.cob", "EXECBLK.cob", "CONTSPLT.cob",
                             "CMTENTRY.cob", "SEPNOEND.cob"}) {
        const std::string text = FixtureText(name);
        ASSERT_FALSE(text.empty()) << name;
        // Both ends are included: n = 0 is the empty source and n = text.size() the whole one.
        // Cuts may fall within a double-byte character or between the two characters of a line
        // end.
        for (size_t n = 0; n <= text.size(); ++n) {
            AnalyseBytes(dir, text.substr(0, n));
            // Stops at the first failure and names the cut, which is enough to repeat the case;
            // going on would bring a failure for many of the cuts behind it.
            if (HasFatalFailure()) FAIL() << name << " cut at " << n;
        }
    }
}

TEST(Malformed, RandomBytes) {
    qvtest::TempDir dir;
    // A fixed start value and a generator written out here make the same 300 inputs on each run
    // and platform, so a failing round can be repeated by its number.
    uint32_t seed = 12345;
    // The comma first steps the seed, where unsigned overflow wraps as intended, and then returns
    // 15 of its upper bits, a number from 0 to 32767.
    auto next = [&]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const std::string words[] = {
        "COPY ",       "REPLACE ",     "==",           "EXEC SQL ", "END-EXEC", " PIC ", "\"",  "'",
        ".\n",         "      -",      "      *",      "AUTHOR. ",  "01 ",      "CD ",   "RD ", "FD ",
        "DIVISION.\n", "PROGRAM-ID. ", "END PROGRAM ", "\x81",      "\xE0\x40", ":",     "X\"", "N\""};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // From 0 to 2999 bytes, so very short and empty sources can occur. The last piece added
        // may run a few bytes past this length.
        size_t len = next() % 3000;
        while (bytes.size() < len) {
            uint32_t r = next();
            if (r % 4 == 0)
                bytes += words[r % (sizeof words / sizeof words[0])];
            else if (r % 4 == 1)
                bytes += static_cast<char>(next() % 256);
            else
                bytes += static_cast<char>(' ' + next() % 95);
        }
        // The value runs through 1, 2 and 3, so each of them gets 100 of the 300 rounds.
        AnalyseBytes(dir, bytes, static_cast<RefFormat>(1 + round % 3));
        if (HasFatalFailure()) FAIL() << "round " << round;
    }
}

// Double-byte lead bytes with no trail byte at the end of lines, in every
// place a line can end: words, literals, comment-entries, column 72, EXEC.
TEST(Malformed, LoneLeadBytesAtLineEnds) {
    qvtest::TempDir dir;
    // The bytes 81, 9F, E0 and FC are the first and last of the two lead byte ranges of CP932.
    // Each stands before a quote, a period or a line end, none of which can be a trail byte.
    std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LEAD\x81\n       AUTHOR. NAME\x9F\n"
        "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n       01  L-A PIC X(4) VALUE "
        "\"AB\x81\"\x81\n"
        "       01  L-B PIC X(70) VALUE \"" +
        std::string(34, 'Z') + "\xE0\n      -    \"\xFC\".\n       01  L-C PIC N\xFC\n" +
        "       PROCEDURE DIVISION.\n           EXEC SQL SELECT :L-A\x81\n           END-EXEC\n"
        "           DISPLAY L-A\xE0\n";
    // The same bytes in each format, because each has its own rule for where the text of a line
    // ends.
    for (RefFormat fmt : {RefFormat::Fixed, RefFormat::Variable, RefFormat::Free})
        AnalyseBytes(dir, text, fmt);
    // The literal's lead byte before its quote does not swallow the quote.
    CompileOptions o;
    // This name is not on disk either; the text comes from memory again. A run of its own is
    // needed because AnalyseBytes does not hand back its data.
    o.source = dir.file("LEAD.cob");
    SaiData d;
    Diagnostics diags;
    Analyser::Run(o, d, diags, &text);
    const SaiItem* a = nullptr;
    // Goes on to the end, so the last L-A would win if there were more than one.
    for (const auto& it : d.items)
        if (it.name == "L-A") a = &it;
    ASSERT_NE(a, nullptr) << Analyser::FormatDiagnostics(d, diags);
    ASSERT_FALSE(a->values.empty());
    // A quote is hex 22, below the range of trail bytes, so the lone lead byte stays a character
    // by itself and the quote closes the literal after three bytes.
    EXPECT_EQ(a->values[0].text, "AB\x81");
}

// Four kinds of oversized line: one literal, one word, thousands of entries and nothing but lead
// bytes. Each runs in three formats, which gives 12 analyses that have to end and, if not refused,
// read back.
TEST(Malformed, LineOfAHundredThousandCharacters) {
    qvtest::TempDir dir;
    const std::string head =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LONG.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n";
    const std::string literal =
        "       01  LONG-LIT PIC X(99000) VALUE \"" + std::string(99000, 'Q') + "\".\n";
    const std::string words = "       01  W" + std::string(100000, 'W') + " PIC X.\n";
    // Entries are added to one line until it passes 100000 characters. The size reached so far
    // goes into each name and keeps the names distinct.
    std::string items = "      ";
    while (items.size() < 100000) items += " 01 ITEM-" + std::to_string(items.size()) + " PIC X.";
    for (const std::string& line : {literal, words, items + "\n", std::string(100000, '\x81') + "\n"}) {
        for (RefFormat fmt : {RefFormat::Fixed, RefFormat::Variable, RefFormat::Free})
            AnalyseBytes(dir, head + line + "       PROCEDURE DIVISION.\n           STOP RUN.\n", fmt);
    }
    // In variable format the whole line is text: the literal keeps all its characters.
    CompileOptions o;
    o.source = dir.file("LONG.cob");
    // Fixed format would cut the line at column 72, so the full length can be checked in a format
    // without that limit.
    o.sourceFormat = RefFormat::Variable;
    SaiData d;
    Diagnostics diags;
    std::string text = head + literal;
    Analyser::Run(o, d, diags, &text);
    ASSERT_FALSE(d.items.empty());
    ASSERT_EQ(d.items[0].values.size(), 1u);
    // All 99000 characters, so no buffer or length field on the way may shorten the literal.
    EXPECT_EQ(d.items[0].values[0].text.size(), 99000u);
}

// Lines and statements the compiler of an estate takes without a word:
// tabs, >>SOURCE, @OPTIONS, listing statements, free-format continuation,
// REPLACE ALSO and LAST OFF, a member copied twice, NOTE sentences.
struct LineCase {
    // Also becomes the test name, with hyphens turned into underscores.
    const char* name;
    RefFormat format;
    std::string source;
    std::vector<std::pair<std::string, uint32_t>> items;  // name and length
    std::vector<std::string> absent;                      // items that must not be there
    // An empty text asks for a run without any diagnostic; otherwise there must be exactly one
    // that holds these words.
    const char* diagnostic;                               // part of the only diagnostic, or ""
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class SourceLines : public ::testing::TestWithParam<LineCase> {};

// Checks the items by name and length and then the whole diagnostic list, so a line that is read
// correctly but brings a needless warning fails too.
TEST_P(SourceLines, AreReadAsTheDialectDoes) {
    const LineCase& c = GetParam();
    qvtest::TempDir dir;
    // Used by the case "copied-twice". It is in fixed format, which Analyse keeps for copy members
    // even when the source itself is free.
    qvtest::WriteFile(dir.file("TWICE.cpy"), "       01  :N:-REC.\n           05  :N:-A PIC X(3).\n");
    auto r = Analyse(dir, {{"l.cob", c.source}}, c.format);
    for (const auto& [name, length] : c.items) {
        const SaiItem* it = r.item(name);
        ASSERT_NE(it, nullptr) << c.name << ": " << name << "\n" << r.messages;
        EXPECT_EQ(it->length, length) << c.name << ": " << name;
    }
    for (const auto& name : c.absent) EXPECT_EQ(r.item(name), nullptr) << c.name << ": " << name;
    // Looks at the first character, which is the terminating zero for "".
    if (*c.diagnostic) {
        ASSERT_EQ(r.diags.list().size(), 1u) << c.name << "\n" << r.messages;
        EXPECT_NE(r.messages.find(c.diagnostic), std::string::npos) << c.name << "\n" << r.messages;
    } else {
        EXPECT_TRUE(r.diags.list().empty()) << c.name << "\n" << r.messages;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, SourceLines,
    ::testing::Values(
        LineCase{"tabs",
                 RefFormat::Fixed,
                 Program("\t01  T-A PIC X(2).\n      \t01  T-B PIC X.\n"),
                 {{"T-A", 2}, {"T-B", 1}},
                 {},
                 "l.cob(5): W a tab is read as blanks up to the next tab stop"},
        LineCase{"source-format",
                 RefFormat::Fixed,
                 Program("       >>SOURCE FORMAT IS FREE\n01 F-A PIC X(3)." + std::string(70, ' ') +
                         "01 F-B PIC X(4).\n>>SOURCE FIXED\n       01  F-C PIC X.\n"),
                 {{"F-A", 3}, {"F-B", 4}, {"F-C", 1}},
                 {},
                 ""},
        LineCase{"options",
                 RefFormat::Fixed,
                 "       @OPTIONS MAIN,NOALPHAL\n" + Program("       01  O-A PIC X.\n"),
                 {{"O-A", 1}},
                 {},
                 ""},
        LineCase{
            "listing",
            RefFormat::Fixed,
            Program("       01  L-A PIC X.\n           EJECT\n       01  L-B PIC X.\n           SKIP2.\n",
                    "           TITLE 'MAIN PART'\n           MOVE L-A TO L-B.\n           SKIP1\n"
                    "           STOP RUN.\n"),
            {{"L-A", 1}, {"L-B", 1}},
            {},
            ""},
        LineCase{"free-continuation",
                 RefFormat::Free,
                 "IDENTIFICATION DIVISION.\nPROGRAM-ID. FC.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
                 "01 FC-A PIC X(12) VALUE \"HALF \"-\n    \"AND HALF\".\nPROCEDURE DIVISION.\nSTOP RUN.\n",
                 {{"FC-A", 12}},
                 {},
                 ""},
        LineCase{
            "replace-also",
            RefFormat::Fixed,
            Program("           REPLACE ==R-1== BY ==S-1==.\n           REPLACE ALSO ==R-2== BY ==S-2==.\n"
                    "       01  R-1 PIC X.\n       01  R-2 PIC XX.\n           REPLACE LAST OFF.\n"
                    "       01  R-3 PIC X(3).\n       01  R-2 PIC X(4).\n"),
            {{"S-1", 1}, {"S-2", 2}, {"R-3", 3}, {"R-2", 4}},
            {"R-1"},
            ""},
        LineCase{"copied-twice",
                 RefFormat::Fixed,
                 Program("           COPY TWICE REPLACING ==:N:== BY ==ONE==.\n"
                         "           COPY TWICE REPLACING ==:N:== BY ==TWO==.\n"),
                 {{"ONE-A", 3}, {"TWO-A", 3}, {"ONE-REC", 3}},
                 {},
                 ""},
        LineCase{"note",
                 RefFormat::Fixed,
                 Program("       01  N-A PIC X.\n",
                         "           NOTE THIS IS A 'REMARK' OF OLD.\n           MOVE \"A\" TO N-A.\n"),
                 {{"N-A", 1}},
                 {},
                 ""},
        LineCase{"free-comment-entry",
                 RefFormat::Free,
                 "IDENTIFICATION DIVISION.\nPROGRAM-ID. FE.\nAUTHOR. IT'S \"ME\".\n  AND NOBODY ELSE.\n"
                 "DATA DIVISION.\nWORKING-STORAGE SECTION.\n01 FE-A PIC X.\nPROCEDURE DIVISION.\nSTOP RUN.\n",
                 {{"FE-A", 1}},
                 {},
                 ""},
        LineCase{
            "subschema-statements",
            RefFormat::Fixed,
            Program(
                "       01  DM-A PIC X.\n",
                "           FIND ANY CUST-REC.\n           GET CUST-REC.\n           MOVE DM-A TO DM-A.\n"),
            {{"DM-A", 1}},
            {},
            ""},
        LineCase{"unknown-directive",
                 RefFormat::Fixed,
                 Program("       >>IF X DEFINED\n       01  D-A PIC X.\n"),
                 {{"D-A", 1}},
                 {},
                 "W the compiler directive >>IF is not applied"}),
    [](const auto& info) {
        // GoogleTest accepts no hyphens in test names, so "source-format" is registered as
        // source_format.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

// A file of several reports: GENERATE of a report or of one of its groups
// writes that file; an RD no FD names is a warning.
TEST(ReportWriter, ReportsOfOneFileAndAStrayReport) {
    // R-ONE and R-TWO are named by the FD of OUT-F and R-THREE by none. GENERATE is written once
    // with a group, R1-LINE, and once with a report, R-TWO, and both have to lead back to the same
    // file.
    qvtest::TempDir dir;
    auto r = Analyse(
        dir,
        {{"r.cob",
          "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. RW2.\n       ENVIRONMENT DIVISION.\n"
          "       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n           SELECT OUT-F ASSIGN TO PRINTER.\n"
          "       DATA DIVISION.\n       FILE SECTION.\n       FD  OUT-F REPORTS ARE R-ONE R-TWO.\n"
          "       REPORT SECTION.\n       RD  R-ONE.\n       01  R1-LINE TYPE DETAIL LINE PLUS 1.\n"
          "           05  COL 1 PIC X(3) VALUE \"ONE\".\n       RD  R-TWO.\n"
          "       01  TYPE REPORT FOOTING.\n           05  LINE 2 COL 1 PIC X(3) VALUE \"END\".\n"
          "       RD  R-THREE.\n       PROCEDURE DIVISION.\n           OPEN OUTPUT OUT-F\n"
          "           INITIATE R-ONE R-TWO\n           GENERATE R1-LINE\n           GENERATE R-TWO\n"
          "           TERMINATE R-ONE R-TWO\n           CLOSE OUT-F\n           STOP RUN.\n"}});
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    EXPECT_NE(r.messages.find("r.cob(17): W the report R-THREE is named in no file description"),
              std::string::npos)
        << r.messages;
    ASSERT_EQ(r.data.files.size(), 1u);
    // The REPORTS clause makes it a report file although it is assigned to PRINTER like an
    // ordinary print file.
    EXPECT_EQ(r.data.files[0].kind, static_cast<uint8_t>(FileKind::Report));
    int writes = 0;
    for (const auto& u : r.data.uses) writes += u.isFile && u.target == 0 && u.kind == use::Write;
    // The two GENERATE statements. INITIATE, TERMINATE, OPEN and CLOSE do not count as writes.
    EXPECT_EQ(writes, 2);
    ASSERT_NE(r.item("R1-LINE"), nullptr);
    EXPECT_EQ(r.item("R1-LINE")->section, static_cast<uint8_t>(Section::Report));
    // A report group belongs to its report and not directly to a file, so its file index is -1.
    EXPECT_EQ(r.item("R1-LINE")->file, -1);
    EXPECT_EQ(r.data.files[0].recordMax, 0u);  // report groups are no records
}
