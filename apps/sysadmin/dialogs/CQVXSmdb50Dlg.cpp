// The call-resolution dialog of the system management program.
#include "apps/sysadmin/dialogs/CQVXSmdb50Dlg.h"

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/dialogs/QVXSmdbDialog.h"

namespace {

// Connects the shared call-resolution dialog to this program by giving it the application's
// message and help maps and this program's control ids. The maps stay owned by the application;
// both lookups give null when there is no application object.
const CQVXMessageInformationMap* Messages() {
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    return app ? app->m_pMessageMap.get() : nullptr;
}

const CQVXMessageInformationMap* Help() {
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    return app ? app->m_pHelpMap.get() : nullptr;
}

// The base class finds its controls through these ids.
CQVXCallSolutionDlgIds SysAdminIds() {
    CQVXCallSolutionDlgIds ids;
    ids.dialog = CQVXSmdb50Dlg::IDD;
    ids.program = CQVXSmdb50Dlg::IDC_PROGRAM;
    ids.ident = CQVXSmdb50Dlg::IDC_IDENT;
    ids.subProgram = CQVXSmdb50Dlg::IDC_SUBPROGRAM;
    ids.help = IDC_SMDB_HELP;
    return ids;
}

}  // namespace

CQVXSmdb50Host::CQVXSmdb50Host() : m_Host(Messages(), Help()) {}

CQVXSmdb50Dlg::CQVXSmdb50Dlg(QWidget* parent) : CQVXCallSolutionDlg(&m_Host, parent, SysAdminIds()) {}
