// The print manager's printer dialog: the common print dialog as the
// program opens it.
#pragma once

#include "platform/ui/print_dialog.h"

class CQVXPrintDialog : public platform::ui::PrintDialog {
public:
    explicit CQVXPrintDialog(QWidget* parent = nullptr)
        : PrintDialog(false, platform::ui::PD_RETURNDC | platform::ui::PD_HIDEPRINTTOFILE, parent) {}
};
