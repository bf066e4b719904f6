// Folder browser over QFileDialog in folder mode.
#include "platform/ui/folder_dialog.h"

#include <QFileDialog>

#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/script_queue.h"

namespace platform::ui {

namespace {
// Lets the user pick one folder and returns its path, or nothing. A queued script answers first
// and its result is passed on unchanged; otherwise an offscreen run counts as Cancel, and only
// then is a Qt dialog built.
ScriptQueue<FolderBrowseScript>& Scripts() {
    static ScriptQueue<FolderBrowseScript> scripts;  // test answers, GUI thread only
    return scripts;
}
}  // namespace

void PushFolderBrowseScript(FolderBrowseScript script) {
    Scripts().Push(std::move(script));
}
void ClearFolderBrowseScripts() {
    Scripts().Clear();
}
size_t PendingFolderBrowseScripts() {
    return Scripts().Pending();
}

std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& prompt,
                                           const std::string& startFolder) {
    FolderBrowseRequest request{prompt, startFolder};
    if (std::optional<FolderBrowseScript> script = Scripts().Take()) {
        return (*script)(request);
    }
    if (IsUnattended()) return std::nullopt;
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // ShowDirsOnly takes effect only in Directory mode, so it depends on the setFileMode call
    // below.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(ToQString(prompt));
    if (!startFolder.empty()) dialog.setDirectory(PathToQString(startFolder));
    // Even an accepted dialog is checked for an empty list, as front() needs an element.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

}  // namespace platform::ui
