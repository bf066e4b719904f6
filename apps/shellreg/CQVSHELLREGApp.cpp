// Start-up of the registration program.
#include "apps/shellreg/CQVSHELLREGApp.h"

#include "apps/shellreg/CQVSHELLREGDlg.h"

bool CQVSHELLREGApp::InitInstance() {
    CQVSHELLREGDlg dialog;
    dialog.DoModal();
    return false;
}
