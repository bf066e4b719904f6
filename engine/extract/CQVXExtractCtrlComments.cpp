// Comment sources of the extraction: the comment rules of a run, loaded on
// first use, and the comment text of one element from its comment file.
#include "comment/flexcomment/CQVXCommentRule.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXCaiReader.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXCommentFile.h"

namespace {

using qvextract::Text;

// Where the element was written and its line, by the element kind.
struct ElementPlace {
    bool inCopy = false;
    int line = 0;
};

ElementPlace PlaceOf(void* element, uint8_t kind) {
    ElementPlace p;
    switch (kind) {
        case KTA_KIND_PROGRAM: {
            auto* e = static_cast<tagKTAPROGRAMINFO*>(element);
            p = {e->wInCopy != 0, e->nLine};
            break;
        }
        case KTA_KIND_CLASS: {
            auto* e = static_cast<tagKTACLASSINFO*>(element);
            p = {e->wInCopy != 0, e->nLine};
            break;
        }
        case KTA_KIND_METHOD: {
            auto* e = static_cast<tagKTAMETHODINFO*>(element);
            p = {e->wInCopy != 0, e->nLine};
            break;
        }
        // For a COPY statement the nesting flag serves as the in-copy flag: only a nested one was
        // itself written inside another copy.
        case KTA_KIND_COPY: {
            auto* e = static_cast<tagKTACOPYINFO*>(element);
            p = {e->wNested != 0, e->nLine};
            break;
        }
        case KTA_KIND_CALL: {
            auto* e = static_cast<tagKTACALLNAMEINFO*>(element);
            p = {e->wInCopy != 0, e->nLine};
            break;
        }
        case KTA_KIND_FILE: {
            auto* e = static_cast<tagKTAFILEINFO*>(element);
            p = {e->wInCopy != 0, e->nLine};
            break;
        }
        case KTA_KIND_DATAITEM: {
            auto* e = static_cast<tagKTADATAITEMINFO*>(element);
            p = {e->wInCopy != 0, e->nLine};
            break;
        }
        case KTA_KIND_LABEL: {
            auto* e = static_cast<tagKTAPROCNAMEINFO*>(element);
            p = {e->wInCopy != 0, e->nLine};
            break;
        }
        default: break;
    }
    return p;
}

}  // namespace

// Kinds count from 1 and slots from 0, so kind 1 uses slot 0. Selector 1 picks the element table
// and its grammar; every other value picks the keyword pair. The extractor keeps ownership, and
// the returned pointer is good until ReleaseCommentRules resets the slot.
CQVXCommentRule* CQVXExtractCtrl::LoadCommentRules(int elementKind, int selector) {
    if (elementKind < 1 || elementKind > kCommentKinds) return nullptr;
    auto& table = selector == 1 ? m_pElementRules : m_pKeywordRules;
    const std::string& grammar = selector == 1 ? m_strElementRuleFile : m_strKeywordRuleFile;
    auto& slot = table[elementKind - 1];
    // The slot is filled before the pattern is loaded, so a grammar that fails is tried and
    // reported once; later calls return the same object. A non-null result therefore does not
    // prove a successful load; the failure shows in SetError and the two rule codes.
    if (!slot) {
        slot = std::make_unique<CQVXCommentRule>();
        tagQCRERRORINFO error{};
        if (!slot->LoadPattern(&error, grammar.c_str(), elementKind, selector)) {
            m_nRuleCode = error.nCode;
            m_nRuleDetail = error.nDetail;
            SetError('j', 0x70000, 0x70001, 0);
        }
    }
    return slot.get();
}

void CQVXExtractCtrl::ReleaseCommentRules() {
    for (auto* table : {&m_pElementRules, &m_pKeywordRules})
        for (auto& rule : *table) {
            // Rules are loaded on demand, so slots of kinds that were never asked for are still
            // empty.
            if (!rule) continue;
            tagQCRERRORINFO error{};
            rule->Unload(&error);
            rule.reset();
        }
}

// Picks the source file the element was written in, derives the comment file from it and reads the
// text at the element's line. The result is 0 only when the API lookup for that source fails; a
// null element gives 1 with empty text.
int CQVXExtractCtrl::ReadCaiComments(CQVXCobolAPI* api, void* search, void* element, uint8_t elementKind,
                                     int commentKind, void* state, void* rule, std::string& text) {
    (void)state;  // the comment-file state is the extractor's own (m_nCaiCode, m_nCaiDetail)
    text.clear();
    m_nCaiCode = m_nCaiDetail = 0;
    if (!element) return 1;
    auto* block = static_cast<tagKTASEARCHINFO*>(search);
    const ElementPlace place = PlaceOf(element, elementKind);

    std::string source;
    // Kind 33 reads the element as a copy record whatever elementKind says, and takes the comments
    // of the copied file rather than of the file holding the statement.
    if (commentKind == 33) {
        source = Text(static_cast<tagKTACOPYINFO*>(element)->pszPath);
    } else if (place.inCopy) {
        tagKTACOPYINFO* copy = nullptr;
        if (!api || !api->KTAGetCopyNameOfData(block, element, elementKind, &copy)) return 0;
        // The path is copied into source before the record is handed back to the API. Finding no
        // copy is not a failure; source then stays empty.
        if (copy) {
            source = Text(copy->pszPath);
            api->KTADeleteInterface(KTA_KIND_COPY, copy);
        }
    } else {
        // This cast is made for every kind, but the pointer is only dereferenced after the kind
        // test in the next condition has passed.
        auto* method = static_cast<tagKTAMETHODINFO*>(element);
        if (elementKind == KTA_KIND_METHOD && (method->byFlags & KTA_METHOD_SEPARATE) &&
            !(method->byFlags & KTA_METHOD_PROTOTYPE)) {
            tagKTAMODULENAMEINFO* own = nullptr;
            if (!api || !api->KTAGetModuleOfSourceUnit(method, KTA_KIND_METHOD, &own)) return 0;
            if (own) {
                source = Text(own->pszName);
                api->KTADeleteInterface(KTA_KIND_MODULE, own);
            }
        } else if (block && block->pModule) {
            source = Text(block->pModule->pszName);
        }
    }

    // One name per source path, shared with the comment scanner.
    const std::string commentFile = GetCommentFilePath(m_strCommentFolder, source);
    // Kind 20 needs no rule and always passes 4. Otherwise bit 1 stands for a pre-comment and bit
    // 2 for a post-comment: a rule with both gives 3, a null rule gives 0.
    int flags = 4;
    if (commentKind != 20) {
        auto* r = static_cast<CQVXCommentRule*>(rule);
        flags = (r && r->HasPreComment() ? 1 : 0) | (r && r->HasPostComment() ? 2 : 0);
    }
    const QVXCaiResult read = ReadCaiText(commentFile, commentKind, place.line, flags, text);
    // A failed read is recorded in the codes and through SetError, yet the method still returns 1,
    // so callers must not take 1 as proof that text was read.
    if (!read.ok) {
        m_nCaiCode = read.code;
        m_nCaiDetail = read.detail;
        SetError('i', 0x70000, 0x70001, 0);
    }
    return 1;
}
