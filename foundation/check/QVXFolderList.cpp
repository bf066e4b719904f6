// Joining and splitting folder lists.
#include "foundation/check/QVXFolderList.h"

// JoinFolders writes the form that SplitFolders reads back: /a and /b become "/a""/b", which
// splits into the same two folders.
void JoinFolders(const std::vector<std::string>& folders, std::string& text) {
    text.clear();
    if (folders.size() == 1) {
        text = folders[0];
        return;
    }
    for (const std::string& folder : folders) text += "\"" + folder + "\"";
}

int SplitFolders(const std::string& text, std::vector<std::string>& folders) {
    folders.clear();
    if (text.find('"') == std::string::npos) {
        if (!text.empty()) folders.push_back(text);
    } else {
        size_t at = 0;
        while ((at = text.find('"', at)) != std::string::npos) {
            const size_t end = text.find('"', at + 1);
            // A quote without a partner ends the scan, and the text after it is dropped.
            if (end == std::string::npos) break;
            // For "" the closing quote is at + 1, so no piece is added.
            if (end > at + 1) folders.push_back(text.substr(at + 1, end - at - 1));
            at = end + 1;
        }
    }
    return static_cast<int>(folders.size());
}
