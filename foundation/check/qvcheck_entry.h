// C entry points of the check library.
#pragma once

extern "C" {
// Keeps the machine and display awake while the calling thread runs; the
// desktop's power management is not reached from here, so nothing is done.
void SetACPINoneSleep();
}
