// The suite's lock on one user registry. The programs of one session meet
// at the suite's named mutex, which lives in the session's runtime folder;
// those of two sessions (two runtime folders, or one without any: a cron
// job) that share a registry meet here, beside its hive.
#pragma once

#include <string>

#include "platform/sync/file_lock.h"

// "suite.lock" in the folder of the user's registry hive (QVX_REGISTRY_DIR
// when set), as a native path.
std::string QVXSuiteLockPath();

// Takes the lock for the life of lock (or of the process) without waiting.
platform::sync::LockResult QVXTakeSuiteLock(platform::sync::FileLock& lock);
