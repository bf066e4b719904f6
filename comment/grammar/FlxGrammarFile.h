// File checks shared by the grammar and its description: the extension rule
// and the cause of a failed open as a grammar error code.
#pragma once

#include <string>

// ".CRF" or ".INI", without regard to case.
bool FlxHasGrammarExtension(const std::string& path);
// 0 when the file opens; else 1001 (missing), 1002 (denied) or 1003.
int FlxOpenForReading(const std::string& path);
// Opens for writing, creating but never truncating: 0, 1002, 1005 or 1004.
int FlxOpenForWriting(const std::string& path);
