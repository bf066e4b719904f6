// Name conversion rule dialog.
#include "commentui/CQVXOrlConvertRuleDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

namespace ui = platform::ui;

namespace {
// Edits the conversion rules of up to seven kinds of names, one list row per kind, through a
// single set of controls that shows one row at a time. Init fills m_Settings, OnInitDialog builds
// the rows, and ShowRule loads a row's rule into the controls. Leaving a row runs SaveRule on it
// before ShowRule loads the next, and m_nShownRow remembers whose values are on screen. OnOK saves
// what is still on screen, then stores the mask, search type and same-rule flag. Rules reach
// m_Settings as rows are left, so after a cancel GetSettings can hold edited rules.
const int kCaptionIds[7] = {417, 418, 419, 420, 421, 422, 424};
// These ids and those of the separator list follow the split method. Ids 1039 to 1042 follow the
// row's check mark alone, in EnableRuleControls.
const int kCountControls[] = {1026, 1035, 1043, 1044};
const int kSeparatorControls[] = {1028, 1029, 1030, 1045, 1046};

// The pattern admits digits or nothing at all, so a typed sign or letter does not reach atoi in
// SaveRule, and an empty box is read there as 0.
QLineEdit* DigitsEdit(QWidget* parent, int id) {
    QLineEdit* edit = MakeEdit(parent, id, 2);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

QSpinBox* Spin(QWidget* parent, int id, QLineEdit* buddy) {
    auto* spin = ui::MakeControl<QSpinBox>(parent, id);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setFixedWidth(20);
    // The link runs one way: a step of the spin overwrites the edit, while text typed or set in
    // the edit leaves the spin's value alone. SaveRule reads the edit, not the spin.
    QObject::connect(spin, &QSpinBox::valueChanged, buddy,
                     [buddy](int v) { buddy->setText(QString::number(v)); });
    return spin;
}
}  // namespace

CQVXOrlConvertRuleDlg::CQVXOrlConvertRuleDlg(QWidget* parent) : CQVXCmtDialog(130, parent) {
    setWindowTitle(QString::fromUtf8("変換規則指定"));
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_pList = ui::MakeControl<QListWidget>(this, IDC_LIST);
    left->addWidget(MakeLabel(this, 1019, "変換対象一覧(&L):", m_pList));
    left->addWidget(m_pList, 1);
    body->addLayout(left, 1);

    auto* rule = ui::MakeControl<QGroupBox>(this, 1039, QString::fromUtf8("変換指定"));
    auto* ruleLayout = new QVBoxLayout(rule);
    auto* common = ui::MakeControl<QGroupBox>(rule, 1040, QString::fromUtf8("共通部文字数"));
    auto* commonLayout = new QHBoxLayout(common);
    QLineEdit* commonEdit = DigitsEdit(common, IDC_COMMON);
    commonLayout->addWidget(MakeLabel(common, 1041, "文字数(&C):", commonEdit));
    commonLayout->addWidget(commonEdit);
    commonLayout->addWidget(Spin(common, IDC_COMMON_SPIN, commonEdit));
    ruleLayout->addWidget(common);

    auto* split = ui::MakeControl<QGroupBox>(rule, 1042, QString::fromUtf8("分割方法"));
    auto* splitLayout = new QVBoxLayout(split);
    const std::pair<int, const char*> radios[] = {{IDC_NOSPLIT, "分割指定なし(&N)"},
                                                  {IDC_COUNTSPLIT, "文字数分割変換(&K)"},
                                                  {IDC_SEPSPLIT, "区切り文字分割変換(&S)"}};
    for (const auto& [id, caption] : radios) {
        auto* radio = ui::MakeControl<QRadioButton>(split, id, QString::fromUtf8(caption));
        // Qt emits clicked when the user presses the radio, not on setChecked, so this handler is
        // for user choices; ShowRule sets the panels itself.
        connect(radio, &QRadioButton::clicked, this, [this, id = id] { OnSplitRadio(id); });
        splitLayout->addWidget(radio);
    }
    auto* count = ui::MakeControl<QGroupBox>(split, 1043, QString::fromUtf8("分割文字数指定"));
    auto* countLayout = new QHBoxLayout(count);
    QLineEdit* countEdit = DigitsEdit(count, IDC_COUNT);
    countLayout->addWidget(MakeLabel(count, 1044, "文字数(&D):", countEdit));
    countLayout->addWidget(countEdit);
    countLayout->addWidget(Spin(count, IDC_COUNT_SPIN, countEdit));
    splitLayout->addWidget(count);
    auto* sep = ui::MakeControl<QGroupBox>(split, 1045, QString::fromUtf8("区切り文字指定"));
    auto* sepLayout = new QHBoxLayout(sep);
    QLineEdit* sepEdit = MakeEdit(sep, IDC_SEPARATOR, 1);
    sepLayout->addWidget(MakeLabel(sep, 1046, "指定文字(&U):", sepEdit));
    sepLayout->addWidget(sepEdit);
    // These two radios get sep as their parent, not split, so Qt treats them as a separate
    // exclusive group: choosing one does not clear the split method.
    sepLayout->addWidget(ui::MakeControl<QRadioButton>(sep, IDC_KEEP, QString::fromUtf8("出力する(&O)")));
    sepLayout->addWidget(ui::MakeControl<QRadioButton>(sep, IDC_DROP, QString::fromUtf8("出力しない(&P)")));
    splitLayout->addWidget(sep);
    ruleLayout->addWidget(split);
    body->addWidget(rule, 1);
    top->addLayout(body);

    top->addWidget(ui::MakeControl<QCheckBox>(this, IDC_SAMERULE,
                                              QString::fromUtf8("全ての変換対象を同一の変換規則とする(&A)")));
    top->addWidget(ui::MakeControl<QCheckBox>(this, IDC_SEARCHTYPE,
                                              QString::fromUtf8("共通属性用の変換識別子を利用する(&T)")));
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, ui::IDOK, "OK");
    auto* cancel = MakeButton(this, ui::IDCANCEL, "キャンセル");
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AddHelpButton(this, 9));
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) { OnSelectionChanged(row); });
    // Fires for whichever row's check mark changes, yet tests the current row, because the
    // controls belong to that one.
    connect(m_pList, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!m_bQuiet) EnableRuleControls(IsRowChecked(m_pList->currentRow()) ? 1 : 0);
    });
    // m_strCaptions, kCaptionIds and kKinds share one index: the last caption is string 424 and
    // stands for kind 192. SaveRule finds a row's kind by comparing captions, so the seven texts
    // must differ.
    for (int i = 0; i < 7; ++i) m_strCaptions[i] = CQVCMTDLGApp::LoadString(kCaptionIds[i]);
}

// Must run before OnInitDialog, which builds the rows from m_Settings. It starts from a fresh
// object so that nothing of an earlier call stays, and it skips kinds whose rule is null; those
// get no row.
void CQVXOrlConvertRuleDlg::Init(const CQVXOOpConvertJPInf& settings) {
    m_Settings = CQVXOOpConvertJPInf();
    m_Settings.SetConvTarget(settings.GetConvTarget());
    m_Settings.SetSearchType(settings.GetSearchType());
    m_Settings.SetUseSameRule(settings.IsUseSameRule());
    for (uint32_t kind : kKinds)
        if (const CQVXOOpConvertJPRule* rule = settings.GetRule(kind)) m_Settings.AddRule(rule);
}

bool CQVXOrlConvertRuleDlg::IsChecked(int id) const {
    auto* b = GetDlgItemAs<QAbstractButton>(id);
    return b && b->isChecked();
}

void CQVXOrlConvertRuleDlg::SetChecked(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

// The item is null for a row outside the list, such as -1 when nothing is current, and such a row
// counts as unchecked.
bool CQVXOrlConvertRuleDlg::IsRowChecked(int row) const {
    QListWidgetItem* item = m_pList->item(row);
    return item && item->checkState() == Qt::Checked;
}

// Goes through the kind kept in the item, because a row number is not an index into kKinds: with
// rules for kinds 1 and 4 only, row 1 is kind 4.
CQVXOOpConvertJPRule* CQVXOrlConvertRuleDlg::RuleOfRow(int row) const {
    QListWidgetItem* item = m_pList->item(row);
    return item ? m_Settings.GetRule(item->data(Qt::UserRole).toUInt()) : nullptr;
}

// Moves the selection without currentRowChanged, so OnSelectionChanged neither saves nor loads
// anything. Keeping m_nShownRow in step is left to the caller.
void CQVXOrlConvertRuleDlg::SelectRowQuietly(int row) {
    const bool was = m_pList->blockSignals(true);
    m_pList->setCurrentRow(row);
    m_pList->blockSignals(was);
}

bool CQVXOrlConvertRuleDlg::OnInitDialog() {
    GetDlgItemAs<QSpinBox>(IDC_COMMON_SPIN)->setRange(0, 30);
    // Raising the minimum to 1 moves the spin off its initial 0, which writes 1 into the edit
    // through the link made in Spin. ShowRule has to come later to put the stored count there.
    GetDlgItemAs<QSpinBox>(IDC_COUNT_SPIN)->setRange(1, 30);
    if (m_Settings.GetSearchType() == 2)
        SetChecked(IDC_SEARCHTYPE, true);
    else if (m_Settings.GetSearchType() == 1)
        SetChecked(IDC_SEARCHTYPE, false);
    SetChecked(IDC_SAMERULE, m_Settings.IsUseSameRule() == 1);
    m_bQuiet = true;
    for (int i = 0; i < 7; ++i) {
        if (!m_Settings.GetRule(kKinds[i])) continue;
        auto* item = new QListWidgetItem(ui::ToQString(m_strCaptions[i]));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, kKinds[i]);
        // For kind 192, which is 128 + 64, either bit is enough to check the row: a mask of 64
        // gives 64 & 192 = 64.
        item->setCheckState((m_Settings.GetConvTarget() & kKinds[i]) ? Qt::Checked : Qt::Unchecked);
        m_pList->addItem(item);
    }
    m_bQuiet = false;
    m_nShownRow = 0;
    // Called directly because the quiet selection below raises no signal. With an empty list
    // RuleOfRow gives null and ShowRule returns at once.
    ShowRule(0);
    SelectRowQuietly(0);
    return true;
}

// Flag 2 opens the count panel, 3 the separator panel, and 1 closes both, so the two are not open
// together.
void CQVXOrlConvertRuleDlg::SetSplitControls(int separateFlag) {
    for (int id : kCountControls) EnableDlgItem(this, id, separateFlag == 2);
    for (int id : kSeparatorControls) EnableDlgItem(this, id, separateFlag == 3);
}

void CQVXOrlConvertRuleDlg::ShowRule(int row) {
    CQVXOOpConvertJPRule* rule = RuleOfRow(row);
    if (!rule) return;
    const bool checked = IsRowChecked(row);
    // For a checked row this comes first, since it judges by radios that still show the previous
    // rule, and the SetSplitControls call below then corrects the panels. For an unchecked row the
    // disabling comes last, or that same call would reopen a panel.
    if (checked) EnableRuleControls(1);
    SetDlgItemText(this, IDC_COMMON, std::to_string(rule->GetCommonLen()));
    const int flag = rule->GetSeparateFlag();
    if (flag == 1 || flag == 2 || flag == 3) {
        SetChecked(IDC_NOSPLIT, flag == 1);
        SetChecked(IDC_COUNTSPLIT, flag == 2);
        SetChecked(IDC_SEPSPLIT, flag == 3);
        SetSplitControls(flag);
    }
    SetDlgItemText(this, IDC_COUNT, std::to_string(rule->GetSepLen()));
    const char sep = rule->GetSepChar();
    SetDlgItemText(this, IDC_SEPARATOR, sep ? std::string(1, sep) : std::string());
    SetChecked(IDC_KEEP, rule->IsKeepSepChar() == 1);
    // A value other than 1 shows as dropped, so one of the two radios is marked for whatever the
    // rule holds.
    SetChecked(IDC_DROP, rule->IsKeepSepChar() != 1);
    if (!checked) EnableRuleControls(0);
}

// The argument must be 0 or 1: the panels test it for nonzero, the other controls for equality
// with 1.
void CQVXOrlConvertRuleDlg::EnableRuleControls(int on) {
    if (on) {
        // With neither split radio checked the flag falls to 1, which keeps both panels closed.
        const int flag = IsChecked(IDC_SEPSPLIT) ? 3 : IsChecked(IDC_COUNTSPLIT) ? 2 : 1;
        SetSplitControls(flag);
    } else {
        for (int id : kCountControls) EnableDlgItem(this, id, false);
        for (int id : kSeparatorControls) EnableDlgItem(this, id, false);
    }
    for (int id : std::initializer_list<int>{IDC_COMMON, IDC_COMMON_SPIN, IDC_NOSPLIT, IDC_COUNTSPLIT,
                                             IDC_SEPSPLIT, 1039, 1040, 1041, 1042})
        EnableDlgItem(this, id, on == 1);
    // The groups hold their controls: keep the shown ones usable.
    if (on == 1) {
        const int flag = IsChecked(IDC_SEPSPLIT) ? 3 : IsChecked(IDC_COUNTSPLIT) ? 2 : 1;
        SetSplitControls(flag);
    }
}

void CQVXOrlConvertRuleDlg::OnSplitRadio(int id) {
    if (!IsChecked(id)) return;
    for (int other : std::initializer_list<int>{IDC_NOSPLIT, IDC_COUNTSPLIT, IDC_SEPSPLIT})
        if (other != id) SetChecked(other, false);
    SetSplitControls(id == IDC_NOSPLIT ? 1 : id == IDC_COUNTSPLIT ? 2 : 3);
}

void CQVXOrlConvertRuleDlg::OnSelectionChanged(int row) {
    if (m_bQuiet || row < 0 || row == m_nShownRow) return;
    // The controls still hold the old row's values, so they are saved before ShowRule overwrites
    // them. On -1 SaveRule has already moved the selection back, and m_nShownRow still names the
    // row on screen.
    if (SaveRule(m_nShownRow) == -1) return;
    ShowRule(row);
    m_nShownRow = row;
}

// Writes the controls into the rule of the given row, whichever row they were loaded from; OnOK
// relies on this to copy one set of values to all rows. Returns -1 when the input is refused, and
// 0 when it is stored or the row has no rule.
int CQVXOrlConvertRuleDlg::SaveRule(int row) {
    CQVXOOpConvertJPRule* rule = RuleOfRow(row);
    if (!rule) return 0;
    const std::string sep = GetDlgItemText(this, IDC_SEPARATOR);
    const int common = std::atoi(GetDlgItemText(this, IDC_COMMON).c_str());
    const int count = std::atoi(GetDlgItemText(this, IDC_COUNT).c_str());
    int stringId = 0, focus = 0;
    // Only a checked row has to be complete. The first failing test picks the message and the
    // focus: 31 common characters are refused and 30 pass, and a count split needs 1 to 30, so an
    // empty count box, read as 0, fails.
    if (IsRowChecked(row)) {
        if (IsChecked(IDC_SEPSPLIT) && sep.empty())
            stringId = 438, focus = IDC_SEPARATOR;
        else if (common > 30)
            stringId = 437, focus = IDC_COMMON;
        else if (IsChecked(IDC_COUNTSPLIT) && (count == 0 || count > 30))
            stringId = 437, focus = IDC_COUNT;
    }
    // The rule keeps one byte: a double-byte separator cannot be stored.
    if (!stringId && !sep.empty() && platform::text::IsLeadByte(sep[0]))
        stringId = 460, focus = IDC_SEPARATOR;
    // The setters all come after this block, so a refused rule keeps its former values.
    if (stringId) {
        QVXShowString(stringId, QVX_STYLE_OK_QUESTION);
        SelectRowQuietly(row);
        FocusDlgItem(this, focus);
        return -1;
    }
    uint32_t kind = 0;
    const std::string caption = ui::FromQString(m_pList->item(row)->text());
    for (int i = 0; i < 7; ++i)
        if (caption == m_strCaptions[i]) kind = kKinds[i];
    rule->SetTargetKind(kind);
    rule->SetSeparateFlag(IsChecked(IDC_SEPSPLIT) ? 3 : IsChecked(IDC_COUNTSPLIT) ? 2 : 1);
    rule->SetCommonLen(static_cast<uint8_t>(common));
    // Stored whichever split method is chosen, so the number is shown again when the row is next
    // loaded.
    rule->SetSepLen(static_cast<uint8_t>(count));
    if (IsChecked(IDC_KEEP))
        rule->SetKeepSepChar(1);
    else if (IsChecked(IDC_DROP))
        rule->SetKeepSepChar(0);
    // 0 stands for no separator; ShowRule turns it back into an empty box.
    rule->SetSepChar(sep.empty() ? 0 : sep[0]);
    return 0;
}

void CQVXOrlConvertRuleDlg::OnOK() {
    uint32_t mask = 0;
    // Each checked row adds its kind's bits: rows of kinds 1, 4 and 192 give 197. A mask of 0
    // means that no row is checked and is refused.
    for (int row = 0; row < m_pList->count(); ++row)
        if (IsRowChecked(row)) mask |= m_pList->item(row)->data(Qt::UserRole).toUInt();
    if (!mask) {
        QVXShowString(436, QVX_STYLE_OK_QUESTION);
        return;
    }
    // Without the same-rule box only this row needs saving, since OnSelectionChanged stored the
    // others as they were left.
    const int selected = m_pList->currentRow();
    if (IsChecked(IDC_SAMERULE)) {
        if (QVXShowString(433, QVX_STYLE_OKCANCEL_QUESTION) != ui::IDOK) {
            SetChecked(IDC_SAMERULE, false);
            return;
        }
        // The controls hold one row's values, and SaveRule writes them to each listed rule,
        // unchecked rows included, while giving each rule its own kind.
        for (int row = 0; row < m_pList->count(); ++row) {
            if (SaveRule(row) == -1) {
                // SaveRule has moved the selection to the failing row; this returns it to the row
                // whose values are on screen.
                SelectRowQuietly(selected);
                return;
            }
        }
    } else if (SaveRule(selected) == -1) {
        return;
    }
    m_Settings.SetUseSameRule(IsChecked(IDC_SAMERULE) ? 1 : 0);
    m_Settings.SetSearchType(IsChecked(IDC_SEARCHTYPE) ? 2 : 1);
    m_Settings.SetConvTarget(mask);
    EndDialog(ui::IDOK);
}
