// List option page.
#include "apps/filelink/wizards/CQVXListOptionPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXClassDlg.h"
#include "apps/filelink/wizards/CQVXCopyDlg.h"
#include "apps/filelink/wizards/CQVXFileDlg.h"
#include "apps/filelink/wizards/CQVXFormDlg.h"
#include "apps/filelink/wizards/CQVXModuleDlg.h"
#include "apps/filelink/wizards/CQVXProgramDlg.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "foundation/check/QVXCheckCommentRule.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXSysManage.h"

using platform::ui::MakeControl;

namespace {

// The list names whose option dialog the page offers.
bool HasOptionDialog(const std::string& name) {
    // Names are compared with the string resources, so the match is on the exact text. OnOptions
    // tests the same six ids; a new list needs an entry in both places, or its button stays
    // disabled or does nothing.
    for (int id : {IDS_FLK_PROGRAM_LIST, IDS_FLK_MODULE_LIST, IDS_FLK_COPY_LIST, IDS_FLK_FILE_LIST,
                   IDS_FLK_CLASS_LIST, IDS_FLK_FORM_LIST})
        if (name == QVXFileLinkString(id)) return true;
    return false;
}

}  // namespace

CQVXListOptionPage::CQVXListOptionPage(const std::string& title) : CQVXWizardPage(IDD, title) {}

// Builds the controls, then settles in the record which comment rules and which dictionary apply.
// Each is looked for in the database's own settings first and in the system's settings second. The
// boxes are ticked or disabled according to what was found, so the record must be complete before
// they are set.
bool CQVXListOptionPage::OnInitDialog() {
    auto* decoration = new QGroupBox(this);
    auto* decorations = new QVBoxLayout(decoration);
    decorations->addWidget(
        MakeControl<QCheckBox>(decoration, IDC_TITLE_SHADING, QString::fromUtf8("タイトルに網掛けする(&T)")));
    decorations->addWidget(
        MakeControl<QCheckBox>(decoration, IDC_LINE_SHADING, QString::fromUtf8("一行置きに網掛けする(&L)")));
    decorations->addWidget(
        MakeControl<QCheckBox>(decoration, IDC_RULED_LINE, QString::fromUtf8("罫線を出力する(&K)")));
    auto* method = MakeControl<QPushButton>(this, IDC_NAME_METHOD, QString::fromUtf8("生成名称指定(&O)..."));
    auto* options = MakeControl<QPushButton>(this, IDC_OPTIONS, QString::fromUtf8("オプション(&S)..."));
    auto* conversion = new QGroupBox(QString::fromUtf8("ドキュメント変換指示"), this);
    auto* conversions = new QVBoxLayout(conversion);
    conversions->addWidget(
        MakeControl<QCheckBox>(conversion, IDC_COMMENT, QString::fromUtf8("コメント情報を出力する(&C)")));
    conversions->addWidget(
        MakeControl<QCheckBox>(conversion, IDC_JAPANESE, QString::fromUtf8("日本語名標を出力する(&J)")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(decoration);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(method);
    row->addWidget(options);
    layout->addLayout(row);
    layout->addWidget(conversion);
    layout->addStretch(1);
    connect(method, &QPushButton::clicked, this, [this] { OnNameOutputMethod(); });
    connect(options, &QPushButton::clicked, this, [this] { OnOptions(); });

    CQVFILELINKApp& app = App();
    CQVXOutInfomation& info = Info();
    // 1.
    Check(IDC_TITLE_SHADING, info.m_bTitleShading == 1);
    Check(IDC_LINE_SHADING, info.m_bLineShading == 1);
    Check(IDC_RULED_LINE, info.m_bRuledLine == 1);
    // 2, 3. Comments.
    info.m_strCommentRuleFile.clear();
    // Results of an earlier run are cleared first, since the steps below assign these fields only
    // on success.
    info.m_strHFRuleFile.clear();
    info.m_strCommentFolder.clear();
    info.m_bCommentOutput = 0;
    info.m_nLineCommentFlag = 0;
    CQVXSysManage* sys = info.m_pSysManage;
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    // The database is the one named in the record; without a system manager both pointers stay
    // null and the lookups that need them are skipped.
    CQVXDatabase* db = sys ? sys->GetDb(info.m_strDatabase) : nullptr;
    // In this mode the comment and Japanese-name boxes are hidden and neither rules nor a
    // dictionary are looked for.
    const bool plain = app.m_nProductType == 4 || app.m_bDbCreateFlag4;
    if (plain) {
        Show(IDC_COMMENT, false);
    } else {
        std::string body, folder, header;
        int line = 0;
        if (db) {
            body = db->GetRuleFilename();
            folder = db->GetCommentFolder();
        }
        if (CQVXSysOpCommentOpt* comment = option ? option->GetSysOpCommentOpt() : nullptr) {
            // The system's body rule file only fills a gap. If the database names "A" and the
            // system names "B", "A" is used; "B" counts only when the database gives an empty
            // name. The header rule file and the line-comment flag come from the system alone.
            if (body.empty()) body = comment->GetBodyRuleFile();
            header = comment->GetHFRuleFile();
            line = comment->GetLineCommentFlag();
        }
        // A rule file that is named but not on disk counts as not set. The comment folder is
        // recorded only together with a usable body rule.
        if (!body.empty() && IsFileExist(body)) {
            info.m_strCommentRuleFile = body;
            info.m_bCommentOutput = 1;
            info.m_strCommentFolder = folder;
        }
        // Either file is enough to switch comment output on, so a header rule alone also ticks the
        // box.
        if (!header.empty() && IsFileExist(header)) {
            info.m_strHFRuleFile = header;
            info.m_bCommentOutput = 1;
        }
        // The line-comment flag is kept only while comments are output: a system flag of 1 with no
        // usable rule file gives 0 here.
        info.m_nLineCommentFlag = info.m_bCommentOutput == 1 ? line : 0;
        if (info.m_bCommentOutput)
            Check(IDC_COMMENT, true);
        else
            Enable(IDC_COMMENT, false);
    }
    // 4. Dictionary.
    info.m_strDicFile.clear();
    if (plain) {
        Show(IDC_JAPANESE, false);
    } else if (option) {
        std::string dic;
        uint8_t kind = 0;
        if (db) {
            dic = db->GetDicFilename();
            kind = db->GetDicType();
        }
        // A non-null option implies a non-null system manager, so sys needs no test of its own.
        // Name and type are replaced together, because the type belongs to the dictionary it was
        // read with.
        if (dic.empty() && sys->GetSysStruct()) {
            dic = sys->GetSysStruct()->GetDicFilename();
            kind = sys->GetSysStruct()->GetDicType();
        }
        CQVXSysOpEnvironment* env = option->GetSysOpEnvironment();
        const std::string folder = env ? env->GetItemDicFolder() : std::string();
        // The dictionary is accepted only if the check against the item dictionary folder returns
        // 1; file, type and the value 2 for Japanese names are then set together.
        if (!dic.empty() && CheckCommentRule(folder, dic) == 1) {
            info.m_strDicFile = dic;
            info.m_nJapaneseName = 2;
            info.m_nDicType = kind;
        }
        if (info.m_nJapaneseName == 2)
            Check(IDC_JAPANESE, true);
        else
            Enable(IDC_JAPANESE, false);
    }
    return true;
}

// Brings the page into line with the record and the chosen list. The list may have been changed on
// another page, so the two buttons are set here and not only once at initialisation.
bool CQVXListOptionPage::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(0, 5, 0);
    const CQVXOutInfomation& info = Info();
    Check(IDC_TITLE_SHADING, info.m_bTitleShading == 1);
    Check(IDC_LINE_SHADING, info.m_bLineShading == 1);
    Check(IDC_RULED_LINE, info.m_bRuledLine == 1);
    const std::string list = GetLastOutputDocumentName(info);
    Enable(IDC_OPTIONS, HasOptionDialog(list));
    Enable(IDC_NAME_METHOD, list != QVXWizardString(20998));
    // The enabled state decided at initialisation comes first: a disabled comment box stays
    // unticked whatever the record says.
    Check(IDC_COMMENT, IsEnabled(IDC_COMMENT) && info.m_bCommentOutput);
    // A value of 1, or a disabled box, clears the tick and 2 sets it; other values leave the box
    // as it is.
    if (!IsEnabled(IDC_JAPANESE) || info.m_nJapaneseName == 1)
        Check(IDC_JAPANESE, false);
    else if (info.m_nJapaneseName == 2)
        Check(IDC_JAPANESE, true);
    return true;
}

// Copies the boxes into the record. Both Back and Next call it, so choices survive leaving the
// page in either direction; OnSetActive reads them back.
void CQVXListOptionPage::Store() {
    CQVXOutInfomation& info = Info();
    info.m_bTitleShading = IsChecked(IDC_TITLE_SHADING) ? 1 : 0;
    info.m_bLineShading = IsChecked(IDC_LINE_SHADING) ? 1 : 0;
    info.m_bRuledLine = IsChecked(IDC_RULED_LINE) ? 1 : 0;
    StoreConversionBoxes(IDC_COMMENT, IDC_JAPANESE);
}

int CQVXListOptionPage::OnWizardBack() {
    Store();
    return 0;
}

int CQVXListOptionPage::OnWizardNext() {
    Store();
    return 0;
}

// Offers the file-name and copy-name settings of the record; the button is disabled for the one
// list name excluded in OnSetActive.
void CQVXListOptionPage::OnNameOutputMethod() {
    CQVXOutInfomation& info = Info();
    AskNameMethod(QVXWizardString(20948), 0, info.m_nFileNameOut, info.m_nCopyNameOut);
}

// Opens the dialog that belongs to the chosen list's name; a name without a dialog does nothing.
// No result is needed, since the dialogs work on the application's record themselves.
void CQVXListOptionPage::OnOptions() {
    const std::string list = GetLastOutputDocumentName(Info());
    const auto is = [&list](int id) { return list == QVXFileLinkString(id); };
    if (is(IDS_FLK_PROGRAM_LIST)) {
        CQVXProgramDlg(nullptr).DoModal();
    } else if (is(IDS_FLK_MODULE_LIST)) {
        CQVXModuleDlg(nullptr).DoModal();
    } else if (is(IDS_FLK_COPY_LIST)) {
        CQVXCopyDlg(nullptr).DoModal();
    } else if (is(IDS_FLK_FILE_LIST)) {
        CQVXFileDlg(nullptr).DoModal();
    } else if (is(IDS_FLK_CLASS_LIST)) {
        CQVXClassDlg(nullptr).DoModal();
    } else if (is(IDS_FLK_FORM_LIST)) {
        CQVXFormDlg(nullptr).DoModal();
    }
}
