// The target-item condition page: heading and kind from the chosen
// document, the file-name settings of the target items, and the condition
// checked and stored at Next.
#include "apps/home/wizards/CQVXSettingExamTerms1.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/wizards/CQVXSettingExamCopyDlg.h"
#include "apps/home/wizards/CQVXSettingExamDataItemDlg.h"
#include "apps/home/wizards/CQVXSettingExamFileDlg.h"
#include "apps/home/wizards/QVXExamWizardStrings.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/QVXCrossKind.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/ui/property_sheet.h"

// Takes the search condition of the target items and the choice of whether and how their file
// names are output, and writes both to the output settings reached through Holder(). OnInitDialog
// builds the controls and fills the edit, while OnSetActive works out the heading, kind label and
// button states again from the chosen document. The click handlers change the file-name settings
// at once, but the condition reaches SourceConditions only in OnWizardNext, after its checks.
CQVXSettingExamTerms1::CQVXSettingExamTerms1() : CQVXSettingExamPage(IDD, 189) {}

bool CQVXSettingExamTerms1::OnInitDialog() {
    BuildConditionControls(IDC_HEADING, "XXXX検索条件を指定してください。", IDC_KIND, "データ項目",
                           IDC_CONDITION, IDC_FILE_NAME, IDC_NAME_SPECIFICATION, IDC_TARGET_OPTIONS);
    connect(GetDlgItemAs<QAbstractButton>(IDC_FILE_NAME), &QAbstractButton::clicked, this,
            [this] { OnFileNameCheck(); });
    connect(GetDlgItemAs<QAbstractButton>(IDC_NAME_SPECIFICATION), &QAbstractButton::clicked, this,
            [this] { OnNameSpecification(); });
    connect(GetDlgItemAs<QAbstractButton>(IDC_TARGET_OPTIONS), &QAbstractButton::clicked, this,
            [this] { OnTargetOptions(); });
    // Starting states only: OnSetActive sets these controls again by the kind and the stored path
    // form.
    Check(IDC_FILE_NAME, true);
    Enable(IDC_FILE_NAME, true);
    Enable(IDC_NAME_SPECIFICATION, true);
    if (const CQVXOutInfomation* info = Holder()) ShowConditions(IDC_CONDITION, info->SourceConditions);
    return true;
}

bool CQVXSettingExamTerms1::OnSetActive() {
    Activate(platform::ui::PSWIZB_NEXT, 1);
    uint32_t number = 0;
    const std::string kind = QVXTargetKind(ChosenDocument(number));
    // The class kind has its own heading (196) and a label text (194) that differs from the kind;
    // other kinds use heading 198 and serve as their own label.
    const bool classes = kind == QVXExamWizardString(193);
    SetText(IDC_HEADING, QVXFormatCatalogueText(QVXExamWizardString(classes ? 196 : 198), {kind}));
    SetText(IDC_KIND, classes ? QVXExamWizardString(194) : kind);

    const CQVXOutInfomation* info = Holder();
    // Data items, files and subschemas have no file of their own.
    if (kind == QVXExamWizardString(201) || kind == QVXExamWizardString(203) ||
        kind == QVXExamWizardString(204)) {
        Check(IDC_FILE_NAME, false);
        Enable(IDC_FILE_NAME, false);
        Enable(IDC_NAME_SPECIFICATION, false);
    } else {
        Enable(IDC_FILE_NAME, true);
        // Path form 3 stands for no file name, so 1 and 2 tick the box, as does a page without
        // settings.
        Check(IDC_FILE_NAME, !info || info->SourcePathForm != 3);
        Enable(IDC_NAME_SPECIFICATION, IsChecked(IDC_FILE_NAME));
    }
    // The same three kinds that OnTargetOptions has a dialog for; a kind added there must be added
    // here too.
    Enable(IDC_TARGET_OPTIONS, kind == QVXExamWizardString(201) || kind == QVXExamWizardString(202) ||
                                   kind == QVXExamWizardString(203));
    return true;
}

// Ticking the box puts the path form back to 1, whatever was chosen before. Clearing it changes
// only the name type; the path form becomes 3 in OnWizardNext.
void CQVXSettingExamTerms1::OnFileNameCheck() {
    CQVXOutInfomation* info = Holder();
    if (!info) return;
    if (IsChecked(IDC_FILE_NAME)) {
        Enable(IDC_NAME_SPECIFICATION, true);
        info->SourceNameType = 2;
        info->SourcePathForm = 1;
    } else {
        Enable(IDC_NAME_SPECIFICATION, false);
        info->SourceNameType = 1;
    }
}

void CQVXSettingExamTerms1::OnNameSpecification() {
    if (CQVXOutInfomation* info = Holder()) AskFileName(info->SourcePathForm, info->SourceNameType);
}

void CQVXSettingExamTerms1::OnTargetOptions() {
    uint32_t number = 0;
    const std::string kind = QVXTargetKind(ChosenDocument(number));
    if (kind == QVXExamWizardString(202)) {
        CQVXSettingExamCopyDlg dlg(nullptr);
        dlg.DoModal();
    } else if (kind == QVXExamWizardString(201)) {
        CQVXSettingExamDataItemDlg dlg(nullptr);
        dlg.DoModal();
    } else if (kind == QVXExamWizardString(203)) {
        CQVXSettingExamFileDlg dlg(nullptr);
        dlg.DoModal();
    }
}

// Returns -1 on each refusal and 0 once the condition is stored.
int CQVXSettingExamTerms1::OnWizardNext() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    CQVXOutInfomation* info = Holder();
    if (!info) return -1;
    // The file-name settings are kept even when the condition is refused.
    if (IsChecked(IDC_FILE_NAME)) {
        info->SourceNameType = 2;
        // Form 1 stays 1 and any other value becomes 2, so a ticked box never leaves 3 behind.
        info->SourcePathForm = info->SourcePathForm == 1 ? 1 : 2;
    } else {
        info->SourceNameType = 1;
        info->SourcePathForm = 3;
    }
    ConditionText = EditText(IDC_CONDITION);
    if (ConditionText.empty()) {
        if (app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow("MS_WRK_0109");
        return -1;
    }
    if (!CQVXNameCheck::CheckCondition(QVXExamWizardString(200), ConditionText, app->m_pMessageMap.get())) {
        if (QWidget* edit = GetDlgItem(IDC_CONDITION)) edit->setFocus();
        return -1;
    }
    // Emptied only after the check has passed, so a refused text leaves the earlier list as it
    // was.
    info->SourceConditions.clear();
    CQVXOperateString().StringToArray(ConditionText, &info->SourceConditions);
    return 0;
}
