// CSV format dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExacsvDlg.h"

#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

CQVXExacsvDlg::CQVXExacsvDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "CSV形式指定", "HP_WRK_0713"),
      m_Form(*this,
             {IDC_LINE_LIMIT, IDC_LINES, IDC_LINES_SPIN, IDC_COLUMN_LIMIT, IDC_COLUMNS, IDC_COLUMNS_SPIN,
              IDC_HEADER},
             false) {}

bool CQVXExacsvDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);
    const CQVXOutInfomation& info = Info();
    m_Form.Load({info.m_bCsvLineLimit, info.m_nCsvMaxLines, info.m_bCsvColumnLimit, info.m_nCsvMaxColumns,
                 info.m_bCsvHeader});
    return true;
}

void CQVXExacsvDlg::OnLineLimitCheck() {
    m_Form.OnItemLimitCheck();
}

void CQVXExacsvDlg::OnColumnLimitCheck() {
    m_Form.OnDelimiterLimitCheck();
}

void CQVXExacsvDlg::OnOK() {
    // Both limits are checked before either is stored, so that a refused
    // entry followed by Cancel leaves the record as it was.
    CQVXOutInfomation& info = Info();
    CQVXExamCsvForm::Values values{info.m_bCsvLineLimit, info.m_nCsvMaxLines, info.m_bCsvColumnLimit,
                                   info.m_nCsvMaxColumns, info.m_bCsvHeader};
    if (!m_Form.Accept(values)) return;
    info.m_nCsvMaxLines = values.itemLimit;
    info.m_nCsvMaxColumns = values.delimiterLimit;
    info.m_bCsvLineLimit = values.itemLimitOn;
    info.m_bCsvColumnLimit = values.delimiterLimitOn;
    info.m_bCsvHeader = values.header;
    EndDialog(platform::ui::IDOK);
}
