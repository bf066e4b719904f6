// A list of folders as one text: one folder bare, several each in double
// quotes back to back. Folders keep their spelling, so that on a system
// whose names ignore case they still name the folders on disk.
#pragma once

#include <string>
#include <vector>

void JoinFolders(const std::vector<std::string>& folders, std::string& text);
// The non-empty pieces between double quotes (a text without quotes is one
// piece), as spelled; their number.
int SplitFolders(const std::string& text, std::vector<std::string>& folders);
