// Records of a comment file (.cai), as the comment scanner lays them out.
#pragma once

#include <string>
#include <vector>

namespace outside::qvcmtapi {

struct CaiRecord {
    long long line = 0;
    unsigned kind = 0;
    std::string text;

    bool IsMark() const { return (kind & 0x70000u) != 0; }
    bool IsCommentLine() const { return (kind & 0xFu) == 0x2 && !IsMark(); }
    bool HasInlineComment() const { return (kind & 0xFu) == 0x4; }
    bool IsBlank() const { return text.find_first_not_of(' ') == std::string::npos; }
};

enum class CaiStatus { ok, open, format };

// Reads every record after the header. errnoOut gets errno of a failed open
// (EINVAL for what is no regular file or too large), why the reason in words.
CaiStatus ReadCaiFile(const std::string& path, std::vector<CaiRecord>& records, int* errnoOut = nullptr,
                      std::string* why = nullptr);

// The three texts of an element (pre-comment, line comment, post-comment).
struct CaiTexts {
    std::string pre, line, post;
};
CaiTexts AttributeComments(const std::vector<CaiRecord>& records, int commentKind, long long line, int flags);
// Every comment text of the file in line order, each line ended by CR LF.
std::string AllCommentText(const std::vector<CaiRecord>& records);

}  // namespace outside::qvcmtapi
