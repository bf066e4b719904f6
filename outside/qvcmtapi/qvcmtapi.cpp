// C entries of the comment-file library.
#include "qvcmtapi.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "cai_file.h"

using outside::qvcmtapi::CaiRecord;
using outside::qvcmtapi::CaiStatus;

namespace {

// Offers the comment reader to C callers, with results as return codes and errors in the caller's
// record. A stepwise read goes open, get, close: opening checks the file and sets this mark in
// nState, getting requires the mark, and closing clears it. No file handle or parsed data is kept
// between calls, so each call that needs the records reads the file anew. Texts are malloc'ed and
// belong to the request until KTADeleteCAIInterface frees them, which works before or after the
// close.
constexpr int32_t kOpenMark = 0x43414931;  // "CAI1"
constexpr int32_t kHandedOut = 1;          // nWork[0]: texts were given

// A null record is tolerated because KTAGetAllCommentText does not insist on one.
void SetError(KTAERRORINFO* info, int32_t code, int32_t detail = 0) {
    if (!info) return;
    info->nCode = code;
    info->nDetail = detail;
}

// A malloc'ed copy, or null for an empty text.
char* Copy(const std::string& s, bool& failed) {
    // An empty text is not a failure: failed stays as it was, and the flag is what tells the two
    // null results apart.
    if (s.empty()) return nullptr;
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (!p) {
        failed = true;
        return nullptr;
    }
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

bool ReadRecords(KTAERRORINFO* info, const char* path, std::vector<CaiRecord>& records) {
    int err = 0;
    switch (outside::qvcmtapi::ReadCaiFile(path, records, &err)) {
        case CaiStatus::ok: return true;
        case CaiStatus::open: SetError(info, KTACAI_ERR_OPEN, err); return false;
        case CaiStatus::format: SetError(info, KTACAI_ERR_FORMAT); return false;
    }
    return false;
}

}  // namespace

extern "C" {

// The whole file is parsed just to validate it, and the records are dropped again. The state is
// set only after success, so a failed open does not mark the record open.
__attribute__((visibility("default"))) int KTAOpenCAIFile(KTAERRORINFO* info, KTACAIREQUEST* request) {
    if (!info) return 0;
    if (!request || !request->pszFileName) {
        SetError(info, KTACAI_ERR_ARGUMENT);
        return 0;
    }
    // Running out of memory becomes an error code here, since a C caller cannot handle a C++
    // exception.
    try {
        std::vector<CaiRecord> records;
        if (!ReadRecords(info, request->pszFileName, records)) return 0;
    } catch (const std::bad_alloc&) {
        SetError(info, KTACAI_ERR_MEMORY);
        return 0;
    }
    info->nState = kOpenMark;
    info->nWork[0] = 0;
    return 1;
}

__attribute__((visibility("default"))) int KTAGetCommentText(KTAERRORINFO* info, KTACAIREQUEST* request) {
    if (!info) return 0;
    if (!request || !request->pszFileName || !request->ppText) {
        SetError(info, KTACAI_ERR_ARGUMENT);
        return 0;
    }
    if (info->nState != kOpenMark) {
        SetError(info, KTACAI_ERR_STATE);
        return 0;
    }
    try {
        std::vector<CaiRecord> records;
        if (!ReadRecords(info, request->pszFileName, records)) return 0;
        const auto texts = outside::qvcmtapi::AttributeComments(records, request->nCommentKind,
                                                                request->nLine, request->nFlags);
        bool failed = false;
        // All three copies are made before any cell is touched, so on failure they can be freed
        // together and the request's cells keep their former values.
        char* cells[3] = {Copy(texts.pre, failed), Copy(texts.line, failed), Copy(texts.post, failed)};
        if (failed) {
            for (char* c : cells) std::free(c);
            SetError(info, KTACAI_ERR_MEMORY);
            return 0;
        }
        for (int i = 0; i < 3; ++i) {
            // The cell is overwritten without being freed, so texts from an earlier call must be
            // released first.
            request->ppText[i] = cells[i];
            if (cells[i]) info->nWork[0] = kHandedOut;
        }
    } catch (const std::bad_alloc&) {
        SetError(info, KTACAI_ERR_MEMORY);
        return 0;
    }
    return 1;
}

// Closing only resets the state; the texts stay allocated, and the result 1 reminds the caller to
// release them.
__attribute__((visibility("default"))) int KTACloseCAIFile(KTAERRORINFO* info, KTACAIREQUEST*) {
    if (!info) return 0;
    if (info->nState != kOpenMark) {
        SetError(info, KTACAI_ERR_STATE);
        return 0;
    }
    info->nState = 0;
    return info->nWork[0] == kHandedOut ? 1 : 2;
}

__attribute__((visibility("default"))) int KTADeleteCAIInterface(int kind, KTACAIREQUEST* request) {
    if (kind != KTACAI_DELETE || !request || !request->ppText) return 0;
    // Kind 0 goes with the single cell of KTAGetAllCommentText; looping over three would run past
    // it.
    const int cells = request->nCommentKind == 0 ? 1 : 3;
    for (int i = 0; i < cells; ++i) {
        std::free(request->ppText[i]);
        // Nulling the cell makes a second release harmless, as free accepts null.
        request->ppText[i] = nullptr;
    }
    return 1;
}

// Needs no open before it and leaves nState alone, so it can be called with a record that is not
// marked open.
__attribute__((visibility("default"))) int KTAGetAllCommentText(KTAERRORINFO* info, KTACAIREQUEST* request) {
    if (!request || !request->pszFileName || !request->ppText) {
        SetError(info, KTACAI_ERR_ARGUMENT);
        return 0;
    }
    try {
        std::vector<CaiRecord> records;
        if (!ReadRecords(info, request->pszFileName, records)) return 0;
        const std::string text = outside::qvcmtapi::AllCommentText(records);
        // The caller shows the text: an empty file gives an empty string.
        char* p = static_cast<char*>(std::malloc(text.size() + 1));
        if (!p) {
            SetError(info, KTACAI_ERR_MEMORY);
            return 0;
        }
        std::memcpy(p, text.c_str(), text.size() + 1);
        request->ppText[0] = p;
    } catch (const std::bad_alloc&) {
        SetError(info, KTACAI_ERR_MEMORY);
        return 0;
    }
    return 1;
}

}  // extern "C"
