// The comment-file library's calls for one read. Its records are declared in
// a namespace of their own: their C names clash with the analysis library's.
#include "engine/extract/QVXCaiReader.h"

#include <stdint.h>

namespace cai {
#include "outside/qvcmtapi/include/qvcmtapi.h"
}

QVXCaiResult ReadCaiText(const std::string& commentFile, int commentKind, int line, int flags,
                         std::string& text) {
    cai::KTAERRORINFO state{};
    char* texts[3] = {nullptr, nullptr, nullptr};
    cai::KTACAIREQUEST request{};
    request.pszFileName = commentFile.c_str();
    request.nCommentKind = commentKind;
    request.nLine = line;
    request.nFlags = flags;
    request.ppText = texts;
    QVXCaiResult result;
    auto fail = [&] {
        result.ok = 0;
        result.code = state.nCode;
        result.detail = state.nDetail;
        return result;
    };
    if (!cai::KTAOpenCAIFile(&state, &request)) return fail();
    if (!cai::KTAGetCommentText(&state, &request)) {
        // No comment file stays open between reads.
        cai::KTAERRORINFO closing = state;
        if (cai::KTACloseCAIFile(&closing, &request) == 1)
            cai::KTADeleteCAIInterface(KTACAI_DELETE, &request);
        return fail();
    }
    for (char* t : texts)
        if (t) text += t;
    const int closed = cai::KTACloseCAIFile(&state, &request);
    if (closed == 0) return fail();
    if (closed == 1) cai::KTADeleteCAIInterface(KTACAI_DELETE, &request);
    return result;
}
