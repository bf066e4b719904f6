// File options: preset from the output settings, stored on OK.
#include "apps/home/wizards/CQVXSettingExamFileDlg.h"

#include <QVBoxLayout>

#include "apps/home/wizards/CQVXOutInfomation.h"

// Connects the shared file-options form to the output settings, loading both choices on opening
// and storing them on OK. Unlike dialogs whose form can refuse, it reads the controls with no
// check, so OK closes it in every case, even without an application to store to.
CQVXSettingExamFileDlg::CQVXSettingExamFileDlg(QWidget* parent)
    : CQVXSettingExamDialog(parent, IDD, "オプション（ファイル）", "HP_WRK_0707"),
      m_Form(*this, {IDC_DISPLAY_FILES, IDC_FORMATION}, true) {}

bool CQVXSettingExamFileDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    if (const CQVXOutInfomation* info = Holder())
        m_Form.Load({info->SearchDspPrnRepFile, info->FormationCollection});
    return true;
}

void CQVXSettingExamFileDlg::OnOK() {
    CQVXExamFileForm::Values values;
    m_Form.Read(values);
    if (CQVXOutInfomation* info = Holder()) {
        info->SearchDspPrnRepFile = values.displayFiles;
        info->FormationCollection = values.formation;
    }
    EndDialog(platform::ui::IDOK);
}
