// About box of the grammar editor (dialog 100).
#pragma once

#include "platform/ui/dialog.h"

class CAboutDlg : public platform::ui::Dialog {
public:
    enum { IDD = 100 };
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
};
