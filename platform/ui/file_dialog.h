// The common open/save file dialog, with the framework dialog's settings and
// results, answerable by script in tests.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;

namespace platform::ui {

// Option flags with the Win32 values.
enum FileDialogFlags : unsigned {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_CREATEPROMPT = 0x2000,
    OFN_EXPLORER = 0x80000,
};

// What the dialog was asked to show; texts CP932, paths as bytes.
struct FileDialogRequest {
    bool openDialog = true;
    std::string defaultExtension;  // without the dot
    std::string fileName;          // initial name
    std::string initialFolder;
    std::string title;
    std::string filter;  // framework form: "Text (*.txt)|*.txt|All (*.*)|*.*||"
    unsigned flags = 0;
};

// A script returns the chosen paths (several only for a multi-selection), or
// nothing for Cancel.
using FileDialogScript = std::function<std::optional<std::vector<std::string>>(const FileDialogRequest&)>;
void PushFileDialogScript(FileDialogScript script);
void ClearFileDialogScripts();
size_t PendingFileDialogScripts();

// Converts the framework's filter form into Qt name filters
// ("Text (*.txt)|*.txt||" -> {"Text (*.txt) (*.txt)"}).
std::vector<std::string> ConvertFilter(const std::string& filter);

class FileDialog {
public:
    FileDialog(bool openDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
               unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
               QWidget* parent = nullptr);
    virtual ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // IDOK when a file was chosen, IDCANCEL otherwise (also unattended and
    // unscripted).
    virtual int DoModal();

    // The settings of the framework's dialog structure.
    bool IsOpenDialog() const { return m_request.openDialog; }
    const std::string& GetInitialFolder() const { return m_request.initialFolder; }
    void SetInitialFolder(const std::string& folder) { m_request.initialFolder = folder; }
    const std::string& GetInitialFileName() const { return m_request.fileName; }
    void SetInitialFileName(const std::string& name) { m_request.fileName = name; }
    void SetTitle(const std::string& title) { m_request.title = title; }
    unsigned GetFlags() const { return m_request.flags; }
    void SetFlags(unsigned flags) { m_request.flags = flags; }
    const FileDialogRequest& GetRequest() const { return m_request; }

    // Results of the last DoModal that returned IDOK.
    std::string GetPathName() const;   // the first chosen path
    std::string GetFileName() const;   // its last component
    std::string GetFileExt() const;    // its extension without the dot
    std::string GetFileTitle() const;  // its last component without extension
    const std::vector<std::string>& GetSelectedPaths() const { return m_selected; }

    // Sets the Qt dialog up as DoModal shows it: mode, title, filters, folder
    // and file.
    void SetUpQtDialog(QFileDialog& dialog) const;

protected:
    QWidget* GetParentWidget() const { return m_parent; }

private:
    std::optional<std::vector<std::string>> RunQtDialog();
    std::string WithDefaultExtension(const std::string& path) const;

    FileDialogRequest m_request;
    QWidget* m_parent = nullptr;
    std::vector<std::string> m_selected;
};

}  // namespace platform::ui
