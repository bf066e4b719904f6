// Output details: preset from the output settings and the chosen document,
// stored on OK.
#include "apps/home/wizards/CQVXSettingExamOptionDlg.h"

#include <QVBoxLayout>

#include "apps/home/wizards/CQVXOutInfomation.h"

// Connects the shared detail form to the output settings: the stored line number and expansion
// choices are loaded on opening and written back on OK. What the form offers for expansion also
// depends on the chosen document and the destination path form.
CQVXSettingExamOptionDlg::CQVXSettingExamOptionDlg(QWidget* parent)
    : CQVXSettingExamDialog(parent, IDD, "出力詳細指定", "HP_WRK_0711"),
      m_Form(*this, {IDC_LINE_NUMBER, IDC_BEFORE_EXPANSION, IDC_AFTER_EXPANSION}, true) {}

bool CQVXSettingExamOptionDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    if (const CQVXOutInfomation* info = Holder()) {
        // Passed on as 0 when no document is chosen.
        uint32_t number = 0;
        // Called for the number; the returned name is not used.
        info->GetSelectedOutputDocument(number);
        m_Form.Load({info->LineNumber, info->CopyExtraction},
                    CQVXExamDetailForm::ExpandChoiceFor(number, info->DestinationPathForm));
    }
    return true;
}

void CQVXSettingExamOptionDlg::OnLineNumberCheck() {
    m_Form.OnLineNumberCheck();
}

void CQVXSettingExamOptionDlg::OnOK() {
    if (CQVXOutInfomation* info = Holder()) {
        // Starts from the stored settings, so a value that Read leaves alone is stored back
        // unchanged.
        CQVXExamDetailForm::Values values{info->LineNumber, info->CopyExtraction};
        m_Form.Read(values);
        info->LineNumber = values.lineNumber;
        info->CopyExtraction = values.copyExtraction;
    }
    EndDialog(platform::ui::IDOK);
}
