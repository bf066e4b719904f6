// The section structure document: per program, its sections with what they
// perform (PERFORM ... THRU ranges included) and the CALLs they hold.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/progspec/CQVXSectionData.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"

namespace {

const char* Text(const char* s) {
    return s ? s : "";
}

bool IsLabel(const tagKTAPROCREFINFO* r) {
    return r && r->pLabel &&
           (r->pLabel->byKind == KTA_LABEL_SECTION || r->pLabel->byKind == KTA_LABEL_PARAGRAPH);
}

bool SameNames(const tagKTAPROCREFINFO* a, const tagKTAPROCREFINFO* b) {
    if (!a || !b || !a->pLabel || !b->pLabel) return false;
    return std::string(Text(a->pLabel->pszName)) == Text(b->pLabel->pszName) &&
           std::string(Text(a->pLabel->pszSection)) == Text(b->pLabel->pszSection);
}

// The section number of a label: a section's own, a paragraph's section.
int NumberOf(const tagKTAPROCNAMEINFO* label) {
    return label->byKind == KTA_LABEL_SECTION ? label->wSection : label->wOwner;
}

tagKTAPROCREFINFO* ThruEnd(tagKTAPROCREFINFO* start) {
    for (tagKTAPROCREFINFO* r = start ? start->pNext : nullptr; r; r = r->pNext)
        if (r->byThru == KTA_THRU_END) return r;
    return nullptr;
}

}  // namespace

int IsPerformRepeated(tagKTAPROCREFINFO* first, tagKTAPROCREFINFO*& current, int& thru) {
    if ((thru && current->byThru != KTA_THRU_START) || current->byThru == KTA_THRU_END) return 0;
    if (current->byThru == KTA_THRU_NONE) {
        for (tagKTAPROCREFINFO* r = first; r && r != current; r = r->pNext)
            if (IsLabel(r) && SameNames(r, current)) {
                current = current->pNext;
                return 1;
            }
        return 0;
    }
    tagKTAPROCREFINFO* end = ThruEnd(current);
    // A range that no reference ends is never taken for a repeat.
    if (!end) return 0;
    for (tagKTAPROCREFINFO* r = first; r && r != current; r = r->pNext) {
        if (r->byThru != KTA_THRU_START || !SameNames(r, current)) continue;
        for (tagKTAPROCREFINFO* q = r; q; q = q->pNext) {
            if (SameNames(q, end)) {
                thru = 0;
                current = end->pNext;
                return 1;
            }
            if (q != r && q->byThru == KTA_THRU_END) break;
        }
    }
    return 0;
}

int CQVXExtractCtrl::ExtractSecStr(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc, tagKTAMODULENAMEINFO* module,
                                   tagKTAPROGRAMINFO* program) {
    if (!doc || !module || !program) return 0;
    doc->SetSourceName(module->pszName);
    return AddSectionStr(api, doc, module, program) && AddNestedSectionStrs(api, doc, module, program) ? 1
                                                                                                       : 0;
}

int CQVXExtractCtrl::AddNestedSectionStrs(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc,
                                          tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    platform::WalkPath<int32_t>::Step step(m_NestedPath, program->nId);
    if (!step.Entered()) return NestedCycle();
    tagKTAPROGRAMINFO* nested = nullptr;
    int ok = api->KTAGetInternalProg(module, program, &nested);
    for (tagKTAPROGRAMINFO* p = nested; p && ok; p = p->pNext)
        ok = AddSectionStr(api, doc, module, p) && AddNestedSectionStrs(api, doc, module, p);
    api->KTADeleteInterface(KTA_KIND_PROGRAM, nested);
    return ok;
}

int CQVXExtractCtrl::AddSectionStr(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc, tagKTAMODULENAMEINFO* module,
                                   tagKTAPROGRAMINFO* program) {
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, program, nullptr, nullptr);
    const int wantFix = WantFixComment();
    doc->SectionStrList.push_back(std::make_unique<CQVXSectionStr>());
    CQVXSectionStr* element = doc->SectionStrList.back().get();
    const std::string name = DisplayName(program);
    element->SetProgName(name);
    if (m_bConvertJP) {
        std::string japanese;
        ConvertJapaneseName(0x1, program->pszName, japanese);
        element->SetProgNameJpn(japanese);
    }
    ProgramElementComment(api, &search, program, element, doc, 210020);

    auto root = std::make_unique<CQVXSectionData>();
    root->SetProgSecName(name);
    root->SetLevel(0);
    root->SetSymbol(program->byLevel == KTA_PROG_OUTERMOST ? 0 : 1);
    element->SectionList.push_back(std::move(root));

    tagKTAPROCNAMEINFO* labels = nullptr;
    int ok = api->KTAGetLabelInSourceUnit(module, program, KTA_KIND_PROGRAM, &labels);
    for (tagKTAPROCNAMEINFO* label = labels; label && ok; label = label->pNext) {
        if (label->byKind == KTA_LABEL_PARAGRAPH) continue;
        if (label->byKind != KTA_LABEL_SECTION) break;
        auto entry = std::make_unique<CQVXSectionData>();
        entry->SetProgSecName(Text(label->pszName));
        if (m_bConvertJP) {
            std::string japanese;
            ConvertJapaneseName(0x20, label->pszName, japanese);
            entry->SetProgSecNameJpn(japanese);
        } else if (m_bElementComment) {
            ok = SetSectionComment(api, &search, label, entry.get(), wantFix);
        }
        entry->SetLevel(1);
        entry->SetSymbol(2);
        entry->SetRange(1);
        element->SectionList.push_back(std::move(entry));
        if (ok) ok = AddPerformedSections(api, element, 1, &search, label, 2);
        if (ok) ok = AddCallsInLabel(api, element, 1, &search, label, 2);
    }
    api->KTADeleteInterface(KTA_KIND_LABEL, labels);
    return ok;
}

int CQVXExtractCtrl::AddPerformedSections(CQVXCobolAPI* api, CQVXSectionStr* element, int range,
                                          tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label, int level) {
    tagKTAPROCREFINFO* refs = nullptr;
    int ok = api->KTAGetChildLabelOfPerform(range, search, label, &refs);
    int active = 0, startKind = 0, startNumber = 0, endKind = 0, endNumber = 0;
    tagKTAPROCREFINFO* current = refs;
    while (current && ok) {
        if (!IsLabel(current)) {
            current = current->pNext;
            continue;
        }
        if (current->byThru == KTA_THRU_START) {
            active = 1;
            startKind = current->pLabel->byKind;
            startNumber = NumberOf(current->pLabel);
            tagKTAPROCREFINFO* end = ThruEnd(current);
            endKind = end && end->pLabel ? end->pLabel->byKind : 0;
            endNumber = end && end->pLabel ? NumberOf(end->pLabel) : 0;
        } else if (current->byThru == KTA_THRU_END) {
            active = startKind = startNumber = endKind = endNumber = 0;
        }
        if (IsPerformRepeated(refs, current, active)) {
            if (!active) startKind = startNumber = endKind = endNumber = 0;
            continue;
        }
        tagKTAPROCNAMEINFO* target = current->pLabel;
        if (active && target->byKind == KTA_LABEL_PARAGRAPH) {
            const int number = NumberOf(target);
            const bool taken = startKind == KTA_LABEL_SECTION ? number != startNumber && number == endNumber
                                                              : number == startNumber || number == endNumber;
            if (!taken) {
                current = current->pNext;
                continue;
            }
        }
        const int entryRange = active && target->byKind == KTA_LABEL_SECTION &&
                                       endKind == KTA_LABEL_PARAGRAPH && target->wSection == endNumber
                                   ? 2
                                   : 1;
        auto entry = std::make_unique<CQVXSectionData>();
        entry->SetProgSecName(Text(target->pszName));
        if (m_bConvertJP) {
            std::string japanese;
            ConvertJapaneseName(0x20, target->pszName, japanese);
            entry->SetProgSecNameJpn(japanese);
        }
        if (m_bElementComment) ok = SetSectionComment(api, search, target, entry.get(), m_bConvertJP ? 0 : 1);
        entry->SetLevel(level);
        if (target->byKind == KTA_LABEL_PARAGRAPH && target->pszSection)
            entry->SetParaName(QVXEngineString(IDS_QVX_PARA_OPEN) + target->pszSection +
                               QVXEngineString(IDS_QVX_PARA_CLOSE));
        const int symbol =
            element->SearchEqualSection(entry->GetProgSecName(), entry->GetParaName(), entryRange) ? 3 : 2;
        entry->SetSymbol(symbol);
        entry->SetThruType(current->byThru);
        entry->SetRange(entryRange);
        element->SectionList.push_back(std::move(entry));
        if (symbol == 2) {
            ok = AddPerformedSections(api, element, entryRange, search, target, level + 1);
            if (ok) ok = AddCallsInLabel(api, element, entryRange, search, target, level + 1);
        }
        current = current->pNext;
    }
    api->KTADeleteInterface(KTA_KIND_PROCREF, refs);
    return ok;
}

int CQVXExtractCtrl::AddCallsInLabel(CQVXCobolAPI* api, CQVXSectionStr* element, int range,
                                     tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label, int level) {
    tagKTACALLNAMEINFO* calls = nullptr;
    const int ok = api->KTAGetCallInfoInLabel(range, search, label, &calls);
    for (tagKTACALLNAMEINFO* call = ok ? calls : nullptr; call; call = call->pNext) {
        auto entry = std::make_unique<CQVXSectionData>();
        std::string text = Text(call->pszName);
        if (call->byCallKind == KTA_CALL_IDENTIFIER)
            text = QVXEngineString(IDS_QVX_CALL_IDENTIFIER) + text + ")";
        else if (!call->pProgram)
            text = QVXEngineString(IDS_QVX_CALL_UNKNOWN) + text + ")";
        entry->SetProgSecName(text);
        if (m_bConvertJP && call->pProgram) {
            std::string japanese;
            ConvertJapaneseName(0x1, call->pProgram->pszName, japanese);
            entry->SetCommentProgSecName(japanese);
        }
        if (m_bElementComment) SetCallSectionComment(api, search, call, entry.get(), m_bConvertJP ? 0 : 1);
        entry->SetLevel(level);
        entry->SetSymbol(4);
        element->SectionList.push_back(std::move(entry));
    }
    api->KTADeleteInterface(KTA_KIND_CALL, calls);
    return ok;
}

int CQVXExtractCtrl::SetSectionComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label,
                                       CQVXSectionData* entry, int wantFixComment) {
    CQVXCommentRule* rule = LoadCommentRules(5, 1);
    std::string text;
    if (!ReadCaiComments(api, search, label, KTA_KIND_LABEL, 21, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    int result = 1;
    if (wantFixComment) {
        std::string name;
        if (analyzer.GetFixComment(name))
            entry->SetCommentProgSecName(name);
        else
            result = RecordCommentError(error);
    }
    if (label->byFlags & KTA_LABEL_COMMENT) {
        if (analyzer.GetFlexComment(&entry->FlexComment, QVXEngineString(IDS_QVX_SECTION_NAME).c_str(),
                                    entry->GetProgSecName().c_str(), 1)) {
            result = 1;
            if (entry->FlexComment.GetLineList().size() == 1) entry->FlexComment.Free();
        } else {
            result = RecordCommentError(error);
        }
    }
    analyzer.Clear(&error);
    return result;
}

int CQVXExtractCtrl::SetCallSectionComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search,
                                           tagKTACALLNAMEINFO* call, CQVXSectionData* entry,
                                           int wantFixComment) {
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (wantFixComment && call->pProgram) {
        tagKTAPROGRAMINFO* program = call->pProgram;
        tagKTAMODULENAMEINFO* calleeModule = nullptr;
        if (!api->KTAGetModuleOfSourceUnit(program, KTA_KIND_PROGRAM, &calleeModule)) return 0;
        tagKTASEARCHINFO calleeSearch;
        MakeSearchInfo(&calleeSearch, calleeModule, program, nullptr, nullptr);
        const bool entryPoint = program->byLevel == KTA_PROG_ENTRY;
        const int commentKind = program->byLevel == KTA_PROG_OUTERMOST ? 1 : entryPoint ? 23 : 2;
        CQVXCommentRule* rule = LoadCommentRules(entryPoint ? 6 : 1, 1);
        std::string text;
        int ok =
            ReadCaiComments(api, &calleeSearch, program, KTA_KIND_PROGRAM, commentKind, nullptr, rule, text);
        if (ok) {
            std::string name;
            if (!analyzer.Analyze(&error, rule, text.c_str())) {
                ok = RecordCommentError(error);
            } else {
                if (analyzer.GetFixComment(name))
                    entry->SetCommentProgSecName(name);
                else
                    ok = RecordCommentError(error);
                analyzer.Clear(&error);
            }
        }
        api->KTADeleteInterface(KTA_KIND_MODULE, calleeModule);
        if (!ok) return 0;
    }
    CQVXCommentRule* rule = LoadCommentRules(4, 1);
    std::string text;
    if (!ReadCaiComments(api, search, call, KTA_KIND_CALL, 22, nullptr, rule, text))
        return RecordCommentError(error);
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    if (!analyzer.GetFlexComment(&entry->FlexComment, QVXEngineString(IDS_QVX_CALL_NAME).c_str(),
                                 Text(call->pszName), 1))
        return RecordCommentError(error);
    if (entry->FlexComment.GetLineList().size() == 1) entry->FlexComment.Free();
    analyzer.Clear(&error);
    return 1;
}
