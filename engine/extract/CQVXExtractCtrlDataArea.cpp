// The data areas of a copy library: the data area definition and the data
// record layout, filled from the copy's items in one pass.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/progspec/CQVXDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocDataRecordLayout.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"

namespace {

using qvextract::Text;

constexpr uint32_t kRedefinesBit = KTA_CL1_REDEFINES;

}  // namespace

// Analyzes the comments of the copy itself once and hands the results to whichever of area and
// layout is present. When ReadCaiComments delivers nothing, both stay unchanged and the result is
// 1, so that case counts as success. ExtractDataAreaDef ignores the return value, so a comment
// problem does not stop the extraction of the items.
int CQVXExtractCtrl::SetCopyAreaComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTACOPYINFO* copy,
                                        CQVXSpcDocDataAreaDef* area, CQVXSpcDocDataRecordLayout* layout,
                                        int setName) {
    CQVXCommentRule* rule = LoadCommentRules(11, 1);
    std::string text;
    if (!ReadCaiComments(api, search, copy, KTA_KIND_COPY, 33, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    int result = 1;
    if (setName) {
        std::string name;
        if (analyzer.GetFixComment(name)) {
            if (area) area->SetCommentCopyName(name);
            if (layout) layout->SetCommentCopyName(name);
        } else {
            result = RecordCommentError(error);
        }
    }
    // Both pointers are cast to their common base because a braced list needs one element type.
    // Either may be null. Each part gets its own flexible comment from the same analysis, so this
    // must run before analyzer.Clear.
    for (QVXCopyDocPart* part : {static_cast<QVXCopyDocPart*>(area), static_cast<QVXCopyDocPart*>(layout)})
        if (part) result = analyzer.GetFlexComment(&part->FlexComment, 1) ? 1 : RecordCommentError(error);
    analyzer.Clear(&error);
    return result;
}

// Either document may be null, but not both. The result is 0 for missing arguments or a failed
// item query. Areas appended before a failure stay in their lists, so a caller that gets 0 may
// hold partly filled documents.
int CQVXExtractCtrl::ExtractDataAreaDef(CQVXCobolAPI* api, CQVXSpcDocDataAreaDef* area,
                                        CQVXSpcDocDataRecordLayout* layout, tagKTASRCDATAINFO* use,
                                        tagKTACOPYINFO* copy, tagKTAMODULENAMEINFO* module) {
    if (!copy || (!area && !layout)) return 0;
    tagKTASEARCHINFO search;
    MakeSourceSearchInfo(&search, use, module);

    std::string copyName;
    GetBaseFilename(Text(copy->pszTextName), copyName);
    for (QVXCopyDocPart* part : {static_cast<QVXCopyDocPart*>(area), static_cast<QVXCopyDocPart*>(layout)})
        if (part) {
            part->SetCopyName(copyName);
            part->SetCopyFileName(Text(copy->pszPath));
        }
    if (m_bKeywordComment) {
        SetDocKeywords(area, 910010);
        SetDocKeywords(layout, 910020);
    }
    if (m_bConvertJP) {
        std::string japanese;
        ConvertJapaneseName(2, copyName.c_str(), japanese);
        if (!japanese.empty())
            for (QVXCopyDocPart* part :
                 {static_cast<QVXCopyDocPart*>(area), static_cast<QVXCopyDocPart*>(layout)})
                if (part) part->SetCopyNameJpn(japanese);
    }
    // The comment supplies the copy name only when Japanese conversion is off. With conversion on,
    // setName is 0 and the name set above is left alone.
    if (m_bElementComment) SetCopyAreaComment(api, &search, copy, area, layout, m_bConvertJP ? 0 : 1);

    tagKTADATAITEMINFO* items = nullptr;
    if (!api->KTAGetFirstItemInCopyFile(&search, copy, &items)) {
        api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
        return 0;
    }
    int result = 1;
    // A first item at level 02 to 49 shows that the copy starts inside a record of its includer.
    // If that item redefines another one, extraction ends here with result 1 and no area; a failed
    // clause query ends it with 0.
    if (items && items->wLevel >= 2 && items->wLevel <= 49) {
        tagKTAITEMCLAUSE* clause = nullptr;
        result = api->KTACheckClauseData(&search, items, &clause);
        const bool redefines = result && clause && (clause->dwClause1 & kRedefinesBit);
        api->KTADeleteInterface(KTA_KIND_ITEMCLAUSE, clause);
        if (!result || redefines) {
            api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
            return result;
        }
    }
    bool recordSeen = false;
    CQVXDataAreaDef* currentArea = nullptr;
    CQVXDataAreaDef* currentLayout = nullptr;
    for (tagKTADATAITEMINFO* item = items; item && result; item = item->pNext) {
        if (copy->byKind == KTA_COPY_SUBSCHEMA && platform::text::EqualsNoCase(Text(item->pszName), "KCOM"))
            continue;
        if (item->wLevel == 78 || item->wLevel == 88) continue;
        const bool record = item->wLevel == 1 || item->wLevel == 77;
        // Each 01 or 77 item opens an area, and so does the first item of the list whatever its
        // level. For example, 01 A and 77 B give two areas, while a copy holding only 05 X and 05
        // Y gives one area with both.
        if (record || item == items) {
            auto a = area ? std::make_unique<CQVXDataAreaDef>() : nullptr;
            auto l = layout ? std::make_unique<CQVXDataAreaDef>() : nullptr;
            if (!record) {
                // The parent lies outside the copy. Its length is kept in the layout only; the
                // area definition does not receive it.
                tagKTADATAITEMINFO* parent = nullptr;
                if (!api->KTAGetParentItem(&search, item, 2, &parent)) {
                    api->KTADeleteInterface(KTA_KIND_DATAITEM, parent);
                    api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
                    return 0;
                }
                if (l && parent) l->SetParentLength(static_cast<uint32_t>(parent->nLength));
                api->KTADeleteInterface(KTA_KIND_DATAITEM, parent);
            }
            // The raw pointers are taken before ownership moves into the lists. The objects
            // themselves stay where they are, so later items without a record level can still be
            // added to them.
            currentArea = a.get();
            currentLayout = l.get();
            for (CQVXDataAreaDef* d : {currentArea, currentLayout})
                if (d) d->SetAreaType(item->byAttribute);
            if (a) area->AreaList.push_back(std::move(a));
            if (l) layout->AreaList.push_back(std::move(l));
        }
        // The database is walked once per item even when both documents are wanted: the area is
        // filled first and the layout receives copies.
        if (currentArea)
            result = AddDataItem(api, &search, item, nullptr, currentArea->ItemList, 0, 0, 0);
        else if (currentLayout)
            result = AddDataItem(api, &search, item, nullptr, currentLayout->ItemList, 0, 0, 0);
        // One AddDataItem call adds a whole record, so its list is complete here and can be
        // copied. Below record level several siblings share the area, and the copying waits until
        // the loop has ended. Since copying appends, doing it after each of 05 X and 05 Y would
        // leave X, X, Y in the layout.
        if (record) {
            recordSeen = true;
            if (result && currentArea && currentLayout) CopyDataAreaItems(currentArea, currentLayout);
        }
    }
    // A copy that lies below a record of its includer forms one area.
    if (result && !recordSeen && currentArea && currentLayout) CopyDataAreaItems(currentArea, currentLayout);
    api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
    return result;
}
