// Option dialog of the program list.
#include "apps/filelink/wizards/CQVXProgramDlg.h"

#include <QRadioButton>

#include "apps/common/QVXListOptionControls.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"

namespace {
// Turns a choice between main programs only and all programs, plus a dependent box for external
// main programs, into two flags of the shared record. LoadControls sets the controls from the
// flags and StoreControls writes both back. In between, the click handlers change only whether the
// external box is usable.
constexpr QVXListOptions::ProgramIds kIds = {CQVXProgramDlg::IDC_MAIN_ONLY, CQVXProgramDlg::IDC_EXTERNAL_MAIN,
                                             CQVXProgramDlg::IDC_ALL};
}  // namespace

CQVXProgramDlg::CQVXProgramDlg(QWidget* parent)
    : CQVXListOptionDlg(parent, IDD, "オプション（プログラム一覧）", "HP_WRK_0607") {}

void CQVXProgramDlg::BuildControls(QBoxLayout* layout) {
    QVXListOptions::BuildProgramControls(this, layout, kIds, false);
    connect(GetDlgItemAs<QRadioButton>(IDC_MAIN_ONLY), &QRadioButton::clicked, this,
            [this] { OnMainOnly(); });
    connect(GetDlgItemAs<QRadioButton>(IDC_ALL), &QRadioButton::clicked, this, [this] { OnAll(); });
}

// A null list pointer counts the same as an empty list.
bool CQVXProgramDlg::HasMainPrograms() const {
    const std::vector<std::string>* list = Info().m_pMainProgramList;
    return list && !list->empty();
}

void CQVXProgramDlg::LoadControls() {
    const CQVXOutInfomation& info = Info();
    const bool mainOnly = info.m_bMainProgramOnly == 1;
    QVXListOptions::ShowProgramScope(this, kIds, mainOnly);
    // A stored external choice is shown usable even without a main-program list; otherwise the box
    // needs one.
    if (mainOnly && info.m_bExternalMainProgram == 1) {
        Check(IDC_EXTERNAL_MAIN, true);
        Enable(IDC_EXTERNAL_MAIN, true);
    } else {
        Check(IDC_EXTERNAL_MAIN, false);
        Enable(IDC_EXTERNAL_MAIN, mainOnly && HasMainPrograms());
    }
}

// The box keeps its mark, which is still there on going back to IDC_MAIN_ONLY.
void CQVXProgramDlg::OnAll() {
    Enable(IDC_EXTERNAL_MAIN, false);
}

void CQVXProgramDlg::OnMainOnly() {
    if (HasMainPrograms()) Enable(IDC_EXTERNAL_MAIN, true);
}

void CQVXProgramDlg::StoreControls() {
    CQVXOutInfomation& info = Info();
    if (QVXListOptions::MainProgramsOnlyChosen(this, kIds)) {
        info.m_bMainProgramOnly = 1;
        info.m_bExternalMainProgram = IsChecked(IDC_EXTERNAL_MAIN) ? 1 : 0;
    } else {
        info.m_bMainProgramOnly = 0;
        // Cleared whatever the box's mark, as LoadControls reads this flag only together with
        // m_bMainProgramOnly.
        info.m_bExternalMainProgram = 0;
    }
}
