// The open/save file dialog of every file choice of the programs.
#pragma once

#include "platform/ui/file_dialog.h"

class CQVXFileDialog : public platform::ui::FileDialog {
public:
    CQVXFileDialog(bool openDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                   unsigned flags = platform::ui::OFN_HIDEREADONLY | platform::ui::OFN_OVERWRITEPROMPT,
                   const char* filter = nullptr, QWidget* parent = nullptr);
    ~CQVXFileDialog() override;

    // Without an initial folder and an initial file name the dialog starts in
    // the current folder, for this run only; otherwise as DoModal.
    int DoModalEx();
};
