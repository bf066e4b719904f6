// COBOL sources of the end-to-end benchmarks: the copy members every
// generated program uses and programs of a given size in three shapes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_run.h"

namespace bench {

// The estate's own copy library; members that every generated program shares.
inline void WriteCommonCopies(const fs::path& dir) {
    // AddWorkParagraph and Generate refer to these fields under the prefixes IN and WS, as in
    // IN-BALANCE, IN-ACTIVE and WS-BALANCE, so a field renamed here must be renamed there too. The
    // placeholder lets one program copy the record twice without duplicate names.
    WriteCp932(
        dir / "CUSTREC.cbl",
        {"      * 顧客レコード（接頭語は REPLACING で与える）", "       01  :PFX:-CUSTOMER.",
         "           05  :PFX:-ID            PIC 9(8).", "           05  :PFX:-NAME          PIC X(30).",
         "           05  :PFX:-ADDRESS.", "               10  :PFX:-STREET    PIC X(30).",
         "               10  :PFX:-CITY      PIC X(20).", "               10  :PFX:-ZIP       PIC 9(5).",
         "           05  :PFX:-BALANCE       PIC S9(9)V99 COMP-3.",
         "           05  :PFX:-STATUS        PIC X.", "               88  :PFX:-ACTIVE    VALUE \"A\".",
         "               88  :PFX:-CLOSED    VALUE \"C\".", "           05  :PFX:-HISTORY OCCURS 12 TIMES.",
         "               10  :PFX:-MONTH-AMT PIC S9(7)V99 COMP-3.",
         "               10  :PFX:-MONTH-CNT PIC 9(4) COMP."});
    // Copied without REPLACING, so these names are fixed. The generated code relies on WK-READ,
    // WK-ERRORS and the condition AT-EOF; WK-EOF starts as "N", so AT-EOF is false until a read
    // reaches the end of the file.
    WriteCp932(dir / "WORKAREA.cbl",
               {"      * 共通作業領域", "       01  WK-COUNTERS.",
                "           05  WK-READ     PIC 9(7) COMP-3 VALUE 0.",
                "           05  WK-WRITTEN  PIC 9(7) COMP-3 VALUE 0.",
                "           05  WK-ERRORS   PIC 9(5) COMP VALUE 0.", "       01  WK-FLAGS.",
                "           05  WK-EOF      PIC X VALUE \"N\".",
                "               88  AT-EOF      VALUE \"Y\".", "           05  WK-DATE     PIC 9(8).",
                "           05  WK-DATE-R REDEFINES WK-DATE.", "               10  WK-YYYY PIC 9(4).",
                "               10  WK-MM   PIC 99.", "               10  WK-DD   PIC 99."});
}

// A copy member of one subsystem: its parameter block.
inline void WriteFolderCopy(const fs::path& dir, const std::string& name) {
    // The name serves as both file name and field prefix. Generate must get the same string as
    // parm, because it writes COPY with it and then uses its -PARM, -KEY and -RESULT names.
    WriteCp932(dir / (name + ".cbl"),
               {"      * サブシステム " + name + " の引数領域", "       01  " + name + "-PARM.",
                "           05  " + name + "-MODE    PIC X.", "           05  " + name + "-KEY     PIC 9(8).",
                "           05  " + name + "-AMOUNT  PIC S9(9)V99 COMP-3.",
                "           05  " + name + "-RESULT  PIC 9(2)."});
}

// How the procedure division of a generated program is built.
enum class Shape {
    // A main section, a read section and one section of work paragraphs
    // performed as a whole: an estate's ordinary program.
    Estate,
    // The main paragraph performs every work paragraph in turn.
    Flat,
    // Chains of sections, each performing the next, 50 deep; the last
    // section of a chain performs its share of the work paragraphs.
    Nested,
    // One chain of sections, each performing the next, as deep as the
    // program is long (four lines a section).
    SectionChain,
};

// Also enters the line budget in Generate, so a change alters how many work paragraphs a nested
// program of a given length can hold.
constexpr int kNestDepth = 50;

// The lines of work paragraph p, over the data groups.
inline void AddWorkParagraph(std::vector<std::string>& L, size_t p, size_t groups, const std::string& parm) {
    // Reads from one group and writes to its neighbour, wrapping at the end: with 4 groups,
    // paragraph 7 takes s = 3 and t = 0. Groups must not be 0, and at least 2 are needed for s and
    // t to differ; Generate passes 4 or more.
    const std::string s = std::to_string(p % groups), t = std::to_string((p + 1) % groups),
                      q = std::to_string(p);
    // Only the last line ends in a period after the paragraph name, so the statements form one
    // sentence. The list has 19 entries, which kWorkParagraphLines must match.
    L.insert(L.end(),
             {"       WORK-" + q + ".", "           MOVE FLD-A-" + s + " TO FLD-A-" + t,
              "           ADD FLD-B-" + s + " TO FLD-B-" + t + " WS-BALANCE",
              "           COMPUTE FLD-B-" + t + " = FLD-B-" + s + " * 1.05 + IN-BALANCE",
              "           IF FLD-C-" + s + " (1) > 10 AND IN-ACTIVE", "               MOVE IN-ID TO OUT-ID",
              "               MOVE IN-NAME TO OUT-DATA",
              "               WRITE OUT-REC INVALID KEY ADD 1 TO WK-ERRORS END-WRITE", "           ELSE",
              "               MOVE IN-ID TO " + parm + "-KEY",
              "               DISPLAY \"RECORD \" IN-ID UPON CONSOLE", "           END-IF",
              "           EVALUATE TRUE", "               WHEN FLD-D-OK-" + s,
              "                   PERFORM READ-RTN", "               WHEN OTHER",
              "                   STRING IN-CITY DELIMITED BY SPACE",
              "                       \",\" DELIMITED BY SIZE INTO FLD-A-" + t, "           END-EVALUATE."});
}
// Counts the entries AddWorkParagraph appends. Generate divides the remaining lines by this plus
// one, the extra line being the PERFORM that calls the paragraph.
constexpr size_t kWorkParagraphLines = 19;

// Program id of about n lines in a shape: files, copies, data and
// paragraphs of common statements, calling the subsystem's next program. A
// nested program has chains of about chainParagraphs work paragraphs each,
// or one chain for all when it is 0.
inline size_t Generate(const fs::path& path, const std::string& id, const std::string& callee,
                       const std::string& parm, size_t n, Shape shape = Shape::Estate,
                       size_t chainParagraphs = 0) {
    std::vector<std::string> L{"      *****************************************************************",
                               "      * プログラム名：" + id,
                               "      * 概要　　　　：生成した業務プログラム（顧客残高の集計）",
                               "      *****************************************************************",
                               "       IDENTIFICATION DIVISION.",
                               "       PROGRAM-ID. " + id + ".",
                               "       ENVIRONMENT DIVISION.",
                               "       INPUT-OUTPUT SECTION.",
                               "       FILE-CONTROL.",
                               "           SELECT IN-FILE ASSIGN TO INFILE",
                               "               ORGANIZATION IS SEQUENTIAL FILE STATUS IS IN-STAT.",
                               "           SELECT OUT-FILE ASSIGN TO OUTFILE",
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
                               "           COPY CUSTREC REPLACING ==:PFX:== BY ==WS==.",
                               "           COPY " + parm + "."};
    // One group per 40 lines asked for, six lines each: n = 1000 gives 25 groups and 150 lines of
    // data. Below 160 lines the minimum of 4 applies.
    const size_t groups = std::max<size_t>(4, n / 40);
    // Groups are numbered from 0 to match the remainders AddWorkParagraph uses to name its fields.
    for (size_t g = 0; g < groups; ++g) {
        const std::string s = std::to_string(g);
        L.insert(L.end(),
                 {"       01  GRP-" + s + ".", "           05  FLD-A-" + s + " PIC X(10) VALUE SPACES.",
                  "           05  FLD-B-" + s + " PIC S9(7)V99 COMP-3 VALUE ZERO.",
                  "           05  FLD-C-" + s + " PIC 9(4) COMP OCCURS 5 TIMES.",
                  "           05  FLD-D-" + s + " PIC X(4).",
                  "               88  FLD-D-OK-" + s + " VALUE \"OK  \" \"DONE\"."});
    }
    // The main section is kept in two halves so that the chosen shape can put its own PERFORM
    // lines between them. The closing read here fetches the first record before any work starts.
    const std::vector<std::string> main{"       LINKAGE SECTION.",
                                        "       01  LK-RESULT PIC 9(2).",
                                        "       PROCEDURE DIVISION USING LK-RESULT.",
                                        "       MAIN-RTN SECTION.",
                                        "       MAIN-010.",
                                        "           OPEN INPUT IN-FILE OUTPUT OUT-FILE",
                                        "           PERFORM READ-RTN"};
    // GOBACK ends the main section, so control does not fall into READ-RTN, which is reached by
    // PERFORM alone.
    const std::vector<std::string> mainEnd{"           CALL \"" + callee + "\" USING " + parm + "-PARM",
                                           "           MOVE " + parm + "-RESULT TO LK-RESULT",
                                           "           CLOSE IN-FILE OUT-FILE",
                                           "           GOBACK.",
                                           "       READ-RTN SECTION.",
                                           "       READ-010.",
                                           "           READ IN-FILE AT END SET AT-EOF TO TRUE",
                                           "           NOT AT END ADD 1 TO WK-READ",
                                           "           END-READ.",
                                           "       READ-EXT.",
                                           "           EXIT."};
    L.insert(L.end(), main.begin(), main.end());
    if (shape == Shape::SectionChain) {
        // The 3 stands for the WORK-RTN heading and the two closing lines. The PERFORM in the main
        // section makes up for the one the last section lacks, so four lines a section is exact: n
        // = 1000 leaves 801 lines, hence 200 sections and 999 lines in all. The comparison keeps
        // the unsigned subtraction from wrapping when n is small.
        const size_t sections = std::max<size_t>(
            1, (n > L.size() + mainEnd.size() + 3 ? n - L.size() - mainEnd.size() - 3 : 0) / 4);
        auto chain = [](size_t i) {
            char name[32];
            std::snprintf(name, sizeof name, "CHAIN-%06zu", i);
            return std::string(name);
        };
        // Only the first section is performed from here; the others are entered from the section
        // before, so the nesting is as deep as the number of sections.
        L.push_back("           PERFORM " + chain(1));
        L.insert(L.end(), mainEnd.begin(), mainEnd.end());
        for (size_t i = 1; i <= sections; ++i) {
            L.insert(L.end(), {"       " + chain(i) + " SECTION.", "           ADD 1 TO WK-READ"});
            // The last section performs nothing, as there is no next section to name.
            if (i < sections) L.push_back("           PERFORM " + chain(i + 1));
            L.push_back("           EXIT.");
        }
        // Holds no work paragraphs in this shape, just the WORK-EXT added at the end for all
        // shapes.
        L.push_back("       WORK-RTN SECTION.");
    } else if (shape == Shape::Estate) {
        // The condition is tested before the first pass, so an input file found empty by the
        // opening read skips the work section.
        L.push_back("           PERFORM WORK-RTN UNTIL AT-EOF");
        L.insert(L.end(), mainEnd.begin(), mainEnd.end());
        L.push_back("       WORK-RTN SECTION.");
        // The 24 leaves room for a 19-line paragraph, the two closing lines and a little slack, so
        // a program with any work paragraph stays below n. With n = 1000, 41 paragraphs are added
        // and the result has 979 lines.
        for (size_t p = 0; L.size() + 24 < n; ++p) AddWorkParagraph(L, p, groups, parm);
    } else {
        // The lines left for the procedures, and what a chain costs beside its paragraphs.
        const size_t fixed = L.size() + mainEnd.size() + 3;
        // A target shorter than the fixed part gives 0 instead of wrapping round; the minimums
        // below still yield one paragraph.
        const size_t left = n > fixed ? n - fixed : 0;
        // Seven lines a level: three before the PERFORM, the PERFORM itself and three after it.
        // The one added is the main section's call of the chain.
        const size_t chainLines = kNestDepth * 7 + 1;
        size_t chains = 0, paragraphs = 0;
        if (shape == Shape::Flat) {
            // With n = 1000, 801 lines are left and 20 go to each paragraph with its PERFORM,
            // which gives 40 paragraphs.
            paragraphs = std::max<size_t>(1, left / (kWorkParagraphLines + 1));
        } else {
            // With 5000 lines left and chainParagraphs = 10, a chain costs 351 + 200 = 551 lines,
            // so there are 9.
            chains =
                chainParagraphs == 0
                    ? 1
                    : std::max<size_t>(1, left / (chainLines + chainParagraphs * (kWorkParagraphLines + 1)));
            // Chains are paid for first: 9 of them take 3159 of 5000 lines, and the other 1841
            // hold 92 paragraphs. A full chain is written even when n is too small for it, so a
            // short nested program exceeds n.
            paragraphs = std::max<size_t>(
                1, (left > chains * chainLines ? left - chains * chainLines : 0) / (kWorkParagraphLines + 1));
        }
        // The range excludes its end, so neighbouring chains can share a boundary without
        // performing a paragraph twice.
        auto performWork = [&](size_t from, size_t to) {
            for (size_t p = from; p < to; ++p) L.push_back("           PERFORM WORK-" + std::to_string(p));
        };
        auto nest = [](size_t c, int d) {
            char name[32];
            std::snprintf(name, sizeof name, "NEST-%zu-%02d", c, d);
            return std::string(name);
        };
        if (shape == Shape::Flat) {
            performWork(0, paragraphs);
        } else {
            for (size_t c = 0; c < chains; ++c) L.push_back("           PERFORM " + nest(c, 1));
        }
        L.insert(L.end(), mainEnd.begin(), mainEnd.end());
        // The flat shape has 0 chains, so the loop is skipped and the divisions by chains are not
        // reached.
        for (size_t c = 0; c < chains; ++c) {
            // Multiplying before dividing spreads the remainder and leaves no gaps: 92 paragraphs
            // over 9 chains give 0 to 10, 10 to 20 and so on up to 81 to 92.
            const size_t from = paragraphs * c / chains, to = paragraphs * (c + 1) / chains;
            for (int d = 1; d <= kNestDepth; ++d) {
                const std::string name = nest(c, d);
                L.insert(L.end(), {"       " + name + " SECTION.", "       " + name + "-010.",
                                   "           ADD 1 TO WK-READ"});
                if (d < kNestDepth)
                    L.push_back("           PERFORM " + nest(c, d + 1));
                else
                    performWork(from, to);
                // The period on its own line ends the sentence begun by ADD, so the PERFORM lines
                // between need none, however many there are.
                L.insert(L.end(), {"           .", "       " + name + "-EXT.", "           EXIT."});
            }
        }
        L.push_back("       WORK-RTN SECTION.");
        // Must cover the same numbers as the PERFORM lines written above, or a PERFORM would name
        // a paragraph that does not exist.
        for (size_t p = 0; p < paragraphs; ++p) AddWorkParagraph(L, p, groups, parm);
    }
    L.insert(L.end(), {"       WORK-EXT.", "           EXIT."});
    WriteCp932(path, L);
    // The count actually written, which can differ from n; copy members count as their COPY line,
    // not expanded.
    return L.size();
}

}  // namespace bench
