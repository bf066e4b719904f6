// Item dictionary environment dialog.
#include "commentui/CQVXOrlEnvironmentDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"
#include "platform/text/sjis.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"

namespace ui = platform::ui;
namespace txt = platform::text;

// Lets the user choose the dictionary folder and whether and where errors are written, and holds
// the start-folder and save-file helpers used for browsing. Init stores the current values,
// OnInitDialog puts them into the controls, and the browse handlers only change the edit texts.
// OnOK checks those texts and copies them to the separate result members, which the getters
// return, so a cancel leaves the results at their initial values. The two fallback folders serve
// only as start points for browsing.
std::string BrowseStartFolder(const std::string& typed, const std::string& fallbackA,
                              const std::string& fallbackB) {
    // Only fallbackA gets a separator here. BrowseSaveFile joins the file name straight onto the
    // result, so fallbackB has to come with its own.
    const std::string fallback = !fallbackA.empty() ? AddLastSeparator(fallbackA) : fallbackB;
    if (typed.empty()) return fallback;
    // The typed text is taken as a file path, so its folder part is what must exist; a folder that
    // is gone leads to the fallback.
    const std::string folder = GetPathname(DeleteFrontRearSpace(typed));
    return IsFolderExist(folder) ? folder : fallback;
}

void BrowseSaveFile(QWidget* dialog, int editId, const std::string& fallbackA, const std::string& fallbackB,
                    int firstString) {
    const std::string start = BrowseStartFolder(GetDlgItemText(dialog, editId), fallbackA, fallbackB);
    // Three consecutive strings are used: with firstString 404, the extension is 404, the file
    // name 405 and the filter 406. New strings must keep that order.
    const std::string ext = CQVCMTDLGApp::LoadString(firstString);
    const std::string name = start + CQVCMTDLGApp::LoadString(firstString + 1);
    const std::string filter = CQVCMTDLGApp::LoadString(firstString + 2);
    ui::FileDialog fileDialog(true, ext.c_str(), name.c_str(), ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT,
                              filter.c_str(), nullptr);
    if (fileDialog.DoModal() != ui::IDOK) return;
    const std::string chosen = fileDialog.GetPathName();
    // The limit is in characters: 256 pass and 257 are refused. The edit then keeps its former
    // text, since it is written only after this test.
    if (txt::CharCount(chosen) > 256) {
        QVXShowString(409, QVX_STYLE_OK);
        FocusDlgItem(dialog, editId);
        return;
    }
    SetDlgItemText(dialog, editId, chosen);
}

CQVXOrlEnvironmentDlg::CQVXOrlEnvironmentDlg(QWidget* parent) : CQVXCmtDialog(123, parent) {
    setWindowTitle(QString::fromUtf8("日本語名標利用の環境設定"));
    auto* layout = new QVBoxLayout(this);
    auto* folderGroup = new QGroupBox(QString::fromUtf8("項目ディクショナリ格納フォルダ(&I)"), this);
    auto* folderLayout = new QHBoxLayout(folderGroup);
    folderLayout->addWidget(MakeEdit(folderGroup, IDC_FOLDER, 256), 1);
    auto* browseFolder = MakeButton(folderGroup, IDC_BROWSE_FOLDER, "参照(&R)...");
    folderLayout->addWidget(browseFolder);
    layout->addWidget(folderGroup);
    auto* errorGroup = new QGroupBox(QString::fromUtf8("エラー情報"), this);
    auto* errorLayout = new QGridLayout(errorGroup);
    auto* check = ui::MakeControl<QCheckBox>(errorGroup, IDC_ERROR_CHECK,
                                             QString::fromUtf8("エラー情報の出力を行う(&E)"));
    errorLayout->addWidget(check, 0, 0, 1, 2);
    QLineEdit* errorFile = MakeEdit(errorGroup, IDC_ERROR_FILE, 256);
    errorLayout->addWidget(MakeLabel(errorGroup, 0, "エラー出力ファイル名(&O)", errorFile), 1, 0, 1, 2);
    errorLayout->addWidget(errorFile, 2, 0);
    auto* browseFile = MakeButton(errorGroup, IDC_BROWSE_FILE, "参照(&S)...");
    errorLayout->addWidget(browseFile, 2, 1);
    layout->addWidget(errorGroup);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, ui::IDOK, "OK");
    auto* cancel = MakeButton(this, ui::IDCANCEL, "キャンセル");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AddHelpButton(this, 616));
    layout->addLayout(buttons);
    connect(check, &QCheckBox::clicked, this, [this] { UpdateErrorControls(); });
    connect(browseFolder, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
    connect(browseFile, &QPushButton::clicked, this, [this] { OnBrowseFile(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Only stores the values, so it has to be called before the dialog runs; OnInitDialog is what
// copies them to the controls.
void CQVXOrlEnvironmentDlg::Init(const std::string& folder, bool errorOutput, const std::string& errorFile,
                                 const std::string& fallbackA, const std::string& fallbackB) {
    m_strFolder = folder;
    m_bErrorOutput = errorOutput;
    m_strErrorFile = errorFile;
    m_strFallbackA = fallbackA;
    m_strFallbackB = fallbackB;
}

bool CQVXOrlEnvironmentDlg::OnInitDialog() {
    SetDlgItemText(this, IDC_FOLDER, m_strFolder);
    SetDlgItemText(this, IDC_ERROR_FILE, m_strErrorFile);
    GetDlgItemAs<QCheckBox>(IDC_ERROR_CHECK)->setChecked(m_bErrorOutput);
    // Setting the check box from code does not emit clicked, so the error file controls are
    // brought into line by hand here, after the box has its state.
    UpdateErrorControls();
    return true;
}

void CQVXOrlEnvironmentDlg::UpdateErrorControls() {
    const bool on = GetDlgItemAs<QCheckBox>(IDC_ERROR_CHECK)->isChecked();
    EnableDlgItem(this, IDC_ERROR_FILE, on);
    EnableDlgItem(this, IDC_BROWSE_FILE, on);
}

void CQVXOrlEnvironmentDlg::OnBrowseFolder() {
    // The browser is given its start folder; the process's folder stays.
    const std::string typed = GetDlgItemText(this, IDC_FOLDER);
    std::string start;
    // Unlike the file browse, the typed text is itself the folder. It is used when it exists;
    // otherwise the first fallback that is not empty is taken, and m_strFallbackB may be passed on
    // empty.
    if (!typed.empty() && IsFolderExist(typed))
        start = typed;
    else if (!m_strFallbackA.empty())
        start = m_strFallbackA;
    else
        start = m_strFallbackB;
    std::optional<std::string> chosen = ui::BrowseForFolder(this, std::string(), start);
    // No value means that no folder was chosen, and the edit stays as it was.
    if (!chosen) return;
    if (txt::CharCount(*chosen) > 256) {
        QVXShowString(409, QVX_STYLE_OK);
        return;
    }
    SetDlgItemText(this, IDC_FOLDER, *chosen);
}

void CQVXOrlEnvironmentDlg::OnBrowseFile() {
    BrowseSaveFile(this, IDC_ERROR_FILE, m_strFallbackA, m_strFallbackB, 404);
}

void CQVXOrlEnvironmentDlg::OnOK() {
    std::string folder = GetDlgItemText(this, IDC_FOLDER);
    std::string errorFile = GetDlgItemText(this, IDC_ERROR_FILE);
    // An empty folder is accepted and becomes the result as it is. Other text loses its last
    // separator and the outer blanks, and the folder must already exist, as it is not created
    // here.
    if (!folder.empty()) {
        folder = DeleteFrontRearSpace(TrimLastSeparator(folder));
        if (!IsFolderExist(folder)) {
            QVXShowString(441, QVX_STYLE_OK_DEF2);
            FocusDlgItem(this, IDC_FOLDER);
            return;
        }
    }
    const bool on = GetDlgItemAs<QCheckBox>(IDC_ERROR_CHECK)->isChecked();
    // The error file is checked only while output is on. With output off the text goes to the
    // result as typed, so a caller should look at GetResultFlag first.
    if (on) {
        auto refuse = [this](int stringId, unsigned style, const char* arg = nullptr) {
            QVXShowString(stringId, style, arg);
            FocusDlgItem(this, IDC_ERROR_FILE);
        };
        if (errorFile.empty()) return refuse(440, QVX_STYLE_OK);
        errorFile = DeleteFrontRearSpace(errorFile);
        const std::string base = GetBaseFilename(errorFile);
        // Text can be left without a file name after trimming, for instance when it names only a
        // folder, and it gets the same message as an empty box.
        if (base.empty()) return refuse(440, QVX_STYLE_OK);
        if (!IsValidFileName(base)) return refuse(312, QVX_STYLE_OK, base.c_str());
        // The extension must be typed, in upper or lower case: errors.ERR passes, while errors and
        // errors.txt are refused. Nothing is appended, unlike in the create dialog.
        if (!txt::EqualsNoCase(GetExtension(errorFile), ".err")) return refuse(459, QVX_STYLE_OK, ".err");
        if (!IsFolderExist(GetPathname(errorFile))) return refuse(442, QVX_STYLE_OK_DEF2);
    }
    // Reached only when all checks have passed, so the three results change together or not at
    // all.
    m_nResultFlag = on ? 1 : 0;
    m_strResultFolder = folder;
    m_strResultErrorFile = errorFile;
    EndDialog(ui::IDOK);
}
