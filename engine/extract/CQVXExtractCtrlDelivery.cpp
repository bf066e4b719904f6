// Covers, and the delivery main-program list of the delivery format with
// everything its programs call and the class modules they refer to.
#include <memory>

#include "docdata/base/CQVXUtyDocCover.h"
#include "engine/extract/CQVXExtractCtrl.h"
#include "engine/extract/QVXExtractShared.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

using qvextract::Text;

// Fills the system and sub-system covers, and builds m_NohinMainList, the names of the modules
// that go into a delivery. CollectDeliveryMainPrograms seeds the list with main-program modules.
// ExpandMainPrograms then walks it while it grows, adding the modules of called programs and
// gathering the class names those programs refer to. AddReferencedClassModules turns the class
// names into modules, following references from class to class. Seeding has to come before
// expansion, which starts from what the list already holds.
bool IsRootClass(const char* name) {
    return platform::text::EqualsNoCase(Text(name), "KRBASE");
}

}  // namespace

// Both covers are optional: one that isn't registered leaves result at 1, so a request without
// covers succeeds. The second also needs a DB link kind of 2 and is skipped once the first has
// failed. The current document is put back after a failure too, so the caller carries on with the
// one it had.
int CQVXExtractCtrl::ExtractCover() {
    const uint32_t saved = m_dwCurrentDocument;
    int result = 1;
    if (m_pRefOption->IsRegistDocument(1, 110010)) {
        SetCurrentDocument(110010, phaseExtract);
        CQVXUtyDocCover cover;
        cover.SetDocumentNum(110010);
        cover.SetInf(CQVXUtyDocCover::kindSystem, m_pRefOption->GetSystemName());
        result = AddObject(110010, &cover);
    }
    if (result && m_pRefOption->IsRegistDocument(1, 110020) && m_pRefOption->GetDBLinkKind() == 2) {
        SetCurrentDocument(110020, phaseExtract);
        CQVXUtyDocCover cover;
        cover.SetDocumentNum(110020);
        cover.SetInf(CQVXUtyDocCover::kindSubSystem, m_pRefOption->GetDBLink());
        result = AddObject(110020, &cover);
    }
    if (!result) SetError('h', 0x70000, 0x70001, 0);
    SetCurrentDocument(saved, phaseExtract);
    return result;
}

int CQVXExtractCtrl::CollectDeliveryMainPrograms() {
    int result = 1;
    for (int kind = 1; kind <= 3 && result; ++kind) {
        tagKTAMODULENAMEINFO* modules = nullptr;
        if (!m_pCobolAPI->KTAGetModuleInDB(kind, &modules)) return 0;
        for (tagKTAMODULENAMEINFO* m = modules; m && result; m = m->pNext) {
            const std::string path = Text(m->pszName);
            // A module named in m_MainProgram, in whatever case, counts as a main program without
            // its programs being read; the others need at least one program of kind KTA_PROG_MAIN.
            if (m_MainProgram.FindNoCase(path) >= 0) {
                m_NohinMainList.Add(path);
                continue;
            }
            tagKTAPROGRAMINFO* programs = nullptr;
            result = m_pCobolAPI->KTAGetProgInModule(m, &programs);
            for (tagKTAPROGRAMINFO* p = result ? programs : nullptr; p; p = p->pNext)
                if (p->byKind == KTA_PROG_MAIN) {
                    m_NohinMainList.Add(path);
                    break;
                }
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, programs);
        }
        m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, modules);
    }
    return result;
}

// Adds every module of the chain that holds a program called name, not just the first. Finding
// none still returns 1; only a failed query gives 0. The chain belongs to the caller, which is
// still walking it, so it isn't released here.
int CQVXExtractCtrl::AddModulesOfSubProgram(tagKTAMODULENAMEINFO* modules, const std::string& name) {
    for (tagKTAMODULENAMEINFO* m = modules; m; m = m->pNext) {
        tagKTAPROGRAMINFO* programs = nullptr;
        if (!m_pCobolAPI->KTAGetProgInModule(m, &programs)) return 0;
        for (tagKTAPROGRAMINFO* p = programs; p; p = p->pNext)
            if (name == Text(p->pszName)) {
                if (m_NohinMainList.Find(Text(m->pszName)) < 0) m_NohinMainList.Add(Text(m->pszName));
                break;
            }
        m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, programs);
    }
    return 1;
}

int CQVXExtractCtrl::ExpandMainPrograms() {
    tagKTAMODULENAMEINFO* modules = nullptr;
    if (!m_pCobolAPI->KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules)) return 0;
    CQVXStringArray classNames;
    int ok = 1;
    // The list serves as a work queue: size() is read again on each turn, so modules appended
    // below are expanded later in the same loop. If A calls B and B calls C, a list of A grows to
    // A, B, C. The Find test before each Add is what lets circular calls come to an end.
    for (size_t i = 0; i < m_NohinMainList.size() && ok; ++i) {
        for (tagKTAMODULENAMEINFO* m = modules; m && ok; m = m->pNext) {
            if (!platform::text::EqualsNoCase(Text(m->pszName), m_NohinMainList[i])) continue;
            tagKTASRCCALLNAMEINFO* sources = nullptr;
            ok = m_pCobolAPI->KTAGetCallNameInfoInSource(m, 1, &sources);
            // Every CALL of every source unit: a unit's calls are a chain.
            for (tagKTASRCCALLNAMEINFO* s = ok ? sources : nullptr; s && ok; s = s->pNext)
                for (tagKTACALLNAMEINFO* call = s->pCall; call && ok; call = call->pNext) {
                    // A literal call with a resolved program leads straight to its module. For
                    // other calls GetSubPrgName is asked, once per program of the calling module,
                    // which sub-program the call name stands for; an empty answer adds nothing.
                    if (call->byCallKind == KTA_CALL_LITERAL && call->pProgram) {
                        tagKTAMODULENAMEINFO* called = nullptr;
                        ok = m_pCobolAPI->KTAGetModuleOfSourceUnit(call->pProgram, KTA_KIND_PROGRAM, &called);
                        if (ok && called && m_NohinMainList.Find(Text(called->pszName)) < 0)
                            m_NohinMainList.Add(Text(called->pszName));
                        m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, called);
                        continue;
                    }
                    tagKTAPROGRAMINFO* programs = nullptr;
                    ok = m_pCobolAPI->KTAGetProgInModule(m, &programs);
                    for (tagKTAPROGRAMINFO* p = ok ? programs : nullptr; p && ok; p = p->pNext) {
                        const std::string sub =
                            m_pRefOption->GetSubPrgName(Text(p->pszName), Text(call->pszName));
                        if (!sub.empty()) ok = AddModulesOfSubProgram(modules, sub);
                    }
                    m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, programs);
                }
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_SRCCALLNAME, sources);
            if (!ok) break;
            tagKTAPROGRAMINFO* programs = nullptr;
            ok = m_pCobolAPI->KTAGetProgInModule(m, &programs);
            for (tagKTAPROGRAMINFO* p = ok ? programs : nullptr; p && ok; p = p->pNext) {
                tagKTACLASSINFO* classes = nullptr;
                ok = m_pCobolAPI->KTAGetReferenceClass(m, p, KTA_KIND_PROGRAM, &classes);
                for (tagKTACLASSINFO* c = ok ? classes : nullptr; c; c = c->pNext)
                    if (!IsRootClass(c->pszName)) classNames.Add(Text(c->pszName));
                m_pCobolAPI->KTADeleteInterface(KTA_KIND_CLASS, classes);
            }
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_PROGRAM, programs);
        }
    }
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, modules);
    const int classes = AddReferencedClassModules(classNames);
    return ok && classes ? 1 : 0;
}

// names is taken by value because it is used up as a work set: matched names are erased and newly
// found ones added. Say class A refers to B, and B's module comes first in the chain: pass one
// adds A's module and the name B, pass two adds B's module, pass three adds nothing and ends the
// loop.
int CQVXExtractCtrl::AddReferencedClassModules(CQVXStringArray names) {
    tagKTAMODULENAMEINFO* modules = nullptr;
    if (!m_pCobolAPI->KTAGetModuleInDB(KTA_MODULE_CLASS, &modules)) return 0;
    int ok = 1;
    bool added = !names.empty();
    // Each pass either adds a module to the list or ends the passes, so the
    // passes are bounded by the number of class modules.
    while (added && ok && modules) {
        added = false;
        for (tagKTAMODULENAMEINFO* m = modules; m && ok; m = m->pNext) {
            tagKTACLASSINFO* classes = nullptr;
            ok = m_pCobolAPI->KTAGetClassInModule(m, &classes);
            for (tagKTACLASSINFO* c = ok ? classes : nullptr; c && ok; c = c->pNext) {
                const int at = names.Find(Text(c->pszName));
                if (at < 0) continue;
                if (m_NohinMainList.Find(Text(m->pszName)) < 0) {
                    m_NohinMainList.Add(Text(m->pszName));
                    tagKTACLASSINFO* refs = nullptr;
                    ok = m_pCobolAPI->KTAGetReferenceClass(m, c, KTA_KIND_CLASS, &refs);
                    for (tagKTACLASSINFO* r = ok ? refs : nullptr; r; r = r->pNext)
                        if (!IsRootClass(r->pszName)) names.Add(Text(r->pszName));
                    m_pCobolAPI->KTADeleteInterface(KTA_KIND_CLASS, refs);
                    added = true;
                }
                // The index was taken before the referenced names were added, so it fits only as
                // long as Add appends behind it.
                names.erase(names.begin() + at);
            }
            m_pCobolAPI->KTADeleteInterface(KTA_KIND_CLASS, classes);
        }
    }
    m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, modules);
    return ok;
}
