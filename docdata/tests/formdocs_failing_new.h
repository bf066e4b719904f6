// An allocator for the whole screen and form test program that can be told
// to fail: the replaced operator new throws std::bad_alloc once a set number
// of allocations has passed.
#pragma once

#include <atomic>

namespace formdocstest {

// Allocations left before one fails; negative: none fails. Armed only
// around the fill call of a test, on this one thread.
extern std::atomic<long> g_allocationsLeft;

}  // namespace formdocstest
