// A text file read whole into its lines (CR LF or LF, the ends dropped).
#pragma once

#include <string>
#include <vector>

enum class QVXTextRead { ok, cannotOpen, cannotRead };

QVXTextRead QVXReadTextLines(const std::string& path, std::vector<std::string>& lines);
