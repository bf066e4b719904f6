// The referencing-item condition page: heading and kind from the chosen
// document, the file-name settings of the referencing items, and the
// condition checked and stored at Next (Back keeps it in the edit only).
#include "apps/home/wizards/CQVXSettingExamTerms2.h"

#include <QAbstractButton>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/wizards/QVXExamWizardStrings.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/QVXCrossKind.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/ui/property_sheet.h"

// Takes the search condition of the referencing items and their file-name choice, and writes them
// to the Destination fields of the output settings. OnSetActive derives the referencing kind from
// the chosen document and sets the labels and the file-name controls by it. Both ways out of the
// page go through StorePathForm, but only OnWizardNext checks the condition and replaces
// DestinationConditions.
CQVXSettingExamTerms2::CQVXSettingExamTerms2() : CQVXSettingExamPage(IDD, 190) {}

bool CQVXSettingExamTerms2::OnInitDialog() {
    BuildConditionControls(IDC_HEADING, "YYYYの検索条件を指定してください。", IDC_KIND, "YYYY", IDC_CONDITION,
                           IDC_FILE_NAME, IDC_NAME_SPECIFICATION, 0);
    connect(GetDlgItemAs<QAbstractButton>(IDC_FILE_NAME), &QAbstractButton::clicked, this,
            [this] { OnFileNameCheck(); });
    connect(GetDlgItemAs<QAbstractButton>(IDC_NAME_SPECIFICATION), &QAbstractButton::clicked, this,
            [this] { OnNameSpecification(); });
    if (const CQVXOutInfomation* info = Holder()) ShowConditions(IDC_CONDITION, info->DestinationConditions);
    Check(IDC_FILE_NAME, true);
    Enable(IDC_NAME_SPECIFICATION, true);
    return true;
}

bool CQVXSettingExamTerms2::OnSetActive() {
    Activate(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT, 2);
    // ChosenDocument fills this only when the document has a number; starting from 0 makes the
    // comparison with the two class documents fail otherwise.
    uint32_t number = 0;
    ReferencingKind = QVXCounterKind(ChosenDocument(number));
    const bool classes = ReferencingKind == QVXExamWizardString(193);
    SetText(IDC_HEADING, QVXFormatCatalogueText(QVXExamWizardString(classes ? 195 : 197), {ReferencingKind}));
    SetText(IDC_KIND, classes ? QVXExamWizardString(194) : ReferencingKind);

    const CQVXOutInfomation* info = Holder();
    // Classes as referencing items of classes have no file of their own.
    if (number == kClassToClass || number == kClassToProgram) {
        Check(IDC_FILE_NAME, false);
        Enable(IDC_FILE_NAME, false);
        Enable(IDC_NAME_SPECIFICATION, false);
    } else {
        Enable(IDC_FILE_NAME, true);
        Check(IDC_FILE_NAME, !info || info->DestinationPathForm != 3);
        Enable(IDC_NAME_SPECIFICATION, IsChecked(IDC_FILE_NAME));
    }
    return true;
}

// Writes to the settings at once, without waiting for Next. Ticking resets the path form to 1;
// clearing leaves it alone until StorePathForm turns it into 3.
void CQVXSettingExamTerms2::OnFileNameCheck() {
    CQVXOutInfomation* info = Holder();
    if (!info) return;
    if (IsChecked(IDC_FILE_NAME)) {
        Enable(IDC_NAME_SPECIFICATION, true);
        info->DestinationNameType = 2;
        info->DestinationPathForm = 1;
    } else {
        Enable(IDC_NAME_SPECIFICATION, false);
        info->DestinationNameType = 1;
    }
}

void CQVXSettingExamTerms2::OnNameSpecification() {
    if (CQVXOutInfomation* info = Holder()) AskFileName(info->DestinationPathForm, info->DestinationNameType);
}

// Turns the box into a path form: ticked keeps 1 and makes anything else 2, cleared gives 3.
// OnSetActive reads 3 back as a cleared box, so the choice survives leaving the page. The name
// type is not touched here.
void CQVXSettingExamTerms2::StorePathForm() {
    CQVXOutInfomation* info = Holder();
    if (!info) return;
    if (IsChecked(IDC_FILE_NAME))
        info->DestinationPathForm = info->DestinationPathForm == 1 ? 1 : 2;
    else
        info->DestinationPathForm = 3;
}

int CQVXSettingExamTerms2::OnWizardBack() {
    StorePathForm();
    return 0;
}

int CQVXSettingExamTerms2::OnWizardNext() {
    CQVXOutInfomation* info = Holder();
    if (!info) return -1;
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    StorePathForm();
    // Taken before the checks, so ConditionText may hold a text that was refused.
    ConditionText = EditText(IDC_CONDITION);
    if (ConditionText.empty()) {
        if (app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow("MS_WRK_0110");
        return -1;
    }
    if (!CQVXNameCheck::CheckCondition(QVXExamWizardString(199), ConditionText, app->m_pMessageMap.get())) {
        if (QWidget* edit = GetDlgItem(IDC_CONDITION)) edit->setFocus();
        return -1;
    }
    // Reached only with an accepted condition; until then the previous list stays in the settings.
    info->DestinationConditions.clear();
    CQVXOperateString().StringToArray(ConditionText, &info->DestinationConditions);
    return 0;
}
