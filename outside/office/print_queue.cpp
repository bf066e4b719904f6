// Print-service queues through libcups: a queue is checked before a job is
// made, and the job is followed after it was handed over, so that a print
// counts only once the service says the job completed.
#include "outside/office/print_queue.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/text/sjis.h"

namespace office {

namespace {

struct Destination {
    cups_dest_t* dest = nullptr;
    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        if (dest) cupsFreeDests(1, dest);
    }
};

std::string LastError() {
    const char* text = cupsLastErrorString();
    return text && *text ? std::string(" (") + text + ")" : std::string();
}

// libcups answers a request it could not send with "service unavailable"
// (a named destination it could not look up comes back as "not found").
bool ServiceUnreachable() {
    return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

std::string UnreachableText() {
    return "the print service (" + platform::text::FromUtf8(cupsServer()) + ") cannot be reached";
}

// Whether the print service answers at all.
bool ServiceAnswers() {
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    return !ServiceUnreachable();
}

std::string Named(const std::string& queue) {
    return queue.empty() ? std::string("the default printer") : "printer " + queue;
}

// The stopped or refusing state of a destination's queue; empty when it takes jobs.
std::string Refusal(const cups_dest_t& dest, const std::string& queue) {
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED) return Named(queue) + " is stopped";
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    if (accepting && std::strcmp(accepting, "false") == 0) return Named(queue) + " does not accept jobs";
    return {};
}

// The destination of queue: "name" or "name/instance", as the print dialog
// names instances.
bool Find(const std::string& queue, Destination& found, std::string& error) {
    const std::string utf8 = platform::text::ToUtf8(queue);
    const size_t slash = utf8.find('/');
    const std::string name = utf8.substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : utf8.substr(slash + 1);
    found.dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(),
                                  instance.empty() ? nullptr : instance.c_str());
    if (!found.dest) {
        const std::string why = LastError();
        error =
            ServiceAnswers() ? "the print service does not know " + Named(queue) + why : UnreachableText();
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
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[64];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    int state = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? kJobNotListed : kJobNotAsked;
    if (ipp_attribute_t* attr = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = ippGetInteger(attr, 0);
    ippDelete(response);
    return state;
}

// Follows the job until the service says it completed. False with the
// reason when it ends otherwise, waits on hold, is no longer listed (nothing
// tells that it printed), or its queue stops taking jobs while it waits.
bool WaitUntilCompleted(int job, const std::string& queue, std::string& error) {
    const std::string named = "job " + std::to_string(job) + " of " + Named(queue);
    auto pause = std::chrono::milliseconds(10);
    for (;;) {
        switch (JobState(job)) {
            case IPP_JSTATE_COMPLETED: return true;
            case IPP_JSTATE_PENDING:
            case IPP_JSTATE_PROCESSING: break;
            case IPP_JSTATE_HELD: error = named + " is held by the print service"; return false;
            case IPP_JSTATE_STOPPED: error = named + " stopped before it printed"; return false;
            case IPP_JSTATE_CANCELED: error = named + " was cancelled"; return false;
            case IPP_JSTATE_ABORTED: error = named + " was aborted"; return false;
            case kJobNotListed:
                error = "the print service no longer lists " + named + ", which is not known to have printed";
                return false;
            default:
                error = ServiceUnreachable() ? UnreachableText()
                                             : "the state of " + named + " cannot be read" + LastError();
                return false;
        }
        // A queue stopped while the job waits holds it unprinted.
        Destination now;
        if (!Find(queue, now, error)) return false;
        std::this_thread::sleep_for(pause);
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
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, found.dest->name, nativePath.c_str(), title.c_str(),
                                   found.dest->num_options, found.dest->options);
    if (job <= 0) {
        error = ServiceUnreachable() ? UnreachableText()
                                     : "the print service took no job for " + Named(queue) + LastError();
        return false;
    }
    if (WaitUntilCompleted(job, queue, error)) return true;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, found.dest->name, job, 0);
    return false;
}

}  // namespace office
