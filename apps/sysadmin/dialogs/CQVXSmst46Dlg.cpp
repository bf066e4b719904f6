// The user information dialog of a system structure node.
#include "apps/sysadmin/dialogs/CQVXSmst46Dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXSysStruct.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Edits one pair of user keyword and value for a structure node. In add mode the keyword comes
// from a selection dialog, which is offered a filtered map of user keywords the node does not use
// yet; in change mode the keyword is fixed and just the value can be edited. The choice is held
// apart from the result until OK, so cancelling leaves the values the caller reads untouched.
// Mode, map, node and texts must be set before the dialog opens.
constexpr uint8_t kUserKeyword = 2;  // acquisition type of the user's keywords
}

// The caller's host is borrowed; one made here belongs to the dialog and goes with it.
CQVXSmst46Dlg::CQVXSmst46Dlg(CQVXSettingsHost* host, QWidget* parent) : Dialog(parent, IDD), m_pHost(host) {
    if (!m_pHost) {
        m_pOwnHost = QVXMakeSysAdminHost();
        m_pHost = m_pOwnHost.get();
    }
    setWindowTitle(ToQString(sjis("利用者情報設定（追加／変更）")));
}

CQVXSmst46Dlg::~CQVXSmst46Dlg() = default;

bool CQVXSmst46Dlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControl<QLabel>(this, IDC_POSITION, ToQString(m_strPosition)));
    auto* fields = new QGridLayout;
    m_pKeyword = MakeControl<QLineEdit>(this, IDC_KEYWORD);
    // The keyword cannot be typed: its text comes from SetKeyword or from OnSelectKeyword, which
    // keeps the matching id beside it.
    m_pKeyword->setReadOnly(true);
    m_pKeyword->setMinimumWidth(280);
    m_pSelect = MakeControl<QPushButton>(this, IDC_SELECT_KEYWORD, ToQString(sjis("キーワード選択(&K)...")));
    m_pValue = MakeControl<QLineEdit>(this, IDC_VALUE);
    auto* keywordLabel = new QLabel(ToQString(sjis("キーワード：")), this);
    auto* valueLabel = new QLabel(ToQString(sjis("値(&V)：")), this);
    valueLabel->setBuddy(m_pValue);
    fields->addWidget(keywordLabel, 0, 0);
    fields->addWidget(m_pKeyword, 0, 1);
    fields->addWidget(m_pSelect, 0, 2);
    fields->addWidget(valueLabel, 1, 0);
    fields->addWidget(m_pValue, 1, 1, 1, 2);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ(&H)")));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(m_pSelect, &QPushButton::clicked, this, [this] { OnSelectKeyword(); });

    QVXLimitEditBytes(m_pValue, kMaxValue);
    m_pKeyword->setText(ToQString(m_strKeyword));
    m_pValue->setText(ToQString(QVXCutToBytes(m_strValue, kMaxValue)));
    // With the button off, m_strChosenId stays empty in change mode, and OnOK does not ask for it.
    if (m_nMode == modeChange) m_pSelect->setEnabled(false);
    return true;
}

// Collects the candidates, runs the selection dialog on them and remembers the chosen id. The
// candidate map is local and the dialog holds a pointer to it, so it has to live until the lookup
// after DoModal is done.
void CQVXSmst46Dlg::OnSelectKeyword() {
    // The user's keywords that the node does not hold yet.
    CQVXDataMap candidates;
    if (m_pDataMap) {
        for (const auto& [key, keyword] : *m_pDataMap->GetAllDocKeyword()) {
            // Keywords of other acquisition types are left out, as are empty entries.
            if (!keyword || keyword->GetGetType() != kUserKeyword) continue;
            // The node's whole user information is searched for each keyword. If the map holds
            // user keywords K1, K2 and K3 and the node has K2, then K1 and K3 are offered. Without
            // a node none counts as used.
            bool used = false;
            if (m_pNode)
                for (const auto& info : *m_pNode->GetAllSysUserInfo())
                    if (info && info->GetDocKeyword() == keyword->GetKeywordId()) used = true;
            if (!used) candidates.AddDocKeyword(keyword.get());
        }
    }
    CQVXSmst49Dlg select(m_pHost, this);
    select.SetDataMap(&candidates);
    // Cancelling keeps a keyword chosen earlier in the same run.
    if (select.DoModal() != platform::ui::IDOK) return;
    m_strChosenId = select.GetKeywordId();
    // The alias is shown if there is one, otherwise the keyword name; the id stands in when the
    // lookup finds nothing.
    std::string shown = m_strChosenId;
    if (CQVXDocKeyword* keyword = candidates.GetDocKeyword(m_strChosenId))
        shown = keyword->GetAlias().empty() ? keyword->GetKeyword() : keyword->GetAlias();
    m_pKeyword->setText(ToQString(shown));
}

// Add mode needs a chosen keyword; an empty value is accepted in both modes.
void CQVXSmst46Dlg::OnOK() {
    if (m_nMode == modeAdd && m_strChosenId.empty()) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_0110");
        m_pSelect->setFocus();
        return;
    }
    // In change mode the keyword id is left as it is, so the caller has to know which keyword it
    // is changing.
    if (m_nMode == modeAdd) m_strKeywordId = m_strChosenId;
    m_strKeyword = FromQString(m_pKeyword->text());
    m_strValue = FromQString(m_pValue->text());
    EndDialog(platform::ui::IDOK);
}

void CQVXSmst46Dlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0415");
}

void CQVXSmst46Dlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
