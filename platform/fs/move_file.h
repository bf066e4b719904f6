// Moving a file between folders without overwriting.
#pragma once

#include <string>

namespace platform::fs {

// Moves a file to a path that must not exist yet: a rename, else (across
// file systems) a copy and the deletion of the original; false when nothing
// was moved (a copy whose original cannot be deleted is removed again).
bool MoveFileTo(const std::string& from, const std::string& to);

}  // namespace platform::fs
