// The entries of the analysis library against small programs of our own: for
// each, the answer the COBOL text itself calls for (items, offsets, labels,
// PERFORM ranges, CALLs, files, copies, classes), and the refused arguments.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "outside/kcanalysis/tests/tables_fixture.h"

namespace fs = std::filesystem;

namespace {

using kcatest::Names;
using kcatest::Src;
using kcatest::Tables;
using kcatest::Vec;

const Src kItems{"ITEMS.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ITEMS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-REC.
           05  WS-HEAD         PIC X(3).
           05  WS-BODY.
               10  WS-B1       PIC X(2).
               10  WS-B2       PIC S9(3) COMP-3.
           05  WS-TAIL         PIC X.
       01  WS-ALT REDEFINES WS-REC PIC X(8).
       01  WS-ALT2 REDEFINES WS-REC PIC 9(8).
       01  WS-NUM              PIC S9(4) SIGN LEADING SEPARATE.
       01  WS-AMT              PIC S9(5)V99 COMP VALUE -12.5.
       01  WS-NAT              PIC N(3).
       01  WS-KANJI            PIC X(10) CHARACTER TYPE IS MODE-2.
       01  WS-PRT              PIC X(8) PRINTING POSITION IS 3 BY 12.
       01  WS-DATE TYPEDEF.
           05  WS-YY           PIC 9(4).
           05  WS-MM           PIC 99.
       01  WS-TODAY TYPE WS-DATE.
       01  WS-PTR              USAGE POINTER.
       LINKAGE SECTION.
       01  LK-AREA             PIC X(4) BASED ON WS-PTR.
       PROCEDURE DIVISION.
           MOVE WS-HEAD TO WS-B1
           ADD 1 TO WS-B2
           CALL "SUBX" USING WS-BODY.
)"};

// The CALL names tell which paragraph a CALL was written in, so an expected list shows exactly
// which code a range took in. The layout matters: WORK-SEC THRU W-2 stops inside its section,
// leaving W-3 out, while A-SEC THRU END-SEC ends on a section and so takes in that section's own
// paragraph E-1. P-B is performed from two places, and WORK-SEC and P-A perform each other, so a
// search that followed PERFORMs without end would not finish here.
const Src kFlow{"FLOW.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FLOW.
       PROCEDURE DIVISION.
       MAIN-SEC SECTION.
           PERFORM P-B
           CALL "MAINSUB".
       P-A.
           PERFORM WORK-SEC THRU W-2
           CALL "PASUB".
       P-B.
           PERFORM A-SEC THRU END-SEC
           CALL "PBSUB".
       WORK-SEC SECTION.
           CALL "WSUB".
       W-1.
           PERFORM P-A.
       W-2.
           CALL "W2SUB".
       W-3.
           PERFORM P-B
           CALL "W3SUB".
       A-SEC SECTION.
       A-1.
           CALL "A1SUB".
       END-SEC SECTION.
       E-1.
           STOP RUN.
)"};

// Each CALL covers another case: a called program and an ENTRY present in the database, a C and a
// STDCALL phrase, and a name held in a data item. In the first CALL the phrase BY CONTENT carries
// on from W-B to the literal after it, until BY VALUE replaces it.
const Src kCaller{"CALLER.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CALLER.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  W-A                 PIC X(4).
       01  W-B                 PIC 9(4).
       01  W-R                 PIC S9(9) COMP-5.
       01  W-PGM               PIC X(8).
       PROCEDURE DIVISION.
           CALL "CALLEE" USING W-A BY CONTENT W-B "LIT"
                BY VALUE 5 RETURNING W-R
           CALL "CFUNC" WITH C LINKAGE USING BY VALUE W-B
           CALL "WINAPI" WITH STDCALL LINKAGE
           CALL W-PGM
           CALL "CENT"
           GOBACK.
)"};

// CENT is a second entry point with its own C linkage phrase, while the PROCEDURE DIVISION has
// none. One module therefore shows that the convention is kept for each entry and not for the
// module as a whole.
const Src kCallee{"CALLEE.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CALLEE.
       DATA DIVISION.
       LINKAGE SECTION.
       01  L-A                 PIC X(4).
       PROCEDURE DIVISION USING L-A.
           GOBACK.
       ENTRY "CENT" WITH C LINKAGE USING L-A.
           GOBACK.
)"};

const Src kCProg{"CPROG.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CPROG.
       PROCEDURE DIVISION WITH C LINKAGE.
           GOBACK.
)"};

// The STDCALL phrase stands on the program itself, and the CALL inside has no phrase. That
// separates how the program is called from how it calls others: PLAINSUB must come out as 1
// (COBOL), not 4.
const Src kStdProg{"STDPROG.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STDPROG.
       PROCEDURE DIVISION WITH STDCALL LINKAGE.
           CALL "PLAINSUB"
           GOBACK.
)"};

// No phrase: the option file's default makes it STDCALL.
const Src kStdDefault{"STDDEF.cob",
                      R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STDDEF.
       PROCEDURE DIVISION.
           CALL "DEFSUB"
           CALL "COBSUB" WITH COBOL LINKAGE
           GOBACK.
)",
                      {"LINKAGE=STDCALL"}};

// The four files differ in organization, access, keys and assignment. IX-FILE has two records of
// unequal size, 4 + 6 = 10 and 12 bytes, which gives distinct minimum and maximum sizes. SRT-FILE
// is described by SD and no statement uses it, so its list of operations must be empty. One OPEN
// names two files with different modes, and each file must get its own.
const Src kFiles{"FILES.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. FILES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT OPTIONAL ST-FILE ASSIGN TO DISK
               ORGANIZATION IS RELATIVE
               ACCESS MODE IS RANDOM
               RELATIVE KEY IS W-RKEY
               FILE STATUS IS W-STAT.
           SELECT PRT-FILE ASSIGN TO PRINTER
               FORMAT IS "FMT01"
               SYMBOLIC DESTINATION IS "PRT".
           SELECT IX-FILE ASSIGN TO "IX.DAT"
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS IX-KEY
               ALTERNATE RECORD KEY IS IX-ALT WITH DUPLICATES.
           SELECT SRT-FILE ASSIGN TO SORTWK.
       DATA DIVISION.
       FILE SECTION.
       FD  ST-FILE.
       01  ST-REC              PIC X(30).
       FD  PRT-FILE.
       01  PRT-LINE            PIC X(20).
       FD  IX-FILE.
       01  IX-REC.
           05  IX-KEY          PIC X(4).
           05  IX-ALT          PIC X(6).
       01  IX-REC2             PIC X(12).
       SD  SRT-FILE.
       01  SRT-REC             PIC X(8).
       WORKING-STORAGE SECTION.
       01  W-STAT              PIC XX.
       01  W-RKEY              PIC 9(4) COMP.
       PROCEDURE DIVISION.
           OPEN I-O ST-FILE OUTPUT PRT-FILE
           OPEN INPUT IX-FILE
           READ ST-FILE
           REWRITE ST-REC
           WRITE PRT-LINE
           START IX-FILE KEY IS NOT LESS THAN IX-KEY
           READ IX-FILE NEXT
           DELETE ST-FILE
           CLOSE ST-FILE PRT-FILE IX-FILE
           STOP RUN.
)"};

// Copies of every kind, one nested in another; copies in variable format.
const Src kCopies{"COPIES.cob",
                  R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. COPIES.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           COPY SELCPY.
       DATA DIVISION.
       FILE SECTION.
       FD  C-FILE.
       01  C-REC               PIC X(10).
       WORKING-STORAGE SECTION.
           COPY OUTER.
           COPY FD1 OF XFDLIB.
           COPY SCR1 OF XMDLIB.
           COPY FRM1 OF XMDLIB.
       SUB-SCHEMA SECTION.
           COPY SUBS1.
       PROCEDURE DIVISION.
           MOVE O-A TO I-B
           STOP RUN.
)",
                  {"SRF=FIX,VAR", "FORMLIB=forms", "FILELIB=fdefs", "VKAD_SUFFIX=smd,pmd", "FFD_SUFFIX=ffd"}};
// Only the SELECT is in this copy; the FD for C-FILE stays in the main source. The file is still
// expected as defined in SELCPY, so it is the SELECT that decides.
const Src kSelCpy{"SELCPY.cpy", R"(
           SELECT C-FILE ASSIGN TO "C.DAT".
)"};
// COPY INNER is the third line of this text, and INNER's expected line is 3: a nested copy is
// placed by its line in the copy that holds it, not by a line of the main source.
const Src kOuterCpy{"OUTER.cpy", R"(
       01  O-REC.
           05  O-A             PIC X.
           COPY INNER.
)"};
const Src kInnerCpy{"INNER.cpy", R"(
           05  I-B             PIC X(2).
)"};
const Src kFd1{"fdefs/FD1.ffd", R"(
       01  FD1-REC             PIC X(20).
)"};
// This text is not COBOL. The copy must still be found and recorded, with no first item and no
// file, so screen and form definitions are expected to add no data items.
const Src kScr1{"forms/SCR1.smd", "a screen definition\n"};
const Src kFrm1{"forms/FRM1.pmd", "a form definition\n"};
const Src kSubs1{"SUBS1.cpy", R"(
       01  SS-REC              PIC X(4).
)"};

// Each program is written before the END PROGRAM of the one around it, which makes a chain of
// three: OUTER holds MID and MID holds INNER. Only MID is COMMON. The cyclic tree test reuses this
// chain and needs all three links.
const Src kNest{"NEST.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTER.
       PROCEDURE DIVISION.
           CALL "MID".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MID IS COMMON.
       PROCEDURE DIVISION.
           CALL "INNER".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       PROCEDURE DIVISION.
           EXIT PROGRAM.
       END PROGRAM INNER.
       END PROGRAM MID.
       END PROGRAM OUTER.
)"};

const Src kShape{"SHAPE.cob", R"(
       IDENTIFICATION DIVISION.
       CLASS-ID. SHAPE.
       IDENTIFICATION DIVISION.
       OBJECT.
       PROCEDURE DIVISION.
       IDENTIFICATION DIVISION.
       METHOD-ID. NAME-OF.
       PROCEDURE DIVISION.
           EXIT METHOD.
       END METHOD NAME-OF.
       END OBJECT.
       END CLASS SHAPE.
)"};

const Src kCircle{"CIRCLE.cob", R"(
       IDENTIFICATION DIVISION.
       CLASS-ID. CIRCLE INHERITS SHAPE.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       REPOSITORY.
           CLASS SHAPE.
       IDENTIFICATION DIVISION.
       FACTORY.
       PROCEDURE DIVISION.
       IDENTIFICATION DIVISION.
       METHOD-ID. NEW-CIRCLE.
       PROCEDURE DIVISION.
           EXIT METHOD.
       END METHOD NEW-CIRCLE.
       END FACTORY.
       IDENTIFICATION DIVISION.
       OBJECT.
       PROCEDURE DIVISION.
       IDENTIFICATION DIVISION.
       METHOD-ID. AREA-OF.
       DATA DIVISION.
       LINKAGE SECTION.
       01  LK-SHAPE            USAGE OBJECT REFERENCE SHAPE.
       PROCEDURE DIVISION USING LK-SHAPE.
           EXIT METHOD.
       END METHOD AREA-OF.
       END OBJECT.
       END CLASS CIRCLE.
)"};

const Src kDraw{"DRAW.cob", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DRAW.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       REPOSITORY.
           CLASS CIRCLE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  W-C                 USAGE OBJECT REFERENCE CIRCLE.
       01  W-F                 USAGE OBJECT REFERENCE FACTORY OF CIRCLE.
       01  W-U                 USAGE OBJECT REFERENCE.
       PROCEDURE DIVISION.
           INVOKE CIRCLE "NEW-CIRCLE" RETURNING W-C
           STOP RUN.
)"};

// ---------------------------------------------------------------- items

TEST_F(Tables, DataItemsOffsetsAndAttributes) {
    Build({kItems});
    auto* m = Module("ITEMS.cob");
    auto* p = Program(m, "ITEMS");
    ASSERT_TRUE(m && p);
    // The search key names the module and the program whose items are meant. The item, file and
    // copy queries of these tests take such a key along with the record they ask about, so key and
    // record must come from the same program.
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    auto items = Items(m, p, KTA_KIND_PROGRAM, &key);
    // One row per item, with numbers worked out from the COBOL text. WS-B2 starts 2 bytes into
    // WS-BODY, which starts 3 bytes into WS-REC, so its offset is 5 in the record and 2 in its
    // parent, and its parent's displacement is 3 both ways. WS-NUM takes 5 bytes because the
    // separate sign adds one to its four digits. WS-NAT takes 6 because each of its three national
    // characters needs two.
    struct Want {
        const char* name;
        int section, level, line, length, type, usage, encoding;
        int offset, offsetInParent;       // KTAGetRelative 2 and 1
        int parentAt, parentInItsParent;  // KTAGetDisplacementOfParent 2 and 1
        const char* picture;              // null: none
        const char* parent;               // KTAGetParentItem 2, null: none
        const char* record;               // KTAGetParentItem 1
    } const want[] = {
        {"WS-REC", 3, 1, 5, 8, 23, 7, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {"WS-HEAD", 3, 5, 6, 3, 11, 7, 0, 0, 0, 0, 0, "X(3)", "WS-REC", "WS-REC"},
        {"WS-BODY", 3, 5, 7, 4, 23, 7, 0, 3, 3, 0, 0, nullptr, "WS-REC", "WS-REC"},
        {"WS-B1", 3, 10, 8, 2, 11, 7, 0, 3, 0, 3, 3, "X(2)", "WS-BODY", "WS-REC"},
        {"WS-B2", 3, 10, 9, 2, 6, 5, 0, 5, 2, 3, 3, "S9(3)", "WS-BODY", "WS-REC"},
        {"WS-TAIL", 3, 5, 10, 1, 11, 7, 0, 7, 7, 0, 0, "X", "WS-REC", "WS-REC"},
        {"WS-ALT", 3, 1, 11, 8, 11, 7, 0, 0, 0, 0, 0, "X(8)", nullptr, nullptr},
        {"WS-NUM", 3, 1, 13, 5, 4, 7, 0, 0, 0, 0, 0, "S9(4)", nullptr, nullptr},
        {"WS-AMT", 3, 1, 14, 4, 5, 2, 0, 0, 0, 0, 0, "S9(5)V99", nullptr, nullptr},
        // PIC N without USAGE: DISPLAY and national; no ENCODE line, no encoding.
        {"WS-NAT", 3, 1, 15, 6, 9, 7, 0, 0, 0, 0, 0, "N(3)", nullptr, nullptr},
        {"WS-KANJI", 3, 1, 16, 10, 11, 7, 0, 0, 0, 0, 0, "X(10)", nullptr, nullptr},
        {"WS-MM", 3, 5, 20, 2, 4, 7, 0, 4, 4, 0, 0, "99", "WS-DATE", "WS-DATE"},
        {"WS-PTR", 3, 1, 22, 4, 13, 11, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {"LK-AREA", 5, 1, 24, 4, 11, 7, 0, 0, 0, 0, 0, "X(4)", nullptr, nullptr},
    };
    for (const Want& w : want) {
        SCOPED_TRACE(w.name);
        // This must stop the test rather than just record a failure, since the lines below read
        // through the pointer for this name.
        ASSERT_TRUE(items.count(w.name));
        tagKTADATAITEMINFO* i = items[w.name];
        EXPECT_EQ(i->wSection, w.section);
        EXPECT_EQ(i->wLevel, w.level);
        EXPECT_EQ(i->nLine, w.line);
        EXPECT_EQ(i->wInCopy, 0);
        EXPECT_EQ(i->nLength, w.length);
        EXPECT_EQ(i->wDataType, w.type);
        EXPECT_EQ(i->byItemKind, KTA_ITEM_NAMED);
        // Starting at -1, a value none of the rows expects, makes a call that reports success
        // without filling its output show up as a mismatch. Zero would not do, as many offsets in
        // the table really are 0.
        int usage = -1, encoding = -1, off = -1, bit = -1, off1 = -1, at = -1, at1 = -1;
        ASSERT_EQ(m_api.KTAGetUsage(&key, i, &usage), 1);
        ASSERT_EQ(m_api.KTAGetEncoding(&key, i, &encoding), 1);
        // Selector 2 measures from the start of the record and selector 1 from the immediate
        // parent. They differ only below the second level: WS-B1 gives 3 and 0, while WS-HEAD
        // gives 0 and 0. The bit part is fetched because the call has an output for it, but it is
        // not compared.
        ASSERT_EQ(m_api.KTAGetRelative(&key, i, 2, &off, &bit), 1);
        ASSERT_EQ(m_api.KTAGetRelative(&key, i, 1, &off1, &bit), 1);
        ASSERT_EQ(m_api.KTAGetDisplacementOfParent(&key, i, 2, &at, &bit), 1);
        ASSERT_EQ(m_api.KTAGetDisplacementOfParent(&key, i, 1, &at1, &bit), 1);
        EXPECT_EQ(usage, w.usage);
        EXPECT_EQ(encoding, w.encoding);
        EXPECT_EQ(off, w.offset);
        EXPECT_EQ(off1, w.offsetInParent);
        EXPECT_EQ(at, w.parentAt);
        EXPECT_EQ(at1, w.parentInItsParent);
        tagKTACOMMONDATA* pic = nullptr;
        // The call succeeds even for an item with no PICTURE and then gives a null record. Success
        // therefore says nothing about whether the clause is there; the pointer does.
        ASSERT_EQ(m_api.KTAGetPictureData(&key, i, &pic), 1);
        Keep(KTA_KIND_COMMONDATA, pic);
        // EXPECT_STREQ takes two null pointers as equal and a null as different from an empty
        // string. A null in the table thus demands that the attribute be absent, and an empty text
        // would fail.
        EXPECT_STREQ(pic ? pic->pszText : nullptr, w.picture);
        tagKTADATAITEMINFO* parent = nullptr;
        tagKTADATAITEMINFO* record = nullptr;
        // Selector 2 gives the item directly above and selector 1 the record at the top, so WS-B1
        // answers WS-BODY and WS-REC. For a level 01 item both are null: a record is not reported
        // as its own parent.
        ASSERT_EQ(m_api.KTAGetParentItem(&key, i, 2, &parent), 1);
        ASSERT_EQ(m_api.KTAGetParentItem(&key, i, 1, &record), 1);
        Keep(KTA_KIND_DATAITEM, parent);
        Keep(KTA_KIND_DATAITEM, record);
        EXPECT_STREQ(parent ? parent->pszName : nullptr, w.parent);
        EXPECT_STREQ(record ? record->pszName : nullptr, w.record);
    }

    // REDEFINES, both ways; TYPE and BASED ON name their items.
    tagKTADATAITEMINFO* by = nullptr;
    // The result is a list in source order, as two items redefine WS-REC. The relation runs from
    // the redefined item to those that redefine it.
    ASSERT_EQ(m_api.KTAGetRedefineBy(&key, items["WS-REC"], &by), 1);
    EXPECT_EQ(Names(Keep(KTA_KIND_DATAITEM, by)), "WS-ALT WS-ALT2");
    // The pointer starts as a non-null dummy, so the null check below proves that the call wrote
    // its output. With a null start, a call that left the pointer alone would pass as well. The
    // dummy must never be read through.
    tagKTADATAITEMINFO* none = reinterpret_cast<tagKTADATAITEMINFO*>(1);
    ASSERT_EQ(m_api.KTAGetRedefineBy(&key, items["WS-ALT"], &none), 1);
    EXPECT_EQ(none, nullptr);
    tagKTADATAITEMINFO* type = nullptr;
    ASSERT_EQ(m_api.KTAGetTypeDataItem(&key, items["WS-TODAY"], &type), 1);
    EXPECT_EQ(Names(Keep(KTA_KIND_DATAITEM, type)), "WS-DATE");
    tagKTADATAITEMINFO* based = nullptr;
    // The base item lies in another section: LK-AREA is in LINKAGE and its pointer WS-PTR in
    // WORKING-STORAGE. The link has to be found across the whole program.
    ASSERT_EQ(m_api.KTAGetBasedOn(&key, items["LK-AREA"], &based), 1);
    EXPECT_EQ(Names(Keep(KTA_KIND_DATAITEM, based)), "WS-PTR");

    // Numeric attributes: digits, scale, S, SIGN LEADING SEPARATE.
    struct Num {
        const char* name;
        int digits, scale, isSigned, flags;
    } const nums[] = {{"WS-B2", 3, 0, 1, 0}, {"WS-NUM", 4, 0, 1, 0x500}, {"WS-AMT", 7, 2, 1, 0}};
    // Digits count both sides of the decimal point and the scale counts the right side only:
    // S9(5)V99 gives 5 + 2 = 7 digits with scale 2. Among these rows only WS-NUM, with SIGN
    // LEADING SEPARATE, has flags set.
    for (const Num& n : nums) {
        tagKTANUMERICDATA* d = nullptr;
        ASSERT_EQ(m_api.KTAGetAttributeOfNumericItem(&key, items[n.name], &d), 1);
        Keep(KTA_KIND_NUMERIC, d);
        ASSERT_NE(d, nullptr) << n.name;
        EXPECT_EQ(d->wDigits, n.digits) << n.name;
        EXPECT_EQ(d->nScale, n.scale) << n.name;
        EXPECT_EQ(d->wSigned, n.isSigned) << n.name;
        EXPECT_EQ(d->wFlags, n.flags) << n.name;
    }
    tagKTANUMERICDATA* alpha = reinterpret_cast<tagKTANUMERICDATA*>(1);
    // Asking for numeric attributes of a PIC X item is not an error. The call returns 1 with a
    // null record, so callers have to test the pointer before reading digits or scale.
    ASSERT_EQ(m_api.KTAGetAttributeOfNumericItem(&key, items["WS-HEAD"], &alpha), 1);
    EXPECT_EQ(alpha, nullptr);

    // Clause words as the .sai format gives their bits.
    struct Clauses {
        const char* name;
        uint32_t w1, w2;
    } const clauses[] = {
        {"WS-NUM", 0x8 | 0x100 | 0x20000, 0x400},
        {"WS-AMT", 0x8 | 0x10 | 0x8000000, 0},
        {"WS-ALT", 0x8 | 0x4000000, 0},
        {"WS-KANJI", 0x8 | 0x1000000, 0},
        {"WS-PRT", 0x8 | 0x800000, 0},
        {"WS-DATE", 0, 0x20000},
        {"WS-TODAY", 0, 0x40000},
        {"LK-AREA", 0x8 | 0x200000, 0},
    };
    // The two clause words are separate sets of bits. 0x20000 occurs in word 1 for WS-NUM and in
    // word 2 for WS-DATE, and they are not the same clause. 0x8 is set in each row whose item has
    // a PICTURE and missing for WS-DATE and WS-TODAY, which have none. The words are compared
    // whole, so one extra bit fails as surely as a missing one.
    for (const Clauses& c : clauses) {
        tagKTAITEMCLAUSE* cl = nullptr;
        ASSERT_EQ(m_api.KTACheckClauseData(&key, items[c.name], &cl), 1);
        Keep(KTA_KIND_ITEMCLAUSE, cl);
        ASSERT_NE(cl, nullptr) << c.name;
        EXPECT_EQ(cl->dwClause1, c.w1) << c.name;
        EXPECT_EQ(cl->dwClause2, c.w2) << c.name;
    }

    // VALUE -12.5, PRINTING POSITION IS 3 BY 12, CHARACTER TYPE IS MODE-2.
    tagKTALITERALINFO* value = nullptr;
    ASSERT_EQ(m_api.KTAGetValue(&key, items["WS-AMT"], &value), 1);
    Keep(KTA_KIND_LITERAL, value);
    ASSERT_NE(value, nullptr);
    // The literal keeps its sign and point as written and is not scaled to the two decimals of the
    // picture, so it is -12.5 and not -12.50 or -1250.
    EXPECT_STREQ(value->pszText, "-12.5");
    EXPECT_EQ(value->wFlags, 0);
    int line = -1, column = -1;
    ASSERT_EQ(m_api.KTAGetPrintPos(&key, items["WS-PRT"], &line, &column), 1);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 12);
    // The same two variables are used again on purpose of this check: they still hold 3 and 12, so
    // reading 0 and 0 proves that the call clears them for an item without the clause. Zero is how
    // a missing clause is reported here.
    ASSERT_EQ(m_api.KTAGetPrintPos(&key, items["WS-HEAD"], &line, &column), 1);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0);
    tagKTACHARTYPEDATA* ct = nullptr;
    ASSERT_EQ(m_api.KTAGetCharacterType(&key, items["WS-KANJI"], &ct), 1);
    Keep(KTA_KIND_CHARTYPE, ct);
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->byKind, 1);
    EXPECT_EQ(ct->byMode, 2);
    // The name is expected as an empty string, not as null, when the clause gives a mode directly.
    // This differs from the PICTURE query, where a missing value is a null record.
    EXPECT_STREQ(ct->pszName, "");

    // Places of use: MOVE WS-HEAD TO WS-B1, ADD 1 TO WS-B2, CALL ... USING WS-BODY.
    struct Use {
        const char* name;
        int kind, line;
    } const uses[] = {{"WS-HEAD", 1 | KTA_USE_REFERENCE, 26},
                      {"WS-B1", 2 | KTA_USE_SET, 26},
                      {"WS-B2", 2 | KTA_USE_SET, 27},
                      {"WS-BODY", 3 | KTA_USE_REFERENCE, 28}};
    // The low part of the use kind tells the role in the statement (1 for the sending item of
    // MOVE, 2 for a receiving one, 3 for a USING parameter), joined with a bit for reference or
    // change. ADD 1 TO WS-B2 reads the item too, but is expected as one place marked as a change,
    // hence the size check of one.
    for (const Use& u : uses) {
        tagKTAPOSITIONINFO* pos = nullptr;
        ASSERT_EQ(m_api.KTAGetItemUsePos(items[u.name], &pos), 1);
        Keep(KTA_KIND_POSITION, pos);
        ASSERT_EQ(Vec(pos).size(), 1u) << u.name;
        EXPECT_EQ(pos->byUseKind, u.kind) << u.name;
        EXPECT_EQ(pos->nLine, u.line) << u.name;
        // pUnit has no type of its own; byUnitKind tells what it points to. The kind must be
        // confirmed before the cast on the next line, or a different record would be read as a
        // program.
        ASSERT_EQ(pos->byUnitKind, KTA_KIND_PROGRAM);
        EXPECT_STREQ(static_cast<tagKTAPROGRAMINFO*>(pos->pUnit)->pszName, "ITEMS");
    }

    // The source's items: every item of the program, subordinates too.
    tagKTASRCDATAINFO* src = nullptr;
    // The answer is one entry per source unit, each with its own item list. This source holds a
    // single program, so there is one entry, whose byRefKind of 2 marks pRef as a program.
    ASSERT_EQ(m_api.KTAGetItemInSource(m, 1, 2, &src), 1);
    Keep(KTA_KIND_SRCDATA, src);
    ASSERT_EQ(Vec(src).size(), 1u);
    EXPECT_EQ(src->byDataKind, KTA_KIND_DATAITEM);
    ASSERT_EQ(src->byRefKind, 2);
    EXPECT_STREQ(static_cast<tagKTAPROGRAMINFO*>(src->pRef)->pszName, "ITEMS");
    EXPECT_EQ(Names(src->pItem),
              "WS-REC WS-HEAD WS-BODY WS-B1 WS-B2 WS-TAIL WS-ALT WS-ALT2 WS-NUM WS-AMT WS-NAT WS-KANJI "
              "WS-PRT WS-DATE WS-YY WS-MM WS-TODAY WS-PTR LK-AREA");
}

// ------------------------------------------------------ labels and PERFORMs

// One reference as "name/thru"; a list as the references joined by spaces.
std::string Refs(tagKTAPROCREFINFO* list) {
    // A missing label or name is written as "-", so a broken reference shows up in the comparison
    // instead of crashing the test. In the expected texts byThru is 1 for the first end of a THRU
    // range, 2 for the last end and 0 for a plain PERFORM or a label in between.
    std::string s;
    for (auto* r = list; r; r = r->pNext)
        s += (s.empty() ? "" : " ") +
             std::string(r->pLabel && r->pLabel->pszName ? r->pLabel->pszName : "-") + "/" +
             std::to_string(r->byThru);
    return s;
}

TEST_F(Tables, LabelsAndTheTwoRangesOfPerformsAndCalls) {
    Build({kFlow});
    auto* m = Module("FLOW.cob");
    auto* p = Program(m, "FLOW");
    ASSERT_TRUE(m && p);
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    // The labels are wanted in two forms: the vector keeps source order for comparing with the
    // table row by row, and the lookup by name serves the range cases further down.
    std::vector<tagKTAPROCNAMEINFO*> order;
    auto labels = Labels(m, p, &order);
    struct Label {
        const char* name;
        int kind, section, line;
        const char* qualifier;
    } const wantLabels[] = {
        {"MAIN-SEC", 1, 1, 4, nullptr},  {"P-A", 2, 1, 7, "MAIN-SEC"},  {"P-B", 2, 1, 10, "MAIN-SEC"},
        {"WORK-SEC", 1, 2, 13, nullptr}, {"W-1", 2, 2, 15, "WORK-SEC"}, {"W-2", 2, 2, 17, "WORK-SEC"},
        {"W-3", 2, 2, 19, "WORK-SEC"},   {"A-SEC", 1, 3, 22, nullptr},  {"A-1", 2, 3, 23, "A-SEC"},
        {"END-SEC", 1, 4, 25, nullptr},  {"E-1", 2, 4, 26, "END-SEC"},
    };
    // The sizes must agree before the loop, because it uses one index for both lists. The check
    // also catches an extra label, which comparing rows alone would miss.
    ASSERT_EQ(order.size(), std::size(wantLabels));
    for (size_t k = 0; k < order.size(); ++k) {
        const Label& w = wantLabels[k];
        SCOPED_TRACE(w.name);
        EXPECT_STREQ(order[k]->pszName, w.name);
        EXPECT_EQ(order[k]->byKind, w.kind);
        EXPECT_EQ(order[k]->wSection, w.section);
        // The owner is the number of the section a label lies in, and a section counts as its own
        // owner. P-A and MAIN-SEC both give 1. The qualifier differs: it is the section's name for
        // a paragraph and null for the section itself.
        EXPECT_EQ(order[k]->wOwner, w.section);
        EXPECT_EQ(order[k]->nLine, w.line);
        EXPECT_STREQ(order[k]->pszSection, w.qualifier);
    }

    // Range 1: what a PERFORM of the label runs (a section with its
    // paragraphs). Range 2: what is written under the label itself. A THRU
    // range lists the labels it passes through between its two ends.
    struct Case {
        const char* label;
        int range;
        const char* performs;
        const char* calls;
    } const cases[] = {
        {"MAIN-SEC", 1, "P-B/0 WORK-SEC/1 W-1/0 W-2/2 A-SEC/1 A-1/0 E-1/0 END-SEC/2", "MAINSUB PASUB PBSUB"},
        {"MAIN-SEC", 2, "P-B/0", "MAINSUB"},
        {"P-A", 1, "WORK-SEC/1 W-1/0 W-2/2", "PASUB"},
        {"P-A", 2, "WORK-SEC/1 W-1/0 W-2/2", "PASUB"},
        {"P-B", 1, "A-SEC/1 A-1/0 E-1/0 END-SEC/2", "PBSUB"},
        {"WORK-SEC", 1, "P-A/0 P-B/0", "WSUB W2SUB W3SUB"},
        {"WORK-SEC", 2, "", "WSUB"},
        {"W-2", 1, "", "W2SUB"},
        {"A-SEC", 1, "", "A1SUB"},
        {"A-SEC", 2, "", ""},
        {"END-SEC", 1, "", ""},
    };
    // MAIN-SEC shows the difference. Range 2 has only what stands before its first paragraph,
    // P-B/0 and MAINSUB. Range 1 adds what P-A and P-B contain. It does not go into the performed
    // code: WSUB is missing from MAIN-SEC's CALLs although P-A performs WORK-SEC. In A-SEC THRU
    // END-SEC the paragraph E-1 comes before END-SEC/2, since the end label is listed last even
    // though E-1 is written after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " range " + std::to_string(c.range));
        tagKTAPROCREFINFO* refs = nullptr;
        ASSERT_EQ(m_api.KTAGetChildLabelOfPerform(c.range, &key, labels[c.label], &refs), 1);
        Keep(KTA_KIND_PROCREF, refs);
        EXPECT_EQ(Refs(refs), c.performs);
        tagKTACALLNAMEINFO* calls = nullptr;
        ASSERT_EQ(m_api.KTAGetCallInfoInLabel(c.range, &key, labels[c.label], &calls), 1);
        Keep(KTA_KIND_CALL, calls);
        EXPECT_EQ(Names(calls), c.calls);
    }
    // The references of one PERFORM carry its line; interior labels are
    // whole label records of the database.
    tagKTAPROCREFINFO* refs = nullptr;
    ASSERT_EQ(m_api.KTAGetChildLabelOfPerform(1, &key, labels["P-B"], &refs), 1);
    Keep(KTA_KIND_PROCREF, refs);
    for (auto* r : Vec(refs)) {
        EXPECT_EQ(r->nLine, 11);
        ASSERT_NE(r->pLabel, nullptr);
        EXPECT_EQ(r->pLabel->nId, labels[r->pLabel->pszName]->nId);
        // A label held by a reference stands alone. The chain runs through the references, so
        // following pNext from the label must not lead into the program's other labels.
        EXPECT_EQ(r->pLabel->pNext, nullptr);
    }

    // Any other range is refused.
    for (int range : {0, 3, -1}) {
        // A refused range is reported as a bad argument with the value itself in aCode. The cases
        // include both neighbours of the valid 1 and 2, and a negative number.
        tagKTAPROCREFINFO* r = nullptr;
        EXPECT_EQ(m_api.KTAGetChildLabelOfPerform(range, &key, labels["MAIN-SEC"], &r), 0) << range;
        EXPECT_EQ(Last().aType, KTA_ATYPE_ARGUMENT);
        EXPECT_EQ(Last().aCode, range);
        tagKTACALLNAMEINFO* c = nullptr;
        EXPECT_EQ(m_api.KTAGetCallInfoInLabel(range, &key, labels["MAIN-SEC"], &c), 0) << range;
        EXPECT_EQ(Last().aType, KTA_ATYPE_ARGUMENT);
    }
}

// ------------------------------------------------------------------ CALLs

TEST_F(Tables, CallsWithParametersAndCallingConventions) {
    // All five sources go into one database, so CALLs in CALLER can be matched with the program
    // and the entry defined in CALLEE. Names that none of them defines, such as CFUNC, must stay
    // without a called program.
    Build({kCaller, kCallee, kCProg, kStdProg, kStdDefault});
    auto* caller = Module("CALLER.cob");
    auto* callee = Module("CALLEE.cob");
    ASSERT_TRUE(caller && callee);
    auto* p = Program(caller, "CALLER");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->byKind, 2);  // no USING: a main program
    tagKTASEARCHINFO key{caller, p, nullptr, nullptr, {0, 0, 0}};

    tagKTACALLNAMEINFO* calls = nullptr;
    ASSERT_EQ(m_api.KTAGetCallInfo(caller, p, KTA_KIND_PROGRAM, &calls), 1);
    Keep(KTA_KIND_CALL, calls);
    // Kind 2 is a name written as a literal and kind 1 a name held in a data item, which is why
    // W-PGM has no called program. Link 1 is COBOL, 2 is C and 4 is STDCALL. The CALL of CENT has
    // link 1 although the entry itself is C: the record shows what the CALL asks for, not what the
    // target declares. An entry is told from a program by level 3.
    struct Call {
        const char* name;
        int kind, link, line;
        const char* program;  // called program in the database, null: none
        int level;
        const char* usings;  // "seq:mode:kind:text:item" per USING parameter
        const char* returning;
    } const want[] = {
        {"CALLEE", 2, 1, 10, "CALLEE", 1, "1:1:1:W-A:W-A 2:2:1:W-B:W-B 3:2:2:LIT:- 4:3:2:5:-",
         "5:4:1:W-R:W-R"},
        {"CFUNC", 2, 2, 12, nullptr, 0, "1:3:1:W-B:W-B", ""},
        {"WINAPI", 2, 4, 13, nullptr, 0, "", ""},
        {"W-PGM", 1, 1, 14, nullptr, 0, "", ""},
        {"CENT", 2, 1, 15, "CENT", 3, "", ""},
    };
    // Parameters are written as one text so that order, mode and item are compared together. Modes
    // 1 to 4 are by reference, by content, by value and returning; kind 1 is a data item and 2 a
    // literal, which has no item and shows "-". The literal LIT gives 3:2:2 because BY CONTENT
    // still holds for it. RETURNING is fetched with selector 2 but goes on with the numbering, so
    // it is 5 after four USING parameters.
    auto params = [&](tagKTACALLNAMEINFO* c, int which) {
        tagKTAPARAMETERINFO* list = nullptr;
        EXPECT_EQ(m_api.KTAGetParameterOfCall(&key, c, which, &list), 1);
        Keep(KTA_KIND_PARAMETER, list);
        std::string s;
        for (auto* a : Vec(list))
            s += (s.empty() ? "" : " ") + std::to_string(a->nSeq) + ":" + std::to_string(a->byMode) + ":" +
                 std::to_string(a->byKind) + ":" + a->pszText + ":" + (a->pItem ? a->pItem->pszName : "-");
        return s;
    };
    auto list = Vec(calls);
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t k = 0; k < list.size(); ++k) {
        const Call& w = want[k];
        tagKTACALLNAMEINFO* c = list[k];
        SCOPED_TRACE(w.name);
        EXPECT_STREQ(c->pszName, w.name);
        EXPECT_EQ(c->byCallKind, w.kind);
        EXPECT_EQ(c->byLinkType, w.link);
        EXPECT_EQ(c->nLine, w.line);
        if (w.program) {
            ASSERT_NE(c->pProgram, nullptr);
            EXPECT_STREQ(c->pProgram->pszName, w.program);
            EXPECT_EQ(c->pProgram->byLevel, w.level);
        } else {
            EXPECT_EQ(c->pProgram, nullptr);
        }
        EXPECT_EQ(params(c, 1), w.usings);
        EXPECT_EQ(params(c, 2), w.returning);
    }
    tagKTAPARAMETERINFO* bad = nullptr;
    EXPECT_EQ(m_api.KTAGetParameterOfCall(&key, list[0], 3, &bad), 0);
    // An unknown selector here is reported as a wrong kind, whereas an unknown range in the label
    // queries is reported as a wrong argument. The two must not be mixed up when checking for
    // errors.
    EXPECT_EQ(Last().aType, KTA_ATYPE_KIND);

    // The calling convention of programs and entries: the PROCEDURE
    // DIVISION or ENTRY phrase, else the default (COBOL, or the option's).
    struct Link {
        const char* module;
        const char* program;
        int link;
    } const links[] = {{"CALLER.cob", "CALLER", 1},   {"CALLEE.cob", "CALLEE", 1},
                       {"CALLEE.cob", "CENT", 2},     {"CPROG.cob", "CPROG", 2},
                       {"STDPROG.cob", "STDPROG", 4}, {"STDDEF.cob", "STDDEF", 4}};
    for (const Link& l : links) {
        auto* mod = Module(l.module);
        auto* prog = Program(mod, l.program);
        ASSERT_TRUE(mod && prog) << l.program;
        // 0xFF is none of the expected conventions, so a call that returns 1 without setting its
        // output fails the comparison.
        unsigned char link = 0xFF;
        ASSERT_EQ(m_api.KTAGetProcedureLinkageType(mod, prog, &link), 1) << l.program;
        EXPECT_EQ(link, l.link) << l.program;
    }
    // CALLs without a phrase take the program's default, not its own phrase.
    struct Default {
        const char* module;
        const char* program;
        const char* links;
    } const defaults[] = {{"STDPROG.cob", "STDPROG", "PLAINSUB:1"},
                          {"STDDEF.cob", "STDDEF", "DEFSUB:4 COBSUB:1"}};
    // In STDPROG the phrase concerns only the program itself, so PLAINSUB stays at 1. In STDDEF
    // the option LINKAGE=STDCALL changes the default, so DEFSUB becomes 4, while COBSUB has its
    // own COBOL phrase, which overrides the option.
    for (const Default& d : defaults) {
        auto* mod = Module(d.module);
        auto* prog = Program(mod, d.program);
        tagKTACALLNAMEINFO* cs = nullptr;
        ASSERT_EQ(m_api.KTAGetCallInfo(mod, prog, KTA_KIND_PROGRAM, &cs), 1);
        Keep(KTA_KIND_CALL, cs);
        std::string got;
        for (auto* c : Vec(cs))
            got += (got.empty() ? "" : " ") + std::string(c->pszName) + ":" + std::to_string(c->byLinkType);
        EXPECT_EQ(got, d.links);
    }

    // A program record the database does not hold is refused.
    tagKTAPROGRAMINFO forged = *p;
    forged.nId = 999999;
    unsigned char link = 0xFF;
    EXPECT_EQ(m_api.KTAGetProcedureLinkageType(caller, &forged, &link), 0);
    EXPECT_EQ(Last().aType, KTA_ATYPE_RECORD);
    forged = *p;
    forged.nUnitId += 1000;
    EXPECT_EQ(m_api.KTAGetProcedureLinkageType(caller, &forged, &link), 0);
    EXPECT_EQ(Last().aType, KTA_ATYPE_RECORD);
    // A null record is refused as a bad argument, unlike a record that is present but unknown,
    // which is refused as a bad record.
    EXPECT_EQ(m_api.KTAGetProcedureLinkageType(caller, nullptr, &link), 0);
    EXPECT_EQ(Last().aType, KTA_ATYPE_ARGUMENT);

    // The CALL names of the source, per source unit.
    tagKTASRCCALLNAMEINFO* src = nullptr;
    ASSERT_EQ(m_api.KTAGetCallNameInfoInSource(caller, 1, &src), 1);
    Keep(KTA_KIND_SRCCALLNAME, src);
    ASSERT_EQ(Vec(src).size(), 1u);
    ASSERT_EQ(src->byRefKind, 2);
    EXPECT_STREQ(static_cast<tagKTAPROGRAMINFO*>(src->pRef)->pszName, "CALLER");
    EXPECT_EQ(Names(src->pCall), "CALLEE CFUNC WINAPI W-PGM CENT");
    // The second CALL is CFUNC, whose C linkage gives 2. The records reached through the source
    // list must therefore carry the details of the CALL and not the name alone.
    EXPECT_EQ(src->pCall->pNext->byLinkType, 2);
}

TEST_F(Tables, NestedProgramsAndTheirOuterPrograms) {
    Build({kNest});
    auto* m = Module("NEST.cob");
    ASSERT_NE(m, nullptr);
    // The two queries reach differently far. The outer programs are listed right up to the top, so
    // INNER gives MID and then OUTER. The nested ones go one level down only, so OUTER gives MID
    // and not INNER. The level does not count depth either: it is 2 for MID and for INNER.
    struct Case {
        const char* program;
        int level, attribute;
        const char* outer;   // KTAGetExternalProg, innermost first
        const char* nested;  // KTAGetInternalProg
    } const cases[] = {
        {"OUTER", 1, 0, "", "MID"},
        {"MID", 2, 0x40, "OUTER", "INNER"},  // COMMON
        {"INNER", 2, 0, "MID OUTER", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        auto* p = Program(m, c.program);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->byLevel, c.level);
        EXPECT_EQ(p->byAttribute, c.attribute);
        tagKTAPROGRAMINFO* outer = nullptr;
        ASSERT_EQ(m_api.KTAGetExternalProg(m, p, &outer), 1);
        EXPECT_EQ(Names(Keep(KTA_KIND_PROGRAM, outer)), c.outer);
        tagKTAPROGRAMINFO* nested = nullptr;
        ASSERT_EQ(m_api.KTAGetInternalProg(m, p, &nested), 1);
        EXPECT_EQ(Names(Keep(KTA_KIND_PROGRAM, nested)), c.nested);
    }
}

// A damaged database whose program tree is cyclic (OUTER made a child of
// its own nested INNER) gives a damaged-database error, not a loop.
TEST_F(Tables, ACyclicProgramTreeIsADamagedDatabase) {
    Build({kNest});
    const std::string db = m_dir.file("TAB.dbm");
    // The library lets go of the database before SQLite opens it directly, and it is opened again
    // only after the change. Records fetched before this point belong to the closed database, so
    // the module and program are looked up anew afterwards.
    m_api.KTACloseDB();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // OUTER gets INNER as its parent, which closes the ring INNER, MID, OUTER, INNER. The names
    // are cast because SQLite never treats a BLOB as equal to a text, so without the cast a name
    // stored as a BLOB would match nothing.
    ASSERT_EQ(
        sqlite3_exec(h,
                     "UPDATE unit SET parent = (SELECT id FROM unit WHERE CAST(name AS TEXT) = 'INNER') "
                     "WHERE CAST(name AS TEXT) = 'OUTER'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // An UPDATE that matches no row also returns SQLITE_OK. Only the count shows that the damage
    // was really done; otherwise the test would be looking at a sound tree.
    EXPECT_EQ(sqlite3_changes(h), 1);
    sqlite3_close(h);
    ASSERT_EQ(m_api.KTAOpenDB(db.c_str()), 1);
    auto* m = Module("NEST.cob");
    ASSERT_NE(m, nullptr);
    auto* p = Program(m, "INNER");
    ASSERT_NE(p, nullptr);
    tagKTAPROGRAMINFO* outer = nullptr;
    // The search starts at the innermost program and climbs by parent. In a sound tree it ends at
    // OUTER, which has none; here it would come back to INNER, so an end depends on noticing the
    // repetition.
    EXPECT_EQ(m_api.KTAGetExternalProg(m, p, &outer), 0);
    EXPECT_EQ(Last().oCode, KTA_OCODE_DAMAGED);
    EXPECT_NE(std::string(Last().message).find("damaged database"), std::string::npos);
}

// ------------------------------------------------------------------ files

TEST_F(Tables, FilesWithClausesKeysAndOperations) {
    Build({kFiles});
    auto* m = Module("FILES.cob");
    auto* p = Program(m, "FILES");
    ASSERT_TRUE(m && p);
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    const auto list = Files(m, p);
    // Rows follow the order of the SELECT clauses. The record sizes of IX-FILE are 10 and 12, the
    // smaller and larger of its two records. PRT-FILE has no ORGANIZATION clause, so that bit is
    // absent, yet its organization is still print format. The FD bit and fdLine also serve
    // SRT-FILE, whose description is an SD, with file kind 2 telling it apart. Access 0 stands for
    // no ACCESS MODE clause.
    struct File {
        const char* name;
        int line, fdLine, kind, openMode, access, recMin, recMax;
        uint32_t organization, clauses;
        const char* assign;
        int assignKind, assignCode;
        const char* format;       // null: none
        const char* destination;  // null: none
        const char* keys;         // "kind:flag:items" per key
        const char* records;      // KTAGetItemInFile
        const char* operations;   // "use:line" per place
    } const want[] = {
        {"ST-FILE", 6, 22, 1, 0x2000, 2, 30, 30, KTA_ORG_RELATIVE,
         KTA_FCL_OPTIONAL | KTA_FCL_ORGANIZATION | KTA_FCL_ACCESS | KTA_FCL_RELATIVEKEY | KTA_FCL_FILESTATUS |
             KTA_FCL_ASSIGN | KTA_FCL_FD,
         "DISK", 4, 1, nullptr, nullptr, "2:0:W-RKEY", "ST-REC", "12:37 14:39 16:40 17:44 19:45"},
        {"PRT-FILE", 11, 24, 1, 0x4000, 0, 20, 20, KTA_ORG_PRINTFORMAT,
         KTA_FCL_SYMBOLIC | KTA_FCL_FORMAT | KTA_FCL_ASSIGN | KTA_FCL_FD, "PRINTER", 5, 7, "FMT01", "PRT", "",
         "PRT-LINE", "11:37 15:41 19:45"},
        {"IX-FILE", 14, 26, 1, 0x8000, 3, 10, 12, KTA_ORG_INDEXED,
         KTA_FCL_ORGANIZATION | KTA_FCL_ACCESS | KTA_FCL_RECORDKEY | KTA_FCL_ALTERNATEKEY | KTA_FCL_ASSIGN |
             KTA_FCL_FD,
         "IX.DAT", 1, 0, nullptr, nullptr, "1:0:IX-KEY 3:128:IX-ALT", "IX-REC IX-REC2",
         "10:38 18:42 14:43 19:45"},
        {"SRT-FILE", 19, 31, 2, 0, 0, 8, 8, 0, KTA_FCL_ASSIGN | KTA_FCL_FD, "SORTWK", 3, 0, nullptr, nullptr,
         "", "SRT-REC", ""},
    };
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t k = 0; k < list.size(); ++k) {
        const File& w = want[k];
        tagKTAFILEINFO* f = list[k];
        SCOPED_TRACE(w.name);
        EXPECT_STREQ(f->pszName, w.name);
        EXPECT_EQ(f->nLine, w.line);
        EXPECT_EQ(f->nFdLine, w.fdLine);
        EXPECT_EQ(f->byFileKind, w.kind);
        EXPECT_EQ(f->wOpenMode, w.openMode);
        EXPECT_EQ(f->byAccess, w.access);
        EXPECT_EQ(f->nRecordMin, w.recMin);
        EXPECT_EQ(f->nRecordSize, w.recMax);
        EXPECT_EQ(f->dwOrganization, w.organization);

        tagKTAFILECLAUSE* cl = nullptr;
        ASSERT_EQ(m_api.KTACheckClauseFile(&key, f, &cl), 1);
        Keep(KTA_KIND_FILECLAUSE, cl);
        ASSERT_NE(cl, nullptr);
        EXPECT_EQ(cl->dwClause, w.clauses);
        tagKTAASSIGNDATA* as = nullptr;
        ASSERT_EQ(m_api.KTAGetAssign(&key, f, &as), 1);
        Keep(KTA_KIND_ASSIGN, as);
        ASSERT_NE(as, nullptr);
        EXPECT_STREQ(as->pszText, w.assign);
        EXPECT_EQ(as->byAssignKind, w.assignKind);
        EXPECT_EQ(as->wAssignCode, w.assignCode);
        tagKTACOMMONDATA* fmt = nullptr;
        tagKTACOMMONDATA* dest = nullptr;
        ASSERT_EQ(m_api.KTAGetFormat(&key, f, &fmt), 1);
        ASSERT_EQ(m_api.KTAGetSymbolicDestination(&key, f, &dest), 1);
        Keep(KTA_KIND_COMMONDATA, fmt);
        Keep(KTA_KIND_COMMONDATA, dest);
        EXPECT_STREQ(fmt ? fmt->pszText : nullptr, w.format);
        EXPECT_STREQ(dest ? dest->pszText : nullptr, w.destination);
        if (dest) {
            EXPECT_EQ(dest->byKind, 2);  // a literal
        }
        // Key kinds are 1 for RECORD KEY, 2 for RELATIVE KEY and 3 for ALTERNATE RECORD KEY, and
        // the flag 128 marks WITH DUPLICATES. A key may consist of several items, so they are
        // joined by commas inside one entry; IX-FILE gives 1:0:IX-KEY and 3:128:IX-ALT.
        tagKTAFILEKEYINFO* keys = nullptr;
        ASSERT_EQ(m_api.KTAGetFileKeyInfo(&key, f, &keys), 1);
        Keep(KTA_KIND_FILEKEY, keys);
        std::string gotKeys;
        for (auto* k2 : Vec(keys)) {
            std::string items;
            for (auto* n : Vec(k2->pItems)) items += (items.empty() ? "" : ",") + std::string(n->pszText);
            gotKeys += (gotKeys.empty() ? "" : " ") + std::to_string(k2->byKind) + ":" +
                       std::to_string(k2->byFlag) + ":" + items;
        }
        EXPECT_EQ(gotKeys, w.keys);
        tagKTADATAITEMINFO* recs = nullptr;
        ASSERT_EQ(m_api.KTAGetItemInFile(&key, f, &recs), 1);
        EXPECT_EQ(Names(Keep(KTA_KIND_DATAITEM, recs)), w.records);
        tagKTAPOSITIONINFO* ops = nullptr;
        ASSERT_EQ(m_api.KTAGetFileOperPos(f, &ops), 1);
        Keep(KTA_KIND_POSITION, ops);
        std::string gotOps;
        for (auto* o : Vec(ops)) {
            gotOps +=
                (gotOps.empty() ? "" : " ") + std::to_string(o->byUseKind) + ":" + std::to_string(o->nLine);
            EXPECT_EQ(o->byUnitKind, KTA_KIND_PROGRAM);
        }
        EXPECT_EQ(gotOps, w.operations);
    }

    // The source's files, per source unit.
    tagKTASRCDATAINFO* src = nullptr;
    ASSERT_EQ(m_api.KTAGetFileInfoInSource(m, 1, 2, &src), 1);
    Keep(KTA_KIND_SRCDATA, src);
    ASSERT_EQ(Vec(src).size(), 1u);
    EXPECT_EQ(src->byDataKind, KTA_KIND_FILE);
    EXPECT_EQ(Names(src->pFile), "ST-FILE PRT-FILE IX-FILE SRT-FILE");
}

// ----------------------------------------------------------------- copies

TEST_F(Tables, CopiesWithKindsAndNesting) {
    // The copies are built along with the program, under the paths its options point to:
    // FORMLIB=forms for SCR1 and FRM1, FILELIB=fdefs for FD1. A change to a folder or suffix must
    // be made in both the options and the source names.
    Build({kCopies, kSelCpy, kOuterCpy, kInnerCpy, kFd1, kScr1, kFrm1, kSubs1});
    auto* m = Module("COPIES.cob");
    auto* p = Program(m, "COPIES");
    ASSERT_TRUE(m && p);
    tagKTASEARCHINFO key{m, p, nullptr, nullptr, {0, 0, 0}};
    int srcFormat = 0, copyFormat = 0;
    // SRF=FIX,VAR has two halves: the first is the format of the main source and the second that
    // of the copies. Expecting different values shows they are not swapped or read as one.
    ASSERT_EQ(m_api.KTASRFOption(p, KTA_KIND_PROGRAM, &srcFormat, &copyFormat), 1);
    EXPECT_EQ(srcFormat, KTA_SRF_FIXED);
    EXPECT_EQ(copyFormat, KTA_SRF_VARIABLE);

    struct Copy {
        int kind;
        const char* name;
        int line, nested;
        const char* library;  // null: none
        const char* path;     // relative to the test folder
        const char* parent;   // KTAGetParentCopyFile
        const char* children;
        const char* first;  // KTAGetFirstItemInCopyFile
        const char* files;  // KTAGetDefineFileInCopyFile
    } const want[] = {
        {1, "SELCPY", 6, 0, nullptr, "SELCPY.cpy", "", "", "", "C-FILE"},
        {1, "OUTER", 12, 0, nullptr, "OUTER.cpy", "", "INNER", "O-REC", ""},
        {1, "INNER", 3, 1, nullptr, "INNER.cpy", "OUTER", "", "I-B", ""},
        {2, "SCR1", 14, 0, "XMDLIB", "forms/SCR1.smd", "", "", "", ""},
        {3, "FRM1", 15, 0, "XMDLIB", "forms/FRM1.pmd", "", "", "", ""},
        {4, "FD1", 13, 0, "XFDLIB", "fdefs/FD1.ffd", "", "", "FD1-REC", ""},
        {5, "SUBS1", 17, 0, nullptr, "SUBS1.cpy", "", "", "SS-REC", ""},
    };
    std::map<std::string, tagKTACOPYINFO*> byName;
    size_t k = 0;
    for (uint8_t kind = 1; kind <= 5; ++kind) {
        tagKTACOPYINFO* copies = nullptr;
        ASSERT_EQ(m_api.KTAGetCopyFileInSourceUnit(m, p, KTA_KIND_PROGRAM, kind, &copies), 1);
        Keep(KTA_KIND_COPY, copies);
        for (auto* c : Vec(copies)) {
            ASSERT_LT(k, std::size(want));
            const Copy& w = want[k++];
            SCOPED_TRACE(w.name);
            EXPECT_EQ(kind, w.kind);
            EXPECT_EQ(c->byKind, w.kind);
            EXPECT_STREQ(c->pszTextName, w.name);
            EXPECT_EQ(c->nLine, w.line);
            // Only whether the copy is nested is compared, since both sides are reduced to true or
            // false. The actual value of wNested is left open.
            EXPECT_EQ(c->wNested != 0, w.nested != 0);
            EXPECT_EQ(c->byFound, 1);
            EXPECT_STREQ(c->pszLibrary, w.library);
            EXPECT_EQ(c->pszPath, m_dir.file(w.path));
            byName[w.name] = c;
            tagKTACOPYINFO* parent = nullptr;
            // Parent and children are the same nesting seen from both ends: INNER has the parent
            // OUTER, and OUTER has the child INNER. A copy written directly in the program gets a
            // null parent, shown as an empty text.
            ASSERT_EQ(m_api.KTAGetParentCopyFile(&key, c, &parent), 1);
            Keep(KTA_KIND_COPY, parent);
            EXPECT_EQ(parent ? std::string(parent->pszTextName) : "", w.parent);
            tagKTACOPYINFO* kids = nullptr;
            ASSERT_EQ(m_api.KTAGetChildCopyFile(&key, c, &kids), 1);
            Keep(KTA_KIND_COPY, kids);
            std::string names;
            for (auto* x : Vec(kids)) names += (names.empty() ? "" : " ") + std::string(x->pszTextName);
            EXPECT_EQ(names, w.children);
            tagKTADATAITEMINFO* first = nullptr;
            // The first item belongs to the copy that wrote it, so OUTER answers O-REC and INNER
            // answers I-B. SELCPY holds only a SELECT and answers null, which the table gives as
            // an empty text.
            ASSERT_EQ(m_api.KTAGetFirstItemInCopyFile(&key, c, &first), 1);
            EXPECT_EQ(Names(Keep(KTA_KIND_DATAITEM, first)), w.first);
            tagKTAFILEINFO* files = nullptr;
            ASSERT_EQ(m_api.KTAGetDefineFileInCopyFile(&key, c, &files), 1);
            EXPECT_EQ(Names(Keep(KTA_KIND_FILE, files)), w.files);
        }
    }
    EXPECT_EQ(k, std::size(want));

    // An item written in the nested copy: its innermost copy, its line there.
    auto items = Items(m, p, KTA_KIND_PROGRAM, &key);
    ASSERT_TRUE(items.count("I-B"));
    EXPECT_NE(items["I-B"]->wInCopy, 0);
    EXPECT_EQ(items["I-B"]->nLine, 1);
    tagKTACOPYINFO* holder = nullptr;
    ASSERT_EQ(m_api.KTAGetCopyNameOfData(&key, items["I-B"], KTA_KIND_DATAITEM, &holder), 1);
    Keep(KTA_KIND_COPY, holder);
    ASSERT_NE(holder, nullptr);
    // I-B also lies within OUTER, through the nested COPY. The answer has to be the innermost
    // copy, the one whose text really contains the line.
    EXPECT_STREQ(holder->pszTextName, "INNER");
    EXPECT_EQ(items["SS-REC"]->wSection, 9);

    // The source's copies by kind, per source unit.
    struct Src {
        uint8_t kind;
        const char* names;
    } const srcs[] = {{1, "SELCPY OUTER INNER"}, {2, "SCR1"}, {3, "FRM1"}, {4, "FD1"}, {5, "SUBS1"}};
    // Src here is the struct declared just above, which hides kcatest::Src inside this test.
    // Nested copies count for the source as well, so INNER is listed with SELCPY and OUTER under
    // kind 1.
    for (const Src& s : srcs) {
        tagKTASRCDATAINFO* src = nullptr;
        ASSERT_EQ(m_api.KTAGetCopyFileInSource(m, 1, s.kind, &src), 1);
        Keep(KTA_KIND_SRCDATA, src);
        ASSERT_EQ(Vec(src).size(), 1u) << int(s.kind);
        EXPECT_EQ(src->byDataKind, KTA_KIND_COPY);
        std::string names;
        for (auto* c : Vec(src->pCopy)) names += (names.empty() ? "" : " ") + std::string(c->pszTextName);
        EXPECT_EQ(names, s.names);
    }
}

// ---------------------------------------------------------------- classes

TEST_F(Tables, ClassesMethodsAndTheirReferences) {
    Build({kShape, kCircle, kDraw});
    auto* shapeMod = Module("SHAPE.cob");
    auto* circleMod = Module("CIRCLE.cob");
    auto* drawMod = Module("DRAW.cob");
    ASSERT_TRUE(shapeMod && circleMod && drawMod);
    EXPECT_EQ(circleMod->byKind, KTA_MODULE_CLASS);
    tagKTACLASSINFO* shapes = nullptr;
    tagKTACLASSINFO* circles = nullptr;
    ASSERT_EQ(m_api.KTAGetClassInModule(shapeMod, &shapes), 1);
    ASSERT_EQ(m_api.KTAGetClassInModule(circleMod, &circles), 1);
    Keep(KTA_KIND_CLASS, shapes);
    Keep(KTA_KIND_CLASS, circles);
    ASSERT_TRUE(shapes && circles);
    // Each of these modules defines one class, so the head of the list is the class meant. Its
    // record is passed on to the queries below together with the module it came from.
    tagKTACLASSINFO* shape = shapes;
    tagKTACLASSINFO* circle = circles;

    // Methods of the module, of the object definition, and their class.
    tagKTAMETHODINFO* methods = nullptr;
    ASSERT_EQ(m_api.KTAGetMethodInModule(circleMod, &methods), 1);
    Keep(KTA_KIND_METHOD, methods);
    EXPECT_EQ(Names(methods), "NEW-CIRCLE AREA-OF");
    std::map<std::string, tagKTAMETHODINFO*> byName;
    for (auto* me : Vec(methods)) byName[me->pszName] = me;
    // byObject tells which definition holds a method: 1 is FACTORY and 2 is OBJECT. The list for
    // the module joins both, in source order.
    EXPECT_EQ(byName["NEW-CIRCLE"]->byObject, 1);
    EXPECT_EQ(byName["AREA-OF"]->byObject, 2);
    for (auto* me : Vec(methods)) {
        tagKTACLASSINFO* cls = nullptr;
        ASSERT_EQ(m_api.KTAGetClassOfMethod(circleMod, me, &cls), 1);
        EXPECT_EQ(Names(Keep(KTA_KIND_CLASS, cls)), "CIRCLE") << me->pszName;
    }
    tagKTAOBJECTINFO* objs = nullptr;
    ASSERT_EQ(m_api.KTAGetObjectInClass(circleMod, circle, &objs), 1);
    Keep(KTA_KIND_OBJECT, objs);
    ASSERT_EQ(Vec(objs).size(), 2u);
    const char* inObject[] = {"NEW-CIRCLE", "AREA-OF"};  // FACTORY, then OBJECT
    size_t n = 0;
    for (auto* o : Vec(objs)) {
        tagKTAMETHODINFO* ms = nullptr;
        ASSERT_EQ(m_api.KTAGetMethodInObject(circleMod, o, &ms), 1);
        EXPECT_EQ(Names(Keep(KTA_KIND_METHOD, ms)), inObject[n++]);
    }

    // Classes named: REPOSITORY (how 1), OBJECT REFERENCE (3); INHERITS is
    // the super class, not a reference. Each class once, at its first place.
    auto refs = [&](tagKTAMODULENAMEINFO* m, void* unit, uint8_t kind) {
        tagKTACLASSINFO* list = nullptr;
        EXPECT_EQ(m_api.KTAGetReferenceClass(m, unit, kind, &list), 1);
        Keep(KTA_KIND_CLASS, list);
        std::string s;
        for (auto* c : Vec(list))
            s += (s.empty() ? "" : " ") + std::string(c->pszName) + ":" + std::to_string(c->byHow) + ":" +
                 std::to_string(c->nLine) + ":" + std::to_string(c->byKind);
        return s;
    };
    auto* draw = Program(drawMod, "DRAW");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(refs(drawMod, draw, KTA_KIND_PROGRAM), "CIRCLE:1:6:0");
    EXPECT_EQ(refs(circleMod, circle, KTA_KIND_CLASS), "SHAPE:1:6:0");
    EXPECT_EQ(refs(circleMod, byName["AREA-OF"], KTA_KIND_METHOD), "SHAPE:3:23:0");
    EXPECT_EQ(refs(circleMod, byName["NEW-CIRCLE"], KTA_KIND_METHOD), "");

    // The other way round: who names a class.
    tagKTACLASSINFO* byClass = nullptr;
    ASSERT_EQ(m_api.KTAGetReferencedByClass(shapeMod, shape, &byClass), 1);
    EXPECT_EQ(Names(Keep(KTA_KIND_CLASS, byClass)), "CIRCLE");
    tagKTAPROGRAMINFO* byProg = nullptr;
    ASSERT_EQ(m_api.KTAGetReferencedByProg(circleMod, circle, &byProg), 1);
    EXPECT_EQ(Names(Keep(KTA_KIND_PROGRAM, byProg)), "DRAW");
    // DRAW uses CIRCLE, which inherits from SHAPE, but does not name SHAPE, so the list is empty.
    // byProg still holds the earlier result when it is passed, so a null afterwards proves that
    // the call has written it.
    ASSERT_EQ(m_api.KTAGetReferencedByProg(shapeMod, shape, &byProg), 1);
    EXPECT_EQ(byProg, nullptr);
    tagKTAMETHODINFO* byMethod = nullptr;
    ASSERT_EQ(m_api.KTAGetReferencedByMethod(shapeMod, shape, &byMethod), 1);
    EXPECT_EQ(Names(Keep(KTA_KIND_METHOD, byMethod)), "AREA-OF");

    // OBJECT REFERENCE attributes: a class, FACTORY OF a class, any object.
    tagKTASEARCHINFO key{drawMod, draw, nullptr, nullptr, {0, 0, 0}};
    auto items = Items(drawMod, draw, KTA_KIND_PROGRAM, &key);
    struct Obj {
        const char* item;
        int kind;
        const char* cls;  // null: none
    } const objsWant[] = {{"W-C", 6, "CIRCLE"}, {"W-F", 3, "CIRCLE"}, {"W-U", 1, nullptr}};
    for (const Obj& o : objsWant) {
        tagKTAOBJECTITEMINFO* a = nullptr;
        ASSERT_EQ(m_api.KTAGetAttributeOfObjectItem(&key, items[o.item], &a), 1);
        Keep(KTA_KIND_OBJECTITEM, a);
        ASSERT_NE(a, nullptr) << o.item;
        EXPECT_EQ(a->byKind, o.kind) << o.item;
        EXPECT_STREQ(a->pClass ? a->pClass->pszName : nullptr, o.cls) << o.item;
        if (a->pClass) {
            // The class reached through the item must be the same database record as the one found
            // in CIRCLE's module. Equal names alone would not show that the reference was resolved
            // across sources.
            EXPECT_EQ(a->pClass->nId, circle->nId) << o.item;
        }
    }

    // The source's classes: the class (its factory and object in it), then
    // each method.
    tagKTASRCCLASSINFO* src = nullptr;
    ASSERT_EQ(m_api.KTAGetReferenceClassInSource(circleMod, 2, &src), 1);
    Keep(KTA_KIND_SRCCLASS, src);
    // Each entry becomes "unit:classes". pRef points to the class for method entries too, and
    // pMethod is set only for those, so the unit reads CIRCLE or CIRCLE.AREA-OF. NEW-CIRCLE names
    // no class and gets no entry, rather than one with an empty list.
    std::string got;
    for (auto* s : Vec(src)) {
        std::string unit = static_cast<tagKTACLASSINFO*>(s->pRef)->pszName;
        if (s->pMethod) unit += "." + std::string(s->pMethod->pszName);
        got += (got.empty() ? "" : " ") + unit + ":" + Names(s->pClass);
    }
    EXPECT_EQ(got, "CIRCLE:SHAPE CIRCLE.AREA-OF:SHAPE");
}

// ------------------------------------------------- selectors and release kinds

TEST_F(Tables, UnknownSelectorsAndReleaseKindsAreRefused) {
    Build({kFiles});
    auto* m = Module("FILES.cob");
    ASSERT_NE(m, nullptr);
    // The other tests pass 2 to these queries, and the values tried here surround it. The dummy
    // pointer shows that a refused call still sets its output to null, so a caller is not left
    // holding an old or random address.
    for (int selector : {0, 1, 3, -2}) {
        SCOPED_TRACE(selector);
        tagKTASRCDATAINFO* src = reinterpret_cast<tagKTASRCDATAINFO*>(1);
        EXPECT_EQ(m_api.KTAGetFileInfoInSource(m, 1, selector, &src), 0);
        EXPECT_EQ(src, nullptr);
        EXPECT_EQ(Last().aType, KTA_ATYPE_KIND);
        EXPECT_EQ(Last().aCode, selector);
        EXPECT_EQ(m_api.KTAGetItemInSource(m, 1, selector, &src), 0);
        EXPECT_EQ(Last().aType, KTA_ATYPE_KIND);
    }
    // A list given back under another kind is refused and kept: the right
    // kind still releases it, once.
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(m, &progs), 1);
    ASSERT_NE(progs, nullptr);
    // The refusals cover two real kinds that do not fit this list, zero, and a number far outside
    // the range. None may release anything: the name is read afterwards to show the list is still
    // there, and it is then released under its proper kind.
    for (int wrong : {KTA_KIND_MODULE, KTA_KIND_DATAITEM, 0, 999})
        EXPECT_EQ(m_api.KTADeleteInterface(wrong, progs), 0);
    EXPECT_STREQ(progs->pszName, "FILES");
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_PROGRAM, progs), 1);
    // The second release of the same list must give 0. From here on progs is only an address to
    // hand back and must not be read through.
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_PROGRAM, progs), 0);
    // Each entry's list goes back under the kind the header gives it.
    tagKTASRCDATAINFO* files = nullptr;
    ASSERT_EQ(m_api.KTAGetFileInfoInSource(m, 1, 2, &files), 1);
    // The list describes files, but its own records are source data entries that hold the file
    // list. What counts is the type of the outer record, so KTA_KIND_FILE is refused and
    // KTA_KIND_SRCDATA accepted.
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_FILE, files), 0);
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_SRCDATA, files), 1);
    // Releasing a null list counts as success, so a query that found nothing can be cleaned up in
    // the same way as one that did.
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_SRCDATA, nullptr), 1);
}

}  // namespace
