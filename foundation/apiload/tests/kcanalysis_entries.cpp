// Stand-in for the COBOL analysis library: every one of its 73 entries,
// recording what it was called with so that tests can check the argument
// order of each wrapper. Built with QVX_TEST_OMIT_LAST_QUERY it lacks one
// entry, to show that a binding takes all entries or none.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "outside/kcanalysis/include/kcanalysis.h"

// Supplies KTA entries that do no analysis but note how they were called. An entry hands its slot
// number, error record, handle, context and remaining operands to Record, which overwrites g_last
// and answers with g_result. A test first picks the answer with QvxKtaTestSetResult, then calls
// through a wrapper, then reads g_last back before another entry call replaces it. The state
// belongs to the whole loaded library and has no lock, so calls must not overlap. C linkage and
// default visibility keep the names findable by a plain symbol lookup.
#define QVX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// What the last call saw, and what the next calls answer.
struct CallRecord {
    // Starts at -1 because 0 is a real slot, that of KTACreateDB; -1 therefore means that no entry
    // has run yet.
    int slot = -1;
    // Only grows while the library stays loaded; nothing sets it back, so a test should compare
    // the count before and after its call.
    int calls = 0;
    // The address alone is kept. The record behind it belongs to the caller and may be gone once
    // the call returns, so compare the pointer but do not read through it.
    KTAERRORINFO* err = nullptr;
    uint32_t handle = 0;
    // Also an address only, null for entries that take no context. Whether its words were zero is
    // judged during the call and kept in contextWasZero.
    uint32_t* context = nullptr;
    // Stays 0 for a null context as well, so read it together with the context pointer to tell "no
    // context" from "context not cleared".
    int contextWasZero = 0;
    // Number of operands in args, or -1 when the error record came in with something already in
    // it.
    int argCount = 0;
    // The longest operand list below has five values, so eight places suffice; Record does not
    // check the bound, and an entry with more than eight would need a larger array.
    intptr_t args[8] = {};
};

CallRecord g_last;
// Nonzero by default, which KTAOpenDB treats as success, so a test that sets nothing gets calls
// that succeed.
int g_result = 1;
// Copied into the caller's error record on each call that passes one, whatever the result; while
// it is all zero, the copy leaves a cleared record cleared.
KTAERRORINFO g_error = {};

// Brings pointers and integers to one type so that they fit one list. Pointers become their
// address, so a string operand is compared by identity and not by text; an int of -1 stays -1, and
// an unsigned char of 200 stays 200.
template <class T>
intptr_t Arg(T value) {
    // The choice must be made at compile time: static_cast does not turn a pointer into an
    // integer, and reinterpret_cast does not convert between integer types of different size, so
    // each branch compiles only for its own kind of T.
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<intptr_t>(value);
    else
        return static_cast<intptr_t>(value);
}

// Common body of the entries. The slot literal that an entry passes is its identity for the tests,
// running from 0 to 72 without gaps; err, h and ctx are kept apart from args, so args[0] is the
// first operand that is none of these three.
int Record(int slot, KTAERR err, KTAHANDLE h, KTACONTEXT ctx, std::initializer_list<intptr_t> args) {
    g_last.slot = slot;
    ++g_last.calls;
    g_last.err = err;
    g_last.handle = h;
    g_last.context = ctx;
    // Reset first, so that a call without a context does not inherit the 1 of an earlier call.
    g_last.contextWasZero = 0;
    if (ctx) {
        // Assumes zero and takes it back at the first nonzero word: {0,0,0,0,0} leaves 1,
        // {0,0,7,0,0} ends with 0.
        g_last.contextWasZero = 1;
        // Reads five words, so a non-null context must be at least that long.
        for (int i = 0; i < 5; ++i)
            if (ctx[i] != 0) g_last.contextWasZero = 0;
    }
    g_last.argCount = 0;
    // Operands are stored in list order. Places past the new count keep values from earlier calls:
    // three operands followed by a call with one leave args[1] and args[2] as they were.
    for (intptr_t a : args) g_last.args[g_last.argCount++] = a;
    // The error record arrives cleared; a test may ask for it to be filled.
    if (err) {
        // Has to run before the copy below, which overwrites the evidence. Only the first
        // character of the message is looked at, and args stays filled although the count becomes
        // -1. A caller reusing a record that g_error filled, without clearing it, is caught here
        // on its next call.
        if (err->oType || err->oCode || err->aType || err->aCode || err->message[0]) g_last.argCount = -1;
        *err = g_error;
    }
    // The same answer goes to every entry, whichever slot was called.
    return g_result;
}

}  // namespace

// Test controls.
QVX_EXPORT void QvxKtaTestSetResult(int result, const KTAERRORINFO* error) {
    // Stays in force for later calls until it is set again; a test that asks for a failure has to
    // restore the result, or the tests after it in the same process fail too.
    g_result = result;
    // Takes a copy, so the caller's record need not outlive this call; null puts back the empty
    // record. g_last is left alone, so the count and the last call survive.
    g_error = error ? *error : KTAERRORINFO{};
}
QVX_EXPORT int QvxKtaTestLastSlot() {
    return g_last.slot;
}
// Lets a test show that a wrapper did not reach the library: the count is then the same before and
// after.
QVX_EXPORT int QvxKtaTestCalls() {
    return g_last.calls;
}
QVX_EXPORT void* QvxKtaTestLastError() {
    return g_last.err;
}
// Gives 0 for entries that have no handle operand, such as KTACreateDB, and for KTAOpenDB, which
// is still to hand one out.
QVX_EXPORT uint32_t QvxKtaTestLastHandle() {
    return g_last.handle;
}
QVX_EXPORT void* QvxKtaTestLastContext() {
    return g_last.context;
}
QVX_EXPORT int QvxKtaTestContextWasZero() {
    return g_last.contextWasZero;
}
// -1 when the error record did not arrive cleared.
QVX_EXPORT int QvxKtaTestArgCount() {
    return g_last.argCount;
}
// No range check: i must be 0 to 7, and only values below the argument count belong to the last
// call.
QVX_EXPORT intptr_t QvxKtaTestArg(int i) {
    return g_last.args[i];
}

// An arbitrary nonzero value, 1234 in decimal, so that a handle passed on by a wrapper differs
// from the 0 recorded where there is none.
constexpr KTAHANDLE kTestHandle = 0x4D2;

// Has neither handle nor context, so these are recorded as 0 and null, and size, path and list
// become args[0] to args[2].
QVX_EXPORT int KTACreateDB(KTAERR err, unsigned int size, const char* path, const char* const* list) {
    return Record(0, err, 0, nullptr, {Arg(size), Arg(path), Arg(list)});
}
QVX_EXPORT int KTADeleteDB(KTAERR err, const char* path) {
    return Record(1, err, 0, nullptr, {Arg(path)});
}
// The handle pointer is an output here, so it is recorded as args[0] while the recorded handle
// stays 0.
QVX_EXPORT int KTAOpenDB(KTAERR err, KTAHANDLE* handle, const char* path, KTACONTEXT ctx) {
    const int result = Record(2, err, 0, ctx, {Arg(handle), Arg(path)});
    // Written only on a nonzero result. With a result of 0 the caller's variable keeps its old
    // value, so a test can see what a wrapper does with a handle that was not filled. The pointer
    // must be valid on success.
    if (result) *handle = kTestHandle;
    return result;
}
// The version is written before recording and whatever result is set, so even a call answered with
// 0 delivers KTA_DB_VERSION; version must not be null. There is no context operand, and null is
// recorded for it.
QVX_EXPORT int KTAGetDBVersion(KTAERR err, KTAHANDLE h, int* version) {
    *version = KTA_DB_VERSION;
    return Record(3, err, h, nullptr, {Arg(version)});
}
QVX_EXPORT int KTACloseDB(KTAERR err, KTAHANDLE h, KTACONTEXT ctx) {
    // An empty list gives an argument count of 0; handle and context are the whole of what this
    // entry has to show.
    return Record(4, err, h, ctx, {});
}
QVX_EXPORT int KTAGetProgInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO** out,
                                  KTACONTEXT ctx) {
    // The shape shared by many queries: the inputs in declared order, then the address of the
    // output pointer. The output itself is not written, so *out keeps what the caller put there,
    // even on success.
    return Record(5, err, h, ctx, {Arg(module), Arg(out)});
}
QVX_EXPORT int KTAGetInternalProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* program,
                                  KTAPROGRAMINFO** out, KTACONTEXT ctx) {
    // module and program are both plain pointers once converted, so only their places in args, 0
    // and 1, can reveal a wrapper that swaps them.
    return Record(6, err, h, ctx, {Arg(module), Arg(program), Arg(out)});
}
QVX_EXPORT int KTAGetExternalProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* program,
                                  KTAPROGRAMINFO** out, KTACONTEXT ctx) {
    return Record(7, err, h, ctx, {Arg(module), Arg(program), Arg(out)});
}
QVX_EXPORT int KTAGetCallInfo(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                              unsigned char unitKind, KTACALLNAMEINFO** out, KTACONTEXT ctx) {
    // unit is untyped and unitKind says how to read it; they must stay neighbours in this order,
    // args[1] and args[2], with out after them in args[3].
    return Record(8, err, h, ctx, {Arg(module), Arg(unit), Arg(unitKind), Arg(out)});
}
QVX_EXPORT int KTAGetSubEntry(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* program,
                              KTAPROGRAMINFO** out, KTACONTEXT ctx) {
    return Record(9, err, h, ctx, {Arg(module), Arg(program), Arg(out)});
}
QVX_EXPORT int KTAGetMainEntry(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* entry,
                               KTAPROGRAMINFO** out, KTACONTEXT ctx) {
    return Record(10, err, h, ctx, {Arg(module), Arg(entry), Arg(out)});
}
QVX_EXPORT int KTAGetProcedureParameter(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                                        unsigned char unitKind, int which, KTAPARAMETERINFO** out,
                                        KTACONTEXT ctx) {
    // Five operands, the longest list in use: which is args[3], after unitKind, and out is
    // args[4].
    return Record(11, err, h, ctx, {Arg(module), Arg(unit), Arg(unitKind), Arg(which), Arg(out)});
}
QVX_EXPORT int KTAGetProcedureLinkageType(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module,
                                          KTAPROGRAMINFO* program, unsigned char* linkType, KTACONTEXT ctx) {
    // The output is a single byte and not a record pointer; its address is recorded as args[2] and
    // the byte is left as it was.
    return Record(12, err, h, ctx, {Arg(module), Arg(program), Arg(linkType)});
}
QVX_EXPORT int KTAGetParameterOfCall(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACALLNAMEINFO* call,
                                     int which, KTAPARAMETERINFO** out, KTACONTEXT ctx) {
    // Takes a search record in front where the program and procedure queries take a module, so
    // args[0] is the search pointer here.
    return Record(13, err, h, ctx, {Arg(search), Arg(call), Arg(which), Arg(out)});
}
QVX_EXPORT int KTAGetModuleOfSourceUnit(KTAERR err, KTAHANDLE h, void* unit, unsigned char unitKind,
                                        KTAMODULENAMEINFO** out, KTACONTEXT ctx) {
    // No module operand in front, since the module is what is asked for; unit moves up to args[0].
    return Record(14, err, h, ctx, {Arg(unit), Arg(unitKind), Arg(out)});
}
QVX_EXPORT int KTASRFOption(KTAERR err, KTAHANDLE h, void* unit, unsigned char unitKind, int* srcFormat,
                            int* copyFormat, KTACONTEXT ctx) {
    // Two outputs of the same type, source format before copy format; exchanging them would
    // compile, and only args[2] and args[3] would show it.
    return Record(15, err, h, ctx, {Arg(unit), Arg(unitKind), Arg(srcFormat), Arg(copyFormat)});
}
QVX_EXPORT int KTAGetCopyFileInSourceUnit(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                                          unsigned char unitKind, unsigned char copyKind, KTACOPYINFO** out,
                                          KTACONTEXT ctx) {
    // unitKind and copyKind are both unsigned char, so the compiler accepts them in either order;
    // a test has to pass different values to tell args[2] from args[3].
    return Record(16, err, h, ctx, {Arg(module), Arg(unit), Arg(unitKind), Arg(copyKind), Arg(out)});
}
QVX_EXPORT int KTAGetChildCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                                   KTACOPYINFO** out, KTACONTEXT ctx) {
    return Record(17, err, h, ctx, {Arg(search), Arg(copy), Arg(out)});
}
QVX_EXPORT int KTAGetParentCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                                    KTACOPYINFO** out, KTACONTEXT ctx) {
    return Record(18, err, h, ctx, {Arg(search), Arg(copy), Arg(out)});
}
QVX_EXPORT int KTAGetCopyNameOfData(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, void* element,
                                    unsigned char kind, KTACOPYINFO** out, KTACONTEXT ctx) {
    // Like the unit queries but headed by a search record, with element at args[1] and its kind at
    // args[2].
    return Record(19, err, h, ctx, {Arg(search), Arg(element), Arg(kind), Arg(out)});
}
QVX_EXPORT int KTAGetDefineFile(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                                unsigned char unitKind, KTAFILEINFO** out, KTACONTEXT ctx) {
    return Record(20, err, h, ctx, {Arg(module), Arg(unit), Arg(unitKind), Arg(out)});
}
QVX_EXPORT int KTAGetItemInFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                                KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(21, err, h, ctx, {Arg(search), Arg(file), Arg(out)});
}
QVX_EXPORT int KTAGetDefineFileInCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                                          KTAFILEINFO** out, KTACONTEXT ctx) {
    return Record(22, err, h, ctx, {Arg(search), Arg(copy), Arg(out)});
}
QVX_EXPORT int KTAGetAssign(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                            KTAASSIGNDATA** out, KTACONTEXT ctx) {
    return Record(23, err, h, ctx, {Arg(search), Arg(file), Arg(out)});
}
QVX_EXPORT int KTAGetFormat(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                            KTACOMMONDATA** out, KTACONTEXT ctx) {
    return Record(24, err, h, ctx, {Arg(search), Arg(file), Arg(out)});
}
QVX_EXPORT int KTAGetSymbolicDestination(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                                         KTACOMMONDATA** out, KTACONTEXT ctx) {
    return Record(25, err, h, ctx, {Arg(search), Arg(file), Arg(out)});
}
QVX_EXPORT int KTAGetFileKeyInfo(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                                 KTAFILEKEYINFO** out, KTACONTEXT ctx) {
    return Record(26, err, h, ctx, {Arg(search), Arg(file), Arg(out)});
}
QVX_EXPORT int KTACheckClauseFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                                  KTAFILECLAUSE** out, KTACONTEXT ctx) {
    return Record(27, err, h, ctx, {Arg(search), Arg(file), Arg(out)});
}
QVX_EXPORT int KTAGetLabelInSourceUnit(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                                       unsigned char unitKind, KTAPROCNAMEINFO** out, KTACONTEXT ctx) {
    return Record(28, err, h, ctx, {Arg(module), Arg(unit), Arg(unitKind), Arg(out)});
}
QVX_EXPORT int KTAGetChildLabelOfPerform(KTAERR err, KTAHANDLE h, int range, KTASEARCHINFO* search,
                                         KTAPROCNAMEINFO* label, KTAPROCREFINFO** out, KTACONTEXT ctx) {
    // range comes before the search record, in contrast to the other label query above: it is
    // args[0], and search and label follow as args[1] and args[2].
    return Record(29, err, h, ctx, {Arg(range), Arg(search), Arg(label), Arg(out)});
}
QVX_EXPORT int KTAGetCallInfoInLabel(KTAERR err, KTAHANDLE h, int range, KTASEARCHINFO* search,
                                     KTAPROCNAMEINFO* label, KTACALLNAMEINFO** out, KTACONTEXT ctx) {
    return Record(30, err, h, ctx, {Arg(range), Arg(search), Arg(label), Arg(out)});
}
QVX_EXPORT int KTAGetParentItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                int mode, KTADATAITEMINFO** out, KTACONTEXT ctx) {
    // mode stands between item and out, so out is args[3] here, against args[2] in the child query
    // that follows.
    return Record(31, err, h, ctx, {Arg(search), Arg(item), Arg(mode), Arg(out)});
}
QVX_EXPORT int KTAGetChildLevel(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(32, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetRedefineBy(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(33, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetRedefineOf(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(34, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetRenamesOf(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                               KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(35, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetDefineItemInSection(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                                         unsigned char unitKind, unsigned char section, KTADATAITEMINFO** out,
                                         KTACONTEXT ctx) {
    // A second pair of neighbouring unsigned char operands, unitKind at args[2] and section at
    // args[3], which only distinct values can tell apart.
    return Record(36, err, h, ctx, {Arg(module), Arg(unit), Arg(unitKind), Arg(section), Arg(out)});
}
QVX_EXPORT int KTAGetPictureData(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                 KTACOMMONDATA** out, KTACONTEXT ctx) {
    return Record(37, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetValue(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                           KTALITERALINFO** out, KTACONTEXT ctx) {
    return Record(38, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetUsage(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int* usage,
                           KTACONTEXT ctx) {
    // usage is an int the caller owns; its address is recorded and no value is stored in it, so a
    // test must set it beforehand if it reads it afterwards.
    return Record(39, err, h, ctx, {Arg(search), Arg(item), Arg(usage)});
}
QVX_EXPORT int KTAGetOccurs(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                            KTAOCCURSDATA** out, KTACONTEXT ctx) {
    return Record(40, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetPrintPos(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                              int* line, int* column, KTACONTEXT ctx) {
    // line comes before column; both are int pointers, so their order shows in args[2] and args[3]
    // alone.
    return Record(41, err, h, ctx, {Arg(search), Arg(item), Arg(line), Arg(column)});
}
QVX_EXPORT int KTAGetRelative(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int mode,
                              int* offset, int* bitOffset, KTACONTEXT ctx) {
    // mode precedes the two outputs, and offset precedes bitOffset: args[2], args[3] and args[4].
    return Record(42, err, h, ctx, {Arg(search), Arg(item), Arg(mode), Arg(offset), Arg(bitOffset)});
}
QVX_EXPORT int KTAGetDisplacementOfParent(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search,
                                          KTADATAITEMINFO* item, int mode, int* offset, int* bitOffset,
                                          KTACONTEXT ctx) {
    // Same operands as slot 42, so the slot number is what tells the two calls apart.
    return Record(43, err, h, ctx, {Arg(search), Arg(item), Arg(mode), Arg(offset), Arg(bitOffset)});
}
QVX_EXPORT int KTAGetAttributeOfNumericItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search,
                                            KTADATAITEMINFO* item, KTANUMERICDATA** out, KTACONTEXT ctx) {
    return Record(44, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetCharacterType(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                   KTACHARTYPEDATA** out, KTACONTEXT ctx) {
    return Record(45, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetEncoding(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                              int* encoding, KTACONTEXT ctx) {
    return Record(46, err, h, ctx, {Arg(search), Arg(item), Arg(encoding)});
}
QVX_EXPORT int KTAGetBasedOn(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                             KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(47, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTACheckClauseData(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                  KTAITEMCLAUSE** out, KTACONTEXT ctx) {
    return Record(48, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetFirstItemInCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                                         KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(49, err, h, ctx, {Arg(search), Arg(copy), Arg(out)});
}
QVX_EXPORT int KTAGetTypeDataItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                  KTADATAITEMINFO** out, KTACONTEXT ctx) {
    return Record(50, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetClassInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO** out,
                                   KTACONTEXT ctx) {
    // The module is the only input, which puts out at args[1].
    return Record(51, err, h, ctx, {Arg(module), Arg(out)});
}
QVX_EXPORT int KTAGetMethodInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAMETHODINFO** out,
                                    KTACONTEXT ctx) {
    return Record(52, err, h, ctx, {Arg(module), Arg(out)});
}
QVX_EXPORT int KTAGetMethodInClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                   KTAMETHODINFO** out, KTACONTEXT ctx) {
    return Record(53, err, h, ctx, {Arg(module), Arg(cls), Arg(out)});
}
QVX_EXPORT int KTAGetClassOfMethod(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAMETHODINFO* method,
                                   KTACLASSINFO** out, KTACONTEXT ctx) {
    // Goes from method to class, the reverse of slot 53, so the types of the second input and of
    // the output change places while the positions stay.
    return Record(54, err, h, ctx, {Arg(module), Arg(method), Arg(out)});
}
QVX_EXPORT int KTAGetObjectInClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                   KTAOBJECTINFO** out, KTACONTEXT ctx) {
    return Record(55, err, h, ctx, {Arg(module), Arg(cls), Arg(out)});
}
QVX_EXPORT int KTAGetMethodInObject(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAOBJECTINFO* object,
                                    KTAMETHODINFO** out, KTACONTEXT ctx) {
    return Record(56, err, h, ctx, {Arg(module), Arg(object), Arg(out)});
}
QVX_EXPORT int KTAGetSuperClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                KTACLASSINFO** out, KTACONTEXT ctx) {
    return Record(57, err, h, ctx, {Arg(module), Arg(cls), Arg(out)});
}
QVX_EXPORT int KTAGetSubClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                              KTACLASSINFO** out, KTACONTEXT ctx) {
    return Record(58, err, h, ctx, {Arg(module), Arg(cls), Arg(out)});
}
QVX_EXPORT int KTAGetReferenceClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                                    unsigned char unitKind, KTACLASSINFO** out, KTACONTEXT ctx) {
    return Record(59, err, h, ctx, {Arg(module), Arg(unit), Arg(unitKind), Arg(out)});
}
QVX_EXPORT int KTAGetReferencedByClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                       KTACLASSINFO** out, KTACONTEXT ctx) {
    return Record(60, err, h, ctx, {Arg(module), Arg(cls), Arg(out)});
}
QVX_EXPORT int KTAGetReferencedByProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                      KTAPROGRAMINFO** out, KTACONTEXT ctx) {
    // Slots 60, 61 and 62 take the same inputs and differ in the output type; a binding that mixes
    // them up is seen by slot and not by operands.
    return Record(61, err, h, ctx, {Arg(module), Arg(cls), Arg(out)});
}
QVX_EXPORT int KTAGetReferencedByMethod(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                        KTAMETHODINFO** out, KTACONTEXT ctx) {
    return Record(62, err, h, ctx, {Arg(module), Arg(cls), Arg(out)});
}
QVX_EXPORT int KTAGetAttributeOfObjectItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search,
                                           KTADATAITEMINFO* item, KTAOBJECTITEMINFO** out, KTACONTEXT ctx) {
    return Record(63, err, h, ctx, {Arg(search), Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetModuleInDB(KTAERR err, KTAHANDLE h, int kind, KTAMODULENAMEINFO** out, KTACONTEXT ctx) {
    // Asks the database as a whole: no module or search record, and kind, an int, is args[0].
    return Record(64, err, h, ctx, {Arg(kind), Arg(out)});
}
QVX_EXPORT int KTAGetFileOperPos(KTAERR err, KTAHANDLE h, KTAFILEINFO* file, KTAPOSITIONINFO** out,
                                 KTACONTEXT ctx) {
    // Neither search record nor module in front; the file itself is args[0].
    return Record(65, err, h, ctx, {Arg(file), Arg(out)});
}
QVX_EXPORT int KTAGetItemUsePos(KTAERR err, KTAHANDLE h, KTADATAITEMINFO* item, KTAPOSITIONINFO** out,
                                KTACONTEXT ctx) {
    return Record(66, err, h, ctx, {Arg(item), Arg(out)});
}
QVX_EXPORT int KTAGetCallNameInfoInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                          KTASRCCALLNAMEINFO** out, KTACONTEXT ctx) {
    return Record(67, err, h, ctx, {Arg(module), Arg(side), Arg(out)});
}
QVX_EXPORT int KTAGetCopyFileInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                      unsigned char copyKind, KTASRCDATAINFO** out, KTACONTEXT ctx) {
    // side is an int and copyKind a byte, both widened to the same type in args, so use different
    // values for them in a test.
    return Record(68, err, h, ctx, {Arg(module), Arg(side), Arg(copyKind), Arg(out)});
}
QVX_EXPORT int KTAGetFileInfoInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                      int selector, KTASRCDATAINFO** out, KTACONTEXT ctx) {
    return Record(69, err, h, ctx, {Arg(module), Arg(side), Arg(selector), Arg(out)});
}
QVX_EXPORT int KTAGetItemInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side, int selector,
                                  KTASRCDATAINFO** out, KTACONTEXT ctx) {
    // Equal in shape to slot 69, with side before selector; both are int, so a swap shows only in
    // args[1] and args[2].
    return Record(70, err, h, ctx, {Arg(module), Arg(side), Arg(selector), Arg(out)});
}
#ifndef QVX_TEST_OMIT_LAST_QUERY
// Left out, this one name cannot be found while the other 72 entries, slot 72 among them, still
// can.
QVX_EXPORT int KTAGetReferenceClassInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                            KTASRCCLASSINFO** out, KTACONTEXT ctx) {
    return Record(71, err, h, ctx, {Arg(module), Arg(side), Arg(out)});
}
#endif
// The one entry without an error record, a handle or a context. Since err is null, Record skips
// both the cleared check and the copy, so the argument count is 2 whatever error a test has set.
QVX_EXPORT int KTADeleteInterface(int kind, void* block) {
    return Record(72, nullptr, 0, nullptr, {Arg(kind), Arg(block)});
}
