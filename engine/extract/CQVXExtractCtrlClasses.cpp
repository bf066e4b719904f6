// The class category: the class list with its super classes, the class
// definition and the method interface definition of every class module.
#include <memory>
#include <vector>

#include "comment/flexcomment/CQVXCommentAnalyzer.h"
#include "comment/flexcomment/CQVXCommentRule.h"
#include "docdata/lists/CQVXListDocClass.h"
#include "docdata/progspec/CQVXClassData.h"
#include "docdata/progspec/CQVXMethodData.h"
#include "docdata/progspec/CQVXMethodInterDef.h"
#include "docdata/progspec/CQVXSpcDocClassDef.h"
#include "docdata/progspec/CQVXSpcDocMethodInterfaceDef.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/text/sjis.h"

namespace {

using qvextract::Text;

// Joins the two names with a line feed: "ABC" with second name "Def" gives "ABC\nDef". A null or
// empty second name adds nothing, so the result then has no trailing line feed.
std::string ClassName(const tagKTACLASSINFO* cls) {
    std::string name = Text(cls->pszName);
    if (cls->pszSecondName && *cls->pszSecondName) name += std::string("\n") + cls->pszSecondName;
    return name;
}

// A property method is shown by its accessor, with the second name in brackets instead of on a new
// line: a getter "Size" with second name "Len" gives "GET(Size(Len))", while an ordinary method of
// those names gives "Size\nLen".
std::string MethodName(const tagKTAMETHODINFO* method) {
    const bool second = method->pszSecondName && *method->pszSecondName;
    if (method->byProperty == KTA_PROPERTY_GET || method->byProperty == KTA_PROPERTY_SET) {
        std::string shown = Text(method->pszName);
        if (second) shown += std::string("(") + method->pszSecondName + ")";
        return (method->byProperty == KTA_PROPERTY_GET ? "GET(" : "SET(") + shown + ")";
    }
    std::string name = Text(method->pszName);
    if (second) name += std::string("\n") + method->pszSecondName;
    return name;
}

// The two flags are independent, so both texts can apply; they are then joined by a blank with the
// prototype text first. A method with neither flag gets an empty string.
std::string MethodInfo(const tagKTAMETHODINFO* method) {
    const bool prototype = method->byFlags & KTA_METHOD_PROTOTYPE;
    const bool override = method->byFlags & KTA_METHOD_OVERRIDE;
    if (prototype && override)
        return QVXEngineString(IDS_QVX_METHOD_PROTOTYPE) + " " + QVXEngineString(IDS_QVX_METHOD_OVERRIDE);
    if (prototype) return QVXEngineString(IDS_QVX_METHOD_PROTOTYPE);
    if (override) return QVXEngineString(IDS_QVX_METHOD_OVERRIDE);
    return std::string();
}

// The source of a method: its own module when its body is compiled apart,
// else the class's module; 0 when its own module cannot be read.
int MethodSource(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* classModule, tagKTAMETHODINFO* method,
                 std::string& path) {
    // The prototype flag wins over the separate flag: a method with both is reported with the path
    // of the class's module, and no module lookup is made for it.
    if ((method->byFlags & KTA_METHOD_SEPARATE) && !(method->byFlags & KTA_METHOD_PROTOTYPE)) {
        tagKTAMODULENAMEINFO* own = nullptr;
        if (!api->KTAGetModuleOfSourceUnit(method, KTA_KIND_METHOD, &own) || !own) {
            // The interface is released on the failure way too, because the call may have returned
            // 0 or merely left own null.
            api->KTADeleteInterface(KTA_KIND_MODULE, own);
            return 0;
        }
        // The path is copied into the caller's string before the module record that holds the name
        // is released.
        path = Text(own->pszName);
        api->KTADeleteInterface(KTA_KIND_MODULE, own);
        return 1;
    }
    path = Text(classModule ? classModule->pszName : nullptr);
    return 1;
}

}  // namespace

// For each selected class module, analyzes the class comments once, then adds the list row and
// requests the two specification documents. The analyzers are shared through members, which
// AddClassListRow and SetClassComment read, so the analysis has to come before the row and the
// documents.
int CQVXExtractCtrl::ExtractClassDocuments() {
    std::unique_ptr<CQVXCommentAnalyzer> element, keyword;
    if (m_bElementComment) element = std::make_unique<CQVXCommentAnalyzer>();
    if (m_bKeywordComment) keyword = std::make_unique<CQVXCommentAnalyzer>();
    // The members only borrow the analyzers; the two locals own them. A null member means that the
    // kind of comment is switched off, and the readers test for that.
    m_pElementAnalyzer = element.get();
    m_pKeywordAnalyzer = keyword.get();
    CQVXCobolAPI* api = m_pCobolAPI.get();

    tagKTAMODULENAMEINFO* modules = nullptr;
    int result = api->KTAGetModuleInDB(KTA_MODULE_CLASS, &modules);
    // A failed fetch starts the loop with null instead of returning, so the module list is still
    // released below. Inside the loop a failure must likewise leave by break or result, not by
    // return, or the borrowed analyzer pointers would outlive their owners.
    for (tagKTAMODULENAMEINFO* module = result ? modules : nullptr; module && result;
         module = module->pNext) {
        if (CheckCancel()) {
            result = 0;
            break;
        }
        const std::string path = Text(module->pszName);
        // Both filters run before the classes of the module are fetched, so continue skips no
        // release. Style 1 keeps the modules named in the delivery main-program list, style 3 the
        // target resources; other styles take every class module.
        if (m_byOutputStyle == 1 && m_NohinMainList.Find(path) < 0) continue;
        if (m_byOutputStyle == 3 && !IsTargetResource(path)) continue;
        tagKTACLASSINFO* classes = nullptr;
        result = api->KTAGetClassInModule(module, &classes);
        // Only the head of the returned list is documented; further classes in the list are not
        // walked. A module without a class is passed over without an error.
        tagKTACLASSINFO* cls = classes;
        if (result && cls) {
            tagKTASEARCHINFO search;
            MakeSearchInfo(&search, module, nullptr, cls, nullptr);
            // Pairs each analyzer with the selector of its grammar, so that both run through the
            // same steps. The second is skipped once the first has failed.
            struct {
                CQVXCommentAnalyzer* analyzer;
                int selector;
            } const analyses[] = {{m_pElementAnalyzer, 1}, {m_pKeywordAnalyzer, 2}};
            for (const auto& a : analyses) {
                if (!result || !a.analyzer) continue;
                CQVXCommentRule* rule = LoadCommentRules(2, a.selector);
                std::string text;
                result = ReadCaiComments(api, &search, cls, KTA_KIND_CLASS, 3, nullptr, rule, text);
                // RecordCommentError returns 0, so a comment that cannot be analyzed ends the
                // whole class category, not just this class.
                tagQCRERRORINFO error{};
                if (result && !a.analyzer->Analyze(&error, rule, text.c_str()))
                    result = RecordCommentError(error);
            }
            // Each step runs only if the one before succeeded: the list row first, then the class
            // definition (610010), then the method interface definition (610020).
            if (result) result = AddListRow(620010, module, cls, nullptr);
            if (result) result = CreateSpecDocuments(6, 610010, module, cls, nullptr);
            if (result) result = CreateSpecDocuments(6, 610020, module, cls, nullptr);
        }
        api->KTADeleteInterface(KTA_KIND_CLASS, classes);
        // The analyzers are reused for the next module, so they are emptied here; otherwise
        // comments of this class could show up in the next one's row and documents. The error
        // record is not looked at.
        tagQCRERRORINFO error{};
        if (m_pElementAnalyzer) m_pElementAnalyzer->Clear(&error);
        if (m_pKeywordAnalyzer) m_pKeywordAnalyzer->Clear(&error);
    }
    api->KTADeleteInterface(KTA_KIND_MODULE, modules);
    // Must happen before the return destroys the two owners, since later code tests these members
    // for null.
    m_pElementAnalyzer = m_pKeywordAnalyzer = nullptr;
    return result;
}

// Fills a new row of the class list. The comment texts come from the shared element analyzer,
// which must already hold the analysis of this class; the super classes are added last, each with
// its own ancestors.
int CQVXExtractCtrl::AddClassListRow(tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls) {
    if (!m_pListDocClass || !cls || !m_pListDocClass->AddData()) return 0;
    m_pListDocClass->SetBaseName(ClassName(cls));
    m_pListDocClass->SetFileName(Text(module ? module->pszName : nullptr));
    if (m_bElementComment && m_pElementAnalyzer) {
        // With Japanese-name conversion on, the name found in the comment is not used, but the
        // keywords below are still added. A failure to get the name is recorded without changing
        // the result of this row.
        if (!m_bConvertJP) {
            std::string comment;
            if (m_pElementAnalyzer->GetFixComment(comment)) {
                m_pListDocClass->SetFixComment(comment);
            } else {
                tagQCRERRORINFO error{};
                RecordCommentError(error);
            }
        }
        AddListCommentKeywords(m_pListDocClass.get(), 620010);
    }
    tagKTACLASSINFO* supers = nullptr;
    int result = m_pCobolAPI->KTAGetSuperClass(module, cls, &supers);
    for (tagKTACLASSINFO* s = result ? supers : nullptr; s && result; s = s->pNext)
        result = AddSuperClassListEntry(s);
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_CLASS, supers);
    return result;
}

// Lists a super class and all its ancestors depth first, each class before its own super classes.
// If B inherits A and A inherits the root class, a call with B adds B, A and the root class in
// that order. Returns 0 as soon as a lookup fails or the depth limit is met.
int CQVXExtractCtrl::AddSuperClassListEntry(tagKTACLASSINFO* superClass) {
    // Each defined class with super classes opens a frame of their list:
    // inheritance of any depth is walked without recursion. A chain deeper
    // than kMaxCopyDepth is a ring of a damaged database.
    struct Frame {
        tagKTACLASSINFO* supers = nullptr;
        tagKTACLASSINFO* current = nullptr;
    };
    std::vector<Frame> frames;
    CQVXCobolAPI* api = m_pCobolAPI.get();
    int result = 1;
    // Lists one class and reports through the captured result. It opens a frame only for a defined
    // class; the loop below tells from the number of frames whether that happened.
    auto add = [&](tagKTACLASSINFO* cls) {
        // A class that is not defined ends its branch here. Only the root class is listed,
        // compared without regard to case and with an empty source name; any other such class is
        // left out without an error.
        if (cls->byKind != KTA_CLASS_DEFINED) {
            if (platform::text::EqualsNoCase(Text(cls->pszName), QVXEngineString(IDS_QVX_ROOT_CLASS)))
                m_pListDocClass->AddSuperClass(Text(cls->pszName), std::string());
            return;
        }
        tagKTAMODULENAMEINFO* module = nullptr;
        if (!api->KTAGetModuleOfSourceUnit(cls, KTA_KIND_CLASS, &module) || !module) {
            api->KTADeleteInterface(KTA_KIND_MODULE, module);
            result = 0;
            return;
        }
        // The check comes before the class is listed: with 256 frames open, the next defined class
        // is refused and not added. The module is released only after StopAtDepthLimit, which
        // needs it to name the source.
        if (frames.size() >= static_cast<size_t>(kMaxCopyDepth)) {
            result = StopAtDepthLimit(module);
            api->KTADeleteInterface(KTA_KIND_MODULE, module);
            return;
        }
        m_pListDocClass->AddSuperClass(ClassName(cls), Text(module->pszName));
        Frame f;
        // The frame is pushed even when this call fails, so that the loop releases whatever was
        // returned in supers. Its current is then null, and the first look at the frame closes it.
        result = api->KTAGetSuperClass(module, cls, &f.supers);
        api->KTADeleteInterface(KTA_KIND_MODULE, module);
        f.current = result ? f.supers : nullptr;
        frames.push_back(f);
    };
    add(superClass);
    while (!frames.empty()) {
        Frame& f = frames.back();
        // Handles both the end of a list and a failure. After a failure result stays 0, so every
        // open frame passes through here in turn and its list is released.
        if (!f.current || !result) {
            api->KTADeleteInterface(KTA_KIND_CLASS, f.supers);
            frames.pop_back();
            // The parent still points at the class whose super classes have just been finished, so
            // it can be stepped on only now. Its current is not null, because the closed frame was
            // opened from it.
            if (!frames.empty()) frames.back().current = frames.back().current->pNext;
            continue;
        }
        // Taken as a copy because add may push a frame, which can move the vector's storage and
        // leave the reference f dangling. After the call only cls and frames.back() may be used.
        tagKTACLASSINFO* cls = f.current;
        const size_t depth = frames.size();
        add(cls);
        // No new frame means that the class had nothing to descend into or failed, so the step to
        // its neighbour is made here. Otherwise it waits until the new frame is closed.
        if (frames.size() == depth) frames.back().current = cls->pNext;
    }
    return result;
}

// Serves a defined class, whose comments ExtractClassDocuments has already analyzed, and so reads
// no source. The casts are unchecked: docNo must be 610010 for a class definition document, and
// any other value is taken as a method interface document. Without an element analyzer it returns
// 0.
int CQVXExtractCtrl::SetClassComment(CQVXSpcDocData* doc, int docNo, int wantName) {
    if (!m_pElementAnalyzer) return 0;
    tagQCRERRORINFO error{};
    if (wantName) {
        std::string name;
        if (!m_pElementAnalyzer->GetFixComment(name)) return RecordCommentError(error);
        if (docNo == 610010)
            static_cast<CQVXSpcDocClassDef*>(doc)->SetCommentClassName(name);
        else
            static_cast<CQVXSpcDocMethodInterfaceDef*>(doc)->SetCommentClassName(name);
    }
    // Only the class definition takes the flexible comment; the method interface document gets at
    // most the name.
    if (docNo == 610010)
        return m_pElementAnalyzer->GetFlexComment(&static_cast<CQVXSpcDocClassDef*>(doc)->FlexComment, 1) ? 1
                                                                                                          : 0;
    return 1;
}

// The counterpart of SetClassComment for a class that is not of the defined kind: it reads and
// analyzes the comment afresh with an analyzer of its own, leaving the shared one untouched. The
// search block must name the class in pClass, and docNo must match the document's type as there.
int CQVXExtractCtrl::ReadClassComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search, CQVXSpcDocData* doc,
                                      int docNo, int wantName) {
    CQVXCommentRule* rule = LoadCommentRules(2, 1);
    std::string text;
    if (!ReadCaiComments(api, search, search->pClass, KTA_KIND_CLASS, 3, nullptr, rule, text)) return 0;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    if (wantName) {
        std::string name;
        if (!analyzer.GetFixComment(name)) return RecordCommentError(error);
        if (docNo == 610010)
            static_cast<CQVXSpcDocClassDef*>(doc)->SetCommentClassName(name);
        else
            static_cast<CQVXSpcDocMethodInterfaceDef*>(doc)->SetCommentClassName(name);
    }
    if (docNo == 610010 && !analyzer.GetFlexComment(&static_cast<CQVXSpcDocClassDef*>(doc)->FlexComment, 1))
        return RecordCommentError(error);
    analyzer.Clear(&error);
    return 1;
}

// Adds the ancestors depth first, with the distance from the starting class as level. For C
// inheriting B inheriting A, ExtractClassDef puts C in at level 0, and this adds B at 1 and A at
// 2. A failure at any depth comes back through result and stops every outer loop.
int CQVXExtractCtrl::AddSuperClasses(CQVXCobolAPI* api, tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls,
                                     int level, QVXObjectList<CQVXClassData>& list) {
    // A damaged database could make the chain a ring.
    if (level > kMaxCopyDepth) return StopAtDepthLimit(module);
    tagKTACLASSINFO* supers = nullptr;
    int result = api->KTAGetSuperClass(module, cls, &supers);
    for (tagKTACLASSINFO* s = result ? supers : nullptr; s && result; s = s->pNext) {
        auto entry = std::make_unique<CQVXClassData>();
        entry->SetClassName(ClassName(s));
        entry->SetLevel(level);
        // The entry goes in before the recursion, so that a class stands directly ahead of its own
        // super classes; order and level together give the tree.
        list.push_back(std::move(entry));
        result = AddSuperClasses(api, module, s, level + 1, list);
    }
    // Released only after the loop, since s and the recursive calls made with it still point into
    // this list.
    api->KTADeleteInterface(KTA_KIND_CLASS, supers);
    return result;
}

// Fills the class definition: names and comments, the inheritance tree, then files, data and
// methods of every object definition. Failed comment steps do not stop the document, as their
// results are ignored; a failure in the other steps gives 0.
int CQVXExtractCtrl::ExtractClassDef(CQVXCobolAPI* api, CQVXSpcDocClassDef* doc, tagKTAMODULENAMEINFO* module,
                                     tagKTACLASSINFO* cls) {
    if (!doc || !cls) return 0;
    doc->SetClassName(ClassName(cls));
    doc->SetSourceName(Text(module ? module->pszName : nullptr));
    if (m_bKeywordComment) SetDocKeywords(doc, 610010);
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, nullptr, cls, nullptr);
    auto self = std::make_unique<CQVXClassData>();
    self->SetClassName(ClassName(cls));
    if (m_bElementComment) {
        // The shared analyzer is used for a class defined in the database, and any other class has
        // its comment read anew. The name is asked for only when Japanese-name conversion is off.
        if (cls->byKind == KTA_CLASS_DEFINED)
            SetClassComment(doc, 610010, m_bConvertJP ? 0 : 1);
        else
            ReadClassComment(api, &search, doc, 610010, m_bConvertJP ? 0 : 1);
    }
    self->SetLevel(0);
    // The class itself must be the first entry, at level 0, before its super classes follow from
    // level 1.
    doc->ClassList.push_back(std::move(self));
    if (!AddSuperClasses(api, module, cls, 1, doc->ClassList)) return 0;
    tagKTAOBJECTINFO* objects = nullptr;
    int result = api->KTAGetObjectInClass(module, cls, &objects);
    for (tagKTAOBJECTINFO* object = result ? objects : nullptr; object && result; object = object->pNext) {
        // Every object definition adds to the same file list of the document, and
        // ExtractObjectMethods later adds the files of the methods to it as well.
        result = CollectProgramFiles(api, module, cls, object, KTA_KIND_OBJECT, doc->FileDataList);
        if (result) result = AddClassDefFiles(api, module, object, doc);
        if (result) result = ExtractObjectMembers(api, doc, &search, object);
    }
    api->KTADeleteInterface(KTA_KIND_OBJECT, objects);
    return result;
}

int CQVXExtractCtrl::ExtractObjectMembers(CQVXCobolAPI* api, CQVXSpcDocClassDef* doc,
                                          tagKTASEARCHINFO* search, tagKTAOBJECTINFO* object) {
    // Factory and object definitions share all the code; this flag alone decides which pair of
    // data and method lists receives the result.
    const bool factory = object->byKind == KTA_OBJECT_FACTORY;
    if (!AddSectionItems(api, search, object, factory ? doc->FactoryDataList : doc->ObjectDataList)) return 0;
    return ExtractObjectMethods(api, doc, search, object,
                                factory ? doc->FactoryMethodList : doc->ObjectMethodList);
}

int CQVXExtractCtrl::ExtractObjectMethods(CQVXCobolAPI* api, CQVXSpcDocClassDef* doc,
                                          tagKTASEARCHINFO* search, tagKTAOBJECTINFO* object,
                                          QVXObjectList<CQVXMethodData>& list) {
    tagKTAMETHODINFO* methods = nullptr;
    int result = api->KTAGetMethodInObject(search->pModule, object, &methods);
    for (tagKTAMETHODINFO* method = result ? methods : nullptr; method && result; method = method->pNext) {
        auto entry = std::make_unique<CQVXMethodData>();
        entry->SetMethodName(MethodName(method));
        // The method comment supplies only a name here, so it is not even read when conversion is
        // on. A comment that cannot be read leaves the name unset and the method is still listed,
        // whereas one that cannot be analyzed ends the walk.
        if (m_bElementComment && !m_bConvertJP) {
            CQVXCommentRule* rule = LoadCommentRules(3, 1);
            std::string text;
            if (ReadCaiComments(api, search, method, KTA_KIND_METHOD, 4, nullptr, rule, text)) {
                CQVXCommentAnalyzer analyzer;
                tagQCRERRORINFO error{};
                std::string name;
                if (!analyzer.Analyze(&error, rule, text.c_str()) || !analyzer.GetFixComment(name)) {
                    result = RecordCommentError(error);
                    // Leaves by break so that the method list is released below.
                    break;
                }
                entry->SetCommentMethodName(name);
                analyzer.Clear(&error);
            }
        }
        std::string source;
        if (!MethodSource(api, search->pModule, method, source)) {
            result = 0;
            break;
        }
        entry->SetFileName(source);
        entry->SetMethodInfo(MethodInfo(method));
        result = CollectProgramFiles(api, search->pModule, search->pClass, method, KTA_KIND_METHOD,
                                     doc->FileDataList);
        // The entry is added last, so a method whose files could not be collected does not appear
        // in the list.
        if (result) list.push_back(std::move(entry));
    }
    api->KTADeleteInterface(KTA_KIND_METHOD, methods);
    return result;
}

// Fills the interface document with one entry per method of the class, each with its comment,
// source, flags, parameters and return items. As in ExtractClassDef, comment failures do not stop
// it.
int CQVXExtractCtrl::ExtractMethodInterfaceDef(CQVXCobolAPI* api, CQVXSpcDocMethodInterfaceDef* doc,
                                               tagKTAMODULENAMEINFO* module, tagKTACLASSINFO* cls) {
    if (!doc || !cls) return 0;
    doc->SetClassName(ClassName(cls));
    if (m_bKeywordComment) SetDocKeywords(doc, 610020);
    tagKTASEARCHINFO search;
    MakeSearchInfo(&search, module, nullptr, cls, nullptr);
    if (m_bElementComment) {
        if (cls->byKind == KTA_CLASS_DEFINED)
            SetClassComment(doc, 610020, m_bConvertJP ? 0 : 1);
        else
            ReadClassComment(api, &search, doc, 610020, m_bConvertJP ? 0 : 1);
    }
    doc->SetSourceName(Text(module ? module->pszName : nullptr));
    tagKTAMETHODINFO* methods = nullptr;
    int result = api->KTAGetMethodInClass(module, cls, &methods);
    // A second block for the parameters. ExtractMethodComment sets pMethod only in the first block
    // and is not called when element comments are off, so this one is kept up to date by the loop
    // itself.
    tagKTASEARCHINFO perMethod;
    MakeSearchInfo(&perMethod, module, nullptr, cls, nullptr);
    for (tagKTAMETHODINFO* method = result ? methods : nullptr; method && result; method = method->pNext) {
        auto entry = std::make_unique<CQVXMethodInterDef>();
        entry->SetMethodName(MethodName(method));
        if (m_bElementComment) ExtractMethodComment(api, &search, method, entry.get(), m_bConvertJP ? 0 : 1);
        std::string source;
        if (!MethodSource(api, module, method, source)) {
            result = 0;
            break;
        }
        entry->SetMethodSrcName(source);
        entry->SetMethodType(method->byFlags);
        entry->SetMethodInfo(MethodInfo(method));
        // The move below leaves entry null, so the raw pointer is kept for filling in the
        // parameters. The list owns the object from then on, and the entry stays in it even if the
        // parameters fail.
        CQVXMethodInterDef* kept = entry.get();
        doc->MethodList.push_back(std::move(entry));
        perMethod.pMethod = method;
        result = ExtractMethodParameters(api, kept, &perMethod);
    }
    api->KTADeleteInterface(KTA_KIND_METHOD, methods);
    return result;
}

// Changes the caller's search block: pMethod names this method from here on. A comment that cannot
// be read counts as no comment and gives 1; only a failed analysis is recorded and gives 0.
int CQVXExtractCtrl::ExtractMethodComment(CQVXCobolAPI* api, tagKTASEARCHINFO* search,
                                          tagKTAMETHODINFO* method, CQVXMethodInterDef* entry, int wantName) {
    search->pMethod = method;
    CQVXCommentRule* rule = LoadCommentRules(3, 1);
    std::string text;
    if (!ReadCaiComments(api, search, method, KTA_KIND_METHOD, 4, nullptr, rule, text)) return 1;
    CQVXCommentAnalyzer analyzer;
    tagQCRERRORINFO error{};
    if (!analyzer.Analyze(&error, rule, text.c_str())) return RecordCommentError(error);
    std::string name;
    // The name is fetched even when it is not wanted, because its failure also counts as an error.
    // A wanted name is set before the flexible comment is tried, so it stays if that fails.
    const bool fixed = analyzer.GetFixComment(name);
    if (fixed && wantName) entry->SetCommentMethodName(name);
    if (!fixed || !analyzer.GetFlexComment(&entry->FlexComment, 1)) return RecordCommentError(error);
    analyzer.Clear(&error);
    return 1;
}

// Needs both pModule and pMethod in the search block. The first pass fills the parameter list, the
// second the return list.
int CQVXExtractCtrl::ExtractMethodParameters(CQVXCobolAPI* api, CQVXMethodInterDef* entry,
                                             tagKTASEARCHINFO* search) {
    int result = 1;
    for (int which : {1, 2}) {
        // A failed first pass skips the second, but only after its own parameter list has been
        // released at the end of that pass.
        if (!result) break;
        tagKTAPARAMETERINFO* params = nullptr;
        result =
            api->KTAGetProcedureParameter(search->pModule, search->pMethod, KTA_KIND_METHOD, which, &params);
        QVXObjectList<CQVXDataItem>& list = which == 1 ? entry->ParamList : entry->ReturnList;
        // Parameters that are not data items, or have no item, are passed over without an entry or
        // an error.
        for (tagKTAPARAMETERINFO* p = result ? params : nullptr; p && result; p = p->pNext)
            if (p->byKind == KTA_PARAM_ITEM && p->pItem)
                result = AddDataItem(api, search, p->pItem, nullptr, list, 0, 0, 0);
        api->KTADeleteInterface(KTA_KIND_PARAMETER, params);
    }
    return result;
}
