// File dialog: the current folder as the start of a run without settings.
#include "foundation/message/CQVXFileDialog.h"

#include "platform/fs/path.h"

CQVXFileDialog::CQVXFileDialog(bool openDialog, const char* defaultExtension, const char* fileName,
                               unsigned flags, const char* filter, QWidget* parent)
    : FileDialog(openDialog, defaultExtension, fileName, flags, filter, parent) {}

CQVXFileDialog::~CQVXFileDialog() = default;

int CQVXFileDialog::DoModalEx() {
    if (!GetInitialFolder().empty() || !GetInitialFileName().empty()) return DoModal();
    SetInitialFolder(platform::fs::CurrentFolder());
    int result = DoModal();
    SetInitialFolder(std::string());
    return result;
}
