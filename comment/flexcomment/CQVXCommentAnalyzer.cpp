// Comment analysis of one element's comment text with a comment rule.
#include "comment/flexcomment/CQVXCommentAnalyzer.h"

#include "comment/flexcomment/CQVXCommentRule.h"
#include "comment/flexcomment/CQVXFlexComment.h"
#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPatternNode.h"
#include "comment/grammar/FlxTree.h"

// Runs a rule over one comment text, keeps the resulting document and answers keyword queries from
// its tree. Analyze stores the document, GetValue and GetFixComment read it, and GetFlexComment
// has printable lines built from it. One object holds one result at a time, so Clear must come
// between two analyses. The rule is only borrowed, and GetFixComment still asks it for the name
// keyword.
CQVXCommentAnalyzer::~CQVXCommentAnalyzer() {
    if (m_pDocument) Clear(nullptr);
}

int CQVXCommentAnalyzer::Analyze(tagQCRERRORINFO* err, CQVXCommentRule* rule, const char* text) {
    QCRClearError(err);
    // Tested before the rule, so a null rule on an object that still holds a result reports the
    // state error, not the argument error.
    if (m_pDocument) {
        QCRSetError(err, QCR_ERR_STATE, QCR_ERR_OTHER);
        return 0;
    }
    if (!rule) {
        QCRSetError(err, QCR_ERR_ARGUMENT, QCR_ERR_NOPATH);
        return 0;
    }
    m_pRule = rule;
    FlxError fe;
    m_pDocument = rule->Analyze(text ? text : "", &fe);
    if (!m_pDocument) {
        QCRMapFlxError(err, fe.Code);
        return 0;
    }
    return 1;
}

int CQVXCommentAnalyzer::Clear(tagQCRERRORINFO* err) {
    QCRClearError(err);
    if (!m_pDocument) return 1;
    m_pRule = nullptr;
    FlxError fe;
    // The outcome is kept aside because the document is deleted and the pointer reset even when
    // Free fails; a new Analyze is possible either way.
    const int freed = m_pDocument->Free(&fe);
    delete m_pDocument;
    m_pDocument = nullptr;
    if (!freed) {
        QCRMapFlxError(err, fe.Code);
        return 0;
    }
    return 1;
}

int CQVXCommentAnalyzer::GetValue(std::string& out, const std::string& keyword) const {
    out.clear();
    if (!m_pDocument) return 0;
    FlxTree* tree = m_pDocument->GetTree();
    FlxTreeFind find;
    tree->InitFind(tree->GetRoot(), keyword, &find);
    FlxTreeItem* item = find.FindNext();
    // An absent keyword is a success with empty text; 0 is left for a missing analysis and for
    // repeated keywords.
    if (!item) return 1;
    auto* node = static_cast<FlxDocumentNode*>(item->Data);
    if (node && node->PatternNode && node->PatternNode->Repeat == "YES") return 0;
    if (node) out = QVXStripLineBreak(node->Value);
    return 1;
}

std::string CQVXCommentAnalyzer::GetValue(const std::string& keyword) const {
    std::string out;
    if (!GetValue(out, keyword)) out.clear();
    return out;
}

int CQVXCommentAnalyzer::GetFixComment(std::string& out) const {
    if (!m_pDocument) return 0;
    // Without a name keyword the call succeeds and leaves out untouched, whereas GetValue would
    // clear it.
    if (!m_pRule || !m_pRule->HasFixComment()) return 1;
    return GetValue(out, m_pRule->GetFixCommentKeyword());
}

int CQVXCommentAnalyzer::GetFlexComment(CQVXFlexComment* flex, int unused) const {
    if (!m_pDocument || !flex) return 0;
    flex->Create(m_pDocument, unused);
    return 1;
}

int CQVXCommentAnalyzer::GetFlexComment(CQVXFlexComment* flex, const char* first, const char* second,
                                        int unused) const {
    if (!GetFlexComment(flex, unused)) return 0;
    auto* line = new CQVXFlexCommentLine(CQVXFlexCommentLine::SIMPLE);
    flex->AddHead(line);
    line->AddColumn(std::string(first ? first : ""));
    line->AddColumn(std::string(second ? second : ""));
    return 1;
}
