// The list output wizard's page: the boxes preset from the output settings
// and stored back at Finish, the options dialog of the chosen list and the
// file-name method dialog.
#include "apps/home/wizards/CQVXSettingListOption.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CQVXDods541Dlg.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/wizards/CQVXSettingListClassDlg.h"
#include "apps/home/wizards/CQVXSettingListCopyDlg.h"
#include "apps/home/wizards/CQVXSettingListFileDlg.h"
#include "apps/home/wizards/CQVXSettingListFormDlg.h"
#include "apps/home/wizards/CQVXSettingListModuleDlg.h"
#include "apps/home/wizards/CQVXSettingListProgramDlg.h"
#include "apps/home/wizards/CQVXSettingListSheet.h"
#include "apps/home/wizards/QVXHomeWizardStrings.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// The chosen list's options dialog by its name's string (182 to 187).
int ListStringOf(const std::string& name) {
    // Compares the name with each list's string in turn, so the result is an id from 182 to 187.
    for (int id = 182; id <= 187; ++id)
        if (name == QVXHomeWizardString(id)) return id;
    // 0 means a list without options of its own; OnSetActive disables the button on it and
    // OnListOptions opens nothing.
    return 0;
}

// Lies just outside the range ListStringOf searches, so this list gets no options dialog.
constexpr int kSubschemaList = 188;

}  // namespace

CQVXSettingListOption::CQVXSettingListOption() : CQVXSettingWizardPage(IDD, QVXHomeWizardString(181)) {
    SetHelpButton(true);
}

// Builds all controls first and presets them afterwards, so the page is complete even when there
// are no settings.
bool CQVXSettingListOption::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto label = [this](const char* text) {
        auto* l = new QLabel(ToQString(sjis(text)), this);
        l->setWordWrap(true);
        return l;
    };
    auto box = [](QWidget* parent, int id, const char* text) {
        return MakeControl<QCheckBox>(parent, id, ToQString(sjis(text)));
    };
    // A text and the button it speaks of, side by side.
    auto row = [this, &layout, &label](const char* text, int id, const char* caption) {
        auto* b = MakeControl<QPushButton>(this, id, ToQString(sjis(caption)));
        // Qt makes push buttons in a dialog auto-default, which would let Enter press one of
        // these.
        b->setAutoDefault(false);
        auto* line = new QHBoxLayout;
        line->addWidget(label(text), 1);
        line->addWidget(b, 0, Qt::AlignTop);
        layout->addLayout(line);
        return b;
    };
    layout->addWidget(label("一覧表出力に関するオプションを指定してください。"));
    layout->addWidget(box(this, IDC_TITLE_SHADOW, "タイトルに網掛けする(&T)"));
    auto* decoration = new QGroupBox(ToQString(sjis("修飾指定")), this);
    auto* decorationLayout = new QVBoxLayout(decoration);
    decorationLayout->addWidget(box(decoration, IDC_LINE_SHADOW, "一行置きに網掛けする(&L)"));
    decorationLayout->addWidget(box(decoration, IDC_DRAW_FRAME, "罫線を出力する(&K)"));
    layout->addWidget(decoration);
    QPushButton* name =
        row("ファイル名の出力方法を指定してください。", IDC_NAME_SPECIFICATION, "生成名称指定(&O)...");
    QPushButton* options = row("選択された一覧表によっては、固有のオプションが指定できます。",
                               IDC_LIST_OPTIONS, "オプション(&S)...");
    auto* conversion = new QGroupBox(ToQString(sjis("ドキュメント変換指示")), this);
    auto* conversionLayout = new QVBoxLayout(conversion);
    conversionLayout->addWidget(box(conversion, IDC_OUTPUT_COMMENT, "コメント情報を出力する(&C)"));
    conversionLayout->addWidget(box(conversion, IDC_OUTPUT_JAPANESE, "日本語名標を出力する(&J)"));
    layout->addWidget(conversion);
    // Takes up the spare height, keeping the controls together at the top.
    layout->addStretch();
    connect(name, &QPushButton::clicked, this, [this] { OnNameSpecification(); });
    connect(options, &QPushButton::clicked, this, [this] { OnListOptions(); });

    const CQVXOutInfomation* info = Holder();
    if (!info) return true;
    ShowDecoration();
    // One rule file is enough: with BodyRuleFile empty and HFRuleFile set, the inner test is false
    // and the box is enabled. Only two empty names disable it.
    Enable(IDC_OUTPUT_COMMENT, !(info->BodyRuleFile.empty() && info->HFRuleFile.empty()));
    Check(IDC_OUTPUT_COMMENT, info->OutputComment != 0);
    Enable(IDC_OUTPUT_JAPANESE, !info->AppliedItemDictionary.empty());
    // This setting counts 1 for off and 2 for on, unlike the 0 and 1 of the other boxes.
    Check(IDC_OUTPUT_JAPANESE, info->OutputJapanese == 2);
    return true;
}

// Runs at the page's set-up and at each activation. As ticks are stored only at Finish, activating
// the page again puts the stored values back over them.
void CQVXSettingListOption::ShowDecoration() {
    const CQVXOutInfomation* info = Holder();
    if (!info) return;
    Check(IDC_TITLE_SHADOW, info->TitleShadow == 1);
    Check(IDC_LINE_SHADOW, info->LineShadow == 1);
    Check(IDC_DRAW_FRAME, info->DrawFrame == 1);
}

// Without settings only the sheet's button and help page are set; the controls stay as they are.
bool CQVXSettingListOption::OnSetActive() {
    auto* sheet = dynamic_cast<CQVXSettingWizardSheet*>(GetSheet());
    if (sheet) {
        sheet->SetWizardButtons(platform::ui::PSWIZB_FINISH);
        sheet->HelpPage = 2;
    }
    const CQVXOutInfomation* info = Holder();
    if (!info) return true;
    ShowDecoration();

    const std::string list = info->GetSelectedOutputDocumentName();
    // Uses the same lookup as OnListOptions, so the button is enabled just for the lists that have
    // a dialog there.
    Enable(IDC_LIST_OPTIONS, ListStringOf(list) != 0);
    // The sub-schema list names no files.
    Enable(IDC_NAME_SPECIFICATION, list != QVXHomeWizardString(kSubschemaList));

    if (info->ResourceComposition == 2) {
        // Project files carry neither comments nor Japanese names.
        Hide(IDC_OUTPUT_COMMENT);
        Hide(IDC_OUTPUT_JAPANESE);
    } else {
        // Relies on the enabled state set in OnInitDialog: a disabled box is shown cleared even if
        // the stored setting is on.
        Check(IDC_OUTPUT_COMMENT, IsEnabled(IDC_OUTPUT_COMMENT) && info->OutputComment != 0);
        // A disabled box is cleared whatever is stored. Otherwise 1 clears it and 2 ticks it, and
        // any other value leaves the tick as it was.
        if (!IsEnabled(IDC_OUTPUT_JAPANESE))
            Check(IDC_OUTPUT_JAPANESE, false);
        else if (info->OutputJapanese == 1)
            Check(IDC_OUTPUT_JAPANESE, false);
        else if (info->OutputJapanese == 2)
            Check(IDC_OUTPUT_JAPANESE, true);
    }
    return true;
}

// The only place where the boxes reach the settings; ticks are lost if the wizard ends in another
// way.
bool CQVXSettingListOption::OnWizardFinish() {
    CQVXOutInfomation* info = Holder();
    if (!info) return true;
    info->TitleShadow = IsChecked(IDC_TITLE_SHADOW) ? 1 : 0;
    info->LineShadow = IsChecked(IDC_LINE_SHADOW) ? 1 : 0;
    info->DrawFrame = IsChecked(IDC_DRAW_FRAME) ? 1 : 0;
    info->OutputComment = IsEnabled(IDC_OUTPUT_COMMENT) && IsChecked(IDC_OUTPUT_COMMENT) ? 1 : 0;
    // Both conditions must hold for 2: a box that is ticked but disabled gives 1, the same as a
    // cleared one.
    info->OutputJapanese = IsEnabled(IDC_OUTPUT_JAPANESE) && IsChecked(IDC_OUTPUT_JAPANESE) ? 2 : 1;
    return true;
}

// Passes the request on to the sheet, whose HelpPage was set in OnSetActive. False tells the
// caller that no sheet was there to handle it.
bool CQVXSettingListOption::OnCommandHelp() {
    auto* sheet = dynamic_cast<CQVXSettingWizardSheet*>(GetSheet());
    if (!sheet) return false;
    sheet->OnCommandHelp();
    return true;
}

void CQVXSettingListOption::OnListOptions() {
    const CQVXOutInfomation* info = Holder();
    if (!info) return;
    // The cases are string ids of the list names, not dialog template numbers: string 183 opens
    // the module dialog, whose template is 182, and string 185 the file dialog, whose template is
    // 183.
    switch (ListStringOf(info->GetSelectedOutputDocumentName())) {
        case 182: CQVXSettingListProgramDlg(nullptr).DoModal(); break;
        case 183: CQVXSettingListModuleDlg(nullptr).DoModal(); break;
        case 184: CQVXSettingListCopyDlg(nullptr).DoModal(); break;
        case 185: CQVXSettingListFileDlg(nullptr).DoModal(); break;
        case 186: CQVXSettingListClassDlg(nullptr).DoModal(); break;
        case 187: CQVXSettingListFormDlg(nullptr).DoModal(); break;
        default: break;
    }
}

void CQVXSettingListOption::OnNameSpecification() {
    CQVXOutInfomation* info = Holder();
    if (!info) return;
    // The dialog works on bytes, so only the low eight bits go in; a stored 0x102 would be preset
    // as 2.
    uint8_t pathForm = static_cast<uint8_t>(info->FullPathName & 0xFF);
    uint8_t nameType = static_cast<uint8_t>(info->CopyNameType & 0xFF);
    // On a false answer both settings keep their full old values, as only the local copies were
    // handed out.
    if (!AskFileNameMethod(QVXHomeWizardString(171), 0, pathForm, nameType)) return;
    info->FullPathName = pathForm;
    info->CopyNameType = nameType;
}

