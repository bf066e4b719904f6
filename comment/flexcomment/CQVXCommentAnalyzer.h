// Applies a comment rule to one comment text and answers questions about the
// result: keyword values, the element's name and the flexible comment.
#pragma once

#include <string>

#include "comment/flexcomment/tagQCRERRORINFO.h"

class CQVXCommentRule;
class CQVXFlexComment;
class FlxDocument;

class CQVXCommentAnalyzer {
public:
    CQVXCommentAnalyzer() = default;
    ~CQVXCommentAnalyzer();
    // The analyser owns its result; copies would free it twice.
    CQVXCommentAnalyzer(const CQVXCommentAnalyzer&) = delete;
    CQVXCommentAnalyzer& operator=(const CQVXCommentAnalyzer&) = delete;

    int IsAnalyzed() const { return m_pDocument ? 1 : 0; }
    // The rule must outlive the analysis.
    int Analyze(tagQCRERRORINFO* err, CQVXCommentRule* rule, const char* text);
    int Clear(tagQCRERRORINFO* err);

    int GetValue(std::string& out, const std::string& keyword) const;
    std::string GetValue(const std::string& keyword) const;
    int GetFixComment(std::string& out) const;
    int GetFlexComment(CQVXFlexComment* flex, int unused) const;
    // As above, then a SIMPLE line of the two texts at the head.
    int GetFlexComment(CQVXFlexComment* flex, const char* first, const char* second, int unused) const;

private:
    CQVXCommentRule* m_pRule = nullptr;
    FlxDocument* m_pDocument = nullptr;
};
