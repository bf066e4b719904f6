// Data-item options: preset from the output settings, stored on OK.
#include "apps/home/wizards/CQVXSettingExamDataItemDlg.h"

#include <QVBoxLayout>

#include "apps/home/wizards/CQVXOutInfomation.h"

CQVXSettingExamDataItemDlg::CQVXSettingExamDataItemDlg(QWidget* parent)
    : CQVXSettingExamDialog(parent, IDD, "オプション（データ項目）", "HP_WRK_0705"),
      m_Form(*this, {IDC_REFERENCE_ITEMS, IDC_SET_ITEMS, IDC_RECORD_NAME}, true) {}

bool CQVXSettingExamDataItemDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    if (const CQVXOutInfomation* info = Holder())
        m_Form.Load({info->ReferenceItems, info->SetItems, info->RecordNameCollection});
    return true;
}

void CQVXSettingExamDataItemDlg::OnOK() {
    CQVXOutInfomation* info = Holder();
    if (!info) {
        EndDialog(platform::ui::IDOK);
        return;
    }
    // Starting from the settings spares a false dangling-pointer warning of
    // the compiler; the check replaces all three.
    CQVXExamDataItemForm::Values values{info->ReferenceItems, info->SetItems, info->RecordNameCollection};
    if (!m_Form.Accept(values)) return;
    info->ReferenceItems = values.reference;
    info->SetItems = values.set;
    info->RecordNameCollection = values.record;
    EndDialog(platform::ui::IDOK);
}
