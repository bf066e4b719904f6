// Item dictionary setting dialog.
#include "commentui/CQVXOrlSetDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"

namespace ui = platform::ui;

// Lets the user apply one dictionary of the list to a target or release it. Init stores the target
// and folders, and OnInitDialog then fills the list and looks up the dictionary applied so far.
// The two side buttons change only the applied name and row; OK turns the row into the result
// path, so cancelling leaves that path untouched.
CQVXOrlSetDlg::CQVXOrlSetDlg(QWidget* parent) : CQVXCmtDialog(361, parent) {
    setWindowTitle(QString::fromUtf8("項目ディクショナリ設定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, IDC_TARGET_CAPTION, "対象データベース名:"), 0, 0);
    grid->addWidget(MakeLabel(this, IDC_TARGET_NAME, "データベース名.DBM"), 0, 1);
    grid->addWidget(MakeLabel(this, IDC_APPLIED, "項目ディクショナリ名.ORL"), 1, 1);
    layout->addLayout(grid);
    auto* middle = new QHBoxLayout;
    m_pList = ui::MakeControl<CQVXOrlListCtrl>(this, IDC_LIST);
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
    auto* ok = MakeButton(this, ui::IDOK, "OK");
    auto* cancel = MakeButton(this, ui::IDCANCEL, "キャンセル");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AddHelpButton(this, 9));
    layout->addLayout(buttons);
    connect(reg, &QPushButton::clicked, this, [this] {
        const int row = GetSelectedIndex(m_pList);
        if (row < 0) {
            QVXShowString(447, QVX_STYLE_OK);
            return;
        }
        // Name and row change together: the name is what the dialog shows, the row is what OK
        // uses.
        const std::string name = m_pList->GetItemText(row, 0);
        if (!name.empty()) {
            m_strAppliedName = name;
            m_nAppliedRow = row;
        }
        UpdateStatics();
    });
    connect(rel, &QPushButton::clicked, this, [this] {
        if (!m_strAppliedName.empty()) m_strAppliedName.clear();
        // Row -1 stands for no dictionary.
        m_nAppliedRow = -1;
        UpdateStatics();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // An empty path tells the caller that no dictionary is applied.
        m_strResultPath = m_nAppliedRow == -1 ? std::string() : m_pList->GetItemPath(m_nAppliedRow);
        EndDialog(ui::IDOK);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CQVXOrlSetDlg::Init(int targetKind, const std::string& targetName, const std::string& appliedPath,
                         const std::string& defaultFolder, const std::string& userFolder, void* module) {
    m_nTargetKind = targetKind;
    // Kinds without a case, such as 4, get id 0 and so an empty caption.
    const int captionId = targetKind == 1   ? 435
                          : targetKind == 2 ? 200
                          : targetKind == 3 ? 201
                          : targetKind == 5 ? 202
                                            : 0;
    m_strTargetCaption = captionId ? CQVCMTDLGApp::LoadString(captionId) : std::string();
    m_strTargetName = targetName;
    // Only the base name is kept: "/orl/ABC.orl" becomes "ABC", which matches the first column of
    // the list.
    m_strAppliedName = GetBaseFilename(appliedPath);
    m_strDefaultFolder = defaultFolder;
    m_strUserFolder = userFolder;
    m_Pair.hModule = module;
}

void CQVXOrlSetDlg::UpdateStatics() {
    SetDlgItemText(this, IDC_TARGET_CAPTION, m_strTargetCaption);
    SetDlgItemText(this, IDC_TARGET_NAME, m_strTargetName);
    SetDlgItemText(this, IDC_APPLIED, m_strAppliedName);
}

bool CQVXOrlSetDlg::OnInitDialog() {
    UpdateStatics();
    if (m_strDefaultFolder.empty()) {
        QVXShowString(414, QVX_STYLE_OK);
        // The dialog cannot be closed before it runs, so the end is only noted here and RunModal
        // returns -1 without showing it. The return keeps the list from being filled.
        EndInInit(-1);
        return true;
    }
    m_pList->Init(&m_Pair, m_strDefaultFolder, m_strUserFolder);
    // If both folders hold the same name, the default folder's row is found: it was added first
    // and InsertItem puts equal names after it. A name not in the list gives -1.
    m_nAppliedRow = FindItemByName(m_pList, m_strAppliedName);
    // The selection is independent of the applied row and merely gives the register button a row
    // to start with.
    SelectItem(m_pList, 0);
    return true;
}
