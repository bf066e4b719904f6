// The registration program's window under its help topic: its one dialog.
#include "apps/shellreg/CQVSHELLREGDlg.h"
#include "product/program_tour.h"

void ProgramTour(platform::ui::testing::WindowTour& tour) {
    CQVSHELLREGDlg dialog;
    tour.ModalDialog(CQVSHELLREGDlg::kHelpId, dialog);
}
