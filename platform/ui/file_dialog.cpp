// File dialog over QFileDialog (Qt's own widget, so that it behaves the same
// under every desktop) with scripted answers.
#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/fs/path.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/script_queue.h"

namespace platform::ui {

namespace {
// Asks for one or more file paths and turns the answer into a result code plus a stored selection.
// The constructor and setters fill one request; DoModal hands it to a queued script or, with a
// user present, to a Qt dialog set up from it. Both kinds of answer pass through the same default
// extension step, and the path getters then read the stored selection. Cancelling leaves the
// selection of an earlier run in place.
ScriptQueue<FileDialogScript>& Scripts() {
    static ScriptQueue<FileDialogScript> scripts;  // test answers, GUI thread only
    return scripts;
}
}  // namespace

void PushFileDialogScript(FileDialogScript script) {
    Scripts().Push(std::move(script));
}
void ClearFileDialogScripts() {
    Scripts().Clear();
}
size_t PendingFileDialogScripts() {
    return Scripts().Pending();
}

// Splits at the bars and pairs the parts as name and patterns: "Images|*.bmp;*.jpg||" gives
// "Images", "*.bmp;*.jpg" and two empty parts, and so the one filter "Images (*.bmp *.jpg)".
std::vector<std::string> ConvertFilter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Equality lets an empty last part through; an empty filter yields that one part, hence no
    // pair and no filters.
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
        std::string patterns = parts[i + 1];
        for (char& c : patterns) {
            if (c == ';') c = ' ';
        }
        // A name that already shows its patterns keeps them once.
        const bool shown = parts[i].find("(" + patterns + ")") != std::string::npos ||
                           parts[i].find("(" + parts[i + 1] + ")") != std::string::npos;
        out.push_back(shown ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return out;
}

FileDialog::FileDialog(bool openDialog, const char* defaultExtension, const char* fileName, unsigned flags,
                       const char* filter, QWidget* parent)
    : m_parent(parent) {
    m_request.openDialog = openDialog;
    // A null argument leaves its field empty; a std::string must not be assigned a null pointer.
    if (defaultExtension) m_request.defaultExtension = defaultExtension;
    if (fileName) m_request.fileName = fileName;
    if (filter) m_request.filter = filter;
    m_request.flags = flags;
}

FileDialog::~FileDialog() = default;

// With "txt" as the default, "report" becomes "report.txt" while "report.csv" stays as it is.
std::string FileDialog::WithDefaultExtension(const std::string& path) const {
    if (m_request.defaultExtension.empty() || !platform::fs::Extension(path).empty()) return path;
    return path + "." + m_request.defaultExtension;
}

int FileDialog::DoModal() {
    std::optional<std::vector<std::string>> chosen;
    // Scripts come before the unattended check, so that tests on the offscreen platform get their
    // answer; unattended without a script, chosen stays unset and counts as Cancel.
    if (std::optional<FileDialogScript> script = Scripts().Take()) {
        chosen = (*script)(m_request);
    } else if (!IsUnattended()) {
        chosen = RunQtDialog();
    }
    if (!chosen || chosen->empty()) return IDCANCEL;
    m_selected.clear();
    for (const std::string& p : *chosen) m_selected.push_back(WithDefaultExtension(p));
    return IDOK;
}

std::optional<std::vector<std::string>> FileDialog::RunQtDialog() {
    QFileDialog dialog(m_parent);
    SetUpQtDialog(dialog);
    if (ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& f : dialog.selectedFiles()) paths.push_back(PathFromQString(f));
    return paths;
}

void FileDialog::SetUpQtDialog(QFileDialog& dialog) const {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(m_request.openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (m_request.openDialog) {
        // Multi-selection is tested first: its mode already accepts existing files only, so
        // OFN_FILEMUSTEXIST adds nothing there.
        if (m_request.flags & OFN_ALLOWMULTISELECT)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else if (m_request.flags & OFN_FILEMUSTEXIST)
            dialog.setFileMode(QFileDialog::ExistingFile);
        else
            dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative of the Win32 flag: without OFN_OVERWRITEPROMPT no question
        // is asked.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_request.flags & OFN_OVERWRITEPROMPT));
    }
    if (!m_request.title.empty()) dialog.setWindowTitle(ToQString(m_request.title));
    QStringList filters;
    for (const std::string& f : ConvertFilter(m_request.filter)) filters << ToQString(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!m_request.initialFolder.empty()) dialog.setDirectory(PathToQString(m_request.initialFolder));
    // Comes after the folder, so that an absolute file name can move the dialog to its own folder.
    if (!m_request.fileName.empty()) dialog.selectFile(PathToQString(m_request.fileName));
}

std::string FileDialog::GetPathName() const {
    return m_selected.empty() ? std::string() : m_selected.front();
}

std::string FileDialog::GetFileName() const {
    return platform::fs::FileName(GetPathName());
}

std::string FileDialog::GetFileExt() const {
    std::string ext = platform::fs::Extension(GetPathName());
    // The extension comes with its dot, which is cut here; substr(1) on an empty string would
    // throw.
    return ext.empty() ? ext : ext.substr(1);
}

std::string FileDialog::GetFileTitle() const {
    return platform::fs::Stem(GetPathName());
}

}  // namespace platform::ui
