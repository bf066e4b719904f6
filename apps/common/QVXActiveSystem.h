// Opening the registry's active system for a run: its entry, the system
// management file opened for reading and writing with the lock, the file
// read, and the stored password compared with the registry's. Each program
// shows its own message for the step that failed.
#pragma once

class CQVXSmfAccess;
class CQVXSysManage;

// The answer of OpenActiveSystem: opened, or the step that failed.
enum class QVXActiveSystemStep {
    kOpened,
    kNoEntry,                   // no system list, no active id, no entry or no file path
    kMissing,                   // the file is not there
    kInUse,                     // another program holds the file
    kOpenFailed,                // any other cause of the open
    kUnreadable,                // the file's content could not be read
    kPasswordDiffers,           // the registry's password is not the file's
    kPasswordDiffersEmptyEntry  // the same, with no password in the registry
};

// Opens and reads the active system through access; the system object stays
// access's. systemOpen is 1 while the file is open, else 0; on a failure the
// file is closed again and sys is null.
QVXActiveSystemStep OpenActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage*& sys);

// When systemOpen is 1: writes sys back (changed or not), closes the file and
// clears systemOpen; otherwise nothing.
void CloseActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage* sys);
