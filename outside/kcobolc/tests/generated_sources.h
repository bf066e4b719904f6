// Generated COBOL programs: an estate of programs with files, copies and
// common statements, and programs in the shape of a conformance suite's.
// The bench times the front end on them; a test pins their .sai bytes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kcobolc_gen {

// Describes one program file. Generate and Conformance fill it from the finished text and return
// it by value; the text itself stays only in the file.
struct Source {
    std::string path;
    // Both generators put their own output folder here, so COPY CUSTREC and COPY WORKAREA resolve
    // when WriteCopies has run on that same folder. Conformance programs contain no COPY
    // statement.
    std::vector<std::string> libs;  // copy folders
    // Lines of the .cob file itself: a COPY statement counts as one whatever its member expands
    // to, and the total can differ from the n asked for.
    size_t lines = 0;
};

// Binary mode keeps each line end a single "\n" byte on Windows too, so equal lines give equal
// bytes on every platform. An existing file is replaced. The folder must exist beforehand, since
// ofstream creates the file but not its directories.
inline void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream o(path, std::ios::binary);
    for (const auto& l : lines) o << l << "\n";
}

// The copy members every generated program shares.
inline void WriteCopies(const std::string& dir) {
    // COPY ... REPLACING swaps :PFX: for a prefix, so one program can copy this member twice
    // without clashing names: ":PFX:-ID" becomes IN-ID in the file record and WS-ID in working
    // storage. Generate's paragraphs use IN-ID, IN-NAME, IN-CITY, IN-BALANCE, IN-ACTIVE and
    // WS-BALANCE, so renaming one of those fields means changing the statements too.
    std::vector<std::string> rec{"       01  :PFX:-CUSTOMER.",
                                 "           05  :PFX:-ID            PIC 9(8).",
                                 "           05  :PFX:-NAME          PIC X(30).",
                                 "           05  :PFX:-ADDRESS.",
                                 "               10  :PFX:-STREET    PIC X(30).",
                                 "               10  :PFX:-CITY      PIC X(20).",
                                 "               10  :PFX:-ZIP       PIC 9(5).",
                                 "           05  :PFX:-BALANCE       PIC S9(9)V99 COMP-3.",
                                 "           05  :PFX:-STATUS        PIC X.",
                                 "               88  :PFX:-ACTIVE    VALUE \"A\".",
                                 "               88  :PFX:-CLOSED    VALUE \"C\".",
                                 "           05  :PFX:-HISTORY OCCURS 12 TIMES.",
                                 "               10  :PFX:-MONTH-AMT PIC S9(7)V99 COMP-3.",
                                 "               10  :PFX:-MONTH-CNT PIC 9(4) COMP."};
    WriteLines(dir + "/CUSTREC.cpy", rec);
    // Without a placeholder, this member fits into a program once. WK-DATE-R lays 4 + 2 + 2 digits
    // over the 8 of WK-DATE, so the widths must keep that sum. Generate's statements rely on
    // AT-EOF, WK-READ and WK-ERRORS.
    std::vector<std::string> work{"       01  WK-COUNTERS.",
                                  "           05  WK-READ     PIC 9(7) COMP-3 VALUE 0.",
                                  "           05  WK-WRITTEN  PIC 9(7) COMP-3 VALUE 0.",
                                  "           05  WK-ERRORS   PIC 9(5) COMP VALUE 0.",
                                  "       01  WK-FLAGS.",
                                  "           05  WK-EOF      PIC X VALUE \"N\".",
                                  "               88  AT-EOF      VALUE \"Y\".",
                                  "           05  WK-DATE     PIC 9(8).",
                                  "           05  WK-DATE-R REDEFINES WK-DATE.",
                                  "               10  WK-YYYY PIC 9(4).",
                                  "               10  WK-MM   PIC 99.",
                                  "               10  WK-DD   PIC 99."};
    WriteLines(dir + "/WORKAREA.cpy", work);
}

// Program k of about n lines: files, copies, data and paragraphs of common statements.
inline Source Generate(const std::string& dir, int k, size_t n) {
    // The whole text is collected before writing, because its size steers the paragraph loop and
    // becomes src.lines. Keep n at 84 or more: with four groups the parts before the loop take 24
    // + 24 + 11 = 59 lines, and WORK-0, which MAIN-PARA performs, is added only if 59 + 24 < n.
    std::vector<std::string> L;
    const std::string id = "GEN" + std::to_string(k);
    // The leading blanks matter in fixed format: seven put a header or level 01 in column 8 (area
    // A), eleven put a statement or clause in column 12 (area B).
    L.insert(L.end(), {"       IDENTIFICATION DIVISION.",
                       "       PROGRAM-ID. " + id + ".",
                       "       AUTHOR. GENERATED ESTATE.",
                       "       ENVIRONMENT DIVISION.",
                       "       INPUT-OUTPUT SECTION.",
                       "       FILE-CONTROL.",
                       "           SELECT IN-FILE ASSIGN TO \"IN.DAT\"",
                       "               ORGANIZATION IS SEQUENTIAL FILE STATUS IS IN-STAT.",
                       "           SELECT OUT-FILE ASSIGN TO \"OUT.DAT\"",
                       "               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC",
                       "               RECORD KEY IS OUT-ID FILE STATUS IS OUT-STAT.",
                       "       DATA DIVISION.",
                       "       FILE SECTION.",
                       "       FD  IN-FILE.",
                       "           COPY CUSTREC REPLACING ==:PFX:== BY ==IN==.",
                       "       FD  OUT-FILE.",
                       "       01  OUT-REC.",
                       "           05  OUT-ID PIC 9(8).",
                       "           05  OUT-DATA PIC X(200).",
                       "       WORKING-STORAGE SECTION.",
                       "       01  IN-STAT PIC XX.",
                       "       01  OUT-STAT PIC XX.",
                       "           COPY WORKAREA.",
                       "           COPY CUSTREC REPLACING ==:PFX:== BY ==WS==."});
    // One group of six lines per 40 lines asked for, so data makes up about 15% of a long program.
    // The minimum of 4 keeps the modulus below from being zero and the two groups of a paragraph
    // distinct.
    const size_t groups = std::max<size_t>(4, n / 40);
    for (size_t g = 0; g < groups; ++g) {
        std::string s = std::to_string(g);
        L.insert(L.end(),
                 {"       01  GRP-" + s + ".", "           05  FLD-A-" + s + " PIC X(10) VALUE SPACES.",
                  "           05  FLD-B-" + s + " PIC S9(7)V99 COMP-3 VALUE ZERO.",
                  "           05  FLD-C-" + s + " PIC 9(4) COMP OCCURS 5 TIMES.",
                  "           05  FLD-D-" + s + " PIC X(4).",
                  "               88  FLD-D-OK-" + s + " VALUE \"OK  \" \"DONE\"."});
    }
    // READ-PARA runs once before the loop, so AT-EOF is already set for an empty file and no WORK
    // paragraph runs. STOP RUN keeps control from falling into READ-PARA.
    L.insert(L.end(), {"       PROCEDURE DIVISION.", "       MAIN-PARA.",
                       "           OPEN INPUT IN-FILE OUTPUT OUT-FILE", "           PERFORM READ-PARA",
                       "           PERFORM WORK-0 THRU WORK-EXIT UNTIL AT-EOF",
                       "           CLOSE IN-FILE OUT-FILE", "           STOP RUN.", "       READ-PARA.",
                       "           READ IN-FILE AT END SET AT-EOF TO TRUE",
                       "           NOT AT END ADD 1 TO WK-READ", "           END-READ."});
    // The 24 covers the 19 lines of a paragraph and the 2 of WORK-EXIT, so a program that enters
    // this loop stays below n. For n = 1000 there are 185 lines before it, 42 paragraphs bring
    // 983, and the exit makes 985.
    for (size_t p = 0; L.size() + 24 < n; ++p) {
        // Operands wrap around the groups while q keeps counting, so paragraph names stay unique.
        // With 4 groups, WORK-3 reads group 3 and changes group 0.
        std::string s = std::to_string(p % groups), t = std::to_string((p + 1) % groups),
                    q = std::to_string(p);
        // Each body is one sentence, closed by the period after END-EVALUATE; the inner statements
        // need their own END- words. OUT-ID is the record key of OUT-FILE and is therefore set
        // before the WRITE.
        L.insert(
            L.end(),
            {"       WORK-" + q + ".", "           MOVE FLD-A-" + s + " TO FLD-A-" + t,
             "           ADD FLD-B-" + s + " TO FLD-B-" + t + " WS-BALANCE",
             "           COMPUTE FLD-B-" + t + " = FLD-B-" + s + " * 1.05 + IN-BALANCE",
             "           IF FLD-C-" + s + " (1) > 10 AND IN-ACTIVE", "               MOVE IN-ID TO OUT-ID",
             "               MOVE IN-NAME TO OUT-DATA",
             "               WRITE OUT-REC INVALID KEY ADD 1 TO WK-ERRORS END-WRITE", "           ELSE",
             "               CALL \"SUBPGM\" USING FLD-A-" + s + " FLD-B-" + s,
             "               DISPLAY \"RECORD \" IN-ID UPON CONSOLE", "           END-IF",
             "           EVALUATE TRUE", "               WHEN FLD-D-OK-" + s,
             "                   PERFORM READ-PARA", "               WHEN OTHER",
             "                   STRING IN-CITY DELIMITED BY SPACE",
             "                       \",\" DELIMITED BY SIZE INTO FLD-A-" + t, "           END-EVALUATE."});
    }
    // Must follow the last WORK paragraph, as it ends the PERFORM ... THRU range.
    L.insert(L.end(), {"       WORK-EXIT.", "           EXIT."});
    Source src;
    src.path = dir + "/" + id + ".cob";
    src.libs = {dir};
    src.lines = L.size();
    WriteLines(src.path, L);
    return src;
}

// Program k of about n lines in the shape of a conformance suite's: fixed
// format, sequence numbers in columns 1-6 and the program's name in 73-80 of
// every line, comment blocks, items with values and short test paragraphs.
inline Source Conformance(const std::string& dir, int k, size_t n) {
    char idBuf[16];
    // Keep k within 0 to 9999: the name then has six characters and the tag eight, which exactly
    // fills columns 73-80.
    std::snprintf(idBuf, sizeof idBuf, "CF%04d", k);
    const std::string id = idBuf;
    const std::string tag = id + ".2";
    std::vector<std::string> L;
    // ind: the indicator (column 7); text: columns 8 to 72.
    auto add = [&](char ind, const std::string& text) {
        char seq[8];
        // The number comes from the line's position: 000100 for the first, 999900 for the 9999th,
        // then 000000. Without the modulo a seventh digit would push the indicator out of column
        // 7.
        std::snprintf(seq, sizeof seq, "%06zu", (L.size() + 1) * 100 % 1000000);
        std::string line = std::string(seq) + ind + text;
        // Pads short text so the tag starts in column 73; text beyond 65 characters is cut off.
        line.resize(72, ' ');
        L.push_back(line + tag);
    };
    auto comment = [&](const std::string& text) { add('*', text); };
    add(' ', "IDENTIFICATION DIVISION.");
    add(' ', "PROGRAM-ID.");
    add(' ', "    " + id + ".");
    comment(std::string(64, '*'));
    comment("                                                               *");
    comment("    VALIDATION FOR:-                                           *");
    comment("    THE ROUTINES OF THIS PROGRAM TEST MOVE, ADD, IF AND        *");
    comment("    PERFORM STATEMENTS ON ELEMENTARY AND GROUP ITEMS.          *");
    comment("                                                               *");
    comment(std::string(64, '*'));
    add(' ', "ENVIRONMENT DIVISION.");
    add(' ', "CONFIGURATION SECTION.");
    add(' ', "SOURCE-COMPUTER.");
    add(' ', "    XXXXX082.");
    add(' ', "OBJECT-COMPUTER.");
    add(' ', "    XXXXX083.");
    add(' ', "INPUT-OUTPUT SECTION.");
    add(' ', "FILE-CONTROL.");
    add(' ', "    SELECT PRINT-FILE ASSIGN TO");
    add(' ', "    XXXXX055.");
    add(' ', "DATA DIVISION.");
    add(' ', "FILE SECTION.");
    add(' ', "FD  PRINT-FILE.");
    add(' ', "01  PRINT-REC PICTURE X(120).");
    add(' ', "01  DUMMY-RECORD PICTURE X(120).");
    add(' ', "WORKING-STORAGE SECTION.");
    // Six lines per group again, here about a tenth of a long program.
    const size_t groups = std::max<size_t>(4, n / 60);
    for (size_t g = 0; g < groups; ++g) {
        const std::string s = std::to_string(g);
        add(' ', "77  WRK-DS-" + s + "   PICTURE S9(5)V99 VALUE +123.45.");
        add(' ', "77  WRK-XN-" + s + "   PICTURE X(10) VALUE \"ABCDEFGHIJ\".");
        add(' ', "01  GRP-" + s + ".");
        add(' ', "    02 FILLER     PICTURE X(5) VALUE \"GROUP\".");
        add(' ', "    02 GRP-NUM-" + s + " PICTURE 9(3) COMPUTATIONAL VALUE 7.");
        add(' ', "    02 GRP-EDT-" + s + " PICTURE ZZ,ZZ9.99-.");
    }
    add(' ', "01  TEST-RESULTS.");
    add(' ', "    02 FILLER                   PIC X      VALUE SPACE.");
    add(' ', "    02 FEATURE                  PIC X(20)  VALUE SPACE.");
    add(' ', "    02 P-OR-F                   PIC X(5)   VALUE SPACE.");
    add(' ', "    02 PAR-NAME                 PIC X(19)  VALUE SPACE.");
    add(' ', "    02 RE-MARK                  PIC X(61).");
    add(' ', "01  ERROR-COUNTER               PIC 999    VALUE ZERO.");
    add(' ', "01  PASS-COUNTER                PIC 999    VALUE ZERO.");
    add(' ', "PROCEDURE DIVISION.");
    add(' ', "CCVS1 SECTION.");
    add(' ', "OPEN-FILES.");
    add(' ', "    OPEN OUTPUT PRINT-FILE.");
    // Jumps over PASS, FAIL and PRINT-DETAIL, which are meant to be reached by PERFORM. From
    // CCVS1-EXIT control falls through into the tests.
    add(' ', "    GO TO CCVS1-EXIT.");
    add(' ', "PASS.  MOVE \"PASS \" TO P-OR-F.  ADD 1 TO PASS-COUNTER.");
    add(' ', "FAIL.  MOVE \"FAIL*\" TO P-OR-F.  ADD 1 TO ERROR-COUNTER.");
    add(' ', "PRINT-DETAIL.");
    add(' ', "    MOVE TEST-RESULTS TO PRINT-REC.");
    add(' ', "    WRITE PRINT-REC AFTER ADVANCING 1 LINES.");
    add(' ', "CCVS1-EXIT.");
    add(' ', "    EXIT.");
    add(' ', "SECT-" + id + "-0001 SECTION.");
    // A test takes 12 lines and the closing section 4, hence 16. For n = 1000, 143 lines precede
    // the loop, 71 tests bring 995 and the end makes 999. The first test needs n of at least 88.
    for (size_t t = 0; L.size() + 16 < n; ++t) {
        const std::string a = std::to_string(t % groups), b = std::to_string((t + 1) % groups);
        char name[24];
        // Uses the unwrapped t to keep paragraph names unique. Up to six digits fit the 19
        // characters of PAR-NAME.
        std::snprintf(name, sizeof name, "MOVE-TEST-F1-%zu", t);
        comment("    TEST " + std::to_string(t) + ": MOVE AND COMPARE OF GROUP " + a + ".");
        add(' ', std::string(name) + ".");
        add(' ', "    MOVE \"" + std::string(name) + "\" TO PAR-NAME.");
        add(' ', "    MOVE WRK-DS-" + a + " TO WRK-DS-" + b + ".");
        add(' ', "    ADD GRP-NUM-" + a + " TO GRP-NUM-" + b + " ROUNDED.");
        // Every WRK-DS item starts at +123.45 and is only copied to another, so the comparison
        // holds when the program runs. The GO TO then skips FAIL; otherwise control falls through
        // FAIL into the same -WRITE paragraph, so either result is printed once.
        add(' ', "    IF WRK-DS-" + b + " EQUAL TO +123.45");
        add(' ', "        PERFORM PASS");
        add(' ', "        GO TO " + std::string(name) + "-WRITE.");
        add(' ', "    MOVE \"VII-38 6.19.4\" TO RE-MARK.");
        add(' ', "    PERFORM FAIL.");
        add(' ', std::string(name) + "-WRITE.");
        add(' ', "    PERFORM PRINT-DETAIL.");
    }
    add(' ', "CCVS-EXIT SECTION.");
    add(' ', "CCVS-999999.");
    add(' ', "    CLOSE PRINT-FILE.");
    add(' ', "    STOP RUN.");
    Source src;
    src.path = dir + "/" + id + ".cob";
    src.libs = {dir};
    src.lines = L.size();
    WriteLines(src.path, L);
    return src;
}

}  // namespace kcobolc_gen
