// Rows of the program, module, copy-library, common-area and subschema
// lists, filled from the elements and the comment analysis of the driver.
#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "docdata/lists/CQVXListDocSubSchema.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"

namespace {

using qvextract::Text;

}  // namespace

// Derives the search context from a source record. Without a record only the module is known; a
// record with its own module takes precedence over the module passed in.
void MakeSourceSearchInfo(tagKTASEARCHINFO* block, tagKTASRCDATAINFO* source, tagKTAMODULENAMEINFO* module) {
    *block = tagKTASEARCHINFO{};
    if (!source) {
        block->pModule = module;
        return;
    }
    if (source->pModule) {
        block->pModule = source->pModule;
        block->pClass = static_cast<tagKTACLASSINFO*>(source->pRef);
        block->pMethod = source->pMethod;
    } else {
        block->pModule = module;
        // pRef is untyped and byRefKind says what it points to, so the kind must be tested before
        // the cast.
        if (source->byRefKind == KTA_KIND_PROGRAM)
            block->pProgram = static_cast<tagKTAPROGRAMINFO*>(source->pRef);
        else
            block->pClass = static_cast<tagKTACLASSINFO*>(source->pRef);
        block->pMethod = source->pMethod;
    }
}

// Shared by the list rows; List needs SetJpn and SetFixComment. The comment name is filled only
// when Japanese conversion is off, the same choice that WantFixComment makes for elements. A
// keywordDoc of 0 leaves out the keyword columns.
template <class List>
void CQVXExtractCtrl::FillCommentColumns(List* list, uint32_t kind, const char* name, int keywordDoc) {
    if (m_bConvertJP) {
        std::string japanese;
        ConvertJapaneseName(kind, name, japanese);
        if (!japanese.empty()) list->SetJpn(japanese);
    }
    if (m_pElementAnalyzer && m_bElementComment) {
        if (!m_bConvertJP) {
            std::string comment;
            if (m_pElementAnalyzer->GetFixComment(comment)) {
                list->SetFixComment(comment);
            } else {
                // The failure is recorded, but the row stays and its keyword columns are still
                // attempted.
                tagQCRERRORINFO error{};
                RecordCommentError(error);
            }
        }
        if (keywordDoc) AddListCommentKeywords(list, keywordDoc);
    }
}

int CQVXExtractCtrl::AddProgramListRow(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    if (!m_pListDocProg || !program) return 0;
    // AddData opens the row that the setters below fill, since they take no row number; it must
    // come first, and its value is what the caller gets back.
    const int added = m_pListDocProg->AddData();
    if (!added) return 0;
    m_pListDocProg->SetBaseName(DisplayName(program));
    m_pListDocProg->SetFileName(Text(module ? module->pszName : nullptr));
    FillCommentColumns(m_pListDocProg.get(), 0x1, program->pszName, 220010);
    return added;
}

int CQVXExtractCtrl::AddModuleListRow(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                      tagKTAPROGRAMINFO* caller) {
    if (!m_pListDocMod || !program) return 0;
    const int added = m_pListDocMod->AddData();
    if (!added) return 0;
    const std::string path = Text(module ? module->pszName : nullptr);
    m_pListDocMod->SetBaseName(DisplayName(program));
    m_pListDocMod->SetFileName(path);
    uint16_t type = 0;
    // The test for common programs comes first and overrides the level: a nested program in a
    // common folder gets type 5, not 3. An outermost program gets 1 if it is a main program or its
    // path is listed in m_MainProgram, ignoring case, and otherwise 2. An unknown level leaves 0.
    if (IsModCommonFolder(path) || IsCommonProgram(Text(program->pszName)) ||
        (program->pszSecondName && IsCommonProgram(program->pszSecondName)))
        type = 5;
    else if (program->byLevel == KTA_PROG_OUTERMOST)
        type = program->byKind == KTA_PROG_MAIN || m_MainProgram.FindNoCase(path) >= 0 ? 1 : 2;
    else if (program->byLevel == KTA_PROG_NESTED)
        type = 3;
    else if (program->byLevel == KTA_PROG_ENTRY)
        type = 4;
    m_pListDocMod->SetProgType(type);
    // Tests the level and not the type, so a nested program classed as common still shows its
    // caller.
    if (program->byLevel == KTA_PROG_NESTED)
        m_pListDocMod->SetCaller(caller ? DisplayName(caller) : std::string());
    // Entry points pass 0 and so get no keyword columns; other levels use the module list's
    // number.
    FillCommentColumns(m_pListDocMod.get(), 0x1, program->pszName,
                       program->byLevel == KTA_PROG_ENTRY ? 0 : 220020);
    return added;
}

int CQVXExtractCtrl::AddCopyListRow(tagKTAMODULENAMEINFO*, tagKTACOPYINFO* copy) {
    if (!m_pListDocCopy || !copy) return 0;
    const int added = m_pListDocCopy->AddData();
    if (!added) return 0;
    m_pListDocCopy->SetBaseName(Text(copy->pszTextName));
    m_pListDocCopy->SetFileName(Text(copy->pszPath));
    // Copy texts convert their names with kind 0x2, where programs use 0x1.
    FillCommentColumns(m_pListDocCopy.get(), 0x2, copy->pszTextName, 920010);
    return added;
}

int CQVXExtractCtrl::AddCommonAreaListRow(tagKTAMODULENAMEINFO*, tagKTACOPYINFO* copy) {
    if (!m_pListDocCommonArea || !copy) return 0;
    const int added = m_pListDocCommonArea->AddData();
    if (!added) return 0;
    m_pListDocCommonArea->SetBaseName(Text(copy->pszTextName));
    m_pListDocCommonArea->SetFileName(Text(copy->pszPath));
    // Number 820010 leads to the same keyword origin as 920010, so this list offers the same
    // keywords as the copy list.
    FillCommentColumns(m_pListDocCommonArea.get(), 0x2, copy->pszTextName, 820010);
    return added;
}

// Gives the status of the item lookup, not the value of AddData as the other rows do. On 0 the row
// may already exist, with its names but no records.
int CQVXExtractCtrl::AddSubSchemaListRow(tagKTASRCDATAINFO* source, tagKTACOPYINFO* copy,
                                         tagKTAMODULENAMEINFO* module) {
    if (!m_pListDocSubSchema || !copy) return 0;
    tagKTASEARCHINFO search;
    MakeSourceSearchInfo(&search, source, module);
    if (!m_pListDocSubSchema->AddData()) return 0;
    m_pListDocSubSchema->SetBaseName(Text(copy->pszTextName));
    m_pListDocSubSchema->SetFileName(Text(copy->pszPath));
    tagKTADATAITEMINFO* items = nullptr;
    const int ok = m_pCobolAPI->KTAGetFirstItemInCopyFile(&search, copy, &items);
    // A failed lookup starts the loop at null, so no record names are added, while the release
    // below runs in either case.
    for (tagKTADATAITEMINFO* item = ok ? items : nullptr; item; item = item->pNext)
        m_pListDocSubSchema->AddRecordName(Text(item->pszName));
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_DATAITEM, items);
    return ok;
}
