// Control numbers kept as a dynamic property of the widget.
#include "platform/ui/control_id.h"

#include <QAbstractButton>
#include <QVariant>

namespace platform::ui {

namespace {
constexpr const char* kIdProperty = "qvControlId";
}

void SetControlId(QWidget* control, int id) {
    control->setProperty(kIdProperty, id);
    control->setObjectName(QStringLiteral("ctrl_%1").arg(id));
}

int ControlId(const QWidget* control) {
    if (!control) return 0;
    QVariant v = control->property(kIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

QWidget* FindControl(const QWidget* parent, int id) {
    if (!parent || id == 0) return nullptr;
    for (QWidget* w : parent->findChildren<QWidget*>()) {
        if (ControlId(w) == id) return w;
    }
    return nullptr;
}

void CheckControl(const QWidget* parent, int id, bool on) {
    auto* b = FindControlAs<QAbstractButton>(parent, id);
    if (!b) return;
    // Radios of one group exclude each other only while one of them is
    // checked: clearing one alone goes through a non-exclusive moment.
    const bool exclusive = b->autoExclusive();
    if (!on) b->setAutoExclusive(false);
    b->setChecked(on);
    b->setAutoExclusive(exclusive);
}

bool IsControlChecked(const QWidget* parent, int id) {
    auto* b = FindControlAs<QAbstractButton>(parent, id);
    return b && b->isChecked();
}

}  // namespace platform::ui
