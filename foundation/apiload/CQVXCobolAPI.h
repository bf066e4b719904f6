// Binding to the COBOL analysis library (KCANALYSIS.DLL, from the COBOL
// product's folder): the system's only way into the analysis database. It
// resolves all 73 entries or none and keeps the one database it has open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/apiload/CQVXLoadDLL.h"
#include "outside/kcanalysis/include/kcanalysis.h"

class CQVXCobolAPI : public CQVXLoadDLL {
public:
    // Number of entries resolved by Load.
    static constexpr int kEntryCount = 73;

    CQVXCobolAPI();
    // Unloads; an open database is not closed (callers close it first).
    ~CQVXCobolAPI() override;

    // 1 when the library is loaded and every entry resolved. Mode 2 requires
    // the COBOL product at V70L10 or later.
    int Load(uint8_t mode);
    // Frees the library and the entry table; the context block and the open
    // flag stay.
    void UnLoad();
    int IsDBOpen() const { return m_bDBOpen; }
    // The error record of the most recent call that reached the library.
    void GetLastAPIError(tagKTAERRORINFO* pError) const;

    // Database operations. Every wrapper returns the entry's result (nonzero
    // for success), or 0 without calling the library when the binding is not
    // loaded or, for the queries and KTACloseDB, no database is open.
    int KTACreateDB(unsigned int size, const char* path, const char* const* list);
    int KTADeleteDB(const char* path);
    int KTAOpenDB(const char* path);
    int KTAGetDBVersion(int* version);
    int KTACloseDB();
    int KTADeleteInterface(int kind, void* block);

    // Queries: the library's arguments between the database handle and the
    // context block.
    int KTAGetProgInModule(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO** out);
    int KTAGetInternalProg(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program, tagKTAPROGRAMINFO** out);
    int KTAGetExternalProg(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program, tagKTAPROGRAMINFO** out);
    int KTAGetCallInfo(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind, tagKTACALLNAMEINFO** out);
    int KTAGetSubEntry(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program, tagKTAPROGRAMINFO** out);
    int KTAGetMainEntry(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* entry, tagKTAPROGRAMINFO** out);
    int KTAGetProcedureParameter(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind, int which,
                                 tagKTAPARAMETERINFO** out);
    int KTAGetProcedureLinkageType(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                   uint8_t* linkType);
    int KTAGetParameterOfCall(tagKTASEARCHINFO* search, tagKTACALLNAMEINFO* call, int which,
                              tagKTAPARAMETERINFO** out);
    int KTAGetModuleOfSourceUnit(void* unit, uint8_t unitKind, tagKTAMODULENAMEINFO** out);
    int KTASRFOption(void* unit, uint8_t unitKind, int* srcFormat, int* copyFormat);
    int KTAGetCopyFileInSourceUnit(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                   uint8_t copyKind, tagKTACOPYINFO** out);
    int KTAGetChildCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy, tagKTACOPYINFO** out);
    int KTAGetParentCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy, tagKTACOPYINFO** out);
    int KTAGetCopyNameOfData(tagKTASEARCHINFO* search, void* element, uint8_t kind, tagKTACOPYINFO** out);
    int KTAGetDefineFile(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind, tagKTAFILEINFO** out);
    int KTAGetItemInFile(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTADATAITEMINFO** out);
    int KTAGetDefineFileInCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy, tagKTAFILEINFO** out);
    int KTAGetAssign(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTAASSIGNDATA** out);
    int KTAGetFormat(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTACOMMONDATA** out);
    int KTAGetSymbolicDestination(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTACOMMONDATA** out);
    int KTAGetFileKeyInfo(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTAFILEKEYINFO** out);
    int KTACheckClauseFile(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTAFILECLAUSE** out);
    int KTAGetLabelInSourceUnit(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                tagKTAPROCNAMEINFO** out);
    int KTAGetChildLabelOfPerform(int range, tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label,
                                  tagKTAPROCREFINFO** out);
    int KTAGetCallInfoInLabel(int range, tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label,
                              tagKTACALLNAMEINFO** out);
    int KTAGetParentItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int mode,
                         tagKTADATAITEMINFO** out);
    int KTAGetChildLevel(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTADATAITEMINFO** out);
    int KTAGetRedefineBy(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTADATAITEMINFO** out);
    int KTAGetRedefineOf(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTADATAITEMINFO** out);
    int KTAGetRenamesOf(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTADATAITEMINFO** out);
    int KTAGetDefineItemInSection(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind, uint8_t section,
                                  tagKTADATAITEMINFO** out);
    int KTAGetPictureData(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTACOMMONDATA** out);
    int KTAGetValue(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTALITERALINFO** out);
    int KTAGetUsage(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int* usage);
    int KTAGetOccurs(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTAOCCURSDATA** out);
    int KTAGetPrintPos(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int* line, int* column);
    int KTAGetRelative(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int mode, int* offset,
                       int* bitOffset);
    int KTAGetDisplacementOfParent(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int mode, int* offset,
                                   int* bitOffset);
    int KTAGetAttributeOfNumericItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                     tagKTANUMERICDATA** out);
    int KTAGetCharacterType(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTACHARTYPEDATA** out);
    int KTAGetEncoding(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int* encoding);
    int KTAGetBasedOn(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTADATAITEMINFO** out);
    int KTACheckClauseData(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTAITEMCLAUSE** out);
    int KTAGetFirstItemInCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy, tagKTADATAITEMINFO** out);
    int KTAGetTypeDataItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTADATAITEMINFO** out);
    int KTAGetClassInModule(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO** out);
    int KTAGetMethodInModule(tagKTAMODULENAMEINFO* module, tagKTAMETHODINFO** out);
    int KTAGetMethodInClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTAMETHODINFO** out);
    int KTAGetClassOfMethod(tagKTAMODULENAMEINFO* module, tagKTAMETHODINFO* method, tagKTACLASSINFO** out);
    int KTAGetObjectInClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTAOBJECTINFO** out);
    int KTAGetMethodInObject(tagKTAMODULENAMEINFO* module, tagKTAOBJECTINFO* object, tagKTAMETHODINFO** out);
    int KTAGetSuperClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTACLASSINFO** out);
    int KTAGetSubClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTACLASSINFO** out);
    int KTAGetReferenceClass(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                             tagKTACLASSINFO** out);
    int KTAGetReferencedByClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTACLASSINFO** out);
    int KTAGetReferencedByProg(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTAPROGRAMINFO** out);
    int KTAGetReferencedByMethod(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTAMETHODINFO** out);
    int KTAGetAttributeOfObjectItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                    tagKTAOBJECTITEMINFO** out);
    int KTAGetModuleInDB(int kind, tagKTAMODULENAMEINFO** out);
    int KTAGetFileOperPos(tagKTAFILEINFO* file, tagKTAPOSITIONINFO** out);
    int KTAGetItemUsePos(tagKTADATAITEMINFO* item, tagKTAPOSITIONINFO** out);
    int KTAGetCallNameInfoInSource(tagKTAMODULENAMEINFO* module, int side, tagKTASRCCALLNAMEINFO** out);
    int KTAGetCopyFileInSource(tagKTAMODULENAMEINFO* module, int side, uint8_t copyKind,
                               tagKTASRCDATAINFO** out);
    int KTAGetFileInfoInSource(tagKTAMODULENAMEINFO* module, int side, int selector, tagKTASRCDATAINFO** out);
    int KTAGetItemInSource(tagKTAMODULENAMEINFO* module, int side, int selector, tagKTASRCDATAINFO** out);
    int KTAGetReferenceClassInSource(tagKTAMODULENAMEINFO* module, int side, tagKTASRCCLASSINFO** out);

private:
    template <class F, class... A>
    int Query(int slot, A... args);
    void ClearError();

    std::unique_ptr<uint32_t[]> m_pContext;  // five words while a database is open
    std::unique_ptr<void*[]> m_pEntries;     // kEntryCount entries while loaded
    KTAHANDLE m_hDB = 0;
    tagKTAERRORINFO m_ErrorInfo{};
    int m_bDBOpen = 0;
};

// The analysis library's error record in words for messages of tools: what
// failed, why, the library's detail text and the four numbers.
std::string KTAErrorText(const tagKTAERRORINFO& e);
