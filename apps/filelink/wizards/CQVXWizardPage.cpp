// Shared helpers of the wizard pages.
#include "apps/filelink/wizards/CQVXWizardPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"
#include "apps/filelink/wizards/CQVXWizardSheet.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/ui/control_id.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

// Gives wizard pages one way to reach the application, its shared output record, the message
// catalogue and the sheet that holds them. Pages read and write the record through Info, and
// address their controls by number through helpers that mostly tolerate a missing control. Calls
// to the sheet take effect only once the page sits in one, and the help functions also need that
// sheet to be a CQVXWizardSheet.
CQVXWizardPage::CQVXWizardPage(int templateId, const std::string& title) : PropertyPage(templateId, title) {
    SetHelpButton(true);
}

// The application object must exist before this is called, as the pointer is not checked; Info and
// Message rely on it too.
CQVFILELINKApp& CQVXWizardPage::App() const {
    return *CQVFILELINKApp::GetApp();
}

CQVXOutInfomation& CQVXWizardPage::Info() const {
    return App().m_OutInfo;
}

// Returns 0 when there is no catalogue, so callers must not take 0 for a button pressed.
int CQVXWizardPage::Message(const std::string& id) const {
    return App().m_pMessageMap ? App().m_pMessageMap->ShowMessageWindow(id) : 0;
}

int CQVXWizardPage::Message(const std::string& id, const std::string& text) const {
    return App().m_pMessageMap ? App().m_pMessageMap->ShowMessageWindow(id, text) : 0;
}

// The template overload ends up here: for byte arguments this non-template version is preferred,
// so its inner call does not recurse. Both settings are left untouched unless the dialog ends with
// OK.
bool CQVXWizardPage::AskNameMethod(const std::string& caption, int maskStatus, uint8_t& fileName,
                                   uint8_t& copyName) {
    CQVXDods541Dlg dialog(nullptr);
    dialog.Set_Caption(caption);
    dialog.Set_Button(fileName, copyName);
    dialog.Set_MuskStatus(maskStatus);
    if (dialog.DoModal() != platform::ui::IDOK) return false;
    fileName = dialog.Get_fpout();
    copyName = dialog.Get_entry();
    return true;
}

void CQVXWizardPage::StoreConversionBoxes(int commentId, int japaneseId) {
    // IsEnabled comes first because it is false for a missing control, which keeps GetDlgItem's
    // result from being used when null. isHidden tests the box's own hidden state, so a box on a
    // page that is not showing at the moment still counts.
    const auto usable = [this](int id) {
        return IsEnabled(id) && !GetDlgItem(id)->isHidden() && IsChecked(id);
    };
    Info().m_bCommentOutput = usable(commentId) ? 1 : 0;
    // Stored as 2 for on and 1 for off, unlike the 1 and 0 of the comment flag, so the record's
    // initial 0 stays distinct from a stored "off".
    Info().m_nJapaneseName = usable(japaneseId) ? 2 : 1;
}

void CQVXWizardPage::BuildConditionPage(int headingId, int kindId, int conditionId, int fileNameId,
                                        int methodId, int optionsId) {
    using platform::ui::MakeControl;
    auto* heading = MakeControl<QLabel>(this, headingId);
    heading->setWordWrap(true);
    auto* kind = MakeControl<QLabel>(this, kindId);
    auto* condition = MakeControl<QLineEdit>(this, conditionId);
    condition->setMaxLength(256);
    // A mnemonic in the kind's text, which is set elsewhere, moves the focus to the edit.
    kind->setBuddy(condition);
    auto* fileName = MakeControl<QCheckBox>(this, fileNameId, QString::fromUtf8("ファイル名を出力する(&F)"));
    auto* method = MakeControl<QPushButton>(this, methodId, QString::fromUtf8("生成名称指定(&O)..."));
    // The kind names the condition above its edit.
    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(kind);
    inner->addWidget(condition);
    auto* names = new QHBoxLayout;
    names->addWidget(fileName);
    names->addStretch(1);
    names->addWidget(method);
    inner->addLayout(names);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(group);
    if (optionsId != 0) {
        auto* options = MakeControl<QPushButton>(this, optionsId, QString::fromUtf8("オプション(&P)..."));
        auto* more = new QHBoxLayout;
        more->addStretch(1);
        more->addWidget(options);
        layout->addLayout(more);
    }
    layout->addStretch(1);
}

void CQVXWizardPage::SetButtons(unsigned flags) {
    // Ignored while the page is not in a sheet.
    if (GetSheet()) GetSheet()->SetWizardButtons(flags);
}

void CQVXWizardPage::SetHelpNumber(int design, int list, int examine) {
    // Each sheet keeps its own number.
    const int family = Info().m_nDocFamily;
    // Any other family leaves the sheet's number as it was.
    if (family < 1 || family > 3) return;
    if (auto* sheet = dynamic_cast<CQVXWizardSheet*>(GetSheet()))
        sheet->m_nCurrentPage = family == 1 ? design : family == 2 ? list : examine;
}

bool CQVXWizardPage::ForwardHelp(unsigned families) {
    // The mask has one bit per family: 6 (binary 110) admits families 1 and 2 and turns away 3.
    if (!(families & (1u << Info().m_nDocFamily))) return false;
    // True means the sheet took the command, not that a help window opened; OnCommandHelp returns
    // 1 even when it has no topic.
    if (auto* sheet = dynamic_cast<CQVXWizardSheet*>(GetSheet())) return sheet->OnCommandHelp() != 0;
    return false;
}

void CQVXWizardPage::Check(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

bool CQVXWizardPage::IsChecked(int id) const {
    return platform::ui::IsControlChecked(this, id);
}

void CQVXWizardPage::Enable(int id, bool on) {
    // A missing control is ignored, so pages may pass ids that their layout left out.
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

bool CQVXWizardPage::IsEnabled(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

void CQVXWizardPage::Show(int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(on);
}
