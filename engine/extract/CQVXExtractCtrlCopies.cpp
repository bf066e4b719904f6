// The copy-library and common-area categories: the copies that the selected
// sources bring in, their list rows and their data area documents.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocSubSchema.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "request/CQVXRefOption.h"

namespace {

using qvextract::kModuleKinds;
using qvextract::ModuleKind;
using qvextract::Text;

// Selects what one walk is after. WalkCopies turns each value into the copy kind it asks the
// library for, and a value added here without a branch there would be treated as the subschema
// case.
enum class CopyPhase { areas, kind4, subSchemas };

}  // namespace

// Whether a walk for language bit lang (1 programs, 2 classes) runs, with
// bit of the file type byte for selection by copy library.
static bool CopyWalkSelected(uint8_t supportLang, uint8_t style, uint8_t mainType, uint8_t fileType,
                             uint8_t lang, uint8_t bit) {
    if (!(supportLang & lang)) return false;
    // Styles other than 3 need just the language bit. Under style 3, main type 1 looks for the
    // language bit in the file type and main type 2 for the category's bit. With lang 2, bit 4 and
    // file type 4, main type 2 gives true, but main type 1 gives false because 4 & 2 is 0.
    return style != 3 || (mainType == 1 && (fileType & lang)) || (mainType == 2 && (fileType & bit));
}

// Handles one included copy for both lists in one go: it runs the comment analysers in use, then
// adds the 920010 and 820010 rows and their documents where each applies. A 0 from here ends the
// walk in WalkCopies.
int CQVXExtractCtrl::AddCopyArea(tagKTASRCDATAINFO* source, tagKTAMODULENAMEINFO* module,
                                 tagKTACOPYINFO* copy) {
    CQVXCobolAPI* api = m_pCobolAPI.get();
    CQVXRefOption& view = *m_pRefOption;
    const int common = IsCommonCopyLibrary(copy);
    tagKTASEARCHINFO search;
    MakeSourceSearchInfo(&search, source, module);
    tagKTADATAITEMINFO* items = nullptr;
    // What counts is whether a first data item exists, so the item is given back at once and the
    // flag kept. A copy without items can still get a 920010 row, but no data area document and no
    // 820010 row.
    const bool hasItems = api->KTAGetFirstItemInCopyFile(&search, copy, &items) && items;
    api->KTADeleteInterface(KTA_KIND_DATAITEM, items);

    int result = 1;
    struct {
        CQVXCommentAnalyzer* analyzer;
        bool inUse;
        int selector;
    } const analyses[] = {{m_pElementAnalyzer, m_bElementComment, 1},
                          {m_pKeywordAnalyzer, m_bKeywordComment, 2}};
    for (const auto& a : analyses) {
        if (!result) break;
        if (!a.inUse || !a.analyzer) continue;
        CQVXCommentRule* rule = LoadCommentRules(11, a.selector);
        std::string text;
        result = ReadCaiComments(api, &search, copy, KTA_KIND_COPY, 33, nullptr, rule, text);
        tagQCRERRORINFO error{};
        // A text that cannot be analysed does not by itself stop the copy: what RecordCommentError
        // returns decides whether the rows below are still written.
        if (result && !a.analyzer->Analyze(&error, rule, text.c_str())) result = RecordCommentError(error);
    }
    if (result) {
        // A copy outside the common areas takes part unconditionally. A common one needs document
        // 920010 to be registered and its common areas to be output there.
        const bool takesPart =
            !common || (view.IsRegistDocument(9, 920010) && view.IsOutputCommonArea(920010));
        if (takesPart && !m_pListDocCopy->IsFind(Text(copy->pszPath))) {
            result = AddListRow(920010, module, copy, nullptr);
            if (result && hasItems) result = CreateSpecDocuments(9, 910010, source, copy, module);
        }
        // This test does not look at takesPart, so a common copy can enter both lists in the same
        // call.
        if (result && common && hasItems && !m_pListDocCommonArea->IsFind(Text(copy->pszPath))) {
            result = AddListRow(820010, module, copy, nullptr);
            if (result) result = CreateSpecDocuments(8, 810010, source, copy, module);
        }
    }
    // Reached on success and failure alike, because the two analysers are shared by all copies of
    // the run.
    ClearAnalyzers();
    return result;
}

// One walk over the copies of the sources of a language.
static int WalkCopies(
    CQVXCobolAPI* api, int language, CopyPhase phase,
    const std::function<bool(tagKTAMODULENAMEINFO*)>& moduleWanted,
    const std::function<bool(tagKTACOPYINFO*)>& copyWanted,
    const std::function<int(tagKTASRCDATAINFO*, tagKTAMODULENAMEINFO*, tagKTACOPYINFO*)>& each) {
    const uint8_t copyKind = phase == CopyPhase::areas   ? KTA_COPY_COBOL
                             : phase == CopyPhase::kind4 ? KTA_COPY_FILEDEF
                                                         : KTA_COPY_SUBSCHEMA;
    int result = 1;
    for (const ModuleKind& mk : kModuleKinds) {
        if (!result) break;
        if (mk.language != language) continue;
        tagKTAMODULENAMEINFO* modules = nullptr;
        result = api->KTAGetModuleInDB(mk.kind, &modules);
        // After a failed query the loop starts from null and is skipped, yet the delete call below
        // it is still reached. The source loop works the same way.
        for (tagKTAMODULENAMEINFO* module = result ? modules : nullptr; module && result;
             module = module->pNext) {
            if (!moduleWanted(module)) continue;
            tagKTASRCDATAINFO* sources = nullptr;
            result = api->KTAGetCopyFileInSource(module, language, copyKind, &sources);
            for (tagKTASRCDATAINFO* source = result ? sources : nullptr; source && result;
                 source = source->pNext)
                for (tagKTACOPYINFO* copy = source->pCopy; copy && result; copy = copy->pNext)
                    if (copyWanted(copy)) result = each(source, module, copy);
            // Has to follow the copy loop: the source and copy pointers given to the callback lead
            // into this list, so a callback must copy whatever it wants to keep.
            api->KTADeleteInterface(KTA_KIND_SRCDATA, sources);
        }
        api->KTADeleteInterface(KTA_KIND_MODULE, modules);
    }
    return result;
}

namespace {

struct CopyFilters {
    std::function<bool(tagKTAMODULENAMEINFO*)> module;
    std::function<bool(tagKTACOPYINFO*)> copy;
};

}  // namespace

// Declares a local named filters whose lambdas capture this, so it belongs in a member function
// and once per scope. Style 1 drops modules missing from m_NohinMainList if deliveryTest holds,
// which is evaluated per module. Style 3 with main type 1 keeps target modules and their unnested
// copies; with main type 2 it keeps copies whose own path is a target.
#define QVX_COPY_FILTERS(deliveryTest)                                                              \
    CopyFilters filters;                                                                            \
    filters.module = [this](tagKTAMODULENAMEINFO* module) {                                         \
        const std::string path = Text(module->pszName);                                             \
        if (m_byOutputStyle == 1 && (deliveryTest) && m_NohinMainList.Find(path) < 0) return false; \
        if (m_byOutputStyle == 3 && m_byMainType == 1 && !IsTargetResource(path)) return false;     \
        return true;                                                                                \
    };                                                                                              \
    filters.copy = [this](tagKTACOPYINFO* copy) {                                                   \
        if (m_byOutputStyle == 3 && m_byMainType == 1 && copy->wNested) return false;               \
        if (m_byOutputStyle == 3 && m_byMainType == 2 && !IsTargetResource(Text(copy->pszPath)))    \
            return false;                                                                           \
        return true;                                                                                \
    };

int CQVXExtractCtrl::ExtractCopyAreas(int languageCode) {
    // The delivery list counts here only while IsModCommonOutputAll is false. The other two walks
    // pass true and so consult it under style 1 whatever that option says.
    QVX_COPY_FILTERS(!m_pRefOption->IsModCommonOutputAll())
    return WalkCopies(m_pCobolAPI.get(), languageCode, CopyPhase::areas, filters.module, filters.copy,
                      [this](tagKTASRCDATAINFO* source, tagKTAMODULENAMEINFO* module, tagKTACOPYINFO* copy) {
                          return AddCopyArea(source, module, copy);
                      });
}

int CQVXExtractCtrl::ExtractKind4Copies(int languageCode) {
    QVX_COPY_FILTERS(true)
    return WalkCopies(m_pCobolAPI.get(), languageCode, CopyPhase::kind4, filters.module, filters.copy,
                      [this](tagKTASRCDATAINFO* source, tagKTAMODULENAMEINFO* module, tagKTACOPYINFO* copy) {
                          // The scratch list only marks the copies handled: its
                          // rows take no comment columns, so they read none.
                          const std::string path = Text(copy->pszPath);
                          // Returning 1 means success, so the walk moves on without making a
                          // second set of documents for the same path.
                          if (m_pListDocCopy->IsFind(path)) return 1;
                          if (m_pListDocCopy->AddData()) {
                              m_pListDocCopy->SetBaseName(Text(copy->pszTextName));
                              m_pListDocCopy->SetFileName(path);
                          }
                          return CreateSpecDocuments(9, 910010, source, copy, module);
                      });
}

int CQVXExtractCtrl::ExtractSubSchemas(int languageCode) {
    QVX_COPY_FILTERS(true)
    return WalkCopies(m_pCobolAPI.get(), languageCode, CopyPhase::subSchemas, filters.module, filters.copy,
                      [this](tagKTASRCDATAINFO* source, tagKTAMODULENAMEINFO* module, tagKTACOPYINFO* copy) {
                          // Under style 1 each copy is passed over as a success, so the list stays
                          // empty and the caller adds no 920020 object.
                          if (m_byOutputStyle == 1) return 1;
                          if (m_pListDocSubSchema->IsFind(Text(copy->pszPath))) return 1;
                          int result = AddListRow(920020, source, copy, module);
                          if (result) result = CreateSpecDocuments(9, 910010, source, copy, module);
                          return result;
                      });
}

int CQVXExtractCtrl::ExtractCommonAreaDocuments() {
    CQVXRefOption& view = *m_pRefOption;
    std::unique_ptr<CQVXCommentAnalyzer> element, keyword;
    if (m_bElementComment) element = std::make_unique<CQVXCommentAnalyzer>();
    if (m_bKeywordComment) keyword = std::make_unique<CQVXCommentAnalyzer>();
    // The members only borrow the analysers that the local pointers own, which is why they are set
    // back to null before the method returns.
    m_pElementAnalyzer = element.get();
    m_pKeywordAnalyzer = keyword.get();
    auto selected = [&](uint8_t lang, uint8_t bit) {
        return CopyWalkSelected(m_bySupportLang, m_byOutputStyle, m_byMainType, m_byFileType, lang, bit);
    };
    // The category is the number without its last five digits: 820010 / 100000 gives 8 and 920010
    // gives 9.
    auto wanted = [&](uint32_t number) { return view.IsRegistDocument(number / 100000, number) != 0; };
    int result = 1;

    if (wanted(820010) || wanted(810010) || wanted(920010) || wanted(910010) || wanted(910020) ||
        wanted(810020)) {
        // Both lists must exist before the walk starts, since AddCopyArea uses them without a null
        // test. They collect the rows of both languages before being handed to AddObject.
        m_pListDocCommonArea = std::make_unique<CQVXListDocCopy>();
        m_pListDocCommonArea->SetDocumentNum(820010);
        m_pListDocCopy = std::make_unique<CQVXListDocCopy>();
        m_pListDocCopy->SetDocumentNum(920010);
        if (selected(1, 4)) result = ExtractCopyAreas(1);
        if (result) {
            if (selected(2, 4)) result = ExtractCopyAreas(4);
            if (result && !m_pListDocCopy->IsEmpty() && m_byOutputStyle != 1 && wanted(920010))
                result = AddObject(920010, m_pListDocCopy.get());
            if (result && !m_pListDocCommonArea->IsEmpty() && wanted(820010))
                result = AddObject(820010, m_pListDocCommonArea.get());
        }
        m_pListDocCopy.reset();
        m_pListDocCommonArea.reset();
    }
    if ((result && wanted(910010)) || wanted(910020)) {
        // A new list starts the marking of handled paths afresh. It gets no document number
        // because it is not handed to AddObject.
        m_pListDocCopy = std::make_unique<CQVXListDocCopy>();
        if (selected(1, 0x20)) result = ExtractKind4Copies(1);
        if (result && selected(2, 0x20)) result = ExtractKind4Copies(4);
        m_pListDocCopy.reset();
    }
    if ((result && wanted(920020)) || wanted(910010) || wanted(910020)) {
        m_pListDocSubSchema = std::make_unique<CQVXListDocSubSchema>();
        m_pListDocSubSchema->SetDocumentNum(920020);
        if (selected(1, 0x40)) result = ExtractSubSchemas(1);
        if (result && selected(2, 0x40)) result = ExtractSubSchemas(4);
        if (result && !m_pListDocSubSchema->IsEmpty() && wanted(920020))
            result = AddObject(920020, m_pListDocSubSchema.get());
        m_pListDocSubSchema.reset();
    }
    m_pElementAnalyzer = m_pKeywordAnalyzer = nullptr;
    return result;
}
