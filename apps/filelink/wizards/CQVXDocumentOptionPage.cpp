// Design option page.
#include "apps/filelink/wizards/CQVXDocumentOptionPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "apps/filelink/wizards/QVXWizardSummary.h"
#include "foundation/check/QVXCheckCommentRule.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXSysManage.h"

using platform::ui::MakeControl;

// Offers the layout and conversion options and keeps them in Info(). OnInitDialog finds out once
// what the system can supply: external main programs, comment rules and a dictionary. It hides or
// disables the boxes that have nothing behind them. OnSetActive then fits the boxes to the output
// method and asset choice made on other pages, reading back what Store saved. Store runs on both
// Back and Next, so leaving the page in either direction keeps the user's settings.
CQVXDocumentOptionPage::CQVXDocumentOptionPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

// Depends on Info() alone and reads no control.
int CQVXDocumentOptionPage::HasDeliveryList() const {
    return QVXHasDeliveryList(Info());
}

bool CQVXDocumentOptionPage::OnInitDialog() {
    auto* cover = MakeControl<QCheckBox>(this, IDC_COVER, QString::fromUtf8("表紙を出力する(&H)"));
    auto* title =
        MakeControl<QCheckBox>(this, IDC_TITLE_SHADING, QString::fromUtf8("タイトルに網掛けする(&T)"));
    auto* decoration = new QGroupBox(QString::fromUtf8("修飾指定"), this);
    auto* decorations = new QVBoxLayout(decoration);
    decorations->addWidget(
        MakeControl<QCheckBox>(decoration, IDC_LINE_SHADING, QString::fromUtf8("一行置きに網掛けする(&L)")));
    decorations->addWidget(
        MakeControl<QCheckBox>(decoration, IDC_RULED_LINE, QString::fromUtf8("罫線を出力する(&K)")));
    auto* method = MakeControl<QPushButton>(this, IDC_NAME_METHOD, QString::fromUtf8("生成名称指定(&O)..."));
    auto* conversion = new QGroupBox(QString::fromUtf8("ドキュメント変換指示"), this);
    auto* conversions = new QVBoxLayout(conversion);
    conversions->addWidget(MakeControl<QCheckBox>(
        conversion, IDC_EXTERNAL_MAIN, QString::fromUtf8("外部指定による主プログラムを対象とする(&E)")));
    conversions->addWidget(
        MakeControl<QCheckBox>(conversion, IDC_COMMENT, QString::fromUtf8("コメント情報を出力する(&C)")));
    conversions->addWidget(
        MakeControl<QCheckBox>(conversion, IDC_JAPANESE, QString::fromUtf8("日本語名標を出力する(&J)")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cover);
    layout->addWidget(title);
    layout->addWidget(decoration);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(method);
    layout->addLayout(row);
    layout->addWidget(conversion);
    layout->addStretch(1);
    connect(method, &QPushButton::clicked, this, [this] { OnNameOutputMethod(); });

    CQVFILELINKApp& app = App();
    CQVXOutInfomation& info = Info();
    // 1.
    if (info.m_nOutputMethod == 1) Check(IDC_COVER, info.m_bCover == 1);
    Check(IDC_TITLE_SHADING, info.m_bTitleShading == 1);
    // 2. External main programs.
    info.m_bMainProgramOnly = 0;
    if (LoadExternalMainPrograms(info) == 1) {
        info.m_bMainProgramOnly = 1;
        info.m_bExternalMainProgram = info.m_nOutputMethod == 1 ? 1 : 0;
    } else {
        info.m_bExternalMainProgram = 0;
    }
    CQVXSysManage* sys = info.m_pSysManage;
    // Without the system manage object both pointers below are null. Each later use tests for
    // that, and the options concerned then stay off.
    CQVXDatabase* db = sys ? sys->GetDb(info.m_strDatabase) : nullptr;
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    // 3, 4. Comments.
    info.m_strCommentRuleFile.clear();
    info.m_strHFRuleFile.clear();
    info.m_strCommentFolder.clear();
    info.m_bCommentOutput = 0;
    info.m_nLineCommentFlag = 0;
    // In this mode the comment and Japanese boxes are hidden and neither rule files nor dictionary
    // are looked up.
    const bool plain = app.m_nProductType == 4 || app.m_bDbCreateFlag4;
    if (plain) {
        Show(IDC_COMMENT, false);
    } else {
        std::string body, folder, header, templates;
        int line = 0;
        if (db) {
            body = db->GetRuleFilename();
            folder = db->GetCommentFolder();
        }
        if (option) {
            if (CQVXSysOpCommentOpt* comment = option->GetSysOpCommentOpt()) {
                // The database's own rule file goes first, and the system option only fills the
                // gap. The header rule and the line flag come from the system option alone.
                if (body.empty()) body = comment->GetBodyRuleFile();
                header = comment->GetHFRuleFile();
                line = comment->GetLineCommentFlag();
            }
            if (CQVXSysOpEnvironment* env = option->GetSysOpEnvironment())
                templates = env->GetTemplateFolder();
            // A rule is taken over only if it passes the check against the template folder. Either
            // rule is enough to turn comment output on: a failing body rule with a good header
            // rule still gives m_bCommentOutput = 1, but leaves the comment folder empty. Without
            // a system option neither rule is tested, not even the one from the database.
            if (!body.empty() && CheckCommentRule(templates, body)) {
                info.m_strCommentRuleFile = body;
                info.m_bCommentOutput = 1;
                info.m_strCommentFolder = folder;
            }
            if (!header.empty() && CheckCommentRule(templates, header)) {
                info.m_strHFRuleFile = header;
                info.m_bCommentOutput = 1;
            }
        }
        // The line flag means nothing without comment output, so it is forced to 0 in that case.
        info.m_nLineCommentFlag = info.m_bCommentOutput == 1 ? line : 0;
        if (info.m_bCommentOutput)
            Check(IDC_COMMENT, true);
        else
            Enable(IDC_COMMENT, false);
    }
    // 5. Dictionary.
    info.m_strDicFile.clear();
    if (plain) {
        Show(IDC_JAPANESE, false);
    } else {
        std::string dic, folder;
        uint8_t kind = 0;
        if (db) {
            dic = db->GetDicFilename();
            kind = db->GetDicType();
        }
        if (option) {
            if (CQVXSysOpEnvironment* env = option->GetSysOpEnvironment()) {
                folder = env->GetItemDicFolder();
                // Name and type of the dictionary are replaced together, so the type belongs to
                // the file that is used. The sys pointer needs no test here, as option could only
                // have come from it.
                if (dic.empty() && sys->GetSysStruct()) {
                    dic = sys->GetSysStruct()->GetDicFilename();
                    kind = sys->GetSysStruct()->GetDicType();
                }
            }
            if (!dic.empty() && CheckCommentRule(folder, dic)) {
                info.m_strDicFile = dic;
                info.m_nJapaneseName = 2;
                info.m_nDicType = kind;
            }
        }
        // The value 2 stands for a dictionary in use, and the box follows it.
        if (info.m_nJapaneseName == 2)
            Check(IDC_JAPANESE, true);
        else
            Enable(IDC_JAPANESE, false);
    }
    return true;
}

// Works from Info() on every activation, because the output method and the asset choice may have
// changed since the last visit.
bool CQVXDocumentOptionPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(6, 5, 5);
    const CQVXOutInfomation& info = Info();
    const bool delivery = info.m_nOutputMethod == 1;
    Enable(IDC_COVER, delivery);
    // With any method other than 1 the cover box is shown unchecked as well as disabled.
    Check(IDC_COVER, delivery && info.m_bCover == 1);
    Check(IDC_TITLE_SHADING, info.m_bTitleShading == 1);
    // Without a list document the two decoration boxes are only disabled; their check marks are
    // left as they are.
    if (HasDeliveryList() == 1) {
        Enable(IDC_LINE_SHADING, true);
        Enable(IDC_RULED_LINE, true);
        Check(IDC_LINE_SHADING, info.m_bLineShading == 1);
        Check(IDC_RULED_LINE, info.m_bRuledLine == 1);
    } else {
        Enable(IDC_LINE_SHADING, false);
        Enable(IDC_RULED_LINE, false);
    }
    // Three cases. With no external main programs the box is off and locked. If their use is
    // already set for method 1, it is on and can be changed only when all assets are output.
    // Otherwise method 1 with selected assets gives on and locked, method 1 with all assets gives
    // off but free, and any other method gives off and locked.
    if (info.m_bMainProgramOnly != 1) {
        Check(IDC_EXTERNAL_MAIN, false);
        Enable(IDC_EXTERNAL_MAIN, false);
    } else if (info.m_bExternalMainProgram == 1 && delivery) {
        Check(IDC_EXTERNAL_MAIN, true);
        Enable(IDC_EXTERNAL_MAIN, info.m_bDeliveryAllAssets == 1);
    } else {
        Check(IDC_EXTERNAL_MAIN, delivery && info.m_bDeliveryAllAssets == 0);
        Enable(IDC_EXTERNAL_MAIN, delivery && info.m_bDeliveryAllAssets == 1);
    }
    if (IsEnabled(IDC_COMMENT) && info.m_bCommentOutput) Check(IDC_COMMENT, true);
    // Value 2 checks the box and value 1 clears it. A disabled box is cleared in any case, and
    // with any other value an enabled box is left alone.
    if (IsEnabled(IDC_JAPANESE) && info.m_nJapaneseName == 2)
        Check(IDC_JAPANESE, true);
    else if (!IsEnabled(IDC_JAPANESE) || info.m_nJapaneseName == 1)
        Check(IDC_JAPANESE, false);
    return true;
}

// Writes the state of the controls back to Info(), which OnSetActive reads on the next visit. A
// box added to the page needs a line in both methods, or its setting is lost when the user moves
// between pages.
void CQVXDocumentOptionPage::Store() {
    CQVXOutInfomation& info = Info();
    info.m_bCover = IsChecked(IDC_COVER) ? 1 : 0;
    info.m_bTitleShading = IsChecked(IDC_TITLE_SHADING) ? 1 : 0;
    info.m_bLineShading = IsChecked(IDC_LINE_SHADING) ? 1 : 0;
    info.m_bRuledLine = IsChecked(IDC_RULED_LINE) ? 1 : 0;
    info.m_bExternalMainProgram = IsChecked(IDC_EXTERNAL_MAIN) ? 1 : 0;
    StoreConversionBoxes(IDC_COMMENT, IDC_JAPANESE);
}

int CQVXDocumentOptionPage::OnWizardBack() {
    Store();
    return 0;
}

int CQVXDocumentOptionPage::OnWizardNext() {
    Store();
    return 0;
}

void CQVXDocumentOptionPage::OnNameOutputMethod() {
    CQVXOutInfomation& info = Info();
    // The name method is kept in two fields of its own in Info(), which Store does not touch.
    AskNameMethod(QVXWizardString(20947), 0, info.m_nFileNameOut, info.m_nCopyNameOut);
}
