// Keyword setting dialog.
#include "commentui/CQVXKeywordSetDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "request/CQVXOOpKeywordArray.h"

namespace txt = platform::text;

// Edits the ID and alias of one keyword, showing its name and origin for reference only. Init
// hands over the keyword and the registered ones, OnInitDialog fills the controls, and OnOK checks
// the ID before writing to the caller's keyword. Until then that keyword is unchanged, so
// cancelling needs no undo. IsValidKeywordId takes an ID only if trimming doesn't shorten it and
// it has no '&', '#' or byte from 0x80 up; an empty text passes, which is why OnOK tests for that
// first.
int IsValidKeywordId(const std::string& text) {
    if (txt::Trim(text).size() != text.size()) return 0;
    for (char c : text)
        if (c == '&' || c == '#' || static_cast<unsigned char>(c) >= 0x80) return 0;
    return 1;
}

std::string KeywordOriginCaption(int origin) {
    // Indexed by origin: 5 gives string 243 and 14 gives 252. Origins 3 and 4 have no caption and,
    // like values outside the table, return an empty text.
    static const int kStrings[] = {241, 242, 240, 0, 0, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252};
    if (origin < 0 || origin >= static_cast<int>(std::size(kStrings)) || !kStrings[origin]) return {};
    return CQVCMTDLGApp::LoadString(kStrings[origin]);
}

CQVXKeywordSetDlg::CQVXKeywordSetDlg(QWidget* parent) : CQVXCmtDialog(279, parent) {
    setWindowTitle(QString::fromUtf8("キーワード設定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QLineEdit* id = MakeEdit(this, IDC_ID, 30);
    QLineEdit* name = MakeEdit(this, IDC_NAME, 0);
    QLineEdit* alias = MakeEdit(this, IDC_ALIAS, 60);
    auto* origin = platform::ui::MakeControl<QComboBox>(this, IDC_ORIGIN);
    grid->addWidget(MakeLabel(this, 1004, "キーワードID(&K)：", id), 0, 0);
    grid->addWidget(id, 0, 1);
    grid->addWidget(MakeLabel(this, 1002, "キーワード名(&N)：", name), 1, 0);
    grid->addWidget(name, 1, 1);
    grid->addWidget(MakeLabel(this, 1003, "エイリアス名(&A)：", alias), 2, 0);
    grid->addWidget(alias, 2, 1);
    grid->addWidget(MakeLabel(this, 1143, "取得元(&G)：", origin), 3, 0);
    grid->addWidget(origin, 3, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, platform::ui::IDOK, "OK");
    auto* cancel = MakeButton(this, platform::ui::IDCANCEL, "キャンセル");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Keeps both pointers without taking ownership, so they must stay valid until the dialog has
// ended. A null keyword returns 0 and leaves the texts as they were.
int CQVXKeywordSetDlg::Init(CQVXOOpKeyword* keyword, const CQVXOOpKeywordArray* registered) {
    m_pKeyword = keyword;
    m_pRegistered = registered;
    if (!keyword) return 0;
    m_strID = keyword->GetKeywordID();
    m_strName = keyword->GetKeywordName();
    m_strAlias = keyword->GetKeywordAlias();
    return 1;
}

bool CQVXKeywordSetDlg::OnInitDialog() {
    SetDlgItemText(this, IDC_ID, m_strID);
    SetDlgItemText(this, IDC_NAME, m_strName);
    SetDlgItemText(this, IDC_ALIAS, m_strAlias);
    // Name and origin come from the grammar, so their controls and labels are disabled.
    EnableDlgItem(this, IDC_NAME, false);
    EnableDlgItem(this, 1002, false);
    auto* origin = GetDlgItemAs<QComboBox>(IDC_ORIGIN);
    // The box gets just this one entry; it displays the origin and offers no choice.
    origin->addItem(
        platform::ui::ToQString(m_pKeyword ? KeywordOriginCaption(m_pKeyword->GetKeywordFrom()) : ""));
    origin->setCurrentIndex(0);
    origin->setEnabled(false);
    EnableDlgItem(this, 1143, false);
    return true;
}

void CQVXKeywordSetDlg::OnOK() {
    const std::string id = GetDlgItemText(this, IDC_ID);
    const std::string alias = GetDlgItemText(this, IDC_ALIAS);
    int stringId = 0;
    // The checks run from empty to malformed to already registered, and the first that fails picks
    // the message. Without a registered array, the last one is skipped.
    if (id.empty())
        stringId = 387;
    else if (!IsValidKeywordId(id))
        stringId = 389;
    else if (m_pRegistered && m_pRegistered->Find(id, 0, CQVXOOpKeywordArray::fieldID) >= 0)
        stringId = 388;
    if (stringId) {
        QVXShowString(stringId, QVX_STYLE_OK);
        // Each of these errors concerns the ID, so the focus returns there and the dialog stays
        // open.
        FocusDlgItem(this, IDC_ID);
        return;
    }
    m_strID = id;
    if (m_pKeyword) {
        m_pKeyword->SetKeywordID(id);
        // An alias that differs only in case is not written: with "Sum" stored, typing "SUM"
        // leaves "Sum" in the keyword.
        if (!txt::EqualsNoCase(alias, m_pKeyword->GetKeywordAlias())) m_pKeyword->SetKeywordAlias(alias);
    }
    m_strAlias = alias;
    EndDialog(platform::ui::IDOK);
}
