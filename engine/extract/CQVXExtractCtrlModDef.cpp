// The module definition document: per program its names and comment, its
// EXTERNAL items, its files and its subschemas; and the comment of a data
// item and the outermost COPY of a record, which other documents use too.
#include <memory>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/progspec/CQVXModuleDef.h"
#include "docdata/progspec/CQVXModuleDefFile.h"
#include "docdata/progspec/CQVXModuleDefSubSchema.h"
#include "docdata/progspec/CQVXSpcDocClassDef.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"

namespace {

using qvextract::Text;

// The ASSIGN text that the documents show.
std::string AssignName(const tagKTAASSIGNDATA* assign) {
    // A null assign gives an empty text, and AddDefinedFiles then leaves the ASSIGN of the entry
    // unset. Disk and printer get fixed texts from the engine strings; any other kind shows the
    // text stored in the record.
    if (!assign) return std::string();
    if (assign->byAssignKind == KTA_ASSIGN_DISK) return QVXEngineString(IDS_QVX_ASSIGN_DISK);
    if (assign->byAssignKind == KTA_ASSIGN_PRINTER) return QVXEngineString(IDS_QVX_ASSIGN_PRINTER);
    return Text(assign->pszText);
}

// Turns the flags from ClassifyFile into one file type number. The tests run in a fixed order and
// the first bit found wins, so 0x210000 gives 1, not 2; with none of these bits set the result is
// 0.
uint16_t ModuleDefFileType(uint32_t classified) {
    if (classified & 0x200000) return 1;
    if (classified & 0x10000) return 2;
    if (classified & 0x20000) return 3;
    if (classified & 0x40000) return 4;
    if (classified & 0x80000) return 5;
    if (classified & 0x100000) return 6;
    return 0;
}

}  // namespace

// AssignName has internal linkage; this wrapper gives the same text to callers that know only the
// external name.
std::string QVXAssignName(const tagKTAASSIGNDATA* assign) {
    return AssignName(assign);
}

// Adds the outermost program first and the programs nested in it after it. The && stops at the
// first failure, and a null argument returns 0 before the document is touched.
int CQVXExtractCtrl::ExtractModDef(CQVXCobolAPI* api, CQVXSpcDocModDef* doc, tagKTAMODULENAMEINFO* module,
                                   tagKTAPROGRAMINFO* program) {
    if (!doc || !module || !program) return 0;
    doc->SetSourceName(module->pszName);
    return AddModuleDef(api, doc, module, program) && AddNestedModuleDefs(api, doc, module, program) ? 1 : 0;
}

// The visitor returns the result of AddModuleDef, so one nested program that fails ends the walk
// and makes the whole call return 0. The same module serves for each nested program.
int CQVXExtractCtrl::AddNestedModuleDefs(CQVXCobolAPI* api, CQVXSpcDocModDef* doc,
                                         tagKTAMODULENAMEINFO* module, tagKTAPROGRAMINFO* program) {
    return WalkNestedPrograms(api, module, program,
                              [&](tagKTAPROGRAMINFO* p) { return AddModuleDef(api, doc, module, p); });
}

// Builds one element for one program. The EXTERNAL items are gathered while the element is still
// local; once both sections are read it joins the document, and files and subschemas are filled in
// there. A failure before that point adds nothing, a later one leaves a partly filled element
// behind a result of 0.
int CQVXExtractCtrl::AddModuleDef(CQVXCobolAPI* api, CQVXSpcDocModDef* doc, tagKTAMODULENAMEINFO* module,
                                  tagKTAPROGRAMINFO* program) {
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, program, nullptr, nullptr);
    const int wantFix = WantFixComment();
    auto element = std::make_unique<CQVXModuleDef>();
    element->SetProgName(DisplayName(program));
    if (m_bConvertJP) {
        std::string japanese;
        // The first argument follows the sort of name: 0x1 is passed for programs, 0x4 for files,
        // 0x8 for items of level 1 and 0x10 for items of other levels.
        ConvertJapaneseName(0x1, program->pszName, japanese);
        element->SetProgNameJpn(japanese);
    }
    ProgramElementComment(api, &search, program, element.get(), doc, 210010);

    // EXTERNAL items of the file section, then of working storage. A query
    // that fails fails the document: the program must not silently vanish
    // from it. A comment that cannot be analysed is recorded and the item
    // listed without it.
    for (uint8_t section : {uint8_t(KTA_SECTION_FILE), uint8_t(KTA_SECTION_WORKING)}) {
        tagKTADATAITEMINFO* items = nullptr;
        if (!api->KTAGetDefineItemInSection(module, program, KTA_KIND_PROGRAM, section, &items)) {
            // The list is handed back on this path too, because the return skips the release after
            // the loop.
            api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
            return 0;
        }
        for (tagKTADATAITEMINFO* item = items; item; item = item->pNext) {
            if (!(item->byAttribute & KTA_ATTR_EXTERNAL)) continue;
            std::string text = Text(item->pszName), note;
            // The note is either the converted name or the comment, not both, and conversion takes
            // precedence. A FILLER is converted from the fixed word and not from its stored name.
            if (m_bConvertJP)
                ConvertJapaneseName(item->wLevel == 1 ? 0x8 : 0x10,
                                    item->byItemKind == KTA_ITEM_FILLER ? "FILLER" : item->pszName, note);
            else if (m_bElementComment)
                GetItemComment(api, &search, item, &note, nullptr, wantFix, 0);
            // Name and note share one list entry, split by a line break: item TOTAL with the note
            // "Sum" is stored as "TOTAL\nSum". Without a note the entry is the name alone.
            if (!note.empty()) text += "\n" + note;
            element->CommonAreaList.push_back(text);
        }
        api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
    }
    // The move below empties the unique_ptr but leaves the object where it is, so this raw pointer
    // remains usable for the steps that follow. The document owns the element from then on.
    CQVXModuleDef* e = element.get();
    doc->ModuleDefList.push_back(std::move(element));
    // Each step runs only if the one before it succeeded, and r carries the first failure out to
    // the caller.
    int r = CollectProgramFiles(api, module, program, nullptr, KTA_KIND_PROGRAM, e->FileDataList);
    if (r) r = AddModuleDefFiles(api, module, program, e);
    if (r) r = AddModuleDefSubSchemas(api, module, program, e);
    return r;
}

// Passes the lookup of this one element to AddDefinedFiles, so a file counts as a duplicate only
// within its own program. Name, type and organisation all take part in the question.
int CQVXExtractCtrl::AddModuleDefFiles(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module,
                                       tagKTAPROGRAMINFO* program, CQVXModuleDef* element) {
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, program, nullptr, nullptr);
    return AddDefinedFiles(
        api, &search, module, program, KTA_KIND_PROGRAM,
        [&](const std::string& name, uint16_t type, uint16_t org) {
            return element->IsFileFind(name, type, org);
        },
        element->FileInfoArray);
}

// The counterpart of AddModuleDefFiles for an object definition: here the document itself holds
// the file list and answers the duplicate question.
int CQVXExtractCtrl::AddClassDefFiles(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module,
                                      tagKTAOBJECTINFO* object, CQVXSpcDocClassDef* doc) {
    // The object definition stands in the class word of the search block.
    tagKTASEARCHINFO search;
    // The cast only fits the pointer to the parameter type. KTA_KIND_OBJECT, passed below, is what
    // tells the file query that the unit is an object.
    MakeSearchInfo(&search, module, nullptr, reinterpret_cast<tagKTACLASSINFO*>(object), nullptr);
    return AddDefinedFiles(
        api, &search, module, object, KTA_KIND_OBJECT,
        [&](const std::string& name, uint16_t type, uint16_t org) {
            return doc->IsFileFind(name, type, org);
        },
        doc->FileInfoArray);
}

// Lists the working storage of an object definition. The owner must be an object, since the query
// names KTA_KIND_OBJECT, and search must already carry the module.
int CQVXExtractCtrl::AddSectionItems(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* owner,
                                     QVXObjectList<CQVXDataItem>& list) {
    tagKTADATAITEMINFO* items = nullptr;
    int ok =
        api->KTAGetDefineItemInSection(search->pModule, owner, KTA_KIND_OBJECT, KTA_SECTION_WORKING, &items);
    // If the query failed the loop starts at null and leaves items unread. A failing AddDataItem
    // ends the loop, and the list is still released after it.
    for (tagKTADATAITEMINFO* item = ok ? items : nullptr; item && ok; item = item->pNext)
        ok = AddDataItem(api, search, item, nullptr, list, 0, 0, 0);
    api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
    return ok;
}

// Shared by programs and objects: unit and unitKind say whose files are read, listed tells whether
// an equal entry exists, and array receives the new ones. The first failing query ends the loop
// with 0; entries added before it stay in the array.
int CQVXExtractCtrl::AddDefinedFiles(CQVXCobolAPI* api, tagKTASEARCHINFO* search,
                                     tagKTAMODULENAMEINFO* module, void* unit, uint8_t unitKind,
                                     const std::function<int(const std::string&, uint16_t, uint16_t)>& listed,
                                     CQVXModuleDefFileInfoArray& array) {
    tagKTAFILEINFO* files = nullptr;
    int ok = api->KTAGetDefineFile(module, unit, unitKind, &files);
    for (tagKTAFILEINFO* file = files; file && ok; file = file->pNext) {
        // Open mode 0 leaves out ordinary files only. A file of any other kind is listed whatever
        // its open mode is.
        if (file->byFileKind == KTA_FILE_ORDINARY && file->wOpenMode == 0) continue;
        const int code = GetFileOrganization(file);
        // Codes from 2 to 11 are kept and everything else falls back to 1: 7 stays 7, while 0 and
        // 12 both become 1.
        const uint16_t organisation = code >= 2 && code <= 11 ? static_cast<uint16_t>(code) : 1;
        const uint16_t type = ModuleDefFileType(ClassifyFile(search, file));
        tagKTAASSIGNDATA* assign = nullptr;
        if (!api->KTAGetAssign(search, file, &assign)) {
            // Leaves by break and not by return, so that the file list is still released below the
            // loop.
            ok = 0;
            break;
        }
        // The text is copied into a string here because the record it comes from is deleted on the
        // next line, while the entry takes the text much later.
        const std::string assignText = AssignName(assign);
        api->KTADeleteInterface(KTA_KIND_ASSIGN, assign);
        // Asked only after the assign record is released, so skipping a duplicate leaves nothing
        // held. The key uses the mapped type and organisation, the same values that are stored in
        // the entry below.
        if (listed(Text(file->pszName), type, organisation)) continue;
        CQVXModuleDefFile entry;
        entry.SetFileName(Text(file->pszName));
        if (m_bConvertJP) {
            std::string japanese;
            ConvertJapaneseName(0x4, file->pszName, japanese);
            entry.SetFileNameJpn(japanese);
        } else if (m_bElementComment) {
            // This stays empty when the file has no usable comment. The result of the call is not
            // tested, so a comment that cannot be analysed does not keep the file off the list.
            std::string name;
            GetFileCommentName(api, search, file, &name);
            entry.SetCommentFileName(name);
        }
        entry.SetFileType(type);
        entry.SetFileOrg(organisation);
        tagKTADATAITEMINFO* items = nullptr;
        ok = api->KTAGetItemInFile(search, file, &items);
        for (tagKTADATAITEMINFO* item = ok ? items : nullptr; item && ok; item = item->pNext) {
            // Only level 1 records that come from a COPY matter here; subordinate items and
            // records written directly in the source are passed over.
            if (item->wLevel != 1 || !item->wInCopy) continue;
            tagKTACOPYINFO* copy = nullptr;
            ok = api->KTAGetCopyNameOfData(search, item, KTA_KIND_DATAITEM, &copy);
            // The query can succeed without giving a COPY, so both conditions are tested before
            // the name is read.
            if (ok && copy) entry.SetCopyFile(Text(copy->pszTextName));
            api->KTADeleteInterface(KTA_KIND_COPY, copy);
        }
        api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
        // An empty text is not passed on, so the ASSIGN of the entry stays as it was constructed.
        if (!assignText.empty()) entry.SetAssign(assignText);
        array.Add(entry);
    }
    api->KTADeleteInterface(KTA_KIND_FILE, files);
    return ok;
}

// Writes *name only after a successful analysis; in the other cases it keeps what the caller put
// there, so the caller should pass an empty string.
int CQVXExtractCtrl::GetFileCommentName(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTAFILEINFO* file,
                                        std::string* name) {
    CQVXCommentRule* rule = LoadCommentRules(7, 1);
    std::string text;
    // Having no comment text counts as success, in contrast to a text that cannot be analysed,
    // which goes to RecordCommentError.
    if (!ReadCaiComments(api, search, file, KTA_KIND_FILE, 18, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    std::string value;
    if (!analyzer.Analyze(&error, rule, text.c_str()) || !analyzer.GetFixComment(value))
        return RecordCommentError(error);
    *name = value;
    analyzer.Clear(&error);
    return 1;
}

// Subschemas reach the program as COPY records of a kind of their own. Each new name becomes one
// entry with its comment, if wanted, and the names of the items found in that COPY.
int CQVXExtractCtrl::AddModuleDefSubSchemas(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module,
                                            tagKTAPROGRAMINFO* program, CQVXModuleDef* element) {
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, program, nullptr, nullptr);
    tagKTACOPYINFO* copies = nullptr;
    int ok = api->KTAGetCopyFileInSourceUnit(module, program, KTA_KIND_PROGRAM, KTA_COPY_SUBSCHEMA, &copies);
    for (tagKTACOPYINFO* copy = copies; copy && ok; copy = copy->pNext) {
        const std::string name = Text(copy->pszTextName);
        // Looks through the entries added so far, so a subschema copied twice is listed once, from
        // its first occurrence.
        if (element->IsSubSchemaFind(name)) continue;
        CQVXModuleDefSubSchema entry;
        entry.SetSubSchemaName(name);
        if (m_bElementComment) {
            CQVXCommentRule* rule = LoadCommentRules(9, 1);
            std::string text;
            if (ReadCaiComments(api, &search, copy, KTA_KIND_COPY, 17, nullptr, rule, text)) {
                CQVXCommentAnalyzer analyzer;
                tagQCRERRORINFO error{};
                std::string value;
                // A failed analysis is recorded but leaves ok alone: the subschema is still
                // listed, just without a comment name.
                if (analyzer.Analyze(&error, rule, text.c_str()) && analyzer.GetFixComment(value))
                    entry.SetCommentSubSchemaName(value);
                else
                    RecordCommentError(error);
            }
        }
        tagKTADATAITEMINFO* items = nullptr;
        ok = api->KTAGetFirstItemInCopyFile(&search, copy, &items);
        for (tagKTADATAITEMINFO* item = ok ? items : nullptr; item; item = item->pNext)
            entry.SetRecordName(Text(item->pszName));
        api->KTADeleteInterface(KTA_KIND_DATAITEM, items);
        element->SubSchemaInfoArray.Add(entry);
    }
    api->KTADeleteInterface(KTA_KIND_COPY, copies);
    return ok;
}

// Collects up to two comments of a data item: the fixed one, analysed by rule, and the line
// comment, taken as it is. name must not be null, second may be. Both are emptied first, so no
// text from an earlier item remains. The result reflects only the analysis of the fixed comment.
int CQVXExtractCtrl::GetItemComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, tagKTADATAITEMINFO* item,
                                    std::string* name, std::string* second, int wantFixComment,
                                    int lineCommentToSecond) {
    int result = 1;
    name->clear();
    if (second) second->clear();
    if (wantFixComment) {
        CQVXCommentRule* rule = LoadCommentRules(8, 1);
        std::string text;
        if (ReadCaiComments(api, search, item, KTA_KIND_DATAITEM, 19, nullptr, rule, text)) {
            CQVXCommentAnalyzer analyzer;
            tagQCRERRORINFO error{};
            std::string value;
            // An empty value is not a failure: result stays 1 and *name stays empty, so a line
            // comment added later gets no leading line break.
            if (!analyzer.Analyze(&error, rule, text.c_str()) || !analyzer.GetFixComment(value))
                result = RecordCommentError(error);
            else if (!value.empty())
                *name = value;
        }
    }
    if (m_bLineComment) {
        std::string text;
        // No rule is passed because the line comment is not analysed. Only a result of exactly 1
        // with some text is used; anything else is ignored without changing result.
        if (ReadCaiComments(api, search, item, KTA_KIND_DATAITEM, 20, nullptr, nullptr, text) == 1 &&
            !text.empty()) {
            // The line comment goes to second only if the caller asked for that and supplied it.
            // Otherwise it joins the fixed comment in name.
            std::string* target = lineCommentToSecond && second ? second : name;
            if (target == name && !name->empty()) *name += "\n";
            std::string piece;
            // Line breaks inside the comment are dropped and the pieces joined directly. With
            // "Total" already in name, the text "gross\r\nsum" gives "Total\ngrosssum": the one
            // break left is the separator added above, and the \n after \r only appends an empty
            // piece.
            for (char c : text) {
                if (c == '\r' || c == '\n') {
                    *target += piece;
                    piece.clear();
                } else {
                    piece += c;
                }
            }
            *target += piece;
        }
    }
    return result;
}

// Returns the outermost COPY around the record, or null if there is none or a step fails. The
// returned record is not released here, so the caller has to delete it as KTA_KIND_COPY.
tagKTACOPYINFO* CQVXExtractCtrl::GetTopCopyOfData(CQVXCobolAPI* api, tagKTASEARCHINFO* search, void* record,
                                                  uint8_t kind) {
    // Each step goes one COPY outward; a damaged database that links copies
    // in a ring must not make this endless.
    tagKTACOPYINFO* copy = nullptr;
    if (!api->KTAGetCopyNameOfData(search, record, kind, &copy) || !copy) return nullptr;
    // wNested says whether another COPY encloses this one. For a record in A, where A is nested in
    // B, the first round moves from A to B and releases A; B is not nested, so B is returned.
    for (int depth = 0; copy->wNested; ++depth) {
        tagKTACOPYINFO* outer = nullptr;
        const int ok =
            depth < kMaxCopyDepth && api->KTAGetCopyNameOfData(search, copy, KTA_KIND_COPY, &outer);
        // Released only now, because the query above still needed the inner COPY as its key.
        api->KTADeleteInterface(KTA_KIND_COPY, copy);
        // A COPY marked as nested whose outer one cannot be found gives null, so an inner COPY is
        // not passed off as the outermost.
        if (!ok || !outer) return nullptr;
        copy = outer;
    }
    return copy;
}
