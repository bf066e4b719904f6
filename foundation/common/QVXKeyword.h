// Document keywords and the current time as text.
#pragma once

#include <string>

// The keyword id ("PROGRAM-ID") and Japanese label of a document keyword
// code 1 to 144; false and outputs untouched for a code without an entry.
bool GetKeywordName(int code, std::string& keyword, std::string& label);

// Current local time as "%Y/%m/%d %H:%M:%S".
void GetCurrentTimeString(std::string& out);
