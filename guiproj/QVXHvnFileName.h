// Names from a project (modules, forms, controls) made safe to be one part
// of a file name.
#pragma once

#include <string>

// The name with path separators replaced by "_"; false for a name holding
// ".." or one that is empty, which never becomes part of a path.
bool QVXHvnSafeName(const std::string& name, std::string& out);
