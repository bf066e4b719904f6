// Bitmap and overlay paths of the layout pages.
#include "apps/home/settings/QVXImagePaths.h"

#include <QLineEdit>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSmFolder.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/message/CQVXFileDialog.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;

namespace QVXImagePaths {

namespace {
// Enters the folder, else tells it and enters the start folder.
void EnterStart(CQVXSettingsHost* host, platform::fs::CurrentFolderScope& scope, const std::string& folder,
                const std::string& startFolder) {
    // An empty folder goes to the start folder without a message; only a folder that was given and
    // could not be entered is told to the user.
    if (!folder.empty()) {
        if (scope.Enter(folder) == platform::fs::CurrentFolderScope::Result::entered) return;
        if (host) host->ShowMessage("MS_ADM_0122");
    }
    if (!startFolder.empty()) scope.Enter(startFolder);
}
}  // namespace

void BrowseBitmap(CQVXSettingsHost* host, const std::string& file, const std::string& startFolder,
                  QLineEdit* edit) {
    // The scope has to live until the dialog has closed, because its end is what leaves the folder
    // entered here.
    platform::fs::CurrentFolderScope scope;
    CQVXSmFolder folders(host);
    std::string start = startFolder;
    if (!file.empty()) {
        const std::string folder = folders.SplitPath(file, 0);
        if (scope.Enter(folder) == platform::fs::CurrentFolderScope::Result::entered) {
            // The dialog's start changes only once the file's folder was really entered. After a
            // failure it stays at startFolder, so the initial path and the current folder agree.
            start = folder;
        } else {
            if (host) host->ShowMessage("MS_ADM_0122");
            if (!startFolder.empty()) scope.Enter(startFolder);
        }
    } else if (!startFolder.empty()) {
        scope.Enter(startFolder);
    }
    const std::string initial = start + "/" + "*.bmp";
    const std::string filter = sjis("ビットマップファイル (*.bmp)|*.bmp|すべてのファイル (*.*)|*.*|");
    CQVXFileDialog dlg(true, "bmp", initial.c_str(), 6, filter.c_str(), nullptr);
    if (dlg.DoModalEx() != platform::ui::IDOK) return;
    const std::string path = dlg.GetPathName();
    // The limit is in bytes and inclusive: 256 pass, 257 are refused. A refused or cancelled
    // choice leaves the edit as it was.
    if (path.size() > kMaxPath) {
        if (host) host->ShowMessage("MS_COM_0105");
        return;
    }
    edit->setText(platform::ui::ToQString(path));
}

void BrowseOverlayFolder(CQVXSettingsHost* host, QWidget* owner, const std::string& folders,
                         const std::string& startFolder, QLineEdit* edit) {
    platform::fs::CurrentFolderScope scope;
    // The second argument is 1 when the host reports platform 0 or when there is no host, and 0
    // for every other platform.
    CQVXSmFolder lists(host, host ? (host->GetSystemPlatform() == 0 ? 1 : 0) : 1);
    EnterStart(host, scope, folders.empty() ? std::string() : lists.Unquote(folders), startFolder);
    CQVXSelFolder browser(owner);
    if (!browser.Browse()) return;
    const std::string text = platform::ui::FromQString(edit->text());
    // The chosen folder is added to what the edit holds now; the folders argument serves only to
    // find where browsing starts.
    edit->setText(platform::ui::ToQString(lists.AddFolderToList(text, browser.m_strFolder)));
}

// Sets refusal on every path through the function: a message id together with the unchanged path,
// or null together with the normalised path. The caller must therefore test refusal, not the
// returned text, and must pass a valid pointer.
std::string CheckBitmap(const std::string& path, bool driveFirst, const char** refusal) {
    CQVXDataInput input;
    const bool drive = input.DrvCheck(path) != 0;
    // Both orders demand a drive; driveFirst only decides which message wins when a path fails
    // both checks. A missing file without a drive gives MS_COM_0118 with driveFirst and
    // MS_ADM_0107 without it.
    if (driveFirst && !drive) {
        *refusal = "MS_COM_0118";
        return path;
    }
    if (!platform::fs::Exists(path) || platform::fs::IsFolder(path)) {
        *refusal = "MS_ADM_0107";
        return path;
    }
    if (!drive) {
        *refusal = "MS_COM_0118";
        return path;
    }
    std::string folder, name, trimmed;
    GetPathname(path, folder);
    GetFilename(path, name);
    TrimLastSeparator(folder, trimmed);
    input.DeleteFrontRearSpace(trimmed);
    // The folder is tested again because trimming may have changed it. An empty one stands for the
    // root, and the return below then gives "/" plus the file name.
    if (!IsFolderExist(trimmed.empty() ? std::string("/") : trimmed)) {
        *refusal = "MS_ADM_0107";
        return path;
    }
    *refusal = nullptr;
    return trimmed + "/" + name;
}

}  // namespace QVXImagePaths
