// A system's files on disk: the companion files the main program writes
// beside a system management file and their deletion.
#pragma once

#include <string>
#include <vector>

// The companion files of the system file that exist now: the path without
// its extension followed by "_P.RMF" or "_C.RMF" (names compared without
// regard to case), and the system's document set files.
std::vector<std::string> FindSystemFiles(const std::string& smfPath);

// Deletes the companion files; false when one could not be deleted.
bool DeleteSystemFiles(const std::string& smfPath);
