// The shell's "open" of a document or address from the user interface (help
// links), relative names taken in a working folder; observable in tests.
#pragma once

#include <functional>
#include <string>

namespace platform::ui {

// Opens target with the desktop's handler. A relative file name is taken in
// workingFolder; addresses with a scheme ("https://...") go as they are.
// False when nothing could be started.
bool ShellOpen(const std::string& target, const std::string& workingFolder);

// Tests replace the opener to see what would be opened; an empty function
// restores the desktop's. Receives target and working folder as given.
using ShellOpenHook = std::function<bool(const std::string& target, const std::string& workingFolder)>;
void SetShellOpenHook(ShellOpenHook hook);

}  // namespace platform::ui
