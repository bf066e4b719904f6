// Options dialog of the file list in the list output wizard (dialog 183):
// whether display, print and report files are listed, and how the files
// are gathered.
#pragma once

#include "apps/home/wizards/CQVXSettingListDlg.h"

class CQVXSettingListFileDlg : public CQVXSettingListDlg {
public:
    enum { IDD = 183 };
    enum ControlId {
        IDC_DISPLAY_FILES = 1145,
        IDC_BY_FILE_NAME = 1146,
        IDC_BY_EXTERNAL_NAME = 1147,
        IDC_NOT_GATHERED = 1148,
    };

    explicit CQVXSettingListFileDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
