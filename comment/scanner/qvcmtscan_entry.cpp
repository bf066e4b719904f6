// The exported entry of the comment scanner library.
#include <new>

#include "comment/scanner/CQVXCommentScanner.h"
#include "comment/scanner/qvcmtscan.h"

// Turns a plain C call into one run of a local scanner, whose destructor cleans up before the
// result reaches the caller, and keeps std::bad_alloc from crossing the C interface.
extern "C" __attribute__((visibility("default"))) int CommentAnalyzer(const char* source, const char* output,
                                                                      const char* format) {
    if (!source || !output || !format) return QVCMTSCAN_BADARG;
    try {
        CQVXCommentScanner scanner;
        return scanner.Run(source, output, format);
    } catch (const std::bad_alloc&) {
        return QVCMTSCAN_SETUP;
    }
}
