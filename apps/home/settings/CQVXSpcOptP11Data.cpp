// The design sheet's data layout page.
#include "apps/home/settings/CQVXSpcOptP11Data.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// The leading digits of the text as a number; 0 without any.
int LeadingNumber(const QString& text) {
    // Reading stops at the first character that is no digit, so "12a" gives 12. An empty text
    // gives 0, which lies below both lower limits in OnKillActive and is refused there.
    int value = 0;
    for (QChar c : text) {
        // isDigit also accepts the digits of other scripts, whose codes lie above '9'. The second
        // test keeps them out of the subtraction below, which holds for ASCII digits only.
        if (!c.isDigit() || c.unicode() > '9') break;
        value = value * 10 + (c.unicode() - '0');
        // Ends long input before the int can overflow. "1234567" stops at 123456, which is still
        // far above the limits the callers test.
        if (value > 100000) break;
    }
    return value;
}
}  // namespace

CQVXSpcOptP11Data::CQVXSpcOptP11Data(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("ファイル（データ）レイアウト"), "HP_ADM_0444"), m_ids(ids) {}

void CQVXSpcOptP11Data::SetOutput(uint32_t stored) {
    // Modes are 0 next level, 1 last level and 2 no output, which is also the order of the radio
    // buttons in OnInitDialog.
    m_nOutputMode = stored == kNextLevel ? 0 : stored == kNotOutput ? 2 : 1;
}

uint32_t CQVXSpcOptP11Data::GetOutput() const {
    switch (m_nOutputMode) {
        case 0: return kNextLevel;
        case 2: return kNotOutput;
        // Mode -1, where no radio button is checked, is stored as the last level too, so it does
        // not survive being stored and read again.
        default: return kLastLevel;
    }
}

bool CQVXSpcOptP11Data::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    const struct {
        const char* group;
        int id;
    } boxes[] = {{"基本項目出力抑制", m_ids.output}, {"OCCURS句出力抑制", m_ids.occurs}};
    const char* boxTexts[] = {"抑制する(&C)", "抑制する(&O)"};
    for (int i = 0; i < 2; ++i) {
        auto* group = new QGroupBox(ToQString(sjis(boxes[i].group)), this);
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(MakeControl<QCheckBox>(group, boxes[i].id, ToQString(sjis(boxTexts[i]))));
        layout->addWidget(group);
    }
    auto* modes = new QGroupBox(ToQString(sjis("句(BIT、REDEFINES)情報の出力方法")), this);
    auto* modeLayout = new QVBoxLayout(modes);
    const struct {
        int id;
        const char* text;
    } radios[] = {{m_ids.nextLevel, "次段に出力する(&F)"},
                  {m_ids.lastLevel, "最終段に出力する(&E)"},
                  {m_ids.none, "出力しない(&N)"}};
    for (const auto& r : radios)
        modeLayout->addWidget(MakeControl<QRadioButton>(modes, r.id, ToQString(sjis(r.text))));
    layout->addWidget(modes);
    auto* unit = new QGroupBox(ToQString(sjis("レイアウト図の描画単位")), this);
    auto* grid = new QGridLayout(unit);
    const struct {
        const char* label;
        int edit, spin, digits, low, high;
        QLineEdit** member;
        // Each row carries the address of the member that receives its edit, so that OnKillActive
        // can read the field later. The low and high limits here serve the spin box alone;
        // OnKillActive tests the typed text against its own copies, and both places must be
        // changed together.
        int value;
    } numbers[] = {{"バイト数(&B)", m_ids.bytes, m_ids.bytesSpin, 3, 10, 500, &m_pBytes, m_nNumbyte},
                   {"段数(&L)", m_ids.levels, m_ids.levelsSpin, 2, 1, 20, &m_pLevels, m_nNumstep}};
    int row = 0;
    for (const auto& n : numbers) {
        auto* label = new QLabel(ToQString(sjis(n.label)), unit);
        auto* edit = MakeControl<QLineEdit>(unit, n.edit, QString::number(n.value));
        // The pattern admits digits and an empty text but knows no range, so a number such as 5
        // bytes can be typed and is caught only in OnKillActive.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        edit->setMaxLength(n.digits);
        // The up-down control beside the edit steps its number.
        auto* spin = MakeControl<QSpinBox>(unit, n.spin);
        spin->setRange(n.low, n.high);
        spin->setGroupSeparatorShown(false);
        // The value is set before the signal is connected, so clamping does not reach the edit: a
        // stored 0 bytes puts the spin box at 10 while the edit still shows 0.
        spin->setValue(std::clamp(n.value, n.low, n.high));
        connect(spin, &QSpinBox::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(spin, row, 2);
        *n.member = edit;
        ++row;
    }
    layout->addWidget(unit);
    layout->addStretch();
    Check(m_ids.output, m_nOutputFlag != 0);
    Check(m_ids.occurs, m_nOccursFlag != 0);
    // The mode is used as an index into the radio table, so the order of that table must not
    // change. Mode -1 leaves all three unchecked.
    if (m_nOutputMode >= 0 && m_nOutputMode <= 2) Check(radios[m_nOutputMode].id, true);
    return true;
}

bool CQVXSpcOptP11Data::OnKillActive() {
    // Both numbers are tested before a member is written, so a refused page keeps its earlier
    // values. Levels come first: when both are out of range, only their message appears. The edits
    // exist only once OnInitDialog has run.
    const int levels = LeadingNumber(m_pLevels->text());
    if (levels < 1 || levels > 20) {
        Message("MS_ADM_0129");
        m_pLevels->setFocus();
        return false;
    }
    const int bytes = LeadingNumber(m_pBytes->text());
    if (bytes < 10 || bytes > 500) {
        Message("MS_ADM_0130");
        m_pBytes->setFocus();
        return false;
    }
    m_nNumstep = levels;
    m_nNumbyte = bytes;
    m_nOutputFlag = IsChecked(m_ids.output) ? 1 : 0;
    m_nOccursFlag = IsChecked(m_ids.occurs) ? 1 : 0;
    m_nOutputMode = IsChecked(m_ids.nextLevel)   ? 0
                    : IsChecked(m_ids.lastLevel) ? 1
                    : IsChecked(m_ids.none)      ? 2
                                                 : -1;
    return true;
}
