// The shell's folder browser: a prompt, a start folder, file-system folders
// only; answerable by script in tests.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

struct FolderBrowseRequest {
    std::string prompt;       // CP932
    std::string startFolder;  // selected when the browser opens
};

// A script returns the chosen folder, or nothing for Cancel.
using FolderBrowseScript = std::function<std::optional<std::string>(const FolderBrowseRequest&)>;
void PushFolderBrowseScript(FolderBrowseScript script);
void ClearFolderBrowseScripts();
size_t PendingFolderBrowseScripts();

// The chosen folder, nothing when the user cancels (also unattended and
// unscripted).
std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& prompt,
                                           const std::string& startFolder);

}  // namespace platform::ui
