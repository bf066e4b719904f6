// The thirteen cross references: data items, copy libraries, files,
// subprograms, subschemas and classes against the programs, classes and
// methods that define, use or include them.
#include "docdata/crossref/CQVXCrossDocClassMethodToCopy.h"
#include "docdata/crossref/CQVXCrossDocClassToClass.h"
#include "docdata/crossref/CQVXCrossDocClassToProg.h"
#include "docdata/crossref/CQVXCrossDocCopyToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocCopyToProg.h"
#include "docdata/crossref/CQVXCrossDocDataToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocDataToProg.h"
#include "docdata/crossref/CQVXCrossDocFileToClass.h"
#include "docdata/crossref/CQVXCrossDocFileToProg.h"
#include "docdata/crossref/CQVXCrossDocProgToCopy.h"
#include "docdata/crossref/CQVXCrossDocSubProgToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocSubProgToProg.h"
#include "docdata/crossref/CQVXCrossDocSubSchemaToProg.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "engine/extract/QVXHeldLists.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXWildCard.h"

namespace {

using qvextract::Text;

// The name conditions of the cross references all come down to this wildcard test, where anything
// but 0 from WildCdChkEx counts as a match. A name that does not match makes the walks skip the
// element; it is not an error.
bool Pass(const CQVXStringArray& list, const char* name) {
    return WildCdChkEx(list, Text(name), 1) != 0;
}

// A program, class or method passes by its name or its second name.
template <class Unit>
bool PassUnit(const CQVXStringArray& list, const Unit* unit) {
    // A null unit does not pass, so a source unit without a known program or class yields no rows,
    // and code behind a successful test may use the pointer without checking it again. One
    // matching name is enough, and the second is tried only if it is there.
    return unit && (Pass(list, unit->pszName) || (unit->pszSecondName && Pass(list, unit->pszSecondName)));
}

// Builds the name that the rows show: a unit ABC with the second name XYZ becomes ABC(XYZ), and
// without a second name it stays ABC. A null unit gives an empty string, which is what the method
// column holds for a source unit that has no method.
template <class Unit>
std::string Display(const Unit* unit) {
    if (!unit) return std::string();
    std::string name = Text(unit->pszName);
    if (unit->pszSecondName) name += std::string("(") + unit->pszSecondName + ")";
    return name;
}

// Copy conditions are tested against this base name and the rows carry the same string, so a
// condition has to be written for the base name and not for the full text name.
std::string BaseOf(const char* textName) {
    std::string base;
    GetBaseFilename(Text(textName), base);
    return base;
}

// Where a definition or a use lies: the line in the source, and the copy
// library that holds it with the line inside that library.
struct Place {
    // For an element written directly in the source only this field is set, and the copy fields
    // stay empty and 0. For an element in a copy library it becomes the source line where the
    // outermost copy is brought in, while copyLine keeps the element's line inside its own
    // library.
    uint32_t line = 0;
    std::string copyPath;
    std::string copyBase;
    uint32_t copyLine = 0;
};

// The module kinds whose sources the class side walks.
constexpr int kClassModuleKinds[] = {KTA_MODULE_CLASS, KTA_MODULE_METHOD};
// The copy kinds and the bits of the request's copy-kind mask that select them.
constexpr std::pair<uint8_t, uint8_t> kCopyKinds[] = {{1, 0x04}, {2, 0x08}, {3, 0x10}, {4, 0x20}};

// The program comes untyped because ProgramPlaceKey may pass on the pUnit of a position. The cast
// is unchecked, so callers on the program side must hand over a program record or null.
tagKTASEARCHINFO ProgramKey(tagKTAMODULENAMEINFO* module, void* program) {
    tagKTASEARCHINFO key;
    MakeSearchInfo(&key, module, static_cast<tagKTAPROGRAMINFO*>(program), nullptr, nullptr);
    return key;
}

// The key of an element of a class-side source unit.
tagKTASEARCHINFO ClassElementKey(tagKTAMODULENAMEINFO* visited, tagKTAMODULENAMEINFO* own,
                                 tagKTACLASSINFO* cls, tagKTAMETHODINFO* method) {
    tagKTASEARCHINFO key;
    // A unit with a module of its own is looked up there and without a class. Otherwise the key
    // names the visited module together with the class. The method goes into the key either way.
    MakeSearchInfo(&key, own ? own : visited, nullptr, own ? nullptr : cls, method);
    return key;
}

// Module and program fall back separately: a position that names only its program is looked up in
// the visited module, and one that names only its module keeps the program of the source unit.
tagKTASEARCHINFO ProgramPlaceKey(tagKTAMODULENAMEINFO* visited, tagKTAPOSITIONINFO* place, void* program) {
    return ProgramKey(place->pModule ? place->pModule : visited, place->pUnit ? place->pUnit : program);
}

tagKTASEARCHINFO ClassPlaceKey(tagKTAMODULENAMEINFO* visited, tagKTAPOSITIONINFO* place, tagKTACLASSINFO* cls,
                               tagKTAMETHODINFO* method) {
    tagKTASEARCHINFO key;
    tagKTAMETHODINFO* unit = static_cast<tagKTAMETHODINFO*>(place->pUnit);
    // The visited method stands in only if the position names neither a unit nor a module. A
    // position with a module but no unit leaves it out, and since the class is dropped for such a
    // position too, the key then consists of the module alone.
    if (!unit && !place->pModule) unit = method;
    MakeSearchInfo(&key, place->pModule ? place->pModule : visited, nullptr, place->pModule ? nullptr : cls,
                   unit);
    return key;
}

uint32_t FileOrganisationValue(const tagKTAFILEINFO* file) {
    // The file kind is tested first, so a sort-merge file gets this value whatever its
    // dwOrganization holds.
    if (file->byFileKind == KTA_FILE_SORTMERGE) return 0x1000;
    // This bit wins over others set beside it, so such a file is reported with the one bit alone.
    // Without it the organisation goes into the row unchanged.
    if (file->dwOrganization & KTA_ORG_LINESEQUENTIAL) return KTA_ORG_LINESEQUENTIAL;
    return file->dwOrganization;
}

// The class and method of a class-side source unit (the class of the
// list's first unit when the unit names neither a module nor a class).
struct ClassSide {
    // The two pointers lead into the lists of the walk and serve for the condition and the search
    // keys, so they are valid only while those lists are held. The names below are copies for the
    // rows, and methodKind stays 0 for a unit without a method.
    tagKTACLASSINFO* cls = nullptr;
    tagKTAMETHODINFO* method = nullptr;
    std::string className, methodName;
    uint8_t methodKind = 0;
};

// Finds the class and method for one unit of a source list. The argument first has to be the head
// of the list that source belongs to, because its class can stand in for a missing one.
template <class Source>
ClassSide ClassOf(Source* first, Source* source, bool firstWhenMethod) {
    ClassSide side;
    side.cls = static_cast<tagKTACLASSINFO*>(source->pRef);
    // With firstWhenMethod, as in the data item walk, a unit that has a method but no module takes
    // the first unit's class even if its own pRef is set. Without it, as in the copy and file
    // walks, that class is taken only if pModule and pRef are both null. If the first unit has no
    // class either, cls is null and PassUnit drops the unit.
    if (firstWhenMethod ? (source->pMethod && !source->pModule) : (!source->pModule && !source->pRef))
        side.cls = static_cast<tagKTACLASSINFO*>(first->pRef);
    side.method = source->pMethod;
    side.className = Display(side.cls);
    side.methodName = Display(side.method);
    side.methodKind = side.method ? side.method->byFlags : 0;
    return side;
}

// Walks the sources that query gives for every program module of the
// database, what the library gives held until the walk ends, and visits
// each one whose program passes the condition; 0 when a query or a visit
// fails.
template <class Source, class Query, class Visit>
int ForEachProgramSource(CQVXCobolAPI* api, uint8_t sourceKind, const CQVXStringArray& units, Query query,
                         Visit visit) {
    // Declared outside the loop because each visit receives a module of this list, and the loop
    // itself steps along it.
    QVXHeldLists held(api);
    tagKTAMODULENAMEINFO* modules = nullptr;
    if (!api->KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules)) return 0;
    held.Hold(KTA_KIND_MODULE, modules);
    for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
        // A holder per module limits the sources to one pass of the loop. The visit may use the
        // source and its program, but must not keep pointers to them beyond the pass.
        QVXHeldLists perModule(api);
        Source* sources = nullptr;
        if (!query(module, &sources)) return 0;
        perModule.Hold(sourceKind, sources);
        for (Source* source = sources; source; source = source->pNext) {
            auto* program = static_cast<tagKTAPROGRAMINFO*>(source->pRef);
            // A program that fails the condition is skipped, while a 0 from the visit ends the
            // whole walk. Rows that earlier visits added are not taken back here.
            if (!PassUnit(units, program)) continue;
            if (!visit(module, source, program, Display(program))) return 0;
        }
    }
    return 1;
}

}  // namespace

int CQVXExtractCtrl::GetCopyPlace(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* element, uint8_t kind,
                                  std::string& copyPath, std::string& copyBase, uint32_t& line) {
    // Starts the depth count at 0; the recursion raises it by one for each enclosing copy.
    return GetCopyPlaceAt(api, search, element, kind, copyPath, copyBase, line, 0);
}

int CQVXExtractCtrl::GetCopyPlaceAt(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* element, uint8_t kind,
                                    std::string& copyPath, std::string& copyBase, uint32_t& line, int depth) {
    // A damaged database could make the copies a ring.
    if (depth > kMaxCopyDepth) return StopAtDepthLimit(search ? search->pModule : nullptr);
    tagKTACOPYINFO* copy = nullptr;
    if (!api->KTAGetCopyNameOfData(search, element, kind, &copy)) return 0;
    // Finding no copy is a success that leaves the outputs as they were, so callers must give them
    // their fallback values beforehand. ResolvePlace and CopyRecordPlace do that.
    if (!copy) return 1;
    line = static_cast<uint32_t>(copy->nLine);
    if (copy->wNested) {
        std::string outerPath, outerBase;
        // The nested call shares line, which ends up as the outermost copy's line, but gets its
        // own strings for path and base name. Those are dropped, because the result should name
        // the library that directly holds the element.
        if (!GetCopyPlaceAt(api, search, copy, KTA_KIND_COPY, outerPath, outerBase, line, depth + 1)) {
            api->KTADeleteInterface(KTA_KIND_COPY, copy);
            return 0;
        }
    }
    // Path and base name are copied into the caller's strings before the record they come from is
    // given back below.
    copyPath = Text(copy->pszPath);
    copyBase = BaseOf(copy->pszTextName);
    api->KTADeleteInterface(KTA_KIND_COPY, copy);
    return 1;
}

// The place of an element from its in-copy flag and line.
static int ResolvePlace(CQVXExtractCtrl& self, CQVXCobolAPI* api, tagKTASEARCHINFO* key, void* element,
                        uint8_t kind, uint16_t inCopy, int32_t line, Place& place) {
    place = Place{};
    // This is the final value for an element in the source itself. For one in a copy it is a
    // starting value, which GetCopyPlace replaces if it finds the copy.
    place.line = static_cast<uint32_t>(line);
    if (!inCopy) return 1;
    // The element's line counts within the library that holds it, so it is saved here before
    // GetCopyPlace overwrites place.line with the line in the source.
    place.copyLine = static_cast<uint32_t>(line);
    return self.GetCopyPlace(api, key, element, kind, place.copyPath, place.copyBase, place.line);
}

// The place of a copy record: its COPY statement, in the source or, for a
// nested one, in the copy library that holds it.
static int CopyRecordPlace(CQVXExtractCtrl& self, CQVXCobolAPI* api, tagKTASEARCHINFO* key,
                           tagKTACOPYINFO* copy, Place& place) {
    place = Place{};
    place.line = static_cast<uint32_t>(copy->nLine);
    if (!copy->wNested) return 1;
    place.copyLine = static_cast<uint32_t>(copy->nLine);
    return self.GetCopyPlace(api, key, copy, KTA_KIND_COPY, place.copyPath, place.copyBase, place.line);
}

// The rows of the copies of one kind against the programs that include
// them (copy libraries and subschemas).
template <class Doc>
static int AddCopyToProgRows(CQVXExtractCtrl& self, CQVXCobolAPI* api, Doc* doc, uint8_t copyKind,
                             const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    // Here cond1 tests the copies and cond2 the programs, the latter inside ForEachProgramSource.
    // A program that includes several matching copies gets a row for each copy record.
    return ForEachProgramSource<tagKTASRCDATAINFO>(
        api, KTA_KIND_SRCDATA, cond2,
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCDATAINFO** sources) {
            return api->KTAGetCopyFileInSource(module, 1, copyKind, sources);
        },
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCDATAINFO* source, tagKTAPROGRAMINFO* program,
            const std::string& programName) -> int {
            for (tagKTACOPYINFO* copy = source->pCopy; copy; copy = copy->pNext) {
                const std::string base = BaseOf(copy->pszTextName);
                // The condition comes before the place lookup, so copies that would give no row
                // cost no library call.
                if (!Pass(cond1, base.c_str())) continue;
                tagKTASEARCHINFO key = ProgramKey(module, program);
                Place place;
                if (!CopyRecordPlace(self, api, &key, copy, place)) return 0;
                if (!doc->AddData(base.c_str(), copy->pszPath, copy->byKind, programName.c_str(),
                                  module->pszName, place.line, place.copyPath.c_str(), place.copyBase.c_str(),
                                  place.copyLine))
                    return 0;
            }
            return 1;
        });
}

int CQVXExtractCtrl::ExtractCrossDataToProg(CQVXCobolAPI* api, CQVXCrossDocDataToProg* doc,
                                            const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    // Gives a row for each place where a matching item is used, so an item without such a place
    // leaves no row. The definition and the parent are looked up once per item and repeated in
    // each of its rows. In this pair cond1 tests item names and cond2 programs.
    return ForEachProgramSource<tagKTASRCDATAINFO>(
        api, KTA_KIND_SRCDATA, cond2,
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCDATAINFO** sources) {
            return api->KTAGetItemInSource(module, 1, 2, sources);
        },
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCDATAINFO* source, tagKTAPROGRAMINFO* program,
            const std::string& programName) -> int {
            for (tagKTADATAITEMINFO* item = source->pItem; item; item = item->pNext) {
                if (!Pass(cond1, item->pszName)) continue;
                tagKTASEARCHINFO key = ProgramKey(module, program);
                Place def;
                if (!ResolvePlace(*this, api, &key, item, KTA_KIND_DATAITEM, item->wInCopy, item->nLine, def))
                    return 0;
                tagKTADATAITEMINFO* parent = nullptr;
                // The key is filled anew because the place lookup above received it through a
                // non-const pointer and may have changed it.
                key = ProgramKey(module, program);
                if (!api->KTAGetParentItem(&key, item, 2, &parent)) return 0;
                // The name has to be copied now, since the parent record is given back on the next
                // line. An item without a parent gets an empty name and still yields its rows.
                const std::string parentName = parent ? Text(parent->pszName) : "";
                api->KTADeleteInterface(KTA_KIND_DATAITEM, parent);
                tagKTAPOSITIONINFO* places = nullptr;
                if (!api->KTAGetItemUsePos(item, &places)) return 0;
                QVXHeldLists perItem(api);
                perItem.Hold(KTA_KIND_POSITION, places);
                for (tagKTAPOSITIONINFO* at = places; at; at = at->pNext) {
                    // The use can lie in another module or program than the definition, so its key
                    // is made from what the position names and falls back to the visited ones.
                    tagKTASEARCHINFO placeKey = ProgramPlaceKey(module, at, program);
                    Place use;
                    if (!ResolvePlace(*this, api, &placeKey, at, KTA_KIND_POSITION, at->wInCopy, at->nLine,
                                      use))
                        return 0;
                    if (!doc->AddData(at->byUseKind, item->pszName, parentName.c_str(), programName.c_str(),
                                      module->pszName, def.line, def.copyPath.c_str(), def.copyBase.c_str(),
                                      def.copyLine, module->pszName, use.line, use.copyPath.c_str(),
                                      use.copyBase.c_str(), use.copyLine))
                        return 0;
                }
            }
            return 1;
        });
}

int CQVXExtractCtrl::ExtractCrossDataToClassMethod(CQVXCobolAPI* api, CQVXCrossDocDataToClassMethod* doc,
                                                   const CQVXStringArray& cond1,
                                                   const CQVXStringArray& cond2) {
    // Class modules are walked first and then method modules, with the same conditions for both.
    // The holders are nested like the loops: modules for one kind, sources for one module and
    // positions for one item, so each list outlives the pointers used inside it.
    for (int kind : kClassModuleKinds) {
        QVXHeldLists held(api);
        tagKTAMODULENAMEINFO* modules = nullptr;
        if (!api->KTAGetModuleInDB(kind, &modules)) return 0;
        held.Hold(KTA_KIND_MODULE, modules);
        for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
            QVXHeldLists perModule(api);
            tagKTASRCDATAINFO* sources = nullptr;
            if (!api->KTAGetItemInSource(module, 4, 2, &sources)) return 0;
            perModule.Hold(KTA_KIND_SRCDATA, sources);
            for (tagKTASRCDATAINFO* source = sources; source; source = source->pNext) {
                // Passing true makes a method without its own module count under the class of the
                // list's first unit. The copy and file walks pass false.
                const ClassSide side = ClassOf(sources, source, true);
                if (!PassUnit(cond2, side.cls)) continue;
                for (tagKTADATAITEMINFO* item = source->pItem; item; item = item->pNext) {
                    if (!Pass(cond1, item->pszName)) continue;
                    // The key needs the unit's own module if it has one, because the item is then
                    // looked up there and not in the module being visited.
                    tagKTASEARCHINFO key = ClassElementKey(module, source->pModule, side.cls, side.method);
                    Place def;
                    if (!ResolvePlace(*this, api, &key, item, KTA_KIND_DATAITEM, item->wInCopy, item->nLine,
                                      def))
                        return 0;
                    tagKTADATAITEMINFO* parent = nullptr;
                    key = ClassElementKey(module, source->pModule, side.cls, side.method);
                    if (!api->KTAGetParentItem(&key, item, 2, &parent)) return 0;
                    const std::string parentName = parent ? Text(parent->pszName) : "";
                    api->KTADeleteInterface(KTA_KIND_DATAITEM, parent);
                    tagKTAPOSITIONINFO* places = nullptr;
                    if (!api->KTAGetItemUsePos(item, &places)) return 0;
                    QVXHeldLists perItem(api);
                    perItem.Hold(KTA_KIND_POSITION, places);
                    for (tagKTAPOSITIONINFO* at = places; at; at = at->pNext) {
                        tagKTASEARCHINFO placeKey = ClassPlaceKey(module, at, side.cls, side.method);
                        Place use;
                        if (!ResolvePlace(*this, api, &placeKey, at, KTA_KIND_POSITION, at->wInCopy,
                                          at->nLine, use))
                            return 0;
                        // A position with a module of its own names that module's file for the
                        // use, while the definition columns of the same row keep the visited
                        // module's file.
                        const char* useFile = at->pModule ? at->pModule->pszName : module->pszName;
                        if (!doc->AddData(at->byUseKind, item->pszName, parentName.c_str(),
                                          side.className.c_str(), side.methodKind, item->byAttribute,
                                          side.methodName.c_str(), module->pszName, def.line,
                                          def.copyPath.c_str(), def.copyBase.c_str(), def.copyLine, useFile,
                                          use.line, use.copyPath.c_str(), use.copyBase.c_str(), use.copyLine))
                            return 0;
                    }
                }
            }
        }
    }
    return 1;
}

int CQVXExtractCtrl::ExtractCrossCopyToProg(CQVXCobolAPI* api, CQVXCrossDocCopyToProg* doc,
                                            const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    const uint8_t mask = GetCopyKind(doc->GetDocumentNum());
    // Each copy kind has its bit in the mask: 0x0C contains 0x04 and 0x08 and so selects kinds 1
    // and 2. Each selected kind takes a full walk of the database, so the rows are added kind by
    // kind. A mask with none of these bits gives no rows and still returns 1.
    for (const auto& [copyKind, bit] : kCopyKinds)
        if ((mask & bit) && !AddCopyToProgRows(*this, api, doc, copyKind, cond1, cond2)) return 0;
    return 1;
}

int CQVXExtractCtrl::ExtractCrossCopyToClassMethod(CQVXCobolAPI* api, CQVXCrossDocCopyToClassMethod* doc,
                                                   const CQVXStringArray& cond1,
                                                   const CQVXStringArray& cond2) {
    const uint8_t mask = GetCopyKind(doc->GetDocumentNum());
    // The copy kind is the outer loop and the module kind the inner one, so with two bits set the
    // module lists are read four times, and rows for one copy kind stay together across class and
    // method modules.
    for (const auto& [copyKind, bit] : kCopyKinds) {
        if (!(mask & bit)) continue;
        for (int kind : kClassModuleKinds) {
            QVXHeldLists held(api);
            tagKTAMODULENAMEINFO* modules = nullptr;
            if (!api->KTAGetModuleInDB(kind, &modules)) return 0;
            held.Hold(KTA_KIND_MODULE, modules);
            for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
                QVXHeldLists perModule(api);
                tagKTASRCDATAINFO* sources = nullptr;
                if (!api->KTAGetCopyFileInSource(module, 4, copyKind, &sources)) return 0;
                perModule.Hold(KTA_KIND_SRCDATA, sources);
                for (tagKTASRCDATAINFO* source = sources; source; source = source->pNext) {
                    // Here the first unit's class is a fallback for units that name neither a
                    // module nor a class; a unit with a class keeps it.
                    const ClassSide side = ClassOf(sources, source, false);
                    if (!PassUnit(cond2, side.cls)) continue;
                    for (tagKTACOPYINFO* copy = source->pCopy; copy; copy = copy->pNext) {
                        const std::string base = BaseOf(copy->pszTextName);
                        if (!Pass(cond1, base.c_str())) continue;
                        tagKTASEARCHINFO key =
                            ClassElementKey(module, source->pModule, side.cls, side.method);
                        Place place;
                        if (!CopyRecordPlace(*this, api, &key, copy, place)) return 0;
                        if (!doc->AddData(base.c_str(), copy->pszPath, copy->byKind, side.className.c_str(),
                                          side.methodKind, side.methodName.c_str(), module->pszName,
                                          place.line, place.copyPath.c_str(), place.copyBase.c_str(),
                                          place.copyLine))
                            return 0;
                    }
                }
            }
        }
    }
    return 1;
}

int CQVXExtractCtrl::ExtractCrossFileToProg(CQVXCobolAPI* api, CQVXCrossDocFileToProg* doc,
                                            const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    // Follows the pattern of the data item rows, with file operations in place of item uses: one
    // row per operation position, and none for a file that has no such position. Here cond1 tests
    // file names.
    return ForEachProgramSource<tagKTASRCDATAINFO>(
        api, KTA_KIND_SRCDATA, cond2,
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCDATAINFO** sources) {
            return api->KTAGetFileInfoInSource(module, 1, 2, sources);
        },
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCDATAINFO* source, tagKTAPROGRAMINFO* program,
            const std::string& programName) -> int {
            for (tagKTAFILEINFO* file = source->pFile; file; file = file->pNext) {
                if (!Pass(cond1, file->pszName)) continue;
                tagKTASEARCHINFO key = ProgramKey(module, program);
                Place def;
                if (!ResolvePlace(*this, api, &key, file, KTA_KIND_FILE, file->wInCopy, file->nLine, def))
                    return 0;
                tagKTAPOSITIONINFO* places = nullptr;
                if (!api->KTAGetFileOperPos(file, &places)) return 0;
                QVXHeldLists perFile(api);
                perFile.Hold(KTA_KIND_POSITION, places);
                for (tagKTAPOSITIONINFO* at = places; at; at = at->pNext) {
                    tagKTASEARCHINFO placeKey = ProgramPlaceKey(module, at, program);
                    Place use;
                    if (!ResolvePlace(*this, api, &placeKey, at, KTA_KIND_POSITION, at->wInCopy, at->nLine,
                                      use))
                        return 0;
                    // Filled again before the type lookup, since the key has been through the
                    // place lookup by pointer. Type and organisation describe the file and not the
                    // single operation, so they are the same in all of its rows.
                    key = ProgramKey(module, program);
                    const int type = GetFileTypeCode(&key, file);
                    if (!doc->AddData(file->pszName, type, FileOrganisationValue(file), programName.c_str(),
                                      module->pszName, def.line, def.copyPath.c_str(), def.copyBase.c_str(),
                                      def.copyLine, module->pszName, use.line, use.copyPath.c_str(),
                                      use.copyBase.c_str(), use.copyLine))
                        return 0;
                }
            }
            return 1;
        });
}

int CQVXExtractCtrl::ExtractCrossFileToClass(CQVXCobolAPI* api, CQVXCrossDocFileToClass* doc,
                                             const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    // The class counterpart of the file rows walks both module kinds and adds the class and method
    // columns. A unit whose class fails cond2 is skipped with all its files.
    for (int kind : kClassModuleKinds) {
        QVXHeldLists held(api);
        tagKTAMODULENAMEINFO* modules = nullptr;
        if (!api->KTAGetModuleInDB(kind, &modules)) return 0;
        held.Hold(KTA_KIND_MODULE, modules);
        for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
            QVXHeldLists perModule(api);
            tagKTASRCDATAINFO* sources = nullptr;
            if (!api->KTAGetFileInfoInSource(module, 4, 2, &sources)) return 0;
            perModule.Hold(KTA_KIND_SRCDATA, sources);
            for (tagKTASRCDATAINFO* source = sources; source; source = source->pNext) {
                const ClassSide side = ClassOf(sources, source, false);
                if (!PassUnit(cond2, side.cls)) continue;
                for (tagKTAFILEINFO* file = source->pFile; file; file = file->pNext) {
                    if (!Pass(cond1, file->pszName)) continue;
                    tagKTASEARCHINFO key = ClassElementKey(module, source->pModule, side.cls, side.method);
                    Place def;
                    if (!ResolvePlace(*this, api, &key, file, KTA_KIND_FILE, file->wInCopy, file->nLine, def))
                        return 0;
                    tagKTAPOSITIONINFO* places = nullptr;
                    if (!api->KTAGetFileOperPos(file, &places)) return 0;
                    QVXHeldLists perFile(api);
                    perFile.Hold(KTA_KIND_POSITION, places);
                    for (tagKTAPOSITIONINFO* at = places; at; at = at->pNext) {
                        // The operation may lie in a separate module, so its key comes from the
                        // position, while the definition above was looked up with the key of the
                        // source unit.
                        tagKTASEARCHINFO placeKey = ClassPlaceKey(module, at, side.cls, side.method);
                        Place use;
                        if (!ResolvePlace(*this, api, &placeKey, at, KTA_KIND_POSITION, at->wInCopy,
                                          at->nLine, use))
                            return 0;
                        key = ClassElementKey(module, source->pModule, side.cls, side.method);
                        const int type = GetFileTypeCode(&key, file);
                        const char* useFile = at->pModule ? at->pModule->pszName : module->pszName;
                        if (!doc->AddData(file->pszName, type, FileOrganisationValue(file),
                                          side.className.c_str(), side.methodKind, side.methodName.c_str(),
                                          module->pszName, def.line, def.copyPath.c_str(),
                                          def.copyBase.c_str(), def.copyLine, useFile, use.line,
                                          use.copyPath.c_str(), use.copyBase.c_str(), use.copyLine))
                            return 0;
                    }
                }
            }
        }
    }
    return 1;
}

// The source file of a program or class of that kind; 0 when its module
// cannot be read.
static int UnitSource(CQVXCobolAPI* api, void* unit, uint8_t kind, std::string& path) {
    // Success without a module leaves path empty, so the caller still writes its row, only without
    // a source file. A failed query returns 0 and ends the caller's walk.
    tagKTAMODULENAMEINFO* module = nullptr;
    if (!api->KTAGetModuleOfSourceUnit(unit, kind, &module)) {
        api->KTADeleteInterface(KTA_KIND_MODULE, module);
        return 0;
    }
    // The name must be copied before the delete that follows, because it belongs to the module
    // record.
    path = module ? Text(module->pszName) : "";
    api->KTADeleteInterface(KTA_KIND_MODULE, module);
    return 1;
}

int CQVXExtractCtrl::ExtractCrossSubProgToProg(CQVXCobolAPI* api, CQVXCrossDocSubProgToProg* doc,
                                               const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    return ForEachProgramSource<tagKTASRCCALLNAMEINFO>(
        api, KTA_KIND_SRCCALLNAME, cond2,
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCCALLNAMEINFO** sources) {
            return api->KTAGetCallNameInfoInSource(module, 1, sources);
        },
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCCALLNAMEINFO* source, tagKTAPROGRAMINFO* program,
            const std::string& programName) -> int {
            for (tagKTACALLNAMEINFO* call = source->pCall; call; call = call->pNext) {
                // Only literal calls with a known program give rows. The pProgram test also
                // protects the code below, which passes the pointer to UnitSource and reads
                // byLevel from it. The call name is checked against cond1 last.
                if (call->byCallKind != KTA_CALL_LITERAL || !call->pProgram || !Pass(cond1, call->pszName))
                    continue;
                tagKTASEARCHINFO key = ProgramKey(module, program);
                Place place;
                if (!ResolvePlace(*this, api, &key, call, KTA_KIND_CALL, call->wInCopy, call->nLine, place))
                    return 0;
                // The row needs two files: the one that holds the called program, found here, and
                // that of the calling module.
                std::string calledSource;
                if (!UnitSource(api, call->pProgram, KTA_KIND_PROGRAM, calledSource)) return 0;
                if (!doc->AddData(call->pszName, calledSource.c_str(), call->pProgram->byLevel,
                                  programName.c_str(), module->pszName, place.line, place.copyPath.c_str(),
                                  place.copyBase.c_str(), place.copyLine))
                    return 0;
            }
            return 1;
        });
}

int CQVXExtractCtrl::ExtractCrossSubProgToClassMethod(CQVXCobolAPI* api,
                                                      CQVXCrossDocSubProgToClassMethod* doc,
                                                      const CQVXStringArray& cond1,
                                                      const CQVXStringArray& cond2) {
    for (int kind : kClassModuleKinds) {
        QVXHeldLists held(api);
        tagKTAMODULENAMEINFO* modules = nullptr;
        if (!api->KTAGetModuleInDB(kind, &modules)) return 0;
        held.Hold(KTA_KIND_MODULE, modules);
        for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
            QVXHeldLists perModule(api);
            tagKTASRCCALLNAMEINFO* sources = nullptr;
            if (!api->KTAGetCallNameInfoInSource(module, 3, &sources)) return 0;
            perModule.Hold(KTA_KIND_SRCCALLNAME, sources);
            for (tagKTASRCCALLNAMEINFO* source = sources; source; source = source->pNext) {
                // One holder per source unit keeps the class list fetched below until the last
                // call of the unit is done. The class pointer taken from that list is still needed
                // for the search keys in the call loop.
                QVXHeldLists perSource(api);
                tagKTACLASSINFO* cls = static_cast<tagKTACLASSINFO*>(source->pRef);
                const char* sourceFile = source->pModule ? source->pModule->pszName : module->pszName;
                // A unit without its own module takes the first class of the visited module in
                // place of its pRef, and the visited module's file. A unit with a module keeps its
                // pRef and shows its own file. If the module has no class, cls is null and the
                // unit is skipped by the condition.
                if (!source->pModule) {
                    tagKTACLASSINFO* classes = nullptr;
                    if (!api->KTAGetClassInModule(module, &classes)) return 0;
                    perSource.Hold(KTA_KIND_CLASS, classes);
                    cls = classes;
                }
                if (!PassUnit(cond2, cls)) continue;
                const std::string className = Display(cls);
                const std::string methodName = Display(source->pMethod);
                const uint8_t methodKind = source->pMethod ? source->pMethod->byFlags : 0;
                for (tagKTACALLNAMEINFO* call = source->pCall; call; call = call->pNext) {
                    // The same filter as on the program side: literal calls with a known program
                    // and a matching name.
                    if (call->byCallKind != KTA_CALL_LITERAL || !call->pProgram ||
                        !Pass(cond1, call->pszName))
                        continue;
                    tagKTASEARCHINFO key = ClassElementKey(module, source->pModule, cls, source->pMethod);
                    Place place;
                    if (!ResolvePlace(*this, api, &key, call, KTA_KIND_CALL, call->wInCopy, call->nLine,
                                      place))
                        return 0;
                    std::string calledSource;
                    if (!UnitSource(api, call->pProgram, KTA_KIND_PROGRAM, calledSource)) return 0;
                    if (!doc->AddData(call->pszName, calledSource.c_str(), call->pProgram->byLevel,
                                      className.c_str(), methodKind, methodName.c_str(), sourceFile,
                                      place.line, place.copyPath.c_str(), place.copyBase.c_str(),
                                      place.copyLine))
                        return 0;
                }
            }
        }
    }
    return 1;
}

int CQVXExtractCtrl::ExtractCrossSubSchemaToProg(CQVXCobolAPI* api, CQVXCrossDocSubSchemaToProg* doc,
                                                 const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    // The copy kind is fixed here, so no mask from the request is read and the database is walked
    // once.
    return AddCopyToProgRows(*this, api, doc, KTA_COPY_SUBSCHEMA, cond1, cond2);
}

int CQVXExtractCtrl::ExtractCrossClassToProg(CQVXCobolAPI* api, CQVXCrossDocClassToProg* doc,
                                             const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    return ForEachProgramSource<tagKTASRCCLASSINFO>(
        api, KTA_KIND_SRCCLASS, cond2,
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCCLASSINFO** sources) {
            return api->KTAGetReferenceClassInSource(module, 1, sources);
        },
        [&](tagKTAMODULENAMEINFO* module, tagKTASRCCLASSINFO* source, tagKTAPROGRAMINFO* program,
            const std::string& programName) -> int {
            // The records in this list supply two places: their line and in-copy flag locate the
            // reference in the program, and UnitSource finds the file of the class itself. Classes
            // of another kind than KTA_CLASS_DEFINED give no row.
            for (tagKTACLASSINFO* cls = source->pClass; cls; cls = cls->pNext) {
                if (cls->byKind != KTA_CLASS_DEFINED || !PassUnit(cond1, cls)) continue;
                tagKTASEARCHINFO key = ProgramKey(module, program);
                Place place;
                if (!ResolvePlace(*this, api, &key, cls, KTA_KIND_CLASS, cls->wInCopy, cls->nLine, place))
                    return 0;
                std::string classSource;
                if (!UnitSource(api, cls, KTA_KIND_CLASS, classSource)) return 0;
                if (!doc->AddData(Display(cls).c_str(), classSource.c_str(), programName.c_str(),
                                  module->pszName, place.line, place.copyPath.c_str(), place.copyBase.c_str(),
                                  place.copyLine))
                    return 0;
            }
            return 1;
        });
}

int CQVXExtractCtrl::ExtractCrossClassToClass(CQVXCobolAPI* api, CQVXCrossDocClassToClass* doc,
                                              const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    for (int kind : kClassModuleKinds) {
        QVXHeldLists held(api);
        tagKTAMODULENAMEINFO* modules = nullptr;
        if (!api->KTAGetModuleInDB(kind, &modules)) return 0;
        held.Hold(KTA_KIND_MODULE, modules);
        for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
            QVXHeldLists perModule(api);
            tagKTASRCCLASSINFO* sources = nullptr;
            if (!api->KTAGetReferenceClassInSource(module, 2, &sources)) return 0;
            perModule.Hold(KTA_KIND_SRCCLASS, sources);
            for (tagKTASRCCLASSINFO* source = sources; source; source = source->pNext) {
                auto* user = static_cast<tagKTACLASSINFO*>(source->pRef);
                // The condition is tested on the class in pRef, even where the row will show a
                // method as the user. There is no fallback to another unit's class here, so a unit
                // without a class is dropped.
                if (!PassUnit(cond2, user)) continue;
                // A module of its own marks the unit as a method, and the row then shows the
                // method's name and that module's file. Otherwise it shows the class and the
                // visited module's file.
                const bool byMethod = source->pModule != nullptr;
                const std::string userName = byMethod ? Display(source->pMethod) : Display(user);
                const char* userFile = byMethod ? source->pModule->pszName : module->pszName;
                for (tagKTACLASSINFO* cls = source->pClass; cls; cls = cls->pNext) {
                    if (cls->byKind != KTA_CLASS_DEFINED || !PassUnit(cond1, cls)) continue;
                    std::string classSource;
                    if (!UnitSource(api, cls, KTA_KIND_CLASS, classSource)) return 0;
                    tagKTASEARCHINFO key = ClassElementKey(module, source->pModule, user, source->pMethod);
                    Place place;
                    if (!ResolvePlace(*this, api, &key, cls, KTA_KIND_CLASS, cls->wInCopy, cls->nLine, place))
                        return 0;
                    // The number after the user's name tells the two sorts of user apart: 1 for a
                    // method and 0 for a class.
                    if (!doc->AddData(Display(cls).c_str(), classSource.c_str(), userName.c_str(),
                                      byMethod ? 1 : 0, userFile, place.line, place.copyPath.c_str(),
                                      place.copyBase.c_str(), place.copyLine))
                        return 0;
                }
            }
        }
    }
    return 1;
}

int CQVXExtractCtrl::AddProgToCopyRows(CQVXCobolAPI* api, CQVXCrossDocProgToCopy* doc,
                                       const CQVXStringArray& cond2, tagKTAMODULENAMEINFO* module,
                                       tagKTAPROGRAMINFO* program) {
    // The caller has already tested the program against its condition; only the copies are tested
    // in here. The roles are the reverse of the copy-to-program rows, where cond2 belongs to the
    // programs.
    const std::string programName = Display(program);
    // Goes through all four copy kinds in turn, without asking GetCopyKind for a mask as the
    // copy-to-program rows do.
    for (const auto& kind : kCopyKinds) {
        tagKTACOPYINFO* copies = nullptr;
        if (!api->KTAGetCopyFileInSourceUnit(module, program, KTA_KIND_PROGRAM, kind.first, &copies)) {
            // At this point the list has not been passed to a holder, so the failure path gives it
            // back by hand.
            api->KTADeleteInterface(KTA_KIND_COPY, copies);
            return 0;
        }
        QVXHeldLists held(api);
        held.Hold(KTA_KIND_COPY, copies);
        for (tagKTACOPYINFO* copy = copies; copy; copy = copy->pNext) {
            const std::string base = BaseOf(copy->pszTextName);
            if (!Pass(cond2, base.c_str())) continue;
            if (!doc->AddData(programName.c_str(), module->pszName, base.c_str(), copy->pszPath)) return 0;
        }
    }
    return 1;
}

int CQVXExtractCtrl::AddNestedProgToCopyRows(CQVXCobolAPI* api, CQVXCrossDocProgToCopy* doc,
                                             const CQVXStringArray& cond1, const CQVXStringArray& cond2,
                                             tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    // The callback returns 0, which reports a failure, only if a program passes the condition and
    // its rows cannot be added. A program that does not pass returns 1, so the programs after it
    // are still visited.
    return WalkNestedPrograms(api, module, program, [&](tagKTAPROGRAMINFO* p) {
        return Pass(cond1, p->pszName) && !AddProgToCopyRows(api, doc, cond2, module, p) ? 0 : 1;
    });
}

int CQVXExtractCtrl::ExtractCrossProgToCopy(CQVXCobolAPI* api, CQVXCrossDocProgToCopy* doc,
                                            const CQVXStringArray& cond1, const CQVXStringArray& cond2) {
    QVXHeldLists held(api);
    tagKTAMODULENAMEINFO* modules = nullptr;
    if (!api->KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules)) return 0;
    held.Hold(KTA_KIND_MODULE, modules);
    for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
        tagKTAPROGRAMINFO* programs = nullptr;
        if (!api->KTAGetProgInModule(module, &programs)) return 0;
        QVXHeldLists perModule(api);
        perModule.Hold(KTA_KIND_PROGRAM, programs);
        for (tagKTAPROGRAMINFO* program = programs; program; program = program->pNext) {
            // Nested programs are reached from their parents.
            if (program->byLevel != KTA_PROG_OUTERMOST) continue;
            // The program's own rows are added here and those of its nested programs by the next
            // call, so the rows of a parent precede those of its nested programs.
            if (PassUnit(cond1, program) && !AddProgToCopyRows(api, doc, cond2, module, program)) return 0;
            // Called whether or not the outer program passed, because a program that fails the
            // condition can still contain nested ones that match it.
            if (!AddNestedProgToCopyRows(api, doc, cond1, cond2, module, program)) return 0;
        }
    }
    return 1;
}

int CQVXExtractCtrl::AddClassMethodToCopyRows(CQVXCobolAPI* api, CQVXCrossDocClassMethodToCopy* doc,
                                              const CQVXStringArray& cond2, uint8_t unitKind,
                                              tagKTAMODULENAMEINFO* module, void* unit,
                                              tagKTACLASSINFO* cls) {
    // Decides whom the rows name. A class names itself, and an object or a method that comes with
    // its class is listed under that class, all with userKind 0. A method given with a null cls is
    // listed under its own name with userKind 1. The casts are unchecked, so unitKind has to match
    // the real type of unit.
    int userKind = 0;
    std::string user;
    if (unitKind == KTA_KIND_CLASS)
        user = Display(static_cast<tagKTACLASSINFO*>(unit));
    else if (unitKind == KTA_KIND_OBJECT || cls)
        user = Display(cls);
    else {
        userKind = 1;
        user = Display(static_cast<tagKTAMETHODINFO*>(unit));
    }
    for (const auto& kind : kCopyKinds) {
        tagKTACOPYINFO* copies = nullptr;
        // The copies are those of the unit itself, even if the rows name its class. As in
        // AddProgToCopyRows, a failed query has to give the list back here, before any holder has
        // it.
        if (!api->KTAGetCopyFileInSourceUnit(module, unit, unitKind, kind.first, &copies)) {
            api->KTADeleteInterface(KTA_KIND_COPY, copies);
            return 0;
        }
        QVXHeldLists held(api);
        held.Hold(KTA_KIND_COPY, copies);
        for (tagKTACOPYINFO* copy = copies; copy; copy = copy->pNext) {
            const std::string base = BaseOf(copy->pszTextName);
            if (!Pass(cond2, base.c_str())) continue;
            // The file shown is that of the module passed in, so for a separate method the caller
            // must pass the method's own module.
            if (!doc->AddData(userKind, user.c_str(), module->pszName, base.c_str(), copy->pszPath)) return 0;
        }
    }
    return 1;
}

int CQVXExtractCtrl::ExtractCrossClassMethodToCopy(CQVXCobolAPI* api, CQVXCrossDocClassMethodToCopy* doc,
                                                   const CQVXStringArray& cond1,
                                                   const CQVXStringArray& cond2) {
    QVXHeldLists held(api);
    tagKTAMODULENAMEINFO* modules = nullptr;
    // Only class modules are read. Methods kept in separate modules are reached from their class
    // further down, so walking the method modules as well would add their rows a second time.
    if (!api->KTAGetModuleInDB(KTA_MODULE_CLASS, &modules)) return 0;
    held.Hold(KTA_KIND_MODULE, modules);
    for (tagKTAMODULENAMEINFO* module = modules; module; module = module->pNext) {
        tagKTACLASSINFO* classes = nullptr;
        if (!api->KTAGetClassInModule(module, &classes)) return 0;
        QVXHeldLists perModule(api);
        perModule.Hold(KTA_KIND_CLASS, classes);
        for (tagKTACLASSINFO* cls = classes; cls; cls = cls->pNext) {
            if (PassUnit(cond1, cls)) {
                if (!AddClassMethodToCopyRows(api, doc, cond2, KTA_KIND_CLASS, module, cls, nullptr))
                    return 0;
                // Each object is passed together with its class, so copies included in an object
                // show up under the class name.
                tagKTAOBJECTINFO* objects = nullptr;
                if (!api->KTAGetObjectInClass(module, cls, &objects)) return 0;
                QVXHeldLists perClass(api);
                perClass.Hold(KTA_KIND_OBJECT, objects);
                for (tagKTAOBJECTINFO* object = objects; object; object = object->pNext)
                    if (!AddClassMethodToCopyRows(api, doc, cond2, KTA_KIND_OBJECT, module, object, cls))
                        return 0;
            }
            tagKTAMETHODINFO* methods = nullptr;
            if (!api->KTAGetMethodInClass(module, cls, &methods)) return 0;
            QVXHeldLists perClass(api);
            perClass.Hold(KTA_KIND_METHOD, methods);
            for (tagKTAMETHODINFO* method = methods; method; method = method->pNext) {
                // Tested before the separate flag, so a method that carries both flags is skipped.
                if (method->byFlags & KTA_METHOD_PROTOTYPE) continue;
                // A separate method is passed with its own module and a null class, which makes
                // AddClassMethodToCopyRows list it as a method. The other methods go with the
                // visited module and their class and are listed under the class.
                if (method->byFlags & KTA_METHOD_SEPARATE) {
                    tagKTAMODULENAMEINFO* own = nullptr;
                    if (!api->KTAGetModuleOfSourceUnit(method, KTA_KIND_METHOD, &own)) {
                        api->KTADeleteInterface(KTA_KIND_MODULE, own);
                        return 0;
                    }
                    // A separate method whose module is not found is left out without failing the
                    // walk.
                    if (!own) continue;
                    // The outcome is kept in a variable so that the module is given back on both
                    // paths before a failure is returned.
                    const int ok =
                        AddClassMethodToCopyRows(api, doc, cond2, KTA_KIND_METHOD, own, method, nullptr);
                    api->KTADeleteInterface(KTA_KIND_MODULE, own);
                    if (!ok) return 0;
                } else if (!AddClassMethodToCopyRows(api, doc, cond2, KTA_KIND_METHOD, module, method, cls)) {
                    return 0;
                }
            }
        }
    }
    return 1;
}

int CQVXExtractCtrl::ExtractProgramCrossReferences() {
    int result = 1;
    // The documents are made in this order, and after the first failure the rest are not
    // attempted. The category 102 is the number without its last five digits, as in 10230010 /
    // 100000.
    for (uint32_t n : {10230010u, 10230020u, 10230030u, 10230040u, 10230050u, 10230060u})
        if (result) result = CreateCrossDocuments(102, n);
    return result;
}

int CQVXExtractCtrl::ExtractClassCrossReferences() {
    int result = 1;
    // The same scheme for the class side, with category 106 and five documents; a failure leaves
    // out those that follow.
    for (uint32_t n : {10630010u, 10630020u, 10630030u, 10630040u, 10630050u})
        if (result) result = CreateCrossDocuments(106, n);
    return result;
}

int CQVXExtractCtrl::ExtractCopyCrossReferences() {
    // The second document is tried only if the first succeeds, and its result is then what the
    // caller gets.
    int result = CreateCrossDocuments(109, 10930010);
    if (result) result = CreateCrossDocuments(109, 10930020);
    return result;
}
