// Test helper: a program of the suite in another session. With the runtime
// folder it was given it creates the suite's named mutex, takes the suite's
// lock beside the registry (QVX_REGISTRY_DIR), writes the file named by its
// argument and keeps both until it is killed.
#include <unistd.h>

#include <fstream>

#include "apps/common/QVXSuiteLock.h"
#include "platform/sync/named_mutex.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    platform::sync::NamedMutex mutex;
    if (mutex.Create("MUTEX_BALDORE QV-MIRVEL", true) != platform::sync::CreateResult::created) return 3;
    platform::sync::FileLock lock;
    if (QVXTakeSuiteLock(lock) != platform::sync::LockResult::taken) return 4;
    if (!(std::ofstream(argv[1]) << "held\n")) return 5;
    for (;;) ::pause();
}
