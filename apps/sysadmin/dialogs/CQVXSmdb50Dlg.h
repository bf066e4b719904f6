// The call-resolution dialog of the system management program: the shared
// dialog with this program's resource numbers, messages and help.
#pragma once

#include "apps/home/settings/CQVXCallSolutionDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"

// The program's catalogues as the shared dialog's host; set up before the
// dialog base that uses it.
struct CQVXSmdb50Host {
    CQVXSmdb50Host();
    CQVXCatalogueHost m_Host;
};

class CQVXSmdb50Dlg : private CQVXSmdb50Host, public CQVXCallSolutionDlg {
public:
    enum { IDD = 158, IDC_PROGRAM = 647, IDC_IDENT = 649, IDC_SUBPROGRAM = 650 };

    explicit CQVXSmdb50Dlg(QWidget* parent = nullptr);
};
