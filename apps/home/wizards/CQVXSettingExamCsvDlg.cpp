// CSV format: preset from the output settings; OK checks both limits before
// it stores anything.
#include "apps/home/wizards/CQVXSettingExamCsvDlg.h"

#include <QVBoxLayout>

#include "apps/home/wizards/CQVXOutInfomation.h"

// Connects the shared CSV form to the output settings, loading both limits, their switches and the
// header choice on opening and storing them on OK. The check boxes' handlers pass straight to the
// form, which also decides whether the entered values are accepted.
CQVXSettingExamCsvDlg::CQVXSettingExamCsvDlg(QWidget* parent)
    : CQVXSettingExamDialog(parent, IDD, "CSV形式指定", "HP_WRK_0713"),
      m_Form(*this,
             {IDC_ITEM_LIMIT, IDC_ITEM_MAXIMUM, IDC_ITEM_SPIN, IDC_DELIMITER_LIMIT, IDC_DELIMITER_MAXIMUM,
              IDC_DELIMITER_SPIN, IDC_OUTPUT_HEADER},
             true) {}

bool CQVXSettingExamCsvDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    if (const CQVXOutInfomation* info = Holder())
        m_Form.Load({info->ItemLimitOn, info->ItemLimit, info->DelimiterLimitOn, info->DelimiterLimit,
                     info->OutputHeader});
    return true;
}

void CQVXSettingExamCsvDlg::OnItemLimitCheck() {
    m_Form.OnItemLimitCheck();
}

void CQVXSettingExamCsvDlg::OnDelimiterLimitCheck() {
    m_Form.OnDelimiterLimitCheck();
}

void CQVXSettingExamCsvDlg::OnOK() {
    CQVXOutInfomation* info = Holder();
    CQVXExamCsvForm::Values values;
    // Seeding with the stored settings means that a field the form does not overwrite goes back
    // with its old value.
    if (info)
        values = {info->ItemLimitOn, info->ItemLimit, info->DelimiterLimitOn, info->DelimiterLimit,
                  info->OutputHeader};
    // A refused limit leaves every setting as it was.
    if (!m_Form.Accept(values)) return;
    // The five settings are written together after acceptance. Without an application there is
    // nowhere to store them, and the dialog just closes.
    if (info) {
        info->ItemLimit = values.itemLimit;
        info->DelimiterLimit = values.delimiterLimit;
        info->ItemLimitOn = values.itemLimitOn;
        info->DelimiterLimitOn = values.delimiterLimitOn;
        info->OutputHeader = values.header;
    }
    EndDialog(platform::ui::IDOK);
}
