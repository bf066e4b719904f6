// Test helper: another program of the suite. It opens the named mutex,
// signals the first event and keeps the mutex until the second is set.
#include "platform/fs/native_name.h"
#include "platform/sync/named_event.h"
#include "platform/sync/named_mutex.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 4) return 2;
    platform::sync::NamedMutex mutex;
    if (mutex.Create(argv[1], true) == platform::sync::CreateResult::failed) return 3;
    platform::sync::NamedEvent ready, release;
    if (!ready.Open(argv[2]) || !release.Open(argv[3])) return 4;
    ready.Set();
    return release.Wait(60000) == platform::sync::WaitResult::signaled ? 0 : 5;
}
