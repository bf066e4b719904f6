// The document generation library: loads the engine beside itself, hands it
// the request with two progress counters and forwards a cancel to it.
#include "qvdocgen.h"

#include <dlfcn.h>

#include <atomic>

#include "platform/module/library.h"
#include "platform/registry/registry.h"
#include "platform/sync/named_event.h"
#include "platform/text/sjis.h"

namespace reg = platform::registry;

namespace {

// Runs one output request through an engine library that is loaded on first use from this
// library's own folder and then kept. StartOutput clears the last results, finds the engine's
// entry and calls it on the caller's thread, so it returns when the entry does. Meanwhile other
// threads can read the two counters atomically or set the named cancel event. A registry value
// read before and after the call carries the wish for reports and then their file names.
constexpr const char* kEngineLibrary = "QVEXTRACT.DLL";
constexpr const char* kEngineEntry = "QVXOutCtrlThread";
constexpr const char* kCancelEvent = "UM_EVENT_DOCUMENT_CANCEL";
constexpr const char* kProfileKey = "Software\\Korvane\\BALDORE\\QV-MIRVEL_32\\QVHOME";
constexpr const char* kReportRequest = "RequestReport";

using EngineEntry = unsigned int (*)(void*);

// The folder this library was loaded from: the engine is installed beside it.
std::string OwnFolder() {
    Dl_info info{};
    // Looks up the module that holds this very function. A path such as /a/b/lib.so gives /a/b; a
    // path without a slash gives an empty name, which StartOutput treats as a failed load.
    if (!::dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ReadProfileString(const char* name) {
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, kProfileKey, 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return {};
    char buffer[1024] = {};
    // One byte less than the buffer, so the zeroed last byte ends the string even if the stored
    // value has no terminator.
    reg::DWORD size = sizeof buffer - 1, type = 0;
    std::string value;
    if (reg::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer), &size) ==
            reg::ERROR_SUCCESS &&
        type == reg::REG_SZ)
        value = buffer;
    reg::RegCloseKey(key);
    return value;
}

}  // namespace

CQVXDocAccess::CQVXDocAccess() = default;
CQVXDocAccess::~CQVXDocAccess() = default;

int CQVXDocAccess::GetExtractCount() const {
    // atomic_ref needs a non-const int, hence the cast; the load changes nothing.
    return std::atomic_ref<int>(const_cast<int&>(m_nExtractCount)).load();
}

int CQVXDocAccess::GetOutputCount() const {
    return std::atomic_ref<int>(const_cast<int&>(m_nOutputCount)).load();
}

void CQVXDocAccess::CancelOutput() {
    // Reaches the run by the event's name and touches no member, so it does not race with
    // StartOutput replacing m_pCancel.
    platform::sync::NamedEvent event;
    if (event.Create(kCancelEvent, false) != platform::sync::CreateResult::failed) event.Set();
}

int CQVXDocAccess::StartOutput(void* request) {
    SetErrorCode(0);
    m_strOutputReport.clear();
    m_strExtractReport.clear();
    std::atomic_ref<int>(m_nExtractCount).store(0);
    std::atomic_ref<int>(m_nOutputCount).store(0);
    if (!request) {
        SetErrorCode(errNoRequest);
        return 0;
    }
    if (!m_pEngine) {
        // Stored in the member only after loading, so a failed load is tried again on the next
        // call.
        auto engine = std::make_unique<platform::module::Library>();
        const std::string folder = OwnFolder();
        if (folder.empty() || !engine->Load(folder, kEngineLibrary)) {
            SetErrorCode(errEngine);
            return 0;
        }
        m_pEngine = std::move(engine);
    }
    auto entry = m_pEngine->GetProc<EngineEntry>(kEngineEntry);
    if (!entry) {
        SetErrorCode(errEngine);
        return 0;
    }

    // Held open while the engine runs, so that a cancel from another thread
    // meets the engine's own handle of the event.
    m_pCancel = std::make_unique<platform::sync::NamedEvent>();
    m_pCancel->Create(kCancelEvent, false);
    const bool reportWanted =
        platform::text::EqualsNoCase(ReadProfileString("OutputDocInfoReport"), kReportRequest);

    // The entry takes a single pointer, so the request and both counters travel in this array,
    // which lives only until StartOutput returns.
    void* arguments[3] = {request, &m_nExtractCount, &m_nOutputCount};
    const unsigned int result = entry(arguments);
    m_pCancel.reset();

    if (reportWanted) {
        std::string files = ReadProfileString("OutputDocInfoReport");
        // If the value still holds the request word, no report was named and both names stay
        // empty.
        if (!platform::text::EqualsNoCase(files, kReportRequest)) m_strOutputReport = files;
        if (!m_strOutputReport.empty()) m_strExtractReport = ReadProfileString("ExtractDocInfoReport");
    }
    // Checked after the reports are collected, so a failed run can still hand them over.
    if (result != 0) {
        SetErrorCode(errOutput);
        return 0;
    }
    return 1;
}
