// The about box of the system management program: the product line and the
// caption of the installed edition, the program icon and OK; F1 opens the
// program's help.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"

class CQVXAboutDlg : public platform::ui::Dialog {
public:
    enum { IDD = 114 };

    CQVXAboutDlg(QWidget* parent, uint8_t productType);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    uint8_t m_nProductType = 0;
};
