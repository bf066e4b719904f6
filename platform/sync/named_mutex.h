// Named mutexes (CreateMutex/OpenMutex) across processes: OFD locks on a file
// per name in the object folder, so they vanish with their holders.
#pragma once

#include <string>

#include "platform/sync/named_object.h"

namespace platform::sync {

// Every open handle holds a shared lock on the file's first byte, which tells
// later creators that the mutex exists; the owner holds an exclusive lock on
// its second byte. Both go away when the handle is closed or its process dies,
// so a holder that crashes frees the mutex. Ownership belongs to the handle
// and nests (Wait twice, Release twice); two handles of one process exclude
// each other as two threads would.
class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex();
    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // CreateMutex: opens the mutex, creating it when no handle anywhere has
    // it. initialOwner takes ownership, but only of a mutex created here
    // (as on Windows, it is ignored for one that already exists).
    CreateResult Create(const std::string& name, bool initialOwner = false, int* err = nullptr);
    // OpenMutex: false when no handle anywhere has the mutex.
    bool Open(const std::string& name, int* err = nullptr);

    // WaitForSingleObject: takes ownership within timeoutMs (0: a mere test).
    WaitResult Wait(int timeoutMs = kInfinite);
    // ReleaseMutex: false when this handle does not own it.
    bool Release();
    bool IsOwned() const { return m_count > 0; }

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetName() const { return m_name; }
    // CloseHandle: gives up ownership and the handle.
    void Close();

private:
    int m_fd = -1;
    int m_count = 0;  // ownership depth
    std::string m_name;
};

}  // namespace platform::sync
