// The suite's lock file beside the user's registry hive.
#include "apps/common/QVXSuiteLock.h"

#include "platform/registry/registry.h"

std::string QVXSuiteLockPath() {
    // A native path: cut at its last "/" byte, not by CP932 characters.
    const std::string hive = platform::registry::UserHiveFile();
    const size_t slash = hive.rfind('/');
    return (slash == std::string::npos ? std::string(".") : hive.substr(0, slash)) + "/suite.lock";
}

platform::sync::LockResult QVXTakeSuiteLock(platform::sync::FileLock& lock) {
    return lock.TryLock(QVXSuiteLockPath());
}
