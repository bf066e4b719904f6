// File option dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExafileDlg.h"

#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

// Shows the file options of the output record in a shared form and stores them on OK. The record
// supplies the starting values, and leaving without OK does not run the code that writes them.
CQVXExafileDlg::CQVXExafileDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "オプション（ファイル）", "HP_WRK_0707"),
      m_Form(*this, {IDC_DISPLAY_FILES, IDC_AGGREGATE}, false) {}

bool CQVXExafileDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    const CQVXOutInfomation& info = Info();
    m_Form.Load({info.m_bFileDisplayFiles, info.m_nFileAggregate});
    return true;
}

void CQVXExafileDlg::OnOK() {
    CQVXOutInfomation& info = Info();
    CQVXExamFileForm::Values values;
    // Read gives no result to test, so unlike the copy and data-item dialogs this one stores the
    // values and closes on every OK.
    m_Form.Read(values);
    info.m_bFileDisplayFiles = values.displayFiles;
    // The form's formation value is what the record keeps as m_nFileAggregate.
    info.m_nFileAggregate = values.formation;
    EndDialog(platform::ui::IDOK);
}
