// Opening the registry's active system for a run: its entry, the system
// management file opened for reading and writing with the lock, the file
// read, and the stored password compared with the registry's. Each program
// shows its own message for the step that failed.
#pragma once

#include <string>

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
// file is closed again and sys is null, and file (when given) names the file
// the failed step could not read: the user's registry for kNoEntry, the
// base-information file when that one failed, else the system file. The
// installation's default system is opened for reading only: the programs
// never write it.
QVXActiveSystemStep OpenActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage*& sys,
                                     std::string* file = nullptr);

// Whether path is the installation's default system file (the product
// folder's Default/Default.SMF), the model of every new system.
bool IsInstalledDefaultSystem(const std::string& path);

// When systemOpen is 1: writes sys back (changed or not; the default system,
// opened for reading, stays as it is), closes the file and clears
// systemOpen; otherwise nothing.
void CloseActiveSystem(CQVXSmfAccess& access, int& systemOpen, CQVXSysManage* sys);
