// Option dialog of the file list (dialog 1518): whether display, print and
// report files are listed, and how the files are gathered.
#pragma once

#include "apps/filelink/wizards/CQVXListOptionDlg.h"

class CQVXFileDlg : public CQVXListOptionDlg {
public:
    enum { IDD = 1518 };
    enum ControlId {
        IDC_DISPLAY_FILES = 1600,
        IDC_BY_FILE_NAME = 1548,
        IDC_BY_EXTERNAL_NAME = 1549,
        IDC_NOT_GATHERED = 1550
    };

    explicit CQVXFileDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
