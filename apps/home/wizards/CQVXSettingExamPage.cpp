// Shared parts of the investigation wizard's pages.
#include "apps/home/wizards/CQVXSettingExamPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CQVXDods541Dlg.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/wizards/CQVXSettingWizardSheet.h"
#include "apps/home/wizards/QVXExamWizardStrings.h"
#include "foundation/check/CQVXOperateString.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

// Gives the wizard's pages their common ground: finding the chosen document, telling the sheet
// which buttons and help page apply, and building and filling the search condition controls. A
// page builds its controls first and then reaches them by the same ids through the text helpers.
// Work that needs the wizard sheet is skipped when the page sits in another kind of sheet.
CQVXSettingExamPage::CQVXSettingExamPage(int templateId, int titleId)
    : CQVXSettingWizardPage(templateId, QVXExamWizardString(titleId)) {
    SetHelpButton(true);
}


// Without an application the name is empty and number keeps the caller's value, just as when no
// document is chosen.
std::string CQVXSettingExamPage::ChosenDocument(uint32_t& number) {
    const CQVXOutInfomation* info = Holder();
    return info ? info->GetSelectedOutputDocument(number) : std::string();
}

// Sets the state for the page being shown; the sheet is shared by its pages, so each page has to
// set its own buttons and help page on activation.
void CQVXSettingExamPage::Activate(unsigned buttons, uint8_t helpPage) {
    if (auto* sheet = dynamic_cast<CQVXSettingWizardSheet*>(GetSheet())) {
        sheet->SetWizardButtons(buttons);
        sheet->HelpPage = helpPage;
    }
}

// Hands the request to the sheet, which holds the help page set by Activate; returns false when
// there is no such sheet.
bool CQVXSettingExamPage::OnCommandHelp() {
    auto* sheet = dynamic_cast<CQVXSettingWizardSheet*>(GetSheet());
    if (!sheet) return false;
    sheet->OnCommandHelp();
    return true;
}

bool CQVXSettingExamPage::AskFileName(uint8_t& pathForm, uint8_t& nameType) {
    return AskFileNameMethod(QVXExamWizardString(205), 1, pathForm, nameType);
}

void CQVXSettingExamPage::BuildConditionControls(int headingId, const char* headingUtf8, int kindId,
                                                 const char* kindUtf8, int editId, int fileNameId,
                                                 int methodId, int optionsId) {
    // Installs the page's top-level layout. A Qt widget takes one such layout, so a page calls
    // this once and must not create its own as well.
    auto* layout = new QVBoxLayout(this);
    auto* heading = MakeControl<QLabel>(this, headingId, QString::fromUtf8(headingUtf8));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* conditionRow = new QHBoxLayout;
    conditionRow->addWidget(new QLabel(QString::fromUtf8("検索条件："), this));
    conditionRow->addWidget(MakeControl<QLabel>(this, kindId, QString::fromUtf8(kindUtf8)));
    conditionRow->addStretch(1);
    layout->addLayout(conditionRow);
    auto* edit = MakeControl<QLineEdit>(this, editId);
    // Qt counts characters here, not bytes, and applies the limit to text set by code too: a
    // condition text of 300 characters would be shown cut to 256.
    edit->setMaxLength(256);
    layout->addWidget(edit);

    auto* group = new QGroupBox(QString::fromUtf8("ファイル出力指定"), this);
    auto* names = new QHBoxLayout(group);
    names->addWidget(
        MakeControl<QCheckBox>(group, fileNameId, QString::fromUtf8("ファイル名を出力する(&F)")));
    names->addStretch(1);
    auto* method = MakeControl<QPushButton>(group, methodId, QString::fromUtf8("生成名称指定(&O)..."));
    method->setAutoDefault(false);
    names->addWidget(method);
    layout->addWidget(group);

    // An optionsId of 0 means a page without special options, which gets neither the note nor the
    // button.
    if (optionsId != 0) {
        auto* note = new QLabel(
            QString::fromUtf8("選択された調査用資料によっては、固有のオプションが指定できます。"), this);
        note->setWordWrap(true);
        layout->addWidget(note);
        auto* row = new QHBoxLayout;
        auto* options = MakeControl<QPushButton>(this, optionsId, QString::fromUtf8("オプション(&P)..."));
        options->setAutoDefault(false);
        row->addWidget(options);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
}

// Joins the list into a single text, because the conditions share one edit field.
void CQVXSettingExamPage::ShowConditions(int editId, const std::vector<std::string>& conditions) {
    std::string text;
    CQVXOperateString().ArrayToString(&conditions, text);
    SetText(editId, text);
}

// A missing edit field gives the same empty text as an empty one.
std::string CQVXSettingExamPage::EditText(int id) const {
    auto* edit = GetDlgItemAs<QLineEdit>(id);
    return edit ? platform::ui::FromQString(edit->text()) : std::string();
}

// Tries the id as an edit field first and then as a label, so callers need not know which it is;
// an id that is neither is ignored.
void CQVXSettingExamPage::SetText(int id, const std::string& text) {
    if (auto* edit = GetDlgItemAs<QLineEdit>(id))
        edit->setText(platform::ui::ToQString(text));
    else if (auto* label = GetDlgItemAs<QLabel>(id))
        label->setText(platform::ui::ToQString(text));
}

