// Text list files kept beside an analysis database.
#pragma once

#include <string>
#include <vector>

// The lines of a text file (CR LF or LF), appended; false when it cannot be
// read.
bool QVXReadTextFileLines(const std::string& path, std::vector<std::string>& lines);
// Whether a list file kept beside a database exists and is not older than it.
bool QVXListFileUsable(const std::string& database, const std::string& list);
