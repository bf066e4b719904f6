// Coded fields from COBOL text to the code the library answers. The codes
// are those the documents print from: USAGE and encoding words, the file's
// place in the relation figure, record format texts, program attributes,
// factory methods, the property marks, and the data types the record layout
// drawing and the data item builder test.
#include <set>

#include "outside/kcanalysis/tests/tables_fixture.h"

namespace {

using kcatest::Src;
using kcatest::Tables;
using kcatest::Vec;

// USAGE codes that the documents print a word for: the data item texts
// (1 BINARY ... 22 BINARY-DOUBLE) and the record layout's USAGE band (also
// 6 COMP-4).
const std::set<int> kWordedUsages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 17, 19, 20, 21, 22};

// The COBOL text is in fixed format: seven blanks put divisions and 01 levels in column 8, and
// deeper lines start at column 12, so the indentation is part of the input. U-PLAIN to U-DOUBLE
// take one USAGE spelling each, the groups show how a clause passes down, and the items from
// U-NATIONAL on, after the groups, have usages without a document word.
const Src kUsages{"USAGES.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. USAGES.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  U-PLAIN             PIC X(4).
       01  U-DISPLAY           PIC X(4) DISPLAY.
       01  U-NUMERIC           PIC 9(4).
       01  U-NAT-PIC           PIC N(2).
       01  U-BINARY            PIC 9(4) BINARY.
       01  U-COMP              PIC 9(4) COMP.
       01  U-COMPUTATIONAL     PIC 9(4) COMPUTATIONAL.
       01  U-COMP1             COMP-1.
       01  U-COMP2             USAGE IS COMP-2.
       01  U-COMP3             PIC S9(3) COMP-3.
       01  U-COMPUTATIONAL3    PIC S9(3) COMPUTATIONAL-3.
       01  U-COMP4             PIC 9(4) COMP-4.
       01  U-INDEX             INDEX.
       01  U-PACKED            PIC S9(3) PACKED-DECIMAL.
       01  U-POINTER           POINTER.
       01  U-DISPLAY1          PIC G(2) DISPLAY-1.
       01  U-COMP5             PIC 9(9) COMP-5.
       01  U-OBJECT            OBJECT REFERENCE.
       01  U-CHAR              BINARY-CHAR.
       01  U-SHORT             BINARY-SHORT.
       01  U-LONG              BINARY-LONG.
       01  U-DOUBLE            BINARY-DOUBLE.
       01  U-GROUP.
           05  U-GROUP-A       PIC X.
       01  U-C3-GROUP          USAGE COMP-3.
           05  U-C3-A          PIC S9(5).
           05  U-C3-SUB.
               10  U-C3-B      PIC 9(3).
       01  U-PD-GROUP          USAGE PACKED-DECIMAL.
           05  U-PD-A          PIC S9(5).
       01  U-NATIONAL          PIC N(2) USAGE NATIONAL.
       01  U-PROC-POINTER      PROCEDURE-POINTER.
       01  U-FLOAT-SHORT       FLOAT-SHORT.
       01  U-FLOAT-LONG        FLOAT-LONG.
       01  U-FUNC-POINTER      FUNCTION-POINTER.
       01  U-COMPX             PIC 9(4) COMP-X.
       PROCEDURE DIVISION.
           STOP RUN.
)"};

// The expected codes are plain numbers and not KTA_USAGE_ constants. With constants, a renumbered
// header would move both sides of the comparison together and the test would still pass while the
// documents print the wrong word.
TEST_F(Tables, UsageCodesAreTheOnesTheDocumentsPrint) {
    Build({kUsages});
    auto* m = Module("USAGES.cob");
    auto* p = Program(m, "USAGES");
    ASSERT_TRUE(m && p);
    // The key carries the module first and the program second. The third place is for a class, as
    // ckey in the property test shows, and stays null for items of a program.
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    auto items = Items(m, p, KTA_KIND_PROGRAM, &key);
    // Pairs such as COMP and COMPUTATIONAL must give one code, while PACKED-DECIMAL (9) and COMP-3
    // (5) stay apart although both are packed decimal, because the documents print the word that
    // was written. U-C3-B has no clause of its own and gets 5 from U-C3-GROUP, two levels up.
    struct Case {
        const char* item;
        int usage;  // the code of the word the data item tables print
    } const worded[] = {
        {"U-PLAIN", 7},           // DISPLAY: no USAGE clause
        {"U-DISPLAY", 7},         // DISPLAY
        {"U-NUMERIC", 7},         // DISPLAY
        {"U-NAT-PIC", 7},         // DISPLAY: PIC N without USAGE
        {"U-BINARY", 1},          // BINARY
        {"U-COMP", 2},            // COMPUTATIONAL
        {"U-COMPUTATIONAL", 2},   // COMPUTATIONAL
        {"U-COMP1", 3},           // COMPUTATIONAL-1
        {"U-COMP2", 4},           // COMPUTATIONAL-2
        {"U-COMP3", 5},           // COMPUTATIONAL-3
        {"U-COMPUTATIONAL3", 5},  // COMPUTATIONAL-3
        {"U-COMP4", 6},           // COMP-4 (record layout only)
        {"U-INDEX", 8},           // INDEX
        {"U-PACKED", 9},          // PACKED-DECIMAL
        {"U-POINTER", 11},        // POINTER
        {"U-DISPLAY1", 14},       // DISPLAY-1
        {"U-COMP5", 15},          // COMPUTATIONAL-5
        {"U-OBJECT", 17},         // OBJECT REFERENCE
        {"U-CHAR", 19},           // BINARY-CHAR
        {"U-SHORT", 20},          // BINARY-SHORT
        {"U-LONG", 21},           // BINARY-LONG
        {"U-DOUBLE", 22},         // BINARY-DOUBLE
        {"U-GROUP", 7},           // a group without USAGE is DISPLAY
        {"U-GROUP-A", 7},
        {"U-C3-GROUP", 5},  // the group's own clause, and its members' in its
                            // spelling
        {"U-C3-A", 5},
        {"U-C3-SUB", 5},
        {"U-C3-B", 5},
        {"U-PD-GROUP", 9},
        {"U-PD-A", 9},
    };
    for (const Case& c : worded) {
        SCOPED_TRACE(c.item);
        // The name is looked up before the subscript is used, so an item the library did not list
        // fails here under its own name and no empty entry reaches KTAGetUsage.
        ASSERT_TRUE(items.count(c.item));
        // Starts at -1, which no row expects, so a call that returns 1 without writing the code
        // fails the comparison.
        int usage = -1;
        ASSERT_EQ(m_api.KTAGetUsage(&key, items[c.item], &usage), 1);
        EXPECT_EQ(usage, c.usage);
    }
    // Usages the documents have no word for get codes none of their tables
    // gives a word: no wrong word is printed.
    const char* unworded[] = {"U-NATIONAL",   "U-PROC-POINTER", "U-FLOAT-SHORT",
                              "U-FLOAT-LONG", "U-FUNC-POINTER", "U-COMPX"};
    // Collects the answered codes of the unworded usages, to compare their number with the number
    // of names at the end.
    std::set<int> seen;
    for (const char* name : unworded) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(items.count(name));
        int usage = -1;
        ASSERT_EQ(m_api.KTAGetUsage(&key, items[name], &usage), 1);
        // Rules out 0 and the starting -1. Neither is in kWordedUsages, so the next check alone
        // would let them through.
        EXPECT_GT(usage, 0);
        EXPECT_EQ(kWordedUsages.count(usage), 0u) << usage;
        seen.insert(usage);
    }
    // A set drops duplicates: if two of the six usages shared a code, seen would hold five entries
    // and the test would fail.
    EXPECT_EQ(seen.size(), std::size(unworded));  // each keeps its own code
}

// T-SUB and T-NGROUP are both groups inside T-RECORD, but only T-NGROUP has GROUP-USAGE NATIONAL,
// which is what separates type 24 from type 23. T-NUMERIC and T-NAT-NUM differ in the same way for
// numbers: one is in DISPLAY form, the other national.
const Src kTypes{"TYPES.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TYPES.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  T-RECORD.
           05  T-ALNUM         PIC X(4).
           05  T-SUB.
               10  T-NUMERIC   PIC S9(4) SIGN LEADING SEPARATE.
               10  T-NAT-NUM   PIC 9(3) USAGE NATIONAL.
           05  T-NGROUP        GROUP-USAGE NATIONAL.
               10  T-NATIONAL  PIC N(2).
       01  T-BINARY            PIC S9(4) COMP.
       01  T-PACKED            PIC S9(4) COMP-3.
       01  T-FLOAT             COMP-2.
       01  T-ALPHA             PIC A(3).
       01  T-ALNUM-ED          PIC XXBXX.
       01  T-NUM-ED            PIC ZZ9.99.
       01  T-NAT-ED            PIC N(2)BN(2).
       01  T-INDEX             INDEX.
       01  T-POINTER           POINTER.
       01  T-OBJECT            OBJECT REFERENCE.
       PROCEDURE DIVISION.
           STOP RUN.
)"};

// Types that the drawing or the item builder compares with are written as numbers, which pins
// their values. The other rows use the header's constants and so check only that the library and
// the header agree.
TEST_F(Tables, DataTypesAreTheOnesTheDrawingAndTheItemBuilderRead) {
    Build({kTypes});
    auto* m = Module("TYPES.cob");
    auto* p = Program(m, "TYPES");
    ASSERT_TRUE(m && p);
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    auto items = Items(m, p, KTA_KIND_PROGRAM, &key);
    struct Case {
        const char* item;
        int type;
        // Follows the library's answer and not the look of the item: the edited T-NUM-ED has a
        // numeric record, while T-INDEX has none.
        bool numeric;  // the numeric attributes answer a record
    } const cases[] = {
        // Groups: the drawing's two group kinds.
        {"T-RECORD", 23, false},
        {"T-SUB", 23, false},
        {"T-NGROUP", 24, false},
        // The type generated fillers carry, PICTURE X.
        {"T-ALNUM", 11, false},
        // The two numeric types the item builder gives a SIGN clause text.
        {"T-NUMERIC", 4, true},
        {"T-NAT-NUM", 8, true},
        {"T-NATIONAL", KTA_TYPE_NATIONAL, false},
        {"T-BINARY", KTA_TYPE_BINARY, true},
        {"T-PACKED", KTA_TYPE_PACKED, true},
        {"T-FLOAT", KTA_TYPE_FLOAT, true},
        {"T-ALPHA", KTA_TYPE_ALPHABETIC, false},
        {"T-ALNUM-ED", KTA_TYPE_ALNUM_EDITED, false},
        {"T-NUM-ED", KTA_TYPE_NUMERIC_EDITED, true},
        {"T-NAT-ED", KTA_TYPE_NATIONAL_EDITED, false},
        {"T-INDEX", KTA_TYPE_INDEX, false},
        {"T-POINTER", KTA_TYPE_POINTER, false},
        {"T-OBJECT", KTA_TYPE_OBJECT, false},
    };
    std::set<int> typesOfElementaryItems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(items.count(c.item));
        EXPECT_EQ(items[c.item]->wDataType, c.type);
        // The pointer starts as an address that is neither null nor a record. The call must
        // overwrite it with null for an item that is not numeric; had it started as null, a call
        // that wrote nothing would pass those rows.
        tagKTANUMERICDATA* numeric = reinterpret_cast<tagKTANUMERICDATA*>(1);
        ASSERT_EQ(m_api.KTAGetAttributeOfNumericItem(&key, items[c.item], &numeric), 1);
        // Handed to Keep before the result is checked, and together with its kind, since
        // ResultArena::Release gives a list back only under the kind its arena was made with.
        Keep(KTA_KIND_NUMERIC, numeric);
        EXPECT_EQ(numeric != nullptr, c.numeric);
        // The set takes the code from the table; the comparison above ties that code to the
        // library's answer. Groups stay out because T-RECORD and T-SUB share 23 and would upset
        // the count below.
        if (c.type != 23 && c.type != 24) typesOfElementaryItems.insert(c.type);
    }
    // Only groups are drawn as groups; no elementary item is a bit item,
    // whose length the documents leave out.
    EXPECT_EQ(typesOfElementaryItems.count(23) + typesOfElementaryItems.count(24), 0u);
    // The rows written with header constants could take any value, so this makes sure that none of
    // them is 17, the type of bit items.
    EXPECT_EQ(typesOfElementaryItems.count(17), 0u);
    // There are 17 rows and 3 of them are groups, so 14 different codes are expected; two
    // constants with the same value would make the set smaller. A new group row needs the 3
    // raised.
    EXPECT_EQ(typesOfElementaryItems.size(), std::size(cases) - 3);
}

// The bit items have 8, 3 and 2 bits so that one fills a byte exactly, one starts a new byte and
// one begins in the middle of it. B-TWO also leaves out the word USAGE, which must make no
// difference.
const Src kBits{"BITS.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. BITS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  B-RECORD.
           05  B-EIGHT         PIC 1(8) USAGE BIT.
           05  B-THREE         PIC 1(3) USAGE BIT.
           05  B-TWO           PIC 1(2) BIT.
           05  B-TEXT          PIC X(2).
       PROCEDURE DIVISION.
           STOP RUN.
)"};

// Bit items: data type 17 and USAGE 10 (the documents' "BIT"), lengths in
// bits, and the byte and bit where each begins; the bits that follow one
// another share their bytes, the next item starts on a whole byte.
TEST_F(Tables, BitItemsAnswerTheirBits) {
    Build({kBits});
    auto* m = Module("BITS.cob");
    auto* p = Program(m, "BITS");
    ASSERT_TRUE(m && p);
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    auto items = Items(m, p, KTA_KIND_PROGRAM, &key);
    // B-EIGHT fills byte 0. B-THREE takes bits 0 to 2 of byte 1 and B-TWO bits 3 and 4, so its
    // place is byte 1, bit 3. B-TEXT skips the three bits left over and starts at byte 2; with its
    // two bytes the group is 4 long. The length column is therefore in bits for the bit items and
    // in bytes for the group and the text.
    struct Case {
        const char* item;
        int type, usage, length, offset, bit, encoding;
    } const cases[] = {
        {"B-RECORD", KTA_TYPE_GROUP, KTA_USAGE_DISPLAY, 4, 0, 0, KTA_ENC_NONE},
        {"B-EIGHT", KTA_TYPE_BIT, KTA_USAGE_BIT, 8, 0, 0, KTA_ENC_NONE},
        {"B-THREE", KTA_TYPE_BIT, KTA_USAGE_BIT, 3, 1, 0, KTA_ENC_NONE},
        {"B-TWO", KTA_TYPE_BIT, KTA_USAGE_BIT, 2, 1, 3, KTA_ENC_NONE},
        {"B-TEXT", KTA_TYPE_ALPHANUMERIC, KTA_USAGE_DISPLAY, 2, 2, 0, KTA_ENC_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(items.count(c.item));
        tagKTADATAITEMINFO* item = items[c.item];
        EXPECT_EQ(item->wDataType, c.type);
        EXPECT_EQ(item->nLength, c.length);
        int usage = -1, offset = -1, bit = -1, encoding = -1;
        ASSERT_EQ(m_api.KTAGetUsage(&key, item, &usage), 1);
        EXPECT_EQ(usage, c.usage);
        // B-RECORD is the only level 01 item and starts at byte 0, and both modes must answer the
        // same byte and bit for it and its members.
        for (int mode : {1, 2}) {
            ASSERT_EQ(m_api.KTAGetRelative(&key, item, mode, &offset, &bit), 1);
            EXPECT_EQ(offset, c.offset) << mode;
            EXPECT_EQ(bit, c.bit) << mode;
        }
        // Build got no option lines for this source, so no encoding is known, for B-TEXT as little
        // as for the bit items.
        ASSERT_EQ(m_api.KTAGetEncoding(&key, item, &encoding), 1);
        EXPECT_EQ(encoding, c.encoding);
    }
}

// The groups test which marks pass down. GLOBAL and EXTERNAL reach the members, so both SUB items
// carry their group's bit, but TYPEDEF marks only A-DATE itself and leaves A-YEAR at 0. A-TODAY
// uses the type and gets the TYPE bit, not the TYPEDEF bit.
const Src kAttrs{"ATTRS.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ATTRS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  A-GLOBAL            GLOBAL.
           05  A-GLOBAL-SUB    PIC X.
       01  A-EXTERNAL          EXTERNAL.
           05  A-EXTERNAL-SUB  PIC X.
       01  A-DATE              TYPEDEF.
           05  A-YEAR          PIC 9(4).
       01  A-TODAY             TYPE A-DATE.
       01  A-PLAIN             PIC X.
       PROCEDURE DIVISION.
           STOP RUN.
)"};

// The items stand in the OBJECT part of a class, so there is no program to ask for them: the test
// goes from the module to the class, then to its object, then to the data. P-PLAIN is the
// counterpart that must show neither property mark.
const Src kProps{"PROPS.cob", R"(
       IDENTIFICATION DIVISION.
       CLASS-ID. PROPS.
       IDENTIFICATION DIVISION.
       OBJECT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  P-AMOUNT            PIC 9(5) PROPERTY.
       01  P-PLAIN             PIC X(3).
       PROCEDURE DIVISION.
       END OBJECT.
       END CLASS PROPS.
)"};

// Both sources go into one Build. The first half reads attributes through a program key, the
// second half through a class key.
TEST_F(Tables, AttributeBitsAndThePropertyClause) {
    Build({kAttrs, kProps});
    auto* m = Module("ATTRS.cob");
    auto* p = Program(m, "ATTRS");
    ASSERT_TRUE(m && p);
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    auto items = Items(m, p, KTA_KIND_PROGRAM, &key);
    // 0x80 GLOBAL and 0x40 EXTERNAL (the area type), 0x10 TYPE and 0x08
    // TYPEDEF (the item clause marks of the record layout).
    struct Case {
        const char* item;
        int attribute;
    } const cases[] = {
        {"A-GLOBAL", 0x80}, {"A-GLOBAL-SUB", 0x80}, {"A-EXTERNAL", 0x40}, {"A-EXTERNAL-SUB", 0x40},
        {"A-DATE", 0x08},   {"A-YEAR", 0},          {"A-TODAY", 0x10},    {"A-PLAIN", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(items.count(c.item));
        // The whole byte is compared, not a single bit, so a stray mark fails as well, for example
        // TYPEDEF showing up on A-YEAR.
        EXPECT_EQ(items[c.item]->byAttribute, c.attribute);
    }

    // PROPERTY: 0x20 of the attribute (the data item against class mark)
    // and 0x100000 of the second clause word (the class definition's mark).
    auto* cm = Module("PROPS.cob");
    // From here on each answer is the input of the next call, so a null has to end the test before
    // it is passed on or read.
    ASSERT_NE(cm, nullptr);
    tagKTACLASSINFO* classes = nullptr;
    ASSERT_EQ(m_api.KTAGetClassInModule(cm, &classes), 1);
    Keep(KTA_KIND_CLASS, classes);
    ASSERT_NE(classes, nullptr);
    tagKTAOBJECTINFO* objects = nullptr;
    ASSERT_EQ(m_api.KTAGetObjectInClass(cm, classes, &objects), 1);
    Keep(KTA_KIND_OBJECT, objects);
    ASSERT_NE(objects, nullptr);
    // Here the class fills the third place and the program stays null, the reverse of the key used
    // for ATTRS.
    tagKTASEARCHINFO ckey{cm, nullptr, classes, nullptr, {0, 0, 0}};
    tagKTADATAITEMINFO* data = nullptr;
    // The owner is passed along with its kind, KTA_KIND_OBJECT for an object, just as a program
    // goes with KTA_KIND_PROGRAM.
    ASSERT_EQ(m_api.KTAGetDefineItemInSection(cm, objects, KTA_KIND_OBJECT, 3, &data), 1);
    Keep(KTA_KIND_DATAITEM, data);
    auto list = Vec(data);
    // The loop below indexes props by position, so the count must be exact and the items must come
    // in the order of the source.
    ASSERT_EQ(list.size(), 2u);
    const std::pair<const char*, bool> props[] = {{"P-AMOUNT", true}, {"P-PLAIN", false}};
    for (size_t k = 0; k < list.size(); ++k) {
        SCOPED_TRACE(props[k].first);
        EXPECT_STREQ(list[k]->pszName, props[k].first);
        EXPECT_EQ((list[k]->byAttribute & 0x20) != 0, props[k].second);
        tagKTAITEMCLAUSE* clause = nullptr;
        ASSERT_EQ(m_api.KTACheckClauseData(&ckey, list[k], &clause), 1);
        Keep(KTA_KIND_ITEMCLAUSE, clause);
        // A clause record is expected for P-PLAIN too. An item without the clause is told by the
        // clear bit, not by a missing record.
        ASSERT_NE(clause, nullptr);
        EXPECT_EQ((clause->dwClause2 & 0x100000) != 0, props[k].second);
    }
}

// The same items under each ENCODE option line.
Src EncodeSource(const std::string& name, std::vector<std::string> options) {
    // The name serves both as file name and as PROGRAM-ID, so the test can find module and program
    // from one word: "ESJIS" gives ESJIS.cob and program ESJIS. It must therefore be a valid COBOL
    // program name.
    return Src{name + ".cob",
               R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. )" +
                   name +
                   R"(.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  E-GROUP.
           05  E-ALNUM         PIC X(4).
           05  E-NUMERIC       PIC 9(4).
           05  E-NATIONAL      PIC N(4).
           05  E-BINARY        PIC 9(4) COMP.
           05  E-PACKED        PIC 9(4) COMP-3.
       PROCEDURE DIVISION.
           STOP RUN.
)",
               std::move(options)};
}

// The first word of the option sets the code for alphanumeric items, the second together with LE
// or BE the code for national ones. "ENCODE=SJIS,UTF32,BE" gives 0x80 and 0x800. "ENCODE=utf8,
// utf16" shows that lower case and a blank after the comma are accepted, and that a missing byte
// order counts as LE: 0x4000.
TEST_F(Tables, EncodingsComeFromTheEncodeOption) {
    struct Case {
        const char* name;
        const char* line;  // the option file line, none when null
        int alnum, national;
    } const cases[] = {
        {"ESJIS", "ENCODE=SJIS,SJIS", 0x80, 0x8000},       // SJIS, SJIS
        {"EU16LE", "ENCODE=UTF8,UTF16,LE", 0x40, 0x4000},  // UTF8, UTF16LE
        {"EU16BE", "ENCODE=UTF8,UTF16,BE", 0x40, 0x2000},  // UTF8, UTF16BE
        {"EU32LE", "ENCODE=UTF8,UTF32,LE", 0x40, 0x1000},  // UTF8, UTF32LE
        {"EU32BE", "ENCODE=SJIS,UTF32,BE", 0x80, 0x800},   // SJIS, UTF32BE
        {"EU16", "ENCODE=utf8, utf16", 0x40, 0x4000},      // little-endian when not told
        {"EOTHER", "ENCODE=EBCDIC,JIS", 0, 0},             // words the option does not take
        {"ENONE", nullptr, 0, 0},                          // nothing stated
    };
    std::vector<Src> sources;
    // A null line becomes an empty option list and not a list with an empty line, so ENONE really
    // is a source with nothing stated.
    for (const Case& c : cases)
        sources.push_back(
            EncodeSource(c.name, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}));
    // The eight sources are built together, so modules with different encodings stand side by side
    // and each must answer with its own.
    Build(sources);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = Module(std::string(c.name) + ".cob");
        auto* p = Program(m, c.name);
        ASSERT_TRUE(m && p);
        tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
        auto items = Items(m, p, KTA_KIND_PROGRAM, &key);
        // The group and the PIC 9 DISPLAY item follow the alphanumeric code, and only PIC N
        // follows the national one. COMP and COMP-3 items hold no characters and answer 0 whatever
        // the option says.
        const std::pair<const char*, int> want[] = {
            {"E-GROUP", c.alnum},       {"E-ALNUM", c.alnum}, {"E-NUMERIC", c.alnum},
            {"E-NATIONAL", c.national}, {"E-BINARY", 0},      {"E-PACKED", 0},
        };
        for (const auto& [item, code] : want) {
            SCOPED_TRACE(item);
            ASSERT_TRUE(items.count(item));
            // The start value matters here because 0 is an expected answer: with 0, a call that
            // wrote nothing would pass for E-BINARY and for the ENONE source.
            int encoding = -1;
            ASSERT_EQ(m_api.KTAGetEncoding(&key, items[item], &encoding), 1);
            EXPECT_EQ(encoding, code);
        }
    }
}

// F-IN to F-EXT pair one open mode with one RECORDING MODE each. F-BOTH is opened twice in
// different modes and F-NONE not at all. The last files have no RECORDING MODE, so their format
// must come from the RECORD clause or from the record lengths: F-PLAIN has one record, F-MIXED has
// records of 20 and 30 bytes and so counts as variable.
const Src kFileModes{"FMODES.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FMODES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT F-IN ASSIGN TO "IN.DAT".
           SELECT F-OUT ASSIGN TO "OUT.DAT".
           SELECT F-IO ASSIGN TO "IO.DAT".
           SELECT F-EXT ASSIGN TO "EXT.DAT".
           SELECT F-BOTH ASSIGN TO "BOTH.DAT".
           SELECT F-NONE ASSIGN TO "NONE.DAT".
           SELECT F-FIXED ASSIGN TO "FIXED.DAT".
           SELECT F-PLAIN ASSIGN TO "PLAIN.DAT".
           SELECT F-MIXED ASSIGN TO "MIXED.DAT".
       DATA DIVISION.
       FILE SECTION.
       FD  F-IN RECORDING MODE IS F.
       01  R-IN                PIC X(10).
       FD  F-OUT RECORDING MODE IS U.
       01  R-OUT               PIC X(10).
       FD  F-IO RECORDING MODE IS V.
       01  R-IO                PIC X(10).
       FD  F-EXT RECORDING MODE IS S.
       01  R-EXT               PIC X(10).
       FD  F-BOTH RECORD IS VARYING IN SIZE FROM 10 TO 20 CHARACTERS.
       01  R-BOTH              PIC X(20).
       FD  F-NONE RECORD CONTAINS 10 TO 20 CHARACTERS.
       01  R-NONE              PIC X(20).
       FD  F-FIXED RECORD CONTAINS 20 CHARACTERS.
       01  R-FIXED             PIC X(20).
       FD  F-PLAIN.
       01  R-PLAIN             PIC X(20).
       FD  F-MIXED.
       01  R-MIXED-A           PIC X(20).
       01  R-MIXED-B           PIC X(30).
       PROCEDURE DIVISION.
           OPEN INPUT F-IN F-BOTH
           OPEN OUTPUT F-OUT
           OPEN I-O F-IO
           OPEN EXTEND F-EXT
           CLOSE F-BOTH
           OPEN OUTPUT F-BOTH
           OPEN INPUT F-FIXED F-PLAIN F-MIXED
           STOP RUN.
)"};

// One pass over the files checks both codes: the open mode with the place it leads to in the
// figure, and the record format.
TEST_F(Tables, OpenModesPlaceTheFilesAndRecordFormatsNameTheirTexts) {
    Build({kFileModes});
    auto* m = Module("FMODES.cob");
    auto* p = Program(m, "FMODES");
    ASSERT_TRUE(m && p);
    tagKTAFILEINFO* files = nullptr;
    ASSERT_EQ(m_api.KTAGetDefineFile(m, p, KTA_KIND_PROGRAM, &files), 1);
    Keep(KTA_KIND_FILE, files);
    // Where the relation figure draws a file by the top four bits of its
    // open mode: 0x8000 above, 0x4000, 0x1000 and 0x5000 below, else beside.
    auto place = [](int mode) {
        const int top = mode & 0xF000;
        // The four bits are compared as a whole and not one by one. F-BOTH, opened INPUT (0x8000)
        // and OUTPUT (0x4000), has 0xC000, which equals none of the listed values, so it is drawn
        // beside. OUTPUT with EXTEND gives 0x5000 and stays below.
        return top == 0x8000 ? "above" : top == 0x4000 || top == 0x1000 || top == 0x5000 ? "below" : "beside";
    };
    // The modes of several OPEN statements are joined in one value, as for F-BOTH. A file that is
    // never opened, like F-NONE, has 0, and its record format is still answered.
    struct Case {
        const char* file;
        int openMode;
        const char* drawn;
        int recordFormat;  // 1 fixed, 2 U, 3 variable, 4 S
    } const cases[] = {
        {"F-IN", 0x8000, "above", 1},    {"F-OUT", 0x4000, "below", 2},   {"F-IO", 0x2000, "beside", 3},
        {"F-EXT", 0x1000, "below", 4},   {"F-BOTH", 0xC000, "beside", 3}, {"F-NONE", 0, "beside", 3},
        {"F-FIXED", 0x8000, "above", 1}, {"F-PLAIN", 0x8000, "above", 1}, {"F-MIXED", 0x8000, "above", 3},
    };
    auto list = Vec(files);
    // Rows and files are matched by position, so the table has to follow the order of the source,
    // and a different count must stop the test before cases[k] is read out of range.
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t k = 0; k < list.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(list[k]->pszName, c.file);
        EXPECT_EQ(list[k]->wOpenMode, c.openMode);
        // Works on the answered mode, not on the expected one, so a failure also shows where the
        // figure would draw the file.
        EXPECT_STREQ(place(list[k]->wOpenMode), c.drawn);
        EXPECT_EQ(list[k]->byRecordFormat, c.recordFormat);
    }
}

// The destination is written in several forms: with and without IS, without SYMBOLIC, in single
// quotes, and as the data name W-DEST. P-ORG has the organization but no destination; P-SEQ and
// P-PRINTER have a destination that must not decide their organization.
const Src kPresentation{"PRESENT.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRESENT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT P-DSP ASSIGN TO GS-DSPFILE
               SYMBOLIC DESTINATION IS "DSP"
               FORMAT IS W-FORMAT GROUP IS W-GROUP.
           SELECT P-PRT ASSIGN TO GS-PRTFILE
               SYMBOLIC DESTINATION IS "PRT" FORMAT IS W-FORMAT.
           SELECT P-APL ASSIGN TO GS-APLFILE DESTINATION 'APL'.
           SELECT P-OTHER ASSIGN TO GS-OTHER
               SYMBOLIC DESTINATION "XYZ".
           SELECT P-NAMED ASSIGN TO GS-NAMED
               SYMBOLIC DESTINATION W-DEST.
           SELECT P-ORG ASSIGN TO GS-ORG ORGANIZATION IS PRESENTATION.
           SELECT P-SEQ ASSIGN TO GS-SEQ ORGANIZATION IS SEQUENTIAL
               SYMBOLIC DESTINATION IS "DSP".
           SELECT P-PRINTER ASSIGN TO PRINTER
               FORMAT IS "FMT01" SYMBOLIC DESTINATION IS "PRT".
           SELECT P-PLAIN ASSIGN TO GS-PLAIN.
       DATA DIVISION.
       FILE SECTION.
       FD  P-DSP.
       01  R-DSP               PIC X(100).
       FD  P-PRT.
       01  R-PRT               PIC X(100).
       FD  P-APL.
       01  R-APL               PIC X(10).
       FD  P-OTHER.
       01  R-OTHER             PIC X(10).
       FD  P-NAMED.
       01  R-NAMED             PIC X(10).
       FD  P-ORG.
       01  R-ORG               PIC X(10).
       FD  P-SEQ.
       01  R-SEQ               PIC X(10).
       FD  P-PRINTER.
       01  R-PRINTER           PIC X(10).
       FD  P-PLAIN.
       01  R-PLAIN             PIC X(10).
       WORKING-STORAGE SECTION.
       01  W-FORMAT            PIC X(8).
       01  W-GROUP             PIC X(8).
       01  W-DEST              PIC X(4).
       PROCEDURE DIVISION.
           OPEN I-O P-DSP P-APL P-OTHER P-NAMED P-ORG P-SEQ P-PLAIN
           OPEN OUTPUT P-PRT P-PRINTER
           STOP RUN.
)"};

// A symbolic destination makes a presentation file when no ORGANIZATION
// clause says otherwise; a file assigned to the printer stays a print file.
// The destination is answered with its text and whether it was written as
// a literal (2) or a data name (1): the device the documents draw.
TEST_F(Tables, ASymbolicDestinationMakesAPresentationFile) {
    Build({kPresentation});
    auto* m = Module("PRESENT.cob");
    auto* p = Program(m, "PRESENT");
    ASSERT_TRUE(m && p);
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    tagKTAFILEINFO* files = nullptr;
    ASSERT_EQ(m_api.KTAGetDefineFile(m, p, KTA_KIND_PROGRAM, &files), 1);
    Keep(KTA_KIND_FILE, files);
    // The table separates the two answers. P-SEQ stays sequential and P-PRINTER a print file, yet
    // both still report their destination text; P-ORG is a presentation file without one. P-NAMED
    // answers the name W-DEST itself, not the contents of that item.
    struct Case {
        const char* file;
        uint32_t organization;
        const char* destination;  // null: none
        int kind;
    } const cases[] = {
        {"P-DSP", KTA_ORG_PRESENTATION, "DSP", KTA_DEST_LITERAL},
        {"P-PRT", KTA_ORG_PRESENTATION, "PRT", KTA_DEST_LITERAL},
        {"P-APL", KTA_ORG_PRESENTATION, "APL", KTA_DEST_LITERAL},
        {"P-OTHER", KTA_ORG_PRESENTATION, "XYZ", KTA_DEST_LITERAL},
        {"P-NAMED", KTA_ORG_PRESENTATION, "W-DEST", KTA_DEST_DATANAME},
        {"P-ORG", KTA_ORG_PRESENTATION, nullptr, 0},
        {"P-SEQ", KTA_ORG_SEQUENTIAL, "DSP", KTA_DEST_LITERAL},
        {"P-PRINTER", KTA_ORG_PRINTFORMAT, "PRT", KTA_DEST_LITERAL},
        {"P-PLAIN", KTA_ORG_SEQUENTIAL, nullptr, 0},
    };
    auto list = Vec(files);
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t k = 0; k < list.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(list[k]->pszName, c.file);
        EXPECT_EQ(list[k]->dwOrganization, c.organization);
        tagKTACOMMONDATA* dest = nullptr;
        // The call returns 1 for a file without a destination too. That case is told by the null
        // record, not by the return value.
        ASSERT_EQ(m_api.KTAGetSymbolicDestination(&key, list[k], &dest), 1);
        Keep(KTA_KIND_COMMONDATA, dest);
        // Two null pointers count as equal here and a null never equals a text, so P-ORG and
        // P-PLAIN pass only when no record came back.
        EXPECT_STREQ(dest ? dest->pszText : nullptr, c.destination);
        // The kind can be read only from a record; the 0 in the rows without a destination is a
        // filler and is not compared.
        if (dest) {
            EXPECT_EQ(dest->byKind, c.kind);
        }
    }
}

// Three programs are nested in PATTRS, which is itself INITIAL. NPLAIN states nothing and must
// answer 0, so the attribute does not pass from the outer program to the inner ones.
const Src kProgAttrs{"PATTRS.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PATTRS IS INITIAL PROGRAM.
       PROCEDURE DIVISION.
           CALL "NCOMMON".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NCOMMON IS COMMON PROGRAM.
       PROCEDURE DIVISION.
           EXIT PROGRAM.
       END PROGRAM NCOMMON.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NBOTH IS COMMON INITIAL PROGRAM.
       PROCEDURE DIVISION.
           EXIT PROGRAM.
       END PROGRAM NBOTH.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NPLAIN.
       PROCEDURE DIVISION.
           EXIT PROGRAM.
       END PROGRAM NPLAIN.
       END PROGRAM PATTRS.
)"};

// A source of its own, so PRECUR is the outermost program of another module and not one nested in
// PATTRS.
const Src kRecursive{"PRECUR.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRECUR IS RECURSIVE.
       PROCEDURE DIVISION.
           GOBACK.
)"};

TEST_F(Tables, ProgramAttributesAreTheInterfaceDefinitionsBits) {
    Build({kProgAttrs, kRecursive});
    auto* m = Module("PATTRS.cob");
    ASSERT_NE(m, nullptr);
    // 0x80 INITIAL, 0x40 COMMON: the interface definition's attribute cell.
    const std::pair<const char*, int> cases[] = {
        {"PATTRS", 0x80}, {"NCOMMON", 0x40}, {"NBOTH", 0xC0}, {"NPLAIN", 0}};
    // Nested programs are found by name in the same module as the outer one. NBOTH has both words
    // and so both bits: 0x80 + 0x40 = 0xC0.
    for (const auto& [name, attribute] : cases) {
        SCOPED_TRACE(name);
        auto* p = Program(m, name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->byAttribute, attribute);
    }
    // RECURSIVE has no text: it sets neither of the two.
    auto* r = Program(Module("PRECUR.cob"), "PRECUR");
    ASSERT_NE(r, nullptr);
    // Uses the number and not the constant: if KTA_PROG_RECURSIVE were ever given the value 0x80
    // or 0x40, the comparison after this one would still hold, and only this one would fail.
    EXPECT_EQ(r->byAttribute & 0xC0, 0);
    EXPECT_EQ(r->byAttribute, KTA_PROG_RECURSIVE);
}

// NEW-WALLET has its body inside the factory, COUNT-WALLETS is only a prototype there, and PAY
// belongs to the object, so the three methods cover a factory method, a separately compiled one
// and an object method.
const Src kWallet{"WALLET.cob", R"(
       IDENTIFICATION DIVISION.
       CLASS-ID. WALLET.
       IDENTIFICATION DIVISION.
       FACTORY.
       PROCEDURE DIVISION.
       IDENTIFICATION DIVISION.
       METHOD-ID. NEW-WALLET.
       PROCEDURE DIVISION.
           EXIT METHOD.
       END METHOD NEW-WALLET.
       IDENTIFICATION DIVISION.
       METHOD-ID. COUNT-WALLETS PROTOTYPE.
       END METHOD COUNT-WALLETS.
       END FACTORY.
       IDENTIFICATION DIVISION.
       OBJECT.
       PROCEDURE DIVISION.
       IDENTIFICATION DIVISION.
       METHOD-ID. PAY OVERRIDE.
       PROCEDURE DIVISION.
           EXIT METHOD.
       END METHOD PAY.
       END OBJECT.
       END CLASS WALLET.
)"};

// The body of the prototype in WALLET.cob. Its text mentions neither a factory nor the class, so
// its factory bit can come only from the prototype with the same name.
const Src kCountWallets{"COUNTW.cob", R"(
       IDENTIFICATION DIVISION.
       METHOD-ID. COUNT-WALLETS.
       PROCEDURE DIVISION.
           EXIT METHOD.
       END METHOD COUNT-WALLETS.
)"};

TEST_F(Tables, FactoryMethodsCarryTheFactoryBit) {
    // Both sources must be in one Build, or the body in COUNTW.cob would have no prototype to take
    // the factory bit from.
    Build({kWallet, kCountWallets});
    auto* m = Module("WALLET.cob");
    ASSERT_NE(m, nullptr);
    tagKTACLASSINFO* classes = nullptr;
    ASSERT_EQ(m_api.KTAGetClassInModule(m, &classes), 1);
    Keep(KTA_KIND_CLASS, classes);
    ASSERT_NE(classes, nullptr);
    // Bit 0x80: "FACTORY" in the method interface definition and
    // "ファクトリ" in the class-method cross references; else "OBJECT".
    struct Case {
        const char* method;
        bool factory;
        int otherFlags;  // 0x10 OVERRIDE, 0x20 compiled separately
    } const cases[] = {{"NEW-WALLET", true, 0}, {"COUNT-WALLETS", true, 0x20}, {"PAY", false, 0x10}};
    tagKTAMETHODINFO* methods = nullptr;
    // One list holds the methods of the factory and of the object, prototypes included, in the
    // order of the source; the flag bits alone tell them apart.
    ASSERT_EQ(m_api.KTAGetMethodInClass(m, classes, &methods), 1);
    Keep(KTA_KIND_METHOD, methods);
    auto list = Vec(methods);
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t k = 0; k < list.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.method);
        EXPECT_STREQ(list[k]->pszName, c.method);
        EXPECT_EQ((list[k]->byFlags & 0x80) != 0, c.factory);
        // 0x7F masks out the factory bit checked just above, and the rest must match exactly.
        // COUNT-WALLETS has 0x80 + 0x20 = 0xA0 in total, so 0x20 remains; for PAY only OVERRIDE,
        // 0x10, is left.
        EXPECT_EQ(list[k]->byFlags & 0x7F, c.otherFlags);
    }
    // The separately compiled body, read from its own module, is a factory
    // method too.
    auto* own = Module("COUNTW.cob");
    ASSERT_NE(own, nullptr);
    tagKTAMETHODINFO* bodies = nullptr;
    // Asks the module directly, without a class, since COUNTW.cob contains a method and no
    // CLASS-ID.
    ASSERT_EQ(m_api.KTAGetMethodInModule(own, &bodies), 1);
    Keep(KTA_KIND_METHOD, bodies);
    ASSERT_NE(bodies, nullptr);
    EXPECT_STREQ(bodies->pszName, "COUNT-WALLETS");
    // Only the factory bit is compared, so the other flags of a body read from its own module are
    // left open here.
    EXPECT_EQ(bodies->byFlags & 0x80, 0x80);
}

}  // namespace
