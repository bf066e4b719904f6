// A move as rename, else copy and delete.
#include "platform/fs/move_file.h"

#include <cerrno>

#include "platform/fs/files.h"

namespace platform::fs {

bool MoveFileTo(const std::string& from, const std::string& to) {
    int err = 0;
    if (Rename(from, to, false, &err)) return true;
    if (err != EXDEV) return false;
    if (!CopyFile(from, to, true)) return false;
    if (RemoveFile(from)) return true;
    RemoveFile(to);
    return false;
}

}  // namespace platform::fs
