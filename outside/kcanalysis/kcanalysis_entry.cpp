// The C entries of libkcanalysis.so: argument checks, the table of open
// databases, and the guard that turns every failure into an error record.
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "outside/kcanalysis/analysis_db.h"
#include "outside/kcanalysis/db_builder.h"
#include "outside/kcanalysis/errors.h"
#include "outside/kcanalysis/include/kcanalysis.h"

using namespace outside::kcanalysis;

namespace {

// Process-wide table of open databases by handle: the handle is a 32-bit
// number the caller keeps, so it cannot be a pointer.
struct OpenTable {
    // Guards both dbs and next. It is held for looking up, adding and removing entries, not while
    // a database is opened, queried or destroyed, so a long operation on one database does not
    // hold up calls on others.
    std::mutex lock;
    // The table owns the databases. Because the map holds them through unique_ptr, an AnalysisDb
    // keeps its address while other entries come and go, and the pointer Find returns stays usable
    // until KTACloseDB takes that entry out.
    std::map<KTAHANDLE, std::unique_ptr<AnalysisDb>> dbs;
    // The next number to try. It only moves forward: after handles 1 and 2 are given out and 1 is
    // closed, the next open gets 3, so a stale 1 is refused rather than meeting a newer database.
    KTAHANDLE next = 1;
};

// A function-local static is built on first use, and the language runs that initialisation once
// even when several threads arrive together, so the entries need no separate set-up call.
OpenTable& Table() {
    static OpenTable table;
    return table;
}

// Returns null for an unknown handle and writes no error record; Query turns the null into one.
// The pointer is borrowed, since ownership stays with the table.
AnalysisDb* Find(KTAHANDLE h) {
    OpenTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.dbs.find(h);
    return it == t.dbs.end() ? nullptr : it->second.get();
}

// Runs body and maps its bool to the 1 or 0 of the C interface. Exceptions must end here because
// the callers are on the far side of a C boundary. When body returns false without throwing,
// nothing is recorded here, so body has to fill in err before it returns.
template <class F>
int Guard(KTAERRORINFO* err, F body) {
    try {
        return body() ? 1 : 0;
    } catch (const std::bad_alloc&) {
        // This handler stands before the catch-all, which would otherwise take bad_alloc too and
        // report a lack of memory as a damaged database.
        SetError(err, KTA_OTYPE_MEMORY, 1, 0, 0, "out of memory");
    } catch (...) {
        // Whatever else was thrown is reported as a damaged database; the type and text of the
        // exception are dropped.
        SetError(err, KTA_OTYPE_DATABASE, KTA_OCODE_DAMAGED, 0, 0, "unexpected failure");
    }
    return 0;
}

// The common frame of a query: a cleared error record, a live handle, a
// place for the result.
template <class Out, class F>
int Query(KTAERRORINFO* err, KTAHANDLE h, Out* out, F body) {
    // Clearing comes first so that a record left by an earlier call with the same err cannot be
    // taken for the outcome of this one.
    ClearError(err);
    // The test must come before the result is zeroed, since that writes through out.
    if (!out) {
        SetError(err, 0, 0, KTA_ATYPE_ARGUMENT, 1, "no place for the result");
        return 0;
    }
    *out = Out{};
    // By now the result is zero or null, so a caller that ignores the return value after a bad
    // handle finds an empty result and not an old pointer.
    return Guard(err, [&]() {
        AnalysisDb* db = Find(h);
        if (!db) {
            // The refused handle goes into the record, so the caller can see which number was
            // wrong.
            SetError(err, 0, 0, KTA_ATYPE_HANDLE, static_cast<int>(h), "no such database open");
            return false;
        }
        // The query methods take no err argument, so the database is given this call's record
        // beforehand. It has to be set anew on each call, because every call may bring a different
        // err.
        db->SetErr(err);
        return body(*db);
    });
}

}  // namespace

extern "C" {

// The size argument is ignored; the end of list is found by its null entry. A null list gives an
// empty file list, and it is left to DbBuilder to judge that.
int KTACreateDB(KTAERR err, unsigned int /*size*/, const char* path, const char* const* list) {
    ClearError(err);
    return Guard(err, [&]() {
        // The names are copied into strings of our own, and empty ones are skipped: a list of "a",
        // "", "b" and null gives two files. Skipped entries still count towards the limit of the
        // loop.
        std::vector<std::string> files;
        // A runaway list (no terminating null) is cut off rather than read on.
        for (size_t i = 0; list && list[i] && i < 10000000; ++i)
            if (*list[i]) files.emplace_back(list[i]);
        // A null path is passed on as an empty one, so the builder sees the two cases alike.
        return DbBuilder::Create(path ? path : "", files, err);
    });
}

// Works on a path and not on a handle, so it goes through Guard directly instead of Query. A null
// path becomes an empty string here as well.
int KTADeleteDB(KTAERR err, const char* path) {
    ClearError(err);
    return Guard(err, [&]() { return DbBuilder::Delete(path ? path : "", err); });
}

// On success the new handle is stored through handle and the table owns the database. The context
// argument is not used.
int KTAOpenDB(KTAERR err, KTAHANDLE* handle, const char* path, KTACONTEXT /*ctx*/) {
    ClearError(err);
    if (!handle || !path || !*path) {
        // The number in the record tells which argument was at fault: 1 for the handle, 2 for the
        // path. If both are missing, 1 is reported.
        SetError(err, 0, 0, KTA_ATYPE_ARGUMENT, !handle ? 1 : 2, "no handle or no path");
        return 0;
    }
    return Guard(err, [&]() {
        // The database is opened before the lock is taken, so reading it does not block the other
        // entries. If Open fails, the unique_ptr frees the object, and neither the table nor the
        // counter has changed.
        auto db = std::make_unique<AnalysisDb>();
        if (!db->Open(path, err)) return false;
        OpenTable& t = Table();
        std::lock_guard<std::mutex> guard(t.lock);
        // With 4096 databases open, the next one is refused even though it opened well. The lock
        // guard was declared after db and so is released first; the rejected database is destroyed
        // outside the lock.
        if (t.dbs.size() >= 4096) {
            // The record carries the number of databases open at that moment.
            SetError(err, 0, 0, KTA_ATYPE_OPENLIMIT, static_cast<int>(t.dbs.size()),
                     "too many databases open");
            return false;
        }
        while (t.next == 0 || t.dbs.count(t.next)) ++t.next;
        *handle = t.next++;
        // The number is chosen and the entry added under one hold of the lock, so two threads
        // opening at once cannot get the same handle. The search skips 0, which is therefore never
        // a live handle, and numbers still in use after the counter wraps round.
        t.dbs[*handle] = std::move(db);
        return true;
    });
}

// Written out instead of using KTA_Q because Version returns the number itself, whereas the macro
// expects a call that returns success and stores its own result.
int KTAGetDBVersion(KTAERR err, KTAHANDLE h, int* version) {
    return Query(err, h, version, [&](AnalysisDb& db) {
        *version = db.Version();
        return true;
    });
}

// Removes the entry and destroys the database. Closing the same handle again finds no entry and
// returns 0 with a handle error.
int KTACloseDB(KTAERR err, KTAHANDLE h, KTACONTEXT /*ctx*/) {
    ClearError(err);
    // Declared outside the inner block so that it outlives the lock: the database is destroyed as
    // the function returns, after other threads can use the table again.
    std::unique_ptr<AnalysisDb> gone;
    {
        OpenTable& t = Table();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.dbs.find(h);
        if (it == t.dbs.end()) {
            SetError(err, 0, 0, KTA_ATYPE_HANDLE, static_cast<int>(h), "no such database open");
            return 0;
        }
        // The object is moved out before the erase; erasing first would destroy it while the lock
        // is held.
        gone = std::move(it->second);
        t.dbs.erase(it);
    }
    return 1;
}

// The body of most queries. It uses err and h by name, so an entry must call its parameters that,
// and it contains the return. KTA_Q(out, SubEntry(program, out)) becomes a Query whose body
// returns db.SubEntry(program, out). The first argument is the pointer Query checks and zeroes,
// and the call must return a bool.
#define KTA_Q(out, call) return Query(err, h, out, [&](AnalysisDb& db) { return db.call; })

int KTAGetProgInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO** out, KTACONTEXT) {
    KTA_Q(out, ProgInModule(module, out));
}
// The module parameter is unnamed because it has no part in the answer; the program alone is
// passed on. The same holds for the unnamed module, search and context parameters of the entries
// below.
int KTAGetInternalProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTAPROGRAMINFO* program,
                       KTAPROGRAMINFO** out, KTACONTEXT) {
    KTA_Q(out, InternalProg(program, out));
}
int KTAGetExternalProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTAPROGRAMINFO* program,
                       KTAPROGRAMINFO** out, KTACONTEXT) {
    KTA_Q(out, ExternalProg(program, out));
}
// A void pointer carries no type, so unitKind travels with unit to the database. Nothing here
// checks that the two agree; the caller must pair them rightly.
int KTAGetCallInfo(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, void* unit, unsigned char unitKind,
                   KTACALLNAMEINFO** out, KTACONTEXT) {
    KTA_Q(out, CallInfo(unit, unitKind, out));
}
int KTAGetSubEntry(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTAPROGRAMINFO* program, KTAPROGRAMINFO** out,
                   KTACONTEXT) {
    KTA_Q(out, SubEntry(program, out));
}
int KTAGetMainEntry(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTAPROGRAMINFO* entry, KTAPROGRAMINFO** out,
                    KTACONTEXT) {
    KTA_Q(out, MainEntry(entry, out));
}
int KTAGetProcedureParameter(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, void* unit, unsigned char unitKind,
                             int which, KTAPARAMETERINFO** out, KTACONTEXT) {
    KTA_Q(out, ProcedureParameter(unit, unitKind, which, out));
}
// The result is a plain number, not a list. Query sets it to 0 beforehand, so the return value is
// what tells a failure from a genuine 0.
int KTAGetProcedureLinkageType(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTAPROGRAMINFO* program,
                               unsigned char* linkType, KTACONTEXT) {
    KTA_Q(linkType, ProcedureLinkageType(program, linkType));
}
int KTAGetParameterOfCall(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTACALLNAMEINFO* call, int which,
                          KTAPARAMETERINFO** out, KTACONTEXT) {
    KTA_Q(out, ParameterOfCall(call, which, out));
}
int KTAGetModuleOfSourceUnit(KTAERR err, KTAHANDLE h, void* unit, unsigned char unitKind,
                             KTAMODULENAMEINFO** out, KTACONTEXT) {
    KTA_Q(out, ModuleOfSourceUnit(unit, unitKind, out));
}
// Two results but only one required: srcFormat must be given, while copyFormat may be null.
int KTASRFOption(KTAERR err, KTAHANDLE h, void* unit, unsigned char unitKind, int* srcFormat, int* copyFormat,
                 KTACONTEXT) {
    return Query(err, h, srcFormat, [&](AnalysisDb& db) {
        // A local stands in for copyFormat, so SrfOption always has somewhere to write even when
        // the caller passed null.
        int copy = 0;
        const bool ok = db.SrfOption(unit, unitKind, srcFormat, &copy);
        // Stored whether or not SrfOption succeeded, with 0 if it wrote nothing. When the call
        // fails earlier, on a null srcFormat or an unknown handle, copyFormat is left untouched.
        if (copyFormat) *copyFormat = copy;
        return ok;
    });
}
int KTAGetCopyFileInSourceUnit(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, void* unit,
                               unsigned char unitKind, unsigned char copyKind, KTACOPYINFO** out,
                               KTACONTEXT) {
    KTA_Q(out, CopyFileInSourceUnit(unit, unitKind, copyKind, out));
}
int KTAGetChildCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTACOPYINFO* copy, KTACOPYINFO** out,
                        KTACONTEXT) {
    KTA_Q(out, ChildCopyFile(copy, out));
}
int KTAGetParentCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTACOPYINFO* copy, KTACOPYINFO** out,
                         KTACONTEXT) {
    KTA_Q(out, ParentCopyFile(copy, out));
}
int KTAGetCopyNameOfData(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, void* element, unsigned char kind,
                         KTACOPYINFO** out, KTACONTEXT) {
    KTA_Q(out, CopyNameOfData(element, kind, out));
}
int KTAGetDefineFile(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, void* unit, unsigned char unitKind,
                     KTAFILEINFO** out, KTACONTEXT) {
    KTA_Q(out, DefineFile(unit, unitKind, out));
}
int KTAGetItemInFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTAFILEINFO* file, KTADATAITEMINFO** out,
                     KTACONTEXT) {
    KTA_Q(out, ItemInFile(file, out));
}
int KTAGetDefineFileInCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTACOPYINFO* copy, KTAFILEINFO** out,
                               KTACONTEXT) {
    KTA_Q(out, DefineFileInCopyFile(copy, out));
}
int KTAGetAssign(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTAFILEINFO* file, KTAASSIGNDATA** out,
                 KTACONTEXT) {
    KTA_Q(out, Assign(file, out));
}
// Shares FileText with KTAGetSymbolicDestination; the flag, true here and false there, decides
// which of the two texts is fetched.
int KTAGetFormat(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTAFILEINFO* file, KTACOMMONDATA** out,
                 KTACONTEXT) {
    KTA_Q(out, FileText(file, true, out));
}
int KTAGetSymbolicDestination(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTAFILEINFO* file, KTACOMMONDATA** out,
                              KTACONTEXT) {
    KTA_Q(out, FileText(file, false, out));
}
int KTAGetFileKeyInfo(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTAFILEINFO* file, KTAFILEKEYINFO** out,
                      KTACONTEXT) {
    KTA_Q(out, FileKeyInfo(file, out));
}
int KTACheckClauseFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTAFILEINFO* file, KTAFILECLAUSE** out,
                       KTACONTEXT) {
    KTA_Q(out, CheckClauseFile(file, out));
}
int KTAGetLabelInSourceUnit(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, void* unit, unsigned char unitKind,
                            KTAPROCNAMEINFO** out, KTACONTEXT) {
    KTA_Q(out, LabelInSourceUnit(unit, unitKind, out));
}
int KTAGetChildLabelOfPerform(KTAERR err, KTAHANDLE h, int range, KTASEARCHINFO*, KTAPROCNAMEINFO* label,
                              KTAPROCREFINFO** out, KTACONTEXT) {
    KTA_Q(out, ChildLabelOfPerform(range, label, out));
}
int KTAGetCallInfoInLabel(KTAERR err, KTAHANDLE h, int range, KTASEARCHINFO*, KTAPROCNAMEINFO* label,
                          KTACALLNAMEINFO** out, KTACONTEXT) {
    KTA_Q(out, CallInfoInLabel(range, label, out));
}
int KTAGetParentItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, int mode,
                     KTADATAITEMINFO** out, KTACONTEXT) {
    KTA_Q(out, ParentItem(item, mode, out));
}
// This and the other item-to-item queries share RelatedItems, and the string picks the relation.
// The compiler cannot check its spelling, so a change must be made on both sides.
int KTAGetChildLevel(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTADATAITEMINFO** out,
                     KTACONTEXT) {
    KTA_Q(out, RelatedItems(item, "children", out));
}
int KTAGetRedefineBy(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTADATAITEMINFO** out,
                     KTACONTEXT) {
    KTA_Q(out, RelatedItems(item, "redefinedby", out));
}
// The opposite direction to KTAGetRedefineBy; just the relation string differs.
int KTAGetRedefineOf(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTADATAITEMINFO** out,
                     KTACONTEXT) {
    KTA_Q(out, RelatedItems(item, "redefineof", out));
}
int KTAGetRenamesOf(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTADATAITEMINFO** out,
                    KTACONTEXT) {
    KTA_Q(out, RelatedItems(item, "renames", out));
}
int KTAGetDefineItemInSection(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, void* unit, unsigned char unitKind,
                              unsigned char section, KTADATAITEMINFO** out, KTACONTEXT) {
    KTA_Q(out, DefineItemInSection(unit, unitKind, section, out));
}
int KTAGetPictureData(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTACOMMONDATA** out,
                      KTACONTEXT) {
    KTA_Q(out, PictureData(item, out));
}
int KTAGetValue(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTALITERALINFO** out,
                KTACONTEXT) {
    KTA_Q(out, Value(item, out));
}
// ItemNumbers can deliver two numbers. Usage has one, so the second pointer is null and the mode
// is a fixed 0.
int KTAGetUsage(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, int* usage, KTACONTEXT) {
    KTA_Q(usage, ItemNumbers(item, "usage", 0, usage, nullptr));
}
int KTAGetOccurs(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTAOCCURSDATA** out,
                 KTACONTEXT) {
    KTA_Q(out, Occurs(item, out));
}
// Query checks and zeroes line alone. The column pointer goes to ItemNumbers as the caller gave
// it, null included.
int KTAGetPrintPos(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, int* line, int* column,
                   KTACONTEXT) {
    KTA_Q(line, ItemNumbers(item, "print", 0, line, column));
}
int KTAGetRelative(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, int mode, int* offset,
                   int* bitOffset, KTACONTEXT) {
    KTA_Q(offset, ItemNumbers(item, "relative", mode, offset, bitOffset));
}
// Takes the same path as KTAGetRelative, with the caller's mode passed through; the keyword alone
// separates the two questions. Here too offset is the required result.
int KTAGetDisplacementOfParent(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, int mode,
                               int* offset, int* bitOffset, KTACONTEXT) {
    KTA_Q(offset, ItemNumbers(item, "displacement", mode, offset, bitOffset));
}
int KTAGetAttributeOfNumericItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item,
                                 KTANUMERICDATA** out, KTACONTEXT) {
    KTA_Q(out, NumericItem(item, out));
}
int KTAGetCharacterType(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTACHARTYPEDATA** out,
                        KTACONTEXT) {
    KTA_Q(out, CharacterType(item, out));
}
int KTAGetEncoding(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, int* encoding,
                   KTACONTEXT) {
    KTA_Q(encoding, ItemNumbers(item, "encoding", 0, encoding, nullptr));
}
int KTAGetBasedOn(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTADATAITEMINFO** out,
                  KTACONTEXT) {
    KTA_Q(out, RelatedItems(item, "basedon", out));
}
int KTACheckClauseData(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTAITEMCLAUSE** out,
                       KTACONTEXT) {
    KTA_Q(out, CheckClauseData(item, out));
}
int KTAGetFirstItemInCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTACOPYINFO* copy,
                              KTADATAITEMINFO** out, KTACONTEXT) {
    KTA_Q(out, FirstItemInCopyFile(copy, out));
}
int KTAGetTypeDataItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item, KTADATAITEMINFO** out,
                       KTACONTEXT) {
    KTA_Q(out, RelatedItems(item, "type", out));
}
// Here the module is the subject of the query and is passed on, unlike in the entries where that
// parameter is unnamed.
int KTAGetClassInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO** out, KTACONTEXT) {
    KTA_Q(out, ClassInModule(module, out));
}
int KTAGetMethodInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAMETHODINFO** out,
                         KTACONTEXT) {
    KTA_Q(out, MethodInModule(module, out));
}
int KTAGetMethodInClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTACLASSINFO* cls, KTAMETHODINFO** out,
                        KTACONTEXT) {
    KTA_Q(out, MethodInClass(cls, out));
}
int KTAGetClassOfMethod(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTAMETHODINFO* method,
                        KTACLASSINFO** out, KTACONTEXT) {
    KTA_Q(out, ClassOfMethod(method, out));
}
int KTAGetObjectInClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTACLASSINFO* cls, KTAOBJECTINFO** out,
                        KTACONTEXT) {
    KTA_Q(out, ObjectInClass(cls, out));
}
int KTAGetMethodInObject(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTAOBJECTINFO* object,
                         KTAMETHODINFO** out, KTACONTEXT) {
    KTA_Q(out, MethodInObject(object, out));
}
int KTAGetSuperClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTACLASSINFO* cls, KTACLASSINFO** out,
                     KTACONTEXT) {
    KTA_Q(out, SuperClass(cls, out));
}
int KTAGetSubClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTACLASSINFO* cls, KTACLASSINFO** out,
                   KTACONTEXT) {
    KTA_Q(out, SubClass(cls, out));
}
int KTAGetReferenceClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, void* unit, unsigned char unitKind,
                         KTACLASSINFO** out, KTACONTEXT) {
    KTA_Q(out, ReferenceClass(unit, unitKind, out));
}
// This and the next two entries ask who refers to one class, split by the kind of referrer:
// classes, programs or methods. Each has its own result type and so its own database method.
int KTAGetReferencedByClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTACLASSINFO* cls,
                            KTACLASSINFO** out, KTACONTEXT) {
    KTA_Q(out, ReferencedByClass(cls, out));
}
int KTAGetReferencedByProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTACLASSINFO* cls,
                           KTAPROGRAMINFO** out, KTACONTEXT) {
    KTA_Q(out, ReferencedByProg(cls, out));
}
int KTAGetReferencedByMethod(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO*, KTACLASSINFO* cls,
                             KTAMETHODINFO** out, KTACONTEXT) {
    KTA_Q(out, ReferencedByMethod(cls, out));
}
int KTAGetAttributeOfObjectItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO*, KTADATAITEMINFO* item,
                                KTAOBJECTITEMINFO** out, KTACONTEXT) {
    KTA_Q(out, ObjectItem(item, out));
}
int KTAGetModuleInDB(KTAERR err, KTAHANDLE h, int kind, KTAMODULENAMEINFO** out, KTACONTEXT) {
    KTA_Q(out, ModuleInDB(kind, out));
}
int KTAGetFileOperPos(KTAERR err, KTAHANDLE h, KTAFILEINFO* file, KTAPOSITIONINFO** out, KTACONTEXT) {
    KTA_Q(out, FileOperPos(file, out));
}
int KTAGetItemUsePos(KTAERR err, KTAHANDLE h, KTADATAITEMINFO* item, KTAPOSITIONINFO** out, KTACONTEXT) {
    KTA_Q(out, ItemUsePos(item, out));
}
// In the InSource entries, side and any selector are forwarded unchecked, so refusing a bad value
// is up to the database method.
int KTAGetCallNameInfoInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                               KTASRCCALLNAMEINFO** out, KTACONTEXT) {
    KTA_Q(out, CallNameInfoInSource(module, side, out));
}
int KTAGetCopyFileInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                           unsigned char copyKind, KTASRCDATAINFO** out, KTACONTEXT) {
    KTA_Q(out, CopyFileInSource(module, side, copyKind, out));
}
int KTAGetFileInfoInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side, int selector,
                           KTASRCDATAINFO** out, KTACONTEXT) {
    KTA_Q(out, FileInfoInSource(module, side, selector, out));
}
int KTAGetItemInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side, int selector,
                       KTASRCDATAINFO** out, KTACONTEXT) {
    KTA_Q(out, ItemInSource(module, side, selector, out));
}
int KTAGetReferenceClassInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                 KTASRCCLASSINFO** out, KTACONTEXT) {
    KTA_Q(out, ReferenceClassInSource(module, side, out));
}

// Takes neither err nor a handle and does not go through Query, so a refusal shows only in the
// return value, which is passed on from ResultArena as it is.
int KTADeleteInterface(int kind, void* block) {
    // A kind other than the list's own is refused and the list kept, so that
    // it can still be given back rightly.
    return ResultArena::Release(kind, block);
}

}  // extern "C"
