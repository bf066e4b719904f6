// COBOL analysis library binding: loading behind the product version, the
// database lifecycle and the 67 query wrappers.
#include "foundation/apiload/CQVXCobolAPI.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/common/QVXRegFunc.h"

namespace {

// Binds the COBOL analysis DLL at run time and forwards calls to it through a table of entry
// addresses. Load fills the table, KTAOpenDB then gets a handle and a context block, and the
// queries go through the Query template, which adds the error record, the handle and the context
// to the caller's arguments. A null m_pEntries means no library and a null m_pContext means no
// database; calls that need the missing one return 0. Calls that reach the library first zero the
// shared error record, which GetLastAPIError copies out and KTAErrorText turns into a sentence.
// The order is Load, KTAOpenDB, queries, KTACloseDB, UnLoad.
const char* const kCobolKey = "SOFTWARE\\Korvane\\COBOL";
// Length in 32-bit words of the context block that KTAOpenDB allocates: 5 words, so 20 bytes. The
// library receives only a pointer to it and no length, so this number has to match what the
// library expects.
constexpr int kContextWords = 5;

// Slots in the library's entry order.
enum Slot {
    // Starts at 0 and counts up without gaps, because each value is an index into both kEntryNames
    // and m_pEntries. A new entry must be inserted at the same position in the enum and in the
    // name list.
    kKTACreateDB,
    kKTADeleteDB,
    kKTAOpenDB,
    kKTAGetDBVersion,
    kKTACloseDB,
    kKTAGetProgInModule,
    kKTAGetInternalProg,
    kKTAGetExternalProg,
    kKTAGetCallInfo,
    kKTAGetSubEntry,
    kKTAGetMainEntry,
    kKTAGetProcedureParameter,
    kKTAGetProcedureLinkageType,
    kKTAGetParameterOfCall,
    kKTAGetModuleOfSourceUnit,
    kKTASRFOption,
    kKTAGetCopyFileInSourceUnit,
    kKTAGetChildCopyFile,
    kKTAGetParentCopyFile,
    kKTAGetCopyNameOfData,
    kKTAGetDefineFile,
    kKTAGetItemInFile,
    kKTAGetDefineFileInCopyFile,
    kKTAGetAssign,
    kKTAGetFormat,
    kKTAGetSymbolicDestination,
    kKTAGetFileKeyInfo,
    kKTACheckClauseFile,
    kKTAGetLabelInSourceUnit,
    kKTAGetChildLabelOfPerform,
    kKTAGetCallInfoInLabel,
    kKTAGetParentItem,
    kKTAGetChildLevel,
    kKTAGetRedefineBy,
    kKTAGetRedefineOf,
    kKTAGetRenamesOf,
    kKTAGetDefineItemInSection,
    kKTAGetPictureData,
    kKTAGetValue,
    kKTAGetUsage,
    kKTAGetOccurs,
    kKTAGetPrintPos,
    kKTAGetRelative,
    kKTAGetDisplacementOfParent,
    kKTAGetAttributeOfNumericItem,
    kKTAGetCharacterType,
    kKTAGetEncoding,
    kKTAGetBasedOn,
    kKTACheckClauseData,
    kKTAGetFirstItemInCopyFile,
    kKTAGetTypeDataItem,
    kKTAGetClassInModule,
    kKTAGetMethodInModule,
    kKTAGetMethodInClass,
    kKTAGetClassOfMethod,
    kKTAGetObjectInClass,
    kKTAGetMethodInObject,
    kKTAGetSuperClass,
    kKTAGetSubClass,
    kKTAGetReferenceClass,
    kKTAGetReferencedByClass,
    kKTAGetReferencedByProg,
    kKTAGetReferencedByMethod,
    kKTAGetAttributeOfObjectItem,
    kKTAGetModuleInDB,
    kKTAGetFileOperPos,
    kKTAGetItemUsePos,
    kKTAGetCallNameInfoInSource,
    kKTAGetCopyFileInSource,
    kKTAGetFileInfoInSource,
    kKTAGetItemInSource,
    kKTAGetReferenceClassInSource,
    kKTADeleteInterface,
    // Not an entry but the number of entries: the last real slot, kKTADeleteInterface, is 72, so
    // this is 73. It has to stay last.
    kSlotCount
};
// Ties the enum to the count declared in the header, so adding a slot without updating kEntryCount
// stops the build. It compares counts only; two swapped slots would still pass.
static_assert(kSlotCount == CQVXCobolAPI::kEntryCount);

// Export names looked up in the DLL, in the order of Slot: kKTAOpenDB is 2 and the third string is
// "KTAOpenDB". A surplus name fails to compile, but a forgotten one leaves a null pointer at the
// end and shifts every name after the gap to the wrong slot.
const char* const kEntryNames[kSlotCount] = {"KTACreateDB",
                                             "KTADeleteDB",
                                             "KTAOpenDB",
                                             "KTAGetDBVersion",
                                             "KTACloseDB",
                                             "KTAGetProgInModule",
                                             "KTAGetInternalProg",
                                             "KTAGetExternalProg",
                                             "KTAGetCallInfo",
                                             "KTAGetSubEntry",
                                             "KTAGetMainEntry",
                                             "KTAGetProcedureParameter",
                                             "KTAGetProcedureLinkageType",
                                             "KTAGetParameterOfCall",
                                             "KTAGetModuleOfSourceUnit",
                                             "KTASRFOption",
                                             "KTAGetCopyFileInSourceUnit",
                                             "KTAGetChildCopyFile",
                                             "KTAGetParentCopyFile",
                                             "KTAGetCopyNameOfData",
                                             "KTAGetDefineFile",
                                             "KTAGetItemInFile",
                                             "KTAGetDefineFileInCopyFile",
                                             "KTAGetAssign",
                                             "KTAGetFormat",
                                             "KTAGetSymbolicDestination",
                                             "KTAGetFileKeyInfo",
                                             "KTACheckClauseFile",
                                             "KTAGetLabelInSourceUnit",
                                             "KTAGetChildLabelOfPerform",
                                             "KTAGetCallInfoInLabel",
                                             "KTAGetParentItem",
                                             "KTAGetChildLevel",
                                             "KTAGetRedefineBy",
                                             "KTAGetRedefineOf",
                                             "KTAGetRenamesOf",
                                             "KTAGetDefineItemInSection",
                                             "KTAGetPictureData",
                                             "KTAGetValue",
                                             "KTAGetUsage",
                                             "KTAGetOccurs",
                                             "KTAGetPrintPos",
                                             "KTAGetRelative",
                                             "KTAGetDisplacementOfParent",
                                             "KTAGetAttributeOfNumericItem",
                                             "KTAGetCharacterType",
                                             "KTAGetEncoding",
                                             "KTAGetBasedOn",
                                             "KTACheckClauseData",
                                             "KTAGetFirstItemInCopyFile",
                                             "KTAGetTypeDataItem",
                                             "KTAGetClassInModule",
                                             "KTAGetMethodInModule",
                                             "KTAGetMethodInClass",
                                             "KTAGetClassOfMethod",
                                             "KTAGetObjectInClass",
                                             "KTAGetMethodInObject",
                                             "KTAGetSuperClass",
                                             "KTAGetSubClass",
                                             "KTAGetReferenceClass",
                                             "KTAGetReferencedByClass",
                                             "KTAGetReferencedByProg",
                                             "KTAGetReferencedByMethod",
                                             "KTAGetAttributeOfObjectItem",
                                             "KTAGetModuleInDB",
                                             "KTAGetFileOperPos",
                                             "KTAGetItemUsePos",
                                             "KTAGetCallNameInfoInSource",
                                             "KTAGetCopyFileInSource",
                                             "KTAGetFileInfoInSource",
                                             "KTAGetItemInSource",
                                             "KTAGetReferenceClassInSource",
                                             "KTADeleteInterface"};

}  // namespace

CQVXCobolAPI::CQVXCobolAPI() = default;

// Makes no KTACloseDB call, so an open database has to be closed by the owner before the object
// goes away. Once UnLoad has run, the entry needed for closing is no longer reachable.
CQVXCobolAPI::~CQVXCobolAPI() {
    UnLoad();
    m_pContext.reset();
    m_bDBOpen = 0;
}

// Returns 1 when the entry table is ready and 0 otherwise. It is all or nothing: any failure after
// the allocation starts goes through UnLoad, so no half-filled table is left behind for a later
// call to use.
int CQVXCobolAPI::Load(uint8_t mode) {
    // Only mode 2 is tied to the installed product version; other modes go straight to loading.
    // The check comes before the test for an existing table, so a mode 2 call can return 0 while a
    // library loaded earlier stays in place.
    if (mode == 2) {
        const std::string version = GetRegStrData(REGKEY_COBOL, "CurrentVersion", std::string(), 127);
        // A missing registry value yields the empty default passed above, and that is refused
        // before CheckVersion sees it.
        if (version.empty() || !CheckVersion(version, 70, 0, 10, 0)) return 0;
    }
    // A table that already exists makes a repeated call succeed at once, without loading the DLL a
    // second time.
    if (m_pEntries) return 1;
    // The trailing parentheses zero the table, so slots are null until their addresses are
    // resolved. The nothrow form turns lack of memory into a null pointer, which the next line
    // tests before allocating more.
    m_pEntries.reset(new (std::nothrow) void*[kSlotCount]());
    // One element more than there are slots, 74 for 73 entries. The extra one stays zeroed and
    // marks the end of the list, since GetProcAddresses is given no count.
    tagPROCSTRUCT* table = m_pEntries ? new (std::nothrow) tagPROCSTRUCT[kSlotCount + 1]() : nullptr;
    // Covers both allocations, because table is also null when the entry table could not be
    // allocated. UnLoad must run here: a leftover m_pEntries would make the next Load report
    // success with nothing but null slots.
    if (!table) {
        UnLoad();
        return 0;
    }
    // Pairs each export name with the address of its slot in m_pEntries, so the resolved addresses
    // land in the member table and not in this temporary one.
    for (int i = 0; i < kSlotCount; ++i) table[i] = {kEntryNames[i], &m_pEntries[i]};
    // The && matters: addresses are looked up only once the DLL is loaded. The directory comes
    // from the Product_Directory value under kCobolKey, and any result other than
    // QVX_LOADDLL_SUCCESS counts as failure of the whole load.
    const bool ok = LoadDLL(kCobolKey, "Product_Directory", "KCANALYSIS.DLL") &&
                    GetProcAddresses(table, nullptr) == QVX_LOADDLL_SUCCESS;
    // Freed before the result is examined so that both outcomes release it. The slots it pointed
    // to belong to m_pEntries and are unaffected.
    delete[] table;
    if (!ok) {
        UnLoad();
        return 0;
    }
    return 1;
}

// Dropping the table is what makes the object count as unloaded, since every forwarding call tests
// m_pEntries first. Load also comes here before it has tried LoadDLL, so UnLoadDLL must accept
// having nothing to release. Close the database first, because KTACloseDB returns 0 without the
// table.
void CQVXCobolAPI::UnLoad() {
    UnLoadDLL();
    m_pEntries.reset();
}

// Hands out a copy, so the caller's record survives the clearing done by the next library call. A
// null pointer is ignored.
void CQVXCobolAPI::GetLastAPIError(tagKTAERRORINFO* pError) const {
    if (pError) *pError = m_ErrorInfo;
}

// Runs just before each library call so that codes or text from an earlier failure are not taken
// for the new one. The memset requires tagKTAERRORINFO to remain a plain C record without
// constructors or owning members.
void CQVXCobolAPI::ClearError() {
    std::memset(&m_ErrorInfo, 0, sizeof m_ErrorInfo);
}

// Common path of the queries. F is the function pointer type and is named by the caller; A is
// deduced from the remaining arguments. The template is defined in this source file, so the
// wrappers that use it have to live here too.
template <class F, class... A>
int CQVXCobolAPI::Query(int slot, A... args) {
    // Returns before ClearError, so a 0 from this test leaves the error record as the previous
    // call left it. The record therefore explains a 0 only when the library was really called.
    if (!m_pEntries || !m_pContext) return 0;
    ClearError();
    // The slots hold untyped addresses, so the cast to F supplies both signature and calling
    // convention. The layout is fixed: error record, handle, the query's own arguments in order,
    // then the context block. An entry that differs from this needs its own wrapper, as the
    // lifecycle calls have.
    return reinterpret_cast<F>(m_pEntries[slot])(&m_ErrorInfo, m_hDB, args..., m_pContext.get());
}

// Works on a path and not on the handle, so it needs the library but no open database. It does not
// open what it creates; KTAOpenDB has to follow before any query.
int CQVXCobolAPI::KTACreateDB(unsigned int size, const char* path, const char* const* list) {
    if (!m_pEntries) return 0;
    ClearError();
    return reinterpret_cast<decltype(&::KTACreateDB)>(m_pEntries[kKTACreateDB])(&m_ErrorInfo, size, path,
                                                                                list);
}

// Like KTACreateDB, it identifies the database by path and leaves the handle, the context and the
// open flag of this object alone.
int CQVXCobolAPI::KTADeleteDB(const char* path) {
    if (!m_pEntries) return 0;
    ClearError();
    return reinterpret_cast<decltype(&::KTADeleteDB)>(m_pEntries[kKTADeleteDB])(&m_ErrorInfo, path);
}

// Allows one open database per object. The result is 0 for a missing library, a database already
// open, lack of memory or a refusal by the library; only in the last case does the error record
// describe this call.
int CQVXCobolAPI::KTAOpenDB(const char* path) {
    // Refusing a second open protects the first: the reset on the next line would otherwise free
    // the context block that belongs to the open database.
    if (!m_pEntries || m_bDBOpen) return 0;
    // Allocated zeroed and before the call, because the library is given the block while opening
    // and then gets the same block with each query and with the close.
    m_pContext.reset(new (std::nothrow) uint32_t[kContextWords]());
    if (!m_pContext) return 0;
    ClearError();
    // Passes the address of m_hDB, since this call produces the handle, whereas the later ones
    // pass its value.
    const int result = reinterpret_cast<decltype(&::KTAOpenDB)>(m_pEntries[kKTAOpenDB])(
        &m_ErrorInfo, &m_hDB, path, m_pContext.get());
    // Flag and context change together: after success both are set, after failure the block is
    // freed again. Query looks only at the context, so keeping it after a failed open would let
    // queries through with no valid handle.
    if (result)
        m_bDBOpen = 1;
    else
        m_pContext.reset();
    return result;
}

// Does not use Query because the entry takes no context block. Only the library is tested for
// here, and m_hDB is passed as it stands.
int CQVXCobolAPI::KTAGetDBVersion(int* version) {
    if (!m_pEntries) return 0;
    ClearError();
    return reinterpret_cast<decltype(&::KTAGetDBVersion)>(m_pEntries[kKTAGetDBVersion])(&m_ErrorInfo, m_hDB,
                                                                                        version);
}

// Returns 0 without calling the library when nothing is open, so a second close in a row does no
// harm.
int CQVXCobolAPI::KTACloseDB() {
    if (!m_pEntries || !m_pContext) return 0;
    ClearError();
    const int result = reinterpret_cast<decltype(&::KTACloseDB)>(m_pEntries[kKTACloseDB])(&m_ErrorInfo, m_hDB,
                                                                                          m_pContext.get());
    // Released after the call, which still needs the block, and whatever the result was. A close
    // that reports failure therefore also leaves the object ready for a new KTAOpenDB and cannot
    // be repeated.
    m_pContext.reset();
    m_bDBOpen = 0;
    return result;
}

// The block is untyped, so kind is all that tells the library what it points to and must match it.
// No handle or context is involved, so this still works after KTACloseDB, but not after UnLoad.
int CQVXCobolAPI::KTADeleteInterface(int kind, void* block) {
    if (!m_pEntries) return 0;
    ClearError();
    // The entry takes no error record, so after this call GetLastAPIError yields the zeroed one
    // and only the return value tells the outcome.
    return reinterpret_cast<decltype(&::KTADeleteInterface)>(m_pEntries[kKTADeleteInterface])(kind, block);
}

// Pattern of the wrappers below: the slot and the type must name the same entry. The compiler
// checks the arguments against the type, but the cast in Query hides a wrong slot. The leading ::
// selects the library's declaration; without it the name would find this member function.
int CQVXCobolAPI::KTAGetProgInModule(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO** out) {
    return Query<decltype(&::KTAGetProgInModule)>(kKTAGetProgInModule, module, out);
}

// Has the same parameter types as KTAGetExternalProg, so only the slot decides which of the two
// runs and a mix-up would compile.
int CQVXCobolAPI::KTAGetInternalProg(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                     tagKTAPROGRAMINFO** out) {
    return Query<decltype(&::KTAGetInternalProg)>(kKTAGetInternalProg, module, program, out);
}

int CQVXCobolAPI::KTAGetExternalProg(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                     tagKTAPROGRAMINFO** out) {
    return Query<decltype(&::KTAGetExternalProg)>(kKTAGetExternalProg, module, program, out);
}

// The unit is a void pointer, and unitKind tells the library which record it is. The compiler
// cannot check the pair, so a kind that does not fit the record would have it read as the wrong
// type. The same holds for the other calls taking unit and unitKind.
int CQVXCobolAPI::KTAGetCallInfo(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                 tagKTACALLNAMEINFO** out) {
    return Query<decltype(&::KTAGetCallInfo)>(kKTAGetCallInfo, module, unit, unitKind, out);
}

int CQVXCobolAPI::KTAGetSubEntry(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                 tagKTAPROGRAMINFO** out) {
    return Query<decltype(&::KTAGetSubEntry)>(kKTAGetSubEntry, module, program, out);
}

// Expects an entry record, where KTAGetSubEntry expects a program. Both are tagKTAPROGRAMINFO, so
// the compiler does not notice the wrong one.
int CQVXCobolAPI::KTAGetMainEntry(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* entry,
                                  tagKTAPROGRAMINFO** out) {
    return Query<decltype(&::KTAGetMainEntry)>(kKTAGetMainEntry, module, entry, out);
}

int CQVXCobolAPI::KTAGetProcedureParameter(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                           int which, tagKTAPARAMETERINFO** out) {
    return Query<decltype(&::KTAGetProcedureParameter)>(kKTAGetProcedureParameter, module, unit, unitKind,
                                                        which, out);
}

// The answer is a single byte written to the caller's own variable, not a block returned through a
// pointer to pointer.
int CQVXCobolAPI::KTAGetProcedureLinkageType(tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program,
                                             uint8_t* linkType) {
    return Query<decltype(&::KTAGetProcedureLinkageType)>(kKTAGetProcedureLinkageType, module, program,
                                                          linkType);
}

// Takes a search record in place of the module record used by the calls above. The call record is
// of the type that KTAGetCallInfo and KTAGetCallInfoInLabel return.
int CQVXCobolAPI::KTAGetParameterOfCall(tagKTASEARCHINFO* search, tagKTACALLNAMEINFO* call, int which,
                                        tagKTAPARAMETERINFO** out) {
    return Query<decltype(&::KTAGetParameterOfCall)>(kKTAGetParameterOfCall, search, call, which, out);
}

// Goes from a unit to its module, so no module is passed in. The result has the type that the
// module-based queries take as their first argument.
int CQVXCobolAPI::KTAGetModuleOfSourceUnit(void* unit, uint8_t unitKind, tagKTAMODULENAMEINFO** out) {
    return Query<decltype(&::KTAGetModuleOfSourceUnit)>(kKTAGetModuleOfSourceUnit, unit, unitKind, out);
}

int CQVXCobolAPI::KTASRFOption(void* unit, uint8_t unitKind, int* srcFormat, int* copyFormat) {
    return Query<decltype(&::KTASRFOption)>(kKTASRFOption, unit, unitKind, srcFormat, copyFormat);
}

// The unit kind and the copy kind are neighbouring bytes of the same type, so swapping them
// compiles and asks a different question.
int CQVXCobolAPI::KTAGetCopyFileInSourceUnit(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                             uint8_t copyKind, tagKTACOPYINFO** out) {
    return Query<decltype(&::KTAGetCopyFileInSourceUnit)>(kKTAGetCopyFileInSourceUnit, module, unit, unitKind,
                                                          copyKind, out);
}

// Shares its parameter types with KTAGetParentCopyFile; the direction of the walk rests on the
// slot alone.
int CQVXCobolAPI::KTAGetChildCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy, tagKTACOPYINFO** out) {
    return Query<decltype(&::KTAGetChildCopyFile)>(kKTAGetChildCopyFile, search, copy, out);
}

int CQVXCobolAPI::KTAGetParentCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy, tagKTACOPYINFO** out) {
    return Query<decltype(&::KTAGetParentCopyFile)>(kKTAGetParentCopyFile, search, copy, out);
}

// Here too the element is untyped, and kind has to describe the record it points to.
int CQVXCobolAPI::KTAGetCopyNameOfData(tagKTASEARCHINFO* search, void* element, uint8_t kind,
                                       tagKTACOPYINFO** out) {
    return Query<decltype(&::KTAGetCopyNameOfData)>(kKTAGetCopyNameOfData, search, element, kind, out);
}

int CQVXCobolAPI::KTAGetDefineFile(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                   tagKTAFILEINFO** out) {
    return Query<decltype(&::KTAGetDefineFile)>(kKTAGetDefineFile, module, unit, unitKind, out);
}

int CQVXCobolAPI::KTAGetItemInFile(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetItemInFile)>(kKTAGetItemInFile, search, file, out);
}

int CQVXCobolAPI::KTAGetDefineFileInCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy,
                                             tagKTAFILEINFO** out) {
    return Query<decltype(&::KTAGetDefineFileInCopyFile)>(kKTAGetDefineFileInCopyFile, search, copy, out);
}

int CQVXCobolAPI::KTAGetAssign(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTAASSIGNDATA** out) {
    return Query<decltype(&::KTAGetAssign)>(kKTAGetAssign, search, file, out);
}

// Returns the general tagKTACOMMONDATA, as KTAGetSymbolicDestination and KTAGetPictureData do, so
// the result type does not show which query produced it.
int CQVXCobolAPI::KTAGetFormat(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTACOMMONDATA** out) {
    return Query<decltype(&::KTAGetFormat)>(kKTAGetFormat, search, file, out);
}

int CQVXCobolAPI::KTAGetSymbolicDestination(tagKTASEARCHINFO* search, tagKTAFILEINFO* file,
                                            tagKTACOMMONDATA** out) {
    return Query<decltype(&::KTAGetSymbolicDestination)>(kKTAGetSymbolicDestination, search, file, out);
}

int CQVXCobolAPI::KTAGetFileKeyInfo(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTAFILEKEYINFO** out) {
    return Query<decltype(&::KTAGetFileKeyInfo)>(kKTAGetFileKeyInfo, search, file, out);
}

int CQVXCobolAPI::KTACheckClauseFile(tagKTASEARCHINFO* search, tagKTAFILEINFO* file, tagKTAFILECLAUSE** out) {
    return Query<decltype(&::KTACheckClauseFile)>(kKTACheckClauseFile, search, file, out);
}

int CQVXCobolAPI::KTAGetLabelInSourceUnit(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                          tagKTAPROCNAMEINFO** out) {
    return Query<decltype(&::KTAGetLabelInSourceUnit)>(kKTAGetLabelInSourceUnit, module, unit, unitKind, out);
}

// The range comes before the search record, unlike in most queries. Query passes arguments on in
// the order given, so this order has to follow the library's declaration; KTAGetCallInfoInLabel
// does the same.
int CQVXCobolAPI::KTAGetChildLabelOfPerform(int range, tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label,
                                            tagKTAPROCREFINFO** out) {
    return Query<decltype(&::KTAGetChildLabelOfPerform)>(kKTAGetChildLabelOfPerform, range, search, label,
                                                         out);
}

int CQVXCobolAPI::KTAGetCallInfoInLabel(int range, tagKTASEARCHINFO* search, tagKTAPROCNAMEINFO* label,
                                        tagKTACALLNAMEINFO** out) {
    return Query<decltype(&::KTAGetCallInfoInLabel)>(kKTAGetCallInfoInLabel, range, search, label, out);
}

int CQVXCobolAPI::KTAGetParentItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int mode,
                                   tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetParentItem)>(kKTAGetParentItem, search, item, mode, out);
}

// This query and those for redefinitions, renames, based-on and type items all map one data item
// to data items with identical parameter types. Only the slot separates them, so check it with
// care when copying one.
int CQVXCobolAPI::KTAGetChildLevel(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                   tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetChildLevel)>(kKTAGetChildLevel, search, item, out);
}

int CQVXCobolAPI::KTAGetRedefineBy(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                   tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetRedefineBy)>(kKTAGetRedefineBy, search, item, out);
}

int CQVXCobolAPI::KTAGetRedefineOf(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                   tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetRedefineOf)>(kKTAGetRedefineOf, search, item, out);
}

int CQVXCobolAPI::KTAGetRenamesOf(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                  tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetRenamesOf)>(kKTAGetRenamesOf, search, item, out);
}

// The section follows the unit kind as a second byte of the same type, so their order matters and
// is not checked by the compiler.
int CQVXCobolAPI::KTAGetDefineItemInSection(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                            uint8_t section, tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetDefineItemInSection)>(kKTAGetDefineItemInSection, module, unit, unitKind,
                                                         section, out);
}

int CQVXCobolAPI::KTAGetPictureData(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                    tagKTACOMMONDATA** out) {
    return Query<decltype(&::KTAGetPictureData)>(kKTAGetPictureData, search, item, out);
}

int CQVXCobolAPI::KTAGetValue(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTALITERALINFO** out) {
    return Query<decltype(&::KTAGetValue)>(kKTAGetValue, search, item, out);
}

int CQVXCobolAPI::KTAGetUsage(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int* usage) {
    return Query<decltype(&::KTAGetUsage)>(kKTAGetUsage, search, item, usage);
}

int CQVXCobolAPI::KTAGetOccurs(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, tagKTAOCCURSDATA** out) {
    return Query<decltype(&::KTAGetOccurs)>(kKTAGetOccurs, search, item, out);
}

int CQVXCobolAPI::KTAGetPrintPos(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int* line, int* column) {
    return Query<decltype(&::KTAGetPrintPos)>(kKTAGetPrintPos, search, item, line, column);
}

// Fills two integers owned by the caller, offset first and bit offset second.
// KTAGetDisplacementOfParent has the same parameter list, so the two can be confused without a
// compile error.
int CQVXCobolAPI::KTAGetRelative(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int mode, int* offset,
                                 int* bitOffset) {
    return Query<decltype(&::KTAGetRelative)>(kKTAGetRelative, search, item, mode, offset, bitOffset);
}

int CQVXCobolAPI::KTAGetDisplacementOfParent(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int mode,
                                             int* offset, int* bitOffset) {
    return Query<decltype(&::KTAGetDisplacementOfParent)>(kKTAGetDisplacementOfParent, search, item, mode,
                                                          offset, bitOffset);
}

int CQVXCobolAPI::KTAGetAttributeOfNumericItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                               tagKTANUMERICDATA** out) {
    return Query<decltype(&::KTAGetAttributeOfNumericItem)>(kKTAGetAttributeOfNumericItem, search, item, out);
}

int CQVXCobolAPI::KTAGetCharacterType(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                      tagKTACHARTYPEDATA** out) {
    return Query<decltype(&::KTAGetCharacterType)>(kKTAGetCharacterType, search, item, out);
}

int CQVXCobolAPI::KTAGetEncoding(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item, int* encoding) {
    return Query<decltype(&::KTAGetEncoding)>(kKTAGetEncoding, search, item, encoding);
}

int CQVXCobolAPI::KTAGetBasedOn(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetBasedOn)>(kKTAGetBasedOn, search, item, out);
}

int CQVXCobolAPI::KTACheckClauseData(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                     tagKTAITEMCLAUSE** out) {
    return Query<decltype(&::KTACheckClauseData)>(kKTACheckClauseData, search, item, out);
}

int CQVXCobolAPI::KTAGetFirstItemInCopyFile(tagKTASEARCHINFO* search, tagKTACOPYINFO* copy,
                                            tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetFirstItemInCopyFile)>(kKTAGetFirstItemInCopyFile, search, copy, out);
}

int CQVXCobolAPI::KTAGetTypeDataItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                     tagKTADATAITEMINFO** out) {
    return Query<decltype(&::KTAGetTypeDataItem)>(kKTAGetTypeDataItem, search, item, out);
}

int CQVXCobolAPI::KTAGetClassInModule(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO** out) {
    return Query<decltype(&::KTAGetClassInModule)>(kKTAGetClassInModule, module, out);
}

int CQVXCobolAPI::KTAGetMethodInModule(tagKTAMODULENAMEINFO* module, tagKTAMETHODINFO** out) {
    return Query<decltype(&::KTAGetMethodInModule)>(kKTAGetMethodInModule, module, out);
}

int CQVXCobolAPI::KTAGetMethodInClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls,
                                      tagKTAMETHODINFO** out) {
    return Query<decltype(&::KTAGetMethodInClass)>(kKTAGetMethodInClass, module, cls, out);
}

// Reverse of KTAGetMethodInClass: a method record goes in and class records come out, so the types
// catch an exchange of the two.
int CQVXCobolAPI::KTAGetClassOfMethod(tagKTAMODULENAMEINFO* module, tagKTAMETHODINFO* method,
                                      tagKTACLASSINFO** out) {
    return Query<decltype(&::KTAGetClassOfMethod)>(kKTAGetClassOfMethod, module, method, out);
}

int CQVXCobolAPI::KTAGetObjectInClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls,
                                      tagKTAOBJECTINFO** out) {
    return Query<decltype(&::KTAGetObjectInClass)>(kKTAGetObjectInClass, module, cls, out);
}

int CQVXCobolAPI::KTAGetMethodInObject(tagKTAMODULENAMEINFO* module, tagKTAOBJECTINFO* object,
                                       tagKTAMETHODINFO** out) {
    return Query<decltype(&::KTAGetMethodInObject)>(kKTAGetMethodInObject, module, object, out);
}

// Same parameter types as KTAGetSubClass and KTAGetReferencedByClass, so the slot alone determines
// which relation is followed.
int CQVXCobolAPI::KTAGetSuperClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls,
                                   tagKTACLASSINFO** out) {
    return Query<decltype(&::KTAGetSuperClass)>(kKTAGetSuperClass, module, cls, out);
}

int CQVXCobolAPI::KTAGetSubClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls, tagKTACLASSINFO** out) {
    return Query<decltype(&::KTAGetSubClass)>(kKTAGetSubClass, module, cls, out);
}

int CQVXCobolAPI::KTAGetReferenceClass(tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                       tagKTACLASSINFO** out) {
    return Query<decltype(&::KTAGetReferenceClass)>(kKTAGetReferenceClass, module, unit, unitKind, out);
}

int CQVXCobolAPI::KTAGetReferencedByClass(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls,
                                          tagKTACLASSINFO** out) {
    return Query<decltype(&::KTAGetReferencedByClass)>(kKTAGetReferencedByClass, module, cls, out);
}

// The three referenced-by queries start from a class and differ in what they return: classes,
// programs or methods. Each needs its own call, as none of them returns a mixed list.
int CQVXCobolAPI::KTAGetReferencedByProg(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls,
                                         tagKTAPROGRAMINFO** out) {
    return Query<decltype(&::KTAGetReferencedByProg)>(kKTAGetReferencedByProg, module, cls, out);
}

int CQVXCobolAPI::KTAGetReferencedByMethod(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls,
                                           tagKTAMETHODINFO** out) {
    return Query<decltype(&::KTAGetReferencedByMethod)>(kKTAGetReferencedByMethod, module, cls, out);
}

int CQVXCobolAPI::KTAGetAttributeOfObjectItem(tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                              tagKTAOBJECTITEMINFO** out) {
    return Query<decltype(&::KTAGetAttributeOfObjectItem)>(kKTAGetAttributeOfObjectItem, search, item, out);
}

// Needs neither a module nor a search record, so it can be the first query after opening; the
// module records it returns feed the module-based queries.
int CQVXCobolAPI::KTAGetModuleInDB(int kind, tagKTAMODULENAMEINFO** out) {
    return Query<decltype(&::KTAGetModuleInDB)>(kKTAGetModuleInDB, kind, out);
}

// The file record alone identifies the subject here, with no module or search record beside it;
// KTAGetItemUsePos does the same with a data item.
int CQVXCobolAPI::KTAGetFileOperPos(tagKTAFILEINFO* file, tagKTAPOSITIONINFO** out) {
    return Query<decltype(&::KTAGetFileOperPos)>(kKTAGetFileOperPos, file, out);
}

int CQVXCobolAPI::KTAGetItemUsePos(tagKTADATAITEMINFO* item, tagKTAPOSITIONINFO** out) {
    return Query<decltype(&::KTAGetItemUsePos)>(kKTAGetItemUsePos, item, out);
}

int CQVXCobolAPI::KTAGetCallNameInfoInSource(tagKTAMODULENAMEINFO* module, int side,
                                             tagKTASRCCALLNAMEINFO** out) {
    return Query<decltype(&::KTAGetCallNameInfoInSource)>(kKTAGetCallNameInfoInSource, module, side, out);
}

int CQVXCobolAPI::KTAGetCopyFileInSource(tagKTAMODULENAMEINFO* module, int side, uint8_t copyKind,
                                         tagKTASRCDATAINFO** out) {
    return Query<decltype(&::KTAGetCopyFileInSource)>(kKTAGetCopyFileInSource, module, side, copyKind, out);
}

// Side and selector are both plain integers, so exchanging them compiles. They are passed on
// unchecked, as in KTAGetItemInSource.
int CQVXCobolAPI::KTAGetFileInfoInSource(tagKTAMODULENAMEINFO* module, int side, int selector,
                                         tagKTASRCDATAINFO** out) {
    return Query<decltype(&::KTAGetFileInfoInSource)>(kKTAGetFileInfoInSource, module, side, selector, out);
}

int CQVXCobolAPI::KTAGetItemInSource(tagKTAMODULENAMEINFO* module, int side, int selector,
                                     tagKTASRCDATAINFO** out) {
    return Query<decltype(&::KTAGetItemInSource)>(kKTAGetItemInSource, module, side, selector, out);
}

int CQVXCobolAPI::KTAGetReferenceClassInSource(tagKTAMODULENAMEINFO* module, int side,
                                               tagKTASRCCLASSINFO** out) {
    return Query<decltype(&::KTAGetReferenceClassInSource)>(kKTAGetReferenceClassInSource, module, side, out);
}

// Builds one line from up to three parts: what failed and why, the argument problem, and the
// library's own text. The four numeric codes are always appended. For example, KTA_OTYPE_DATABASE,
// KTA_OCODE_OPEN and KTA_ATYPE_OPENLIMIT with no message give "the database cannot be opened or
// read, too many databases are open" before the codes.
std::string KTAErrorText(const tagKTAERRORINFO& e) {
    // The empty string means "not known" in this and the two following lookups. A code without a
    // case keeps it, so new library codes drop out of the wording but still show in the numbers.
    // The texts end in a space because the reason is appended directly.
    const char* what = "";
    switch (e.oType) {
        case KTA_OTYPE_DATABASE: what = "the database "; break;
        case KTA_OTYPE_SAIFILE: what = "the .sai file "; break;
        case KTA_OTYPE_COMPANION: what = "the companion file "; break;
        case KTA_OTYPE_MEMORY: what = "memory "; break;
        case KTA_OTYPE_WORKFILE: what = "the work file "; break;
    }
    const char* why = "";
    switch (e.oCode) {
        case KTA_OCODE_CREATE: why = "cannot be created"; break;
        case KTA_OCODE_OPEN: why = "cannot be opened or read"; break;
        case KTA_OCODE_DAMAGED: why = "is damaged"; break;
        case KTA_OCODE_WRITE: why = "cannot be written"; break;
        case KTA_OCODE_DELETE: why = "cannot be deleted"; break;
        case KTA_OCODE_VERSION: why = "is of a version the library cannot read"; break;
        case KTA_OCODE_NOTFOUND: why = "does not exist"; break;
        case KTA_OCODE_MISMATCH: why = "belongs to another database"; break;
        case KTA_OCODE_MISSING: why = "is missing"; break;
    }
    const char* arg = "";
    switch (e.aType) {
        case KTA_ATYPE_ARGUMENT: arg = "an argument is missing or out of range"; break;
        case KTA_ATYPE_HANDLE: arg = "no database is open"; break;
        case KTA_ATYPE_RECORD: arg = "a record names nothing in the database"; break;
        case KTA_ATYPE_KIND: arg = "a selector has an unknown value"; break;
        case KTA_ATYPE_QUERY: arg = "the database refused a query"; break;
        case KTA_ATYPE_LIST: arg = "the list of .sai files is empty"; break;
        case KTA_ATYPE_OPENLIMIT: arg = "too many databases are open"; break;
        case KTA_ATYPE_VERSION: arg = "not an analysis database of this version"; break;
    }
    // The length is bounded by the array size, so a message that fills the whole array without a
    // terminating null is not read past its end.
    const std::string detail(e.message, strnlen(e.message, sizeof e.message));
    std::string s;
    // Either half may be missing. A known object without a known reason gets "failed", as in
    // "memory failed"; a reason without an object stands alone, as in "cannot be created".
    if (*what || *why) s = std::string(what) + (*why ? why : "failed");
    // The separator is added only when text precedes it, so an argument problem on its own does
    // not begin with a comma. The next line treats the colon in the same way.
    if (*arg) s += (s.empty() ? "" : ", ") + std::string(arg);
    if (!detail.empty()) s += (s.empty() ? "" : ": ") + detail;
    // Reached when no code was recognised and the message is empty, so the numbers below still
    // follow a word.
    if (s.empty()) s = "failed";
    // The order is object type, object code, argument type, argument code. aCode appears nowhere
    // else in the text, so this is the only place where it can be seen.
    return s + " (error " + std::to_string(e.oType) + " " + std::to_string(e.oCode) + " " +
           std::to_string(e.aType) + " " + std::to_string(e.aCode) + ")";
}
