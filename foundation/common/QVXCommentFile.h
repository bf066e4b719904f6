// Where the comment file (.cai) of a source lies.
#pragma once

#include <string>

// With an empty comment folder: the source path followed by ".cai".
// Otherwise: <folder>/<file name>~<16 hex digits>.cai, the digits a hash of
// the source's whole path, so that two sources of one name in different
// folders keep comment files of their own. The comment scanner's tools, the
// comment-analysis worker and the extraction all name the file through here.
std::string GetCommentFilePath(const std::string& commentFolder, const std::string& sourcePath);
