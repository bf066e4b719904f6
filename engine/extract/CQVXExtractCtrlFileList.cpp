// The file category: every file description of the selected sources, a row
// of the file list per file as the request gathers them, and the file's
// design documents.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/lists/CQVXListDocFile.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "request/CQVXRefOption.h"

// Walks the file descriptions in the sources of one language, gives files their rows in the file
// list and starts their design documents. ExtractFileDocuments picks modules and sources, owns the
// comment analyzers during the walk and passes files to AddListRow. AddFileListRow classifies a
// file, returns early if it is already gathered, and otherwise fills a row. AnalyzeFileComments
// has to run before the row takes its fixed comment, which is read from a shared analyzer that is
// cleared once the row is done.
std::string QVXAssignName(const tagKTAASSIGNDATA* assign);

namespace {

using qvextract::Text;

using qvextract::kModuleKinds;
using qvextract::ModuleKind;

// The file type column from the file kind bits of a classification.
uint16_t ListFileType(uint32_t classified) {
    // Only the kind bits count; the device bits below 0x10000 are ignored, so 0x40008 gives
    // typePrint. The kind 0x200000, and the 0 of a failed classification, fall through to
    // typeCobol.
    if (classified & 0x10000) return CQVXListDocFile::typeBtrieve;
    if (classified & 0x20000) return CQVXListDocFile::typeTQX;
    if (classified & 0x40000) return CQVXListDocFile::typePrint;
    if (classified & 0x80000) return CQVXListDocFile::typeDisplay;
    if (classified & 0x100000) return CQVXListDocFile::typeReport;
    return CQVXListDocFile::typeCobol;
}

// Record types 2 and 3 of the database are exchanged in the list.
// The file list's record types: 1 fixed, 2 variable, 3 U, 4 S.
uint8_t ListRecordType(uint8_t format) {
    switch (format) {
        case KTA_RECFMT_FIXED: return 1;
        case KTA_RECFMT_U: return 3;
        case KTA_RECFMT_VARIABLE: return 2;
        case KTA_RECFMT_S: return 4;
        default: return 0;
    }
}

}  // namespace

// Runs the element and keyword analyzers over the file's comments, each with the rules for its own
// selector. An analyzer that is switched off or absent is passed over, and a result of 0 ends the
// loop. After an analysis error the result is whatever RecordCommentError returns.
int CQVXExtractCtrl::AnalyzeFileComments(tagKTASEARCHINFO* search, tagKTAFILEINFO* file) {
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
        CQVXCommentRule* rule = LoadCommentRules(7, a.selector);
        std::string text;
        result = ReadCaiComments(m_pCobolAPI.get(), search, file, KTA_KIND_FILE, 18, nullptr, rule, text);
        tagQCRERRORINFO error{};
        if (result && !a.analyzer->Analyze(&error, rule, text.c_str())) result = RecordCommentError(error);
    }
    return result;
}

int CQVXExtractCtrl::AddFileListRow(tagKTASRCDATAINFO* source, tagKTAFILEINFO* file,
                                    tagKTAMODULENAMEINFO* owner) {
    if (!m_pListDocFile || !file) return 0;
    CQVXCobolAPI* api = m_pCobolAPI.get();
    CQVXRefOption& view = *m_pRefOption;
    tagKTASEARCHINFO search;
    MakeSourceSearchInfo(&search, source, owner);

    const int code = GetFileOrganization(file);
    // Organisation 0, where no known bit is set, is listed as 1.
    const uint16_t organisation = static_cast<uint16_t>(code == 0 ? 1 : code);
    const uint16_t type = ListFileType(ClassifyFile(&search, file));
    tagKTAASSIGNDATA* assignData = nullptr;
    if (!api->KTAGetAssign(&search, file, &assignData)) {
        api->KTADeleteInterface(KTA_KIND_ASSIGN, assignData);
        return 0;
    }
    const std::string assign = QVXAssignName(assignData);
    api->KTADeleteInterface(KTA_KIND_ASSIGN, assignData);

    // The first registered of the three documents supplies the gathering options; with none
    // registered, 520010 stays in force.
    uint32_t governing = 520010;
    for (uint32_t number : {520010u, 510010u, 510020u})
        if (view.IsRegistDocument(5, number)) {
            governing = number;
            break;
        }
    const std::string name = Text(file->pszName);
    // A file already gathered counts as success, with no new row and no design documents. One
    // option compares name, organisation and type, the other the assign name alone. Both tests
    // come before the comments are analysed, so an early return leaves no analysis behind.
    if (view.IsFileIntensive(governing) && m_pListDocFile->IsFind(name, organisation, type)) return 1;
    if (view.IsOutsideIntensive(governing) && m_pListDocFile->IsFindAssign(assign)) return 1;

    m_strExtInfo = m_pListDocFile->CreateExtInfo(name, &view, governing);
    tagKTASEARCHINFO commentSearch;
    MakeSourceSearchInfo(&commentSearch, source, owner);
    AnalyzeFileComments(&commentSearch, file);

    // The setters below take no row argument, so AddData has to come first.
    int result = m_pListDocFile->AddData();
    if (result) {
        m_pListDocFile->SetBaseName(name);
        m_pListDocFile->SetRecordType(ListRecordType(file->byRecordFormat));
        m_pListDocFile->SetFileOrg(organisation);
        m_pListDocFile->SetRecordLength(static_cast<uint32_t>(file->nRecordSize));
        m_pListDocFile->SetBlockLength(static_cast<uint32_t>(file->nBlockLength));
        tagKTADATAITEMINFO* items = nullptr;
        result = api->KTAGetItemInFile(&search, file, &items);
        for (tagKTADATAITEMINFO* item = result ? items : nullptr; item && result; item = item->pNext) {
            // Deeper levels are fields inside a record, so only level 1 gives a record name. A
            // copy is looked up just for items flagged as coming from one.
            if (item->wLevel != 1) continue;
            result = m_pListDocFile->AddRecordName(Text(item->pszName));
            if (!result || !item->wInCopy) continue;
            tagKTACOPYINFO* copy = nullptr;
            result = api->KTAGetCopyNameOfData(&search, item, KTA_KIND_DATAITEM, &copy);
            if (result && copy) m_pListDocFile->SetCopy(Text(copy->pszTextName), Text(copy->pszPath));
            api->KTADeleteInterface(KTA_KIND_COPY, copy);
        }
        api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
        if (!assign.empty()) m_pListDocFile->SetAssign(assign);
        m_pListDocFile->SetFileType(type);
        if (m_bConvertJP) {
            std::string japanese;
            ConvertJapaneseName(0x4, file->pszName, japanese);
            if (!japanese.empty()) m_pListDocFile->SetJpn(japanese);
        }
        if (m_bElementComment && m_pElementAnalyzer) {
            // With conversion on, the Japanese name was handled above, so the fixed comment is
            // used only when conversion is off.
            if (!m_bConvertJP) {
                std::string comment;
                if (m_pElementAnalyzer->GetFixComment(comment)) {
                    m_pListDocFile->SetFixComment(comment);
                } else {
                    tagQCRERRORINFO error{};
                    RecordCommentError(error);
                }
            }
            AddListCommentKeywords(m_pListDocFile.get(), 520010);
        }
        m_pListDocFile->SetExtInfo(m_strExtInfo);
        // Print, display and report files get design documents only through a registered document
        // set to output all files; other files need just the registration. A print file with
        // 510010 set that way and 510020 not still qualifies. Either way one call is made, with
        // 510010.
        const bool special = type == CQVXListDocFile::typePrint || type == CQVXListDocFile::typeDisplay ||
                             type == CQVXListDocFile::typeReport;
        const bool documented =
            (view.IsRegistDocument(5, 510010) && (view.IsOutputAllFiles(510010) || !special)) ||
            (view.IsRegistDocument(5, 510020) && (view.IsOutputAllFiles(510020) || !special));
        if (result && documented) result = CreateSpecDocuments(5, 510010, source, file, owner);
    }
    ClearAnalyzers();
    return result;
}

int CQVXExtractCtrl::ExtractFileDocuments(int languageCode) {
    std::unique_ptr<CQVXCommentAnalyzer> element, keyword;
    if (m_bElementComment) element = std::make_unique<CQVXCommentAnalyzer>();
    if (m_bKeywordComment) keyword = std::make_unique<CQVXCommentAnalyzer>();
    m_pElementAnalyzer = element.get();
    m_pKeywordAnalyzer = keyword.get();
    CQVXCobolAPI* api = m_pCobolAPI.get();

    int result = 1;
    for (const ModuleKind& mk : kModuleKinds) {
        if (!result) break;
        if (mk.language != languageCode) continue;
        tagKTAMODULENAMEINFO* modules = nullptr;
        result = api->KTAGetModuleInDB(mk.kind, &modules);
        for (tagKTAMODULENAMEINFO* module = result ? modules : nullptr; module && result;
             module = module->pNext) {
            // Output style 1 keeps to the delivery list, so that list has to be filled before this
            // runs.
            if (m_byOutputStyle == 1 && m_NohinMainList.Find(Text(module->pszName)) < 0) continue;
            tagKTASRCDATAINFO* sources = nullptr;
            result = api->KTAGetFileInfoInSource(module, languageCode, 2, &sources);
            for (tagKTASRCDATAINFO* source = result ? sources : nullptr; source && result;
                 source = source->pNext) {
                // A source may name its own module; otherwise the one being walked is the owner.
                // Style 3 filters on this owner, not on the walked module.
                tagKTAMODULENAMEINFO* owner = source->pModule ? source->pModule : module;
                if (m_byOutputStyle == 3 && !IsTargetResource(Text(owner->pszName))) continue;
                for (tagKTAFILEINFO* file = source->pFile; file && result; file = file->pNext) {
                    if (CheckCancel()) {
                        // Cancelling is reported as a failure: result 0 ends the enclosing loops
                        // too, while the releases below still run.
                        result = 0;
                        break;
                    }
                    result = AddListRow(520010, source, file, owner);
                }
            }
            api->KTADeleteInterface(KTA_KIND_SRCDATA, sources);
        }
        api->KTADeleteInterface(KTA_KIND_MODULE, modules);
    }
    // The members only borrow the local analyzers, so they are reset before the unique_ptrs
    // destroy them on return.
    m_pElementAnalyzer = m_pKeywordAnalyzer = nullptr;
    return result;
}
