// The host through which the system management program's dialogs show
// their messages and help: the program's two catalogues and the platform of
// the open system.
#pragma once

#include <memory>

class CQVXSettingsHost;

// A host over the running program's catalogues; null when no program object
// is up.
std::unique_ptr<CQVXSettingsHost> QVXMakeSysAdminHost();
