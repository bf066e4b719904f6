// The layout page: the radios preset from the output settings and stored at
// Back and Finish; what the chosen document allows of the layouts and of
// the line numbers.
#include "apps/home/wizards/CQVXSettingExamOption.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/wizards/CQVXSettingExamCsvDlg.h"
#include "apps/home/wizards/CQVXSettingExamOptionDlg.h"
#include "apps/home/wizards/QVXExamWizardStrings.h"
#include "foundation/check/QVXCrossKind.h"
#include "platform/ui/property_sheet.h"

using platform::ui::MakeControl;

// Lets the user pick one of three result layouts and opens the detail and CSV dialogs, which write
// their own settings. The radios are preset once when the page is built, but what the document
// permits is worked out again at each activation, because another document may have been chosen on
// return. The radio choice reaches the settings when the page is left by Back or Finish.
CQVXSettingExamOption::CQVXSettingExamOption() : CQVXSettingExamPage(IDD, 191) {}

bool CQVXSettingExamOption::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    // An id of 0 makes a plain label without a control id, for text that is not looked up later;
    // the labels with ids are enabled and disabled in OnSetActive.
    auto label = [this](int id, const char* text) {
        auto* l = id ? MakeControl<QLabel>(this, id, QString::fromUtf8(text))
                     : new QLabel(QString::fromUtf8(text), this);
        l->setWordWrap(true);
        return l;
    };
    auto button = [this](int id, const char* text) {
        auto* b = MakeControl<QPushButton>(this, id, QString::fromUtf8(text));
        // Keeps Enter from pressing this button, as Qt would do for an auto-default button in a
        // dialog.
        b->setAutoDefault(false);
        auto* row = new QHBoxLayout;
        row->addWidget(b);
        row->addStretch(1);
        // One handler serves both buttons by id. Any id other than the detail button's opens the
        // CSV dialog, so a third button would need its own branch.
        connect(b, &QPushButton::clicked, this, [this, id] {
            if (id == IDC_DETAIL_SETTINGS)
                OnDetailSettings();
            else
                OnCsvSettings();
        });
        return row;
    };
    layout->addWidget(label(0, "調査用資料に関するオプションを設定してください。"));
    auto* group = new QGroupBox(QString::fromUtf8("出力レイアウト指定"), this);
    auto* radios = new QVBoxLayout(group);
    radios->addWidget(
        MakeControl<QRadioButton>(group, IDC_PER_RESULT, QString::fromUtf8("調査結果毎に出力する。(&A)")));
    radios->addWidget(MakeControl<QRadioButton>(
        group, IDC_ONE_TO_ONE, QString::fromUtf8("対象項目と被対象項目の関係が1対1で出力する。(&O)")));
    radios->addWidget(MakeControl<QRadioButton>(
        group, IDC_ONE_TO_MANY, QString::fromUtf8("対象項目と被対象項目の関係が1対複数で出力する。(&C)")));
    layout->addWidget(group);
    layout->addWidget(label(IDC_DETAIL_TEXT, "出力に対する詳細設定を行う場合は、指定してください。"));
    layout->addLayout(button(IDC_DETAIL_SETTINGS, "詳細設定(&H)..."));
    layout->addWidget(
        label(IDC_CSV_TEXT, "出力先CSVファイルの形式に対する設定を行う場合は、指定してください。"));
    layout->addLayout(button(IDC_CSV_SETTINGS, "CSV設定(&V)..."));
    layout->addStretch(1);

    const CQVXOutInfomation* info = Holder();
    const int layoutChoice = info ? info->OutputLayout : 0;
    // The stored value 1, 2 or 3 selects the radio in that order, so 2 checks one to one. For
    // another value, such as the initial 0, no radio is preset, and StoreLayout keeps the value
    // until the user picks one.
    if (layoutChoice >= 1 && layoutChoice <= 3) {
        Check(IDC_PER_RESULT, layoutChoice == 1);
        Check(IDC_ONE_TO_ONE, layoutChoice == 2);
        Check(IDC_ONE_TO_MANY, layoutChoice == 3);
    }
    return true;
}

bool CQVXSettingExamOption::OnSetActive() {
    Activate(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH, 3);
    // Stays 0 when no document is chosen, as ChosenDocument then leaves it alone.
    uint32_t number = 0;
    const std::string referencing = QVXCounterKind(ChosenDocument(number));
    CQVXOutInfomation* info = Holder();
    if (referencing == QVXExamWizardString(202)) {
        // Towards copy libraries: neither one to many nor line numbers.
        if (IsChecked(IDC_ONE_TO_MANY)) Check(IDC_PER_RESULT, true);
        // Done after the selection has moved to the first radio; a disabled radio left checked
        // would still be stored as layout 3.
        Check(IDC_ONE_TO_MANY, false);
        Enable(IDC_ONE_TO_MANY, false);
        Enable(IDC_DETAIL_SETTINGS, false);
        Enable(IDC_DETAIL_TEXT, false);
        // Written at once on activation, since the button to the dialog that edits this setting
        // has just been disabled.
        if (info) info->LineNumber = 3;
    } else {
        // Undoes the restrictions of an earlier activation with another document.
        Enable(IDC_ONE_TO_MANY, true);
        Enable(IDC_DETAIL_SETTINGS, true);
        Enable(IDC_DETAIL_TEXT, true);
        // These two documents keep the one-to-many layout but lose the line number details.
        if (number == kClassToClass || number == kClassToProgram) {
            Enable(IDC_DETAIL_SETTINGS, false);
            Enable(IDC_DETAIL_TEXT, false);
            if (info) info->LineNumber = 3;
        }
    }
    return true;
}

void CQVXSettingExamOption::StoreLayout() {
    CQVXOutInfomation* info = Holder();
    if (!info) return;
    if (IsChecked(IDC_PER_RESULT))
        info->OutputLayout = 1;
    else if (IsChecked(IDC_ONE_TO_ONE))
        info->OutputLayout = 2;
    else if (IsChecked(IDC_ONE_TO_MANY))
        info->OutputLayout = 3;
}

int CQVXSettingExamOption::OnWizardBack() {
    StoreLayout();
    return 0;
}

bool CQVXSettingExamOption::OnWizardFinish() {
    StoreLayout();
    return true;
}

void CQVXSettingExamOption::OnDetailSettings() {
    // The dialog stores its values itself on OK, so the result of DoModal is not needed.
    CQVXSettingExamOptionDlg dlg(nullptr);
    dlg.DoModal();
}

void CQVXSettingExamOption::OnCsvSettings() {
    CQVXSettingExamCsvDlg dlg(nullptr);
    dlg.DoModal();
}
