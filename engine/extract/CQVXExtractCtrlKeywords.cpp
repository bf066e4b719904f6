// Comments of program elements and document keywords: the comment name and
// flexible comment of an element, and the keyword values of a document,
// from the driver's analysers or from the program's own comment.
#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/lists/CQVXListDocClass.h"
#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocFile.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "docdata/progspec/CQVXInterfaceDef.h"
#include "docdata/progspec/CQVXModuleDef.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/CQVXSpcDocClassDef.h"
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocDataRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocMethodInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "docdata/progspec/CQVXSpcDocModStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "request/CQVXRefOption.h"

namespace {

// The keyword list of a design document and the origin of its
// keywords; null for a number without keywords.
CQVXOOpKeywordArray* KeywordsOf(CQVXSpcDocData* doc, int docNo, int& origin) {
    // The number alone decides the cast, so it must match the real class of doc; a mismatch is
    // undefined behaviour that nothing here detects. When null is returned, origin keeps the
    // caller's value. For example, 510020 sets origin to 11 and yields the keywords of the file
    // record layout.
    if (!doc) return nullptr;
    switch (docNo) {
        case 210010: origin = 5; return &static_cast<CQVXSpcDocModDef*>(doc)->Keywords;
        case 210020: origin = 5; return &static_cast<CQVXSpcDocSecStr*>(doc)->Keywords;
        case 210030: origin = 5; return &static_cast<CQVXSpcDocInterfaceDef*>(doc)->Keywords;
        case 210040: origin = 5; return &static_cast<CQVXSpcDocModStr*>(doc)->Keywords;
        case 510010: origin = 11; return &static_cast<CQVXSpcDocFileAreaDef*>(doc)->Keywords;
        case 510020: origin = 11; return &static_cast<CQVXSpcDocFileRecordLayout*>(doc)->Keywords;
        case 610010: origin = 6; return &static_cast<CQVXSpcDocClassDef*>(doc)->Keywords;
        case 610020: origin = 6; return &static_cast<CQVXSpcDocMethodInterfaceDef*>(doc)->Keywords;
        case 910010: origin = 14; return &static_cast<CQVXSpcDocDataAreaDef*>(doc)->Keywords;
        case 910020: origin = 14; return &static_cast<CQVXSpcDocDataRecordLayout*>(doc)->Keywords;
        default: return nullptr;
    }
}

}  // namespace

// Clears the whole block first, so a reused block carries nothing over from an earlier search. The
// pointers are only borrowed: the structures must outlive the block.
void MakeSearchInfo(tagKTASEARCHINFO* block, tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                    tagKTACLASSINFO* cls, tagKTAMETHODINFO* method) {
    *block = tagKTASEARCHINFO{};
    block->pModule = module;
    block->pProgram = program;
    block->pClass = cls;
    block->pMethod = method;
}

// Always returns 0, so that a caller can record the error and fail in one return statement. The
// rule's own codes are kept in separate members beside the run's general error.
int CQVXExtractCtrl::RecordCommentError(const tagQCRERRORINFO& error) {
    m_nRuleCode = error.nCode;
    m_nRuleDetail = error.nDetail;
    SetError('j', 0x70000, 0x70001, 0);
    return 0;
}

// Gives 0 only when both flags are set, because the converted Japanese name then takes the place
// of the comment name. With conversion on but element comments off it gives 1, which has no effect
// in callers that test m_bElementComment first.
int CQVXExtractCtrl::WantFixComment() const {
    return m_bConvertJP && m_bElementComment ? 0 : 1;
}

// The element arrives untyped and docNo picks its class, so the two must agree. A null name leaves
// the element's comment name as it was, and a number outside the three cases counts as success
// with nothing set.
int CQVXExtractCtrl::SetElementTexts(void* element, int docNo, const std::string* name,
                                     CQVXCommentAnalyzer& a, tagQCRERRORINFO& error) {
    CQVXFlexComment* flex = nullptr;
    switch (docNo) {
        case 210010: {
            auto* e = static_cast<CQVXModuleDef*>(element);
            if (name) e->SetCommentProgName(*name);
            flex = &e->FlexComment;
            break;
        }
        case 210020: {
            auto* e = static_cast<CQVXSectionStr*>(element);
            if (name) e->SetCommentProgName(*name);
            flex = &e->FlexComment;
            break;
        }
        case 210030: {
            auto* e = static_cast<CQVXInterfaceDef*>(element);
            if (name) e->SetCommentProgName(*name);
            flex = &e->FlexComment;
            break;
        }
        default: return 1;
    }
    // The name is already stored at this point, so a failure here leaves the element with its name
    // but reports 0.
    if (!a.GetFlexComment(flex, 1)) {
        RecordCommentError(error);
        return 0;
    }
    return 1;
}

// Uses the analyser that the driver has already prepared. Having no analyser, or a number without
// element texts, is a success, so the caller still goes on to the keywords.
int CQVXExtractCtrl::SetElementComment(void* element, int docNo, int wantFixComment) {
    if (docNo != 210010 && docNo != 210020 && docNo != 210030) return 1;
    tagQCRERRORINFO error{};
    if (!m_pElementAnalyzer) return 1;
    std::string name;
    // A failed comment name ends the method before the flexible comment is tried;
    // SetElementCommentFromSource, by contrast, records the error and carries on.
    if (wantFixComment && !m_pElementAnalyzer->GetFixComment(name)) return RecordCommentError(error);
    return SetElementTexts(element, docNo, wantFixComment ? &name : nullptr, *m_pElementAnalyzer, error);
}

// Returns 0 only when the comment text cannot be read. Failures in analysing it are recorded but
// still give 1, so ProgramElementComment continues with the document keywords.
int CQVXExtractCtrl::SetElementCommentFromSource(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* element,
                                                 int docNo, int wantFixComment) {
    CQVXCommentRule* rule = LoadCommentRules(1, 1);
    std::string text;
    if (!ReadCaiComments(api, search, search->pProgram, KTA_KIND_PROGRAM, 2, nullptr, rule, text)) return 0;
    if (docNo != 210010 && docNo != 210020 && docNo != 210030) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) {
        RecordCommentError(error);
        return 1;
    }
    std::string name;
    bool haveName = false;
    if (wantFixComment) {
        if (analyzer.GetFixComment(name))
            haveName = true;
        else
            RecordCommentError(error);
    }
    // The result can be ignored because SetElementTexts records its own error. The name is passed
    // only if it was really obtained, so a failed lookup does not overwrite the element's name
    // with an empty string.
    SetElementTexts(element, docNo, haveName ? &name : nullptr, analyzer, error);
    analyzer.Clear(&error);
    return 1;
}

// Replaces the list with the request's keywords for this origin, then looks up a value for each by
// name. Take three keywords of which the second fails: with stopAtFailure the method returns at
// once and only the first has its value; without it the first and third are filled, and the result
// is still 0.
int CQVXExtractCtrl::FillKeywords(CQVXOOpKeywordArray& list, int origin, CQVXCommentAnalyzer& analyzer,
                                  bool stopAtFailure) {
    list = m_pRefOption->GetCommentKeyword(origin);
    int result = 1;
    for (int i = 0; i < list.GetSize(); ++i) {
        std::string value;
        if (analyzer.GetValue(value, list.GetAt(i).GetKeywordName()) != 1) {
            tagQCRERRORINFO error{};
            RecordCommentError(error);
            result = 0;
            if (stopAtFailure) return 0;
            continue;
        }
        // The value is set on a copy, so it reaches the list only through SetAt.
        CQVXOOpKeyword keyword = list.GetAt(i);
        keyword.SetKeywordValue(value);
        list.SetAt(i, keyword);
    }
    return result;
}

int CQVXExtractCtrl::SetDocKeywords(CQVXSpcDocData* doc, int docNo) {
    int origin = 0;
    CQVXOOpKeywordArray* list = KeywordsOf(doc, docNo, origin);
    if (!list || !m_pKeywordAnalyzer) return 1;
    return FillKeywords(*list, origin, *m_pKeywordAnalyzer, true);
}

// Only an outermost program supplies document keywords; for other levels, and when no comment can
// be read, the method reports success and leaves the document unchanged.
int CQVXExtractCtrl::SetDocKeywordsFromSource(CQVXCobolAPI* api, tagKTASEARCHINFO* search,
                                              CQVXSpcDocData* doc, int docNo) {
    if (!search->pProgram || search->pProgram->byLevel != KTA_PROG_OUTERMOST) return 1;
    CQVXCommentRule* rule = LoadCommentRules(1, 2);
    std::string text;
    if (!ReadCaiComments(api, search, search->pProgram, KTA_KIND_PROGRAM, 1, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    int result = 1;
    int origin = 0;
    // KeywordsOf knows more numbers than these three, but only these take their keywords from a
    // program's own comment.
    if (docNo == 210010 || docNo == 210020 || docNo == 210030) {
        CQVXOOpKeywordArray* list = KeywordsOf(doc, docNo, origin);
        if (list) result = FillKeywords(*list, origin, analyzer, false);
    }
    analyzer.Clear(&error);
    return result;
}

// The number is used twice: first to choose the keyword origin, then to choose the list class that
// receives the values. Numbers without keywords return 1 untouched.
int CQVXExtractCtrl::AddListCommentKeywords(CQVXDocData* list, int docNo) {
    int origin = 0;
    switch (docNo) {
        case 220010:
        case 220020: origin = 5; break;
        case 520010: origin = 11; break;
        case 620010: origin = 6; break;
        case 820010:
        case 920010: origin = 14; break;
        default: return 1;
    }
    const CQVXOOpKeywordArray keywords = m_pRefOption->GetCommentKeyword(origin);
    for (int i = 0; i < keywords.GetSize(); ++i) {
        std::string value;
        // Stops at the first keyword without a value, and also when there is no analyser; values
        // added before that stay in the row.
        if (!m_pElementAnalyzer || !m_pElementAnalyzer->GetValue(value, keywords.GetAt(i).GetKeywordName())) {
            tagQCRERRORINFO error{};
            return RecordCommentError(error);
        }
        const std::string id = keywords.GetAt(i).GetKeywordID();
        switch (docNo) {
            case 220010: static_cast<CQVXListDocProg*>(list)->AddCommentData(id, value); break;
            case 220020: static_cast<CQVXListDocMod*>(list)->AddCommentData(id, value); break;
            case 520010: static_cast<CQVXListDocFile*>(list)->AddCommentData(id, value); break;
            case 620010: static_cast<CQVXListDocClass*>(list)->AddCommentData(id, value); break;
            // Both 820010 and 920010 end up here, so the common-area list must be a
            // CQVXListDocCopy just like the copy list.
            default: static_cast<CQVXListDocCopy*>(list)->AddCommentData(id, value); break;
        }
    }
    return 1;
}

// Chooses the source of the texts. The driver's analysers serve the program it is working on; any
// other program has its own comment read through the search block, which must therefore point to
// that program.
void CQVXExtractCtrl::ProgramElementComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search,
                                            tagKTAPROGRAMINFO* program, void* element, CQVXSpcDocData* doc,
                                            int docNo) {
    const int wantFix = WantFixComment();
    // Under output style 1 the main program counts as current, otherwise the outermost one does.
    // An outermost program that is not a main program thus uses the driver's analysers under style
    // 2 but its own comment under style 1.
    const bool current =
        m_byOutputStyle == 1 ? program->byKind == KTA_PROG_MAIN : program->byLevel == KTA_PROG_OUTERMOST;
    if (current) {
        // A 0 from the element comment also skips the document keywords, in this branch and in the
        // other.
        if (m_bElementComment && !SetElementComment(element, docNo, wantFix)) return;
        if (m_bKeywordComment) SetDocKeywords(doc, docNo);
    } else {
        if (m_bElementComment && !SetElementCommentFromSource(api, search, element, docNo, wantFix)) return;
        if (m_bKeywordComment) SetDocKeywordsFromSource(api, search, doc, docNo);
    }
}
