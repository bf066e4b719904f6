// The desktop's user folders, as the desktop's user-folder file names them.
#pragma once

#include <string>

namespace platform::fs {

// The documents folder: XDG_DOCUMENTS_DIR of the user-folder file
// ($XDG_CONFIG_HOME, else home + "/.config", then "/user-dirs.dirs") with
// "$HOME" expanded to home; empty when it is not set there or not absolute.
std::string DocumentsFromUserDirs(const std::string& home);

}  // namespace platform::fs
