// Filling a catalogue text's conversions from given texts.
#pragma once

#include <string>
#include <vector>

// A catalogue text with its printf-style conversions filled from texts: each
// conversion ("%s", "%d", ...) takes the next insert as it is (an empty text
// when none is left), "%%" gives "%". The inserts are never read as formats,
// and a catalogue text cannot make the program read beyond them.
std::string QVXFormatCatalogueText(const std::string& format, const std::vector<std::string>& inserts);
