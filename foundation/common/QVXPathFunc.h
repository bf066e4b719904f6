// Path, folder and work-file helpers of the common library.
// Paths are CP932 strings; "/" and "\" are both separators when reading a
// path, and "/" is the one written.
#pragma once

#include <cstdint>
#include <string>

// Path parts: drive (X: when present), folder with its trailing separator,
// base name and extension (from the last dot, dot included).
bool GetPathname(const std::string& path, std::string& out);
bool GetFilename(const std::string& path, std::string& out);
bool GetBaseFilename(const std::string& path, std::string& out);
bool GetExtension(const std::string& path, std::string& out);
bool ReplaceFilename(const std::string& path, const std::string& name, std::string& out);
bool ReplacePathname(const std::string& path, const std::string& folder, std::string& out);
bool ReplaceBaseFilename(const std::string& path, const std::string& base, std::string& out);
bool ReplaceExtension(const std::string& path, const std::string& ext, std::string& out);

// Trailing separators. The flag of AddLastSeparator chose "\" or "/" on the
// original platform; here both give the native "/".
void AddLastSeparator(const std::string& path, std::string& out, bool backslash = true);
void TrimLastSeparator(const std::string& path, std::string& out);

bool IsFileExist(const std::string& path);
bool IsDirectory(const char* path);
bool IsFolderExist(const std::string& path);
bool IsFolderEmpty(const std::string& folder, const std::string& pattern);
bool CreateFolder(const std::string& path);
bool RemoveFiles(const std::string& folder, const std::string& pattern);
void RemoveFolder(const std::string& folder);
bool DeleteWorkMetaFile(const std::string& folder);

// Work picture kinds and their name prefixes.
enum : uint16_t {
    QVX_META_MOD = 16,
    QVX_META_DSP = 32,
    QVX_META_SRL = 33,
    QVX_META_FRM = 48,
    QVX_META_CLS = 64,
    QVX_META_HVB = 80,
    QVX_META_DRE = 96,
    QVX_META_FRE = 112,
};

// A work picture name in the folder that names no existing file yet.
bool GetMetaFilename(const std::string& folder, uint16_t kind, std::string& out);
