// The six exported functions of the search engine; each turns engine errors
// into the caller's error code and, when asked, a message box.
#include <new>

#include "comment/regex/CFindDrvException.h"
#include "comment/regex/CZelFindDrvApp.h"
#include "comment/regex/qvregex.h"

namespace {

// Runs one exported operation: sets the error code of a failure and shows it
// when the caller asked for messages.
template <typename F>
bool Guard(tagZELFINDINFO* info, CFInfo* record, int defaultEdition, F&& work) {
    int code = 0;
    try {
        work();
        return true;
    } catch (const CFindDrvException& e) {
        code = e.m_nErrorCode;
    } catch (const std::bad_alloc&) {
        code = 1;
    } catch (...) {
        code = 2;
    }
    info->nErrorCode = code;
    if (info->nShowMessage == 1) {
        CZelFindDrvApp& app = CZelFindDrvApp::Get();
        // A bad handle has no edition of its own: the default edition's title serves.
        if (record) {
            app.ShowMessage(record->m_nEdition, record->GetMsg(code));
        } else {
            CFInfo scratch;
            app.ShowMessage(defaultEdition, scratch.GetMsg(code));
        }
    }
    return false;
}

// The open record of the caller's handle; throws code 7 for a bad index.
CFInfo& OpenRecord(tagZELFINDINFO* info) {
    CFInfo* r = CZelFindDrvApp::Get().Find(info->nHandle);
    if (!r) throw CFindDrvException(7);
    if (r->IsClosed()) {
        int edition = r->m_nEdition;
        r->Init();
        r->m_nEdition = edition;
    }
    return *r;
}

}  // namespace

extern "C" {

int zelFindInit(tagZELFINDINFO* info) {
    if (!info) return 0;
    CZelFindDrvApp& app = CZelFindDrvApp::Get();
    int handle = -1;
    bool ok = Guard(info, nullptr, 1, [&] {
        // Read the settings first, so that a failure takes no slot.
        int edition = app.ReadEdition();
        handle = app.OpenHandle(edition);
    });
    if (!ok) return 0;
    info->nHandle = handle;
    info->nStartPos = 0;
    info->nDirection = 0;
    info->nMatchCase = 1;
    info->nReserved = 0;
    info->nFoundPos = 0;
    info->nFoundLen = 0;
    info->nErrorCode = 0;
    info->nShowMessage = 0;
    return 1;
}

int zelFindSetStr(tagZELFINDINFO* info, const char* search, int mode) {
    if (!info) return 0;
    CFInfo* record = CZelFindDrvApp::Get().Find(info->nHandle);
    if (!Guard(info, record, 1, [&] { OpenRecord(info).SetStr(search, mode); })) return 0;
    info->nErrorCode = 0;
    return 1;
}

int zelFindExec(tagZELFINDINFO* info, const char* text) {
    if (!info) return 0;
    CFInfo* record = CZelFindDrvApp::Get().Find(info->nHandle);
    tagZELFINDINFO work = *info;
    bool found = false;
    if (!Guard(info, record, 1, [&] { found = OpenRecord(info).Exec(work, text); })) return 0;
    // A failed search keeps the caller's found fields as they were.
    info->nFoundPos = work.nFoundPos;
    info->nFoundLen = work.nFoundLen;
    info->nErrorCode = 0;
    return found ? 1 : 0;
}

int zelFindRep(tagZELFINDINFO* info, char* text, int textSize, const char* replacement) {
    if (!info) return 0;
    CFInfo* record = CZelFindDrvApp::Get().Find(info->nHandle);
    if (!Guard(info, record, 1, [&] { OpenRecord(info).Rep(*info, text, textSize, replacement); })) return 0;
    info->nErrorCode = 0;
    return 1;
}

const char* zelFindGetMsg(tagZELFINDINFO* info) {
    if (!info) return nullptr;
    CFInfo* record = CZelFindDrvApp::Get().Find(info->nHandle);
    const char* text = nullptr;
    if (!Guard(info, record, 1, [&] { text = OpenRecord(info).GetMsg(info->nErrorCode); })) return nullptr;
    return text;
}

void zelFindClose(tagZELFINDINFO* info) {
    if (!info) return;
    CFInfo* record = CZelFindDrvApp::Get().Find(info->nHandle);
    Guard(info, record, 1, [&] {
        if (!record) throw CFindDrvException(7);
        record->Close();
    });
}
}
