// Grammar file setting dialog: register or release the applied file.
#include "commentui/CQVXCrfSetDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXCrfListCtrl.h"

// Shows which grammar file is applied to a target and lets the user replace or release it. Init
// must run before the dialog opens, as OnInitDialog copies its strings to the controls and looks
// up the applied file in the list. Registering and releasing change only the applied name and row
// held here; OnOK turns that row into the result path, and the caller does the rest.
CQVXCrfSetDlg::CQVXCrfSetDlg(QWidget* parent) : CQVXCmtDialog(357, parent) {
    setWindowTitle(QString::fromUtf8("コメント文法定義ファイル設定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // These captions are fillers that UpdateStatics replaces when the dialog opens.
    grid->addWidget(MakeLabel(this, IDC_TARGET_CAPTION, "グループ名:"), 0, 0);
    grid->addWidget(MakeLabel(this, IDC_TARGET_NAME, "テスト用グループ"), 0, 1);
    grid->addWidget(MakeLabel(this, IDC_APPLIED, "テスト用コメント文法"), 1, 1);
    layout->addLayout(grid);
    auto* middle = new QHBoxLayout;
    m_pList = platform::ui::MakeControl<CQVXCrfListCtrl>(this, IDC_LIST);
    middle->addWidget(m_pList, 1);
    auto* side = new QVBoxLayout;
    auto* reg = MakeButton(this, IDC_REGISTER, "登録(&R)");
    auto* rel = MakeButton(this, IDC_RELEASE, "解除(&U)");
    side->addWidget(reg);
    side->addWidget(rel);
    side->addStretch();
    middle->addLayout(side);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, platform::ui::IDOK, "OK");
    auto* cancel = MakeButton(this, platform::ui::IDCANCEL, "キャンセル");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AddHelpButton(this, 9));
    layout->addLayout(buttons);
    connect(reg, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(rel, &QPushButton::clicked, this, [this] { OnRelease(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CQVXCrfSetDlg::Init(int targetKind, const std::string& targetName, const std::string& appliedPath,
                         const std::string& defaultFolder, const std::string& userFolder) {
    m_nTargetKind = targetKind;
    // Kinds 2, 3 and 5 take captions 200, 201 and 202; for another kind, such as 4, the id is 0
    // and the caption stays empty.
    const int captionId = targetKind == 2 ? 200 : targetKind == 3 ? 201 : targetKind == 5 ? 202 : 0;
    m_strTargetCaption = captionId ? CQVCMTDLGApp::LoadString(captionId) : std::string();
    m_strTargetName = targetName;
    // Reduced to the base name because the list's first column holds base names, which the lookup
    // in OnInitDialog compares.
    m_strAppliedName = GetBaseFilename(appliedPath);
    m_strDefaultFolder = defaultFolder;
    m_strUserFolder = userFolder;
}

void CQVXCrfSetDlg::UpdateStatics() {
    SetDlgItemText(this, IDC_TARGET_CAPTION, m_strTargetCaption);
    SetDlgItemText(this, IDC_TARGET_NAME, m_strTargetName);
    SetDlgItemText(this, IDC_APPLIED, m_strAppliedName);
}

bool CQVXCrfSetDlg::OnInitDialog() {
    // Done before the folder check, so the labels are right even when the dialog ends early.
    UpdateStatics();
    if (m_strDefaultFolder.empty()) {
        QVXShowString(300, QVX_STYLE_OK);
        EndInInit(-1);
        return true;
    }
    m_pList->Fill(m_strDefaultFolder, m_strUserFolder);
    // The lookup goes by name, without regard to the folder of the applied file.
    m_nAppliedRow = FindItemByName(m_pList, m_strAppliedName);
    SelectItem(m_pList, m_nAppliedRow);
    return true;
}

void CQVXCrfSetDlg::OnRegister() {
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(308, QVX_STYLE_OK);
        return;
    }
    const std::string name = m_pList->GetItemText(row, 0);
    if (!name.empty()) {
        // Name and row change together: the name is what the user sees, the row is what OnOK uses.
        // The row number stays valid because this dialog adds and deletes no rows after Fill.
        m_strAppliedName = name;
        m_nAppliedRow = row;
    }
    UpdateStatics();
}

void CQVXCrfSetDlg::OnRelease() {
    if (!m_strAppliedName.empty()) {
        m_strAppliedName.clear();
        // Row -1 stands for no applied file.
        m_nAppliedRow = -1;
    }
    UpdateStatics();
}

void CQVXCrfSetDlg::OnOK() {
    // An empty result path together with IDOK means that no file is to be applied, which the
    // caller must tell apart from a cancel.
    m_strResultPath = m_nAppliedRow != -1 ? m_pList->GetItemPath(m_nAppliedRow) : std::string();
    EndDialog(platform::ui::IDOK);
}
