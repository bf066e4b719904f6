// Reading the desktop's user-folder file.
#include "platform/fs/user_folders.h"

#include <cstdlib>
#include <fstream>

#include "platform/fs/native_name.h"

namespace platform::fs {

// Scans the user-folder file and decides on the first line that starts with the key; later ones
// are not read. The value loses one pair of enclosing quotes before "$HOME" is expanded, so
// "$HOME/Docs" with home "/home/u" gives "/home/u/Docs".
std::string DocumentsFromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one.
    const std::string folder = config && *config == '/' ? SystemPath(config) : home + "/.config";
    std::ifstream in(NativePath(folder + "/user-dirs.dirs"));
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = SystemPath(line.substr(key.size()));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    // A file that cannot be opened ends here too, as the first getline fails.
    return {};
}

}  // namespace platform::fs
