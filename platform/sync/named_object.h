// Shared parts of the named kernel-object stand-ins: the folder their files
// live in, the mapping of names to files and the result codes.
#pragma once

#include <string>
#include <string_view>

namespace platform::sync {

// WaitForSingleObject's timeout meaning "no limit".
constexpr int kInfinite = -1;

enum class CreateResult {
    created,        // a new object
    alreadyExists,  // another handle had it: GetLastError() == ERROR_ALREADY_EXISTS
    failed,
};

enum class WaitResult {
    signaled,  // WAIT_OBJECT_0: mutex acquired, event set
    timeout,   // WAIT_TIMEOUT
    failed,    // WAIT_FAILED: no object open
};

// $XDG_RUNTIME_DIR/qv-mirvel when XDG_RUNTIME_DIR is absolute, else
// /tmp/qv-mirvel-<uid>; created (mode 0700) when missing. Either that is a
// link, no folder, another user's or open to others is refused (empty
// result, err EPERM).
std::string ObjectFolder(int* err = nullptr);

// File name of an object: bytes other than letters, digits, blank, "-" and
// "_" are written %XX, so every name stays inside the folder and distinct
// names stay distinct; a very long name is cut and given a hash. The suffix
// keeps mutexes and events apart.
std::string ObjectFileName(std::string_view name, std::string_view suffix);

}  // namespace platform::sync
