// Investigation option page.
#include "apps/filelink/wizards/CQVXExamineOptionPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXExaoptionDlg.h"
#include "apps/filelink/wizards/QVXExamineStrings.h"
#include "platform/ui/property_sheet.h"

using platform::ui::MakeControl;

// Offers three result layouts as radio buttons and a button for the line-number details. Each
// activation looks up the last chosen document again and adapts the controls to it, because the
// user may have gone back and picked another one. The layout reaches the record only on Next,
// whereas the line-number code is fixed during activation when the details cannot be opened.
CQVXExamineOptionPage::CQVXExamineOptionPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

bool CQVXExamineOptionPage::OnInitDialog() {
    auto* group = new QGroupBox(QString::fromUtf8("出力方法"), this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(
        MakeControl<QRadioButton>(group, IDC_PER_RESULT, QString::fromUtf8("調査結果毎に出力する。(&A)")));
    inner->addWidget(MakeControl<QRadioButton>(
        group, IDC_ONE_TO_ONE, QString::fromUtf8("対象項目と被対象項目の関係が1対1で出力する。(&O)")));
    inner->addWidget(MakeControl<QRadioButton>(
        group, IDC_ONE_TO_MANY, QString::fromUtf8("対象項目と被対象項目の関係が1対複数で出力する。(&C)")));
    auto* text = MakeControl<QLabel>(this, IDC_DETAILS_TEXT,
                                     QString::fromUtf8("検索結果の行番号の出力を指定します。"));
    auto* details = MakeControl<QPushButton>(this, IDC_DETAILS, QString::fromUtf8("設定(&H)..."));
    auto* row = new QHBoxLayout;
    row->addWidget(text, 1);
    row->addWidget(details);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(details, &QPushButton::clicked, this, [this] { OnDetails(); });

    // Per-result is the starting choice; later activations keep the user's selection unless the
    // document rules it out.
    Check(IDC_PER_RESULT, true);
    Check(IDC_ONE_TO_ONE, false);
    Check(IDC_ONE_TO_MANY, false);
    return true;
}

bool CQVXExamineOptionPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(0, 0, 5);
    std::string document;
    // Must start at 0: the lookup leaves the number untouched when nothing is chosen, and it is
    // compared below.
    int number = 0;
    CQVXExamineSheet::GetLastOutputDocument(document, number);
    CQVXOutInfomation& info = Info();
    // The test is on the kind of the counterpart item, not the target, and compares catalogue
    // texts, so both sides must come from the same wording.
    if (QVXCounterKind(document) != QVXFileLinkString(IDS_FLK_CROSS_COPY)) {
        // Enabled again first, since an earlier activation for another document may have turned
        // these controls off.
        Enable(IDC_ONE_TO_MANY, true);
        Enable(IDC_DETAILS, true);
        Enable(IDC_DETAILS_TEXT, true);
        // These two documents keep the one-to-many layout but not the details. As the dialog is
        // out of reach, the code is set to 3 here; ResetOptions on the target page puts it back to
        // 1 when another document is chosen.
        if (number == 10630050 || number == 10230060) {
            Enable(IDC_DETAILS, false);
            Enable(IDC_DETAILS_TEXT, false);
            info.m_nCrossLineNumber = 3;
        }
    } else {
        // A selected one-to-many must not stay chosen once it is disabled, so the selection moves
        // to per-result before the button is cleared. A one-to-one choice is left alone.
        if (IsChecked(IDC_ONE_TO_MANY)) Check(IDC_PER_RESULT, true);
        Check(IDC_ONE_TO_MANY, false);
        Enable(IDC_ONE_TO_MANY, false);
        Enable(IDC_DETAILS, false);
        Enable(IDC_DETAILS_TEXT, false);
        info.m_nCrossLineNumber = 3;
    }
    return true;
}

// Stores the layout as 1, 2 or 3 in the order of the buttons; one-to-one, for example, gives 2. If
// no button is checked, the record keeps its earlier value.
int CQVXExamineOptionPage::OnWizardNext() {
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_PER_RESULT))
        info.m_nCrossLayout = 1;
    else if (IsChecked(IDC_ONE_TO_ONE))
        info.m_nCrossLayout = 2;
    else if (IsChecked(IDC_ONE_TO_MANY))
        info.m_nCrossLayout = 3;
    return 0;
}

void CQVXExamineOptionPage::OnDetails() {
    CQVXExaoptionDlg dialog(nullptr);
    dialog.DoModal();
}
