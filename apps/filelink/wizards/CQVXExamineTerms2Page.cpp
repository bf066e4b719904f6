// Counterpart-item condition page of the investigation wizard.
#include "apps/filelink/wizards/CQVXExamineTerms2Page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/QVXExamineStrings.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXOperateString.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

// Collects the search condition for the counterpart item, mirroring the target page but writing
// the counterpart members of the record. Activation derives the counterpart kind from the last
// chosen document and sets the texts and the file name box to suit. It does not reset any options
// itself, because the target page, which comes earlier in the wizard, has already done so for a
// changed document. Next checks the condition and splits it into the record.
CQVXExamineTerms2Page::CQVXExamineTerms2Page(const std::string& title) : CQVXWizardPage(IDD, title) {}

bool CQVXExamineTerms2Page::OnInitDialog() {
    // The last argument is 0 where the target page passes its options button; no options handler
    // is connected here.
    BuildConditionPage(IDC_HEADING, IDC_KIND, IDC_CONDITION, IDC_FILENAME, IDC_NAME_METHOD, 0);
    auto* fileName = GetDlgItemAs<QCheckBox>(IDC_FILENAME);
    auto* method = GetDlgItemAs<QPushButton>(IDC_NAME_METHOD);
    connect(fileName, &QCheckBox::clicked, this, [this] { OnFileNameCheck(); });
    connect(method, &QPushButton::clicked, this, [this] { OnNameOutputMethod(); });

    Check(IDC_FILENAME, true);
    Enable(IDC_NAME_METHOD, true);
    // Only the file code is set here; the counterpart's copy code got its starting value when the
    // target page was initialised.
    Info().m_nCounterFileNameOut = 1;
    return true;
}

bool CQVXExamineTerms2Page::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(0, 0, 4);
    std::string document;
    // Starts at 0 because the lookup does not write it when nothing is chosen; 0 matches neither
    // document number below.
    int number = 0;
    CQVXExamineSheet::GetLastOutputDocument(document, number);
    // Derived again on each activation, so a document changed on an earlier page is picked up.
    m_strCounterKind = QVXCounterKind(document);
    const bool classes = m_strCounterKind == QVXExamineString(IDS_EXA_KIND_CLASS_METHOD);
    if (auto* heading = GetDlgItemAs<QLabel>(IDC_HEADING))
        heading->setText(platform::ui::ToQString(QVXFormatCatalogueText(
            QVXExamineString(classes ? IDS_EXA_COUNTER_CLASS_HEADING : IDS_EXA_COUNTER_HEADING),
            {m_strCounterKind})));
    if (auto* label = GetDlgItemAs<QLabel>(IDC_KIND))
        label->setText(
            platform::ui::ToQString(classes ? QVXExamineString(IDS_EXA_KIND_CLASS) : m_strCounterKind));
    // The same two documents for which the option page locks the line-number details. Here the
    // file name box is cleared and locked, which makes StoreFileNameOut write 3.
    if (number == 10630050 || number == 10230060) {
        Check(IDC_FILENAME, false);
        Enable(IDC_FILENAME, false);
    } else {
        Enable(IDC_FILENAME, true);
        // Restores the box from the record: 3 leaves it unticked, 1 or 2 ticks it. The method
        // button below follows the result.
        Check(IDC_FILENAME, Info().m_nCounterFileNameOut != 3);
    }
    Enable(IDC_NAME_METHOD, IsChecked(IDC_FILENAME));
    return true;
}

// Handles user clicks only. Ticking sets file code 1 and copy code 2 whatever method was chosen
// before; unticking sets copy code 1 and leaves the file code to StoreFileNameOut.
void CQVXExamineTerms2Page::OnFileNameCheck() {
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_FILENAME)) {
        Enable(IDC_NAME_METHOD, true);
        info.m_nCounterCopyNameOut = 2;
        info.m_nCounterFileNameOut = 1;
    } else {
        Enable(IDC_NAME_METHOD, false);
        info.m_nCounterCopyNameOut = 1;
    }
}

void CQVXExamineTerms2Page::OnNameOutputMethod() {
    CQVXOutInfomation& info = Info();
    AskNameMethod(QVXExamineString(IDS_EXA_NAME_METHOD_CAPTION), 1, info.m_nCounterFileNameOut,
                  info.m_nCounterCopyNameOut);
}

// Keeps a 1, turns any other code into 2 while the box is ticked, and writes 3 when it is not.
// After a method choice that left 2 in the record, for instance, a ticked box stores 2 again.
void CQVXExamineTerms2Page::StoreFileNameOut() {
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_FILENAME))
        info.m_nCounterFileNameOut = info.m_nCounterFileNameOut == 1 ? 1 : 2;
    else
        info.m_nCounterFileNameOut = 3;
}

// Saves the box state so that the next activation can restore it; the condition is not checked on
// the way back.
int CQVXExamineTerms2Page::OnWizardBack() {
    StoreFileNameOut();
    return 0;
}

// Works in the order store, read, check, split. A return of -1 keeps the user on the page, with
// the file name choice already stored.
int CQVXExamineTerms2Page::OnWizardNext() {
    StoreFileNameOut();
    // If the edit is not found, the condition already held in m_strCondition is used.
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_CONDITION))
        m_strCondition = platform::ui::FromQString(edit->text());
    if (m_strCondition.empty()) return Message("MS_WRK_0110"), -1;
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    // The label text tells the check which item the condition belongs to; a refusal puts the focus
    // back on the edit.
    if (!CQVXNameCheck::CheckCondition(QVXExamineString(IDS_EXA_COUNTER_LABEL), m_strCondition,
                                       app ? app->m_pMessageMap.get() : nullptr)) {
        if (QWidget* edit = GetDlgItem(IDC_CONDITION)) edit->setFocus();
        return -1;
    }
    CQVXOutInfomation& info = Info();
    // Reached only with an accepted condition, so the conditions of an earlier Next survive a
    // refused entry.
    info.m_CounterConditions.clear();
    CQVXOperateString().StringToArray(m_strCondition, &info.m_CounterConditions);
    return 0;
}
