// Lock-file plumbing shared by the named mutex and event; not public.
#pragma once

#include <string>

#include "platform/sync/named_object.h"

namespace platform::sync::detail {

enum class Kind { shared, exclusive, unlock };

// One byte of an OFD lock: 0 or the errno (EAGAIN when held elsewhere).
// wait blocks until the lock is free.
int LockByte(int fd, long byte, Kind kind, bool wait);
// Whether another description holds any lock on the byte.
bool ByteHeldElsewhere(int fd, long byte);

// Opens (creating when create) the object's file; -1 with errno on failure.
int OpenObjectFile(const std::string& name, const char* suffix, bool create);

// Opens the object the way CreateMutex/CreateEvent do: the first handle
// anywhere takes the presence byte exclusively, runs init, and drops to the
// shared lock every handle keeps. -1 with errno on failure.
int CreateObject(const std::string& name, const char* suffix, long presenceByte, CreateResult& result,
                 void (*init)(int fd, bool arg), bool arg);
// Opens an object that some handle has; -1 (ENOENT) when none has.
int OpenObject(const std::string& name, const char* suffix, long presenceByte);

// Ends a Create/Open: on success the handle takes fd and name. *err (when
// given) gets errno on failure, else 0. False when fd is -1.
bool TakeHandle(int fd, const std::string& name, int& handleFd, std::string& handleName, int* err);

// Polls ready() until it gives true or timeoutMs passes (negative: forever).
bool PollUntil(int timeoutMs, bool (*ready)(void*), void* ctx);

}  // namespace platform::sync::detail
