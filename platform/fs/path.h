// Path strings of the suite: native Linux paths with "/", split and joined
// without touching the file system, and the few process-wide folders.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// True for a path that starts with "/".
bool IsAbsolute(std::string_view path);

// a + "/" + b with exactly one separator between them; b when b is absolute,
// the other part when one of them is empty.
std::string Join(std::string_view a, std::string_view b);

// The folder part: everything before the last "/" ("/" for "/x", "" for "x";
// trailing separators of the path are ignored first).
std::string DirName(std::string_view path);

// The last component (trailing separators ignored): "c.txt" for "/a/b/c.txt".
std::string FileName(std::string_view path);

// Extension of the last component from its last dot, dot included (".c" for
// "a.b.c", "" without a dot). As the C runtime's path splitting does, a name
// that starts with its only dot (".profile") is all extension.
std::string Extension(std::string_view path);

// The last component without its extension ("c" for "/a/c.txt").
std::string Stem(std::string_view path);

// The path with its extension replaced by ext (ext includes its dot; empty
// removes the extension).
std::string ReplaceExtension(std::string_view path, std::string_view ext);

// Collapses repeated separators, "." components and "name/.." pairs, and
// drops a trailing separator (the root stays "/"). Leading ".." components of
// a relative path are kept; ".." at the root stays at the root. "" gives ".".
// Purely textual: symbolic links are not looked at.
std::string Normalize(std::string_view path);

// The path made absolute against base and normalised; an absolute path is
// only normalised. A relative base is itself taken against CurrentFolder().
std::string Absolute(std::string_view path, std::string_view base);

// The process's current folder (getcwd). Read-only on purpose: nothing in the
// suite changes it, every function takes absolute paths instead.
std::string CurrentFolder();

// Full path of the running program (/proc/self/exe) and its folder.
std::string ExecutablePath();
std::string ExecutableFolder();

// TMPDIR when it is set to an absolute path, else "/tmp"; no trailing "/".
std::string TempFolder();

// The user's own part of the temporary folder, for run files that another
// user of the machine must neither read nor replace: TempFolder() +
// "/qv-mirvel-<uid>", made with mode 0700 when missing. A name there that is
// a link, no folder, another user's or open to others is refused: empty
// result, err EPERM (or the cause of a failed creation).
std::string UserTempFolder(int* err = nullptr);

}  // namespace platform::fs
