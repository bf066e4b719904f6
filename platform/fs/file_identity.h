// Whether two stat results are of the same file, unchanged between them:
// files that are replaced by a rename get another inode, and a change in
// place moves the file's times or size.
#pragma once

#include <sys/stat.h>

namespace platform::fs {

inline bool SameFileUnchanged(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace platform::fs
