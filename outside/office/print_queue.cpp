// Print-service queues through libcups: a queue is checked before a job is
// made, and the job's own state is read back after it was handed over, so
// that a print counts only once a working queue holds it.
#include "outside/office/print_queue.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
        error = "the print service does not know " + Named(queue) + LastError();
        return false;
    }
    error = Refusal(*found.dest, queue);
    return error.empty();
}

// The state of a job; 0 when the service no longer lists it (a finished job
// whose history is not kept), -1 when it cannot be asked.
int JobState(int job) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[64];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    int state = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? 0 : -1;
    if (ipp_attribute_t* attr = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = ippGetInteger(attr, 0);
    ippDelete(response);
    return state;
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
        error = "the print service took no job for " + Named(queue) + LastError();
        return false;
    }
    const int state = JobState(job);
    if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
        error = "job " + std::to_string(job) + " of " + Named(queue) + " did not print";
    } else if (state < 0) {
        error = "the state of job " + std::to_string(job) + " of " + Named(queue) + " cannot be read" +
                LastError();
    } else {
        // A queue stopped while the job was handed over holds it unprinted.
        Destination now;
        if (Find(queue, now, error)) return true;
    }
    cupsCancelJob2(CUPS_HTTP_DEFAULT, found.dest->name, job, 0);
    return false;
}

}  // namespace office
