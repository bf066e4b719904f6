// The child run log: the file in the user's own temporary folder into which
// a run ordered by the main program writes the lines the main program
// merges into its own log.
#pragma once

#include <string>

// The child run log's path for a system id and a process id; empty when the
// user's temporary folder cannot be had.
std::string RunLogPath(const std::string& systemId, int processId);

// A system id as part of a file name: separators become "_", so it never
// names another folder.
std::string SafeFilePart(const std::string& text);
