// C entry points of the check library.
#include "foundation/check/qvcheck_entry.h"

extern "C" void SetACPINoneSleep() {}
