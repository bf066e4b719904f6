// Print-service queues through libcups: a queue is checked before a job is
// made, and the job's own state is read back after it was handed over, so
// that a print counts only once a working queue holds it. The library is
// loaded by name when a queue is first asked for, so that the documents
// written without printing never load it and the libraries it needs.
#include "outside/office/print_queue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text/sjis.h"

namespace office {

namespace {

// The entries of libcups this server calls.
struct Cups {
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsUser) user = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::cupsPrintFile2) printFile2 = nullptr;
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetInteger) getInteger = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
};

template <class F>
bool Bind(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

// The library, loaded once for the process and kept; null when it cannot be
// loaded or lacks an entry.
const Cups* TheCups() {
    static const Cups* const cups = []() -> const Cups* {
        void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Cups c;
        const bool bound =
            Bind(library, "cupsFreeDests", c.freeDests) &&
            Bind(library, "cupsLastErrorString", c.lastErrorString) &&
            Bind(library, "cupsLastError", c.lastError) && Bind(library, "cupsGetOption", c.getOption) &&
            Bind(library, "cupsGetNamedDest", c.getNamedDest) && Bind(library, "cupsUser", c.user) &&
            Bind(library, "cupsDoRequest", c.doRequest) && Bind(library, "cupsPrintFile2", c.printFile2) &&
            Bind(library, "cupsCancelJob2", c.cancelJob2) && Bind(library, "ippNewRequest", c.newRequest) &&
            Bind(library, "ippAddString", c.addString) &&
            Bind(library, "ippFindAttribute", c.findAttribute) &&
            Bind(library, "ippGetInteger", c.getInteger) && Bind(library, "ippDelete", c.deleteIpp);
        return bound ? &c : nullptr;
    }();
    return cups;
}

const char kNoCups[] = "the print service's library (libcups.so.2) cannot be loaded";

struct Destination {
    cups_dest_t* dest = nullptr;
    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        if (dest) TheCups()->freeDests(1, dest);
    }
};

std::string LastError() {
    const char* text = TheCups()->lastErrorString();
    return text && *text ? std::string(" (") + text + ")" : std::string();
}

std::string Named(const std::string& queue) {
    return queue.empty() ? std::string("the default printer") : "printer " + queue;
}

// The stopped or refusing state of a destination's queue; empty when it takes jobs.
std::string Refusal(const cups_dest_t& dest, const std::string& queue) {
    const Cups& cups = *TheCups();
    const char* state = cups.getOption("printer-state", dest.num_options, dest.options);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED) return Named(queue) + " is stopped";
    const char* accepting = cups.getOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    if (accepting && std::strcmp(accepting, "false") == 0) return Named(queue) + " does not accept jobs";
    return {};
}

// The destination of queue: "name" or "name/instance", as the print dialog
// names instances.
bool Find(const std::string& queue, Destination& found, std::string& error) {
    if (!TheCups()) {
        error = kNoCups;
        return false;
    }
    const std::string utf8 = platform::text::ToUtf8(queue);
    const size_t slash = utf8.find('/');
    const std::string name = utf8.substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : utf8.substr(slash + 1);
    found.dest = TheCups()->getNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(),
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
    const Cups& cups = *TheCups();
    ipp_t* request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[64];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", job);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.user());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cups.doRequest(CUPS_HTTP_DEFAULT, request, "/");
    int state = cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND ? 0 : -1;
    if (ipp_attribute_t* attr = response ? cups.findAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = cups.getInteger(attr, 0);
    cups.deleteIpp(response);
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
    const int job = TheCups()->printFile2(CUPS_HTTP_DEFAULT, found.dest->name, nativePath.c_str(),
                                          title.c_str(), found.dest->num_options, found.dest->options);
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
    TheCups()->cancelJob2(CUPS_HTTP_DEFAULT, found.dest->name, job, 0);
    return false;
}

}  // namespace office
