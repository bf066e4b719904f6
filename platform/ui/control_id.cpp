// Control numbers kept as a dynamic property of the widget.
#include "platform/ui/control_id.h"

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

}  // namespace platform::ui
