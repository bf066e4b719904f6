// Folder browser over QFileDialog in folder mode.
#include "platform/ui/folder_dialog.h"

#include <QFileDialog>
#include <deque>

#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

namespace {
std::deque<FolderBrowseScript>& Scripts() {
    static std::deque<FolderBrowseScript> scripts;  // test answers, GUI thread only
    return scripts;
}
}  // namespace

void PushFolderBrowseScript(FolderBrowseScript script) {
    Scripts().push_back(std::move(script));
}
void ClearFolderBrowseScripts() {
    Scripts().clear();
}
size_t PendingFolderBrowseScripts() {
    return Scripts().size();
}

std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& prompt,
                                           const std::string& startFolder) {
    FolderBrowseRequest request{prompt, startFolder};
    if (!Scripts().empty()) {
        FolderBrowseScript script = std::move(Scripts().front());
        Scripts().pop_front();
        return script(request);
    }
    if (IsUnattended()) return std::nullopt;
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(ToQString(prompt));
    if (!startFolder.empty()) dialog.setDirectory(PathToQString(startFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

}  // namespace platform::ui
