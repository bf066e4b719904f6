// The design-document wizard's page: the boxes preset from the output
// settings and stored back at Finish, and the file-name method dialog.
#include "apps/home/wizards/CQVXSettingSpecOption.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CQVXDods541Dlg.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/wizards/CQVXSettingSpecSheet.h"
#include "apps/home/wizards/QVXHomeWizardStrings.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;


// Builds the boxes, presets them from the application's output settings, adjusts them when the
// page becomes active and writes them back at Finish. The enabled state of the comment and
// Japanese-name boxes is set while building and read again later, so it decides both what is
// ticked and what is stored. The file-name method bypasses Finish and is written as soon as its
// dialog ends with OK.
CQVXSettingSpecOption::CQVXSettingSpecOption() : CQVXSettingWizardPage(IDD, QVXHomeWizardString(178)) {
    SetHelpButton(true);
}

// The fifth digit from the right of a document number marks a list when it is 2: 220010 / 10000 is
// 22, whose last digit is 2, while 10110010 gives 1011 and so 1. Any output other than package 1
// answers false, even with such a document chosen.
bool CQVXSettingSpecOption::HasListDocument(const CQVXOutInfomation& info) {
    if (info.OutputPackage != 1) return false;
    for (const auto& category : info.OutputCategories)
        for (const auto& document : category->m_Documents)
            if ((document->m_nNumber / 10000) % 10 == 2) return true;
    return false;
}

bool CQVXSettingSpecOption::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto label = [this](const char* text) {
        auto* l = new QLabel(ToQString(sjis(text)), this);
        l->setWordWrap(true);
        return l;
    };
    auto box = [](QWidget* parent, int id, const char* text) {
        return MakeControl<QCheckBox>(parent, id, ToQString(sjis(text)));
    };
    layout->addWidget(label("設計書出力に関するオプションを指定してください。"));
    layout->addWidget(box(this, IDC_OUTPUT_COVER, "表紙を出力する(&H)"));
    layout->addWidget(box(this, IDC_TITLE_SHADOW, "タイトルに網掛けする(&T)"));
    auto* decoration = new QGroupBox(ToQString(sjis("修飾指定")), this);
    auto* decorationLayout = new QVBoxLayout(decoration);
    decorationLayout->addWidget(box(decoration, IDC_LINE_SHADOW, "一行置きに網掛けする(&L)"));
    decorationLayout->addWidget(box(decoration, IDC_DRAW_FRAME, "罫線を出力する(&K)"));
    layout->addWidget(decoration);
    layout->addWidget(label("ファイルの出力方法を指定してください。"));
    auto* row = new QHBoxLayout;
    auto* name =
        MakeControl<QPushButton>(this, IDC_NAME_SPECIFICATION, ToQString(sjis("生成名称指定(&O)...")));
    name->setAutoDefault(false);
    row->addWidget(name);
    row->addStretch();
    layout->addLayout(row);
    auto* conversion = new QGroupBox(ToQString(sjis("ドキュメント変換指示")), this);
    auto* conversionLayout = new QVBoxLayout(conversion);
    conversionLayout->addWidget(
        box(conversion, IDC_EXTERNAL_MAIN, "外部指定による主プログラムを対象とする(&E)"));
    conversionLayout->addWidget(box(conversion, IDC_OUTPUT_COMMENT, "コメント情報を出力する(&C)"));
    conversionLayout->addWidget(box(conversion, IDC_OUTPUT_JAPANESE, "日本語名標を出力する(&J)"));
    layout->addWidget(conversion);
    layout->addStretch();
    connect(name, &QPushButton::clicked, this, [this] { OnNameSpecification(); });

    // Without settings the controls exist but get no presets.
    const CQVXOutInfomation* info = Holder();
    if (!info) return true;
    if (info->OutputPackage == 1) Check(IDC_OUTPUT_COVER, info->OutputCover == 1);
    Check(IDC_TITLE_SHADOW, info->TitleShadow == 1);
    Hide(IDC_EXTERNAL_MAIN);
    // One rule file of the two is enough to enable the box. OnSetActive and OnWizardFinish rely on
    // this state through IsEnabled.
    Enable(IDC_OUTPUT_COMMENT, !(info->BodyRuleFile.empty() && info->HFRuleFile.empty()));
    Check(IDC_OUTPUT_COMMENT, info->OutputComment != 0);
    Enable(IDC_OUTPUT_JAPANESE, !info->AppliedItemDictionary.empty());
    // Only 2 means on; both 0 and 1 leave the box unticked.
    Check(IDC_OUTPUT_JAPANESE, info->OutputJapanese == 2);
    return true;
}

bool CQVXSettingSpecOption::OnSetActive() {
    auto* sheet = dynamic_cast<CQVXSettingWizardSheet*>(GetSheet());
    if (sheet) sheet->SetWizardButtons(platform::ui::PSWIZB_FINISH);
    const CQVXOutInfomation* info = Holder();
    if (!info) return true;
    // 3 is the one state for which the sheet's HelpTopic gives a topic. For other families
    // HelpPage is left alone.
    if (sheet && info->DocumentFamily == 1) sheet->HelpPage = 3;

    const bool package = info->OutputPackage == 1;
    Enable(IDC_OUTPUT_COVER, package);
    // Outside a package the box is cleared as well as disabled, so Finish stores 0 whatever the
    // setting was.
    Check(IDC_OUTPUT_COVER, package && info->OutputCover == 1);
    Check(IDC_TITLE_SHADOW, info->TitleShadow == 1);

    if (HasListDocument(*info)) {
        Enable(IDC_LINE_SHADOW, true);
        Enable(IDC_DRAW_FRAME, true);
        Check(IDC_LINE_SHADOW, info->LineShadow == 1);
        Check(IDC_DRAW_FRAME, info->DrawFrame == 1);
    } else {
        // These boxes are not cleared here, but OnInitDialog never ticks them, so they normally
        // store 0 at Finish.
        Enable(IDC_LINE_SHADOW, false);
        Enable(IDC_DRAW_FRAME, false);
    }

    // Hiding changes neither the tick nor the enabled state, so Finish still stores what
    // OnInitDialog preset in these boxes.
    if (info->ResourceComposition == 2) {
        // Project files carry neither comments nor Japanese names.
        Hide(IDC_OUTPUT_COMMENT);
        Hide(IDC_OUTPUT_JAPANESE);
    } else {
        // A disabled box loses its tick here, although OnInitDialog may have set it from the
        // settings alone.
        Check(IDC_OUTPUT_COMMENT, IsEnabled(IDC_OUTPUT_COMMENT) && info->OutputComment != 0);
        if (!IsEnabled(IDC_OUTPUT_JAPANESE))
            Check(IDC_OUTPUT_JAPANESE, false);
        else if (info->OutputJapanese == 1)
            Check(IDC_OUTPUT_JAPANESE, false);
        else if (info->OutputJapanese == 2)
            Check(IDC_OUTPUT_JAPANESE, true);
    }
    return true;
}

bool CQVXSettingSpecOption::OnWizardFinish() {
    CQVXOutInfomation* info = Holder();
    if (!info) return true;
    info->OutputCover = IsChecked(IDC_OUTPUT_COVER) ? 1 : 0;
    info->TitleShadow = IsChecked(IDC_TITLE_SHADOW) ? 1 : 0;
    info->LineShadow = IsChecked(IDC_LINE_SHADOW) ? 1 : 0;
    info->DrawFrame = IsChecked(IDC_DRAW_FRAME) ? 1 : 0;
    // The enabled test matters for hidden boxes, which can be ticked and disabled at once.
    info->OutputComment = IsEnabled(IDC_OUTPUT_COMMENT) && IsChecked(IDC_OUTPUT_COMMENT) ? 1 : 0;
    // Stored as 2 for on and 1 for off; a former 0 therefore becomes 1.
    info->OutputJapanese = IsEnabled(IDC_OUTPUT_JAPANESE) && IsChecked(IDC_OUTPUT_JAPANESE) ? 2 : 1;
    return true;
}

// Reports the request as unhandled unless the settings, the sheet and document family 1 are all
// present.
bool CQVXSettingSpecOption::OnCommandHelp() {
    const CQVXOutInfomation* info = Holder();
    auto* sheet = dynamic_cast<CQVXSettingWizardSheet*>(GetSheet());
    if (!info || !sheet || info->DocumentFamily != 1) return false;
    sheet->OnCommandHelp();
    return true;
}

void CQVXSettingSpecOption::OnNameSpecification() {
    CQVXOutInfomation* info = Holder();
    if (!info) return;
    // Only the low byte takes part: 0x101 goes in as 1, and OK writes 1 back, dropping the upper
    // bits. Cancel leaves the full value as it was.
    uint8_t pathForm = static_cast<uint8_t>(info->FullPathName & 0xFF);
    uint8_t nameType = static_cast<uint8_t>(info->CopyNameType & 0xFF);
    if (!AskFileNameMethod(QVXHomeWizardString(170), 0, pathForm, nameType)) return;
    info->FullPathName = pathForm;
    info->CopyNameType = nameType;
}

