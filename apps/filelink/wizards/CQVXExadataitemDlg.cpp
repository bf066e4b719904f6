// Data-item option dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExadataitemDlg.h"

#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

// Lets the user change the data-item options of the output record by way of a shared form. The
// record is read once when the dialog opens and written only after the form accepts the entry on
// OK.
CQVXExadataitemDlg::CQVXExadataitemDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "オプション（データ項目）", "HP_WRK_0705"),
      m_Form(*this, {IDC_REFER, IDC_SET, IDC_AGGREGATE}, false) {}

bool CQVXExadataitemDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    const CQVXOutInfomation& info = Info();
    m_Form.Load({info.m_nDataItemRefer, info.m_nDataItemSet, info.m_nDataItemAggregate});
    return true;
}

// The form's names differ from the record's: reference goes to m_nDataItemRefer and record to
// m_nDataItemAggregate.
void CQVXExadataitemDlg::OnOK() {
    CQVXOutInfomation& info = Info();
    CQVXExamDataItemForm::Values values;
    // A refused entry leaves the method before the first write, so no partial set of options
    // reaches the record and the dialog remains open.
    if (!m_Form.Accept(values)) return;
    info.m_nDataItemRefer = values.reference;
    info.m_nDataItemSet = values.set;
    info.m_nDataItemAggregate = values.record;
    EndDialog(platform::ui::IDOK);
}
