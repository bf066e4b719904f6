// C interface of the comment scanner library, loaded by name as
// "qvcmtscan.dll" and called once per COBOL source.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Scans source and writes its comment file to output. format is a 4-byte
// record: source form (0x10 variable, 0x11 fixed, 0x12 free), tab stops
// (0x21 every 8, 0x20 every 4), shift-code columns (0x30 counted, 0x31 not),
// and 0x40; other byte values take the first default.
int CommentAnalyzer(const char* source, const char* output, const char* format);
typedef int (*QVXCommentAnalyzerProc)(const char* source, const char* output, const char* format);

#ifdef __cplusplus
}
#endif

// Results of CommentAnalyzer.
enum {
    QVCMTSCAN_OK = 0,
    QVCMTSCAN_BADARG = 1,
    QVCMTSCAN_SETUP = 2,
    QVCMTSCAN_SRC_OPEN = 3,
    QVCMTSCAN_SRC_CLOSE = 4,
    QVCMTSCAN_OUT_OPEN = 5,
    QVCMTSCAN_OUT_WRITE = 6,
    QVCMTSCAN_OUT_CLOSE = 7,
    QVCMTSCAN_TMP_OPEN = 8,
    QVCMTSCAN_TMP_WRITE = 9,
    QVCMTSCAN_TMP_CLOSE = 10,
};
