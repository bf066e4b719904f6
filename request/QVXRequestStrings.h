// The string table of the request library: name formats of the document
// paths, the group folders, the HTML page names and the default drawing font.
#pragma once

#include <string>

// The CP932 text of a string id; empty for an id without a text. Folder
// formats join with the native separator.
const std::string& QVXRequestString(int id);
