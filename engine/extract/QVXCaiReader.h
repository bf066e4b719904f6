// One read of an element's comment texts through the comment-file library.
#pragma once

#include <string>

struct QVXCaiResult {
    int ok = 1;    // 0 when the library failed (code and detail say why)
    int code = 0;  // the library's error code and detail
    int detail = 0;
};

// Appends the pre-comment, the line comment and the post-comment of the
// element at that line to text, each that the library gives.
QVXCaiResult ReadCaiText(const std::string& commentFile, int commentKind, int line, int flags,
                         std::string& text);
