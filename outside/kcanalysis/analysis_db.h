// One open analysis database and the queries the entries answer from it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "outside/kcanalysis/include/kcanalysis.h"
#include "outside/kcanalysis/result_arena.h"
#include "outside/kcanalysis/sqlite_db.h"

namespace outside::kcanalysis {

// Notes the database file at path, just built by this process and put in
// place (built is the builder's descriptor of it), as sound: its first open
// does not read it through again while it is that file, unchanged.
void NoteBuiltDatabase(const std::string& path, int built);

class AnalysisDb {
public:
    // Opens path read-only and checks its version and companion; false with
    // the error record filled.
    bool Open(const std::string& path, KTAERRORINFO* err);
    int Version() const { return m_version; }

    // Every query below: the error record to fill on failure is err; the
    // result goes to *out (null when nothing matches).
    void SetErr(KTAERRORINFO* err) { m_err = err; }

    bool ProgInModule(KTAMODULENAMEINFO* m, KTAPROGRAMINFO** out);
    bool InternalProg(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out);
    bool ExternalProg(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out);
    bool CallInfo(void* unit, unsigned char kind, KTACALLNAMEINFO** out);
    bool SubEntry(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out);
    bool MainEntry(KTAPROGRAMINFO* p, KTAPROGRAMINFO** out);
    bool ProcedureParameter(void* unit, unsigned char kind, int which, KTAPARAMETERINFO** out);
    bool ProcedureLinkageType(KTAPROGRAMINFO* p, unsigned char* out);
    bool ParameterOfCall(KTACALLNAMEINFO* call, int which, KTAPARAMETERINFO** out);
    bool ModuleOfSourceUnit(void* unit, unsigned char kind, KTAMODULENAMEINFO** out);
    bool SrfOption(void* unit, unsigned char kind, int* src, int* copy);
    bool CopyFileInSourceUnit(void* unit, unsigned char kind, unsigned char copyKind, KTACOPYINFO** out);
    bool ChildCopyFile(KTACOPYINFO* c, KTACOPYINFO** out);
    bool ParentCopyFile(KTACOPYINFO* c, KTACOPYINFO** out);
    bool CopyNameOfData(void* element, unsigned char kind, KTACOPYINFO** out);
    bool DefineFile(void* unit, unsigned char kind, KTAFILEINFO** out);
    bool ItemInFile(KTAFILEINFO* f, KTADATAITEMINFO** out);
    bool DefineFileInCopyFile(KTACOPYINFO* c, KTAFILEINFO** out);
    bool Assign(KTAFILEINFO* f, KTAASSIGNDATA** out);
    bool FileText(KTAFILEINFO* f, bool format, KTACOMMONDATA** out);
    bool FileKeyInfo(KTAFILEINFO* f, KTAFILEKEYINFO** out);
    bool CheckClauseFile(KTAFILEINFO* f, KTAFILECLAUSE** out);
    bool LabelInSourceUnit(void* unit, unsigned char kind, KTAPROCNAMEINFO** out);
    // range 1: the statements of a section with its paragraphs, or of a
    // paragraph; 2: those written under the label itself.
    bool ChildLabelOfPerform(int range, KTAPROCNAMEINFO* l, KTAPROCREFINFO** out);
    bool CallInfoInLabel(int range, KTAPROCNAMEINFO* l, KTACALLNAMEINFO** out);
    bool ParentItem(KTADATAITEMINFO* i, int mode, KTADATAITEMINFO** out);
    // Items by a relation: "parent", "redef", "redefof", "renames", "basedon", "type".
    bool RelatedItems(KTADATAITEMINFO* i, const char* relation, KTADATAITEMINFO** out);
    bool DefineItemInSection(void* unit, unsigned char kind, unsigned char section, KTADATAITEMINFO** out);
    bool PictureData(KTADATAITEMINFO* i, KTACOMMONDATA** out);
    bool Value(KTADATAITEMINFO* i, KTALITERALINFO** out);
    // One or two numbers of an item: "usage", "print", "relative", "displacement", "encoding".
    bool ItemNumbers(KTADATAITEMINFO* i, const char* what, int mode, int* a, int* b);
    bool Occurs(KTADATAITEMINFO* i, KTAOCCURSDATA** out);
    bool NumericItem(KTADATAITEMINFO* i, KTANUMERICDATA** out);
    bool CharacterType(KTADATAITEMINFO* i, KTACHARTYPEDATA** out);
    bool CheckClauseData(KTADATAITEMINFO* i, KTAITEMCLAUSE** out);
    bool FirstItemInCopyFile(KTACOPYINFO* c, KTADATAITEMINFO** out);
    bool ObjectItem(KTADATAITEMINFO* i, KTAOBJECTITEMINFO** out);
    bool ClassInModule(KTAMODULENAMEINFO* m, KTACLASSINFO** out);
    bool MethodInModule(KTAMODULENAMEINFO* m, KTAMETHODINFO** out);
    bool MethodInClass(KTACLASSINFO* c, KTAMETHODINFO** out);
    bool ClassOfMethod(KTAMETHODINFO* m, KTACLASSINFO** out);
    bool ObjectInClass(KTACLASSINFO* c, KTAOBJECTINFO** out);
    bool MethodInObject(KTAOBJECTINFO* o, KTAMETHODINFO** out);
    bool SuperClass(KTACLASSINFO* c, KTACLASSINFO** out);
    bool SubClass(KTACLASSINFO* c, KTACLASSINFO** out);
    bool ReferenceClass(void* unit, unsigned char kind, KTACLASSINFO** out);
    bool ReferencedByClass(KTACLASSINFO* c, KTACLASSINFO** out);
    bool ReferencedByProg(KTACLASSINFO* c, KTAPROGRAMINFO** out);
    bool ReferencedByMethod(KTACLASSINFO* c, KTAMETHODINFO** out);
    bool ModuleInDB(int kind, KTAMODULENAMEINFO** out);
    bool FileOperPos(KTAFILEINFO* f, KTAPOSITIONINFO** out);
    bool ItemUsePos(KTADATAITEMINFO* i, KTAPOSITIONINFO** out);
    bool CallNameInfoInSource(KTAMODULENAMEINFO* m, int side, KTASRCCALLNAMEINFO** out);
    bool CopyFileInSource(KTAMODULENAMEINFO* m, int side, unsigned char copyKind, KTASRCDATAINFO** out);
    // selector 2 (every file, every top-level item) is the only one known.
    bool FileInfoInSource(KTAMODULENAMEINFO* m, int side, int selector, KTASRCDATAINFO** out);
    bool ItemInSource(KTAMODULENAMEINFO* m, int side, int selector, KTASRCDATAINFO** out);
    bool ReferenceClassInSource(KTAMODULENAMEINFO* m, int side, KTASRCCLASSINFO** out);

private:
    struct SourceUnit;
    bool Fail(int aType, int aCode, const char* what);
    // The table or index and the page that a failed check names first
    // ("table label, page 30"; "" when it names none).
    std::string DamagedPart(const std::string& finding);
    bool QueryFailed();
    // The data read does not have the form it must have (a cycle, a bad link).
    bool Damaged(int aType, int aCode, const char* what);
    bool Missing(const void* record);
    int64_t UnitOf(void* unit, unsigned char kind);
    // The key of a source unit in *u; false with the error set for a null
    // unit or an unknown kind.
    bool UnitKey(void* unit, unsigned char kind, int64_t* u);

    // Record makers: one row of the matching SELECT list.
    KTAMODULENAMEINFO* MakeModule(ResultArena& a, Statement& s);
    KTAPROGRAMINFO* MakeProgram(ResultArena& a, Statement& s);
    KTACLASSINFO* MakeClassDef(ResultArena& a, Statement& s);
    KTACLASSINFO* MakeClassRef(ResultArena& a, Statement& s);
    KTAMETHODINFO* MakeMethod(ResultArena& a, Statement& s, bool resolveBody);
    KTAOBJECTINFO* MakeObject(ResultArena& a, Statement& s);
    KTADATAITEMINFO* MakeItem(ResultArena& a, Statement& s);
    KTAFILEINFO* MakeFile(ResultArena& a, Statement& s);
    KTACOPYINFO* MakeCopy(ResultArena& a, Statement& s);
    KTACALLNAMEINFO* MakeCall(ResultArena& a, Statement& s);
    KTAPROCNAMEINFO* MakeLabel(ResultArena& a, Statement& s);
    KTAPOSITIONINFO* MakePosition(ResultArena& a, Statement& s);
    KTAPARAMETERINFO* MakeParameter(ResultArena& a, Statement& s);

    KTAPROGRAMINFO* ProgramOfUnit(ResultArena& a, int64_t unit);
    KTAMETHODINFO* MethodById(ResultArena& a, int64_t id, bool resolveBody);
    KTACLASSINFO* ClassById(ResultArena& a, int64_t id);
    KTAMODULENAMEINFO* ModuleById(ResultArena& a, int64_t id);
    KTADATAITEMINFO* ItemByName(ResultArena& a, int64_t module, const std::string& name);
    // Makes the items of a list show the copy's own text (nViewCopyId).
    bool ViewOfCopy(KTADATAITEMINFO* items, int64_t copy);

    // make is a record maker of this class or a callable taking (arena, row).
    template <class Make>
    auto MakeRow(Make make, ResultArena& a, Statement& s);
    // The record of the first row of sql with keys bound, or null when there
    // is none or the query fails (the callers fall back).
    template <class Make, class... Keys>
    auto First(ResultArena& a, const char* sql, Make make, const Keys&... keys);
    // Runs sql with up to three keys; make builds a record from each row;
    // the records are chained through pNext and published as one list.
    template <class T, class Make>
    bool List(int kind, const char* sql, std::initializer_list<int64_t> keys, T** out, Make make);
    template <class T, class Make>
    bool Chain(ResultArena& a, const char* sql, std::initializer_list<int64_t> keys, T** head, Make make);
    std::vector<SourceUnit> SourceUnits(KTAMODULENAMEINFO* m, int side);
    // One entry per source unit that has records: those of classSql (for a
    // class, its factory and object counted in) or of unitSql, keyed by the
    // unit and then by extra, chained under field.
    template <class T, class R, class Make, class... Extra>
    bool SourceList(int kind, KTAMODULENAMEINFO* m, int side, T** out, R* T::*field, const char* classSql,
                    const char* unitSql, Make make, Extra... extra);

    SqliteDb m_db;
    KTAERRORINFO* m_err = nullptr;
    int m_version = 0;
    // The lengths of the groups of one copy that differ in its own text
    // (the copy of the last view; the walks document one copy at a time).
    int64_t m_viewCopy = 0;
    std::unordered_map<int64_t, int32_t> m_viewLengths;
};

}  // namespace outside::kcanalysis
