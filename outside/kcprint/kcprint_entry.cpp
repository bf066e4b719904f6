// C entries of the form print runtime: the table of open jobs and the journal
// line of every call.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "journal_line.h"
#include "kcprint.h"
#include "print_job.h"

using outside::kcprint::JournalLine;
using outside::kcprint::PrintJob;

namespace {

// The runtime's open jobs, process-wide as the jobs of a print runtime are;
// this table is their one owner. Every call holds the lock for its whole
// length, so a job is never closed under another call.
struct JobTable {
    // Each entry point locks this once at its start; it is not recursive, so no helper called
    // under it may lock it again.
    std::mutex mutex;
    std::map<uint32_t, std::unique_ptr<PrintJob>> jobs;
    // The handle given out last; ps_open counts on from here.
    uint32_t last = 0;
};

JobTable& Jobs() {
    static JobTable table;
    return table;
}

// Takes no lock itself: the caller must hold the table's mutex, and the pointer is good only while
// that lock is held and the job stays in the table. Null for an unknown handle.
PrintJob* Find(uint32_t job) {
    auto& jobs = Jobs().jobs;
    auto it = jobs.find(job);
    return it == jobs.end() ? nullptr : it->second.get();
}

// Building a std::string from a null pointer is undefined, so null is journaled as empty text.
std::string Text(const char* s) {
    return s == nullptr ? std::string() : std::string(s);
}

}  // namespace

extern "C" uint32_t ps_open(const char* envPath, int mode, int* userWord, int reserved) {
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    JournalLine line("ps_open");
    line.Add("path", Text(envPath)).Add("mode", mode);
    // A null pointer is journaled as "null", so it stays distinct from a word of 0. The word and
    // the reserved value go to the journal alone, not to the job.
    if (userWord != nullptr)
        line.Add("word", *userWord);
    else
        line.Add("word", "null");
    line.Add("reserved", reserved);

    std::string why;
    // A null path never reaches PrintJob::Open; why then stays empty, and the journal gives "path"
    // as the reason.
    std::unique_ptr<PrintJob> job = envPath == nullptr ? nullptr : PrintJob::Open(envPath, mode, &why);
    if (!job) {
        line.Add("job", 0).Add("reason", envPath == nullptr ? "path" : why).Write();
        return 0;
    }
    JobTable& table = Jobs();
    // Handle 0 means failure, and after the counter wraps a long-lived job may still hold a low
    // number. From 0xFFFFFFFF the count goes to 0, which is passed over, then to 1, or to 2 if job
    // 1 is still open.
    do {
        ++table.last;
    } while (table.last == 0 || table.jobs.count(table.last) != 0);
    const uint32_t handle = table.last;
    // Must come before the emplace below, which moves the job out of this pointer.
    for (const auto& [key, value] : job->GetEnv().GetEntries()) line.Add("env." + key, value);
    table.jobs.emplace(handle, std::move(job));
    line.Add("job", handle).Write();
    return handle;
}

// The result reads the code's characters as decimal digits: "21" for a bad format gives 2 * 10 + 1
// = 21, and an unknown handle gives 10.
extern "C" int ps_set_formatsize(uint32_t job, const char* formName, int size) {
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    JournalLine line("ps_set_formatsize");
    line.Add("job", job).Add("name", Text(formName)).Add("size", size);
    PrintJob* p = Find(job);
    const uint16_t rc = p != nullptr ? p->SetFormatSize(formName, size) : KCPRINT_RC_NO_JOB;
    // The code's two digits as a number: 0 only for "00".
    const int result = rc == KCPRINT_RC_OK ? 0 : ((rc & 0xFF) - '0') * 10 + ((rc >> 8) - '0');
    line.Add("result", result).AddCode("rc", rc);
    if (p != nullptr && rc == KCPRINT_RC_OK) line.Add("lines", p->GetLines()).Add("columns", p->GetColumns());
    line.Write();
    return result;
}

extern "C" void ps_write(uint32_t job, int option, const char* recordName, const void* data, int reserved) {
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    JournalLine line("ps_write");
    line.Add("job", job).Add("option", option).Add("name", Text(recordName)).Add("reserved", reserved);
    PrintJob* p = Find(job);
    // The job itself turns the data into journal bytes, so an unknown handle leaves this field
    // out. It is added before the write, so a failing write is journaled with its data too.
    if (p != nullptr) line.Add("data", p->DataBytes(data));
    const uint16_t rc = p != nullptr ? p->Write(recordName, data) : KCPRINT_RC_NO_JOB;
    line.AddCode("rc", rc).Write();
}

extern "C" void ps_write_partition(uint32_t job, const void* group, int flag, uint16_t lineNumber,
                                   const void* data) {
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    JournalLine line("ps_write_partition");
    line.Add("job", job);
    if (group != nullptr) {
        const char* g = static_cast<const char*>(group);
        // The name may fill its 7 bytes without a NUL; the bound keeps the read inside the field.
        // A null group just has no such field here and is still passed to WritePartition.
        line.Add("group", std::string(g, strnlen(g, KCPRINT_GROUP_NAME_SIZE)));
    }
    line.Add("flag", flag).Add("line", lineNumber);
    PrintJob* p = Find(job);
    if (p != nullptr) line.Add("data", p->DataBytes(data));
    const uint16_t rc = p != nullptr ? p->WritePartition(group, flag, lineNumber, data) : KCPRINT_RC_NO_JOB;
    line.AddCode("rc", rc).Write();
}

extern "C" uint16_t ps_get_return_code(uint32_t job) {
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    PrintJob* p = Find(job);
    const uint16_t rc = p != nullptr ? p->GetReturnCode() : KCPRINT_RC_NO_JOB;
    JournalLine("ps_get_return_code").Add("job", job).AddCode("rc", rc).Write();
    return rc;
}

extern "C" int ps_close(uint32_t job, uint16_t* returnCode) {
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    JournalLine line("ps_close");
    line.Add("job", job);
    auto& jobs = Jobs().jobs;
    auto it = jobs.find(job);
    if (it == jobs.end()) {
        if (returnCode != nullptr) *returnCode = KCPRINT_RC_NO_JOB;
        line.Add("result", -1).AddCode("rc", KCPRINT_RC_NO_JOB).Write();
        return -1;
    }
    // The job leaves the table before it is closed, so the handle is spent even when Close fails,
    // and a second ps_close returns -1. The local pointer frees the job on return, still under the
    // lock.
    std::unique_ptr<PrintJob> p = std::move(it->second);
    jobs.erase(it);
    const bool left = p->Close();
    // A failed close must not report success: when no picture was left but the job's code is still
    // "00", the caller gets "90". A code already set by a failure, such as "22", is kept.
    const uint16_t rc =
        left || p->GetReturnCode() != KCPRINT_RC_OK ? p->GetReturnCode() : KCPRINT_RC_NO_PICTURE;
    if (returnCode != nullptr) *returnCode = rc;
    line.Add("result", left ? 0 : 1)
        .AddCode("rc", rc)
        .Add("picture", left ? p->GetPicturePath() : "")
        .Write();
    return left ? 0 : 1;
}
