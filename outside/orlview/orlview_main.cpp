// Item-dictionary viewer stand-in: orlview /N "<dict>" [/E "<errfile>"] /S
// imports the dictionary's import file and exits 0 when it succeeded.
#include "orl_import.h"
#include "platform/fs/native_name.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    std::string dictionary, errorFile;
    if (!orlview::ParseCommandLine(argc, argv, dictionary, errorFile)) return orlview::kBadArguments;
    return orlview::ImportDictionary(dictionary, errorFile);
}
