// Import of "<base>.import.csv" beside an item dictionary into the dictionary.
#pragma once

#include <string>

namespace orlview {

enum ImportResult {
    kImported = 0,
    kBadArguments = 1,
    kNoDictionary = 2,  // missing or not a dictionary file
    kNoImportFile = 3,
    kWriteFailed = 4,
};

// The import file: lines "type,name,Japanese name" (CP932, CR LF or LF), as
// the export writes them. Refused lines go to the error file when one is given.
std::string ImportFileOf(const std::string& dictionary);
int ImportDictionary(const std::string& dictionary, const std::string& errorFile);

// /N "<dict>" [/E "<errfile>"] /S; false for any other form.
bool ParseCommandLine(int argc, const char* const* argv, std::string& dictionary, std::string& errorFile);

}  // namespace orlview
