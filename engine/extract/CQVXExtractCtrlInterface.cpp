// The interface definition document: per program, its linkage, its USING
// and RETURNING items and its secondary entry points with their own items.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/progspec/CQVXInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSubEntryParam.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"

// Fills one document for a source module: the given program first and then, only if that
// succeeded, its nested programs, so the outer definition comes first among those added. Each
// definition goes through AddInterfaceDef, which builds the element, hands it to the document and
// only then fills its item lists through AddParameters, for the program itself and for each
// secondary entry. One search block carries the current program through these calls, so its
// pProgram must be right before each of them. A chain obtained from the API is released by the
// method that asked for it.
int CQVXExtractCtrl::ExtractInterfaceDef(CQVXCobolAPI* api, CQVXSpcDocInterfaceDef* doc,
                                         tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    if (!doc || !module || !program) return 0;
    doc->SetSourceName(module->pszName);
    return AddInterfaceDef(api, doc, module, program) && AddNestedInterfaceDefs(api, doc, module, program)
               ? 1
               : 0;
}

int CQVXExtractCtrl::AddNestedInterfaceDefs(CQVXCobolAPI* api, CQVXSpcDocInterfaceDef* doc,
                                            tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    return WalkNestedPrograms(api, module, program,
                              [&](tagKTAPROGRAMINFO* p) { return AddInterfaceDef(api, doc, module, p); });
}

int CQVXExtractCtrl::AddInterfaceDef(CQVXCobolAPI* api, CQVXSpcDocInterfaceDef* doc,
                                     tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, program, nullptr, nullptr);
    const int wantFix = WantFixComment();
    auto element = std::make_unique<CQVXInterfaceDef>();
    element->SetProgName(DisplayName(program));
    if (m_bConvertJP) {
        std::string japanese;
        ConvertJapaneseName(0x1, program->pszName, japanese);
        element->SetProgNameJpn(japanese);
    }
    ProgramElementComment(api, &search, program, element.get(), doc, 210030);
    element->SetAttrbute(program->byAttribute);
    uint8_t link = 0;
    // A failure here drops the element before it joins the document, so no definition without a
    // linkage type is listed.
    if (!api->KTAGetProcedureLinkageType(module, program, &link)) return 0;
    element->SetLinkType(link);
    // Ownership moves to the list on the next line; e keeps access to the element for the rest of
    // the method. If a later step fails, the definition stays in the list partly filled.
    CQVXInterfaceDef* e = element.get();
    doc->InterfaceList.push_back(std::move(element));

    int ok = AddParameters(api, &search, 1, e->ParamList) && AddParameters(api, &search, 2, e->ReturnList);
    if (!ok) return 0;
    tagKTAPROGRAMINFO* entries = nullptr;
    ok = api->KTAGetSubEntry(module, program, &entries);
    for (tagKTAPROGRAMINFO* entry = entries; entry && ok; entry = entry->pNext) {
        auto sub = std::make_unique<CQVXSubEntryParam>();
        sub->SetEntryName(DisplayName(entry));
        if (m_bConvertJP) {
            std::string japanese;
            ConvertJapaneseName(0x1, entry->pszName, japanese);
            sub->SetEntryNameJpn(japanese);
        }
        // The result is dropped on purpose of flow: a comment that cannot be analysed is recorded
        // as an error, but the entry and its items are still added.
        if (m_bElementComment) SetSubEntryComment(api, &search, entry, sub.get(), wantFix);
        // AddParameters takes the program from the search block, so without this switch it would
        // read the items of the program handled before.
        search.pProgram = entry;
        ok = AddParameters(api, &search, 1, sub->ParamList);
        if (ok) e->SubEntryList.push_back(std::move(sub));
    }
    // Reached after a failed entry as well, because the loop ends through ok instead of returning;
    // an early return there would leave the chain unreleased.
    api->KTADeleteInterface(KTA_KIND_PROGRAM, entries);
    return ok;
}

// Here which is 1 for the USING items and 2 for the RETURNING items. Parameters of another kind,
// or without an item, are skipped and do not count as a failure.
int CQVXExtractCtrl::AddParameters(CQVXCobolAPI* api, tagKTASEARCHINFO* search, int which,
                                   QVXObjectList<CQVXDataItem>& list) {
    tagKTAPARAMETERINFO* params = nullptr;
    int ok =
        api->KTAGetProcedureParameter(search->pModule, search->pProgram, KTA_KIND_PROGRAM, which, &params);
    for (tagKTAPARAMETERINFO* p = params; p && ok; p = p->pNext)
        if (p->byKind == KTA_PARAM_ITEM && p->pItem)
            ok = AddDataItem(api, search, p->pItem, nullptr, list, 0, 0, 0);
    api->KTADeleteInterface(KTA_KIND_PARAMETER, params);
    return ok;
}

int CQVXExtractCtrl::SetSubEntryComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAPROGRAMINFO* entry,
                                        CQVXSubEntryParam* sub, int wantFixComment) {
    CQVXCommentRule* rule = LoadCommentRules(6, 1);
    std::string text;
    if (!ReadCaiComments(api, search, entry, KTA_KIND_PROGRAM, 23, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    // A missing comment name is recorded but does not end the method; the flexible comment alone
    // decides the result.
    if (wantFixComment) {
        std::string name;
        if (analyzer.GetFixComment(name))
            sub->SetCommentEntryName(name);
        else
            RecordCommentError(error);
    }
    const int result = analyzer.GetFlexComment(&sub->FlexComment, 1) ? 1 : RecordCommentError(error);
    analyzer.Clear(&error);
    return result;
}
