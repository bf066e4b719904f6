// Label mnemonics and the first input of a page.
#include "platform/ui/mnemonic.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>

namespace platform::ui {

namespace {

// "&&" is a literal ampersand; any other "&" marks the next letter.
bool HasMnemonic(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return true;
        ++i;
    }
    return false;
}

bool TakesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QLabel*>(w) &&
           !qobject_cast<const QGroupBox*>(w) && !w->focusProxy();
}

}  // namespace

namespace {

// The first control in an item of a layout (a widget, its children, or
// the items of a nested layout) that takes the focus.
QWidget* FocusableIn(QLayoutItem* item) {
    if (!item) return nullptr;
    if (QWidget* w = item->widget()) {
        if (TakesTabFocus(w)) return w;
        for (QWidget* child : w->findChildren<QWidget*>())
            if (TakesTabFocus(child)) return child;
        return nullptr;
    }
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = FocusableIn(layout->itemAt(i))) return w;
    return nullptr;
}

// The layout (at any depth below top) that holds the widget itself.
QLayout* HolderOf(QLayout* top, QWidget* widget, int& index) {
    if (!top) return nullptr;
    if ((index = top->indexOf(widget)) >= 0) return top;
    for (int i = 0; i < top->count(); ++i)
        if (QLayout* inner = top->itemAt(i)->layout())
            if (QLayout* found = HolderOf(inner, widget, index)) return found;
    return nullptr;
}

// The first widget of a layout item that is no label: the one that takes
// the focus, else the widget itself, whatever its focus.
QWidget* ControlIn(QLayoutItem* item) {
    if (!item) return nullptr;
    if (QWidget* w = item->widget()) {
        if (qobject_cast<QLabel*>(w) || w->isHidden()) return nullptr;
        QWidget* focusable = FocusableIn(item);
        return focusable ? focusable : w;
    }
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = ControlIn(layout->itemAt(i))) return w;
    return nullptr;
}

// What take finds after the label in its layout: in the field of its form
// row, in what follows it in its grid row or box; null when its layout
// tells nothing.
QWidget* AfterLabel(QLabel* label, QWidget* (*take)(QLayoutItem*)) {
    int index = -1;
    QLayout* holder = nullptr;
    for (QWidget* w = label->parentWidget(); w && !holder; w = w->parentWidget())
        holder = HolderOf(w->layout(), label, index);
    if (!holder) return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(holder)) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(label, &row, &role);
        return role == QFormLayout::LabelRole ? take(form->itemAt(row, QFormLayout::FieldRole)) : nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        for (int c = column + columnSpan; c < grid->columnCount(); ++c)
            if (QWidget* w = take(grid->itemAtPosition(row, c))) return w;
        return nullptr;
    }
    for (int i = index + 1; i < holder->count(); ++i)
        if (QWidget* w = take(holder->itemAt(i))) return w;
    return nullptr;
}

// The control that the label names by its layout, among those that take
// the focus.
QWidget* LaidOutBuddy(QLabel* label) {
    return AfterLabel(label, FocusableIn);
}

}  // namespace

QWidget* LaidOutControl(QLabel* label) {
    return label ? AfterLabel(label, ControlIn) : nullptr;
}

void BindMnemonicLabels(QWidget* root) {
    if (!root) return;
    // Depth-first in creation order, as the dialog's controls follow each other.
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (int i = 0; i < all.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(all[i]);
        if (!label || label->buddy() || label->textFormat() == Qt::RichText || !HasMnemonic(label->text()))
            continue;
        if (QWidget* laidOut = LaidOutBuddy(label)) {
            label->setBuddy(laidOut);
            continue;
        }
        for (int j = i + 1; j < all.size(); ++j) {
            if (qobject_cast<QLabel*>(all[j])) {
                // The next label's control is not this one's.
                if (HasMnemonic(static_cast<QLabel*>(all[j])->text())) break;
                continue;
            }
            if (TakesTabFocus(all[j])) {
                label->setBuddy(all[j]);
                break;
            }
        }
    }
}

QWidget* FirstInput(QWidget* root) {
    if (!root) return nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!TakesTabFocus(w) || !w->isEnabled() || !w->isVisibleTo(root)) continue;
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked()) {
            // The group's checked button takes the focus, as Tab gives it.
            for (QWidget* other : root->findChildren<QRadioButton*>())
                if (other->parentWidget() == radio->parentWidget() &&
                    static_cast<QRadioButton*>(other)->isChecked() && other->isEnabled() &&
                    other->isVisibleTo(root))
                    return other;
        }
        return w;
    }
    return nullptr;
}

namespace {

// Sets the label's minimum height to what its text needs at its width.
class WrappedLabelHeight : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            auto* label = static_cast<QLabel*>(watched);
            const int needed = label->heightForWidth(label->width());
            if (needed > 0 && needed != label->minimumHeight()) label->setMinimumHeight(needed);
        }
        return false;
    }
};

}  // namespace

void KeepWrappedLabelsWhole(QWidget* root) {
    if (!root) return;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->wordWrap() || label->property("qvxWrapKept").toBool()) continue;
        label->setProperty("qvxWrapKept", true);
        label->installEventFilter(new WrappedLabelHeight(label));
    }
}

}  // namespace platform::ui
