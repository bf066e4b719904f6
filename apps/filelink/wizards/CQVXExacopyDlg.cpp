// Copy-library option dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExacopyDlg.h"

#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

// Edits the four copy-library kinds of the output record through a shared form. OnInitDialog lays
// out the form and fills it from the record, and OnOK writes the accepted values back and closes
// the dialog.
CQVXExacopyDlg::CQVXExacopyDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "オプション（登録集）", "HP_WRK_0706"),
      m_Form(*this, {IDC_COBOL, IDC_FILE, IDC_SCREEN, IDC_FORM}, false) {}

bool CQVXExacopyDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    const CQVXOutInfomation& info = Info();
    // The values are positional, so their order must match the members of the form's Values:
    // COBOL, file, screen, form.
    m_Form.Load({info.m_nCopyKindCobol, info.m_nCopyKindFile, info.m_nCopyKindScreen, info.m_nCopyKindForm});
    return true;
}

void CQVXExacopyDlg::OnOK() {
    CQVXOutInfomation& info = Info();
    CQVXExamCopyForm::Values values;
    // The form fills a local Values first. If it refuses, the method returns before any
    // assignment, so the record is unchanged and the dialog stays open.
    if (!m_Form.Accept(values)) return;
    info.m_nCopyKindCobol = values.cobol;
    info.m_nCopyKindFile = values.file;
    info.m_nCopyKindScreen = values.screen;
    info.m_nCopyKindForm = values.form;
    EndDialog(platform::ui::IDOK);
}
