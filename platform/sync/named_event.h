// Named manual-reset events (CreateEvent/OpenEvent/SetEvent/ResetEvent)
// across processes: a one-byte flag file per name in the object folder.
#pragma once

#include <string>

#include "platform/sync/named_object.h"

namespace platform::sync {

// The flag is byte 0 of the file ('1' set, '0' reset). Every open handle holds
// a shared lock on byte 1, so the first creator, finding no other handle,
// starts the flag afresh: a flag left set by a run that crashed does not leak
// into the next one. Waits poll the flag.
class NamedEvent {
public:
    NamedEvent() = default;
    ~NamedEvent();
    NamedEvent(NamedEvent&& other) noexcept;
    NamedEvent& operator=(NamedEvent&& other) noexcept;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // CreateEvent (manual reset): opens the event, creating it in initialState
    // when no handle anywhere has it; for an existing one the state stays.
    CreateResult Create(const std::string& name, bool initialState = false, int* err = nullptr);
    // OpenEvent: false when no handle anywhere has the event.
    bool Open(const std::string& name, int* err = nullptr);

    bool Set();
    bool Reset();
    bool IsSet() const;
    // Waits until the event is set or timeoutMs passes (0: a mere test).
    WaitResult Wait(int timeoutMs = kInfinite) const;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetName() const { return m_name; }
    void Close();

private:
    int m_fd = -1;
    std::string m_name;
};

}  // namespace platform::sync
