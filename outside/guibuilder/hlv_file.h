// Reader of the builder's project file (HLV.md): text lines into the
// project tree the server answers from.
#pragma once

#include <string>

#include "hlv_model.h"

namespace guibuilder {

// The project of a file's text; false with "line N: reason" in *error.
bool ParseHlvText(const std::string& text, HlvProject& project, std::string* error);
// The same for a file; a file that cannot be read is an error of line 0.
bool ReadHlvFile(const std::string& path, HlvProject& project, std::string* error);

}  // namespace guibuilder
