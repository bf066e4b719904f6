// Test sources that the front end analyses with errors and still documents:
// a missing copy member, statements it cannot read, a copy member that copies
// itself and an error inside a copy member.
#pragma once

#include <string>
#include <vector>

namespace kcobolc_test {

// Holds a fixed table of small COBOL programs, each with its copy members and the errors expected
// from analysing it. A text is one string of adjacent literals, one literal per source line, so
// adding or removing a line shifts the line numbers its diagnostics must give. Each program goes
// on after its fault, which gives the analysis something left to document.
struct SourceFile {
    const char* name;
    const char* text;
};

// The program's name stands twice, in source and in the first entry of files, and both must agree.
// A COPY statement names a member without its extension: COPY ERRREC goes with the entry
// ERRREC.cpy.
struct TolerantCase {
    const char* source;                    // the program (first of files)
    std::vector<SourceFile> files;         // the program and its copy members
    // Lines count inside the named file, comment lines included: ERRREC.cpy(3) is the VALUE line,
    // after the comment and the 01 level.
    std::vector<std::string> diagnostics;  // "FILE(line): E text" parts, FILE a name in the folder
};

// The table is built on the first call and lives until the program ends, so callers may keep
// references into it.
inline const std::vector<TolerantCase>& TolerantCases() {
    static const std::vector<TolerantCase> cases{
        {"NOCOPY.cob",
         {{"NOCOPY.cob",
           "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. NOCOPY.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "       01  NC-BEFORE PIC X(4).\n"
           "           COPY NOSUCH.\n"
           "       01  NC-AFTER PIC 9(3).\n"
           "       PROCEDURE DIVISION.\n"
           "       NC-MAIN.\n"
           "           MOVE NC-BEFORE TO NC-AFTER\n"
           "           CALL \"NCSUB\" USING NC-AFTER\n"
           "           GOBACK.\n"}},
         {"NOCOPY.cob(6): E the copy library member NOSUCH is not found"}},
        {"BADSTMT.cob",
         {{"BADSTMT.cob",
           "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. BADSTMT.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "       01  BS-A PIC 9.\n"
           "       PROCEDURE DIVISION.\n"
           "       BS-MAIN.\n"
           "           MOVE 1 TO BS-A.\n"
           "           FROBNICATE BS-A WITH GUSTO.\n"
           "           )) BS-A.\n"
           "           CALL \"BSSUB\" USING BS-A.\n"
           "       BS-NEXT.\n"
           "           PERFORM BS-MAIN.\n"
           "           GOBACK.\n"}},
         {"BADSTMT.cob(9): E the statement cannot be analysed from FROBNICATE",
          "BADSTMT.cob(10): E the statement cannot be analysed from )"}},
        {"SELFCPY.cob",
         {{"SELFCPY.cob",
           "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. SELFCPY.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "           COPY SELFREC.\n"
           "       PROCEDURE DIVISION.\n"
           "           DISPLAY SR-A.\n"},
          {"SELFREC.cpy",
           "       01  SR-REC.\n"
           "           05  SR-A PIC X.\n"
           "           COPY SELFREC.\n"}},
         {"SELFREC.cpy(3): E the copy library member SELFREC copies itself"}},
        {"ERRCPY.cob",
         {{"ERRCPY.cob",
           "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. ERRCPY.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "           COPY ERRREC.\n"
           "       01  EC-LAST PIC X.\n"
           "       PROCEDURE DIVISION.\n"
           "           DISPLAY ER-B EC-LAST.\n"},
          {"ERRREC.cpy",
           "      * a record with one fault\n"
           "       01  ER-REC.\n"
           "           05  ER-A PIC X VALUE.\n"
           "           05  ER-B PIC X(2).\n"}},
         {"ERRREC.cpy(3): E VALUE is not followed by a literal"}},
    };
    return cases;
}

}  // namespace kcobolc_test
