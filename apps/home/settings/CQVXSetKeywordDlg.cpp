// The keyword dialog and the origin texts of keywords.
#include "apps/home/settings/CQVXSetKeywordDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "foundation/check/CQVXNameCheck.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Edits the id, name, alias and origin of one keyword, either a new one (mode 0) or an existing
// one (mode 1). The setters must run before OnInitDialog, because the controls are made there and
// filled from the members. OnOK checks the fields and writes them back to the members only when
// all checks pass, so the getters give the new values after OK. GetGetType turns the chosen
// position in the origin box into an origin number.
constexpr size_t kMaxId = 30;
constexpr size_t kMaxName = 60;
constexpr size_t kMaxAlias = 60;
}  // namespace

std::string QVXKeywordOriginText(int origin) {
    // These numbers are not positions in the origin box. In add mode the box has 利用者 at 0 and なし
    // at 1, while here they are 2 and 0; GetGetType converts between the two.
    switch (origin) {
        case 0: return sjis("なし");
        case 1: return sjis("システム");
        case 2: return sjis("利用者");
        case 5: return sjis("コメント（プログラム注記）");
        case 6: return sjis("コメント（クラス注記）");
        case 7: return sjis("コメント（メソッド注記）");
        case 8: return sjis("コメント（プログラム呼出し注記）");
        case 9: return sjis("コメント（セクション注記）");
        case 10: return sjis("コメント（二次入口点注記）");
        case 11: return sjis("コメント（ファイル注記）");
        case 12: return sjis("コメント（レコード注記）");
        case 13: return sjis("コメント（サブスキーマ注記）");
        case 14: return sjis("コメント（登録集注記）");
        default: return {};
    }
}

CQVXSetKeywordDlg::CQVXSetKeywordDlg(CQVXSettingsHost* host, QWidget* parent, const QVXSysOptIds& ids)
    : Dialog(parent, ids.nKeywordDlg), m_pHost(host), m_ids(ids) {
    setWindowTitle(ToQString(sjis("キーワード設定（追加／変更）")));
}

uint8_t CQVXSetKeywordDlg::GetGetType() const {
    // A change cannot alter the origin, so the value from SetGetType goes back as it came.
    if (m_nMode == 1) return m_byGetType;
    // Position 0 of the add-mode box gives 2, position 1 gives 0. Before OnOK has run m_nOrigin is
    // -1, which also gives 0.
    return m_nOrigin == 0 ? 2 : 0;
}

bool CQVXSetKeywordDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_pId = MakeControl<QLineEdit>(this, m_ids.nKeyId, ToQString(m_strKeywordId));
    m_pName = MakeControl<QLineEdit>(this, m_ids.nKeyName, ToQString(m_strKeywordName));
    m_pAlias = MakeControl<QLineEdit>(this, m_ids.nKeyAlias, ToQString(m_strAlias));
    // The limits count bytes, not characters: 30 bytes hold 30 ASCII letters but only 15
    // double-byte characters. OnOK cuts to the same limits.
    QVXLimitEditBytes(m_pId, kMaxId);
    QVXLimitEditBytes(m_pName, kMaxName);
    QVXLimitEditBytes(m_pAlias, kMaxAlias);
    m_pId->setMinimumWidth(300);
    // Typed letters become capitals; a double-byte character is kept.
    connect(m_pId, &QLineEdit::textEdited, m_pId, [this](const QString& text) {
        const std::string bytes = FromQString(text);
        const std::string upper = platform::text::ToUpperAscii(bytes);
        if (upper == bytes) return;
        // setText moves the cursor to the end, so the position is saved and put back. It still
        // fits, because making ASCII letters capital does not change the length.
        const int cursor = m_pId->cursorPosition();
        m_pId->setText(ToQString(upper));
        m_pId->setCursorPosition(cursor);
    });
    m_pOrigin = MakeControl<QComboBox>(this, m_ids.nKeyOrigin);
    const struct {
        const char* text;
        QWidget* field;
    } rows[] = {
        {"キーワードID(&K)：", m_pId}, {"キーワード名(&N)：", m_pName}, {"エイリアス名(&A)：", m_pAlias}};
    // Goes up once per field and ends at 3, the grid row of the origin box.
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(ToQString(sjis(row.text)), this);
        label->setBuddy(row.field);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.field, r++, 1);
    }
    auto* originLabel = MakeControl<QLabel>(this, m_ids.nKeyOriginLabel, ToQString(sjis("取得元(&G)：")));
    originLabel->setBuddy(m_pOrigin);
    grid->addWidget(originLabel, r, 0);
    grid->addWidget(m_pOrigin, r, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, m_ids.nKeyHelp, ToQString(sjis("ヘルプ")));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });

    if (m_nMode == 0) {
        // The order matters: GetGetType reads position 0 as 利用者 and the other as なし. なし is
        // preselected.
        m_pOrigin->addItem(ToQString(sjis("利用者")));
        m_pOrigin->addItem(ToQString(sjis("なし")));
        m_pOrigin->setCurrentIndex(1);
        m_pId->setFocus();
    } else {
        // In a change the origin is shown but locked, and the box holds just the one current text.
        originLabel->setEnabled(false);
        m_pOrigin->setEnabled(false);
        m_pOrigin->addItem(ToQString(QVXKeywordOriginText(m_byGetType)));
        m_pOrigin->setCurrentIndex(0);
        // Which fields stay open depends on m_byUser and the origin. With m_byUser 8 and origin 0
        // or 2 the id is locked and the name open; with 8 and another origin, say 5, the name is
        // locked and the id open. With any other m_byUser only the alias can be edited.
        if (m_byUser == 8 && (m_byGetType == 0 || m_byGetType == 2)) {
            m_pId->setReadOnly(true);
            m_pName->setFocus();
        } else if (m_byUser == 8) {
            m_pName->setReadOnly(true);
            m_pId->setFocus();
        } else {
            m_pId->setReadOnly(true);
            m_pName->setReadOnly(true);
            m_pAlias->setFocus();
        }
    }
    // Each branch above has already put the focus on a field the user can edit.
    return false;
}

bool CQVXSetKeywordDlg::Refuse(QLineEdit* edit, const std::string& id, const std::string& text) {
    if (m_pHost) {
        // Without a text the catalogue message of the id is shown as it is; with one, the filled
        // text is shown. The focus moves even when there is no host.
        if (text.empty())
            m_pHost->ShowMessage(id);
        else
            m_pHost->ShowMessage(id, text);
    }
    edit->setFocus();
    return false;
}

void CQVXSetKeywordDlg::OnOK() {
    const std::string id = FromQString(m_pId->text());
    const std::string name = FromQString(m_pName->text());
    // Skipped for a change with m_byUser other than 8, where id and name are both read-only. The
    // checks run in order, and the first failure reports, sets the focus and keeps the dialog
    // open.
    if (m_nMode != 1 || m_byUser == 8) {
        if (id.empty()) {
            Refuse(m_pId, "MS_ADM_0112");
            return;
        }
        CQVXNameCheck check;
        if (check.CheckStrKeyID(id) != 1) {
            Refuse(m_pId, "MS_COM_0111",
                   m_pHost ? m_pHost->FormatMessage("MS_COM_0111", sjis("キーワードＩＤ")) : std::string());
            return;
        }
        // A changed keyword may keep its own id, which the map can already hold. Starting from
        // ABC, ABC passes, but DEF is refused if another keyword has it. Without a map there is no
        // duplicate check.
        if (!(m_nMode == 1 && id == m_strStartId) && m_pDataMap &&
            m_pDataMap->GetAllDocKeyword()->count(id) != 0) {
            Refuse(m_pId, "MS_COM_0114", m_pHost ? m_pHost->FormatMessage("MS_COM_0114", id) : std::string());
            return;
        }
        if (name.empty()) {
            Refuse(m_pName, "MS_ADM_0113");
            return;
        }
    }
    // From here on nothing can refuse, so the members change together. The alias is not checked
    // and may be empty.
    m_strKeywordId = QVXCutToBytes(id, kMaxId);
    m_strKeywordName = QVXCutToBytes(name, kMaxName);
    m_strAlias = QVXCutToBytes(FromQString(m_pAlias->text()), kMaxAlias);
    m_nOrigin = m_pOrigin->currentIndex();
    EndDialog(platform::ui::IDOK);
}

void CQVXSetKeywordDlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0422");
}

void CQVXSetKeywordDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
