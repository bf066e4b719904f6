// The conversion-rule dialog of the built-in Japanese-name function.
#include "apps/home/settings/CQVXJPNConvRuleDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
namespace ui = platform::ui;
using ui::MakeControl;
using ui::ToQString;

namespace {

// Lets the user tick the kinds of names to convert and translates between those ticks and a bit
// mask. The caller sets the mask and the common type first, OnInitDialog turns them into check
// marks, and OnOK turns the check marks back into values for the getters. Both directions rely on
// the kTargets table. The split-rule controls are laid out but disabled, and their contents are
// neither filled in nor read.
struct Target {
    const char* text;
    // The bits OnOK sets when the row is ticked; an entry may carry more than one.
    uint32_t bits;
};
// Rows appear in this order. The first six entries hold one bit each, 0x3F together, and the last
// holds two, 0xC0, so ticking everything gives 0xFF. The last entry must stay last because
// OnInitDialog tests that position by a rule of its own.
const Target kTargets[] = {{"プログラム名", 0x01},    {"COBOL登録集名", 0x02}, {"ファイル名", 0x04},
                           {"レコード名", 0x08},      {"データ項目名", 0x10},  {"セクション名", 0x20},
                           {"画面帳票定義体名", 0xC0}};

// Converts a source literal to Shift-JIS and then to a QString. OnOK depends on this same route
// when it compares row texts with the table.
QString Q(const char* utf8) {
    return ToQString(txt::sjis(utf8));
}

// A group of the per-kind split rule the template holds; it stays disabled.
QGroupBox* Group(QWidget* parent, const char* title) {
    auto* group = new QGroupBox(Q(title), parent);
    group->setEnabled(false);
    return group;
}

// The controls become children of parent, so a disabled group disables them as well. The returned
// row belongs to no widget until the caller passes it to setLayout.
QHBoxLayout* EditWithSpin(QWidget* parent, int edit, int spin) {
    auto* row = new QHBoxLayout;
    row->addWidget(MakeControl<QLineEdit>(parent, edit));
    row->addWidget(MakeControl<QSpinBox>(parent, spin));
    return row;
}

}  // namespace

// The split controls take their numbers from sid[0] to sid[10], so nRuleSplit needs at least
// eleven entries in this order. Of the rule controls, only the target list and the
// common-attribute check box can be used.
CQVXJPNConvRuleDlg::CQVXJPNConvRuleDlg(CQVXSettingsHost* host, QWidget* parent, const QVXItemDicIds& ids)
    : Dialog(parent, ids.nRuleDlg), m_pHost(host) {
    const auto& sid = ids.nRuleSplit;
    setWindowTitle(Q("変換規則指定(QV-MIRVEL)"));
    auto* layout = new QVBoxLayout(this);
    auto* rule = new QGroupBox(Q("変換指定"), this);
    auto* ruleLayout = new QHBoxLayout(rule);
    auto* left = new QVBoxLayout;
    m_pTargets = MakeControl<QListWidget>(rule, ids.nRuleTargets);
    auto* label = new QLabel(Q("変換対象一覧(&L):"), rule);
    label->setBuddy(m_pTargets);
    left->addWidget(label);
    left->addWidget(m_pTargets, 1);
    ruleLayout->addLayout(left, 1);

    auto* split = new QVBoxLayout;
    QGroupBox* common = Group(rule, "共通部文字数");
    common->setLayout(EditWithSpin(common, sid[0], sid[1]));
    split->addWidget(common);
    QGroupBox* method = Group(rule, "分割方法");
    auto* methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(MakeControl<QRadioButton>(method, sid[2], Q("分割指定なし(&N)")));
    methodLayout->addWidget(MakeControl<QRadioButton>(method, sid[3], Q("文字数分割変換(&K)")));
    methodLayout->addWidget(MakeControl<QRadioButton>(method, sid[4], Q("区切り文字分割変換(&S)")));
    QGroupBox* count = Group(method, "分割文字数指定");
    count->setLayout(EditWithSpin(count, sid[5], sid[6]));
    methodLayout->addWidget(count);
    QGroupBox* separator = Group(method, "区切り文字指定");
    auto* separatorLayout = new QHBoxLayout(separator);
    separatorLayout->addWidget(MakeControl<QLineEdit>(separator, sid[7]));
    separatorLayout->addWidget(MakeControl<QRadioButton>(separator, sid[8], Q("出力する(&O)")));
    separatorLayout->addWidget(MakeControl<QRadioButton>(separator, sid[9], Q("出力しない(&P)")));
    methodLayout->addWidget(separator);
    split->addWidget(method);
    ruleLayout->addLayout(split, 1);
    layout->addWidget(rule, 1);
    auto* same = MakeControl<QCheckBox>(this, sid[10], Q("全ての変換対象を同一の変換規則とする(&A)"));
    same->setEnabled(false);
    layout->addWidget(same);
    m_pCommon = MakeControl<QCheckBox>(this, ids.nRuleCommonType, Q("共通属性用の変換識別子を利用する(&T)"));
    layout->addWidget(m_pCommon);

    auto* row = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, ui::IDCANCEL, Q("キャンセル"));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, Q("ヘルプ(&H)"));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

bool CQVXJPNConvRuleDlg::OnInitDialog() {
    m_pTargets->clear();
    const int last = static_cast<int>(std::size(kTargets)) - 1;
    for (int i = 0; i <= last; ++i) {
        auto* item = new QListWidgetItem(Q(kTargets[i].text), m_pTargets);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The last row is ticked when either of its two bits is set, since a low byte of 64 or
        // more means 0x40 or 0x80 is present. For 0x45 the rows with 0x01 and 0x04 are ticked, and
        // so is the last one, as 0x45 is 69.
        const bool on = i == last ? (m_dwItemConv & 0xFF) >= 64 : (m_dwItemConv & kTargets[i].bits) != 0;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Only type 2 ticks the box; 1 and the initial 0 both leave it clear.
    m_nCommonCheck = m_byComType == 2 ? 1 : 0;
    m_pCommon->setChecked(m_nCommonCheck == 1);
    return true;
}

// The mask is rebuilt from zero, so bits that belong to no table entry are dropped. A mask of 0x45
// accepted unchanged comes back as 0xC5, because the last row contributes both of its bits.
void CQVXJPNConvRuleDlg::OnOK() {
    uint32_t flags = 0;
    for (int row = 0; row < m_pTargets->count(); ++row) {
        const QListWidgetItem* item = m_pTargets->item(row);
        if (item->checkState() != Qt::Checked) continue;
        const std::string text = ui::FromQString(item->text());
        // Rows are matched by their text rather than by position, so the text shown must be
        // exactly the one in the table.
        for (const Target& target : kTargets)
            if (text == txt::sjis(target.text)) flags |= target.bits;
    }
    m_dwItemConv = flags;
    m_nCommonCheck = m_pCommon->isChecked() ? 1 : 0;
    // After OK the type is 1 or 2, never the initial 0.
    m_byComType = m_nCommonCheck ? 2 : 1;
    EndDialog(ui::IDOK);
}

void CQVXJPNConvRuleDlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0604");
}

// F1 is consumed here for the help topic; other keys must reach the base class, which keeps its
// own key handling working.
void CQVXJPNConvRuleDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
