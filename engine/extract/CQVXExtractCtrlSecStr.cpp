// The section structure document: per program, its sections with what they
// perform (PERFORM ... THRU ranges included) and the CALLs they hold.
#include <memory>
#include <string>
#include <vector>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/progspec/CQVXSectionData.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"

namespace {

using qvextract::Text;

// A null reference or a null pLabel gives false, so code past this test can read r->pLabel freely.
// Labels that are neither sections nor paragraphs are turned away as well.
bool IsLabel(const tagKTAPROCREFINFO* r) {
    return r && r->pLabel &&
           (r->pLabel->byKind == KTA_LABEL_SECTION || r->pLabel->byKind == KTA_LABEL_PARAGRAPH);
}

// The section number of a label: a section's own, a paragraph's section.
int NumberOf(const tagKTAPROCNAMEINFO* label) {
    return label->byKind == KTA_LABEL_SECTION ? label->wSection : label->wOwner;
}

// Returns the nearest range end behind start, never start itself. Null comes back for a null start
// or when the list runs out first, so callers must test the result.
tagKTAPROCREFINFO* ThruEnd(tagKTAPROCREFINFO* start) {
    for (tagKTAPROCREFINFO* r = start ? start->pNext : nullptr; r; r = r->pNext)
        if (r->byThru == KTA_THRU_END) return r;
    return nullptr;
}

// The names of a reference's label and of its section, as one key.
std::string NamesKey(const tagKTAPROCREFINFO* r) {
    std::string key = Text(r->pLabel->pszName);
    // The zero byte keeps the two names apart: without it, "AB" in section "C" and "A" in section
    // "BC" would both give "ABC".
    key += '\0';
    key += Text(r->pLabel->pszSection);
    return key;
}

// The key is directed: it pairs the label a range starts at with one label inside that range, so A
// with B differs from B with A.
std::string RangeKey(const tagKTAPROCREFINFO* start, const tagKTAPROCREFINFO* taken) {
    return NamesKey(start) + '\0' + NamesKey(taken);
}

}  // namespace

// Indexes the references before current and stops at it, so current never counts as its own
// repeat. m_next only moves forward, which makes many queries cost one pass over the list. Queries
// must therefore come in list order: asking about a reference already passed would run m_next to
// the end and index later references too.
void QVXPerformRepeats::TakeUpTo(tagKTAPROCREFINFO* current) {
    for (; m_next && m_next != current; m_next = m_next->pNext) {
        tagKTAPROCREFINFO* r = m_next;
        // Range starts, ends and labels between them are entered here too, so after PERFORM A THRU
        // C a plain PERFORM of one of the listed labels counts as a repeat.
        if (IsLabel(r)) m_labels.insert(NamesKey(r));
        if (r->byThru != KTA_THRU_START || !r->pLabel) continue;
        // The labels of the range up to its end, itself and the end included.
        // A range that no reference ends is never compared: neither is one
        // that starts after it.
        tagKTAPROCREFINFO* end = ThruEnd(r);
        if (!end) continue;
        for (tagKTAPROCREFINFO* q = r;; q = q->pNext) {
            // One key is stored per label in the range. A THRU C with B between gives A-A, A-B and
            // A-C, so a later A THRU B is found as already covered, while B THRU C is not, as no
            // key starts with B.
            if (q->pLabel) m_ranges.insert(RangeKey(r, q));
            if (q == end) break;
        }
    }
}

bool QVXPerformRepeats::LabelBefore(tagKTAPROCREFINFO* current) {
    TakeUpTo(current);
    return current->pLabel && m_labels.count(NamesKey(current));
}

// True when an earlier range began at the same label and reached or passed this end. The two
// ranges need not be equal. A null label on either side gives false.
bool QVXPerformRepeats::RangeBefore(tagKTAPROCREFINFO* current, tagKTAPROCREFINFO* end) {
    TakeUpTo(current);
    return current->pLabel && end->pLabel && m_ranges.count(RangeKey(current, end));
}

// Tells whether the PERFORM at current was already met in this list, and if so moves current past
// it, possibly to null. On 0 both current and thru are untouched. Callers must not advance again
// after a 1, or they would skip a reference.
int IsPerformRepeated(tagKTAPROCREFINFO* first, tagKTAPROCREFINFO*& current, int& thru,
                      QVXPerformRepeats* seen) {
    // Labels inside an open range and range ends are not judged one by one: the decision for the
    // whole range was made at its start.
    if ((thru && current->byThru != KTA_THRU_START) || current->byThru == KTA_THRU_END) return 0;
    // Used only when the caller passes no set. It dies on return, so such a call indexes the list
    // from first again, whereas a set kept by the caller carries on where it stopped.
    QVXPerformRepeats own(first);
    if (!seen) seen = &own;
    if (current->byThru == KTA_THRU_NONE) {
        if (!seen->LabelBefore(current)) return 0;
        current = current->pNext;
        return 1;
    }
    tagKTAPROCREFINFO* end = ThruEnd(current);
    // A range that no reference ends is never taken for a repeat.
    if (!end || !seen->RangeBefore(current, end)) return 0;
    // The whole range is skipped, its end included, so the caller never meets that end and thru
    // has to be cleared here.
    thru = 0;
    current = end->pNext;
    return 1;
}

// Tells whether the element already lists a section with this name, paragraph text and range. The
// index in m_ShownSections grows by just the nodes added since the last call. A node is read once,
// so its name, paragraph, range and symbol must be final before it joins SectionList.
bool CQVXExtractCtrl::IsSectionShown(const CQVXSectionStr* element, const std::string& name,
                                     const std::string& paraName, int range) {
    auto key = [](const std::string& n, const std::string& p, int r) {
        return n + '\0' + p + '\0' + std::to_string(r);
    };
    ShownSections& shown = m_ShownSections;
    // Another element, or a list shorter than what was scanned, makes the index useless, so it
    // starts again from node 0.
    if (shown.owner != element || shown.scanned > element->SectionList.size()) shown = {element, 0, {}};
    for (; shown.scanned < element->SectionList.size(); ++shown.scanned) {
        const CQVXSectionData& node = *element->SectionList[shown.scanned];
        if (node.GetSymbol() == CQVXSectionData::symSection)
            shown.keys.insert(key(node.GetProgSecName(), node.GetParaName(), node.GetRange()));
    }
    return shown.keys.count(key(name, paraName, range)) != 0;
}

// Fills doc with the given program first and its nested programs after it. A null doc, module or
// program gives 0 with nothing changed. If the first program fails, the nested ones are not tried.
int CQVXExtractCtrl::ExtractSecStr(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc, tagKTAMODULENAMEINFO* module,
                                   tagKTAPROGRAMINFO* program) {
    if (!doc || !module || !program) return 0;
    doc->SetSourceName(module->pszName);
    return AddSectionStr(api, doc, module, program) && AddNestedSectionStrs(api, doc, module, program) ? 1
                                                                                                       : 0;
}

int CQVXExtractCtrl::AddNestedSectionStrs(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc,
                                          tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    return WalkNestedPrograms(api, module, program,
                              [&](tagKTAPROGRAMINFO* p) { return AddSectionStr(api, doc, module, p); });
}

// Builds one program's list in display order: the program at level 0, its sections at level 1, and
// under each section what it performs and then what it calls, from level 2 on. The element joins
// doc before it is filled, so a failure leaves a partly filled element there.
int CQVXExtractCtrl::AddSectionStr(CQVXCobolAPI* api, CQVXSpcDocSecStr* doc, tagKTAMODULENAMEINFO* module,
                                   tagKTAPROGRAMINFO* program) {
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, program, nullptr, nullptr);
    const int wantFix = WantFixComment();
    doc->SectionStrList.push_back(std::make_unique<CQVXSectionStr>());
    // The list owns the element through a unique_ptr, so this raw pointer stays good even if
    // SectionStrList grows.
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
    // A failure in one section ends the loop through ok, yet the label list is still released
    // below.
    for (tagKTAPROCNAMEINFO* label = labels; label && ok; label = label->pNext) {
        // Paragraphs get no level 1 entry; they appear only where a PERFORM names them. A label of
        // a further kind ends the loop.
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
        // The entry must already be in SectionList: the walk appends behind it, and its repeat
        // test has to find this section if something below performs it again.
        if (ok) ok = AddPerformedSections(api, element, 1, &search, label, 2);
        if (ok) ok = AddCallsInLabel(api, element, 1, &search, label, 2);
    }
    api->KTADeleteInterface(KTA_KIND_LABEL, labels);
    return ok;
}

// Appends what label performs, directly or through other sections, in depth-first order. The CALLs
// of label itself are left to the caller; those of deeper sections are added here.
int CQVXExtractCtrl::AddPerformedSections(CQVXCobolAPI* api, CQVXSectionStr* element, int range,
                                          tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label, int level) {
    // A section shown with what it performs opens a frame of its own below
    // the one that performs it; a PERFORM chain of any depth is walked
    // without recursion. When a frame ends, the CALLs of its section follow
    // what it performs, and the frame above goes on after it.
    struct Frame {
        int range = 0, level = 0;
        tagKTAPROCNAMEINFO* label = nullptr;
        tagKTAPROCREFINFO* refs = nullptr;
        tagKTAPROCREFINFO* current = nullptr;
        int active = 0, startKind = 0, startNumber = 0, endKind = 0, endNumber = 0;
        std::unique_ptr<QVXPerformRepeats> seen;
    };
    std::vector<Frame> frames;
    int ok = 1;
    // Overwrites ok with the result of the query. The frame is pushed even on failure, so the
    // closing branch of the loop releases its references in the same way as for a finished frame.
    auto open = [&](int frameRange, tagKTAPROCNAMEINFO* frameLabel, int frameLevel) {
        Frame f;
        f.range = frameRange;
        f.level = frameLevel;
        f.label = frameLabel;
        ok = api->KTAGetChildLabelOfPerform(frameRange, search, frameLabel, &f.refs);
        f.current = f.refs;
        f.seen = std::make_unique<QVXPerformRepeats>(f.refs);
        frames.push_back(std::move(f));
    };
    open(range, label, level);
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (!f.current || !ok) {
            // Moved out before the pop, because the range, label and level are still needed for
            // the CALLs and refs must still be released.
            Frame done = std::move(f);
            frames.pop_back();
            api->KTADeleteInterface(KTA_KIND_PROCREF, done.refs);
            // An empty stack means the outermost frame has ended, whose CALLs the caller adds.
            // Otherwise the parent still stands on the reference that opened this frame and is
            // moved on only now. After a failure no CALLs are added and the remaining frames just
            // unwind.
            if (!frames.empty()) {
                if (ok) ok = AddCallsInLabel(api, element, done.range, search, done.label, done.level);
                frames.back().current = frames.back().current->pNext;
            }
            continue;
        }
        tagKTAPROCREFINFO*& current = f.current;
        if (!IsLabel(current)) {
            current = current->pNext;
            continue;
        }
        if (current->byThru == KTA_THRU_START) {
            f.active = 1;
            f.startKind = current->pLabel->byKind;
            f.startNumber = NumberOf(current->pLabel);
            // The end is looked up in advance, since the labels between are judged by where the
            // range stops. Without an end, or without a label on it, kind and number stay 0.
            tagKTAPROCREFINFO* end = ThruEnd(current);
            f.endKind = end && end->pLabel ? end->pLabel->byKind : 0;
            f.endNumber = end && end->pLabel ? NumberOf(end->pLabel) : 0;
        } else if (current->byThru == KTA_THRU_END) {
            // Cleared before the paragraph test below, so the label that ends a range is listed
            // without being filtered.
            f.active = f.startKind = f.startNumber = f.endKind = f.endNumber = 0;
        }
        // Both current and f.active are passed by reference: a repeat moves current on, and a
        // repeated range also closes it, after which the stored bounds are dropped.
        if (IsPerformRepeated(f.refs, current, f.active, f.seen.get())) {
            if (!f.active) f.startKind = f.startNumber = f.endKind = f.endNumber = 0;
            continue;
        }
        tagKTAPROCNAMEINFO* target = current->pLabel;
        if (f.active && target->byKind == KTA_LABEL_PARAGRAPH) {
            const int number = NumberOf(target);
            // Decides which paragraphs inside a range are listed. From a section 1 to a paragraph
            // in section 3, only paragraphs of 3 are taken. From a paragraph in 1 to one in 3,
            // those of 1 and 3 are taken and those of 2 skipped. Section labels are not filtered
            // here.
            const bool taken = f.startKind == KTA_LABEL_SECTION
                                   ? number != f.startNumber && number == f.endNumber
                                   : number == f.startNumber || number == f.endNumber;
            if (!taken) {
                current = current->pNext;
                continue;
            }
        }
        // Range 2 marks a section that the range enters but leaves at one of its paragraphs. For
        // section 1 THRU a paragraph of section 3, sections 1 and 2 get 1 and section 3 gets 2.
        // The value goes into the query for its children and into the repeat key.
        const int entryRange = f.active && target->byKind == KTA_LABEL_SECTION &&
                                       f.endKind == KTA_LABEL_PARAGRAPH && target->wSection == f.endNumber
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
        entry->SetLevel(f.level);
        // Names the section a paragraph belongs to. It must be set before the repeat test, where
        // it keeps equally named paragraphs of different sections apart.
        if (target->byKind == KTA_LABEL_PARAGRAPH && target->pszSection)
            entry->SetParaName(QVXEngineString(IDS_QVX_PARA_OPEN) + target->pszSection +
                               QVXEngineString(IDS_QVX_PARA_CLOSE));
        // Tested before the entry is appended, so it cannot match itself. A section listed earlier
        // gets 3 and opens no frame, which also stops a chain that performs itself from being
        // followed endlessly.
        const int symbol =
            IsSectionShown(element, entry->GetProgSecName(), entry->GetParaName(), entryRange) ? 3 : 2;
        entry->SetSymbol(symbol);
        entry->SetThruType(current->byThru);
        entry->SetRange(entryRange);
        element->SectionList.push_back(std::move(entry));
        // What a section shown here performs comes below it; the walk's
        // result replaces that of the entry's comment.
        if (symbol == 2) {
            // Pushing a frame may move the vector's storage, so f and current must not be used
            // after this call; the loop fetches them anew.
            open(entryRange, target, f.level + 1);
            continue;
        }
        current = current->pNext;
    }
    return ok;
}

// Appends one entry per CALL in the label, at the level of the sections it performs. A failed
// query adds nothing and returns its result, but the list is still released.
int CQVXExtractCtrl::AddCallsInLabel(CQVXCobolAPI* api, CQVXSectionStr* element, int range,
                                     tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label, int level) {
    tagKTACALLNAMEINFO* calls = nullptr;
    const int ok = api->KTAGetCallInfoInLabel(range, search, label, &calls);
    for (tagKTACALLNAMEINFO* call = ok ? calls : nullptr; call; call = call->pNext) {
        auto entry = std::make_unique<CQVXSectionData>();
        std::string text = Text(call->pszName);
        // A CALL through an identifier is marked as such even if its program is known; other CALLs
        // are marked unknown when pProgram is null.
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
        // With m_bConvertJP the comment name already holds the Japanese name, so 0 keeps the fixed
        // comment from replacing it. The result is not used: a failed comment does not stop the
        // list.
        if (m_bElementComment) SetCallSectionComment(api, search, call, entry.get(), m_bConvertJP ? 0 : 1);
        entry->SetLevel(level);
        entry->SetSymbol(4);
        element->SectionList.push_back(std::move(entry));
    }
    api->KTADeleteInterface(KTA_KIND_CALL, calls);
    return ok;
}

// Reads the comment of a label into entry. The entry's name must be set beforehand, as it is
// handed to GetFlexComment. If ReadCaiComments returns 0, the entry stays without a comment and
// the result is still 1.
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
            // A result of a single line is dropped, so a flexible comment is kept only from two
            // lines on.
            if (entry->FlexComment.GetLineList().size() == 1) entry->FlexComment.Free();
        } else {
            result = RecordCommentError(error);
        }
    }
    analyzer.Clear(&error);
    return result;
}

// Takes the name comment from the called program and the flexible comment from the CALL itself.
// The first part is skipped when the program is unknown, and a failure in it ends the method
// before the second.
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
        // The comment lies with the called program, so the search needs that program's own module,
        // not the caller's. The module is released below on success and failure alike.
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
                // The same analyzer reads the CALL's own comment next, so the first result is
                // cleared before that.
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
    // Uses the bare name from the call, not the entry's text, which may carry the identifier or
    // unknown marking.
    if (!analyzer.GetFlexComment(&entry->FlexComment, QVXEngineString(IDS_QVX_CALL_NAME).c_str(),
                                 Text(call->pszName), 1))
        return RecordCommentError(error);
    if (entry->FlexComment.GetLineList().size() == 1) entry->FlexComment.Free();
    analyzer.Clear(&error);
    return 1;
}
