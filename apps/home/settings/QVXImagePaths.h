// Bitmap files and overlay folders of the layout pages: choosing a bitmap
// file, checking and normalising its path, and browsing for a folder. Every
// browse runs inside a current-folder scope, so the folder it starts in is
// left again when it ends.
#pragma once

#include <string>

class CQVXSettingsHost;
class QLineEdit;
class QWidget;

namespace QVXImagePaths {

constexpr size_t kMaxPath = 256;

// Runs the bitmap file dialog from the folder of file (or startFolder) and
// puts the chosen path into the edit.
void BrowseBitmap(CQVXSettingsHost* host, const std::string& file, const std::string& startFolder,
                  QLineEdit* edit);
// Runs the folder browser from the first folder of the list (or startFolder)
// and adds the chosen folder to the edit's list.
void BrowseOverlayFolder(CQVXSettingsHost* host, QWidget* owner, const std::string& folders,
                         const std::string& startFolder, QLineEdit* edit);
// The path of an existing file with its folder levels trimmed, or the id of
// the message that refuses it. driveFirst: the drive check comes first.
std::string CheckBitmap(const std::string& path, bool driveFirst, const char** refusal);

}  // namespace QVXImagePaths
