// The C entry of the extraction and output engine, bound by name by the
// document generation library.
#pragma once

// Argument block: three pointer-sized entries, the output request
// (CQVXOOpOption*, lent for the call), the int counter of document objects
// written and the int counter of document objects read back. Runs the whole
// job and returns 0 when it succeeded, 1 when it failed or was not run (the
// reason in the request's error record).
extern "C" unsigned int QVXOutCtrlThread(void* argumentBlock);
