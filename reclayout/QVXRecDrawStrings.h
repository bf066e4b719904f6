// The string table of the record layout library.
#pragma once

#include <string>

// The CP932 text of a string id; empty for an id without a text.
const std::string& RecDrawString(int id);
// USAGE and encoding words, long and short; empty when nothing is drawn.
const std::string& RecDrawUsageWord(int usage, bool shortForm);
const std::string& RecDrawEncodingWord(unsigned encoding, bool shortForm);
