// The two kinds an investigation document's name joins: what is searched
// for and what it is searched in.
#pragma once

#include <string>

// The two halves of the name around its first "対" (found by characters:
// a trail byte never starts a match). A name without it is all target kind.
std::string QVXTargetKind(const std::string& document);
std::string QVXCounterKind(const std::string& document);
