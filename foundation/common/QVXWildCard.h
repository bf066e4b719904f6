// Wildcard comparison of CP932 text ("*" any run, "?" one character).
#pragma once

#include <string>
#include <vector>

extern "C" int WildCdChk(const char* pattern, const char* text, int ignoreCase);
int WildCdChkEx(const std::vector<std::string>& patterns, const char* text, int ignoreCase);
