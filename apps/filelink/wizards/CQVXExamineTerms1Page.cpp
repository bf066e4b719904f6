// Target-item condition page of the investigation wizard.
#include "apps/filelink/wizards/CQVXExamineTerms1Page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXExacopyDlg.h"
#include "apps/filelink/wizards/CQVXExadataitemDlg.h"
#include "apps/filelink/wizards/CQVXExafileDlg.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/QVXExamineStrings.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXOperateString.h"
#include "platform/text/sjis.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

// Collects the search condition for the target item and the options that belong to its kind. On
// activation the page derives the kind from the last chosen document, adapts headings and buttons
// to it, and resets the record's options if the document is a new one. The file name choice is
// stored on both Back and Next, while the condition is checked and split into the record only on
// Next. The option dialogs opened from here work on the same record.
CQVXExamineTerms1Page::CQVXExamineTerms1Page(const std::string& title) : CQVXWizardPage(IDD, title) {}

bool CQVXExamineTerms1Page::OnInitDialog() {
    BuildConditionPage(IDC_HEADING, IDC_KIND, IDC_CONDITION, IDC_FILENAME, IDC_NAME_METHOD, IDC_OPTIONS);
    auto* fileName = GetDlgItemAs<QCheckBox>(IDC_FILENAME);
    auto* method = GetDlgItemAs<QPushButton>(IDC_NAME_METHOD);
    auto* options = GetDlgItemAs<QPushButton>(IDC_OPTIONS);
    connect(fileName, &QCheckBox::clicked, this, [this] { OnFileNameCheck(); });
    connect(method, &QPushButton::clicked, this, [this] { OnNameOutputMethod(); });
    connect(options, &QPushButton::clicked, this, [this] { OnOptions(); });

    Check(IDC_FILENAME, true);
    Enable(IDC_FILENAME, true);
    Enable(IDC_NAME_METHOD, true);
    // Seeds the shared record for the whole wizard run, including the counterpart's codes, so this
    // must not run again after the user has made choices.
    CQVXOutInfomation& info = Info();
    info.m_nTargetFileNameOut = 1;
    info.m_nTargetCopyNameOut = 1;
    info.m_nCounterFileNameOut = 1;
    info.m_nCounterCopyNameOut = 1;
    info.m_nCrossLineNumber = 1;
    info.m_nCrossCopyExpand = 2;
    info.m_nCsvMaxColumns = 150;
    info.m_nCsvMaxLines = 1000;
    info.m_bCsvLineLimit = 0;
    info.m_bCsvColumnLimit = 0;
    info.m_bCsvHeader = 1;
    // An empty name marks the options as belonging to no document, so the first activation with a
    // chosen document makes ResetOptions apply the defaults for its kind.
    info.m_strCrossDocument.clear();
    return true;
}

// Looks the document up anew on each call. With nothing chosen, the kind is whatever QVXTargetKind
// gives for an empty name.
std::string CQVXExamineTerms1Page::TargetKind() const {
    std::string name;
    int number = 0;
    CQVXExamineSheet::GetLastOutputDocument(name, number);
    return QVXTargetKind(name);
}

// Static, so it can be used without a page; it therefore goes to the application's record
// directly.
bool CQVXExamineTerms1Page::ResetOptions(const std::string& document) {
    CQVXOutInfomation& info = CQVFILELINKApp::GetApp()->m_OutInfo;
    // Coming back to the page with the same document keeps the options the user has set; only a
    // different name goes on to the defaults.
    if (info.m_strCrossDocument == document) return false;
    QVXSetCrossKindDefaults(info, QVXTargetKind(document));
    info.m_nCrossLineNumber = 1;
    info.m_nCrossCopyExpand = 2;
    info.m_nCsvMaxColumns = 150;
    info.m_nCsvMaxLines = 1000;
    info.m_bCsvLineLimit = 0;
    info.m_bCsvColumnLimit = 0;
    info.m_bCsvHeader = 1;
    // Remembering the name is what makes the next call with it return false.
    info.m_strCrossDocument = document;
    return true;
}

bool CQVXExamineTerms1Page::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(0, 0, 3);
    std::string document;
    int number = 0;
    CQVXExamineSheet::GetLastOutputDocument(document, number);
    const std::string kind = QVXTargetKind(document);
    // Class methods get their own heading, and the kind label then shows only the class text
    // instead of the full kind.
    const bool classes = kind == QVXExamineString(IDS_EXA_KIND_CLASS_METHOD);
    if (auto* heading = GetDlgItemAs<QLabel>(IDC_HEADING))
        heading->setText(platform::ui::ToQString(QVXFormatCatalogueText(
            QVXExamineString(classes ? IDS_EXA_TARGET_CLASS_HEADING : IDS_EXA_TARGET_HEADING), {kind})));
    if (auto* label = GetDlgItemAs<QLabel>(IDC_KIND))
        label->setText(platform::ui::ToQString(classes ? QVXExamineString(IDS_EXA_KIND_CLASS) : kind));

    // The box follows the previous document's choice; the reset below
    // only touches the record.
    const bool noFiles = kind == QVXFileLinkString(IDS_FLK_CROSS_DATAITEM) ||
                         kind == QVXFileLinkString(IDS_FLK_CROSS_FILE) ||
                         kind == QVXExamineString(IDS_EXA_KIND_SUBSCHEMA);
    // For these kinds the file name box is cleared and locked, so leaving the page stores 3 in
    // m_nTargetFileNameOut.
    if (noFiles) {
        Check(IDC_FILENAME, false);
        Enable(IDC_FILENAME, false);
    } else {
        Enable(IDC_FILENAME, true);
        // Code 3 stands for an unticked box; 1 and 2 both show it ticked.
        Check(IDC_FILENAME, Info().m_nTargetFileNameOut != 3);
    }
    // Must follow the box update, because the method button is available only while the box is
    // ticked.
    Enable(IDC_NAME_METHOD, IsChecked(IDC_FILENAME));
    // Only the three kinds that OnOptions has a dialog for enable the button; a new kind has to be
    // added in both places.
    Enable(IDC_OPTIONS, kind == QVXFileLinkString(IDS_FLK_CROSS_DATAITEM) ||
                            kind == QVXFileLinkString(IDS_FLK_CROSS_COPY) ||
                            kind == QVXFileLinkString(IDS_FLK_CROSS_FILE));
    ResetOptions(document);
    return true;
}

// Runs on a user click only, since it is connected to clicked; setting the box from OnSetActive
// does not pass through here. Ticking discards an earlier method choice and starts again from file
// code 1 and copy code 2.
void CQVXExamineTerms1Page::OnFileNameCheck() {
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_FILENAME)) {
        Enable(IDC_NAME_METHOD, true);
        info.m_nTargetCopyNameOut = 2;
        info.m_nTargetFileNameOut = 1;
    } else {
        // Only the copy code changes now. The file code becomes 3 when StoreFileNameOut runs on
        // leaving the page.
        Enable(IDC_NAME_METHOD, false);
        info.m_nTargetCopyNameOut = 1;
    }
}

void CQVXExamineTerms1Page::OnNameOutputMethod() {
    CQVXOutInfomation& info = Info();
    AskNameMethod(QVXExamineString(IDS_EXA_NAME_METHOD_CAPTION), 1, info.m_nTargetFileNameOut,
                  info.m_nTargetCopyNameOut);
}

// The kind is determined at the time of the click. Any kind without a dialog falls through and
// nothing opens.
void CQVXExamineTerms1Page::OnOptions() {
    const std::string kind = TargetKind();
    if (kind == QVXFileLinkString(IDS_FLK_CROSS_COPY)) {
        CQVXExacopyDlg dialog(nullptr);
        dialog.DoModal();
    } else if (kind == QVXFileLinkString(IDS_FLK_CROSS_DATAITEM)) {
        CQVXExadataitemDlg dialog(nullptr);
        dialog.DoModal();
    } else if (kind == QVXFileLinkString(IDS_FLK_CROSS_FILE)) {
        CQVXExafileDlg dialog(nullptr);
        dialog.DoModal();
    }
}

// Merges the box with the code already in the record. Ticked, a 1 stays 1 and anything else
// becomes 2, so a 3 left from an unticked box turns into 2; unticked always gives 3.
void CQVXExamineTerms1Page::StoreFileNameOut() {
    CQVXOutInfomation& info = Info();
    if (IsChecked(IDC_FILENAME))
        info.m_nTargetFileNameOut = info.m_nTargetFileNameOut == 1 ? 1 : 2;
    else
        info.m_nTargetFileNameOut = 3;
}

// Back keeps the file name choice but neither reads nor checks the condition, so an unfinished
// entry does not hold the user on the page.
int CQVXExamineTerms1Page::OnWizardBack() {
    StoreFileNameOut();
    return 0;
}

// Returns -1 to stay on the page and 0 to go on. The file name choice is stored before the checks,
// so it is kept even when the condition is refused.
int CQVXExamineTerms1Page::OnWizardNext() {
    StoreFileNameOut();
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_CONDITION))
        m_strCondition = platform::ui::FromQString(edit->text());
    // The comma expression shows the message and then returns -1; the message's own result is
    // dropped.
    if (m_strCondition.empty()) return Message("MS_WRK_0109"), -1;
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    // The message catalogue is passed as a null pointer when there is no application object. After
    // a refusal the focus returns to the edit so the text can be corrected.
    if (!CQVXNameCheck::CheckCondition(QVXExamineString(IDS_EXA_TARGET_LABEL), m_strCondition,
                                       app ? app->m_pMessageMap.get() : nullptr)) {
        if (QWidget* edit = GetDlgItem(IDC_CONDITION)) edit->setFocus();
        return -1;
    }
    CQVXOutInfomation& info = Info();
    // The old list is dropped only after the new text has passed, so a refused entry leaves the
    // earlier conditions in the record.
    info.m_TargetConditions.clear();
    CQVXOperateString().StringToArray(m_strCondition, &info.m_TargetConditions);
    return 0;
}
