// The CSV format dialog's controls and checks.
#include "apps/common/CQVXExamCsvForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/common/CQVXExamOptionDialog.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

namespace {

// One step of a number edit: a number outside the range lands on its
// nearest end.
void Step(QLineEdit* edit, int step, int lower, int upper) {
    // Text without leading digits counts as 0, so an up step in an empty edit gives 1, which is
    // then raised to the lower end.
    long value = CQVXExamCsvForm::LeadingNumber(platform::ui::FromQString(edit->text())) + step;
    // With the range 100 to 32767, a step down from 100 gives 99 and lands on 100 again, and a
    // step up from 99999 lands on 32767.
    value = value < lower ? lower : value > upper ? upper : value;
    edit->setText(QString::number(value));
}

// The up and down keys in a number edit step it as its arrows do.
class ArrowKeys : public QObject {
public:
    // The edit is the parent and deletes this filter with itself, so nobody else has to keep the
    // pointer.
    ArrowKeys(QLineEdit* edit, int lower, int upper)
        : QObject(edit), m_edit(edit), m_lower(lower), m_upper(upper) {
        edit->installEventFilter(this);
    }

protected:
    // Returning true ends the handling of an up or down key here, so the edit does not see it.
    // Other events go on to the edit.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(m_edit, key == Qt::Key_Up ? 1 : -1, m_lower, m_upper);
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* m_edit;
    int m_lower, m_upper;
};

// Up and down arrows beside a number edit.
QWidget* MakeSpin(QWidget* parent, int id, QLineEdit* edit, int lower, int upper) {
    // Both arrows are children of one widget that carries the id, so enabling or disabling that
    // widget acts on the pair.
    auto* spin = MakeControl<QWidget>(parent, id);
    auto* column = new QVBoxLayout(spin);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int step : {1, -1}) {
        auto* arrow = new QToolButton(spin);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        // An arrow held down repeats its clicked signal, and each repeat makes one more step.
        arrow->setAutoRepeat(true);
        arrow->setFixedHeight(11);
        column->addWidget(arrow);
        // The edit is the context object, so the connection ends when the edit is destroyed and
        // the lambda is not run with a dead pointer.
        QObject::connect(arrow, &QToolButton::clicked, edit,
                         [edit, step, lower, upper] { Step(edit, step, lower, upper); });
    }
    new ArrowKeys(edit, lower, upper);
    return spin;
}

// Five characters are enough for 32767, but the validator checks digits only. An empty text, 7 or
// 99999 can therefore stand in the edit until a step or Accept looks at the range.
QLineEdit* MakeNumberEdit(QWidget* parent, int id) {
    auto* edit = MakeControl<QLineEdit>(parent, id);
    edit->setMaxLength(5);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

}  // namespace

// The dialog is held by reference and must outlive the form, while the ids are kept as a copy.
CQVXExamCsvForm::CQVXExamCsvForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed)
    : m_Dialog(dialog), m_Ids(ids), m_bFramed(framed) {}

// Both templates create the same seven ids and connect the same two handlers, so Load and Accept
// work without asking which one was built.
void CQVXExamCsvForm::Build(QBoxLayout* layout) {
    QWidget* dlg = &m_Dialog;
    if (m_bFramed) {
        // A group per limit: its box, then the maximum with its arrows.
        auto limit = [&](const char* title, int boxId, const char* boxText, const char* labelText, int editId,
                         int spinId) {
            auto* group = new QGroupBox(QString::fromUtf8(title), dlg);
            auto* inner = new QVBoxLayout(group);
            auto* box = MakeControl<QCheckBox>(group, boxId, QString::fromUtf8(boxText));
            inner->addWidget(box);
            auto* row = new QHBoxLayout;
            auto* label = new QLabel(QString::fromUtf8(labelText), group);
            auto* edit = MakeNumberEdit(group, editId);
            // The buddy lets the label's shortcut key move the focus to the edit.
            label->setBuddy(edit);
            row->addWidget(label);
            row->addWidget(edit);
            row->addWidget(MakeSpin(group, spinId, edit, kMinLimit, kMaxLimit));
            row->addStretch(1);
            inner->addLayout(row);
            layout->addWidget(group);
            return box;
        };
        auto* items = limit("対象項目数指定", m_Ids.itemLimit, "項目数制限を行う(&L)", "項目最大件数(&M)：",
                            m_Ids.items, m_Ids.itemsSpin);
        auto* delimiters = limit("区切り数指定", m_Ids.delimiterLimit, "区切り数制限を行う(&B)",
                                 "項目最大件数(&A)：", m_Ids.delimiters, m_Ids.delimitersSpin);
        // The lambdas hold this form, so it must live as long as the boxes can be clicked. Qt's
        // setChecked does not emit clicked, so a box set by code needs its handler called
        // separately, as Load does.
        QObject::connect(items, &QCheckBox::clicked, dlg, [this] { OnItemLimitCheck(); });
        QObject::connect(delimiters, &QCheckBox::clicked, dlg, [this] { OnDelimiterLimitCheck(); });
    } else {
        auto* grid = new QGridLayout;
        auto* items = MakeControl<QCheckBox>(dlg, m_Ids.itemLimit, QString::fromUtf8("項目数制限を行う(&L)"));
        auto* itemEdit = MakeNumberEdit(dlg, m_Ids.items);
        auto* delimiters =
            MakeControl<QCheckBox>(dlg, m_Ids.delimiterLimit, QString::fromUtf8("区切り数制限を行う(&B)"));
        auto* delimiterEdit = MakeNumberEdit(dlg, m_Ids.delimiters);
        grid->addWidget(items, 0, 0);
        grid->addWidget(itemEdit, 0, 1);
        grid->addWidget(MakeSpin(dlg, m_Ids.itemsSpin, itemEdit, kMinLimit, kMaxLimit), 0, 2);
        grid->addWidget(delimiters, 1, 0);
        grid->addWidget(delimiterEdit, 1, 1);
        grid->addWidget(MakeSpin(dlg, m_Ids.delimitersSpin, delimiterEdit, kMinLimit, kMaxLimit), 1, 2);
        layout->addLayout(grid);
        QObject::connect(items, &QCheckBox::clicked, dlg, [this] { OnItemLimitCheck(); });
        QObject::connect(delimiters, &QCheckBox::clicked, dlg, [this] { OnDelimiterLimitCheck(); });
    }
    layout->addWidget(
        MakeControl<QCheckBox>(dlg, m_Ids.header, QString::fromUtf8("ヘッダー部を出力する(&C)")));
}

// Only a flag of exactly 1 ticks its box. The numbers are shown even when their limit is off, so
// the stored number is there again when the user ticks the box.
void CQVXExamCsvForm::Load(const Values& values) {
    if (auto* edit = m_Dialog.GetDlgItemAs<QLineEdit>(m_Ids.items))
        edit->setText(QString::number(values.itemLimit));
    if (auto* edit = m_Dialog.GetDlgItemAs<QLineEdit>(m_Ids.delimiters))
        edit->setText(QString::number(values.delimiterLimit));
    m_Dialog.Check(m_Ids.itemLimit, values.itemLimitOn == 1);
    // Has to follow the Check above, since the handler reads the box to decide whether the edit
    // and its arrows are enabled.
    OnItemLimitCheck();
    m_Dialog.Check(m_Ids.delimiterLimit, values.delimiterLimitOn == 1);
    OnDelimiterLimitCheck();
    m_Dialog.Check(m_Ids.header, values.header == 1);
}

// The edit and its arrows change together; otherwise the arrows could still alter the number of a
// limit that is off.
void CQVXExamCsvForm::OnItemLimitCheck() {
    const bool on = m_Dialog.IsChecked(m_Ids.itemLimit);
    m_Dialog.Enable(m_Ids.items, on);
    m_Dialog.Enable(m_Ids.itemsSpin, on);
}

void CQVXExamCsvForm::OnDelimiterLimitCheck() {
    const bool on = m_Dialog.IsChecked(m_Ids.delimiterLimit);
    m_Dialog.Enable(m_Ids.delimiters, on);
    m_Dialog.Enable(m_Ids.delimitersSpin, on);
}

// Reading stops at the first character that is not a digit: "12a3" gives 12 and "-5" gives 0.
// Digits are added only while the value is at most 32767, so "123456789" stops growing at 123456.
// The result stays below 327680, which cannot overflow a long, and a number that is too large is
// still seen as too large.
long CQVXExamCsvForm::LeadingNumber(const std::string& text) {
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Beyond the range any further digit changes nothing that matters.
        if (value <= kMaxLimit) value = value * 10 + (c - '0');
    }
    return value;
}

// A missing edit gives 0, which is below kMinLimit, so Accept refuses it when that limit is on.
long CQVXExamCsvForm::Number(int id) const {
    auto* edit = m_Dialog.GetDlgItemAs<QLineEdit>(id);
    return edit ? LeadingNumber(platform::ui::FromQString(edit->text())) : 0;
}

bool CQVXExamCsvForm::Accept(Values& values) const {
    const bool itemLimit = m_Dialog.IsChecked(m_Ids.itemLimit);
    const bool delimiterLimit = m_Dialog.IsChecked(m_Ids.delimiterLimit);
    const long items = Number(m_Ids.items);
    const long delimiters = Number(m_Ids.delimiters);
    // The range counts only while the box is ticked: 50 is refused with the limit on and ignored
    // with it off. The item limit comes first, so with both out of range only its message appears.
    if (itemLimit && (items < kMinLimit || items > kMaxLimit)) {
        m_Dialog.Message("MS_WRK_0107");
        m_Dialog.Focus(m_Ids.items);
        return false;
    }
    if (delimiterLimit && (delimiters < kMinLimit || delimiters > kMaxLimit)) {
        m_Dialog.Message("MS_WRK_0108");
        m_Dialog.Focus(m_Ids.delimiters);
        return false;
    }
    // Both checks have passed by now, so the number is within 100 to 32767 and fits an int.
    if (itemLimit) values.itemLimit = static_cast<int>(items);
    if (delimiterLimit) values.delimiterLimit = static_cast<int>(delimiters);
    // The flags are written in either case, so a limit can be switched off while its earlier
    // number remains in the record.
    values.itemLimitOn = itemLimit ? 1 : 0;
    values.delimiterLimitOn = delimiterLimit ? 1 : 0;
    values.header = m_Dialog.IsChecked(m_Ids.header) ? 1 : 0;
    return true;
}
