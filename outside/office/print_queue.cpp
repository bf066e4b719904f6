// Print-service queues through libcups: a queue is checked before a job is
// made, and the job is followed after it was handed over, so that a print
// counts only once the service says the job completed. The library is
// loaded by name when a queue is first asked for, so that the documents
// written without printing never load it and the libraries it needs.
#include "outside/office/print_queue.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/com/com.h"
#include "platform/module/system_library.h"
#include "platform/text/sjis.h"

namespace office {

namespace {

using platform::module::BindEntry;

// The entries of libcups this server calls.
struct Cups {
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsUser) user = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::cupsPrintFile2) printFile2 = nullptr;
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetInteger) getInteger = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
};

// The library, loaded once for the process and kept; null when it cannot be
// loaded or lacks an entry.
const Cups* TheCups() {
    static const Cups* const cups = []() -> const Cups* {
        void* library = platform::module::OpenSystemLibrary("libcups.so.2");
        if (!library) return nullptr;
        static Cups c;
        const bool bound =
            BindEntry(library, "cupsFreeDests", c.freeDests) &&
            BindEntry(library, "cupsLastErrorString", c.lastErrorString) &&
            BindEntry(library, "cupsLastError", c.lastError) &&
            BindEntry(library, "cupsGetOption", c.getOption) &&
            BindEntry(library, "cupsGetNamedDest", c.getNamedDest) &&
            BindEntry(library, "cupsUser", c.user) && BindEntry(library, "cupsServer", c.server) &&
            BindEntry(library, "cupsDoRequest", c.doRequest) &&
            BindEntry(library, "cupsPrintFile2", c.printFile2) &&
            BindEntry(library, "cupsCancelJob2", c.cancelJob2) &&
            BindEntry(library, "ippNewRequest", c.newRequest) &&
            BindEntry(library, "ippAddString", c.addString) &&
            BindEntry(library, "ippFindAttribute", c.findAttribute) &&
            BindEntry(library, "ippGetInteger", c.getInteger) && BindEntry(library, "ippDelete", c.deleteIpp);
        return bound ? &c : nullptr;
    }();
    return cups;
}

struct Destination {
    cups_dest_t* dest = nullptr;
    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        if (dest) TheCups()->freeDests(1, dest);
    }
};

using platform::text::sjis;

std::string NoCupsText() {
    return sjis("印刷サービスのライブラリ（libcups.so.2）を読み込めません。");
}

// The service's own words on the last request, for a cause the codes do not
// tell; libcups gives them in UTF-8.
std::string LastError() {
    const char* text = TheCups()->lastErrorString();
    return text && *text ? sjis("（") + platform::text::FromUtf8(text) + sjis("）") : std::string();
}

// libcups answers a request it could not send with "service unavailable"
// (a named destination it could not look up comes back as "not found").
bool ServiceUnreachable() {
    return TheCups()->lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

std::string UnreachableText() {
    return sjis("印刷サービス（") + platform::text::FromUtf8(TheCups()->server()) +
           sjis("）に接続できません。");
}

// Whether the print service answers at all.
bool ServiceAnswers() {
    const Cups& cups = *TheCups();
    cups.deleteIpp(cups.doRequest(CUPS_HTTP_DEFAULT, cups.newRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    return !ServiceUnreachable();
}

// The printer as the user knows it: the queue asked for, else the default
// destination the service answered with.
std::string Named(const std::string& queue, const cups_dest_t* dest = nullptr) {
    std::string name = queue;
    if (name.empty() && dest && dest->name) {
        name = platform::text::FromUtf8(dest->name);
        if (dest->instance) name += "/" + platform::text::FromUtf8(dest->instance);
    }
    return name.empty() ? sjis("既定のプリンタ") : sjis("プリンタ「") + name + sjis("」");
}

// The stopped or refusing state of a destination's queue; empty when it takes jobs.
std::string Refusal(const cups_dest_t& dest, const std::string& queue) {
    const Cups& cups = *TheCups();
    const char* state = cups.getOption("printer-state", dest.num_options, dest.options);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED)
        return Named(queue, &dest) + sjis("は停止しています。");
    const char* accepting = cups.getOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    if (accepting && std::strcmp(accepting, "false") == 0)
        return Named(queue, &dest) + sjis("は印刷ジョブを受け付けていません。");
    return {};
}

// The destination of queue: "name" or "name/instance", as the print dialog
// names instances.
bool Find(const std::string& queue, Destination& found, std::string& error) {
    if (!TheCups()) {
        error = NoCupsText();
        return false;
    }
    const std::string utf8 = platform::text::ToUtf8(queue);
    const size_t slash = utf8.find('/');
    const std::string name = utf8.substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : utf8.substr(slash + 1);
    found.dest = TheCups()->getNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(),
                                         instance.empty() ? nullptr : instance.c_str());
    if (!found.dest) {
        error = ServiceAnswers() ? Named(queue) + sjis("は印刷サービスに登録されていません。")
                                 : UnreachableText();
        return false;
    }
    error = Refusal(*found.dest, queue);
    return error.empty();
}

// What JobState answers besides the service's job states.
constexpr int kJobNotListed = 0;
constexpr int kJobNotAsked = -1;

// The state of a job as the service lists it.
int JobState(int job) {
    const Cups& cups = *TheCups();
    ipp_t* request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[64];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", job);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.user());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cups.doRequest(CUPS_HTTP_DEFAULT, request, "/");
    int state = cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND ? kJobNotListed : kJobNotAsked;
    if (ipp_attribute_t* attr = response ? cups.findAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = cups.getInteger(attr, 0);
    cups.deleteIpp(response);
    return state;
}

// How long the caller's thread waits at most between two turns of its pump.
constexpr std::chrono::milliseconds kTurn(20);

// Follows the job until the service says it completed. False with the
// reason when it ends otherwise, waits on hold, is no longer listed (nothing
// tells that it printed), or its queue stops taking jobs while it waits.
bool WaitUntilCompleted(int job, const std::string& queue, const cups_dest_t& dest, std::string& error) {
    const std::string named = Named(queue, &dest) + sjis("の印刷ジョブ ") + std::to_string(job);
    auto pause = std::chrono::milliseconds(10);
    for (;;) {
        switch (JobState(job)) {
            case IPP_JSTATE_COMPLETED: return true;
            case IPP_JSTATE_PENDING:
            case IPP_JSTATE_PROCESSING: break;
            case IPP_JSTATE_HELD: error = named + sjis(" は印刷サービスで保留されています。"); return false;
            case IPP_JSTATE_STOPPED: error = named + sjis(" は印刷される前に停止しました。"); return false;
            case IPP_JSTATE_CANCELED:
                error = named + sjis(" は印刷サービスで取り消されました。");
                return false;
            case IPP_JSTATE_ABORTED: error = named + sjis(" は印刷サービスで中止されました。"); return false;
            case kJobNotListed:
                error = named + sjis(" は印刷サービスの一覧にありません。印刷されたかどうか分かりません。");
                return false;
            default:
                error = ServiceUnreachable() ? UnreachableText()
                                             : named + sjis(" の状態を読み取れません。") + LastError();
                return false;
        }
        // A queue stopped while the job waits holds it unprinted.
        Destination now;
        if (!Find(queue, now, error)) return false;
        // The caller's thread gets its turns while the job waits.
        for (auto slept = std::chrono::milliseconds(0); slept < pause; slept += kTurn) {
            platform::com::PumpWhileWaiting();
            std::this_thread::sleep_for(std::min(kTurn, pause - slept));
        }
        pause = std::min(pause * 2, std::chrono::milliseconds(500));
    }
}

}  // namespace

bool QueueReady(const std::string& queue, std::string& error) {
    Destination found;
    return Find(queue, found, error);
}

bool SubmitToQueue(const std::string& nativePath, const std::string& queue, const std::string& title,
                   std::string& error) {
    Destination found;
    if (!Find(queue, found, error)) return false;
    // The destination's options go with the job, as the print service's own
    // clients hand them on (an instance is its options).
    const int job = TheCups()->printFile2(CUPS_HTTP_DEFAULT, found.dest->name, nativePath.c_str(),
                                          title.c_str(), found.dest->num_options, found.dest->options);
    if (job <= 0) {
        error = ServiceUnreachable() ? UnreachableText()
                                     : sjis("印刷サービスは") + Named(queue, found.dest) +
                                           sjis("への印刷ジョブを受け付けませんでした。") + LastError();
        return false;
    }
    if (WaitUntilCompleted(job, queue, *found.dest, error)) return true;
    TheCups()->cancelJob2(CUPS_HTTP_DEFAULT, found.dest->name, job, 0);
    return false;
}

}  // namespace office
