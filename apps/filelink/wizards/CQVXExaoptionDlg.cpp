// Detail dialog of the investigation option page.
#include "apps/filelink/wizards/CQVXExaoptionDlg.h"

#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"

// Edits two values of the output-information record, the cross-reference line-number setting and
// the copy-expansion setting, through a shared form object. Initialisation builds the form, works
// out whether the expansion choice is offered and loads the record into it. Only OnOK writes back,
// so leaving by another way keeps the record as it was.
CQVXExaoptionDlg::CQVXExaoptionDlg(QWidget* parent)
    : CQVXExaDialog(parent, IDD, "出力詳細指定", "HP_WRK_0711", IDC_HELP),
      m_Form(*this, {IDC_LINE_NUMBER, IDC_BEFORE, IDC_AFTER}, false) {}

bool CQVXExaoptionDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_Form.Build(layout);
    AddButtons(layout);

    const CQVXOutInfomation& info = Info();
    std::string document;
    int number = 0;
    CQVXExamineSheet::GetLastOutputDocument(document, number);
    // Depends on the last output document's number and the counterpart file-name setting; the
    // document text is fetched but not used.
    m_bExpandChoice =
        CQVXExamDetailForm::ExpandChoiceFor(static_cast<uint32_t>(number), info.m_nCounterFileNameOut) ? 1
                                                                                                       : 0;
    m_Form.Load({info.m_nCrossLineNumber, info.m_nCrossCopyExpand}, m_bExpandChoice == 1);
    return true;
}

void CQVXExaoptionDlg::OnLineNumberCheck() {
    m_Form.OnLineNumberCheck();
}

void CQVXExaoptionDlg::OnOK() {
    CQVXOutInfomation& info = Info();
    // Starting from the record's values means a field that Read leaves alone is stored back
    // unchanged.
    CQVXExamDetailForm::Values values{info.m_nCrossLineNumber, info.m_nCrossCopyExpand};
    m_Form.Read(values);
    info.m_nCrossLineNumber = values.lineNumber;
    info.m_nCrossCopyExpand = values.copyExtraction;
    EndDialog(platform::ui::IDOK);
}
