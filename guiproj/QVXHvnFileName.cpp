// Safe file-name parts from project names.
#include "guiproj/QVXHvnFileName.h"

#include "platform/text/sjis.h"

// Copies whole Shift-JIS characters, so a second byte that looks like a backslash survives; "A/B"
// gives "A_B". When a name is refused, out is left empty.
bool QVXHvnSafeName(const std::string& name, std::string& out) {
    out.clear();
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (size_t i = 0; i < name.size();) {
        size_t len = platform::text::CharLen(name, i);
        if (len == 1 && (name[i] == '/' || name[i] == '\\'))
            out += '_';
        else
            out.append(name, i, len);
        i += len;
    }
    return true;
}
