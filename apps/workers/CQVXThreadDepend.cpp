// Dependency-collection job: the database's modules, their sources' forms
// and the copy files each source brings in.
#include "apps/workers/CQVXThreadDepend.h"

#include <unistd.h>

#include "apps/workers/CQVXCommentResourceList.h"
#include "apps/workers/QVXWorkerStrings.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/native_name.h"

namespace {

// The analysis library's reference format as the kind of a list record.
int32_t FormatKind(int format) {
    // Unlisted values fall to the variable form. That includes 0, the value CollectResources
    // starts with before any query has succeeded.
    switch (format) {
        case 1:
        case 3: return CQVXCommentResourceList::KIND_FIXED;
        case 2: return CQVXCommentResourceList::KIND_FREE;
        default: return CQVXCommentResourceList::KIND_VARIABLE;
    }
}

constexpr int32_t kCollectedStatus = 4;

}  // namespace

unsigned DependThreadProc(void* param) {
    auto* block = static_cast<tagQVXTHREADPARAM*>(param);
    if (!block) return 1;
    CQVXThreadDepend job;
    job.SetProgressWindow(block->hProgressWnd);
    // Must come before Run, which creates the stop event as its first step.
    job.SetStopEventName(block->strStopEvent);
    return static_cast<unsigned>(job.Run(block->strDatabase, block->strLog, block->strList, block->nFlags));
}

CQVXThreadDepend::CQVXThreadDepend() = default;
CQVXThreadDepend::~CQVXThreadDepend() = default;

int CQVXThreadDepend::Run(const std::string& database, const std::string& log, const std::string& list,
                          int flags) {
    CreateStopEvent(m_strStopEventName.empty() ? QVXWorkerString(IDS_WRK_DEPEND_TERMINATE)
                                               : m_strStopEventName);
    m_strDatabase = database;
    m_strLog = log;
    m_strList = list;
    if (!log.empty()) OpenLog(log);
    ShowProgress(9);
    const int result = Collect(flags);
    ShowProgress(0);
    CloseLog();
    return result;
}

// The way out of Collect once the database is open. It closes the database before freeing the
// library object, and passes the result through so that callers can return in one line.
int CQVXThreadDepend::CloseAndFree(int result) {
    m_pCobolAPI->KTACloseDB();
    m_pCobolAPI.reset();
    return result;
}

int CQVXThreadDepend::Collect(int flags) {
    m_pCobolAPI = std::make_unique<CQVXCobolAPI>();
    if (!m_pCobolAPI->Load(static_cast<uint8_t>(flags))) {
        m_pCobolAPI.reset();
        return 1;
    }
    // Nothing is open yet if this fails, so the object is freed without KTACloseDB.
    if (!m_pCobolAPI->KTAOpenDB(m_strDatabase.c_str())) {
        m_pCobolAPI.reset();
        return 1;
    }
    if (IsCancelled()) return CloseAndFree(2);
    const int count = CountModules();
    // Asked before and after the count, because CountModules does not look at the stop event
    // itself.
    if (IsCancelled()) return CloseAndFree(2);
    int result = 0;
    // Without modules the job succeeds, and a list file from an earlier run stays as it is, since
    // only CollectResources removes it.
    if (count >= 1) {
        InitProgress(IDS_WRK_DEPEND_CAPTION, count, 1);
        result = CollectResources(flags);
    }
    return CloseAndFree(result);
}

// Walks the modules once ahead of the real pass, because the progress range needs the total. A
// kind whose query fails simply adds nothing here, whereas CollectResources treats that as an
// error.
int CQVXThreadDepend::CountModules() {
    int count = 0;
    for (int kind = 1; kind <= 3; ++kind) {
        tagKTAMODULENAMEINFO* modules = nullptr;
        if (m_pCobolAPI->KTAGetModuleInDB(kind, &modules))
            for (auto* m = modules; m; m = m->pNext) ++count;
        m_pCobolAPI->KTADeleteInterface(KTA_KIND_MODULE, modules);
    }
    return count;
}

int CQVXThreadDepend::CollectResources(int flags) {
    // The old list goes first, so after a cancel or a failed query no file is left that could pass
    // for a fresh result.
    if (IsFileExist(m_strList)) ::unlink(platform::fs::NativePath(m_strList).c_str());
    CQVXCommentResourceList list;
    CQVXCobolAPI& api = *m_pCobolAPI;
    bool ok = true;
    bool cancelled = false;
    // Kept from module to module when a unit query fails.
    int srcFormat = 0;
    int copyFormat = 0;
    int unitKind = 1;
    for (int kind = 1; kind <= 3 && ok && !cancelled; ++kind) {
        tagKTAMODULENAMEINFO* modules = nullptr;
        ok = api.KTAGetModuleInDB(kind, &modules) != 0;
        for (auto* m = ok ? modules : nullptr; m && ok; m = m->pNext) {
            // Only leaves the inner loop, so the module list is still freed below before 2 is
            // returned. Nothing collected so far is written.
            if (IsCancelled()) {
                cancelled = true;
                break;
            }
            if (kind == 1) {
                tagKTAPROGRAMINFO* programs = nullptr;
                if (api.KTAGetProgInModule(m, &programs)) {
                    // One option query on the returned list supplies both formats for the module.
                    // The list is freed right after, since only the two numbers are used later.
                    api.KTASRFOption(programs, KTA_KIND_PROGRAM, &srcFormat, &copyFormat);
                    api.KTADeleteInterface(KTA_KIND_PROGRAM, programs);
                }
                unitKind = 1;
            } else if (kind == 2) {
                tagKTACLASSINFO* classes = nullptr;
                if (api.KTAGetClassInModule(m, &classes)) {
                    api.KTASRFOption(classes, KTA_KIND_CLASS, &srcFormat, &copyFormat);
                    api.KTADeleteInterface(KTA_KIND_CLASS, classes);
                }
                // The unit kind for the copy file query is not the loop's kind: 1, 2 and 3 become
                // 1, 4 and 3.
                unitKind = 4;
            } else {
                tagKTAMETHODINFO* methods = nullptr;
                if (api.KTAGetMethodInModule(m, &methods)) {
                    api.KTASRFOption(methods, KTA_KIND_METHOD, &srcFormat, &copyFormat);
                    api.KTADeleteInterface(KTA_KIND_METHOD, methods);
                }
                unitKind = 3;
            }
            // Bit 1 decides only whether the module's own source is listed. Its copy files are
            // listed either way.
            if ((flags & 1) && m->pszName)
                list.Add(m->pszName, FormatKind(srcFormat), nullptr, kCollectedStatus);
            const int32_t copyKind = FormatKind(copyFormat);
            tagKTASRCDATAINFO* sources = nullptr;
            // A failure here, unlike a failed unit query, ends both loops and the job with 1.
            ok = api.KTAGetCopyFileInSource(m, unitKind, KTA_COPY_COBOL, &sources) != 0;
            if (ok) {
                // A copy file used by several sources ends up as one record, because Add updates
                // an existing name. The format of the module that came last is the one kept.
                for (auto* s = sources; s; s = s->pNext)
                    for (auto* c = s->pCopy; c; c = c->pNext)
                        // A copy file that was not found has no path to analyse.
                        if (c->pszPath && *c->pszPath)
                            list.Add(c->pszPath, copyKind, nullptr, kCollectedStatus);
            }
            if (sources) api.KTADeleteInterface(KTA_KIND_SRCDATA, sources);
            StepProgress();
        }
        // Freed only after the loop, since m walks through this very list.
        if (modules) api.KTADeleteInterface(KTA_KIND_MODULE, modules);
        if (cancelled) return 2;
    }
    if (!ok) return 1;
    // A list that could not be written is a failure, not a collection.
    return list.Write(m_strList.c_str()) ? 0 : 1;
}
